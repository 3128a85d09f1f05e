// The order of the sharpening preview's corrections, over recording steps.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "color/color_management.h"
#include "records/defaults_block.h"
#include "records/frame_record.h"
#include "session/sharpen_preview_render.h"
#include "sharpen/sharpen_kernels.h"
#include "state/data_source_state.h"
#include "tone/tone_engine_state.h"

namespace {

std::vector<std::string> gCalls;
std::vector<std::pair<int32_t, int32_t>> gRegionPlaces;
int gSharpenedRows = 0;
bool gScannerReady = false;
bool gGlobalReady = false;

// Consecutive calls of one step count once.
void Record(const std::string& call) {
  if (gCalls.empty() || gCalls.back() != call) gCalls.push_back(call);
}

// Each channel's table adds the channel number, so that the order of the tables shows in the pixels.
void CurveTable(uint8_t* table, FrameRecord*, int16_t channel) {
  Record("tone " + std::to_string(channel));
  for (int i = 0; i < 257; ++i) table[i] = static_cast<uint8_t>(i + channel);
}

const SharpenPreviewSteps kRecordingSteps = {
    CurveTable,
    [] { return gScannerReady; },
    [](const uint8_t* in, uint8_t* out, int32_t width, uint8_t*) {
      Record("scanner");
      for (int32_t i = 0; i < 4 * width; ++i) out[i] = in[i];
    },
    [](uint8_t*, int32_t) { Record("cube"); },
    [] { return gGlobalReady; },
    [](uint8_t*, int32_t) { Record("global selective"); },
    [](const uint8_t* source, uint8_t* destination, int32_t, int32_t width, const SharpenSettings&) {
      Record("sharpen");
      ++gSharpenedRows;
      for (int32_t x = 0; x < width; ++x)
        for (int c = 0; c < 3; ++c) destination[4 * x + c] = source[4 * x + c];
    },
    [](const FrameRecord&, const WinRect&) {
      Record("region tables");
      return true;
    },
    [](const FrameRecord&, uint8_t*, int32_t, int32_t x0, int32_t y) {
      Record("region");
      gRegionPlaces.emplace_back(x0, y);
    },
    [](GlobalDib, int channel, const uint8_t*) { Record("grey " + std::to_string(channel)); },
};

class SharpenPreviewRenderTest : public testing::Test {
 protected:
  void SetUp() override {
    ResetDataSourceState();
    SetSharpenPreviewSteps(&kRecordingSteps);
    gCalls.clear();
    gRegionPlaces.clear();
    gSharpenedRows = 0;
    gScannerReady = gGlobalReady = false;
    raw_ = CreateGlobalDib(kRows, kColumns, 32, true);
    display_ = CreateGlobalDib(kRows, kColumns, 32, true);
    ASSERT_TRUE(raw_ && display_);
    FillGlobalDib(raw_, MakeColorRef(120, 110, 100));
    frame_.colorMode = 2;
    frame_.filterMode = 1;
  }
  void TearDown() override {
    SetSharpenPreviewSteps(nullptr);
    FreeGlobalDib(raw_);
    FreeGlobalDib(display_);
    gGreyChannelChoice = 0;
    gSixteenBitColorOption = false;
  }
  const uint8_t* DisplayPixel(int32_t x, int32_t y) const {
    return GlobalDibBits(display_) + static_cast<size_t>(y) * GlobalDibStride(display_) + 4 * x;
  }

