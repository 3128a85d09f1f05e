// The 8-bit automatic negative levels over a neutral frame: a preview that
// an 8-bit negative gives with neutral levels is brought back to the levels
// of the original, and the pairs keep their minimum ranges.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "frames/frame_record_init.h"
#include "state/data_source_state.h"
#include "tone/curve_tables.h"
#include "tone/table_utils.h"
#include "tone/tone_engine_state.h"
#include "ui/sharpen/negative_parameters.h"

namespace {

class NegativeAutoLevels : public testing::Test {
 protected:
  void SetUp() override {
    ResetDataSourceState();
    // The preview is read with neutral levels while the levels are detected.
    gNegativeFlag = 1;
    const uint8_t neutral[8] = {0, 255, 0, 255, 0, 255, 0, 255};
    std::memcpy(gNegativeParams8, neutral, sizeof neutral);
    FrameInitInputs inputs = {};
    inputs.defaults = &gDefaults;
    InitFrameRecordWith(&frame_, true, inputs);
    frame_.colorMode = kColorModeRgb;
    current_ = &frame_;
    BindToneEngine(ToneEngineSources{&current_, &gDefaults, &light_});
  }
  void TearDown() override {
    BindToneEngine(ToneEngineSources{nullptr, nullptr, nullptr});
    ResetDataSourceState();
  }

  // The preview's histogram of a channel as the source lines read an 8-bit
  // negative whose samples run from low to high: the negative tone table
  // read where the 8-bit files' gamma 1.8 reaches each sample.
  void AddPreviewOf(int channel, int low, int high, uint32_t* bins) {
    uint8_t negative[256], gamma18[256], line[256];
    ComputeToneTables(negative, frame_.tone[channel], 256, static_cast<int16_t>(channel), 1, &frame_, 1.0);
    BuildReducedGammaTable8(gamma18, 256, 1.8);
    ComposeWithInverse8(line, negative, gamma18, 256);
    for (int s = low; s <= high; ++s) ++bins[line[s]];
  }

  FrameRecord frame_ = {};
  FrameRecord* current_ = nullptr;
  uint8_t light_ = 0;
};

// With the current gamma at the files' 1.8 the pair is the original's range;
// at 2.2 it is that range at 1.8 / 2.2 of the power.
TEST_F(NegativeAutoLevels, ThePairIsTheRangeOfTheOriginal) {
  struct Case {
    double gamma;
    int low[4], high[4];
  };
  const Case cases[] = {{1.8, {40, 40, 60, 30}, {200, 200, 180, 220}}, {2.2, {20, 20, 90, 50}, {120, 120, 250, 160}}};
  for (const Case& c : cases) {
    SetDefault(gDefaults, kDefaultGammaReflective, c.gamma);
    PreviewHistogram preview = {}, carried = {};
    uint32_t* bins[4] = {preview.grey, preview.red, preview.green, preview.blue};
    for (int k = 0; k < 4; ++k) AddPreviewOf(k, c.low[k], c.high[k], bins[k]);
    uint8_t params[8] = {};
    DetectNegativeParams8(&frame_, preview, params, &carried);
    EXPECT_EQ(gNegativeFlag, 1) << "the flag is put back";
    for (int k = 0; k < 4; ++k) {
      const double low = 255 * std::pow(c.low[k] / 255.0, 1.8 / c.gamma);
      const double high = 255 * std::pow(c.high[k] / 255.0, 1.8 / c.gamma);
      // The 8-bit tables round: a few levels where the power curve is steep.
      EXPECT_NEAR(params[2 * k], low, 3.0) << "gamma " << c.gamma << " channel " << k;
      EXPECT_NEAR(params[2 * k + 1], high, 3.0) << "gamma " << c.gamma << " channel " << k;
      // Every count lands on the levels, within the pair.
      uint32_t total = 0, outside = 0;
      const uint32_t* levels[4] = {carried.grey, carried.red, carried.green, carried.blue};
      for (int v = 0; v < 256; ++v) {
        total += levels[k][v];
        if (levels[k][v] && (v < params[2 * k] || v > params[2 * k + 1])) outside += levels[k][v];
      }
      EXPECT_EQ(total, static_cast<uint32_t>(c.high[k] - c.low[k] + 1)) << k;
      EXPECT_EQ(outside, 0u) << k;
    }
  }
}

// A one-level original gets the minimum range of 5; a nearly clear film
// (the lightest levels) gets 250..255; a channel without counts keeps its
// pair, which then gets its range too.
TEST_F(NegativeAutoLevels, MinimumRangesAndEmptyChannels) {
  SetDefault(gDefaults, kDefaultGammaReflective, 1.8);
  PreviewHistogram preview = {}, carried = {};
  AddPreviewOf(1, 100, 100, preview.red);
  AddPreviewOf(2, 253, 255, preview.green);
  AddPreviewOf(3, 10, 90, preview.blue);
  uint8_t params[8] = {7, 9, 0, 0, 0, 0, 0, 0};
  DetectNegativeParams8(&frame_, preview, params, &carried);
  EXPECT_EQ(params[0], 7);  // no master counts: its pair stays, made 5 wide
  EXPECT_EQ(params[1], 12);
  EXPECT_NEAR(params[2], 100, 2.0);
  EXPECT_EQ(params[3], params[2] + 5);
  EXPECT_EQ(params[4], 250);
  EXPECT_EQ(params[5], 255);
  EXPECT_NEAR(params[6], 10, 2.0);
  EXPECT_NEAR(params[7], 90, 2.0);
}

}  // namespace
