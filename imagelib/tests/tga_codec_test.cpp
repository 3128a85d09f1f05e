// The TGA reader on its fixtures and spoiled headers, and the writer's files.
#include "codec_cases.h"

using namespace codec_tests;

namespace {

TEST(TgaReader, FixturesReadAsImageMagickOrTheFormatDecodesThem) { RunFixtureCases("tga", ReadTgaFile); }

TEST(TgaReader, SpoiledHeadersAreReadOrRefusedSafely) {
  SweepHeaderBytes("im_t10.tga", 18, ReadTgaFile);
  SweepHeaderBytes("im_t1.tga", 18, ReadTgaFile);
}

// 16-bit grey pixels are a grey byte and an alpha byte: the image is the grey
// bytes, whatever the alpha, raw (type 3) and run-length packed (type 11).
TEST(TgaReader, SixteenBitGreyReadsItsGreyBytes) {
  const Bytes grey = {0x00, 0x37, 0x80, 0xC9, 0xFF, 0x12};  // 3 x 2 pixels, top row first
  const Bytes alpha = {0xFF, 0x00, 0x80, 0x7F, 0x01, 0xFF};
  auto header = [](uint8_t type) {
    return Bytes{0, 0, type, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3, 0, 2, 0, 16, 0x20};
  };
  Bytes raw = header(3);
  for (size_t i = 0; i < grey.size(); ++i) raw.insert(raw.end(), {grey[i], alpha[i]});
  // A repeat packet of the first pixel's value over two pixels, then a raw packet of four.
  Bytes packed = header(11);
  const Bytes runs = {0x81, 0x00, 0xFF, 0x03, 0x80, 0x80, 0xC9, 0x7F, 0xFF, 0x01, 0x12, 0xFF};
  packed.insert(packed.end(), runs.begin(), runs.end());
  const Bytes repeated = {0x00, 0x00, 0x80, 0xC9, 0xFF, 0x12};
  const struct {
    const char* file;
    const Bytes& bytes;
    const Bytes& greys;
  } cases[] = {{"grey16_type3.tga", raw, grey}, {"grey16_type11.tga", packed, repeated}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    PutFile(c.file, c.bytes);
    const Decoded d = ReadFile(ReadTgaFile, c.file, 24);
    ASSERT_TRUE(d.ok) << "error " << d.error;
    Bytes expected;
    for (uint8_t g : c.greys) expected.insert(expected.end(), {g, g, g});
    ExpectSamePixels(d.pixels, expected);
  }
}

// The descriptor's bits 4 (right to left) and 5 (top to bottom) place the
// stored pixels: six colours stored in this order read back where each
// origin puts them, as true colour and as indexes into a map.
TEST(TgaReader, EachOfTheFourOriginsPlacesItsPixels) {
  const Bytes colours = {255, 0, 0, 0, 255, 0, 0, 0, 255, 10, 20, 30, 40, 50, 60, 70, 80, 90};  // stored order
  const struct {
    uint8_t descriptor;
    int order[6];  // the stored pixel at each place of the image, top row first
  } cases[] = {{0x20, {0, 1, 2, 3, 4, 5}},
               {0x30, {2, 1, 0, 5, 4, 3}},
               {0x00, {3, 4, 5, 0, 1, 2}},
               {0x10, {5, 4, 3, 2, 1, 0}}};
  for (const auto& c : cases) {
    SCOPED_TRACE("descriptor " + std::to_string(c.descriptor));
    Bytes rgb_file = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3, 0, 2, 0, 24, c.descriptor};
    // A map of the six colours, and the indexes 0 to 5 as pixels.
    Bytes mapped_file = {0, 1, 1, 0, 0, 6, 0, 24, 0, 0, 0, 0, 3, 0, 2, 0, 8, c.descriptor};
    for (int i = 0; i < 6; ++i) {
      const uint8_t* colour = colours.data() + 3 * i;
      for (Bytes* file : {&rgb_file, &mapped_file}) file->insert(file->end(), {colour[2], colour[1], colour[0]});
    }
    for (uint8_t i = 0; i < 6; ++i) mapped_file.push_back(i);
    Bytes expected_rgb, expected_indexes;
    for (int place : c.order) {
      expected_rgb.insert(expected_rgb.end(), colours.begin() + 3 * place, colours.begin() + 3 * place + 3);
      expected_indexes.push_back(static_cast<uint8_t>(place));
    }
    const std::string rgb_path = "origin_rgb.tga", mapped_path = "origin_mapped.tga";
    PutFile(rgb_path, rgb_file);
    PutFile(mapped_path, mapped_file);
    const Decoded rgb = ReadFile(ReadTgaFile, rgb_path, 24);
    ASSERT_TRUE(rgb.ok) << "error " << rgb.error;
    ExpectSamePixels(rgb.pixels, expected_rgb);
    const Decoded mapped = ReadFile(ReadTgaFile, mapped_path, 8);
    ASSERT_TRUE(mapped.ok) << "error " << mapped.error;
    ExpectSamePixels(mapped.pixels, expected_indexes);
  }
}

