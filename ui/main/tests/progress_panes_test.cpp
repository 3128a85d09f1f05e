// The live preview panes: how big their copies are, how bands go into them,
// and what a pop hands back. No progress window is open here, so the panes
// keep the picture area a test gives them.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "foundation/memory.h"
#include "output/writer_progress.h"
#include "session/user_interface_hooks.h"
#include "state/data_source_state.h"
#include "state/module_state.h"
#include "tone/gamma_tables.h"
#include "ui/main/progress_panes.h"
#include "ui/main/session_hooks_install.h"

namespace {

// Exercises the stack of preview panes in gPreviewPanes: a push chooses the divisors and makes a
// small and sometimes a large reduced copy, DrawRowsIntoProgressPane reduces bands of image rows
// into them, and a pop takes the pane off and can hand a copy back. Top 0 means an empty stack, so
// the pane in use is entries[top] with top from 1. The image's depth and planes in gSession and
// the area of the entry about to be taken have to be set before the push. The last test takes the
// same path through the installed hooks.
const PreviewPane& Top() { return gPreviewPanes.entries[gPreviewPanes.top]; }

class ProgressPanes : public ::testing::Test {
 protected:
  void SetUp() override {
    gSessionStorage = SessionBlock{};
    gSession = &gSessionStorage;
    Image(8, 1);
    ASSERT_EQ(gPreviewPanes.top, 0);
    for (PreviewPane& pane : gPreviewPanes.entries) pane.paneRect = WinRect{0, 0, 200, 150};
  }
  // A failed ASSERT can leave panes on the stack, and the next SetUp requires it to be empty. The
  // sixteen bit test ends with its option switched on.
  void TearDown() override {
    while (gPreviewPanes.top > 0) PopProgressPreviewPane(false, false, false, nullptr, nullptr, nullptr, nullptr, nullptr);
    gSixteenBitColorOption = false;
  }
  static void Image(int16_t depth, int16_t planes) {
    gSession->depth = depth;
    gSession->planes = planes;
  }
  // Sets the area of the entry the next push will take, so it has to be called before that push.
  static void PaneArea(int32_t width, int32_t height) {
    gPreviewPanes.entries[gPreviewPanes.top + 1].paneRect = WinRect{0, 0, width, height};
  }
};

int32_t W(const WinRect& r) { return r.right - r.left; }
int32_t H(const WinRect& r) { return r.bottom - r.top; }

TEST_F(ProgressPanes, LargeCopiesOnlyForImagesOverTenMillionPixelsAndNeverForOneBit) {
  // The threshold is strict: 4000 x 2500 is exactly 10000000 pixels and gets no large copy, while
  // 11 x 909091 is one pixel more and does. Copy sides are rounded down: 11 / 3 = 3 and 909091 / 3
  // = 303030.
  const struct {
    int32_t width, height;
    int16_t depth, planes;
    bool keepLarge;
    int16_t divisor;  // 0: no large copy
    int32_t copyWidth, copyHeight;
  } cases[] = {
      {4000, 2500, 8, 1, true, 0, 0, 0},              // exactly 10000000 pixels
      {11, 909091, 8, 1, true, 3, 3, 303030},         // 10000001
      {6000, 4000, 1, 1, true, 0, 0, 0},              // one bit deep
      {6000, 4000, 16, 3, false, 0, 0, 0},            // not wanted
      {6000, 4000, 16, 3, true, 4, 1500, 1000},       // 1500000 pixels of 6 bytes
      {4000, 2501, 8, 1, true, 3, 1333, 833},
  };
  for (const auto& c : cases) {
    Image(c.depth, c.planes);
    ASSERT_EQ(PushProgressPreviewPane(c.width, c.height, false, c.keepLarge), 0);
    const PaneCopy& large = Top().large;
    EXPECT_EQ(large.divisor, c.divisor) << c.width << "x" << c.height;
    EXPECT_EQ(large.pixels != nullptr, c.divisor != 0) << c.width << "x" << c.height;
    EXPECT_EQ(W(large.rect), c.copyWidth) << c.width << "x" << c.height;
    EXPECT_EQ(H(large.rect), c.copyHeight) << c.width << "x" << c.height;
    if (large.pixels) {
      EXPECT_LE(int64_t{W(large.rect)} * H(large.rect), kLargeCopyPixelLimit);
      EXPECT_LE(W(large.rect) * large.pixelBytes, kPaneRowByteLimit);
    }
    PopProgressPreviewPane(false, false, false, nullptr, nullptr, nullptr, nullptr, nullptr);
  }
}

// A divisor that fits the copy into twice the pane and under about 25000 pixels gives way to the
// next lower one if that comes nearer the pixel limit. For 1000 x 1000, 7 gives 142 x 142 = 20164
// and 6 gives 166 x 166 = 27556, which is nearer. For 200 x 200, 40000 and 10000 are equally far,
// so 2 stays. Rows of 4-byte pixels must also stay below 16384 bytes: 100000 / 24 = 4166 pixels
// need 16664, so 25 is used.
TEST_F(ProgressPanes, SmallCopyDivisorsFitTwiceThePaneAndComeNearestTheLimit) {
  const struct {
    const char* what;
    int32_t paneWidth, paneHeight, width, height;
    bool swapAxes;
    int16_t divisor;
    int32_t copyWidth, copyHeight;
  } cases[] = {
      {"photo", 200, 150, 6000, 4000, false, 31, 193, 129},
      {"one below, above the limit", 1000, 1000, 1000, 1000, false, 6, 166, 166},
      {"as near above as below: the divisor stays", 200, 150, 200, 200, false, 2, 100, 100},
      {"wide", 200, 50, 1000, 200, false, 3, 333, 66},
      {"wide turned: tested as 200 x 1000", 200, 50, 1000, 200, true, 9, 111, 22},
      {"rows of 16000 bytes, not 16664", 5000, 5000, 100000, 50, false, 25, 4000, 2},
      {"rows of 16384 bytes are one byte too many", 5000, 5000, 8192, 8, false, 3, 2730, 2},
  };
  for (const auto& c : cases) {
    PaneArea(c.paneWidth, c.paneHeight);
    ASSERT_EQ(PushProgressPreviewPane(c.width, c.height, c.swapAxes, false), 0);
    const PaneCopy& small = Top().small;
    EXPECT_EQ(small.divisor, c.divisor) << c.what;
    EXPECT_EQ(W(small.rect), c.copyWidth) << c.what;
    EXPECT_EQ(H(small.rect), c.copyHeight) << c.what;
    EXPECT_LE(W(small.rect) * 4, kPaneRowByteLimit) << c.what;
    PopProgressPreviewPane(false, false, false, nullptr, nullptr, nullptr, nullptr, nullptr);
  }
}

// Top stops at kMaxPreviewPanes, yet the eleventh push still returns 0, and its copy, 100 + 10 =
// 110 wide, stands in the tenth entry. The eleventh pop meets an empty stack and must leave top at
// 0.
TEST_F(ProgressPanes, TheEleventhPushReusesTheTenthEntry) {
  for (int i = 0; i < 11; ++i) EXPECT_EQ(PushProgressPreviewPane(100 + i, 50, false, false), 0);
  EXPECT_EQ(gPreviewPanes.top, kMaxPreviewPanes);
  EXPECT_EQ(W(Top().small.rect), 110);  // the last push's copy
  for (int i = 0; i < 11; ++i) PopProgressPreviewPane(false, false, false, nullptr, nullptr, nullptr, nullptr, nullptr);
  EXPECT_EQ(gPreviewPanes.top, 0);
}

// One pixel of the small copy as B, G, R, 0.
std::vector<uint8_t> SmallPixel(int32_t x) {
  const uint8_t* p = Top().small.pixels + x * 4;
  return {p[0], p[1], p[2], p[3]};
}

TEST_F(ProgressPanes, BandsGoIntoTheSmallCopyByFormatViewAndInvert) {
  // The planes follow one another within a row: four reds, four greens, four blues. Pixel 0 is
  // therefore 10, 50, 90, and the copy holds it as 90, 50, 10.
  const uint8_t rgb8[12] = {10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 110, 120};
  const uint16_t rgb16[12] = {0x1234, 0, 0, 0, 0x5678, 0, 0, 0, 0x9ABC, 0, 0, 0};
  const uint16_t grey16[4] = {0xFEDC, 0, 0, 0};
  // Pixels count from the lowest bit: 0x05 sets pixels 0 and 2 and leaves pixel 1 clear.
  const uint8_t oneBit[1] = {0x05};
  const struct {
    const char* what;
    const void* rows;
    int32_t format, view;
    bool invert;
    int32_t x;
    std::vector<uint8_t> bgr0;
  } cases[] = {
      {"rgb", rgb8, kPaneRowsRgb8, kPaneViewRgb, false, 0, {90, 50, 10, 0}},
      {"rgb, second pixel", rgb8, kPaneRowsRgb8, kPaneViewRgb, false, 1, {100, 60, 20, 0}},
      {"first two exchanged", rgb8, kPaneRowsRgb8, kPaneViewSwapFirstTwo, false, 0, {90, 10, 50, 0}},
      {"red", rgb8, kPaneRowsRgb8, kPaneViewRed, false, 0, {0, 0, 10, 0}},
      {"green", rgb8, kPaneRowsRgb8, kPaneViewGreen, false, 0, {0, 50, 0, 0}},
      {"blue", rgb8, kPaneRowsRgb8, kPaneViewBlue, false, 0, {90, 0, 0, 0}},
      {"first plane as grey", rgb8, kPaneRowsRgb8, kPaneViewGrey, false, 0, {10, 10, 10, 0}},
      {"inverted", rgb8, kPaneRowsRgb8, kPaneViewRgb, true, 0, {165, 205, 245, 0}},
      {"16 bits: high bytes", rgb16, kPaneRowsRgb16, kPaneViewRgb, false, 0, {0x9A, 0x56, 0x12, 0}},
      {"grey 16 bits", grey16, kPaneRowsGrey16, kPaneViewGrey, false, 0, {0xFE, 0xFE, 0xFE, 0}},
      {"grey 8 bits", rgb8, kPaneRowsGrey8, kPaneViewGrey, false, 3, {40, 40, 40, 0}},
      {"1 bit set: black", oneBit, kPaneRows1Bit, kPaneViewGrey, false, 0, {0, 0, 0, 0}},
      {"1 bit clear: white", oneBit, kPaneRows1Bit, kPaneViewGrey, false, 1, {255, 255, 255, 0}},
      {"1 bit set, inverted", oneBit, kPaneRows1Bit, kPaneViewGrey, true, 2, {255, 255, 255, 0}},
  };
  for (const auto& c : cases) {
    ASSERT_EQ(PushProgressPreviewPane(4, 1, false, false), 0);
    ASSERT_EQ(Top().small.divisor, 1);
    EXPECT_TRUE(DrawRowsIntoProgressPane(static_cast<const uint8_t*>(c.rows), 0, 1, 4, c.format, c.view, c.invert,
                                         false, false, false));
    EXPECT_EQ(SmallPixel(c.x), c.bgr0) << c.what;
    PopProgressPreviewPane(false, false, false, nullptr, nullptr, nullptr, nullptr, nullptr);
  }
}

TEST_F(ProgressPanes, SixteenBitWorkShowsThroughTheDisplayCurve) {
  const uint16_t grey16[1] = {0x4000};
  const double previousGamma = CurrentGamma();
  SetCurrentGamma(1.8);
  uint16_t table[256];
  BuildGammaTableForMode(table, 256, CurrentGamma(), 0, 1, gCurrentFrame);
  // The curve is looked up by the sample's high byte, 0x40 of 0x4000, and capped at 255 because
  // the table's entries are 16 bits wide.
  const uint8_t curved = static_cast<uint8_t>(table[0x40] > 255 ? 255 : table[0x40]);
  // If the curve left 0x40 unchanged, the loop could not tell the two settings apart.
  ASSERT_NE(curved, 0x40);
  for (bool highBit : {false, true}) {
    gSixteenBitColorOption = highBit;
    PaneArea(10, 10);
    ASSERT_EQ(PushProgressPreviewPane(1, 1, false, false), 0);
    DrawRowsIntoProgressPane(reinterpret_cast<const uint8_t*>(grey16), 0, 1, 1, kPaneRowsGrey16, kPaneViewGrey, false,
                             false, false, false);
    EXPECT_EQ(SmallPixel(0)[1], highBit ? curved : 0x40);
    PopProgressPreviewPane(false, false, false, nullptr, nullptr, nullptr, nullptr, nullptr);
  }
  SetCurrentGamma(previousGamma);
}

TEST_F(ProgressPanes, BandsOfAnyHeightTakeEveryDivisorthRow) {
  // A 30 x 30 image fits a 5 x 5 pane at every third row; every second comes nearer the limit.
  PaneArea(5, 5);
  ASSERT_EQ(PushProgressPreviewPane(30, 30, false, false), 0);
  ASSERT_EQ(Top().small.divisor, 2);
  std::vector<uint8_t> image(30 * 30);
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 30; ++x) image[y * 30 + x] = static_cast<uint8_t>(y * 8 + x);
  // Bands of 4, 5, 7, 1, 12 and 1 rows. Those starting at 9 and 17 must skip to rows 10 and 18,
  // because the divisor counts from the image's top and not the band's. The last, row 29, adds
  // nothing.
  const int bandStarts[] = {0, 4, 9, 16, 17, 29, 30};
  for (int i = 0; i + 1 < 7; ++i) {
    const int first = bandStarts[i];
    // The pointer is to the band's own first row, while the second argument places that row in the
    // image.
    DrawRowsIntoProgressPane(image.data() + first * 30, first, bandStarts[i + 1] - first, 30, kPaneRowsGrey8,
                             kPaneViewGrey, false, false, false, false);
  }
  for (int r = 0; r < 15; ++r)
    for (int c = 0; c < 15; ++c)
      ASSERT_EQ(Top().small.pixels[(r * 15 + c) * 4], image[(2 * r) * 30 + 2 * c]) << r << "," << c;
}

