// The tone tables of a block: identity of the default block, ranges and
// ramps, fixed points, the gamma and negative tables and the table utilities.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "color/color_matrix.h"
#include "sharpen/negative_curves.h"
#include "tone/curve_tables.h"
#include "tone/gamma_tables.h"
#include "tone/table_utils.h"
#include "tone/tests/tone_fixture.h"

namespace {

// Fills the table with 0xA5 before the build, so that entries the builder leaves alone can be told
// from written ones. The table is longer than 256 bytes because the spline may also write entry
// 256. The block is passed apart from the frame, which lets a test use a changed copy.
std::vector<uint8_t> CurveTable(const ToneBlock& block, FrameRecord* frame, int16_t channel = 0) {
  std::vector<uint8_t> table(kCurveTableBytes, 0xA5);
  BuildCurveTable(table.data(), block, 0, frame, channel);
  return table;
}

// The calibration found that red reads 0.8 of each reference grey, green and blue read it exactly.
void RedReadsFourFifthsOfEachGrey() {
  // Greys fall from 250 to 19 in steps of 11. Each step holds four values: red, green, blue and
  // the reference grey. Red is cut to a whole number, so 239 gives 191. The set is global, and the
  // tests that call this clear greyRow again before they end.
  for (int j = 0; j < 22; ++j) {
    const int16_t grey = static_cast<int16_t>(250 - 11 * j);
    gCalibrationSet.greyRow[4 * j] = static_cast<int16_t>(grey * 4 / 5);
    gCalibrationSet.greyRow[4 * j + 1] = gCalibrationSet.greyRow[4 * j + 2] = gCalibrationSet.greyRow[4 * j + 3] = grey;
  }
}

TEST(ToneTables, DefaultBlockGivesIdentityInEightAndSixteenBits) {
  ToneFixture fixture;
  const ToneBlock& block = fixture.frame.tone[0];
  const std::vector<uint8_t> curve = CurveTable(block, &fixture.frame);
  for (int i = 0; i < 256; ++i) ASSERT_EQ(curve[i], i) << "8-bit curve entry " << i;
  EXPECT_EQ(curve[256], 255) << "the spline reaches entry 256";

  std::vector<uint16_t> wide(kToneWorkLevels);
  // The same block on the work scale, without the reduction to bytes; the next call adds that
  // reduction.
  BuildFrameToneTables(wide.data(), block, kToneWorkLevels, kToneWorkLevels, 0, 1, &fixture.frame, 1.0);
  // ASSERT stops at the first wrong entry, where EXPECT could print thousands of lines.
  for (int i = 0; i < kToneWorkLevels; ++i) ASSERT_EQ(wide[i], i) << "16-bit entry " << i;

  std::vector<uint8_t> reduced(256);
  ComputeToneTables(reduced.data(), block, 256, 0, 1, &fixture.frame, 1.0);
  for (int i = 0; i < 256; ++i) ASSERT_EQ(reduced[i], i) << "reduced entry " << i;
}

TEST(ToneTables, ReductionMapsTheWorkScaleEndsToTheByteEnds) {
  ToneFixture fixture;
  // One byte per work level, so that the place where each byte value begins can be checked.
  std::vector<uint8_t> reduced(kToneWorkLevels);
  ComputeToneTables(reduced.data(), fixture.frame.tone[0], kToneWorkLevels, 0, 0, &fixture.frame, 1.0);
  EXPECT_EQ(reduced[0], 0);
  EXPECT_EQ(reduced[32], 0) << "32 x 255 / 16383 = 0.498";
  EXPECT_EQ(reduced[33], 1) << "33 x 255 / 16383 = 0.514";
  EXPECT_EQ(reduced[16383], 255);
  // A neutral 16-bit sample v, read at v >> 2, reduces to round(v x 255 / 65535).
  for (int m = 0; m < 256; ++m) ASSERT_EQ(reduced[(257 * m) >> 2], m) << "sample " << 257 * m;
}

// The table an 8-bit source is composed with is built like the tone table
// itself, so that a neutral frame hands on the file's samples unchanged.
TEST(ToneTables, NeutralEightBitSourceComposesToTheIdentity) {
  ToneFixture fixture;
  for (double gamma : {1.0, 1.8, 2.2}) {
    SetDefault(fixture.defaults, kDefaultGammaReflective, gamma);
    std::vector<uint8_t> curve(256), source(256), composed(256);
    // Curve and source table both carry the same gamma, so composing the one with the inverse of
    // the other must cancel it.
    ComputeToneTables(curve.data(), fixture.frame.tone[0], 256, 0, 0, &fixture.frame, 1.0);
    BuildReducedGammaTable8(source.data(), 256, gamma);
    // If the source table ended below 255, the backward lookup would meet its end early and the
    // lightest samples would shift.
    EXPECT_EQ(source[255], 255) << "full scale at full scale, gamma " << gamma;
    ComposeWithInverse8(composed.data(), curve.data(), source.data(), 256);
    for (int i = 0; i < 256; ++i) ASSERT_EQ(composed[i], i) << "gamma " << gamma;
  }
}

TEST(ToneTables, InputRangeGetsLinearRampsToTheEndValues) {
  ToneFixture fixture;
  // A copy, so the frame's own block keeps its defaults.
  ToneBlock block = fixture.frame.tone[0];
  // The curve now fills entries 64 to 192. Below it a ramp runs from 10 down to the curve's 0, and
  // above it one runs from 255 to 250.
  block.inputLow = 64;
  block.inputHigh = 192;
  block.endLow = 10;
  block.endHigh = 250;
  const std::vector<uint8_t> table = CurveTable(block, &fixture.frame);
  EXPECT_EQ(table[64], 0);
  EXPECT_EQ(table[192], 255);
  // Entry 128 is halfway through the input range: 127.5, rounded to 128.
  EXPECT_EQ(table[128], 128);
  for (int i = 0; i < 64; ++i) {
    // The cast cuts toward zero after 0.5 is added, so falling steps round short: at i = 32 the
    // exact change of -5 becomes -4.5, then -4, and the entry is 6.
    EXPECT_EQ(table[i], 10 + static_cast<int>(i * (0 - 10) / 64.0 + 0.5)) << "lower ramp " << i;
  }
  // The shared rounding takes -4.5 toward zero, so the falling ramp ends one level short.
  EXPECT_NEAR(table[255], 250, 1);
  EXPECT_EQ(table[256], 0xA5) << "only the spline over an input range ending at 256 writes entry 256";
  for (int i = 193; i < 256; ++i) EXPECT_LE(table[i], table[i - 1]) << "upper ramp falls to 250, " << i;

  // An end value at full scale (256) ends the upper ramp on 255 in both paths.
  block.endHigh = 256;
  const std::vector<uint8_t> full = CurveTable(block, &fixture.frame);
  EXPECT_EQ(full[255], 255);
  for (int i = 193; i < 256; ++i) EXPECT_GE(full[i], full[i - 1]) << "upper ramp rises to 255, " << i;
  std::vector<uint16_t> wide(kToneWorkLevels);
  BuildFrameToneTables(wide.data(), block, kToneWorkLevels, kToneWorkLevels, 0, 0, &fixture.frame, 1.0);
  // On the work scale the end value is 255 x 64 = 16320, below the 16383 where the curve ends, so
  // here the ramp falls although the byte table stays at 255.
  EXPECT_NEAR(wide[kToneWorkLevels - 1], 255 * 64, 1) << "the falling ramp rounds toward zero";
}

TEST(ToneTables, InputRangeOutsideTheScaleStaysInsideTheTable) {
  ToneFixture fixture;
  ToneBlock block = fixture.frame.tone[0];
  // Both limits lie outside the scale of 0 to 256. Used unclamped as indexes they would write
  // before and after the table.
  block.inputLow = -50;
  block.inputHigh = 400;
  // Eight extra bytes behind the table catch a write beyond its end.
  std::vector<uint8_t> table(kCurveTableBytes + 8, 0xA5);
  BuildCurveTable(table.data(), block, 0, &fixture.frame, 0);
  // Starts at 257 because entry 256 may be written by the spline.
  for (int i = 257; i < kCurveTableBytes + 8; ++i) EXPECT_EQ(table[i], 0xA5) << "written beyond at " << i;
  EXPECT_EQ(table[0], 0);
  EXPECT_EQ(table[255], 255);

  std::vector<uint16_t> wide(kToneWorkLevels);
  BuildFrameToneTables(wide.data(), block, kToneWorkLevels, kToneWorkLevels, 0, 0, &fixture.frame, 1.0);
  // With the limits held to the scale, the curve covers the whole table and its last entry is full
  // scale.
  EXPECT_EQ(wide[kToneWorkLevels - 1], kToneWorkLevels - 1);
}

TEST(ToneTables, OutputRangeScalesTheCurveSection) {
  ToneFixture fixture;
  ToneBlock block = fixture.frame.tone[0];
  block.outputLow = 20;
  block.outputHigh = 200;
  const std::vector<uint8_t> table = CurveTable(block, &fixture.frame);
  EXPECT_EQ(table[0], 20);
  EXPECT_EQ(table[255], 200);
  // 20 + 128 x 180 / 255 = 110.35, which rounds to 110.
  EXPECT_EQ(table[128], static_cast<int>(20 + 128 * 180 / 255.0 + 0.5));

  // In the work scale an output end of 255 is 255 x 64; only 256 reaches the last level.
  const struct {
    int16_t outputHigh;
    int top;
  } ends[] = {{255, 255 * 64}, {256, kToneWorkLevels - 1}};
  // The two ends differ by one step of the block but by 63 work levels, 16320 against 16383, so
  // 255 and 256 can't be swapped for each other.
  for (const auto& end : ends) {
    block.outputLow = 0;
    block.outputHigh = end.outputHigh;
    std::vector<uint16_t> wide(kToneWorkLevels);
    BuildFrameToneTables(wide.data(), block, kToneWorkLevels, kToneWorkLevels, 0, 0, &fixture.frame, 1.0);
    EXPECT_EQ(wide[kToneWorkLevels - 1], end.top) << "outputHigh " << end.outputHigh;
  }
}

TEST(ToneTables, FixedPointsBendTheChannelTableAndCanBeLeftOut) {
  ToneFixture fixture;
  FrameRecord& frame = fixture.frame;
  // Channel 2 moves tone 100 to 150, while the same slot in channel 1 maps 100 to itself. The bend
  // seen below therefore comes from channel 2's own values.
  frame.tone[2].fixedPointValues[0] = ToneFixedPointValue{100, 150};
  frame.tone[1].fixedPointValues[0] = ToneFixedPointValue{100, 100};
  // Compared byte by byte after the builds, so that a block changed during a call and not put back
  // would be noticed.
  const FrameRecord before = frame;

  const std::vector<uint8_t> bent = CurveTable(frame.tone[2], &frame, 2);
  EXPECT_EQ(bent[100], 150);
  // Half of the source gives half of the target, as the stretch from black to the point is
  // straight.
  EXPECT_EQ(bent[50], 75);

  std::vector<uint8_t> plain(kCurveTableBytes);
  // This builder leaves the fixed points out: the result is the identity although channel 2 still
  // holds its point.
  BuildChannelCurveTable(plain.data(), &frame, 2);
  for (int i = 0; i < 256; ++i) EXPECT_EQ(plain[i], i) << "entry " << i;
  EXPECT_EQ(std::memcmp(&before, &frame, sizeof frame), 0) << "the frame is left as it was";

  std::vector<uint16_t> wide(kToneWorkLevels);
  BuildFrameToneTables(wide.data(), frame.tone[2], kToneWorkLevels, kToneWorkLevels, 2, 0, &frame, 1.0);
  // The same point on the work scale: 100 becomes entry 6424 and 150 becomes level 9637. Two
  // levels are allowed for rounding both.
  EXPECT_NEAR(wide[100 * 16383 / 255], 150 * 16383 / 255, 2);
}

TEST(ToneTables, GammaIsAppliedBeforeTheCurve) {
  ToneFixture fixture;
  SetDefault(fixture.defaults, kDefaultGammaReflective, 2.0);
  ToneBlock block = fixture.frame.tone[0];
  block.inputLow = 128;   // black below the middle of the gamma-corrected input
  // With an end value of 0 the ramp below inputLow is flat, so the entries that gamma leaves under
  // 128 are exactly 0.
  block.endLow = 0;
  std::vector<uint8_t> table(256);
  ComputeToneTables(table.data(), block, 256, 0, 0, &fixture.frame, 1.0);
  // sqrt(i / 255) reaches the middle at i = 64.
  EXPECT_EQ(table[63], 0);
  // Gamma lifts entry 80 to about 143, above the black limit. If the curve came first, 80 would
  // lie under 128 and give 0.
  EXPECT_GT(table[80], 0);
  EXPECT_EQ(table[255], 255);
}

TEST(GammaTables, CurrentGammaFollowsTheOriginalTypeAndIsRestoredAfterACall) {
  ToneFixture fixture;
  SetDefault(fixture.defaults, kDefaultGammaReflective, 1.8);
  SetDefault(fixture.defaults, kDefaultGammaTransparency, 2.2);
  EXPECT_EQ(CurrentGamma(), 1.8);
  // The engine is bound to the address of this byte, so the change takes effect without binding
  // again.
  fixture.lightSource = 1;
  EXPECT_EQ(CurrentGamma(), 2.2);

  std::vector<uint8_t> withGamma(256), plain(256);
  // The last argument replaces the current gamma for this one call, and 1.0 makes the table the
  // identity. The check after it shows that 2.2 is back in force.
  ComputeToneTablesWithGamma(withGamma.data(), fixture.frame.tone[0], 256, 0, 0, &fixture.frame, 1.0);
  EXPECT_EQ(CurrentGamma(), 2.2);
  for (int i = 0; i < 256; ++i) ASSERT_EQ(withGamma[i], i) << "gamma 1.0 stood for the call";

  // Here the last argument divides the current gamma: 2.2 / 2.2 = 1, so the identity comes out
  // again.
  ComputeToneTables(plain.data(), fixture.frame.tone[0], 256, 0, 0, &fixture.frame, 2.2);
  for (int i = 0; i < 256; ++i) ASSERT_EQ(plain[i], i) << "the divisor takes the gamma out";
}

TEST(GammaTables, ToeMeetsThePowerCurveAndStartsAtZero) {
  ToneFixture fixture;
  SetDefault(fixture.defaults, kDefaultLimitGammaSlope, static_cast<uint8_t>(1));
  const int n = 16384;
  std::vector<uint16_t> toe(n), plain(n);
  BuildGammaTable(toe.data(), n, n, 2.2);
  SetDefault(fixture.defaults, kDefaultLimitGammaSlope, static_cast<uint8_t>(0));
  BuildGammaTable(plain.data(), n, n, 2.2);
  // The tone at which x to the power 1 / 2.2 equals 10 x. Solving for x gives 10 to the power of 1
  // / (1 / 2.2 - 1), about 0.0147.
  const double xc = std::pow(10.0, 1.0 / (1.0 / 2.2 - 1.0));
  EXPECT_NEAR(xc, 0.01468, 1e-5);
  // The first entry at or above that tone: 0.01468 x 16383 is about 240.5, so entry 241. From
  // there on both tables must be equal.
  const int atXc = static_cast<int>(std::ceil(xc * (n - 1)));
  EXPECT_EQ(toe[0], 0);
  EXPECT_LT(toe[1], plain[1]) << "the toe is flatter than the power curve at black";
  for (int i = atXc; i < n; ++i) ASSERT_EQ(toe[i], plain[i]) << "entry " << i;
  // The last toe entry may differ by one level from rounding, but there must be no jump where the
  // two parts meet.
  EXPECT_LE(std::abs(toe[atXc - 1] - plain[atXc - 1]), 1) << "continuous at xc";
  for (int i = 1; i < n; ++i) ASSERT_GE(toe[i], toe[i - 1]) << "entry " << i;

  SetDefault(fixture.defaults, kDefaultLimitGammaSlope, static_cast<uint8_t>(1));
  std::vector<uint16_t> below(n), belowPlain(n);
  BuildGammaTable(below.data(), n, n, 1.05);
  SetDefault(fixture.defaults, kDefaultLimitGammaSlope, static_cast<uint8_t>(0));
  BuildGammaTable(belowPlain.data(), n, n, 1.05);
  // At gamma 1.05 the switch has no effect, so the tables built with it on and off are equal.
  EXPECT_EQ(below, belowPlain) << "no toe below gamma 1.1";
}

TEST(GammaTables, NegativeTableFallsFromFullScaleToZero) {
  ToneFixture fixture;
  uint8_t* limits = DefaultsBytes(fixture.defaults, kDefaultFilmLimits);
  // Each channel has two bytes, low then high, so 2 and 3 belong to channel 1, which is the
  // channel asked for below.
  limits[2] = 20;
  limits[3] = 230;
  for (int n : {256, 16384}) {
    std::vector<uint16_t> table(n);
    // Works without a frame here, since the limits come from the defaults.
    BuildNegativeToneTable(table.data(), n, 1.0, 1, nullptr);
    // Entry 0 lies below the low limit and the last entry above the high one, so they take full
    // scale and zero.
    EXPECT_EQ(table[0], n - 1);
    EXPECT_EQ(table[n - 1], 0);
    for (int i = 1; i < n; ++i) ASSERT_LE(table[i], table[i - 1]) << "n " << n << " entry " << i;
  }
}

// Without the film curves the film's range maps onto 95 % and 5 % of the
// table's size n (not of its last index).
TEST(GammaTables, NegativeTableWithoutFilmCurvesRunsBetweenFractionsOfItsSize) {
  ToneFixture fixture;
  uint8_t* limits = DefaultsBytes(fixture.defaults, kDefaultFilmLimits);
  // With the low limit at 0, entry 0 lies on the limit itself and takes the 95 % value instead of
  // full scale.
  limits[2] = 0;
  limits[3] = 200;
  std::vector<uint16_t> table(256);
  BuildNegativeToneTable(table.data(), 256, 1.0, 1, nullptr);
  EXPECT_EQ(table[0], 243) << "0.95 x 256 = 243.2";
  EXPECT_EQ(table[100], 128) << "243.2 + 100 x (12.8 - 243.2) / 200";
  // 255 lies above the high limit of 200, so it gets 0 and not the 5 % value.
  EXPECT_EQ(table[255], 0);
}

TEST(GammaTables, NegativeFilmLimitsBeyondTheTableStayInside) {
  ToneFixture fixture;
  // With this switch on, the limits come from the frame and not from the defaults. It is global,
  // so it is set back right after the build, before the checks.
  gFilmCurvesInGamma = 1;
  // Entries 2 and 3 are channel 1's low and high limit, in the same order as the bytes in the
  // defaults.
  fixture.frame.negativeLimits[2] = 0.1f;
  fixture.frame.negativeLimits[3] = 7.0f;
  // Eight marked entries behind the 256 that the builder is told about show a write past the end.
  std::vector<uint16_t> table(256 + 8, 0xBEEF);
  BuildNegativeToneTable(table.data(), 256, 1.0, 1, &fixture.frame);
  gFilmCurvesInGamma = 0;
  for (int i = 256; i < 264; ++i) EXPECT_EQ(table[i], 0xBEEF) << "written beyond the table at " << i;
  EXPECT_EQ(table[0], 255);
}

TEST(GammaTables, ModeChoosesNegativeCalibratedOrPlain) {
  ToneFixture fixture;
  uint8_t* limits = DefaultsBytes(fixture.defaults, kDefaultFilmLimits);
  limits[2] = 20;
  limits[3] = 230;
  const int16_t n = 1024;
  std::vector<uint16_t> table(n), expected(n);

  // The fourth argument is the channel. With both modes still zero in the defaults, the result is
  // the plain power table.
  BuildGammaTableForMode(table.data(), n, 1.8, 1, 1, &fixture.frame);
  BuildGammaTable(expected.data(), n, n, 1.8);
  EXPECT_EQ(table, expected) << "a positive original";

  SetDefault(fixture.defaults, kDefaultNegativeMode, static_cast<uint8_t>(1));
  BuildGammaTableForMode(table.data(), n, 1.8, 1, 1, &fixture.frame);
  BuildNegativeToneTable(expected.data(), n, 1.8, 1, &fixture.frame);
  EXPECT_EQ(table, expected) << "a negative";

  // The expected table is not rebuilt: negative mode goes before the calibration, so switching on
  // mode 3 must change nothing.
  SetDefault(fixture.defaults, kDefaultInputCmsMode, static_cast<int16_t>(3));
  BuildGammaTableForMode(table.data(), n, 1.8, 1, 1, &fixture.frame);
  EXPECT_EQ(table, expected) << "a negative under the identity grey balance";

  SetDefault(fixture.defaults, kDefaultNegativeMode, static_cast<uint8_t>(0));
  // Now positive with mode 3, so the grey balance is used. It is the identity only while greyRow
  // is all zero, which is why the tests that fill the row must clear it.
  BuildGammaTableForMode(table.data(), n, 1.8, 2, 1, &fixture.frame);
  BuildGammaTable(expected.data(), n, n, 1.8);
  EXPECT_EQ(table, expected) << "calibrated under the identity grey balance";
}

// Under the IT8 calibration a colour channel's gamma table runs through the
// channel's grey balance (here red reads 0.8 of each grey), the master's not,
// though blue, whose grey balance a lone master table would take, reads 0.8 too.
TEST(GammaTables, CalibratedColourChannelsTakeTheirGreyBalanceAndTheMasterThePlainPower) {
  ToneFixture fixture;
  RedReadsFourFifthsOfEachGrey();
  // Gives blue the readings of red, so that a master table built through blue's balance would
  // differ from the plain one.
  for (int j = 0; j < 22; ++j) gCalibrationSet.greyRow[4 * j + 2] = gCalibrationSet.greyRow[4 * j];
  SetDefault(fixture.defaults, kDefaultInputCmsMode, static_cast<int16_t>(3));
  const int16_t n = 256;
  std::vector<uint16_t> table(n), balanced(n), plain(n);
  BuildGammaTable(plain.data(), n, n, 1.8);
  BuildGammaGreyBalanceTable(balanced.data(), n, 1.8, 1);
  // Makes sure that the two tables differ; otherwise the checks below could not tell which one was
  // used.
  EXPECT_NE(balanced, plain) << "the grey balance bends red";
  BuildGammaTableForMode(table.data(), n, 1.8, 1, 1, &fixture.frame);
  EXPECT_EQ(table, balanced) << "red";
  BuildGammaTableForMode(table.data(), n, 1.8, 0, 1, &fixture.frame);
  EXPECT_EQ(table, plain) << "master";
  // Clears the global row, so that later tests find no calibration.
  std::memset(gCalibrationSet.greyRow, 0, sizeof gCalibrationSet.greyRow);
}

TEST(GammaTables, GreyBalanceFollowsTheCalibrationsGreyRow) {
  ToneFixture fixture;
  RedReadsFourFifthsOfEachGrey();
  const int32_t n = 256;
  std::vector<uint16_t> red(n), green(n);
  ASSERT_TRUE(BuildGreyBalanceTable(red.data(), n, 1));
  ASSERT_TRUE(BuildGreyBalanceTable(green.data(), n, 2));
  // Checks the greys from 250 down to 52 and leaves out the three darkest steps.
  for (int j = 0; j < 19; ++j) {
    const int grey = 250 - 11 * j;
    // The table leads from the reading back to the grey: red read 200 for grey 250, so entry 200
    // must give 250.
    EXPECT_NEAR(red[grey * 4 / 5], grey, 1) << grey;
    EXPECT_NEAR(green[grey], grey, 1) << grey;
  }
  std::memset(gCalibrationSet.greyRow, 0, sizeof gCalibrationSet.greyRow);
  // An all-zero row is no error: the call still returns true and fills in the identity.
  ASSERT_TRUE(BuildGreyBalanceTable(red.data(), n, 1));
  for (int i = 0; i < n; ++i) EXPECT_EQ(red[i], i) << "no calibration: the identity";
}

TEST(TableUtilities, InverseLookupOfATableComposedWithItsInverseIsTheIdentity) {
  ToneFixture fixture;
  const int16_t n = kToneWorkLevels;
  std::vector<uint16_t> gamma(n), composed(n);
  // Gamma 0.6 is an exponent of 1 / 0.6 = 1.67, so the table starts flat and repeats values near
  // black, which the backward lookup must cope with.
  BuildGammaTable(gamma.data(), n, n, 0.6);
  // With the same table in both places, each value goes backwards and forwards through it and may
  // be off by one level from rounding.
  ComposeWithInverse16(composed.data(), gamma.data(), gamma.data(), n);
  for (int i = 0; i < n; ++i) ASSERT_LE(std::abs(composed[i] - i), 1) << "16-bit entry " << i;

  std::vector<uint8_t> curve(256), composed8(256);
  // This curve is steep at black: entry 1 is already 5, so the values 1 to 4 do not occur and must
  // be found between two entries.
  for (int i = 0; i < 256; ++i) curve[i] = static_cast<uint8_t>(std::lround(255 * std::pow(i / 255.0, 0.7)));
  ComposeWithInverse8(composed8.data(), curve.data(), curve.data(), 256);
  for (int i = 0; i < 256; ++i) ASSERT_LE(std::abs(composed8[i] - i), 1) << "8-bit entry " << i;
}

TEST(TableUtilities, InverseLookupEndsAndInterpolation) {
  const uint8_t table[4] = {10, 20, 40, 50};
  // A value at or below the first entry gives index 0, and one above the last entry gives the last
  // index, 3.
  EXPECT_EQ(InverseLookup8(table, 5, 4), 0.0);
  EXPECT_EQ(InverseLookup8(table, 10, 4), 0.0);
  // 30 lies halfway between entry 1 (20) and entry 2 (40), so the index is 1.5. Halves are exact
  // in a double, so plain equality is enough.
  EXPECT_EQ(InverseLookup8(table, 30, 4), 1.5);
  EXPECT_EQ(InverseLookup8(table, 45, 4), 2.5);
  EXPECT_EQ(InverseLookup8(table, 60, 4), 3.0);
  const uint16_t wide[3] = {0, 1000, 3000};
  EXPECT_EQ(InverseLookup16(wide, 2000, 3), 1.5);
}

TEST(TableUtilities, ComposeReverseAndInvert) {
  const uint16_t outer[4] = {3, 2, 1, 0};
  const uint16_t inner[4] = {0, 0, 2, 3};
  uint16_t out[4];
  // The inner table is read first and its value indexes the outer one: entry 2 gives 2, and
  // outer[2] is 1.
  ComposeTables16(out, outer, inner, 4, 4, 4, 4, 4, 4);
  EXPECT_EQ(out[0], 3);
  EXPECT_EQ(out[2], 1);
  EXPECT_EQ(out[3], 0);

  uint16_t values[5] = {1, 2, 3, 4, 5};
  // Reverses only the middle three values; the first and last stand guard against a reach past
  // either end.
  ReverseTable16(values + 1, 3);
  EXPECT_EQ(values[0], 1);
  EXPECT_EQ(values[1], 4);
  EXPECT_EQ(values[3], 2);
  EXPECT_EQ(values[4], 5);

  uint8_t bytes[2] = {0, 200};
  // Each byte becomes 255 less itself, so 200 turns into 55.
  InvertBytes(bytes, 2);
  EXPECT_EQ(bytes[0], 255);
  EXPECT_EQ(bytes[1], 55);
}

}  // namespace