TEST(TgaReader, AStopFreesTheBufferAndReports14) {
  WithStopAtRow(5, [] {
    const Decoded d = ReadFile(ReadTgaFile, "im_t2_bottom.tga", 24);
    EXPECT_FALSE(d.ok);
    EXPECT_EQ(d.error, 14);
  });
}

TEST(TgaWriter, TrueColourIsType2TopToBottomAtEveryWidth) {
  for (int width : {1, 2, 3, 4, 5, 33}) {
    const int height = 3;
    const std::string path = "written_rgb_" + std::to_string(width) + ".tga";
    const Bytes rgb = TestRgb(width, height);
    WriteFile(WriteTgaFile, path, rgb, width, height, 24, nullptr);
    const Bytes file = FileBytes(path);
    ASSERT_EQ(file.size(), 18u + 3u * width * height);
    EXPECT_EQ(file[1], 0);
    EXPECT_EQ(file[2], 2);
    EXPECT_EQ(file[16], 24);
    EXPECT_EQ(file[17], 0x20);
    EXPECT_EQ(file[18], rgb[2]) << "blue first";
    const Decoded d = ReadFile(ReadTgaFile, path, 24);
    ASSERT_TRUE(d.ok);
    EXPECT_EQ(d.pixels, rgb);
  }
}

TEST(TgaWriter, EightBitsCarryAMapOf256Entries) {
  PaletteEntry palette[256];
  TestPalette(palette);
  const int width = 7, height = 5;
  const Bytes indexes = TestIndexes(width, height);
  WriteFile(WriteTgaFile, "written_indexed.tga", indexes, width, height, 8, palette);
  const Bytes file = FileBytes("written_indexed.tga");
  ASSERT_EQ(file.size(), 18u + 768u + width * height);
  EXPECT_EQ(file[1], 1);
  EXPECT_EQ(file[2], 1);
  EXPECT_EQ(file[5] | file[6] << 8, 256);
  EXPECT_EQ(file[7], 24);
  EXPECT_EQ(file[17], 0x28);
  const Decoded d = ReadFile(ReadTgaFile, "written_indexed.tga", 8);
  ASSERT_TRUE(d.ok);
  EXPECT_EQ(d.pixels, indexes);
  for (int i = 0; i < 256; ++i)
    EXPECT_TRUE(d.palette[i].red == palette[i].red && d.palette[i].green == palette[i].green &&
                d.palette[i].blue == palette[i].blue) << i;
}

TEST(TgaWriter, RefusesWhatTheFormatCannotHold) {
  const Bytes rgb = TestRgb(2, 2);
  ImageStream sink = OpenFileSink("written_refused.tga");
  EXPECT_EQ(WriteTgaFile(sink, rgb.data(), 0, 2, 24, nullptr), 0);
  EXPECT_EQ(GetLastImageError(), 5);
  EXPECT_EQ(WriteTgaFile(sink, rgb.data(), 2, 2, 8, nullptr), 0);
  EXPECT_EQ(GetLastImageError(), 5);
  EXPECT_EQ(WriteTgaFile(sink, rgb.data(), 2, 2, 16, nullptr), 0);
  EXPECT_EQ(GetLastImageError(), 5);
  CloseFileSink(sink);
}

}  // namespace
