// The sharpening preview's scan of a detail over generated images, its
// pictures and captions, and its cache file and records.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "foundation/file_io.h"
#include "foundation/file_names.h"
#include "foundation/paths.h"
#include "foundation/pstring.h"
#include "foundation/record_store.h"
#include "records/defaults_block.h"
#include "session/sharpen_cache.h"
#include "session/sharpen_preview.h"
#include "session/sharpen_preview_render.h"
#include "session/tests/scan_test_support.h"
#include "sharpen/scaling_window.h"
#include "sharpen/sharpen_rules.h"
#include "state/data_source_state.h"
#include "tone/tone_engine_state.h"

#ifndef _WIN32
#include <csignal>
#include <sys/resource.h>
#endif

namespace {

// The moiré preview changes the before caption alone: kind 2 goes from 0 to 455 and kind 3 from
// 453 to 455, while kind 1 keeps 453 and 454 either way. The listed cases of kinds 0, 5 and 12
// expect 0 for both captions.
TEST(SharpenPreviewCaptions, ByKindAndMoirePreview) {
  struct Case {
    uint8_t kind;
    bool moire;
    uint16_t before, after;
  } cases[] = {{1, false, 453, 454}, {1, true, 453, 454}, {2, false, 0, 456}, {2, true, 455, 456},
               {3, false, 453, 457}, {3, true, 455, 457}, {0, true, 0, 0},     {5, false, 0, 0},
               {12, true, 0, 0}};
  for (const Case& c : cases) {
    const SharpenCaptions captions = SharpenPreviewCaptions(c.kind, c.moire);
    EXPECT_EQ(captions.before, c.before) << int{c.kind} << c.moire;
    EXPECT_EQ(captions.after, c.after) << int{c.kind} << c.moire;
  }
}

TEST(SharpenScanArea, CentredOnTheDetailAndKeptInsideTheScanArea) {
  // Centring a width of 2 on x = 0.5 would start at -0.5, so x becomes 0. On x = 9.5 it would run
  // from 8.5 to 10.5, past the extent of 10, so it is moved back to start at 8. An area of 12 x 6
  // cannot be moved to fit and shrinks to 10 x 5.
  const ScanAreaInches extent = {10.0, 5.0};
  struct Case {
    double x, y, width, height;
    DRect area;
  } cases[] = {
      {4.0, 2.0, 2.0, 1.0, {3.0, 1.5, 2.0, 1.0}},    // inside
      {0.5, 0.2, 2.0, 1.0, {0.0, 0.0, 2.0, 1.0}},    // at the top left
      {9.5, 4.8, 2.0, 1.0, {8.0, 4.0, 2.0, 1.0}},    // at the bottom right
      {4.0, 2.0, 12.0, 6.0, {0.0, 0.0, 10.0, 5.0}},  // larger than the scan area
  };
  for (const Case& c : cases) {
    // The detail is a point, so its own width and height stay 0; the size of the area comes in
    // separately.
    const DRect area = PlaceSharpenScanArea(DRect{c.x, c.y, 0, 0}, c.width, c.height, extent);
    EXPECT_DOUBLE_EQ(area.x, c.area.x) << c.x;
    EXPECT_DOUBLE_EQ(area.y, c.area.y) << c.y;
    EXPECT_DOUBLE_EQ(area.width, c.area.width) << c.width;
    EXPECT_DOUBLE_EQ(area.height, c.area.height) << c.height;
  }
}

TEST(SharpenScanRows, PlanesIntoBitmapPixels) {
  // Three planes of 4 samples: red 10.., green 20.., blue 30..
  const uint8_t colour[] = {10, 11, 12, 13, 20, 21, 22, 23, 30, 31, 32, 33};
  uint8_t pixels[8];
  std::memset(pixels, 0xEE, sizeof pixels);
  // The planes lie 4 samples apart; 2 pixels are taken from sample 1 on, from 3 planes, with -1
  // for no separate pass. Sample 1 is 11, 21 and 31 in the planes and is stored as 31, 21, 11, 0:
  // a bitmap pixel runs blue, green, red, and its fourth byte is cleared.
  StoreSharpenScanRow(colour, 4, 1, 2, 3, -1, pixels);
  EXPECT_EQ(std::vector<uint8_t>(pixels, pixels + 8), (std::vector<uint8_t>{31, 21, 11, 0, 32, 22, 12, 0}));
  // A single plane without a pass is grey: samples 2 and 3, which are 12 and 13, go into all three
  // channels.
  StoreSharpenScanRow(colour, 4, 2, 2, 1, -1, pixels);
  EXPECT_EQ(std::vector<uint8_t>(pixels, pixels + 8), (std::vector<uint8_t>{12, 12, 12, 0, 13, 13, 13, 0}));
  // Three passes of one plane each: red, green, blue in turn, each filling
  // its own channel alone (a pass the device cuts short leaves the others).
  std::memset(pixels, 0xEE, sizeof pixels);
  // The 0xEE fill makes a stray write visible: after pass 0 only red, at byte 2, and the cleared
  // fourth byte may differ from it.
  StoreSharpenScanRow(colour, 4, 0, 2, 1, 0, pixels);
  EXPECT_EQ(std::vector<uint8_t>(pixels, pixels + 8), (std::vector<uint8_t>{0xEE, 0xEE, 10, 0, 0xEE, 0xEE, 11, 0}));
  // The plane of each pass starts 4 samples further on, so pass 1 puts 20 and 21 into byte 1 of
  // the pixels and pass 2 puts 30 and 31 into byte 0.
  for (int pass = 1; pass < 3; ++pass) StoreSharpenScanRow(colour + 4 * pass, 4, 0, 2, 1, pass, pixels);
  EXPECT_EQ(std::vector<uint8_t>(pixels, pixels + 8), (std::vector<uint8_t>{30, 20, 10, 0, 31, 21, 11, 0}));
}

// A view that records what the preview asks of the dialog.
class RecordingView : public SharpenPreviewView {
 public:
  void PictureSize(int32_t* width, int32_t* height) override {
    *width = width_;
    *height = height_;
  }
  void SetCaption(bool after, uint16_t stringId) override {
    calls.push_back(std::string(after ? "after " : "before ") + std::to_string(stringId));
  }
  void InvalidatePictures() override { calls.push_back("invalidate"); }
  void ShowScanning(bool scanning) override { calls.push_back(scanning ? "scanning" : "scanned"); }