// Copy row 0 becomes the rightmost column, a clockwise quarter turn. For r = 500 and c = 7, image
// row 1500, column 21 is found at block row 7, column 332. The block has one byte per pixel and
// rows of 833 bytes without padding.
TEST_F(ProgressPanes, APopHandsTheLargeCopyBackTurned) {
  Image(8, 1);
  const int32_t width = 4000, height = 2501;
  ASSERT_EQ(PushProgressPreviewPane(width, height, true, true), 0);
  ASSERT_EQ(Top().large.divisor, 3);
  std::vector<uint8_t> image(static_cast<size_t>(width) * height);
  for (int32_t y = 0; y < height; ++y)
    for (int32_t x = 0; x < width; ++x) image[static_cast<size_t>(y) * width + x] = static_cast<uint8_t>(y * 7 + x);
  ASSERT_TRUE(DrawRowsIntoProgressPane(image.data(), 0, height, width, kPaneRowsGrey8, kPaneViewGrey, false, false,
                                       false, true));
  WinRect rect;
  uint8_t* block = nullptr;
  // The pop hands the pixels over to the caller, who frees them with FreeBlock.
  EXPECT_EQ(PopProgressPreviewPane(false, false, true, &rect, &block, nullptr, nullptr, nullptr), 0);
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(W(rect), 833);   // the copy's 1333 x 833, turned
  EXPECT_EQ(H(rect), 1333);
  // Copy row r becomes column 832 - r: its pixel c lands in row c.
  for (int32_t r : {0, 1, 500, 832})
    for (int32_t c : {0, 7, 1332})
      ASSERT_EQ(block[static_cast<size_t>(c) * 833 + (832 - r)], image[static_cast<size_t>(3 * r) * width + 3 * c])
          << r << "," << c;
  FreeBlock(block);
  EXPECT_EQ(gPreviewPanes.top, 0);
}

