// The image document: type codes, loading and saving by extension through
// every codec of the library, fitting and copying, the processing wrappers
// and the answers of an empty document. check_saved_files.py then looks into
// the files this test saved.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "imagelib/library_context.h"
#include "imagelib/platform.h"
#include "photoapp/document/image_types.h"
#include "photoapp/tests/document_fixture.h"

namespace {

#ifdef _WIN32
constexpr bool kMetafilesRender = true;
// Wine by default maps drive Z: to the root of the Unix file system, so this names the same device
// as the other branch.
const char* const kFullDevice = "Z:\\dev\\full";
#else
constexpr bool kMetafilesRender = false;
// Linux lets this device be opened and read, but each write to it fails as if the disk were full.
const char* const kFullDevice = "/dev/full";
#endif

// True only when the file can be opened for reading, so a file without read permission counts as
// absent.
bool FileExists(const std::string& path) { return std::ifstream(path).good(); }

// The little-endian number of `bytes` bytes at the offset of the file.
uint32_t HeaderNumber(const std::string& path, int offset, int bytes) {
  std::ifstream file(path, std::ios::binary);
  file.seekg(offset);
  uint32_t value = 0;
  // The lowest byte comes first: 23 2E 00 00 gives 0x2E23, which is 11811. Past the end of the
  // file get() returns -1, and the mask turns that into 0xFF, so a header that is too short yields
  // large numbers and not zeros.
  for (int i = 0; i < bytes; ++i) value |= static_cast<uint32_t>(file.get() & 0xFF) << (8 * i);
  return value;
}

// A binary PPM holds its rows from the top as R, G, B bytes without padding. The document keeps
// its pixels in the same layout, so they are written as they are.
void WritePpm(const ImageDocument& document, const std::string& path) {
  std::ofstream ppm(path, std::ios::binary);
  ppm << "P6\n" << document.GetWidth() << ' ' << document.GetHeight() << "\n255\n";
  const Bytes pixels = PixelsOf(document);
  ppm.write(reinterpret_cast<const char*>(pixels.data()), static_cast<std::streamsize>(pixels.size()));
}

TEST(ImageTypes, CodesFromExtensions) {
  // The match ignores case but covers the whole extension with its dot: "jpg", ".jp" and ".tiff2"
  // all give 0, the code for no known type.
  const struct {
    const char* extension;
    int type;
  } cases[] = {{".jpg", 1},  {".JPEG", 1}, {".jpeg", 1}, {".Jpg", 1},  {".png", 3},  {".bmp", 6},
               {".pcx", 9},  {".tif", 12}, {".TIFF", 12}, {".tga", 16}, {".wmf", 19}, {".psd", 20},
               {".emf", 23}, {".gif", 0},  {"", 0},       {"jpg", 0},   {".jp", 0},   {".tiff2", 0}};
  for (const auto& c : cases) EXPECT_EQ(ImageTypeFromExtension(c.extension), c.type) << c.extension;
  // The last dot counts, so the one in the folder name must not win, and the letter case of the
  // extension is kept.
  EXPECT_EQ(ExtensionOf("C:\\photos\\Urlaub.2020\\bild.Jpeg"), ".Jpeg");
  EXPECT_EQ(ExtensionOf("bild"), "");
}

TEST(ImageDocument, EmptyDocumentAnswersFiveAndStaysEmpty) {
  ImageDocument empty, other;
  FillPattern(other, 4, 3);
  PaletteEntry table[kPaletteEntries];
  // The lambdas only run in the loop below, after the pixels of `other` have been recorded. Where
  // `other` is the target and `empty` the source, the refusal must come before the target is
  // touched.
  const std::pair<const char*, std::function<int()>> operations[] = {
      {"CopyFrom empty", [&] { return other.CopyFrom(empty); }},
      {"SaveFile", [&] { return empty.SaveFile("empty.bmp", kImageTypeBmp, 90, false); }},
      {"FitInto", [&] { return empty.FitInto(10, 10); }},
      {"ResampleFrom empty", [&] { return other.ResampleFrom(2, 2, empty); }},
      {"SharpenFrom empty", [&] { return other.SharpenFrom(empty, 50); }},
      {"AdjustMidtones", [&] { return empty.AdjustMidtones(1.2); }},
      {"AutoLevels", [&] { return empty.AutoLevels(5, 5, 0); }},
      {"Denoise", [&] { return empty.Denoise(2); }},
      {"BlendFrom into empty", [&] { return empty.BlendFrom(other, 0, 0, 0.5); }},
      {"BlendFrom empty", [&] { return other.BlendFrom(empty, 0, 0, 0.5); }},
      {"ComputePalette", [&] { return empty.ComputePalette(table); }},
  };
  const Bytes before = PixelsOf(other);
  for (const auto& operation : operations) EXPECT_EQ(operation.second(), kImageBadArgument) << operation.first;
  EXPECT_FALSE(empty.HasPixels());
  EXPECT_FALSE(empty.HasPalette());
  EXPECT_EQ(PixelsOf(other), before);
  EXPECT_FALSE(FileExists("empty.bmp"));
  // A packed colour uses 24 bits and is never negative, so -1 cannot be mistaken for one.
  // SetPixelColor answers 0 when it wrote no pixel and 1 when it did.
  EXPECT_EQ(empty.GetPixelColor(0, 0), -1);
  EXPECT_EQ(empty.SetPixelColor(0, 0, 0x102030), 0);
}

TEST(ImageDocument, PixelColoursPackRedLowAndStayInsideTheImage) {
  ImageDocument document;
  ASSERT_EQ(document.AllocateImage(3, 2), kImageOk);
  // 3 * 2 pixels of 3 bytes make 18: a new image is black, and its rows of 9 bytes follow each
  // other without padding.
  EXPECT_EQ(PixelsOf(document), Bytes(18, 0));
  // The top byte 0x7F is dropped. The rest splits into R 0x56, G 0x34 and B 0x12, and as (2, 1) is
  // the last pixel of a 3 x 2 image, these are the last three bytes of the block.
  EXPECT_EQ(document.SetPixelColor(2, 1, 0x7F123456), 1);
  const Bytes pixels = PixelsOf(document);
  EXPECT_EQ(Bytes(pixels.end() - 3, pixels.end()), (Bytes{0x56, 0x34, 0x12}));
  EXPECT_EQ(document.GetPixelColor(2, 1), 0x123456);
  // One position just outside each edge; x = 3 and y = 2 equal the width and the height and are
  // already outside.
  for (auto [x, y] : {std::pair{-1, 0}, {3, 0}, {0, 2}, {0, -1}}) {
    EXPECT_EQ(document.GetPixelColor(x, y), -1) << x << "," << y;
    EXPECT_EQ(document.SetPixelColor(x, y, 0xFFFFFF), 0) << x << "," << y;
  }
}

TEST(ImageDocument, AllocateRefusesSizesThatAreNotPositive) {
  ImageDocument document;
  FillPattern(document, 5, 4);
  const Bytes before = PixelsOf(document);
  // The refusal has to come before the old block is given up, as the pixels held so far must still
  // be there afterwards.
  for (auto [w, h] : {std::pair{0, 10}, {10, 0}, {-3, 4}}) EXPECT_EQ(document.AllocateImage(w, h), kImageBadArgument);
  EXPECT_EQ(PixelsOf(document), before);
}

TEST(ImageDocument, FitIntoKeepsTheAspectRatioAndEnlargesSmallImages) {
  // The smaller of the two ratios sets the size. 400 x 300 in 200 x 200 has 0.5 and 0.67, so 0.5
  // gives 200 x 150; 50 x 50 in 120 x 80 has 2.4 and 1.6, so 1.6 gives 80 x 80. Ratios above 1
  // enlarge the image.
  const struct {
    int width, height, box_width, box_height, fitted_width, fitted_height;
  } cases[] = {{400, 300, 200, 200, 200, 150}, {100, 50, 200, 200, 200, 100}, {300, 400, 200, 200, 150, 200},
               {50, 50, 120, 80, 80, 80},     {640, 480, 320, 240, 320, 240}};
  for (const auto& c : cases) {
    ImageDocument document;
    FillPattern(document, c.width, c.height);
    EXPECT_EQ(document.FitInto(c.box_width, c.box_height), kImageOk);
    EXPECT_EQ(document.GetWidth(), c.fitted_width) << c.width << "x" << c.height;
    EXPECT_EQ(document.GetHeight(), c.fitted_height) << c.width << "x" << c.height;
    EXPECT_TRUE(document.DisplayPalette().HasPalette());
  }
}

TEST(ImageDocument, CopiesNeverSharePixels) {
  ImageDocument original, copy;
  FillPattern(original, 9, 7);
  ASSERT_EQ(copy.CopyFrom(original), kImageOk);
  EXPECT_NE(copy.GetPixels(), original.GetPixels());
  EXPECT_EQ(PixelsOf(copy), PixelsOf(original));
  // The palette analysis waits until the copy is shown.
  EXPECT_FALSE(copy.HasPalette());
  // Asking for the display palette is what builds it; HasPalette alone only looks.
  EXPECT_TRUE(copy.DisplayPalette().HasPalette());
  // FillPattern gives pixel (0, 0) the colour 0x280000, so white in the original could only have
  // come through a shared block.
  copy.SetPixelColor(0, 0, 0xFFFFFF);
  EXPECT_NE(original.GetPixelColor(0, 0), 0xFFFFFF);
}

// A document that already holds an image takes the copy (or the sharpened
// image) whole, whether its block is reused or replaced, and drops its palette.
TEST(ImageDocument, CopiesIntoAHeldImageTakeTheNewSizeAndPixels) {
  struct Case {
    int held_width, held_height;
  };
  // The original has 9 * 7 * 3 = 189 bytes. The held images cover the same size, the same byte
  // count with the sides swapped, a smaller block and a larger one. The swapped case catches a
  // copy that reuses the block but forgets to take over width and height.
  const Case cases[] = {{9, 7}, {7, 9}, {3, 2}, {20, 11}};
  ImageDocument original;
  FillPattern(original, 9, 7);
  ImageDocument sharpened;
  // The reference goes into an empty document, so no earlier image can have influenced it.
  ASSERT_EQ(sharpened.SharpenFrom(original, 40), kImageOk);
  for (const Case& c : cases) {
    ImageDocument copy, sharpened_copy;
    // Quadrants look nothing like the pattern, so bytes left over from the held image show in the
    // comparison.
    FillQuadrants(copy, c.held_width, c.held_height);
    FillQuadrants(sharpened_copy, c.held_width, c.held_height);
    // The palette has to exist before the copy; otherwise the check that it is gone would prove
    // nothing.
    copy.DisplayPalette();
    ASSERT_EQ(copy.CopyFrom(original), kImageOk);
    EXPECT_EQ(copy.GetWidth(), 9);
    EXPECT_EQ(copy.GetHeight(), 7);
    EXPECT_EQ(PixelsOf(copy), PixelsOf(original)) << c.held_width << "x" << c.held_height;
    EXPECT_FALSE(copy.HasPalette());
    ASSERT_EQ(sharpened_copy.SharpenFrom(original, 40), kImageOk);
    EXPECT_EQ(sharpened_copy.GetWidth(), 9);
    EXPECT_EQ(PixelsOf(sharpened_copy), PixelsOf(sharpened)) << c.held_width << "x" << c.held_height;
  }
}

// Each wrapper against the library function it passes its arguments to.
TEST(ImageDocument, ProcessingWrappersPassTheirArguments) {
  // Both documents go through the same chain, and each step starts from the result of the one
  // before. After a first mismatch the later ones say little, so look at the first failure.
  ImageDocument document, expected;
  FillPattern(document, 16, 12);
  expected.CopyFrom(document);
  // This pointer holds only while `expected` keeps its block. CopyFrom may replace the block,
  // which is why the blend further down asks for the pixels again.
  auto* pixels = expected.GetPixels();

  // The first two arguments are percentages of 255 taken off at the dark and the bright end: 5 %
  // is 12.75, cut to 12, and 10 % is 25.5, cut to 25, which leaves 230. The flag reaches the
  // library inverted, 0 as 1 and 1 as 0.
  EXPECT_EQ(document.AutoLevels(5, 10, 0), kImageOk);
  AdjustLevels(pixels, 16, 12, 12, 230, 1);
  EXPECT_EQ(PixelsOf(document), PixelsOf(expected)) << "AutoLevels flag 0";
  // 20 % of 255 is exactly 51, and 0 % leaves the bright end at 255.
  EXPECT_EQ(document.AutoLevels(20, 0, 1), kImageOk);
  AdjustLevels(pixels, 16, 12, 51, 255, 0);
  EXPECT_EQ(PixelsOf(document), PixelsOf(expected)) << "AutoLevels flag 1";

  EXPECT_EQ(document.AdjustMidtones(1.4), kImageOk);
  ApplyGamma(pixels, 16, 12, 1.4);
  EXPECT_EQ(PixelsOf(document), PixelsOf(expected)) << "AdjustMidtones";

  // The argument is the number of passes: 0 succeeds and changes nothing, 2 equals two calls of
  // the library function.
  EXPECT_EQ(document.Denoise(0), kImageOk);
  EXPECT_EQ(PixelsOf(document), PixelsOf(expected)) << "Denoise 0";
  EXPECT_EQ(document.Denoise(2), kImageOk);
  ReduceNoise(pixels, 16, 12);
  ReduceNoise(pixels, 16, 12);
  EXPECT_EQ(PixelsOf(document), PixelsOf(expected)) << "Denoise 2";

  ImageDocument sharpened_document;
  EXPECT_EQ(sharpened_document.SharpenFrom(document, 60), kImageOk);
  // The library sharpens from one buffer into another, so the source stays as it is and the result
  // needs 16 * 12 * 3 bytes of its own.
  Bytes sharpened(16 * 12 * 3);
  SharpenImage(pixels, 16, 12, sharpened.data(), 60);
  EXPECT_EQ(PixelsOf(sharpened_document), sharpened) << "SharpenFrom";

  ImageDocument patch;
  FillQuadrants(patch, 6, 4);
  // The two are made equal again, so that the blend is compared from a common start.
  expected.CopyFrom(document);
  EXPECT_EQ(document.BlendFrom(patch, 3, 2, 0.25), kImageOk);
  BlendImages(expected.GetPixels(), 16, 12, patch.GetPixels(), 6, 4, 3, 2, 0.25, 0);
  EXPECT_EQ(PixelsOf(document), PixelsOf(expected)) << "BlendFrom";
}

// Saved by extension and loaded back, the pixels come back whole.
TEST(ImageDocument, LosslessFormatsRoundTripByExtension) {
  ImageDocument document;
  // A row of 37 pixels has 111 bytes, which is no multiple of 4. A BMP pads it to 112, so a codec
  // that mishandles the padding shifts the rows and fails the comparison.
  FillPattern(document, 37, 23);
  for (const char* extension : {".bmp", ".png", ".tif", ".tiff", ".tga", ".pcx", ".psd"}) {
    const std::string path = std::string("roundtrip") + extension;
    const int type = ImageTypeFromExtension(extension);
    // SaveFile goes by the type it is given and LoadFile by the file's name, so the two must agree
    // for the file to be read back.
    ASSERT_EQ(document.SaveFile(path, type, 0, false), kImageOk) << path;
    ImageDocument loaded;
    ASSERT_EQ(loaded.LoadFile(path), kImageOk) << path;
    EXPECT_EQ(loaded.GetWidth(), 37) << path;
    EXPECT_EQ(loaded.GetHeight(), 23) << path;
    EXPECT_EQ(PixelsOf(loaded), PixelsOf(document)) << path;
    EXPECT_TRUE(loaded.DisplayPalette().HasPalette()) << path;
  }
}

// The loaded pixels go to PPM files that the check compares with djpeg's.
TEST(ImageDocument, JpegSavesWithAndWithoutImprovedSampling) {
  ImageDocument document;
  FillPattern(document, 40, 24);
  for (bool improve : {true, false}) {
    const std::string name = improve ? "saved_improved" : "saved_default";
    // The extension in capitals also sends the load through the mapping that ignores case. JPEG
    // loses detail, so only the size is checked here and the pixels are left to the script.
    ASSERT_EQ(document.SaveFile(name + ".JPEG", kImageTypeJpeg, 85, improve), kImageOk);
    ImageDocument loaded;
    ASSERT_EQ(loaded.LoadFile(name + ".JPEG"), kImageOk);
    EXPECT_EQ(loaded.GetWidth(), 40);
    EXPECT_EQ(loaded.GetHeight(), 24);
    WritePpm(loaded, name + ".ppm");
  }
}

TEST(ImageDocument, MetafilesRoundTripInTheWindowsConfigurations) {
  ImageDocument document;
  FillQuadrants(document, 64, 48);
  for (const char* path : {"roundtrip.wmf", "roundtrip.emf"}) {
    const int type = ImageTypeFromExtension(ExtensionOf(path));
    ImageDocument loaded;
    // Where metafiles cannot be rendered, both directions have to say so with the same code, and
    // the document that tried to load stays empty.
    if (!kMetafilesRender) {
      EXPECT_EQ(document.SaveFile(path, type, 0, false), kImageUnsupported) << path;
      EXPECT_EQ(loaded.LoadFile(path), kImageUnsupported) << path;
      EXPECT_FALSE(loaded.HasPixels());
      continue;
    }
    ASSERT_EQ(document.SaveFile(path, type, 0, false), kImageOk) << path;
    ASSERT_EQ(loaded.LoadFile(path), kImageOk) << path;
    const int w = loaded.GetWidth(), h = loaded.GetHeight();
    // A metafile records its size in units other than pixels, so the conversion there and back may
    // round to a slightly different size.
    EXPECT_NEAR(w, 64, 2) << path;
    EXPECT_NEAR(h, 48, 2) << path;
    // Samples the middle of each quadrant, using the size that was really loaded. For quadrant 3
    // of a 64 x 48 image this is (3 * 64 / 4, 3 * 48 / 4) = (48, 36), far from the borders where
    // scaling could mix colours.
    for (int quadrant = 0; quadrant < 4; ++quadrant)
      EXPECT_EQ(loaded.GetPixelColor((quadrant % 2 * 2 + 1) * w / 4, (quadrant / 2 * 2 + 1) * h / 4),
                kQuadrantColors[quadrant])
          << path << " quadrant " << quadrant;
  }
}

TEST(ImageDocument, UnknownExtensionsLoadNothingAndSaveNothing) {
  ImageDocument document;
  FillPattern(document, 4, 4);
  // A good BMP under names whose extension maps to no type.
  ASSERT_EQ(document.SaveFile("picture.gif", kImageTypeBmp, 0, false), kImageOk);
  ASSERT_EQ(document.SaveFile("picture", kImageTypeBmp, 0, false), kImageOk);

  ImageDocument loaded;
  // The document starts with an image, so the check after the first load shows that an unknown
  // extension also clears what was held.
  FillPattern(loaded, 2, 2);
  // The load answers kImageOk although nothing was decoded. Callers therefore have to ask
  // HasPixels as well as look at the code.
  EXPECT_EQ(loaded.LoadFile("picture.gif"), kImageOk);
  EXPECT_FALSE(loaded.HasPixels());
  EXPECT_EQ(loaded.LoadFile("picture"), kImageOk);
  EXPECT_FALSE(loaded.HasPixels());
  // A file that cannot be opened is an error of its own, unlike one that opens but has no known
  // type.
  EXPECT_EQ(loaded.LoadFile(""), kImageCannotOpen);
  EXPECT_EQ(loaded.LoadFile("absent.bmp"), kImageCannotOpen);
  EXPECT_FALSE(loaded.HasPixels());

  // A type the program cannot write is refused before the file is created
  // (one that an earlier, failed run left is not this run's).
  std::remove("refused.gif");
  // The extension maps to type 0, which SaveFile refuses as a bad argument.
  EXPECT_EQ(document.SaveFile("refused.gif", ImageTypeFromExtension(".gif"), 0, false), kImageBadArgument);
  EXPECT_FALSE(FileExists("refused.gif"));
}

// A file that was loaded but does not decode leaves the document empty; so
// does a JPEG cut inside its data, whose missing rows libjpeg would fill.
TEST(ImageDocument, DamagedFilesFailAndLeaveTheDocumentEmpty) {
  // The eight signature bytes are those of a real PNG, so the failure has to come from reading
  // what follows them. The temporary stream closes the file at the end of the statement, before
  // anything loads it.
  std::ofstream("damaged.png", std::ios::binary) << "\x89PNG\r\n\x1a\nnot a png at all";
  std::ofstream("damaged.bmp", std::ios::binary) << "BM and nothing else";
  ImageDocument whole;
  FillPattern(whole, 64, 48);
  ASSERT_EQ(whole.SaveFile("cut.jpg", kImageTypeJpeg, 90, false), kImageOk);
  // Half the length keeps the start of the JPEG with its headers, so decoding begins normally and
  // runs out of data on the way.
  std::filesystem::resize_file("cut.jpg", std::filesystem::file_size("cut.jpg") / 2);
  for (const char* path : {"damaged.png", "damaged.bmp", "cut.jpg"}) {
    ImageDocument document;
    // The held 3 x 3 image must go too: after a failed load the old photo may not pass for the new
    // one.
    FillPattern(document, 3, 3);
    EXPECT_NE(document.LoadFile(path), kImageOk) << path;
    EXPECT_FALSE(document.HasPixels()) << path;
    // Asking an empty document for its display palette is allowed and must not invent one.
    EXPECT_FALSE(document.DisplayPalette().HasPalette()) << path;
  }
}

// A progress callback for the library; the answer 0 tells it to stop the running operation.
int StopAtOnce(int, int, void*) { return 0; }

// A read that fails after its buffer was made (here a stop in the middle of
// a JPEG's rows) leaves the document empty: no partial image is kept.
TEST(ImageDocument, AReadThatFailsHalfWayKeepsNoImage) {
  ImageDocument source;
  FillPattern(source, 40, 30);
  ASSERT_EQ(source.SaveFile("halfway.jpg", kImageTypeJpeg, 90, false), kImageOk);
  ImageDocument document;
  // The callback sits in the library's context, outside the document, and would stop later
  // operations too. It is taken out again before the first check, and no ASSERT may come between
  // the two lines, since it would leave the test with the callback still set.
  imagelib::GetContext()->progress = StopAtOnce;
  const int error = document.LoadFile("halfway.jpg");
  imagelib::GetContext()->progress = nullptr;
  EXPECT_EQ(error, kImageStopped);
  EXPECT_FALSE(document.HasPixels());
  EXPECT_EQ(document.GetWidth(), 0);
}

// A write that fails reports its error, also when the close itself is clean.
TEST(ImageDocument, FailedWritesAreReported) {
  // Opening the device for reading is enough to tell whether this system has it.
  if (!FileExists(kFullDevice)) GTEST_SKIP() << "no full device here";
  ImageDocument document;
  // 300 * 200 * 3 is 180000 bytes, so an uncompressed file is too large to wait in a usual small
  // stream buffer until the close.
  FillPattern(document, 300, 200);
  for (int type : {kImageTypeBmp, kImageTypePng, kImageTypeTiff, kImageTypeJpeg})
    EXPECT_NE(document.SaveFile(kFullDevice, type, 80, false), kImageOk) << "type " << type;
}

}  // namespace

