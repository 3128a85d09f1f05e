// The generated IT8 target the calibration tests scan: its true colours, the
// scanner's known per-channel distortion, and its reference data.
#pragma once

#include <cstdint>
#include <functional>

#include "color/it8_reference.h"

// The target's true colours: varied hues in rows A-L (0-11), greys from
// light to dark in the grey row (12).
struct Target {
  uint8_t rgb[13][22][3];
};
Target SyntheticTarget();

using Distortion = std::function<uint8_t(int channel, uint8_t level)>;
// The scanner's error: red darker and green a little darker in the mid-tones, blue lighter.
uint8_t Distort(int channel, uint8_t level);
uint8_t Undistorted(int channel, uint8_t level);

// Primaries, white point and display gamma of the defaults block the target's colours are meant in.
void UseTargetColourBasis();
// The target's reference: its true colours as L*a*b* and XYZ (x 100), every patch present.
It8ReferenceData ReferenceOf(const Target& t);
