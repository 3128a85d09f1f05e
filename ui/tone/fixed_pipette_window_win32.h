// The fixed-pipette window (dialog 1556, "Fixierte Pipette"): for each fixed
// measuring point its colour before and after the frame's corrections, in a
// colour model chosen per point. UpdateFixedPipetteWindow and
// ClearFixedPipettePoints (tone/fixed_pipette_window.h) open and close it.
#pragma once

#include <windows.h>

constexpr int kFixedPipetteDialog = 1556;
constexpr int kFixedPipettePositionSlot = 27;

// Formats the readouts of every point with data (none while the preview
// buffers are missing); a point whose model, display and colours are as
// last drawn is left alone.
void RefreshFixedPipetteReadouts();

