/*
 * Edits the current frame's tone values as a grid of rows and four columns, with a curve plot and
 * a grey ramp. A change in a field runs ApplyExpertValues, which writes the whole grid into
 * gCurrentFrame; FillExpertValues shows the frame again, with notifications suppressed so that
 * filling does not count as typing. The preview follows separately: a timer compares the frame
 * with the copy last rendered and redraws when they differ. Entries that are no number or had to
 * be corrected stay on screen until a delayed correction overwrites them. The state is one global,
 * so only one such dialog can be open.
 */
#include "ui/tone/expert_dialog_win32.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "foundation/dialogs/field_correction.h"
#include "foundation/dialogs/win32/dialog_items_win32.h"
#include "foundation/global_dib.h"
#include "foundation/system.h"
#include "foundation/win32/global_dib_draw_win32.h"
#include "frames/param_snapshot.h"
#include "output/output_report.h"
#include "records/defaults_block.h"
#include "state/data_source_state.h"
#include "tone/channel_colours.h"
#include "tone/expert_values.h"
#include "tone/gradation_points.h"
#include "tone/tone_curve.h"
#include "tone/tone_engine_state.h"
#include "tone/tone_working_copy.h"
#include "ui/shell/densitometer_readout.h"
#include "ui/shell/main_dialog_support.h"
#include "ui/shell/win32/channel_buttons_win32.h"
#include "ui/shell/win32/dialog_placement.h"
#include "ui/shell/win32/hints_win32.h"
#include "ui/shell/win32/window_classes_win32.h"
#include "ui/tone/tool_dialog_frame_win32.h"

