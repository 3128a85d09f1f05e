// The negative analysis over preview buffers the tests fill themselves, with
// services that stand for the preview store, the geometry and the session.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "sharpen/negative_preview.h"

namespace {

// Samples lie in planar rows: each row holds a full run of channel 0, then channel 1, then channel
// 2. With a width of 100, At(5, 2, 1) is index (2 * 3 + 1) * 100 + 5 = 705. Nothing checks the
// bounds, so callers keep x, y and c in range.
struct Buffer {
  int32_t width = 0, height = 0;
  std::vector<uint16_t> samples;
  void Resize(int32_t w, int32_t h) {
    width = w;
    height = h;
    // assign also zeroes samples kept from an earlier size, so a resized buffer starts black
    // whatever it held before.
    samples.assign(static_cast<size_t>(w) * h * 3, 0);
  }
  uint16_t& At(int32_t x, int32_t y, int c) { return samples[(static_cast<size_t>(y) * 3 + c) * width + x]; }
};

// What the services answer; one test at a time.
struct Scene {
  Buffer main, large;
  bool hasLarge = false, small = false, swapAxes = false;
  PreviewRect frameRect = {0, 0, 0, 0};
  int locks = 0, lutsBuilt = 0, lutsFreed = 0;
  // The 9 is neither of the modes the tests use, so a table build that did not happen cannot pass
  // for one made in mode 0 or 1.
  uint8_t negativeMode = 1, seenNegativeMode = 9, inset = 0, grey = 0;
  double gamma = 2.2;
  FrameRecord frame = {};
} scene;

bool Lock(bool large, PreviewSamples* out) {
  Buffer& b = large ? scene.large : scene.main;
  // A refused lock returns before the count goes up, so the caller must not unlock it; a stray
  // Unlock would leave the count at -1 and fail TearDown.
  if (large && !scene.hasLarge) return false;
  ++scene.locks;
  *out = {b.samples.data(), b.width, b.height};
  return true;
}
void Unlock(bool) { --scene.locks; }
bool Small(const FrameRecord*) { return scene.small; }
PreviewRect Rect(const FrameRecord*, bool) { return scene.frameRect; }
void Map(int32_t* x, int32_t* y) {
  if (scene.swapAxes) std::swap(*x, *y);
}
bool BuildLut() {
  // Keeps the mode as it stood during the build, because the analysis puts it back before it
  // returns and the test could not see the change afterwards.
  scene.seenNegativeMode = scene.negativeMode;
  ++scene.lutsBuilt;
  return true;
}
bool ApplyLut(const uint16_t* in, uint8_t* out, int32_t pixels) {
  // The high byte stands for the display level: 65535 gives 255, while the ramp values up to 99
  // give 0. Samples are converted one by one, so the channel layout does not matter here.
  for (int32_t i = 0; i < 3 * pixels; ++i) out[i] = static_cast<uint8_t>(in[i] >> 8);
  return true;
}
void FreeLut() { ++scene.lutsFreed; }
FrameRecord* Current() { return &scene.frame; }
uint8_t* NegativeMode() { return &scene.negativeMode; }
uint8_t Inset() { return scene.inset; }
uint8_t Grey() { return scene.grey; }
double Gamma() { return scene.gamma; }

// The entries are matched by position, so their order must follow the members of
// NegativePreviewServices.
const NegativePreviewServices kServices = {Lock,    Unlock,  Small,        Rect,  Map,   BuildLut, ApplyLut,
                                           FreeLut, Current, NegativeMode, Inset, Grey,  Gamma};

class NegativePreviewTest : public testing::Test {
 protected:
  void SetUp() override {
    // The services read this one global, so it is reset before each test; otherwise counters,
    // modes and buffers would carry over.
    scene = Scene();
    // 100 x 50: channel 0 runs with x, channel 1 with y, channel 2 is 1000 x (x + y).
    scene.main.Resize(100, 50);
    for (int32_t y = 0; y < 50; ++y) {
      for (int32_t x = 0; x < 100; ++x) {
        scene.main.At(x, y, 0) = static_cast<uint16_t>(x);
        scene.main.At(x, y, 1) = static_cast<uint16_t>(y);
        scene.main.At(x, y, 2) = static_cast<uint16_t>(100 * (x + y));
      }
    }
    // The order is top, left, bottom, right, so this covers all 50 rows and 100 columns.
    scene.frameRect = {0, 0, 50, 100};
    InstallNegativePreviewServices(&kServices);
  }
  void TearDown() override {
    InstallNegativePreviewServices(nullptr);
    EXPECT_EQ(scene.locks, 0) << "every lock is released";
  }
};

TEST_F(NegativePreviewTest, LevelsAreTheFramesMinimumAndMaximumOrTheClippedOnes) {
  uint16_t low[3], high[3];
  scene.frameRect = {10, 20, 30, 60};  // top, left, bottom, right
  // Bottom and right are exclusive: x runs over 20..59 and y over 10..29, which gives the four
  // values below.
  ASSERT_TRUE(ComputePreviewHistograms(low, high, &scene.frame, 0, 0, 0));
  EXPECT_EQ(low[0], 20);
  EXPECT_EQ(high[0], 59);
  EXPECT_EQ(low[1], 10);
  EXPECT_EQ(high[1], 29);
  ASSERT_TRUE(ComputePreviewHistograms(low, high, nullptr, 0, 0, 0));  // the whole preview
  EXPECT_EQ(high[2], 100 * (99 + 49));

  // clipLow 0 with histograms still gives the minimum; 10 % from the top of 0..99 is 89.
  ASSERT_TRUE(ComputePreviewHistograms(low, high, nullptr, 0, 0.1, 0));
  EXPECT_EQ(low[0], 0);
  EXPECT_EQ(high[0], 89);
  ASSERT_TRUE(ComputePreviewHistograms(low, high, nullptr, 0.05, 0, 0));
  // Each level of channel 0 fills one column, 50 of the 5000 pixels. Clipping 5 % skips 250
  // pixels, exactly levels 0 to 4, so 5 is the first level left.
  EXPECT_EQ(low[0], 5);
  // The same 250 pixels use up rows 0 and 1, which hold 200, and end inside row 2, so level 2 is
  // the low one.
  EXPECT_EQ(low[1], 2);  // 100 samples a row: 2.5 % of the pixels a level
  EXPECT_EQ(high[0], 99);
}

TEST_F(NegativePreviewTest, InsetTrimsEachSideAndStopsAt80Percent) {
  struct Case {
    uint8_t inset;
    uint16_t low0, high0, low1, high1;
  } cases[] = {{0, 0, 99, 0, 49}, {10, 5, 94, 2, 47}, {80, 40, 59, 20, 29}, {100, 40, 59, 20, 29}};
  for (const Case& c : cases) {
    uint16_t low[3], high[3];
    ASSERT_TRUE(ComputePreviewHistograms(low, high, &scene.frame, 0, 0, c.inset)) << int(c.inset);
    EXPECT_EQ(low[0], c.low0) << int(c.inset);
    EXPECT_EQ(high[0], c.high0) << int(c.inset);
    EXPECT_EQ(low[1], c.low1) << int(c.inset);
    EXPECT_EQ(high[1], c.high1) << int(c.inset);
  }
}

TEST_F(NegativePreviewTest, AnEmptyRectangleOrNoBufferFailsEveryMeasurement) {
  uint16_t a[3], b[3];
  uint32_t bins[16];
  // In turn: no height, no width, and a rectangle with a proper size that starts at row 60, below
  // the 50 rows of the preview, so clipping leaves nothing.
  for (PreviewRect r : {PreviewRect{10, 10, 10, 40}, PreviewRect{10, 40, 20, 40}, PreviewRect{60, 0, 70, 10}}) {
    scene.frameRect = r;
    EXPECT_FALSE(ComputePreviewHistograms(a, b, &scene.frame, 0, 0, 0));
    EXPECT_FALSE(FindPreviewExtremePoints(a, b, &scene.frame, nullptr, nullptr));
    // This one returns the number of pixels counted, so failure shows as 0 and not as false.
    EXPECT_EQ(ComputeExpansionHistograms(bins, nullptr, nullptr, nullptr, 16, &scene.frame, 1.0, 0), 0);
  }
  scene.frameRect = {0, 0, 1, 1};
  EXPECT_TRUE(ComputePreviewHistograms(a, b, &scene.frame, 0, 0, 100));  // one pixel trimmed by 80 % stays one
  InstallNegativePreviewServices(nullptr);
  EXPECT_FALSE(ComputePreviewHistograms(a, b, nullptr, 0, 0, 0));
  EXPECT_FALSE(ReadPreviewPixel(a, 5, 5, 1));
  uint8_t levels[8] = {};
  EXPECT_FALSE(AnalyseNegativePreview(levels, nullptr, 0));
}

TEST_F(NegativePreviewTest, SmallFramesAreMeasuredOnTheLargePreviewWhenThereIsOne) {
  // Rect returns the same 50 x 100 rectangle for both previews, so here it must be clipped to 4 x
  // 4. The value 7777 cannot come from channel 0 of the main preview, which ends at 99.
  scene.large.Resize(4, 4);
  for (uint16_t& s : scene.large.samples) s = 7777;
  scene.small = true;
  uint16_t low[3], high[3];
  ASSERT_TRUE(ComputePreviewHistograms(low, high, &scene.frame, 0, 0, 0));
  EXPECT_EQ(high[0], 99) << "no large preview: the main one";
  scene.hasLarge = true;
  ASSERT_TRUE(ComputePreviewHistograms(low, high, &scene.frame, 0, 0, 0));
  EXPECT_EQ(low[0], 7777);
  EXPECT_EQ(high[2], 7777);
}

TEST_F(NegativePreviewTest, ExtremePointsCountOnlyPixelsWithinTheLimits) {
  uint16_t dark[3], light[3];
  // Both limits are inclusive, and a pixel counts only if all three channels are within them. The
  // lightest is then x = 50, y = 40, whose channel 2 is 100 * 90 = 9000.
  const uint16_t lo[3] = {10, 5, 0}, hi[3] = {50, 40, 65535};
  ASSERT_TRUE(FindPreviewExtremePoints(dark, light, &scene.frame, lo, hi));
  EXPECT_EQ(dark[0], 10);
  EXPECT_EQ(dark[1], 5);
  EXPECT_EQ(light[0], 50);
  EXPECT_EQ(light[1], 40);
  EXPECT_EQ(light[2], 9000);
  // Channel 0 never reaches 200, so no pixel qualifies. The call still succeeds and gives 0 for
  // dark and 1 for light, which keeps the two apart.
  const uint16_t none[3] = {200, 0, 0};
  ASSERT_TRUE(FindPreviewExtremePoints(dark, light, &scene.frame, none, nullptr));
  for (int c = 0; c < 3; ++c) {
    EXPECT_EQ(dark[c], 0);
    EXPECT_EQ(light[c], 1);
  }
}

// Of pixels equally dark (or light) the first in row order is kept.
TEST_F(NegativePreviewTest, ExtremePointsKeepTheFirstOfEquallyBrightPixels) {
  // The flat background sums to 1500. The two dark pixels both sum to 600 and the two light ones
  // to 2400, with their channels in reverse order, so the values show which of each pair was kept.
  for (uint16_t& sample : scene.main.samples) sample = 500;
  const struct {
    int32_t x, y;
    uint16_t value[3];
  } kPixels[] = {{1, 0, {100, 200, 300}}, {5, 3, {300, 200, 100}}, {2, 1, {900, 800, 700}}, {7, 4, {700, 800, 900}}};
  for (const auto& pixel : kPixels)
    for (int c = 0; c < 3; ++c) scene.main.At(pixel.x, pixel.y, c) = pixel.value[c];
  // Limits of 0 and 1024 make every fraction, and so each sum, exact.
  const uint16_t lo[3] = {0, 0, 0}, hi[3] = {1024, 1024, 1024};
  uint16_t dark[3], light[3];
  ASSERT_TRUE(FindPreviewExtremePoints(dark, light, &scene.frame, lo, hi));
  for (int c = 0; c < 3; ++c) {
    EXPECT_EQ(dark[c], kPixels[0].value[c]) << "channel " << c;
    EXPECT_EQ(light[c], kPixels[2].value[c]) << "channel " << c;
  }
}

TEST_F(NegativePreviewTest, PointerMeanIsClippedToThePreviewAndFollowsTheOrientation) {
  uint16_t out[3];
  // The last argument is a radius: 1 means a 3 x 3 square, whose mean on an even ramp equals its
  // centre.
  ASSERT_TRUE(ReadPreviewPixel(out, 10, 20, 1));
  EXPECT_EQ(out[0], 10);
  EXPECT_EQ(out[1], 20);
  ASSERT_TRUE(ReadPreviewPixel(out, 0, 0, 2));  // 3 x 3 pixels left: mean 1, rounded
  EXPECT_EQ(out[0], 1);
  EXPECT_EQ(out[2], 200);
  ASSERT_TRUE(ReadPreviewPixel(out, 0, 0, 1));  // 2 x 2 pixels left: mean 0.5 rounds up
  EXPECT_EQ(out[0], 1);
  EXPECT_EQ(out[1], 1);
  EXPECT_EQ(out[2], 100);
  // The pointer position goes through Map first, so (20, 10) reads column 10, row 20. In the
  // failing call below, (200, 10) becomes row 200, and a radius of 3 does not bring it back into
  // the 50 rows.
  scene.swapAxes = true;
  ASSERT_TRUE(ReadPreviewPixel(out, 20, 10, 0));
  EXPECT_EQ(out[0], 10);
  EXPECT_FALSE(ReadPreviewPixel(out, 200, 10, 3));
}

TEST_F(NegativePreviewTest, ExpansionHistogramsBinTheSamplesAfterTheGamma) {
  scene.main.Resize(2, 1);
  scene.main.At(0, 0, 0) = 0;
  scene.main.At(1, 0, 0) = 65535;
  scene.main.At(0, 0, 1) = scene.main.At(1, 0, 1) = 16384;  // 0.25 -> 0.5 at gamma 2
  scene.main.At(0, 0, 2) = scene.main.At(1, 0, 2) = 65535;
  scene.frameRect = {0, 0, 1, 2};
  // Starting from 9 shows that the bins are cleared and not added to.
  std::vector<uint32_t> mean(5, 9), c1(5), c2(5), c3(5);
  // A sample goes to the bin nearest to its gamma-corrected value times bins - 1. With 5 bins, 0.5
  // * 4 is bin 2, and the second mean of 2.5 / 3 gives 3.33, bin 3.
  EXPECT_EQ(ComputeExpansionHistograms(mean.data(), c1.data(), c2.data(), c3.data(), 5, &scene.frame, 2.0, 0), 2);
  EXPECT_EQ(c1, (std::vector<uint32_t>{1, 0, 0, 0, 1}));
  EXPECT_EQ(c2, (std::vector<uint32_t>{0, 0, 2, 0, 0}));
  EXPECT_EQ(c3, (std::vector<uint32_t>{0, 0, 0, 0, 2}));
  EXPECT_EQ(mean, (std::vector<uint32_t>{0, 0, 1, 1, 0}));  // (0 + .5 + 1) / 3 and (1 + .5 + 1) / 3
  // Histograms passed as null are skipped. An inset of 1 % of two columns rounds down to nothing,
  // so both pixels still count.
  EXPECT_EQ(ComputeExpansionHistograms(nullptr, c1.data(), nullptr, nullptr, 5, &scene.frame, 1.0, 1), 2);
  EXPECT_EQ(c1, (std::vector<uint32_t>{1, 0, 0, 0, 1}));
  EXPECT_EQ(ComputeExpansionHistograms(nullptr, nullptr, c2.data(), nullptr, 5, &scene.frame, 2.0, 1), 2);
  EXPECT_EQ(c2, (std::vector<uint32_t>{0, 0, 2, 0, 0}));
  // 65535 is the full scale: 200 x 257 - 128 is the first sample of bin 200 of 256.
  scene.main.At(0, 0, 0) = 200 * 257 - 129;
  scene.main.At(1, 0, 0) = 200 * 257 - 128;
  std::vector<uint32_t> fine(256);
  EXPECT_EQ(ComputeExpansionHistograms(nullptr, fine.data(), nullptr, nullptr, 256, &scene.frame, 1.0, 0), 2);
  EXPECT_EQ(fine[199], 1u);
  EXPECT_EQ(fine[200], 1u);
}

TEST_F(NegativePreviewTest, AnalysisWritesTheFramesNegativeData) {
  struct Case {
    uint8_t grey;
    double gamma;
    bool ok;
  } cases[] = {{2, 2.2, true}, {0, 2.2, true}, {0, 0.1, false}, {1, 0.1, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << int(c.grey) << " " << c.gamma);
    scene.grey = c.grey;
    scene.gamma = c.gamma;
    // With no clipping, one full-scale pixel is enough to set the high of channel 2, hence
    // levels[7] = 255 and data[7] = 1.
    scene.main.At(50, 25, 2) = 65535;
    uint8_t levels[8] = {0xAA, 0xBB, 0, 0, 0, 0, 0, 0};
    float data[8] = {-1, -1, -1, -1, -1, -1, -1, -1};
    const int freed = scene.lutsFreed;
    // Even where this returns false, the levels and the channel pairs from data[2] on are written,
    // the table is freed and the mode is put back; only the overall pair keeps its -1.
    EXPECT_EQ(AnalyseNegativePreview(levels, data, 0.0), c.ok);
    EXPECT_EQ(scene.seenNegativeMode, 0) << "the table is built for the positive rendering";
    EXPECT_EQ(scene.negativeMode, 1);
    EXPECT_EQ(scene.lutsFreed, freed + 1);
    EXPECT_EQ(levels[0], 0xAA);
    EXPECT_EQ(levels[1], 0xBB);
    EXPECT_EQ(levels[7], 255);
    EXPECT_EQ(levels[6], 0);
    EXPECT_FLOAT_EQ(data[3], 99.0f / 65535);
    EXPECT_FLOAT_EQ(data[5], 49.0f / 65535);
    EXPECT_FLOAT_EQ(data[7], 1.0f);
    if (c.grey) {
      EXPECT_EQ(data[0], data[2 * c.grey]);
      EXPECT_EQ(data[1], data[2 * c.grey + 1]);
    } else if (c.ok) {
      // The three highs are averaged after gamma correction, then taken back to linear. At 2.2
      // this gives about 0.108, where a plain mean would give about 0.334.
      const double e = 1 / c.gamma;
      const double want = std::pow((std::pow(data[3], e) + std::pow(data[5], e) + 1.0) / 3, c.gamma);
      EXPECT_FLOAT_EQ(data[1], static_cast<float>(want));
    } else {
      EXPECT_EQ(data[0], -1.0f);
    }
  }
}

}  // namespace

