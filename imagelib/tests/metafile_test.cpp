// Rendering the metafiles of make_metafile_fixtures.py and writing EMF and
// WMF files, through Wine's gdi32 on a 96-dpi screen. GDI's own mapping and
// stretching are not pinned: colours are compared at the centres of the
// picture's areas. The written files are listed in written_metafiles.txt
// for check_written_metafiles.py, which reads their bitmaps back exactly.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "foundation/dialogs/testing/gdi_handles_win32.h"
#include "imagelib/imagelib.h"
#include "imagelib/library_context.h"
#include "imagelib/platform.h"

namespace {

using Bytes = std::vector<uint8_t>;

// The fixtures' picture (metafile_layouts.py): a 120 x 80 window, four
// quadrants over (0, 0)-(80, 80), a rectangle over (90, 10)-(114, 40).
constexpr int kWindowWidth = 120;
constexpr int kWindowHeight = 80;
// RGB, in the order top left, top right, bottom left, bottom right. QuadrantImage computes its
// index from this order and kQuadrantSpots lists its spots in it, so the three change together.
const uint8_t kQuadrants[4][3] = {{200, 30, 40}, {30, 180, 60}, {40, 60, 210}, {230, 210, 50}};
const uint8_t kRectangle[3] = {150, 40, 160};
// A COLORREF keeps red in its lowest byte, so 0x12 is red and 0x38 blue. kBackgroundRgb is the
// same colour in the byte order of the rendered pixels, and both must change together.
constexpr uint32_t kBackground = 0x00382212;  // COLORREF of (18, 34, 56)
const uint8_t kBackgroundRgb[3] = {0x12, 0x22, 0x38};

// The colour is a pointer into the constant tables above, three bytes long and not owned.
struct Spot {
  int x, y;  // window units
  const uint8_t* rgb;
};

// Centres of the 40 x 40 quadrants, as far as possible from edges that stretching may blur or
// shift by a pixel.
const Spot kQuadrantSpots[] = {
    {20, 20, kQuadrants[0]}, {60, 20, kQuadrants[1]}, {20, 60, kQuadrants[2]}, {60, 60, kQuadrants[3]}};
const Spot kRectangleSpot = {102, 25, kRectangle};
// Right of the quadrants and below the rectangle, where the picture draws nothing and the
// background passed to the renderer must show.
const Spot kBackgroundSpot = {102, 65, kBackgroundRgb};

// A file that cannot be opened gives an empty result, the same as an empty file.
Bytes FileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

struct Picture {
  Bytes rgb;
  int width = 0, height = 0, error = 0;
  bool ok = false;
};

// Renders a file and copies the result into a Picture, so that no test has to free the library's
// block. When rendering fails, ok stays false and rgb empty, and callers must check ok before
// looking at colours.
Picture Render(const char* path, int extent_x = 2000, int extent_y = 1500) {
  Picture p;
  void* pixels = RenderMetafileFile(path, &p.width, &p.height, extent_x, extent_y, kBackground);
  // Read straight after the call, so the code belongs to this rendering and not to a later library
  // call.
  p.error = GetLastImageError();
  if (pixels) {
    const auto* bytes = static_cast<const uint8_t*>(pixels);
    // The rows are packed without padding, three bytes a pixel. Widening the width first keeps the
    // product out of int arithmetic.
    p.rgb.assign(bytes, bytes + static_cast<size_t>(p.width) * p.height * 3);
    imagelib::GlobalBlockFree(pixels);
    p.ok = true;
  }
  return p;
}

// The colour at a spot given in units of a window of that size, scaled to the picture.
void ExpectColourAt(const Picture& p, const Spot& spot, int window_width, int window_height) {
  // Each axis is scaled on its own and rounded down: the spot (20, 20) of a 120 x 80 window is
  // pixel (19, 19) of a 119 x 79 picture. The spot must lie inside the window and the picture must
  // not be empty, or the index leaves the buffer.
  const int x = spot.x * p.width / window_width, y = spot.y * p.height / window_height;
  const uint8_t* found = &p.rgb[(static_cast<size_t>(y) * p.width + x) * 3];
  EXPECT_EQ(Bytes(found, found + 3), Bytes(spot.rgb, spot.rgb + 3))
      << "at (" << x << ", " << y << ") of " << p.width << " x " << p.height;
}

void ExpectFixturePicture(const Picture& p, bool with_rectangle) {
  for (const Spot& spot : kQuadrantSpots) ExpectColourAt(p, spot, kWindowWidth, kWindowHeight);
  // Without the rectangle its place must show the background, so a rectangle drawn there by
  // mistake fails as well.
  ExpectColourAt(p, with_rectangle ? kRectangleSpot : kBackgroundSpot, kWindowWidth, kWindowHeight);
  ExpectColourAt(p, kBackgroundSpot, kWindowWidth, kWindowHeight);
}

// The screen's device context is released before returning, so repeated calls hold no handle.
int ScreenCaps(int index) {
  HDC screen = GetDC(nullptr);
  int value = GetDeviceCaps(screen, index);
  ReleaseDC(nullptr, screen);
  return value;
}

class MetafileTest : public ::testing::Test {
 protected:
  // A failed assertion here keeps the test body from running, so another screen resolution gives
  // one clear message instead of many wrong sizes.
  void SetUp() override {
    ASSERT_EQ(ScreenCaps(LOGPIXELSX), 96) << "the expected sizes are for a 96-dpi screen";
    ASSERT_EQ(ScreenCaps(LOGPIXELSY), 96);
  }
};

// A placeable box of n units at u to the inch is n x 2540 / u hundredths of a
// millimetre, then trunc(that x 0.00039368528798078815 x 96) pixels: one less
// than n for the 96-unit boxes, as the factor lies just below 1 / 2540.
struct PlaceableCase {
  const char* file;
  int width, height;
};

TEST_F(MetafileTest, PlaceableWmfsRenderAtTheirBoxWithTheQuadrantsAndTheRectangle) {
  const PlaceableCase cases[] = {
      {"placeable_stretch.wmf", 119, 79}, {"placeable_setdib.wmf", 119, 79}, {"placeable_1440.wmf", 95, 63}};
  for (const PlaceableCase& c : cases) {
    SCOPED_TRACE(c.file);
    Picture p = Render(c.file);
    // The colour checks index into the pixels, so a failed rendering must end the test before
    // them.
    ASSERT_TRUE(p.ok) << "error " << p.error;
    EXPECT_EQ(p.error, kImageOk);
    EXPECT_EQ(p.width, c.width);
    EXPECT_EQ(p.height, c.height);
    ExpectFixturePicture(p, true);
  }
}

// The two calls pass very different extents, 500 x 500 and 20000 x 8000, and must still give the
// same size, as the file itself states none and the extents of the call are not used in its place.
TEST_F(MetafileTest, APlainWmfIsATenMillimetrePictureWhateverTheCallsExtents) {
  Picture small = Render("plain_stretch.wmf", 500, 500);
  Picture large = Render("plain_stretch.wmf", 20000, 8000);
  ASSERT_TRUE(small.ok) << "error " << small.error;
  ASSERT_TRUE(large.ok) << "error " << large.error;
  EXPECT_EQ(small.width, large.width);
  EXPECT_EQ(small.height, large.height);
  // 10 mm at 96 dpi is 37.8 pixels; the reference device's rounding is Wine's.
  EXPECT_NEAR(small.width, 38, 2);
  EXPECT_NEAR(small.height, 38, 2);
  // The 120 x 80 window is squeezed into a near square, but the spots scale per axis: at 38 x 38
  // the spot (20, 20) is looked up at (6, 9).
  ExpectFixturePicture(small, true);
}

TEST_F(MetafileTest, AnEmfTakesItsFrameOnItsReferenceDevice) {
  // Frame 3175 x 2117 hundredths of a millimetre on 960 pixels per 254 mm.
  Picture p = Render("stretch.emf");
  ASSERT_TRUE(p.ok) << "error " << p.error;
  // 254 mm are 25400 hundredths, so the width is 960 x 3175 / 25400 = 120 and the height 80.01,
  // cut to 80. The screen's own 96 dpi does not enter into it.
  EXPECT_EQ(p.width, 960 * 3175 / 25400);
  EXPECT_EQ(p.height, 960 * 2117 / 25400);
  ExpectFixturePicture(p, false);
}

// A viewer renders metafiles again and again: each rendering gives back its
// memory DC, bitmap, brush and metafile, or a long session runs out of them.
TEST_F(MetafileTest, RenderingAgainKeepsNoGdiHandle) {
  const char* const files[] = {"placeable_stretch.wmf", "placeable_setdib.wmf", "plain_stretch.wmf", "stretch.emf"};
  for (const char* file : files) {
    const long kept = GdiHandlesKeptBy([&] { EXPECT_TRUE(Render(file).ok) << file; });
    // A negative count means that handles cannot be judged on this system, which is no failure of
    // the renderer.
    if (kept < 0) GTEST_SKIP() << "GDI handles do not run out here";
    EXPECT_EQ(kept, 0) << file;
  }
}

// The callback is a plain function and cannot capture anything, so the steps it sees and the step
// to stop at are kept in globals.
std::vector<int> gProgress;
int gStopAt = -1;

// Packs a step into one number, so step 2 of 4 is recorded as 24. It returns 0, which asks the
// library to stop, only when the step equals gStopAt; -1 matches no step.
int Record(int done, int total, void*) {
  gProgress.push_back(done * 10 + total);
  return done != gStopAt;
}

TEST_F(MetafileTest, ProgressReportsFourStepsAndAStopAtAnyGives14) {
  imagelib::GetContext()->progress = Record;
  gStopAt = -1;
  gProgress.clear();
  Picture p = Render("placeable_stretch.wmf");
  EXPECT_TRUE(p.ok);
  EXPECT_EQ(gProgress, (std::vector<int>{4, 14, 24, 34}));
  // The loop variable is the global that Record reads, so each pass stops one step later. It ends
  // at 4, a step that is not reported.
  for (gStopAt = 0; gStopAt < 4; ++gStopAt) {
    Picture stopped = Render("placeable_stretch.wmf");
    EXPECT_FALSE(stopped.ok) << "stop at " << gStopAt;
    EXPECT_EQ(stopped.error, kImageStopped) << "stop at " << gStopAt;
  }
  // The callback stays on the context until it is taken off. The checks above do not end the test
  // when they fail, so this line is reached and later tests run without the callback.
  imagelib::GetContext()->progress = nullptr;
  // Stopped renderings too must unwind fully: a depth above 0 would mean that one of them left its
  // entry open.
  EXPECT_EQ(imagelib::GetContext()->depth, 0);
}

// Either code is accepted. They differ only for random.wmf, whose bytes may be refused as no
// metafile or as a failed enhanced one.
struct DamagedCase {
  const char* file;
  int code, other_code;
};

TEST_F(MetafileTest, DamagedFilesAreRefusedWithTheirCodes) {
  const DamagedCase cases[] = {
      {"empty.wmf", kImageNotMetafile, kImageNotMetafile},
      {"random.wmf", kImageNotMetafile, kImageEnhancedMetafileFailed},
      {"cut_after_header.wmf", kImageReadFailed, kImageReadFailed},
      {"inch0.wmf", kImageNotMetafile, kImageNotMetafile},
      {"huge_box.wmf", kImageNoMemory, kImageNoMemory},
      {"no_such_file.wmf", kImageCannotOpen, kImageCannotOpen},
  };
  for (const DamagedCase& c : cases) {
    Picture p = Render(c.file);
    EXPECT_FALSE(p.ok) << c.file;
    EXPECT_TRUE(p.error == c.code || p.error == c.other_code) << c.file << ": error " << p.error;
  }
  int width = 0, height = 0;
  // A null path is a bad argument, a different answer from the one for a path that names no file.
  EXPECT_EQ(RenderMetafileFile(nullptr, &width, &height, 100, 100, kBackground), nullptr);
  EXPECT_EQ(GetLastImageError(), kImageBadArgument);
}

// Writing: the quadrants of a w x h image, written as EMF, WMF and placeable WMF.
Bytes QuadrantImage(int width, int height) {
  Bytes rgb;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      // Odd sizes give the extra row and column to the lower and right quadrants: at 7 x 5 the
      // left ones are 3 columns wide and the right ones 4, the upper ones 2 rows high and the
      // lower ones 3.
      const uint8_t* c = kQuadrants[(y >= height / 2 ? 2 : 0) + (x >= width / 2 ? 1 : 0)];
      rgb.insert(rgb.end(), c, c + 3);
    }
  return rgb;
}

