/*
 * Does the arithmetic behind the colour wheel and the matrix fields, without drawing and without
 * keeping state between calls. The wheel's sizes are computed once from the available area and
 * passed to the functions that turn a value into a line and a mouse position back into a value. A
 * second group translates between visible columns and the twelve sectors. The bar rules change
 * matrix cells through an access interface, and the six-colour matrix reuses the twelve-sector
 * rules through an adapter.
 */
#include "color/matrix_wheel.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// The numbering puts each primary three places before its complement, red 0 and cyan 3 for
// instance; Complement and IsPrimary depend on it.
constexpr int kRed = 0, kGreen = 1, kBlue = 2, kCyan = 3, kMagenta = 4, kYellow = 5;

// The colour of main sector 2k.
int MainColour(int sector) {
  static const int kMain[6] = {kRed, kYellow, kGreen, kCyan, kBlue, kMagenta};
  // The double modulo accepts sectors outside 0 to 11: -2 becomes 10, magenta. An odd sector
  // yields the colour of the main sector just below it.
  return kMain[((sector % 12 + 12) % 12) / 2];
}

int Complement(int colour) { return (colour + 3) % 6; }

bool IsPrimary(int colour) { return colour <= kBlue; }

}  // namespace

bool operator==(const WheelPoint& a, const WheelPoint& b) { return a.x == b.x && a.y == b.y; }

// The cast truncates towards zero, so 2.5 gives 3 while -1.7 gives -1.
int32_t RoundWheel(double x) { return static_cast<int32_t>(x + 0.5); }

// Angles run counter-clockwise from the right; y is subtracted because screen coordinates grow
// downwards.
WheelPoint PointAtAngle(WheelPoint origin, int32_t radius, double degrees) {
  const double a = degrees * kDegreesToRadians;
  return {origin.x + RoundWheel(radius * std::cos(a)), origin.y - RoundWheel(radius * std::sin(a))};
}

int32_t AngleBetweenPoints(WheelPoint origin, WheelPoint p) {
  const int32_t dx = p.x - origin.x, dy = origin.y - p.y;
  // Handles the vertical case, which would divide by zero; two identical points give 90.
  if (dx == 0) return dy >= 0 ? 90 : 270;
  int32_t a = RoundWheel(std::atan(static_cast<double>(dy) / dx) * kRadiansToDegrees);
  // The arctangent covers only the right half, so the left half is turned by 180: dx = -10, dy =
  // -10 gives 45 + 180 = 225.
  if (dx < 0) a += 180;
  if (a < 0) a += 360;
  return a;
}

int32_t DistanceBetweenPoints(WheelPoint a, WheelPoint b) {
  const double dx = b.x - a.x, dy = b.y - a.y;
  return RoundWheel(std::sqrt(dx * dx + dy * dy));
}

bool IsAngleWithin(int32_t reference, int32_t angle, int32_t tolerance) {
  const int32_t lo = ((reference - tolerance) % 360 + 360) % 360;
  const int32_t hi = ((reference + tolerance) % 360 + 360) % 360;
  // The range crosses 0 degrees here: reference 0 with tolerance 60 gives lo 300 and hi 60, and
  // 350 is inside. Both bounds count as inside.
  if (hi < lo) return angle >= lo || angle <= hi;
  return lo <= angle && angle <= hi;
}

const int32_t kColourAngle[kWheelColours] = {0, 120, 240, 180, 300, 60};

// Each colour owns the 60 degrees centred on its angle, lower bound included; the input is
// expected in 0 to 359.
int ColourOfDirection(int32_t degrees) {
  if (degrees < 30 || degrees >= 330) return kRed;
  if (degrees < 90) return kYellow;
  if (degrees < 150) return kGreen;
  if (degrees < 210) return kCyan;
  if (degrees < 270) return kBlue;
  return kMagenta;
}

MatrixWheelGeometry ComputeMatrixWheelGeometry(int32_t width, int32_t height) {
  const double s = std::min(width, height) / 128.0;
  MatrixWheelGeometry g;
  g.wheelRadius = RoundWheel(58 * s);
  g.dotRadius = RoundWheel(5 * s);
  g.handleRadius = RoundWheel(2 * s);
  // The line length that stands for a full range. An area of 256 by 256 gives radius 116, dot
  // radius 10 and unit 116 - 30 = 86.
  g.unit = g.wheelRadius - 3 * g.dotRadius;
  return g;
}

