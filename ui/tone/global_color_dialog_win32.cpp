/*
 * Runs the modal colour balance dialog and turns its input into edits of the current frame. A
 * slider, dot, range click or gear change writes the balance into the frame first; the handlers
 * then refresh the value grid, the curve graph and the preview from that result. gState carries
 * the selected ranges, the last handled slider positions and the copies for undo and cancel
 * between the handlers. RunGlobalColorDialog takes the cancel copies before the dialog opens, and
 * after it closes it puts back what a cancel must not change and works out whether the frame
 * differs.
 */
#include "ui/tone/global_color_dialog_win32.h"

#include <commctrl.h>

#include <cmath>
#include <cstring>

#include "ui/tone/global_color_dialog_parts_win32.h"
#include "foundation/dialogs/win32/dialog_items_win32.h"
#include "foundation/system.h"
#include "frames/param_snapshot.h"
#include "frames/tool_active_flags.h"
#include "state/data_source_state.h"
#include "tone/global_color.h"
#include "tone/tone_engine_state.h"
#include "tone/tone_working_copy.h"
#include "ui/shell/densitometer_readout.h"
#include "ui/shell/main_dialog_support.h"
#include "ui/shell/preview_services.h"
#include "ui/shell/win32/dialog_positions_win32.h"
#include "ui/shell/win32/hints_win32.h"
#include "ui/tone/tone_curve_graph_win32.h"
#include "ui/tone/tool_dialog_frame_win32.h"

namespace global_color_dialog {

// One instance is enough, because RunGlobalColorDialog returns at once while gToolDialogBusy is
// set. The members keep their values between runs, so OnInit and RunGlobalColorDialog set afresh
// what a new run depends on.
GlobalColorDialogState gState;

// Channels count from 1 to 3, so channel 1 is kFirstSlider itself and the three slider ids must be
// consecutive.
HWND Slider(HWND dialog, int channel) { return GetDlgItem(dialog, kFirstSlider + channel - 1); }

BalancePositions ReadPositions(HWND dialog) {
  BalancePositions positions = {};
  for (int c = 1; c <= 3; ++c)
    positions.pos[c - 1] = static_cast<int16_t>(SendMessageA(Slider(dialog, c), TBM_GETPOS, 0, 0));
  return positions;
}

// TBM_SETPOS sends no WM_HSCROLL, so OnSlider does not run for it. The handled position is
// therefore recorded here, or the next TakeSnapshot would save an outdated one.
void SetSlider(HWND dialog, int channel, int16_t position) {
  SendMessageA(Slider(dialog, channel), TBM_SETPOS, TRUE, position);
  gState.handledPositions.pos[channel - 1] = position;
}

void SetSliders(HWND dialog, const BalancePositions& positions) {
  for (int c = 1; c <= 3; ++c) SetSlider(dialog, c, positions.pos[c - 1]);
}

// The grid shows points 4, 3 and 2 of each colour channel, as levels in RGB
// display and as ink percent in CMY display.
void ShowGrid(HWND dialog) {
  const FrameRecord* frame = gCurrentFrame;
  if (!frame) return;
  for (int c = 1; c <= 3; ++c)
    for (int j = 0; j < 3; ++j) {
      // The columns run downwards through the points: j = 0 reads point 4 and j = 2 reads point 2.
      // Channel 2, point 3 lands in kFirstGridValue + 4.
      const uint16_t v = frame->tone[c].gradationY[4 - j];
      // 0.390625 is 100 / 256, and the added 0.5 makes the truncation round. A level of 128 gives
      // 100 - 50 + 0.5 = 50.5, shown as 50; level 0 gives 100 and level 255 gives 0.
      const int32_t shown = gRgbDisplay ? v : static_cast<int32_t>(std::trunc(100 - v * 0.390625 + 0.5));
      SetItemIntIfChanged(dialog, kFirstGridValue + 3 * (c - 1) + j, shown, true);
    }
}

void PaintGraph(HWND dialog) { PaintToneCurveGraph(dialog, kCurveGraph, false, true, true, false, false, nullptr); }

void LivePreview() {
  if (gLivePreview) RefreshFramePreview(false);
}

// The frame rendered through the colour lattice built at opening.
void LatticeRender() { RefreshFramePreview(true); }

// Must run before the frame changes. It saves handledPositions rather than reading the sliders,
// because at the first scroll message of a drag the slider already stands at its new position.
void TakeSnapshot() {
  SaveParamSnapshotNoFlag();
  gState.savedRanges = gState.ranges;
  gState.savedPositions = gState.handledPositions;
}

// Slider positions start at 0, while the balance is signed around kNeutralBalance; a slider at the
// neutral position applies a balance of 0.
void ApplyChannel(int channel, int16_t position) {
  ApplyBalanceToChannel(static_cast<int16_t>(position - kNeutralBalance), static_cast<int16_t>(channel),
                        gState.ranges);
}

}  // namespace global_color_dialog