struct WrittenCase {
  const char* name;
  int width, height;
};

// Rows of 40 pixels are 120 bytes and need no padding, while rows of 7 are 21 bytes and are padded
// to 24 in a bitmap, so both kinds of row are written.
const WrittenCase kWrittenCases[] = {{"quadrants_40x30", 40, 30}, {"odd_7x5", 7, 5}};

enum class Kind { kEmf, kWmf, kPlaceableWmf };

// Writes one image as a file of the given kind, puts the writer's answer in result and returns the
// path. It also leaves the raw pixels beside the file and adds a line to the list, for the script
// to compare with.
std::string WriteCase(const WrittenCase& c, Kind kind, const Bytes& pixels, int* result) {
  const std::string path = std::string("written_") + c.name +
                           (kind == Kind::kEmf ? ".emf" : kind == Kind::kWmf ? ".wmf" : "_placeable.wmf");
  ImageStream sink = OpenFileSink(path.c_str());
  *result = kind == Kind::kEmf ? WriteEmfFile(sink, pixels.data(), c.width, c.height)
                               : WriteWmfFile(sink, pixels.data(), c.width, c.height, kind == Kind::kPlaceableWmf);
  EXPECT_EQ(GetLastImageError(), kImageOk) << path;
  // The file is read back by the callers, so it has to be closed before the path is returned.
  CloseFileSink(sink);
  std::ofstream(path + ".rgb", std::ios::binary)
      .write(reinterpret_cast<const char*>(pixels.data()), static_cast<std::streamsize>(pixels.size()));
  // Lines are appended, because several tests add to the same list. The EMF test removes the old
  // list and so has to run before the WMF test.
  std::ofstream("written_metafiles.txt", std::ios::app) << path << ' ' << c.width << ' ' << c.height << '\n';
  return path;
}

