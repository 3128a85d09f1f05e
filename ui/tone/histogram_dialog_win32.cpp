/*
 * Opens, drives and closes the modal Histogram dialog, routing its buttons, timers, paint and
 * mouse messages to edits of the current frame. RunHistogramDialog prepares the preview and then
 * blocks; HistogramDialogProc receives the messages, while a message filter hook sees accelerators
 * and channel button presses first. Edits pass through gToneWorkingCopy, which has to be reloaded
 * whenever the frame or the selected channel changes. The shared gState carries the gestures, the
 * delayed corrections and the record that Cancel puts back. Three timers do the work that must
 * wait: rendering, following the Alt key, and refreshing the hint line.
 */
#include "ui/tone/histogram_dialog_win32.h"

#include <commctrl.h>

#include <cstring>

#include "ui/tone/histogram_dialog_parts_win32.h"
#include "foundation/system.h"
#include "foundation/win32/gdi_helpers_win32.h"
#include "frames/param_snapshot.h"
#include "state/data_source_state.h"
#include "records/defaults_block.h"
#include "tone/gradation_points.h"
#include "tone/histogram_graph_layout.h"
#include "tone/histogram_values.h"
#include "tone/tone_engine_state.h"
#include "tone/tone_working_copy.h"
#include "ui/tone/histogram_graph_win32.h"
#include "ui/tone/histogram_scales_win32.h"
#include "ui/tone/tool_dialog_frame_win32.h"
#include "ui/shell/preview_services.h"
#include "ui/shell/win32/channel_buttons_win32.h"
#include "ui/shell/win32/dialog_placement.h"
#include "ui/shell/win32/dialog_positions_win32.h"
#include "ui/shell/win32/hints_win32.h"
#include "ui/shell/win32/preview_window_win32.h"
#include "ui/shell/win32/window_classes_win32.h"

namespace histogram_dialog {
// The one instance behind the dialog. Its dialog handle is set in OnHistogramInit and cleared in
// OnHistogramDestroy, and the message hook does nothing while it is null.
HistogramDialogState gState;

}  // namespace histogram_dialog

using namespace histogram_dialog;