// A photo's resolution survives the program: loaded from each format that
// carries one, kept by the pipeline's copies and written in the saved file's
// own unit. The check script reads the saved JPEG and TIFF with exiftool.
TEST(ImageDocument, SavesKeepTheLoadedResolution) {
  ImageDocument pattern;
  FillPattern(pattern, 20, 10);
  struct Source {
    const char* name;
    int type;
    ImageResolution resolution;
  };
  // 300 dpi in each format's unit; 118 dots per centimetre is 299.7 dpi: 300 per inch, 11800 per metre.
  const Source sources[] = {{"dpi_source_inch.jpg", kImageTypeJpeg, {300, 300, 1}},
                            {"dpi_source_cm.jpg", kImageTypeJpeg, {118, 118, 2}},
                            {"dpi_source.tif", kImageTypeTiff, {300, 300, 2}},
                            {"dpi_source.png", kImageTypePng, {11811, 11811, 1}}};
  for (const Source& source : sources) {
    // The sources are written with the library's own functions, because these take the resolution
    // as an argument, which SaveFile does not.
    ImageStream sink = OpenFileSink(source.name);
    ASSERT_NE(sink, nullptr) << source.name;
    const void* pixels = pattern.GetPixels();
    const int written =
        source.type == kImageTypeJpeg ? WriteJpegFile(sink, pixels, 20, 10, 90, 0, 24, &source.resolution)
        : source.type == kImageTypeTiff ? WriteTiffFile(sink, pixels, 20, 10, 24, nullptr, 1, &source.resolution)
                                        : WritePngFile(sink, pixels, 20, 10, 60, 8, 16777216, nullptr, 2, 0.345, 0,
                                                       &source.resolution);
    // Closed before the result is checked, so that a failed write does not leave the file open.
    CloseFileSink(sink);
    ASSERT_NE(written, 0) << source.name;

    ImageDocument loaded, working;
    ASSERT_EQ(loaded.LoadFile(source.name), kImageOk) << source.name;
    // 118 dots per centimetre times 2.54 is 299.72, which the tolerance of 0.5 lets through.
    EXPECT_NEAR(loaded.GetDpiX(), 300, 0.5) << source.name;
    EXPECT_NEAR(loaded.GetDpiY(), 300, 0.5) << source.name;
    // The files below are saved from the copy and not from the loaded document, so CopyFrom has to
    // carry the resolution along.
    ASSERT_EQ(working.CopyFrom(loaded), kImageOk);
    for (const char* extension : {".jpg", ".tif", ".png"}) {
      const std::string saved = std::string("resaved_") + source.name + extension;
      const int type = ImageTypeFromExtension(extension);
      ASSERT_EQ(working.SaveFile(saved, type, 85, false), kImageOk) << saved;
      ImageStream back = OpenFileSource(saved.c_str());
      ASSERT_NE(back, nullptr) << saved;
      int width = 0, height = 0, bits = 0, colour = 0, interlace = 0;
      ImageResolution read = {};
      if (type == kImageTypeJpeg) GetJpegFileInfo(back, &width, &height, &bits, &read);
      if (type == kImageTypeTiff) GetTiffFileInfo(back, &width, &height, &bits, &read);
      if (type == kImageTypePng) GetPngFileInfo(back, &width, &height, &bits, &colour, &interlace, &read);
      CloseFileSource(back);
      const bool per_cm = source.type == kImageTypeJpeg && source.resolution.unit == 2;
      // 118 per centimetre is exactly 11800 per metre. A document that rounded to 300 dpi on
      // loading would write 11811 here, so this value shows that the fraction is kept until the
      // save.
      const int per_metre = per_cm ? 11800 : 11811;
      const ImageResolution wanted = type == kImageTypeJpeg   ? ImageResolution{300, 300, 1}
                                     : type == kImageTypeTiff ? ImageResolution{300, 300, 2}
                                                              : ImageResolution{per_metre, per_metre, 1};
      EXPECT_EQ(read.x_density, wanted.x_density) << saved;
      EXPECT_EQ(read.y_density, wanted.y_density) << saved;
      EXPECT_EQ(read.unit, wanted.unit) << saved;
    }
    // BMP and PCX keep it in their headers' own units: pixels per metre, dots per inch.
    const std::string bmp = std::string("resaved_") + source.name + ".bmp";
    const std::string pcx = std::string("resaved_") + source.name + ".pcx";
    ASSERT_EQ(working.SaveFile(bmp, kImageTypeBmp, 0, false), kImageOk);
    ASSERT_EQ(working.SaveFile(pcx, kImageTypePcx, 0, false), kImageOk);
    const uint32_t per_metre = source.type == kImageTypeJpeg && source.resolution.unit == 2 ? 11800 : 11811;
    // Offsets 38 and 42 hold the horizontal and the vertical resolution of a BMP; in a PCX they
    // are at 12 and 14, two bytes each.
    EXPECT_EQ(HeaderNumber(bmp, 38, 4), per_metre) << bmp;
    EXPECT_EQ(HeaderNumber(bmp, 42, 4), per_metre) << bmp;
    EXPECT_EQ(HeaderNumber(pcx, 12, 2), 300u) << pcx;
    EXPECT_EQ(HeaderNumber(pcx, 14, 2), 300u) << pcx;
  }
  // A file that names no resolution gives none, and saves keep the format's default.
  ImageDocument plain;
  ASSERT_EQ(pattern.SaveFile("dpi_none.bmp", kImageTypeBmp, 0, false), kImageOk);
  ASSERT_EQ(plain.LoadFile("dpi_none.bmp"), kImageOk);
  // 0 stands for an unknown resolution, not for a real density.
  EXPECT_EQ(plain.GetDpiX(), 0);
  EXPECT_EQ(plain.GetDpiY(), 0);
  ASSERT_EQ(pattern.SaveFile("dpi_none.pcx", kImageTypePcx, 0, false), kImageOk);
  EXPECT_EQ(HeaderNumber("dpi_none.pcx", 12, 2), 96u);
}

