// The PCX reader on its fixtures and spoiled headers, and the writer's coding.
#include "codec_cases.h"

using namespace codec_tests;

namespace {

// The writer without a resolution: the format's 96 dpi.
int WritePcx(ImageStream sink, const void* pixels, int width, int height, int bits, const PaletteEntry* palette) {
  return WritePcxFile(sink, pixels, width, height, bits, palette, nullptr);
}

// The fixture names and their expected pixels come from the case list for "pcx", so a new fixture
// needs no new code here.
TEST(PcxReader, FixturesReadAsImageMagickOrTheFormatDecodesThem) { RunFixtureCases("pcx", ReadPcxFile); }

TEST(PcxReader, SpoiledHeadersAreReadOrRefusedSafely) {
  // 128 is the length of the PCX header; the coded rows begin at that offset, as the writer test
  // below checks.
  SweepHeaderBytes("im_p8.pcx", 128, ReadPcxFile);
  SweepHeaderBytes("gen_p4planes.pcx", 128, ReadPcxFile);
}

// The 8-bit result's palette, not only the entries its pixels use: below 8
// bits the header's colours, then copies of entry 0 to the end of the table.
TEST(PcxReader, PalettesBelow8BitsRepeatEntry0PastTheHeaderColours) {
  // Covers 2, 4 and 16 header colours, the 16 both as packed pixels and as four planes, since the
  // table must come out alike for both layouts.
  const struct {
    const char* file;
    int colours;
  } cases[] = {{"gen_p1.pcx", 2}, {"gen_p2.pcx", 4}, {"gen_p4.pcx", 16}, {"gen_p4planes.pcx", 16}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const Decoded d = ReadFile(ReadPcxFile, c.file, 8);
    ASSERT_TRUE(d.ok) << d.error;
    for (int i = 0; i < 256; ++i) {
      // The generator's header colours: red k * 16, green 255 - k * 16, blue k * 40.
      const int k = i < c.colours ? i : 0;
      EXPECT_EQ(d.palette[i].red, k * 16) << "entry " << i;
      EXPECT_EQ(d.palette[i].green, 255 - k * 16) << "entry " << i;
      // Blue passes one byte from k = 7 on: 7 * 40 = 280 is stored as 24. Red and green stay in
      // range up to k = 15, at 240 and 15.
      EXPECT_EQ(d.palette[i].blue, k * 40 % 256) << "entry " << i;
    }
  }
}

TEST(PcxReader, AStopReports14) {
  WithStopAtRow(3, [] {
    const Decoded d = ReadFile(ReadPcxFile, "im_p24.pcx", 24);
    EXPECT_FALSE(d.ok);
    EXPECT_EQ(d.error, 14);
  });
}

TEST(PcxWriter, RunsOf63AndCountLookingBytesAreCoded) {
  PaletteEntry palette[256];
  TestPalette(palette);
  // One row of 100 equal bytes, one with a single 0xC5 among others.
  Bytes indexes(200, 7);
  // Index 150 is column 50 of the second row, which leaves 50 sevens before it and 49 after it.
  indexes[150] = 0xC5;
  WriteFile(WritePcx, "written_runs.pcx", indexes, 100, 2, 8, palette);
  const Bytes file = FileBytes("written_runs.pcx");
  // 128 bytes of header and 769 of palette (a marker byte and 256 * 3 colours) are the least the
  // file can hold besides its rows. The test stops here on a shorter file, before the fixed
  // offsets below are read.
  ASSERT_GT(file.size(), 128u + 769u);
  EXPECT_EQ(file[0], 10);
  EXPECT_EQ(file[1], 5);
  EXPECT_EQ(file[3], 8);
  // Two-byte header fields are little-endian; 96 is what the null resolution in WritePcx gives.
  EXPECT_EQ(file[12] | file[13] << 8, 96);
  EXPECT_EQ(file[14] | file[15] << 8, 96);
  EXPECT_EQ(file[65], 1);
  EXPECT_EQ(file[66] | file[67] << 8, 100);
  // A count byte is 0xC0 plus a run of at most 63, so 100 sevens take two runs: 0xFF is 63 and
  // 0xE5 is 37.
  const Bytes row1 = {0xFF, 7, 0xE5, 7};
  EXPECT_EQ(Bytes(file.begin() + 128, file.begin() + 132), row1);
  // 0xC5 has both top bits set and would be read as a count, so it needs a run of 1 (0xC1) in
  // front. The row adds up as 50 + 1 + 49 = 100.
  const Bytes row2 = {0xF2, 7, 0xC1, 0xC5, 0xF1, 7};
  EXPECT_EQ(Bytes(file.begin() + 132, file.begin() + 138), row2);
  // The rows took 4 + 6 bytes, so the palette's marker stands at 128 + 10 = 138, with nothing
  // between it and the last run.
  ASSERT_EQ(file.size(), 138u + 769u);
  EXPECT_EQ(file[138], 12);
  EXPECT_EQ(file[139], palette[0].red);
  const Decoded d = ReadFile(ReadPcxFile, "written_runs.pcx", 8);
  ASSERT_TRUE(d.ok);
  EXPECT_EQ(d.pixels, indexes);
}

TEST(PcxWriter, ThreePlanesAndOddWidthsComeBack) {
  for (int width : {1, 2, 3, 5, 33}) {
    const int height = 4;
    const std::string path = "written_rgb_" + std::to_string(width) + ".pcx";
    const Bytes rgb = TestRgb(width, height);
    WriteFile(WritePcx, path, rgb, width, height, 24, nullptr);
    const Bytes file = FileBytes(path);
    EXPECT_EQ(file[65], 3);
    // Rounds up to an even number: width 5 gives 6 bytes for each plane's line and 33 gives 34,
    // while 2 stays 2. The reader must drop the pad byte again for the pixels to match.
    EXPECT_EQ(file[66] | file[67] << 8, (width + 1) & ~1) << "even bytes per line";
    const Decoded d = ReadFile(ReadPcxFile, path, 24);
    ASSERT_TRUE(d.ok);
    EXPECT_EQ(d.pixels, rgb);
  }
  PaletteEntry palette[256];
  TestPalette(palette);
  WriteFile(WritePcx, "written_indexed_odd.pcx", TestIndexes(9, 4), 9, 4, 8, palette);
}

TEST(PcxWriter, AGivenResolutionIsWrittenInDotsPerInch) {
  const Bytes rgb(3 * 4 * 2, 9);
  // The axes differ so that a swap would show, and 300 needs both bytes of its field.
  const ImageResolution dpi = {300, 150, 0};
  ImageStream sink = OpenFileSink("resolution_given.pcx");
  ASSERT_NE(WritePcxFile(sink, rgb.data(), 4, 2, 24, nullptr, &dpi), 0);
  CloseFileSink(sink);
  const Bytes file = FileBytes("resolution_given.pcx");
  EXPECT_EQ(file[12] | file[13] << 8, 300);
  EXPECT_EQ(file[14] | file[15] << 8, 150);
}

}  // namespace
