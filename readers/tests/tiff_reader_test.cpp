// The TIFF reader over readable fixtures: every sample against the generator's
// own values, in both byte orders, at every depth, from strips and planar tiles.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>

#include "foundation/dialogs/dialog_services.h"
#include "readers/file_thumbnail_source.h"
#include "readers/reader_errors.h"
#include "readers/tests/tiff_fixture.h"

namespace {

// Reads every line (top-down, then bottom-up) and compares each channel. Bottom-up
// reading reloads a band per line, which is slow for the megabyte-band files.
void ExpectImage(TiffReader* reader, const ExpectedImage& expected, uint16_t outputDepth, bool bottomUp = true) {
  for (int pass = 0; pass < (bottomUp ? 2 : 1); ++pass) {
    for (uint32_t i = 0; i < expected.height; ++i) {
      // With a height of 4 the first pass visits rows 0, 1, 2, 3 and the second 3, 2, 1, 0. Rows
      // count from 0 in the expected image, while the reader's lines count from 1, hence the y + 1
      // below.
      const uint32_t y = pass == 0 ? i : expected.height - 1 - i;
      for (uint32_t channel = 0; channel < expected.samplesPerPixel; ++channel) {
        std::vector<uint16_t> line = ReadLine(reader, y + 1, static_cast<int>(channel), outputDepth);
        // A refused line comes back empty, so the size has to be checked before line[x] is
        // indexed. A failed ASSERT here leaves only this helper; the calling test carries on with
        // its next statement.
        ASSERT_EQ(line.size(), expected.width) << "line " << y + 1 << " channel " << channel;
        for (uint32_t x = 0; x < expected.width; ++x) {
          ASSERT_EQ(line[x], expected.At(x, y, channel)) << "x " << x << " line " << y + 1 << " channel " << channel;
        }
      }
    }
  }
}

struct GoodFile {
  const char* name;
  uint32_t bandBytes;  // small budgets make many bands
};

class TiffGoodFile : public ::testing::TestWithParam<GoodFile> {};

TEST_P(TiffGoodFile, DeliversTheGeneratorsSamples) {
  const ExpectedImage expected = LoadExpected(GetParam().name);
  // LoadExpected reports a missing or short record only through width 0. Without this check the
  // loops over the expected image would run zero times and compare nothing.
  ASSERT_GT(expected.width, 0u) << "fixture missing";
  auto reader = OpenTiff(GetParam().name);
  ASSERT_TRUE(reader->ImageReaderIsOpen());
  ImageFileInfo info;
  ASSERT_EQ(reader->ReadHeader(&info), 0);
  EXPECT_EQ(info.width, expected.width);
  EXPECT_EQ(info.height, expected.height);
  EXPECT_EQ(info.samplesPerPixel, expected.samplesPerPixel);
  EXPECT_EQ(info.bitsPerSample, expected.bitsPerSample);
  EXPECT_EQ(reader->IsHighBitDepth(), expected.bitsPerSample > 8);
  // Samples of 1, 2, 4 and 8 bits are all read as bytes. The same depth goes to SetOutputDepth and
  // to ReadLine, because ReadLine picks a byte or a word buffer by it and the reader must fill
  // that same kind.
  const uint16_t depth = expected.bitsPerSample == 16 ? 16 : 8;
  reader->SetOutputDepth(depth);  // 16: the raw samples, no gamma mapping
  ASSERT_EQ(reader->StartReading(GetParam().bandBytes), 0);
  // Only images below 100000 pixels are also read bottom-up; larger ones get the top-down pass
  // alone.
  ExpectImage(reader.get(), expected, depth, expected.width * expected.height < 100000);
  reader->FinishReading();
}

// The fixture name doubles as the test name suffix, so names must be unique within this list and
// hold only letters, digits and underscores, as GoogleTest requires.
INSTANTIATE_TEST_SUITE_P(
    Files, TiffGoodFile,
    ::testing::Values(GoodFile{"grey8_le", 0}, GoodFile{"grey8_be", 100}, GoodFile{"grey8_wide", 1000},
                      GoodFile{"rgb8_le", 200}, GoodFile{"rgb8_be_short_offsets", 0}, GoodFile{"rgba8_le", 150},
                      GoodFile{"grey16_le", 0}, GoodFile{"grey16_be", 200}, GoodFile{"rgb16_le", 1000},
                      GoodFile{"rgb16_strips_backwards", 0},
                      GoodFile{"zir48_be", 3000}, GoodFile{"grey1_le", 0}, GoodFile{"grey2_be", 10},
                      GoodFile{"grey4_le", 0}, GoodFile{"rgb4_be", 0}, GoodFile{"single_strip_no_counts", 0},
                      GoodFile{"orientation8", 0}, GoodFile{"tiled_rgb8", 0}, GoodFile{"tiled_rgb16_be", 0},
                      GoodFile{"tiled_grey8", 0}, GoodFile{"tiled_big_tiles", 0}, GoodFile{"tiled_two_bands", 0},
                      GoodFile{"tiffcp_tiled_rgb8", 0}, GoodFile{"tiffcp_rgb16_be", 500}),
    [](const ::testing::TestParamInfo<GoodFile>& info) { return std::string(info.param.name); });

// No output depth is set here, so the test also relies on a fresh reader delivering bytes. The
// samples come out of the file with 16 bits and pass the reader's own gamma tables, not the curved
// ones used further down.
TEST(TiffReader, SixteenBitSamplesAtDepthEightAreTheirHighBytesThroughTheNeutralGamma) {
  for (const char* name : {"grey16_be", "zir48_be", "tiled_rgb16_be"}) {
    const ExpectedImage expected = LoadExpected(name);
    auto reader = OpenTiff(name);
    ASSERT_EQ(reader->ReadHeader(nullptr), 0);
    ASSERT_EQ(reader->StartReading(0), 0);
    for (uint32_t y = 0; y < expected.height; ++y) {
      for (uint32_t channel = 0; channel < expected.samplesPerPixel; ++channel) {
        std::vector<uint16_t> line = ReadLine(reader.get(), y + 1, static_cast<int>(channel), 8);
        ASSERT_EQ(line.size(), expected.width);
        // A stored 0x1234 must arrive as 0x12: the low byte is cut off, not rounded.
        for (uint32_t x = 0; x < expected.width; ++x) ASSERT_EQ(line[x], expected.At(x, y, channel) >> 8) << name;
      }
    }
  }
}

TEST(TiffReader, HeaderResolutionAndTexts) {
  ImageFileInfo info;
  auto scan = OpenTiff("zir48_be");
  ASSERT_EQ(scan->ReadHeader(&info), 0);
  // Header resolutions are in pixels per inch, so 300 per centimetre gives 300 * 2.54 = 762, and
  // 600/4 = 150 per centimetre gives 381.
  EXPECT_EQ(info.xResolution, 762u) << "300 pixels per centimetre";
  EXPECT_EQ(info.yResolution, 381u) << "600/4 pixels per centimetre";
  EXPECT_STREQ(info.documentName, "Scan 0042");
  EXPECT_STREQ(info.artist, "Ab") << "a text of up to four bytes sits in the entry itself";

  auto plain = OpenTiff("grey8_le");
  ASSERT_EQ(plain->ReadHeader(&info), 0);
  EXPECT_EQ(info.xResolution, 72u);
  EXPECT_EQ(info.yResolution, 72u);
  // The same info still holds "Scan 0042" from the scan above, so this also shows that ReadHeader
  // clears a text the new file does not have.
  EXPECT_STREQ(info.documentName, "");

  auto centimetres = OpenTiff("resolution_x_only_cm");
  ASSERT_EQ(centimetres->ReadHeader(&info), 0);
  // 118 * 2.54 = 299.72, so cutting off the fraction would give 299.
  EXPECT_EQ(info.xResolution, 300u) << "118 pixels per centimetre, rounded";
  EXPECT_EQ(info.yResolution, 300u) << "no Y resolution: the X one";

  auto zeroDenominator = OpenTiff("resolution_zero_denominator");
  ASSERT_EQ(zeroDenominator->ReadHeader(&info), 0);
  // A fraction with denominator 0 must neither divide nor fail the header; the resolution becomes
  // 72.
  EXPECT_EQ(info.xResolution, 72u);
}

TEST(TiffReader, ReadLineSamplesClipsAndRefuses) {
  const ExpectedImage wide = LoadExpected("grey8_wide");  // 150 x 4
  auto reader = OpenTiff("grey8_wide");
  int32_t count = 10;
  uint8_t buffer[400];
  // The arguments themselves are valid for this file, so the refusal comes from the missing
  // StartReading alone.
  EXPECT_EQ(reader->ReadLineSamples(1, 0, 0, buffer, &count), kErrGeneralData) << "before StartReading";
  ASSERT_EQ(reader->ReadHeader(nullptr), 0);
  ASSERT_EQ(reader->StartReading(0), 0);

  // Columns 100 to 149 are all that is left of a 150-pixel line, so a request for 200 samples is
  // shortened to 50 and not refused.
  std::vector<uint16_t> tail = ReadLine(reader.get(), 2, 0, 8, 100, 200);
  ASSERT_EQ(tail.size(), 50u);
  for (uint32_t k = 0; k < 50; ++k) EXPECT_EQ(tail[k], wide.At(100 + k, 1, 0));
  EXPECT_EQ(ReadLine(reader.get(), 2, 2, 8), ReadLine(reader.get(), 2, 0, 8)) << "grey files deliver channel 0";

  struct Refusal {
    uint32_t line, firstColumn;
    int channel;
    int32_t count;
  };
  for (const Refusal& r : {Refusal{0, 0, 0, 10}, Refusal{5, 0, 0, 10}, Refusal{1, 150, 0, 10},
                           Refusal{1, 0, 0, 0}, Refusal{1, 0, 0, -3}}) {
    // The count is passed by pointer and the reader may write it, so it is set afresh for every
    // case.
    count = r.count;
    EXPECT_EQ(reader->ReadLineSamples(r.line, r.firstColumn, r.channel, buffer, &count), kErrGeneralData)
        << "line " << r.line << " column " << r.firstColumn << " count " << r.count;
  }

  auto rgb = OpenTiff("rgb8_le");
  ASSERT_EQ(rgb->ReadHeader(nullptr), 0);
  ASSERT_EQ(rgb->StartReading(0), 0);
  count = 5;
  EXPECT_EQ(rgb->ReadLineSamples(1, 0, 3, buffer, &count), kErrGeneralData) << "no fourth channel in RGB";
  EXPECT_EQ(rgb->ReadLineSamples(1, 0, -1, buffer, &count), kErrGeneralData);
}

TEST(TiffReader, GreyOutputDeliversTheMeanOfThreeSamples) {
  for (const char* name : {"rgb8_le", "rgb16_le"}) {
    const ExpectedImage expected = LoadExpected(name);
    const uint16_t depth = expected.bitsPerSample == 16 ? 16 : 8;
    auto reader = OpenTiff(name);
    ASSERT_EQ(reader->ReadHeader(nullptr), 0);
    reader->SetOutputDepth(depth);
    reader->SetGreyOutput(true);
    ASSERT_EQ(reader->StartReading(0), 0);
    const uint32_t y = expected.height / 2;
    // Channel 1 is asked for on purpose: with grey output on, it must deliver the mean and not the
    // green samples.
    std::vector<uint16_t> line = ReadLine(reader.get(), y + 1, 1, depth);
    ASSERT_EQ(line.size(), expected.width);
    for (uint32_t x = 0; x < expected.width; ++x) {
      const uint32_t sum = expected.At(x, y, 0) + expected.At(x, y, 1) + expected.At(x, y, 2);
      // Adding 1 before dividing by 3 rounds to the nearest value: a sum of 4 gives 5 / 3 = 1, and
      // a sum of 5 gives 6 / 3 = 2.
      EXPECT_EQ(line[x], (sum + 1) / 3) << name << " x " << x;
    }
  }
}

TEST(TiffReader, OutputTablesMapSamples) {
  const ExpectedImage grey8 = LoadExpected("grey8_le");
  auto reader = OpenTiff("grey8_le");
  ASSERT_EQ(reader->ReadHeader(nullptr), 0);
  // A table for 8-bit data has 256 entries, one for each sample value. Inversion makes a skipped
  // table visible, as 10 must arrive as 245.
  std::vector<uint8_t> invert(256);
  for (int i = 0; i < 256; ++i) invert[i] = static_cast<uint8_t>(255 - i);
  reader->SetOutputTable(invert, 0);
  ASSERT_EQ(reader->StartReading(0), 0);
  std::vector<uint16_t> line = ReadLine(reader.get(), 3, 0, 8);
  for (uint32_t x = 0; x < grey8.width; ++x) EXPECT_EQ(line[x], 255 - grey8.At(x, 2, 0));

  // 16-bit data: the entry at sample >> 2, as a byte, or times 256 at output depth 16.
  const ExpectedImage grey16 = LoadExpected("grey16_le");
  std::vector<uint8_t> table(16384);
  // Stepping by 7 modulo 251 keeps the entries within a byte and makes neighbouring ones differ,
  // so an index that is off by one shows up in the result.
  for (int i = 0; i < 16384; ++i) table[i] = static_cast<uint8_t>(i * 7 % 251);
  for (uint16_t depth : {8, 16}) {
    auto wide = OpenTiff("grey16_le");
    ASSERT_EQ(wide->ReadHeader(nullptr), 0);
    wide->SetOutputDepth(depth);
    wide->SetOutputTable(table, 0);
    ASSERT_EQ(wide->StartReading(0), 0);
    line = ReadLine(wide.get(), 4, 0, depth);
    for (uint32_t x = 0; x < grey16.width; ++x) {
      // At depth 8 the band went through the identity gamma, which keeps the sample's top 14 bits.
      const uint32_t entry = table[grey16.At(x, 3, 0) >> 2];
      // A sample of 400 selects entry 100, which is 700 % 251 = 198. Depth 8 delivers 198 and
      // depth 16 delivers 198 * 256 = 50688.
      EXPECT_EQ(line[x], depth == 16 ? entry * 256 : entry) << "depth " << depth << " x " << x;
    }
  }
}

TEST(TiffReader, ShortDataGivesErrorForTheLinesItCuts) {
  const ExpectedImage expected = LoadExpected("truncated_data");  // data ends inside line 7
  auto reader = OpenTiff("truncated_data");
  ASSERT_EQ(reader->ReadHeader(nullptr), 0);
  ASSERT_EQ(reader->StartReading(0), 0);
  for (uint32_t line = 1; line <= 6; ++line) {
    std::vector<uint16_t> samples = ReadLine(reader.get(), line, 0, 8);
    ASSERT_EQ(samples.size(), expected.width) << line;
    for (uint32_t x = 0; x < expected.width; ++x) EXPECT_EQ(samples[x], expected.At(x, line - 1, 0));
  }
  for (uint32_t line = 7; line <= 10; ++line) EXPECT_TRUE(ReadLine(reader.get(), line, 0, 8).empty()) << line;
  // This read comes after four failures, so an error on one line must not stick to the reader or
  // spoil what it can still deliver.
  EXPECT_EQ(ReadLine(reader.get(), 2, 0, 8).size(), expected.width) << "earlier lines stay readable";
}

TEST(TiffReader, TileCachesBelongToTheirReader) {
  // The first reader keeps tiles of its first band cached while another tiled file
  // with smaller tiles and the same tile numbers is read.
  const ExpectedImage big = LoadExpected("tiled_two_bands");
  const ExpectedImage small = LoadExpected("tiled_rgb8");
  auto first = OpenTiff("tiled_two_bands");
  auto second = OpenTiff("tiled_rgb8");
  ASSERT_EQ(first->ReadHeader(nullptr), 0);
  ASSERT_EQ(second->ReadHeader(nullptr), 0);
  // Both readers are started before either delivers a line, so their tiles are in use at the same
  // time.
  ASSERT_EQ(first->StartReading(0), 0);
  ASSERT_EQ(second->StartReading(0), 0);
  ExpectImage(second.get(), small, 8);
  ExpectImage(first.get(), big, 8, false);
  // Restarting the second reader needs no new ReadHeader. Its lines are compared again after the
  // first reader has gone through its own tiles; tiles shared by number would bring samples of the
  // wrong file here.
  ASSERT_EQ(second->StartReading(0), 0);
  ExpectImage(second.get(), small, 8);
}

TEST(TiffReader, ReducedSubimageAndRawRead) {
  const ExpectedImage full = LoadExpected("with_reduced");
  const ExpectedImage small = LoadExpected("with_reduced_small");
  ImageFileInfo info;
  auto normal = OpenTiff("with_reduced");
  ASSERT_EQ(normal->ReadHeader(&info), 0);
  EXPECT_EQ(info.width, full.width) << "the full image is found by its subfile type";
  // Raw reading is offered only when the reader was opened in reduced mode and a reduced subimage
  // was found; the checks below cover both ways of missing that.
  EXPECT_FALSE(normal->SupportsRawRead());
  ASSERT_EQ(normal->StartReading(0), 0);
  ExpectImage(normal.get(), full, 8);

  auto reduced = OpenTiff("with_reduced", true);
  ASSERT_EQ(reduced->ReadHeader(&info), 0);
  EXPECT_EQ(info.width, small.width);
  EXPECT_EQ(info.height, small.height);
  ASSERT_TRUE(reduced->SupportsRawRead());
  // The fill value 0xEE is there to reveal bytes that ReadRawData leaves untouched. The buffer
  // holds one byte per pixel, so raw[i] lines up with samples[i] only for a single-channel image.
  std::vector<uint8_t> raw(size_t{small.width} * small.height, 0xEE);
  reduced->ReadRawData(raw.data());
  for (uint32_t i = 0; i < raw.size(); ++i) EXPECT_EQ(raw[i], small.samples[i]) << i;

  // The older subfile type marks the reduced image with 2 and the full one with 1.
  const ExpectedImage oldSmall = LoadExpected("with_reduced_old_type_small");
  auto oldType = OpenTiff("with_reduced_old_type", true);
  ASSERT_EQ(oldType->ReadHeader(&info), 0);
  EXPECT_EQ(info.width, oldSmall.width);
  EXPECT_TRUE(oldType->SupportsRawRead());
  // The same file opened without reduced mode must lead to the full image, so the reader has to
  // tell the two old type values apart and not simply take the first directory.
  auto oldTypeFull = OpenTiff("with_reduced_old_type");
  ASSERT_EQ(oldTypeFull->ReadHeader(&info), 0);
  EXPECT_EQ(info.width, full.width);

  auto withoutReduced = OpenTiff("grey8_le", true);
  ASSERT_EQ(withoutReduced->ReadHeader(nullptr), 0) << "no reduced subimage: the first IFD";
  EXPECT_FALSE(withoutReduced->SupportsRawRead());
}

TEST(TiffReader, ImageResourcesAreFoundById) {
  auto reader = OpenTiff("with_resources");
  ASSERT_EQ(reader->ReadHeader(nullptr), 0);
  // The name comes back as a length byte followed by the characters without a terminator: 5, then
  // "Thumb". A length byte counts up to 255, so 256 bytes hold any such name.
  uint8_t name[256] = {};
  std::vector<uint8_t> thumb = reader->ReadImageResource(1033, name);
  EXPECT_EQ(std::string(thumb.begin(), thumb.end()), "thumbnail-data!");
  EXPECT_EQ(name[0], 5);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(name + 1), 5), "Thumb");
  // The name is optional: a null pointer asks for the data alone.
  std::vector<uint8_t> after = reader->ReadImageResource(1039, nullptr);
  EXPECT_EQ(std::string(after.begin(), after.end()), "x") << "walked past an odd-sized block";
  EXPECT_EQ(reader->ReadImageResource(1005, nullptr).size(), 16u);
  // An id that is not in the file gives an empty vector, just as a file without any resources does
  // below.
  EXPECT_TRUE(reader->ReadImageResource(1036, nullptr).empty());

  auto none = OpenTiff("grey8_le");
  ASSERT_EQ(none->ReadHeader(nullptr), 0);
  EXPECT_TRUE(none->ReadImageResource(1033, nullptr).empty());
}

