// Units, the boolean option check, the tone end points and layout tables.
#include <gtest/gtest.h>

#include <cstring>

#include "records/frame_record.h"
#include "records/tone_block.h"
#include "state/data_source_state.h"
#include "ui/shell/layout_table.h"
#include "ui/main/tone_end_points.h"
#include "ui/shell/units.h"

namespace {

struct UnitCase {
  int unit;
  double perInch;
};

class Units : public testing::TestWithParam<UnitCase> {};

TEST_P(Units, FactorBothWays) {
  const UnitCase& c = GetParam();
  // Two inches are the sample: 5.08 centimetres, 12 picas or 144 points. The resolution of 300
  // matters to the pixel case alone, where it gives 600.
  EXPECT_DOUBLE_EQ(ToUnits(2.0, c.unit, 300.0), 2.0 * c.perInch);
  EXPECT_DOUBLE_EQ(FromUnits(2.0 * c.perInch, c.unit, 300.0), 2.0);
}

// Units 9 and -1 lie outside the enum and must fall back to the inch factor of 1 instead of
// indexing past the factor table.
INSTANTIATE_TEST_SUITE_P(PerInch, Units,
                         testing::Values(UnitCase{kUnitInches, 1.0}, UnitCase{kUnitCentimetres, 2.54},
                                         UnitCase{kUnitPicas, 6.0}, UnitCase{kUnitPoints, 72.0},
                                         UnitCase{kUnitPixels, 300.0}, UnitCase{9, 1.0}, UnitCase{-1, 1.0}));

TEST(UnitsEdge, PixelsWithoutAResolutionGiveZero) {
  // The zero factor would be a divisor here, so the result is set to 0; in the other direction 1.5
  // * 0 gives 0 by itself.
  EXPECT_EQ(FromUnits(150.0, kUnitPixels, 0.0), 0.0);
  EXPECT_EQ(ToUnits(1.5, kUnitPixels, 0.0), 0.0);
}

TEST(BoolOption, StoresOnlyZeroOrOneAndNeverFails) {
  // Starting from 7, a value that is neither 0 nor 1 shows that a refused value leaves the byte as
  // it was.
  uint8_t value = 7;
  EXPECT_FALSE(ValidateBoolOption(2, &value));
  EXPECT_EQ(value, 7);
  EXPECT_FALSE(ValidateBoolOption(1, &value));
  EXPECT_EQ(value, 1);
  EXPECT_FALSE(ValidateBoolOption(0, &value));
  EXPECT_EQ(value, 0);
  EXPECT_FALSE(ValidateBoolOption(-1, &value));
  EXPECT_EQ(value, 0);
}

// Every byte is 0x11, so no field starts at its reset value and a 16-bit field left alone reads
// 0x1111.
ToneBlock Worked() {
  ToneBlock block;
  std::memset(&block, 0x11, sizeof block);
  return block;
}

// Low ends must be 0 and high ends 256, while brightness and the reserved byte keep their fill.
// The contrast check works both ways: with contrastCleared false, a contrast of 0 fails the test.
void ExpectReset(const ToneBlock& b, bool contrastCleared) {
  EXPECT_EQ(b.inputLow, 0);
  EXPECT_EQ(b.outputLow, 0);
  EXPECT_EQ(b.midtoneShift, 0);
  EXPECT_EQ(b.endLow, 0);
  EXPECT_EQ(b.inputHigh, 256);
  EXPECT_EQ(b.outputHigh, 256);
  EXPECT_EQ(b.endHigh, 256);
  EXPECT_EQ(b.shiftMode, 0);
  for (const ToneFixedPointValue& v : b.fixedPointValues) EXPECT_TRUE(v.source == 0 && v.target == 0);
  EXPECT_EQ(b.contrast == 0, contrastCleared);
  EXPECT_EQ(b.brightness, 0x1111) << "other values stay";
  EXPECT_EQ(b.reserved59, 0x11);
}

TEST(ToneEndPoints, BlocksInUseByColourMode) {
  // The light source flag is shared state and decides whether contrast is cleared, so the run
  // starts from the defaults.
  ResetDataSourceState();
  for (uint32_t colorMode : {0u, 2u}) {
    FrameRecord frame;
    std::memset(&frame, 0, sizeof frame);
    frame.colorMode = colorMode;
    for (ToneBlock& block : frame.tone) block = Worked();
    ToneBlock toneTemplate = Worked();
    ResetToneEndPoints(&toneTemplate, &frame);
    ExpectReset(toneTemplate, false);
    const bool rgb = colorMode == 2;
    for (int k = 0; k < 4; ++k) {
      // Colour mode 2 uses blocks 1 to 3 and mode 0 uses block 0 alone. The template is reset in
      // both modes.
      const bool inUse = rgb ? k >= 1 : k == 0;
      if (inUse) {
        ExpectReset(frame.tone[k], false);
      } else {
        // The whole block is compared byte by byte, so a change to any field of an unused block is
        // noticed.
        const ToneBlock untouched = Worked();
        EXPECT_EQ(std::memcmp(&frame.tone[k], &untouched, sizeof untouched), 0) << "block " << k;
      }
    }
  }
  // With the flag set, the same reset also clears the contrast, in the template and in the block
  // in use.
  gLightSourceFlag = 1;
  FrameRecord frame;
  std::memset(&frame, 0, sizeof frame);
  frame.tone[0] = Worked();
  ToneBlock toneTemplate = Worked();
  ResetToneEndPoints(&toneTemplate, &frame);
  ExpectReset(toneTemplate, true);
  ExpectReset(frame.tone[0], true);
  // Puts the flag back so that it does not reach later tests.
  ResetDataSourceState();
}

// Three controls stacked: 10..30, 40..60, 70..90; a fourth beside the first.
class LayoutTableTest : public testing::Test {
 protected:
  // Each entry holds an id, its original rectangle and an empty target; the reset must run before
  // any target is read. The last entry has id 0 to give the lookup tests something to refuse.
  void SetUp() override {
    table_[0] = {101, {10, 10, 110, 30}, {}};
    table_[1] = {102, {10, 40, 110, 60}, {}};
    table_[2] = {103, {10, 70, 110, 90}, {}};
    table_[3] = {104, {120, 10, 200, 30}, {}};
    table_[4] = {0, {0, 0, 5, 5}, {}};
    ResetLayoutTargets(table_, kCount);
  }
  UiRect Target(int32_t id) {
    UiRect r = {};
    EXPECT_TRUE(GetLayoutTarget(id, &r, table_, kCount));
    return r;
  }
  static constexpr int kCount = 5;
  LayoutEntry table_[kCount];
};

TEST_F(LayoutTableTest, LookUpIgnoresNonPositiveIds) {
  EXPECT_EQ(FindLayoutEntry(103, table_, kCount), 2);
  // An entry with id 0 does exist at index 4, yet it is not found: ids of 0 and below never match.
  EXPECT_EQ(FindLayoutEntry(0, table_, kCount), -1);
  EXPECT_EQ(FindLayoutEntry(999, table_, kCount), -1);
  UiRect r = {};
  EXPECT_FALSE(GetLayoutTarget(-5, &r, table_, kCount));
}

TEST_F(LayoutTableTest, AdjustKeepsTheRectangleUpright) {
  // The four amounts are added to left, top, right and bottom. Right would become 110 - 200 = -90
  // and is held at the new left of 15, giving an empty width instead of a reversed rectangle.
  AdjustLayoutTarget(101, 5, 5, -200, 10, table_, kCount);
  EXPECT_TRUE(Target(101) == (UiRect{15, 15, 15, 40}));
  // Changes build on the current target: top goes from 15 to 65, and bottom, 40 - 100 = -60, is
  // raised to 65.
  AdjustLayoutTarget(101, 0, 50, 0, -100, table_, kCount);
  EXPECT_TRUE(Target(101) == (UiRect{15, 65, 15, 65}));
}

TEST_F(LayoutTableTest, HiddenTargetClosesItsGapOnce) {
  EXPECT_TRUE(HideLayoutTarget(102, table_, kCount));
  EXPECT_FALSE(HideLayoutTarget(102, table_, kCount));
  // Hiding moves the target 10000 to the right and keeps its size, so left goes from 10 to 10010.
  EXPECT_TRUE(Target(102) == (UiRect{10010, 40, 10110, 60}));
  EXPECT_TRUE(IsHiddenTarget(Target(102)));

  // The gap is the distance from the hidden top to the next top, 70 - 40 = 30: the control's
  // height of 20 and the space of 10 below it.
  EXPECT_EQ(RelayoutAfterHide(102, table_, kCount), 30);
  EXPECT_TRUE(Target(103) == (UiRect{10, 40, 110, 60}));
  EXPECT_TRUE(Target(101) == (UiRect{10, 10, 110, 30})) << "above the hidden one";
  EXPECT_TRUE(Target(104) == (UiRect{120, 10, 200, 30}));
  EXPECT_EQ(RelayoutAfterHide(103, table_, kCount), 0) << "nothing below the last";
}

TEST_F(LayoutTableTest, PairHidesBothAndClosesEachGap) {
  // Two gaps of 30 close one after the other, taking the top of 103 from 70 to 40 and then to 10.
  HideLayoutPair(101, 102, table_, kCount);
  EXPECT_TRUE(IsHiddenTarget(Target(101)));
  EXPECT_TRUE(IsHiddenTarget(Target(102)));
  EXPECT_TRUE(Target(103) == (UiRect{10, 10, 110, 30}));
  // Hiding them again moves nothing.
  HideLayoutPair(101, 102, table_, kCount);
  HideLayoutPair(0, 102, table_, kCount);
  EXPECT_TRUE(Target(103) == (UiRect{10, 10, 110, 30}));
  // A second hide would have given 20010.
  EXPECT_EQ(Target(101).left, 10010);
}

}  // namespace
