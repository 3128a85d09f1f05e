/*
 * Keeps the fixed measuring points in two coordinate systems: inches on the scan area and pixels
 * of the preview image before it is turned. A press or a found extreme writes the pixels, after
 * which MarkedPointsFromPreview must run to derive the inches. MarkedPointsToPreview goes the
 * other way for the area now shown, whole or zoomed.
 */
#include "ui/main/marked_points.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "foundation/round.h"
#include "foundation/system.h"
#include "frames/orientation/preview_orientation.h"
#include "session/preview_store.h"
#include "state/data_source_state.h"
#include "foundation/orientation_maps.h"
#include "tone/fixed_pipette_window.h"
#include "tone/fixed_point_markers.h"
#include "ui/main/brightness_extremes.h"
#include "ui/main/dialog_shell.h"
#include "ui/main/frame_mouse_edit.h"
#include "ui/shell/frame_region_refresh.h"
#include "ui/shell/preview_geometry.h"

namespace {

// The preview image's size: the control's client size, turned with the image.
void PreviewImageSize(double* width, double* height) {
  *width = gPreviewClientRect.right - gPreviewClientRect.left;
  *height = gPreviewClientRect.bottom - gPreviewClientRect.top;
  if (OrientationSwapAxes()) std::swap(*width, *height);
}

// What the preview shows, in inches.
DRect ShownArea() {
  return gPreviewZoomed ? gZoomBox : DRect{0.0, 0.0, gScanAreaInches.width, gScanAreaInches.height};
}

constexpr int32_t kDragThreshold = 4;

// The preview control's point clamped into the control and mapped back
// through the orientation into the preview image's pixels.
void TakeControlPoint(MarkedPoint* point, WinPoint at) {
  const WinRect client{0, 0, RectWidth(gPreviewClientRect), RectHeight(gPreviewClientRect)};
  // A drag may end outside the control, so the point is held to the last pixel: in a control 400
  // wide, x = 450 becomes 399.
  PixelPoint p{std::min(std::max(at.x, client.left), client.right - 1),
               std::min(std::max(at.y, client.top), client.bottom - 1)};
  int32_t width = client.right, height = client.bottom;
  // The control is measured after turning and the image before it, so a 400 by 300 control with
  // swapped axes shows a 300 by 400 image.
  if (OrientationSwapAxes()) std::swap(width, height);
  const PixelRect image{0, 0, width, height};
  MapPointFromPreview(&p, &image, OrientationFlipX(), OrientationFlipY(), OrientationSwapAxes());
  point->px = p.x;
  point->py = p.y;
}

// The set point whose marker lies under the control point, or -1.
int MarkerAt(WinPoint at) {
  PointMarkerSet markers(kFixedPointMarkerIds, kFixedPointMarkerCount);
  LoadFixedPointMarkers(markers);
  for (int16_t i = 0; i < markers.count(); ++i) {
    WinRect r;
    // Right and bottom edges are exclusive, and where markers overlap the lowest index wins.
    if (markers.marker(i)->kind != 0 && markers.GetMarkerRect(i, true, nullptr, &r) && at.x >= r.left &&
        at.x < r.right && at.y >= r.top && at.y < r.bottom)
      return i;
  }
  return -1;
}

// The point is gone: the later ones move down one place, and the current
// point follows its own.
void DeleteMarkedPoint(int index) {
  // Deleting point 1 of four moves 2 and 3 down to 1 and 2 and empties the last place.
  for (int i = index; i + 1 < kMarkedPointCount; ++i) gMarkedPoints[i] = gMarkedPoints[i + 1];
  gMarkedPoints[kMarkedPointCount - 1] = MarkedPoint{};
  // With point 2 current and point 1 deleted, the selection drops to 1, which is the same point
  // after the move.
  if (index < CurrentFixedPoint()) SelectPreviousFixedPoint();
}

// The button is held on a marker: without 4 pixels of movement before its
// release the point goes; past them the marker follows the mouse and the
// point takes the place where it ends.
void DragOrDeleteMarkedPoint(int index, WinPoint press, FrameEditView& view) {
  while (IsKeyDown(kVirtualKeyLeftButton)) {
    const WinPoint at = view.ScreenToControl(CursorScreenPosition());
    // Either axis alone is enough: 4 pixels across starts the drag, 3 across and 3 down does not.
    if (std::abs(at.x - press.x) >= kDragThreshold || std::abs(at.y - press.y) >= kDragThreshold) {
      // Without a drawing context the press ends here, with the point neither moved nor deleted.
      if (!view.BeginOutlines()) return;
      const WinPoint size = view.FocusMarkerSize();
      // The marker is centred on the press. At size 15 and x = 100 it spans 93 to 108, and the
      // midpoint taken after the drag gives 100 again.
      const WinRect start{press.x - size.x / 2, press.y - size.y / 2, press.x - size.x / 2 + size.x,
                          press.y - size.y / 2 + size.y};
      const WinRect ended = DragPointMarker(press, start, view);
      view.EndOutlines();
      TakeControlPoint(&gMarkedPoints[index], WinPoint{(ended.left + ended.right) / 2, (ended.top + ended.bottom) / 2});
      MarkedPointsFromPreview(static_cast<uint16_t>(index));
      return;
    }
    SleepMs(10);
  }
  DeleteMarkedPoint(index);
}

template <typename Convert>
void ForPoints(uint16_t index, Convert convert) {
  for (int i = 0; i < kMarkedPointCount; ++i)
    if (index == kAllMarkedPoints || index == i) convert(gMarkedPoints[i]);
}

}  // namespace

