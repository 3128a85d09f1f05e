/*
 * Converts the marked points between scan-area inches and preview pixels, and places a new point
 * on the brightest or darkest spot of the frame. Both directions use the same shown area and the
 * same turned image size, so they undo each other up to pixel rounding. Pixel positions hold for
 * one view only and need MarkedPointsToPreview again after a zoom, turn or resize.
 */
#include "ui/marked_points.h"

#include <utility>

#include "foundation/round.h"
#include "foundation/system.h"
#include "frames/orientation/preview_orientation.h"
#include "session/preview_store.h"
#include "state/data_source_state.h"
#include "tone/fixed_pipette_window.h"
#include "ui/brightness_extremes.h"
#include "ui/shell/frame_region_refresh.h"
#include "ui/shell/preview_geometry.h"

namespace {

// The preview image's size: the control's client size, turned with the image.
void PreviewImageSize(double* width, double* height) {
  *width = gPreviewClientRect.right - gPreviewClientRect.left;
  *height = gPreviewClientRect.bottom - gPreviewClientRect.top;
  // A 600 by 400 client area counts as 400 by 600 when the orientation swaps the axes.
  if (OrientationSwapAxes()) std::swap(*width, *height);
}

// What the preview shows, in inches.
DRect ShownArea() {
  return gPreviewZoomed ? gZoomBox : DRect{0.0, 0.0, gScanAreaInches.width, gScanAreaInches.height};
}

// An index that is neither a valid slot nor kAllMarkedPoints matches nothing, and no point
// changes.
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
  // An empty area would divide by zero, so the points keep their old pixels.
  if (area.width <= 0.0 || area.height <= 0.0) return;
  ForPoints(index, [&](MarkedPoint& p) {
    // With an area starting at 2 inches, 4 inches wide, on a 400 pixel image, x = 3 gives (3 - 2)
    // / 4 * 400 = 100. MarkedPointsFromPreview turns 100 back into 100 * 4 / 400 + 2 = 3.
    p.px = TruncRound((p.x - area.x) / area.width * width);
    p.py = TruncRound((p.y - area.y) / area.height * height);
  });
}

void MarkedPointsFromPreview(uint16_t index) {
  double width, height;
  PreviewImageSize(&width, &height);
  // This direction divides by the image size, so that is what must not be zero here.
  if (width <= 0.0 || height <= 0.0) return;
  const DRect area = ShownArea();
  ForPoints(index, [&](MarkedPoint& p) {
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
  if (!FindBrightnessExtreme(gPreviewDib, WinRect{frame.left, frame.top, frame.right, frame.bottom}, brightest, &at))
    return;
  MarkedPoint& point = gMarkedPoints[slot];
  // The slot is claimed only after the search succeeded; a failed search returns silently and
  // leaves it free.
  point.set = true;
  point.px = at.x;
  point.py = at.y;
  // Reads px and py, so it has to follow their assignment.
  MarkedPointsFromPreview(static_cast<uint16_t>(slot));
  UpdateFixedPipetteWindow();
}