using namespace global_color_dialog;

namespace {

void SetUpSliders(HWND dialog) {
  for (int c = 1; c <= 3; ++c) {
    SendMessageA(Slider(dialog, c), TBM_SETRANGE, TRUE, MAKELONG(0, kMaxBalancePosition));
    SendMessageA(Slider(dialog, c), TBM_SETPAGESIZE, 0, kPageSize);
  }
}

void DensitometerReadoutIfShown() {
  if (gDataSourceState.fixedPointsShown) UpdateDensitometerReadout(gDensitometerPanel);
}

// After a change of the range selection: the balance read again from the
// frame at the first selected range, applied to every selected range.
void ReadBalanceForRanges(HWND dialog) {
  // The current positions are the starting values that BalanceFromFrame gets to fill in. The
  // sliders are then set from the same struct that is applied, so controls and frame agree.
  BalancePositions positions = ReadPositions(dialog);
  BalanceFromFrame(gState.ranges, &positions);
  SetSliders(dialog, positions);
  ApplyAllBalances(positions, gState.ranges);
}

// The order matters: DrawCircle places its marker from the slider positions and ShowGrid reads the
// frame, so both have to follow ReadBalanceForRanges, which updates sliders and frame.
void AfterRangeChange(HWND dialog) {
  ShowRangeBitmaps(dialog);
  ReadBalanceForRanges(dialog);
  ShowGrid(dialog);
  DrawCircle(dialog);
  LoadToneWorkingCopy();
  PaintGraph(dialog);
  LivePreview();
}

// A click on a range's label or check mark: Shift adds or removes the range
// (the last one stays), a plain click selects it alone, a double click on a
// label selects all three.
void SelectRange(HWND dialog, int range, bool doubleClick) {
  // Taken before the selection changes, so that undo brings back the old ranges along with the old
  // points.
  TakeSnapshot();
  const uint8_t bit = static_cast<uint8_t>(1 << range);
  // Windows delivers a plain press before the double click message, so a double click on a label
  // has already passed through here once as a single selection. With Shift the bit is toggled:
  // ranges 011 and a click on range 0 give 010, and a Shift click on range 1 then leaves 010 as it
  // is.
  if (doubleClick)
    gState.ranges = kGlobalColorAllRanges;
  else if (IsKeyDown(VK_SHIFT))
    gState.ranges = gState.ranges == bit ? bit : static_cast<uint8_t>(gState.ranges ^ bit);
  else
    gState.ranges = bit;
  AfterRangeChange(dialog);
}

// Unlike SelectRange, this keeps the slider positions and spreads them over all three ranges
// instead of reading the balance from the frame. The sliders do not move, so the circle needs no
// redraw.
void SelectAllRanges(HWND dialog) {
  gState.ranges = kGlobalColorAllRanges;
  ShowRangeBitmaps(dialog);
  ApplyAllBalances(ReadPositions(dialog), gState.ranges);
  ShowGrid(dialog);
  LoadToneWorkingCopy();
  PaintGraph(dialog);
  LivePreview();
}

// Steps 2-4 of a slider move: the channel applied, shown, and rendered through
// the lattice, or exactly when the position repeats (the end of a drag).
void ApplySliderPosition(HWND dialog, int channel) {
  // The position is read from the control and not from the scroll message, so RepeatSliderDot can
  // use the same path without a message.
  const int16_t position = static_cast<int16_t>(SendMessageA(Slider(dialog, channel), TBM_GETPOS, 0, 0));
  const int16_t balance = static_cast<int16_t>(position - kNeutralBalance);
  ApplyChannel(channel, position);
  gState.handledPositions.pos[channel - 1] = position;
  ShowGrid(dialog);
  DrawCircle(dialog);
  // Dragging from balance 0 to 3 finds 3 different from 0, records it and renders through the
  // lattice. The end-of-track message then arrives at the same position, finds 3 equal to 3 and
  // takes the exact render.
  if (balance == gState.lastApplied[channel - 1]) {
    LoadToneWorkingCopy();
    LivePreview();
  } else {
    gState.lastApplied[channel - 1] = balance;
    LatticeRender();
  }
  PaintGraph(dialog);
}

void OnSlider(HWND dialog, HWND slider, int code) {
  const int channel = GetDlgCtrlID(slider) - kFirstSlider + 1;
  if (channel < 1 || channel > 3) return;
  // OnSettleTimer measures the pause in a drag from this tick.
  gState.interactionTick = TickCountMs();
  // Only the first message of a gesture takes the snapshot, so one undo reverts a whole drag and
  // not just its last step. TB_ENDTRACK closes the gesture after the position has been applied.
  if (!gState.sliderGesture) {
    gState.sliderGesture = true;
    TakeSnapshot();
  }
  ApplySliderPosition(dialog, channel);
  if (code == TB_ENDTRACK) gState.sliderGesture = false;
}

// Held, a dot steps its slider once per 10 ms; the mouse button is polled.
void RepeatSliderDot(HWND dialog, const SliderDot& dot) {
  // The loop tests the button at its end, so even a click that is over by now moves the slider one
  // step. The range is asked from the slider itself and limits every step.
  HWND slider = Slider(dialog, dot.channel);
  const int low = static_cast<int>(SendMessageA(slider, TBM_GETRANGEMIN, 0, 0));
  const int high = static_cast<int>(SendMessageA(slider, TBM_GETRANGEMAX, 0, 0));
  do {
    const uint32_t start = TickCountMs();
    int position = static_cast<int>(SendMessageA(slider, TBM_GETPOS, 0, 0)) + dot.step;
    // Held at the end of the range, the limited position repeats, and ApplySliderPosition then
    // takes its exact branch instead of the lattice.
    position = position < low ? low : position > high ? high : position;
    SendMessageA(slider, TBM_SETPOS, TRUE, position);
    ApplySliderPosition(dialog, dot.channel);
    const uint32_t spent = TickCountMs() - start;
    // The work counts towards the step time: with a 10 ms step and 4 ms spent, the loop sleeps 6
    // ms. When the work takes longer than a step there is no sleep. The unsigned difference stays
    // right when the tick counter wraps.
    if (spent < kDotStepMs) SleepMs(kDotStepMs - spent);
  } while (IsKeyDown(kVirtualKeyLeftButton));
}

// The lever's thirds from top to bottom give gears 0, 1 and 2; the slider
// positions stay and their shift follows the new gear.
void DragGearLever(HWND dialog) {
  HWND lever = GetDlgItem(dialog, kGearLever);
  while (IsKeyDown(kVirtualKeyLeftButton)) {
    const WinPoint at = CursorScreenPosition();
    RECT rect = {};
    GetWindowRect(lever, &rect);
    // Integer thirds: a lever 100 pixels high gives 33 and 66, so rows 0 to 32 are gear 0, 33 to
    // 65 gear 1 and 66 to 99 gear 2.
    const int third = (rect.bottom - rect.top) / 3, twoThirds = 2 * (rect.bottom - rect.top) / 3;
    // Above or below the lever the gear stays and polling goes on, so the pointer can come back
    // within the same press. The horizontal position is not looked at.
    if (at.y < rect.top || at.y >= rect.bottom) continue;
    const uint16_t gear = at.y < rect.top + third ? 0 : at.y < rect.top + twoThirds ? 1 : 2;
    // Polling runs much faster than the hand, so the balances are applied and the preview rendered
    // only when the gear really changes.
    if (gear == gColorBalanceGear) continue;
    gColorBalanceGear = gear;
    ShowRangeBitmaps(dialog);
    // This loop dispatches no messages, so the lever's new picture is painted at once instead of
    // waiting for the button to be released.
    UpdateWindow(lever);
    ApplyAllBalances(ReadPositions(dialog), gState.ranges);
    ShowGrid(dialog);
    LoadToneWorkingCopy();
    PaintGraph(dialog);
    LivePreview();
  }
}

void OnReset(HWND dialog) {
  // Comes before ResetGlobalColor, so that undo can bring back the points, the ranges and the
  // slider positions.
  TakeSnapshot();
  ResetGlobalColor();
  gState.ranges = kGlobalColorAllRanges;
  ShowRangeBitmaps(dialog);
  SetUpSliders(dialog);
  SetSliders(dialog, BalancePositions{{kNeutralBalance, kNeutralBalance, kNeutralBalance}});
  ShowGrid(dialog);
  DrawCircle(dialog);
  LoadToneWorkingCopy();
  PaintGraph(dialog);
  LivePreview();
}

// Puts back points 1 to 5 of the four tone blocks, stored at index p - 1, and then reloads and
// renders. The offsets and the base are left to RunGlobalColorDialog, which restores them after
// CloseGlobalColorState.
void OnCancel(HWND dialog) {
  FrameRecord* frame = gCurrentFrame;
  if (frame) {
    for (int k = 0; k < 4; ++k)
      for (int p = 1; p <= 5; ++p) frame->tone[k].gradationY[p] = gState.cancelPoints[k][p - 1];
    // RunGlobalColorDialog hands gState.ranges to CloseGlobalColorState, so a cancel passes on the
    // selection stored in the frame and not the one clicked meanwhile.
    gState.ranges = frame->globalColorRanges;
  }
  gState.cancelled = true;
  LoadToneWorkingCopy();
  LivePreview();
  EndDialog(dialog, 0);
}

// Ctrl+Z: the frame, the working copy, the ranges and the sliders exchanged
// with the snapshot, so that a second Ctrl+Z redoes.
void OnUndo(HWND dialog) {
  // The ranges have to be exchanged before the loop, because ApplyChannel writes to the ranges in
  // gState.
  SwapParamSnapshotNoFlag();
  const uint8_t ranges = gState.ranges;
  gState.ranges = gState.savedRanges;
  gState.savedRanges = ranges;
  for (int c = 1; c <= 3; ++c) {
    // Read before SetSlider overwrites it. With the slider at 55 and 40 saved, the slider goes to
    // 40 and 55 is saved, ready for the next exchange.
    const int16_t read = static_cast<int16_t>(SendMessageA(Slider(dialog, c), TBM_GETPOS, 0, 0));
    ApplyChannel(c, gState.savedPositions.pos[c - 1]);
    SetSlider(dialog, c, gState.savedPositions.pos[c - 1]);
    gState.savedPositions.pos[c - 1] = read;
  }
  ShowRangeBitmaps(dialog);
  ShowGrid(dialog);
  DrawCircle(dialog);
  PaintGraph(dialog);
  LivePreview();
  DensitometerReadoutIfShown();
}

// The dots and range checks are matched by id before the switch. kUndoCommand can also come from
// the accelerator table that GlobalColorMsgFilter translates for this dialog.
void OnCommand(HWND dialog, int id, int code) {
  for (const SliderDot& dot : kSliderDots)
    if (dot.id == id) {
      RepeatSliderDot(dialog, dot);
      return;
    }
  if (id >= kFirstRangeCheck && id < kFirstRangeCheck + 3) {
    SelectRange(dialog, id - kFirstRangeCheck, false);
    return;
  }
  switch (id) {
    case kOkButton: EndDialog(dialog, 1); return;
    case kCancelButton: OnCancel(dialog); return;
    case kResetButton: OnReset(dialog); return;
    case kUndoCommand: OnUndo(dialog); return;
    case kAllRangesMark: SelectAllRanges(dialog); return;
    case kGearLever: DragGearLever(dialog); return;
    default: (void)code; return;
  }
}

void OnSettleTimer(HWND dialog) {
  // Setting the timer again restarts its period, so the next tick is counted from here. An exact
  // render replaces the lattice one when a drag rests for longer than kSettleMs with the button
  // still down.
  KillTimer(dialog, kGlobalColorSettleTimer);
  SetTimer(dialog, kGlobalColorSettleTimer, kSettleTimerMs, nullptr);
  if ((gState.circleDrag || gState.sliderGesture) && TickCountMs() - gState.interactionTick > kSettleMs &&
      gLivePreview)
    RefreshFramePreview(false);
}

bool Meets(HWND dialog, const RECT& paint, int id) {
  RECT rect = {}, meet = {};
  GetWindowRect(GetDlgItem(dialog, id), &rect);
  // GetWindowRect answers in screen coordinates while the paint rectangle is in the dialog's
  // client coordinates, so the control's rectangle is converted before the two are intersected.
  MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&rect), 2);
  return IntersectRect(&meet, &paint, &rect) != 0;
}

