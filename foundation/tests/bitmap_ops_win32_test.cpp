// The bitmap helpers on DIB sections: each pixel operation against a model of
// its effect and against its GlobalDib twin, and the copies between bitmaps,
// device contexts and blocks.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

#include "foundation/global_dib.h"
#include "foundation/memory.h"
#include "foundation/win32/bitmap_ops_win32.h"
#include "foundation/win32/gdi_helpers_win32.h"

namespace {

// At 24 bits a row of 5 pixels takes 15 bytes and is padded to 16, so stride and pixel width
// differ.
constexpr int kWidth = 5, kHeight = 4;

// A DIB section of the test size, its pixels set to a pattern of its own per column and row.
struct Section {
  HBITMAP bitmap = nullptr;
  DibPixels pixels = {};
  // Creates the section through a screen device context that is needed only for that call, then
  // fills in the pattern through the address and stride that BitmapPixels reports.
  explicit Section(WORD bitCount) {
    HDC dc = GetDC(nullptr);
    void* bits = nullptr;
    EXPECT_TRUE(CreateDibSectionForRect(dc, RECT{0, 0, kWidth, kHeight}, &bitmap, &bits, bitCount));
    ReleaseDC(nullptr, dc);
    EXPECT_TRUE(BitmapPixels(bitmap, &pixels));
    // Values wrap at 256: channel 1 of pixel (2, 1) is 34 + 61 + 89 = 184, and channel 2 of pixel
    // (4, 3) is 429 - 256 = 173. At 32 bits the fourth byte is patterned too, so a change to it
    // would show.
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x)
        for (int c = 0; c < pixels.bitCount / 8; ++c) At(x, y)[c] = static_cast<uint8_t>(17 * x + 61 * y + 89 * c);
  }
  // The section owns its bitmap. A copied Section would delete the same handle twice, so pass
  // sections by reference.
  ~Section() { DeleteObject(bitmap); }
  uint8_t* At(int x, int y) { return pixels.bits + y * pixels.stride + x * (pixels.bitCount / 8); }
  // The snapshot covers whole rows, including any padding bytes at their ends.
  std::vector<uint8_t> Bytes() const {
    return std::vector<uint8_t>(pixels.bits, pixels.bits + pixels.stride * kHeight);
  }
};

// The same pattern in a top-down GlobalDib.
GlobalDib GlobalDibLike(const Section& section) {
  // Height comes before width here. The caller frees the result with FreeGlobalDib.
  GlobalDib dib = CreateGlobalDib(kHeight, kWidth, section.pixels.bitCount, true);
  // One copy for all rows works only while both bitmaps use the same stride: 16 bytes at 24 bits,
  // 20 at 32.
  std::memcpy(GlobalDibBits(dib), section.pixels.bits, section.pixels.stride * kHeight);
  return dib;
}

// A falling curve, so that mapped values stand apart from plain grey ones: 200 gives 155.
uint8_t Table(int v) { return static_cast<uint8_t>(255 - v / 2); }

// One operation in both forms, with a model that predicts it. The model's output already holds the
// old pixel when it is called, so it sets only three channels and any fourth byte is expected to
// stay.
struct PixelCase {
  const char* name;
  std::function<void(HBITMAP, const RECT&)> onBitmap;
  std::function<void(GlobalDib, const RECT&)> onGlobalDib;
  // The expected blue, green and red of a pixel inside the rectangle.
  std::function<void(const uint8_t* before, uint8_t* after)> model;
};

