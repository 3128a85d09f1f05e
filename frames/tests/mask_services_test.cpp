// Stored masks as the colour corrections read them: the "MASK" record's
// rectangles and reference rectangle through the frames' services, and the
// selective colour engine limited by a mask built from such a record.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "color/mask_region.h"
#include "color/selective_color.h"
#include "frame_store_fixture.h"
#include "frames/mask_record.h"
#include "frames/mask_services.h"
#include "frames/orientation/preview_orientation.h"

namespace {

// Reference (0, 0, 100, 80); two rectangles.
const std::vector<WinRect> kRects = {{10, 10, 50, 30}, {60, 40, 90, 70}};

// Lays out a record by hand, without WriteMaskRecord, so that it can also be wrong. extraCount
// raises only the stated count and adds no bytes, which makes the record promise rectangles it
// does not hold. The bounds are fixed to the union of kRects whatever rectangles are passed.
std::vector<uint8_t> MaskBytes(const std::vector<WinRect>& rects, uint32_t type = 1, uint32_t extraCount = 0,
                               WinRect reference = WinRect{0, 0, 100, 80}) {
  MaskRecordHeader header{};
  header.reference = reference;
  header.region.size = 32;
  header.region.type = type;
  header.region.count = static_cast<uint32_t>(rects.size()) + extraCount;
  header.region.regionSize = static_cast<uint32_t>(rects.size() * sizeof(WinRect));
  header.region.bounds = WinRect{10, 10, 90, 70};
  // The header takes 48 bytes and each rectangle 16, so kRects gives 80.
  std::vector<uint8_t> bytes(sizeof header + rects.size() * sizeof(WinRect));
  std::memcpy(bytes.data(), &header, sizeof header);
  // An empty vector may hand out a null pointer, which memcpy must not get even for zero bytes.
  if (!rects.empty()) std::memcpy(bytes.data() + sizeof header, rects.data(), rects.size() * sizeof(WinRect));
  return bytes;
}

class MaskServicesTest : public FrameStoreTest {
 protected:
  // The base fixture comes first because Store writes into gAppStore. Mask 3 is then there for
  // every test of this fixture.
  void SetUp() override {
    FrameStoreTest::SetUp();
    Store(3, "Maske_3", MaskBytes(kRects));
    InstallFrameMaskServices();
  }
  void TearDown() override {
    FreeSelectiveColorLuts();
    // The services are global to the process; an empty set replaces them before the base fixture
    // takes down the store they read from.
    InstallMaskRegionServices(MaskRegionServices());
    FrameStoreTest::TearDown();
  }
  void Store(int32_t id, const char* name, const std::vector<uint8_t>& bytes) {
    ASSERT_TRUE(RecordStoreAdd(gAppStore, kMaskRecordType, id, bytes.data(), static_cast<uint32_t>(bytes.size()), name));
  }
};

bool SameRect(const WinRect& a, const WinRect& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

TEST_F(MaskServicesTest, TheRecordGivesItsRectanglesByNameOrId) {
  // With id 0 the name selects the mask, with id 3 the name is null and the id does. Both ways
  // must give the same rectangles.
  for (uint16_t id : {0, 3}) {
    std::vector<WinRect> area;
    WinRect drawnOn{};
    ASSERT_TRUE(LoadMaskRegion(id, id ? nullptr : "Maske_3", &area, &drawnOn));
    ASSERT_EQ(area.size(), 2u);
    EXPECT_TRUE(SameRect(area[0], kRects[0]));
    EXPECT_TRUE(SameRect(area[1], kRects[1]));
    EXPECT_TRUE(SameRect(drawnOn, WinRect{0, 0, 100, 80}));
  }
  // The area starts with a rectangle in it, so an empty result shows that the load cleared it. A
  // missing mask counts as success with no area, unlike a record that cannot be read, which
  // returns false.
  std::vector<WinRect> area = {WinRect{1, 1, 2, 2}};
  WinRect drawnOn{};
  EXPECT_TRUE(LoadMaskRegion(0, "maske_3", &area, &drawnOn)) << "names are case-sensitive: no such mask";
  EXPECT_TRUE(area.empty());
}

TEST_F(MaskServicesTest, BytesThatAreNoMaskCannotBeRead) {
  std::vector<uint8_t> shortRecord = MaskBytes({});
  // A record without rectangles is exactly its 48 byte header; 47 is one byte too few.
  shortRecord.resize(47);
  const struct {
    const char* name;
    std::vector<uint8_t> bytes;
  } cases[] = {
      {"short", shortRecord},
      {"other region kind", MaskBytes(kRects, 2)},
      {"count past the end", MaskBytes(kRects, 1, 1)},
      {"a rectangle over the whole int range", MaskBytes({kRects[0], {INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX}})},
      {"a rectangle at INT_MAX", MaskBytes({{INT32_MAX - 1, 0, INT32_MAX, 1}})},
      {"a rectangle beyond the limit", MaskBytes({{0, 0, kMaskCoordinateLimit + 1, 10}})},
      {"drawn on the whole int range", MaskBytes(kRects, 1, 0, {INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX})},
      {"drawn on a rectangle at INT_MIN", MaskBytes(kRects, 1, 0, {INT32_MIN, 0, INT32_MIN + 100, 80})},
  };
  // The ids start at 10 to stay clear of mask 3 from the fixture, and each case is stored under
  // its own label as the mask's name.
  int32_t id = 10;
  for (const auto& c : cases) {
    Store(id, c.name, c.bytes);
    std::vector<WinRect> area;
    WinRect drawnOn{};
    EXPECT_FALSE(LoadMaskRegion(0, c.name, &area, &drawnOn)) << c.name;
    MaskRegion* region = nullptr;
    // -108 reports the unreadable mask to the colour corrections, and the slot stays null, so
    // there is nothing to release here.
    EXPECT_EQ(BuildMaskRegionForRect(&region, c.name, WinRect{0, 0, 100, 80}, 0), -108) << c.name;
    EXPECT_EQ(region, nullptr);
    ++id;
  }
}

TEST_F(MaskServicesTest, RectanglesAtTheLimitAreStillAMask) {
  const int32_t l = kMaskCoordinateLimit;
  // Both the rectangle and the reference use the limit itself on all four sides; a right side one
  // beyond it is refused in the test above.
  Store(20, "at the limit", MaskBytes({{-l, -l, l, l}}, 1, 0, {-l, -l, l, l}));
  std::vector<WinRect> area;
  WinRect drawnOn{};
  ASSERT_TRUE(LoadMaskRegion(0, "at the limit", &area, &drawnOn));
  ASSERT_EQ(area.size(), 1u);
  EXPECT_TRUE(SameRect(area[0], WinRect{-l, -l, l, l}));
}

TEST_F(MaskServicesTest, TheColourCorrectionsScaleTheStoredMaskToTheFrame) {
  // Drawn on 100 x 80, used for a frame at (10, 20) of 50 x 40: half size, frame-relative.
  MaskRegion* region = nullptr;
  // Halved, the rectangles become (5, 5, 25, 15) and (30, 20, 45, 35). The frame's own place (10,
  // 20) does not enter into them, so points are asked for relative to the frame.
  ASSERT_EQ(BuildMaskRegionForRect(&region, "Maske_3", WinRect{10, 20, 60, 60}, 0), 0);
  ASSERT_NE(region, nullptr);
  EXPECT_TRUE(MaskRegionContains(region, 5, 5));
  // (24, 14) is the last pixel of the first rectangle; column 25 is its exclusive right side and
  // so outside.
  EXPECT_TRUE(MaskRegionContains(region, 24, 14));
  EXPECT_FALSE(MaskRegionContains(region, 25, 5));
  EXPECT_TRUE(MaskRegionContains(region, 30, 20));
  EXPECT_FALSE(MaskRegionContains(region, 4, 4));
  ClearRegionSlot(&region, 0);
}

// One row of 100 pixels (R, G, B) at frame row 20, which crosses the first rectangle (columns 10-49).
struct MaskedRow {
  // The output is filled with 0xA5 (165), a value that occurs nowhere in the input: red runs from
  // 200 to 249, green from 30 to 129, and blue is 40. A pixel that was never written can therefore
  // not pass as copied.
  std::vector<uint8_t> in, out;
  MaskedRow() : in(300), out(300, 0xA5) {
    for (int k = 0; k < 100; ++k) {
      // Red is the largest channel in all 100 pixels, so a change to the reds reaches each of them
      // and only the mask decides which ones stay.
      in[3 * k] = static_cast<uint8_t>(200 + k % 50);
      in[3 * k + 1] = static_cast<uint8_t>(30 + k);
      in[3 * k + 2] = static_cast<uint8_t>(40);
    }
  }
  // The pixels from frame column x0 on, as a band that starts there hands them over.
  void Apply(uint16_t x0 = 0) {
    // The buffers are read from their start whatever x0 is: pixel 0 of the band stands for frame
    // column x0, and 100 - x0 pixels reach the frame's right side. The 20 is the frame row.
    ApplySelectiveColor8(in.data(), out.data(), SelectiveColorEntries(gSelectiveFrameSet),
                         gSelectiveFrameSet.entryCount, static_cast<uint16_t>(100 - x0), 3, 1, x0, 20,
                         &gSelectiveFrameSet);
  }
  bool Same(int k) const { return std::memcmp(&in[3 * k], &out[3 * k], 3) == 0; }
};

TEST_F(MaskServicesTest, PixelsOutsideTheMaskAreCopiedBitForBitIntoAnotherBuffer) {
  int16_t matrix[kSelectiveCells] = {};
  matrix[0] = -40;  // red: less red
  const WinRect frame{0, 0, 100, 80};
  // The frame is as large as the mask's reference, so the mask is not scaled and row 20 meets it
  // at columns 10 to 49.
  ASSERT_EQ(BuildSelectiveColorLuts(matrix, &gSelectiveFrameSet, "Maske_3", &frame, 0), 0);
  ASSERT_NE(gSelectiveFrameSet.maskRegion, nullptr);
  MaskedRow row;
  row.Apply();
  // Both directions are checked: pixels outside must equal the input, and those inside must differ
  // from it.
  for (int k = 0; k < 100; ++k) EXPECT_EQ(row.Same(k), k < 10 || k >= 50) << k;
}

TEST_F(MaskServicesTest, ABandIsMaskedAtItsOwnColumnsOfTheFrame) {
  int16_t matrix[kSelectiveCells] = {};
  matrix[0] = -40;
  const WinRect frame{0, 0, 100, 80};
  ASSERT_EQ(BuildSelectiveColorLuts(matrix, &gSelectiveFrameSet, "Maske_3", &frame, 0), 0);
  for (uint16_t x0 : {5, 30}) {
    MaskedRow row;
    row.Apply(x0);
    // From column 30 the band's pixels 0 to 19 are masked and the rest copied; from column 5 it is
    // pixels 5 to 44. Testing the mask at k instead of x0 + k would shift these ranges.
    for (int k = 0; k < 100 - x0; ++k) EXPECT_EQ(row.Same(k), x0 + k < 10 || x0 + k >= 50) << x0 << " " << k;
  }
}

TEST_F(MaskServicesTest, AZeroMatrixDropsTheOldMaskRegion) {
  int16_t matrix[kSelectiveCells] = {};
  matrix[0] = -40;
  const WinRect frame{0, 0, 100, 80};
  ASSERT_EQ(BuildSelectiveColorLuts(matrix, &gSelectiveFrameSet, "Maske_3", &frame, 0), 0);
  ASSERT_NE(gSelectiveFrameSet.maskRegion, nullptr);
  matrix[0] = 0;
  // The set still holds the region from the first call. With nothing to correct, the build
  // succeeds, leaves no entries and clears that region.
  ASSERT_EQ(BuildSelectiveColorLuts(matrix, &gSelectiveFrameSet, "Maske_3", &frame, 0), 0);
  EXPECT_EQ(gSelectiveFrameSet.entryCount, 0);
  EXPECT_EQ(gSelectiveFrameSet.maskRegion, nullptr);
  MaskedRow row;
  row.Apply();
  // With no entries the pixels must still be written: an output left alone would keep its 0xA5 and
  // differ.
  for (int k = 0; k < 100; ++k) EXPECT_TRUE(row.Same(k)) << k;
}

}  // namespace

namespace {

std::vector<int32_t> Sides(const WinRect& r) { return {r.left, r.top, r.right, r.bottom}; }

class MaskOrientationTest : public testing::Test {
 protected:
  // Orientation and zoom hook are process-wide, so a test that left them set would change the
  // mapping in later ones.
  void TearDown() override {
    SetPreviewOrientation(0, 0, 0);
    InstallMaskZoomHook(nullptr);
  }
};

// Stored on a reference of 100 x 80: the rectangle at (10, 20)-(30, 40) in the image's axes.
TEST_F(MaskOrientationTest, AStoredMaskTurnsWithThePreviewAndBack) {
  // Mirrored across a width of 100, columns 10 to 30 become 100 - 30 = 70 to 100 - 10 = 90. For
  // the quarter turn the rows give the new columns, 80 - 40 = 40 to 80 - 20 = 60, and the old
  // columns become the rows 10 to 30.
  const struct {
    uint8_t mirrorH, mirrorV;
    uint16_t quarterTurns;
    WinRect shown, reference;
  } cases[] = {
      {0, 0, 0, {10, 20, 30, 40}, {0, 0, 100, 80}},
      {1, 0, 0, {70, 20, 90, 40}, {0, 0, 100, 80}},
      {0, 1, 0, {10, 40, 30, 60}, {0, 0, 100, 80}},
      // A quarter clockwise: the image's bottom edge is the preview's left edge, and the reference stands upright.
      {0, 0, 1, {40, 10, 60, 30}, {0, 0, 80, 100}},
      {0, 0, 2, {70, 40, 90, 60}, {0, 0, 100, 80}},
  };
  for (const auto& c : cases) {
    SetPreviewOrientation(c.mirrorH, c.mirrorV, c.quarterTurns);
    std::vector<WinRect> area = {{10, 20, 30, 40}};
    WinRect reference{0, 0, 100, 80};
    MapMaskRegionToPreview(&area, &reference, false);
    ASSERT_EQ(area.size(), 1u);
    // to_string turns the small integers into digits; streamed directly, the uint8_t values would
    // come out as characters.
    const std::string label = std::to_string(c.mirrorH) + std::to_string(c.mirrorV) + std::to_string(c.quarterTurns);
    EXPECT_EQ(Sides(area[0]), Sides(c.shown)) << label;
    EXPECT_EQ(Sides(reference), Sides(c.reference)) << label;
    // Drawn there on the turned preview, it is stored at the same place of the image.
    MapMaskRegionToPreview(&area, &reference, true);
    // The mapped area and reference are passed on as they are, so the way back starts from the
    // turned reference and has to restore its width and height as well.
    EXPECT_EQ(Sides(area[0]), Sides(WinRect{10, 20, 30, 40})) << label;
    EXPECT_EQ(Sides(reference), Sides(WinRect{0, 0, 100, 80})) << label;
  }
}

TEST_F(MaskOrientationTest, TheZoomComesFromTheMainWindow) {
  const WinRect r{10, 20, 30, 40};
  EXPECT_EQ(Sides(MaskRectToPreview(r)), Sides(r)) << "nothing installed: no zoom";
  // The hook doubles all four sides, so a result of (20, 40, 60, 80) can only have come through
  // it.
  InstallMaskZoomHook([](const WinRect& in) { return WinRect{in.left * 2, in.top * 2, in.right * 2, in.bottom * 2}; });
  EXPECT_EQ(Sides(MaskRectToPreview(r)), Sides(WinRect{20, 40, 60, 80}));
}

}  // namespace