void OnPaint(HWND dialog) {
  PAINTSTRUCT paint;
  BeginPaint(dialog, &paint);
  if (Meets(dialog, paint.rcPaint, kCircle)) {
    DrawCircle(dialog);
    // Keeps the static from painting itself over the circle just drawn.
    ValidateRect(GetDlgItem(dialog, kCircle), nullptr);
  }
  if (Meets(dialog, paint.rcPaint, kCurveGraph)) PaintGraph(dialog);
  EndPaint(dialog, &paint);
  // The graph's static would paint over the graph.
  ValidateRect(GetDlgItem(dialog, kCurveGraph), nullptr);
}

void OnInit(HWND dialog) {
  gState.dialog = dialog;
  gState.circleDrag = gState.stepping = gState.sliderGesture = gState.hasLastPoint = false;
  RestoreDialogPosition(dialog, kGlobalColorPositionSlot);
  char title[64] = {};
  LoadStringA(ToolResourceModule(), kTitleString, title, sizeof title);
  SetWindowTextA(dialog, title);
  SetUpSliders(dialog);
  // ReadBalanceForRanges starts from the slider positions, so they are set to neutral before it
  // runs.
  SetSliders(dialog, BalancePositions{{kNeutralBalance, kNeutralBalance, kNeutralBalance}});
  LoadToneDisplaySettings();
  // Has to come before ShowRangeBitmaps, which looks up its pictures among the loaded ones.
  LoadBitmaps(dialog);
  ReadBalanceForRanges(dialog);
  // The opening balances count as already applied, so the first move to another position goes
  // through the lattice.
  for (int c = 1; c <= 3; ++c)
    gState.lastApplied[c - 1] = static_cast<int16_t>(ReadPositions(dialog).pos[c - 1] - kNeutralBalance);
  LoadToneWorkingCopy();
  ShowRangeBitmaps(dialog);
  ShowGrid(dialog);
  PaintGraph(dialog);
  // Gives undo a valid state to exchange with before the first edit.
  TakeSnapshot();
  // The dialog sets the pointer itself.
  gState.classCursor = reinterpret_cast<HCURSOR>(SetClassLongPtrA(dialog, GCLP_HCURSOR, 0));
  AddDialogTooltips(kGlobalColorHintDialog, dialog);
  SetTimer(dialog, kGlobalColorSettleTimer, kSettleTimerMs, nullptr);
  SetTimer(dialog, kHintTimerId, kHintTimerMs, nullptr);
}

