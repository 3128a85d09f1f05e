// Bitmaps stretched with halftoning: one bitmap into a part of another.
#include <gtest/gtest.h>
#include <windows.h>

#include "foundation/dialogs/testing/gdi_handles_win32.h"
#include "foundation/win32/gdi_helpers_win32.h"
#include "ui/shell/win32/bitmap_stretch_win32.h"

namespace {

constexpr uint32_t kMarker = 0x00123456;
struct Bitmap32 {
  HBITMAP bitmap = nullptr;
  uint32_t* pixels = nullptr;
  int width;
  Bitmap32(int w, int h, uint32_t fill) : width(w) {
    HDC dc = GetDC(nullptr);
    void* bits = nullptr;
    EXPECT_TRUE(CreateDibSectionForRect(dc, RECT{0, 0, w, h}, &bitmap, &bits, 32));
    ReleaseDC(nullptr, dc);
    pixels = static_cast<uint32_t*>(bits);
    for (int i = 0; i < w * h; ++i) pixels[i] = fill;
  }
  ~Bitmap32() { DeleteObject(bitmap); }
  uint32_t At(int x, int y) const { return pixels[y * width + x] & 0xFFFFFF; }
};

// A uniform colour stays that colour under any stretch: no golden halftone pixels are needed.
TEST(BitmapStretch, TheSourceCoversOnlyTheDestinationRectangle) {
  Bitmap32 source(2, 2, 0x0040A0E0), target(8, 8, kMarker);
  StretchBitmapHalftone(GetDesktopWindow(), source.bitmap, RECT{0, 0, 2, 2}, target.bitmap, RECT{1, 2, 7, 6});
  GdiFlush();
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) {
      const bool inside = x >= 1 && x < 7 && y >= 2 && y < 6;
      ASSERT_EQ(target.At(x, y), inside ? 0x0040A0E0u : kMarker) << x << "," << y;
    }
}

// The histogram stretches its pictures at every paint: each stretch gives back
// its device contexts and its halftone palette.
TEST(BitmapStretch, StretchingAgainKeepsNoGdiHandle) {
  Bitmap32 small(2, 2, 0x0040A0E0), large(8, 8, kMarker);
  const struct {
    const char* name;
    const Bitmap32& from;
    const Bitmap32& to;
    RECT fromRect, toRect;
  } rows[] = {
      {"enlarged", small, large, {0, 0, 2, 2}, {1, 2, 7, 6}},
      {"reduced", large, small, {0, 0, 8, 8}, {0, 0, 2, 2}},
  };
  for (const auto& row : rows) {
    const long kept = GdiHandlesKeptBy(
        [&] { StretchBitmapHalftone(GetDesktopWindow(), row.from.bitmap, row.fromRect, row.to.bitmap, row.toRect); });
    if (kept < 0) GTEST_SKIP() << "GDI handles do not run out here";
    EXPECT_EQ(kept, 0) << row.name;
  }
}

}  // namespace