TEST(TiffReader, ReducedDrawingPicksSourcePixelsInBlueGreenRed) {
  const ExpectedImage expected = LoadExpected("with_resources");
  auto reader = OpenTiff("with_resources");
  ASSERT_EQ(reader->ReadHeader(nullptr), 0);
  ASSERT_EQ(reader->StartReading(0), 0);
  // Four pixels of three bytes fill 12 of the 16 bytes in a row, so a drawing that ignored
  // rowBytes would put the second row in the wrong place.
  const int32_t width = 4, height = 3, rowBytes = 16, pixelBytes = 3;
  std::vector<uint8_t> bits(rowBytes * height, 0);
  // Thumbnail present but not decodable yet: the preview comes from the lines.
  ASSERT_TRUE(reader->ReadPreviewLines(nullptr, bits.data(), width, height, rowBytes, pixelBytes));
  for (int32_t y = 0; y < height; ++y) {
    for (int32_t x = 0; x < width; ++x) {
      // Each target pixel takes one source pixel, with the position rounded down and no averaging.
      // For a source 40 wide and a target 4 wide, x = 3 would read column 3 * 40 / 4 = 30.
      const uint32_t sx = x * expected.width / width, sy = y * expected.height / height;
      const uint8_t* pixel = &bits[y * rowBytes + x * pixelBytes];
      // The bitmap stores blue first, so byte 0 is compared with channel 2 and byte 2 with channel
      // 0.
      EXPECT_EQ(pixel[0], expected.At(sx, sy, 2));
      EXPECT_EQ(pixel[1], expected.At(sx, sy, 1));
      EXPECT_EQ(pixel[2], expected.At(sx, sy, 0));
    }
  }
}

