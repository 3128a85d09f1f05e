// The PNG reader on its fixtures and damaged files, the header information
// and kept texts, and the writer's files (their chunks are checked by
// check_written_tags.py, their pixels by ImageMagick).
#include <cstdlib>
#include <utility>
#include <vector>

#include "codec_cases.h"

using namespace codec_tests;

namespace {

// The outcome of one ReadPng call. On a failed read pixels stays empty and ok false, and error
// holds the reader's code; the palette has no value of its own until ReadPng fills it.
struct PngRead {
  Bytes pixels;
  PaletteEntry palette[256];
  int width = 0, height = 0, error = 0;
  bool ok = false;
};

// Opens the file, runs the reader and copies what it returns, so that a test owns plain vectors
// and has nothing to free. A file that cannot be opened is reported as a test failure and comes
// back with ok false and error 0.
PngRead ReadPng(const std::string& path, int bits) {
  PngRead r;
  // A fill that shows which entries the reader left alone: a test that expects black there fails
  // if they were not written.
  for (PaletteEntry& e : r.palette) e = PaletteEntry{0xEE, 0xEE, 0xEE, 0};
  ImageStream stream = OpenFileSource(path.c_str());
  if (!stream) {
    ADD_FAILURE() << "cannot open " << path;
    return r;
  }
  void* pixels = ReadPngFile(stream, &r.width, &r.height, bits, r.palette);
  // The code is taken before the stream is closed, so that it is the reader's own and not that of
  // a later call.
  r.error = GetLastImageError();
  CloseFileSource(stream);
  if (pixels) {
    const auto* p = static_cast<const uint8_t*>(pixels);
    // The rows are packed without padding: 33 x 17 pixels at 24 bits are 33 * 17 * 3 = 1683 bytes.
    // The casts keep the product out of int.
    r.pixels.assign(p, p + static_cast<size_t>(r.width) * r.height * (bits / 8));
    // The pixel block passes to the caller, who must release it with the library's own function;
    // the copy above has to come first.
    imagelib::GlobalBlockFree(pixels);
    r.ok = true;
  }
  return r;
}

// Turns index pixels into RGB triples, so that 8-bit results can be compared by colour.
Bytes ThroughPalette(const PngRead& r) {
  Bytes rgb;
  for (uint8_t index : r.pixels) rgb.insert(rgb.end(), {r.palette[index].red, r.palette[index].green, r.palette[index].blue});
  return rgb;
}

// Compares byte by byte and reports only the first difference beyond the tolerance, which keeps a
// wrong image from flooding the log. A size mismatch ends this function only; the calling test
// goes on to its next case.
void ExpectNearPixels(const Bytes& found, const Bytes& expected, int tolerance) {
  ASSERT_EQ(found.size(), expected.size());
  for (size_t i = 0; i < found.size(); ++i)
    if (std::abs(found[i] - expected[i]) > tolerance) {
      ADD_FAILURE() << "first difference at byte " << i << ": " << int(found[i]) << " instead of "
                    << int(expected[i]);
      return;
    }
}

TEST(PngReader, FixturesReadAsImageMagickDecodesThem) {
  // Each line is either "file bits width height expected tolerance" or "file bits error code",
  // with the expected pixels in a file of their own.
  std::ifstream list("png_cases.txt");
  ASSERT_TRUE(list) << "no case list: the fixture step did not run";
  int cases = 0;
  for (std::string line; std::getline(list, line);) {
    if (line.empty()) continue;
    ++cases;
    SCOPED_TRACE(line);
    std::istringstream fields(line);
    // The third field is read as text because it holds either a width or the word "error"; only
    // after that check is it turned into a number.
    std::string file, width;
    int bits = 0;
    fields >> file >> bits >> width;
    const PngRead r = ReadPng(file, bits);
    if (width == "error") {
      int code = 0;
      fields >> code;
      EXPECT_FALSE(r.ok);
      EXPECT_EQ(r.error, code);
      continue;
    }
    int height = 0, tolerance = 0;
    std::string expected;
    fields >> height >> expected >> tolerance;
    if (!r.ok) {
      ADD_FAILURE() << "error " << r.error;
      continue;
    }
    EXPECT_EQ(r.width, std::stoi(width));
    EXPECT_EQ(r.height, height);
    // At 8 bits the colours behind the indexes are compared, so the reader is free to order its
    // palette differently from the reference.
    ExpectNearPixels(bits == 8 ? ThroughPalette(r) : r.pixels, FileBytes(expected), tolerance);
  }
  // An empty list would pass the loop without testing anything.
  EXPECT_GT(cases, 0);
}

// The signature and the IHDR chunk take the first 8 + 25 = 33 bytes, so 64 reaches into the chunks
// that follow.
TEST(PngReader, SpoiledHeadersAreReadOrRefusedSafely) { SweepHeaderBytes("im_palette.png", 64, ReadPngFile); }

TEST(PngReader, FourBitGreyGivesIndexesAndASixteenEntryRamp) {
  const PngRead r = ReadPng("im_grey4.png", 8);
  ASSERT_TRUE(r.ok) << r.error;
  for (uint8_t index : r.pixels) ASSERT_LT(index, 16);
  for (int i = 0; i < 256; ++i) {
    // Sixteen greys spread over the full range: entry 1 is 17 and entry 15 is 15 * 17 = 255. From
    // entry 16 on black is expected, which also proves that the reader replaced the 0xEE fill of
    // ReadPng.
    const int grey = i < 16 ? i * 17 : 0;
    EXPECT_TRUE(r.palette[i].red == grey && r.palette[i].green == grey && r.palette[i].blue == grey) << i;
  }
}

TEST(PngReader, AStopFreesTheBufferAndReports14) {
  // A plain and an interlaced file, because an interlaced image passes over its rows several times
  // and the stop must end both kinds of read.
  for (const char* file : {"im_rgb8.png", "im_adam7.png"})
    WithStopAtRow(5, [&] {
      const PngRead r = ReadPng(file, 24);
      EXPECT_FALSE(r.ok);
      EXPECT_EQ(r.error, 14) << file;
    });
}

TEST(PngReader, ProgressCountsTheImagesRowsWhateverThePasses) {
  for (const char* file : {"im_rgb8.png", "im_adam7.png"}) {
    SCOPED_TRACE(file);
    PngRead r;
    // The read is run inside the recorder, and its result is assigned to the outer r because the
    // row count is needed for the expected list.
    const ProgressReports reports = ReportsOf([&] { r = ReadPng(file, 24); });
    ASSERT_TRUE(r.ok) << r.error;
    // Each value once, as it moves: row 1 of the image's rows up to the last.
    ProgressReports wanted;
    // For 17 rows this is {1, 17} to {17, 17}. A count per interlace pass would repeat values or
    // use a larger total and fail the comparison.
    for (int row = 1; row <= r.height; ++row) wanted.push_back({row, r.height});
    EXPECT_EQ(reports, wanted);
  }
}

TEST(PngInfo, GivesTheHeaderAndTheResolution) {
  struct Case {
    const char* file;
    int bit_depth, color_type, interlace;
    ImageResolution resolution;
  };
  // Colour types are the format's numbers: 0 grey, 2 RGB, 6 RGBA. Unit 1 in the pHYs case means
  // pixels per metre, and a file without that chunk must give three zeros.
  for (const Case& c : {Case{"im_grey4.png", 4, 0, 0, {0, 0, 0}}, Case{"im_adam7.png", 8, 2, 1, {0, 0, 0}},
                        Case{"im_phys.png", 8, 2, 0, {4000, 4000, 1}}, Case{"im_rgba.png", 8, 6, 0, {0, 0, 0}}}) {
    SCOPED_TRACE(c.file);
    ImageStream stream = OpenFileSource(c.file);
    int width = 0, height = 0, depth = 0, type = 0, interlace = 0;
    // Starts at -1 so that the zeros expected for a file without a resolution must have been
    // written by the call.
    ImageResolution resolution = {-1, -1, -1};
    ASSERT_EQ(GetPngFileInfo(stream, &width, &height, &depth, &type, &interlace, &resolution), 1)
        << GetLastImageError();
    CloseFileSource(stream);
    EXPECT_EQ(width, 33);
    EXPECT_EQ(height, 17);
    EXPECT_EQ(depth, c.bit_depth);
    EXPECT_EQ(type, c.color_type);
    EXPECT_EQ(interlace, c.interlace);
    EXPECT_EQ(resolution.x_density, c.resolution.x_density);
    EXPECT_EQ(resolution.y_density, c.resolution.y_density);
    EXPECT_EQ(resolution.unit, c.resolution.unit);
  }
}

struct Text {
  std::string keyword, text;
  int compressed;
};

// Fetches the texts the library kept from the last PNG it read, in their order. Its checks are
// EXPECT and not ASSERT because a fatal gtest assertion can only stand in a function returning
// void.
std::vector<Text> KeptTexts() {
  std::vector<Text> texts;
  for (int i = 0; i < CountPngTexts(); ++i) {
    char* keyword = nullptr;
    char* text = nullptr;
    int compressed = -1;
    EXPECT_EQ(GetPngText(i, &keyword, &text, &compressed), 1);
    // The strings are copied into the vector before the two blocks, which belong to the caller,
    // are freed below.
    texts.push_back({keyword, text, compressed});
    imagelib::GlobalBlockFree(keyword);
    imagelib::GlobalBlockFree(text);
  }
  return texts;
}

TEST(PngTexts, TheHeaderKeepsTheTextsBeforeTheImage) {
  ImageStream stream = OpenFileSource("gen_texts_front.png");
  int width, height, depth, type, interlace;
  // The resolution is an optional output: a null pointer is accepted and the other values are
  // still given.
  ASSERT_EQ(GetPngFileInfo(stream, &width, &height, &depth, &type, &interlace, nullptr), 1);
  CloseFileSource(stream);
  const std::vector<Text> texts = KeptTexts();
  ASSERT_EQ(texts.size(), 3u);
  EXPECT_EQ(texts[0].keyword, "Title");
  EXPECT_EQ(texts[0].text, "First text");
  EXPECT_EQ(texts[0].compressed, 0);
  EXPECT_EQ(texts[1].keyword, "Author");
  EXPECT_EQ(texts[2].keyword, "Comment");
  EXPECT_EQ(texts[2].compressed, 1);
  // Only the first 12 characters are compared, the length of "Packed text " with its closing
  // space.
  EXPECT_EQ(texts[2].text.substr(0, 12), "Packed text ");
  // The next header's texts replace them: a file without texts leaves none.
  stream = OpenFileSource("im_rgb8.png");
  ASSERT_EQ(GetPngFileInfo(stream, &width, &height, &depth, &type, &interlace, nullptr), 1);
  CloseFileSource(stream);
  EXPECT_EQ(CountPngTexts(), 0);
}

TEST(PngTexts, AFullReadKeepsTheTextsAfterTheImageToo) {
  // The texts are gathered by the read inside ReadPng and outlive its stream, so they can be
  // fetched after the file is closed.
  ASSERT_TRUE(ReadPng("im_texts.png", 24).ok);
  const std::vector<Text> texts = KeptTexts();
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0].keyword, "comment");
  EXPECT_EQ(texts[0].text, "A comment");
  EXPECT_EQ(texts[1].keyword, "label");
  // A file without texts leaves none kept.
  ASSERT_TRUE(ReadPng("im_rgb8.png", 24).ok);
  EXPECT_EQ(CountPngTexts(), 0);
}

