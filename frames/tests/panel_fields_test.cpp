// The frame panel's field arithmetic: resolution, screen ruling, quality
// factor and scale bounds, the original-size fields with swapped axes, the
// data size, the scan-type and scan-mode items and the filter kinds.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "foundation/pstring.h"
#include "frames/panel_bounds.h"
#include "frames/panel_sizes.h"
#include "frames/scan_mode.h"
#include "frames/scan_type.h"

namespace {

// Resolutions 100 to 400, scaled 50 to 200 percent: needed scan resolutions
// (resolution x percent) from 5000 to 80000.
const PanelLimits kLimits = {100.0, 400.0, 50, 200};

// The base frame agrees with itself: 150 lines x 2.0 gives 300 dpi, and 300 x 100 percent needs
// 30000, inside the range of kLimits. The clear leaves filter, list following and bit depth choice
// at zero, so a test sets only what it is about.
FrameRecord PanelFrame() {
  FrameRecord frame;
  std::memset(&frame, 0, sizeof frame);
  frame.version = kFrameRecordVersion;
  frame.bitsPerChannel = 8;
  frame.colorMode = 2;
  frame.qualityFactor = 2.0;
  frame.screenRuling = 150;
  frame.outputResolution = 300;
  frame.outputScaleX = 100.0f;
  frame.outputScaleY = 100.0f;
  frame.originX = 1.0;
  frame.originY = 2.0;
  frame.width = 3.0;
  frame.height = 4.0;
  return frame;
}

TypedNumber Typed(double value) { return TypedNumber{true, value}; }
// The flag alone marks the text as unreadable. The edits below keep the stored value for it and
// still return true.
const TypedNumber kNotANumber = {false, 0.0};

struct ResolutionCase {
  TypedNumber typed;
  double unitFactor;
  PanelLimits limits;
  int16_t resolution;
  int16_t ruling;
  // What the edit returns: false where the typed text can stand, true where the stored value
  // departs from it or no number was typed.
  bool pending;
};

class OutputResolutionEdit : public testing::TestWithParam<ResolutionCase> {};

// The ruling is not typed here. It follows as resolution / quality factor, so at 2.0 a resolution
// of 360 gives 180.
TEST_P(OutputResolutionEdit, IsBoundedByTheListAndThePercents) {
  const ResolutionCase& c = GetParam();
  FrameRecord frame = PanelFrame();
  EXPECT_EQ(ApplyOutputResolutionEdit(&frame, c.limits, c.typed, c.unitFactor), c.pending);
  EXPECT_EQ(frame.outputResolution, c.resolution);
  EXPECT_EQ(frame.screenRuling, c.ruling);
}

// At the base frame's 100 percent kLimits allows 50 to 800 dpi. Where the bounds cross, as with
// 1000 and 800, the upper one has to be applied first so that the lower one is left standing.
INSTANTIATE_TEST_SUITE_P(
    Cases, OutputResolutionEdit,
    testing::Values(ResolutionCase{Typed(360), 1.0, kLimits, 360, 180, false},
                    // lowered to 400 x 200 / 100, raised to (100 x 50 + 99) / 100
                    ResolutionCase{Typed(900), 1.0, kLimits, 800, 400, true},
                    ResolutionCase{Typed(10), 1.0, kLimits, 50, 25, true},
                    // 75 x 50 / 100 is 37.5: the lowest resolution is rounded up to 38
                    ResolutionCase{Typed(10), 1.0, PanelLimits{75.0, 400.0, 50, 200}, 38, 19, true},
                    // the lower bound wins over the upper one
                    ResolutionCase{Typed(300), 1.0, PanelLimits{100.0, 400.0, 1000, 200}, 1000, 500, true},
                    // 100 dpcm is 254 dpi and shows as 100 again
                    ResolutionCase{Typed(100), 2.54, kLimits, 254, 127, false},
                    ResolutionCase{kNotANumber, 1.0, kLimits, 300, 150, true}));

struct RulingCase {
  TypedNumber typed;
  double unitFactor;
  int16_t ruling;
  int16_t resolution;
  bool pending;
  double qualityFactor = 2.0;
};

class ScreenRulingEdit : public testing::TestWithParam<RulingCase> {};

// 60 x 2.54 = 152.4 is stored as 152, but the resolution comes from the uncut value: 152.4 x 2.0 =
// 304.8 rounds to 305, where 152 x 2 would give 304. At Q 1.5 the bounded 533 gives 799.5 and so
// 800.
TEST_P(ScreenRulingEdit, SetsTheResolutionThroughTheQualityFactor) {
  const RulingCase& c = GetParam();
  FrameRecord frame = PanelFrame();
  frame.qualityFactor = c.qualityFactor;
  EXPECT_EQ(ApplyScreenRulingEdit(&frame, kLimits, c.typed, c.unitFactor), c.pending);
  EXPECT_EQ(frame.screenRuling, c.ruling);
  EXPECT_EQ(frame.outputResolution, c.resolution);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ScreenRulingEdit,
    testing::Values(RulingCase{Typed(150), 1.0, 150, 300, false},
                    // 60 lpcm: trunc(60 x 2.54) lines per inch, shown as 60 again
                    RulingCase{Typed(60), 2.54, 152, 305, false},
                    // at most trunc(80000 / 200), at least ceil(5000 / 200)
                    RulingCase{Typed(500), 1.0, 400, 800, true}, RulingCase{Typed(10), 1.0, 25, 50, true},
                    // at Q 1.5 at most trunc(80000 / 150) = 533 whole lines
                    RulingCase{Typed(600), 1.0, 533, 800, true, 1.5},
                    RulingCase{kNotANumber, 1.0, 150, 300, true}));

struct QualityCase {
  const char* name;
  TypedNumber typed;
  int16_t ruling;
  float scaleX, scaleY;
  uint8_t bits;
  uint8_t filterKind;
  double stored;
  bool pending;
};

class QualityFactorEdit : public testing::TestWithParam<QualityCase> {};

TEST_P(QualityFactorEdit, IsCutToOneDecimalAndBounded) {
  const QualityCase& c = GetParam();
  FrameRecord frame = PanelFrame();
  frame.screenRuling = c.ruling;
  frame.outputScaleX = c.scaleX;
  frame.outputScaleY = c.scaleY;
  frame.bitsPerChannel = c.bits;
  frame.filterMode = c.filterKind;
  frame.screenRulingCopy = 150;
  const bool pending = ApplyQualityFactorEdit(&frame, kLimits, c.typed);
  EXPECT_NEAR(frame.qualityFactor, c.stored, 1e-9);
  // The resolution follows the stored factor, not the typed one: 1.25 is cut to 1.2 and gives 180,
  // where 150 x 1.25 would round to 188.
  EXPECT_EQ(frame.outputResolution, static_cast<int16_t>(c.ruling * c.stored + 0.5));
  // 1.25 - 1.2 lies a hair either side of 0.05 by the arithmetic: not pinned.
  if (c.typed.value != 1.25) {
    EXPECT_EQ(pending, c.pending);
  }
}

// The smaller scale sets the lower bound and the larger one the upper. When they cross, the upper
// bound wins, the reverse of the resolution edit. A cut to one decimal asks for new text only when
// it loses enough: 1.23 loses 0.03 and stays as typed, 1.29 loses 0.09 and does not. One-bit
// frames are held at 1.0.
INSTANTIATE_TEST_SUITE_P(
    Cases, QualityFactorEdit,
    testing::Values(QualityCase{"cut", Typed(1.25), 150, 100, 100, 8, 0, 1.2, false},
                    QualityCase{"cut_close", Typed(1.23), 150, 100, 100, 8, 0, 1.2, false},
                    QualityCase{"cut_far", Typed(1.29), 150, 100, 100, 8, 0, 1.2, true},
                    QualityCase{"at_most_2_5", Typed(3.0), 150, 100, 100, 8, 0, 2.5, true},
                    QualityCase{"at_least_1", Typed(0.5), 150, 100, 100, 8, 0, 1.0, true},
                    // 5000 / (50 x 50)
                    QualityCase{"raised_to_lower", Typed(1.5), 50, 50, 100, 8, 0, 2.0, true},
                    // lower 5000 / (100 x 20) = 2.5, upper 80000 / (100 x 400) = 2.0
                    QualityCase{"upper_wins", Typed(1.5), 100, 20, 400, 8, 0, 2.0, true},
                    // descreening: 200 x 150 / (150 x 100)
                    QualityCase{"descreening", Typed(2.5), 150, 100, 100, 8, 2, 2.0, true},
                    QualityCase{"line_art", Typed(2.0), 150, 100, 100, 1, 0, 1.0, true},
                    QualityCase{"line_art_one", Typed(1.0), 150, 100, 100, 1, 0, 1.0, false},
                    QualityCase{"not_a_number", kNotANumber, 150, 100, 100, 8, 0, 2.0, true}),
    [](const testing::TestParamInfo<QualityCase>& info) { return std::string(info.param.name); });

struct ScaleCase {
  const char* name;
  int16_t resolution;
  float scaleX, scaleY;
  uint8_t filterKind;
  uint8_t followList;
  float wantX, wantY;
};

class ScaleBounds : public testing::TestWithParam<ScaleCase> {};

// One common factor keeps the proportions. Lowering goes by the larger scale: 300 to 200 is 2/3,
// which takes 150 to 100. Raising goes by the smaller one: 40 to 50 is 1.25, which takes 80 to
// 100.
TEST_P(ScaleBounds, MoveBothAxesByOneFactor) {
  const ScaleCase& c = GetParam();
  FrameRecord frame = PanelFrame();
  frame.outputResolution = c.resolution;
  frame.outputScaleX = c.scaleX;
  frame.outputScaleY = c.scaleY;
  frame.filterMode = c.filterKind;
  frame.screenRulingCopy = 100;
  frame.scalesFollowList = c.followList;
  EXPECT_EQ(ClampScalesToResolutionRange(&frame, kLimits), c.wantX != c.scaleX || c.wantY != c.scaleY);
  EXPECT_FLOAT_EQ(frame.outputScaleX, c.wantX);
  EXPECT_FLOAT_EQ(frame.outputScaleY, c.wantY);
}

// In the descreening row 200 x 200 is twice what is allowed, so both scales are halved. A frame
// that follows the list drops its 70 and 90: the list's highest resolution 400 over the output's
// 200 makes both scales 200 percent.
INSTANTIATE_TEST_SUITE_P(
    Cases, ScaleBounds,
    testing::Values(ScaleCase{"inside", 300, 100, 150, 0, 0, 100, 150},
                    // 400 x 300 needs 120000 of at most 80000
                    ScaleCase{"lowered", 400, 300, 150, 0, 0, 200, 100},
                    // 100 x 40 is below 5000
                    ScaleCase{"raised", 100, 40, 80, 0, 0, 50, 100},
                    // descreening: at most 200 x 100
                    ScaleCase{"descreening", 200, 200, 100, 3, 0, 100, 50},
                    ScaleCase{"following_the_list", 200, 70, 90, 0, 1, 200, 200}),
    [](const testing::TestParamInfo<ScaleCase>& info) { return std::string(info.param.name); });

TEST(PanelBounds, WithoutAResolutionListNothingIsBounded) {
  FrameRecord frame = PanelFrame();
  // Empty limits switch the list bounds off; kLimits would cut 5000 to 800.
  EXPECT_FALSE(ApplyOutputResolutionEdit(&frame, PanelLimits{}, Typed(5000), 1.0));
  EXPECT_EQ(frame.outputResolution, 5000);
  EXPECT_FALSE(ClampScalesToResolutionRange(&frame, PanelLimits{}));
  // The int16_t field still sets a last bound. Converting a double beyond its range is undefined,
  // so the value has to be capped before the cast.
  EXPECT_TRUE(ApplyOutputResolutionEdit(&frame, PanelLimits{}, Typed(1e12), 1.0));
  EXPECT_EQ(frame.outputResolution, 32767);
}

TEST(PanelSizes, SwappedAxesExchangeTheFields) {
  for (int id : {kOriginalWidthField, kScaleXField, kOutputWidthField}) {
    EXPECT_TRUE(FieldShowsWidth(id, false)) << id;
    EXPECT_FALSE(FieldShowsWidth(id, true)) << id;
  }
  for (int id : {kOriginalHeightField, kScaleYField, kOutputHeightField}) {
    EXPECT_FALSE(FieldShowsWidth(id, false)) << id;
    EXPECT_TRUE(FieldShowsWidth(id, true)) << id;
  }
  FrameRecord frame = PanelFrame();
  // With the axes swapped, the width field edits the height. The origin stays, and 2.0 + 5.0 fits
  // into the scan area's 10.0.
  EXPECT_FALSE(ApplyOriginalSizeEdit(&frame, FieldShowsWidth(kOriginalWidthField, true), Typed(5.0), 1.0, 10.0));
  EXPECT_DOUBLE_EQ(frame.height, 5.0);
  EXPECT_DOUBLE_EQ(frame.width, 3.0);
  EXPECT_DOUBLE_EQ(frame.originY, 2.0);
}

struct OriginalSizeCase {
  TypedNumber typed;
  // Sizes are divided by this factor, 12.7 / 2.54 = 5, whereas the resolution and ruling edits
  // multiply by theirs.
  double unitFactor;
  double width;
  bool pending;
};

class OriginalSizeEdit : public testing::TestWithParam<OriginalSizeCase> {};

// The origin is held fixed, so the most that fits is 8.0 - 1.0 = 7.0, and a typed 9.0 is cut to
// that. Zero is raised to 0.1, so the frame keeps a width.
TEST_P(OriginalSizeEdit, StaysInsideTheScanArea) {
  const OriginalSizeCase& c = GetParam();
  FrameRecord frame = PanelFrame();
  EXPECT_EQ(ApplyOriginalSizeEdit(&frame, true, c.typed, c.unitFactor, 8.0), c.pending);
  EXPECT_NEAR(frame.width, c.width, 1e-12);
  EXPECT_DOUBLE_EQ(frame.originX, 1.0);
}

INSTANTIATE_TEST_SUITE_P(Cases, OriginalSizeEdit,
                         testing::Values(OriginalSizeCase{Typed(5.0), 1.0, 5.0, false},
                                         OriginalSizeCase{Typed(12.7), 2.54, 5.0, false},
                                         // pixels at 300 dpi
                                         OriginalSizeCase{Typed(600), 300.0, 2.0, false},
                                         OriginalSizeCase{Typed(9.0), 1.0, 7.0, true},
                                         OriginalSizeCase{Typed(0.0), 1.0, 0.1, true},
                                         OriginalSizeCase{kNotANumber, 1.0, 3.0, true}));

// A limiter that looks at the scale alone and ignores the flags and the frame, so the expected
// values do not depend on what else the edit hands over.
double ClampTo120(float scale, bool, bool, const FrameRecord*) { return scale > 120.0f ? 120.0 : scale; }

struct ScaleEditCase {
  const char* name;
  TypedNumber typed;
  bool linked;
  PanelScaleLimiter clamp;
  uint8_t filterKind;
  uint8_t followList;
  float wantX, wantY;
  int16_t resolution;
  bool pending;
};

class ScaleEdit : public testing::TestWithParam<ScaleEditCase> {};

// X is the edited axis and starts at 100, against 150 for Y. Linked axes keep that ratio, so
// typing 200 doubles Y to 300. A frame that follows the list differs: Y takes the typed value
// without being linked, ClampTo120 is passed over, as it would have stopped 200, and the
// resolution changes to match.
TEST_P(ScaleEdit, SetsTheAxisAsBoundAndLinked) {
  const ScaleEditCase& c = GetParam();
  FrameRecord frame = PanelFrame();
  frame.outputScaleY = 150.0f;
  frame.filterMode = c.filterKind;
  frame.screenRulingCopy = 150;
  frame.scalesFollowList = c.followList;
  EXPECT_EQ(ApplyScaleEdit(&frame, kLimits, true, c.typed, c.linked, c.clamp), c.pending);
  EXPECT_FLOAT_EQ(frame.outputScaleX, c.wantX);
  EXPECT_FLOAT_EQ(frame.outputScaleY, c.wantY);
  EXPECT_EQ(frame.outputResolution, c.resolution);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ScaleEdit,
    testing::Values(ScaleEditCase{"alone", Typed(110), false, nullptr, 0, 0, 110, 150, 300, false},
                    ScaleEditCase{"linked", Typed(200), true, nullptr, 0, 0, 200, 300, 300, false},
                    ScaleEditCase{"clamped", Typed(150), false, ClampTo120, 0, 0, 120, 150, 300, true},
                    // descreening: at most 200 x 150 / 300
                    ScaleEditCase{"descreening", Typed(150), false, nullptr, 2, 0, 100, 150, 300, true},
                    // following the list: both take it, the resolution is 400 x 100 / 200
                    ScaleEditCase{"following_the_list", Typed(200), false, ClampTo120, 0, 1, 200, 200, 200, false},
                    ScaleEditCase{"not_a_number", kNotANumber, false, nullptr, 0, 0, 100, 150, 300, true}),
    [](const testing::TestParamInfo<ScaleEditCase>& info) { return std::string(info.param.name); });

TEST(ScaleEdit, TheOutputSizeSetsTheScaleOfItsAxis) {
  FrameRecord frame = PanelFrame();  // 3 x 4 inches at 100 %
  // The scale is the output size over the original size: 6.0 / 4.0 is 150 percent. Without
  // linking, X stays at 100.
  EXPECT_FALSE(ApplyOutputSizeEdit(&frame, kLimits, false, Typed(6.0), 1.0, false, nullptr));
  EXPECT_FLOAT_EQ(frame.outputScaleY, 150.0f);
  EXPECT_FLOAT_EQ(frame.outputScaleX, 100.0f);
  // 15.24 cm over 3 inches: 200 %, limited to 120.
  EXPECT_TRUE(ApplyOutputSizeEdit(&frame, kLimits, true, Typed(15.24), 2.54, false, ClampTo120));
  EXPECT_FLOAT_EQ(frame.outputScaleX, 120.0f);
  EXPECT_TRUE(ApplyOutputSizeEdit(&frame, kLimits, true, kNotANumber, 1.0, false, nullptr));
  EXPECT_FLOAT_EQ(frame.outputScaleX, 120.0f);
  // A frame of no height gives no scale: the field is put back, the scale kept.
  frame.height = 0.0;
  // The zero has to be caught before the division, which would otherwise give an infinite scale.
  EXPECT_TRUE(ApplyOutputSizeEdit(&frame, kLimits, false, Typed(6.0), 1.0, false, nullptr));
  EXPECT_FLOAT_EQ(frame.outputScaleY, 150.0f);
}

struct DataSizeCase {
  uint32_t colorMode;
  uint8_t bits;
  uint8_t bitDepthChoice;
  int outputMode;
  double megabytes;
};

class DataSize : public testing::TestWithParam<DataSizeCase> {};

// 2048 x 512 pixels are exactly 1024 x 1024, so each expected figure is simply the number of bytes
// per pixel.
TEST_P(DataSize, CountsBytesPerPixelByModeAndDepth) {
  const DataSizeCase& c = GetParam();
  FrameRecord frame = PanelFrame();
  frame.colorMode = c.colorMode;
  frame.bitsPerChannel = c.bits;
  frame.bitDepthChoice = c.bitDepthChoice;
  EXPECT_DOUBLE_EQ(DataSizeMegabytes(2048, 512, frame, c.outputMode), c.megabytes);
}

// One-bit frames pack eight pixels into a byte, hence 0.125. Colour takes three channels, or four
// in output modes 2, 3 and 5, and 16 bits double the size. A bitDepthChoice of 1 stays at three
// channels even in mode 3: 6.0 instead of 8.0.
INSTANTIATE_TEST_SUITE_P(Cases, DataSize,
                         testing::Values(DataSizeCase{0, 1, 0, 1, 0.125}, DataSizeCase{0, 8, 0, 5, 1.0},
                                         DataSizeCase{0, 16, 0, 2, 2.0}, DataSizeCase{2, 8, 0, 1, 3.0},
                                         DataSizeCase{2, 8, 0, 2, 4.0}, DataSizeCase{2, 8, 0, 3, 4.0},
                                         DataSizeCase{2, 8, 0, 5, 4.0}, DataSizeCase{2, 8, 0, 4, 3.0},
                                         DataSizeCase{2, 16, 0, 1, 6.0}, DataSizeCase{2, 16, 0, 3, 8.0},
                                         DataSizeCase{2, 16, 1, 3, 6.0}));

std::string DataSizeText(double megabytes) {
  unsigned char shown[256];
  char text[256];
  FormatDataSize(shown, megabytes);
  PStrToText(shown, text);
  return text;
}

// Values are rounded, not cut: 12.346 shows as 12.35. Above a thousand one decimal is left, so
// 1234.56 shows as 1234.6.
TEST(PanelSizes, DataSizeShowsTwoDecimalsBelowAThousand) {
  EXPECT_EQ(DataSizeText(12.346), "12.35");
  EXPECT_EQ(DataSizeText(999.994), "999.99");
  EXPECT_EQ(DataSizeText(1234.56), "1234.6");
}

struct ScanTypeCase {
  uint32_t colorMode;
  uint8_t bits;
  uint8_t bitDepthChoice;
  int item;
};

class ScanTypeItems : public testing::TestWithParam<ScanTypeCase> {};

TEST_P(ScanTypeItems, MapTheFrameBothWays) {
  const ScanTypeCase& c = GetParam();
  FrameRecord frame = PanelFrame();
  frame.colorMode = c.colorMode;
  frame.bitsPerChannel = c.bits;
  frame.bitDepthChoice = c.bitDepthChoice;
  EXPECT_EQ(BitDepthComboIndex(frame), c.item);

  // A fresh frame makes the choice itself set the fields. The depth choice is checked through the
  // item index, since items 4 and 6, like 5 and 7, differ only in it.
  FrameRecord chosen = PanelFrame();
  ApplyScanTypeChoice(&chosen, c.item, 2.0, kLimits);
  EXPECT_EQ(BitDepthComboIndex(chosen), c.item);
  EXPECT_EQ(chosen.colorMode, c.colorMode);
  EXPECT_EQ(chosen.bitsPerChannel, c.bits);
}

INSTANTIATE_TEST_SUITE_P(Cases, ScanTypeItems,
                         testing::Values(ScanTypeCase{2, 8, 0, 1}, ScanTypeCase{0, 8, 0, 2}, ScanTypeCase{0, 1, 0, 3},
                                         ScanTypeCase{2, 16, 0, 4}, ScanTypeCase{0, 16, 0, 5},
                                         ScanTypeCase{2, 16, 1, 6}, ScanTypeCase{0, 16, 1, 7}));

TEST(ScanType, OtherFramesShowTheFirstItem) {
  FrameRecord frame = PanelFrame();
  frame.colorMode = 5;
  frame.bitsPerChannel = 16;
  EXPECT_EQ(BitDepthComboIndex(frame), kScanTypeColor8);
  frame.colorMode = 2;
  frame.bitsPerChannel = 1;
  EXPECT_EQ(BitDepthComboIndex(frame), kScanTypeColor8);
}

TEST(ScanType, LineArtScansWithoutFilterAtQualityOne) {
  FrameRecord frame = PanelFrame();
  frame.filterMode = 5;
  // The result is true because a filter had to be taken out; the grey choice further down removes
  // nothing and gives false.
  EXPECT_TRUE(ApplyScanTypeChoice(&frame, kScanTypeLineArt, 2.0, kLimits));
  EXPECT_EQ(frame.filterMode, 0);
  EXPECT_DOUBLE_EQ(frame.qualityFactor, 1.0);
  // The ruling of 150 is kept and the resolution follows it: 150 x 1.0 here, and 150 x 1.5 = 225
  // after leaving line art.
  EXPECT_EQ(frame.outputResolution, 150);

  // Leaving line art takes the default frame's factor back.
  EXPECT_FALSE(ApplyScanTypeChoice(&frame, kScanTypeGrey8, 1.5, kLimits));
  EXPECT_DOUBLE_EQ(frame.qualityFactor, 1.5);
  EXPECT_EQ(frame.outputResolution, 225);
}

TEST(ScanType, ZirItemsClearTheFilter) {
  FrameRecord frame = PanelFrame();
  frame.filterMode = 1;
  EXPECT_TRUE(ApplyScanTypeChoice(&frame, kScanTypeZirColor16, 2.0, kLimits));
  EXPECT_EQ(frame.filterMode, 0);
  EXPECT_EQ(frame.bitDepthChoice, 1);
  frame.filterMode = 1;
  // The plain 16-bit item leaves the filter alone but has to reset bitDepthChoice, or the frame
  // would still show as the ZIR item.
  EXPECT_FALSE(ApplyScanTypeChoice(&frame, kScanTypeColor16, 2.0, kLimits));
  EXPECT_EQ(frame.filterMode, 1);
  EXPECT_EQ(frame.bitDepthChoice, 0);
  EXPECT_DOUBLE_EQ(frame.qualityFactor, 2.0);
}

TEST(ScanType, TheResolutionIsBoundedAtTheFramesScales) {
  FrameRecord frame = PanelFrame();
  frame.outputScaleX = 400.0f;  // at most trunc(80000 / 400) = 200
  ApplyScanTypeChoice(&frame, kScanTypeGrey8, 2.0, kLimits);
  EXPECT_EQ(frame.outputResolution, 200);
  EXPECT_EQ(frame.screenRuling, 100);
  frame.outputScaleX = frame.outputScaleY = 30.0f;  // at least ceil(5000 / 30) = 167
  frame.outputResolution = 100;
  ApplyScanTypeChoice(&frame, kScanTypeGrey8, 2.0, kLimits);
  EXPECT_EQ(frame.outputResolution, 167);
  // 167 / 2.0 = 83.5 is rounded up to 84.
  EXPECT_EQ(frame.screenRuling, 84);
}

// Each scan-mode item maps to its mode and back, and the report names the
// mode by the string that item shows in the combo.
TEST(ScanMode, ItemsModesAndNamesAgree) {
  const struct {
    int item;
    bool batch, toFile;
    uint32_t name;
  } cases[] = {{1, false, false, kScanModeNormalString},
               {2, true, false, kScanModeBatchString},
               {3, false, true, kScanModeFileString},
               {4, true, true, kScanModeBatchFileString}};
  for (const auto& c : cases) {
    const ScanMode mode = ScanModeOfItem(c.item);
    EXPECT_EQ(mode.batch, c.batch) << c.item;
    EXPECT_EQ(mode.toFile, c.toFile) << c.item;
    EXPECT_EQ(ScanModeItem(mode), c.item);
    EXPECT_EQ(ScanModeNameString(mode), c.name) << c.item;
  }
  // 0 and 5 lie just outside the items 1 to 4 and are read as the normal mode.
  for (int item : {0, 5}) EXPECT_EQ(ScanModeItem(ScanModeOfItem(item)), 1) << item;
}

struct FilterCase {
  bool automatic;
  int stronger, weaker;
  std::vector<uint32_t> kinds;
};

class FilterKinds : public testing::TestWithParam<FilterCase> {};

// The automatic levels are built around kind 5: stronger ones go before it, the strongest first,
// as 12, 11, 6, and weaker ones after it as 4, 9, 10. Two stronger and one weaker thus give 11, 6,
// 5, 4. Kind 0 stays first and 1, 2, 3 last. Without automatic sharpening the two counts are
// ignored.
TEST_P(FilterKinds, FollowTheDevicesSharpeningLevels) {
  const FilterCase& c = GetParam();
  EXPECT_EQ(BuildFilterKindTable(c.automatic, c.stronger, c.weaker), c.kinds);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FilterKinds,
    testing::Values(FilterCase{false, 3, 3, {0, 1, 2, 3}}, FilterCase{true, 0, 0, {0, 5, 1, 2, 3}},
                    FilterCase{true, 1, 2, {0, 6, 5, 4, 9, 1, 2, 3}},
                    FilterCase{true, 2, 1, {0, 11, 6, 5, 4, 1, 2, 3}},
                    FilterCase{true, 3, 3, {0, 12, 11, 6, 5, 4, 9, 10, 1, 2, 3}}));

TEST(FilterKinds, WithoutAutomaticSharpeningTheItemsAreTheFourPlainOnes) {
  std::vector<uint32_t> strings;
  for (uint32_t kind : BuildFilterKindTable(false, 0, 0)) strings.push_back(FilterKindString(kind));
  // "Keine", "Unschärfe-Maskierung", "Entrasterung", "USM & Entrasterung"
  EXPECT_EQ(strings, (std::vector<uint32_t>{10, 11, 12, 30}));
  // Zero means that a kind has no string: 7 and 8 are gaps in the numbering and 13 lies past its
  // end.
  EXPECT_EQ(FilterKindString(7), 0u);
  EXPECT_EQ(FilterKindString(8), 0u);
  EXPECT_EQ(FilterKindString(12), 46u);
  EXPECT_EQ(FilterKindString(13), 0u);
}

TEST(FilterKinds, IndexAndKindFallBackToTheFirstEntries) {
  const std::vector<uint32_t> kinds = BuildFilterKindTable(true, 1, 0);  // 0 6 5 1 2 3
  // Combo indices count from 1, so kind 5 in third place gives 3. A kind the table lacks, such as
  // 12, selects the first item.
  EXPECT_EQ(FilterComboIndex(kinds, 5), 3);
  EXPECT_EQ(FilterComboIndex(kinds, 12), 1);
  EXPECT_EQ(FilterKindAtIndex(kinds, 2), 6u);
  EXPECT_EQ(FilterKindAtIndex(kinds, 6), 3u);
  // An index outside the table gives kind 1, not the kind 0 that stands first in it.
  EXPECT_EQ(FilterKindAtIndex(kinds, 7), 1u);
  EXPECT_EQ(FilterKindAtIndex(kinds, 0), 1u);
}

}  // namespace
