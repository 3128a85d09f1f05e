/*
 * Converts tone values to screen pixels and back for the gradation points, and edits a ToneBlock
 * while the mouse drags one of them. MakeGradationPlot must set the scales first;
 * HitGradationPoint then picks a point, StartGradationDrag records where the points stood, and
 * MoveGradationDrag measures each move from that record. Pixels stand for evaluated points, with
 * contrast, brightness and mid-tone shift applied, so a new position passes through
 * InvertGradationPoint before it is stored as a raw value.
 */
#include "tone/gradation_point_drag.h"

#include <algorithm>
#include <cstdlib>

namespace {

constexpr int kHitHalf = 3;
constexpr int kPlotInset = 3;
constexpr int32_t kScale = 256000;
constexpr int kGapBefore = 6;   // px to the point before
constexpr int kGapAfter = 4;    // px to the point after
constexpr int kLastPoint = kGradationPoints - 1;

// Truncates, so a trip to pixels and back can lose a level: at width 300 the scale is 853, value
// 128 gives 150 px, and Value(150, 853) gives 127.
int32_t Pixels(int32_t value, int32_t scale) { return value * 1000 / scale; }
int32_t RoundedPixels(int32_t value, int32_t scale) {
  return static_cast<int32_t>(static_cast<int64_t>(value) * 1000 / static_cast<double>(scale) + 0.5);
}
int32_t Value(int32_t pixels, int32_t scale) { return pixels * scale / 1000; }

// The y passed in is 0 because the evaluated x does not depend on it: it is the raw x plus the
// mid-tone shift of point p.
int32_t EvaluatedX(int p, uint16_t x, const ToneBlock& block) {
  int16_t xOut;
  EvaluateGradationPoint(static_cast<int16_t>(p), 0, x, block, &xOut);
  return xOut;
}

// Adding 500 rounds to the nearest level: 150 px at scale 853 gives 128, not 127. A negative raw x
// becomes 0, since the cast to uint16_t would turn it into a large value.
uint16_t RawXAtPixel(int p, int32_t pixel, const GradationPlot& plot, const ToneBlock& block) {
  int16_t raw;
  InvertGradationPoint(static_cast<int16_t>(p), 0, (pixel * plot.sx + 500) / 1000, block, &raw);
  return static_cast<uint16_t>(std::max<int>(raw, 0));
}

uint16_t ClampLevel(int32_t v) { return static_cast<uint16_t>(std::min(std::max(v, 0), 256)); }

// The vertical offset of the mouse from the start, limited to the plot.
int32_t NewPy(const GradationDrag& drag, WinPoint mouse, bool rgbDisplay) {
  // Output grows upward in the RGB display and downward in the CMY one, so the sign flips: an RGB
  // drag from y 200 to y 180 adds 20 px.
  const int32_t moved = rgbDisplay ? drag.start.y - mouse.y : mouse.y - drag.start.y;
  return std::min(std::max(drag.py0 + moved, 0), drag.plot.height);
}

// The free points between the dragged point and its nearest active neighbours,
// moved in proportion to the dragged point's move and kept apart in pixels.
void SpreadFreePoints(const GradationDrag& drag, const uint8_t active[kGradationPoints], ToneBlock* block) {
  const int p = drag.point;
  const uint16_t* o = drag.startXs;
  uint16_t* x = block->gradationX;
  // Points 0 and 6 serve as anchors even when they are not marked active.
  int low = 0, high = kLastPoint;
  for (int i = p - 1; i > 0; --i)
    if (active[i]) {
      low = i;
      break;
    }
  for (int i = p + 1; i < kLastPoint; ++i)
    if (active[i]) {
      high = i;
      break;
    }
  if (o[p] != o[low]) {
    // The ratio is applied to the x values of the drag's start, so rounding does not build up over
    // many moves. With start values 0, 40 and 80, dragging the last to 100 gives 1.25 and puts the
    // middle one at 50.
    const double f = (x[p] - x[low]) / static_cast<double>(o[p] - o[low]);
    // Runs upward because point i is held at least 6 px beyond point i - 1, which must already
    // have its new place.
    for (int i = low + 1; i < p; ++i) {
      x[i] = ClampLevel(static_cast<int32_t>(o[low] + (o[i] - o[low]) * f + 0.5));
      const int32_t before = RoundedPixels(EvaluatedX(i - 1, x[i - 1], *block), drag.plot.sx);
      const int32_t pixel = std::max(RoundedPixels(EvaluatedX(i, x[i], *block), drag.plot.sx), before + kGapBefore);
      x[i] = RawXAtPixel(i, pixel, drag.plot, *block);
    }
  }
  if (o[high] != o[p]) {
    const double f = (x[high] - x[p]) / static_cast<double>(o[high] - o[p]);
    // Runs downward from the anchor for the same reason: point i stays 4 px short of point i + 1,
    // which must be placed first.
    for (int i = high - 1; i > p; --i) {
      x[i] = ClampLevel(static_cast<int32_t>(o[high] - (o[high] - o[i]) * f + 0.5));
      const int32_t after = RoundedPixels(EvaluatedX(i + 1, x[i + 1], *block), drag.plot.sx);
      const int32_t pixel = std::min(RoundedPixels(EvaluatedX(i, x[i], *block), drag.plot.sx), after - kGapAfter);
      x[i] = RawXAtPixel(i, pixel, drag.plot, *block);
    }
  }
}

}  // namespace

