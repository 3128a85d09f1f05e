/*
 * Runs the modal dialog that edits the tone curve of the current frame through sliders, number
 * edits, presets and points on a graph. Edits go through gToneWorkingCopy: a handler keeps the
 * previous block in gGradationBefore, changes the working copy and stores it to the frame, while
 * operations that replace frame data load the working copy again. Slider drags render through a
 * lattice that RunGradationDialog builds beforehand, and exact renders follow at the end or in a
 * pause. A timer compares the frame with the copy last applied and renders when they differ, so
 * handlers that have dealt with the preview themselves renew that copy.
 */
#include "ui/tone/gradation_dialog_win32.h"

#include <commctrl.h>

#include <cstring>

#include "ui/tone/gradation_dialog_parts_win32.h"
#include "foundation/dialogs/field_correction.h"
#include "foundation/dialogs/win32/dialog_items_win32.h"
#include "foundation/system.h"
#include "frames/guided_step.h"
#include "frames/param_snapshot.h"
#include "frames/tool_active_flags.h"
#include "records/defaults_block.h"
#include "state/data_source_state.h"
#include "tone/gradation_points.h"
#include "tone/gradation_values.h"
#include "tone/tone_engine_state.h"
#include "tone/tone_working_copy.h"
#include "ui/shell/preview_services.h"
#include "ui/shell/win32/channel_buttons_win32.h"
#include "ui/shell/win32/dialog_positions_win32.h"
#include "ui/shell/win32/hints_win32.h"
#include "ui/shell/win32/window_classes_win32.h"
#include "ui/tone/fixed_pipette_window_win32.h"
#include "ui/tone/gradation_point_editing_win32.h"
#include "ui/tone/gradation_presets_win32.h"
#include "ui/tone/tone_curve_graph_win32.h"
#include "ui/tone/tool_dialog_frame_win32.h"

// The working copy as it was before the change in progress. StoreToneWorkingCopy receives it, so
// it must be set before the working copy is modified.
ToneBlock gGradationBefore;

using namespace gradation_dialog;

namespace {

HINSTANCE Module() { return ToolResourceModule(); }

// Slider positions start at 0, so -1 matches none of them and the next scroll of any slider
// renders.
void ClearLastRendered() {
  for (int& p : gState.lastRendered) p = -1;
}

// A number into an edit when it shows another, not counted as typing.
void ShowNumber(HWND dialog, int item, int32_t value) {
  // Writing an edit sends EN_CHANGE back to OnCommand before the call returns. The counter is
  // raised around the write so that IsUserEdit can tell it from typing.
  ++gState.common.writingEdits;
  SetItemIntIfChanged(dialog, item, value, true);
  --gState.common.writingEdits;
}

// The graph repainted without the full render of the preview.
void PaintGraphQuietly() {
  WithoutLivePreview([] { PaintGradationGraph(false); });
}

// The first pass draws with the live preview off, so the new curve is on screen before the second
// pass runs with the preview setting back in force.
void PaintGraphTwice() {
  PaintGraphQuietly();
  PaintGradationGraph(false);
}

void FullPreviewRefresh() {
  if (gLivePreview) RefreshFramePreview(false);
}

void ShowExpertValues(HWND dialog) {
  // Each field names its slider, its edit and a member of the tone block, so both controls are
  // filled from the same value.
  for (const ExpertField& f : kExpertFields) {
    const int16_t value = gToneWorkingCopy.*f.field;
    SendDlgItemMessageA(dialog, f.slider, TBM_SETPOS, TRUE, ExpertSliderPosition(f, value));
    ShowNumber(dialog, f.edit, value);
  }
}

}  // namespace

namespace gradation_dialog {

GradationDialogState gState;

void ShowPointValues(HWND dialog) {
  uint16_t x[kGradationPoints], y[kGradationPoints];
  // The points are evaluated from the working copy, so a change has to reach it before this is
  // called. The display mode selects both the edit and the form of the number.
  EvaluateGradationPoints(gToneWorkingCopy, x, y);
  for (int p = 0; p < kGradationPoints; ++p)
    ShowNumber(dialog, GradationPointEdit(p, RgbDisplay()), GradationPointText(y[p], RgbDisplay()));
}

void DensitometerReadoutIfShown() {
  if (gDataSourceState.fixedPointsShown) RefreshFixedPipetteReadouts();
}

}  // namespace gradation_dialog

