/*
 * Picks an opening position by trying a grid of candidate places. A default place that is inside
 * the work area and uncovered wins at once. Otherwise left and top edges taken from the default,
 * the work area and the shown windows are paired, clamped into the work area and ranked: least
 * covered area first, then the distance to the main window, then the shift from the default. The
 * size is kept throughout.
 */
#include "ui/shell/free_place.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <limits>

namespace {

// A little air between windows that stand side by side.
constexpr int32_t kGap = 4;

int32_t Width(const UiRect& r) { return r.right - r.left; }
int32_t Height(const UiRect& r) { return r.bottom - r.top; }
bool IsEmpty(const UiRect& r) { return Width(r) <= 0 || Height(r) <= 0; }

UiRect At(const UiRect& r, int32_t x, int32_t y) { return UiRect{x, y, x + Width(r), y + Height(r)}; }

int64_t OverlapArea(const UiRect& a, const UiRect& b) {
  const int64_t w = std::min(a.right, b.right) - std::max(a.left, b.left);
  const int64_t h = std::min(a.bottom, b.bottom) - std::max(a.top, b.top);
  // Windows that merely share an edge have a width or height of 0 here and do not count as
  // overlapping.
  return w > 0 && h > 0 ? w * h : 0;
}

int64_t CoveredArea(const UiRect& r, const std::vector<UiRect>& shown) {
  int64_t sum = 0;
  // An area under two shown windows counts twice, so the sum is a weight rather than an exact
  // area; 0 still means free.
  for (const UiRect& s : shown) sum += OverlapArea(r, s);
  return sum;
}

bool Inside(const UiRect& r, const UiRect& work) {
  return r.left >= work.left && r.top >= work.top && r.right <= work.right && r.bottom <= work.bottom;
}

// The squared distance between two rectangles: 0 when they touch or overlap.
int64_t Distance(const UiRect& a, const UiRect& b) {
  // At most one of the two gaps is positive for proper rectangles. Windows 4 apart sideways and
  // level with each other give 16; the square is enough, as distances are only compared.
  const int64_t dx = std::max({0, b.left - a.right, a.left - b.right});
  const int64_t dy = std::max({0, b.top - a.bottom, a.top - b.bottom});
  return dx * dx + dy * dy;
}

// The left (or top) edges a window of the given extent can take: its
// default, the work area's edges and beside every shown window.
std::vector<int32_t> Edges(int32_t atDefault, int32_t extent, int32_t low, int32_t high,
                           const std::vector<UiRect>& shown, bool horizontal) {
  // For an extent of 50 and a shown window from 200 to 300, the loop adds 304 (after it), 146
  // (before it) and 200 (aligned with it).
  std::vector<int32_t> edges = {atDefault, low, high - extent};
  for (const UiRect& s : shown) {
    edges.push_back((horizontal ? s.right : s.bottom) + kGap);
    edges.push_back((horizontal ? s.left : s.top) - kGap - extent);
    edges.push_back(horizontal ? s.left : s.top);
  }
  return edges;
}

}  // namespace

UiRect FreePlaceFor(const UiRect& atDefault, const UiRect& mainWindow, const std::vector<UiRect>& shown,
                    const UiRect& work) {
  if (Inside(atDefault, work) && CoveredArea(atDefault, shown) == 0) return atDefault;
  // Without a main window the search stays near the default place instead.
  const UiRect anchor = IsEmpty(mainWindow) ? atDefault : mainWindow;
  const int32_t width = Width(atDefault), height = Height(atDefault);
  // Taller or wider than the work area: it starts at the work area's edge.
  const int32_t maxLeft = std::max(work.left, work.right - width), maxTop = std::max(work.top, work.bottom - height);
  // std::clamp needs a low bound no greater than the high one, which the maximum above ensures:
  // for a work area from 0 to 1000 and a width of 1200, maxLeft is 0, not -200.
  UiRect best = At(atDefault, std::clamp(atDefault.left, work.left, maxLeft),
                   std::clamp(atDefault.top, work.top, maxTop));
  int64_t bestCovered = std::numeric_limits<int64_t>::max(), bestDistance = 0, bestShift = 0;
  for (int32_t x : Edges(atDefault.left, width, work.left, work.right, shown, true)) {
    // With n shown windows each axis has 3 + 3n edges, so 10 windows mean 33 times 33, or 1089,
    // places.
    for (int32_t y : Edges(atDefault.top, height, work.top, work.bottom, shown, false)) {
      const UiRect place = At(atDefault, std::clamp(x, work.left, maxLeft), std::clamp(y, work.top, maxTop));
      const int64_t covered = CoveredArea(place, shown);
      const int64_t distance = Distance(place, anchor);
      const int64_t shift = std::abs(int64_t{place.left} - atDefault.left) + std::abs(int64_t{place.top} - atDefault.top);
      // The comparisons are strict, so on a full tie the earlier candidate stays and the order of
      // the edges decides.
      if (covered < bestCovered || (covered == bestCovered && (distance < bestDistance ||
                                                               (distance == bestDistance && shift < bestShift)))) {
        best = place;
        bestCovered = covered;
        bestDistance = distance;
        bestShift = shift;
      }
    }
  }
  return best;
}