  int32_t width_ = 20;
  int32_t height_ = 6;
  // Kept in call order, so comparing the whole list also checks the sequence. It grows until a
  // test clears it, and questions about the picture size are not recorded.
  std::vector<std::string> calls;
};

// The cache files carry the device's name, which a device of the table gives.
const ScanNameSource kDeviceName = {[](unsigned char* name) { PStrFromC(name, "ZIR test.tif"); }, [] { return false; },
                                    [] { return false; }};

// Adds a device store, a fixed device name and empty preview state to the scan tests. A test that
// scans points gCurrentFrame at a frame on its own stack and sets it back to null at its end,
// because the frame does not outlive the test body.
class SharpenPreviewTest : public ScanTest {
 protected:
  void SetUp() override {
    ScanTest::SetUp();
    SetScanNameSource(&kDeviceName);
    gDeviceStore = OpenOrCreateFile("QB (test).prf", scratch_.c_str());
    ASSERT_NE(gDeviceStore, nullptr);
    gSharpenPreview = SharpenPreviewState{};
    gSharpenRegions = SharpenRegions{};
  }
  void TearDown() override {
    SetScanNameSource(nullptr);
    // The bitmaps and the device store go before the base class takes its turn: the store's file
    // lies in the scratch folder, which SessionTest::TearDown deletes.
    FreeSharpenPreviewBitmaps();
    CloseFile(gDeviceStore);
    gDeviceStore = nullptr;
    ScanTest::TearDown();
  }

  // A frame over the image (scan_rgb24 unless named) at its resolution, its pixels the image's.
  FrameRecord OpenDetailFrame(const std::string& image = "scan_rgb24", bool rgb = true) {
    FrameRecord frame = OpenFrame(image, 8, rgb);
    // Installed again once the image is open, so that the cache names carry the test's device name
    // whatever opening did to the source.
    SetScanNameSource(&kDeviceName);
    // Taken before a test changes the frame's output resolution, because DetailAt needs the
    // resolution at which one scanned pixel is one image pixel.
    resolution_ = frame.outputResolution;
    return frame;
  }
  // The picture's pixel (x, y): blue, green, red.
  static const uint8_t* Pixel(GlobalDib dib, int32_t x, int32_t y) {
    // Steps 4 bytes a pixel, so it fits 32-bit bitmaps only. The row offset uses the stride rather
    // than the width.
    return GlobalDibBits(dib) + static_cast<size_t>(y) * GlobalDibStride(dib) + 4 * x;
  }
  // Looks at the three colour channels and ignores the fourth byte, which need not be 255 in a
  // white picture.
  static bool IsWhite(GlobalDib dib) {
    for (int32_t y = 0; y < GlobalDibHeight(dib); ++y)
      for (int32_t x = 0; x < GlobalDibWidth(dib); ++x)
        if (Pixel(dib, x, y)[0] != 255 || Pixel(dib, x, y)[1] != 255 || Pixel(dib, x, y)[2] != 255) return false;
    return true;
  }
  // Returns a copy, fourth bytes included, so that a picture can still be compared after its
  // bitmap has been freed or filled anew.
  static std::vector<uint8_t> Bits(GlobalDib dib) {
    const uint8_t* bits = GlobalDibBits(dib);
    return std::vector<uint8_t>(bits, bits + GlobalDibStride(dib) * GlobalDibHeight(dib));
  }
  // Turns an image pixel into inches: at a resolution of 72, pixel (36, 18) becomes (0.5, 0.25).
  // Without the casts the integer division would drop the fraction.
  DRect DetailAt(int32_t x, int32_t y) const {
    return DRect{static_cast<double>(x) / resolution_, static_cast<double>(y) / resolution_, 0, 0};
  }

