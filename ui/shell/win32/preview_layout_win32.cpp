/*
 * Rebuilds the main preview from stored data in two attempts: a bitmap at the control's size,
 * then, only while zoomed, a cut around the current frame.
 */
#include "ui/shell/win32/preview_layout_win32.h"

#include <windows.h>

#include <utility>

#include "frames/orientation/preview_orientation.h"
#include "records/frame_record.h"
#include "session/preview_store.h"
#include "state/data_source_state.h"

namespace {

constexpr int kPreviewControl = 1047;

DRect CurrentFrameRect() {
  const FrameRecord* f = gCurrentFrame;
  return f ? DRect{f->originX, f->originY, f->width, f->height} : DRect{};
}

}  // namespace

bool UpdatePreviewLayout() {
  if (gPreviewZoomed) gZoomHintState = 0;
  HWND control = gMainDialog ? GetDlgItem(static_cast<HWND>(gMainDialog), kPreviewControl) : nullptr;
  RECT client = {};
  if (!control || !GetClientRect(control, &client)) return false;
  FrameRecord& pass = gDataSourceState.frameStateArea.scratchFrame;
  LONG width = client.right, height = client.bottom;
  // A 300 x 200 control asks for a 200 x 300 bitmap when the axes are swapped.
  if (OrientationSwapAxes()) std::swap(width, height);
  if (MakePreviewBitmap(width, height, CurrentFrameRect(), &pass)) return true;
  if (!gPreviewZoomed) return false;
  uint8_t hint = 0;
  if (!LoadPreviewForBox(CurrentFrameRect(), client.right, client.bottom, &pass, &hint)) return false;
  // Stored only on success; a failed attempt leaves the 0 set above.
  gZoomHintState = hint;
  return true;
}
