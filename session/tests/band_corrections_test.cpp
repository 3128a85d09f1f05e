// The correction and conversion steps of each kind of data over the real
// colour, sharpening and output engines: the transferred band shows each
// step's effect in its order, and a step that is not ready leaves the band as
// the other steps make it.
#include <gtest/gtest.h>

#include <vector>

#include "records/defaults_block.h"
#include "session/scan_session.h"
#include "session/tests/band_step_model.h"
#include "session/tests/scan_test_support.h"
#include "sharpen/scaling_window.h"
#include "state/data_source_state.h"

namespace {

// Eight rows, one read: the sharpening has rows with both neighbours.
constexpr uint32_t kRows = 8;

class BandStepScanTest : public ScanTest {
 protected:
  void SetUp() override {
    ScanTest::SetUp();
    // The steps as the band producer runs them, not the 16-bit intermediate stage.
    gSixteenBitColorOption = false;
  }
  void TearDown() override {
    states_.MakeNotReady();
    ScanTest::TearDown();
  }
  BandRows Source(const char* image, int bits, const FrameRecord& frame) const {
    // 16-bit samples arrive as the file holds them, 8-bit ones through the frame's tone tables.
    return RowsOfImage(bits == 16 ? LoadExpected(image) : ReadStraight(image, frame), frame);
  }