namespace {

void ShowShiftMode(HWND dialog) {
  HBITMAP bitmap = gState.shiftModes[gToneWorkingCopy.shiftMode ? 1 : 0];
  SendDlgItemMessageA(dialog, kShiftModeItem, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(bitmap));
}

void ApplyEnabling(HWND dialog) {
  const FrameRecord* frame = Frame();
  // Line art means one bit per channel on a frame that is not RGB. Items are only disabled here,
  // so this relies on the dialog opening with them enabled.
  if (frame && frame->colorMode != kColorModeRgb && frame->bitsPerChannel == 1)
    for (int item : kLineArtDisabled) EnableItem(dialog, item, false);
  if (IsGuidedStepRunning())
    for (int item : kGuidedStepDisabled) EnableItem(dialog, item, false);
}

void LoadBitmaps(HWND dialog) {
  gState.graph = CreateToneCurveBitmap(dialog, kGradationGraph);
  for (int i = 0; i < 4; ++i) {
    gState.symbols[i] = LoadBitmapA(Module(), MAKEINTRESOURCEA(kSymbolBitmaps[i]));
    SendDlgItemMessageA(dialog, kSymbolItems[i], STM_SETIMAGE, IMAGE_BITMAP,
                        reinterpret_cast<LPARAM>(gState.symbols[i]));
  }
  // Both pictures are loaded once; index 0 is the normal mode and 1 the logarithmic one, as
  // ShowShiftMode selects them.
  gState.shiftModes[0] = LoadBitmapA(Module(), MAKEINTRESOURCEA(kShiftNormalBitmap));
  gState.shiftModes[1] = LoadBitmapA(Module(), MAKEINTRESOURCEA(kShiftLogBitmap));
}

void FreeBitmaps() {
  HBITMAP* all[] = {&gState.graph, &gState.symbols[0], &gState.symbols[1], &gState.symbols[2], &gState.symbols[3],
                    &gState.shiftModes[0], &gState.shiftModes[1]};
  // The handles are cleared as well, which makes PaintGradationGraph return early once the graph
  // bitmap is gone.
  for (HBITMAP* bitmap : all) {
    if (*bitmap) DeleteObject(*bitmap);
    *bitmap = nullptr;
  }
}

// The frame as last applied to the preview.
void TakeAppliedCopy() {
  if (Frame()) gState.appliedCopy = *Frame();
}

void ToggleCmyDisplay(HWND dialog) {
  DefaultsBlock& defaults = ToneDefaults();
  // The stored default is the source of the switch, and gRgbDisplay follows it. The buttons, the
  // graph and the point values come after, because they depend on the mode.
  const uint8_t rgb = GetDefault(defaults, kDefaultColorModelRgb) ? 0 : 1;
  SetDefault(defaults, kDefaultColorModelRgb, rgb);
  gRgbDisplay = rgb;
  SetDialogButtonBitmaps(dialog, kGradationHintDialog);
  gGradationBefore = gToneWorkingCopy;
  LoadToneWorkingCopy();
  PaintGraphQuietly();
  ShowPointValues(dialog);
  DensitometerReadoutIfShown();
  RefreshNegativeToolWindow();
}

void OnResetCommand(HWND dialog) {
  // Saved before the channel mask can change below.
  SaveParamSnapshotFull();
  // With Alt held the mask is widened first, since ResetGradation resets the channels in
  // gToneChannelMask. An RGB frame gets the colour mask and other frames the master mask.
  if (IsKeyDown(kVirtualKeyAlt)) {
    const FrameRecord* frame = Frame();
    gToneChannelMask = frame && frame->colorMode == kColorModeRgb ? kToneMaskAllColors : kToneMaskMaster;
    SetDialogButtonBitmaps(dialog, kGradationHintDialog);
  }
  ResetGradation(dialog);
}

void OnCancel(HWND dialog) {
  // The whole frame goes back to its state at opening. The working copy is loaded after that, so
  // the last render shows the restored values.
  if (Frame()) *Frame() = gState.cancelCopy;
  LoadToneWorkingCopy();
  FullPreviewRefresh();
  EndDialog(dialog, 0);
}

void OnCommand(HWND dialog, int id, int notification) {
  // One id span, 1036 to 1047, covers both the expert edits and the point edits, and it returns
  // for their other notifications too.
  if (id >= kFirstExpertEdit && id <= kLastPointEdit) {
    // Saved when the field gets the focus and not at each keystroke, so one undo takes back
    // everything typed during that visit.
    if (notification == EN_SETFOCUS) SaveParamSnapshotFull();
    if (notification == EN_CHANGE && IsUserEdit(gState.common)) OnGradationEditChanged(dialog, id);
    return;
  }
  switch (id) {
    case kOkButton: EndDialog(dialog, 1); return;
    case IDCANCEL:
    case kCancelButton: OnCancel(dialog); return;
    case kPresetCombo:
      if (notification == CBN_SELCHANGE) {
        SaveParamSnapshotFull();
        OnGradationPresetChosen(dialog);
      }
      return;
    case kDisplayButton: ToggleCmyDisplay(dialog); return;
    // Comes from the button itself on an RGB frame; otherwise GradationMsgFilterHook handles the
    // press before the button sees it.
    case kAllChannelsButton: SelectGradationChannel(dialog, 0); return;
    case kResetButton: OnResetCommand(dialog); return;
    case kShiftModeItem:
      if (notification == STN_CLICKED || notification == STN_DBLCLK) ToggleShiftMode(dialog);
      return;
    case kUndoCommand:
      UndoGradationChange(dialog);
      SelectMatchingGradationPreset();
      return;
    default: return;
  }
}

void EndSliderGesture() {
  // The last positions went through the lattice; the exact render follows now.
  if (gState.gestureRendered) FullPreviewRefresh();
  // Without a fresh copy the next apply timer would find a difference and render the same state
  // again.
  TakeAppliedCopy();
  ClearLastRendered();
  gState.gesture = false;
  gState.gestureRendered = false;
  SelectMatchingGradationPreset();
}

void OnSlider(HWND dialog, HWND slider, int code) {
  const ExpertField* f = ExpertFieldOfSlider(GetDlgCtrlID(slider));
  if (!f) return;
  // OnApplyTimer measures the pause in a drag from here.
  gState.lastScrollTick = TickCountMs();
  // The end of scrolling carries no new value. It closes the gesture only if one was begun.
  if (code == SB_ENDSCROLL) {
    if (gState.gesture) EndSliderGesture();
    return;
  }
  // The first scroll message saves the snapshot before any value is written, so undo takes back
  // the whole drag.
  if (!gState.gesture) {
    gState.gesture = true;
    SaveParamSnapshotFull();
  }
  // f points into kExpertFields, so the difference is the field's index, which also addresses
  // lastRendered.
  const int index = static_cast<int>(f - kExpertFields);
  const int position = static_cast<int>(SendMessageA(slider, TBM_GETPOS, 0, 0));
  const int16_t v = ExpertValueFromPosition(*f, position);
  ShowNumber(dialog, f->edit, v);
  gGradationBefore = gToneWorkingCopy;
  gToneWorkingCopy.*f->field = v;
  // Only the mid-tone shift changes where the points lie, so they are spaced anew before the free
  // points are computed.
  if (f->field == &ToneBlock::midtoneShift) SpaceGradationPoints();
  // Recomputing and storing run with the live preview off, so that a scroll step renders once at
  // most, in the branch below.
  WithoutLivePreview([] {
    RecomputeFreeGradationPoints();
    StoreToneWorkingCopy(gGradationBefore);
  });
  // Scroll messages can repeat a position. The numbers and the graph are refreshed then, but the
  // preview already shows this state.
  if (position == gState.lastRendered[index]) {
    ShowPointValues(dialog);
    PaintGraphQuietly();
  } else {
    PaintGraphQuietly();
    gState.lastRendered[index] = position;
    if (gLivePreview) {
      RefreshFramePreview(true);
      // Set only when something was rendered, so EndSliderGesture knows whether an exact render is
      // still due.
      gState.gestureRendered = true;
    }
    ShowPointValues(dialog);
  }
  DensitometerReadoutIfShown();
}

void OnApplyTimer(HWND dialog) {
  KillTimer(dialog, kGradationApplyTimer);
  SetTimer(dialog, kGradationApplyTimer, kApplyTimerMs, nullptr);
  if (CorrectionDue(gState.common.correction, TickCountMs())) FlushEditCorrection(dialog);
  FrameRecord* frame = Frame();
  if (!frame) return;
  // During a drag the comparison below is skipped. After a rest of more than 1000 ms the exact
  // render is done here, and clearing gestureRendered saves EndSliderGesture from repeating it.
  if (gState.gesture) {
    if (TickCountMs() - gState.lastScrollTick > kGestureSettleMs && gLivePreview) {
      RefreshFramePreview(false);
      gState.gestureRendered = false;
    }
    return;
  }
  // Comparing the bytes of the whole record catches changes from any control, such as typed
  // values, without each of them reporting to the timer.
  if (std::memcmp(frame, &gState.appliedCopy, sizeof *frame) == 0) return;
  // The flags are computed before the copy is taken. The other way round, a changed flag would
  // make the next tick see a difference again.
  ComputeToolActiveFlags(frame);
  TakeAppliedCopy();
  FullPreviewRefresh();
}

bool CursorOverGraph(HWND dialog) {
  const WinPoint at = CursorScreenPosition();
  RECT graph;
  return GetWindowRect(GetDlgItem(dialog, kGradationGraph), &graph) && PtInRect(&graph, POINT{at.x, at.y});
}

void OnResetLabelTimer(HWND dialog) {
  // While the pointer is on the graph the label is left alone, whatever the Alt key does.
  if (CursorOverGraph(dialog)) return;
  const bool resetAll = IsKeyDown(kVirtualKeyAlt);
  // The timer runs every 250 ms, so the button text is written only when the state of Alt has
  // changed.
  if (resetAll == gState.resetAllShown) return;
  gState.resetAllShown = resetAll;
  char text[64] = {};
  LoadStringA(Module(), resetAll ? kResetAllString : kResetString, text, sizeof text);
  SetDlgItemTextA(dialog, kResetButton, text);
}

void OnPaint(HWND dialog) {
  PAINTSTRUCT paint;
  BeginPaint(dialog, &paint);
  HWND graph = GetDlgItem(dialog, kGradationGraph);
  RECT graphRect, meet;
  GetWindowRect(graph, &graphRect);
  MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&graphRect), 2);
  if (IntersectRect(&meet, &paint.rcPaint, &graphRect)) PaintGradationGraph(false);
  EndPaint(dialog, &paint);
  // The graph is drawn straight onto its static, which would otherwise paint over it afterwards.
  ValidateRect(graph, nullptr);
}