namespace {

// --- buttons --------------------------------------------------------------------------

void RedrawAll(HWND dialog) {
  PaintGreyRamp(dialog);
  ShowInputLabels(dialog);
  PaintGraph(true);
  PaintStrips();
  ShowHistogramValues(dialog);
}

// The stored default is flipped first and gRgbDisplay gets the same value, because the graph reads
// gRgbDisplay when it paints. The button images and the full redraw follow, so that bars, labels
// and numbers change together.
void ToggleHistogramCmyDisplay(HWND dialog) {
  DefaultsBlock& defaults = ToneDefaults();
  const uint8_t rgb = GetDefault(defaults, kDefaultColorModelRgb) ? 0 : 1;
  SetDefault(defaults, kDefaultColorModelRgb, rgb);
  gRgbDisplay = rgb;
  SetDialogButtonBitmaps(dialog, kHistogramDialog);
  RedrawAll(dialog);
  RefreshNegativeToolWindow();
}

// The working copy belongs to the selected channels, so it is reloaded after the button changes
// and before anything is drawn or shown from it.
void SelectHistogramChannel(HWND dialog, int channel) {
  SelectChannelButton(dialog, channel, kHistogramDialog);
  LoadToneWorkingCopy();
  PaintGraph(true);
  PaintStrips();
  ShowHistogramValues(dialog);
}

// Steps the mode 0, 1, 2 and back to 0. A channel mask other than kToneMaskAllColors is first
// replaced by selecting button 0, and the working copy is loaded again to match.
void CycleDisplayMode(HWND dialog) {
  if (gToneChannelMask != kToneMaskAllColors) {
    SelectChannelButton(dialog, 0, kHistogramDialog);
    LoadToneWorkingCopy();
  }
  gHistogramDisplayMode = static_cast<uint16_t>((gHistogramDisplayMode + 1) % 3);
  SetColourModelButtonImage(dialog, kModeButton);
  PaintGraph(true);
}

void ToggleHistogramShiftMode(HWND dialog) {
  FrameRecord* frame = Frame();
  if (!frame) return;
  SaveParamSnapshot();
  const uint8_t s = gToneWorkingCopy.shiftMode == 0 ? 1 : 0;
  // The shift mode is written to every tone block of the frame, whichever channels are selected,
  // so the blocks cannot differ in it.
  for (ToneBlock& block : frame->tone) block.shiftMode = s;
  // The copy from before the change has to be taken here, ahead of the assignment, because
  // StoreToneWorkingCopy is handed it as the earlier state.
  gState.before = gToneWorkingCopy;
  gToneWorkingCopy.shiftMode = s;
  ShowShiftMode(dialog);
  SpaceGradationPoints();
  StoreToneWorkingCopy(gState.before);
  Commit();
  DensitometerReadoutIfShown();
}

// Only the fields Reset stands for are written into the selected blocks, so
// that each channel keeps its own gradation curve.
void ResetHistogram(HWND dialog) {
  FrameRecord* frame = Frame();
  if (!frame) return;
  SaveParamSnapshot();
  gState.before = gToneWorkingCopy;
  ResetHistogramFields(&gToneWorkingCopy);
  // Bit k of the channel mask stands for tone[k]; with a mask of 6, for example, only tone[1] and
  // tone[2] are reset.
  for (int k = 0; k < 4; ++k)
    if (gToneChannelMask & (1 << k)) ResetHistogramFields(&frame->tone[k]);
  PaintStrips();
  ShowHistogramValues(dialog);
  PaintGraphInStackedMode();
  Commit();
}

// Swapping the snapshot replaces the frame's parameters behind the working copy, so the copy is
// reloaded before the buttons, graph, strips and fields are brought up to date from it.
void UndoHistogramChange(HWND dialog) {
  SwapParamSnapshot();
  LoadToneWorkingCopy();
  SetDialogButtonBitmaps(dialog, kHistogramDialog);
  PaintGraph(true);
  PaintStrips();
  ShowHistogramValues(dialog);
  Commit();
  DensitometerReadoutIfShown();
}

void CancelHistogram(HWND dialog) {
  // The whole record kept by OnHistogramInit goes back, which also drops changes to channels that
  // are not selected now. The working copy and the preview are renewed from it before the dialog
  // ends.
  if (Frame()) *Frame() = gState.cancel;
  LoadToneWorkingCopy();
  LiveRender();
  EndDialog(dialog, 0);
}

void OnHistogramCommand(HWND dialog, int id, int code) {
  switch (id) {
    case kOkButton: EndDialog(dialog, 1); return;
    case kCancelButton: CancelHistogram(dialog); return;
    case kResetButton: ResetHistogram(dialog); return;
    case kDisplayButton: ToggleHistogramCmyDisplay(dialog); return;
    case kMasterButton: SelectHistogramChannel(dialog, 0); return;
    case kModeButton: CycleDisplayMode(dialog); return;
    case kShiftModeItem:
      if (code == STN_CLICKED || code == STN_DBLCLK) ToggleHistogramShiftMode(dialog);
      return;
    // These two ids are also sent by OnAltTimer: holding Alt shows the histogram without the
    // corrections, and letting go brings the corrected one back.
    case kUncorrectedGraph: PaintGraph(false); return;
    case kCorrectedGraph: PaintGraph(true); return;
    case kUndoCommand: UndoHistogramChange(dialog); return;
    default: break;
  }
  if (HistogramEditField(id, true) >= 0 || id == kMidtoneEdit || id == kCastEdit) {
    // The snapshot is taken when an edit gains the focus, not at each keystroke, so one undo
    // covers everything typed during that stay in the field.
    if (code == EN_SETFOCUS) SaveParamSnapshot();
    if (code == EN_CHANGE) OnHistogramEditChanged(dialog, id);
  }
}

// --- timers, paint, life ---------------------------------------------------------------

void OnRenderTimer(HWND dialog) {
  // The timer is stopped during the work and set again at the end, so the 1000 ms run from the end
  // of a render, however long that took.
  KillTimer(dialog, kHistogramRenderTimer);
  // The signed difference keeps the comparison right when the tick count wraps. With a deadline of
  // 0x10 and a current count of 0xFFFFFFF0 it gives -32, so the correction is not yet due.
  if (gState.pendingEdit != kNoEdit && static_cast<int32_t>(TickCountMs() - gState.correctionDeadline) >= 0)
    FlushHistogramEditCorrection(dialog);
  FrameRecord* frame = Frame();
  if (frame && !gState.dragging && !gState.sliderGesture) {
    // With no gesture under way, a bytewise difference from the last rendered record is enough to
    // commit, whichever edit caused it.
    if (std::memcmp(frame, &gState.rendered, sizeof *frame) != 0) Commit();
  } else if (frame && TickCountMs() - gState.lastMove > kRestMs && gLivePreview) {
    ToneBlock blocks[4];
    // While the pointer rests in the middle of a gesture, an exact render is made of the state so
    // far. The working copy goes into the frame just for that render; the saved blocks are then
    // put back so that the drag continues from the tone blocks it had.
    std::memcpy(blocks, frame->tone, sizeof blocks);
    if (gState.dragging) StoreToneWorkingCopy(gState.before);
    ExactRenderInsideOutline();
    std::memcpy(frame->tone, blocks, sizeof blocks);
  }
  SetTimer(dialog, kHistogramRenderTimer, 1000, nullptr);
}

void OnAltTimer(HWND dialog) {
  // Another active window also holds back the pull-along below, so the ranges do not move while
  // the user works elsewhere.
  if (GetActiveWindow() != dialog) return;
  const bool alt = IsKeyDown(VK_MENU);
  // Acting on a change of state alone means that the graph is repainted once per press and once
  // per release, not every 250 ms.
  if (alt != gState.altDown) {
    SendMessageA(dialog, WM_COMMAND, alt ? kUncorrectedGraph : kCorrectedGraph, 0);
    gState.altDown = alt;
  }
  PullAlongRanges(dialog);
}

void OnHistogramTimer(HWND dialog, UINT_PTR id) {
  if (id == kHistogramHintTimer) {
    KillTimer(dialog, id);
    UpdateHintLine(dialog, kHistogramDialog, nullptr);
    ShowCastRemovalValue(dialog);
    SetTimer(dialog, id, 250, nullptr);
  } else if (id == kHistogramAltTimer) {
    OnAltTimer(dialog);
  } else if (id == kHistogramRenderTimer) {
    OnRenderTimer(dialog);
  }
}

bool Meets(HWND dialog, const RECT& paint, int id) {
  RECT rect = {}, meet = {};
  GetWindowRect(GetDlgItem(dialog, id), &rect);
  // The control's screen rectangle is turned into client coordinates of the dialog, the system
  // that rcPaint uses. Passing two points converts both corners of the RECT.
  MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&rect), 2);
  return IntersectRect(&meet, &paint, &rect) != 0;
}