TEST(TiffReader, ReducedDrawingOfAGreyFileRepeatsItsOneChannel) {
  // A grey file with photometric 1 serves channels 1 and 2 from channel 0.
  const ExpectedImage expected = LoadExpected("grey8_le");
  auto reader = OpenTiff("grey8_le");
  ASSERT_EQ(reader->ReadHeader(nullptr), 0);
  ASSERT_EQ(reader->StartReading(0), 0);
  std::vector<uint8_t> bits(3 * 2 * 2, 0);
  ASSERT_TRUE(reader->ReadLines(nullptr, bits.data(), 2, 2, 6, 3));
  EXPECT_EQ(bits[0], expected.At(0, 0, 0));
  // Offset 6 skips the first row of two 3-byte pixels and 3 skips one more pixel, so this is the
  // lower right one. It comes from the middle of the source, column 18 and row 11.
  EXPECT_EQ(bits[6 + 3], expected.At(18, 11, 0));

  auto unread = OpenTiff("grey8_le");
  EXPECT_FALSE(unread->ReadLines(nullptr, bits.data(), 2, 2, 6, 3)) << "no header read";
}

TEST(TiffReader, ANewHeaderEndsTheRunningRead) {
  auto reader = OpenTiff("with_reduced");
  ASSERT_EQ(reader->ReadHeader(nullptr), 0);
  ASSERT_EQ(reader->StartReading(0), 0);
  // This loads a band and proves that the line can be read, so that the empty result after the
  // second ReadHeader can only come from that call.
  ASSERT_EQ(ReadLine(reader.get(), 30, 2, 8).size(), 40u);
  ASSERT_EQ(reader->ReadHeader(nullptr), 0);
  EXPECT_TRUE(ReadLine(reader.get(), 30, 2, 8).empty()) << "the band of the earlier header is gone";
  // The reader is not spoiled by the second header: a new StartReading makes the same line
  // readable again.
  ASSERT_EQ(reader->StartReading(0), 0);
  EXPECT_EQ(ReadLine(reader.get(), 30, 2, 8).size(), 40u);
}

