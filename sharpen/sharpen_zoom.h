// The zoom of the sharpening dialog's pictures: a factor 1 to 8 and the
// visible part of the picture's full rectangle, kept inside it.
#pragma once

#include <cstdint>

#include "foundation/geometry.h"

constexpr int32_t kMinSharpenZoom = 1;
constexpr int32_t kMaxSharpenZoom = 8;

struct SharpenZoom {
  int32_t factor;
  WinRect full;
  WinRect view;
  WinPoint centre;
};

// Factor 1 over the full rectangle, centred on it.
void ZoomInit(SharpenZoom* zoom, const WinRect& full);
// The view of the current factor placed with its centre on the point, moved
// back inside the full rectangle; the centre is then taken from the view.
void PlaceZoomView(SharpenZoom* zoom, WinPoint wanted);
// A factor outside 1..8 is ignored; the view keeps its centre.
void SetZoomFactor(SharpenZoom* zoom, int32_t factor);
// The factor one step up or down (+1 or -1), kept within 1..8.
void ZoomBy(SharpenZoom* zoom, int32_t step);
// The view centred on a point of the full rectangle.
void ZoomRecentre(SharpenZoom* zoom, WinPoint centre);
// A drag by (dx, dy) picture pixels moves the centre by the difference divided by the factor.
void ZoomPan(SharpenZoom* zoom, int32_t dx, int32_t dy);
