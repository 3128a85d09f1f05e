/*
 * Loads bitmap resources, draws them, and makes or fills DIB sections. BlitBitmapResource loads
 * through LoadBitmapResource and frees the bitmap before it returns, while the bitmaps from
 * LoadBitmapResource and CreateDibSectionForRect belong to the caller, who releases them with
 * DeleteObject.
 */
#include "foundation/win32/gdi_helpers_win32.h"

#include "foundation/memory.h"

HBITMAP LoadBitmapResource(UINT id) {
  HINSTANCE module = static_cast<HINSTANCE>(GetModuleInstance());
  // Without a module instance the program's own executable is searched.
  if (!module) module = GetModuleHandleA(nullptr);
  return static_cast<HBITMAP>(LoadImageA(module, MAKEINTRESOURCEA(id), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
}

void BlitBitmapResource(HDC dc, UINT id, int x, int y, DWORD rop) {
  HBITMAP bitmap = LoadBitmapResource(id);
  if (!bitmap) return;
  BITMAP info;
  GetObjectA(bitmap, sizeof info, &info);
  HDC memory = CreateCompatibleDC(dc);
  HGDIOBJ old = SelectObject(memory, bitmap);
  BitBlt(dc, x, y, info.bmWidth, info.bmHeight, memory, 0, 0, rop);
  // A bitmap still selected into a device context cannot be deleted, so it is taken out first.
  SelectObject(memory, old);
  DeleteDC(memory);
  DeleteObject(bitmap);
}

bool CreateDibSectionForRect(HDC dc, const RECT& rect, HBITMAP* bitmap, void** pixels, WORD bitCount) {
  BITMAPINFO info;
  ZeroMemory(&info, sizeof info);
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = rect.right - rect.left;
  info.bmiHeader.biHeight = -(rect.bottom - rect.top);  // top-down
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = bitCount;
  info.bmiHeader.biCompression = BI_RGB;
  info.bmiHeader.biXPelsPerMeter = 7874;
  info.bmiHeader.biYPelsPerMeter = 7874;
  *pixels = nullptr;
  *bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, pixels, nullptr, 0);
  return *bitmap != nullptr && *pixels != nullptr;
}

void FillBitmapRectMenuColor(HBITMAP bitmap, const RECT& rect) {
  HDC memory = CreateCompatibleDC(nullptr);
  if (!memory) return;
  HGDIOBJ old = SelectObject(memory, bitmap);
  // SelectObject returns null when the bitmap is already selected into another device context;
  // nothing is filled then.
  if (old) {
    FillRect(memory, &rect, GetSysColorBrush(COLOR_MENU));
    SelectObject(memory, old);
  }
  DeleteDC(memory);
  GdiFlush();
}
