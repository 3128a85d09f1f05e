/*
 * Measures the marked points in the unprocessed preview and stores in each one both the measured
 * colour and its corrected form.
 */
#include "ui/shell/fixed_pipette_points.h"

#include "foundation/global_dib.h"
#include "frames/frame_region_paint.h"
#include "records/defaults_block.h"
#include "session/preview_store.h"
#include "state/data_source_state.h"
#include "tone/tone_engine_state.h"

void CorrectColourForCurrentFrame(const uint8_t measured[3], uint8_t corrected[3]) {
  // The corrections work in place on the output, so it must hold the measured colour first; that
  // copy is also the answer without a frame.
  for (int c = 0; c < 3; ++c) corrected[c] = measured[c];
  if (gCurrentFrame)
    ApplyFrameCorrectionsToColor(&corrected[0], &corrected[1], &corrected[2], *gCurrentFrame,
                                 RegionPaintOptions{gGreyChannelChoice});
}

void MeasureFixedPipettePoints() {
  const int16_t radius = GetDefault(gDefaults, kDefaultDensitometerRadius);
  for (MarkedPoint& point : gMarkedPoints) {
    if (!point.set) continue;
    if (!gPreviewBaseDib) {
      // Only the flag is cleared; colours of an earlier measurement stay in the point and count
      // only while it is set.
      point.measured = false;
      continue;
    }
    const ColorRef c = AverageColorAroundPoint(gPreviewBaseDib, point.px, point.py, radius);
    point.measuredRgb[0] = RedOf(c);
    point.measuredRgb[1] = GreenOf(c);
    point.measuredRgb[2] = BlueOf(c);
    CorrectColourForCurrentFrame(point.measuredRgb, point.correctedRgb);
    point.measured = true;
  }
}