  int32_t resolution_ = 72;
};

TEST_F(SharpenPreviewTest, DetailScannedAroundThePickedPoint) {
  FrameRecord frame = OpenDetailFrame();
  frame.filterMode = 1;
  gCurrentFrame = &frame;
  gSixteenBitColorOption = false;
  const ExpectedImage expected = ReadStraight("scan_rgb24", frame);
  ASSERT_TRUE(CreateSharpenPreviewBitmaps(20, 6));
  // A choice made beforehand has to survive both scans, including the monochrome one, which reads
  // the green channel.
  gGreyChannelChoice = 1;

  // The scan is 24 x 8 pixels centred on (100, 50), the picture its middle.
  ASSERT_TRUE(ScanSharpenPreview(gSharpenPreview.rawAfter, DetailAt(100, 50), 1));
  EXPECT_EQ(gGreyChannelChoice, 1);
  // The scan covers columns 88 to 111 and rows 46 to 53. Its middle leaves out 2 columns and 1 row
  // on each side, so picture pixel (0, 0) is image pixel (90, 47). The bitmap stores blue first
  // and the expected image red first, hence 2 - c.
  int mismatches = 0;
  for (int32_t y = 0; y < 6; ++y)
    for (int32_t x = 0; x < 20; ++x)
      for (int32_t c = 0; c < 3 && mismatches < 5; ++c)
        if (Pixel(gSharpenPreview.rawAfter, x, y)[2 - c] != expected.At(90 + x, 47 + y, c)) {
          ADD_FAILURE() << "at " << x << "," << y << " channel " << c;
          // After five reports the loop condition stops further comparisons, so a wholly wrong
          // picture does not flood the output.
          ++mismatches;
        }
  // The second region is the picture's place in the frame's pixels, with right and bottom
  // exclusive: 90 + 20 = 110 and 47 + 6 = 53. The first region spans the frame's full width.
  EXPECT_EQ(gSharpenRegions.second.left, 90);
  EXPECT_EQ(gSharpenRegions.second.top, 47);
  EXPECT_EQ(gSharpenRegions.second.right, 110);
  EXPECT_EQ(gSharpenRegions.second.bottom, 53);
  EXPECT_EQ(gSharpenRegions.first.left, 0);
  EXPECT_EQ(gSharpenRegions.first.right, static_cast<int32_t>(frame.scanPixelWidth));

  // The monochrome preview scans the green channel.
  SetDefault(gDefaults, kDefaultMonochromePrescan, uint8_t{1});
  ASSERT_TRUE(ScanSharpenPreview(gSharpenPreview.rawAfter, DetailAt(100, 50), 1));
  // Picture pixel (3, 2) is image pixel (93, 49), and its green sample, index 1, has to fill all
  // three channels.
  const uint8_t* grey = Pixel(gSharpenPreview.rawAfter, 3, 2);
  EXPECT_EQ(grey[0], expected.At(93, 49, 1));
  EXPECT_EQ(grey[1], grey[0]);
  EXPECT_EQ(grey[2], grey[0]);
  EXPECT_EQ(gGreyChannelChoice, 1);
  gCurrentFrame = nullptr;
}

// A grey detail taller than the image scans the whole image height: its
// last band holds a single row, which is the picture's last image row.
TEST_F(SharpenPreviewTest, AGreyDetailTallerThanTheImageKeepsItsLastRow) {
  FrameRecord frame = OpenDetailFrame("scan_tiny_grey8", false);
  frame.filterMode = 1;
  gCurrentFrame = &frame;
  const ExpectedImage expected = ReadStraight("scan_tiny_grey8", frame);
  ASSERT_EQ(expected.height, 31u);
  SetDefault(gDefaults, kDefaultMonochromePrescan, uint8_t{1});
  // The picture is 40 rows high and the image only 31, so the area is cut to the image's height
  // and starts at row 0. Only the 31 rows that the image can fill are compared.
  ASSERT_TRUE(CreateSharpenPreviewBitmaps(20, 40));
  ASSERT_TRUE(ScanSharpenPreview(gSharpenPreview.rawAfter, DetailAt(18, 15), 1));
  // Taken from the region that the scan recorded, since the area may have been moved sideways to
  // stay inside the image.
  const int32_t left = gSharpenRegions.second.left;
  EXPECT_EQ(gSharpenRegions.second.top, 0);
  int mismatches = 0;
  for (int32_t y = 0; y < 31; ++y)
    for (int32_t x = 0; x < 20 && mismatches < 5; ++x)
      if (Pixel(gSharpenPreview.rawAfter, x, y)[1] != expected.At(left + x, y, 0)) {
        ADD_FAILURE() << "at " << x << "," << y;
        ++mismatches;
      }
  gCurrentFrame = nullptr;
}

TEST_F(SharpenPreviewTest, DescreenedDetailIsTheTransfersDescreenedImage) {
  FrameRecord frame = OpenDetailFrame();
  frame.filterMode = 3;
  frame.screenRulingCopy = static_cast<int16_t>(resolution_ / 2);  // the source at the image's resolution
  frame.outputResolution = static_cast<int16_t>(resolution_ / 4);
  gCurrentFrame = &frame;
  gSixteenBitColorOption = false;
  ASSERT_TRUE(CreateSharpenPreviewBitmaps(20, 6));
  // A double, so that the divisions that turn pixels into inches keep their fractions.
  const double density = frame.outputResolution;
  const DRect detail = {200.0 / resolution_, 60.0 / resolution_, 0, 0};
  ASSERT_TRUE(ScanSharpenPreview(gSharpenPreview.rawAfter, detail, 3));
  // The global scaling window must not keep a source buffer after the scan, so that nothing of it
  // reaches the transfer that follows.
  EXPECT_EQ(gScalingWindow.sourceBuffer, nullptr);

  // The same area through the transfer, without its sharpening.
  FrameRecord transfer = frame;
  // For a picture of 20 x 6 the preview scans 24 x 8 pixels at the output density. Divided by the
  // density this gives the same area in inches, placed by the same function.
  const DRect area = PlaceSharpenScanArea(detail, 24 / density, 8 / density, gScanAreaInches);
  transfer.originX = area.x;
  transfer.originY = area.y;
  transfer.width = area.width;
  transfer.height = area.height;
  // Kind 2 descreens without sharpening. The raw picture is compared before any sharpening, so a
  // transfer of kind 3 would not match it.
  transfer.filterMode = 2;
  const ScannedImage scanned = Scan(transfer);
  ASSERT_EQ(scanned.columns, 24);
  ASSERT_EQ(scanned.rows, 8);
  // Half of the 4 extra columns and of the 2 extra rows lie before the picture, so its pixel (0,
  // 0) is scanned pixel (2, 1).
  int mismatches = 0;
  for (int32_t y = 0; y < 6; ++y)
    for (int32_t x = 0; x < 20; ++x)
      for (int32_t c = 0; c < 3 && mismatches < 5; ++c)
        if (Pixel(gSharpenPreview.rawAfter, x, y)[2 - c] != scanned.At(x + 2, y + 1, c)) {
          ADD_FAILURE() << "at " << x << "," << y << " channel " << c;
          ++mismatches;
        }
  gCurrentFrame = nullptr;
}

// Walks through several updates with the caches of one rescan on disk. Each step changes one value
// of the frame and a later one sets it back, so the steps depend on their order.
TEST_F(SharpenPreviewTest, RescanWritesBothCachesAndTheNextOpeningReadsThem) {
  FrameRecord frame = OpenDetailFrame();
  frame.filterMode = 3;
  frame.screenRulingCopy = static_cast<int16_t>(resolution_ / 2);
  frame.outputResolution = static_cast<int16_t>(resolution_ / 4);
  gCurrentFrame = &frame;
  gSharpenPreview.moirePreview = true;
  gSharpenPreview.detail = DRect{200.0 / resolution_, 60.0 / resolution_, 0, 0};
  RecordingView view;
  RescanSharpenPreview(view, 3);
  // The list fixes the order as well: the scanning notice opens and closes it, and both captions
  // are set before the pictures are invalidated.
  EXPECT_EQ(view.calls, (std::vector<std::string>{"scanning", "after 457", "before 455", "invalidate", "invalidate",
                                                  "scanned"}));
  const std::vector<uint8_t> after = Bits(gSharpenPreview.rawAfter);
  const std::vector<uint8_t> before = Bits(gSharpenPreview.rawBefore);
  EXPECT_FALSE(IsWhite(gSharpenPreview.rawAfter));
  EXPECT_FALSE(IsWhite(gSharpenPreview.rawBefore));
  EXPECT_NE(after, before);  // descreened and not
  // A copy, because the global is cleared for the next opening and has to come back from the
  // stored region record.
  const SharpenRegions regions = gSharpenRegions;

  // The next opening of the dialog.
  FreeSharpenPreviewBitmaps();
  gSharpenPreview = SharpenPreviewState{};
  gSharpenPreview.moirePreview = true;
  gSharpenRegions = SharpenRegions{};
  // Starts as true, so that the false expected afterwards has to come from the call.
  bool second = true;
  UpdateSharpenPreviews(view, 3, false, &second);
  EXPECT_FALSE(second);
  EXPECT_EQ(Bits(gSharpenPreview.rawAfter), after);
  EXPECT_EQ(Bits(gSharpenPreview.rawBefore), before);
  EXPECT_DOUBLE_EQ(gSharpenPreview.detail.x, 200.0 / resolution_);
  EXPECT_EQ(std::memcmp(&gSharpenRegions, &regions, sizeof regions), 0);

  // Another ruling: the descreened picture is gone, the other one stays.
  frame.screenRulingCopy = static_cast<int16_t>(frame.screenRulingCopy + 1);
  // A ruling matters only to a descreened scan, so the cache check leaves it out for the other
  // picture.
  UpdateSharpenPreviews(view, 3, false, &second);
  EXPECT_TRUE(IsWhite(gSharpenPreview.rawAfter));
  EXPECT_EQ(Bits(gSharpenPreview.rawBefore), before);

  // Another output density: both are gone.
  frame.screenRulingCopy = static_cast<int16_t>(frame.screenRulingCopy - 1);
  frame.outputResolution = static_cast<int16_t>(frame.outputResolution + 1);
  // The ruling is back at the value it was written with, so the loss of both pictures is due to
  // the density alone.
  UpdateSharpenPreviews(view, 3, false, &second);
  EXPECT_TRUE(IsWhite(gSharpenPreview.rawAfter));
  EXPECT_TRUE(IsWhite(gSharpenPreview.rawBefore));

  // Without the moiré preview the before picture is the after picture's scan.
  frame.outputResolution = static_cast<int16_t>(frame.outputResolution - 1);
  gSharpenPreview.moirePreview = false;
  view.calls.clear();
  UpdateSharpenPreviews(view, 3, false, &second);
  // The before caption is 453 instead of 455, and no scanning notice appears because the cache is
  // valid again.
  EXPECT_EQ(view.calls, (std::vector<std::string>{"before 453", "invalidate"}));
  EXPECT_EQ(Bits(gSharpenPreview.rawBefore), after);

  // A not-descreened picture of another detail is not shown beside this one.
  ASSERT_TRUE(WriteSharpenCache(gSharpenPreview.rawBefore, DRect{100.0 / resolution_, 50.0 / resolution_, 0, 0},
                                false, &frame));
  // Both caches now match the frame, but one shows the detail at pixel (200, 60) and the other the
  // one at (100, 50). Two different places side by side would be no comparison, so the after
  // picture is kept and the before picture stays white.
  gSharpenPreview.moirePreview = true;
  UpdateSharpenPreviews(view, 3, false, &second);
  EXPECT_FALSE(second);
  EXPECT_EQ(Bits(gSharpenPreview.rawAfter), after);
  EXPECT_TRUE(IsWhite(gSharpenPreview.rawBefore));
  gCurrentFrame = nullptr;
}

// Tests the cache without scanning, on a small bitmap with known bytes and a frame record of its
// own. WriteSharpenCache stores a picture file plus two records in the device store, the regions
// and the frame; ReadSharpenCache accepts the picture only if these fit the frame and bitmap it is
// given.
class SharpenCacheTest : public SharpenPreviewTest {
 protected:
  void SetUp() override {
    SharpenPreviewTest::SetUp();
    bitmap_ = CreateGlobalDib(2, 3, 32, true);
    ASSERT_NE(bitmap_, nullptr);
    uint8_t* bits = GlobalDibBits(bitmap_);
    // 2 rows of 3 pixels of 4 bytes make 24 bytes. Each gets a value of its own from 1 to 24, so a
    // shifted or swapped byte shows.
    for (int i = 0; i < 24; ++i) bits[i] = static_cast<uint8_t>(i + 1);
    frame_.outputResolution = 300;
    frame_.outputScaleX = frame_.outputScaleY = 100.0f;
    frame_.screenRulingCopy = 133;
    // The regions reach the cache through this global and not as an argument. All eight numbers
    // differ, so an exchanged edge or rectangle shows.
    gSharpenRegions = SharpenRegions{{1, 2, 3, 4}, {5, 6, 7, 8}};
  }
  void TearDown() override {
    FreeGlobalDib(bitmap_);
    SharpenPreviewTest::TearDown();
  }
  // The path is worked out anew at each call from the module path and the name source, so it
  // follows a test that changes either.
  std::string CachePath(bool descreen) const {
    char path[512];
    char name[512];
    EXPECT_TRUE(SharpenCachePath(descreen, path, name));
    return path;
  }
  // The "Parm" record's name: the file's.
  std::string CacheName(bool descreen) const {
    char path[512];
    char name[512];
    EXPECT_TRUE(SharpenCachePath(descreen, path, name));
    EXPECT_EQ(std::string(name).rfind("QB", 0), 0u);
    // Strictly less, because the terminating zero needs a place in the record name too.
    EXPECT_LT(std::strlen(name), size_t{kRecordNameSize});
    return name;
  }
  // A file that cannot be opened or read gives an empty vector, which the size check in the test
  // then reports.
  static std::vector<uint8_t> FileBytes(const std::string& path) {
    std::vector<uint8_t> bytes;
    FileHandle file = OpenFileForReading(path.c_str());
    uint64_t size = 0;
    if (file && GetFileSize(file, &size)) {
      bytes.resize(static_cast<size_t>(size));
      if (!ReadBytesAt(file, 0, bytes.data(), static_cast<uint32_t>(size))) bytes.clear();
    }
    CloseFile(file);
    return bytes;
  }

