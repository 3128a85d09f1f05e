// The global colour dialog's pictures: the dialog's own bitmaps on its
// controls, the row swatches cut from their strips and the colour circle with
// its marker.
#include "ui/tone/global_color_dialog_parts_win32.h"

#include <initializer_list>

#include "foundation/win32/gdi_helpers_win32.h"
#include "state/data_source_state.h"
#include "tone/tone_engine_state.h"

using namespace global_color_dialog;

namespace {

// kOwnBitmaps and gState.own run in parallel, so the place of an id gives its handle. An unknown
// id or a picture that failed to load gives null, which SetImage turns into an empty control.
HBITMAP Own(uint16_t id) {
  for (int i = 0; i < kOwnBitmapCount; ++i)
    if (kOwnBitmaps[i] == id) return gState.own[i];
  return nullptr;
}

// Covers the loaded bitmaps and the cut swatches, which stay in use after a control stops showing
// them.
bool IsOwn(HBITMAP bitmap) {
  for (HBITMAP own : gState.own)
    if (own == bitmap) return true;
  for (const auto& display : gState.rowSwatches)
    for (HBITMAP swatch : display)
      if (swatch == bitmap) return true;
  return false;
}

// Sets a static's picture; the one it showed before is freed unless it is the dialog's.
void SetImage(HWND dialog, int id, HBITMAP image) {
  // STM_SETIMAGE returns the picture shown before. Setting the same handle again must not delete
  // it, hence the comparison with the new image.
  HBITMAP old = reinterpret_cast<HBITMAP>(
      SendDlgItemMessageA(dialog, id, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(image)));
  if (old && old != image && !IsOwn(old)) DeleteObject(old);
}

// Bands count from 0 to 2 from the top: a strip 60 pixels high is cut at 0, 20 and 40. The caller
// owns the copy, and a missing strip gives null.
HBITMAP CopyBand(HDC screen, HBITMAP strip, int band) {
  BITMAP info = {};
  if (!strip || !GetObjectA(strip, sizeof info, &info)) return nullptr;
  const int height = info.bmHeight / 3;
  HBITMAP copy = CreateCompatibleBitmap(screen, info.bmWidth, height);
  HDC from = CreateCompatibleDC(screen), to = CreateCompatibleDC(screen);
  HGDIOBJ oldFrom = SelectObject(from, strip), oldTo = SelectObject(to, copy);
  BitBlt(to, 0, 0, info.bmWidth, height, from, 0, band * height, SRCCOPY);
  // Both bitmaps leave their contexts before these are deleted, so the strip can be selected again
  // for the next band and freed afterwards.
  SelectObject(from, oldFrom);
  SelectObject(to, oldTo);
  DeleteDC(from);
  DeleteDC(to);
  return copy;
}

// The row labels' swatch strips cut into one picture per grid row.
void MakeRowSwatches() {
  HDC screen = GetDC(nullptr);
  // Index 0 is the RGB strip and 1 the CMY strip, the same order in which ShowRangeBitmaps picks
  // them.
  const uint16_t strips[2] = {kRgbSwatches, kCmySwatches};
  for (int display = 0; display < 2; ++display) {
    HBITMAP strip = LoadBitmapResource(strips[display]);
    for (int row = 0; row < 3; ++row) gState.rowSwatches[display][row] = CopyBand(screen, strip, row);
    if (strip) DeleteObject(strip);
  }
  ReleaseDC(nullptr, screen);
}

void FreeBitmap(HBITMAP* bitmap) {
  if (*bitmap) DeleteObject(*bitmap);
  *bitmap = nullptr;
}

}  // namespace

