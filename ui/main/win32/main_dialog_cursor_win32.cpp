// The main dialog's cursor: with Shift over the extremes button its two
// halves, over the preview the tool mode's cursor or what the frames under it
// decide, at the border the system's sizing cursors.
#include "ui/main/win32/main_dialog_parts_win32.h"

#include "foundation/geometry.h"
#include "foundation/system.h"
#include "frames/frame_list.h"
#include "frames/orientation/preview_orientation.h"
#include "ui/main/brightness_extremes.h"
#include "ui/main/frame_mouse_edit.h"
#include "session/preview_store.h"
#include "ui/main/main_commands.h"
#include "ui/main/preview_cursor.h"
#include "ui/main/preview_pipette.h"
#include "ui/shell/win32/preview_window_win32.h"

using namespace main_dialog;

namespace {

// What the cursor over the preview shows: the tool mode's cursor, else the frames decide.
PreviewPointer PointerAt(POINT at) {
  PreviewPointer p{};
  p.shift = IsKeyDown(kVirtualKeyShift);
  p.flipV = OrientationFlipY() != 0;
  p.swapAxes = OrientationSwapAxes() != 0;
  const FrameListNode* head = FrameListHead();
  if (!head) return p;
  RECT current = FramePreviewRect(head->frame);
  p.inCurrentFrame = PtInRect(&current, at) != 0;
  RECT zone = current;
  InflateRect(&zone, kBorderZone, kBorderZone);
  if (PtInRect(&zone, at)) p.edge = CurrentFrameHandleAt(WinPoint{at.x, at.y});
  if (!gPreviewZoomed)
    for (const FrameListNode* node = head->next; node && !p.onOtherFrame; node = node->next) {
      RECT other = FramePreviewRect(node->frame);
      p.onOtherFrame = PtInRect(&other, at) != 0;
    }
  return p;
}

// In the curve-point pick only the dialog itself or a plain static text
// under the cursor takes the extremes button's cursor.
bool TakesSpecialCursor(HWND dialog, POINT at) {
  if (gPreviewToolMode != kPipetteToolMode) return true;
  HWND under = WindowFromPoint(at);
  if (under == dialog) return true;
  char name[16] = {};
  GetClassNameA(under, name, sizeof name);
  return lstrcmpiA(name, "Static") == 0 && !(GetWindowLongA(under, GWL_STYLE) & SS_NOTIFY);
}

// Over the extremes button with Shift: its upper half offers the brightest
// point, its lower half the darkest, which a click then fixes.
bool SetExtremesButtonCursor(HWND dialog, POINT at) {
  RECT button;
  if (!IsKeyDown(kVirtualKeyShift) || !GetWindowRect(GetDlgItem(dialog, kCommandBrightnessExtremes), &button) ||
      !PtInRect(&button, at))
    return false;
  gSpecialCursorId = BrightestAtCursor(WinRect{button.left, button.top, button.right, button.bottom}, at.y)
                         ? kCursorBrightestPoint
                         : kCursorDarkestPoint;
  return TakesSpecialCursor(dialog, at) && SetCursorById(gSpecialCursorId);
}

}  // namespace

namespace main_dialog {

BOOL MainDialogSetCursor(HWND dialog) {
  if (GetActiveWindow() != dialog) return FALSE;
  const WinPoint cursor = CursorScreenPosition();
  POINT at = {cursor.x, cursor.y};
  if (SetExtremesButtonCursor(dialog, at)) {
    SetWindowLongPtrA(dialog, DWLP_MSGRESULT, TRUE);
    return TRUE;
  }
  HWND control = PreviewControl(dialog);
  POINT inControl = at;
  ScreenToClient(control, &inControl);
  RECT client;
  GetClientRect(control, &client);
  if (PtInRect(&client, inControl)) {
    const PreviewCursor chosen = ChoosePreviewCursor(gPreviewToolMode, PointerAt(inControl));
    if (chosen.hover != 0) gPreviewHoverTarget = chosen.hover;
    if (chosen.cursorId != 0 && SetCursorById(chosen.cursorId)) {
      SetWindowLongPtrA(dialog, DWLP_MSGRESULT, TRUE);
      return TRUE;
    }
  }
  // The system's sizing cursors at the border; the arrow elsewhere.
  RECT window;
  GetWindowRect(dialog, &window);
  InflateRect(&window, -kBorderZone, -kBorderZone);
  if (PtInRect(&window, at)) SetCursor(LoadCursorA(nullptr, MAKEINTRESOURCEA(32512)));
  return FALSE;
}

}  // namespace main_dialog
