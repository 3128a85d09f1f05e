// The pixels of a bitmap as the screen shows them, for the tests that read a
// face or picture back.
#pragma once

#include <windows.h>

#include <vector>

// The bitmap's pixels, top row first, as COLORREFs; none for no bitmap.
inline std::vector<COLORREF> BitmapPixels(HBITMAP bitmap) {
  BITMAP b = {};
  if (!bitmap || !GetObjectA(bitmap, sizeof b, &b)) return {};
  BITMAPINFO info = {};
  info.bmiHeader = {sizeof(BITMAPINFOHEADER), b.bmWidth, -b.bmHeight, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  std::vector<RGBQUAD> quads(static_cast<size_t>(b.bmWidth) * b.bmHeight);
  HDC dc = GetDC(nullptr);
  GetDIBits(dc, bitmap, 0, b.bmHeight, quads.data(), &info, DIB_RGB_COLORS);
  ReleaseDC(nullptr, dc);
  std::vector<COLORREF> pixels;
  for (const RGBQUAD& q : quads) pixels.push_back(RGB(q.rgbRed, q.rgbGreen, q.rgbBlue));
  return pixels;
}