  static constexpr int32_t kRows = 8;
  static constexpr int32_t kColumns = 5;
  GlobalDib raw_ = nullptr;
  GlobalDib display_ = nullptr;
  FrameRecord frame_ = {};
};

TEST_F(SharpenPreviewRenderTest, StepsInTheTransfersOrder) {
  const std::vector<std::string> tone = {"tone 1", "tone 2", "tone 3"};
  auto with = [&tone](std::vector<std::string> rest) {
    std::vector<std::string> calls = tone;
    calls.insert(calls.end(), rest.begin(), rest.end());
    return calls;
  };
  struct Case {
    const char* name;
    bool negative;
    int16_t inputMode;
    bool suppressed, scannerReady, globalReady, regionsOn, sharpen;
    std::vector<std::string> calls;
  } cases[] = {
      {"positive, calibration", false, kInputColorCalibration, false, false, true, true, true,
       with({"cube", "sharpen", "region tables", "region"})},
      {"negative, calibration", true, kInputColorCalibration, false, false, true, true, true,
       with({"global selective", "sharpen", "region tables", "region"})},
      {"negative without the global set", true, kInputColorCalibration, false, false, false, true, true,
       with({"sharpen", "region tables", "region"})},
      {"scanner profiles", false, kInputColorScannerProfiles, false, true, false, true, true,
       with({"scanner", "sharpen", "region tables", "region"})},
      {"scanner transform not ready", false, kInputColorScannerProfiles, false, false, false, true, true,
       with({"sharpen", "region tables", "region"})},
      {"calibration suppressed", false, kInputColorCalibration, true, true, false, true, true,
       with({"sharpen", "region tables", "region"})},
      {"scanner profiles suppressed", false, kInputColorScannerProfiles, true, true, false, false, true,
       with({"sharpen"})},
      {"region corrections off", false, kInputColorCalibration, false, false, false, false, true,
       with({"cube", "sharpen"})},
      {"not sharpened", false, kInputColorCalibration, false, false, false, true, false,
       with({"cube", "region tables", "region"})},
  };
  for (const Case& c : cases) {
    gCalls.clear();
    SetDefault(gDefaults, kDefaultNegativeMode, uint8_t{c.negative});
    SetDefault(gDefaults, kDefaultInputCmsMode, c.inputMode);
    SetDefault(gDefaults, kDefaultColorCorrectionOn, uint8_t{c.regionsOn});
    gSixteenBitColorOption = c.suppressed;
    gScannerReady = c.scannerReady;
    gGlobalReady = c.globalReady;
    RenderSharpenPreview(raw_, display_, &frame_, c.sharpen);
    EXPECT_EQ(gCalls, c.calls) << c.name;
  }
}

TEST_F(SharpenPreviewRenderTest, GreyFrameTakesOnlyTheMasterTableGreyAndSharpening) {
  frame_.colorMode = 0;
  SetDefault(gDefaults, kDefaultInputCmsMode, int16_t{kInputColorCalibration});
  SetDefault(gDefaults, kDefaultColorCorrectionOn, uint8_t{1});
  SetDefault(gDefaults, kDefaultNegativeMode, uint8_t{1});
  gScannerReady = gGlobalReady = true;
  gGreyChannelChoice = 2;
  RenderSharpenPreview(raw_, display_, &frame_, true);
  EXPECT_EQ(gCalls, (std::vector<std::string>{"tone 0", "grey 2", "sharpen"}));
  gCalls.clear();
  RenderSharpenPreview(raw_, display_, &frame_, false);
  EXPECT_EQ(gCalls, (std::vector<std::string>{"tone 0", "grey 2"}));
}

TEST_F(SharpenPreviewRenderTest, ChannelTablesInvertAndBorderRows) {
  // Blue through channel 3's table, green through 2's, red through 1's.
  RenderSharpenPreview(raw_, display_, &frame_, true);
  EXPECT_EQ(DisplayPixel(2, 4)[0], 103);
  EXPECT_EQ(DisplayPixel(2, 4)[1], 112);
  EXPECT_EQ(DisplayPixel(2, 4)[2], 121);
  EXPECT_EQ(DisplayPixel(0, 0)[0], 103);  // a border row, copied
  frame_.invert = 1;
  RenderSharpenPreview(raw_, display_, &frame_, true);
  EXPECT_EQ(DisplayPixel(2, 4)[0], 155 + 3);
  EXPECT_EQ(DisplayPixel(2, 4)[2], 135 + 1);

  // The rows the matrix leaves at the top and bottom are not sharpened; a
  // kind without sharpening keeps one.
  struct Case {
    uint8_t kind, matrix;
    int rows;
  } cases[] = {{1, 0, kRows - 2}, {1, 1, kRows - 4}, {3, 2, kRows - 6}, {5, 2, kRows - 6}, {2, 2, kRows - 2}};
  for (const Case& c : cases) {
    frame_.filterMode = c.kind;
    frame_.sharpenFlag = c.matrix;
    gSharpenedRows = 0;
    RenderSharpenPreview(raw_, display_, &frame_, true);
    EXPECT_EQ(gSharpenedRows, c.rows) << int{c.kind} << " " << int{c.matrix};
  }
}

TEST_F(SharpenPreviewRenderTest, RegionRowsLieAtTheDetailsPlaceInTheMask) {
  SetDefault(gDefaults, kDefaultColorCorrectionOn, uint8_t{1});
  gSharpenRegions = SharpenRegions{{10, 20, 200, 300}, {15, 27, 15 + kColumns, 27 + kRows}};
  RenderSharpenPreview(raw_, display_, &frame_, true);
  ASSERT_EQ(gRegionPlaces.size(), size_t{kRows});
  EXPECT_EQ(gRegionPlaces.front(), std::make_pair(5, 7));
  EXPECT_EQ(gRegionPlaces.back(), std::make_pair(5, 7 + kRows - 1));
}

TEST_F(SharpenPreviewRenderTest, MissingOrMismatchedBitmapsChangeNothing) {
  FillGlobalDib(display_, MakeColorRef(1, 2, 3));
  RenderSharpenPreview(nullptr, display_, &frame_, true);
  RenderSharpenPreview(raw_, nullptr, &frame_, true);
  GlobalDib other = CreateGlobalDib(kRows + 1, kColumns, 32, true);
  RenderSharpenPreview(other, display_, &frame_, true);
  FreeGlobalDib(other);
  EXPECT_TRUE(gCalls.empty());
  EXPECT_EQ(DisplayPixel(0, 0)[0], 3);
}

TEST(SharpenPreviewKinds, OnlyKindsOneAndThreeShowSharpening) {
  for (uint8_t kind = 0; kind <= 12; ++kind) {
    EXPECT_EQ(SharpenPreviewShowsSharpening(kind, false), kind == 1 || kind == 3) << int{kind};
    EXPECT_FALSE(SharpenPreviewShowsSharpening(kind, true)) << int{kind};
  }
}

}  // namespace
