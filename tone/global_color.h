// The global colour correction: three balance values (cyan-red,
// magenta-green, yellow-blue, slider positions 0..100 with 50 neutral) move
// the inner five gradation outputs of the current frame's three colour
// blocks. The frame keeps the shift as an offset against a base, so that
// reopening finds its own shift again while other tools' changes to the same
// points survive. Also the colour circle: balance to marker and back.
#pragma once

#include <cstdint>

#include "foundation/geometry.h"

// Range bits: 0 highlights (points 5 and 4), 1 midtones (3), 2 shadows (2 and 1).
constexpr uint8_t kGlobalColorHighlights = 1;
constexpr uint8_t kGlobalColorMidtones = 2;
constexpr uint8_t kGlobalColorShadows = 4;
constexpr uint8_t kGlobalColorAllRanges = 7;
constexpr int16_t kNeutralBalance = 50;
constexpr int16_t kMaxBalancePosition = 100;
// The circle picture's size and the radius of full saturation in it.
constexpr int kColorCircleWidth = 158;
constexpr int kColorCircleHeight = 128;
constexpr int kColorCircleRadius = 50;

// One slider position per channel (index 0 is channel 1, red).
struct BalancePositions {
  int16_t pos[3];
};

// Base from the points and the stored offsets; returns the range selection
// to start with (the stored one, 7 for a stored 0).
uint8_t OpenGlobalColorState();
// Offsets from the points and the base, and the range selection stored.
void CloseGlobalColorState(uint8_t ranges);
// Point p (1..5) of block c set to its base plus d, limited to 0..256.
void ShiftGradationPoint(int16_t d, int16_t c, int16_t p);
// The points of the selected ranges of block c (1..3) for the balance b.
void ApplyBalanceToChannel(int16_t b, int16_t c, uint8_t ranges);
void ApplyAllBalances(const BalancePositions& positions, uint8_t ranges);
// The positions that reproduce the frame's current shift, read at the probe
// point of the first selected range; unchanged when no range is selected.
void BalanceFromFrame(uint8_t ranges, BalancePositions* positions);
// Points back to the base, offsets 0.
void ResetGlobalColor();

// Balance steps and point shifts by the gear gColorBalanceGear (0..2).
int16_t BalanceToShift(int16_t balance);
int16_t ShiftToBalance(int16_t shift);

// The circle's radii in a control of client size width x height.
void ColorCircleRadii(int width, int height, int16_t* rx, int16_t* ry);
// The marker's centre in control client coordinates.
WinPoint BalanceToCircleMarker(const BalancePositions& positions, int width, int height);
// The positions a point (relative to the circle's centre) stands for; points
// outside the circle give what the rim on the same ray gives.
BalancePositions CirclePointToBalance(int dx, int dy, int width, int height);
// The step (-1 or +1 per channel) of the hue sector the point lies in.
BalancePositions CircleSectorSteps(int dx, int dy);
// The point lies on or inside the circle of full saturation.
bool IsPointOnColorCircle(int dx, int dy, int width, int height);
