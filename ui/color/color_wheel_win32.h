// The colour wheel control: two static controls of a dialog made into an HSL
// colour picker, a hue/saturation field (circular wheel or rectangle) with a
// handle and a lightness bar with a handle. The owner creates it with new,
// attaches it, paints it from its own WM_PAINT or WM_DRAWITEM (the control's
// DC), passes it the mouse and deletes it through DeleteColorWheel (1). The
// owner calls it through its virtual operations, whose order is fixed.
#pragma once

#include <windows.h>

#include <cstdint>

#include "color/color_wheel_model.h"

constexpr int kColorWheelBitmap = 7052;

class ColorWheel final {
 public:
  ColorWheel();

  // Handle rectangles in the control's client coordinates.
  virtual void WheelPointFromValues(RECT* out);
  virtual void BarPointFromValue(RECT* out);
  virtual double ClampWindowCentre(double centre);
  virtual bool IsColourOutsideWindow();
  virtual double WheelScaleFactor();
  virtual double HueFromWheelPosition(double position);
  virtual double WheelPositionFromHue(double hue);
  virtual double LightnessFromBarPosition(double position);
  virtual double BarPositionFromLightness(double lightness);
  virtual void RecomputeWheel(uint8_t markChanges);
  virtual void RenderWheelBitmap();
  virtual void PrepareWheelBitmaps();
  virtual void BlitWheel(HDC dc);
  virtual void RenderBarBitmap();
  virtual void BlitBar(HDC dc);
  // Bit 0 of flags: free the object too.
  virtual void DeleteColorWheel(uint8_t flags);
  // An exponent <= 0 keeps the bar's exponent.
  virtual void AttachColorWheel(HWND dialog, int16_t wheelId, int16_t barId, double exponent, uint8_t inverted,
                                uint8_t circular);
  virtual void ZoomWheelIn();
  virtual void ZoomWheelOut();
  // A point in the dialog's client coordinates on the handle (edges included).
  virtual bool HitTestWheel(int x, int y);
  virtual bool HitTestBar(int x, int y);
  virtual void CentreWheelOnColour(double r, double g, double b);
  virtual void SetWheelLowerLimits(double r, double g, double b);
  virtual void SetWheelUpperLimits(double r, double g, double b);
  virtual void SetWheelValues(double r, double g, double b);
  // Null components keep their value.
  virtual void SetWheelHsl(const double* hue, const double* saturation, const double* lightness);
  virtual void GetWheelValues(double* r, double* g, double* b);
  virtual void RefreshWheelIfChanged(uint8_t force);
  virtual void PaintWheel(HDC dc);
  virtual void PaintBar(HDC dc);
  virtual void InvalidateWheel();
  virtual void InvalidateBar();
  virtual void FreeWheelBitmap();
  // Points in screen coordinates.
  virtual void TrackWheelMouse(const POINT* screenPoint);
  virtual void TrackBarMouse(const POINT* screenPoint);

 private:
  ~ColorWheel();
  HWND Control(int16_t id) const;

  HWND dialog_ = nullptr;
  int16_t wheelId_ = 0, barId_ = 0;
  ColorWheelModel model_;
  HBITMAP wheelImage_ = nullptr, wheelComposed_ = nullptr, bar_ = nullptr;
};
