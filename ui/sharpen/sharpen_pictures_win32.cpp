// The sharpening dialog's pictures under the pointer: a press over the before or
// after picture picks the detail shown, a held button shows the picture before.
#include "ui/sharpen/sharpen_dialog_parts_win32.h"

#include <initializer_list>

#include "foundation/orientation_maps.h"
#include "frames/orientation/preview_orientation.h"
#include "sharpen/sharpen_zoom.h"

using namespace sharpen_dialog;

namespace {

// A point over a picture in the bitmap's axes: the preview orientation undone.
PixelPoint PicturePoint(int item, POINT client) {
  RECT r;
  GetWindowRect(GetDlgItem(gDialog.dialog, item), &r);
  MapWindowPoints(nullptr, gDialog.dialog, reinterpret_cast<POINT*>(&r), 2);
  PixelPoint p = {client.x - r.left, client.y - r.top};
  const PixelRect bounds = {0, 0, r.right - r.left, r.bottom - r.top};
  MapPointFromPreview(&p, &bounds, OrientationFlipX(), OrientationFlipY(), OrientationSwapAxes());
  return p;
}

}  // namespace

namespace sharpen_dialog {

// ---- mouse over the pictures ----

int PictureUnder(POINT client) {
  for (int item : {kAfterItem, kBeforeItem}) {
    RECT r;
    HWND picture = GetDlgItem(gDialog.dialog, item);
    if (!picture || !IsWindowVisible(picture)) continue;
    GetWindowRect(picture, &r);
    MapWindowPoints(nullptr, gDialog.dialog, reinterpret_cast<POINT*>(&r), 2);
    if (PtInRect(&r, client)) return item;
  }
  return 0;
}

void OnButtonDown(POINT client) {
  const int item = PictureUnder(client);
  const bool overAfter = item == kAfterItem && ShowsMask(Kind());
  if (!overAfter && item != kBeforeItem) return;
  if (ShiftDown()) {
    gDialog.panning = true;
    gDialog.panItem = item;
    gDialog.panFrom = PicturePoint(item, client);
    SetCapture(gDialog.dialog);
  } else if (overAfter) {
    gDialog.pressed = true;
    SetCapture(gDialog.dialog);
    RenderPictures(true, false);
  }
}

void OnMouseMove(POINT client) {
  if (!gDialog.panning) return;
  const PixelPoint at = PicturePoint(gDialog.panItem, client);
  if (at.x == gDialog.panFrom.x && at.y == gDialog.panFrom.y) return;
  ZoomPan(&gDialog.zoom, at.x - gDialog.panFrom.x, at.y - gDialog.panFrom.y);
  gDialog.panFrom = at;
  ShowZoom();
}

void OnButtonUp() {
  if (GetCapture() == gDialog.dialog) ReleaseCapture();
  gDialog.panning = false;
  if (gDialog.pressed) {
    gDialog.pressed = false;
    RenderPictures(true, false);
  }
}

}  // namespace sharpen_dialog
