// The wheel geometry, the drags and the bar rules of the twelve-colour page,
// and the grid and bar rules of the six-colour page.
#include <gtest/gtest.h>

#include <array>
#include <map>

#include "color/matrix_wheel.h"

namespace {

TEST(MatrixWheel, AnglesAndDistances) {
  EXPECT_DOUBLE_EQ(kDegreesToRadians, 0.017453292222222222);
  EXPECT_DOUBLE_EQ(kRadiansToDegrees, 57.295780490442965);
  const WheelPoint o{100, 100};
  struct Case {
    WheelPoint p;
    int32_t angle;
  };
  for (const Case& c : {Case{{100, 50}, 90}, Case{{100, 100}, 90}, Case{{100, 150}, 270}, Case{{150, 100}, 0},
                        Case{{50, 100}, 180}, Case{{150, 50}, 45}, Case{{150, 151}, 315}, Case{{50, 150}, 225}})
    EXPECT_EQ(AngleBetweenPoints(o, c.p), c.angle) << c.p.x << "," << c.p.y;   // -45.07 truncates to -45
  EXPECT_EQ(DistanceBetweenPoints(o, WheelPoint{103, 104}), 5);
  EXPECT_EQ(DistanceBetweenPoints(o, WheelPoint{101, 101}), 1);   // 1.414 rounds down
  EXPECT_EQ(PointAtAngle(o, 10, 0), (WheelPoint{110, 100}));
  EXPECT_EQ(PointAtAngle(o, 10, 90), (WheelPoint{100, 90}));
  EXPECT_EQ(PointAtAngle(o, 10, 240), (WheelPoint{96, 108}));   // trunc(-5 + 0.5) = -4, trunc(-8.66 + 0.5) = -8
}

TEST(MatrixWheel, AngleWithinAcrossZero) {
  // Both ends of the cone belong to it, also where it wraps past 0.
  const struct {
    int32_t reference, angle;
    bool within;
  } cases[] = {{0, 350, true},    {0, 60, true},     {0, 61, false},    {0, 300, true},   {0, 299, false},
               {330, 20, true},   {330, 30, true},   {330, 31, false},  {330, 269, false}, {330, 270, true},
               {180, 120, true},  {180, 241, false}, {180, 240, true}};
  for (const auto& c : cases)
    EXPECT_EQ(IsAngleWithin(c.reference, c.angle, 60), c.within) << c.reference << " " << c.angle;
}

TEST(MatrixWheel, GeometryRangesAndColours) {
  const MatrixWheelGeometry g = ComputeMatrixWheelGeometry(128, 140);
  EXPECT_EQ(g.wheelRadius, 58);
  EXPECT_EQ(g.dotRadius, 5);
  EXPECT_EQ(g.handleRadius, 2);
  EXPECT_EQ(g.unit, 43);
  const MatrixWheelGeometry h = ComputeMatrixWheelGeometry(200, 150);   // s = 1.171875
  EXPECT_EQ(h.wheelRadius, 68);
  EXPECT_EQ(h.dotRadius, 6);
  EXPECT_EQ(h.handleRadius, 2);
  EXPECT_EQ(h.unit, 50);
  const int32_t ranges[] = {200, 100, 50, 25, 10};
  const char* labels[] = {"0.25x", "0.5x", "1x", "2x", "4x"};
  for (int step = 0; step < kWheelRangeSteps; ++step) {
    EXPECT_EQ(kWheelRanges[step], ranges[step]);
    EXPECT_STREQ(kWheelRangeLabels[step], labels[step]);
    EXPECT_EQ(WheelRangeStep(ranges[step]), step);
  }
  EXPECT_EQ(WheelRangeStep(33), 2);
  EXPECT_EQ(kWheelRanges[kDefaultWheelRangeStep], 50);
  const std::map<int32_t, int> directions = {{0, 0},   {29, 0},   {30, 5},   {89, 5},   {90, 1},  {149, 1},
                                             {150, 3}, {209, 3}, {210, 2}, {269, 2}, {270, 4}, {329, 4}, {330, 0}};
  for (const auto& [angle, colour] : directions) EXPECT_EQ(ColourOfDirection(angle), colour) << angle;
}

TEST(MatrixWheel, ValueLines) {
  const MatrixWheelGeometry g = ComputeMatrixWheelGeometry(128, 128);   // R 58, r 5, L 43
  const WheelPoint c{64, 64};
  ValueLine line{};
  EXPECT_FALSE(MatrixValueLine(c, 0, 0, 50, g, &line));
  ASSERT_TRUE(MatrixValueLine(c, 0, 25, 50, g, &line));   // red, half the range: 22 from r + 1
  EXPECT_EQ(line.from, (WheelPoint{70, 64}));
  EXPECT_EQ(line.to, (WheelPoint{92, 64}));
  EXPECT_FALSE(line.dotted);
  ASSERT_TRUE(MatrixValueLine(c, 0, 50, 50, g, &line));   // the whole range: full length, still solid
  EXPECT_EQ(line.to, (WheelPoint{113, 64}));
  EXPECT_FALSE(line.dotted);
  ASSERT_TRUE(MatrixValueLine(c, 0, 80, 50, g, &line));   // beyond the range: dotted, as long as for 50
  EXPECT_EQ(line.to, (WheelPoint{113, 64}));
  EXPECT_TRUE(line.dotted);
  // Negative: inwards from red's dot at x 122; trunc(-6 + 0.5) = -5, trunc(-43 + 0.5) = -42.
  ASSERT_TRUE(MatrixValueLine(c, 0, -50, 50, g, &line));
  EXPECT_EQ(line.from, (WheelPoint{117, 64}));
  EXPECT_EQ(line.to, (WheelPoint{75, 64}));
}

TEST(MatrixWheel, Drags) {
  const MatrixWheelGeometry g = ComputeMatrixWheelGeometry(128, 128);   // R 58, r 5, L 43
  const WheelPoint c{64, 64};
  // A handle of red with a positive value: outwards along 0 degrees.
  const HandleDrag up = StartHandleDrag(c, 0, 10, false, g);
  EXPECT_EQ(up.origin, c);
  EXPECT_EQ(up.direction, 0);
  EXPECT_TRUE(up.positive);
  EXPECT_EQ(HandleDragValue(up, WheelPoint{64 + 5 + 43, 64}, 50, g), 50);
  EXPECT_EQ(HandleDragValue(up, WheelPoint{64 + 5 + 20, 64}, 50, g), 23);   // 50 x 20 / 43 = 23.26
  EXPECT_EQ(HandleDragValue(up, WheelPoint{64 + 5 + 86, 64}, 50, g), 100);  // beyond the rim: kept
  // Outside the 60 degree cone: 0 inside the wheel, the start value beyond.
  EXPECT_EQ(HandleDragValue(up, WheelPoint{64, 64 - 30}, 50, g), 0);
  EXPECT_EQ(HandleDragValue(up, WheelPoint{64, 64 - 80}, 50, g), 10);
  // The wheel ends where d - r reaches R: from there on the start value.
  EXPECT_EQ(HandleDragValue(up, WheelPoint{64, 64 - 5 - 57}, 50, g), 0);
  EXPECT_EQ(HandleDragValue(up, WheelPoint{64, 64 - 5 - 58}, 50, g), 10);
  // A handle with a negative value and a colour dot drag: inwards from the dot, negative.
  for (const HandleDrag& down : {StartHandleDrag(c, 0, -5, false, g), StartHandleDrag(c, 0, 7, true, g)}) {
    EXPECT_EQ(down.origin, (WheelPoint{122, 64}));
    EXPECT_EQ(down.direction, 180);
    EXPECT_FALSE(down.positive);
    EXPECT_EQ(HandleDragValue(down, WheelPoint{122 - 5 - 43, 64}, 50, g), -50);
  }
  // Green's handle: direction 120, across the 0/360 boundary for magenta's inverse.
  const HandleDrag magenta = StartHandleDrag(c, 4, -1, false, g);
  EXPECT_EQ(magenta.direction, 120);
  EXPECT_EQ(CentreDragValue(c, WheelPoint{64, 64 - 5 - 43}, 25, g), 25);
  EXPECT_EQ(CentreDragValue(c, WheelPoint{66, 64}, 25, g), 0);
}

TEST(MatrixWheel, CellsOfTheGrid) {
  EXPECT_EQ(SectorOfColumn(3, 0), 3);
  EXPECT_EQ(SectorOfColumn(9, 5), 2);
  EXPECT_EQ(ColumnOfSector(9, 2), 5);
  EXPECT_EQ(ColumnOfSector(9, 3), -1);
  EXPECT_EQ(EditCellId(3, 1300), 1300 + 3 * 6);
  EXPECT_EQ(EditCellId(9, 1300 + 5 * 6 + 4), 1300 + 2 * 6 + 4);
  EXPECT_EQ(CellEditId(9, 1300 + 2 * 6 + 4), 1300 + 5 * 6 + 4);
  EXPECT_EQ(CellEditId(9, 1300 + 3 * 6), 0);
  for (int first = 0; first < 12; ++first)
    for (int edit = 1300; edit < 1336; ++edit) EXPECT_EQ(CellEditId(first, EditCellId(first, edit)), edit);
}

// The twelve-colour matrix as the bars see it.
struct Matrix : MatrixCellAccess {
  std::array<std::array<int32_t, 6>, 12> cells{};
  int32_t Get(int sector, int colour) override { return cells[sector][colour]; }
  void Add(int sector, int colour, int32_t delta) override { cells[sector][colour] += delta; }
};

constexpr int R = 0, G = 1, B = 2, C = 3, M = 4, Y = 5;

TEST(MatrixWheel, LightnessAndSaturationBars) {
  // Sector: the cells of the L bar; then the S bar's changes for d = 1.
  const int lightness[12][2] = {{R, C}, {R, C}, {Y, B}, {Y, B}, {G, M}, {G, M},
                                {C, R}, {C, R}, {B, Y}, {B, Y}, {M, G}, {M, G}};
  const std::map<int, std::array<int32_t, 6>> saturation = {
      {0, {-1, 0, 0, 2, 0, 0}},  {1, {-1, 0, 1, 1, 0, -1}}, {2, {0, 0, 1, 0, 0, -2}},  {3, {0, -1, 1, 0, 1, -1}},
      {4, {0, -1, 0, 0, 2, 0}},  {5, {1, -1, 0, -1, 1, 0}}, {6, {1, 0, 0, -2, 0, 0}},  {7, {1, 0, -1, -1, 0, 1}},
      {8, {0, 0, -1, 0, 0, 2}},  {9, {0, 1, -1, 0, -1, 1}}, {10, {0, 1, 0, 0, -2, 0}}, {11, {-1, 1, 0, 1, -1, 0}}};
  for (int s = 0; s < 12; ++s) {
    Matrix l;
    ApplyMatrixBarRule(kBarLightness, s, 10, l);
    std::array<int32_t, 6> want{};
    want[lightness[s][0]] = want[lightness[s][1]] = 10;
    EXPECT_EQ(l.cells[s], want) << "L " << s;
    Matrix sat;
    ApplyMatrixBarRule(kBarSaturation, s, 1, sat);
    EXPECT_EQ(sat.cells[s], saturation.at(s)) << "S " << s;
  }
}

TEST(MatrixWheel, HueBar) {
  // Odd sectors: colour of main sector s - 3 by -d, of s + 3 by +d.
  const int odd[6][2] = {{M, G}, {R, C}, {Y, B}, {G, M}, {C, R}, {B, Y}};
  for (int k = 0; k < 6; ++k) {
    Matrix h;
    ApplyMatrixBarRule(kBarHue, 2 * k + 1, 1, h);
    std::array<int32_t, 6> want{};
    want[odd[k][0]] = -1;
    want[odd[k][1]] = 1;
    EXPECT_EQ(h.cells[2 * k + 1], want) << 2 * k + 1;
  }
  struct Case {
    int sector;
    int32_t d;
    std::array<int32_t, 6> before, after;
  };
  const Case cases[] = {
      {0, 1, {0, 0, 0, 0, 0, 0}, {-1, 0, 0, 0, 0, 2}},     // red, magenta 0: red -1, yellow +2
      {0, 1, {0, 0, 0, 0, 4, 0}, {1, 0, 0, 0, 2, 0}},      // magenta 4: red +1, magenta 2
      {0, -1, {0, 0, 0, 0, 4, 0}, {-1, 0, 0, 0, 6, 0}},    // d < 0: yellow is B (0), magenta F
      {0, -10, {0, 0, 0, 0, 0, 3}, {10, 0, 0, 0, 0, -17}}, // yellow 3 above 0: red +10, yellow -20
      {2, 1, {0, 0, 0, 0, 0, 0}, {0, 1, 0, 0, 0, -2}},     // yellow: p 2, q 1; B red 0: yellow -2, green +1
      {2, 1, {5, 0, 0, 0, 0, 0}, {4, 0, 0, 0, 0, 2}},      // red 5 above 0: yellow +2, red -1
  };
  for (const Case& c : cases) {
    Matrix h;
    h.cells[c.sector] = c.before;
    ApplyMatrixBarRule(kBarHue, c.sector, c.d, h);
    EXPECT_EQ(h.cells[c.sector], c.after) << c.sector << " " << c.d;
  }
}

// The six-colour page's rows: n and p are the colours 60 degrees on and back.
TEST(MatrixWheel, SixColourGridAndAngles) {
  // Colour index 0 red, 1 green, 2 blue, 3 cyan, 4 magenta, 5 yellow.
  const int32_t angles[6] = {0, 120, 240, 180, 300, 60};
  for (int k = 0; k < 6; ++k) EXPECT_EQ(kColourAngle[k], angles[k]) << k;
  EXPECT_EQ(SelectiveField(0, 0), 1300);
  EXPECT_EQ(SelectiveField(2, 3), 1315);
  EXPECT_EQ(SelectiveField(5, 5), 1335);
  for (int field = 1300; field <= 1335; ++field) EXPECT_EQ(SelectiveFieldSource(field), (field - 1300) / 6);
  for (int other : {1299, 1336, 1030, 1400}) EXPECT_EQ(SelectiveFieldSource(other), -1);
}

TEST(MatrixWheel, SixColourBars) {
  struct Rows : MatrixCellAccess {
    std::array<std::array<int32_t, 6>, 6> cells{};
    int32_t Get(int row, int colour) override { return cells[row][colour]; }
    void Add(int row, int colour, int32_t delta) override { cells[row][colour] += delta; }
  };
  struct Case {
    MatrixBar bar;
    int row;
    int32_t t;
    std::array<int32_t, 6> before, after;
  };
  const Case cases[] = {
      {kBarLightness, G, 1, {}, {0, 1, 0, 0, 1, 0}},                       // (k, k) and (k, c)
      {kBarSaturation, R, 1, {}, {-1, 0, 0, 2, 0, 0}},                     // red: -t, c +2t
      {kBarSaturation, Y, 10, {}, {0, 0, 10, 0, 0, -20}},                  // yellow: -2t, c +t
      {kBarHue, R, 1, {10, 0, 0, 0, 10, 0}, {11, 0, 0, 0, 8, 0}},         // magenta (p) 10: red +1, magenta -2
      {kBarHue, R, 1, {}, {-1, 0, 0, 0, 0, 2}},                            // else red -1, yellow (n) +2
      {kBarHue, R, -1, {0, 0, 0, 0, 0, 3}, {1, 0, 0, 0, 0, 1}},            // t < 0 leaves yellow
      {kBarHue, C, 1, {0, 1, 0, 0, 0, 0}, {0, 0, 0, 2, 0, 0}},             // cyan: green (p) 1: cyan +2, green -1
      {kBarHue, M, 1, {}, {1, 0, 0, 0, -2, 0}},                            // magenta: -2, red (n) +1
  };
  for (const Case& c : cases) {
    Rows rows;
    rows.cells[c.row] = c.before;
    ApplySelectiveBarRule(c.bar, c.row, c.t, rows);
    EXPECT_EQ(rows.cells[c.row], c.after) << c.bar << " " << c.row << " " << c.t;
  }
}

}  // namespace