void OnDestroy(HWND dialog) {
  RemoveDialogTooltips(kGlobalColorHintDialog, dialog);
  KillTimer(dialog, kGlobalColorSettleTimer);
  KillTimer(dialog, kHintTimerId);
  KillTimer(dialog, kGlobalColorStepTimer);
  // The class cursor is shared by all windows of the dialog's class, so it must be put back or
  // later dialogs would have no pointer of their own.
  SetClassLongPtrA(dialog, GCLP_HCURSOR, reinterpret_cast<LONG_PTR>(gState.classCursor));
  // The child controls still exist during WM_DESTROY, so their pictures can be taken off before
  // they are freed.
  FreeBitmaps(dialog);
  // From here on GlobalColorMsgFilter lets messages pass untouched.
  gState.dialog = nullptr;
}

// A press or double click on a range label, seen before the label gets it.
bool OfferToRangeLabels(const MSG& message) {
  HWND dialog = gState.dialog;
  if (message.message != WM_LBUTTONDOWN && message.message != WM_LBUTTONDBLCLK) return false;
  if (GetParent(message.hwnd) != dialog) return false;
  const int range = GetDlgCtrlID(message.hwnd) - kFirstRangeLabel;
  if (range < 0 || range > 2) return false;
  // The words are signed, because client coordinates can be negative; they are then moved to the
  // screen to compare with the window rectangle.
  POINT at{static_cast<short>(LOWORD(message.lParam)), static_cast<short>(HIWORD(message.lParam))};
  ClientToScreen(message.hwnd, &at);
  RECT label = {};
  GetWindowRect(message.hwnd, &label);
  if (!PtInRect(&label, at)) return false;
  SelectRange(dialog, range, message.message == WM_LBUTTONDBLCLK);
  return true;
}

}  // namespace