// Parallel to the labels below; a smaller range draws the same value longer.
const int32_t kWheelRanges[kWheelRangeSteps] = {200, 100, 50, 25, 10};
const char* const kWheelRangeLabels[kWheelRangeSteps] = {"0.25x", "0.5x", "1x", "2x", "4x"};

int WheelRangeStep(int32_t range) {
  for (int step = 0; step < kWheelRangeSteps; ++step)
    if (kWheelRanges[step] == range) return step;
  return kDefaultWheelRangeStep;
}

namespace {

int32_t Opposite(int32_t degrees) { return degrees + 180 >= 360 ? degrees - 180 : degrees + 180; }

// The length of a value's line: never more than for the range.
int32_t LineLength(int32_t magnitude, int32_t range, const MatrixWheelGeometry& g) {
  // With unit 43 and range 50, a value of 25 gives 22 and a value of 80 is held at 43.
  return RoundWheel(static_cast<double>(g.unit) * std::min(magnitude, range) / range);
}

}  // namespace

bool MatrixValueLine(WheelPoint centre, int colour, int32_t value, int32_t range, const MatrixWheelGeometry& g,
                     ValueLine* line) {
  // Also keeps the division by range in LineLength from seeing zero; the line is left untouched.
  if (value == 0 || range <= 0) return false;
  const int32_t a = kColourAngle[colour];
  const int32_t magnitude = std::abs(value);
  // Positive values grow from the centre outwards, negative ones from the rim dot inwards.
  if (value > 0) {
    line->from = PointAtAngle(centre, g.dotRadius + 1, a);
    line->to = PointAtAngle(line->from, LineLength(magnitude, range, g), a);
  } else {
    const WheelPoint dot = PointAtAngle(centre, g.wheelRadius, a);
    line->from = PointAtAngle(dot, g.dotRadius + 1, Opposite(a));
    line->to = PointAtAngle(line->from, LineLength(magnitude, range, g), Opposite(a));
  }
  // Dotted marks a value cut off at the range.
  line->dotted = magnitude > range;
  return true;
}

HandleDrag StartHandleDrag(WheelPoint centre, int colour, int32_t value, bool dotDrag, const MatrixWheelGeometry& g) {
  HandleDrag drag;
  // Dragging the rim dot always produces zero or negative values; a handle at value 0 is treated
  // as positive.
  drag.positive = !dotDrag && value >= 0;
  const int32_t a = kColourAngle[colour];
  drag.origin = drag.positive ? centre : PointAtAngle(centre, g.wheelRadius, a);
  drag.direction = drag.positive ? a : Opposite(a);
  drag.startValue = value;
  return drag;
}

int32_t HandleDragValue(const HandleDrag& drag, WheelPoint p, int32_t range, const MatrixWheelGeometry& g) {
  const int32_t d = std::max(DistanceBetweenPoints(drag.origin, p) - g.dotRadius, 0);
  // Within 60 degrees of the drag direction the distance sets the value, the reverse of LineLength
  // but without its limit: unit 43, range 50 and d = 86 give 100.
  if (IsAngleWithin(drag.direction, AngleBetweenPoints(drag.origin, p), 60)) {
    const int32_t magnitude = g.unit > 0 ? RoundWheel(static_cast<double>(range) * d / g.unit) : 0;
    return drag.positive ? magnitude : -magnitude;
  }
  // Off to the side, a pointer near the origin sets 0, and one at least a wheel radius away
  // restores the starting value.
  return d < g.wheelRadius ? 0 : drag.startValue;
}

// Direction plays no part here, so the result is never negative.
int32_t CentreDragValue(WheelPoint origin, WheelPoint p, int32_t range, const MatrixWheelGeometry& g) {
  const int32_t d = std::max(DistanceBetweenPoints(origin, p) - g.dotRadius, 0);
  return g.unit > 0 ? RoundWheel(static_cast<double>(range) * d / g.unit) : 0;
}

int SectorOfColumn(int first, int column) { return (first + column) % kMatrixSectors; }