// Little-endian and unsigned: the bytes D7 CD give 0xCDD7. A signed field needs a cast at the
// call.
uint16_t Word(const Bytes& b, size_t at) { return static_cast<uint16_t>(b[at] | b[at + 1] << 8); }
int32_t Long(const Bytes& b, size_t at) { return static_cast<int32_t>(Word(b, at) | Word(b, at + 2) << 16); }

// The frame in 0.01 mm: the image on the screen's millimetres per pixel.
RECT ExpectedFrame(int width, int height) {
  // Multiplying before dividing keeps the fraction until the end. On a screen of 960 pixels over
  // 254 mm, 40 pixels are 40 x 254 x 100 / 960 = 1058.
  return {0, 0, width * ScreenCaps(HORZSIZE) * 100 / ScreenCaps(HORZRES),
          height * ScreenCaps(VERTSIZE) * 100 / ScreenCaps(VERTRES)};
}

// The written quadrants come back where they were when the file is rendered.
void ExpectRenderedBack(const std::string& path, const WrittenCase& c) {
  if (c.width < 20) return;  // too small to compare away from the edges
  Picture p = Render(path.c_str());
  ASSERT_TRUE(p.ok) << path << ": error " << p.error;
  // The quadrants fill the whole written image, so the window is their own 80 x 80 and not the 120
  // x 80 of the fixtures.
  for (const Spot& spot : kQuadrantSpots) ExpectColourAt(p, spot, 80, 80);
}

