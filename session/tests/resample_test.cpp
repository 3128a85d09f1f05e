// The resampling engine: its kernels, the fast interpolation, the channel
// options, line art and the invariance of the result under any band split.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <numeric>
#include <vector>

#include "session/resample.h"
#include "session/resample_table.h"
#include "session/tests/resample_driver.h"

namespace {

// Every output's taps of sourceSize -> outputSize, as the filtered steps fill them.
struct WholeTable {
  // The taps of output i start at i * taps in both vectors, so index and weight of one tap share a
  // position.
  ContributionTable table;
  std::vector<uint32_t> indices;  // outputSize x taps
  std::vector<double> weights;
};

// Fails when the table can't be described, as for a zero size, and leaves the vectors alone. The
// tap count is known only after the description, so the vectors are sized from it.
bool BuildWholeTable(WholeTable* whole, uint32_t sourceSize, uint32_t outputSize) {
  if (!DescribeContributionTable(&whole->table, sourceSize, outputSize)) return false;
  const uint32_t taps = whole->table.taps;
  whole->indices.resize(size_t{outputSize} * taps);
  whole->weights.resize(size_t{outputSize} * taps);
  for (uint32_t i = 0; i < outputSize; ++i)
    FillContributionTaps(whole->table, i, &whole->indices[size_t{i} * taps], &whole->weights[size_t{i} * taps]);
  return true;
}

struct TableCase {
  uint32_t source;
  uint32_t output;
  uint32_t kernel;
  double scale;
  uint32_t taps;
};

class ContributionTableTest : public testing::TestWithParam<TableCase> {};

TEST_P(ContributionTableTest, KernelScaleTapsAndUnitSums) {
  const TableCase& c = GetParam();
  WholeTable whole;
  ASSERT_TRUE(BuildWholeTable(&whole, c.source, c.output));
  const ContributionTable& table = whole.table;
  EXPECT_EQ(table.kernel, c.kernel);
  EXPECT_DOUBLE_EQ(table.scale, c.scale);
  EXPECT_EQ(table.taps, c.taps);
  for (uint32_t i = 0; i < c.output; ++i) {
    const double* w = &whole.weights[i * table.taps];
    // Weights that sum to 1 keep a flat area at its level, also at the edges, where the kernel
    // reaches beyond the source.
    EXPECT_NEAR(std::accumulate(w, w + table.taps, 0.0), 1.0, 1e-12) << "output " << i;
    // Every tap must name a real source sample, even at the edges, since the samples are read
    // through these indices.
    for (uint32_t t = 0; t < table.taps; ++t) EXPECT_LT(whole.indices[i * table.taps + t], c.source);
  }
}

// The scale is (source - 1) / (output - 1), so the first and last samples of both sides coincide:
// 10 to 3 gives 9 / 2 = 4.5. Its sinc reaches 2 * 4.5 = 9 samples to each side, 18 taps. Equal
// sizes and enlargements use the cubic with 4 taps, and a source of one sample has scale 0.
INSTANTIATE_TEST_SUITE_P(Sizes, ContributionTableTest,
                         testing::Values(TableCase{1000, 250, kKernelSinc, 999.0 / 249, 16},
                                         TableCase{250, 1000, kKernelCubic, 249.0 / 999, 4},
                                         TableCase{300, 300, kKernelCubic, 1.0, 4},
                                         TableCase{10, 3, kKernelSinc, 4.5, 18},
                                         TableCase{1, 5, kKernelCubic, 0.0, 4}));

TEST(ContributionTable, ReductionSupportIsTwiceTheScale) {
  ContributionTable table;
  ASSERT_TRUE(DescribeContributionTable(&table, 1000, 250));
  // 2 * 999 / 249 = 8.024; both sides together make the 16 taps expected above.
  EXPECT_NEAR(table.support, 8.024, 0.001);
}

// With one output, output - 1 is zero and the usual scale doesn't exist. The centre, (1001 - 1) /
// 2 = 500, is taken instead, with the whole weight on the second of four taps.
TEST(ContributionTable, SingleOutputTakesTheCentreSample) {
  WholeTable whole;
  ASSERT_TRUE(BuildWholeTable(&whole, 1001, 1));
  ASSERT_EQ(whole.table.taps, 4u);
  EXPECT_EQ(whole.indices[1], 500u);
  EXPECT_EQ(whole.weights[1], 1.0);
}

TEST(ContributionTable, ZeroSizesBuildNothing) {
  ContributionTable table;
  EXPECT_FALSE(DescribeContributionTable(&table, 0, 10));
  EXPECT_FALSE(DescribeContributionTable(&table, 10, 0));
  // A refused description reports no taps, so a caller that sizes buffers from it gets nothing.
  EXPECT_EQ(table.taps, 0u);
}

// One engine per test; the setting is global.
class ResampleTest : public testing::Test {
 protected:
  void SetUp() override { gFilteredResampling = 0; }
  void TearDown() override {
    ResampleTeardown();
    gFilteredResampling = 0;
  }