  GlobalDib bitmap_ = nullptr;
  FrameRecord frame_ = {};
  const DRect detail_ = {1.5, 2.25, 0.0, 0.0};
};

TEST_F(SharpenCacheTest, FileAndRecordBytes) {
  ASSERT_TRUE(WriteSharpenCache(bitmap_, detail_, true, &frame_));
  const std::vector<uint8_t> bytes = FileBytes(CachePath(true));
  // The header takes 36 bytes: 32 for the four doubles of the detail, then two little-endian
  // 16-bit numbers, 2 rows and 3 columns. The 24 bytes of pixels follow it.
  ASSERT_EQ(bytes.size(), 36u + 24u);
  double x, y;
  std::memcpy(&x, &bytes[0], 8);
  std::memcpy(&y, &bytes[8], 8);
  EXPECT_EQ(x, 1.5);
  EXPECT_EQ(y, 2.25);
  EXPECT_EQ((std::vector<uint8_t>(bytes.begin() + 32, bytes.begin() + 36)), (std::vector<uint8_t>{2, 0, 3, 0}));
  EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 36, bytes.end()), Bits(bitmap_));

  int32_t words[8];
  // Two rectangles of four 32-bit words each: words 0 to 3 are {5, 6, 7, 8} and words 4 to 7 are
  // {1, 2, 3, 4}.
  ASSERT_TRUE(RecordStoreRead(gDeviceStore, kSharpenRegionType, 128, words, sizeof words));
  EXPECT_EQ(words[0], 5);  // the second rectangle first
  EXPECT_EQ(words[4], 1);
  char name[64] = {};
  ASSERT_TRUE(RecordStoreNameById(gDeviceStore, kSharpenRegionType, 128, name));
  EXPECT_STREQ(name, "");

  // The frame under the file's name, replaced at each write.
  ASSERT_TRUE(WriteSharpenCache(bitmap_, detail_, true, &frame_));
  ASSERT_TRUE(WriteSharpenCache(bitmap_, detail_, false, &frame_));
  // Three writes leave two records: the second descreened write replaced the first, and the
  // picture that is not descreened goes under a name of its own.
  EXPECT_EQ(RecordStoreCount(gDeviceStore, kSharpenFrameType), 2);
  int32_t id = 0;
  ASSERT_TRUE(RecordStoreFind(gDeviceStore, kSharpenFrameType, CacheName(true).c_str(), &id));
  FrameRecord stored;
  ASSERT_TRUE(RecordStoreRead(gDeviceStore, kSharpenFrameType, id, &stored, sizeof stored));
  EXPECT_EQ(std::memcmp(&stored, &frame_, sizeof stored), 0);
  // Without a frame the old record is removed and none takes its place, while the picture file is
  // still written.
  ASSERT_TRUE(WriteSharpenCache(bitmap_, detail_, true, nullptr));
  EXPECT_FALSE(RecordStoreFind(gDeviceStore, kSharpenFrameType, CacheName(true).c_str(), &id));

  // Read back.
  GlobalDib read = CreateGlobalDib(2, 3, 32, true);
  // Cleared, so that the edges checked after the read can only come from the region record.
  gSharpenRegions = SharpenRegions{};
  DRect detail;
  // The descreened cache has no frame record at this point and is still accepted: a missing record
  // does not count as a mismatch.
  EXPECT_TRUE(ReadSharpenCache(read, &detail, true, &frame_));
  EXPECT_EQ(Bits(read), Bits(bitmap_));
  EXPECT_EQ(detail.y, 2.25);
  EXPECT_EQ(gSharpenRegions.first.left, 1);
  EXPECT_EQ(gSharpenRegions.second.left, 5);
  FreeGlobalDib(read);
}

