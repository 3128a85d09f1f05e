/*
 * Draws the picker's two controls with GDI and turns the mouse into colour changes, while the
 * colour arithmetic sits in free functions that work on model_. A setter, zoom step or tracked
 * mouse point changes the model, whose change flags tell RefreshWheelIfChanged which control to
 * invalidate; the owner's next paint builds the pictures off screen and copies them out.
 * AttachColorWheel has to come before painting or tracking, because without a dialog Control gives
 * null and these calls do nothing.
 */
#include "ui/color/color_wheel_win32.h"

#include "foundation/memory.h"
#include "foundation/win32/gdi_helpers_win32.h"

namespace {

SIZE ClientSize(HWND control) {
  RECT r;
  GetClientRect(control, &r);
  return SIZE{r.right - r.left, r.bottom - r.top};
}

// A 32-bit top-down DIB section of the control's client size.
HBITMAP NewPicture(HWND control, uint8_t** pixels, int* stride) {
  // A client rectangle starts at 0, 0, so right and bottom are the width and height. At 32 bits a
  // row needs no padding: 150 pixels make a stride of 600 bytes.
  RECT r;
  GetClientRect(control, &r);
  HBITMAP bitmap = nullptr;
  void* bits = nullptr;
  if (r.right <= 0 || r.bottom <= 0 || !CreateDibSectionForRect(nullptr, r, &bitmap, &bits, 32)) {
    if (bitmap) DeleteObject(bitmap);
    return nullptr;
  }
  *pixels = static_cast<uint8_t*>(bits);
  *stride = r.right * 4;
  return bitmap;
}

void FrameHandle(HDC dc, const WinRect& handle) {
  FrameRect(dc, AsRECT(&handle), static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
}

void CopyToDc(HBITMAP bitmap, HDC target, SIZE size) {
  HDC source = CreateCompatibleDC(target);
  HGDIOBJ old = SelectObject(source, bitmap);
  BitBlt(target, 0, 0, size.cx, size.cy, source, 0, 0, SRCCOPY);
  SelectObject(source, old);
  DeleteDC(source);
}

void DeleteBitmap(HBITMAP* bitmap) {
  if (*bitmap) DeleteObject(*bitmap);
  *bitmap = nullptr;
}

}  // namespace

// There is no dialog yet, so the refresh inside each setter invalidates nothing but still clears
// the change flags. They are set again at the end, so that the first refresh after attaching
// repaints both controls.
ColorWheel::ColorWheel() {
  SetWheelLowerLimits(0.0, 0.0, 0.0);
  SetWheelUpperLimits(1.0, 1.0, 1.0);
  SetWheelValues(0.0, 0.0, 0.0);
  for (uint8_t& flag : model_.changed) flag = 1;
}

ColorWheel::~ColorWheel() = default;

HWND ColorWheel::Control(int16_t id) const {
  if (!dialog_ || id <= 0) return nullptr;
  return GetDlgItem(dialog_, id);
}

// Leaves an empty rectangle when there is no control, which HandleHit takes as a miss.
void ColorWheel::WheelPointFromValues(RECT* out) {
  SetRectEmpty(out);
  if (HWND control = Control(wheelId_)) {
    const SIZE size = ClientSize(control);
    *AsWinRect(out) = WheelHandleRect(model_, size.cx, size.cy);
  }
}

void ColorWheel::BarPointFromValue(RECT* out) {
  SetRectEmpty(out);
  if (HWND control = Control(barId_)) {
    const SIZE size = ClientSize(control);
    *AsWinRect(out) = BarHandleRect(model_, size.cx, size.cy);
  }
}

double ColorWheel::ClampWindowCentre(double centre) { return ::ClampWindowCentre(model_, centre); }
bool ColorWheel::IsColourOutsideWindow() { return ::IsColourOutsideWindow(model_); }
double ColorWheel::WheelScaleFactor() { return ::WheelScaleFactor(model_); }
double ColorWheel::HueFromWheelPosition(double position) { return ::HueFromWheelPosition(model_, position); }
double ColorWheel::WheelPositionFromHue(double hue) { return ::WheelPositionFromHue(model_, hue); }
double ColorWheel::LightnessFromBarPosition(double position) {
  return ::LightnessFromBarPosition(model_, position);
}
double ColorWheel::BarPositionFromLightness(double lightness) {
  return ::BarPositionFromLightness(model_, lightness);
}

void ColorWheel::RecomputeWheel(uint8_t markChanges) {
  // A re-centred window shows other colours: refresh as the centring does.
  if (::RecomputeWheel(&model_, markChanges != 0)) RefreshWheelIfChanged(0);
}

// Fills wheelImage_ with the field alone, without the handle: the circular wheel is a bitmap
// resource stretched to the control, the rectangular field is computed from the model.
void ColorWheel::RenderWheelBitmap() {
  HWND control = Control(wheelId_);
  if (!control || !wheelImage_) return;
  const SIZE size = ClientSize(control);
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, wheelImage_);
  if (model_.circular) {
    if (HBITMAP picture = LoadBitmapResource(kColorWheelBitmap)) {
      BITMAP info;
      GetObject(picture, sizeof info, &info);
      HDC source = CreateCompatibleDC(dc);
      HGDIOBJ oldSource = SelectObject(source, picture);
      SetStretchBltMode(dc, COLORONCOLOR);
      StretchBlt(dc, 0, 0, size.cx, size.cy, source, 0, 0, info.bmWidth, info.bmHeight, SRCCOPY);
      SelectObject(source, oldSource);
      DeleteDC(source);
      DeleteObject(picture);
    }
  } else {
    DIBSECTION section;
    if (GetObject(wheelImage_, sizeof section, &section) == sizeof section) {
      // GDI may batch drawing calls, so they are flushed before the pixels are written directly.
      GdiFlush();
      RenderWheelField(model_, size.cx, size.cy, static_cast<uint8_t*>(section.dsBm.bmBits),
                       section.dsBm.bmWidthBytes);
    }
  }
  SelectObject(dc, old);
  DeleteDC(dc);
}

