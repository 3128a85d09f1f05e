/*
 * Scales part of one bitmap into part of another by selecting both into temporary memory contexts
 * and running a single halftone StretchBlt between them. The window is never drawn on; its context
 * only serves as the model for the two others. What was acquired is given back on the way out,
 * also when one of the contexts could not be created.
 */
#include "ui/shell/win32/bitmap_stretch_win32.h"

#include "foundation/win32/gdi_helpers_win32.h"

namespace {

int Width(const RECT& r) { return r.right - r.left; }
int Height(const RECT& r) { return r.bottom - r.top; }

// StretchBlt in halftone mode (brush origin 0, 0, a halftone palette
// selected); the target's stretch mode is put back afterwards.
void StretchHalftone(HDC target, const RECT& to, HDC source, const RECT& from) {
  HPALETTE palette = CreateHalftonePalette(target);
  HPALETTE oldPalette = palette ? SelectPalette(target, palette, FALSE) : nullptr;
  if (palette) RealizePalette(target);
  const int oldMode = SetStretchBltMode(target, HALFTONE);
  SetBrushOrgEx(target, 0, 0, nullptr);
  StretchBlt(target, to.left, to.top, Width(to), Height(to), source, from.left, from.top, Width(from), Height(from),
             SRCCOPY);
  SetStretchBltMode(target, oldMode);
  if (palette) {
    // GDI does not let go of a palette that is still selected, so the old one goes back before the
    // deletion.
    SelectPalette(target, oldPalette, FALSE);
    DeleteObject(palette);
  }
}

}  // namespace

void StretchBitmapHalftone(HWND window, HBITMAP source, const RECT& sourceRect, HBITMAP destination,
                           const RECT& destinationRect) {
  HDC windowDc = GetDC(window);
  HDC from = CreateCompatibleDC(windowDc);
  HDC to = CreateCompatibleDC(windowDc);
  if (from && to) {
    HGDIOBJ oldFrom = SelectObject(from, source);
    HGDIOBJ oldTo = SelectObject(to, destination);
    StretchHalftone(to, destinationRect, from, sourceRect);
    // The bitmaps stay the caller's; they are taken out of the contexts because GDI allows a
    // bitmap in only one context at a time.
    SelectObject(from, oldFrom);
    SelectObject(to, oldTo);
  }
  if (from) DeleteDC(from);
  if (to) DeleteDC(to);
  ReleaseDC(window, windowDc);
}