// An 8-bit source's film levels, given as display bytes times 257, are
// measured over the current frame with the clip fraction, as the 16-bit
// analysis measures its samples; they are already levels: no table is built.
TEST_F(NegativePreviewTest, EightBitAnalysisMeasuresTheGivenFilmOverTheFrame) {
  Buffer film;
  film.Resize(20, 10);
  for (int32_t y = 0; y < 10; ++y) {
    for (int32_t x = 0; x < 20; ++x) {
      // Matches the frame rectangle set below: 10 columns by 6 rows. Everything outside is 255, so
      // one stray column or row would push a high level to 255.
      const bool inside = y >= 2 && y < 8 && x >= 4 && x < 14;
      const int levels[3] = {10 + x, 100, 50 + y};
      for (int c = 0; c < 3; ++c) film.At(x, y, c) = static_cast<uint16_t>((inside ? levels[c] : 255) * 257);
    }
  }
  film.At(5, 3, 0) = 0;  // one dust speck of 60 pixels, below the clip fraction
  scene.frameRect = {2, 4, 8, 14};
  const PreviewSamples samples{film.samples.data(), film.width, film.height};
  uint8_t levels[8] = {0xAA, 0xBB, 0, 0, 0, 0, 0, 0};
  // The fraction 0.02 of 60 pixels is 1.2, more than the single speck but less than the 6 pixels
  // of a column, so the red range stays 14..23.
  ASSERT_TRUE(AnalyseEightBitNegativePreview(samples, levels, 0.02));
  EXPECT_EQ(std::vector<uint8_t>(levels, levels + 8), (std::vector<uint8_t>{0xAA, 0xBB, 14, 23, 100, 100, 52, 57}));
  EXPECT_EQ(scene.lutsBuilt, 0);
  EXPECT_EQ(scene.negativeMode, 1);
  ASSERT_TRUE(AnalyseEightBitNegativePreview(samples, levels, 0.0));
  EXPECT_EQ(levels[2], 0) << "without clipping the speck is the red low level";
  // Top equals bottom, so there are no rows to measure and the call fails.
  scene.frameRect = {2, 4, 2, 14};
  EXPECT_FALSE(AnalyseEightBitNegativePreview(samples, levels, 0.0));
}