  // Makes a whole read with a band and split of 1000, more than these small images need, so the
  // band limits play no part. Call ResampleSetup first, since the row count comes from the engine.
  template <typename Sample>
  std::vector<Sample> Run(ResampleMember<Sample> member, uint32_t planes, uint32_t sourceWidth, uint32_t lines,
                          uint32_t outputWidth, const std::vector<Sample>& source, uint32_t outputRowSamples = 0) {
    // A source of one line gives one row here.
    const uint32_t rows = lines == 1 ? 1 : ResampleOutputRows();
    // Rows are planes * outputWidth samples unless the caller says otherwise; line art does, as it
    // packs eight pixels in a byte. The driver doesn't read the vertical scale, so 0.0 serves.
    const ResampleRead read = {sourceWidth, lines, outputWidth, 0.0, planes,
                               outputRowSamples ? outputRowSamples : planes * outputWidth, 1000, 1000, rows};
    return RunResampleRead(member, read, source);
  }
};

TEST_F(ResampleTest, FastHorizontalHalfwayGivesTheMean) {
  // Columns step by 2 / 4 = 0.5 source samples: positions 0, 0.5, 1 and 1.5. The last has no
  // neighbour to its right and repeats 200.
  ASSERT_TRUE(ResampleSetup(2, 4, 1, 1.0, 0, 0, 0, 0, 0, 4));
  const std::vector<uint8_t> out = Run<uint8_t>(ResampleGrey8, 1, 2, 1, 4, {100, 200});
  EXPECT_EQ(out, (std::vector<uint8_t>{100, 150, 200, 200}));
}

TEST_F(ResampleTest, FastVerticalInterpolatesTowardTheNextRow) {
  // Output row 1 lies at source line 0.25: three quarters of line 0, one of line 1.
  ASSERT_TRUE(ResampleSetup(1, 1, 2, 0.25, 0, 0, 0, 0, 0, 4));
  ASSERT_EQ(ResampleOutputRows(), 5u);
  const std::vector<uint16_t> out = Run<uint16_t>(ResampleGrey16, 1, 1, 2, 1, {100, 200});
  EXPECT_EQ(out, (std::vector<uint16_t>{100, 125, 150, 175, 200}));
}

TEST_F(ResampleTest, SixteenBitFullScaleDoesNotOverflow) {
  // Three rows of three samples, some between lines and columns. The weighted sum of full-scale
  // neighbours must come back as 65535 and not wrap.
  ASSERT_TRUE(ResampleSetup(2, 3, 2, 0.5, 0, 0, 0, 0, 0, 4));
  const std::vector<uint16_t> out = Run<uint16_t>(ResampleGrey16, 1, 2, 2, 3, {65535, 65535, 65535, 65535});
  EXPECT_EQ(out, std::vector<uint16_t>(9, 65535));
}

// Runs the same test with the fast interpolation and with the filter tables, as both have to
// handle a single output.
class SingleOutputTest : public ResampleTest, public testing::WithParamInterface<uint16_t> {};

TEST_P(SingleOutputTest, OneRowOfOneSampleIsTheCentre) {
  gFilteredResampling = GetParam();
  // The caller's scale (rows - 1) / (1 - 1) is infinite.
  ASSERT_TRUE(ResampleSetup(5, 1, 5, 4.0 / 0.0, 0, 0, 0, 0, 0, 8));
  // An infinite step must still give one row, not zero or an endless number.
  ASSERT_EQ(ResampleOutputRows(), 1u);
  std::vector<uint8_t> source(25);
  for (size_t i = 0; i < source.size(); ++i) source[i] = static_cast<uint8_t>(i * 10);
  // The centre of 5 x 5 is sample 2 * 5 + 2 = 12, which holds 120.
  EXPECT_EQ(Run<uint8_t>(ResampleGrey8, 1, 5, 5, 1, source), std::vector<uint8_t>{120});
}

INSTANTIATE_TEST_SUITE_P(Modes, SingleOutputTest, testing::Values(0, 1));

TEST_F(ResampleTest, ChannelOffsetsTakeLaterLinesAndTheLastRowsWait) {
  const uint32_t rows = 12;
  // The fifth to seventh arguments are the line offsets of the three channels: 0, 4 and 8.
  ASSERT_TRUE(ResampleSetup(2, 2, rows, 1.0, 0, 4, 8, 0, 0, 4));
  // Line k holds k in every sample of every plane; 8 lines past the image feed channel 2.
  std::vector<uint8_t> source;
  for (uint32_t k = 0; k < rows + 8; ++k) source.insert(source.end(), 6, static_cast<uint8_t>(k));
  std::vector<uint8_t> queue(ResampleQueueLines() * 6);
  std::vector<uint8_t> out(rows * 6);
  uint32_t supplied = 0;
  uint32_t made = 0;
  // Hands over lines until the given total has been supplied, never more than the engine asks for,
  // and collects the rows made on the way.
  auto supplyUpTo = [&](uint32_t lines) {
    while (supplied < lines) {
      const uint32_t given = std::min(ResampleLinesNeeded(rows), lines - supplied);
      // A request for no lines would keep this loop running forever, so it ends the lambda with a
      // failure.
      ASSERT_GT(given, 0u);
      // The source moves on by the lines already supplied and the output by the rows already made.
      // The two differ, because rows wait for the later lines of channel 2.
      made += ResampleRgb8(source.data() + supplied * 6, queue.data(), out.data() + made * 6, given, 0, 2, made,
                           rows - made, 2);
      supplied += given;
    }
  };
  supplyUpTo(rows);
  // Row r reads line r + 1 + 8 for channel 2 (the interpolation's second line).
  EXPECT_EQ(made, rows - 9) << "rows whose channel 2 lies past the lines read wait";
  EXPECT_EQ(ResampleLinesNeeded(rows), std::min(8u, ResampleQueueLines() - 9));
  supplyUpTo(rows + 8);
  ASSERT_EQ(made, rows);
  EXPECT_EQ(ResampleLinesNeeded(rows), 0u);
  for (uint32_t r = 0; r < rows; ++r) {
    EXPECT_EQ(out[r * 6 + 0], r);
    EXPECT_EQ(out[r * 6 + 2], r + 4);
    EXPECT_EQ(out[r * 6 + 4], r + 8);
  }
}

TEST_F(ResampleTest, SwapExchangesTheFirstTwoChannels) {
  // The eighth argument turns the exchange on; the third plane stays in place.
  ASSERT_TRUE(ResampleSetup(2, 2, 1, 1.0, 0, 0, 0, 1, 0, 4));
  const std::vector<uint16_t> out = Run<uint16_t>(ResampleRgb16, 3, 2, 1, 2, {1, 1, 2, 2, 3, 3});
  EXPECT_EQ(out, (std::vector<uint16_t>{2, 2, 1, 1, 3, 3}));
}

TEST_F(ResampleTest, ThirdsMixChannelsOneAndTwoFromTheNextLine) {
  // Three lines of one pixel, each line's three planes at one level; channel 0
  // stays unmixed, channels 1 and 2 take line k / 3 + 2 x line k+1 / 3, each
  // third truncated, and the last line mixes with itself.
  const struct {
    uint8_t levels[3];
    std::vector<uint8_t> rows;
  } cases[] = {
      // 30 / 3 + 2 * 90 / 3 = 70; 90 / 3 + 2 * 150 / 3 = 130.
      {{30, 90, 150}, {30, 70, 70, 90, 130, 130, 150, 150, 150}},
      // 10 / 3 + 2 * 20 / 3 = 3 + 13 = 16 (not 16.67 rounded); 20 / 3 + 2 * 40 / 3 = 6 + 26; 13 + 26.
      {{10, 20, 40}, {10, 16, 16, 20, 32, 32, 40, 39, 39}},
  };
  for (const auto& c : cases) {
    // The ninth argument turns the mixing on. In the second case the last line gives 40 / 3 + 80 /
    // 3 = 13 + 26 = 39, one less than its own level, because both thirds are truncated.
    ASSERT_TRUE(ResampleSetup(1, 1, 3, 1.0, 0, 0, 0, 0, 1, 4));
    std::vector<uint8_t> source;
    for (uint8_t level : c.levels) source.insert(source.end(), 3, level);
    EXPECT_EQ(Run<uint8_t>(ResampleRgb8, 3, 1, 3, 1, source), c.rows) << int{c.levels[0]};
  }
}

// Samples below 128 set a bit, and the first pixel is the highest bit. Pixels 0 and 1 give 0x80 +
// 0x40 = 0xC0, pixel 2 at 128 stays clear, and pixel 9 is 0x40 in the second byte.
TEST_F(ResampleTest, LineArtSetsBitsForDarkSamples) {
  ASSERT_TRUE(ResampleSetup(16, 16, 1, 1.0, 0, 0, 0, 0, 0, 4));
  std::vector<uint8_t> source(16, 255);
  source[0] = 0;
  source[1] = 127;
  source[2] = 128;
  source[9] = 10;
  const std::vector<uint8_t> out = Run<uint8_t>(ResampleLineArt, 1, 16, 1, 16, source, 2);
  EXPECT_EQ(out, (std::vector<uint8_t>{0xC0, 0x40}));
}

TEST_F(ResampleTest, LineArtRowsOfAPartialByteStayInTheirRow) {
  // Twelve pixels fill one byte and the upper half of the next. The low four bits stay 0, and the
  // second row starts on a new byte.
  ASSERT_TRUE(ResampleSetup(12, 12, 2, 1.0, 0, 0, 0, 0, 0, 4));
  const std::vector<uint8_t> source(24, 0);
  const std::vector<uint8_t> out = Run<uint8_t>(ResampleLineArt, 1, 12, 2, 12, source, 2);
  EXPECT_EQ(out, (std::vector<uint8_t>{0xFF, 0xF0, 0xFF, 0xF0}));
}

TEST_F(ResampleTest, FilteredSettingSelectsTheTables) {
  // A step edge reduced by a sinc overshoots where linear interpolation cannot;
  // the overshoot is clamped to the sample range.
  std::vector<uint8_t> source(40, 0);
  std::fill(source.begin() + 20, source.end(), 255);
  ASSERT_TRUE(ResampleSetup(40, 10, 1, 1.0, 0, 0, 0, 0, 0, 4));
  const std::vector<uint8_t> fast = Run<uint8_t>(ResampleGrey8, 1, 40, 1, 10, source);
  gFilteredResampling = 1;
  // The same setup again with only the setting changed, so the difference between the results
  // comes from the filter.
  ASSERT_TRUE(ResampleSetup(40, 10, 1, 1.0, 0, 0, 0, 0, 0, 4));
  const std::vector<uint8_t> filtered = Run<uint8_t>(ResampleGrey8, 1, 40, 1, 10, source);
  // The columns step by 40 / 10 = 4, so column 5 falls on sample 20, where the step begins. No
  // column lies between the two levels.
  EXPECT_EQ(fast, (std::vector<uint8_t>{0, 0, 0, 0, 0, 255, 255, 255, 255, 255}));
  EXPECT_NE(filtered, fast);
  EXPECT_EQ(filtered.front(), 0);
  EXPECT_EQ(filtered.back(), 255) << "flat areas keep their level";
}

TEST_F(ResampleTest, WidthsOtherThanTheSetUpMakeNothing) {
  ASSERT_TRUE(ResampleSetup(4, 4, 2, 1.0, 0, 0, 0, 0, 0, 4));
  std::vector<uint8_t> line(8), queue(ResampleQueueLines() * 4), out(8);
  // The call gives a source width of 5 where the setup had 4, so it reports no rows.
  EXPECT_EQ(ResampleGrey8(line.data(), queue.data(), out.data(), 2, 0, 5, 0, 2, 4), 0u);
}

// Band invariance: any band size and read split give the same rows.
struct InvarianceCase {
  const char* name;
  uint16_t filtered;
  uint32_t sourceWidth, sourceRows, outputWidth, outputRows;
};

class BandInvarianceTest : public ResampleTest, public testing::WithParamInterface<InvarianceCase> {
 protected:
  // Makes the same picture with six pairs of band size and read split. The first pair does it in
  // one go and becomes the reference for the others.
  template <typename Sample>
  void Check(ResampleMember<Sample> member, uint32_t planes, uint32_t rowSamples, unsigned maxValue) {
    const InvarianceCase& c = GetParam();
    gFilteredResampling = c.filtered;
    // First and last rows of source and output coincide: 53 rows to 11 give 52 / 10 = 5.2.
    const double scale = (c.sourceRows - 1.0) / (c.outputRows - 1.0);
    std::vector<Sample> source(static_cast<size_t>(c.sourceRows) * planes * c.sourceWidth);
    // A fixed seed gives the same picture in every run, so a failure can be repeated. Unsigned
    // arithmetic wraps by definition.
    uint32_t seed = 12345;
    for (Sample& v : source) {
      seed = seed * 1103515245u + 12345u;
      // The low bits of such a generator repeat after short periods, so they are shifted away
      // before use.
      v = static_cast<Sample>((seed >> 8) % (maxValue + 1));
    }
    const uint32_t splits[][2] = {{1000, 1000}, {1, 1}, {3, 2}, {7, 5}, {1, 1000}, {1000, 1}};
    std::vector<Sample> reference;
    for (const auto& split : splits) {
      // Each pair needs a new setup, because the engine keeps its place in the read between calls.
      ASSERT_TRUE(ResampleSetup(c.sourceWidth, c.outputWidth, c.sourceRows, scale, 0, 0, 0, 0, 0, 8));
      ASSERT_EQ(ResampleOutputRows(), c.outputRows);
      const ResampleRead read = {c.sourceWidth, c.sourceRows, c.outputWidth, scale, planes, rowSamples,
                                 split[0], split[1], c.outputRows};
      const std::vector<Sample> out = RunResampleRead(member, read, source);
      // A read that gets stuck returns fewer rows. ASSERT stops here, before a short first result
      // could become the reference.
      ASSERT_EQ(out.size(), static_cast<size_t>(c.outputRows) * rowSamples)
          << "band " << split[0] << " split " << split[1];
      if (reference.empty()) {
        reference = out;
      } else {
        EXPECT_EQ(out, reference) << "band " << split[0] << " split " << split[1];
      }
    }
  }
};

TEST_P(BandInvarianceTest, Rgb8) { Check<uint8_t>(ResampleRgb8, 3, 3 * GetParam().outputWidth, 255); }
TEST_P(BandInvarianceTest, Rgb16) { Check<uint16_t>(ResampleRgb16, 3, 3 * GetParam().outputWidth, 65535); }
TEST_P(BandInvarianceTest, Grey8) { Check<uint8_t>(ResampleGrey8, 1, GetParam().outputWidth, 255); }
TEST_P(BandInvarianceTest, Grey16) { Check<uint16_t>(ResampleGrey16, 1, GetParam().outputWidth, 65535); }
TEST_P(BandInvarianceTest, LineArt) {
  // Pixels are packed eight to a byte, rounded up to whole bytes: 24 pixels take 3.
  Check<uint8_t>(ResampleLineArt, 1, (GetParam().outputWidth + 7) / 8, 255);
}

// Each set covers both directions and the last one reduces strongly, with (90 - 1) / (6 - 1) =
// 17.8 source lines per row, so one row needs many lines gathered over several small reads.
INSTANTIATE_TEST_SUITE_P(
    Sizes, BandInvarianceTest,
    testing::Values(InvarianceCase{"FastReduce", 0, 37, 53, 16, 11}, InvarianceCase{"FastEnlarge", 0, 9, 7, 24, 25},
                    InvarianceCase{"FastSame", 0, 8, 9, 8, 9}, InvarianceCase{"FilteredReduce", 1, 37, 53, 16, 11},
                    InvarianceCase{"FilteredEnlarge", 1, 9, 7, 24, 25},
                    InvarianceCase{"FilteredStrongReduce", 1, 64, 90, 8, 6}),
    [](const testing::TestParamInfo<InvarianceCase>& info) { return info.param.name; });

// The filtered step against the plain sum in doubles over every tap of both
// tables, horizontal then vertical, each rounded and clamped as a sample: the
// engine sums in single precision, so a sum that lands next to a rounding
// boundary may come out one level the other side of it, never further.
struct FilteredCase {
  const char* name;
  uint32_t sourceWidth, sourceRows, outputWidth, outputRows;
};

class FilteredSumTest : public ResampleTest, public testing::WithParamInterface<FilteredCase> {
 protected:
  // Adding 0.5 and cutting the fraction rounds to the nearest level. The ends are handled first,
  // because a negative sum or one above the top would not survive the conversion.
  template <typename Sample>
  static Sample Clamped(double value) {
    const double top = std::numeric_limits<Sample>::max();
    if (value <= 0.0) return 0;
    if (value >= top) return std::numeric_limits<Sample>::max();
    return static_cast<Sample>(static_cast<int32_t>(value + 0.5));
  }