void OnHistogramPaint(HWND dialog) {
  PAINTSTRUCT paint;
  // BeginPaint and EndPaint serve here to fetch the invalid area and mark it as painted. The
  // drawing afterwards goes to the child controls themselves.
  BeginPaint(dialog, &paint);
  const RECT area = paint.rcPaint;
  EndPaint(dialog, &paint);
  const int controls[] = {kHistogramGreyRamp, kHistogramGraph, kInputRangeStrip, kOutputRangeStrip, kEndRangeStrip};
  for (int id : controls) {
    if (!Meets(dialog, area, id)) continue;
    // The control first gets its own pending paint out of the way, and the dialog then draws over
    // it. Validating the control at the end keeps a later WM_PAINT from wiping that drawing out.
    UpdateWindow(GetDlgItem(dialog, id));
    if (id == kHistogramGreyRamp) PaintGreyRamp(dialog);
    if (id == kHistogramGraph) PaintGraph(true);
    if (id == kInputRangeStrip) PaintInputStrip();
    if (id == kOutputRangeStrip) PaintOutputRangeStrip(gToneWorkingCopy);
    if (id == kEndRangeStrip) PaintEndRangeStrip(gToneWorkingCopy);
    ValidateRect(GetDlgItem(dialog, id), nullptr);
  }
}

RECT ItemRect(HWND dialog, int id) {
  RECT rect = {};
  GetWindowRect(GetDlgItem(dialog, id), &rect);
  MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&rect), 2);
  return rect;
}

