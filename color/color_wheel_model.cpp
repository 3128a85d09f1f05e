/*
 * Keeps an RGB colour within its channel limits and converts between it, its hue, saturation and
 * lightness, and pixel positions in the control. The RGB channel values are the only stored
 * colour; HSL is derived from them whenever it is needed. Setters write the channels and pass
 * through RecomputeWheel, which clamps them and moves the zoom window if the colour is at or
 * beyond its edge. Changes are reported through the changed flags and imageStale, which are only
 * raised here, never cleared. Handle, pointer and drawing functions share the same geometry and
 * must be altered together.
 */
#include "color/color_wheel_model.h"

#include <cmath>
#include <cstring>

#include "foundation/color_hsl.h"
#include "foundation/round.h"

namespace {

constexpr double kChangeThreshold = 1e-6;
constexpr double kWheelRadius = 0.425;  // of the control's width and height
constexpr double kTwoPi = 6.283185307;
constexpr double kTurnsPerRadian = 0.15915494309644432;
constexpr int kHslRounds = 10;

// A value that is not a number goes to the lower end.
double Clamp(double value, double low, double high) {
  if (!(value > low)) return low;
  return value < high ? value : high;
}

void ColourOf(const ColorWheelModel& wheel, double rgb[3]) {
  for (int i = 0; i < 3; ++i) rgb[i] = wheel.channels[i].value;
}

uint8_t Byte(double fraction) { return static_cast<uint8_t>(TruncRound(Clamp(fraction, 0.0, 1.0) * 255.0)); }

void PutPixel(uint8_t* pixels, int stride, int x, int y, const double rgb[3]) {
  uint8_t* p = pixels + static_cast<size_t>(y) * stride + static_cast<size_t>(x) * 4;
  p[0] = Byte(rgb[2]);
  p[1] = Byte(rgb[1]);
  p[2] = Byte(rgb[0]);
  p[3] = 0;
}

// The bar's long-axis length less its margin; positions run 0..n - 2.
int BarSpan(const ColorWheelModel& wheel, int width, int height) {
  return (wheel.barVertical ? height : width) - wheel.barMargin;
}

// The lightness shown at a bar position (0..1 along the bar).
double BarLightness(const ColorWheelModel& wheel, double position) {
  // The order is window, inversion, exponent, and BarHandleRect undoes it backwards. With exponent
  // 2, no zoom and no inversion, position 0.5 shows lightness 0.25, and the root of 0.25 leads the
  // handle back to 0.5.
  double f = LightnessFromBarPosition(wheel, position);
  if (wheel.barInverted) f = 1.0 - f;
  return std::pow(f, wheel.barExponent);
}

}  // namespace

// With the default base, the square root of 2, two steps double the scale and the window then
// shows half of the range.
double WheelScaleFactor(const ColorWheelModel& wheel) { return std::pow(wheel.zoomBase, wheel.zoomStep); }

double ClampWindowCentre(const ColorWheelModel& wheel, double centre) {
  // The window must not reach past 0 or 1. At scale 2 the centre may lie between 0.25 and 0.75; at
  // scale 1 only 0.5 is left.
  const double half = 0.5 / WheelScaleFactor(wheel);
  return Clamp(centre, half, 1.0 - half);
}

double HueFromWheelPosition(const ColorWheelModel& wheel, double position) {
  // Hue is a circle, so a position past either end wraps. At scale 1 with centre 0, position 0.25
  // gives -0.25 and so hue 0.75. One turn is enough as long as the scale is at least 1 and the
  // centre is within 0..1.
  double hue = (position - 0.5) / WheelScaleFactor(wheel) + wheel.hueCentre;
  if (hue < 0.0) hue += 1.0;
  if (hue > 1.0) hue -= 1.0;
  return hue;
}

double WheelPositionFromHue(const ColorWheelModel& wheel, double hue) {
  // Takes the shorter way round the circle: hue 0.95 seen from centre 0.05 is 0.9 away, which
  // becomes -0.1, so at scale 1 it sits at position 0.4.
  double d = hue - wheel.hueCentre;
  if (d < -0.5) d += 1.0;
  if (d > 0.5) d -= 1.0;
  return Clamp(WheelScaleFactor(wheel) * d + 0.5, 0.0, 1.0);
}

