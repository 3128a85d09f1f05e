// A part of the screen copied as the display shows it, as 24-bit rows, and
// written as a .bmp.
#pragma once

#include <windows.h>

#include <cstdio>
#include <vector>

// The size is filled in even when the copy fails; empty rows mean that no bitmap could be made.
struct ScreenPart {
  int width = 0;
  int height = 0;
  std::vector<BYTE> rows;  // bottom-up, B, G, R, each row padded to 4 bytes
};

inline ScreenPart CopyScreen(const RECT& part) {
  ScreenPart copy;
  copy.width = part.right - part.left;
  copy.height = part.bottom - part.top;
  // The positive height makes the bitmap bottom-up, the order WriteBmp's header declares as well.
  BITMAPINFOHEADER header = {sizeof header, copy.width, copy.height, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
  HDC screen = GetDC(nullptr), memory = CreateCompatibleDC(screen);
  void* bits = nullptr;
  HBITMAP section = CreateDIBSection(screen, reinterpret_cast<BITMAPINFO*>(&header), DIB_RGB_COLORS, &bits, nullptr, 0);
  if (section) {
    HGDIOBJ old = SelectObject(memory, section);
    BitBlt(memory, 0, 0, copy.width, copy.height, screen, part.left, part.top, SRCCOPY);
    // GDI may batch the blit, so it must be finished before the pixels are read directly.
    GdiFlush();
    const BYTE* first = static_cast<const BYTE*>(bits);
    // A width of 5 gives 15 bytes, rounded up to 16. The pixels are copied out now because
    // deleting the section frees them.
    copy.rows.assign(first, first + static_cast<size_t>((copy.width * 3 + 3) / 4 * 4) * copy.height);
    SelectObject(memory, old);
    DeleteObject(section);
  }
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);
  return copy;
}

inline bool WriteBmp(const ScreenPart& copy, const char* path) {
  BITMAPINFOHEADER header = {sizeof header, copy.width, copy.height, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
  const DWORD size = static_cast<DWORD>(copy.rows.size());
  BITMAPFILEHEADER file = {0x4D42, static_cast<DWORD>(sizeof file + sizeof header + size), 0, 0,
                           static_cast<DWORD>(sizeof file + sizeof header)};
  FILE* out = std::fopen(path, "wb");
  bool written = out && std::fwrite(&file, sizeof file, 1, out) == 1 &&
                 std::fwrite(&header, sizeof header, 1, out) == 1 &&
                 std::fwrite(copy.rows.data(), 1, size, out) == size;
  // fclose stands first so that the file is closed even after a failed write; buffered data may
  // fail to reach the disk only here.
  if (out) written = std::fclose(out) == 0 && written;
  return written && size > 0;
}