// The strip keeps its left edge and its size; the zero width and height are ignored because of
// SWP_NOSIZE.
void MoveStripTo(HWND dialog, int strip, int top) {
  const RECT rect = ItemRect(dialog, strip);
  if (rect.top == top) return;
  SetWindowPos(GetDlgItem(dialog, strip), nullptr, rect.left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
}

// The input strip goes directly under the graph, the output strip directly above the grey ramp and
// the end strip directly under it. With the ramp's top at 200 and an output strip 12 high, that
// strip lands at 188.
void PlaceStrips(HWND dialog) {
  const RECT graph = ItemRect(dialog, kHistogramGraph);
  const RECT ramp = ItemRect(dialog, kHistogramGreyRamp);
  const RECT output = ItemRect(dialog, kOutputRangeStrip);
  MoveStripTo(dialog, kInputRangeStrip, graph.bottom);
  MoveStripTo(dialog, kOutputRangeStrip, ramp.top - (output.bottom - output.top));
  MoveStripTo(dialog, kEndRangeStrip, ramp.bottom);
}

void OnHistogramInit(HWND dialog) {
  FrameRecord* frame = Frame();
  gState.dialog = dialog;
  gState.dragging = gState.sliderGesture = false;
  gState.suppress = 0;
  gState.requestA = gState.requestB = false;
  gState.deadlineA = gState.deadlineB = 0;
  gState.altDown = false;
  SampleCurrentFixedPoint();
  // Both copies are taken before anything below can touch the frame: cancel is what Cancel
  // restores, and rendered is what the render timer compares with.
  if (frame) gState.cancel = gState.rendered = *frame;
  RestoreDialogPosition(dialog, kHistogramPositionSlot);
  char title[64] = {};
  LoadStringA(ToolResourceModule(), kHistogramTitleString, title, sizeof title);
  SetWindowTextA(dialog, title);
  LoadToneDisplaySettings();
  LoadToneWorkingCopy();
  // Without the cast row its controls are moved out of sight and the gaps closed. This comes
  // before PlaceStrips, which works from the positions the controls have by then.
  if (!CastRowShown()) {
    for (int id : kCastRow) HideByOffscreen(GetDlgItem(dialog, id), dialog, false);
    CloseGapAtItem(dialog, kCastSlider);
    HideByOffscreen(GetDlgItem(dialog, kCastSeparator), dialog, false);
    CloseGapAtItem(dialog, kCastSeparator);
    FitDialogToChildren(dialog, false, false, 10);
  }
  gState.shiftBitmaps[0] = LoadBitmapResource(kNormalShiftBitmap);
  gState.shiftBitmaps[1] = LoadBitmapResource(kLogShiftBitmap);
  ShowShiftMode(dialog);
  // A disabled static control sends no clicks, so the shift mode cannot be toggled for such a
  // frame.
  if (frame && frame->bitsPerChannel == 1) EnableWindow(GetDlgItem(dialog, kShiftModeItem), FALSE);
  ShowInputLabels(dialog);
  // The slider has 51 positions for 0 to 100 percent, two percent to a step: 80 percent sits at
  // position 40, and an odd 75 at 37.
  SendDlgItemMessageA(dialog, kCastSlider, TBM_SETRANGE, TRUE, MAKELONG(0, 50));
  SendDlgItemMessageA(dialog, kCastSlider, TBM_SETPOS, TRUE, frame ? frame->castRemoval / 2 : 0);
  PrepareCastRemoval();
  PlaceStrips(dialog);
  CreateHistogramBitmaps(dialog);
  SetDialogButtonBitmaps(dialog, kHistogramDialog);
  ShowHistogramValues(dialog);
  AddDialogTooltips(kHistogramDialog, dialog);
  // The graph draws its markers over the strips' columns: its tip belongs to its rectangle.
  RemoveControlTooltip(dialog, kHistogramGraph);
  AddControlTooltip(kHistogramDialog, dialog, kHistogramGraph);
  // Passing kNoEdit drops a pending correction whatever field it belonged to, so the dialog starts
  // with none.
  ArmHistogramEditCorrection(false, kNoEdit);
  SaveParamSnapshot();
  SetTimer(dialog, kHistogramRenderTimer, 1000, nullptr);
  SetTimer(dialog, kHistogramAltTimer, 250, nullptr);
  SetTimer(dialog, kHistogramHintTimer, 250, nullptr);
  // The dialog decides the pointer over the strips.
  gState.stripClassCursor =
      reinterpret_cast<HCURSOR>(SetClassLongPtrA(GetDlgItem(dialog, kInputRangeStrip), GCLP_HCURSOR, 0));
}

// The child controls still exist during WM_DESTROY, so the last correction and the cursor can
// still reach them. The timers are stopped first, so that none fires during the teardown.
void OnHistogramDestroy(HWND dialog) {
  RemoveDialogTooltips(kHistogramDialog, dialog);
  RemoveControlTooltip(dialog, kHistogramGraph);
  KillTimer(dialog, kHistogramRenderTimer);
  KillTimer(dialog, kHistogramAltTimer);
  KillTimer(dialog, kHistogramHintTimer);
  FlushHistogramEditCorrection(dialog);
  // The cursor belongs to the window class, not to this one strip, so the value saved at the start
  // must go back for other windows of that class.
  SetClassLongPtrA(GetDlgItem(dialog, kInputRangeStrip), GCLP_HCURSOR,
                   reinterpret_cast<LONG_PTR>(gState.stripClassCursor));
  // The static control has to let go of its bitmap before the loop below deletes it.
  SendDlgItemMessageA(dialog, kShiftModeItem, STM_SETIMAGE, IMAGE_BITMAP, 0);
  for (HBITMAP& bitmap : gState.shiftBitmaps) {
    if (bitmap) DeleteObject(bitmap);
    bitmap = nullptr;
  }
  DeleteHistogramBitmaps();
  gState.dialog = nullptr;
}

}  // namespace

