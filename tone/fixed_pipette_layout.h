// The fixed-pipette window's rules that need no window: the colour models a
// point can show, the value rows of each, the control ids of the four
// blocks, and the layout of the blocks by the points that are set.
#pragma once

#include <cstdint>

#include "records/defaults_block.h"

// Stored per point in the defaults record (bytes 1908-1920, u32 each).
enum FixedPointModel : uint8_t {
  kPointRgb = 0,
  kPointCmyk = 1,
  kPointLab = 2,
  kPointCmy = 3,
  kPointHsl = 4,
  kPointGrey = 5,
  kPointLch = 6,
};
constexpr uint8_t kFixedPointModelCount = 7;
constexpr int kFixedPointRows = 5;

// The model of point 0-3 stored in the defaults (a stored value beyond LCH reads as RGB).
uint8_t FixedPointModelOf(const DefaultsBlock& defaults, int point);
void SetFixedPointModel(DefaultsBlock& defaults, int point, uint8_t model);

// 1 for grey, 5 for CMYK (the four inks and their sum), 3 for the others.
int FixedPointValueRows(uint8_t model);
// The model after a click on a block: the next one, after LCH back to RGB.
uint8_t NextFixedPointModel(uint8_t model);

// The controls of one point's block in dialog 1556, rows top down.
struct FixedPointBlockIds {
  int label;     // "#1" to "#4"
  int swatch;
  int gamut;
  int channelLabels[kFixedPointRows];
  int first[kFixedPointRows];   // the measured colour
  int second[kFixedPointRows];  // the colour when the tool opened (only while a tool runs)
  int third[kFixedPointRows];   // the live colour
  int marks[kFixedPointRows];   // shown over the second column while no tool runs
};
extern const FixedPointBlockIds kFixedPointBlocks[4];
// The point whose block holds the control, or -1.
int FixedPointOfControl(int controlId);

// The colour-model menu's command ids: 10400 + 20 x point + model.
constexpr int kFixedPointMenuFirst = 10400;
constexpr int kFixedPointMenuStep = 20;
// The point and model of a menu command; false for another id.
bool FixedPointMenuCommand(int id, int* point, uint8_t* model);

// Where the blocks go: the upper row (points 1 and 2) is as high as the
// larger value-row count of its points (5 when either shows CMYK); the lower
// row (points 3 and 4) and the dividers between them move up by the rows the
// upper row lost; the window covers the blocks of the points that are set.
struct FixedPipetteLayout {
  int upperRows;
  int lowerRows;
  int32_t lowerShift;  // pixels, negative: up (from the template's five rows)
  bool twoColumns;     // a point of the right column (2 or 4) is set
  bool lowerRow;       // a point of the lower row (3 or 4) is set
  int32_t width;       // client size: the right edge of the last block shown
  int32_t height;
};
// setMask: bit n for point n + 1. Geometry of the template: rowPitch between
// value rows, the blocks' right edges (left and right column), the bottoms of
// the upper and lower rows with five rows each, and the margin below a row.
struct FixedPipetteGeometry {
  int32_t rowPitch;
  int32_t leftRight;
  int32_t rightRight;
  int32_t upperBottom;
  int32_t lowerBottom;
  int32_t margin;
};
FixedPipetteLayout LayOutFixedPipette(uint8_t setMask, const uint8_t models[4], const FixedPipetteGeometry& g);

// The current point when it lies beyond the highest set point: that point
// (the current one otherwise, and 0 with none set).
int ClampCurrentFixedPoint(int current, uint8_t setMask);
