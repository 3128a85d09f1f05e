// Scan resolution and scale of a frame, its scan pixel sizes, the scan area
// in inches and the device margins.
#include <gtest/gtest.h>

#include <cstring>

#include "foundation/fixed_point.h"
#include "records/frame_record.h"
#include "session/device_layer.h"
#include "session/frame_geometry.h"

namespace {

// Stores the values in the order given and counts them. Nothing here checks the count against the
// array, so a test must not pass more entries than ResolutionList holds. The expectations below
// rely on ascending lists.
ResolutionList List(std::initializer_list<uint16_t> values) {
  ResolutionList list = {};
  for (uint16_t v : values) list.values[list.count++] = v;
  return list;
}

// Zeroing the whole record first means filterMode, scalesFollowList and the scan fields start at
// 0, so a test sets just the fields its case depends on. Scales are in percent; the frame is one
// inch square at the origin.
FrameRecord Frame(int16_t outputResolution, float scaleX, float scaleY) {
  FrameRecord frame;
  std::memset(&frame, 0, sizeof frame);
  frame.outputResolution = outputResolution;
  frame.outputScaleX = scaleX;
  frame.outputScaleY = scaleY;
  frame.width = 1.0;
  frame.height = 1.0;
  return frame;
}

// Lower limit, upper limit and step of the scan percent. The step of 0 turns stepping off, and 1
// to 1000 is wide enough not to clamp the cases that use it.
const DeviceScaleLimits kWideLimits = {1, 1000, 0};

// Output settings of one frame and the list entry expected for each axis. The need of an axis is
// outputResolution * scale / 100, doubled for filter modes 2 and 3.
struct ResolutionCase {
  const char* name;
  int16_t outputResolution;
  float scaleX;
  float scaleY;
  uint8_t filterMode;
  uint16_t wantX;
  uint16_t wantY;
};

class ResolutionChoice : public testing::TestWithParam<ResolutionCase> {};

TEST_P(ResolutionChoice, FirstEntryThatReachesTheNeed) {
  const ResolutionCase& c = GetParam();
  FrameRecord frame = Frame(c.outputResolution, c.scaleX, c.scaleY);
  frame.filterMode = c.filterMode;
  // The axes are chosen independently from the same list, so one call can give two different
  // resolutions.
  ChooseScanResolutionFrom(&frame, List({50, 100, 200, 300}), kWideLimits);
  EXPECT_EQ(frame.scanResolutionX, c.wantX);
  EXPECT_EQ(frame.scanResolutionY, c.wantY);
}

// The first entry not below the need wins. With 100 at 250 % and 150 % the needs are 250 and 150,
// giving 300 and 200. Filter mode 3 turns 75 into 150 and so picks 200, where filter mode 1 stays
// at 75 and picks 100.
INSTANTIATE_TEST_SUITE_P(
    Needs, ResolutionChoice,
    testing::Values(ResolutionCase{"exact_match", 100, 100.0f, 200.0f, 0, 100, 200},
                    ResolutionCase{"between_entries_goes_up", 120, 100.0f, 50.0f, 0, 200, 100},
                    ResolutionCase{"below_the_first", 10, 100.0f, 100.0f, 0, 50, 50},
                    ResolutionCase{"above_the_last_takes_the_last", 600, 100.0f, 100.0f, 0, 300, 300},
                    ResolutionCase{"scale_enters_the_need", 100, 250.0f, 150.0f, 0, 300, 200},
                    ResolutionCase{"filter_mode_2_doubles", 100, 100.0f, 50.0f, 2, 200, 100},
                    ResolutionCase{"filter_mode_3_doubles", 75, 100.0f, 100.0f, 3, 200, 200},
                    ResolutionCase{"filter_mode_1_does_not", 75, 100.0f, 100.0f, 1, 100, 100}),
    [](const testing::TestParamInfo<ResolutionCase>& info) { return info.param.name; });

TEST(ScanScale, FixedWholeAndByteForms) {
  FrameRecord frame = Frame(150, 100.0f, 100.0f);  // need 150 -> 200 dpi at 75 %
  ChooseScanResolutionFrom(&frame, List({50, 100, 200, 300}), kWideLimits);
  // The same percent is kept in three forms that must agree: 16.16 fixed point, a whole number and
  // a single byte.
  EXPECT_EQ(frame.fixedScaleX, DoubleToFix(75.0));
  EXPECT_EQ(frame.scanPercentX, 75);
  EXPECT_EQ(frame.scanPercentByteX, 75);
}

TEST(ScanScale, ThousandPercentLeavesItsLowByte) {
  FrameRecord frame = Frame(1000, 100.0f, 100.0f);  // need 1000 at the last entry 100: 1000 %
  ChooseScanResolutionFrom(&frame, List({50, 100}), kWideLimits);
  EXPECT_EQ(frame.scanResolutionX, 100);
  EXPECT_EQ(frame.scanPercentX, 1000);
  // The byte form keeps the low eight bits without saturating: 1000 - 3 * 256 = 232. Above 255 it
  // no longer tells the percent on its own.
  EXPECT_EQ(frame.scanPercentByteX, 232);
  // The single-precision 0.01 of the need leaves the 16.16 form a step below 1000.
  EXPECT_EQ(frame.fixedScaleX, 1000 * kFixedOne - 1);
}

TEST(ScanScale, StepAndLimitsOfTheWholePercent) {
  // need 130 at 200 dpi: 65 %; a step of 10 keeps 60; the 16.16 form is not stepped.
  FrameRecord frame = Frame(130, 100.0f, 100.0f);
  // The step rounds down to a multiple: 65 becomes 60, not 70.
  ChooseScanResolutionFrom(&frame, List({50, 100, 200, 300}), DeviceScaleLimits{1, 1000, 10});
  EXPECT_EQ(frame.scanPercentX, 60);
  EXPECT_EQ(frame.fixedScaleX, DoubleToFix(65.0));

  // The step may take the percent below the lower limit; the limit then holds.
  ChooseScanResolutionFrom(&frame, List({50, 100, 200, 300}), DeviceScaleLimits{64, 1000, 10});
  // This fixes the order of the operations: 65 is stepped to 60 first and then raised to 64.
  // Clamping before stepping would end at 60, below the limit.
  EXPECT_EQ(frame.scanPercentX, 64);

  // Both forms are held to the upper limit.
  frame = Frame(3000, 100.0f, 100.0f);
  // The need of 3000 at the last entry, 300, would be 1000 %, so the limit of 400 is what decides
  // here.
  ChooseScanResolutionFrom(&frame, List({50, 100, 200, 300}), DeviceScaleLimits{1, 400, 0});
  EXPECT_EQ(frame.scanPercentX, 400);
  EXPECT_EQ(frame.fixedScaleX, DoubleToFix(400.0));
}

// With scalesFollowList set, the output resolution and scales no longer enter the choice: 72 at 33
// % is a need of about 24, which would otherwise pick 50.
TEST(ScanScale, ScalesFollowingTheListTakeTheLastEntry) {
  FrameRecord frame = Frame(72, 33.0f, 250.0f);
  frame.scalesFollowList = 1;
  ChooseScanResolutionFrom(&frame, List({50, 100, 200, 300}), kWideLimits);
  EXPECT_EQ(frame.scanResolutionX, 300);
  EXPECT_EQ(frame.scanResolutionY, 300);
  EXPECT_EQ(frame.scanPercentX, 100);
  EXPECT_EQ(frame.scanPercentY, 100);

  // The filter mode's doubling still applies, but to the percent, since the resolution is already
  // the last entry.
  frame.filterMode = 2;
  ChooseScanResolutionFrom(&frame, List({50, 100, 200, 300}), kWideLimits);
  EXPECT_EQ(frame.scanPercentX, 200);
}

TEST(ScanScale, EmptyListLeavesTheFrame) {
  FrameRecord frame = Frame(300, 100.0f, 100.0f);
  // The copy is compared byte for byte after the call, so a write to a field that no other test
  // reads would also show.
  const FrameRecord before = frame;
  ChooseScanResolutionFrom(&frame, ResolutionList{}, kWideLimits);
  EXPECT_EQ(std::memcmp(&frame, &before, sizeof frame), 0);
}

TEST(ScanScale, ChoiceSetsTheScanPixelSizes) {
  // need 150 -> 200 dpi at 75 %: 150 pixels an inch.
  FrameRecord frame = Frame(150, 100.0f, 100.0f);
  frame.originX = 1.0;
  frame.originY = 0.5;
  frame.width = 2.0;
  frame.height = 3.0;
  // Choosing the resolution also refreshes the pixel sizes, with no separate call: 2 x 3 inches at
  // 150 pixels an inch give 300 x 450, and the origin of 1 and 0.5 inch gives 150 and 75.
  ChooseScanResolutionFrom(&frame, List({50, 100, 200, 300}), kWideLimits);
  EXPECT_EQ(frame.scanPixelWidth, 300);
  EXPECT_EQ(frame.scanPixelHeight, 450);
  EXPECT_EQ(frame.scanOriginX, 150u);
  EXPECT_EQ(frame.scanOriginY, 75u);
}

TEST(PixelSizes, RoundedAndHeldWithinTheLimits) {
  FrameRecord frame = Frame(300, 100.0f, 100.0f);
  frame.scanResolutionX = 300;
  frame.scanResolutionY = 200;
  // Pixels per inch are the resolution times this percent, so 300 at 50 % counts as 150. Both
  // fields must be set before the sizes are computed.
  frame.fixedScaleX = DoubleToFix(50.0);
  frame.fixedScaleY = DoubleToFix(100.0);
  // 150 and 200 pixels an inch; 150.6 pixels round up, 199.4 down.
  ComputeFramePixelSizes(0.5, 0.25, 1.004, 0.997, &frame, 1, 1, 10000, 10000);
  EXPECT_EQ(frame.scanOriginX, 75u);
  EXPECT_EQ(frame.scanOriginY, 50u);
  EXPECT_EQ(frame.scanPixelWidth, 151);
  EXPECT_EQ(frame.scanPixelHeight, 199);

  // Sizes within [min, max]; the origin at most max - size.
  ComputeFramePixelSizes(10.0, 10.0, 100.0, 0.001, &frame, 1, 5, 1000, 900);
  // The size is held first because the origin's bound depends on it. Across, 15000 pixels become
  // 1000, leaving 1000 - 1000 = 0 for the origin. Down, 0.2 pixel is raised to the minimum of 5,
  // and the origin of 2000 is cut to 900 - 5 = 895.
  EXPECT_EQ(frame.scanPixelWidth, 1000);
  EXPECT_EQ(frame.scanOriginX, 0u);
  EXPECT_EQ(frame.scanPixelHeight, 5);
  EXPECT_EQ(frame.scanOriginY, 895u);
}

TEST(ScanArea, InchesKeepTheirFraction) {
  // The pixel counts are taken at the list's last entry, 300, and divided without rounding to
  // whole inches.
  const ScanAreaInches area = ScanAreaInchesOf(1000, 450, List({50, 100, 300}));
  EXPECT_DOUBLE_EQ(area.width, 1000.0 / 300.0);
  EXPECT_DOUBLE_EQ(area.height, 1.5);
  // With no entry there is no resolution to divide by, and the area comes back as zero by zero.
  const ScanAreaInches none = ScanAreaInchesOf(1000, 450, ResolutionList{});
  EXPECT_EQ(none.width, 0.0);
  EXPECT_EQ(none.height, 0.0);
}

TEST(ScanArea, MarginsOnlyWhereTheyLeaveRoom) {
  // An 8 x 5 inch area; margins that take a whole side leave that axis of the frame as it was.
  struct Case {
    // The margins in inches, then the frame expected after them. An axis with room starts at its
    // left or top margin and spans what both margins leave: 0.5 and 1.5 of 8 inches give x 0.5 and
    // width 6.
    double left, top, right, bottom;
    double x, y, width, height;
  } cases[] = {
      {0.5, 2.0, 1.5, 3.0, 0.5, 3.0, 6.0, 1.0},  // left and right leave 6 of 8; top and bottom take all 5
      {3.0, 1.0, 5.0, 1.5, 2.0, 1.0, 1.0, 2.5},  // left and right take all 8; top and bottom leave 2.5 of 5
  };
  for (const Case& c : cases) {
    FrameRecord frame = Frame(300, 100.0f, 100.0f);
    // The starting origin differs from the left and top margins of the cases, so an axis left
    // alone can be told from one that was set.
    frame.originX = 2.0;
    frame.originY = 3.0;
    frame.width = 1.0;
    frame.height = 1.0;
    ApplyMarginsWithin(&frame, c.left, c.top, c.right, c.bottom, ScanAreaInches{8.0, 5.0});
    EXPECT_EQ(frame.originX, c.x) << "margins " << c.left << " " << c.right;
    EXPECT_EQ(frame.width, c.width) << "margins " << c.left << " " << c.right;
    EXPECT_EQ(frame.originY, c.y) << "margins " << c.top << " " << c.bottom;
    EXPECT_EQ(frame.height, c.height) << "margins " << c.top << " " << c.bottom;
  }
}

// A 10 x 8 inch area in a preview 480 pixels high: 60 dots per inch are
// needed, taken from 100 dpi at 60 percent.
TEST(PrescanFrame, FitsTheScanAreaIntoThePreviewHeight) {
  struct Case {
    int32_t height;
    bool integerScales;
    uint16_t resolution;
    uint16_t percent;
    // The percent before rounding, which the 16.16 form must carry: 350 needed at 300 is 116.67,
    // while the whole form says 117.
    double exact;
    uint32_t originX, originY;
  } cases[] = {
      {480, true, 100, 60, 60.0, 60, 30},
      {2800, false, 300, 117, 350.0 * 100 / 300, 350, 175},  // above every entry: the last
      {4000, true, 300, 150, 150.0, 450, 225},               // and the percent clamped
      {200, false, 50, 50, 50.0, 25, 13},                    // need 25 takes the first entry; 12.5 rounds up
  };
  const DeviceScaleLimits limits{10, 150, 0};
  for (const Case& c : cases) {
    FrameRecord frame = Frame(300, 100.0f, 100.0f);
    frame.originX = 1.0;
    frame.originY = 0.5;
    // The need is the preview height over the area's 8 inches: 4000 / 8 = 500, which at 300 would
    // take 166.7 % and is clamped to 150. The origin then follows the clamped scale: 1 inch * 300
    // * 1.5 = 450.
    SetupPrescanFrameFrom(&frame, 600, c.height, List({50, 100, 200, 300}), limits, c.integerScales, 1, 8.0);
    EXPECT_EQ(frame.scanResolutionX, c.resolution) << c.height;
    EXPECT_EQ(frame.scanPercentX, c.percent) << c.height;
    EXPECT_EQ(frame.scanPercentByteX, c.percent & 0xFF) << c.height;
    EXPECT_EQ(frame.fixedScaleX, DoubleToFix(c.exact)) << c.height;
    // The pixel size is the preview box itself, whatever the frame's own inches or the clamping of
    // the percent.
    EXPECT_EQ(frame.scanPixelWidth, 600);
    EXPECT_EQ(frame.scanPixelHeight, c.height);
    EXPECT_EQ(frame.scanOriginX, c.originX) << c.height;
    EXPECT_EQ(frame.scanOriginY, c.originY) << c.height;
  }
}

struct SampleFactorCase {
  uint8_t filterMode;
  uint8_t matrix;
  int want;
};

class SampleFactor : public testing::TestWithParam<SampleFactorCase> {};

TEST_P(SampleFactor, ByFilterModeAndMatrix) {
  FrameRecord frame = Frame(300, 100.0f, 100.0f);
  frame.filterMode = GetParam().filterMode;
  // The matrix value of a case is carried by the sharpenFlag field.
  frame.sharpenFlag = GetParam().matrix;
  EXPECT_EQ(ImageModeSampleFactor(&frame), GetParam().want);
}

// For filter modes 1, 3, 6, 9 and 12, matrix 1 gives 2 and matrix 2 gives 3; matrix 0 gives 1. The
// other modes listed give 1 whatever the matrix.
INSTANTIATE_TEST_SUITE_P(Modes, SampleFactor,
                         testing::Values(SampleFactorCase{1, 1, 2}, SampleFactorCase{1, 2, 3},
                                         SampleFactorCase{1, 0, 1}, SampleFactorCase{3, 2, 3},
                                         SampleFactorCase{6, 1, 2}, SampleFactorCase{9, 1, 2},
                                         SampleFactorCase{12, 2, 3}, SampleFactorCase{0, 2, 1},
                                         SampleFactorCase{2, 2, 1}, SampleFactorCase{7, 1, 1},
                                         SampleFactorCase{8, 2, 1}, SampleFactorCase{13, 1, 1}));

// A 10 x 8 inch scan area in a 600 x 480 preview (613 x 480 for the whole-percent case).
TEST(ZoomGeometry, AreaStepScaleAndOrigin) {
  // The step is the list entry chosen, and left and top are the area's origin in scaled pixels. In
  // the first case 2.5 inches grow to 3, 600 / 3 needs 200, and 1.75 * 200 gives 350.
  const struct {
    const char* what;
    DRect frame;
    int32_t width;
    bool wholePercent;
    DeviceScaleLimits limits;
    uint16_t step;
    double percent;
    // The percent cut down, not rounded: 166.67 gives 166. In the last case 61 % would show 613 /
    // 61 = 10.05 inches of a 10 inch area, so 62 is taken.
    int32_t wholePercentWanted;
    DRect area;
    // Negative when the scaled area is smaller than the preview: 10 inches at 50 pixels an inch
    // are 500, and 500 - 600 = -100.
    int32_t left, top;
  } cases[] = {
      {"a fifth larger, centred", {2, 2, 2.5, 2}, 600, false, {10, 400, 0}, 200, 100.0, 100, {1.75, 1.8, 3, 2.4}, 350,
       360},
      {"beyond every resolution: the last, scaled up; never smaller than the frame", {0, 0, 1, 1}, 600, false,
       {10, 400, 0}, 300, 500.0 / 3, 166, {0, 0, 1.2, 1.0}, 0, 0},
      {"centred, then moved inside the scan area", {1, 1, 8, 7}, 600, false, {10, 400, 0}, 100, 62.5, 62,
       {0.2, 0.32, 9.6, 7.68}, 13, 20},
      {"the largest scale shows less than the preview: the origin held back before the scan area", {0, 0, 10, 8}, 600,
       false, {10, 50, 0}, 100, 50.0, 50, {0, 0, 10, 8}, -100, -80},
      {"a whole percent too wide for the scan area: rounded up instead", {0, 0, 10, 8}, 613, true, {10, 400, 0}, 100,
       62.0, 62, {0, 0, 10, 8}, 0, 0},
  };
  for (const auto& c : cases) {
    const ZoomGeometry z =
        ComputeZoomGeometry(c.frame, c.width, 480, 10.0, 8.0, List({50, 100, 200, 300}), c.limits, c.wholePercent);
    EXPECT_EQ(z.step, c.step) << c.what;
    EXPECT_NEAR(z.percent, c.percent, 1e-9) << c.what;
    EXPECT_EQ(z.wholePercent, c.wholePercentWanted) << c.what;
    EXPECT_NEAR(z.area.x, c.area.x, 1e-9) << c.what;
    EXPECT_NEAR(z.area.y, c.area.y, 1e-9) << c.what;
    EXPECT_NEAR(z.area.width, c.area.width, 1e-9) << c.what;
    EXPECT_NEAR(z.area.height, c.area.height, 1e-9) << c.what;
    EXPECT_EQ(z.left, c.left) << c.what;
    EXPECT_EQ(z.top, c.top) << c.what;
  }
}

TEST(ZoomGeometry, CutOutOfTheStoredPrescanAndTheZoomHint) {
  const DRect stored = {0, 0, 10, 8};
  const DRect area = {2, 2, 3, 2.4};
  // 100 prescan pixels an inch: a cut-out of 300 for a 600 box offers too few pixels.
  PrescanCutOut cut = CutOutOfPrescan(area, stored, 1000, 800, 600, 480);
  // Edges are inches times prescan pixels per inch, with right and bottom taken from the far side:
  // (2 + 3) * 100 = 500 and (2 + 2.4) * 100 = 440.
  EXPECT_EQ(cut.left, 200);
  EXPECT_EQ(cut.top, 200);
  EXPECT_EQ(cut.right, 500);
  EXPECT_EQ(cut.bottom, 440);
  // The step is the prescan pixels per box pixel, 300 / 600. Below 1 the hint is 1; from exactly 1
  // upwards it is 2.
  EXPECT_DOUBLE_EQ(cut.stepX, 0.5);
  EXPECT_EQ(cut.zoomHint, 1);
  // 400 an inch: 1200 for the same box is enough.
  cut = CutOutOfPrescan(area, stored, 4000, 3200, 600, 480);
  EXPECT_EQ(cut.right - cut.left, 1200);
  EXPECT_DOUBLE_EQ(cut.stepX, 2.0);
  EXPECT_DOUBLE_EQ(cut.stepY, 2.0);
  EXPECT_EQ(cut.zoomHint, 2);
  // 200 an inch: one prescan pixel for each box pixel is still enough.
  cut = CutOutOfPrescan(area, stored, 2000, 1600, 600, 480);
  EXPECT_DOUBLE_EQ(cut.stepX, 1.0);
  EXPECT_DOUBLE_EQ(cut.stepY, 1.0);
  EXPECT_EQ(cut.zoomHint, 2);
}

}  // namespace
