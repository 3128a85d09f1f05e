// The arithmetic of the colour wheel control: an RGB colour held inside
// per-channel limits, seen as hue, saturation and lightness through a zoom
// window, and the mapping between that colour and the points of a
// hue/saturation field (circular wheel or rectangle) and a lightness bar.
// Sizes and points are in the control's client pixels (origin top left).
#pragma once

#include <cstdint>

#include "foundation/geometry.h"

enum WheelChange {
  kWheelRedChanged,
  kWheelGreenChanged,
  kWheelBlueChanged,
  kWheelHueChanged,
  kWheelSaturationChanged,
  kWheelLightnessChanged,
  kWheelChangeCount
};

struct WheelChannel {
  double lower, value, upper;
};

struct ColorWheelModel {
  int16_t wheelHandleHalf = 1, wheelMargin = 3;
  double barExponent = 1.0;
  int16_t barHandleHalf = 1, barMargin = 3;
  uint8_t circular = 0;  // 0: rectangular hue/saturation field
  double hueCentre = 0.0, lightnessCentre = 0.5;
  double zoomBase = 1.4142135623730951;
  int16_t maxZoomStep = 4, zoomStep = 0;
  uint8_t barVertical = 0, barInverted = 0;
  WheelChannel channels[3] = {{0.0, 0.0, 1.0}, {0.0, 0.0, 1.0}, {0.0, 0.0, 1.0}};
  uint8_t changed[kWheelChangeCount] = {1, 1, 1, 1, 1, 1};
  // Set when the zoom or the hue centre moved: the field's picture must be drawn again.
  uint8_t imageStale = 1;
};

// The zoom window.
double WheelScaleFactor(const ColorWheelModel& wheel);
double ClampWindowCentre(const ColorWheelModel& wheel, double centre);
double HueFromWheelPosition(const ColorWheelModel& wheel, double position);
double WheelPositionFromHue(const ColorWheelModel& wheel, double hue);
double LightnessFromBarPosition(const ColorWheelModel& wheel, double position);
double BarPositionFromLightness(const ColorWheelModel& wheel, double lightness);
bool IsColourOutsideWindow(const ColorWheelModel& wheel);
// Moves the window centres onto a colour; changed flags for the centres that moved.
void CentreWheelOnColour(ColorWheelModel* wheel, double r, double g, double b);
// One zoom step in or out (delta +1 or -1) within 0..maximum, re-centred on
// the colour; false when the step stayed as it was.
bool StepWheelZoom(ColorWheelModel* wheel, int delta);

// The colour. RecomputeWheel keeps each value inside its limits (flagging a
// move of more than 1e-6 when marking) and re-centres the window when the
// colour left it; it answers whether it re-centred.
bool RecomputeWheel(ColorWheelModel* wheel, bool markChanges);
void SetWheelLowerLimits(ColorWheelModel* wheel, const double rgb[3]);
void SetWheelUpperLimits(ColorWheelModel* wheel, const double rgb[3]);
void SetWheelValues(ColorWheelModel* wheel, const double rgb[3]);
// Null components keep their value. The limits may forbid the colour asked
// for: ten rounds move it to the nearest one they allow.
void SetWheelHsl(ColorWheelModel* wheel, const double* hue, const double* saturation, const double* lightness);
void WheelHsl(const ColorWheelModel& wheel, double* hue, double* saturation, double* lightness);

// Handles and pointer positions, in a control of the given client size.
WinRect WheelHandleRect(const ColorWheelModel& wheel, int width, int height);
WinRect BarHandleRect(const ColorWheelModel& wheel, int width, int height);
// False when the field has no area.
bool WheelHueSaturationAt(const ColorWheelModel& wheel, int width, int height, WinPoint point, double* hue,
                          double* saturation);
// False when the bar is too short to map a point.
bool BarLightnessAt(const ColorWheelModel& wheel, int width, int height, WinPoint point, double* lightness);

// Pictures, 32-bit BGRX rows from the top. The rectangular field (the
// circular wheel is a picture of its own); the bar's lines between its
// margins, the rest in the background colour.
void RenderWheelField(const ColorWheelModel& wheel, int width, int height, uint8_t* pixels, int stride);
void RenderWheelBar(const ColorWheelModel& wheel, int width, int height, uint32_t background, uint8_t* pixels,
                    int stride);