LRESULT CALLBACK HistogramMsgFilterHook(int code, WPARAM wParam, LPARAM lParam) {
  // Hook rules require a negative code to be passed on untouched. Further down, returning 1
  // swallows the message and 0 lets the dialog's message loop handle it.
  if (code < 0) return CallNextHookEx(ToolDialogHook(), code, wParam, lParam);
  MSG* message = reinterpret_cast<MSG*>(lParam);
  HWND dialog = gState.dialog;
  if (code != MSGF_DIALOGBOX || !message || !dialog) return 0;
  if (gMainAccelerators[0] && TranslateAcceleratorA(dialog, static_cast<HACCEL>(gMainAccelerators[0]), message))
    return 1;
  if (message->message != WM_LBUTTONDOWN && message->message != WM_LBUTTONDBLCLK) return 0;
  if (GetParent(message->hwnd) != dialog) return 0;
  const int id = GetDlgCtrlID(message->hwnd);
  // The four channel buttons have consecutive ids, so the distance from kMasterButton is the
  // channel number: kMasterButton + 2 selects channel 2.
  if (id < kMasterButton || id > kMasterButton + 3) return 0;
  POINT at{static_cast<short>(LOWORD(message->lParam)), static_cast<short>(HIWORD(message->lParam))};
  ClientToScreen(message->hwnd, &at);
  RECT button = {};
  GetWindowRect(message->hwnd, &button);
  if (!PtInRect(&button, at)) return 0;
  // The master button of an RGB frame goes on to the dialog as a click.
  if (id == kMasterButton && Frame() && Frame()->colorMode == kColorModeRgb) return 0;
  SelectHistogramChannel(dialog, id - kMasterButton);
  return 1;
}

INT_PTR CALLBACK HistogramDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      OnHistogramInit(dialog);
      return TRUE;
    case WM_COMMAND:
      OnHistogramCommand(dialog, LOWORD(wParam), HIWORD(wParam));
      return FALSE;
    case WM_TIMER:
      OnHistogramTimer(dialog, wParam);
      return TRUE;
    case WM_HSCROLL:
      OnHistogramScroll(dialog, reinterpret_cast<HWND>(lParam), LOWORD(wParam));
      return TRUE;
    case WM_PAINT:
      OnHistogramPaint(dialog);
      return TRUE;
    case WM_SETCURSOR: {
      const bool set = gState.dragging ? SetCursorById(kHistogramDragCursor) : OnHistogramSetCursor(dialog);
      if (!set) return FALSE;
      // A dialog procedure's return value only says that the message was handled. The actual
      // answer to WM_SETCURSOR goes through DWLP_MSGRESULT; without it the default handling could
      // set another cursor.
      SetWindowLongPtrA(dialog, DWLP_MSGRESULT, TRUE);
      return TRUE;
    }
    case WM_LBUTTONDOWN:
      OnButtonDown(dialog, lParam);
      return TRUE;
    case WM_MOUSEMOVE:
      OnMouseMove(dialog, wParam, lParam);
      return TRUE;
    case WM_LBUTTONUP:
      OnButtonUp();
      return TRUE;
    case WM_WINDOWPOSCHANGED:
      StoreWindowPosition(dialog, kHistogramPositionSlot);
      return FALSE;
    case WM_NOTIFY:
      return OnTooltipNeedText(kHistogramDialog, dialog, reinterpret_cast<const NMHDR*>(lParam));
    case WM_DESTROY:
      OnHistogramDestroy(dialog);
      return FALSE;
    default:
      return FALSE;
  }
}

void RunHistogramDialog(HWND owner) {
  if (gToolDialogBusy) return;
  RebuildPreviewLattice();
  LiveRender();
  // The strips and the graph mark their hot spots in the same variable, so the value from before
  // the dialog is kept and put back once the modal run ends. The preview lattice lives just as
  // long.
  const uint16_t hovered = gHoveredGradationPoint;
  RunToolDialog(kHistogramDialog, owner, HistogramDialogProc, 0, HistogramMsgFilterHook);
  gHoveredGradationPoint = hovered;
  FreePreviewLattice();
}