TEST_F(MetafileTest, WrittenEmfsHoldTheFrameAndAnswerTheirSize) {
  // Starts the list afresh, so that files of an earlier run are not checked again.
  std::remove("written_metafiles.txt");
  for (const WrittenCase& c : kWrittenCases) {
    SCOPED_TRACE(c.name);
    int result = 0;
    const std::string path = WriteCase(c, Kind::kEmf, QuadrantImage(c.width, c.height), &result);
    const Bytes file = FileBytes(path);
    // The writer answers the number of bytes it wrote, which must be the whole file.
    EXPECT_EQ(result, static_cast<int>(file.size()));
    ASSERT_GE(file.size(), 40u);
    const RECT frame = ExpectedFrame(c.width, c.height);
    // The frame follows the record type, the record size and the 16-byte bounds, so it starts at
    // byte 24 and ends at byte 40, the least size asserted above.
    EXPECT_EQ(Long(file, 24), frame.left);
    EXPECT_EQ(Long(file, 28), frame.top);
    EXPECT_EQ(Long(file, 32), frame.right);
    EXPECT_EQ(Long(file, 36), frame.bottom);
    ExpectRenderedBack(path, c);
  }
}

TEST_F(MetafileTest, WrittenWmfsAnswerTheirSizeAndThePlaceableHeaderChecksOut) {
  for (const WrittenCase& c : kWrittenCases) {
    SCOPED_TRACE(c.name);
    const Bytes pixels = QuadrantImage(c.width, c.height);
    int plain_result = 0, placeable_result = 0;
    const std::string plain = WriteCase(c, Kind::kWmf, pixels, &plain_result);
    const std::string placeable = WriteCase(c, Kind::kPlaceableWmf, pixels, &placeable_result);
    const Bytes plain_file = FileBytes(plain), file = FileBytes(placeable);
    EXPECT_EQ(plain_result, static_cast<int>(plain_file.size()));
    EXPECT_EQ(placeable_result, static_cast<int>(file.size()));
    // The placeable header is 22 bytes. The slices below rely on that length, so a different size
    // ends the test.
    ASSERT_EQ(file.size(), plain_file.size() + 22);
    EXPECT_EQ(Bytes(file.begin(), file.begin() + 4), (Bytes{0xD7, 0xCD, 0xC6, 0x9A}));
    // Apart from that header the two kinds of file must be identical, byte for byte.
    EXPECT_EQ(Bytes(file.begin() + 22, file.end()), plain_file);
    const RECT frame = ExpectedFrame(c.width, c.height);
    // The box is the frame turned from hundredths of a millimetre into 1000 units to the inch:
    // 1058 becomes 416. The edges are signed words, which start at byte 6 after the key and one
    // other word.
    EXPECT_EQ(static_cast<int16_t>(Word(file, 6)), frame.left * 1000 / 2540);
    EXPECT_EQ(static_cast<int16_t>(Word(file, 8)), frame.top * 1000 / 2540);
    EXPECT_EQ(static_cast<int16_t>(Word(file, 10)), frame.right * 1000 / 2540);
    EXPECT_EQ(static_cast<int16_t>(Word(file, 12)), frame.bottom * 1000 / 2540);
    EXPECT_EQ(Word(file, 14), 1000);
    uint16_t all = 0;
    for (size_t i = 0; i < 22; i += 2) all ^= Word(file, i);
    EXPECT_EQ(all, 0);
    ExpectRenderedBack(placeable, c);
    ExpectRenderedBack(plain, c);
  }
}

