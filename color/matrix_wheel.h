// The geometry and rules of the selective colour pages: angles and distances
// on the wheel (y grows downwards, angles count anticlockwise from the right),
// the twelve-colour wheel's sizes and ranges, what a drag on it sets, the
// cells of the twelve-colour grid and the rules of its L, S and H bars.
#pragma once

#include <cstdint>

#include "color/color_matrix.h"

constexpr double kDegreesToRadians = 0.017453292222222222;
constexpr double kRadiansToDegrees = 57.295780490442965;

struct WheelPoint {
  int32_t x, y;
};
bool operator==(const WheelPoint& a, const WheelPoint& b);

// trunc(x + 0.5): the rounding of the wheel's arithmetic.
int32_t RoundWheel(double x);
WheelPoint PointAtAngle(WheelPoint origin, int32_t radius, double degrees);
// Whole degrees 0..359 of the direction from origin to p; straight up or down gives 90 or 270.
int32_t AngleBetweenPoints(WheelPoint origin, WheelPoint p);
int32_t DistanceBetweenPoints(WheelPoint a, WheelPoint b);
// angle lies within tolerance of reference, across 0/360.
bool IsAngleWithin(int32_t reference, int32_t angle, int32_t tolerance);

// Colour index 0 red, 1 green, 2 blue, 3 cyan, 4 magenta, 5 yellow.
constexpr int kWheelColours = 6;
// The direction of each colour's dot.
extern const int32_t kColourAngle[kWheelColours];
// The colour of a direction: red below 30 or from 330, yellow below 90, ... magenta below 330.
int ColourOfDirection(int32_t degrees);

// Sizes of the twelve-colour wheel from its control's client size.
struct MatrixWheelGeometry {
  int32_t wheelRadius;    // R
  int32_t dotRadius;      // r
  int32_t handleRadius;   // h
  int32_t unit;           // L = R - 3r: the length of a value equal to the range
};
MatrixWheelGeometry ComputeMatrixWheelGeometry(int32_t width, int32_t height);

// The wheel range steps 0-4: percent at the rim and the label.
constexpr int kWheelRangeSteps = 5;
constexpr int kDefaultWheelRangeStep = 2;
extern const int32_t kWheelRanges[kWheelRangeSteps];
extern const char* const kWheelRangeLabels[kWheelRangeSteps];
// The step of a range; the default step for a range that is none of them.
int WheelRangeStep(int32_t range);

// The end of a value's line on the wheel (centre c, colour i's dot centre
// dot): a positive value runs outwards from the centre dot, a negative one
// inwards from the colour's dot; never longer than for the range. Null for 0.
struct ValueLine {
  WheelPoint from, to;
  bool dotted;   // the value lies beyond the range
};
bool MatrixValueLine(WheelPoint centre, int colour, int32_t value, int32_t range, const MatrixWheelGeometry& g,
                     ValueLine* line);

// A drag of a value handle or a colour dot: the value the pointer at p sets.
struct HandleDrag {
  WheelPoint origin;
  int32_t direction;
  bool positive;
  int32_t startValue;
};
// A value handle of colour i with the cell's value, or (handleOfDot) its colour dot, from centre c.
HandleDrag StartHandleDrag(WheelPoint centre, int colour, int32_t value, bool dotDrag, const MatrixWheelGeometry& g);
int32_t HandleDragValue(const HandleDrag& drag, WheelPoint p, int32_t range, const MatrixWheelGeometry& g);
// The centre dot's drag: the magnitude the pointer at p sets for the colour of its direction.
int32_t CentreDragValue(WheelPoint origin, WheelPoint p, int32_t range, const MatrixWheelGeometry& g);

// The twelve-colour grid: cell identifier n = 1300 + sector x 6 + colour,
// edit 1300 + column x 6 + colour shows sector (first + column) mod 12.
constexpr int kMatrixColumns = 6;
constexpr int kFirstMatrixEdit = 1300;
int SectorOfColumn(int first, int column);
// The column that shows the sector, -1 when it is hidden.
int ColumnOfSector(int first, int sector);
int EditCellId(int first, int editId);
// The edit of the cell, 0 when its sector is hidden.
int CellEditId(int first, int cellId);

// The bars of the twelve-colour page.
enum MatrixBar { kBarLightness, kBarSaturation, kBarHue };
// Applies the bar's rule for sector s and step d (±1 or ±10); get and add
// read and change cell (sector, colour).
struct MatrixCellAccess {
  virtual int32_t Get(int sector, int colour) = 0;
  virtual void Add(int sector, int colour, int32_t delta) = 0;
};
void ApplyMatrixBarRule(MatrixBar bar, int sector, int32_t d, MatrixCellAccess& cells);
// The six-colour grid: cell (source, target) in field 1300 + source x 6 + target.
constexpr int SelectiveField(int source, int target) { return kFirstMatrixEdit + source * 6 + target; }
// The source colour of a field, -1 for any other control.
int SelectiveFieldSource(int field);
// The six-colour page's bars on row k (a source colour) of its 6 x 6 matrix:
// the rules of k's main sector; get and add read and change cell (k, colour).
void ApplySelectiveBarRule(MatrixBar bar, int row, int32_t t, MatrixCellAccess& cells);
