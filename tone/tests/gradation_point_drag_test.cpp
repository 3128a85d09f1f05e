// The gradation points under the mouse and their drag on the graph's plot,
// and the free points put back on the curve through the active ones.
#include <gtest/gtest.h>

#include <cstring>

#include "foundation/curves/curve_spline.h"
#include "state/data_source_state.h"
#include "tone/gradation_point_drag.h"
#include "tone/gradation_points.h"
#include "tone/tone_engine_state.h"

namespace {

ToneBlock Identity() {
  ToneBlock block{};
  block.version = 1;
  const uint16_t points[7] = {0, 32, 64, 128, 192, 224, 256};
  std::memcpy(block.gradationX, points, sizeof points);
  std::memcpy(block.gradationY, points, sizeof points);
  return block;
}

// A graph window whose plot is 256 x 256 px: one pixel per level.
GradationPlot UnitPlot() {
  GradationPlot plot;
  EXPECT_TRUE(MakeGradationPlot(WinRect{100, 50, 362, 312}, &plot));
  return plot;
}

TEST(GradationPlot, PointsLieByTheDisplayAndTheirSquaresCatchTheCursor) {
  const GradationPlot plot = UnitPlot();
  EXPECT_EQ(plot.plot.left, 103);
  EXPECT_EQ(plot.plot.bottom, 309);
  EXPECT_EQ(plot.sx, 1000);
  const ToneBlock block = Identity();
  const WinPoint cmy = GradationPointOnPlot(plot, block, 1, false);
  const WinPoint rgb = GradationPointOnPlot(plot, block, 1, true);
  EXPECT_EQ(cmy.x, 359 - 32);
  EXPECT_EQ(cmy.y, 53 + 32);
  EXPECT_EQ(rgb.x, 103 + 32);
  EXPECT_EQ(rgb.y, 309 - 32);
  struct Case {
    int dx, dy, hit;
  } const cases[] = {{0, 0, 1}, {3, -3, 1}, {-3, 3, 1}, {4, 0, -1}, {0, -4, -1}};
  for (const Case& c : cases)
    EXPECT_EQ(HitGradationPoint(plot, block, true, WinPoint{rgb.x + c.dx, rgb.y + c.dy}), c.hit) << c.dx << "," << c.dy;
  // Squares that overlap: the first point wins.
  ToneBlock close = block;
  close.gradationX[2] = close.gradationY[2] = 36;
  EXPECT_EQ(HitGradationPoint(plot, close, true, WinPoint{rgb.x + 2, rgb.y - 2}), 1);
  // Other sizes: the scales truncate.
  GradationPlot odd;
  ASSERT_TRUE(MakeGradationPlot(WinRect{0, 0, 169, 149}, &odd));
  EXPECT_EQ(odd.sx, 256000 / 163);
  EXPECT_EQ(odd.sy, 256000 / 143);
  EXPECT_EQ(GradationPointOnPlot(odd, block, 3, true).x, 3 + 128 * 1000 / odd.sx);
  EXPECT_FALSE(MakeGradationPlot(WinRect{0, 0, 6, 40}, &odd));
}

struct Dragged {
  ToneBlock block;
  bool moved;
};

// Point p dragged in RGB display from its place by (dx, dy) px.
Dragged Drag(ToneBlock block, int p, int dx, int dy, DragModifiers keys, const uint8_t active[7],
             const GradationPlot& plot = UnitPlot()) {
  const WinPoint start = GradationPointOnPlot(plot, block, p, true);
  GradationDrag drag;
  StartGradationDrag(&drag, plot, p, start, block);
  const bool moved = MoveGradationDrag(&drag, WinPoint{start.x + dx, start.y + dy}, true, keys, active, &block);
  return Dragged{block, moved};
}

constexpr uint8_t kAllActive[7] = {1, 1, 1, 1, 1, 1, 1};

TEST(GradationDrag, EndPointsMoveOnlyVerticallyAndInnerPointsKeepTheirGaps) {
  const ToneBlock block = Identity();
  const Dragged end = Drag(block, 0, 30, -20, {false, false}, kAllActive);
  EXPECT_TRUE(end.moved);
  EXPECT_EQ(end.block.gradationX[0], 0);
  EXPECT_EQ(end.block.gradationY[0], 20);
  const Dragged top = Drag(block, 6, -50, 40, {false, false}, kAllActive);
  EXPECT_EQ(top.block.gradationX[6], 256);
  EXPECT_EQ(top.block.gradationY[6], 216);
  // Far left: 6 px right of point 2; far right: 4 px left of point 4.
  EXPECT_EQ(Drag(block, 3, -200, 0, {false, false}, kAllActive).block.gradationX[3], 64 + 6);
  EXPECT_EQ(Drag(block, 3, 200, 0, {false, false}, kAllActive).block.gradationX[3], 192 - 4);
  // A lighter mid-tone shift draws point 5 7 levels left of its stored x: held 4 px
  // left of point 6, its stored x (252 + 7) stops at 255.
  ToneBlock shifted = block;
  shifted.shiftMode = 1;
  shifted.midtoneShift = 20;
  EXPECT_EQ(Drag(shifted, 5, 100, 0, {false, false}, kAllActive).block.gradationX[5], 255);
  // Alt keeps x, Shift ignores the horizontal movement; both still move y.
  const Dragged alt = Drag(block, 3, 20, -10, {false, true}, kAllActive);
  EXPECT_EQ(alt.block.gradationX[3], 128);
  EXPECT_EQ(alt.block.gradationY[3], 138);
  const Dragged shift = Drag(block, 3, 20, -10, {true, false}, kAllActive);
  EXPECT_EQ(shift.block.gradationX[3], 128);
  EXPECT_EQ(shift.block.gradationY[3], 138);
  // On a plot of more levels than pixels a point's pixel does not lead back to its level: x stays as it was.
  GradationPlot narrow;
  ASSERT_TRUE(MakeGradationPlot(WinRect{0, 0, 169, 149}, &narrow));
  EXPECT_EQ(Drag(block, 3, 20, -10, {true, false}, kAllActive, narrow).block.gradationX[3], 128);
  // Shift with a move along x alone is no move.
  EXPECT_FALSE(Drag(block, 3, 20, 0, {true, false}, kAllActive).moved);
  const Dragged still = Drag(block, 3, 0, 0, {false, false}, kAllActive);
  EXPECT_FALSE(still.moved);
  EXPECT_EQ(std::memcmp(&still.block, &block, sizeof block), 0);
}

TEST(GradationDrag, FreePointsSpreadBetweenTheNearestActiveOnes) {
  const uint8_t active[7] = {1, 0, 0, 1, 0, 0, 1};
  const Dragged d = Drag(Identity(), 3, 32, 0, {false, false}, active);
  const uint16_t expected[7] = {0, 40, 80, 160, 208, 232, 256};
  for (int p = 0; p < 7; ++p) EXPECT_EQ(d.block.gradationX[p], expected[p]) << p;
  // Far left: held 6 px right of point 2 as it stood, the free points below in proportion.
  const Dragged squeezed = Drag(Identity(), 3, -110, 0, {false, false}, active);
  const uint16_t left[4] = {0, 18, 35, 70};
  for (int p = 0; p < 4; ++p) EXPECT_EQ(squeezed.block.gradationX[p], left[p]) << p;
  // A free point close below point 6 is held 4 px left of it.
  ToneBlock crowded = Identity();
  crowded.gradationX[5] = crowded.gradationY[5] = 250;
  const Dragged held = Drag(crowded, 3, 20, 0, {false, false}, active);
  const uint16_t right[7] = {0, 37, 74, 148, 202, 251, 256};
  for (int p = 0; p < 7; ++p) EXPECT_EQ(held.block.gradationX[p], right[p]) << p;
  // A free point close above point 0 is held 6 px right of it.
  ToneBlock low = Identity();
  low.gradationX[1] = low.gradationY[1] = 3;
  const Dragged pushed = Drag(low, 3, 20, 0, {false, false}, active);
  const uint16_t above[4] = {0, 6, 74, 148};
  for (int p = 0; p < 4; ++p) EXPECT_EQ(pushed.block.gradationX[p], above[p]) << p;
  // On a plot of 163 px the spread points go to their nearest pixels and back.
  GradationPlot narrow;
  ASSERT_TRUE(MakeGradationPlot(WinRect{0, 0, 169, 149}, &narrow));
  const Dragged spread = Drag(Identity(), 3, 20, 0, {false, false}, active, narrow);
  const uint16_t onPixels[7] = {0, 39, 79, 158, 207, 232, 256};
  for (int p = 0; p < 7; ++p) EXPECT_EQ(spread.block.gradationX[p], onPixels[p]) << p;
}

class FreePoints : public testing::Test {
 protected:
  void SetUp() override { ResetDataSourceState(); }
  void TearDown() override { ResetDataSourceState(); }
};

TEST_F(FreePoints, InactivePointsEndOnTheSplineThroughTheActiveOnes) {
  gToneWorkingCopy = Identity();
  gToneWorkingCopy.gradationY[3] = 170;
  const uint8_t active[7] = {1, 0, 0, 1, 0, 0, 1};
  std::memcpy(gActivePoints, active, sizeof active);
  RecomputeFreeGradationPoints();
  const uint16_t x[3] = {0, 128, 256}, y[3] = {0, 170, 256};
  uint8_t table[257];
  CurveSpline(x, y, 3, 256, table);
  for (int p : {1, 2, 4, 5}) EXPECT_EQ(gToneWorkingCopy.gradationY[p], table[gToneWorkingCopy.gradationX[p]]) << p;
  EXPECT_EQ(gToneWorkingCopy.gradationY[3], 170);
  EXPECT_GT(gToneWorkingCopy.gradationY[2], 64);
  // Fewer than two active points: no curve, the points stay.
  const ToneBlock before = gToneWorkingCopy;
  const uint8_t one[7] = {0, 0, 0, 1, 0, 0, 0};
  std::memcpy(gActivePoints, one, sizeof one);
  gToneWorkingCopy.gradationY[1] = 5;
  RecomputeFreeGradationPoints();
  EXPECT_EQ(gToneWorkingCopy.gradationY[1], 5);
  EXPECT_EQ(gToneWorkingCopy.gradationY[2], before.gradationY[2]);
  // The two end points alone: the free points lie on the line between them.
  gToneWorkingCopy = Identity();
  gToneWorkingCopy.gradationY[6] = 200;
  const uint8_t ends[7] = {1, 0, 0, 0, 0, 0, 1};
  std::memcpy(gActivePoints, ends, sizeof ends);
  RecomputeFreeGradationPoints();
  const uint16_t endX[2] = {0, 256}, endY[2] = {0, 200};
  CurveSpline(endX, endY, 2, 256, table);
  for (int p = 1; p <= 5; ++p) EXPECT_EQ(gToneWorkingCopy.gradationY[p], table[gToneWorkingCopy.gradationX[p]]) << p;
  EXPECT_LT(gToneWorkingCopy.gradationY[3], 128);
}

}  // namespace
