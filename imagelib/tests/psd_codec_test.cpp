// The PSD reader on its fixtures and spoiled headers, and the writer's files.
#include "codec_cases.h"

using namespace codec_tests;

namespace {

TEST(PsdReader, FixturesReadAsImageMagickOrTheFormatDecodesThem) { RunFixtureCases("psd", ReadPsdFile); }

TEST(PsdReader, SpoiledHeadersAreReadOrRefusedSafely) {
  SweepHeaderBytes("im_rgb_rle.psd", 40, ReadPsdFile);
  SweepHeaderBytes("gen_packbits_128.psd", 60, ReadPsdFile);
}

TEST(PsdReader, AStopReports14AndAnEightBitReadNeedsAPalette) {
  WithStopAtRow(20, [] {
    const Decoded d = ReadFile(ReadPsdFile, "im_rgb_raw.psd", 24);
    EXPECT_FALSE(d.ok);
    EXPECT_EQ(d.error, 14);
  });
  ImageStream stream = OpenFileSource("im_grey.psd");
  int width = 0, height = 0;
  // The file opens normally and the null last argument is the missing palette, so an 8-bit read
  // returns null and leaves error 5.
  EXPECT_EQ(ReadPsdFile(stream, &width, &height, 8, nullptr), nullptr);
  EXPECT_EQ(GetLastImageError(), 5);
  CloseFileSource(stream);
}

// The planes are read one after the other: an RGB read reports each row of
// each plane, by its index from 0, out of all three planes' rows.
TEST(PsdReader, ProgressCountsEveryPlanesRowsFromRowZero) {
  Decoded d;
  const ProgressReports reports = ReportsOf([&] { d = ReadFile(ReadPsdFile, "im_rgb_raw.psd", 24); });
  ASSERT_TRUE(d.ok) << d.error;
  ProgressReports wanted;
  // The index runs on across the planes and never restarts: with a height of 10, the first row of
  // the second plane is reported as {10, 30}.
  for (int row = 0; row < 3 * d.height; ++row) wanted.push_back({row, 3 * d.height});
  EXPECT_EQ(reports, wanted);
}

TEST(PsdWriter, RgbIsRawPlanesBehindEmptySections) {
  for (int width : {1, 4, 33}) {
    const int height = 3;
    const std::string path = "written_rgb_" + std::to_string(width) + ".psd";
    const Bytes rgb = TestRgb(width, height);
    WriteFile(WritePsdFile, path, rgb, width, height, 24, nullptr);
    const Bytes file = FileBytes(path);
    // A 26-byte header, three empty section lengths of 4 bytes and a 2-byte compression word put
    // the pixels at offset 40. Rows have no padding, so width 33 gives 40 + 297 = 337 bytes.
    ASSERT_EQ(file.size(), 26u + 4 + 4 + 4 + 2 + 3u * width * height);
    EXPECT_EQ(Bytes(file.begin(), file.begin() + 4), (Bytes{'8', 'B', 'P', 'S'}));
    // Header numbers are big-endian, so bytes 13 and 25 are the low halves of the 16-bit fields at
    // 12 and 24.
    EXPECT_EQ(file[13], 3) << "channels";
    EXPECT_EQ(file[25], 3) << "mode";
    EXPECT_EQ(file[40], rgb[0]) << "the red plane first";
    // The green plane starts after width * height reds, at offset 52 for width 4, and opens with
    // the first pixel's green.
    EXPECT_EQ(file[40 + width * height], rgb[1]);
    const Decoded d = ReadFile(ReadPsdFile, path, 24);
    ASSERT_TRUE(d.ok);
    EXPECT_EQ(d.pixels, rgb);
  }
}

TEST(PsdWriter, IndexedCarriesRedsGreensAndBlues) {
  PaletteEntry palette[256];
  TestPalette(palette);
  const int width = 5, height = 4;
  const Bytes indexes = TestIndexes(width, height);
  WriteFile(WritePsdFile, "written_indexed.psd", indexes, width, height, 8, palette);
  const Bytes file = FileBytes("written_indexed.psd");
  ASSERT_EQ(file.size(), 26u + 4 + 768 + 4 + 4 + 2 + width * height);
  EXPECT_EQ(file[25], 2) << "mode";
  // The section length is a big-endian 32-bit number at offset 26. 768 is 0x300, so the byte at 28
  // holds 3.
  EXPECT_EQ(file[26 + 2], 3) << "768 bytes of colour data";
  // The palette is stored by component, not by entry: the parts of entry 10 lie 256 bytes apart,
  // at offsets 40, 296 and 552.
  EXPECT_EQ(file[30 + 10], palette[10].red);
  EXPECT_EQ(file[30 + 256 + 10], palette[10].green);
  EXPECT_EQ(file[30 + 512 + 10], palette[10].blue);
  const Decoded d = ReadFile(ReadPsdFile, "written_indexed.psd", 8);
  ASSERT_TRUE(d.ok);
  EXPECT_EQ(d.pixels, indexes);
}

}  // namespace
