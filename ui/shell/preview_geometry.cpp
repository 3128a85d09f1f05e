/*
 * Converts rectangles between scan-area inches and preview pixels, in both directions and for both
 * zoom states. ToPreview and ToInches do the scaling in the image's axes, and MapPacked adds or
 * removes the orientation around them. All of it reads the shared client rectangle, extents, zoom
 * box and zoom flag, so these must be up to date before a call. Pixel results are 16-bit integers,
 * so a round trip can lose fractions of a pixel.
 */
#include "ui/shell/preview_geometry.h"

#include <utility>

#include "foundation/round.h"
#include "foundation/orientation_maps.h"
#include "frames/orientation/preview_orientation.h"
#include "session/preview_store.h"

WinRect gPreviewClientRect = {};
double gPreviewExtentWidth = 0.0;
double gPreviewExtentHeight = 0.0;
DRect gZoomBox = {};

namespace {

int16_t Round16(double v) { return static_cast<int16_t>(TruncRound(v)); }

// The preview's size in the image's axes.
void PreviewSize(const Rect16* area, double* width, double* height) {
  if (area) {
    *width = Rect16Width(*area);
    *height = Rect16Height(*area);
  } else {
    *width = RectWidth(gPreviewClientRect);
    *height = RectHeight(gPreviewClientRect);
  }
  // The control's size is in turned axes, the scaling works in the image's.
  if (OrientationSwapAxes()) std::swap(*width, *height);
}

// The divisors must not be zero: the zoom box's sides while zoomed, the preview extents otherwise.
Rect16 ToPreview(double x, double y, double width, double height, double W, double H, bool zoomed) {
  Rect16 r;
  if (zoomed) {
    r.top = Round16((y - gZoomBox.y) * H / gZoomBox.height);
    r.left = Round16((x - gZoomBox.x) * W / gZoomBox.width);
    r.bottom = Round16(height / gZoomBox.height * H + r.top);
    r.right = Round16(width / gZoomBox.width * W + r.left);
  } else {
    r.top = Round16(H * y / gPreviewExtentHeight);
    r.left = Round16(W * x / gPreviewExtentWidth);
    r.bottom = Round16(H * height / gPreviewExtentHeight + r.top);
    // The size is added to the rounded origin, so the pixel width does not depend on where the
    // frame stands. With W 400 and an extent of 8.5, x 1 gives left 47, and width 2 gives 94.12 +
    // 47, so right 141.
    r.right = Round16(W * width / gPreviewExtentWidth + r.left);
  }
  return r;
}

// Through the orientation with the bounds in the image's axes.
Rect16 MapPacked(Rect16 r, double W, double H, bool toPreview) {
  // PixelRect starts with left, SetRect16 takes top first; the order of the corners changes on the
  // way in and out.
  PixelRect p{r.left, r.top, r.right, r.bottom};
  const PixelRect bounds{0, 0, static_cast<int32_t>(W), static_cast<int32_t>(H)};
  if (toPreview)
    MapRectToPreview(&p, &bounds, OrientationFlipX(), OrientationFlipY(), OrientationSwapAxes());
  else
    MapRectFromPreview(&p, &bounds, OrientationFlipX(), OrientationFlipY(), OrientationSwapAxes());
  SetRect16(&r, static_cast<int16_t>(p.top), static_cast<int16_t>(p.left), static_cast<int16_t>(p.bottom),
            static_cast<int16_t>(p.right));
  return r;
}

// Preview pixels (image axes) into x, y, width, height in inches.
double* ToInches(double out[4], const Rect16& rect, double W, double H, bool zoomed) {
  const double extentW = zoomed ? gZoomBox.width : gPreviewExtentWidth;
  const double extentH = zoomed ? gZoomBox.height : gPreviewExtentHeight;
  // The zoom box's origin shifts positions but not sizes, so out[2] and out[3] go without it.
  out[0] = rect.left * extentW / W + (zoomed ? gZoomBox.x : 0.0);
  out[1] = rect.top * extentH / H + (zoomed ? gZoomBox.y : 0.0);
  out[2] = Rect16Width(rect) * extentW / W;
  out[3] = Rect16Height(rect) * extentH / H;
  return out;
}

}  // namespace

Rect16 FrameToPreviewPacked(double x, double y, double width, double height) {
  return ToPreview(x, y, width, height, RectWidth(gPreviewClientRect), RectHeight(gPreviewClientRect), gPreviewZoomed);
}

Rect16 FrameToPreviewRect(double x, double y, double width, double height, bool orient, const Rect16* area) {
  double W, H;
  PreviewSize(area, &W, &H);
  const Rect16 r = ToPreview(x, y, width, height, W, H, gPreviewZoomed);
  return orient ? MapPacked(r, W, H, true) : r;
}

double* PreviewRectToFrame(double out[4], Rect16 rect, bool orient) {
  double W, H;
  PreviewSize(nullptr, &W, &H);
  // The orientation is undone before the scaling, the reverse of FrameToPreviewRect, because W and
  // H are in the image's axes.
  if (orient) rect = MapPacked(rect, W, H, false);
  return ToInches(out, rect, W, H, gPreviewZoomed);
}

namespace {

// A preview rectangle through scan-area inches from one zoom state to the
// other; unchanged while the preview is not zoomed.
WinRect MapAcrossZoom(const WinRect& rect, bool fromZoomed) {
  if (!gPreviewZoomed) return rect;
  double W, H;
  PreviewSize(nullptr, &W, &H);
  Rect16 packed;
  RectToRect16(rect, &packed);
  double inches[4];
  // The two calls take opposite zoom states. With a control 400 wide, an extent of 8 and a zoom
  // box at 2 that is 4 wide, zoomed pixel 100 is 3 inches and lands on unzoomed pixel 150.
  ToInches(inches, packed, W, H, fromZoomed);
  const Rect16 r = ToPreview(inches[0], inches[1], inches[2], inches[3], W, H, !fromZoomed);
  return WinRect{r.left, r.top, r.right, r.bottom};
}

}  // namespace

WinRect MapRectToFrame(const WinRect& rect) { return MapAcrossZoom(rect, true); }

WinRect UnzoomedRectToZoomed(const WinRect& rect) { return MapAcrossZoom(rect, false); }

bool IsSmallFrameInPreview(const DRect* frame) {
  if (!gPrescanStore || gPreviewZoomed) return false;
  if (!frame) return IsSmallPreviewArea(RectWidth(gPreviewClientRect), RectHeight(gPreviewClientRect));
  // The orientation is left out, as a turn or flip would not change the area.
  const Rect16 r = FrameToPreviewRect(frame->x, frame->y, frame->width, frame->height, false, nullptr);
  return IsSmallPreviewArea(Rect16Width(r), Rect16Height(r));
}