WinPoint ScreenPoint(HWND dialog, LPARAM lParam) {
  // Read as signed words, because a point left of or above the dialog is negative: the word 0xFFF6
  // means -10, not 65526.
  POINT at{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
  ClientToScreen(dialog, &at);
  return WinPoint{at.x, at.y};
}

void OnDestroy(HWND dialog) {
  RemoveDialogTooltips(kGradationHintDialog, dialog);
  KillTimer(dialog, kGradationApplyTimer);
  KillTimer(dialog, kGradationResetLabelTimer);
  // Flushing may write to the edits and select text, so it runs while the controls and the shared
  // dialog state are still there.
  FlushEditCorrection(dialog);
  CloseToolDialogCommon(dialog, &gState.common);
  FreeBitmaps();
  gState.dialog = nullptr;
}

}  // namespace

HWND GradationDialogWindow() { return gState.dialog; }

void ShowGradationPointValues(HWND dialog, bool readout) {
  ShowPointValues(dialog);
  if (readout) DensitometerReadoutIfShown();
}

void TakeGradationAppliedCopy() { TakeAppliedCopy(); }

// For a gradation that has been replaced in the frame: the working copy is loaded from there, and
// the graph and the numbers follow it.
void ShowReplacedGradation(HWND dialog) {
  gGradationBefore = gToneWorkingCopy;
  LoadToneWorkingCopy();
  PaintGraphTwice();
  ShowPointValues(dialog);
  ShowExpertValues(dialog);
  DensitometerReadoutIfShown();
}