  // Computes the picture by the plain sums first, then runs the engine on the same source and
  // compares the two.
  template <typename Sample>
  void Check(ResampleMember<Sample> member, uint32_t planes) {
    const FilteredCase& c = GetParam();
    gFilteredResampling = 1;
    const double scale = (c.sourceRows - 1.0) / (c.outputRows - 1.0);
    const unsigned top = std::numeric_limits<Sample>::max();
    std::vector<Sample> source(static_cast<size_t>(c.sourceRows) * planes * c.sourceWidth);
    uint32_t seed = 777;
    for (Sample& v : source) {
      seed = seed * 1103515245u + 12345u;
      // Mostly the extremes, so that the negative lobes push sums out of range.
      const uint32_t r = seed >> 8;
      v = static_cast<Sample>(r % 3 == 0 ? 0 : r % 3 == 1 ? top : r % (top + 1));
    }
    WholeTable across, down;
    ASSERT_TRUE(BuildWholeTable(&across, c.sourceWidth, c.outputWidth));
    ASSERT_TRUE(BuildWholeTable(&down, c.sourceRows, c.outputRows));
    // Lines resampled across, then rows made down, plane by plane.
    std::vector<Sample> lines(static_cast<size_t>(c.sourceRows) * planes * c.outputWidth);
    // Planes of one line follow each other, so each plane counts as a line of its own here.
    for (size_t line = 0; line < size_t{c.sourceRows} * planes; ++line) {
      const Sample* in = &source[line * c.sourceWidth];
      for (uint32_t x = 0; x < c.outputWidth; ++x) {
        double sum = 0.0;
        for (uint32_t t = 0; t < across.table.taps; ++t)
          sum += in[across.indices[x * across.table.taps + t]] * across.weights[x * across.table.taps + t];
        // Rounded and clamped before the vertical pass, because the engine's queue holds samples
        // too. Unrounded sums would carry the overshoot on and give other results.
        lines[line * c.outputWidth + x] = Clamped<Sample>(sum);
      }
    }
    std::vector<Sample> want(static_cast<size_t>(c.outputRows) * planes * c.outputWidth);
    for (uint32_t row = 0; row < c.outputRows; ++row) {
      for (uint32_t plane = 0; plane < planes; ++plane) {
        for (uint32_t x = 0; x < c.outputWidth; ++x) {
          double sum = 0.0;
          for (uint32_t t = 0; t < down.table.taps; ++t) {
            const size_t line = size_t{down.indices[row * down.table.taps + t]} * planes + plane;
            sum += lines[line * c.outputWidth + x] * down.weights[row * down.table.taps + t];
          }
          want[(size_t{row} * planes + plane) * c.outputWidth + x] = Clamped<Sample>(sum);
        }
      }
    }
    ASSERT_TRUE(ResampleSetup(c.sourceWidth, c.outputWidth, c.sourceRows, scale, 0, 0, 0, 0, 0, 8));
    // A band of 5 rows and at most 3 lines at a time, so the filter also works across several
    // calls.
    const ResampleRead read = {c.sourceWidth, c.sourceRows, c.outputWidth, scale, planes, planes * c.outputWidth,
                               5, 3, c.outputRows};
    const std::vector<Sample> got = RunResampleRead(member, read, source);
    ASSERT_EQ(got.size(), want.size());
    int largest = 0;
    size_t off = 0;
    for (size_t i = 0; i < got.size(); ++i) {
      // Subtracted as int, since the difference may be negative.
      const int difference = std::abs(int{got[i]} - int{want[i]});
      largest = std::max(largest, difference);
      off += difference != 0;
    }
    EXPECT_LE(largest, 1) << off << " of " << got.size() << " samples differ";
  }
};

TEST_P(FilteredSumTest, Rgb8) { Check<uint8_t>(ResampleRgb8, 3); }
TEST_P(FilteredSumTest, Rgb16) { Check<uint16_t>(ResampleRgb16, 3); }
TEST_P(FilteredSumTest, Grey8) { Check<uint8_t>(ResampleGrey8, 1); }

// The sizes range from slight to strong reduction and include an enlargement and an output of
// three columns, fewer than the four taps of the cubic kernel.
INSTANTIATE_TEST_SUITE_P(
    Sizes, FilteredSumTest,
    testing::Values(FilteredCase{"Half", 101, 41, 51, 21}, FilteredCase{"Third", 97, 40, 33, 14},
                    FilteredCase{"Odd", 53, 37, 29, 23}, FilteredCase{"Strong", 120, 60, 7, 5},
                    FilteredCase{"NarrowerThanFour", 11, 9, 3, 4}, FilteredCase{"Enlarge", 13, 9, 31, 20},
                    FilteredCase{"SlightReduce", 64, 30, 61, 29}),
    [](const testing::TestParamInfo<FilteredCase>& info) { return info.param.name; });

}  // namespace
