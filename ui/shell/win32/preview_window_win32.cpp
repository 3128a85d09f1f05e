/*
 * Finds the preview control and clips a device context to its client rectangle while a tool draws.
 * PushPreviewClip and PopPreviewClip are a pair on the same device context, and the region
 * returned by the first must reach the second, which deletes it.
 */
#include "ui/shell/win32/preview_window_win32.h"

#include "foundation/memory.h"
#include "state/data_source_state.h"

namespace {

constexpr int kPreviewControl = 1047;

}  // namespace

HWND MainPreviewControl() {
  return gMainDialog ? GetDlgItem(static_cast<HWND>(gMainDialog), kPreviewControl) : nullptr;
}

void GetPreviewRectOnScreen(RECT* rect, bool inclusive) {
  *rect = RECT{0, 0, 0, 0};
  // Without the control the rectangle stays zero, or 1 by 1 when inclusive.
  if (HWND control = MainPreviewControl()) GetClientRect(control, rect);
  if (inclusive) {
    ++rect->right;
    ++rect->bottom;
  }
}

HRGN PushPreviewClip(bool inclusive, HDC dc) {
  HRGN saved = CreateRectRgn(0, 0, 0, 0);
  // Any result but 1 means no clip region was copied; the null kept instead makes PopPreviewClip
  // remove clipping altogether.
  if (saved && GetClipRgn(dc, saved) != 1) {
    DeleteObject(saved);
    saved = nullptr;
  }
  RECT preview;
  GetPreviewRectOnScreen(&preview, inclusive);
  IntersectClipRect(dc, preview.left, preview.top, preview.right, preview.bottom);
  return saved;
}

void PopPreviewClip(HRGN saved, HDC dc) {
  SelectClipRgn(dc, saved);
  // The device context works with a copy of the region, so this one can go.
  if (saved) DeleteObject(saved);
}

bool SetCursorById(uint16_t id) {
  // A program that holds the windows itself has the cursors in its own module.
  HINSTANCE module = static_cast<HINSTANCE>(GetModuleInstance());
  HCURSOR cursor = LoadCursorA(module ? module : GetModuleHandleA(nullptr), MAKEINTRESOURCEA(id));
  if (cursor) SetCursor(cursor);
  return cursor != nullptr;
}
