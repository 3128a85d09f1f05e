// The expert grid's rules: which edit shows which value, the two displays of
// an untouched block, and how typed values are limited and stored.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <vector>

#include "tone/curve_tables.h"
#include "tone/expert_values.h"
#include "tone/tests/tone_fixture.h"

namespace {

TEST(ExpertGridLayout, IdsLabelsHeadersAndBlocks) {
  EXPECT_EQ(ExpertControlId(0, 0), 1056);
  EXPECT_EQ(ExpertControlId(3, 1), 1052);
  EXPECT_EQ(ExpertControlId(9, 3), 1071);
  EXPECT_EQ(ExpertControlId(10, 3), 1072);
  EXPECT_EQ(ExpertControlId(15, 2), 1108);
  EXPECT_EQ(ExpertControlId(16, 0), 0);
  const std::vector<int> labels = {1515, 1516, 1517, 1518, 1519, 1520, 1521, 1522,
                                   1523, 1528, 1524, 1525, 1526, 1527, 1454, 1455};
  for (int row = 0; row < kExpertRows; ++row) EXPECT_EQ(ExpertRowLabelId(row), labels[row]) << row;
  const std::vector<uint32_t> rgb = {3000, 3001, 3002, 3016}, cmy = {3003, 3004, 3005, 3016};
  const std::vector<int> blocks = {1, 2, 3, 0};
  for (int column = 0; column < kExpertColumns; ++column) {
    EXPECT_EQ(ExpertHeaderId(column), 1094 + column);
    EXPECT_EQ(ExpertHeaderString(column, true), rgb[column]);
    EXPECT_EQ(ExpertHeaderString(column, false), cmy[column]);
    EXPECT_EQ(ExpertBlockOfColumn(column), blocks[column]);
  }
  for (int row = 0; row < kExpertGradationRows; ++row) {
    EXPECT_EQ(ExpertGradationPoint(row, true), row);
    EXPECT_EQ(ExpertGradationPoint(row, false), 6 - row);
  }
}

// Every value edit is one cell; the row lookup answers rows 0-13 only.
TEST(ExpertGridLayout, EveryValueEditIsOneCell) {
  std::set<int> cells;
  for (int row = 0; row < kExpertRows; ++row)
    for (int column = 0; column < kExpertColumns; ++column) {
      const int id = ExpertControlId(row, column);
      EXPECT_TRUE(cells.insert(id).second) << id;
      int r = -1, c = -1;
      ASSERT_TRUE(ExpertCellOfControl(id, &r, &c));
      EXPECT_EQ(r, row);
      EXPECT_EQ(c, column);
      EXPECT_EQ(ExpertRowOfControl(id), row < kExpertSourceRow ? row : -1) << id;
    }
  for (int id = 1000; id < 1200; ++id) EXPECT_EQ(IsExpertValueEdit(id), cells.count(id) == 1) << id;
  EXPECT_EQ(ExpertRowOfControl(1073), -1);
}

TEST(ExpertGridValues, PercentScales) {
  struct Case { int32_t level, percent, percent8; };
  for (const Case& c : std::vector<Case>{{0, 100, 100}, {1, 99, 100}, {2, 99, 99}, {32, 87, 87}, {128, 50, 50},
                                          {224, 12, 12}, {255, 0, 0}}) {
    EXPECT_EQ(ExpertPercent(c.level), c.percent) << c.level;
    EXPECT_EQ(ExpertPercent8(c.level), c.percent8) << c.level;
  }
  EXPECT_EQ(ExpertPercent(256), 0);
}

TEST(ExpertGridValues, AnUntouchedBlockInBothDisplays) {
  ToneFixture f;
  const std::vector<int32_t> rgb = {0, 32, 64, 128, 192, 224, 256}, cmy = {0, 12, 25, 50, 75, 87, 100};
  for (int column = 0; column < kExpertColumns; ++column)
    for (int row = 0; row < kExpertGradationRows; ++row) {
      EXPECT_EQ(ExpertShownValue(f.frame, row, column, true), rgb[row]) << row;
      EXPECT_EQ(ExpertShownValue(f.frame, row, column, false), cmy[row]) << row;
    }
  // Typing back what a field shows: in RGB display nothing changes; the
  // percent display is coarser than the levels, so a point may move by one
  // level the first time and then stays.
  auto typeBackEveryField = [&f](bool display) {
    for (int row = 0; row < kExpertTargetRow; ++row) {
      const int32_t shown = ExpertShownValue(f.frame, row, 0, display);
      EXPECT_FALSE(ApplyExpertValue(&f.frame, row, 0, display, shown, false)) << row;
      EXPECT_EQ(ExpertShownValue(f.frame, row, 0, display), shown) << row;
    }
  };
  const FrameRecord opened = f.frame;
  typeBackEveryField(true);
  EXPECT_EQ(std::memcmp(&opened.tone, &f.frame.tone, sizeof opened.tone), 0);
  typeBackEveryField(false);
  for (int point = 0; point < kExpertGradationRows; ++point)
    EXPECT_NEAR(f.frame.tone[1].gradationY[point], opened.tone[1].gradationY[point], 1) << point;
  const FrameRecord settled = f.frame;
  typeBackEveryField(false);
  EXPECT_EQ(std::memcmp(&settled.tone, &f.frame.tone, sizeof settled.tone), 0);
}

// One typed value into column 0 (channel block 1): the field it lands in and whether it is corrected.
struct TypedCase {
  int row;
  bool rgb;
  double typed;
  int16_t ToneBlock::*field;
  int16_t stored;
  bool corrected;
  int16_t ToneBlock::*limit = nullptr;   // the other end of the range, when set first
  int16_t limitValue = 0;
};

TEST(ExpertGridValues, TypedValuesAreLimitedAndStored) {
  const std::vector<TypedCase> cases = {
      {7, true, 250, &ToneBlock::outputLow, 246, true},      // outputHigh 256 - 10
      {7, true, 100, &ToneBlock::outputLow, 100, false},
      {7, true, -5, &ToneBlock::outputLow, 0, true},
      {8, true, 300, &ToneBlock::outputHigh, 256, true},
      {8, true, 5, &ToneBlock::outputHigh, 10, true},        // outputLow 0 + 10
      {9, true, 240, &ToneBlock::inputLow, 236, true},       // inputHigh 256 - 20
      {10, true, 10, &ToneBlock::inputHigh, 20, true},       // inputLow 0 + 20
      {10, true, 200.7, &ToneBlock::inputHigh, 200, false},
      {11, true, 60, &ToneBlock::lowerContrast, 50, true},
      {12, false, 25, &ToneBlock::midtoneShift, 20, true},
      {12, true, -25, &ToneBlock::midtoneShift, -20, true},
      {12, true, -7, &ToneBlock::midtoneShift, -7, false},
      {13, true, -60, &ToneBlock::upperContrast, -50, true},
      {7, false, 0, &ToneBlock::outputLow, 245, true},       // w 100 limited to 246 x 100 / 256 = 96
      {7, false, 50, &ToneBlock::outputLow, 128, false},
      {8, false, 100, &ToneBlock::outputHigh, 7, true},      // w 0 raised to 10 x 100 / 256 = 3
      {10, false, 0, &ToneBlock::inputHigh, 256, false},
      // 230 x 100 / 256 = 89.8 percent: the limit is truncated before it is stored.
      {9, false, 0, &ToneBlock::inputLow, 227, true, &ToneBlock::inputHigh, 250},
      {8, false, 100, &ToneBlock::outputHigh, 227, true, &ToneBlock::outputLow, 220},
  };
  for (const TypedCase& c : cases) {
    ToneFixture f;
    if (c.limit) f.frame.tone[1].*c.limit = c.limitValue;
    const ToneBlock master = f.frame.tone[0];
    const bool corrected = ApplyExpertValue(&f.frame, c.row, 0, c.rgb, c.typed, false);
    EXPECT_EQ(f.frame.tone[1].*c.field, c.stored) << c.row << " " << c.typed;
    EXPECT_EQ(corrected, c.corrected) << c.row << " " << c.typed;
    EXPECT_EQ(std::memcmp(&f.frame.tone[0], &master, sizeof master), 0);
  }
}

TEST(ExpertGridValues, GradationPointsTakeTheLevelAtOnce) {
  ToneFixture f;
  EXPECT_TRUE(ApplyExpertValue(&f.frame, 3, 1, true, 300, false));
  EXPECT_EQ(ExpertShownValue(f.frame, 3, 1, true), 256);
  EXPECT_FALSE(ApplyExpertValue(&f.frame, 0, 3, false, 40, false));   // CMY row 0 is point 6
  EXPECT_EQ(ExpertShownValue(f.frame, 0, 3, false), 40);
  EXPECT_EQ(ExpertShownValue(f.frame, 6, 3, true), 153);              // trunc(60 x 256 / 100)
  EXPECT_FALSE(ApplyExpertValue(&f.frame, 3, 3, false, 25, false));   // 75 x 256 / 100
  EXPECT_EQ(ExpertShownValue(f.frame, 3, 3, true), 192);
  // No number: the field's shown value is taken and the field is corrected later.
  const FrameRecord before = f.frame;
  EXPECT_TRUE(ApplyExpertValue(&f.frame, 5, 2, true, ExpertShownValue(f.frame, 5, 2, true), true));
  EXPECT_EQ(std::memcmp(&before, &f.frame, sizeof before), 0);
}

TEST(ExpertGridValues, MidPipetteRowsInBothDisplays) {
  ToneFixture f;
  EXPECT_TRUE(ApplyExpertValue(&f.frame, kExpertSourceRow, 0, true, 300, false));
  EXPECT_EQ(f.frame.tone[1].fixedPointValues[0].source, 255);
  EXPECT_FALSE(ApplyExpertValue(&f.frame, kExpertSourceRow, 1, false, 50, false));
  EXPECT_EQ(f.frame.tone[2].fixedPointValues[0].source, 127);   // trunc(50 x 2.55)
  EXPECT_EQ(ExpertShownValue(f.frame, kExpertSourceRow, 1, false), 50);
  // A bent master curve: the target is the input whose curve output is the typed value.
  f.frame.tone[0].gradationY[3] = 170;
  uint8_t table[kCurveTableBytes] = {};
  BuildChannelCurveTable(table, &f.frame, 0);
  for (int typed : {40, 100, 200}) {
    EXPECT_FALSE(ApplyExpertValue(&f.frame, kExpertTargetRow, 3, true, typed, false));
    const int target = f.frame.tone[0].fixedPointValues[0].target;
    EXPECT_NEAR(table[target], typed, 2) << typed;
    EXPECT_NEAR(ExpertShownValue(f.frame, kExpertTargetRow, 3, true), typed, 2) << typed;
  }
}

}  // namespace