// Writes through a file sink; answers the writer's result and code.
int WritePng(const std::string& path, const Bytes& pixels, int width, int height, int row_bytes, int bit_depth,
             int colors, const PaletteEntry* palette, int color_type, double gamma, int interlace,
             const ImageResolution* resolution, int* error) {
  ImageStream sink = OpenFileSink(path.c_str());
  EXPECT_NE(sink, nullptr);
  const int result = WritePngFile(sink, pixels.data(), width, height, row_bytes, bit_depth, colors, palette,
                                  color_type, gamma, interlace, resolution);
  *error = GetLastImageError();
  CloseFileSink(sink);
  return result;
}

TEST(PngWriter, RgbFilesCarryGammaResolutionAndInterlaceAsAsked) {
  const int width = 21, height = 13;
  const Bytes rgb = TestRgb(width, height);
  // In pixels per metre, about 96 and 72 dots per inch.
  const ImageResolution resolution = {3780, 2835, 1};  // unequal: each axis is its own
  struct Case {
    const char* file;
    double gamma;
    int interlace;
    const ImageResolution* resolution;
    const char* checks;
  };
  // The chunk stores gamma times 100000, so 0.345 becomes 34500; gamma 0 leaves the chunk out. A
  // null resolution is written as 1,1 with unit 0, a plain aspect ratio.
  for (const Case& c : {Case{"written_rgb.png", 0, 0, nullptr, "gAMA=none pHYs=1,1,0 bKGD=none"},
                        Case{"written_gamma.png", 0.345, 0, &resolution, "gAMA=34500 pHYs=3780,2835,1"},
                        Case{"written_adam7.png", 0.345, 1, nullptr, "gAMA=34500 pHYs=1,1,0"}}) {
    SCOPED_TRACE(c.file);
    int error = -1;
    ASSERT_NE(WritePng(c.file, rgb, width, height, width * 3, 8, 0, nullptr, 2, c.gamma, c.interlace, c.resolution,
                       &error), 0) << error;
    EXPECT_EQ(error, 0);
    // The checks string names the chunks the finished file must hold; it is passed on with the
    // pixels for the checks made outside this program.
    NoteWritten(c.file, rgb, width, height, c.checks);
    // gAMA 0.345 against the screen gamma 2.9 makes no correction: the pixels come back.
    const PngRead back = ReadPng(c.file, 24);
    ASSERT_TRUE(back.ok) << back.error;
    EXPECT_EQ(back.pixels, rgb);
  }
}

