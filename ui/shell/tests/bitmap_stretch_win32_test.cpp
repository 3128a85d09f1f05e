// Bitmaps stretched with halftoning: one bitmap into a part of another.
#include <gtest/gtest.h>
#include <windows.h>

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

}  // namespace
