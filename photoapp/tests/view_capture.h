// What a preview view shows, read back from its window after a paint: the
// tests' eye on the views, alone and in the main dialog.
#pragma once

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <vector>

constexpr COLORREF kBackground = RGB(192, 192, 192);
constexpr COLORREF kLightTile = RGB(240, 240, 240);
constexpr COLORREF kDarkTile = RGB(200, 200, 200);

// What a view shows, copied from its window after a paint.
struct Shot {
  int width = 0, height = 0;
  std::vector<COLORREF> pixels;
  COLORREF At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
  // The rectangle of what is not background or checkerboard: the image.
  RECT ImageExtent() const {
    RECT extent = {width, height, 0, 0};
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) {
        const COLORREF c = At(x, y);
        if (c == kBackground || c == kLightTile || c == kDarkTile) continue;
        extent = {std::min<LONG>(extent.left, x), std::min<LONG>(extent.top, y), std::max<LONG>(extent.right, x + 1),
                  std::max<LONG>(extent.bottom, y + 1)};
      }
    return extent;
  }
};

inline Shot Capture(HWND view) {
  RedrawWindow(view, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  Shot shot;
  RECT client;
  GetClientRect(view, &client);
  shot.width = client.right;
  shot.height = client.bottom;
  BITMAPINFO info = {};
  info.bmiHeader = {sizeof(BITMAPINFOHEADER), shot.width, -shot.height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  HDC window = GetDC(view);
  HDC memory = CreateCompatibleDC(window);
  HBITMAP section = CreateDIBSection(window, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ previous = SelectObject(memory, section);
  BitBlt(memory, 0, 0, shot.width, shot.height, window, 0, 0, SRCCOPY);
  GdiFlush();
  const auto* bgrx = static_cast<const uint8_t*>(bits);
  for (int i = 0; i < shot.width * shot.height; ++i)
    shot.pixels.push_back(RGB(bgrx[i * 4 + 2], bgrx[i * 4 + 1], bgrx[i * 4]));
  SelectObject(memory, previous);
  DeleteObject(section);
  DeleteDC(memory);
  ReleaseDC(view, window);
  return shot;
}

