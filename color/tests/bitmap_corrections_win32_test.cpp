// The colour corrections on DIB sections: each row of the rectangle goes
// through the correction exactly as the same pixels in red, green, blue order
// go through it directly; pixels outside the rectangle stay.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstring>
#include <functional>
#include <vector>

#include "color/color_cubes.h"
#include "color/color_matrix.h"
#include "color/selective_color.h"
#include "color/win32/bitmap_corrections_win32.h"
#include "foundation/win32/gdi_helpers_win32.h"

namespace {

constexpr int kWidth = 6, kHeight = 4;
// The right edge of 20 lies beyond the width of 6, so the call has to clip it. Column 0 and rows 0
// and 3 lie outside and show any write beyond the rectangle.
const RECT kRect{1, 1, 20, 3};  // cut at the right edge

// Corrects count pixels in red, green, blue order in place.
using DirectCorrection = std::function<void(uint8_t* rgb, uint16_t count)>;

// The bitmap corrected through the call, against the direct correction of its pixels.
void ExpectLikeDirect(WORD bits, const std::function<void(HBITMAP)>& correct, const DirectCorrection& direct) {
  // Works out the expected bytes from a copy of the pixels first, then corrects the bitmap and
  // compares the whole buffer, row padding included.
  HBITMAP bitmap = nullptr;
  void* raw = nullptr;
  HDC dc = GetDC(nullptr);
  ASSERT_TRUE(CreateDibSectionForRect(dc, RECT{0, 0, kWidth, kHeight}, &bitmap, &raw, bits));
  ReleaseDC(nullptr, dc);
  auto* pixels = static_cast<uint8_t*>(raw);
  // Rows are padded to four bytes: 24 bits give 18, hence 20 bytes, and 32 bits give 24.
  const int step = bits / 8, stride = (kWidth * step + 3) & ~3;
  // The factor is odd, so 256 neighbouring bytes all differ and a shifted pixel or swapped channel
  // shows up.
  for (int i = 0; i < stride * kHeight; ++i) pixels[i] = static_cast<uint8_t>(i * 37 + 11);
  std::vector<uint8_t> expected(pixels, pixels + stride * kHeight);
  for (int y = kRect.top; y < kRect.bottom; ++y) {
    std::vector<uint8_t> rgb;
    for (int x = kRect.left; x < kWidth; ++x) {
      const uint8_t* p = &expected[y * stride + x * step];
      // The DIB stores blue, green, red; reading backwards gives the order the direct correction
      // takes.
      for (int c = 2; c >= 0; --c) rgb.push_back(p[c]);
    }
    direct(rgb.data(), static_cast<uint16_t>(rgb.size() / 3));
    for (int x = kRect.left; x < kWidth; ++x) {
      uint8_t* p = &expected[y * stride + x * step];
      const uint8_t* c = &rgb[(x - kRect.left) * 3];
      // At 32 bits the fourth byte is not written here, so the bitmap call is expected to preserve
      // it.
      p[0] = c[2], p[1] = c[1], p[2] = c[0];
    }
  }
  correct(bitmap);
  // GDI may batch its calls, so the queue is emptied before the section's memory is read directly.
  GdiFlush();
  EXPECT_EQ(std::vector<uint8_t>(pixels, pixels + stride * kHeight), expected) << bits << " bits";
  DeleteObject(bitmap);
}

TEST(BitmapCorrections, ThreeDimensionalTableAndItsSwitch) {
  MemHandle cube = NewCube8();
  ASSERT_NE(cube, nullptr);
  InitIdentityCube8(cube->data);
  // Inverts just the first channel of each node; an inversion of all three would look the same
  // with red and blue exchanged.
  for (uint32_t i = 0; i < kCube8Bytes; i += 3) cube->data[i] = static_cast<uint8_t>(255 - cube->data[i]);
  for (WORD bits : {24, 32}) {
    ExpectLikeDirect(
        bits, [&](HBITMAP b) { ApplyColorLut3dToBitmap(b, cube, nullptr, kRect); },
        [&](uint8_t* rgb, uint16_t n) { ApplyColorCube8(rgb, rgb, cube, n, 3, 1, 3, 1, 0, 0, nullptr); });
    // A zeroed set acts as the switch in its off position: the call must leave the bitmap alone,
    // hence the empty direct correction.
    ColorMatrixLutSet off = {};
    ExpectLikeDirect(
        bits, [&](HBITMAP b) { ApplyColorLut3dToBitmap(b, cube, &off, kRect); }, [](uint8_t*, uint16_t) {});
  }
  DisposeMemHandle(cube);
}

TEST(BitmapCorrections, SelectiveColourAndColourMatrixTables) {
  SelectiveColorLutSet selective = {};
  ASSERT_EQ(BuildSelectiveColorLuts(kDefaultSelectiveMatrix, &selective, nullptr, nullptr, 0), 0);
  ColorMatrixLutSet matrix = {};
  int16_t cells[kMatrixCells] = {};
  // Spreads the cells over -20..20 with both signs, for example -20, -13, -6, 1 at the start.
  for (int i = 0; i < kMatrixCells; ++i) cells[i] = static_cast<int16_t>((i * 7) % 41 - 20);
  ASSERT_EQ(BuildColorMatrixLuts(cells, &matrix, nullptr, nullptr, 0), 0);
  for (WORD bits : {24, 32}) {
    ExpectLikeDirect(
        bits, [&](HBITMAP b) { ApplySelectiveColorToBitmap(b, selective, kRect, nullptr); },
        [&](uint8_t* rgb, uint16_t n) {
          ApplySelectiveColor8(rgb, rgb, SelectiveColorEntries(selective), selective.entryCount, n, 3, 1, 0, 0,
                               nullptr);
        });
    ExpectLikeDirect(
        bits, [&](HBITMAP b) { ApplyCalibrationLutsToBitmap(b, matrix, kRect, nullptr); },
        [&](uint8_t* rgb, uint16_t n) {
          ApplyColorMatrix8(rgb, rgb, reinterpret_cast<const ColorMatrixLut*>(matrix.entries->data),
                            matrix.entryCount, n, 3, 1, 0, 0, nullptr);
        });
  }
  DisposeMemHandle(selective.entries);
  DisposeMemHandle(matrix.entries);
}

}  // namespace
