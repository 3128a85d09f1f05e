// Masks as the system's regions: outlines made into regions, regions scaled
// and inverted, outlines that erase themselves, and records that are no mask.
#include <gtest/gtest.h>
#include <windows.h>

#include <functional>
#include <set>
#include <vector>

#include "foundation/dialogs/testing/gdi_handles_win32.h"
#include "frame_store_fixture.h"
#include "frames/frame_outline_style.h"
#include "frames/mask_record.h"
#include "frames/mask_store.h"
#include "frames/win32/mask_regions_win32.h"

namespace {

// Turns point lists, rectangles and stored records into GDI regions and probes them with single
// points, bounding boxes and drawn pixels. Drawing goes into a 40 x 40 bitmap in a memory device
// context, where outline and hatch can be read back pixel by pixel. The region handles received
// here belong to the test, which deletes them. The last test repeats the drawing and editing calls
// and checks that no GDI handle stays behind.
MaskPointList Outline(std::vector<WinPoint> points) {
  MaskPointList list;
  for (const WinPoint& p : points) AddTrackPoint(&list, p);
  return list;
}

TEST(MaskRegions, AnOutlineOfAtLeastThreePointsThatEnclosesSomethingIsARegion) {
  const struct {
    const char* name;
    std::vector<WinPoint> points;
    bool region;
  } cases[] = {
      {"two points", {{0, 0}, {10, 10}}, false},
      {"a line", {{0, 0}, {10, 0}, {20, 0}, {0, 0}}, false},
      {"a square", {{10, 10}, {30, 10}, {30, 30}, {10, 30}, {10, 10}}, true},
      // Winding fill: the middle of a figure drawn round twice stays inside.
      {"twice round", {{0, 0}, {20, 0}, {20, 20}, {0, 20}, {0, 0}, {20, 0}, {20, 20}, {0, 20}}, true},
  };
  for (const auto& c : cases) {
    HRGN region = BuildPolygonRegion(Outline(c.points));
    EXPECT_EQ(region != nullptr, c.region) << c.name;
    if (region) {
      // (15, 15) lies inside both the square and the figure drawn twice. Alternate filling would
      // count the doubled edges as two crossings and leave the point outside.
      EXPECT_TRUE(PtInRegion(region, 15, 15)) << c.name;
    }
    DeleteRegion(region);
  }
}

TEST(MaskRegions, ScalingInvertingAndTheRectanglesBack) {
  HRGN region = RegionFromRects({{10, 20, 30, 40}});
  // Columns are doubled (200 / 100) and moved by 50, rows are halved (50 / 100): 10 to 30 becomes
  // 70 to 110, and 20 to 40 becomes 10 to 20.
  ScaleRegionToRect(region, RECT{0, 0, 100, 100}, RECT{50, 0, 250, 50});
  RECT box;
  GetRgnBox(region, &box);
  EXPECT_EQ(box.left, 70);
  EXPECT_EQ(box.top, 10);
  EXPECT_EQ(box.right, 110);
  EXPECT_EQ(box.bottom, 20);

  // A reference without width or height (a damaged record) gives no scale: the mask stays as it was.
  for (const RECT& flat : {RECT{0, 0, 0, 100}, RECT{0, 0, 100, 0}}) {
    HRGN kept = RegionFromRects({{10, 20, 30, 40}});
    // A second, untouched region serves as the comparison, since scaling changes the region in
    // place.
    HRGN unscaled = RegionFromRects({{10, 20, 30, 40}});
    ScaleRegionToRect(kept, flat, RECT{50, 0, 250, 50});
    EXPECT_TRUE(EqualRgn(kept, unscaled)) << flat.right << " x " << flat.bottom;
    DeleteRegion(unscaled);
    DeleteRegion(kept);
  }

  // Inverted within (0, 0, 100 - 1, 50 - 1).
  InvertMaskInRect(region, 0, 0, 100, 50);
  // (80, 15) was inside the scaled mask and is now outside. The right and bottom sides of a GDI
  // region are exclusive, so with 99 and 49 as limits (98, 48) is the last point inside.
  EXPECT_FALSE(PtInRegion(region, 80, 15));
  EXPECT_TRUE(PtInRegion(region, 0, 0));
  EXPECT_TRUE(PtInRegion(region, 98, 48));
  EXPECT_FALSE(PtInRegion(region, 99, 48));
  EXPECT_FALSE(PtInRegion(region, 98, 49));
  const std::vector<WinRect> rects = RegionRects(region);
  HRGN again = RegionFromRects(rects);
  EXPECT_TRUE(EqualRgn(region, again));
  DeleteRegion(again);
  DeleteRegion(region);

  HRGN empty = CreateRectRgn(0, 0, 0, 0);
  EXPECT_TRUE(IsRegionEmpty(empty));
  EXPECT_TRUE(IsRegionEmpty(nullptr));
  DeleteRegion(empty);
}

TEST(MaskRegions, TheInvertingOutlineErasesItselfAndTheHatchAndsItsColour) {
  HDC screen = GetDC(nullptr);
  HDC dc = CreateCompatibleDC(screen);
  // The bitmap is made from the screen's context because a new memory context holds a monochrome
  // bitmap, and one made to match it would have no colours.
  HBITMAP bitmap = CreateCompatibleBitmap(screen, 40, 40);
  ReleaseDC(nullptr, screen);
  // The former bitmap is kept so that it can be selected back at the end; a bitmap still selected
  // into a context cannot be deleted.
  HGDIOBJ before = SelectObject(dc, bitmap);
  RECT all{0, 0, 40, 40};
  HBRUSH grey = CreateSolidBrush(RGB(200, 120, 90));
  FillRect(dc, &all, grey);
  DeleteObject(grey);
  HRGN region = RegionFromRects({{10, 10, 30, 30}});
  FrameMaskRegion(region, dc, 3, true);
  int changed = 0;
  // Row 10 is the region's top edge and has 20 pixels. Some must change but not all of them, since
  // the line is a pattern.
  for (int x = 10; x < 30; ++x) changed += GetPixel(dc, x, 10) != RGB(200, 120, 90);
  EXPECT_GT(changed, 0);
  EXPECT_LT(changed, 20) << "the stripes of the style leave gaps";
  EXPECT_EQ(GetPixel(dc, 20, 20), RGB(200, 120, 90)) << "only the edge";
  // The stripes are the style's 8 x 8 pattern laid from the corner of the
  // picture: an edge pixel is inverted where the pattern's bit is set.
  for (int i = 10; i < 30; ++i)
    for (const POINT p : {POINT{i, 10}, POINT{i, 29}, POINT{10, i}, POINT{29, i}}) {
      // The highest bit of a pattern row is its leftmost pixel: column 10 gives 10 % 8 = 2 and so
      // bit 5.
      const bool set = (FrameStylePatternRow(3, p.y % 8) >> (7 - p.x % 8) & 1) != 0;
      EXPECT_EQ(GetPixel(dc, p.x, p.y) != RGB(200, 120, 90), set) << p.x << "," << p.y;
    }
  // Inverting the same pixels again restores them, so the outline can be removed without
  // repainting what lies beneath.
  FrameMaskRegion(region, dc, 3, true);
  for (int x = 10; x < 30; ++x) EXPECT_EQ(GetPixel(dc, x, 10), RGB(200, 120, 90)) << x;

  HatchMaskRegion(region, dc, RGB(156, 0, 0));
  int hatched = 0;
  std::set<int> diagonals;  // x + y modulo 8 of the hatched pixels: "/" lines
  for (int y = 10; y < 30; ++y)
    for (int x = 10; x < 30; ++x) {
      const COLORREF p = GetPixel(dc, x, y);
      if (p == RGB(200, 120, 90)) continue;
      ++hatched;
      // On a "/" line x grows by one as y shrinks by one, so the sum is constant: (10, 14) and
      // (11, 13) both give 24, which is 0 modulo 8.
      diagonals.insert((x + y) % 8);
      // The hatch combines its colour with the picture bit by bit: 200 & 156 is 136, and green and
      // blue become 0.
      EXPECT_EQ(p, RGB(200 & 156, 0, 0));
    }
  // One diagonal in eight over 20 x 20 pixels makes about 50.
  EXPECT_GE(hatched, 40);
  EXPECT_EQ(diagonals.size(), 1u) << "backward diagonals, eight pixels apart";
  EXPECT_EQ(GetPixel(dc, 5, 5), RGB(200, 120, 90)) << "outside the region nothing";
  FreeMaskBrushes();
  DeleteRegion(region);
  SelectObject(dc, before);
  DeleteObject(bitmap);
  DeleteDC(dc);
}

class MaskRegionStoreTest : public FrameStoreTest {};

TEST_F(MaskRegionStoreTest, RecordsThatAreNoMaskMakeNoRegionAndInvertingKeepsTheReference) {
  std::vector<uint8_t> bytes = WriteMaskRecord(WinRect{0, 0, 50, 40}, {{10, 10, 20, 20}});
  ASSERT_TRUE(RecordStoreAdd(gAppStore, kMaskRecordType, 1, bytes.data(), static_cast<uint32_t>(bytes.size()), "gut"));
  // Offset 24 is the low byte of the count: 16 bytes of reference, then size and type with 4 bytes
  // each. The record now claims 9 rectangles but holds one. The good mask has been stored before
  // the change.
  bytes[24] = 9;  // nCount past the record's end
  ASSERT_TRUE(RecordStoreAdd(gAppStore, kMaskRecordType, 2, bytes.data(), static_cast<uint32_t>(bytes.size()), "schlecht"));
  RECT reference{};
  EXPECT_EQ(LoadMaskGdiRegion(0, "schlecht", &reference), nullptr);
  EXPECT_FALSE(InvertMask("schlecht"));
  // An unknown name and a damaged record look alike to the caller: both give a null region.
  EXPECT_EQ(LoadMaskGdiRegion(0, "fehlt", &reference), nullptr);

  ASSERT_TRUE(InvertMask("gut"));
  HRGN region = LoadMaskGdiRegion(1, nullptr, &reference);
  ASSERT_NE(region, nullptr);
  // The inversion is written back under the reference 50 x 40, yet the region reaches only to 49
  // and 39, so (48, 38) is inside and (49, 38) is not.
  EXPECT_EQ(reference.right, 50);
  EXPECT_EQ(reference.bottom, 40);
  EXPECT_FALSE(PtInRegion(region, 15, 15));
  EXPECT_TRUE(PtInRegion(region, 48, 38));
  EXPECT_FALSE(PtInRegion(region, 49, 38));
  DeleteRegion(region);
}

// Masks are drawn on every repaint and edited again and again: each drawing
// and each edit gives back the regions, brushes and bitmaps it made.
TEST_F(MaskRegionStoreTest, DrawingAndEditingAgainKeepsNoGdiHandle) {
  std::vector<uint8_t> bytes = WriteMaskRecord(WinRect{0, 0, 50, 40}, {{10, 10, 20, 20}});
  ASSERT_TRUE(RecordStoreAdd(gAppStore, kMaskRecordType, 1, bytes.data(), static_cast<uint32_t>(bytes.size()), "gut"));
  // Left and right are both 10, so this rectangle has no width; loading it below must give a null
  // region.
  bytes = WriteMaskRecord(WinRect{0, 0, 50, 40}, {{10, 10, 10, 20}});
  ASSERT_TRUE(RecordStoreAdd(gAppStore, kMaskRecordType, 2, bytes.data(), static_cast<uint32_t>(bytes.size()), "leer"));
  HDC screen = GetDC(nullptr);
  HDC dc = CreateCompatibleDC(screen);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, 40, 40);
  ReleaseDC(nullptr, screen);
  HGDIOBJ before = SelectObject(dc, bitmap);
  HRGN region = RegionFromRects({{10, 10, 30, 30}});
  // Each row is a piece of work that must leave the number of GDI handles unchanged. The region
  // and the device context are shared by the rows and captured by reference, so they have to
  // outlive the loop.
  struct Row {
    const char* name;
    std::function<void()> work;
  } rows[] = {
      // The outline's brushes are kept until freed: freed each time, each drawing makes them again.
      {"outline", [&] { FrameMaskRegion(region, dc, 3, true); FreeMaskBrushes(); }},
      {"hatch", [&] { HatchMaskRegion(region, dc, RGB(156, 0, 0)); }},
      {"inverting in a rectangle", [&] { InvertMaskInRect(region, 0, 0, 40, 40); }},
      {"scaling", [&] { ScaleRegionToRect(region, RECT{0, 0, 40, 40}, RECT{0, 0, 40, 40}); }},
      {"outline of a triangle", [&] { DeleteRegion(BuildPolygonRegion(Outline({{10, 10}, {30, 10}, {30, 30}}))); }},
      {"outline enclosing nothing",
       [&] { EXPECT_EQ(BuildPolygonRegion(Outline({{0, 0}, {10, 0}, {20, 0}})), nullptr); }},
      {"stored mask inverted", [&] { EXPECT_TRUE(InvertMask("gut")); }},
      {"stored mask enclosing nothing", [&] { EXPECT_EQ(LoadMaskGdiRegion(2, nullptr, nullptr), nullptr); }},
  };
  for (const Row& row : rows) {
    const long kept = GdiHandlesKeptBy(row.work);
    // A negative result means that handles cannot be measured on this system; it is no count, so
    // the test is skipped instead of failing.
    if (kept < 0) GTEST_SKIP() << "GDI handles do not run out here";
    EXPECT_EQ(kept, 0) << row.name;
  }
  DeleteRegion(region);
  SelectObject(dc, before);
  DeleteObject(bitmap);
  DeleteDC(dc);
}

}  // namespace