// A cache path has room for 255 characters: with a module folder that deep,
// the cache is written while its path fits, and refused once it would fill
// all 256 places, rather than written past the end of the name.
TEST_F(SharpenCacheTest, ACachePathThatCannotFitIsRefused) {
  char path[512], name[512];
  ASSERT_TRUE(SharpenCachePath(true, path, name));
  // The part of the path below the module's folder: settings and previews folders and the file.
  const size_t below = std::strlen(path) - (scratch_.size());
  for (const size_t length : {size_t{255}, size_t{256}}) {
    // The padding is what remains of the wanted length after the scratch folder, the part below
    // the module's folder and 1 for the separator behind the m's. The path then has exactly 255 or
    // 256 characters; with its ending zero, the first just fills 256 places.
    const size_t pad = length - below - scratch_.size() - 1;
    const std::string module = scratch_ + std::string(pad, 'm') + PathSeparator();
    CreateFolder(module.c_str());
    system_->modulePath = module + "QB ZIR.ds";
    const bool fits = length < kPathSize;
    EXPECT_EQ(WriteSharpenCache(bitmap_, detail_, true, &frame_), fits) << length << " characters";
    if (fits) {
      ASSERT_TRUE(SharpenCachePath(true, path, name));
      EXPECT_EQ(std::strlen(path), length);
    }
  }
}

