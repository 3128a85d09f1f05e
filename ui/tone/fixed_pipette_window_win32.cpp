/*
 * Keeps a modeless window of up to four fixed measuring points and shows each point's measured,
 * corrected and live colour in that point's own colour model. UpdateFixedPipetteWindow is the
 * entry: it destroys the window when no point is set, otherwise measures, creates the dialog if
 * needed, lays it out and refreshes the readouts. All of this works on the single gWindow, which
 * holds the template positions, the last shown colours and the current point. Layout places
 * controls from the stored template positions, so these must be taken before anything is moved.
 * Refreshing fills the shown colours and invalidates the swatches, whose subclassed procedure then
 * paints from them.
 */
#include "ui/tone/fixed_pipette_window_win32.h"

#include <cstdio>
#include <cstring>

#include "foundation/dialogs/win32/dialog_items_win32.h"
#include "foundation/system.h"
#include "session/preview_store.h"
#include "state/data_source_state.h"
#include "tone/fixed_pipette_layout.h"
#include "tone/fixed_pipette_window.h"
#include "tone/fixed_point_markers.h"
#include "ui/shell/fixed_pipette_points.h"
#include "ui/shell/fixed_pipette_readout.h"
#include "ui/shell/win32/dialog_positions_win32.h"
#include "ui/shell/win32/hints_win32.h"
#include "ui/tone/tool_dialog_frame_win32.h"

namespace {

constexpr int kPreviewControl = 1047;
constexpr int kCloseCommand = 40007;
// String id of model 0's menu text; the model number is added to it, so model 2 reads string 3019.
constexpr int kModelTextFirst = 3017;
constexpr int kOutOfGamutBitmap = 196;
constexpr int kInGamutBitmap = 197;
constexpr int kDividerRows = 1462;
constexpr int kDividerUpper = 1509;
constexpr int kDividerLower = 1464;
// Stored as a shown model to force the next refresh: it lies outside the model numbers, so the
// comparison in RefreshPoint fails.
constexpr uint8_t kRedrawAll = 255;
constexpr int kSwatchFrame = 2;
constexpr int kFirstControl = 1440;
// With kFirstControl this bounds the ids that TemplateRect can index, 1440 to 1568 or 129 entries.
// A block control or divider with an id outside it needs the range widened.
constexpr int kLastControl = 1568;

// Indexed by model number, then by row. The order has to agree with the menu strings from
// kModelTextFirst, because both are reached with the same number.
const char* const kChannelLabels[kFixedPointModelCount][kFixedPointRows] = {
    {"R", "G", "B", "", ""},     {"C", "M", "Y", "K", "+"}, {"L", "a", "b", "", ""}, {"C", "M", "Y", "", ""},
    {"H", "S", "L", "", ""},     {"%", "", "", "", ""},     {"L", "C", "H", "", ""},
};

// What a point's block last showed, so that an unchanged refresh draws nothing.
struct ShownPoint {
  uint8_t model = kRedrawAll;
  bool busy = false;
  uint8_t colours[3][3] = {};  // measured, corrected, live
  bool outOfGamut = false;
  // Filled at each redraw, but painted only while outOfGamut is set.
  uint8_t proof[3] = {};
};

// State of the one open window. It is a global because the message hook and the swatch procedure
// use it as well as the dialog procedure.
struct PipetteWindow {
  // Set by InitWindow during WM_INITDIALOG and cleared by DestroyWindowState; non-null means the
  // window is open.
  HWND dialog = nullptr;
  HHOOK hook = nullptr;
  int current = 0;
  ShownPoint shown[4];
  // The swatches' own window procedures, kept so that SwatchProc can pass messages on and the
  // subclassing can be undone.
  WNDPROC swatchProcs[4] = {};
  RECT templateRects[kLastControl - kFirstControl + 1] = {};  // where the template put each control
  FixedPipetteGeometry geometry = {};
  // Index 0 is the out-of-gamut picture, 1 the in-gamut one. The window owns both and deletes them
  // when it is destroyed.
  HBITMAP gamutBitmaps[2] = {};
};
PipetteWindow gWindow;

HINSTANCE Module() { return ToolResourceModule(); }

// One bit per set point: with points 0 and 2 set the result is 1 + 4 = 5, and 0 means that no
// window is needed.
uint8_t SetMask() {
  uint8_t mask = 0;
  for (int p = 0; p < kMarkedPointCount; ++p)
    if (gMarkedPoints[p].set) mask |= static_cast<uint8_t>(1u << p);
  return mask;
}

uint8_t ModelOf(int point) { return FixedPointModelOf(gDefaults, point); }

// The control's rectangle in the dialog's client coordinates, so it does not depend on where the
// dialog stands on the screen. A missing control gives an all-zero rectangle.
RECT ControlRect(HWND dialog, int id) {
  RECT r{};
  HWND control = GetDlgItem(dialog, id);
  if (!control) return r;
  GetWindowRect(control, &r);
  MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&r), 2);
  return r;
}