void PaintGradationGraph(bool noRefresh) {
  // Callers need not check whether the dialog is open: the call does nothing before the graph
  // bitmap exists or after the dialog is destroyed.
  if (!gState.dialog || !gState.graph) return;
  PaintToneCurveGraph(gState.dialog, kGradationGraph, noRefresh, true, true, true, true, gState.graph);
}

void OnGradationInit(HWND dialog) {
  gState.dialog = dialog;
  // Needs a current frame. RunGradationDialog does not open the dialog without one.
  gState.cancelCopy = *Frame();
  gState.appliedCopy = *Frame();
  gState.common = ToolDialogCommon{};
  gState.common.positionSlot = kGradationPositionSlot;
  gState.common.hintDialogId = kGradationHintDialog;
  gState.gesture = gState.gestureRendered = false;
  gState.resetAllShown = false;
  ClearLastRendered();
  char caption[64] = {};
  LoadStringA(Module(), kCaptionString, caption, sizeof caption);
  SetWindowTextA(dialog, caption);
  LoadToneDisplaySettings();
  LoadToneWorkingCopy();
  gGradationBefore = gToneWorkingCopy;
  FillGradationPresetCombo(dialog);
  SelectMatchingGradationPreset();
  // The ranges must be set before ShowExpertValues, because a trackbar limits a position to the
  // range it has at that moment.
  for (const ExpertField& f : kExpertFields)
    SendDlgItemMessageA(dialog, f.slider, TBM_SETRANGE, TRUE, MAKELONG(0, f.sliderMax));
  ApplyEnabling(dialog);
  LoadBitmaps(dialog);
  ShowShiftMode(dialog);
  SetDialogButtonBitmaps(dialog, kGradationHintDialog);
  ShowExpertValues(dialog);
  ShowPointValues(dialog);
  AddDialogTooltips(kGradationHintDialog, dialog);
  OpenToolDialogCommon(dialog, &gState.common);
  ClearCorrection(&gState.common.correction, kNoPendingItem);
  // Gives undo the opening state to return to before the first edit.
  SaveParamSnapshotFull();
  SetTimer(dialog, kGradationApplyTimer, kApplyTimerMs, nullptr);
  SetTimer(dialog, kGradationResetLabelTimer, kResetLabelTimerMs, nullptr);
}

