// Decimal texts, fixed point and the 16-bit rectangle conversion.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

#include "foundation/decimal.h"
#include "foundation/fixed_point.h"
#include "foundation/geometry.h"
#include "foundation/pstring.h"
#include "foundation/round.h"

namespace {

// Takes the length from the first byte, not from a terminator, so it also shows a wrong length
// byte.
std::string Text(const unsigned char* s) { return std::string(reinterpret_cast<const char*>(s + 1), s[0]); }

struct FormatCase {
  double value;
  int decimals;
  const char* text;
};
// Each case gives the value, the number of decimals and the exact text expected.
class FormatDecimalCases : public testing::TestWithParam<FormatCase> {};

TEST_P(FormatDecimalCases, Formats) {
  PString s;
  FormatDecimal(s, GetParam().value, GetParam().decimals);
  EXPECT_EQ(Text(s), GetParam().text);
}

// The fraction keeps its leading zeros, as in \"3.05\" and \"0.04\". Rounding carries into the
// whole part: 2.999 with two decimals gives \"3.00\", and 12.5 with none gives \"13\".
INSTANTIATE_TEST_SUITE_P(
    Cases, FormatDecimalCases,
    testing::Values(FormatCase{3.14159, 2, "3.14"}, FormatCase{0.5, 2, "0.50"}, FormatCase{3.05, 2, "3.05"},
                    FormatCase{-2.5, 1, "-2.5"}, FormatCase{0.2, 0, "0"}, FormatCase{0.04, 2, "0.04"},
                    FormatCase{2.999, 2, "3.00"}, FormatCase{12.5, 0, "13"},
                    // Pixel sizes beyond the 16-bit range keep their value.
                    FormatCase{32768.0, 0, "32768"}, FormatCase{70000.2, 0, "70000"},
                    FormatCase{123456.789, 1, "123456.8"}));

struct ParseCase {
  const char* text;
  double value;
};
class ParseDecimalCases : public testing::TestWithParam<ParseCase> {};

TEST_P(ParseDecimalCases, Parses) {
  PString s;
  // The text goes into a local buffer because ParseDecimal writes to its argument.
  PStrFromC(s, GetParam().text);
  EXPECT_DOUBLE_EQ(ParseDecimal(s), GetParam().value);
}

// Comma and point both separate the fraction, the whole part may be missing, and text without a
// number gives 0. A caller can't tell \"abc\" from a real zero by the result.
INSTANTIATE_TEST_SUITE_P(Cases, ParseDecimalCases,
                         testing::Values(ParseCase{"-1,25", -1.25}, ParseCase{"abc", 0.0}, ParseCase{"+3.05", 3.05},
                                         ParseCase{".5", 0.5}, ParseCase{"12", 12.0}, ParseCase{"0,007", 0.007},
                                         ParseCase{"", 0.0}));

// After parsing, the sign is gone and the comma has become a point. A caller that needs the
// original text must copy it first, since a second parse would lose the minus.
TEST(ParseDecimal, EditsTheTextInPlace) {
  PString s;
  PStrFromC(s, "-1,25");
  ParseDecimal(s);
  EXPECT_EQ(Text(s), "1.25");
}

// The field digits is the width of the number, and maxLength limits the whole result, not just the
// number.
struct PadCase {
  const char* text;
  int32_t number;
  int digits;
  int maxLength;
  const char* result;
};
class AppendPaddedNumberCases : public testing::TestWithParam<PadCase> {};

TEST_P(AppendPaddedNumberCases, Appends) {
  // The number is appended in place, so the buffer must have room beyond the text; 300 bytes cover
  // the largest maxLength used, 255.
  char text[300];
  std::strcpy(text, GetParam().text);
  AppendPaddedNumber(text, GetParam().number, GetParam().digits, GetParam().maxLength);
  EXPECT_STREQ(text, GetParam().result);
}

// A number too wide for its field becomes a row of x: 1234 in three digits gives \"xxx\", while
// 999 still fits. When the result would be too long the text is cut, not the number: six
// characters less two digits leave \"Long\".
INSTANTIATE_TEST_SUITE_P(Cases, AppendPaddedNumberCases,
                         testing::Values(PadCase{"Scan", 7, 3, 255, "Scan007"}, PadCase{"Scan", 1234, 3, 255, "Scanxxx"},
                                         PadCase{"Scan", 999, 3, 255, "Scan999"},
                                         PadCase{"LongName", 12, 2, 6, "Long12"}, PadCase{"", 0, 1, 255, "0"}));

TEST(FixedPoint, RoundsHalfUpTowardZeroAndConvertsBack) {
  // -1.5 * 65536 is -98304; adding 0.5 gives -98303.5, which truncates to -98303. The way back is
  // exact, so negative values may not survive a round trip: -98303 is not the -98304 converted
  // below.
  EXPECT_EQ(DoubleToFix(-1.5), -98303);
  EXPECT_EQ(DoubleToFix(1.5), 98304);
  EXPECT_DOUBLE_EQ(FixToDouble(-98304), -1.5);
  // 65536 / 3 is 21845.33, and adding 0.5 before truncating still gives 21845.
  EXPECT_EQ(FixRatio(1, 3), 21845);
  // The same half is added here: -32768 + 0.5 truncates to -32767.
  EXPECT_EQ(FixRatio16(-1, 2), -32767);
  EXPECT_EQ(FixMul(3 * kFixedOne, kFixedOne / 2), 98304);
  EXPECT_EQ(IntPower(10, 4), 10000);
  EXPECT_EQ(IntPower(7, 0), 1);
  // An exponent of zero or less gives 1, so a negative power is not a fraction.
  EXPECT_EQ(IntPower(7, -3), 1);
}

// Every value int32 holds rounds as trunc(x + 0.5); what a damaged record
// drives beyond it stops at its ends, and NaN gives 0.
TEST(TruncRound, HalfUpTowardZeroAndBoundedToInt32) {
  struct Case {
    double x;
    int32_t rounded;
  };
  const double nan = std::nan("");
  // The bounds apply after the half is added. -2147483648.0 becomes -2147483647.5 and truncates to
  // -2147483647, while -2147483648.9 becomes -2147483648.4 and reaches INT32_MIN.
  for (const Case& c : {Case{2.5, 3}, Case{2.49, 2}, Case{-0.7, 0}, Case{-1.5, -1}, Case{-2.6, -2},
                        Case{2147483646.6, INT32_MAX}, Case{-2147483648.0, -2147483647}, Case{-2147483648.9, INT32_MIN},
                        Case{-2.2e9, INT32_MIN}, Case{2.2e9, INT32_MAX}, Case{1e300, INT32_MAX},
                        Case{-HUGE_VAL, INT32_MIN}, Case{HUGE_VAL, INT32_MAX}, Case{nan, 0}})
    EXPECT_EQ(TruncRound(c.x), c.rounded) << c.x;
  // Each side of the int32 edges rounds as before.
  EXPECT_EQ(TruncRound(2147483646.4), 2147483646);
  EXPECT_EQ(TruncRound(-2147483647.9), -2147483647);
}

TEST(FixedPoint, FloatsAndSixteenBitValues) {
  const uint16_t values[3] = {0, 32768, 65535};
  float floats[3];
  // The full value 65535 maps to exactly 1, so the scale is 65535 and not 65536.
  U16ToFloats(values, 3, floats);
  EXPECT_FLOAT_EQ(floats[2], 1.0f);
  const float in[4] = {-0.5f, 0.5f, 1.0f, 2.0f};
  uint16_t out[4];
  // Values outside 0 to 1 are held at the ends. 0.5 * 65535 is 32767.5 and rounds up to 32768.
  FloatsToU16(in, 4, out);
  EXPECT_EQ(out[0], 0);
  EXPECT_EQ(out[1], 32768);
  EXPECT_EQ(out[2], 65535);
  EXPECT_EQ(out[3], 65535);
}

struct Rect16Case {
  WinRect rect;
  bool fits;
};
class RectToRect16Cases : public testing::TestWithParam<Rect16Case> {};

TEST_P(RectToRect16Cases, FitsOnlyTheSignedRangeAndCopiesLowBits) {
  const WinRect& r = GetParam().rect;
  Rect16 out;
  // The output is filled even when the result is false, so callers must look at the result before
  // using it.
  EXPECT_EQ(RectToRect16(r, &out), GetParam().fits);
  // The low 16 bits are kept: 70000 becomes 70000 - 65536 = 4464, and 65535 becomes -1.
  EXPECT_EQ(out.right, static_cast<int16_t>(r.right));
  EXPECT_EQ(out.top, static_cast<int16_t>(r.top));
}

// The limits are -32768 and 32767. A right edge of 65535 would fit an unsigned 16-bit field but is
// refused.
INSTANTIATE_TEST_SUITE_P(Cases, RectToRect16Cases,
                         testing::Values(Rect16Case{{0, 0, 70000, 10}, false}, Rect16Case{{0, 0, 32768, 10}, false},
                                         Rect16Case{{0, 0, 65535, 10}, false}, Rect16Case{{-32768, 0, 32767, 10}, true},
                                         Rect16Case{{0, -40000, 10, 10}, false}, Rect16Case{{1, 2, 3, 4}, true}));

TEST(Geometry, Rect16RoundTripAndOverlap) {
  Rect16 a, b;
  // The arguments run top, left, bottom, right, unlike the left, top, right, bottom order of
  // WinRect. Width is therefore 60 - 20 and height 30 - 10.
  SetRect16(&a, 10, 20, 30, 60);
  EXPECT_EQ(Rect16Width(a), 40);
  EXPECT_EQ(Rect16Height(a), 20);
  WinRect wide;
  Rect16ToRect(a, &wide);
  EXPECT_EQ(wide.left, 20);
  EXPECT_EQ(wide.bottom, 30);
  // Top 29 and left 59 share just one pixel with a, whose bottom is 30 and right 60.
  SetRect16(&b, 29, 59, 40, 70);
  EXPECT_TRUE(Rect16Intersects(a, b));
  SetRect16(&b, 30, 20, 40, 60);
  EXPECT_FALSE(Rect16Intersects(a, b)) << "touching edges do not overlap";
  SetRect16(&b, 0, 20, 10, 60);
  EXPECT_FALSE(Rect16Intersects(a, b)) << "a rectangle ending on the top edge does not overlap";
  // The first amount moves the left edge in from 20 to 25, the second moves the bottom up from 30
  // to 28.
  ShrinkRect16(&a, 5, 2);
  EXPECT_EQ(a.left, 25);
  EXPECT_EQ(a.bottom, 28);
}

TEST(Geometry, MoveInsideLetsLeftAndTopWin) {
  WinRect bounds{0, 0, 100, 100};
  // The rectangle is 40 by 40, so its left and top end at 100 - 40 = 60.
  WinRect r{80, 90, 120, 130};
  MoveRectInside(&r, bounds);
  EXPECT_EQ(r.left, 60);
  EXPECT_EQ(r.top, 60);
  WinRect wide{-50, 10, 150, 20};
  MoveRectInside(&wide, bounds);
  EXPECT_EQ(wide.left, 0) << "a rectangle wider than the bounds keeps the left edge";
  EXPECT_EQ(wide.right, 200);
  // A rectangle equal to the bounds counts as inside; one pixel more does not.
  EXPECT_TRUE(IsRectInside(WinRect{0, 0, 100, 100}, bounds));
  EXPECT_FALSE(IsRectInside(WinRect{0, 0, 101, 100}, bounds));
}

// Whichever edge is brought inside, the rectangle moves whole and keeps its size.
TEST(Geometry, MoveInsideMovesTheWholeRectangle) {
  const WinRect bounds{0, 0, 100, 100};
  // The expected rectangles are written out in full so that cutting an edge off, instead of moving
  // the rectangle, would fail.
  const struct {
    WinRect from, to;
  } cases[] = {
      {{120, 10, 140, 30}, {80, 10, 100, 30}},  // past the right edge
      {{-15, 10, 5, 30}, {0, 10, 20, 30}},      // past the left edge
      {{10, 90, 30, 120}, {10, 70, 30, 100}},   // past the bottom edge
      {{10, -20, 30, 10}, {10, 0, 30, 30}},     // past the top edge
      {{10, -50, 30, 150}, {10, 0, 30, 200}},   // taller than the bounds: the top wins
      {{20, 20, 40, 40}, {20, 20, 40, 40}},     // inside: unchanged
  };
  for (const auto& c : cases) {
    WinRect r = c.from;
    MoveRectInside(&r, bounds);
    EXPECT_EQ(r.left, c.to.left) << c.from.left << "," << c.from.top;
    EXPECT_EQ(r.top, c.to.top) << c.from.left << "," << c.from.top;
    EXPECT_EQ(r.right, c.to.right) << c.from.left << "," << c.from.top;
    EXPECT_EQ(r.bottom, c.to.bottom) << c.from.left << "," << c.from.top;
  }
}

TEST(Geometry, PointsCentresAndDoubleRects) {
  WinPoint p{150, -3};
  // The largest x inside is one less than the right edge, so 150 becomes 99, and -3 rises to 0.
  ClampPointToRect(&p, WinRect{0, 0, 100, 50});
  EXPECT_EQ(p.x, 99);
  EXPECT_EQ(p.y, 0);
  // The right and bottom edges lie outside the rectangle.
  p = WinPoint{100, 50};
  ClampPointToRect(&p, WinRect{0, 0, 100, 50});
  EXPECT_EQ(p.x, 99);
  EXPECT_EQ(p.y, 49);
  WinRect a{0, 0, 10, 10};
  // The target is 101 wide, so the free space of 91 halves to 45.5. The fraction is dropped and
  // the left edge is 100 + 45.
  CenterRectOn(&a, WinRect{100, 100, 201, 201});
  EXPECT_EQ(a.left, 145);
  EXPECT_EQ(a.top, 145);
  WinRect built;
  // Arguments run top, left, bottom, right, and the call returns a pointer to the rectangle it
  // filled.
  EXPECT_EQ(SetRectTlbr(&built, 1, 2, 3, 4)->right, 4);
  EXPECT_EQ(built.top, 1);
  EXPECT_TRUE(IsDRectInside(DRect{1, 1, 2, 2}, DRect{0, 0, 3, 3}));
  // The last two values of a DRect act as extents, not edges: 1 + 2 = 3 just reaches the outer
  // edge and counts as inside, while 1 + 2.5 = 3.5 passes it.
  EXPECT_FALSE(IsDRectInside(DRect{1, 1, 2.5, 2}, DRect{0, 0, 3, 3}));
  // A handle 4 pixels round (10, 20): the left and top edges belong to it, the right and bottom do not.
  EXPECT_TRUE(PointNearPoint(6, 16, 10, 20, 4, 4));
  EXPECT_TRUE(PointNearPoint(13, 23, 10, 20, 4, 4));
  // The span in x is 6 to 13, since 10 + 4 = 14 already lies outside.
  EXPECT_FALSE(PointNearPoint(14, 20, 10, 20, 4, 4));
  EXPECT_FALSE(PointNearPoint(10, 24, 10, 20, 4, 4));
  EXPECT_FALSE(PointNearPoint(10, 20, 10, 20, 0, 0));  // an empty rectangle holds nothing
}

}  // namespace
