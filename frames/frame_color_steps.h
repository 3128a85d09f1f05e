// The colour steps of a frame's preview corrections, which follow its tone
// tables: the scanner transform, the calibration cube, the six-colour
// selective colour or the twelve-colour matrix, and the soft proof of the
// CMYK output. Over a rectangle of a bitmap's rows (a GlobalDib's or a DIB
// section's), in place.
#pragma once

#include <cstdint>

#include "foundation/geometry.h"
#include "foundation/global_dib.h"
#include "records/frame_record.h"

// The input-side steps: the scanner transform (colour management mode 2),
// then the calibration cube (mode 3, not for negatives).
void ApplyInputColorSteps(const DibPixels& image, const WinRect& rect);
// With the colour-correction switch on, the frame's selective colour (mode
// word 1) or its twelve-colour matrix baked into a cube. masked: the
// rectangle is the frame's area, whose mask limits the correction; clear for
// colours that are no place of the image (the preview lattice, a single
// colour), which no mask limits.
void ApplyRegionCorrection(const FrameRecord& frame, const DibPixels& image, const WinRect& rect, bool masked);
// Both, in that order.
void ApplyFrameColorSteps(const FrameRecord& frame, const DibPixels& image, const WinRect& rect, bool masked);

// The preview shows the output conversion: its view is on and the output mode is 2 or 5.
bool UsesOutputConversion();
// The soft proof of the CMYK output over the rectangle (nothing when its cube cannot be had).
void ApplySoftProof(const DibPixels& image, const WinRect& rect);
