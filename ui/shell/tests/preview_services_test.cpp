// The preview rendered again from the 16-bit store after a tone change, and
// the choice of the large prescan for small frames.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "foundation/global_dib.h"
#include "foundation/memory.h"
#include "frames/frame_list.h"
#include "frames/frame_record_init.h"
#include "frames/orientation/preview_orientation.h"
#include "session/preview_store.h"
#include "state/data_source_state.h"
#include "ui/shell/densitometer_sample.h"
#include "ui/shell/main_dialog_support.h"
#include "ui/shell/preview_geometry.h"
#include "ui/shell/preview_services.h"

namespace {

// Scan area 8 x 6 inches on a 40 x 30 preview: 5 pixels an inch.
class PreviewServicesTest : public testing::Test {
 protected:
  void SetUp() override {
    ResetDataSourceState();
    gScanAreaInches = {8.0, 6.0};
    gPreviewClientRect = WinRect{0, 0, 40, 30};
    gPreviewExtentWidth = 8.0;
    gPreviewExtentHeight = 6.0;
    gPreviewZoomed = false;
    SetPreviewOrientation(0, 0, 0);
    InitPreviewFrameRecord(&Pass());
    Pass().colorMode = 2;
  }
  void TearDown() override {
    DeleteAllFrames();
    FreePreviewBuffers();
    DisposeMemHandle(gPrescanStore);
    gPrescanStore = nullptr;
    gHighBitPreview = false;
    gPreviewZoomed = false;
    ResetDataSourceState();
  }
  static FrameRecord& Pass() { return gDataSourceState.frameStateArea.scratchFrame; }
  // A store of 40 x 30 with a ramp in each plane.
  static void FillStore() {
    gHighBitPreview = true;
    ASSERT_TRUE(AllocPreviewBuffers(30, 40));
    std::vector<uint16_t> row(3 * 40);
    for (int32_t r = 0; r < 30; ++r) {
      for (int32_t c = 0; c < 40; ++c) {
        row[c] = static_cast<uint16_t>(c * 1600);
        row[40 + c] = static_cast<uint16_t>(r * 2100);
        row[80 + c] = static_cast<uint16_t>(65535 - c * 1600);
      }
      ASSERT_TRUE(StoreRowsIn(row.data(), r, 1, 40, false));
    }
  }
  static std::vector<uint8_t> Pixels(const DibHeader* dib) {
    return std::vector<uint8_t>(GlobalDibBits(dib), GlobalDibBits(dib) + GlobalDibStride(dib) * GlobalDibHeight(dib));
  }
  // The store rendered on its own through the prescan frame's table as it is now.
  static std::vector<uint8_t> Expected() {
    GlobalDib dib = CreateGlobalDib(30, 40, 32, true);
    EXPECT_TRUE(RenderStoreToDib(dib, &Pass()));
    std::vector<uint8_t> pixels = Pixels(dib);
    FreeGlobalDib(dib);
    return pixels;
  }
};

TEST_F(PreviewServicesTest, RenderPreviewFollowsAToneChangeOfThePrescanFrame) {
  FillStore();
  FrameRecord frame = Pass();
  frame.originX = 1;
  frame.originY = 1;
  frame.width = 2;
  frame.height = 2;
  AppendFrameNode(NewFrameNode(frame));
  std::memset(GlobalDibBits(gPreviewDib), 0, GlobalDibStride(gPreviewDib) * 30);
  std::memset(GlobalDibBits(gPreviewBaseDib), 0, GlobalDibStride(gPreviewBaseDib) * 30);

  RenderPreview(true);
  const std::vector<uint8_t> before = Expected();
  EXPECT_EQ(Pixels(gPreviewBaseDib), before);
  // The frame's own settings leave its area as the unprocessed preview.
  EXPECT_EQ(Pixels(gPreviewDib), before);

  // Darker highlights in every channel's curve: the next render shows them
  // (without frames, whose own settings would correct their areas further).
  DeleteAllFrames();
  for (ToneBlock& block : Pass().tone) block.outputHigh = 128;
  RenderPreview(false);
  const std::vector<uint8_t> after = Expected();
  EXPECT_NE(after, before);
  EXPECT_EQ(Pixels(gPreviewBaseDib), after);
  EXPECT_EQ(Pixels(gPreviewDib), after);
  EXPECT_EQ(PreviewConversionLut(), nullptr);
}

TEST_F(PreviewServicesTest, RenderPreviewNeedsTheStoreAndBothImages) {
  ASSERT_TRUE(AllocPreviewBuffers(30, 40));  // 8-bit: no store
  std::memset(GlobalDibBits(gPreviewDib), 7, GlobalDibStride(gPreviewDib) * 30);
  const std::vector<uint8_t> shown = Pixels(gPreviewDib);
  RenderPreview(true);
  EXPECT_EQ(Pixels(gPreviewDib), shown);
  FreePreviewBuffers();
  gHighBitPreview = true;
  RenderPreview(true);  // no images at all
  EXPECT_EQ(gPreviewDib, nullptr);
}

TEST_F(PreviewServicesTest, SmallFramesAreMeasuredInTheLargePrescanOnlyUnzoomed) {
  gPreviewClientRect = WinRect{0, 0, 400, 300};  // 50 pixels an inch
  const DRect small{1, 1, 1.98, 1.98};           // 99 x 99 pixels
  const DRect square{1, 1, 2, 2};                // 100 x 100
  EXPECT_FALSE(IsSmallFrameInPreview(&small));   // no stored prescan
  gPrescanStore = NewMemHandle(16);
  const struct {
    const DRect* frame;
    bool zoomed;
    int32_t previewWidth;
    bool small;
  } cases[] = {
      {&small, false, 400, true},
      {&square, false, 400, false},
      {&small, true, 400, false},      // zoomed: the zoom file is the finer one
      {nullptr, false, 400, false},    // the whole preview
      {nullptr, false, 33, true},      // 33 x 300
  };
  for (const auto& c : cases) {
    gPreviewZoomed = c.zoomed;
    gZoomBox = DRect{0, 0, 8, 6};
    gPreviewClientRect.right = c.previewWidth;
    EXPECT_EQ(IsSmallFrameInPreview(c.frame), c.small) << c.previewWidth;
  }
}

TEST_F(PreviewServicesTest, TheDensitometerSamplesThePointOfTheMainWindowInBothPreviews) {
  ASSERT_TRUE(AllocPreviewBuffers(30, 40));
  FillGlobalDib(gPreviewDib, MakeColorRef(200, 100, 50));
  FillGlobalDib(gPreviewBaseDib, MakeColorRef(10, 20, 30));
  // The control lies at (100, 60) in the main window.
  gPreviewClientRect = WinRect{100, 60, 140, 90};
  gDensitometer = DensitometerSample{};
  gDensitometer.radius = 2;
  SampleDensitometerAtCursor(WinPoint{105, 66}, nullptr);
  EXPECT_EQ(gDensitometer.x, 0) << "nothing is sampled without the densitometer panel";

  int panel = 0;
  gDensitometerPanel = &panel;
  SampleDensitometerAtCursor(WinPoint{105, 66}, nullptr);
  EXPECT_EQ(gDensitometer.x, 5);
  EXPECT_EQ(gDensitometer.y, 6);
  EXPECT_EQ(std::vector<uint8_t>(gDensitometer.shown, gDensitometer.shown + 3), std::vector<uint8_t>({200, 100, 50}));
  EXPECT_EQ(std::vector<uint8_t>(gDensitometer.base, gDensitometer.base + 3), std::vector<uint8_t>({10, 20, 30}));

  // A fixed measuring point shows its stored colour over the unprocessed preview at the point.
  const uint8_t stored[3] = {1, 2, 3};
  SampleDensitometerAtCursor(WinPoint{139, 89}, stored);
  EXPECT_EQ(gDensitometer.x, 39);
  EXPECT_EQ(std::vector<uint8_t>(gDensitometer.shown, gDensitometer.shown + 3), std::vector<uint8_t>({1, 2, 3}));
  EXPECT_EQ(std::vector<uint8_t>(gDensitometer.base, gDensitometer.base + 3), std::vector<uint8_t>({10, 20, 30}));

  // Outside the preview nothing changes.
  SampleDensitometerAtCursor(WinPoint{99, 66}, nullptr);
  EXPECT_EQ(gDensitometer.x, 39);
  gDensitometerPanel = nullptr;
}

}  // namespace