std::vector<PixelCase> PixelCases() {
  // The tables are static because the lambdas below use them without a capture, after this
  // function has returned.
  static uint8_t red[256], green[256], blue[256], grey[256];
  for (int i = 0; i < 256; ++i) {
    red[i] = static_cast<uint8_t>(i / 2);
    green[i] = static_cast<uint8_t>(255 - i);
    blue[i] = static_cast<uint8_t>(i | 0x80);
    grey[i] = Table(i);
  }
  // In the two grey cases the second argument picks the source: the models expect the average of
  // the channels for 0 and green alone for 2.
  return {
      {"invert", [](HBITMAP b, const RECT& r) { InvertBitmapRect(b, r); },
       [](GlobalDib d, const RECT& r) { InvertGlobalDibRect(d, r.left, r.top, r.right, r.bottom); },
       [](const uint8_t* p, uint8_t* q) {
         for (int c = 0; c < 3; ++c) q[c] = static_cast<uint8_t>(255 - p[c]);
       }},
      {"grey of the average", [](HBITMAP b, const RECT& r) { MapBitmapToGrey(b, 0, grey, r); },
       [](GlobalDib d, const RECT& r) { MapGlobalDibToGrey(d, 0, grey, r.left, r.top, r.right, r.bottom); },
       [](const uint8_t* p, uint8_t* q) { q[0] = q[1] = q[2] = Table((p[0] + p[1] + p[2]) / 3); }},
      {"grey of green", [](HBITMAP b, const RECT& r) { MapBitmapToGrey(b, 2, grey, r); },
       [](GlobalDib d, const RECT& r) { MapGlobalDibToGrey(d, 2, grey, r.left, r.top, r.right, r.bottom); },
       [](const uint8_t* p, uint8_t* q) { q[0] = q[1] = q[2] = Table(p[1]); }},
      {"channel tables", [](HBITMAP b, const RECT& r) { ApplyLutsToBitmapRect(b, red, green, blue, r); },
       [](GlobalDib d, const RECT& r) {
         ApplyLutsToGlobalDibRect(d, red, green, blue, r.left, r.top, r.right, r.bottom);
       },
       [](const uint8_t* p, uint8_t* q) {
         q[0] = static_cast<uint8_t>(p[0] | 0x80);
         q[1] = static_cast<uint8_t>(255 - p[1]);
         q[2] = static_cast<uint8_t>(p[2] / 2);
       }},
  };
}

// The rectangle reaches past the right and bottom edges: it is cut there.
TEST(BitmapPixels, EachOperationChangesTheRectangleOnlyLikeItsGlobalDibTwin) {
  // On the 5 by 4 bitmap this leaves columns 1 to 4 and rows 2 to 3 to change.
  const RECT rect{1, 2, 9, 9};
  for (WORD bits : {24, 32}) {
    for (const PixelCase& c : PixelCases()) {
      // Each case starts from a fresh section and twin, so no operation sees the result of
      // another.
      Section section(bits);
      const std::vector<uint8_t> before = section.Bytes();
      GlobalDib twin = GlobalDibLike(section);
      c.onBitmap(section.bitmap, rect);
      c.onGlobalDib(twin, rect);
      const std::vector<uint8_t> after = section.Bytes();
      for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
          const size_t at = y * section.pixels.stride + x * (bits / 8);
          uint8_t expected[4];
          std::memcpy(expected, &before[at], bits / 8);
          // Only left and top need a test, since the other two edges lie beyond the bitmap.
          if (x >= rect.left && y >= rect.top) c.model(&before[at], expected);
          for (int k = 0; k < bits / 8; ++k)
            ASSERT_EQ(after[at + k], expected[k]) << c.name << " " << bits << " bits at " << x << "," << y << ":" << k;
        }
      // Compares the padding as well: both started from the same bytes, so neither form may write
      // past the pixels of a row.
      EXPECT_EQ(0, std::memcmp(GlobalDibBits(twin), after.data(), after.size())) << c.name << " " << bits;
      FreeGlobalDib(twin);
    }
  }
}