#ifdef _WIN32
// A file writer's thumbnail comes from the pane its bands were drawn into (a bitmap of B, G, R):
// every pixel of it holds the image's red, green and blue in that order.
TEST_F(ProgressPanes, TheWritersThumbnailHoldsEveryPixelAsRedGreenBlue) {
  // The hooks are global, so the ones in place are kept and put back before an assertion can leave
  // the test.
  const SessionUserInterfaceHooks previous = SessionUserInterface();
  InstallUserInterfaceSessionHooks();
  Image(8, 3);
  constexpr int32_t kWidth = 6, kHeight = 3;
  PaneArea(kWidth, kHeight);
  // None of the three captures anything, so the unary plus below turns them into one function
  // pointer type, which the list in the loop needs.
  const auto red = [](int x, int y) { return static_cast<uint8_t>(10 + 20 * x + y); };
  const auto green = [](int x, int y) { return static_cast<uint8_t>(100 + x + 10 * y); };
  const auto blue = [](int x, int y) { return static_cast<uint8_t>(250 - 30 * x - y); };
  // Each row holds its red, green and blue planes one after the other.
  std::vector<uint8_t> rows;
  for (int y = 0; y < kHeight; ++y)
    for (const auto& plane : {+red, +green, +blue})
      for (int x = 0; x < kWidth; ++x) rows.push_back(plane(x, y));
  // The leading :: reaches the function, because the fixture of the same name hides it here.
  const ProgressPaneCalls& panes = ::ProgressPanes();
  // Not fatal: the product's hooks stay installed until the end of the case.
  EXPECT_EQ(panes.push(kWidth, kHeight, false, false), 0);
  EXPECT_TRUE(panes.drawRows(rows.data(), 0, kHeight, kWidth, kPaneRowsRgb8, kPaneViewRgb, false, false, false, false));
  PanePreview preview;
  panes.pop(false, false, false, &preview);
  std::vector<std::vector<int>> shown, wanted;
  // Thumbnail rows are padded to a multiple of 4 bytes: 6 pixels of 3 bytes are 18, so a row takes
  // 20.
  const int32_t stride = (kWidth * 3 + 3) / 4 * 4;
  // The pixels are read only when the size is as expected. A wrong size leaves both lists empty,
  // which is reported below instead of reading out of bounds.
  if (preview.thumbnail && preview.thumbnailRect.right == kWidth && preview.thumbnailRect.bottom == kHeight)
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) {
        const uint8_t* p = preview.thumbnail + y * stride + 3 * x;
        shown.push_back({p[0], p[1], p[2]});
        wanted.push_back({red(x, y), green(x, y), blue(x, y)});
      }
  panes.release(&preview);
  InstallSessionUserInterfaceHooks(previous);
  ASSERT_FALSE(wanted.empty()) << "no thumbnail of the image's size";
  EXPECT_EQ(shown, wanted);
}
#endif

}  // namespace