  BandStepStates states_;
};

struct SequenceCase {
  const char* name;
  const char* image;
  int bits;
  bool rgb;
  uint8_t bitDepthChoice;  // > 0 with 16 bits: ZIR data
  uint8_t filterMode;
  uint8_t selectiveColorMode;  // 1: region selective colour, else region matrix
  uint8_t negative;
  int16_t inputCms;
  int16_t outputCms;
  uint8_t threeChannelOutput;  // 0: CMYK output
  std::vector<BandStep> steps;
};

using S = BandStep;

// Every step's state is ready; the data kind and the modes choose the steps.
const SequenceCase kSequences[] = {
    {"rgb16", "scan_rgb48", 16, true, 0, 1, 1, 0, 1, 0, 1, {S::kSharpen, S::kRegionSelective}},
    {"grey16", "scan_grey16", 16, false, 0, 1, 0, 0, 1, 0, 1, {S::kSharpenFirstPlane}},
    {"rgb8_scanner_transform", "scan_rgb24", 8, true, 0, 1, 0, 1, 2, 0, 1,
     {S::kScannerTransform, S::kFilmSet, S::kSharpen, S::kRegionMatrix}},
    {"rgb8_calibration_cube", "scan_rgb24", 8, true, 0, 4, 1, 0, 3, 0, 1,
     {S::kCalibrationCube, S::kSharpen, S::kRegionSelective}},
    {"grey8", "scan_small_grey8", 8, false, 0, 1, 0, 0, 1, 0, 1, {S::kSharpenFirstPlane}},
    {"grey8_unsharpened", "scan_small_grey8", 8, false, 0, 2, 0, 0, 1, 0, 1, {}},
    {"lineart", "scan_small_grey8", 1, false, 0, 1, 0, 1, 2, 0, 1, {}},
    {"zir", "scan_rgb48", 16, true, 1, 1, 1, 1, 3, 4, 1, {}},
    {"rgb8_lab_output", "scan_rgb24", 8, true, 0, 1, 0, 0, 1, 4, 1,
     {S::kRegionMatrix, S::kLab, S::kSharpenFirstPlane}},
    // Filter mode 3 with Lab output: no sharpening at all.
    {"rgb8_lab_output_filter3", "scan_rgb24", 8, true, 0, 3, 0, 0, 1, 4, 1, {S::kRegionMatrix, S::kLab}},
    {"rgb16_output_transform", "scan_rgb48", 16, true, 0, 0, 0, 0, 1, 2, 1, {S::kRegionMatrix, S::kOutputTransform}},
    {"cmyk8_output_transform", "scan_rgb24", 8, true, 0, 0, 0, 0, 1, 2, 0, {S::kRegionMatrix, S::kOutputTransform}},
    {"cmyk8_separation", "scan_rgb24", 8, true, 0, 0, 0, 0, 1, 3, 0, {S::kRegionMatrix, S::kSeparation}},
    {"cmyk16_lab_separation", "scan_rgb48", 16, true, 0, 0, 0, 0, 1, 5, 0, {S::kRegionMatrix, S::kLabSeparation}},
};

class BandCorrectionsTest : public BandStepScanTest, public ::testing::WithParamInterface<SequenceCase> {};

TEST_P(BandCorrectionsTest, TheBandShowsEachStepInOrder) {
  const SequenceCase& c = GetParam();
  SetBandModes(c.negative, c.inputCms, c.outputCms, c.threeChannelOutput);
  FrameRecord frame = OpenFrame(c.image, c.bits, c.rgb, kRows);
  frame.bitDepthChoice = c.bitDepthChoice;
  frame.filterMode = c.filterMode;
  frame.selectiveColorMode = c.selectiveColorMode;
  frame.sharpenFlag = 0;  // one context row
  const bool halved = IsDescreenKind(c.filterMode);
  if (halved) {
    // The halved modes scan at twice the size.
    frame.scanPixelWidth = static_cast<uint16_t>(frame.scanPixelWidth * 2);
    frame.scanPixelHeight = static_cast<uint16_t>(2 * kRows);
  }

  BandRows expected;
  if (halved || c.bits != 8) {
    // Rows the steps start from that no reader gives (the halved rows, and
    // 16-bit and 1-bit rows through the frame's tone): the same scan with no
    // step ready, unsharpened and in RGB.
    states_.MakeNotReady();
    FrameRecord plain = frame;
    plain.filterMode = halved ? 2 : 0;
    if (!c.steps.empty()) SetBandModes(c.negative, c.inputCms, 0, 1);
    expected = RowsOfScan(Scan(plain));
    SetBandModes(c.negative, c.inputCms, c.outputCms, c.threeChannelOutput);
    states_.MakeReady(Scratch(""), &frame);
  } else {
    states_.MakeReady(Scratch(""), &frame);
    expected = Source(c.image, c.bits, frame);
  }
  expected = ApplySteps(expected, c.steps, frame, c.threeChannelOutput ? kTransferRgb : kTransferCmyk);
  ExpectSameRows(RowsOfScan(Scan(frame)), expected);
}

INSTANTIATE_TEST_SUITE_P(DataKinds, BandCorrectionsTest, ::testing::ValuesIn(kSequences),
                         [](const ::testing::TestParamInfo<SequenceCase>& info) { return info.param.name; });

struct UnreadyCase {
  const char* name;
  const char* image;
  int bits;
  uint8_t negative;
  int16_t inputCms;
  int16_t outputCms;
  uint8_t threeChannelOutput;
  uint8_t colorCorrection;  // the switch of the frame's corrections
  void (*unready)(BandStepStates& states, FrameRecord& frame);
  std::vector<BandStep> steps;  // what the band still shows
};

void NothingMore(BandStepStates&, FrameRecord&) {}
void NoFilmSwitch(BandStepStates& states, FrameRecord&) { states.SetFilmSwitch(false); }
void ZeroFrameCorrections(BandStepStates&, FrameRecord& frame) { BandStepStates::ClearFrameCorrections(&frame); }
void NoTransforms(BandStepStates& states, FrameRecord&) { states.DropTransforms(); }
void SeparationTableNotInUse(BandStepStates&, FrameRecord&) {
  SetDefault(gDefaults, kDefaultSeparationTablesInUse, uint8_t{0});
}
void NoSeparationTable(BandStepStates& states, FrameRecord&) { states.DropSeparationTable(); }

// Every other state is ready; the modes ask for the step whose state is taken away.
const UnreadyCase kUnready[] = {
    {"film_set_without_the_device_switch", "scan_rgb24", 8, 1, 1, 0, 1, 0, NoFilmSwitch, {}},
    {"frame_corrections_switched_off", "scan_rgb24", 8, 0, 1, 0, 1, 0, NothingMore, {}},
    {"frame_corrections_of_zeros", "scan_rgb24", 8, 0, 1, 0, 1, 1, ZeroFrameCorrections, {}},
    {"frame_corrections_of_zeros16", "scan_rgb48", 16, 0, 0, 0, 1, 1, ZeroFrameCorrections, {}},
    {"scanner_transform_not_built", "scan_rgb24", 8, 0, 2, 0, 1, 0, NoTransforms, {}},
    {"output_transform_not_built", "scan_rgb24", 8, 0, 1, 2, 1, 0, NoTransforms, {}},
    {"output_transform_not_built16", "scan_rgb48", 16, 0, 0, 2, 1, 0, NoTransforms, {}},
    // CMYK output without a separation: the RGB planes and an empty black.
    {"cmyk_transform_not_built", "scan_rgb24", 8, 0, 1, 2, 0, 0, NoTransforms, {S::kUnseparatedCmyk}},
    {"separation_table_not_in_use", "scan_rgb24", 8, 0, 1, 3, 0, 0, SeparationTableNotInUse, {S::kUnseparatedCmyk}},
    {"separation_table_not_loaded", "scan_rgb24", 8, 0, 1, 3, 0, 0, NoSeparationTable, {S::kUnseparatedCmyk}},
    {"separation_table_of_16_bits", "scan_rgb48", 16, 0, 0, 3, 0, 0, NothingMore, {S::kUnseparatedCmyk}},
};

class StepNotReadyTest : public BandStepScanTest, public ::testing::WithParamInterface<UnreadyCase> {};

TEST_P(StepNotReadyTest, LeavesTheBandAsTheOtherStepsMakeIt) {
  const UnreadyCase& c = GetParam();
  SetBandModes(c.negative, c.inputCms, c.outputCms, c.threeChannelOutput);
  FrameRecord frame = OpenFrame(c.image, c.bits, true, kRows);
  frame.selectiveColorMode = 0;
  states_.MakeReady(Scratch(""), &frame);
  SetDefault(gDefaults, kDefaultColorCorrectionOn, c.colorCorrection);
  c.unready(states_, frame);
  const BandRows source = Source(c.image, c.bits, frame);
  ExpectSameRows(RowsOfScan(Scan(frame)),
                 ApplySteps(source, c.steps, frame, c.threeChannelOutput ? kTransferRgb : kTransferCmyk));
}

INSTANTIATE_TEST_SUITE_P(Steps, StepNotReadyTest, ::testing::ValuesIn(kUnready),
                         [](const ::testing::TestParamInfo<UnreadyCase>& info) { return info.param.name; });

using SharpenDelayTest = BandStepScanTest;

// Reads of 10, 10 and 2 rows with two context rows: the filter hands on 8,
// 10 and 4, and the rows it held back are sharpened with the next read's.
TEST_F(SharpenDelayTest, TheRowsHeldBackAtAReadAreSharpenedWithTheNext) {
  SetBandModes(0, 1, 0, 1);
  FrameRecord frame = OpenFrame("scan_small_rgb24", 8, true);
  frame.filterMode = 1;
  frame.sharpenFlag = 1;  // two context rows
  states_.MakeNotReady();
  const BandRows source = Source("scan_small_rgb24", 8, frame);
  const ScannedImage scanned = Scan(frame);
  EXPECT_EQ(scanned.bandHeights, std::vector<int32_t>{22});
  ExpectSameRows(RowsOfScan(scanned), ApplySteps(source, {BandStep::kSharpen}, frame, kTransferRgb));
}

}  // namespace
