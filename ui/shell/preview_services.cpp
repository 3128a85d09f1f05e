#include "ui/shell/preview_services.h"

#include "ui/shell/densitometer_sample.h"
#include "ui/shell/fixed_pipette_points.h"

// Not built yet: rendering from the 16-bit preview store; the preview stays as drawn.
void RefreshFramePreview(bool) {}

void PrepareToolDensitometer() {
  CorrectColourForCurrentFrame(gDensitometer.base, gDensitometer.stored);
  MeasureFixedPipettePoints();
}
