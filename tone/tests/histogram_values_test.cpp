// The Histogram dialog's numbers: the edits of either display, the ink
// percent both ways, the clamp table, Reset's fields and the cast removal.
#include <gtest/gtest.h>

#include <cstring>

#include "records/frame_record.h"
#include "tone/histogram_values.h"

namespace {

// Checks the values behind the Histogram dialog on small blocks built by this helper, whose
// arguments are three low and high pairs. Numbers pass from an edit to a field, through the clamp
// in the units shown, and only then into the stored 0 to 256 scale. The last two tests check which
// fields reset and cast removal write.
ToneBlock Block(int inLow, int inHigh, int outLow, int outHigh, int endLow, int endHigh) {
  ToneBlock b = {};
  b.inputLow = static_cast<int16_t>(inLow), b.inputHigh = static_cast<int16_t>(inHigh);
  b.outputLow = static_cast<int16_t>(outLow), b.outputHigh = static_cast<int16_t>(outHigh);
  b.endLow = static_cast<int16_t>(endLow), b.endHigh = static_cast<int16_t>(endHigh);
  return b;
}

TEST(HistogramValues, EditsSwapSidesInCmyDisplay) {
  const int rgb[] = {1118, 1119, 1120, 1121, 1122, 1048};
  const int cmy[] = {1119, 1118, 1121, 1120, 1048, 1122};
  // CMY display swaps the two edits of each low and high pair, so edit 1118 is field 0 in RGB and
  // field 1 in CMY. The lookup must be given the same display flag as the edit.
  for (int f = 0; f < kHistogramFieldCount; ++f) {
    EXPECT_EQ(HistogramFieldEdit(f, true), rgb[f]);
    EXPECT_EQ(HistogramFieldEdit(f, false), cmy[f]);
    EXPECT_EQ(HistogramEditField(rgb[f], true), f);
    EXPECT_EQ(HistogramEditField(cmy[f], false), f);
  }
  EXPECT_EQ(HistogramEditField(1127, true), -1);
}

TEST(HistogramValues, InkPercentShownAndStored) {
  EXPECT_EQ(HistogramShownValue(13, false), 95);   // trunc(243 x 0.390625 + 0.5)
  EXPECT_EQ(HistogramShownValue(13, true), 13);
  EXPECT_EQ(HistogramShownValue(256, false), 0);
  EXPECT_EQ(HistogramShownValue(0, false), 100);
  // Typing 95 in CMY: c = 5, stored trunc(5 x 2.56) = 12.
  const ToneBlock b = Block(13, 256, 0, 256, 0, 256);
  // The clamp works on brightness percent, so it has to run before the conversion to a level. 12.8
  // is truncated, so the 95 shown for 13 is stored as 12, which is again shown as 95.
  EXPECT_EQ(HistogramStoredValue(ClampHistogramCandidate(kInputLowField, 100 - 95, b, false), false), 12);
  // Half brightness is the middle of the scale, full brightness its top.
  EXPECT_EQ(HistogramStoredValue(50, false), 128);
  EXPECT_EQ(HistogramStoredValue(100, false), 256);
}

struct ClampCase {
  int field;
  bool rgb;
  int candidate;
  int expected;
};

TEST(HistogramValues, ClampTableInItsOrder) {
  const ToneBlock b = Block(30, 200, 40, 220, 20, 240);
  // Input ends keep 20 levels apart: low stops at 200 - 20 = 180, high at 30 + 20 = 50. Output and
  // end values limit each other across the pairs by 10: output low stops at 240 - 10 = 230, end
  // high at 40 + 10 = 50.
  const ClampCase cases[] = {
      {kInputLowField, true, 150, 150},   {kInputLowField, true, 190, 180},   {kInputLowField, true, -5, 0},
      {kInputHighField, true, 300, 256},  {kInputHighField, true, 40, 50},    {kOutputLowField, true, 235, 230},
      {kOutputLowField, true, -1, 0},     {kOutputHighField, true, 257, 256}, {kOutputHighField, true, 25, 30},
      {kEndLowField, true, 215, 210},     {kEndLowField, true, -3, 0},        {kEndHighField, true, 45, 50},
      {kEndHighField, true, 999, 256},
      // CMY: bounds as brightness percent, 256 as 100.
      {kInputLowField, false, 90, 70},    // trunc(180 x 0.390625 + 0.5) = 70
      {kInputHighField, false, 101, 100}, {kInputHighField, false, 10, 20},   // 50 -> 20
      {kEndHighField, false, 5, 20},      // outputLow + 10 = 50 -> 20
  };
  for (const ClampCase& c : cases)
    EXPECT_EQ(ClampHistogramCandidate(c.field, c.candidate, b, c.rgb), c.expected)
        << "field " << c.field << " rgb " << c.rgb << " candidate " << c.candidate;
}

TEST(HistogramValues, ResetLeavesTheGradationCurve) {
  ToneBlock b = Block(30, 200, 40, 220, 20, 240);
  b.midtoneShift = 7;
  b.gradationY[3] = 99;
  b.gammaFactor = 1.5;
  b.fixedPointValues[2] = {5, 6};
  ResetHistogramFields(&b);
  EXPECT_EQ(b.inputLow, 0);
  EXPECT_EQ(b.inputHigh, 256);
  EXPECT_EQ(b.outputLow, 0);
  EXPECT_EQ(b.outputHigh, 256);
  EXPECT_EQ(b.endLow, 0);
  EXPECT_EQ(b.endHigh, 256);
  EXPECT_EQ(b.midtoneShift, 0);
  EXPECT_EQ(b.fixedPointValues[2].source, 0);
  EXPECT_EQ(b.gradationY[3], 99);
  EXPECT_EQ(b.gammaFactor, 1.5);
}

TEST(HistogramValues, CastRemovalSpreadsTheChannelLimits) {
  const int16_t low[3] = {10, 20, 0}, high[3] = {240, 250, 230};
  const CastRemovalReference ref = CastRemovalFromLimits(low, high);
  EXPECT_EQ(ref.lo, 0);
  EXPECT_EQ(ref.hi, 250);
  // Channels count from 1 here, so channel 1 uses the limits 10 and 240. At 50 percent each limit
  // is halfway between the common one and its own: low 0 to 10 gives 5, high 250 to 240 gives 245.
  EXPECT_EQ(CastRemovalLow(ref, 1, 50), 5);
  EXPECT_EQ(CastRemovalHigh(ref, 1, 50), 245);
  FrameRecord frame = {};
  ApplyCastRemoval(ref, 0, &frame);
  for (int c = 1; c <= 3; ++c) {
    EXPECT_EQ(frame.tone[c].inputLow, 0);
    EXPECT_EQ(frame.tone[c].inputHigh, 250);
  }
  // At 0 percent all three channels share 0 to 250, and at 100 each has its own limits. The frame
  // follows only on an exact match, so one level of difference is enough to fail below.
  EXPECT_TRUE(CastRemovalFollows(ref, 0, frame));
  EXPECT_FALSE(CastRemovalFollows(ref, 100, frame));
  ApplyCastRemoval(ref, 100, &frame);
  EXPECT_EQ(frame.tone[2].inputLow, 20);
  EXPECT_EQ(frame.tone[3].inputHigh, 230);
  frame.tone[2].inputLow = 21;
  EXPECT_FALSE(CastRemovalFollows(ref, 100, frame));
}

}  // namespace