LRESULT CALLBACK GlobalColorMsgFilter(int code, WPARAM wParam, LPARAM lParam) {
  // Hook rule: a negative code is passed on without looking at the message.
  if (code < 0) return CallNextHookEx(ToolDialogHook(), code, wParam, lParam);
  const MSG* message = reinterpret_cast<const MSG*>(lParam);
  HWND dialog = gState.dialog;
  if (code != MSGF_DIALOGBOX || !message || !dialog) return 0;
  // Accelerators come first. Returning 1 tells the dialog's message loop that the message is used
  // up; 0 lets it go on to the control.
  if (gMainAccelerators[0] &&
      TranslateAcceleratorA(dialog, static_cast<HACCEL>(gMainAccelerators[0]), const_cast<MSG*>(message)))
    return 1;
  return OfferToRangeLabels(*message) ? 1 : 0;
}

INT_PTR CALLBACK GlobalColorDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      OnInit(dialog);
      return TRUE;
    case WM_COMMAND:
      OnCommand(dialog, LOWORD(wParam), HIWORD(wParam));
      return FALSE;
    case WM_HSCROLL:
      OnSlider(dialog, reinterpret_cast<HWND>(lParam), LOWORD(wParam));
      return TRUE;
    case WM_LBUTTONDOWN:
      OnButtonDown(dialog, lParam);
      return TRUE;
    case WM_LBUTTONUP:
      OnButtonUp(dialog);
      return TRUE;
    case WM_MOUSEMOVE:
      OnMouseMove(dialog, wParam, lParam);
      return TRUE;
    case WM_SETCURSOR:
      if (!OnSetCursor(dialog)) return FALSE;
      // The return value of a dialog procedure only says that the message was handled. The answer
      // to WM_SETCURSOR itself goes through DWLP_MSGRESULT, set right before returning TRUE.
      SetWindowLongPtrA(dialog, DWLP_MSGRESULT, TRUE);
      return TRUE;
    case WM_TIMER:
      if (wParam == kGlobalColorStepTimer) OnStepTimer(dialog);
      if (wParam == kGlobalColorSettleTimer) OnSettleTimer(dialog);
      if (wParam == kHintTimerId) UpdateHintLine(dialog, kGlobalColorHintDialog, nullptr);
      return TRUE;
    case WM_PAINT:
      OnPaint(dialog);
      return TRUE;
    case WM_WINDOWPOSCHANGED:
      StoreWindowPosition(dialog, kGlobalColorPositionSlot);
      // FALSE leaves the message to the default handling, which sends WM_MOVE and WM_SIZE from it.
      return FALSE;
    case WM_NOTIFY:
      return OnTooltipNeedText(kGlobalColorHintDialog, dialog, reinterpret_cast<const NMHDR*>(lParam));
    case WM_DESTROY:
      OnDestroy(dialog);
      return FALSE;
    default:
      return FALSE;
  }
}

