// The generated IT8 target the calibration tests scan: its true colours, the
// scanner's known per-channel distortion, and its reference data.
#pragma once

#include <cstdint>
#include <functional>

#include "color/it8_measurement.h"
#include "color/it8_reference.h"
#include "foundation/global_dib.h"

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

struct Orientation {
  uint8_t flipX, flipY, quarterTurn;
};

// The preview as the frame shows it: 240 x 165 display pixels with the
// target's frame at (10, 7) - (230, 157), cells of 10 x 10; stored in the
// image's axes, which the orientation maps to the display.
constexpr PixelRect kDisplay = {0, 0, 240, 165};
constexpr PixelRect kFrame = {10, 7, 230, 157};

// A scanned target and the view the IT8 dialog would hand the measuring.
struct Scan {
  GlobalDib image = nullptr;
  It8TargetView view{};
  Scan() = default;
  Scan(const Scan&) = delete;
  ~Scan() { FreeGlobalDib(image); }
};
void ScanTarget(Scan* scan, const Target& t, const Distortion& distort, Orientation o = {0, 0, 0},
                PixelRect frame = kFrame);
