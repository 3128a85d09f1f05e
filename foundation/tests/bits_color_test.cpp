// Bit arrays, swaps, hexadecimal pairs, grey planes and HSL colours.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "foundation/bits.h"
#include "foundation/color_hsl.h"

namespace {

// Checks the bit, grey and colour helpers against results worked out by hand. Bit positions count
// from the top bit of byte 0, and the same order is used when grey planes are thresholded into
// packed bits. Most output buffers start with a value the call should not leave behind, so an
// unwritten result shows. The HSL tests go one way against a table, then there and back. No state
// is shared between the tests, so their order does not matter.
TEST(Bits, MostSignificantBitFirst) {
  uint8_t bits[2] = {0, 0};
  // Position 9 is bit 1 of byte 1, counted from the top: 0x80 >> 1 = 64.
  SetBit(bits, 9);
  EXPECT_EQ(bits[1], 64);
  EXPECT_TRUE(TestBit(bits, 9));
  EXPECT_FALSE(TestBit(bits, 8));
  SetBit(bits, 0);
  EXPECT_EQ(bits[0], 128);
  ClearBit(bits, 9);
  EXPECT_EQ(bits[1], 0);
  // Every sample is written: a set bit black, a clear one white.
  std::vector<uint8_t> expanded(10, 0x5A);
  ExpandBitsToBytes(bits, 10, expanded.data());
  EXPECT_EQ(expanded, (std::vector<uint8_t>{0, 255, 255, 255, 255, 255, 255, 255, 255, 255}));
}

TEST(Bits, SwapsAndInversion) {
  uint16_t a = 0x1234;
  SwapBytes16(&a);
  EXPECT_EQ(a, 0x3412);
  uint32_t b = 0x12345678;
  SwapBytes32(&b);
  EXPECT_EQ(b, 0x78563412u);
  uint32_t c = 0x12345678;
  SwapWords32(&c);
  EXPECT_EQ(c, 0x56781234u);
  uint8_t bytes[3] = {0, 0xF0, 0xFF};
  InvertBuffer(bytes, 3);
  EXPECT_EQ(bytes[0], 0xFF);
  EXPECT_EQ(bytes[1], 0x0F);
  EXPECT_EQ(bytes[2], 0x00);
}

TEST(Bits, HexPairsAndUpperCase) {
  uint16_t pair = 0;
  ASSERT_TRUE(ByteToHexPair(0xA5, &pair));
  // The pair holds characters in reading order in memory on a little-endian machine: 'A' at the
  // lower address, then '5'.
  EXPECT_EQ(pair & 0xFF, 'A') << "first digit in the low byte";
  EXPECT_EQ(pair >> 8, '5');
  uint8_t value = 0;
  ASSERT_TRUE(HexPairToByte(pair, &value));
  EXPECT_EQ(value, 0xA5);
  // The argument is wider than a byte, and 256 would need three digits, so it is refused.
  EXPECT_FALSE(ByteToHexPair(256, &pair));
  EXPECT_FALSE(HexPairToByte('a' | '0' << 8, &value)) << "lower-case digits are refused";
  // Only a to z change: the hyphen, the digit, letters already upper case and the byte 0xE4 above
  // the ASCII range must come through untouched.
  char text[] = "abc-Zz1\xE4";
  UpperCaseAscii(text);
  EXPECT_STREQ(text, "ABC-ZZ1\xE4");
}

TEST(Bits, RgbPlanesToGreyAndBitmap) {
  // One row of 9 pixels: R plane, G plane, B plane.
  uint8_t source[27];
  for (int x = 0; x < 9; ++x) {
    source[x] = static_cast<uint8_t>(x * 30);  // red
    source[9 + x] = 100;                       // green
    source[18 + x] = static_cast<uint8_t>(x);  // blue
  }
  uint8_t grey[9];
  // Channel 0 is the mean of the three planes, and 1 to 3 pick one plane. Pixel 0 gives (0 + 100 +
  // 0) / 3 = 33.3, so 33; pixel 8 gives (240 + 100 + 8) / 3 = 116.
  RgbPlanes8ToGrey(source, grey, 1, 9, 0, false);
  EXPECT_EQ(grey[0], 33);
  EXPECT_EQ(+grey[1], 44) << "the average of 30, 100 and 1 rounds up";
  EXPECT_EQ(grey[8], 116);
  RgbPlanes8ToGrey(source, grey, 1, 9, 1, false);
  EXPECT_EQ(grey[5], 150);
  // Nine pixels need two bytes. Both start at 0xAA so that stale bits would show: pixel 8 has red
  // 240 and stays clear, and the seven bits after it must be cleared too.
  uint8_t packed[2] = {0xAA, 0xAA};
  RgbPlanes8ToGrey(source, packed, 1, 9, 1, true);
  EXPECT_EQ(packed[0], 0xF8) << "red below 128 for x = 0..4 sets the bit";
  EXPECT_EQ(packed[1], 0x00) << "the row's padding bits are clear";

  const uint16_t wide[3] = {40000, 30000, 20000};
  uint16_t out[1];
  // The sum, 90000, does not fit 16 bits, so the mean of 30000 also proves that the adding is done
  // in a wider type.
  RgbPlanes16ToGrey(wide, out, 1, 1, 0, false);
  EXPECT_EQ(out[0], 30000);
  RgbPlanes16ToGrey(wide, out, 1, 1, 3, true);
  EXPECT_EQ(reinterpret_cast<uint8_t*>(out)[0], 0x80);
}

TEST(Hsl, GreyKeepsTheDefaultHue) {
  double h, s, l;
  // With equal channels there is no hue to compute, so the last argument is handed back as the
  // hue.
  RgbToHsl(0.5, 0.5, 0.5, &h, &s, &l, 0.3);
  EXPECT_DOUBLE_EQ(h, 0.3);
  EXPECT_DOUBLE_EQ(s, 0.0);
  EXPECT_DOUBLE_EQ(l, 0.5);
}

// One point on the hue circle and the colour expected there; the hue passed on is (sextant +
// fraction) / 6.
struct SextantCase {
  int sextant;
  double fraction;  // of the way through the sextant
  double r, g, b;
};
class HslSextants : public testing::TestWithParam<SextantCase> {};

// Full saturation, half lightness: v = 1, m = 0; the middle values are the
// fraction (rising) and 1 - fraction (falling), equal in a sextant's middle.
TEST_P(HslSextants, FollowTheSextantTable) {
  // No channel can be -1, so an output that is never written fails the comparison.
  double r = -1, g = -1, b = -1;
  HslToRgb((GetParam().sextant + GetParam().fraction) / 6.0, 1.0, 0.5, &r, &g, &b);
  EXPECT_NEAR(r, GetParam().r, 1e-12);
  EXPECT_NEAR(g, GetParam().g, 1e-12);
  EXPECT_NEAR(b, GetParam().b, 1e-12);
}

// The rows at 0.25 are needed because at 0.5 a rising and a falling channel look the same. In
// sextant 1 at 0.25 red is falling, 1 - 0.25 = 0.75; a swapped formula would give 0.25.
INSTANTIATE_TEST_SUITE_P(Table, HslSextants,
                         testing::Values(SextantCase{0, 0.5, 1, 0.5, 0}, SextantCase{1, 0.5, 0.5, 1, 0},
                                         SextantCase{2, 0.5, 0, 1, 0.5}, SextantCase{3, 0.5, 0, 0.5, 1},
                                         SextantCase{4, 0.5, 0.5, 0, 1}, SextantCase{5, 0.5, 1, 0, 0.5},
                                         SextantCase{0, 0.25, 1, 0.25, 0}, SextantCase{1, 0.25, 0.75, 1, 0},
                                         SextantCase{2, 0.25, 0, 1, 0.25}, SextantCase{3, 0.25, 0, 0.75, 1},
                                         SextantCase{4, 0.25, 0.25, 0, 1}, SextantCase{5, 0.25, 1, 0, 0.75}));

// Dark and light colours: lightness below, at and above one half, where the
// conversion takes its other branch.
TEST(Hsl, RoundTripsColours) {
  // Where red is largest and blue exceeds green, as in (0.3, 0.1, 0.25), the hue falls in the last
  // sextant: (0.1 - 0.25) / 0.2 = -0.75, which wraps to 5.25 sixths.
  const double colours[][3] = {{1, 0, 0},       {0.2, 0.4, 0.6}, {0.9, 0.8, 0.1},
                               {0.3, 0.1, 0.25}, {0.9, 0.7, 0.8}, {0.6, 1.0, 0.75}};
  for (const auto& c : colours) {
    double h, s, l, r, g, b;
    RgbToHsl(c[0], c[1], c[2], &h, &s, &l, 0.0);
    HslToRgb(h, s, l, &r, &g, &b);
    EXPECT_NEAR(r, c[0], 1e-9);
    EXPECT_NEAR(g, c[1], 1e-9);
    EXPECT_NEAR(b, c[2], 1e-9);
  }
  double r = 7, g = 7, b = 7;
  HslToRgb(0.5, 0.0, 0.0, &r, &g, &b);
  EXPECT_EQ(r + g + b, 0.0) << "black";
}

TEST(Hsl, GreyPalettes) {
  PaletteEntry palette[256];
  std::memset(palette, 7, sizeof palette);
  // A size of 2 is a case of its own: entry 0 becomes white instead of following the ramp, where
  // entry i holds grey i.
  FillGreyPalette(palette, 2);
  EXPECT_EQ(palette[0].red, 255);
  EXPECT_EQ(palette[1].red, 7) << "the second entry is left as it was";
  FillGreyPalette(palette, 256);
  EXPECT_EQ(palette[200].green, 200);
  EXPECT_EQ(palette[200].reserved, 0);
}

}  // namespace
