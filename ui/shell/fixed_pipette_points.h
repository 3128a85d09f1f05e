// The fixed measuring points' colours: measured around each set point in
// the unprocessed preview and run through the current frame's corrections.
#pragma once

#include <cstdint>

// For each set point: the average colour around it (the densitometer's
// radius) as its measured colour, and that colour through the current
// frame's corrections as its corrected colour. Points are left unmeasured
// without a preview image.
void MeasureFixedPipettePoints();
// A colour through the current frame's corrections now (unchanged without a
// frame): a point's live colour, the densitometer's corrected one.
void CorrectColourForCurrentFrame(const uint8_t measured[3], uint8_t corrected[3]);