TEST_F(SharpenCacheTest, InvalidCachesGiveWhitePictures) {
  ASSERT_TRUE(WriteSharpenCache(bitmap_, detail_, true, &frame_));
  ASSERT_TRUE(WriteSharpenCache(bitmap_, detail_, false, &frame_));
  // The density compared is the resolution times the scale in percent. A scale of 100.15 gives
  // 300.45, which is 0.45 away from the stored 300 and accepted; 100.2 gives 300.6, which is 0.6
  // away and refused.
  struct Case {
    const char* name;
    bool descreen;
    int16_t resolution;
    float scaleY;
    int16_t ruling;
    int32_t height;
    bool valid;
  } cases[] = {
      {"as written", true, 300, 100.0f, 133, 2, true},
      {"density within 0.5", true, 300, 100.15f, 133, 2, true},
      {"density moved in y", true, 300, 100.2f, 133, 2, false},
      {"resolution moved", false, 301, 100.0f, 133, 2, false},
      {"ruling, descreened", true, 300, 100.0f, 134, 2, false},
      {"ruling, not descreened", false, 300, 100.0f, 134, 2, true},
      {"another size", false, 300, 100.0f, 133, 3, false},
  };
  for (const Case& c : cases) {
    FrameRecord current = frame_;
    current.outputResolution = c.resolution;
    current.outputScaleY = c.scaleY;
    current.screenRulingCopy = c.ruling;
    GlobalDib read = CreateGlobalDib(c.height, 3, 32, true);
    DRect detail;
    EXPECT_EQ(ReadSharpenCache(read, &detail, c.descreen, &current), c.valid) << c.name;
    // A refused cache has to leave a blank picture, not whatever the new bitmap held or a part of
    // the old scan.
    EXPECT_EQ(IsWhite(read), !c.valid) << c.name;
    FreeGlobalDib(read);
  }
  ASSERT_TRUE(DeleteFileAt(CachePath(false).c_str()));
  GlobalDib read = CreateGlobalDib(2, 3, 32, true);
  // Filled with 9, so that the 0 expected below proves that a failed read clears the detail.
  DRect detail = {9, 9, 9, 9};
  EXPECT_FALSE(ReadSharpenCache(read, &detail, false, &frame_));
  EXPECT_TRUE(IsWhite(read));
  EXPECT_EQ(detail.x, 0.0);
  FreeGlobalDib(read);
  // The descreened cache is still valid for this frame, so the refusal is due to the null bitmap
  // alone.
  EXPECT_FALSE(ReadSharpenCache(nullptr, &detail, true, &frame_));

  // A damaged file whose detail is no place.
  ASSERT_TRUE(WriteSharpenCache(bitmap_, DRect{std::nan(""), 1.0, 0.0, 0.0}, true, &frame_));
  read = CreateGlobalDib(2, 3, 32, true);
  // Frame and size match, so the NaN alone leads to the refusal. The y of 1.0 was a usable number,
  // yet it comes back as 0: a detail is taken whole or not at all.
  EXPECT_FALSE(ReadSharpenCache(read, &detail, true, &frame_));
  EXPECT_TRUE(IsWhite(read));
  EXPECT_EQ(detail.y, 0.0);
  FreeGlobalDib(read);
}

