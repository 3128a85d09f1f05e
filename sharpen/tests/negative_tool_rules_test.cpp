/*
 * Pins the arithmetic behind the negative tool with values worked by hand: exposure entry, film
 * names and profile lists, saved levels, curve editing and histogram expansion. The film name
 * tests install a scripted system whose numbered strings supply the maker and line lists, and
 * remove it afterwards. The curve tests build a curve through a point list, copy its bytes into a
 * vector and edit that copy in place. Dragging and warping read the starting points from a second,
 * pressed copy. Results are read back as fractions of 32767, so most curve comparisons allow one
 * or two steps of that scale.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

#include "foundation/memory.h"
#include "foundation/scripted_system.h"
#include "sharpen/negative_tool_rules.h"

namespace {

TEST(NegativeToolRules, ExposureSliderAndEdit) {
  // Exposure 0..1 maps to slider positions 0..100, and values outside are held at the ends in both
  // directions.
  EXPECT_EQ(ExposureToSliderPosition(0.75f), 75);
  EXPECT_EQ(ExposureToSliderPosition(-1.0f), 0);
  EXPECT_EQ(ExposureToSliderPosition(2.0f), 100);
  EXPECT_EQ(SliderPositionToExposure(75), 0.75f);
  EXPECT_EQ(SliderPositionToExposure(130), 1.0f);
  struct Case {
    const char* text;
    int32_t position;
    bool outOfRange;
    const char* rewritten;
  } cases[] = {{"1,5", 75, false, "1.5"}, {"9", 100, true, "3.0"},   {"-1.5", 25, false, "-1.5"},
               {"-3", 0, false, "-3.0"},  {"-7", 0, true, "-3.0"},   {"0,04", 51, false, "0.1"},
               {"3,0", 100, false, "3.0"}, {"99999999999", 100, true, "3.0"}};
  for (const Case& c : cases) {
    const ExposureEdit edit = ReadExposureEdit(c.text);
    EXPECT_FALSE(edit.empty) << c.text;
    EXPECT_EQ(edit.position, c.position) << c.text;
    EXPECT_EQ(edit.outOfRange, c.outOfRange) << c.text;
    // The text is rebuilt from the whole-number position and so may differ from what was typed:
    // 0,04 gives position 51, which stands for 0.06 and is shown as 0.1.
    EXPECT_EQ(ExposureEditText(edit.position), c.rewritten) << c.text;
  }
  EXPECT_EQ(SliderPositionToExposure(ReadExposureEdit("1,5").position), 0.75f);
  EXPECT_TRUE(ReadExposureEdit("").empty);
}

class FilmNameTest : public testing::Test {
 protected:
  void SetUp() override {
    // Makers count from 1 in this list, and a maker's line names are in string 2270 plus that
    // number: Agfa is 1 with 2271, Kodak is 5 with 2275. Names are separated by semicolons.
    system_.strings[2270] = "Agfa;Ferrania;Fuji;Ilford;Kodak;Konica;Mitsubishi;Polaroid";
    system_.strings[2271] = "HDC Plus;Optima II;Optima II Prestige;Optima;Optima Prestige;Portrait";
    system_.strings[2275] = "Gold;Gold Max;Royal Gold;Portra";
    InstallSystemServices(&system_);
  }
  // The installed pointer refers to a member of the fixture, so it must be withdrawn before the
  // fixture is destroyed.
  void TearDown() override { InstallSystemServices(nullptr); }
  ScriptedSystem system_;
};

TEST_F(FilmNameTest, MakerAndLineAreTheLongestListedPrefixes) {
  struct Case {
    const char* name;
    int maker;
    const char* line;
  } cases[] = {{"Agfa Optima II Prestige 400", 1, "Optima II Prestige"},
               {"Agfa Optima 200", 1, "Optima"},
               {"Agfa Optimal 200", 1, ""},
               {"Kodak Gold Max 400", 5, "Gold Max"},
               {"Kodak 100", 5, ""},
               {"Kodakchrome 64", 0, ""},
               {"Boots 100", 0, ""}};
  for (const Case& c : cases) {
    const FilmNameParts parts = ParseFilmName(nullptr, c.name);
    EXPECT_EQ(parts.maker, c.maker) << c.name;
    EXPECT_EQ(parts.lineName, c.line) << c.name;
  }
}

TEST_F(FilmNameTest, ProfileListFollowsTheIncludeAndExcludePrefixes) {
  struct Case {
    const char* frameProfile;
    const char* name;
    bool listed;
  } cases[] = {
      {"Agfa Optima 200", "Agfa Optima 200 6x6", true},
      {"Agfa Optima 200", "Agfa Optima II 100 6x6", false},
      {"Agfa Optima 200", "Agfa Optima Prestige 100", false},
      {"Agfa Optima II 100", "Agfa Optima II Prestige 400", false},
      {"Agfa Optima II Prestige 400", "Agfa Optima II Prestige 100", true},
      {"Kodak 100", "Kodak VR 100", true},
      {"Kodak 100", "Kodak Gold 100-6", false},
      {"Kodak 100", "Agfa Ultra 50", false},
      {"Boots 100", "Tudor TPX 100", true},
      {"Boots 100", "<Standard>", true},
      {"Boots 100", "Fuji Superia 100", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FilmProfileListed(FilmProfileFilterFor(nullptr, c.frameProfile), c.name), c.listed)
        << c.frameProfile << " / " << c.name;
  }
}

TEST(NegativeToolRules, SavedSettingsFitAndAdapt) {
  EXPECT_TRUE(NegativeDataFits(8, false));
  EXPECT_FALSE(NegativeDataFits(8, true));
  EXPECT_TRUE(NegativeDataFits(16, true));
  // Entries 0 and 1 stand apart; after them comes a low and high pair for each colour. The
  // measured array holds one value per colour, compared with the saved highs.
  uint16_t saved[8] = {1, 2, 100, 2000, 200, 1000, 300, 0};
  const uint16_t measured[3] = {1000, 3000, 500};
  // The ratios are 1000 / 2000 = 0.5 and 3000 / 1000 = 3, and the larger is taken.
  const double k = NegativeAdaptFactor(measured, saved);
  EXPECT_EQ(k, 3.0);  // blue's saved high of 0 is skipped
  saved[7] = 30000;
  // Every low and high is multiplied by 3 while the first two entries stay. 30000 * 3 = 90000 does
  // not fit in 16 bits and is held at 65535 instead of wrapping round.
  AdaptNegativeData(saved, k);
  const uint16_t want[8] = {1, 2, 300, 6000, 600, 3000, 900, 65535};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(saved[i], want[i]) << i;
  const uint16_t none[8] = {};
  // With no usable saved high there is no ratio, and 0 reports that.
  EXPECT_EQ(NegativeAdaptFactor(measured, none), 0.0);
}

TEST(NegativeToolRules, ExtremeColourFractions) {
  const uint16_t params[8] = {0, 65535, 1000, 3000, 1000, 3000, 0, 65535};
  const uint16_t sample[3] = {2000, 500, 65535};
  double out[3];
  // The fraction is (high - sample) / (high - low), so it falls as the sample rises: (3000 - 2000)
  // / 2000 = 0.5. The sample 500 lies below its low of 1000 and is held at 1.
  ASSERT_TRUE(ExtremeColourFractions(sample, params, out));
  EXPECT_DOUBLE_EQ(out[0], 0.5);
  EXPECT_EQ(out[1], 1.0);
  EXPECT_EQ(out[2], 0.0);
  const uint16_t flat[8] = {0, 65535, 1000, 1000, 0, 1, 0, 1};
  // An empty range in one colour would mean a division by zero, so the whole call fails.
  EXPECT_FALSE(ExtremeColourFractions(sample, flat, out));
}

// A curve of the given normalised inputs and outputs on all three colours (scale 32767).
std::vector<uint8_t> CurveOf(const std::vector<std::pair<double, double>>& points) {
  FilmPointList* list = NewFilmPointList(static_cast<int>(points.size()), 32767);
  FilmCurve* curve = FilmCurveAt(list, 0);
  for (size_t k = 0; k < points.size(); ++k) {
    const auto u = static_cast<uint16_t>(std::lround(points[k].first * 32767));
    // Fractions are rounded to whole steps, 0.25 becoming 8192 of 32767, so a value read back can
    // be off by half a step before any rule is applied.
    const auto v = static_cast<uint16_t>(std::lround(points[k].second * 32767));
    SetFilmCurvePoint(curve, static_cast<int>(k), FilmPoint{{u, v, u, v, u, v}});
  }
  std::vector<uint8_t> bytes(FilmCurveSize(curve));
  std::memcpy(bytes.data(), curve, bytes.size());
  FreeFilmPointList(list);
  return bytes;
}

// The pointer looks into the vector's own storage and holds only while the vector lives and is not
// resized.
FilmCurve* AsCurve(std::vector<uint8_t>& bytes) { return reinterpret_cast<FilmCurve*>(bytes.data()); }
double In(std::vector<uint8_t>& b, int k, int colour) {
  // Each point stores input and output in turn for the three colours. Colours count from 1 here,
  // so colour 2 has its input at index 2 and its output at index 3.
  return FilmCurvePoint(AsCurve(b), k).value[2 * (colour - 1)] / 32767.0;
}
double Out(std::vector<uint8_t>& b, int k, int colour) {
  return FilmCurvePoint(AsCurve(b), k).value[2 * (colour - 1) + 1] / 32767.0;
}

TEST(NegativeCurveRules, DragRanges) {
  // The point stays 2 % of the gap between its neighbours away from each of them: 0.02 * (0.7 -
  // 0.2) = 0.01. When the neighbours coincide, as below, the range shrinks to that one value.
  InputRange single = SingleModeInputRange(0.2, 0.3, 0.7);
  EXPECT_DOUBLE_EQ(single.low, 0.21);
  EXPECT_DOUBLE_EQ(single.high, 0.69);
  single = SingleModeInputRange(0.4, 0.4, 0.4);
  EXPECT_EQ(single.low, 0.4);
  EXPECT_EQ(single.high, 0.4);
  // A warp may take the point down to a tenth of its distance from 0 and up to a tenth of its
  // distance from 1, so it cannot reach an axis end.
  const InputRange warp = WarpModeInputRange(0.5);
  EXPECT_DOUBLE_EQ(warp.low, 0.05);
  EXPECT_DOUBLE_EQ(warp.high, 0.95);
}

TEST(NegativeCurveRules, WarpBendsTheOtherPointsAndStopsAtTheAxisEnds) {
  std::vector<uint8_t> pressed = CurveOf({{0, 0}, {0.25, 0.3}, {0.5, 0.5}, {0.75, 0.8}, {1, 1}});
  std::vector<uint8_t> curve = pressed;
  // Another point x moves by k * x * (1 - x), which is 0 at both ends and keeps them fixed. For x
  // = 0.25 that is 0.4 * 0.25 * 0.75 = 0.075. The pressed copy is only read, so the result depends
  // on the press and the new position alone.
  WarpFilmCurve(AsCurve(curve), AsCurve(pressed), 2, 1, 0.6, 0.5);
  EXPECT_NEAR(In(curve, 1, 1), 0.325, 1.0 / 32767);  // k_in = 0.1 / 0.25 = 0.4
  EXPECT_NEAR(In(curve, 2, 1), 0.6, 1.0 / 32767);
  EXPECT_NEAR(Out(curve, 1, 1), 0.3, 1.0 / 32767);
  EXPECT_EQ(In(curve, 1, 2), In(pressed, 1, 2)) << "other colours stay";
  EXPECT_EQ(In(curve, 4, 1), 1.0);

  // A point whose output sits at 0: the others keep their outputs, no division by 0.
  std::vector<uint8_t> flat = CurveOf({{0, 0}, {0.25, 0}, {0.5, 0.5}, {1, 1}});
  std::vector<uint8_t> moved = flat;
  // The output factor would be divided by 0 * (1 - 0), so only the dragged output changes. The
  // input factor is still defined, 0.05 / 0.1875, and moves the input of point 2 from 0.5 to about
  // 0.567.
  WarpFilmCurve(AsCurve(moved), AsCurve(flat), 1, 3, 0.3, 0.2);
  EXPECT_NEAR(Out(moved, 1, 3), 0.2, 1.0 / 32767);
  EXPECT_EQ(Out(moved, 2, 3), Out(flat, 2, 3));
  EXPECT_NE(In(moved, 2, 3), In(flat, 2, 3));
}

TEST(NegativeCurveRules, SmoothingPullsPointsTowardsTheChords) {
  std::vector<uint8_t> straight = CurveOf({{0, 0}, {0.25, 0.25}, {0.5, 0.5}, {1, 1}});
  std::vector<uint8_t> before = straight;
  ASSERT_TRUE(SmoothFilmCurve(AsCurve(straight)));
  // Points already on their chords do not move, not even by a rounding step, since the bytes are
  // compared exactly.
  EXPECT_EQ(straight, before);

  std::vector<uint8_t> bump = CurveOf({{0, 0}, {0.25, 0.25}, {0.5, 0.9}, {0.75, 0.75}, {1, 1}});
  ASSERT_TRUE(SmoothFilmCurve(AsCurve(bump)));
  for (int colour = 1; colour <= 3; ++colour) {
    // The raised point lay 0.4 above the diagonal through its neighbours and ends about 0.206
    // above it. Input and output both move, in all three colours at once.
    EXPECT_NEAR(In(bump, 2, colour), 0.587228, 1e-4);
    EXPECT_NEAR(Out(bump, 2, colour), 0.793420, 1e-4);
  }
  // The last input is 0, which leaves no input scale to work with, so smoothing refuses the curve.
  std::vector<uint8_t> noScale = CurveOf({{0, 0}, {0.5, 0.5}, {0, 1}});
  EXPECT_FALSE(SmoothFilmCurve(AsCurve(noScale)));
  std::vector<std::pair<double, double>> many;
  for (int k = 0; k < 51; ++k) many.push_back({k / 50.0, k / 50.0});
  std::vector<uint8_t> tooMany = CurveOf(many);
  EXPECT_FALSE(SmoothFilmCurve(AsCurve(tooMany)));
}

TEST(NegativeCurveRules, ColourFitRemapsInnerOutputs) {
  std::vector<uint16_t> half(65536);
  for (int i = 0; i < 65536; ++i) half[i] = static_cast<uint16_t>(i / 2);
  std::vector<uint8_t> curve = CurveOf({{0, 0}, {0.5, 0.6}, {1, 1}});
  RemapFilmCurveOutputs(AsCurve(curve), 2, half.data());
  EXPECT_NEAR(Out(curve, 1, 2), 0.3, 1.0 / 32767);
  EXPECT_NEAR(Out(curve, 1, 1), 0.6, 1.0 / 32767);
  // The table would have halved this output too; the end points are left out of the remapping so
  // that the curve still reaches full scale.
  EXPECT_EQ(Out(curve, 2, 2), 1.0);
}

TEST(NegativeExpansionRules, GraphPositionsAndMarkers) {
  EXPECT_EQ(LevelToGraphPosition(65535, 2.0), 0);
  // The graph runs backwards: full scale is at position 0 and level 0 at 255, with the levels
  // gamma-corrected between them.
  EXPECT_EQ(LevelToGraphPosition(0, 2.0), 255);
  EXPECT_EQ(LevelToGraphPosition(16384, 2.0), 127);  // (1 - 0.500008) x 255 + 0.5 = 127.998
  EXPECT_EQ(LevelToGraphPosition(36767, 2.0), 64);
  EXPECT_EQ(GraphPositionToLevel(0, 2.0), 65535);
  EXPECT_EQ(GraphPositionToLevel(255, 2.0), 0);
  // (1 - 128 / 255) squared times 65535 is 16255.6, rounded to 16256.
  EXPECT_EQ(GraphPositionToLevel(128, 2.0), 16256);
  EXPECT_EQ(GraphPositionToLevel(64, 2.0), 36767);

  struct Case {
    int32_t press, offset, other, want;
  } cases[] = {{100, 50, 140, 120}, {100, -150, 140, 0}, {200, -100, 140, 160}, {200, 100, 140, 255}, {100, 10, 140, 110}};
  for (const Case& c : cases) EXPECT_EQ(MoveHistogramMarker(c.press, c.offset, c.other), c.want) << c.press << c.offset;
}

TEST(NegativeExpansionRules, EdgeColoursGiveTheMaskPairs) {
  const uint16_t a[3] = {13107, 13107, 13107}, b[3] = {52428, 52428, 52428};
  const uint16_t c[3] = {6554, 6554, 6554}, d[3] = {58982, 58982, 58982};
  uint16_t mask[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  ASSERT_TRUE(EdgeColoursToMask(a, b, c, d, mask));
  EXPECT_EQ(mask[0], 1);
  EXPECT_EQ(mask[1], 2);
  for (int k = 1; k <= 3; ++k) {
    // The sample colours are 0.2 and 0.8 of full scale and the edge colours 0.1 and 0.9. In a
    // range from 0.125 to 0.875, a tenth of the way is 0.125 + 0.1 * 0.75 = 0.2, and nine tenths
    // is 0.8.
    EXPECT_NEAR(mask[2 * k], 57343, 3);  // H = 0.875
    EXPECT_NEAR(mask[2 * k + 1], 8192, 3);  // L = 0.125
  }
  uint16_t kept[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  EXPECT_FALSE(EdgeColoursToMask(a, b, c, c, kept));  // equal edge colours
  // Two equal samples cannot span a range, so this fails as equal edge colours do.
  EXPECT_FALSE(EdgeColoursToMask(a, a, c, d, kept));
  // A black shadow colour and a white highlight put the low level of a
  // full-scale darkest pixel at exactly 1: no valid range.
  const uint16_t full[3] = {65535, 65535, 65535}, half[3] = {32768, 32768, 32768};
  const uint16_t black[3] = {0, 0, 0};
  EXPECT_FALSE(EdgeColoursToMask(full, half, black, full, kept));
  // Edge colours close together stretch the range below level 0: no valid range either.
  const uint16_t mid[3] = {32768, 32768, 32768}, darker[3] = {19661, 19661, 19661};
  const uint16_t lowEdge[3] = {26214, 26214, 26214}, highEdge[3] = {39321, 39321, 39321};
  EXPECT_FALSE(EdgeColoursToMask(mid, darker, lowEdge, highEdge, kept));
  // A refused call writes nothing, so the caller's mask survives all four failures above.
  for (int i = 0; i < 8; ++i) EXPECT_EQ(kept[i], i + 1);
}

TEST(NegativeExpansionRules, ToleranceAndEightBitDetection) {
  // Tolerance grows with the square of the slider fraction: 0.001 * 0.5 * 0.5 = 0.00025. The way
  // back takes the root, and fractions above 1 are held at 1.
  EXPECT_FLOAT_EQ(ToleranceFromSliderFraction(60.0 / 120), 0.00025f);
  EXPECT_NEAR(SliderFractionFromTolerance(0.00025f), 0.5, 1e-6);
  EXPECT_EQ(ToleranceFromSliderFraction(2.0), 0.001f);

  uint8_t T[256];
  for (int i = 0; i < 256; ++i) T[i] = static_cast<uint8_t>(255 - i / 2);
  uint32_t histogram[256] = {};
  uint8_t low = 0, high = 0;
  EXPECT_FALSE(DetectNegativePair8(T, histogram, &low, &high));
  histogram[10] = 3;
  histogram[200] = 1;
  ASSERT_TRUE(DetectNegativePair8(T, histogram, &low, &high));
  // Bin b stands for T[255 - b]. The highest used bin, 200, gives the low level T[55] = 228, and
  // the lowest used bin, 10, gives the high level T[245] = 133. This table falls, so low is the
  // larger number. The counts themselves do not matter here.
  EXPECT_EQ(low, T[55]);
  EXPECT_EQ(high, T[245]);
}

// Bin b lands on T[255 - b]; its count spreads back to the level of the bin above it.
TEST(NegativeExpansionRules, HistogramCarriedThroughT) {
  uint8_t T[256];
  for (int i = 0; i < 256; ++i) T[i] = static_cast<uint8_t>(std::min(255, 3 * i));
  uint32_t histogram[256] = {}, out[256];
  histogram[255] = 5;  // level 0, the first bin: nothing to spread over
  histogram[250] = 6;  // level 15, from 12 (bin 251)
  histogram[100] = 7;  // level 255 like every bin below 171: from 255 on
  histogram[0] = 2;
  CarryHistogramThrough(T, histogram, out);
  std::vector<uint32_t> expected(256, 0);
  expected[0] = 5;
  // Six counts over the four levels 12..15 give one each, and the remainder of two goes to the
  // last, so no count is lost.
  expected[12] = 1, expected[13] = 1, expected[14] = 1, expected[15] = 3;
  // Bins 100 and 0 both land on 255, as do the bins just above them, so their 7 and 2 add up there
  // without spreading.
  expected[255] = 9;
  EXPECT_EQ(std::vector<uint32_t>(out, out + 256), expected);
}

TEST(NegativeCurveRules, ExposurePicksTheNearestCurve) {
  EXPECT_EQ(FilmCurveIndexForExposure(0.5f, 3), 1);
  EXPECT_EQ(FilmCurveIndexForExposure(0.3f, 3), 1);  // 0.3 x 2 + 0.5 rounds down to 1
  EXPECT_EQ(FilmCurveIndexForExposure(0.2f, 3), 0);
  EXPECT_EQ(FilmCurveIndexForExposure(1.0f, 3), 2);
  // With a single curve, the exposure is multiplied by 0 and index 0 is the only result.
  EXPECT_EQ(FilmCurveIndexForExposure(0.9f, 1), 0);
}

TEST(NegativeCurveRules, PointDragInSingleAndWarpMode) {
  std::vector<uint8_t> pressed = CurveOf({{0, 0}, {0.2, 0.3}, {0.5, 0.5}, {0.7, 0.8}, {1, 1}});
  // Single mode: pushed far beyond its neighbour, the point stops 2 % of the gap before it.
  std::vector<uint8_t> single = pressed;
  // Arguments after the two curves: the point, the channel with 0 for all three, single mode, the
  // input and output moves, and the gamma.
  DragFilmCurvePoint(AsCurve(single), AsCurve(pressed), 2, 0, true, 0.9, 0, 1.0);
  for (int colour = 1; colour <= 3; ++colour) {
    EXPECT_NEAR(In(single, 2, colour), 0.7 - 0.02 * 0.5, 1.0 / 32767);
    EXPECT_NEAR(In(single, 1, colour), 0.2, 1.0 / 32767) << "the neighbours stay";
  }
  // The move again starts from the pressed curve, so the place where the first drag left the point
  // has no effect.
  DragFilmCurvePoint(AsCurve(single), AsCurve(pressed), 2, 0, true, -0.9, 0, 1.0);
  EXPECT_NEAR(In(single, 2, 1), 0.2 + 0.02 * 0.5, 1.0 / 32767);

  // One channel moves only its colour; the output moves in display terms (gamma 2).
  std::vector<uint8_t> red = pressed;
  DragFilmCurvePoint(AsCurve(red), AsCurve(pressed), 2, 1, true, 0, 0.1, 2.0);
  // The output is gamma-corrected, moved and taken back: 0.7071 + 0.1 = 0.8071, squared about
  // 0.651. A move of the stored value would give 0.6.
  EXPECT_NEAR(Out(red, 2, 1), std::pow(std::sqrt(0.5) + 0.1, 2), 2.0 / 32767);
  EXPECT_EQ(Out(red, 2, 2), Out(pressed, 2, 2));

  // Warp mode: 0.5 -> 0.6 bends the point at 0.2 by 0.4 x 0.2 x 0.8.
  std::vector<uint8_t> warp = pressed;
  DragFilmCurvePoint(AsCurve(warp), AsCurve(pressed), 2, 2, false, 0.1, 0, 1.0);
  EXPECT_NEAR(In(warp, 2, 2), 0.6, 1.0 / 32767);
  EXPECT_NEAR(In(warp, 1, 2), 0.2 + 0.4 * 0.2 * 0.8, 1.0 / 32767);
  EXPECT_NEAR(In(warp, 1, 1), 0.2, 1.0 / 32767);
  // Pushed far either way, the point at 0.2 stops at 0.1 x 0.2 and at 1 - 0.1 x 0.8.
  for (const auto& [dx, stop] : {std::pair<double, double>{0.9, 0.92}, {-0.9, 0.02}}) {
    std::vector<uint8_t> far = pressed;
    DragFilmCurvePoint(AsCurve(far), AsCurve(pressed), 1, 1, false, dx, 0, 1.0);
    EXPECT_NEAR(In(far, 1, 1), stop, 1.0 / 32767) << dx;
  }

  double x = 0, y = 0;
  ASSERT_TRUE(FilmCurveMarkAt(AsCurve(red), 2, 0, 0, &x, &y));
  // The two colours that were not dragged still have outputs of 0.5 each, which make up the 1.0 in
  // the sum.
  EXPECT_NEAR(y, (Out(red, 2, 1) + 1.0) / 3, 1e-4) << "channel 0 shows the mean of the three outputs";
  EXPECT_FALSE(FilmCurveMarkAt(nullptr, 1, 0, 2.0, &x, &y));
}

TEST(NegativeCurveRules, ButtonStatesFollowEditingChangesAndTheProfileId) {
  struct Case {
    bool editing, changed;
    int32_t id;
    CurvesPageButtons want;
  } cases[] = {
      {false, true, 2600, {true, false, false, false, false, false}},
      {true, false, 2600, {true, true, true, false, false, false}},
      {true, true, 2500, {true, true, true, true, false, true}},  // a built-in is saved only as a new profile
      {true, true, 2501, {true, true, true, true, true, true}},
  };
  for (const Case& c : cases) {
    const CurvesPageButtons b = CurvesPageButtonStates(c.editing, c.changed, c.id);
    EXPECT_EQ(b.toggle, c.want.toggle);
    EXPECT_EQ(b.channels, c.want.channels);
    EXPECT_EQ(b.smooth, c.want.smooth);
    EXPECT_EQ(b.reset, c.want.reset) << c.id;
    EXPECT_EQ(b.saveOver, c.want.saveOver) << c.id;
    EXPECT_EQ(b.saveAs, c.want.saveAs) << c.id;
  }
  FilmPointList* a = NewFilmPointList(3, 32767);
  FilmPointList* b = CopyFilmPointList(a);
  FilmPointList* longer = NewFilmPointList(4, 32767);
  // The comparison goes by content, since the copy has its own address. A different number of
  // points or a missing list also counts as a change.
  EXPECT_FALSE(FilmProfileChanged(a, b));
  EXPECT_TRUE(FilmProfileChanged(a, longer));
  EXPECT_TRUE(FilmProfileChanged(a, nullptr));
  SetFilmCurvePoint(FilmCurveAt(b, 0), 1, FilmPoint{{1, 2, 3, 4, 5, 6}});
  EXPECT_TRUE(FilmProfileChanged(a, b));
  // A copied list is a separate allocation, so it needs its own release.
  for (FilmPointList* list : {a, b, longer}) FreeFilmPointList(list);
}

}  // namespace
