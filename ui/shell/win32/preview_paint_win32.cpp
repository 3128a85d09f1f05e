/*
 * Draws the stored preview bitmap into the main dialog's preview control and converts screen
 * points to that dialog.
 */
#include <windows.h>

#include "foundation/win32/global_dib_draw_win32.h"
#include "session/preview_store.h"
#include "state/data_source_state.h"
#include "ui/shell/preview_paint_platform.h"

namespace {

constexpr int kPreviewControl = 1047;

HWND MainDialog() { return static_cast<HWND>(gMainDialog); }

}  // namespace

void PaintMainPreviewImage() {
  if (MainDialog() && gPreviewDib) DrawGlobalDibRows(gPreviewDib, MainDialog(), kPreviewControl, nullptr, 0, 0, true);
}

void RepaintMainPreview() {
  if (!MainDialog()) return;
  HWND control = GetDlgItem(MainDialog(), kPreviewControl);
  // Nothing is erased, so the old picture stays until it is painted over; UpdateWindow then paints
  // without waiting for the message queue.
  InvalidateRect(control, nullptr, FALSE);
  UpdateWindow(control);
}

WinPoint ScreenToMainDialog(WinPoint screen) {
  POINT p{screen.x, screen.y};
  if (MainDialog()) ScreenToClient(MainDialog(), &p);
  return WinPoint{p.x, p.y};
}