// Hostile region records: a rectangle turned inside out or so far out that
// its offset from the other overflows an int (the correction's x0 and top)
// is not read back; the picture itself is still valid. A stored frame whose
// scales are NaN compares as moved.
TEST_F(SharpenCacheTest, HostileRegionRecordsAreNotReadBack) {
  ASSERT_TRUE(WriteSharpenCache(bitmap_, detail_, false, &frame_));
  const SharpenRegions kept{{11, 12, 13, 14}, {15, 16, 17, 18}};
  // Edges up to 2^24 from zero lie at most 2^25 apart, far inside an int. An edge at INT32_MIN is
  // different: 5 - INT32_MIN already overflows.
  struct Case {
    const char* name;
    WinRect second, first;
    bool taken;
  } cases[] = {
      {"as written", {5, 6, 7, 8}, {1, 2, 3, 4}, true},
      {"at the limits", {-(1 << 24), 0, 1 << 24, 1}, {0, -(1 << 24), 1, 1 << 24}, true},
      {"right edge INT_MAX", {0, 0, INT32_MAX, 8}, {1, 2, 3, 4}, false},
      {"left INT_MIN", {5, 6, 7, 8}, {INT32_MIN, 2, 3, 4}, false},
      {"inside out", {7, 6, 5, 8}, {1, 2, 3, 4}, false},
      {"upside down", {5, 6, 7, 8}, {1, 4, 3, 2}, false},
  };
  for (const Case& c : cases) {
    const SharpenRegionRecord stored{c.second, c.first};
    // Each case puts its own record under the same fixed id, so the one from the write or from the
    // case before has to go first.
    RecordStoreDelete(gDeviceStore, kSharpenRegionType, kSharpenRegionId);
    ASSERT_TRUE(RecordStoreAdd(gDeviceStore, kSharpenRegionType, kSharpenRegionId, &stored, sizeof stored, ""));
    // Known values that differ from those of the records, so regions left alone can be told from
    // regions read back.
    gSharpenRegions = kept;
    GlobalDib read = CreateGlobalDib(2, 3, 32, true);
    DRect detail;
    EXPECT_TRUE(ReadSharpenCache(read, &detail, false, &frame_)) << c.name;
    const WinRect& first = c.taken ? c.first : kept.first;
    const WinRect& second = c.taken ? c.second : kept.second;
    EXPECT_EQ(std::memcmp(&gSharpenRegions.first, &first, sizeof first), 0) << c.name;
    EXPECT_EQ(std::memcmp(&gSharpenRegions.second, &second, sizeof second), 0) << c.name;
    FreeGlobalDib(read);
  }
  FrameRecord nanScales = frame_;
  // A comparison with NaN is false, so a check that only asks whether the densities differ by more
  // than 0.5 would let this frame pass.
  nanScales.outputScaleX = std::nanf("");
  ASSERT_TRUE(WriteSharpenCache(bitmap_, detail_, false, &nanScales));
  GlobalDib read = CreateGlobalDib(2, 3, 32, true);
  DRect detail;
  EXPECT_FALSE(ReadSharpenCache(read, &detail, false, &frame_));
  FreeGlobalDib(read);
}

