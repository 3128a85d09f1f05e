/*
 * Collects the points of a mask outline in drawing order. A lasso runs from StartLasso through
 * AddLassoPoint for each cursor position to CloseOutline, while a polygon grows and closes through
 * AddPolygonVertex alone.
 */
#include "frames/mask_points.h"

#include <algorithm>
#include <cstdlib>

namespace {

constexpr size_t kPointListStep = 100;

bool IsNear(WinPoint a, WinPoint b) { return IsNearStartPoint(a.x, a.y, b.x, b.y, kMaskPointTolerance); }

}  // namespace

void AddTrackPoint(MaskPointList* list, WinPoint point) {
  std::vector<WinPoint>& points = list->points;
  if (points.size() == points.capacity()) points.reserve(points.size() + kPointListStep);
  points.push_back(point);
}

bool IsNearStartPoint(int32_t x0, int32_t y0, int32_t x, int32_t y, int32_t tolerance) {
  return std::abs(x - x0) <= tolerance && std::abs(y - y0) <= tolerance;
}

WinPoint ClampToReference(WinPoint point, const WinRect& reference) {
  // Right and bottom are exclusive: a reference from 0 to 100 allows 99 at most. An empty one
  // gives its left and top.
  return WinPoint{std::max(reference.left, std::min(point.x, reference.right - 1)),
                  std::max(reference.top, std::min(point.y, reference.bottom - 1))};
}

void StartLasso(MaskPointList* list, WinPoint cursor, const WinRect& reference) {
  list->points.clear();
  AddTrackPoint(list, ClampToReference(cursor, reference));
}

bool AddLassoPoint(MaskPointList* list, WinPoint cursor, const WinRect& reference) {
  if (list->points.empty()) return false;
  const WinPoint last = list->points.back();
  if (IsNear(last, cursor)) return false;
  const WinPoint point = ClampToReference(cursor, reference);
  // The nearness test saw the raw cursor. With the last point at x 99 on the border, a cursor at
  // 110 is not near but clamps back to 99, and would be stored twice.
  if (PointsEqual(point.x, point.y, last.x, last.y)) return false;
  AddTrackPoint(list, point);
  return true;
}

void CloseOutline(MaskPointList* list) {
  if (!list->points.empty()) AddTrackPoint(list, list->points.front());
}

bool AddPolygonVertex(MaskPointList* list, WinPoint point) {
  const std::vector<WinPoint>& points = list->points;
  if (!points.empty() && (IsNear(points.front(), point) || IsNear(points.back(), point))) {
    CloseOutline(list);
    return true;
  }
  AddTrackPoint(list, point);
  return false;
}
