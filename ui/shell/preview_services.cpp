#include "ui/shell/preview_services.h"

// Not built yet: rendering from the 16-bit preview store; the preview stays as drawn.
void RefreshFramePreview(bool) {}

// Not built yet: the densitometer panel and the fixed pipette points; nothing to measure.
void PrepareToolDensitometer() {}