void SelectGradationChannel(HWND dialog, int channel) {
  SelectChannelButton(dialog, channel, kGradationHintDialog);
  LoadToneWorkingCopy();
  // Copied after the load here, so both blocks describe the newly selected channel and hold no
  // difference between two channels.
  gGradationBefore = gToneWorkingCopy;
  PaintGraphQuietly();
  ShowPointValues(dialog);
  ShowExpertValues(dialog);
  DensitometerReadoutIfShown();
}

void ResetGradation(HWND dialog) {
  FrameRecord* frame = Frame();
  if (!frame) return;
  gGradationBefore = gToneWorkingCopy;
  // Receives the frame and the working copy together, so no separate load or store follows.
  ResetGradationBlocks(frame, &gToneWorkingCopy, gToneChannelMask, GradationResetValues());
  PaintGraphTwice();
  ShowPointValues(dialog);
  ShowExpertValues(dialog);
  ComputeToolActiveFlags(frame);
  TakeAppliedCopy();
  DensitometerReadoutIfShown();
  SelectMatchingGradationPreset();
}

void ToggleShiftMode(HWND dialog) {
  FrameRecord* frame = Frame();
  if (!frame) return;
  SaveParamSnapshotFull();
  gGradationBefore = gToneWorkingCopy;
  // The mode is flipped from the working copy's current one. The points are then spaced and
  // computed under the new mode, and only after that is the result stored.
  SetShiftModeEverywhere(frame, &gToneWorkingCopy, gToneWorkingCopy.shiftMode ? 0 : 1);
  ShowShiftMode(dialog);
  SpaceGradationPoints();
  RecomputeFreeGradationPoints();
  StoreToneWorkingCopy(gGradationBefore);
  PaintGraphTwice();
  ShowPointValues(dialog);
  TakeAppliedCopy();
  DensitometerReadoutIfShown();
}

void UndoGradationChange(HWND dialog) {
  // Exchanges the current state with the snapshot, so calling this twice returns to where it
  // began.
  SwapParamSnapshotFull();
  PaintGraphTwice();
  SetDialogButtonBitmaps(dialog, kGradationHintDialog);
  ShowPointValues(dialog);
  ShowExpertValues(dialog);
  TakeAppliedCopy();
  DensitometerReadoutIfShown();
}

void FlushEditCorrection(HWND dialog) {
  // Runs even with nothing pending, so a call from OnDestroy still leaves an exact render behind.
  FullPreviewRefresh();
  const uint16_t pending = gState.common.correction.pendingItem;
  if (pending == kNoPendingItem) return;
  // A pending entry is replaced by the values of the working copy. Its text is then selected and a
  // beep sounds, so the user can type again.
  ShowPointValues(dialog);
  ShowExpertValues(dialog);
  SendDlgItemMessageA(dialog, pending, EM_SETSEL, 0, -1);
  PlayBeep(0);
  // Clearing comes last; otherwise the next timer tick could find the same correction due and beep
  // again.
  ClearCorrection(&gState.common.correction, kNoPendingItem);
}

