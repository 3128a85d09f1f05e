/*
 * Converts rectangles and points between the image and its preview by mirroring and by quarter
 * turns within given bounds. Right and bottom are exclusive edges, so a width is simply right
 * minus left. The two rectangle maps run the same steps in opposite order, and the point maps go
 * through them with a rectangle of one pixel. Results are not clipped to the bounds.
 */
#include "foundation/orientation_maps.h"

namespace {

int32_t Width(const PixelRect& r) { return r.right - r.left; }
int32_t Height(const PixelRect& r) { return r.bottom - r.top; }

// In bounds from 0 to 100, a span from 10 to 30 becomes 70 to 90. Applying it twice gives the old
// span back.
void FlipX(PixelRect* r, const PixelRect& b) {
  const int32_t w = Width(*r);
  r->left = b.left + b.right - r->right;
  r->right = r->left + w;
}

void FlipY(PixelRect* r, const PixelRect& b) {
  const int32_t h = Height(*r);
  r->top = b.top + b.bottom - r->bottom;
  r->bottom = r->top + h;
}

// Clockwise: the image's bottom edge becomes the preview's left edge.
void TurnClockwise(PixelRect* r, const PixelRect& b) {
  // In bounds {0, 0, 100, 50}, the rectangle {10, 5, 30, 15} becomes {35, 10, 45, 30}: left is 50
  // - 15, top is 10, and width and height change places.
  const int32_t w = Width(*r);
  const int32_t h = Height(*r);
  const int32_t left = b.left + b.bottom - r->bottom;
  const int32_t top = b.top + (r->left - b.left);
  *r = PixelRect{left, top, left + h, top + w};
}

// The inverse works in the turned bounds.
void TurnCounterClockwise(PixelRect* r, const PixelRect& b) {
  PixelRect turned = b;
  SwapRectExtent(&turned);
  const int32_t w = Width(*r);
  const int32_t h = Height(*r);
  // With the turned bounds {0, 0, 50, 100}, {35, 10, 45, 30} goes back to {10, 5, 30, 15}: left is
  // 10 and top is 50 - 45.
  const int32_t left = turned.left + (r->top - turned.top);
  const int32_t top = turned.top + turned.right - r->right;
  *r = PixelRect{left, top, left + h, top + w};
}

// A pixel has to be mirrored as an area: x = 0 in a width of 100 then lands on 99, the last
// column, and not on 100, which lies outside.
PixelRect UnitRectAt(const PixelPoint& p) { return PixelRect{p.x, p.y, p.x + 1, p.y + 1}; }

}  // namespace

void SwapRectExtent(PixelRect* r) {
  // Both extents are taken before an edge is written, because the new right edge would spoil the
  // width.
  const int32_t w = Width(*r);
  const int32_t h = Height(*r);
  r->right = r->left + h;
  r->bottom = r->top + w;
}

void MapRectToPreview(PixelRect* r, const PixelRect* bounds, uint8_t flipX, uint8_t flipY, uint8_t quarterTurn) {
  // The flips come before the turn because they work in the image's axes, in which the bounds are
  // given.
  if (flipX) FlipX(r, *bounds);
  if (flipY) FlipY(r, *bounds);
  if (quarterTurn) TurnClockwise(r, *bounds);
}

void MapRectFromPreview(PixelRect* r, const PixelRect* bounds, uint8_t flipX, uint8_t flipY, uint8_t quarterTurn) {
  if (quarterTurn) TurnCounterClockwise(r, *bounds);
  if (flipY) FlipY(r, *bounds);
  if (flipX) FlipX(r, *bounds);
}

void MapPointToPreview(PixelPoint* p, const PixelRect* bounds, uint8_t flipX, uint8_t flipY, uint8_t quarterTurn) {
  PixelRect r = UnitRectAt(*p);
  MapRectToPreview(&r, bounds, flipX, flipY, quarterTurn);
  *p = PixelPoint{r.left, r.top};
}

void MapPointFromPreview(PixelPoint* p, const PixelRect* bounds, uint8_t flipX, uint8_t flipY, uint8_t quarterTurn) {
  PixelRect r = UnitRectAt(*p);
  MapRectFromPreview(&r, bounds, flipX, flipY, quarterTurn);
  *p = PixelPoint{r.left, r.top};
}