// A reader whose gamma tables curve (squares, a different scale per channel),
// so that the gamma step between the stored word and the output table shows.
class CurvedGammaTiff : public TiffReader {
 public:
  explicit CurvedGammaTiff(const std::string& name) : TiffReader((name + ".tif").c_str(), false) {}
  // Replaces the reader's own tables with one curve per channel. Each is handed over through
  // SetGammaTable, and true reports that they were built.
  bool BuildGammaTables(uint32_t bits, int channels) override {
    for (int channel = 0; channel < channels; ++channel) SetGammaTable(CurvedTable(channel), bits, channel);
    return true;
  }
  static std::vector<uint16_t> CurvedTable(int channel) {
    std::vector<uint16_t> table(16384);
    // The largest square, 16383 * 16383 = 268402689, fits in 32 bits. The last entries are 16383,
    // 13167 and 11007 for channels 0, 1 and 2, so every entry stays within 14 bits and a mixed-up
    // channel shows.
    for (uint32_t i = 0; i < table.size(); ++i) table[i] = static_cast<uint16_t>(i * i / (16383u + 4000u * channel));
    return table;
  }
};

// The 16-bit sample a band held after the gamma step: the interpolation between table entries, rounded.
uint32_t CurvedSample(uint32_t sample, int channel) {
  // Built once on the first call and kept, because this function runs for every sample compared.
  // There are three tables, so the channel must be 0 to 2.
  static const std::vector<uint16_t> tables[3] = {CurvedGammaTiff::CurvedTable(0), CurvedGammaTiff::CurvedTable(1),
                                                  CurvedGammaTiff::CurvedTable(2)};
  const std::vector<uint16_t>& table = tables[channel];
  const uint32_t index = sample >> 2;
  // The last entry has no successor to interpolate with, so samples 65532 to 65535 all give the
  // same result: 65532 in channel 0.
  if (index >= 16383) return uint32_t{table[16383]} << 2;
  const double weight = (sample & 3) / 4.0;
  // For sample 40002 in channel 0 the index is 10000 and the weight 2 / 4 = 0.5. Entries 6103 and
  // 6105, shifted to 16 bits, are 24412 and 24420, which gives 24416.
  return static_cast<uint32_t>((uint32_t{table[index]} << 2) * (1.0 - weight) +
                               (uint32_t{table[index + 1]} << 2) * weight + 0.5);
}