namespace global_color_dialog {

void LoadBitmaps(HWND dialog) {
  for (int i = 0; i < kOwnBitmapCount; ++i) gState.own[i] = LoadBitmapResource(kOwnBitmaps[i]);
  MakeRowSwatches();
  gState.circlePicture = LoadBitmapResource(kCirclePicture);
  RECT client = {};
  GetClientRect(GetDlgItem(dialog, kCircle), &client);
  HDC screen = GetDC(nullptr);
  // Made from the screen's context, since a bitmap compatible with a fresh memory context would be
  // monochrome. DrawCircle reuses this canvas for each redraw.
  gState.circleCanvas = CreateCompatibleBitmap(screen, client.right, client.bottom);
  ReleaseDC(nullptr, screen);
  // Needs the loaded pictures above; kSliderDots and kDotBitmaps must keep the same order.
  for (int i = 0; i < 6; ++i) SetImage(dialog, kSliderDots[i].id, Own(kDotBitmaps[i]));
}

void FreeBitmaps(HWND dialog) {
  // The controls never free what they show: take the pictures off before freeing them.
  for (int id : {1223, 1112, 1224, 1225, 1226, 1227, 1077, 1078, 1079, 1081, 1082, 1083, 1084, 1085, 1086, 1087,
                 kGearLever})
    SendDlgItemMessageA(dialog, id, STM_SETIMAGE, IMAGE_BITMAP, 0);
  for (HBITMAP& own : gState.own) FreeBitmap(&own);
  for (auto& display : gState.rowSwatches)
    for (HBITMAP& swatch : display) FreeBitmap(&swatch);
  FreeBitmap(&gState.circlePicture);
  FreeBitmap(&gState.circleCanvas);
}

void ShowRangeBitmaps(HWND dialog) {
  for (int r = 0; r < 3; ++r) {
    // Each range is one bit: a selection of 101 marks rows 0 and 2.
    const bool selected = (gState.ranges >> r) & 1;
    // Label pictures come in pairs, selected first. Range 1 unselected is kFirstLabelBitmap + 3.
    SetImage(dialog, kFirstRangeLabel + r, Own(static_cast<uint16_t>(kFirstLabelBitmap + 2 * r + (selected ? 0 : 1))));
    SetImage(dialog, kFirstRangeCheck + r, Own(selected ? kCheckSet : kCheckClear));
    SetImage(dialog, kFirstRowLabel + r, gState.rowSwatches[gRgbDisplay ? 0 : 1][r]);
  }
  SetImage(dialog, kAllRangesMark, Own(gState.ranges == kGlobalColorAllRanges ? kAllSet : kAllClear));
  // Limits the gear so that the lookup stays within the three lever pictures.
  const uint16_t gear = gColorBalanceGear > 2 ? 2 : gColorBalanceGear;
  SetImage(dialog, kGearLever, Own(static_cast<uint16_t>(kFirstLeverBitmap + gear)));
}

// The circle picture stretched to the control with the marker framed in white.
void DrawCircle(HWND dialog) {
  HWND control = GetDlgItem(dialog, kCircle);
  RECT client = {};
  GetClientRect(control, &client);
  if (!gState.circleCanvas || !gState.circlePicture) return;
  HDC target = GetDC(control);
  HDC canvas = CreateCompatibleDC(target), picture = CreateCompatibleDC(target);
  HPALETTE halftone = CreateHalftonePalette(target);
  HPALETTE oldPalette = SelectPalette(canvas, halftone, FALSE);
  RealizePalette(canvas);
  HGDIOBJ oldCanvas = SelectObject(canvas, gState.circleCanvas);
  HGDIOBJ oldPicture = SelectObject(picture, gState.circlePicture);
  SetStretchBltMode(canvas, HALFTONE);
  // Windows asks for the brush origin to be set again after switching to HALFTONE, or the brush
  // may be misaligned.
  SetBrushOrgEx(canvas, 0, 0, nullptr);
  StretchBlt(canvas, 0, 0, client.right, client.bottom, picture, 0, 0, kColorCircleWidth, kColorCircleHeight,
             SRCCOPY);
  const WinPoint m = BalanceToCircleMarker(ReadPositions(dialog), client.right, client.bottom);
  // Right and bottom are exclusive, so a marker at x = 50 covers 48 to 52, five pixels centred on
  // the point.
  const RECT marker{m.x - 2, m.y - 2, m.x + 3, m.y + 3};
  FrameRect(canvas, &marker, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  // Everything is composed on the canvas and copied in one go, so the circle does not flicker
  // while the marker moves.
  BitBlt(target, 0, 0, client.right, client.bottom, canvas, 0, 0, SRCCOPY);
  // The old objects go back in before the contexts and the palette are deleted, because a selected
  // object must not be deleted.
  SelectObject(picture, oldPicture);
  SelectObject(canvas, oldCanvas);
  SelectPalette(canvas, oldPalette, FALSE);
  DeleteObject(halftone);
  DeleteDC(picture);
  DeleteDC(canvas);
  ReleaseDC(control, target);
}

}  // namespace global_color_dialog