TEST(BitmapPixels, OtherBitmapsAreLeftAlone) {
  // A bitmap from CreateBitmap is device-dependent and offers no address for its pixels.
  HBITMAP device = CreateBitmap(4, 4, 1, 1, nullptr);
  DibPixels pixels;
  EXPECT_FALSE(BitmapPixels(device, &pixels));
  InvertBitmapRect(device, RECT{0, 0, 4, 4});  // no pixels to reach: nothing happens
  DeleteObject(device);
  // Here the pixels can be reached, as the constructor checks, but the inversion must still leave
  // a depth of 8 bits unchanged.
  Section grey(8);
  const std::vector<uint8_t> before = grey.Bytes();
  InvertBitmapRect(grey.bitmap, RECT{0, 0, kWidth, kHeight});
  EXPECT_EQ(grey.Bytes(), before);
}

TEST(BitmapCopies, CopyDrawAndReadGiveTheSamePixels) {
  Section source(32), target(32), drawn(32);
  CopyBitmap(source.bitmap, target.bitmap);
  EXPECT_EQ(target.Bytes(), source.Bytes());

  // Drawn at the rectangle's top-left into a device context holding another bitmap.
  HDC screen = GetDC(nullptr);
  HDC dc = CreateCompatibleDC(screen);
  HGDIOBJ old = SelectObject(dc, drawn.bitmap);
  // Clears the pattern, so that each pixel the drawing does not reach is expected to be 0.
  std::memset(drawn.pixels.bits, 0, drawn.pixels.stride * kHeight);
  // The source's pixel (0, 0) lands at (2, 1) and its pixel (1, 1) at (3, 2); the rest of the
  // source must not appear.
  DrawBitmapToDc(dc, source.bitmap, RECT{2, 1, 4, 3});
  // The former bitmap goes back in before the context is deleted, which leaves the section's
  // bitmap free to be deleted later.
  SelectObject(dc, old);
  DeleteDC(dc);
  // GDI may batch drawing calls, so the batch must be flushed before the section's memory is read
  // directly.
  GdiFlush();
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      const bool inside = x >= 2 && x < 4 && y >= 1 && y < 3;
      for (int c = 0; c < 3; ++c)
        ASSERT_EQ(drawn.At(x, y)[c], inside ? source.At(x - 2, y - 1)[c] : 0) << x << "," << y;
    }

  BITMAPINFO info;
  void* bits = nullptr;
  // An assertion rather than an expectation, because the loop below reads through the returned
  // pointer.
  ASSERT_TRUE(ReadBitmapBits(screen, source.bitmap, 24, &info, &bits));
  // A negative height marks the rows as top-down, which is why the loop can walk forward from row
  // 0.
  EXPECT_EQ(info.bmiHeader.biHeight, -kHeight);
  const uint8_t* row = static_cast<const uint8_t*>(bits);
  for (int y = 0; y < kHeight; ++y, row += 16)  // 5 pixels of 3 bytes padded to 16
    for (int x = 0; x < kWidth; ++x)
      for (int c = 0; c < 3; ++c) ASSERT_EQ(row[x * 3 + c], source.At(x, y)[c]) << x << "," << y;
  // The block belongs to the caller. The pointer is stale from here on, so the null check below
  // shows that a failing call resets it.
  FreeBlock(bits);
  EXPECT_FALSE(ReadBitmapBits(screen, source.bitmap, 8, &info, &bits)) << "no room for a colour table";
  EXPECT_EQ(bits, nullptr);
  EXPECT_FALSE(ReadBitmapBits(screen, nullptr, 24, &info, &bits));
  ReleaseDC(nullptr, screen);
}

TEST(BitmapCopies, RgbRowsBecomeBgrxQuadruples) {
  const uint8_t rgb[6] = {1, 2, 3, 250, 251, 252};
  uint8_t quads[8];
  // The filler makes the fourth byte of each quadruple count: it must be written as 0, not merely
  // skipped.
  std::memset(quads, 0xAA, sizeof quads);
  RgbRowToBgrx(rgb, quads, 2);
  const uint8_t expected[8] = {3, 2, 1, 0, 252, 251, 250, 0};
  EXPECT_EQ(0, std::memcmp(quads, expected, sizeof quads));
}

}  // namespace
