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
    SelectPalette(target, oldPalette, FALSE);
    DeleteObject(palette);
  }
}

}  // namespace

void DrawBitmapResourceScaled(HWND dialog, int controlId, UINT bitmapId, HDC dc) {
  HWND control = GetDlgItem(dialog, controlId);
  if (!control || !IsWindowVisible(control)) return;
  HBITMAP resource = LoadBitmapResource(bitmapId);
  if (!resource) return;
  RECT client;
  GetClientRect(control, &client);
  HDC target = dc ? dc : GetDC(control);
  HDC ground = CreateCompatibleDC(target);
  HDC picture = CreateCompatibleDC(target);
  HBITMAP scaled = CreateCompatibleBitmap(target, Width(client), Height(client));
  if (ground && picture && scaled) {
    HGDIOBJ oldGround = SelectObject(ground, scaled);
    FillRect(ground, &client, GetSysColorBrush(COLOR_MENU));
    HGDIOBJ oldPicture = SelectObject(picture, resource);
    BITMAP size = {};
    GetObject(resource, sizeof size, &size);
    StretchHalftone(ground, client, picture, RECT{0, 0, size.bmWidth, size.bmHeight});
    BitBlt(target, 0, 0, Width(client), Height(client), ground, 0, 0, SRCCOPY);
    SelectObject(picture, oldPicture);
    SelectObject(ground, oldGround);
  }
  if (scaled) DeleteObject(scaled);
  if (picture) DeleteDC(picture);
  if (ground) DeleteDC(ground);
  if (!dc) ReleaseDC(control, target);
  DeleteObject(resource);
  ValidateRect(control, nullptr);
}

void StretchBitmapHalftone(HWND window, HBITMAP source, const RECT& sourceRect, HBITMAP destination,
                           const RECT& destinationRect) {
  HDC windowDc = GetDC(window);
  HDC from = CreateCompatibleDC(windowDc);
  HDC to = CreateCompatibleDC(windowDc);
  if (from && to) {
    HGDIOBJ oldFrom = SelectObject(from, source);
    HGDIOBJ oldTo = SelectObject(to, destination);
    StretchHalftone(to, destinationRect, from, sourceRect);
    SelectObject(from, oldFrom);
    SelectObject(to, oldTo);
  }
  if (from) DeleteDC(from);
  if (to) DeleteDC(to);
  ReleaseDC(window, windowDc);
}
