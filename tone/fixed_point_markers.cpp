/*
 * Copies the global marked points into the marker set as fractions of the area on show, so it must
 * run again after a point or the zoom changes.
 */
#include "tone/fixed_point_markers.h"

#include "state/data_source_state.h"
#include "tone/tone_window_hooks.h"

const uint16_t kFixedPointMarkerIds[kFixedPointMarkerCount] = {424, 425, 426, 427};

void LoadFixedPointMarkers(PointMarkerSet& markers) {
  DRect shown{0.0, 0.0, gScanAreaInches.width, gScanAreaInches.height};
  DRect zoom;
  if (ToneWindow().zoomBox(&zoom)) shown = zoom;
  for (int16_t i = 0; i < kFixedPointMarkerCount && i < kMarkedPointCount; ++i) {
    const MarkedPoint& p = gMarkedPoints[i];
    // An empty area would mean dividing by zero below.
    if (!p.set || shown.width <= 0.0 || shown.height <= 0.0) {
      markers.SetMarker(i, 0, 0.0, 0.0);
      continue;
    }
    markers.SetMarker(i, 1, (p.x - shown.x) / shown.width, (p.y - shown.y) / shown.height);
  }
}
