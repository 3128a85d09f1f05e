/*
 * Paints a flat colour patch by filling a temporary DIB section and sending it through monitor
 * matching, with a plain fill as the fallback when the section or the matching fails.
 */
#include "ui/shell/win32/colour_swatch_win32.h"

#include <cstdint>

#include "foundation/dialogs/win32/drawing_win32.h"
#include "ui/shell/win32/preview_rendering_win32.h"

void PaintColorSwatch(HWND window, const RECT& rect, COLORREF colour) {
  const LONG width = rect.right - rect.left, height = rect.bottom - rect.top;
  if (!window || width <= 0 || height <= 0) return;
  BITMAPINFO info = {};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  // A negative height makes the rows run from top to bottom.
  info.bmiHeader.biHeight = -height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  void* bits = nullptr;
  HBITMAP section = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  bool drawn = false;
  if (section) {
    // A COLORREF has red in its low byte, a 32-bit DIB pixel has blue there, so the channels are
    // swapped: RGB(255, 128, 0) becomes 0x00FF8000.
    const uint32_t pixel = uint32_t{GetBValue(colour)} | uint32_t{GetGValue(colour)} << 8 |
                           uint32_t{GetRValue(colour)} << 16;
    auto* p = static_cast<uint32_t*>(bits);
    for (LONG i = 0; i < width * height; ++i) p[i] = pixel;
    drawn = MatchBitmapForMonitor(section, static_cast<uint8_t*>(bits), RECT{0, 0, width, height}, window, nullptr,
                                  rect);
    DeleteObject(section);
  }
  if (!drawn) FillItemRect(window, 0, nullptr, &rect, colour);
}