// One combination of steps to check. The fields switch single steps on or off, so a failing case
// points to the step or the pair of steps at fault.
struct StoredWordCase {
  const char* name;
  uint16_t depth;    // output depth: 8 runs the gamma step, 16 does not
  bool tables;       // output tables installed
  bool greyOutput;   // the mean of three channels
};

class TiffStoredWords : public ::testing::TestWithParam<StoredWordCase> {};

// Sixteen-bit bands keep the file's words and deliver them through folded
// tables: every sample must be what the swap, the gamma step, the mean and
// the output table give one after another.
TEST_P(TiffStoredWords, DeliverWhatEachStepGivesInTurn) {
  const StoredWordCase& c = GetParam();
  const ExpectedImage expected = LoadExpected(c.name);
  ASSERT_GT(expected.width, 0u) << "fixture missing";
  CurvedGammaTiff reader(c.name);
  ASSERT_EQ(reader.ReadHeader(nullptr), 0);
  reader.SetOutputDepth(c.depth);
  reader.SetGreyOutput(c.greyOutput);
  ASSERT_EQ(reader.StartReading(200), 0);
  std::vector<uint8_t> tables[3];
  // Grey output leaves one channel to compare, and only the table of channel 0 is installed for
  // it.
  const uint32_t channels = c.greyOutput ? 1 : expected.samplesPerPixel;
  for (uint32_t channel = 0; channel < channels && c.tables; ++channel) {
    tables[channel].resize(16384);
    // The factors 7, 9 and 11 give each channel its own table, so delivering a channel through its
    // neighbour's table fails the comparison.
    for (uint32_t i = 0; i < 16384; ++i) tables[channel][i] = static_cast<uint8_t>((i * (7 + 2 * channel)) % 253);
    // The tables are installed after StartReading here, while OutputTablesMapSamples sets them
    // before it; both orders have to work.
    reader.SetOutputTable(tables[channel], static_cast<int>(channel));
  }
  // The sample as it stands after the gamma step, still 16 bits wide. At output depth 16 that step
  // does not run and the stored value passes unchanged.
  auto stepped = [&](uint32_t x, uint32_t y, uint32_t channel) {
    return c.depth == 8 ? CurvedSample(expected.At(x, y, channel), static_cast<int>(channel))
                        : uint32_t{expected.At(x, y, channel)};
  };
  for (uint32_t y = 0; y < expected.height; ++y) {
    for (uint32_t channel = 0; channel < channels; ++channel) {
      const std::vector<uint16_t> line = ReadLine(&reader, y + 1, static_cast<int>(channel), c.depth);
      ASSERT_EQ(line.size(), expected.width);
      for (uint32_t x = 0; x < expected.width; ++x) {
        // The mean is taken after the gamma step. The curves are not linear and differ by channel,
        // so averaging the stored samples first would give other values.
        const uint32_t value = c.greyOutput ? (stepped(x, y, 0) + stepped(x, y, 1) + stepped(x, y, 2) + 1) / 3
                                            : stepped(x, y, channel);
        uint32_t want = c.depth == 16 ? value : value >> 8;
        // An output table replaces the plain shift and is not applied on top of it. At depth 8 a
        // value of 24416 in channel 0 delivers 24416 >> 8 = 95 without tables, and entry 6104,
        // which is 42728 % 253 = 224, with them.
        if (c.tables) want = c.depth == 16 ? tables[channel][value >> 2] * 256u : tables[channel][value >> 2];
        ASSERT_EQ(line[x], want) << "x " << x << " line " << y + 1 << " channel " << channel;
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TiffStoredWords,
    ::testing::Values(StoredWordCase{"grey16_le", 8, true, false}, StoredWordCase{"grey16_be", 8, true, false},
                      StoredWordCase{"grey16_be", 8, false, false}, StoredWordCase{"grey16_be", 16, true, false},
                      StoredWordCase{"rgb16_le", 8, true, false}, StoredWordCase{"rgb16_le", 16, false, false},
                      StoredWordCase{"rgb16_le", 8, true, true}, StoredWordCase{"zir48_be", 8, true, false},
                      StoredWordCase{"zir48_be", 8, false, true}, StoredWordCase{"zir48_be", 16, true, true},
                      StoredWordCase{"tiled_rgb16_be", 8, true, false}),
    [](const ::testing::TestParamInfo<StoredWordCase>& info) {
      const StoredWordCase& c = info.param;
      // Builds names such as rgb16_le_depth8_tables_grey. All four fields go in, because several
      // cases share a fixture and GoogleTest rejects duplicate names.
      return std::string(c.name) + "_depth" + std::to_string(c.depth) + (c.tables ? "_tables" : "") +
             (c.greyOutput ? "_grey" : "");
    });

// Output tables changed while the file stays open (a correction changed
// between two previews) reach the very next line read.
TEST(TiffReader, OutputTablesReplacedBetweenReadsTakeEffect) {
  const ExpectedImage expected = LoadExpected("rgb16_le");
  ASSERT_GT(expected.width, 0u) << "fixture missing";
  CurvedGammaTiff reader("rgb16_le");
  ASSERT_EQ(reader.ReadHeader(nullptr), 0);
  reader.SetOutputDepth(8);
  ASSERT_EQ(reader.StartReading(200), 0);
  // The second round changes the table with no new StartReading and reads the same line again. A
  // reader that kept a combined table from the first round would still deliver the values for
  // factor 7.
  for (uint32_t factor : {7u, 11u}) {
    std::vector<uint8_t> table(16384);
    for (uint32_t i = 0; i < 16384; ++i) table[i] = static_cast<uint8_t>((i * factor) % 253);
    reader.SetOutputTable(table, 1);
    const std::vector<uint16_t> line = ReadLine(&reader, 1, 1, 8);
    ASSERT_EQ(line.size(), expected.width);
    for (uint32_t x = 0; x < expected.width; ++x)
      ASSERT_EQ(line[x], table[CurvedSample(expected.At(x, 0, 1), 1) >> 2]) << "factor " << factor << " x " << x;
  }
}

TEST(TiffReader, LoopingDirectoryChainEnds) {
  auto reader = OpenTiff("ifd_loop");
  ImageFileInfo info;
  // The directories of this file link back to one another, so the search must stop by itself; a
  // reader that followed the links blindly would hang here and not fail.
  EXPECT_EQ(reader->ReadHeader(&info), 0) << "no IFD matches: the first one is taken";
  EXPECT_EQ(info.width, 6u);
}

}  // namespace

TEST(TiffReader, OpenDialogPreviewDrawsThroughTheInstalledReaders) {
  const ExpectedImage expected = LoadExpected("grey8_le");
  InstallReaderThumbnailSource();
  FileThumbnailSource* source = InstalledFileThumbnailSource();
  ASSERT_NE(source, nullptr);
  int32_t width = 0, height = 0;
  ASSERT_TRUE(source->Open("grey8_le.tif", 100, &width, &height));
  EXPECT_EQ(width, static_cast<int32_t>(expected.width));
  EXPECT_EQ(height, static_cast<int32_t>(expected.height));
  // Two rows of two 4-byte pixels, hence the 8 bytes per row passed to Draw. The other drawing
  // tests use 3-byte pixels, so this covers the wider layout.
  std::vector<uint8_t> bits(4 * 2 * 2, 0);
  EXPECT_TRUE(source->Draw(bits.data(), 2, 2, 8, 4));
  source->Close();
  EXPECT_EQ(bits[0], expected.At(0, 0, 0));
  // The second pixel of the second row, taken from the middle of the source. Checking byte 0 is
  // enough to compare with the grey sample, as a grey file repeats its one channel.
  EXPECT_EQ(bits[8 + 4], expected.At(expected.width / 2, expected.height / 2, 0));

  EXPECT_FALSE(source->Open("no_such_file.tif", 100, &width, &height));
  // Close must be accepted after a failed Open as well, when there is no file to let go.
  source->Close();
}

// A file whose header the preview cannot read is let go at once: the open
// dialog, still showing, must not keep the user from renaming or deleting
// it (on Windows a file held open cannot be removed).
TEST(TiffReader, APreviewThatCannotReadTheHeaderLetsTheFileGo) {
  const char* path = "preview_header_beyond_end.tif";
  {
    // A little-endian TIFF whose first directory lies past the end of the file.
    const char bytes[] = {'I', 'I', 42, 0, 0x00, 0x10, 0, 0};
    // Bytes 4 to 7 hold the directory offset 0x1000 = 4096, far beyond the 8 bytes of the file.
    // The stream is a temporary, so it is closed at the end of this statement and does not hold
    // the file itself.
    std::ofstream(path, std::ios::binary).write(bytes, sizeof bytes);
  }
  InstallReaderThumbnailSource();
  FileThumbnailSource* source = InstalledFileThumbnailSource();
  ASSERT_NE(source, nullptr);
  int32_t width = 0, height = 0;
  ASSERT_FALSE(source->Open(path, 100, &width, &height));
  // The removal has to come before Close, since Close would release the file and hide a handle
  // kept by Open. On POSIX systems an open file can be removed too, so the check has force only on
  // Windows.
  EXPECT_EQ(std::remove(path), 0) << "the failed preview still holds the file";
  source->Close();
  // Cleans up when the removal above failed; otherwise the file is already gone and the result
  // does not matter.
  std::remove(path);
}
