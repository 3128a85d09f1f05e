// The fixed measuring points: their ordering, the correction of a table
// through them and their storage in the frame.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "tone/tests/tone_fixture.h"
#include "tone/tone_curve.h"

namespace {

// Builds a point with the same source and target tone in all four channels; tests then change
// single channels. Clearing the whole structure first leaves no stray bytes in it.
CurvePoint Point(double x, double y, double source, double target) {
  CurvePoint point;
  std::memset(&point, 0, sizeof point);
  point.x = x;
  point.y = y;
  for (int c = 0; c < 4; ++c) {
    point.source[c] = source;
    point.target[c] = target;
  }
  return point;
}

TEST(ToneCurve, RefusesEmptyPointsAndBadIndexes) {
  ToneCurve curve(kFrameCurvePoints);
  // A point whose tones are all 0 counts as empty, even with a position of its own.
  const CurvePoint empty = Point(0.5, 0.5, 0, 0);
  EXPECT_FALSE(curve.SetCurvePoint(&empty, 0));
  EXPECT_FALSE(curve.AddCurvePoint(&empty));
  const CurvePoint point = Point(0.5, 0.5, 0.2, 0.3);
  // Slots run from 0 to 3, so 4 is the first index outside.
  EXPECT_FALSE(curve.SetCurvePoint(&point, 4));
  EXPECT_FALSE(curve.SetCurvePoint(nullptr, 0));
  // Starts as an active point, so that the clearing on a bad index can be seen.
  CurvePoint out = point;
  EXPECT_FALSE(curve.GetCurvePoint(&out, -1));
  EXPECT_FALSE(curve.IsCurvePointActive(&out)) << "cleared for a bad index";
  // None of the refused calls above may have taken a slot.
  EXPECT_EQ(curve.FindFreeCurvePoint(), 0);
}

TEST(ToneCurve, WithoutCapacityEveryOperationFails) {
  // With no slots, the searches answer -1 and the other calls return false, including the table
  // build, although its table is valid.
  ToneCurve curve(0);
  const CurvePoint point = Point(0.5, 0.5, 0.2, 0.3);
  uint8_t table[256] = {};
  EXPECT_FALSE(curve.AddCurvePoint(&point));
  EXPECT_EQ(curve.FindFreeCurvePoint(), -1);
  EXPECT_EQ(curve.FindNearestCurvePoint(0, 0, 1, 1), -1);
  EXPECT_FALSE(curve.BuildPointCorrectionTable(table, 0, 256, 256, 0, 255, 0, 255, nullptr, 0));
}

TEST(ToneCurve, PointsThatCrossInTheirChannelsAreNotKept) {
  ToneCurve curve(kFrameCurvePoints);
  CurvePoint first = Point(0.1, 0.1, 0.5, 0.5);
  ASSERT_TRUE(curve.AddCurvePoint(&first));
  CurvePoint crossing = Point(0.2, 0.2, 0.5, 0.5);
  // Two points must lie in the same order in each channel. Against 0.5 this one is higher in red
  // and lower in green, so no single order fits both.
  crossing.source[1] = 0.7;   // red above
  crossing.source[2] = 0.3;   // green below
  EXPECT_FALSE(curve.AddCurvePoint(&crossing));
  CurvePoint kept;
  // Accepts either answer for slot 1, a refused read or an empty point, as long as the rejected
  // point is not active there.
  EXPECT_FALSE(curve.GetCurvePoint(&kept, 1) && curve.IsCurvePointActive(&kept)) << "slot cleared again";
  const CurvePoint same = Point(0.3, 0.3, 0.5, 0.6);
  EXPECT_TRUE(curve.AddCurvePoint(&same)) << "identical sources do not cross";
}

TEST(ToneCurve, CrossingBehindAPointAboveIsFound) {
  ToneCurve curve(kFrameCurvePoints);
  // The first point lies above the candidate in all channels and so raises no objection. The
  // conflict is with the second point, so the check must go on past the first.
  const CurvePoint high = Point(0, 0, 0.9, 0.9);
  CurvePoint tilted = Point(0, 0, 0.5, 0.5);
  tilted.source[1] = 0.6;
  ASSERT_TRUE(curve.AddCurvePoint(&high));
  ASSERT_TRUE(curve.AddCurvePoint(&tilted));
  CurvePoint crossing = Point(0, 0, 0.55, 0.5);   // red below the tilted point, the others above
  EXPECT_FALSE(curve.AddCurvePoint(&crossing));
}

TEST(ToneCurve, OrderRanksActivePointsAndMarksEmptySlots) {
  ToneCurve curve(kFrameCurvePoints);
  const CurvePoint a = Point(0, 0, 0.8, 0.8);
  const CurvePoint b = Point(0, 0, 0.5, 0.5);
  const CurvePoint c = Point(0, 0, 0.6, 0.6);
  // Points are set straight into slots 0, 2 and 3, which leaves a hole at slot 1.
  ASSERT_TRUE(curve.SetCurvePoint(&a, 0));
  ASSERT_TRUE(curve.SetCurvePoint(&b, 2));
  ASSERT_TRUE(curve.SetCurvePoint(&c, 3));
  uint16_t order[kFrameCurvePoints];
  ASSERT_TRUE(curve.OrderCurvePoints(order));
  // The result is indexed by slot and holds the rank by rising source: 0.5 in slot 2 has rank 0,
  // 0.6 in slot 3 rank 1 and 0.8 in slot 0 rank 2. The hole gets 65535, which can't be mistaken
  // for a rank.
  EXPECT_EQ(order[0], 2);
  EXPECT_EQ(order[1], 65535);
  EXPECT_EQ(order[2], 0);
  EXPECT_EQ(order[3], 1);
}

TEST(ToneCurve, NearestPointTakesTheLowerIndexOnATie) {
  ToneCurve curve(kFrameCurvePoints);
  const CurvePoint left = Point(0.25, 0.5, 0.2, 0.2);
  const CurvePoint right = Point(0.75, 0.5, 0.3, 0.3);
  ASSERT_TRUE(curve.AddCurvePoint(&left));
  ASSERT_TRUE(curve.AddCurvePoint(&right));
  // Both points are exactly 0.25 away, and these fractions are exact in binary, so this is a true
  // tie.
  EXPECT_EQ(curve.FindNearestCurvePoint(0.5, 0.5, 0.5, 0.5), 0);
  // The distances are now 0.375 and 0.125, which makes the right point the nearer.
  EXPECT_EQ(curve.FindNearestCurvePoint(0.625, 0.5, 0.5, 0.5), 1);
  EXPECT_EQ(curve.FindNearestCurvePoint(0.5, 0.5, 0.25, 0.5), -1) << "the limit itself is outside";
}

TEST(ToneCurve, CompactingKeepsTheOrderOfActivePoints) {
  ToneCurve curve(kFrameCurvePoints);
  const CurvePoint a = Point(0.1, 0, 0.2, 0.2);
  const CurvePoint b = Point(0.2, 0, 0.4, 0.4);
  ASSERT_TRUE(curve.SetCurvePoint(&a, 1));
  ASSERT_TRUE(curve.SetCurvePoint(&b, 3));
  // Moves slots 1 and 3 to 0 and 1 without changing their order, so the first free slot is 2.
  curve.CompactCurvePoints();
  CurvePoint out;
  ASSERT_TRUE(curve.GetCurvePoint(&out, 0));
  EXPECT_EQ(out.x, 0.1);
  ASSERT_TRUE(curve.GetCurvePoint(&out, 1));
  EXPECT_EQ(out.x, 0.2);
  EXPECT_EQ(curve.FindFreeCurvePoint(), 2);
}

// An identity table, so that a changed entry shows the correction alone.
std::vector<uint8_t> Ramp8() {
  std::vector<uint8_t> table(256);
  for (int i = 0; i < 256; ++i) table[i] = static_cast<uint8_t>(i);
  return table;
}

TEST(PointCorrection, WithoutPointsOnlyTheEndsAreMapped) {
  ToneCurve curve(kFrameCurvePoints);
  std::vector<uint8_t> table = Ramp8();
  // The 0 after the table goes with byte entries; the 16-bit test passes 1. The table is corrected
  // in place, so the next call starts from what this one leaves.
  ASSERT_TRUE(curve.BuildPointCorrectionTable(table.data(), 0, 256, 256, 0, 255, 0, 255, nullptr, 0));
  EXPECT_EQ(table, Ramp8()) << "full output range: unchanged";

  ASSERT_TRUE(curve.BuildPointCorrectionTable(table.data(), 0, 256, 256, 0, 255, 20, 200, nullptr, 0));
  for (int i = 0; i < 256; ++i) {
    // The output range 20 to 200 is spread over the 255 steps: entry 128 is 20 + 90.35 + 0.5, cut
    // to 110.
    EXPECT_EQ(table[i], static_cast<int>(20 + i * 180.0 / 255 + 0.5)) << "entry " << i;
  }
}

TEST(PointCorrection, APointBendsItsSourceOntoTheTableAtItsTarget) {
  ToneCurve curve(kFrameCurvePoints);
  // Source 100 and target 150 on the 0 to 255 scale, held as fractions of full scale.
  const CurvePoint point = Point(0, 0, 100 / 255.0, 150 / 255.0);
  ASSERT_TRUE(curve.AddCurvePoint(&point));
  std::vector<uint8_t> table = Ramp8();
  ASSERT_TRUE(curve.BuildPointCorrectionTable(table.data(), 0, 256, 256, 0, 255, 0, 255, nullptr, 1));
  EXPECT_EQ(table[0], 0);
  // Both ends stay fixed and the stretch from 0 to 100 is straight, so entry 50 gets half of 150.
  EXPECT_EQ(table[50], 75);
  EXPECT_EQ(table[100], 150);
  EXPECT_EQ(table[255], 255);
  // The slope changes at the point, but the table must not fall anywhere.
  for (int i = 1; i < 256; ++i) EXPECT_GE(table[i], table[i - 1]) << "entry " << i;
}

// A point picked on black that only lifts it is a point too: any tone above 0 counts.
TEST(PointCorrection, APointOnBlackLiftsTheTablesStart) {
  ToneCurve curve(kFrameCurvePoints);
  // The source is 0, so only the target, 51 of 255, makes this point active.
  const CurvePoint point = Point(0, 0, 0, 51 / 255.0);
  ASSERT_TRUE(curve.AddCurvePoint(&point));
  std::vector<uint8_t> table = Ramp8();
  ASSERT_TRUE(curve.BuildPointCorrectionTable(table.data(), 0, 256, 256, 0, 255, 0, 255, nullptr, 0));
  EXPECT_EQ(table[0], 51);
  EXPECT_EQ(table[255], 255);
}

TEST(PointCorrection, SixteenBitTablesUseTheirLevels) {
  ToneCurve curve(kFrameCurvePoints);
  const CurvePoint point = Point(0, 0, 0.25, 0.5);
  ASSERT_TRUE(curve.AddCurvePoint(&point));
  std::vector<uint16_t> table(16384);
  for (int i = 0; i < 16384; ++i) table[i] = static_cast<uint16_t>(i);
  ASSERT_TRUE(curve.BuildPointCorrectionTable(table.data(), 1, 16384, 16384, 0, 16383, 0, 16383, nullptr, 0));
  // 0.25 x 16383 = 4095.75 lies next to entry 4096, and 0.5 x 16383 = 8191.5 rounds to 8192.
  EXPECT_EQ(table[4096], 8192);
  EXPECT_EQ(table[16383], 16383);
}

TEST(CurvePointStorage, RoundTripMovesActivePointsFirstAndRoundsTones) {
  ToneFixture fixture;
  FrameRecord& frame = fixture.frame;
  ToneCurve curve(kFrameCurvePoints);
  CurvePoint point = Point(0.25, 0.75, 0, 0);
  point.source[1] = 0.5;      // 127.5 -> 128
  point.target[1] = 0.3;      // 76.5 -> 77
  point.source[3] = 0.1;
  point.target[3] = 1.0;      // full scale is the top of the stored range
  // Put in slot 2 on purpose: the store must move it to index 0, where the checks below look for
  // it.
  ASSERT_TRUE(curve.SetCurvePoint(&point, 2));
  StoreCurvePointsToFrame(&curve, &frame);

  double position[2];
  // Reads the position by byte offset to fix the stored layout: two doubles, x before y.
  std::memcpy(position, reinterpret_cast<const uint8_t*>(&frame) + 1952, sizeof position);
  EXPECT_EQ(position[0], 0.25);
  EXPECT_EQ(position[1], 0.75);
  EXPECT_EQ(frame.tone[1].fixedPointValues[0].source, 128);
  EXPECT_EQ(frame.tone[1].fixedPointValues[0].target, 77);
  // 0.1 x 255 = 25.5 rounds up to 26.
  EXPECT_EQ(frame.tone[3].fixedPointValues[0].source, 26);
  EXPECT_EQ(frame.tone[3].fixedPointValues[0].target, 255);
  EXPECT_EQ(frame.tone[0].fixedPointValues[0].source, 0);

  ToneCurve loaded(kFrameCurvePoints);
  LoadCurvePointsFromFrame(&frame, &loaded);
  CurvePoint out;
  ASSERT_TRUE(loaded.GetCurvePoint(&out, 0));
  // Tones are stored as whole levels, so they come back within half a level; positions are stored
  // as doubles and come back exactly.
  EXPECT_NEAR(out.source[1], 0.5, 0.5 / 255);
  EXPECT_NEAR(out.target[1], 0.3, 0.5 / 255);
  EXPECT_EQ(out.x, 0.25);
  EXPECT_EQ(loaded.FindFreeCurvePoint(), 1);

  // Storing without a curve clears the frame's points, both tones and positions.
  StoreCurvePointsToFrame(nullptr, &frame);
  EXPECT_EQ(frame.tone[1].fixedPointValues[0].source, 0);
  EXPECT_EQ(frame.fixedPoints[0].x, 0.0);
}

}  // namespace