INT_PTR CALLBACK GradationDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      OnGradationInit(dialog);
      return TRUE;
    case WM_COMMAND:
      OnCommand(dialog, LOWORD(wParam), HIWORD(wParam));
      return TRUE;
    case WM_NOTIFY:
      return OnTooltipNeedText(kGradationHintDialog, dialog, reinterpret_cast<const NMHDR*>(lParam));
    case WM_WINDOWPOSCHANGED:
      StoreWindowPosition(dialog, kGradationPositionSlot);
      return FALSE;
    case WM_PAINT:
      OnPaint(dialog);
      return TRUE;
    case WM_TIMER:
      if (wParam == kGradationApplyTimer) OnApplyTimer(dialog);
      if (wParam == kGradationResetLabelTimer) OnResetLabelTimer(dialog);
      if (wParam == kHintTimerId) UpdateHintLine(dialog, kGradationHintDialog, nullptr);
      return TRUE;
    case WM_HSCROLL:
      OnSlider(dialog, reinterpret_cast<HWND>(lParam), LOWORD(wParam));
      return TRUE;
    case WM_SETCURSOR:
      // FALSE leaves the pointer to the default handling. TRUE, together with DWLP_MSGRESULT,
      // keeps the one set for a graph point.
      if (GradationDragRunning() || !HitTestGradationPoints(dialog)) return FALSE;
      SetWindowLongPtrA(dialog, DWLP_MSGRESULT, TRUE);
      return TRUE;
    case WM_LBUTTONDOWN:
      OnGradationButtonDown(dialog, ScreenPoint(dialog, lParam));
      return TRUE;
    case WM_MOUSEMOVE:
      OnGradationMouseMove(dialog, (wParam & MK_LBUTTON) != 0, ScreenPoint(dialog, lParam));
      return TRUE;
    case WM_LBUTTONUP:
    // Losing the mouse capture ends a drag in the same way as releasing the button.
    case WM_CAPTURECHANGED:
      OnGradationButtonUp(dialog);
      return TRUE;
    case WM_DESTROY:
      OnDestroy(dialog);
      return TRUE;
    default:
      return FALSE;
  }
}

LRESULT CALLBACK GradationMsgFilterHook(int code, WPARAM wParam, LPARAM lParam) {
  MSG* message = reinterpret_cast<MSG*>(lParam);
  HWND dialog = gState.dialog;
  // Messages that are not handled here go on to the next hook, also when no dialog is open.
  if (code < 0 || !message || !dialog) return CallNextHookEx(ToolDialogHook(), code, wParam, lParam);
  if (code == MSGF_DIALOGBOX && gMainAccelerators[0] &&
      TranslateAcceleratorA(dialog, static_cast<HACCEL>(gMainAccelerators[0]), message))
    return 1;
  if (message->message == WM_LBUTTONDOWN || message->message == WM_LBUTTONDBLCLK) {
    const int id = GetDlgCtrlID(message->hwnd);
    if (GetParent(message->hwnd) == dialog && id >= kAllChannelsButton && id <= kLastChannelButton) {
      RECT button;
      GetClientRect(message->hwnd, &button);
      // The message's point and GetClientRect both use the button's own client coordinates, so no
      // conversion is needed.
      const POINT at{static_cast<short>(LOWORD(message->lParam)), static_cast<short>(HIWORD(message->lParam))};
      const FrameRecord* frame = Frame();
      // On an RGB frame the all-channels button takes its own click and sends 1077.
      const bool leftToButton = id == kAllChannelsButton && frame && frame->colorMode == kColorModeRgb;
      if (PtInRect(&button, at) && !leftToButton) {
        // Button ids follow the channel order: 1077 is channel 0 and 1080 channel 3. Returning 1
        // keeps the press from reaching the button.
        SelectGradationChannel(dialog, id - kAllChannelsButton);
        return 1;
      }
    }
  }
  return CallNextHookEx(ToolDialogHook(), code, wParam, lParam);
}

void RunGradationDialog(HWND owner) {
  if (gToolDialogBusy || !gCurrentFrame) return;
  // Slider drags render through this lattice, so it has to exist for the whole run of the dialog
  // and is freed only after the modal call returns.
  RebuildPreviewLattice();
  // The hover word is shared with other tools, so the value from before the dialog is kept and put
  // back.
  const uint16_t hovered = gHoveredGradationPoint;
  RunToolDialog(kGradationDialog, owner, GradationDialogProc, 0, GradationMsgFilterHook);
  gHoveredGradationPoint = hovered;
  FreePreviewLattice();
}
