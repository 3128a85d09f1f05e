// The base operations shared by all readers: gamma tables and the 16-bit mapping.
#include <gtest/gtest.h>

#include <iterator>
#include <vector>

#include "readers/image_file_reader.h"
#include "tone/gamma_tables.h"
#include "tone/tone_engine_state.h"

namespace {

// Calls entry for each of the 16384 indexes. The parameter is a plain function pointer, so the
// lambdas passed here must not capture anything.
std::vector<uint16_t> Table14(uint16_t (*entry)(uint32_t)) {
  std::vector<uint16_t> table(16384);
  for (uint32_t i = 0; i < table.size(); ++i) table[i] = entry(i);
  return table;
}

// One 16-bit input sample and the value it must have after the mapping.
struct Interpolation {
  uint16_t sample;
  uint16_t mapped;
};

class ConvertLines16Sample : public ::testing::TestWithParam<Interpolation> {};

// Entries alternate 0 (even index) and 1001 (odd index): a 16-bit sample falls
// between two entries by its two low bits, and the blend is rounded.
TEST_P(ConvertLines16Sample, InterpolatesBetweenTableEntries) {
  ImageFileReader reader("no-such-image");
  // The upper 14 bits of a sample pick the entry and the low two bits the quarter steps towards
  // the next one. Sample 401 has index 100 and weight 1/4; entries 100 and 101 shifted left by 2
  // are 0 and 4004, so it becomes 1001. Sample 405 starts at entry 101 and falls back towards 0,
  // giving 3003.
  reader.SetGammaTable(Table14([](uint32_t i) { return static_cast<uint16_t>(i % 2 ? 1001 : 0); }), 14, 0);
  uint16_t sample = GetParam().sample;
  // The conversion works in place, so the variable that held the input is the one compared
  // afterwards.
  ASSERT_TRUE(reader.ConvertLines16(&sample, 1, 1, 1, 16, 1, 1, 1));
  EXPECT_EQ(sample, GetParam().mapped);
}

// The top values cover the end of the table. 65531 still blends entries 16382 and 16383 (0 and
// 4004 at weight 3/4, so 3003), while 65532 to 65535 have index 16383, which has no right
// neighbour, and take that entry unblended.
INSTANTIATE_TEST_SUITE_P(Samples, ConvertLines16Sample,
                         ::testing::Values(Interpolation{400, 0}, Interpolation{401, 1001}, Interpolation{402, 2002},
                                           Interpolation{403, 3003}, Interpolation{404, 4004},
                                           Interpolation{405, 3003}, Interpolation{0, 0},
                                           Interpolation{65531, 3003}, Interpolation{65532, 4004},
                                           Interpolation{65535, 4004}));

TEST(ConvertLines16, LastEntryAndNonLinearTable) {
  ImageFileReader reader("no-such-image");
  // Squares: the blend is linear between neighbouring entries, rounded.
  reader.SetGammaTable(Table14([](uint32_t i) { return static_cast<uint16_t>(i * i % 16384); }), 14, 0);
  // The first two samples lie between entries 10 and 11, which hold 100 and 121 and count as 400
  // and 484 after the shift. The other two share index 16383 and differ just in the low bits,
  // which must make no difference there.
  uint16_t samples[] = {4 * 10 + 1, 4 * 10 + 3, 65535, 65532};
  ASSERT_TRUE(reader.ConvertLines16(samples, 4, 1, 1, 16, 4, 1, 1));
  EXPECT_EQ(samples[0], 421);  // 400 * 0.75 + 484 * 0.25
  EXPECT_EQ(samples[1], 463);  // 400 * 0.25 + 484 * 0.75
  // 16383 is -1 modulo 16384, so its square leaves 1 and the expected value is 4.
  const uint16_t last = static_cast<uint16_t>((16383u * 16383u % 16384u) << 2);
  EXPECT_EQ(samples[2], last) << "65535 maps to the last entry shifted left by 2";
  EXPECT_EQ(samples[3], last);
}

// Every 16-bit sample through real and made-up tables against the
// interpolation done here sample by sample, and the last entry for the top samples.
TEST(ConvertLines16, EverySampleIsTheRoundedBlendOfItsTwoEntries) {
  // The squares wrap round at 16384 and so rise with sudden drops, the second table makes the
  // largest possible jump at every step, and the third falls throughout, so blends go both upwards
  // and downwards.
  const std::vector<uint16_t> tables[] = {
      Table14([](uint32_t i) { return static_cast<uint16_t>(i * i % 16384); }),
      Table14([](uint32_t i) { return static_cast<uint16_t>(i % 2 ? 16383 : 0); }),
      Table14([](uint32_t i) { return static_cast<uint16_t>(16383 - i); })};
  for (size_t k = 0; k < std::size(tables); ++k) {
    const std::vector<uint16_t>& table = tables[k];
    ImageFileReader reader("no-such-image");
    reader.SetGammaTable(table, 14, 0);
    std::vector<uint16_t> samples(65536);
    for (uint32_t s = 0; s < samples.size(); ++s) samples[s] = static_cast<uint16_t>(s);
    // One line of 65536 samples sends every possible 16-bit value through a single call.
    ASSERT_TRUE(reader.ConvertLines16(samples.data(), 65536, 1, 1, 16, 65536, 1, 1));
    for (uint32_t s = 0; s < samples.size(); ++s) {
      const uint32_t index = s >> 2;
      const double weight = (s & 3) / 4.0;
      // Index 16383 is split off because table[index + 1] would read past the end. With the low
      // bits as k, the blend equals a * (4 - k) + b * k for neighbouring entries a and b, already
      // a whole number; adding 0.5 before the cast keeps truncation from losing one.
      const uint32_t want = index >= 16383 ? uint32_t{table[16383]} << 2
                                           : static_cast<uint32_t>((uint32_t{table[index]} << 2) * (1.0 - weight) +
                                                                   (uint32_t{table[index + 1]} << 2) * weight + 0.5);
      ASSERT_EQ(samples[s], static_cast<uint16_t>(want)) << "table " << k << " sample " << s;
    }
  }
}

// A reader keeps its mapping between lines; a table set anew (another gamma
// for the next scan) must map the next lines, not the old table's values.
TEST(ConvertLines16, ATableSetAnewMapsTheNextLines) {
  ImageFileReader reader("no-such-image");
  reader.SetGammaTable(Table14([](uint32_t i) { return static_cast<uint16_t>(i); }), 14, 0);
  uint16_t sample = 400;
  ASSERT_TRUE(reader.ConvertLines16(&sample, 1, 1, 1, 16, 1, 1, 1));
  EXPECT_EQ(sample, 400);
  // Sample 400 falls exactly on entry 100, so no blending takes part. The new table must give
  // 16283 * 4 = 65132; a mapping kept from the first table would give 400 again.
  reader.SetGammaTable(Table14([](uint32_t i) { return static_cast<uint16_t>(16383 - i); }), 14, 0);
  sample = 400;
  ASSERT_TRUE(reader.ConvertLines16(&sample, 1, 1, 1, 16, 1, 1, 1));
  EXPECT_EQ(sample, (16383 - 100) << 2);
}

TEST(ConvertLines16, ChannelsAndStrides) {
  ImageFileReader reader("no-such-image");
  ASSERT_TRUE(reader.BuildGammaTables(14, 3));
  std::vector<uint16_t> table(16384);
  // The falling table makes channel 1 easy to tell apart: 400 becomes 65132 there but stays 400 in
  // the neutral channels.
  for (uint32_t i = 0; i < 16384; ++i) table[i] = static_cast<uint16_t>(16383 - i);
  reader.SetGammaTable(table, 14, 1);  // channel 1 inverted, 0 and 2 neutral
  // Two rows of two interleaved RGB pixels with one spare sample at each row's end.
  std::vector<uint16_t> block = {400, 400, 400, 800, 800, 800, 7, 1200, 1200, 1200, 65535, 65535, 65535, 9};
  // A row is 7 samples long, 2 pixels of 3 channels and the spare one, and neighbouring pixels are
  // 3 samples apart. The spare values 7 and 9 must come back unchanged. In the neutral channels
  // 65535 becomes 65532, since the last entry 16383 is shifted left by 2 without a blend.
  ASSERT_TRUE(reader.ConvertLines16(block.data(), 2, 2, 3, 16, 7, 3, 1));
  EXPECT_EQ(block, (std::vector<uint16_t>{400, 65132, 400, 800, 64732, 800, 7, 1200, 64332, 1200, 65532, 0, 65532,
                                          9}));
}

TEST(ConvertLines16, LeavesSamplesAloneWhenItDoesNotApply) {
  ImageFileReader reader("no-such-image");
  const std::vector<uint16_t> original = {123, 45678, 9, 65535};
  std::vector<uint16_t> samples = original;
  EXPECT_FALSE(reader.ConvertLines16(samples.data(), 4, 1, 1, 16, 4, 1, 1)) << "no table";
  // Four tables are built so that the refusal of four channels below cannot come from a missing
  // table.
  ASSERT_TRUE(reader.BuildGammaTables(14, 4));
  EXPECT_FALSE(reader.ConvertLines16(samples.data(), 1, 1, 4, 16, 4, 4, 1)) << "four channels";
  EXPECT_FALSE(reader.ConvertLines16(samples.data(), 4, 1, 1, 8, 4, 1, 1)) << "8-bit data";
  // This setting stays with the reader, so its case comes last; set earlier, it could be the
  // reason for the other refusals too.
  reader.SetOutputDepth(16);
  EXPECT_FALSE(reader.ConvertLines16(samples.data(), 4, 1, 1, 16, 4, 1, 1)) << "output depth 16";
  // One comparison after all the refused calls also catches a call that returned false but had
  // already changed samples.
  EXPECT_EQ(samples, original);
}

TEST(GammaTables, BuildSetAndGet) {
  ImageFileReader reader("no-such-image");
  // 7 and 17 bits are refused, and a refused build is followed by a good one on the same reader,
  // which must still work.
  EXPECT_FALSE(reader.BuildGammaTables(7, 1));
  EXPECT_FALSE(reader.BuildGammaTables(17, 1));
  ASSERT_TRUE(reader.BuildGammaTables(14, 3));
  uint32_t bits = 0;
  const std::vector<uint16_t>* table = reader.GetGammaTable(&bits, 2);
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(bits, 14u);
  EXPECT_EQ(table->size(), 16384u);
  // Three tables were built, for channels 0 to 2, so channel 3 has none.
  EXPECT_EQ(reader.GetGammaTable(&bits, 3), nullptr);
  // An empty table removes the channel's mapping, and asking for it then also sets the bit count
  // back to 0.
  reader.SetGammaTable({}, 14, 2);
  EXPECT_EQ(reader.GetGammaTable(&bits, 2), nullptr);
  EXPECT_EQ(bits, 0u);
  // A 14-bit table needs 16384 entries. The refused one does not leave the earlier table of
  // channel 1 in place either: the channel ends up with none.
  reader.SetGammaTable(std::vector<uint16_t>(100), 14, 1);
  EXPECT_EQ(reader.GetGammaTable(&bits, 1), nullptr) << "a table of the wrong size is not kept";
  EXPECT_EQ(reader.GetGammaTable(&bits, 4), nullptr);
}

// The tables carry the gamma of the original type over the display gamma:
// equal gammas leave 16-bit samples as they are.
TEST(GammaTables, TheOriginalsGammaOverTheDisplayGamma) {
  // The expected gamma is the quotient, 2.5 / 1.25 = 2.0. A display gamma of 0 cannot divide, and
  // the original's gamma then counts alone.
  const struct {
    double original;
    float display;
    double expected;
  } cases[] = {{1.8, 1.8f, 1.0}, {2.5, 1.25f, 2.0}, {2.0, 0.0f, 2.0}};
  for (const auto& c : cases) {
    DefaultsBlock defaults = {};
    FrameRecord* noFrame = nullptr;
    const uint8_t reflective = 0;
    SetDefault(defaults, kDefaultGammaReflective, c.original);
    SetDefault(defaults, kDefaultDisplayGamma, c.display);
    // The sources are bound by address before the reader builds its tables, because the gammas are
    // looked up during the build.
    BindToneEngine(ToneEngineSources{&noFrame, &defaults, &reflective});
    ImageFileReader reader("no-such-image");
    ASSERT_TRUE(reader.BuildGammaTables(14, 3));
    std::vector<uint16_t> expected(16384);
    // The reference comes from the same table builder with the quotient given directly, so the
    // entries must agree exactly, not just closely.
    BuildGammaTable(expected.data(), 16384, 16384, c.expected);
    uint32_t bits = 0;
    for (int channel = 0; channel < 3; ++channel) {
      EXPECT_EQ(*reader.GetGammaTable(&bits, channel), expected) << c.original << " over " << c.display;
    }
    // The bound pointers lead to locals of this loop pass, so the binding is taken back before
    // they go out of scope.
    BindToneEngine(ToneEngineSources{nullptr, nullptr, nullptr});
  }
}

TEST(CorrectLineColors, LeavesOneChannelLinesAndNeutralColourAlone) {
  ImageFileReader reader("no-such-image");
  std::vector<uint8_t> line = {1, 2, 3, 4, 5, 6};
  // First six pixels of one channel, then two pixels of three channels. Both calls report success
  // although nothing is changed, so true does not mean that a correction took place.
  EXPECT_TRUE(reader.CorrectLineColors(line.data(), 6, 1, 1, 8, 6, 1, 1));
  EXPECT_TRUE(reader.CorrectLineColors(line.data(), 2, 1, 3, 8, 6, 3, 1));
  EXPECT_EQ(line, (std::vector<uint8_t>{1, 2, 3, 4, 5, 6}));
  EXPECT_FALSE(reader.CreateColorTransform()) << "no embedded profile";
  // The old text shows that the description is really emptied and not just left as it was.
  std::string description = "old";
  reader.GetProfileDescription(&description);
  EXPECT_EQ(description, "");
}

TEST(ImageFileReader, BaseOperationsOfAFormatlessReader) {
  ImageFileReader reader("no-such-image");
  EXPECT_FALSE(reader.ImageReaderIsOpen());
  // The null arguments here and below show that the base operations answer without writing to
  // their outputs.
  EXPECT_EQ(reader.ReadHeader(nullptr), 1);
  EXPECT_EQ(reader.StartReading(0), 1);
  EXPECT_FALSE(reader.IsHighBitDepth());
  EXPECT_FALSE(reader.SupportsRawRead());
  EXPECT_TRUE(reader.ReadImageResource(1033, nullptr).empty());
  uint8_t bits[3];
  EXPECT_FALSE(reader.ReadPreviewLines(nullptr, bits, 1, 1, 3, 3));
}

}  // namespace