void RunGlobalColorDialog(HWND parent) {
  FrameRecord* frame = gCurrentFrame;
  if (gToolDialogBusy || !frame) return;
  // The lattice renders during a drag depend on this, so it is built before the dialog opens and
  // freed only after it has closed.
  RebuildPreviewLattice();
  gState.cancelled = false;
  // Copied before OpenGlobalColorState, which may limit the base.
  std::memcpy(gState.cancelBase, frame->globalColorBase, sizeof gState.cancelBase);
  gState.ranges = OpenGlobalColorState();
  for (int k = 0; k < 4; ++k)
    for (int p = 1; p <= 5; ++p) {
      gState.cancelPoints[k][p - 1] = frame->tone[k].gradationY[p];
      gState.cancelOffsets[k][p - 1] = frame->globalColorOffset[k].values[p - 1];
    }
  // The circle uses the same hover word, so its value from before the dialog is put back
  // afterwards.
  const uint16_t hovered = gHoveredGradationPoint;
  RunToolDialog(kGlobalColorDialog, parent, GlobalColorDialogProc, 0, GlobalColorMsgFilter);
  gHoveredGradationPoint = hovered;
  FreePreviewLattice();
  // Runs before the loop below, so the restored offsets are not overwritten and the comparison
  // sees the final values.
  CloseGlobalColorState(gState.ranges);
  bool changed = false;
  for (int k = 0; k < 4; ++k)
    for (int p = 1; p <= 5; ++p) {
      // A base that had to be limited at opening would turn the restored
      // points into other offsets: Abbruch keeps the stored ones.
      if (gState.cancelled) frame->globalColorOffset[k].values[p - 1] = gState.cancelOffsets[k][p - 1];
      changed = changed || frame->tone[k].gradationY[p] != gState.cancelPoints[k][p - 1] ||
                frame->globalColorOffset[k].values[p - 1] != gState.cancelOffsets[k][p - 1];
    }
  // Abbruch leaves the frame as it was, the base included.
  if (gState.cancelled) std::memcpy(frame->globalColorBase, gState.cancelBase, sizeof gState.cancelBase);
  // The job rows show which tools changed the frame.
  if (changed) ComputeToolActiveFlags(frame);
}