bool MakeGradationPlot(const WinRect& graphWindow, GradationPlot* plot) {
  plot->plot = WinRect{graphWindow.left + kPlotInset, graphWindow.top + kPlotInset, graphWindow.right - kPlotInset,
                       graphWindow.bottom - kPlotInset};
  plot->width = plot->plot.right - plot->plot.left;
  plot->height = plot->plot.bottom - plot->plot.top;
  // Must precede the divisions; on false, sx and sy are not written.
  if (plot->width <= 0 || plot->height <= 0) return false;
  plot->sx = kScale / plot->width;
  plot->sy = kScale / plot->height;
  return true;
}

WinPoint GradationPointOnPlot(const GradationPlot& plot, const ToneBlock& block, int p, bool rgbDisplay) {
  int16_t x;
  const int16_t y = EvaluateGradationPoint(static_cast<int16_t>(p), static_cast<int16_t>(block.gradationY[p]),
                                           block.gradationX[p], block, &x);
  const int32_t dx = Pixels(x, plot.sx), dy = Pixels(y, plot.sy);
  if (rgbDisplay) return WinPoint{plot.plot.left + dx, plot.plot.bottom - dy};
  return WinPoint{plot.plot.right - dx, plot.plot.top + dy};
}

int HitGradationPoint(const GradationPlot& plot, const ToneBlock& block, bool rgbDisplay, WinPoint cursor) {
  // Where squares overlap, the lowest index wins. Inactive points can be hit too.
  for (int p = 0; p < kGradationPoints; ++p) {
    const WinPoint at = GradationPointOnPlot(plot, block, p, rgbDisplay);
    if (std::abs(cursor.x - at.x) <= kHitHalf && std::abs(cursor.y - at.y) <= kHitHalf) return p;
  }
  return -1;
}

void StartGradationDrag(GradationDrag* drag, const GradationPlot& plot, int p, WinPoint mouse, const ToneBlock& block) {
  drag->start = drag->last = mouse;
  drag->plot = plot;
  drag->point = p;
  drag->startX = block.gradationX[p];
  std::copy(block.gradationX, block.gradationX + kGradationPoints, drag->startXs);
  int16_t x;
  const int16_t y = EvaluateGradationPoint(static_cast<int16_t>(p), static_cast<int16_t>(block.gradationY[p]),
                                           block.gradationX[p], block, &x);
  // px0 and py0 are distances from the display's origin edges, not screen positions, so they serve
  // both displays.
  drag->py0 = Pixels(y, plot.sy);
  drag->px0 = Pixels(x, plot.sx);
}

bool MoveGradationDrag(GradationDrag* drag, WinPoint mouse, bool rgbDisplay, DragModifiers keys,
                       const uint8_t active[kGradationPoints], ToneBlock* block) {
  const int p = drag->point;
  const GradationPlot& plot = drag->plot;
  if (p == 0 || p == kLastPoint) {
    // End points move only vertically.
    if (mouse.x == drag->last.x && mouse.y == drag->last.y) return false;
    int16_t x;
    const int16_t y = InvertGradationPoint(static_cast<int16_t>(p), static_cast<int16_t>(Value(NewPy(*drag, mouse, rgbDisplay), plot.sy)),
                                           block->gradationX[p], *block, &x);
    // The inverse can leave 0..256: with brightness 20, an evaluated 10 at an end point gives raw
    // -10, stored as 0.
    block->gradationY[p] = ClampLevel(y);
    drag->last = mouse;
    return true;
  }
  // The bounds come from the direct neighbours, active or not. If the two bounds cross, low wins
  // in the clamp below.
  const int32_t high = Pixels(EvaluatedX(p + 1, block->gradationX[p + 1], *block), plot.sx) - kGapAfter;
  const int32_t low = Pixels(EvaluatedX(p - 1, block->gradationX[p - 1], *block), plot.sx) + kGapBefore;
  // Done before the comparison, so a purely horizontal move with Shift held counts as no move.
  if (keys.shift) mouse.x = drag->last.x;
  if (mouse.x == drag->last.x && mouse.y == drag->last.y) return false;
  const int32_t py = NewPy(*drag, mouse, rgbDisplay);
  int32_t px = drag->px0 + (rgbDisplay ? mouse.x - drag->start.x : drag->start.x - mouse.x);
  px = std::max(std::min(px, high), low);
  if (keys.alt) px = drag->px0;
  int16_t x;
  const int16_t y = InvertGradationPoint(static_cast<int16_t>(p), static_cast<int16_t>(Value(py, plot.sy)),
                                         Value(px, plot.sx), *block, &x);
  block->gradationY[p] = ClampLevel(y);
  // Alt wins over Shift and puts back the exact start x, because the pixel round trip could shift
  // it by a level. Shift alone leaves the current x in place.
  if (keys.alt)
    block->gradationX[p] = drag->startX;
  else if (!keys.shift)
    block->gradationX[p] = static_cast<uint16_t>(std::min(std::max<int>(x, 0), 255));
  SpreadFreePoints(*drag, active, block);
  drag->last = mouse;
  return true;
}