// Keeps two layers: wheelImage_ holds the field and is rendered only when stale or missing,
// wheelComposed_ is that field plus the handle, put together at each paint. Copying the whole
// field wipes the old handle, so moving it over a valid field costs one copy and no rendering.
void ColorWheel::PrepareWheelBitmaps() {
  HWND control = Control(wheelId_);
  if (!control) return;
  if (model_.imageStale) {
    FreeWheelBitmap();
    model_.imageStale = 0;
  }
  uint8_t* pixels;
  int stride;
  if (!wheelComposed_) wheelComposed_ = NewPicture(control, &pixels, &stride);
  if (!wheelImage_) {
    wheelImage_ = NewPicture(control, &pixels, &stride);
    RenderWheelBitmap();
  }
  if (!wheelComposed_ || !wheelImage_) return;
  const SIZE size = ClientSize(control);
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, wheelComposed_);
  CopyToDc(wheelImage_, dc, size);
  RECT handle;
  WheelPointFromValues(&handle);
  FrameHandle(dc, *AsWinRect(&handle));
  SelectObject(dc, old);
  DeleteDC(dc);
}

void ColorWheel::BlitWheel(HDC dc) {
  HWND control = Control(wheelId_);
  if (control && wheelComposed_) CopyToDc(wheelComposed_, dc, ClientSize(control));
}

// The bar has one picture for both its colours and its handle, so it is rendered anew at each
// paint to remove the old handle.
void ColorWheel::RenderBarBitmap() {
  HWND control = Control(barId_);
  if (!control) return;
  uint8_t* pixels = nullptr;
  int stride = 0;
  if (!bar_) bar_ = NewPicture(control, &pixels, &stride);
  DIBSECTION section;
  if (!bar_ || GetObject(bar_, sizeof section, &section) != sizeof section) return;
  const COLORREF face = GetSysColor(COLOR_BTNFACE);
  // A COLORREF keeps red in the low byte, a 32-bit DIB pixel keeps blue there, so the two are
  // swapped: RGB(212, 208, 200) is 0x00C8D0D4 as a COLORREF and becomes 0x00D4D0C8.
  const uint32_t background = GetBValue(face) | GetGValue(face) << 8 | GetRValue(face) << 16;
  GdiFlush();
  RenderWheelBar(model_, section.dsBm.bmWidth, section.dsBm.bmHeight, background,
                 static_cast<uint8_t*>(section.dsBm.bmBits), section.dsBm.bmWidthBytes);
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, bar_);
  RECT handle;
  BarPointFromValue(&handle);
  FrameHandle(dc, *AsWinRect(&handle));
  SelectObject(dc, old);
  DeleteDC(dc);
}

void ColorWheel::BlitBar(HDC dc) {
  HWND control = Control(barId_);
  if (control && bar_) CopyToDc(bar_, dc, ClientSize(control));
}

// With flags 0 the object stays usable, since the next paint makes the pictures again. Freeing the
// object comes last because no member may be touched after it.
void ColorWheel::DeleteColorWheel(uint8_t flags) {
  DeleteBitmap(&wheelImage_);
  DeleteBitmap(&wheelComposed_);
  DeleteBitmap(&bar_);
  if (flags & 1) delete this;
}

void ColorWheel::AttachColorWheel(HWND dialog, int16_t wheelId, int16_t barId, double exponent, uint8_t inverted,
                                  uint8_t circular) {
  // Pictures made for other controls would not fit.
  DeleteColorWheel(0);
  dialog_ = dialog;
  wheelId_ = wheelId;
  barId_ = barId;
  if (exponent > 0.0) model_.barExponent = exponent;
  model_.barInverted = inverted;
  model_.circular = circular;
  model_.imageStale = 1;
  if (HWND bar = Control(barId_)) {
    const SIZE size = ClientSize(bar);
    // Only a bar taller than wide is vertical: 20 by 200 is, while 200 by 20 or a square is
    // horizontal.
    model_.barVertical = size.cx < size.cy;
  }
}

void ColorWheel::ZoomWheelIn() {
  StepWheelZoom(&model_, +1);
  RefreshWheelIfChanged(0);
}