namespace {

constexpr int kGraph = 1099, kRamp = 1100, kGraphToggle = 1101, kDisplaySwitch = 1098, kReportButton = 1110;
constexpr int kOkButton = 1075, kResetButton = 1073, kCancelButton = 1074;
constexpr int kFirstEdit = 1056;
constexpr int kMasterColumn = 3;  // "Gr:", the master block
constexpr uint32_t kExpertTitleString = 301, kMidPipetteTitleString = 312;
constexpr uint16_t kGraphShownImage = 437, kGraphHiddenImage = 436, kReportImage = 7040;
constexpr int kExpertSlot = 1, kMidPipetteSlot = 31;
constexpr int kUndoCommand = 40001, kAltDigitFirst = 40009, kAltDigitLast = 40018;
constexpr int kFitMargin = 10;
constexpr int kTextSize = 256;   // what GetItemText writes at most
constexpr int kMinScreenHeightForGraph = 600;

// The one open dialog (it is modal).
struct ExpertDialogState {
  int mode = 1;
  HWND dialog = nullptr;
  FrameRecord cancelCopy;     // the frame at opening, for Abbruch and Reset
  FrameRecord renderedCopy;   // the frame as the preview last showed it
  GlobalDib ramp = nullptr;
  bool graphVisible = true;
  int graphDistance = 0;      // bottom of the graph - bottom of its toggle
  HBITMAP graphShown = nullptr, graphHidden = nullptr, report = nullptr;
  // Depth of running fills; while it is above zero ApplyExpertValues ignores changes in the edits.
  int suppress = 0;
  FieldCorrection correction;
  ToolDialogCommon common;
};

ExpertDialogState gExpert;

// Decides only how values, headers, ramp and curves are shown; switching it does not convert the
// frame.
bool RgbDisplay() { return GetDefault(gDefaults, kDefaultColorModelRgb) != 0; }

HBITMAP LoadBitmapResource(uint16_t id) {
  return static_cast<HBITMAP>(LoadImageA(ToolResourceModule(), MAKEINTRESOURCEA(id), IMAGE_BITMAP, 0, 0, 0));
}

void FreeBitmap(HBITMAP* bitmap) {
  if (*bitmap) DeleteObject(*bitmap);
  *bitmap = nullptr;
}

RECT ItemWindowRectOrEmpty(HWND dialog, int item) {
  RECT rect = {};
  ItemWindowRect(dialog, item, &rect);
  return rect;
}

// After a change: the preview rendered once the frame differs from what it shows.
void RenderChangedFrame() {
  // ApplyExpertValues does not render by itself, so typed changes reach the preview on a later
  // timer tick, several keystrokes at a time. With nothing changed the call costs only the
  // comparison.
  if (!gCurrentFrame || std::memcmp(gCurrentFrame, &gExpert.renderedCopy, sizeof(FrameRecord)) == 0) return;
  gExpert.renderedCopy = *gCurrentFrame;
  RefreshToolPreview(false);
}

// One field from a value: forced it is written; unforced a field that is no
// number waits for its correction, any other is written when it differs.
void FillField(HWND dialog, int id, int32_t value, bool force) {
  bool translated = false;
  GetItemInt(dialog, id, &translated, true);
  // A field the user has just emptied is left alone so that typing can go on; if no number
  // follows, FlushExpertCorrection puts the frame's value back.
  if (!force && !translated) {
    ArmExpertCorrection(true, static_cast<int16_t>(id));
    return;
  }
  UpdateItemInt(dialog, id, value, true, force);
}

void FillMidPipetteRows(HWND dialog, const FrameRecord& frame, int column, bool force) {
  for (int row : {kExpertSourceRow, kExpertTargetRow})
    FillField(dialog, ExpertControlId(row, column), ExpertShownValue(frame, row, column, RgbDisplay()), force);
}

void SetHeaders(HWND dialog) {
  for (int column = 0; column < kExpertColumns; ++column) {
    char text[16] = {};
    // Two of the 16 bytes are held back so that the colon and the terminator still fit.
    LoadResourceString(ToolResourceModule(), ExpertHeaderString(column, RgbDisplay()), text, sizeof text - 2);
    std::strcat(text, ":");
    SetItemTextIfChanged(dialog, ExpertHeaderId(column), text);
  }
}

// The grey ramp under the graph: white to black, black to white in RGB display.
void MakeRamp(HWND dialog) {
  RECT client = {};
  GetClientRect(GetDlgItem(dialog, kRamp), &client);
  gExpert.ramp = CreateGlobalDib(client.bottom, client.right, 32, true);
  // The dialog works without the ramp, so the other users of gExpert.ramp test it for null.
  if (!gExpert.ramp) return;
  FillGlobalDibGradient(gExpert.ramp, MakeColorRef(255, 255, 255), MakeColorRef(0, 0, 0), true);
  // SwitchDisplay inverts the same bitmap again instead of building a new one, so its direction
  // must match the display mode from here on.
  if (RgbDisplay()) InvertGlobalDib(gExpert.ramp);
}

void SetToggleImage(HWND dialog) {
  HBITMAP image = gExpert.graphVisible ? gExpert.graphShown : gExpert.graphHidden;
  HANDLE old = reinterpret_cast<HANDLE>(
      SendDlgItemMessageA(dialog, kGraphToggle, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(image)));
  // The image the template gave the control is the dialog's to free.
  if (old && old != gExpert.graphShown && old != gExpert.graphHidden) DeleteObject(old);
}

// The controls after the ramp bar move up by the graph's height when it hides, down when it shows.
void LayOutGraph(HWND dialog) {
  HWND graph = GetDlgItem(dialog, kGraph), ramp = GetDlgItem(dialog, kRamp);
  if (!gExpert.graphVisible) {
    ShowWindow(graph, SW_HIDE);
    ShowWindow(ramp, SW_HIDE);
  }
  // Hiding and showing use the same distance with opposite signs, so a pair of toggles brings the
  // controls back. If graph and toggle end at 300 and 120, they move by 180. Calling this twice
  // without flipping graphVisible would move them twice.
  const int shift = gExpert.graphVisible ? gExpert.graphDistance : -gExpert.graphDistance;
  // Sibling order decides what moves: the controls that follow the ramp in the dialog's window
  // order, wherever they are on screen.
  for (HWND child = GetWindow(ramp, GW_HWNDNEXT); child; child = GetWindow(child, GW_HWNDNEXT)) {
    RECT rect;
    GetWindowRect(child, &rect);
    // GetWindowRect gives screen coordinates, but SetWindowPos places a child relative to its
    // parent's client area.
    MapWindowPoints(HWND_DESKTOP, dialog, reinterpret_cast<POINT*>(&rect), 2);
    SetWindowPos(child, nullptr, rect.left, rect.top + shift, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  if (gExpert.graphVisible) {
    // Shown only now, after the controls have moved out of the space the graph needs.
    ShowWindow(graph, SW_SHOW);
    ShowWindow(ramp, SW_SHOW);
  }
  FitDialogToChildren(dialog, false, false, kFitMargin);
  InvalidateRect(dialog, nullptr, TRUE);
  UpdateWindow(dialog);
}

void ToggleGraph(HWND dialog) {
  // Flipped first, because the image and the layout below are both chosen from it.
  gExpert.graphVisible = !gExpert.graphVisible;
  SetToggleImage(dialog);
  LayOutGraph(dialog);
  FillExpertValues(dialog, false);
}

// Mode 2 keeps the headers, the mid-pipette rows, the switch and the buttons.
void ShowMidPipetteOnly(HWND dialog) {
  for (int id : {kGraphToggle, kReportButton, kGraph, kRamp}) HideByOffscreen(GetDlgItem(dialog, id), dialog, false);
  CloseGapAtItem(dialog, kGraph);
  // Hides the rows above the source row. Their fields still exist and are still filled and read
  // back by ApplyExpertValues, so they have to hold the frame's values in this mode too.
  for (int row = 0; row < kExpertSourceRow; ++row) {
    HideByOffscreen(GetDlgItem(dialog, ExpertRowLabelId(row)), dialog, false);
    for (int column = 0; column < kExpertColumns; ++column)
      HideByOffscreen(GetDlgItem(dialog, ExpertControlId(row, column)), dialog, false);
  }
  CloseGapAtItem(dialog, kFirstEdit);
  FitDialogToChildren(dialog, false, false, kFitMargin);
}

void InitDialog(HWND dialog) {
  // Set first: ExpertDialogProc passes messages to the shared handler, and cleans up on
  // WM_DESTROY, only for the window stored here.
  gExpert.dialog = dialog;
  // The preview is taken to show the frame as it is at opening, so nothing is rendered until the
  // first change.
  gExpert.cancelCopy = gExpert.renderedCopy = *gCurrentFrame;
  gExpert.common = ToolDialogCommon{};
  gExpert.common.positionSlot = gExpert.mode == 2 ? kMidPipetteSlot : kExpertSlot;
  gExpert.common.hintDialogId = kExpertDialogTemplate;
  OpenToolDialogCommon(dialog, &gExpert.common);
  AddDialogTooltips(kExpertDialogTemplate, dialog);
  char title[64] = {};
  LoadResourceString(ToolResourceModule(), gExpert.mode == 2 ? kMidPipetteTitleString : kExpertTitleString, title,
                     sizeof title);
  SetWindowTextA(dialog, title);
  MakeRamp(dialog);
  // Drops a correction that may be left from an earlier opening.
  ArmExpertCorrection(false, kNoExpertCorrection);
  if (gExpert.mode == 2) ShowMidPipetteOnly(dialog);
  gExpert.graphShown = LoadBitmapResource(kGraphShownImage);
  gExpert.graphHidden = LoadBitmapResource(kGraphHiddenImage);
  gExpert.graphVisible = GetSystemMetrics(SM_CYSCREEN) >= kMinScreenHeightForGraph;
  // Measured while the controls are still where the template put them; LayOutGraph needs this
  // distance for both directions.
  gExpert.graphDistance = ItemWindowRectOrEmpty(dialog, kGraph).bottom - ItemWindowRectOrEmpty(dialog, kGraphToggle).bottom;
  SetToggleImage(dialog);
  // Mode 2 has taken the graph away already; collapsing it again would pull the rows over the headers.
  if (!gExpert.graphVisible && gExpert.mode == 1) LayOutGraph(dialog);
  gExpert.report = LoadBitmapResource(kReportImage);
  SendDlgItemMessageA(dialog, kReportButton, BM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(gExpert.report));
  // Forced, since the fields hold no values yet and an unforced fill would arm a correction for
  // each instead of writing it.
  FillExpertValues(dialog, true);
  // Mode 2 has hidden the grid's first field: typing must not go into a field nobody sees.
  FocusAndSelect(dialog, gExpert.mode == 2 ? ExpertControlId(kExpertSourceRow, 0) : kFirstEdit, 0, -1);
  // Gives undo the opening values to return to.
  SaveParamSnapshot();
  SetTimer(dialog, kExpertCorrectionTimer, kExpertCorrectionTimerMs, nullptr);
}

void Destroy(HWND dialog) {
  RemoveDialogTooltips(kExpertDialogTemplate, dialog);
  CloseToolDialogCommon(dialog, &gExpert.common);
  KillTimer(dialog, kExpertCorrectionTimer);
  // The controls never free the images they show.
  SendDlgItemMessageA(dialog, kGraphToggle, STM_SETIMAGE, IMAGE_BITMAP, 0);
  // The images are detached from both controls before they are deleted below.
  SendDlgItemMessageA(dialog, kReportButton, BM_SETIMAGE, IMAGE_BITMAP, 0);
  FreeBitmap(&gExpert.graphShown);
  FreeBitmap(&gExpert.graphHidden);
  FreeBitmap(&gExpert.report);
  FreeGlobalDib(gExpert.ramp);
  gExpert.ramp = nullptr;
  // Renders what was typed after the last tick, so closing with OK does not lose it in the
  // preview, and settles a pending field. It needs the edits, which still exist during WM_DESTROY.
  FlushExpertCorrection(dialog);
  gExpert.dialog = nullptr;
}

// Used by Cancel and Reset. The working copy is loaded again after the frame is replaced, just as
// after an edit, or it would keep the discarded values.
void RestoreOpeningFrame() {
  *gCurrentFrame = gExpert.cancelCopy;
  LoadToneWorkingCopy();
}

void SwitchDisplay(HWND dialog) {
  SaveParamSnapshot();
  SetDefault(gDefaults, kDefaultColorModelRgb, static_cast<uint8_t>(RgbDisplay() ? 0 : 1));
  // Inverting turns the ramp round for the other display mode without rebuilding it.
  if (gExpert.ramp) InvertGlobalDib(gExpert.ramp);
  FillExpertValues(dialog, false);
  RefreshNegativeToolWindow();
}

// Alt+digit: the digit typed into the focused value edit; in the point and
// contrast rows its text then goes into the row's other three columns.
void TypeDigitIntoRow(HWND dialog, int command) {
  HWND focus = GetFocus();
  // Accepts only a direct child of this dialog; otherwise 0, which the next test is left to turn
  // away.
  const int id = focus && GetParent(focus) == dialog ? GetDlgCtrlID(focus) : 0;
  if (!IsExpertValueEdit(id)) return;
  // Command 40009 types '0', 40012 types '3' and 40018 types '9'. SendMessageA returns only after
  // the edit has taken the character and reported its change, so the text read below already
  // contains the digit.
  SendMessageA(focus, WM_CHAR, static_cast<WPARAM>('0' + command - kAltDigitFirst), 0);
  const int row = ExpertRowOfControl(id);
  bool translated = false;
  GetItemInt(dialog, id, &translated, true);
  if (!translated || !((row >= 0 && row < kExpertGradationRows) || (row >= 11 && row <= 13))) return;
  char text[kTextSize] = {};
  // The whole text is copied, not just the digit, so the columns become equal even if they
  // differed before. Each write raises its own EN_CHANGE and so goes through ApplyExpertValues.
  GetItemText(dialog, id, text);
  for (int column = 0; column < kExpertColumns; ++column)
    if (ExpertControlId(row, column) != id) SetDlgItemTextA(dialog, ExpertControlId(row, column), text);
}

void Command(HWND dialog, int id, int code) {
  if (IsExpertValueEdit(id)) {
    // The snapshot is taken on entering a field, so undo takes back everything typed there since,
    // not one character.
    if (code == EN_SETFOCUS) SaveParamSnapshot();
    if (code == EN_CHANGE) ApplyExpertValues(dialog, id);
    return;
  }
  // These commands and undo are taken whatever their code: one sent by an accelerator carries 1
  // and would fail the BN_CLICKED test further down.
  if (id >= kAltDigitFirst && id <= kAltDigitLast) {
    TypeDigitIntoRow(dialog, id);
    return;
  }
  if (id == kUndoCommand) {
    SwapParamSnapshot();
    FillExpertValues(dialog, false);
    RenderChangedFrame();
    // The fixed points' readout shows the values the undo brought back.
    if (gDataSourceState.fixedPointsShown) UpdateDensitometerReadout(gDensitometerPanel);
    return;
  }
  // The buttons and the toggle (a double click on the toggle is no second click).
  if (code != BN_CLICKED) return;
  switch (id) {
    case IDOK:
    case kOkButton: EndDialog(dialog, 1); break;
    case IDCANCEL:
    case kCancelButton:
      RestoreOpeningFrame();
      RenderChangedFrame();
      EndDialog(dialog, 0);
      break;
    case kResetButton:
      // Saved before the frame is replaced, so undo can bring back the values that Reset discards.
      SaveParamSnapshot();
      RestoreOpeningFrame();
      FillExpertValues(dialog, false);
      RenderChangedFrame();
      break;
    case kDisplaySwitch: SwitchDisplay(dialog); break;
    case kGraphToggle: ToggleGraph(dialog); break;
    case kReportButton: WriteOutputStatistics(dialog); break;
    default: break;
  }
}

// The frame's curves over the plot: master last, on top; level 0 at the lower
// left in RGB display, turned by 180 degrees in CMY display.
void DrawGraph(HDC dc, RECT area) {
  const COLORREF face = GetSysColor(COLOR_BTNFACE);
  // Brightens a colour part by 30 without passing 255: 200 becomes 230, and 240 is first cut to
  // 225 and becomes 255.
  auto lighten = [](int c) { return std::min(c, 225) + 30; };
  HBRUSH background = CreateSolidBrush(RGB(lighten(GetRValue(face)), lighten(GetGValue(face)), lighten(GetBValue(face))));
  FillRect(dc, &area, background);
  DeleteObject(background);
  DrawEdge(dc, &area, BDR_SUNKENOUTER, BF_RECT | BF_ADJUST);
  FrameRect(dc, &area, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  InflateRect(&area, -3, -3);
  FrameRecord* frame = gCurrentFrame;
  // One sample for every three pixels of width: 300 pixels give 100 points.
  const int n = (area.right - area.left) / 3;
  const int height = area.bottom - area.top;
  // The plot needs at least two points for a line and a positive height for the division below.
  if (!frame || n < 2 || height < 1) return;
  // Vertical scale in thousandths, to stay with integers. A height of 128 gives 2000, so sample
  // 255 lands 255 * 1000 / 2000 = 127 pixels below the top.
  const int s = 256000 / height;
  std::vector<uint8_t> samples(static_cast<size_t>(n) + 1);
  std::vector<POINT> line(static_cast<size_t>(n));
  ToneCurve curve(4);
  LoadCurvePointsFromFrame(frame, &curve);
  const bool rgb = RgbDisplay();
  // Counts down, so block 0 is drawn last and lies over the others where curves cross.
  for (int block = 3; block >= 0; --block) {
    BuildGradationCurve8(samples.data(), frame->tone[block], n);
    curve.BuildPointCorrectionTable(samples.data(), 0, n, 256, 0, n - 1, 0, 255, nullptr, static_cast<int16_t>(block));
    if (rgb) {
      std::vector<uint8_t> turned(samples);
      // Reverses the order and inverts the level, which is a turn by 180 degrees. The points below
      // run from right to left, so a curve rising from 0 to 255 starts at the upper right in CMY;
      // after the turn its level 0 is the last point, at the lower left.
      for (int k = 0; k < n; ++k) samples[k] = static_cast<uint8_t>(255 - turned[n - 1 - k]);
    }
    for (int k = 0; k < n; ++k) line[k] = POINT{area.right - 3 * (k + 1), area.top + samples[k] * 1000 / s};
    uint32_t colour = 0;
    ChannelColour(&colour, block, rgb);
    HPEN pen = CreatePen(PS_SOLID, 1, colour);
    HGDIOBJ old = SelectObject(dc, pen);
    Polyline(dc, line.data(), n);
    // A pen must not be deleted while it is selected into a device context, so the old one goes
    // back first.
    SelectObject(dc, old);
    DeleteObject(pen);
  }
}

void DrawRamp(HWND dialog, HDC dc, RECT area) {
  if (gExpert.ramp) DrawGlobalDibRows(gExpert.ramp, GetDlgItem(dialog, kRamp), 0, dc, 0, 0);
  DrawEdge(dc, &area, BDR_SUNKENOUTER, BF_RECT | BF_ADJUST);
  FrameRect(dc, &area, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
}

void OnTimer(HWND dialog) {
  // Stopped during the work and started again afterwards, so the interval counts from the end of a
  // render, however long it takes.
  KillTimer(dialog, kExpertCorrectionTimer);
  if (CorrectionDue(gExpert.correction, TickCountMs())) FlushExpertCorrection(dialog);
  RenderChangedFrame();
  SetTimer(dialog, kExpertCorrectionTimer, kExpertCorrectionTimerMs, nullptr);
}

}  // namespace

void ArmExpertCorrection(bool arm, int16_t id) {
  // kNoExpertCorrection stands for no particular field; InitDialog and FlushExpertCorrection pass
  // it to drop whatever is pending.
  const uint16_t item = id == kNoExpertCorrection ? kNoPendingItem : static_cast<uint16_t>(id);
  if (arm) {
    ArmCorrection(&gExpert.correction, item, TickCountMs());
  } else {
    ClearCorrection(&gExpert.correction, item);
  }
}

void FlushExpertCorrection(HWND dialog) {
  // Comes before the test below, so the preview is brought up to date even when no field is
  // waiting.
  RenderChangedFrame();
  const uint16_t pending = gExpert.correction.pendingItem;
  if (pending == kNoPendingItem) return;
  // Forced, because an unforced fill would skip the very field that holds no number and arm it
  // again. The user then gets that field selected, with a beep.
  FillExpertValues(dialog, true);
  FocusAndSelect(dialog, pending, 0, -1);
  PlayBeep(0);
  ArmExpertCorrection(false, kNoExpertCorrection);
}

// Called with false before a fill and true after it. It counts, so pairs may nest, and a surplus
// end is ignored at zero.
void SuppressExpertNotifications(bool end) {
  if (!end) {
    ++gExpert.suppress;
  } else if (gExpert.suppress > 0) {
    --gExpert.suppress;
  }
}

void FillMidPipetteValues(HWND dialog, int column, bool force) {
  if (!gCurrentFrame) return;
  // A copy keeps the source and target fields consistent, whatever happens to the frame while they
  // are written.
  const FrameRecord frame = *gCurrentFrame;
  SuppressExpertNotifications(false);
  FillMidPipetteRows(dialog, frame, column, force);
  SuppressExpertNotifications(true);
}

void FillExpertValues(HWND dialog, bool force) {
  if (!gCurrentFrame) return;
  // Writing an edit raises EN_CHANGE, which Command passes to ApplyExpertValues. Without the
  // suppression a half-filled grid would be read back into the frame. Each path after this line
  // must reach the closing call.
  SuppressExpertNotifications(false);
  SetDialogButtonBitmaps(dialog, kExpertDialogTemplate);
  SetHeaders(dialog);
  const FrameRecord frame = *gCurrentFrame;
  const bool rgb = RgbDisplay();
  static constexpr int kRowOrder[] = {0, 1, 2, 3, 4, 5, 6, 7, 9, 8, 10, 11, 12, 13};
  for (int column = 0; column < kExpertColumns; ++column)
    for (int row : kRowOrder)
      FillField(dialog, ExpertControlId(row, column), ExpertShownValue(frame, row, column, rgb), force);
  for (int column = 0; column < kExpertColumns; ++column) FillMidPipetteRows(dialog, frame, column, force);
  if (gExpert.ramp) InvalidateRect(GetDlgItem(dialog, kRamp), nullptr, FALSE);
  InvalidateRect(GetDlgItem(dialog, kGraph), nullptr, FALSE);
  // Draws the plot at once, so it keeps up with typing and does not wait for the queue to empty.
  UpdateWindow(GetDlgItem(dialog, kGraph));
  SuppressExpertNotifications(true);
}

void ApplyExpertValues(HWND dialog, int id) {
  FrameRecord* frame = gCurrentFrame;
  if (gExpert.suppress > 0 || !frame) return;
  const bool rgb = RgbDisplay();
  // All fields are read, not just the one that changed. The master column comes last, so a value
  // typed there overrides what its row's channels received earlier in the same pass.
  for (int column = 0; column < kExpertColumns; ++column)
    for (int row = 0; row < kExpertRows; ++row) {
      const int field = ExpertControlId(row, column);
      char text[kTextSize] = {};
      GetItemText(dialog, field, text);
      bool invalid = false;
      // Taken from the frame before the field is applied; typed != shown below therefore tells a
      // new entry from one that merely repeats the frame.
      const double shown = ExpertShownValue(*frame, row, column, rgb);
      const double typed = ReadNumberFromEdit(dialog, field, shown, &invalid);
      const bool notNumber = invalid || text[0] == '\0';
      const bool corrected = ApplyExpertValue(frame, row, column, rgb, typed, notNumber);
      ArmExpertCorrection(corrected, static_cast<int16_t>(field));
      // An RGB frame renders through its three channels: a value typed into
      // its master column ("Gr") goes into the row of each channel as well.
      if (column == kMasterColumn && frame->colorMode == kColorModeRgb && !notNumber && typed != shown)
        for (int channel = 0; channel < kMasterColumn; ++channel)
          ApplyExpertValue(frame, row, channel, rgb, typed, false);
    }
  int row = 0, column = 0;
  // Source and target of the column are refreshed even while some field awaits correction, so an
  // entry in one shows its effect on the other.
  if (ExpertCellOfControl(id, &row, &column) && row >= kExpertSourceRow) FillMidPipetteValues(dialog, column, false);
  // With a correction pending the refill is left to FlushExpertCorrection; done now, it could
  // replace a number the user is still typing.
  if (gExpert.correction.pendingItem == kNoPendingItem) FillExpertValues(dialog, false);
  LoadToneWorkingCopy();
}

INT_PTR CALLBACK ExpertDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  INT_PTR result = FALSE;
  // Until InitDialog has run, gExpert.common may still hold the state of an earlier opening, so
  // the shared handler is not called.
  if (message != WM_INITDIALOG && gExpert.dialog == dialog &&
      HandleToolDialogMessage(dialog, message, wParam, lParam, &gExpert.common, &result))
    return result;
  switch (message) {
    case WM_INITDIALOG:
      // Without a current frame there is nothing to edit.
      if (!gCurrentFrame) {
        EndDialog(dialog, 0);
        return TRUE;
      }
      InitDialog(dialog);
      // FALSE tells Windows to keep the focus InitDialog has set instead of moving it to the first
      // control.
      return FALSE;
    case WM_TIMER:
      if (wParam == kExpertCorrectionTimer) OnTimer(dialog);
      return TRUE;
    case WM_DRAWITEM: {
      const DRAWITEMSTRUCT* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
      if (item->CtlID == kGraph) DrawGraph(item->hDC, item->rcItem);
      if (item->CtlID == kRamp) DrawRamp(dialog, item->hDC, item->rcItem);
      return TRUE;
    }
    case WM_COMMAND:
      Command(dialog, LOWORD(wParam), HIWORD(wParam));
      return FALSE;
    case WM_DESTROY:
      // A dialog that ended for want of a frame never reached InitDialog, so there is nothing to
      // release.
      if (gExpert.dialog == dialog) Destroy(dialog);
      return FALSE;
    default:
      return FALSE;
  }
}

void RunExpertDialog(HWND parent, int mode) {
  // Must come before the mode is set, since a dialog that is already open reads it from gExpert.
  if (gToolDialogBusy) return;
  const uint16_t hovered = gHoveredGradationPoint;
  gExpert.mode = mode == 2 ? 2 : 1;
  RunToolDialog(kExpertDialogTemplate, parent, ExpertDialogProc, 0);
  // Puts back the hovered point from before the call, whatever it was changed to while the dialog
  // was open.
  gHoveredGradationPoint = hovered;
}
