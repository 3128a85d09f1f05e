// The densitometer panel's readout fields, swatch and navigator, drawn
// through the panel's window.
#include <windows.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <utility>

#include "foundation/dialogs/win32/dialog_items_win32.h"
#include "foundation/dialogs/win32/drawing_win32.h"
#include "foundation/log/module_string.h"
#include "frames/frame_color_steps.h"
#include "frames/orientation/preview_orientation.h"
#include "records/frame_record.h"
#include "session/preview_store.h"
#include "state/data_source_state.h"
#include "ui/shell/densitometer_readout.h"
#include "ui/shell/densitometer_sample.h"
#include "ui/shell/fixed_pipette_points.h"
#include "ui/shell/main_dialog_support.h"
#include "ui/shell/win32/colour_swatch_win32.h"
#include "ui/shell/win32/preview_rendering_win32.h"

namespace {

constexpr int kNavigator = 1055;
constexpr uint32_t kFirstModelString = 3017;  // "RGB" .. "LCH"

// The colours shown last: the corrected and the base colour.
uint8_t gCorrected[3] = {};
// Both stay black until UpdateDensitometerReadout first finds a change. PaintReadoutSwatch reads
// them, so the swatch can be repainted without computing the colours again.
uint8_t gBase[3] = {};

// Indexed by readout model, then by row. An empty string clears the label of a row that the model
// does not use.
const char* const kChannelLetters[7][4] = {
    {"R", "G", "B", ""}, {"C", "M", "Y", "K"}, {"L", "a", "b", ""}, {"C", "M", "Y", ""},
    {"H", "S", "L", ""}, {"K", "", "", ""},    {"L", "C", "H", ""},
};

HWND Panel(WindowRef panel) { return static_cast<HWND>(panel); }
// A model number beyond kReadoutLch is read as RGB, which keeps it usable as an index into
// kChannelLetters and as an offset from kFirstModelString.
uint16_t Model() { return gDensitometerModel <= kReadoutLch ? gDensitometerModel : uint16_t{kReadoutRgb}; }

// Fields from values.count on keep their old text, so the unused rows have to be hidden by
// LayoutReadout. The count must not exceed the four fields.
void ShowValues(HWND panel, const int (&fields)[4], const ReadoutValues& values) {
  for (int i = 0; i < values.count; ++i) SetItemNumberTextIfChanged(panel, fields[i], values.values[i], true);
}

}  // namespace

void LayoutReadout(WindowRef handle) {
  HWND panel = Panel(handle);
  if (!panel) return;
  const uint16_t model = Model();
  const int rows = ReadoutRowCount(model);
  for (int row = 0; row < 4; ++row) {
    const int show = row < rows ? SW_SHOW : SW_HIDE;
    for (int id : {kReadoutFirstLabel + row, kReadoutBaseFields[row], kReadoutCorrectedFields[row]})
      ShowWindow(GetDlgItem(panel, id), show);
  }
  for (int id : {int{kReadoutAllChannels}, int{kReadoutTotalBase}, int{kReadoutTotalCorrected}})
    ShowWindow(GetDlgItem(panel, id), model == kReadoutCmyk ? SW_SHOW : SW_HIDE);
  SetReadoutChannelLabels(handle);
}

void SetReadoutChannelLabels(WindowRef handle) {
  HWND panel = Panel(handle);
  if (!panel) return;
  const uint16_t model = Model();
  for (int row = 0; row < 4; ++row) SetItemTextIfChanged(panel, kReadoutFirstLabel + row, kChannelLetters[model][row]);
  // The model names are consecutive string resources, so model 2 loads string 3019.
  SetItemTextIfChanged(panel, kReadoutModelButton, ModuleString(kFirstModelString + model).c_str());
}

void PaintReadoutSwatch(WindowRef handle) {
  HWND swatch = Panel(handle) ? GetDlgItem(Panel(handle), kReadoutSwatch) : nullptr;
  if (!swatch || !IsWindowVisible(swatch)) return;
  RECT r;
  GetClientRect(swatch, &r);
  // The left half shows the base colour and the right half the corrected one. With an odd width
  // the right half gets the extra pixel: 41 splits into 20 and 21.
  const LONG middle = (r.left + r.right) / 2;
  PaintColorSwatch(swatch, RECT{r.left, r.top, middle, r.bottom}, RGB(gBase[0], gBase[1], gBase[2]));
  PaintColorSwatch(swatch, RECT{middle, r.top, r.right, r.bottom}, RGB(gCorrected[0], gCorrected[1], gCorrected[2]));
}