double LightnessFromBarPosition(const ColorWheelModel& wheel, double position) {
  return Clamp((position - 0.5) / WheelScaleFactor(wheel) + wheel.lightnessCentre, 0.0, 1.0);
}

double BarPositionFromLightness(const ColorWheelModel& wheel, double lightness) {
  return Clamp(WheelScaleFactor(wheel) * (lightness - wheel.lightnessCentre) + 0.5, 0.0, 1.0);
}

void WheelHsl(const ColorWheelModel& wheel, double* hue, double* saturation, double* lightness) {
  RgbToHsl(wheel.channels[0].value, wheel.channels[1].value, wheel.channels[2].value, hue, saturation, lightness,
           0.0);
}

bool IsColourOutsideWindow(const ColorWheelModel& wheel) {
  double h, s, l;
  WheelHsl(wheel, &h, &s, &l);
  const double hp = WheelPositionFromHue(wheel, h), lp = BarPositionFromLightness(wheel, l);
  // Positions are clamped, so a colour beyond the window reads as exactly 0 or 1. A colour right
  // on the edge counts as outside too; unzoomed black, with lightness 0, is such a case.
  return hp <= 0.0 || hp >= 1.0 || lp <= 0.0 || lp >= 1.0;
}

void CentreWheelOnColour(ColorWheelModel* wheel, double r, double g, double b) {
  double h, s, l;
  RgbToHsl(r, g, b, &h, &s, &l, 0.0);
  const double lightnessCentre = ClampWindowCentre(*wheel, l);
  // The hue centre needs no clamping because hue wraps. Only a hue move makes the picture stale,
  // as RenderWheelField draws at a fixed lightness of 0.5.
  if (h != wheel->hueCentre) {
    wheel->hueCentre = h;
    wheel->changed[kWheelHueChanged] = 1;
    wheel->imageStale = 1;
  }
  if (lightnessCentre != wheel->lightnessCentre) {
    wheel->lightnessCentre = lightnessCentre;
    wheel->changed[kWheelLightnessChanged] = 1;
  }
}

bool StepWheelZoom(ColorWheelModel* wheel, int delta) {
  int step = wheel->zoomStep + delta;
  if (step > wheel->maxZoomStep) step = wheel->maxZoomStep;
  if (step < 0) step = 0;
  if (step == wheel->zoomStep) return false;
  wheel->zoomStep = static_cast<int16_t>(step);
  wheel->imageStale = 1;
  // Both flags are raised even if neither centre moves, because the new scale alone shifts the
  // positions on field and bar.
  wheel->changed[kWheelHueChanged] = 1;
  double rgb[3];
  ColourOf(*wheel, rgb);
  CentreWheelOnColour(wheel, rgb[0], rgb[1], rgb[2]);
  wheel->changed[kWheelLightnessChanged] = 1;
  return true;
}

bool RecomputeWheel(ColorWheelModel* wheel, bool markChanges) {
  for (int i = 0; i < 3; ++i) {
    WheelChannel& c = wheel->channels[i];
    // Clamping comes before the window test, so the window follows the colour that is really kept.
    const double kept = Clamp(c.value, c.lower, c.upper);
    if (markChanges && std::fabs(kept - c.value) > kChangeThreshold) wheel->changed[kWheelRedChanged + i] = 1;
    c.value = kept;
  }
  if (!IsColourOutsideWindow(*wheel)) return false;
  double rgb[3];
  ColourOf(*wheel, rgb);
  CentreWheelOnColour(wheel, rgb[0], rgb[1], rgb[2]);
  return true;
}

void SetWheelLowerLimits(ColorWheelModel* wheel, const double rgb[3]) {
  // A lower limit stops at the present upper one, and the reverse holds in SetWheelUpperLimits, so
  // the two never cross. To move a range from 0..0.3 to 0.5..0.8, set the upper limits first;
  // otherwise the lower ones stop at 0.3.
  for (int i = 0; i < 3; ++i) wheel->channels[i].lower = Clamp(rgb[i], 0.0, wheel->channels[i].upper);
  RecomputeWheel(wheel, true);
}

void SetWheelUpperLimits(ColorWheelModel* wheel, const double rgb[3]) {
  for (int i = 0; i < 3; ++i) wheel->channels[i].upper = Clamp(rgb[i], wheel->channels[i].lower, 1.0);
  RecomputeWheel(wheel, true);
}

