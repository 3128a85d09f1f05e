// The bytes the library makes and checks itself around GDI: the packed DIB of
// a pixel buffer, the placeable header and the metafile header checks.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "imagelib/entry_work.h"
#include "imagelib/imagelib.h"
#include "imagelib/metafile_format.h"
#include "imagelib/packed_dib.h"

using namespace imagelib;

namespace {

using Bytes = std::vector<uint8_t>;

// The pixels go in as top-down RGB and come out as a 40-byte header followed by the rows. Both
// parts are compared byte for byte, so a change in field order, row order or padding shows here.
TEST(PackedDib, HoldsTheHeaderAndBottomUpBgrRowsPaddedToFourBytes) {
  // 3 x 2: rows of 9 bytes padded to 12.
  const Bytes pixels = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18};
  EntryWork work(*GetContext());
  PackedDib dib(work, pixels.data(), 3, 2);
  // Header() and Bits() are read next, so a refused picture has to end the test at this point.
  ASSERT_TRUE(dib);
  const Bytes header(dib.Header(), dib.Header() + 40);
  // Little-endian fields: header size 40, width 3, height 2, one plane, 24 bits, no compression,
  // then 24 bytes of image, which is 2 rows of 12. The positive height is what marks the rows as
  // bottom-up.
  const Bytes expected_header = {40, 0, 0, 0, 3, 0, 0, 0, 2, 0, 0, 0, 1, 0, 24, 0, 0, 0, 0, 0,
                                 24, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  EXPECT_EQ(header, expected_header);
  const Bytes rows(dib.Bits(), dib.Bits() + 24);
  // The second source row, 10 to 18, comes first with each pixel's three bytes reversed: 10, 11,
  // 12 becomes 12, 11, 10. The 3 padding bytes of each row are zero.
  const Bytes expected_rows = {12, 11, 10, 15, 14, 13, 18, 17, 16, 0, 0, 0, 3, 2, 1, 6, 5, 4, 9, 8, 7, 0, 0, 0};
  EXPECT_EQ(rows, expected_rows);
  EXPECT_EQ(work.error, kImageOk);
}

TEST(PackedDib, RefusesNullPixelsOrNoSizeWith5AndTooLargeWith1) {
  // Only one pixel is really there, so the 46341 x 46341 case must be refused before any pixel is
  // read. 46341 squared is 2147488281, just above INT32_MAX, so even the pixel count does not fit
  // a signed 32-bit integer.
  const uint8_t pixel[3] = {};
  struct Case {
    const void* pixels;
    int width, height, code;
  } cases[] = {{nullptr, 2, 2, kImageBadArgument}, {pixel, 0, 2, kImageBadArgument},
               {pixel, 2, -1, kImageBadArgument}, {pixel, 46341, 46341, kImageNoMemory}};
  for (const Case& c : cases) {
    // Each case gets its own EntryWork, so a code left by one refusal cannot satisfy the next.
    EntryWork work(*GetContext());
    EXPECT_FALSE(PackedDib(work, c.pixels, c.width, c.height));
    EXPECT_EQ(work.error, c.code) << c.width << " x " << c.height;
  }
}

TEST(PlaceableHeader, EncodesTheKeyBoxAndAChecksumThatZeroesTheWords) {
  PlaceableHeader header;
  header.left = -5;
  header.top = 2;
  header.right = 1575;
  header.bottom = 1181;
  header.units_per_inch = 1000;
  uint8_t bytes[kPlaceableHeaderBytes];
  EncodePlaceableHeader(header, bytes);
  EXPECT_EQ(Bytes(bytes, bytes + 4), (Bytes{0xD7, 0xCD, 0xC6, 0x9A}));
  // The last word is the XOR of the ten before it, so XORing all eleven words gives 0.
  uint16_t all = 0;
  for (size_t i = 0; i < kPlaceableHeaderBytes; i += 2) all ^= static_cast<uint16_t>(bytes[i] | bytes[i + 1] << 8);
  EXPECT_EQ(all, 0);
  ASSERT_TRUE(HasPlaceableKey(bytes, sizeof bytes));
  const PlaceableHeader back = DecodePlaceableHeader(bytes);
  // A negative edge checks the sign: -5 is stored as the word 0xFFFB and has to come back through
  // a signed 16-bit value.
  EXPECT_EQ(back.left, -5);
  EXPECT_EQ(back.bottom, 1181);
  EXPECT_EQ(back.units_per_inch, 1000);
}

// For example 80 units at 96 to the inch are 80 x 2540 / 96 = 2116 hundredths of a millimetre
// after truncation, which at 96 dpi is 79.97 and so 79 pixels.
TEST(PlaceableHeader, SizesThePictureAndRefusesBoxesNoBitmapCanHave) {
  struct Case {
    int16_t left, top, right, bottom;
    uint16_t inch;
    int error, extent_x, extent_y, width, height;
  } cases[] = {
      // 3175 x 2116 hundredths of a millimetre; the factor lies just below 1 / 2540.
      {0, 0, 120, 80, 96, kImageOk, 3175, 2116, 119, 79},
      {0, 0, 1440, 960, 1440, kImageOk, 2540, 1693, 95, 63},
      {10, 10, 10, 50, 96, kImageNotMetafile, 0, 0, 0, 0},
      {0, 50, 100, 10, 96, kImageNotMetafile, 0, 0, 0, 0},
      {0, 0, 120, 80, 0, kImageNotMetafile, 0, 0, 0, 0},
      {0, 0, 32767, 32767, 1, kImageNoMemory, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    PlaceableHeader header;
    header.left = c.left;
    header.top = c.top;
    header.right = c.right;
    header.bottom = c.bottom;
    header.units_per_inch = c.inch;
    const PlaceableSize size = SizePlaceablePicture(header, 96, 96);
    SCOPED_TRACE(::testing::Message() << c.right << " x " << c.bottom << " at " << c.inch);
    EXPECT_EQ(size.pixels.error, c.error);
    // The zeros in the rows of refused boxes are fillers: extents and pixels are compared only for
    // an accepted box.
    if (c.error != kImageOk) continue;
    EXPECT_EQ(size.extent_x, c.extent_x);
    EXPECT_EQ(size.extent_y, c.extent_y);
    EXPECT_EQ(size.pixels.width, c.width);
    EXPECT_EQ(size.pixels.height, c.height);
  }
}

// Frames near the 32-bit limits: the size is compared without wrapping, and
// a size that passes is exactly the one the picture is drawn at.
TEST(EnhancedFrame, SizesTheFrameOnItsDeviceWithoutWrapping) {
  constexpr int32_t kMax = INT32_MAX, kMin = INT32_MIN;
  // The frame's values are the device's size in pixels, its size in millimetres, then left, top,
  // right and bottom in hundredths of a millimetre. The offset frame is 3000 wide, so 1000 x 3000
  // / (100 x 100) = 300 pixels.
  const struct {
    const char* name;
    EnhancedFrame frame;
    int error, width, height;
  } cases[] = {
      {"a 10 x 5 cm frame at 100 pixels per 10 mm", {1000, 1000, 100, 100, 0, 0, 10000, 5000}, kImageOk, 1000, 500},
      {"an offset frame", {1000, 1000, 100, 100, -2000, 3000, 1000, 4000}, kImageOk, 300, 100},
      {"an empty frame", {1000, 1000, 100, 100, 5, 5, 5, 50}, kImageNotMetafile, 0, 0},
      {"no device size", {0, 1000, 100, 100, 0, 0, 100, 100}, kImageNotMetafile, 0, 0},
      {"whole range on a 1-millimetre device", {kMax, kMax, 1, 1, kMin, kMin, kMax, kMax}, kImageNoMemory, 0, 0},
      {"a wide frame 4 rows high", {kMax, 4, 1, 1, kMin, 0, kMax, 100}, kImageNoMemory, 0, 0},
      {"2^31 columns, one row", {kMax, 1, 1, 1, 0, 0, kMax, 100}, kImageNoMemory, 0, 0},
      {"negative device millimetres", {1000, 1000, -1, 100, 0, 0, 100, 100}, kImageNotMetafile, 0, 0},
  };
  for (const auto& c : cases) {
    const PictureSize size = SizeEnhancedPicture(c.frame);
    EXPECT_EQ(size.error, c.error) << c.name;
    // Refused frames are compared too, so a refusal must leave the size at 0 x 0.
    EXPECT_EQ(size.width, c.width) << c.name;
    EXPECT_EQ(size.height, c.height) << c.name;
  }
}

TEST(PictureSize, TheLargestBlockIsTheLimit) {
  // At three bytes a pixel this is 2147348478 bytes, and one more pixel makes 2147348481. The
  // limit therefore lies a little below INT32_MAX, 2147483647.
  EXPECT_EQ(CheckPictureSize(715782826, 1).error, kImageOk);
  EXPECT_EQ(CheckPictureSize(715782827, 1).error, kImageNoMemory);
  // The product of these two wraps to 1 in 64 bits, so a check made after multiplying would take
  // it for a single pixel.
  EXPECT_EQ(CheckPictureSize(INT64_MAX, INT64_MAX).error, kImageNoMemory);
  EXPECT_EQ(CheckPictureSize(int64_t{1} << 62, 4).error, kImageNoMemory);  // x 3 wraps to 0 in 64 bits
}

// The 18 header bytes, little-endian, with version 0x0300. Only the low byte of type and words and
// the low 16 bits of the size are stored, which is enough for the small values used here.
Bytes MetaHeader(uint16_t type, uint16_t words, uint32_t size_words) {
  return {static_cast<uint8_t>(type), 0, static_cast<uint8_t>(words), 0, 0, 3,
          static_cast<uint8_t>(size_words), static_cast<uint8_t>(size_words >> 8), 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
}

TEST(MetaHeader, TakesOnlyAWholeMetafile) {
  // Sizes count 16-bit words: 12 words are 24 bytes, the 18 of the header and the 6 of the end
  // record.
  Bytes whole = MetaHeader(1, 9, 12);
  whole.insert(whole.end(), {3, 0, 0, 0, 0, 0});  // META_EOF
  EXPECT_EQ(CheckMetaHeader(whole.data(), whole.size()), kImageOk);
  // Type 2 is accepted like type 1, and a claimed size of 9 words, the header alone, is the
  // smallest one used that passes.
  const Bytes disk = MetaHeader(2, 9, 9);
  EXPECT_EQ(CheckMetaHeader(disk.data(), disk.size()), kImageOk);
  // This claims 24 bytes but holds 18, which is a failed read. With 17 bytes not even the header
  // is whole, and the answer is that it is no metafile.
  const Bytes cut = MetaHeader(1, 9, 12);
  EXPECT_EQ(CheckMetaHeader(cut.data(), cut.size()), kImageReadFailed);
  EXPECT_EQ(CheckMetaHeader(cut.data(), 17), kImageNotMetafile);
  // The last one claims 4 words, fewer than the 9 its own header takes.
  const Bytes wrong_type = MetaHeader(3, 9, 9), wrong_words = MetaHeader(1, 8, 9), too_small = MetaHeader(1, 9, 4);
  for (const Bytes* b : {&wrong_type, &wrong_words, &too_small})
    EXPECT_EQ(CheckMetaHeader(b->data(), b->size()), kImageNotMetafile);
}

}  // namespace