// There is no range check: the id must lie between kFirstControl and kLastControl. Divider 1462,
// for example, is entry 22.
RECT& TemplateRect(int id) { return gWindow.templateRects[id - kFirstControl]; }

// Calls visit with the id of each control in a point's block, including rows the point's present
// model does not use, so that hidden rows are recorded and moved along with the visible ones.
template <typename Visit>
void ForEachBlockControl(int point, Visit visit) {
  const FixedPointBlockIds& b = kFixedPointBlocks[point];
  visit(b.label);
  visit(b.swatch);
  visit(b.gamut);
  for (int r = 0; r < kFixedPointRows; ++r)
    for (int id : {b.channelLabels[r], b.first[r], b.second[r], b.third[r], b.marks[r]}) visit(id);
}

void Show(HWND dialog, int id, bool shown) {
  HWND control = GetDlgItem(dialog, id);
  // ShowWindow is called only on a difference, so repeated layouts cause no needless repainting;
  // SW_SHOWNA shows the control without activating it.
  if (control && (IsWindowVisible(control) != 0) != shown) ShowWindow(control, shown ? SW_SHOWNA : SW_HIDE);
}

// The target is computed from the stored template position, not from where the control stands now,
// so laying out repeatedly does not add the shift up.
void MoveToTemplate(HWND dialog, int id, int32_t dy) {
  const RECT& r = TemplateRect(id);
  SetWindowPos(GetDlgItem(dialog, id), nullptr, r.left, r.top + dy, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void RepaintLabel(HWND dialog, int point) {
  InvalidateRect(GetDlgItem(dialog, kFixedPointBlocks[point].label), nullptr, TRUE);
}

// Both labels are invalidated because the highlight is not stored in them: WM_CTLCOLORSTATIC
// compares each label with gWindow.current while it is drawn. The index must therefore change
// before they repaint.
void MakeCurrent(HWND dialog, int point) {
  if (point == gWindow.current) return;
  const int old = gWindow.current;
  gWindow.current = point;
  RepaintLabel(dialog, old);
  RepaintLabel(dialog, point);
}

// The second value column of a point's rows (the colour when the tool
// opened) shows only while a modal tool runs; its bitmap labels stand there otherwise.
void ShowSecondColumn(HWND dialog, int point, int rows, bool busy) {
  const FixedPointBlockIds& b = kFixedPointBlocks[point];
  for (int r = 0; r < kFixedPointRows; ++r) {
    Show(dialog, b.second[r], r < rows && busy);
    Show(dialog, b.marks[r], r < rows && !busy);
  }
}

// The blocks of the set points in their rows, the rows each model uses, and
// the window sized to them.
void LayOutWindow(HWND dialog) {
  const uint8_t mask = SetMask();
  uint8_t models[4];
  for (int p = 0; p < 4; ++p) models[p] = ModelOf(p);
  const FixedPipetteLayout layout = LayOutFixedPipette(mask, models, gWindow.geometry);
  const bool busy = gToolDialogBusy != 0;
  for (int p = 0; p < 4; ++p) {
    const bool set = (mask >> p & 1) != 0;
    const int rows = FixedPointValueRows(models[p]);
    // Only points 2 and 3 stand in the lower row and move by the shift; points 0 and 1 keep their
    // template places.
    if (p >= 2) ForEachBlockControl(p, [&](int id) { MoveToTemplate(dialog, id, layout.lowerShift); });
    const FixedPointBlockIds& b = kFixedPointBlocks[p];
    for (int id : {b.label, b.swatch, b.gamut}) Show(dialog, id, set);
    for (int r = 0; r < kFixedPointRows; ++r)
      for (int id : {b.channelLabels[r], b.first[r], b.third[r]}) Show(dialog, id, set && r < rows);
    // Zero rows for an unset point hides its second values and its marks alike, whatever the busy
    // state.
    ShowSecondColumn(dialog, p, set ? rows : 0, busy);
  }
  MoveToTemplate(dialog, kDividerRows, layout.lowerShift);
  MoveToTemplate(dialog, kDividerLower, layout.lowerShift);
  Show(dialog, kDividerRows, layout.lowerRow);
  Show(dialog, kDividerUpper, layout.twoColumns);
  Show(dialog, kDividerLower, layout.twoColumns && layout.lowerRow);

  // The layout gives a client size, and the frame and caption are added here. With 3 pixel borders
  // and a 20 pixel caption, 200 x 150 becomes (-3, -23, 203, 153), a window of 206 x 176.
  RECT window{0, 0, layout.width, layout.height};
  AdjustWindowRectEx(&window, static_cast<DWORD>(GetWindowLongPtrA(dialog, GWL_STYLE)), FALSE,
                     static_cast<DWORD>(GetWindowLongPtrA(dialog, GWL_EXSTYLE)));
  SetWindowPos(dialog, nullptr, 0, 0, window.right - window.left, window.bottom - window.top,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  // The current point may have been removed since the last layout, so the index is brought into
  // line with the mask before the labels are painted.
  MakeCurrent(dialog, ClampCurrentFixedPoint(gWindow.current, mask));
}

void WriteValue(HWND dialog, int id, int32_t value) {
  // Room for the longest 32-bit value, -2147483648, which needs 12 characters with its terminator.
  char text[16];
  std::snprintf(text, sizeof text, "%ld", static_cast<long>(value));
  SetItemTextIfChanged(dialog, id, text);
}

// Writes only the rows the model yields. Fields below them keep their old text, which does not
// show because LayOutWindow hides those rows.
void WriteColumn(HWND dialog, const int (&ids)[kFixedPointRows], uint8_t model, const uint8_t rgb[3]) {
  const PipetteReadout readout = FixedPipetteReadout(model, rgb);
  for (int r = 0; r < readout.rows; ++r) WriteValue(dialog, ids[r], readout.values[r]);
}

// Set only when it changes: a new image resizes the static, which would
// invalidate the window under it and paint again.
void SetGamutMarker(HWND dialog, int point, bool outOfGamut) {
  HBITMAP bitmap = gWindow.gamutBitmaps[outOfGamut ? 0 : 1];
  const int id = kFixedPointBlocks[point].gamut;
  if (reinterpret_cast<HBITMAP>(SendDlgItemMessageA(dialog, id, STM_GETIMAGE, IMAGE_BITMAP, 0)) == bitmap) return;
  SendDlgItemMessageA(dialog, kFixedPointBlocks[point].gamut, STM_SETIMAGE, IMAGE_BITMAP,
                      reinterpret_cast<LPARAM>(bitmap));
}

// Redraws one point if its model, the busy state or one of its three colours differs from what was
// last shown. Points that are unset or not yet measured are passed over, so their hidden controls
// stay hidden.
void RefreshPoint(HWND dialog, int point) {
  const MarkedPoint& m = gMarkedPoints[point];
  if (!m.set || !m.measured) return;
  const uint8_t model = ModelOf(point);
  const bool busy = gToolDialogBusy != 0;
  uint8_t colours[3][3];
  std::memcpy(colours[0], m.measuredRgb, 3);
  std::memcpy(colours[1], m.correctedRgb, 3);
  // The live colour is worked out anew from the measured one at each refresh, so a changed frame
  // setting shows up here without measuring the point again.
  CorrectColourForCurrentFrame(m.measuredRgb, colours[2]);
  ShownPoint& shown = gWindow.shown[point];
  if (shown.model == model && shown.busy == busy && std::memcmp(shown.colours, colours, sizeof colours) == 0) return;
  // A tool opened or closed since the last readout: its column comes or goes.
  if (shown.busy != busy) ShowSecondColumn(dialog, point, FixedPointValueRows(model), busy);
  // Recorded before the swatch is invalidated, because PaintSwatch takes its colours and its
  // number of parts from this record alone.
  shown.model = model;
  shown.busy = busy;
  std::memcpy(shown.colours, colours, sizeof colours);

  const FixedPointBlockIds& b = kFixedPointBlocks[point];
  for (int r = 0; r < kFixedPointRows; ++r) SetItemTextIfChanged(dialog, b.channelLabels[r], kChannelLabels[model][r]);
  WriteColumn(dialog, b.first, model, colours[0]);
  if (busy) WriteColumn(dialog, b.second, model, colours[1]);
  WriteColumn(dialog, b.third, model, colours[2]);
  const PipetteCmyk live = FixedPipetteCmyk(colours[2]);
  shown.outOfGamut = live.outOfGamut;
  std::memcpy(shown.proof, live.proof, 3);
  SetGamutMarker(dialog, point, live.outOfGamut);
  InvalidateRect(GetDlgItem(dialog, b.swatch), nullptr, FALSE);
}

void MarkAllForRedraw() {
  for (ShownPoint& shown : gWindow.shown) shown.model = kRedrawAll;
}

// The colours side by side: measured and live, or while a tool runs measured,
// corrected and live; an out-of-gamut point shows its printed colour in the
// lower half of the last part.
void PaintSwatch(HWND control, HDC dc, int point) {
  RECT client;
  GetClientRect(control, &client);
  const ShownPoint& shown = gWindow.shown[point];
  const int parts = shown.busy ? 3 : 2;
  const int columns[3] = {0, 1, 2};
  const int width = client.right - client.left;
  for (int i = 0; i < parts; ++i) {
    // Three parts show colours 0, 1 and 2; two parts show 0 and 2, leaving out the corrected
    // colour in the middle.
    const int colour = parts == 3 ? columns[i] : (i == 0 ? 0 : 2);
    // Each edge is computed from the full width, so rounding leaves no gap: 50 pixels in three
    // parts give 0-16, 16-33 and 33-50.
    RECT part{client.left + width * i / parts, client.top, client.left + width * (i + 1) / parts, client.bottom};
    const uint8_t* c = shown.colours[colour];
    HBRUSH brush = CreateSolidBrush(RGB(c[0], c[1], c[2]));
    FillRect(dc, &part, brush);
    DeleteObject(brush);
    if (i == parts - 1 && shown.outOfGamut) {
      part.top = (part.top + part.bottom) / 2;
      HBRUSH proof = CreateSolidBrush(RGB(shown.proof[0], shown.proof[1], shown.proof[2]));
      FillRect(dc, &part, proof);
      DeleteObject(proof);
    }
  }
}

// The sunken edge lies outside the control, on the dialog's own surface, so it is drawn through
// the dialog's DC. A swatch at (10, 10, 60, 40) gets its edge at (8, 8, 62, 42).
void DrawSwatchFrame(HWND control) {
  HWND dialog = GetParent(control);
  RECT r;
  GetWindowRect(control, &r);
  MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&r), 2);
  InflateRect(&r, kSwatchFrame, kSwatchFrame);
  HDC dc = GetDC(dialog);
  DrawEdge(dc, &r, EDGE_SUNKEN, BF_RECT);
  ReleaseDC(dialog, dc);
}

// One procedure serves all four swatches and finds the point from the control id. The search stops
// at 3, so the last swatch is what remains when the first three do not match.
LRESULT CALLBACK SwatchProc(HWND control, UINT message, WPARAM wParam, LPARAM lParam) {
  int point = 0;
  while (point < 3 && GetDlgCtrlID(control) != kFixedPointBlocks[point].swatch) ++point;
  if (message == WM_PAINT) {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(control, &paint);
    PaintSwatch(control, dc, point);
    EndPaint(control, &paint);
    DrawSwatchFrame(control);
    return 0;
  }
  return CallWindowProcA(gWindow.swatchProcs[point], control, message, wParam, lParam);
}

// The block under a point of the dialog's client area: from its first
// channel label to the last shown value of its third column; -1 when none.
int BlockAt(HWND dialog, POINT at) {
  for (int p = 0; p < 4; ++p) {
    if (!gMarkedPoints[p].set) continue;
    const FixedPointBlockIds& b = kFixedPointBlocks[p];
    const RECT first = ControlRect(dialog, b.channelLabels[0]);
    // The block ends at the last row the point's model uses: with three rows that is third[2], and
    // a click on the hidden rows below it does not count.
    const RECT last = ControlRect(dialog, b.third[FixedPointValueRows(ModelOf(p)) - 1]);
    const RECT block{first.left, first.top, last.right, last.bottom};
    if (PtInRect(&block, at)) return p;
  }
  return -1;
}

// The choice is not returned here: it reaches the dialog as WM_COMMAND, and OnCommand splits the
// id back into point and model. The id is built as first + step * point + model, so the step must
// be at least the number of models.
void ShowModelMenu(HWND dialog, int point) {
  HMENU menu = CreatePopupMenu();
  if (!menu) return;
  const uint8_t current = ModelOf(point);
  for (uint8_t m = 0; m < kFixedPointModelCount; ++m) {
    char text[32] = {};
    LoadResourceString(Module(), kModelTextFirst + m, text, sizeof text);
    AppendMenuA(menu, MF_STRING | (m == current ? MF_CHECKED : MF_UNCHECKED),
                kFixedPointMenuFirst + kFixedPointMenuStep * point + m, text);
  }
  POINT cursor;
  GetCursorPos(&cursor);
  TrackPopupMenu(menu, TPM_LEFTALIGN | TPM_RIGHTBUTTON, cursor.x, cursor.y, 0, dialog, nullptr);
  DestroyMenu(menu);
}

// The readouts are refreshed before the layout, so the labels and values of the new model are in
// place when its rows are shown. The layout is needed because models differ in their number of
// rows.
void SetModel(HWND dialog, int point, uint8_t model) {
  SetFixedPointModel(gDefaults, point, model);
  gWindow.shown[point].model = kRedrawAll;
  RefreshFixedPipetteReadouts();
  LayOutWindow(dialog);
}

// Dialog messages of the thread: the main accelerators first; a right-button
// release over a block opens its colour-model menu.
LRESULT CALLBACK PipetteMessageFilter(int code, WPARAM wParam, LPARAM lParam) {
  MSG* message = reinterpret_cast<MSG*>(lParam);
  // MSGF_DIALOGBOX covers messages fetched by dialog loops, those of modal dialogs included; menu
  // and other filter codes go straight to the next hook.
  if (code == MSGF_DIALOGBOX && message && gWindow.dialog) {
    if (gMainAccelerators[0] && gMainDialog &&
        TranslateAcceleratorA(static_cast<HWND>(gMainDialog), static_cast<HACCEL>(gMainAccelerators[0]), message))
      return 1;
    if (message->message == WM_RBUTTONUP) {
      // The message's pt is in screen coordinates, so the test works whichever window the release
      // was addressed to.
      POINT at = message->pt;
      ScreenToClient(gWindow.dialog, &at);
      const int point = BlockAt(gWindow.dialog, at);
      if (point >= 0) {
        ShowModelMenu(gWindow.dialog, point);
        // A nonzero result marks the message as handled, so it is not dispatched and the dialog
        // procedure does not open a second menu.
        return 1;
      }
    }
  }
  return CallNextHookEx(gWindow.hook, code, wParam, lParam);
}

// Must run before the first layout moves a control: these rectangles are the fixed base for each
// later placement, and the geometry for LayOutFixedPipette is derived from them.
void TakeTemplateGeometry(HWND dialog) {
  for (int p = 0; p < 4; ++p) ForEachBlockControl(p, [&](int id) { TemplateRect(id) = ControlRect(dialog, id); });
  for (int id : {kDividerRows, kDividerUpper, kDividerLower}) TemplateRect(id) = ControlRect(dialog, id);
  const FixedPointBlockIds& one = kFixedPointBlocks[0];
  FixedPipetteGeometry& g = gWindow.geometry;
  // The distance between two neighbouring rows: tops at 30 and 46 give a pitch of 16.
  g.rowPitch = TemplateRect(one.first[1]).top - TemplateRect(one.first[0]).top;
  g.leftRight = TemplateRect(one.third[0]).right;
  g.rightRight = TemplateRect(kFixedPointBlocks[1].third[0]).right;
  g.upperBottom = TemplateRect(one.third[kFixedPointRows - 1]).bottom;
  g.lowerBottom = TemplateRect(kFixedPointBlocks[2].third[kFixedPointRows - 1]).bottom;
  g.margin = TemplateRect(one.label).left;
}

void InitWindow(HWND dialog) {
  gWindow.dialog = dialog;
  gFixedPipetteWindow = dialog;
  gWindow.gamutBitmaps[0] = LoadBitmapA(Module(), MAKEINTRESOURCEA(kOutOfGamutBitmap));
  gWindow.gamutBitmaps[1] = LoadBitmapA(Module(), MAKEINTRESOURCEA(kInGamutBitmap));
  // The pictures the template loaded into the gamut markers are the window's to
  // free: the shared in-gamut picture, the same one, shows in their place.
  for (int p = 0; p < 4; ++p) {
    HBITMAP loaded = reinterpret_cast<HBITMAP>(SendDlgItemMessageA(
        dialog, kFixedPointBlocks[p].gamut, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(gWindow.gamutBitmaps[1])));
    if (loaded && loaded != gWindow.gamutBitmaps[1]) DeleteObject(loaded);
  }
  // Each swatch's previous procedure is kept per point, as SwatchProc forwards to the entry of the
  // point it has found.
  for (int p = 0; p < 4; ++p)
    gWindow.swatchProcs[p] = reinterpret_cast<WNDPROC>(SetWindowLongPtrA(
        GetDlgItem(dialog, kFixedPointBlocks[p].swatch), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(SwatchProc)));
  RestoreDialogPosition(dialog, kFixedPipettePositionSlot);
  TakeTemplateGeometry(dialog);
  // The marks stand over the second value column.
  for (int p = 0; p < 4; ++p)
    for (int r = 0; r < kFixedPointRows; ++r) {
      const RECT& second = TemplateRect(kFixedPointBlocks[p].second[r]);
      // The marks' stored rectangle is replaced as well as their position, since MoveToTemplate
      // would otherwise put them back where the template had them.
      TemplateRect(kFixedPointBlocks[p].marks[r]) = second;
      SetWindowPos(GetDlgItem(dialog, kFixedPointBlocks[p].marks[r]), nullptr, second.left, second.top,
                   second.right - second.left, second.bottom - second.top, SWP_NOZORDER | SWP_NOACTIVATE);
    }
  MarkAllForRedraw();
  LayOutWindow(dialog);
  ShowWindow(dialog, SW_SHOWNOACTIVATE);
  AddDialogTooltips(kFixedPipetteDialog, dialog);
  SetTimer(dialog, kHintTimerId, kHintTimerMs, nullptr);
}

// Runs from WM_DESTROY, while the child controls still exist. The swatches get their own
// procedures back before gWindow is reset, because SwatchProc forwards through the pointers stored
// there.
void DestroyWindowState(HWND dialog) {
  RemoveDialogTooltips(kFixedPipetteDialog, dialog);
  for (int p = 0; p < 4; ++p)
    if (gWindow.swatchProcs[p])
      SetWindowLongPtrA(GetDlgItem(dialog, kFixedPointBlocks[p].swatch), GWLP_WNDPROC,
                        reinterpret_cast<LONG_PTR>(gWindow.swatchProcs[p]));
  if (gWindow.hook) UnhookWindowsHookEx(gWindow.hook);
  KillTimer(dialog, kHintTimerId);
  for (HBITMAP& bitmap : gWindow.gamutBitmaps) {
    if (bitmap) DeleteObject(bitmap);
    bitmap = nullptr;
  }
  // The current point outlives the window, so the next opening starts with it; everything else
  // returns to its defaults, including the kRedrawAll marks that force a full first readout.
  const int current = gWindow.current;
  gWindow = PipetteWindow{};
  gWindow.current = current;
  gFixedPipetteWindow = nullptr;
  gDataSourceState.fixedPointsShown = 0;
}

// Menu choices are tested first, then closing, then the controls of the blocks. A click on a label
// makes its point current, while a command from another control of the block moves the point to
// its next model.
void OnCommand(HWND dialog, int id) {
  int point;
  uint8_t model;
  if (FixedPointMenuCommand(id, &point, &model)) return SetModel(dialog, point, model);
  if (id == IDCANCEL || id == kCloseCommand) {
    // Closing only clears the points; the update that follows finds an empty mask and destroys the
    // window.
    ClearFixedPipettePoints();
    UpdateFixedPipetteWindow();
    return;
  }
  point = FixedPointOfControl(id);
  if (point < 0) return;
  if (id == kFixedPointBlocks[point].label) return MakeCurrent(dialog, point);
  SetModel(dialog, point, NextFixedPointModel(ModelOf(point)));
}

INT_PTR CALLBACK FixedPipetteProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      InitWindow(dialog);
      return FALSE;  // no focus: the window opens without taking the main window's activation
    case WM_TIMER:
      if (wParam != kHintTimerId) return FALSE;
      // Stopped during the update and started again afterwards, so a full interval passes between
      // the end of one hint update and the next.
      KillTimer(dialog, kHintTimerId);
      UpdateHintLine(dialog, kFixedPipetteDialog, nullptr);
      SetTimer(dialog, kHintTimerId, kHintTimerMs, nullptr);
      return TRUE;
    case WM_PAINT:
      // The swatch edges are drawn on the dialog's surface, which this repaint may have erased.
      // Forcing every point to redraw invalidates the swatches, and SwatchProc then draws the
      // edges again.
      MarkAllForRedraw();
      RefreshFixedPipetteReadouts();
      // FALSE leaves the painting itself to the default dialog handling, which also validates the
      // update region; without that WM_PAINT would keep coming.
      return FALSE;
    case WM_WINDOWPOSCHANGED:
      StoreWindowPosition(dialog, kFixedPipettePositionSlot);
      return FALSE;
    case WM_CTLCOLORSTATIC:
      if (reinterpret_cast<HWND>(lParam) == GetDlgItem(dialog, kFixedPointBlocks[gWindow.current].label)) {
        HDC dc = reinterpret_cast<HDC>(wParam);
        SetTextColor(dc, RGB(255, 0, 0));
        SetBkColor(dc, GetSysColor(COLOR_MENU));
        // A dialog procedure returns the background brush directly for this message. System colour
        // brushes belong to Windows and must not be deleted.
        return reinterpret_cast<INT_PTR>(GetSysColorBrush(COLOR_MENU));
      }
      return FALSE;
    case WM_RBUTTONUP: {
      // The coordinates are signed and can be negative, for example on a monitor left of the
      // primary one, hence the casts to 16-bit signed values.
      const POINT at{static_cast<int16_t>(LOWORD(lParam)), static_cast<int16_t>(HIWORD(lParam))};
      const int point = BlockAt(dialog, at);
      if (point >= 0) ShowModelMenu(dialog, point);
      return TRUE;
    }
    case WM_NOTIFY:
      return OnTooltipNeedText(kFixedPipetteDialog, dialog, reinterpret_cast<const NMHDR*>(lParam));
    case WM_COMMAND:
      OnCommand(dialog, LOWORD(wParam));
      return TRUE;
    case WM_DESTROY:
      DestroyWindowState(dialog);
      return FALSE;
    default:
      return FALSE;
  }
}