void SetWheelValues(ColorWheelModel* wheel, const double rgb[3]) {
  for (int i = 0; i < 3; ++i) {
    wheel->channels[i].value = rgb[i];
    // All three channels are flagged, even for a value equal to the old one.
    wheel->changed[kWheelRedChanged + i] = 1;
  }
  RecomputeWheel(wheel, true);
}

void SetWheelHsl(ColorWheelModel* wheel, const double* hue, const double* saturation, const double* lightness) {
  double start[3];
  WheelHsl(*wheel, &start[0], &start[1], &start[2]);
  const double* given[3] = {hue, saturation, lightness};
  double wanted[3], hsl[3];
  for (int i = 0; i < 3; ++i) {
    if (given[i]) wanted[i] = Clamp(*given[i], 0.0, 1.0);
    hsl[i] = start[i];
  }
  // Each round puts the requested components back, converts to RGB, lets the limits clamp it and
  // reads the HSL that results. Components not requested carry over from the previous round, so
  // they may drift to make room for the requested ones.
  for (int round = 0; round < kHslRounds; ++round) {
    for (int i = 0; i < 3; ++i)
      if (given[i]) hsl[i] = wanted[i];
    double rgb[3];
    HslToRgb(hsl[0], hsl[1], hsl[2], &rgb[0], &rgb[1], &rgb[2]);
    for (int i = 0; i < 3; ++i) wheel->channels[i].value = rgb[i];
    // Clamping inside the rounds is not flagged; the HSL flags are decided once at the end,
    // against the colour at the start.
    RecomputeWheel(wheel, false);
    WheelHsl(*wheel, &hsl[0], &hsl[1], &hsl[2]);
  }
  for (int i = 0; i < 3; ++i)
    if (std::fabs(hsl[i] - start[i]) > kChangeThreshold) wheel->changed[kWheelHueChanged + i] = 1;
}

WinRect WheelHandleRect(const ColorWheelModel& wheel, int width, int height) {
  double h, s, l;
  WheelHsl(wheel, &h, &s, &l);
  h = Clamp(h, 0.0, 1.0);
  s = Clamp(s, 0.0, 1.0);
  WinPoint c;
  if (wheel.circular) {
    // Hue is the angle and saturation the distance from the centre. As y grows downwards, hue runs
    // clockwise: in a 200 by 200 control, hue 0.25 at full saturation lies about 85 pixels below
    // the centre.
    c.x = width / 2 + TruncRound(std::cos(kTwoPi * h) * s * kWheelRadius * width);
    c.y = height / 2 + TruncRound(std::sin(kTwoPi * h) * s * kWheelRadius * height);
  } else {
    const int m = wheel.wheelMargin;
    c.x = m - 2 + TruncRound(WheelPositionFromHue(wheel, h) * (width - 2 * m + 2));
    c.y = height - m + static_cast<int>(0.5 - s * (height - 2 * m + 2));
  }
  const int half = wheel.wheelHandleHalf;
  // Right and bottom get one extra pixel, so the point sits in the middle: a half size of 1 gives
  // a 3 by 3 rectangle.
  return {c.x - half, c.y - half, c.x + half + 1, c.y + half + 1};
}

WinRect BarHandleRect(const ColorWheelModel& wheel, int width, int height) {
  const int n = BarSpan(wheel, width, height);
  // Positions are divided by n - 2 in the related functions, so a span of 2 or less has no usable
  // bar.
  if (n - 1 <= 1) return {0, 0, 0, 0};
  double h, s, l;
  WheelHsl(wheel, &h, &s, &l);
  double f = std::pow(Clamp(l, 0.0, 1.0), 1.0 / wheel.barExponent);
  if (wheel.barInverted) f = 1.0 - f;
  const int along = TruncRound(BarPositionFromLightness(wheel, f) * (n - 2));
  const int half = wheel.barHandleHalf, m = wheel.barMargin;
  if (wheel.barVertical) {
    // Lightness positions grow upwards on a vertical bar. With height 100, margin 3 and half size
    // 1, y runs from 97 at position 0 to 2 at position 1.
    const int y = height - half - 2 - along;
    return {m, y - half, width - m, y + half + 1};
  }
  const int x = half + 1 + along;
  return {x - half, m, x + half + 1, height - m};
}

