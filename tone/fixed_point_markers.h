// The markers of the fixed measuring points on the preview: bitmaps 424-427
// for points 1-4.
#pragma once

#include <cstdint>

#include "tone/point_marker_set.h"

constexpr int16_t kFixedPointMarkerCount = 4;
extern const uint16_t kFixedPointMarkerIds[kFixedPointMarkerCount];

// A marker for each set point at its place in what the preview shows (the
// scan area, or the zoom box while zoomed); the others not shown.
void LoadFixedPointMarkers(PointMarkerSet& markers);