TEST(PngWriter, PaletteGreyAndAlphaFiles) {
  PaletteEntry palette[256];
  TestPalette(palette);
  const int width = 19, height = 7;
  const Bytes indexes = TestIndexes(width, height);
  int error = -1;
  // Colour type 3 takes one index byte per pixel, so a row is as long as the width, and the 256
  // colours come from the palette.
  ASSERT_NE(WritePng("written_palette.png", indexes, width, height, width, 8, 256, palette, 3, 0, 0, nullptr, &error),
            0) << error;
  Bytes rgb;
  // The reference for the written file is in RGB, so the indexes are resolved through the same
  // palette that was handed to the writer.
  for (uint8_t index : indexes) rgb.insert(rgb.end(), {palette[index].red, palette[index].green, palette[index].blue});
  NoteWritten("written_palette.png", rgb, width, height, "gAMA=none bKGD=none");
  const PngRead back = ReadPng("written_palette.png", 8);
  ASSERT_TRUE(back.ok) << back.error;
  EXPECT_EQ(back.pixels, indexes);
  EXPECT_EQ(ThroughPalette(back), rgb);

  // Grey from the index bytes; RGBA with half the pixels half transparent.
  ASSERT_NE(WritePng("written_grey.png", indexes, width, height, width, 8, 0, nullptr, 0, 0, 0, nullptr, &error), 0);
  Bytes grey;
  // Each index byte is taken as a grey level and repeated for the three channels of the reference:
  // 7 becomes 7, 7, 7.
  for (uint8_t v : indexes) grey.insert(grey.end(), {v, v, v});
  NoteWritten("written_grey.png", grey, width, height, "bKGD=none");
  Bytes rgba;
  const Bytes colours = TestRgb(width, height);
  for (size_t p = 0; p < indexes.size(); ++p)
    rgba.insert(rgba.end(), {colours[3 * p], colours[3 * p + 1], colours[3 * p + 2], uint8_t(p % 2 ? 128 : 255)});
  ASSERT_NE(WritePng("written_rgba.png", rgba, width, height, width * 4, 8, 0, nullptr, 6, 0, 0, nullptr, &error), 0);
  // With alpha, the thread's background colour (black at start) goes along.
  NoteWritten("written_rgba.png", colours, width, height, "bKGD=000000000000");
  // Read at 32 bits, where the alpha comes back as a fourth byte, so the written bytes can be
  // compared as they are.
  const PngRead kept = ReadPng("written_rgba.png", 32);
  ASSERT_TRUE(kept.ok);
  EXPECT_EQ(kept.pixels, rgba);
}