int ColumnOfSector(int first, int sector) {
  // The wrap lets the visible columns run past sector 11: with first 10, sector 1 is column 3.
  const int column = ((sector - first) % kMatrixSectors + kMatrixSectors) % kMatrixSectors;
  return column < kMatrixColumns ? column : -1;
}

// Edit fields are numbered by visible column, cells by sector, six to each. With first 2, offset 8
// is column 1, colour 2, so sector 3 and cell offset 20.
int EditCellId(int first, int editId) {
  const int offset = editId - kFirstMatrixEdit;
  return kFirstMatrixEdit + SectorOfColumn(first, offset / 6) * 6 + offset % 6;
}

int CellEditId(int first, int cellId) {
  const int offset = cellId - kFirstMatrixEdit;
  const int column = ColumnOfSector(first, offset / 6);
  // 0 tells the caller that the cell's sector is not among the visible columns.
  return column < 0 ? 0 : kFirstMatrixEdit + column * 6 + offset % 6;
}

int SelectiveFieldSource(int field) {
  const int offset = field - kFirstMatrixEdit;
  return offset >= 0 && offset < kWheelColours * kWheelColours ? offset / kWheelColours : -1;
}

void ApplyMatrixBarRule(MatrixBar bar, int s, int32_t d, MatrixCellAccess& cells) {
  const bool main = s % 2 == 0;
  switch (bar) {
    case kBarLightness: {
      const int colour = MainColour(s);
      cells.Add(s, colour, d);
      cells.Add(s, Complement(colour), d);
      return;
    }
    case kBarSaturation:
      if (main) {
        const int colour = MainColour(s);
        // A primary gives up d while its complement gains 2d; a secondary gives up 2d while its
        // complement gains d. For red and d = 5: red -5, cyan +10.
        const int32_t own = IsPrimary(colour) ? 1 : 2;
        cells.Add(s, colour, -own * d);
        cells.Add(s, Complement(colour), (3 - own) * d);
      } else {
        // An in-between sector treats both neighbours alike: sector 1 lowers red and yellow and
        // raises cyan and blue. Sector 11 reaches 12, which wraps to red.
        for (int side : {s - 1, s + 1}) {
          cells.Add(s, MainColour(side), -d);
          cells.Add(s, Complement(MainColour(side)), d);
        }
      }
      return;
    case kBarHue:
      if (!main) {
        // For sector 1 this takes from magenta and the next line adds to green.
        cells.Add(s, MainColour(s - 3 + 12), -d);
        cells.Add(s, MainColour(s + 3), d);
        return;
      }
      {
        const int own = MainColour(s);
        int before = MainColour(s - 2 + 12), after = MainColour(s + 2);
        // A negative step is the same move with the neighbours exchanged, so the code below needs
        // only the step's size.
        if (d < 0) std::swap(before, after);
        const int32_t p = IsPrimary(own) ? 1 : 2, q = 3 - p, step = std::abs(d);
        // An existing share of the neighbour being left is taken back first. Red with magenta at
        // 20 and d = 5 gets red +5, magenta -10; without magenta it gets red -5, yellow +10.
        if (cells.Get(s, before) > 0) {
          cells.Add(s, own, p * step);
          cells.Add(s, before, -q * step);
        } else {
          cells.Add(s, own, -p * step);
          cells.Add(s, after, q * step);
        }
      }
      return;
  }
}

namespace {

// A row of the six-colour matrix seen as its colour's main sector.
struct RowAsSector : MatrixCellAccess {
  // Ignores the sector passed to Get and Add and uses the fixed row. It holds a reference, so the
  // wrapped access must outlive it.
  RowAsSector(int row, MatrixCellAccess& rows) : row_(row), rows_(rows) {}
  int32_t Get(int, int colour) override { return rows_.Get(row_, colour); }
  void Add(int, int colour, int32_t delta) override { rows_.Add(row_, colour, delta); }
  int row_;
  MatrixCellAccess& rows_;
};

}  // namespace

void ApplySelectiveBarRule(MatrixBar bar, int row, int32_t t, MatrixCellAccess& cells) {
  // The sectors are all even, so only the main-sector branches of the rules run; row must be 0 to
  // 5.
  static const int kMainSectorOfColour[kWheelColours] = {0, 4, 8, 6, 10, 2};
  RowAsSector sector(row, cells);
  ApplyMatrixBarRule(bar, kMainSectorOfColour[row], t, sector);
}
