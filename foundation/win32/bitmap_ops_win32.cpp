/*
 * Wraps GDI bitmaps for the pixel code that works on plain memory. The three in-place operations
 * take a view of the rows from BitmapPixels and do nothing when it fails; RECTs pass through
 * AsWinRect without conversion because the layouts match. The copy and draw helpers go through
 * memory device contexts, and ReadBitmapBits lets GDI convert the pixels into a separate block.
 */
#include "foundation/win32/bitmap_ops_win32.h"

#include "foundation/memory.h"
#include "foundation/win32/gdi_helpers_win32.h"

bool BitmapPixels(HBITMAP bitmap, DibPixels* pixels) {
  DIBSECTION section = {};
  // GetObject fills the whole DIBSECTION only for a DIB section; a device-dependent bitmap yields
  // just the smaller BITMAP, so the size test turns it away.
  if (!bitmap || GetObject(bitmap, sizeof section, &section) != sizeof section || !section.dsBm.bmBits) return false;
  // GDI may still be drawing into the bitmap.
  GdiFlush();
  *pixels = DibPixels{static_cast<uint8_t*>(section.dsBm.bmBits), section.dsBm.bmWidth, section.dsBm.bmHeight,
                      static_cast<uint32_t>(section.dsBm.bmWidthBytes), section.dsBm.bmBitsPixel};
  return true;
}

void InvertBitmapRect(HBITMAP bitmap, const RECT& rect) {
  DibPixels pixels;
  if (BitmapPixels(bitmap, &pixels)) InvertDibPixels(pixels, *AsWinRect(&rect));
}

void MapBitmapToGrey(HBITMAP bitmap, int channel, const uint8_t* table, const RECT& rect) {
  DibPixels pixels;
  if (BitmapPixels(bitmap, &pixels)) MapDibPixelsToGrey(pixels, channel, table, *AsWinRect(&rect));
}

void ApplyLutsToBitmapRect(HBITMAP bitmap, const uint8_t* red, const uint8_t* green, const uint8_t* blue,
                           const RECT& rect) {
  DibPixels pixels;
  if (BitmapPixels(bitmap, &pixels)) ApplyLutsToDibPixels(pixels, red, green, blue, *AsWinRect(&rect));
}

void CopyBitmap(HBITMAP source, HBITMAP target) {
  BITMAP size = {};
  if (!source || !target || !GetObject(source, sizeof size, &size)) return;
  HDC screen = GetDC(nullptr);
  HDC from = CreateCompatibleDC(screen);
  HDC to = CreateCompatibleDC(screen);
  if (from && to) {
    // SelectObject gives back the bitmap that was there before; it is put back so neither bitmap
    // is still selected when the contexts are deleted.
    HGDIOBJ oldFrom = SelectObject(from, source);
    HGDIOBJ oldTo = SelectObject(to, target);
    BitBlt(to, 0, 0, size.bmWidth, size.bmHeight, from, 0, 0, SRCCOPY);
    SelectObject(from, oldFrom);
    SelectObject(to, oldTo);
  }
  if (from) DeleteDC(from);
  if (to) DeleteDC(to);
  ReleaseDC(nullptr, screen);
}

void DrawBitmapToDc(HDC dc, HBITMAP bitmap, const RECT& rect) {
  HDC memory = CreateCompatibleDC(dc);
  if (!memory) return;
  HGDIOBJ old = SelectObject(memory, bitmap);
  BitBlt(dc, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, memory, 0, 0, SRCCOPY);
  SelectObject(memory, old);
  DeleteDC(memory);
}

bool ReadBitmapBits(HDC dc, HBITMAP bitmap, WORD bitCount, BITMAPINFO* info, void** pixels) {
  *pixels = nullptr;
  BITMAP size = {};
  if (bitCount != 16 && bitCount != 24 && bitCount != 32) return false;
  if (!bitmap || !GetObject(bitmap, sizeof size, &size) || size.bmWidth <= 0 || size.bmHeight <= 0) return false;
  *info = BITMAPINFO{};
  BITMAPINFOHEADER& header = info->bmiHeader;
  header.biSize = sizeof header;
  header.biWidth = size.bmWidth;
  header.biHeight = -size.bmHeight;  // top-down
  header.biPlanes = 1;
  header.biBitCount = bitCount;
  header.biCompression = BI_RGB;
  // Rows are padded to whole 4-byte words: 5 pixels at 24 bits are 120 bits, (120 + 31) / 32 = 4
  // words, so 16 bytes.
  const uint64_t stride = (uint64_t{bitCount} * static_cast<uint32_t>(size.bmWidth) + 31) / 32 * 4;
  const uint64_t bytes = stride * static_cast<uint32_t>(size.bmHeight);
  // The 64-bit size is checked first, so the casts to 32 bits below cannot cut it.
  if (bytes == 0 || bytes > 0x7FFFFFFF) return false;
  header.biSizeImage = static_cast<DWORD>(bytes);
  void* block = AllocBlock(static_cast<uint32_t>(bytes));
  if (!block) return false;
  // The bitmap must not be selected into a device context while it is read.
  if (GetDIBits(dc, bitmap, 0, static_cast<UINT>(size.bmHeight), block, info, DIB_RGB_COLORS) != size.bmHeight) {
    FreeBlock(block);
    return false;
  }
  *pixels = block;
  return true;
}
