/*
 * Saves and restores the main window's size as the size of its preview control plus the space to
 * the right of and below it. ApplyStoredDialogSize takes the values from LoadDialogSize, resizes
 * the control first and then fits the dialog around it.
 */
#include "ui/shell/win32/dialog_size_win32.h"

#include "ui/shell/win32/window_rects_win32.h"
#include "ui/shell/window_state_records.h"

namespace {

constexpr int kPreviewControl = 1047;

RECT ControlRectInScreen(HWND dialog) {
  RECT r{};
  GetWindowRect(GetDlgItem(dialog, kPreviewControl), &r);
  return r;
}

}  // namespace

bool LoadDialogSize(HWND dialog, SIZE* size, uint16_t* extraWidth, uint16_t* extraHeight, bool zoomed) {
  // The outputs get the current size and default extras first, so they are usable even when the
  // function returns false.
  const RECT control = ControlRectInScreen(dialog);
  size->cx = control.right - control.left;
  size->cy = control.bottom - control.top;
  *extraWidth = 16;
  *extraHeight = 24;
  DialogSizeRecord stored;
  if (!ReadDialogSizeRecord(&stored) || !StoredDialogSizeFits(stored, zoomed)) return false;
  size->cx = stored.previewWidth;
  size->cy = stored.previewHeight;
  *extraWidth = stored.extraWidth;
  *extraHeight = stored.extraHeight;
  return true;
}

void SaveDialogSize(HWND dialog) {
  const RECT control = ControlRectInScreen(dialog);
  RECT window;
  GetWindowRect(dialog, &window);
  // The extras run from the control's right and bottom edges to the dialog's outer edges, so they
  // include the window frame.
  WriteDialogSizeRecord(control.right - control.left, control.bottom - control.top,
                        static_cast<uint16_t>(window.right - control.right),
                        static_cast<uint16_t>(window.bottom - control.bottom));
}

void ApplyStoredDialogSize(HWND dialog, bool zoomed) {
  SIZE size;
  uint16_t extraWidth, extraHeight;
  if (!LoadDialogSize(dialog, &size, &extraWidth, &extraHeight, zoomed)) return;
  HWND control = GetDlgItem(dialog, kPreviewControl);
  RECT r = ControlRectInScreen(dialog);
  MapRectBetweenWindows(nullptr, dialog, &r);
  MoveWindow(control, r.left, r.top, size.cx, size.cy, FALSE);
  RECT window;
  GetWindowRect(dialog, &window);
  // Measured again because the dialog's size follows from the control's new edges: a right edge at
  // 500, an extra of 16 and a dialog starting at 100 give a width of 416.
  RECT controlInScreen = ControlRectInScreen(dialog);
  SetWindowPos(dialog, nullptr, 0, 0, controlInScreen.right + extraWidth - window.left,
               controlInScreen.bottom + extraHeight - window.top, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}
