// The fixed-pipette window's rules without a window: value rows and models,
// the control ids of the blocks, the menu commands and the block layout.
#include <gtest/gtest.h>

#include "records/defaults_block.h"
#include "tone/fixed_pipette_layout.h"

namespace {

// The seven models form one closed cycle: following the next column from RGB visits each model
// once and ends at RGB again. Row counts differ, from one for grey to five for CMYK, and the
// window layout further down depends on them.
TEST(FixedPipetteLayoutTest, EachModelShowsItsRowsAndAClickStepsToTheNext) {
  const struct {
    uint8_t model;
    int rows;
    uint8_t next;
  } cases[] = {{kPointRgb, 3, kPointCmyk}, {kPointCmyk, 5, kPointLab}, {kPointLab, 3, kPointCmy},
               {kPointCmy, 3, kPointHsl},  {kPointHsl, 3, kPointGrey},  {kPointGrey, 1, kPointLch},
               {kPointLch, 3, kPointRgb}};
  for (const auto& c : cases) {
    EXPECT_EQ(FixedPointValueRows(c.model), c.rows) << int(c.model);
    EXPECT_EQ(NextFixedPointModel(c.model), c.next) << int(c.model);
  }
}

// Each point's model takes four bytes, so point p starts at byte 1908 + 4 * p: point 3 lands at
// 1920 and point 2 at 1916.
TEST(FixedPipetteLayoutTest, ModelsAreStoredAtDefaultsBytes1908To1920) {
  DefaultsBlock defaults{};
  SetFixedPointModel(defaults, 0, kPointCmyk);
  SetFixedPointModel(defaults, 3, kPointLch);
  EXPECT_EQ(defaults.bytes[1908], 1);
  EXPECT_EQ(defaults.bytes[1920], 6);
  EXPECT_EQ(FixedPointModelOf(defaults, 0), kPointCmyk);
  EXPECT_EQ(FixedPointModelOf(defaults, 1), kPointRgb);
  EXPECT_EQ(FixedPointModelOf(defaults, 3), kPointLch);
  // A stored value that is no model reads as RGB.
  defaults.bytes[1916] = 7;
  EXPECT_EQ(FixedPointModelOf(defaults, 2), kPointRgb);
  defaults.bytes[1916] = 0;
  // Byte 1919 is the top byte of point 2's four-byte value. With the low byte back at 0, the RGB
  // result shows that the whole value is checked, not just its first byte.
  defaults.bytes[1919] = 1;
  EXPECT_EQ(FixedPointModelOf(defaults, 2), kPointRgb);
}

// An id is 10400 + 20 * point + model, so 10425 gives point 1, model 5. Remainders above 6 name no
// model (10407), and 10480 would be a fifth point.
TEST(FixedPipetteLayoutTest, MenuCommandsNameThePointAndTheModel) {
  const struct {
    int id;
    bool ok;
    int point;
    uint8_t model;
  } cases[] = {{10400, true, 0, 0}, {10406, true, 0, 6}, {10407, false, 0, 0}, {10425, true, 1, 5},
               {10440, true, 2, 0}, {10466, true, 3, 6}, {10480, false, 0, 0}, {10399, false, 0, 0}};
  for (const auto& c : cases) {
    // Start values that no accepted command yields, so an output left unwritten fails the checks
    // below.
    int point = -1;
    uint8_t model = 255;
    EXPECT_EQ(FixedPointMenuCommand(c.id, &point, &model), c.ok) << c.id;
    if (!c.ok) continue;
    EXPECT_EQ(point, c.point) << c.id;
    EXPECT_EQ(model, c.model) << c.id;
  }
}

// A block's ids are not contiguous: 1461 and 1463 belong to point 0 while 1462 between them
// belongs to none, so a simple range test would not do.
TEST(FixedPipetteLayoutTest, ControlsBelongToTheirBlocks) {
  const struct {
    int id;
    int point;
  } cases[] = {{1465, 0}, {1461, 0}, {1460, 0}, {1463, 0}, {1472, 0}, {1466, 1}, {1501, 1}, {1558, 1},
               {1556, 1}, {1467, 2}, {1524, 2}, {1564, 2}, {1468, 3}, {1546, 3}, {1568, 3}, {1462, -1},
               {1509, -1}, {1464, -1}, {2, -1}};
  for (const auto& c : cases) EXPECT_EQ(FixedPointOfControl(c.id), c.point) << c.id;
}

// Pitch 10, five rows: the upper row ends at 70, the lower at 140.
constexpr FixedPipetteGeometry kGeometry{10, 90, 190, 70, 140, 6};

TEST(FixedPipetteLayoutTest, RowsFollowTheLargerModelAndTheWindowTheSetPoints) {
  const struct {
    uint8_t setMask;
    uint8_t models[4];
    int upperRows, lowerRows;
    // The shift is minus the pitch for each of the five rows the upper blocks leave unused: three
    // rows give -20. With a lower row, the height also loses its own unused rows: 140 - 20 - 20 +
    // 6 = 106.
    int32_t shift;
    bool twoColumns, lowerRow;
    int32_t width, height;
  } cases[] = {
      {0x1, {kPointRgb, 0, 0, 0}, 3, 0, -20, false, false, 96, 56},
      {0x1, {kPointGrey, 0, 0, 0}, 1, 0, -40, false, false, 96, 36},
      {0x3, {kPointGrey, kPointCmyk, 0, 0}, 5, 0, 0, true, false, 196, 76},
      {0x7, {kPointRgb, kPointLab, kPointCmyk, 0}, 3, 5, -20, true, true, 196, 126},
      {0xF, {kPointRgb, kPointGrey, kPointHsl, kPointGrey}, 3, 3, -20, true, true, 196, 106},
      // Point 4's model counts only while it is set.
      {0x7, {kPointRgb, kPointRgb, kPointRgb, kPointCmyk}, 3, 3, -20, true, true, 196, 106},
      // Points 1 and 4 alone: point 4 stands in the right column.
      {0x9, {kPointRgb, kPointRgb, kPointRgb, kPointRgb}, 3, 3, -20, true, true, 196, 106},
  };
  for (const auto& c : cases) {
    const FixedPipetteLayout l = LayOutFixedPipette(c.setMask, c.models, kGeometry);
    EXPECT_EQ(l.upperRows, c.upperRows) << int(c.setMask);
    EXPECT_EQ(l.lowerRows, c.lowerRows) << int(c.setMask);
    EXPECT_EQ(l.lowerShift, c.shift) << int(c.setMask);
    EXPECT_EQ(l.twoColumns, c.twoColumns) << int(c.setMask);
    EXPECT_EQ(l.lowerRow, c.lowerRow) << int(c.setMask);
    EXPECT_EQ(l.width, c.width) << int(c.setMask);
    EXPECT_EQ(l.height, c.height) << int(c.setMask);
  }
}

// Points count from 0 here and bit p of the mask marks point p as set. An empty mask gives 0.
TEST(FixedPipetteLayoutTest, TheCurrentPointMovesDownToTheHighestSetOne) {
  EXPECT_EQ(ClampCurrentFixedPoint(3, 0x7), 2);
  EXPECT_EQ(ClampCurrentFixedPoint(3, 0x1), 0);
  EXPECT_EQ(ClampCurrentFixedPoint(1, 0x7), 1);
  EXPECT_EQ(ClampCurrentFixedPoint(2, 0x0), 0);
}

}  // namespace
