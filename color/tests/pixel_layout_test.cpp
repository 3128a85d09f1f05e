// The layout converters on small blocks whose samples name their place.
#include "color/pixel_layout.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

// Planar rows: sample value 100 x row + 10 x channel + pixel.
template <typename Sample>
std::vector<Sample> PlanarBlock(int rows, int width, int channels) {
  // The channels alternate within a row, not over the whole block: two rows of width 3 with three
  // channels begin 0 1 2, 10 11 12, 20 21 22, and the second row starts at 100. The largest sample
  // used, 100 + 30 + 4 = 134, still fits a byte, so no two places share a value by wrapping.
  std::vector<Sample> block;
  for (int y = 0; y < rows; ++y)
    for (int c = 0; c < channels; ++c)
      for (int x = 0; x < width; ++x) block.push_back(static_cast<Sample>(100 * y + 10 * c + x));
  return block;
}

// The same samples as pixels, channels in the given order.
template <typename Sample>
std::vector<Sample> PixelBlock(int rows, int width, const std::vector<int>& order) {
  // The channel is the innermost loop here. For width 3 and the order 2, 1, 0 the first row reads
  // 20 10 0, 21 11 1, 22 12 2.
  std::vector<Sample> block;
  for (int y = 0; y < rows; ++y)
    for (int x = 0; x < width; ++x)
      for (int c : order) block.push_back(static_cast<Sample>(100 * y + 10 * c + x));
  return block;
}

// A width of 3 makes a three-channel row a square whose transpose is its own
// inverse; width 5 tells the two directions apart.
TEST(PixelLayout, PlanesToPixelsAndBack) {
  for (int width : {1, 3, 5}) {
    const int rows = 2;
    const auto planes3 = PlanarBlock<uint8_t>(rows, width, 3);
    const auto planes4 = PlanarBlock<uint8_t>(rows, width, 4);
    const auto wide3 = PlanarBlock<uint16_t>(rows, width, 3);
    const auto wide4 = PlanarBlock<uint16_t>(rows, width, 4);
    // Both targets have room for four channels and are reused by the three-channel converters,
    // which fill only the front. Those comparisons therefore stop at the size of the three-channel
    // block; what lies behind it is left from before.
    std::vector<uint8_t> out(planes4.size());
    std::vector<uint16_t> out16(wide4.size());

    Planar3ToInterleaved8(planes3.data(), out.data(), rows, width);
    EXPECT_EQ(std::vector<uint8_t>(out.begin(), out.begin() + planes3.size()), PixelBlock<uint8_t>(rows, width, {0, 1, 2}));
    Planar3ToBgr8(planes3.data(), out.data(), rows, width);
    EXPECT_EQ(std::vector<uint8_t>(out.begin(), out.begin() + planes3.size()), PixelBlock<uint8_t>(rows, width, {2, 1, 0}))
        << "red, green, blue planes give blue, green, red pixels";
    Planar4ToInterleaved8(planes4.data(), out.data(), rows, width);
    EXPECT_EQ(out, PixelBlock<uint8_t>(rows, width, {0, 1, 2, 3}));
    Planar3ToInterleaved16(wide3.data(), out16.data(), rows, width);
    EXPECT_EQ(std::vector<uint16_t>(out16.begin(), out16.begin() + wide3.size()),
              PixelBlock<uint16_t>(rows, width, {0, 1, 2}));
    Planar4ToInterleaved16(wide4.data(), out16.data(), rows, width);
    EXPECT_EQ(out16, PixelBlock<uint16_t>(rows, width, {0, 1, 2, 3}));

    // The way back gets a target of exactly three channels, so the whole vector can be compared
    // with the planes it started from.
    std::vector<uint8_t> back(planes3.size());
    InterleavedToPlanar3x8(PixelBlock<uint8_t>(rows, width, {0, 1, 2}).data(), back.data(), rows, width);
    EXPECT_EQ(back, planes3);
    std::vector<uint16_t> back16(wide3.size());
    InterleavedToPlanar3x16(PixelBlock<uint16_t>(rows, width, {0, 1, 2}).data(), back16.data(), rows, width);
    EXPECT_EQ(back16, wide3);
  }
}

// Runs all seven converters on the same two targets and looks at them once at the end; a single
// sample written by one of them is enough to fail.
TEST(PixelLayout, NoRowsOrNoWidthLeaveTheTarget) {
  const auto planes = PlanarBlock<uint8_t>(1, 2, 4);
  const auto wide = PlanarBlock<uint16_t>(1, 2, 4);
  // The row count also picks the width, giving three empty blocks: 0 rows of 2, -1 rows of 2 and 1
  // row of 0.
  for (int rows : {0, -1, 1}) {
    const int width = rows == 1 ? 0 : 2;
    // One row of two pixels with four channels makes 8 samples. The fill value does not occur
    // among the source samples, which run from 0 to 31, so a copied sample cannot hide.
    std::vector<uint8_t> target(8, 0xEE);
    std::vector<uint16_t> target16(8, 0xEEEE);
    Planar3ToInterleaved8(planes.data(), target.data(), rows, width);
    Planar4ToInterleaved8(planes.data(), target.data(), rows, width);
    Planar3ToBgr8(planes.data(), target.data(), rows, width);
    InterleavedToPlanar3x8(planes.data(), target.data(), rows, width);
    Planar3ToInterleaved16(wide.data(), target16.data(), rows, width);
    Planar4ToInterleaved16(wide.data(), target16.data(), rows, width);
    InterleavedToPlanar3x16(wide.data(), target16.data(), rows, width);
    EXPECT_EQ(target, std::vector<uint8_t>(8, 0xEE)) << rows << " rows of " << width;
    EXPECT_EQ(target16, std::vector<uint16_t>(8, 0xEEEE)) << rows << " rows of " << width;
  }
}

}  // namespace