TEST(PngWriter, RefusesWhatItCannotWrite) {
  const Bytes rgb = TestRgb(4, 4);
  struct Case {
    int row_bytes, bit_depth, colors, color_type, code;
  };
  // The image is 4 pixels wide, so an RGB row needs 4 * 3 = 12 bytes and 11 is one short. Code 5
  // stands for arguments that do not fit together, 16 for a header that cannot be written.
  for (const Case& c : {Case{12, 8, 16, 3, 5},   // colours without a palette
                        Case{11, 8, 0, 2, 5},    // rows shorter than the header says
                        Case{12, 8, 0, 5, 16},   // no such colour type
                        Case{12, 3, 0, 2, 16}})  // no such depth
  {
    // Starts at -1 so that the code compared below must have come from the call.
    int error = -1;
    EXPECT_EQ(WritePng("written_refused.png", rgb, 4, 4, c.row_bytes, c.bit_depth, c.colors, nullptr, c.color_type,
                       0, 0, nullptr, &error), 0);
    EXPECT_EQ(error, c.code) << c.row_bytes << ' ' << c.color_type;
  }
}

TEST(PngWriter, AFailedWriteIsNoSuccess) {
  // The temporary stream is closed at the end of this statement, so the file exists with its one
  // byte before it is opened as a source.
  std::ofstream("written_readonly.png") << "x";
  ImageStream source = OpenFileSource("written_readonly.png");
  const Bytes rgb = TestRgb(4, 4);
  // The arguments are all valid; the only trouble is the stream, which was opened for reading. The
  // failure must reach the caller as result 0 and a code.
  EXPECT_EQ(WritePngFile(source, rgb.data(), 4, 4, 12, 8, 0, nullptr, 2, 0, 0, nullptr), 0);
  EXPECT_EQ(GetLastImageError(), 16);
  CloseFileSource(source);
}

TEST(PngWriter, AStopEndsTheFileWith14) {
  // 40 rows, so that a stop at row 5 falls well before the end of the image.
  const Bytes rgb = TestRgb(8, 40);
  WithStopAtRow(5, [&] {
    int error = -1;
    EXPECT_EQ(WritePng("written_stopped.png", rgb, 8, 40, 24, 8, 0, nullptr, 2, 0, 0, nullptr, &error), 0);
    EXPECT_EQ(error, 14);
  });
}

}  // namespace