// A copy into a document that already holds an image of the same size (as the
// pipeline's documents do) takes the other's resolution, each axis its own.
TEST(ImageDocument, ACopyIntoAHeldImageKeepsEachAxisResolution) {
  ImageDocument pattern;
  FillPattern(pattern, 20, 10);
  // Two different values, so that swapped axes or one value used for both would show.
  const ImageResolution uneven = {300, 150, 1};
  ImageStream sink = OpenFileSink("dpi_uneven.jpg");
  ASSERT_NE(sink, nullptr);
  ASSERT_NE(WriteJpegFile(sink, pattern.GetPixels(), 20, 10, 90, 0, 24, &uneven), 0);
  CloseFileSink(sink);

  ImageDocument loaded, held;
  ASSERT_EQ(loaded.LoadFile("dpi_uneven.jpg"), kImageOk);
  // The held image has the same size as the source, so its block could be reused; the resolution
  // has to change even then.
  FillPattern(held, 20, 10);
  ASSERT_EQ(held.CopyFrom(loaded), kImageOk);
  ASSERT_EQ(held.SaveFile("dpi_uneven_copy.tif", kImageTypeTiff, 0, false), kImageOk);
  ImageStream back = OpenFileSource("dpi_uneven_copy.tif");
  ASSERT_NE(back, nullptr);
  int width = 0, height = 0, bits = 0;
  ImageResolution read = {};
  GetTiffFileInfo(back, &width, &height, &bits, &read);
  CloseFileSource(back);
  EXPECT_EQ(read.x_density, 300);
  EXPECT_EQ(read.y_density, 150);
  // The JPEG's unit 1 comes out as 2, TIFF's number for the inch, so the densities stay 300 and
  // 150.
  EXPECT_EQ(read.unit, 2);
}