TEST_F(SharpenCacheTest, LongDeviceNamesStillFindTheirFrame) {
  // Static because the source is installed by its address, which has to stay valid until TearDown
  // takes it out again.
  static const ScanNameSource kLongName = {
      [](unsigned char* name) { PStrFromC(name, "Quillbrook Laboratories ZIR 4000 Professional Edition Mark II"); },
      [] { return false; }, [] { return false; }};
  SetScanNameSource(&kLongName);
  ASSERT_GT(CachePath(true).size(), 70u);
  ASSERT_TRUE(WriteSharpenCache(bitmap_, detail_, true, &frame_));
  FrameRecord moved = frame_;
  moved.outputResolution = 310;
  GlobalDib read = CreateGlobalDib(2, 3, 32, true);
  DRect detail;
  // This refusal proves that the frame record was found under the long name: without a record the
  // cache would be accepted, and the moved resolution would go unnoticed.
  EXPECT_FALSE(ReadSharpenCache(read, &detail, true, &moved));
  EXPECT_TRUE(ReadSharpenCache(read, &detail, true, &frame_));
  FreeGlobalDib(read);
}

TEST_F(SharpenCacheTest, ShortWriteDeletesTheFileAndKeepsTheRecords) {
#ifdef _WIN32
  GTEST_SKIP() << "a short write needs a file size limit, which only the host build can set";
#else
  ASSERT_TRUE(WriteSharpenCache(bitmap_, detail_, true, &frame_));
  int32_t id = 0;
  ASSERT_TRUE(RecordStoreFind(gDeviceStore, kSharpenFrameType, CacheName(true).c_str(), &id));
  // 100 x 100 pixels of 4 bytes need 40000 bytes and the header 36 more, far beyond the limit of
  // 1000, so the write breaks off partway.
  GlobalDib large = CreateGlobalDib(100, 100, 32, true);
  // Regions and resolution differ from those of the first write, so a record replaced by the
  // failed write would show below.
  gSharpenRegions = SharpenRegions{{9, 9, 9, 9}, {9, 9, 9, 9}};
  FrameRecord other = frame_;
  other.outputResolution = 150;

  rlimit kept;
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &kept), 0);
  // Writing past the limit raises SIGXFSZ, which ends the process by default. With the signal
  // ignored, the write fails with an error instead.
  void (*handler)(int) = std::signal(SIGXFSZ, SIG_IGN);
  rlimit limit = kept;
  // Only the soft limit goes down; the process may raise that again up to the hard limit.
  limit.rlim_cur = 1000;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
  const bool written = WriteSharpenCache(large, detail_, true, &other);
  // Lifted before anything is checked, since the limit holds for every file the process writes,
  // and before the signal gets its old handler back.
  setrlimit(RLIMIT_FSIZE, &kept);
  std::signal(SIGXFSZ, handler);
  FreeGlobalDib(large);

  EXPECT_FALSE(written);
  // Both writes go to the same path, so the picture of the first one is lost as well, while its
  // regions and its frame record stay.
  EXPECT_FALSE(FileExists(CachePath(true).c_str()));
  int32_t words[8];
  ASSERT_TRUE(RecordStoreRead(gDeviceStore, kSharpenRegionType, 128, words, sizeof words));
  EXPECT_EQ(words[0], 5);
  int32_t after = 0;
  // Looked up again by name, so the check does not depend on the record having kept its id.
  ASSERT_TRUE(RecordStoreFind(gDeviceStore, kSharpenFrameType, CacheName(true).c_str(), &after));
  FrameRecord stored;
  ASSERT_TRUE(RecordStoreRead(gDeviceStore, kSharpenFrameType, after, &stored, sizeof stored));
  EXPECT_EQ(stored.outputResolution, 300);
#endif
}

}  // namespace