void UpdateDensitometerReadout(WindowRef handle) {
  HWND panel = Panel(handle);
  if (!panel || !gPreviewDib || !gPreviewBaseDib) return;
  uint8_t corrected[3];
  CorrectColourForCurrentFrame(gDensitometer.base, corrected);
  const uint8_t colours[3][3] = {{corrected[0], corrected[1], corrected[2]},
                                 {gDensitometer.base[0], gDensitometer.base[1], gDensitometer.base[2]},
                                 {gDensitometer.stored[0], gDensitometer.stored[1], gDensitometer.stored[2]}};
  const uint16_t model = Model();
  // When nothing changed, the fields and the swatch are left untouched. The stored colour takes
  // part in the comparison although it is not displayed here.
  if (!ReadoutChanged(static_cast<uint8_t>(model), false, colours)) return;
  std::copy(corrected, corrected + 3, gCorrected);
  std::copy(gDensitometer.base, gDensitometer.base + 3, gBase);
  // The layout comes before the numbers because a change of model also changes which rows are
  // visible and how they are labelled.
  LayoutReadout(handle);
  const ReadoutValues base = ReadoutOfColour(static_cast<uint8_t>(model), gBase);
  const ReadoutValues shown = ReadoutOfColour(static_cast<uint8_t>(model), gCorrected);
  ShowValues(panel, kReadoutBaseFields, base);
  ShowValues(panel, kReadoutCorrectedFields, shown);
  if (model == kReadoutCmyk) {
    SetItemNumberTextIfChanged(panel, kReadoutTotalBase, base.totalInk, false);
    SetItemNumberTextIfChanged(panel, kReadoutTotalCorrected, shown.totalInk, false);
  }
  // The mark depends on the corrected colour alone and is hidden in every model but CMYK.
  ShowWindow(GetDlgItem(panel, kReadoutGamutMark), model == kReadoutCmyk && shown.outOfGamut ? SW_SHOW : SW_HIDE);
  PaintReadoutSwatch(handle);
}

void PaintNavigator(const WinRect* paint) {
  HWND panel = Panel(gDensitometerPanel);
  HWND navigator = panel ? GetDlgItem(panel, kNavigator) : nullptr;
  if (!navigator) return;
  RECT client;
  GetClientRect(navigator, &client);
  const FrameRecord* frame = gCurrentFrame;
  if (gNavigatorShown && gPreviewDib && frame) {
    const OrientationFlags& turn = OrientationTableRow(frame->mirrorH, frame->mirrorV, frame->quarterTurns);
    WinRect image;
    GetGlobalDibRect(&image, gPreviewDib);
    HRGN clip = nullptr;
    // The paint rectangle is taken in the navigator's client coordinates; null leaves the drawing
    // unclipped. SelectClipRgn works on a copy of the region, so this one still has to be deleted
    // below.
    if (paint) clip = CreateRectRgn(paint->left, paint->top, paint->right, paint->bottom);
    HDC dc = GetDC(navigator);
    if (clip) SelectClipRgn(dc, clip);
    DrawImageIntoWindow(gPreviewDib, RECT{image.left, image.top, image.right, image.bottom}, navigator, dc, client,
                        turn.flipX != 0, turn.flipY != 0, turn.quarterTurn != 0);
    // The current frame's rectangle over the scan area, as the image is shown.
    if (gScanAreaInches.width > 0 && gScanAreaInches.height > 0) {
      // The frame's edges become fractions of the scan area, independent of the navigator's size:
      // an origin of 2 on a width of 8 gives 0.25.
      double left = frame->originX / gScanAreaInches.width, top = frame->originY / gScanAreaInches.height;
      double right = left + frame->width / gScanAreaInches.width, bottom = top + frame->height / gScanAreaInches.height;
      // Mirroring also exchanges the two edges, so that left stays the smaller one: 0.1 to 0.3
      // becomes 0.7 to 0.9.
      if (turn.flipX) std::tie(left, right) = std::make_pair(1.0 - right, 1.0 - left);
      if (turn.flipY) std::tie(top, bottom) = std::make_pair(1.0 - bottom, 1.0 - top);
      if (turn.quarterTurn) {
        // The turn follows the flips and makes the old bottom edge the new left one: left 0.1, top
        // 0.2, right 0.3, bottom 0.6 become 0.4, 0.1, 0.8, 0.3. make_tuple copies the four values
        // first, so no assignment reads one that was already overwritten.
        std::tie(left, top, right, bottom) = std::make_tuple(1.0 - bottom, left, 1.0 - top, right);
      }
      const RECT outline = {LONG(left * client.right), LONG(top * client.bottom), LONG(right * client.right),
                            LONG(bottom * client.bottom)};
      FrameRect(dc, &outline, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    }
    ReleaseDC(navigator, dc);
    if (clip) DeleteObject(clip);
  }
  RECT r;
  GetWindowRect(navigator, &r);
  // The rectangle is converted as two points from screen to panel coordinates, because the sunken
  // frame is drawn on the panel, two pixels outside the navigator. This happens even when there is
  // no image to show.
  MapWindowPoints(nullptr, panel, reinterpret_cast<POINT*>(&r), 2);
  DrawSunkenFrame(panel, 0, r.left - 2, r.top - 2, r.right + 2, r.bottom + 2);
}