void ColorWheel::ZoomWheelOut() {
  StepWheelZoom(&model_, -1);
  RefreshWheelIfChanged(0);
}

namespace {

// The handle comes by value because it is mapped in place from the control's to the dialog's
// coordinates. The right and bottom edges count as hits, unlike with PtInRect: a handle from 10 to
// 20 is hit at 20.
bool HandleHit(HWND dialog, HWND control, RECT handle, int x, int y) {
  if (!control || IsRectEmpty(&handle)) return false;
  MapWindowPoints(control, dialog, reinterpret_cast<POINT*>(&handle), 2);
  return x >= handle.left && x <= handle.right && y >= handle.top && y <= handle.bottom;
}

}  // namespace

bool ColorWheel::HitTestWheel(int x, int y) {
  RECT handle;
  WheelPointFromValues(&handle);
  return HandleHit(dialog_, Control(wheelId_), handle, x, y);
}

bool ColorWheel::HitTestBar(int x, int y) {
  RECT handle;
  BarPointFromValue(&handle);
  return HandleHit(dialog_, Control(barId_), handle, x, y);
}

void ColorWheel::CentreWheelOnColour(double r, double g, double b) {
  ::CentreWheelOnColour(&model_, r, g, b);
  RefreshWheelIfChanged(0);
}

void ColorWheel::SetWheelLowerLimits(double r, double g, double b) {
  const double rgb[3] = {r, g, b};
  ::SetWheelLowerLimits(&model_, rgb);
  RefreshWheelIfChanged(0);
}

void ColorWheel::SetWheelUpperLimits(double r, double g, double b) {
  const double rgb[3] = {r, g, b};
  ::SetWheelUpperLimits(&model_, rgb);
  RefreshWheelIfChanged(0);
}

void ColorWheel::SetWheelValues(double r, double g, double b) {
  const double rgb[3] = {r, g, b};
  ::SetWheelValues(&model_, rgb);
  RefreshWheelIfChanged(0);
}

void ColorWheel::SetWheelHsl(const double* hue, const double* saturation, const double* lightness) {
  ::SetWheelHsl(&model_, hue, saturation, lightness);
  RefreshWheelIfChanged(0);
}

void ColorWheel::GetWheelValues(double* r, double* g, double* b) {
  double* out[3] = {r, g, b};
  for (int i = 0; i < 3; ++i)
    if (out[i]) *out[i] = model_.channels[i].value;
}

// An RGB change repaints both controls, a change of hue or saturation alone the wheel, and of
// lightness alone the bar. The flags are cleared here and not at painting, so they stand for
// changes since the last refresh.
void ColorWheel::RefreshWheelIfChanged(uint8_t force) {
  const uint8_t* changed = model_.changed;
  if (force || changed[kWheelRedChanged] || changed[kWheelGreenChanged] || changed[kWheelBlueChanged]) {
    InvalidateWheel();
    InvalidateBar();
  } else {
    if (changed[kWheelHueChanged] || changed[kWheelSaturationChanged]) InvalidateWheel();
    if (changed[kWheelLightnessChanged]) InvalidateBar();
  }
  for (int i = 0; i < kWheelChangeCount; ++i) model_.changed[i] = 0;
}

void ColorWheel::PaintWheel(HDC dc) {
  PrepareWheelBitmaps();
  BlitWheel(dc);
}

void ColorWheel::PaintBar(HDC dc) {
  RenderBarBitmap();
  BlitBar(dc);
}

void ColorWheel::InvalidateWheel() {
  // No background erase is asked for: the picture covers the client area, and erasing first would
  // flicker.
  if (HWND control = Control(wheelId_)) InvalidateRect(control, nullptr, FALSE);
}

void ColorWheel::InvalidateBar() {
  if (HWND control = Control(barId_)) InvalidateRect(control, nullptr, FALSE);
}

void ColorWheel::FreeWheelBitmap() { DeleteBitmap(&wheelImage_); }

void ColorWheel::TrackWheelMouse(const POINT* screenPoint) {
  HWND control = Control(wheelId_);
  if (!control) return;
  POINT p = *screenPoint;
  ScreenToClient(control, &p);
  const SIZE size = ClientSize(control);
  double hue, saturation;
  // Where the model gives no hue and saturation for the point, the colour stays as it is.
  if (WheelHueSaturationAt(model_, size.cx, size.cy, WinPoint{p.x, p.y}, &hue, &saturation))
    SetWheelHsl(&hue, &saturation, nullptr);
}

void ColorWheel::TrackBarMouse(const POINT* screenPoint) {
  HWND control = Control(barId_);
  if (!control) return;
  POINT p = *screenPoint;
  ScreenToClient(control, &p);
  const SIZE size = ClientSize(control);
  double lightness;
  // Null hue and saturation keep their values, so dragging along the bar sets the lightness alone.
  if (BarLightnessAt(model_, size.cx, size.cy, WinPoint{p.x, p.y}, &lightness))
    SetWheelHsl(nullptr, nullptr, &lightness);
}