void MarkedPointsToPreview(uint16_t index) {
  double width, height;
  PreviewImageSize(&width, &height);
  const DRect area = ShownArea();
  // An empty area would divide by zero, so the pixels keep their old values.
  if (area.width <= 0.0 || area.height <= 0.0) return;
  ForPoints(index, [&](MarkedPoint& p) {
    // With a zoom box starting at 2 inches and 4 wide on an 800-pixel image, 3 inches lands on
    // pixel 200; 1 inch gives -200, outside the image.
    p.px = TruncRound((p.x - area.x) / area.width * width);
    p.py = TruncRound((p.y - area.y) / area.height * height);
  });
}

void MarkedPointsFromPreview(uint16_t index) {
  double width, height;
  PreviewImageSize(&width, &height);
  if (width <= 0.0 || height <= 0.0) return;
  const DRect area = ShownArea();
  ForPoints(index, [&](MarkedPoint& p) {
    // The inverse of the step above: pixel 200 of 800 over 4 inches, plus the start at 2, gives 3
    // inches.
    p.x = p.px * area.width / width + area.x;
    p.y = p.py * area.height / height + area.y;
  });
}

int FirstFreeMarkedPoint() {
  for (int i = 0; i < kMarkedPointCount; ++i)
    if (!gMarkedPoints[i].set) return i;
  return -1;
}

void PlaceExtremeFixedPoint(bool brightest) {
  const int slot = FirstFreeMarkedPoint();
  if (!gPreviewDib || !gCurrentFrame || slot < 0) {
    PlayBeep(0);
    return;
  }
  const Rect16 frame = FrameImageRect(*gCurrentFrame);
  WinPoint at;
  // The slot is marked as set only after a pixel was found, so a failed search leaves it free.
  if (!FindBrightnessExtreme(gPreviewDib, WinRect{frame.left, frame.top, frame.right, frame.bottom}, brightest, &at))
    return;
  MarkedPoint& point = gMarkedPoints[slot];
  point.set = true;
  // The search ran on the image itself, so its result needs no mapping through the orientation.
  point.px = at.x;
  point.py = at.y;
  MarkedPointsFromPreview(static_cast<uint16_t>(slot));
  UpdateFixedPipetteWindow();
  RedrawMainPreview();
}

void PlaceFixedPoint(WinPoint press, FrameEditView& view) {
  if (!gPreviewDib) {
    PlayBeep(0);
    return;
  }
  const int marker = MarkerAt(press);
  // Markers are tested before a free slot is sought, so existing points can still be moved or
  // deleted when all four are set.
  if (marker >= 0) {
    DragOrDeleteMarkedPoint(marker, press, view);
  } else {
    const int slot = FirstFreeMarkedPoint();
    if (slot < 0) {
      PlayBeep(0);
      return;
    }
    MarkedPoint& point = gMarkedPoints[slot];
    point = MarkedPoint{};
    point.set = true;
    TakeControlPoint(&point, press);
    MarkedPointsFromPreview(static_cast<uint16_t>(slot));
  }
  view.RepaintPreview();
  UpdateFixedPipetteWindow();
}
