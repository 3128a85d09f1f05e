// The colour wheel's arithmetic: the zoom window, the limits, the HSL setter
// and the mapping between the colour and the points of the field and bar.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "color/color_wheel_model.h"
#include "foundation/color_hsl.h"

namespace {

// A new wheel starts with every flag set, so tests clear them right before the step whose flags
// they check.
void ClearFlags(ColorWheelModel* wheel) {
  std::memset(wheel->changed, 0, sizeof wheel->changed);
  wheel->imageStale = 0;
}

// Copies the flags as ints, so that whole sets can be compared at once and print as numbers.
std::vector<int> Flags(const ColorWheelModel& wheel) {
  return std::vector<int>(wheel.changed, wheel.changed + kWheelChangeCount);
}

// Goes through SetWheelValues, so the current limits apply and a zoomed window may move to follow
// the colour.
void SetColour(ColorWheelModel* wheel, double r, double g, double b) {
  const double rgb[3] = {r, g, b};
  SetWheelValues(wheel, rgb);
}

TEST(ColorWheelModel, DefaultsAreAFullRangeBlackAtZoomOne) {
  ColorWheelModel wheel;
  for (const WheelChannel& c : wheel.channels) {
    EXPECT_EQ(c.lower, 0.0);
    EXPECT_EQ(c.value, 0.0);
    EXPECT_EQ(c.upper, 1.0);
  }
  EXPECT_EQ(Flags(wheel), std::vector<int>(6, 1));
  EXPECT_EQ(wheel.zoomStep, 0);
  EXPECT_EQ(wheel.maxZoomStep, 4);
  EXPECT_EQ(WheelScaleFactor(wheel), 1.0);
  EXPECT_EQ(wheel.hueCentre, 0.0);
  EXPECT_EQ(wheel.lightnessCentre, 0.5);
  EXPECT_EQ(wheel.barExponent, 1.0);
  EXPECT_EQ(wheel.wheelHandleHalf, 1);
  EXPECT_EQ(wheel.wheelMargin, 3);
  EXPECT_EQ(wheel.barHandleHalf, 1);
  EXPECT_EQ(wheel.barMargin, 3);
}

// Each step multiplies the zoom z by the square root of 2, and the window shows 1 / z of the
// range. Its centre must stay half a window away from both ends: at z = 4 between 0.125 and 0.875,
// so 0.45 is kept, while at z = 1 only 0.5 is possible and 0.45 moves there.
TEST(ColorWheelModel, ZoomStepsAreSquareRootsOfTwoAndTheCentreStaysInsideTheWindow) {
  struct Case {
    int step;
    double z;
  };
  const Case cases[] = {{0, 1.0}, {1, std::sqrt(2.0)}, {2, 2.0}, {3, 2.0 * std::sqrt(2.0)}, {4, 4.0}};
  for (const Case& c : cases) {
    ColorWheelModel wheel;
    wheel.zoomStep = static_cast<int16_t>(c.step);
    EXPECT_NEAR(WheelScaleFactor(wheel), c.z, 1e-12) << c.step;
    const double low = 0.5 / c.z, high = 1.0 - 0.5 / c.z;
    EXPECT_NEAR(ClampWindowCentre(wheel, 0.0), low, 1e-12) << c.step;
    EXPECT_NEAR(ClampWindowCentre(wheel, 1.0), high, 1e-12) << c.step;
    EXPECT_NEAR(ClampWindowCentre(wheel, 0.45), std::min(std::max(0.45, low), high), 1e-12) << c.step;
  }
}

TEST(ColorWheelModel, ZoomStepsStopAtTheirEndsWithoutAnyChange) {
  ColorWheelModel wheel;
  SetColour(&wheel, 0.2, 0.6, 0.4);
  ClearFlags(&wheel);
  EXPECT_FALSE(StepWheelZoom(&wheel, -1));
  for (int step = 1; step <= 4; ++step) {
    // Cleared in every round, so that each step has to set the flags itself.
    ClearFlags(&wheel);
    EXPECT_TRUE(StepWheelZoom(&wheel, +1));
    EXPECT_EQ(wheel.zoomStep, step);
    EXPECT_TRUE(wheel.imageStale);
    EXPECT_TRUE(wheel.changed[kWheelHueChanged]);
    EXPECT_TRUE(wheel.changed[kWheelLightnessChanged]);
  }
  double h, s, l;
  WheelHsl(wheel, &h, &s, &l);
  EXPECT_DOUBLE_EQ(wheel.hueCentre, h) << "re-centred on the colour";
  // The lightness centre is clamped because lightness has ends. The hue centre takes the hue as it
  // is, since hue runs round in a circle and a window may reach across 0.
  EXPECT_DOUBLE_EQ(wheel.lightnessCentre, ClampWindowCentre(wheel, l));
  ClearFlags(&wheel);
  // Kept to show that a refused step does not even centre the window again.
  const double hueCentre = wheel.hueCentre, lightnessCentre = wheel.lightnessCentre;
  EXPECT_FALSE(StepWheelZoom(&wheel, +1));
  EXPECT_EQ(wheel.zoomStep, 4);
  EXPECT_EQ(wheel.hueCentre, hueCentre);
  EXPECT_EQ(wheel.lightnessCentre, lightnessCentre);
  EXPECT_EQ(Flags(wheel), std::vector<int>(6, 0)) << "the fifth step in changes nothing";
  EXPECT_FALSE(wheel.imageStale);
}

// Goes from position to value and back for each zoom step, with centres that make the hue window
// cross 0 (0.0 and 0.95) and one that does not at higher zoom.
TEST(ColorWheelModel, PositionAndValueMappingsAreInversesInsideTheWindow) {
  for (int step = 0; step <= 4; ++step) {
    for (double hueCentre : {0.0, 0.3, 0.95}) {
      ColorWheelModel wheel;
      wheel.zoomStep = static_cast<int16_t>(step);
      wheel.hueCentre = hueCentre;
      // Lightness borrows the same number as its centre but has to be clamped first: 0.0 becomes
      // 0.5 at z = 1 and 0.125 at z = 4.
      wheel.lightnessCentre = ClampWindowCentre(wheel, hueCentre);
      // Inside the window: at z = 1 both ends are the hue opposite the centre.
      for (int i = 1; i < 20; ++i) {
        const double p = i / 20.0;
        EXPECT_NEAR(WheelPositionFromHue(wheel, HueFromWheelPosition(wheel, p)), p, 1e-12) << step << " " << p;
        EXPECT_NEAR(BarPositionFromLightness(wheel, LightnessFromBarPosition(wheel, p)), p, 1e-12) << step;
      }
    }
  }
}

TEST(ColorWheelModel, HueWrapsAroundTheCentreAndPositionsClampToTheWindow) {
  ColorWheelModel wheel;
  wheel.hueCentre = 0.9;
  // The right end lies half a turn past the centre: 0.9 + 0.5 = 1.4, which wraps to 0.4. In the
  // other direction hue 0.1 is 0.2 past the centre across 0, so it lands at 0.5 + 0.2 = 0.7.
  EXPECT_NEAR(HueFromWheelPosition(wheel, 1.0), 0.4, 1e-12);
  EXPECT_NEAR(WheelPositionFromHue(wheel, 0.1), 0.7, 1e-12);
  wheel.zoomStep = 2;
  // At z = 2 the distance to the centre counts double. Hue 0.5 is 0.4 before the centre, so 0.5 -
  // 0.8 falls below 0 and is held there; hue 0.3 is 0.4 past it and is held at 1.
  EXPECT_EQ(WheelPositionFromHue(wheel, 0.5), 0.0);
  EXPECT_EQ(WheelPositionFromHue(wheel, 0.3), 1.0);
  EXPECT_EQ(BarPositionFromLightness(wheel, 0.9), 1.0);
  EXPECT_NEAR(LightnessFromBarPosition(wheel, 0.0), 0.25, 1e-12);
}

TEST(ColorWheelModel, LimitsHoldTheValuesAndFlagMovesOfMoreThanOneMillionth) {
  ColorWheelModel wheel;
  ClearFlags(&wheel);
  // The values start at 0, so raising a lower limit pushes the value up with it. The second one
  // moves the value by less than the threshold: it is stored all the same, but not flagged.
  const double lower[3] = {0.3, 5e-7, 0.0};
  SetWheelLowerLimits(&wheel, lower);
  EXPECT_EQ(wheel.channels[0].value, 0.3);
  EXPECT_EQ(wheel.channels[1].value, 5e-7);
  EXPECT_TRUE(wheel.changed[kWheelRedChanged]);
  EXPECT_FALSE(wheel.changed[kWheelGreenChanged]) << "a move of 5e-7 is not a change";
  EXPECT_FALSE(wheel.changed[kWheelBlueChanged]);

  // Upper limits below the lower ones are raised to them; lower limits above the upper ones lowered.
  const double upper[3] = {0.1, 0.5, 2.0};
  SetWheelUpperLimits(&wheel, upper);
  EXPECT_EQ(wheel.channels[0].upper, 0.3);
  EXPECT_EQ(wheel.channels[1].upper, 0.5);
  EXPECT_EQ(wheel.channels[2].upper, 1.0);
  // One case for each channel: 0.8 is above red's upper limit of 0.3 and comes down to it, -1 is
  // below the range, and NAN would pass a plain comparison unnoticed.
  const double high[3] = {0.8, -1.0, NAN};
  SetWheelLowerLimits(&wheel, high);
  EXPECT_EQ(wheel.channels[0].lower, 0.3);
  EXPECT_EQ(wheel.channels[1].lower, 0.0);
  EXPECT_EQ(wheel.channels[2].lower, 0.0) << "not a number goes to the low end";

  ClearFlags(&wheel);
  SetColour(&wheel, 0.9, 0.25, 0.7);
  EXPECT_EQ(wheel.channels[0].value, 0.3);
  EXPECT_EQ(wheel.channels[1].value, 0.25);
  EXPECT_EQ(wheel.channels[2].value, 0.7);
  // Red already stood at 0.3, the only value its limits allow, and is flagged although it did not
  // move. The setter for values does not use the threshold that the limits do.
  EXPECT_EQ(Flags(wheel)[0] + Flags(wheel)[1] + Flags(wheel)[2], 3) << "setting the values flags all three";
}

TEST(ColorWheelModel, AColourLeavingTheZoomedWindowRecentresIt) {
  ColorWheelModel wheel;
  wheel.zoomStep = 4;
  SetColour(&wheel, 0.5, 0.5, 0.5);
  // Set directly, without a recompute, so that the window is centred on red before the blue colour
  // arrives.
  wheel.hueCentre = 0.0;
  ClearFlags(&wheel);
  // Its hue is about 0.611, that is 0.389 from the centre going the short way, while a window at z
  // = 4 reaches only 0.125 to either side.
  SetColour(&wheel, 0.2, 0.4, 0.8);  // blue: far from the red centre at z = 4
  double h, s, l;
  WheelHsl(wheel, &h, &s, &l);
  EXPECT_DOUBLE_EQ(wheel.hueCentre, h);
  EXPECT_TRUE(wheel.changed[kWheelHueChanged]);
  EXPECT_TRUE(wheel.imageStale);
  EXPECT_FALSE(IsColourOutsideWindow(wheel));
  ClearFlags(&wheel);
  // The window already holds the colour, so the recompute reports no change and leaves every flag
  // clear.
  EXPECT_FALSE(RecomputeWheel(&wheel, true)) << "inside the window nothing moves";
  EXPECT_EQ(Flags(wheel), std::vector<int>(6, 0));
}

TEST(ColorWheelModel, HslSettingConvergesToTheNearestColourTheLimitsAllow) {
  ColorWheelModel wheel;
  SetColour(&wheel, 0.5, 0.5, 0.5);
  const double upper[3] = {0.6, 1.0, 1.0}, lower[3] = {0.0, 0.0, 0.4};
  SetWheelUpperLimits(&wheel, upper);
  SetWheelLowerLimits(&wheel, lower);
  ClearFlags(&wheel);
  const double hue = 0.0, saturation = 1.0;
  // A null pointer keeps that component, here the lightness. Full red at lightness 0.5 would be 1,
  // 0, 0, which the limits do not allow, so the checks ask only for the direction: red at most
  // 0.6, blue at least 0.4 and red above blue.
  SetWheelHsl(&wheel, &hue, &saturation, nullptr);
  double r = wheel.channels[0].value, g = wheel.channels[1].value, b = wheel.channels[2].value;
  EXPECT_LE(r, 0.6);
  EXPECT_GE(b, 0.4);
  EXPECT_GT(r, b) << "red-ish, as far as the limits allow";
  double h, s, l;
  WheelHsl(wheel, &h, &s, &l);
  EXPECT_GT(s, 0.1);
  EXPECT_TRUE(wheel.changed[kWheelSaturationChanged]);
  // Converged: asking again moves nothing.
  SetWheelHsl(&wheel, &hue, &saturation, nullptr);
  EXPECT_NEAR(wheel.channels[0].value, r, 1e-9);
  EXPECT_NEAR(wheel.channels[1].value, g, 1e-9);
  EXPECT_NEAR(wheel.channels[2].value, b, 1e-9);

  // A lightness above what red's limit allows: the rounds reach the highest
  // the limits leave, green and blue at 1 beside red at 0.6.
  const double wide[3] = {1.0, 1.0, 1.0}, none[3] = {0.0, 0.0, 0.0};
  SetWheelUpperLimits(&wheel, wide);
  SetWheelLowerLimits(&wheel, none);
  SetWheelUpperLimits(&wheel, upper);
  SetWheelLowerLimits(&wheel, lower);
  SetColour(&wheel, 0.5, 0.5, 0.5);
  ClearFlags(&wheel);
  const double bright = 0.9;
  SetWheelHsl(&wheel, nullptr, nullptr, &bright);
  WheelHsl(wheel, &h, &s, &l);
  // Lightness is the mean of the largest and the smallest channel. With red held at 0.6 and the
  // others at 1 it ends at (1 + 0.6) / 2 = 0.8, short of the 0.9 asked for.
  EXPECT_NEAR(l, 0.8, 1e-3);
  EXPECT_GT(wheel.channels[1].value, 0.99);
  EXPECT_GT(wheel.channels[2].value, 0.99);
  EXPECT_TRUE(wheel.changed[kWheelLightnessChanged]);

  // Limits that allow no saturation at all: the colour stays grey and no flag says otherwise.
  const double pinned[3] = {0.5, 0.5, 0.5};
  SetWheelLowerLimits(&wheel, pinned);
  SetWheelUpperLimits(&wheel, pinned);
  ClearFlags(&wheel);
  SetWheelHsl(&wheel, &hue, &saturation, nullptr);
  EXPECT_EQ(wheel.channels[0].value, 0.5);
  EXPECT_EQ(Flags(wheel), std::vector<int>(6, 0));
}

TEST(ColorWheelModel, HslSettingClampsAndKeepsWhatIsNotGiven) {
  ColorWheelModel wheel;
  SetColour(&wheel, 0.2, 0.4, 0.6);
  double h0, s0, l0;
  WheelHsl(wheel, &h0, &s0, &l0);
  ClearFlags(&wheel);
  const double saturation = 1.7;
  SetWheelHsl(&wheel, nullptr, &saturation, nullptr);
  double h, s, l;
  WheelHsl(wheel, &h, &s, &l);
  EXPECT_NEAR(h, h0, 1e-9);
  EXPECT_NEAR(s, 1.0, 1e-9) << "a saturation above 1 is taken as 1";
  EXPECT_NEAR(l, l0, 1e-9);
  // Only the saturation flag is set. Red and blue do move, from 0.2 and 0.6 to 0 and 0.8, but the
  // HSL setter leaves the flags of the single channels alone.
  EXPECT_EQ(Flags(wheel), (std::vector<int>{0, 0, 0, 0, 1, 0}));
}

// The handle reaches one pixel to each side of its centre, and right and bottom are exclusive, so
// the rectangle runs from centre - 1 to centre + 2.
TEST(ColorWheelModel, TheCircularHandleSitsAtPointFourTwoFiveOfTheSize) {
  ColorWheelModel wheel;
  wheel.circular = 1;
  SetColour(&wheel, 1.0, 0.0, 0.0);  // hue 0, saturation 1
  WinRect r = WheelHandleRect(wheel, 100, 80);
  EXPECT_EQ(r.left, 50 + 43 - 1);  // trunc(0.425 x 100 + 0.5)
  EXPECT_EQ(r.top, 40 - 1);
  EXPECT_EQ(r.right, 50 + 43 + 2);
  EXPECT_EQ(r.bottom, 40 + 2);
  // Screen rows count downwards, so a growing hue turns clockwise as seen.
  SetColour(&wheel, 0.5, 1.0, 0.0);  // hue 0.25: straight down on the screen
  r = WheelHandleRect(wheel, 100, 80);
  EXPECT_EQ(r.left, 50 - 1);
  EXPECT_EQ(r.top, 40 + 34 - 1);  // trunc(0.425 x 80 + 0.5)
}

// The left edge of the field is the lowest hue of the window and the bottom row is saturation 0.
// The handle's centre is one pixel inside its rectangle, hence the + 1 in the checks.
TEST(ColorWheelModel, TheRectangularHandleFollowsTheWindowInsideTheMargins) {
  ColorWheelModel wheel;
  SetColour(&wheel, 1.0, 0.0, 0.0);
  WinRect r = WheelHandleRect(wheel, 100, 80);
  EXPECT_EQ(r.left + 1, 3 - 2 + 48);  // position 0.5 of 96 pixels
  EXPECT_EQ(r.top + 1, 80 - 3 - 75);  // saturation 1 of 76 rows
  SetColour(&wheel, 0.5, 0.5, 0.5);
  r = WheelHandleRect(wheel, 100, 80);
  EXPECT_EQ(r.top + 1, 80 - 3) << "grey lies on the bottom margin";
}

// In a field of 80 x 80 the centre is at 40, 40 and the rim at 0.425 x 80 = 34 pixels. The point
// 57, 40 is 17 pixels out and gives 0.5; 200, 40 is first pulled back to 77, 40 by the margin of
// 3, so it gives 37 / 34 like the point already there.
TEST(ColorWheelModel, ACircularPointGivesHueByAtan2AndSaturationByDistance) {
  ColorWheelModel wheel;
  wheel.circular = 1;
  struct Case {
    WinPoint point;
    double hue, saturation;
  };
  // Turns per radian as the wheel counts them (1 / 6.283185307, not quite 1 / 2 pi).
  const double k = 0.15915494309644432, pi = std::acos(-1.0);
  const Case cases[] = {
      {{40, 6}, 1.0 - pi / 2 * k, 1.0},  // straight up: three quarters of the turn
      {{6, 40}, pi * k, 1.0},            // left
      {{57, 40}, 0.0, 0.5},    // right, half way
      {{40, 40}, 0.0, 0.0},    // the centre
      {{77, 40}, 0.0, 37 / 34.0},  // beyond the rim (the point kept inside the margins)
      {{200, 40}, 0.0, 37 / 34.0},
  };
  for (const Case& c : cases) {
    double hue, saturation;
    ASSERT_TRUE(WheelHueSaturationAt(wheel, 80, 80, c.point, &hue, &saturation));
    EXPECT_DOUBLE_EQ(hue, c.hue) << c.point.x << "," << c.point.y;
    EXPECT_NEAR(saturation, c.saturation, 1e-12) << c.point.x << "," << c.point.y;
  }
  // Beyond the rim the colour takes saturation 1.
  double hue, saturation;
  // The point lookup itself does not limit the saturation, so it hands on 37 / 34. SetWheelHsl
  // brings it down to 1, which at lightness 0.5 gives pure red.
  WheelHueSaturationAt(wheel, 80, 80, {77, 40}, &hue, &saturation);
  SetColour(&wheel, 0.5, 0.5, 0.5);
  SetWheelHsl(&wheel, &hue, &saturation, nullptr);
  EXPECT_NEAR(wheel.channels[0].value, 1.0, 1e-12);
  EXPECT_NEAR(wheel.channels[1].value, 0.0, 1e-12);
}

// A round trip through whole pixels, from colour to handle and back, so it can only be close. In
// the circular field of 160 x 120 the rim is 51 pixels down, and one pixel there is about 0.02 of
// saturation.
TEST(ColorWheelModel, APointOnTheHandleGivesBackItsColour) {
  for (int circular = 0; circular <= 1; ++circular) {
    for (int step : {0, 3}) {
      ColorWheelModel wheel;
      wheel.circular = static_cast<uint8_t>(circular);
      wheel.zoomStep = static_cast<int16_t>(step);
      for (double hue : {0.05, 0.3, 0.55, 0.8}) {
        for (double saturation : {0.3, 0.9}) {
          double r, g, b;
          HslToRgb(hue, saturation, 0.5, &r, &g, &b);
          SetColour(&wheel, r, g, b);
          const WinRect handle = WheelHandleRect(wheel, 160, 120);
          double h, s;
          ASSERT_TRUE(WheelHueSaturationAt(wheel, 160, 120, {handle.left + 1, handle.top + 1}, &h, &s));
          // Within a pixel of the field.
          const double dh = std::fabs(std::remainder(h - hue, 1.0));
          EXPECT_LT(dh, 0.02) << circular << " " << step << " " << hue << " " << saturation;
          EXPECT_NEAR(s, saturation, 0.03) << circular << " " << step << " " << hue;
        }
      }
    }
  }
}

// Tries the bar both ways round and with both exponents, so that the handle and the point lookup
// have to apply direction and curve in the same manner. The long side is 150 pixels in each case
// and the short one 12.
TEST(ColorWheelModel, TheBarHandleAndABarPointMapTheSameLightness) {
  struct Case {
    bool vertical, inverted;
    double exponent;
  };
  const Case cases[] = {{true, false, 1.0}, {true, true, 2.0}, {false, false, 2.0}, {false, true, 1.0}};
  for (const Case& c : cases) {
    ColorWheelModel wheel;
    wheel.barVertical = c.vertical;
    wheel.barInverted = c.inverted;
    wheel.barExponent = c.exponent;
    const int width = c.vertical ? 12 : 150, height = c.vertical ? 150 : 12;
    for (double lightness : {0.1, 0.35, 0.5, 0.8}) {
      double r, g, b;
      HslToRgb(0.6, 0.5, lightness, &r, &g, &b);
      SetColour(&wheel, r, g, b);
      const WinRect handle = BarHandleRect(wheel, width, height);
      // The right and bottom edges are exclusive, so 1 is taken off before halving to hit the
      // middle pixel.
      const WinPoint centre = {(handle.left + handle.right - 1) / 2, (handle.top + handle.bottom - 1) / 2};
      double l;
      ASSERT_TRUE(BarLightnessAt(wheel, width, height, centre, &l));
      double h0, s0, l0;
      WheelHsl(wheel, &h0, &s0, &l0);
      EXPECT_NEAR(l, l0, 0.02) << c.vertical << c.inverted << " " << lightness;
    }
    // Bright is up (or right) unless inverted.
    double top;
    // One point serves both kinds of bar: 2 from the top for a vertical one, 3 from the right edge
    // for a horizontal one, both at the bright end.
    ASSERT_TRUE(BarLightnessAt(wheel, width, height, {width - 3, 2}, &top));
    EXPECT_EQ(top, c.inverted ? 0.0 : 1.0);
  }
  // The handle's centre lies on the bar's line of the colour's own lightness.
  for (const Case& c : cases) {
    ColorWheelModel wheel;
    wheel.barVertical = c.vertical;
    wheel.barInverted = c.inverted;
    const int width = c.vertical ? 12 : 150, height = c.vertical ? 150 : 12;
    // Black and white sit at the two ends of the bar, where a handle one pixel off would land on
    // the margin. The face colour of 192 differs from both, so such a slip shows.
    for (double grey : {0.0, 1.0}) {
      SetColour(&wheel, grey, grey, grey);
      std::vector<uint8_t> pixels(width * height * 4, 0);
      RenderWheelBar(wheel, width, height, 0x00C0C0C0, pixels.data(), width * 4);
      const WinRect handle = BarHandleRect(wheel, width, height);
      const int x = (handle.left + handle.right - 1) / 2, y = (handle.top + handle.bottom - 1) / 2;
      // Pixels are stored as blue, green, red and a fourth byte, so the checks read indices 2, 1,
      // 0 to get red first.
      const uint8_t* p = &pixels[(y * width + x) * 4];
      const int level = static_cast<int>(grey * 255);
      EXPECT_EQ((std::vector<int>{p[2], p[1], p[0]}), (std::vector<int>{level, level, level}))
          << c.vertical << c.inverted << " " << grey;
    }
  }
  ColorWheelModel shortBar;
  shortBar.barVertical = 1;
  // A value no lightness can have, to show that a refused lookup leaves the result untouched.
  double l = -1;
  EXPECT_FALSE(BarLightnessAt(shortBar, 10, 5, {5, 2}, &l)) << "a bar of 5 - 3 pixels maps nothing";
  EXPECT_EQ(l, -1);
  const WinRect none = BarHandleRect(shortBar, 10, 5);
  // A bar too short to map anything gets a handle of no width.
  EXPECT_EQ(none.right - none.left, 0);
}

TEST(ColorWheelModel, TheFieldRampsFromGreyAtTheBottomToTheFullHueAtTheTop) {
  ColorWheelModel wheel;
  const int width = 40, height = 80;
  std::vector<uint8_t> pixels(width * height * 4, 0xEE);
  RenderWheelField(wheel, width, height, pixels.data(), width * 4);
  // Column 20 of 40 is position 0.5 and so has the centre's hue, while column 0 is half a turn
  // before it.
  auto at = [&](int x, int y) { return &pixels[(y * width + x) * 4]; };
  // The middle column has the centre's hue, red; the bottom row is the grey of lightness 0.5.
  const uint8_t* bottom = at(20, height - 1);
  EXPECT_EQ((std::vector<int>{bottom[2], bottom[1], bottom[0]}), (std::vector<int>{128, 128, 128}));
  const uint8_t* top = at(20, 0);  // grey + (red - grey) x 79 / 80
  EXPECT_EQ((std::vector<int>{top[2], top[1], top[0]}), (std::vector<int>{253, 2, 2}));
  // Column 0 is the hue half a turn away, cyan.
  const uint8_t* left = at(0, 0);
  EXPECT_EQ((std::vector<int>{left[2], left[1], left[0]}), (std::vector<int>{2, 253, 253}));
}

TEST(ColorWheelModel, TheBarDrawsTheLightnessRampOfTheColourBetweenItsMargins) {
  ColorWheelModel wheel;
  wheel.barVertical = 1;
  SetColour(&wheel, 0.75, 0.25, 0.25);  // hue 0, saturation 0.5, lightness 0.5
  const int width = 10, height = 60;
  std::vector<uint8_t> pixels(width * height * 4, 0);
  const uint32_t face = 0x00C0C0C0;
  RenderWheelBar(wheel, width, height, face, pixels.data(), width * 4);
  auto rgb = [&](int x, int y) {
    const uint8_t* p = &pixels[(y * width + x) * 4];
    return std::vector<int>{p[2], p[1], p[0]};
  };
  EXPECT_EQ(rgb(5, height - 3), (std::vector<int>{0, 0, 0})) << "position 0: lightness 0";
  EXPECT_EQ(rgb(5, height - 3 - 55), (std::vector<int>{255, 255, 255})) << "position n - 2: lightness 1";
  // With saturation 0.5 the channels are lightness x 1.5 and lightness x 0.5 in this lower half of
  // the ramp: 27 / 55 gives 0.736 and 0.245, which round to 188 and 63 of 255.
  EXPECT_EQ(rgb(5, height - 3 - 27), (std::vector<int>{188, 63, 63})) << "lightness 27/55 of this hue";
  EXPECT_EQ(rgb(1, 30), (std::vector<int>{192, 192, 192})) << "the margin";
  EXPECT_EQ(rgb(5, height - 1), (std::vector<int>{192, 192, 192}));
}

}  // namespace