TEST_F(MetafileTest, WritersRefuseWhatTheyCannotWrite) {
  ImageStream sink = OpenFileSink("written_refused.bin");
  const Bytes pixels = QuadrantImage(4, 4);
  EXPECT_EQ(WriteEmfFile(sink, pixels.data(), 0, 4), 0);
  EXPECT_EQ(GetLastImageError(), kImageBadArgument);
  EXPECT_EQ(WriteWmfFile(sink, pixels.data(), 4, -1, 1), 0);
  EXPECT_EQ(GetLastImageError(), kImageBadArgument);
  CloseFileSink(sink);
  // The file left by the sink is opened again for reading only. The size and pixels are valid this
  // time, so the failure must come from writing to the stream and not from the arguments.
  ImageStream source = OpenFileSource("written_refused.bin");
  EXPECT_EQ(WriteEmfFile(source, pixels.data(), 4, 4), 0);
  EXPECT_EQ(GetLastImageError(), kImageWriteFailed);
  EXPECT_EQ(WriteWmfFile(source, pixels.data(), 4, 4, 1), 0);
  EXPECT_EQ(GetLastImageError(), kImageWriteFailed);
  CloseFileSource(source);
  std::remove("written_refused.bin");
}

TEST_F(MetafileTest, WritersWithNoGdiHandleLeftAnswerTheDrawingFailure) {
  const WrittenCase c = {"no_gdi_handle", 8, 6};
  const Bytes pixels = QuadrantImage(c.width, c.height);
  ImageStream sink = OpenFileSink("written_no_gdi_handle.bin");
  // A first write leaves the screen's device context cached for the writes below.
  ImageStream first = OpenFileSink("written_before_no_gdi_handle.emf");
  EXPECT_GT(WriteEmfFile(first, pixels.data(), c.width, c.height), 0);
  CloseFileSink(first);
  std::remove("written_before_no_gdi_handle.emf");
  // Starting at -1 shows that the 0 expected below was really answered by the writers.
  int emf = -1, wmf = -1, emf_error = 0, wmf_error = 0;
  {
    GdiHandlesUsedUp used_up;
    if (!used_up.used_up()) {
      // The skip returns from the test at once, so the sink has to be closed first.
      CloseFileSink(sink);
      GTEST_SKIP() << "GDI handles did not run out";
    }
    emf = WriteEmfFile(sink, pixels.data(), c.width, c.height);
    // Kept before the WMF write, which sets a code of its own.
    emf_error = GetLastImageError();
    wmf = WriteWmfFile(sink, pixels.data(), c.width, c.height, 1);
    wmf_error = GetLastImageError();
  }
  CloseFileSink(sink);
  EXPECT_EQ(emf, 0);
  EXPECT_EQ(emf_error, kImageDrawingFailed);
  EXPECT_EQ(wmf, 0);
  EXPECT_EQ(wmf_error, kImageDrawingFailed);
  // Neither writer may leave part of a file behind: with no drawing to store, nothing reaches the
  // sink.
  EXPECT_EQ(FileBytes("written_no_gdi_handle.bin").size(), 0u);
  std::remove("written_no_gdi_handle.bin");
}

}  // namespace
