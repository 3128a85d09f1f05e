// The outline of a mask as the user draws it: a growing list of points, and
// the rules by which a lasso and a polygon take points and close.
#pragma once

#include <cstdint>
#include <vector>

#include "foundation/geometry.h"

// Points closer than this (in both directions) count as the same place.
constexpr int32_t kMaskPointTolerance = 2;

// The points in order; room grows by 100 points at a time.
struct MaskPointList {
  std::vector<WinPoint> points;
};
void AddTrackPoint(MaskPointList* list, WinPoint point);

// (x, y) lies within tolerance of (x0, y0) in both directions.
bool IsNearStartPoint(int32_t x0, int32_t y0, int32_t x, int32_t y, int32_t tolerance);
// The point moved into the reference rectangle (right and bottom exclusive).
WinPoint ClampToReference(WinPoint point, const WinRect& reference);

// Lasso: the start point, clamped.
void StartLasso(MaskPointList* list, WinPoint cursor, const WinRect& reference);
// The cursor as the lasso's next point: ignored near the last point taken,
// else clamped and taken when it differs from it. True when taken.
bool AddLassoPoint(MaskPointList* list, WinPoint cursor, const WinRect& reference);
// On release: the start point again closes the outline.
void CloseOutline(MaskPointList* list);

// Polygon: a vertex set at the point. Near the start vertex or the previous
// one it closes the polygon (the start point appended) and true is returned.
bool AddPolygonVertex(MaskPointList* list, WinPoint point);