bool WheelHueSaturationAt(const ColorWheelModel& wheel, int width, int height, WinPoint point, double* hue,
                          double* saturation) {
  const int m = wheel.wheelMargin;
  if (width - 2 * m + 2 <= 0 || height - 2 * m + 2 <= 0) return false;
  const double x = Clamp(point.x, m - 2, width - m), y = point.y;
  if (wheel.circular) {
    const double dx = (x - width / 2) / (kWheelRadius * width);
    const double dy = (y - height / 2) / (kWheelRadius * height);
    // atan2 yields -0.5 to 0.5 turns; adding one to negatives gives the 0..1 hue. Saturation is
    // not limited here and exceeds 1 outside the circle; SetWheelHsl clamps it.
    double turns = std::atan2(dy, dx) * kTurnsPerRadian;
    if (turns < 0.0) turns += 1.0;
    *hue = turns;
    *saturation = std::sqrt(dx * dx + dy * dy);
  } else {
    const double spanX = width - 2 * m + 2, spanY = height - 2 * m + 2;
    *hue = HueFromWheelPosition(wheel, (x - m + 2) / spanX);
    *saturation = Clamp((height - m - y) / spanY, 0.0, 1.0);
  }
  return true;
}

bool BarLightnessAt(const ColorWheelModel& wheel, int width, int height, WinPoint point, double* lightness) {
  const int n = BarSpan(wheel, width, height);
  if (n - 1 <= 1) return false;
  const int half = wheel.barHandleHalf;
  // The inverse of the handle placement in BarHandleRect; the clamp below lets a pointer dragged
  // past the bar's end keep the end value.
  const double f = wheel.barVertical ? double(height - half - point.y - 2) / (n - 2)
                                     : double(point.x - half - 1) / (n - 2);
  *lightness = BarLightness(wheel, Clamp(f, 0.0, 1.0));
  return true;
}

void RenderWheelField(const ColorWheelModel& wheel, int width, int height, uint8_t* pixels, int stride) {
  if (width <= 0 || height <= 0) return;
  for (int x = 0; x < width; ++x) {
    const double hue = HueFromWheelPosition(wheel, double(x) / width);
    double grey[3], full[3];
    // At fixed lightness, RGB is linear in saturation, so two conversions per column and a blend
    // replace one conversion per pixel. Row i counts from the bottom, where the colour is grey.
    HslToRgb(hue, 0.0, 0.5, &grey[0], &grey[1], &grey[2]);
    HslToRgb(hue, 1.0, 0.5, &full[0], &full[1], &full[2]);
    for (int i = 0; i < height; ++i) {
      double rgb[3];
      for (int c = 0; c < 3; ++c) rgb[c] = grey[c] + (full[c] - grey[c]) * i / height;
      PutPixel(pixels, stride, x, height - 1 - i, rgb);
    }
  }
}

void RenderWheelBar(const ColorWheelModel& wheel, int width, int height, uint32_t background, uint8_t* pixels,
                    int stride) {
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) std::memcpy(pixels + static_cast<size_t>(y) * stride + x * 4, &background, 4);
  const int n = BarSpan(wheel, width, height);
  if (n - 1 <= 1) return;
  double h, s, l;
  WheelHsl(wheel, &h, &s, &l);
  const int half = wheel.barHandleHalf, m = wheel.barMargin;
  for (int i = 0; i <= n - 2; ++i) {
    double rgb[3];
    HslToRgb(h, s, BarLightness(wheel, double(i) / (n - 2)), &rgb[0], &rgb[1], &rgb[2]);
    if (wheel.barVertical) {
      const int y = height - half - 2 - i;
      // A handle half size larger than the margin pushes lines off the picture. With height 100,
      // margin 3 and half size 5, the last line would be at y = -2, outside the pixel buffer.
      if (y < 0 || y >= height) continue;
      for (int x = m; x < width - m; ++x) PutPixel(pixels, stride, x, y, rgb);
    } else {
      const int x = half + 1 + i;
      if (x < 0 || x >= width) continue;
      for (int y = m; y < height - m; ++y) PutPixel(pixels, stride, x, y, rgb);
    }
  }
}