// Each set point's marker invalidated on the preview, so that the preview's
// next paint no longer shows it.
void EraseFixedPointMarkers() {
  HWND control = gMainDialog ? GetDlgItem(static_cast<HWND>(gMainDialog), kPreviewControl) : nullptr;
  if (!control) return;
  PointMarkerSet markers(kFixedPointMarkerIds, kFixedPointMarkerCount);
  LoadFixedPointMarkers(markers);
  for (int16_t i = 0; i < markers.count(); ++i)
    if (markers.marker(i)->kind != 0) markers.InvalidateMarker(control, i);
}

}  // namespace

void UpdateFixedPipetteWindow() {
  if (SetMask() == 0) {
    // DestroyWindow sends WM_DESTROY before it returns, so DestroyWindowState has already cleared
    // gWindow here.
    if (gWindow.dialog) DestroyWindow(gWindow.dialog);
    return;
  }
  gDataSourceState.fixedPointsShown = 1;
  MeasureFixedPipettePoints();
  if (!gWindow.dialog) {
    // The hook first, so that the dialog's own messages pass it from the start.
    gWindow.hook = SetWindowsHookExA(WH_MSGFILTER, PipetteMessageFilter, nullptr, GetCurrentThreadId());
    CreateDialogParamA(Module(), MAKEINTRESOURCEA(kFixedPipetteDialog), static_cast<HWND>(gMainDialog),
                       FixedPipetteProc, 0);
    // InitWindow sets the handle while the dialog is being created, so a null here means creation
    // failed, and the hook installed for it is taken out again.
    if (!gWindow.dialog) {
      if (gWindow.hook) UnhookWindowsHookEx(gWindow.hook);
      gWindow.hook = nullptr;
      return;
    }
  }
  // Needed even just after InitWindow has laid the window out: controls of a dialog not yet
  // visible count as invisible, so Show skips hiding them then and does it here.
  LayOutWindow(gWindow.dialog);
  RefreshFixedPipetteReadouts();
}

// The order matters: the markers are invalidated while the points still count as set, and the
// update comes after the flags are cleared. The window itself stays until UpdateFixedPipetteWindow
// is called.
void ClearFixedPipettePoints() {
  EraseFixedPointMarkers();
  for (MarkedPoint& point : gMarkedPoints) point.set = false;
  if (gMainDialog) UpdateWindow(static_cast<HWND>(gMainDialog));
}

void RefreshFixedPipetteReadouts() {
  // Both preview buffers must exist, because the readouts depend on them; without them the fields
  // keep their last text.
  if (!gWindow.dialog || !gPreviewDib || !gPreviewBaseDib) return;
  for (int p = 0; p < kMarkedPointCount; ++p) RefreshPoint(gWindow.dialog, p);
}

// Point 0 has no predecessor and stays current. With the window open the labels must be repainted
// too, so the step goes through MakeCurrent; otherwise only the index changes.
void SelectPreviousFixedPoint() {
  if (gWindow.current == 0) return;
  if (gWindow.dialog) MakeCurrent(gWindow.dialog, gWindow.current - 1);
  else --gWindow.current;
}

int CurrentFixedPoint() { return gWindow.current; }

