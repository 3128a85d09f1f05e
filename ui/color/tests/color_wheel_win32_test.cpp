// The colour wheel control on a small dialog of two owner-drawn statics: the
// dialog paints it from WM_DRAWITEM and passes it the mouse as an owner does
// (a press on a control captures, moves track, the release ends), and the
// tests drive it by real pointer input (SendInput), slot calls and paints.
#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "foundation/dialogs/testing/event_wait.h"
#include "foundation/dialogs/testing/gdi_handles_win32.h"
#include "foundation/dialogs/testing/window_wait_win32.h"
#include "color/color_wheel_model.h"
#include "foundation/color_hsl.h"
#include "foundation/memory.h"
#include "ui/color/color_wheel_win32.h"

namespace {

constexpr int kDialog = 100, kWheel = 1339, kBar = 1338;

// The owner's side: which control the held button tracks.
struct Owner {
  ColorWheel* wheel = nullptr;
  int tracking = 0;
};

// Uses the cursor's present screen position, not the one in the message, so a late message tracks
// to where the pointer is now.
void Track(Owner* owner) {
  POINT p;
  GetCursorPos(&p);
  if (owner->tracking == kWheel) owner->wheel->TrackWheelMouse(&p);
  if (owner->tracking == kBar) owner->wheel->TrackBarMouse(&p);
}

// Set on the dialog's thread and awaited by the input thread in Drag, hence atomic.
std::atomic<bool> gPressTaken{false};

INT_PTR CALLBACK OwnerProc(HWND dialog, UINT message, WPARAM, LPARAM lParam) {
  Owner* owner = reinterpret_cast<Owner*>(GetWindowLongPtrA(dialog, DWLP_USER));
  switch (message) {
    case WM_INITDIALOG:
      // Keeps the Owner passed at creation. Until this message arrives the pointer is null, and
      // the branches that use it run only later.
      SetWindowLongPtrA(dialog, DWLP_USER, lParam);
      return TRUE;
    case WM_DRAWITEM: {
      const DRAWITEMSTRUCT* item = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
      if (item->CtlID == kWheel) owner->wheel->PaintWheel(item->hDC);
      if (item->CtlID == kBar) owner->wheel->PaintBar(item->hDC);
      return TRUE;
    }
    case WM_LBUTTONDOWN: {
      // The cast to short keeps the sign, since client coordinates may be negative, for instance
      // on a screen to the left of the main one.
      const POINT at = {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
      for (int id : {kWheel, kBar}) {
        RECT r;
        GetWindowRect(GetDlgItem(dialog, id), &r);
        // The press comes in the dialog's client coordinates, so the control's screen rectangle is
        // converted before the two are compared.
        MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&r), 2);
        if (PtInRect(&r, at)) owner->tracking = id;
      }
      if (owner->tracking) {
        // With the capture, moves and the release still arrive here when the pointer leaves the
        // control or the dialog.
        SetCapture(dialog);
        Track(owner);
      }
      // Set for a press anywhere in the dialog, even beside both controls: it reports that the
      // input arrived, not that it hit something.
      gPressTaken = true;
      return TRUE;
    }
    case WM_MOUSEMOVE:
      if (owner->tracking) Track(owner);
      return TRUE;
    case WM_LBUTTONUP:
      if (owner->tracking) {
        // The release point counts as the last move, so it is tracked before tracking is cleared.
        Track(owner);
        owner->tracking = 0;
        ReleaseCapture();
      }
      return TRUE;
    default:
      return FALSE;
  }
}

void Pump() {
  // Handles what is queued and returns without waiting. Keyboard translation is left out because
  // the tests use only the mouse.
  MSG message;
  while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
}

// What the control shows at a point of its client area.
COLORREF Pixel(HWND control, int x, int y) {
  HDC dc = GetDC(control);
  // Reads what has been drawn on the window, so a test must have the pending paint done first.
  const COLORREF colour = GetPixel(dc, x, y);
  ReleaseDC(control, dc);
  return colour;
}

bool Updating(HWND control) {
  RECT r;
  // Only asks whether a repaint is pending. The region stays pending until it is painted or
  // validated.
  return GetUpdateRect(control, &r, FALSE) != 0;
}

// Gives each test a fresh wheel and dialog. A test calls Attach first, which ties the wheel to the
// two controls and shows the window; most of the checks then read either the wheel's values or the
// pixels and pending repaints of the controls.
class ColorWheelControl : public testing::Test {
 protected:
  void SetUp() override {
    SetModuleInstance(GetModuleHandleA(nullptr));
    owner_.wheel = wheel_ = new ColorWheel;
    // The Owner goes in as the creation parameter, so its wheel has to be set before this call.
    dialog_ = CreateDialogParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(kDialog), nullptr, OwnerProc,
                                 reinterpret_cast<LPARAM>(&owner_));
    ASSERT_NE(dialog_, nullptr);
    wheelControl_ = GetDlgItem(dialog_, kWheel);
    barControl_ = GetDlgItem(dialog_, kBar);
  }
  void TearDown() override {
    // The dialog goes first, so no paint message can reach the wheel after it has been given up.
    DestroyWindow(dialog_);
    wheel_->DeleteColorWheel(1);
  }
  void Attach(uint8_t circular, double exponent = 1.0, uint8_t inverted = 0) {
    wheel_->AttachColorWheel(dialog_, kWheel, kBar, exponent, inverted, circular);
    // Placed on top of other windows because the tests read its pixels and send it real pointer
    // input, and a window in front would spoil both.
    SetWindowPos(dialog_, HWND_TOPMOST, 40, 40, 0, 0, SWP_NOSIZE | SWP_SHOWWINDOW);
    SetForegroundWindow(dialog_);
    UpdateWindow(dialog_);
    Pump();
  }
  // Clears the pending repaints, so that the next Updating answers for the call under test alone.
  void Validate() {
    ValidateRect(wheelControl_, nullptr);
    ValidateRect(barControl_, nullptr);
  }
  SIZE Size(HWND control) const {
    RECT r;
    GetClientRect(control, &r);
    // A client rectangle starts at 0, 0, so its right and bottom are the width and height.
    return SIZE{r.right, r.bottom};
  }
  POINT OnScreen(HWND control, int x, int y) const {
    POINT p = {x, y};
    ClientToScreen(control, &p);
    return p;
  }
  POINT WheelHandle() {
    RECT r;
    wheel_->WheelPointFromValues(&r);
    // One pixel in from the rectangle's corner, so x - 1 at the same height is a point on the left
    // side of the handle's frame.
    return POINT{r.left + 1, r.top + 1};
  }
  // The model's reading of a point of a control, as the wheel maps it.
  ColorWheelModel Model(uint8_t circular) const {
    ColorWheelModel model;
    model.circular = circular;
    model.barVertical = 1;
    return model;
  }
  // A real drag along screen points; false when the press never reached the dialog.
  bool Drag(const std::vector<POINT>& path) {
    // If another window covers the starting point, the input would go there, so the drag is not
    // tried.
    if (GetAncestor(WindowFromPoint(path.front()), GA_ROOT) != dialog_) return false;
    // Cleared before the thread starts; a press left over from an earlier drag would otherwise
    // count for this one.
    gPressTaken = false;
    std::atomic<bool> done{false}, pressSeen{false};
    // The input comes from a second thread because the dialog's own thread has to keep handling
    // messages meanwhile. Waiting for the press on that thread would keep it from ever being seen.
    std::thread person([&] {
      // A person moving the mouse: press, move along the points, release.
      InputSteps hand = GestureInto(dialog_);
      hand.Move(path.front());
      hand.Press(path.front());
      // The moves wait until the dialog has taken the press, for at most 10 seconds, so that they
      // count as a drag and do not run ahead of it.
      pressSeen = WaitUntil([&] { return gPressTaken.load(); }, 10000);
      for (size_t i = 1; i < path.size(); ++i) hand.Move(path[i]);
      hand.Release(path.back());
      done = true;
    });
    while (!done) {
      Pump();
      Sleep(10);
    }
    // The thread uses this function's local variables by reference, so it must end before they do.
    person.join();
    // The release may still be in the queue when the thread is done; handling it here ends the
    // tracking before the test reads the values.
    Pump();
    return pressSeen;
  }
  void Colour(double rgb[3]) { wheel_->GetWheelValues(&rgb[0], &rgb[1], &rgb[2]); }
  void Hsl(double* h, double* s, double* l) {
    double rgb[3];
    Colour(rgb);
    // The wheel hands out RGB, so hue, saturation and lightness are computed back from it, and the
    // tests compare them with a small tolerance.
    RgbToHsl(rgb[0], rgb[1], rgb[2], h, s, l, 0.0);
  }

  Owner owner_;
  ColorWheel* wheel_ = nullptr;
  HWND dialog_ = nullptr, wheelControl_ = nullptr, barControl_ = nullptr;
};

// The slot a virtual member function occupies (the Itanium C++ ABI of our compilers:
// a pointer to a virtual member holds 1 + its byte offset in the table).
template <typename F>
long Slot(F member) {
  struct {
    uintptr_t pointer;
    ptrdiff_t adjustment;
  } raw;
  // Fails the build where member pointers have another size, since the copy below would then be
  // meaningless.
  static_assert(sizeof raw == sizeof member, "two words");
  std::memcpy(&raw, &member, sizeof raw);
  // With 8-byte pointers the third function has byte offset 16 and is held as 17, which gives (17
  // - 1) / 8 = 2.
  return static_cast<long>((raw.pointer - 1) / sizeof(void*));
}

TEST(ColorWheelSlots, TheOperationsKeepTheirOrder) {
  // The list is in the expected table order. A virtual function inserted among these moves the
  // ones behind it, and each moved one is reported with its index.
  const long slots[] = {
      Slot(&ColorWheel::WheelPointFromValues),  Slot(&ColorWheel::BarPointFromValue),
      Slot(&ColorWheel::ClampWindowCentre),     Slot(&ColorWheel::IsColourOutsideWindow),
      Slot(&ColorWheel::WheelScaleFactor),      Slot(&ColorWheel::HueFromWheelPosition),
      Slot(&ColorWheel::WheelPositionFromHue),  Slot(&ColorWheel::LightnessFromBarPosition),
      Slot(&ColorWheel::BarPositionFromLightness), Slot(&ColorWheel::RecomputeWheel),
      Slot(&ColorWheel::RenderWheelBitmap),     Slot(&ColorWheel::PrepareWheelBitmaps),
      Slot(&ColorWheel::BlitWheel),             Slot(&ColorWheel::RenderBarBitmap),
      Slot(&ColorWheel::BlitBar),               Slot(&ColorWheel::DeleteColorWheel),
      Slot(&ColorWheel::AttachColorWheel),      Slot(&ColorWheel::ZoomWheelIn),
      Slot(&ColorWheel::ZoomWheelOut),          Slot(&ColorWheel::HitTestWheel),
      Slot(&ColorWheel::HitTestBar),            Slot(&ColorWheel::CentreWheelOnColour),
      Slot(&ColorWheel::SetWheelLowerLimits),   Slot(&ColorWheel::SetWheelUpperLimits),
      Slot(&ColorWheel::SetWheelValues),        Slot(&ColorWheel::SetWheelHsl),
      Slot(&ColorWheel::GetWheelValues),        Slot(&ColorWheel::RefreshWheelIfChanged),
      Slot(&ColorWheel::PaintWheel),            Slot(&ColorWheel::PaintBar),
      Slot(&ColorWheel::InvalidateWheel),       Slot(&ColorWheel::InvalidateBar),
      Slot(&ColorWheel::FreeWheelBitmap),       Slot(&ColorWheel::TrackWheelMouse),
      Slot(&ColorWheel::TrackBarMouse)};
  // Checked as an assertion because the loop below reads exactly 35 entries.
  ASSERT_EQ(sizeof slots / sizeof slots[0], 35u);
  for (long i = 0; i < 35; ++i) EXPECT_EQ(slots[i], i);
}

TEST(ColorWheelSlots, UnattachedItHoldsItsDefaultsAndDrawsNothing) {
  ColorWheel* wheel = new ColorWheel;
  // Starts at -1, a value outside the limits, so an output that was written can be told from one
  // that was skipped.
  double rgb[3] = {-1, -1, -1};
  wheel->GetWheelValues(&rgb[0], nullptr, &rgb[2]);
  EXPECT_EQ(rgb[0], 0.0);
  EXPECT_EQ(rgb[1], -1.0) << "a null output is skipped";
  EXPECT_EQ(rgb[2], 0.0);
  EXPECT_EQ(wheel->WheelScaleFactor(), 1.0);
  // At scale 1 the window shows the whole range, so the middle is the only centre possible.
  EXPECT_EQ(wheel->ClampWindowCentre(0.2), 0.5);
  // The limits are 0 and 1.
  wheel->SetWheelValues(1.5, -0.5, 0.25);
  wheel->GetWheelValues(&rgb[0], &rgb[1], &rgb[2]);
  EXPECT_EQ(rgb[0], 1.0);
  EXPECT_EQ(rgb[1], 0.0);
  EXPECT_EQ(rgb[2], 0.25);
  // Starts as a rectangle that is not empty, so the check proves that the call cleared it.
  RECT r = {1, 2, 3, 4};
  wheel->WheelPointFromValues(&r);
  EXPECT_TRUE(IsRectEmpty(&r));
  EXPECT_FALSE(wheel->HitTestWheel(0, 0));
  const POINT p = {10, 10};
  wheel->TrackWheelMouse(&p);
  wheel->TrackBarMouse(&p);
  // A null device context is enough here: without an attached control nothing may be drawn.
  wheel->PaintWheel(nullptr);
  wheel->PaintBar(nullptr);
  wheel->GetWheelValues(&rgb[0], &rgb[1], &rgb[2]);
  EXPECT_EQ(rgb[2], 0.25) << "no control, no tracking";
  wheel->DeleteColorWheel(1);
}

TEST_F(ColorWheelControl, WindowMappingsAreInversesAndTheCentreClampsToTheZoom) {
  Attach(0);
  wheel_->SetWheelValues(0.3, 0.5, 0.7);
  wheel_->ZoomWheelIn();
  wheel_->ZoomWheelIn();
  // Two steps of the square root of 2 each give 2. The window then covers half the range, so its
  // centre can lie only between 0.25 and 0.75.
  EXPECT_NEAR(wheel_->WheelScaleFactor(), 2.0, 1e-12);
  EXPECT_NEAR(wheel_->ClampWindowCentre(0.1), 0.25, 1e-12);
  EXPECT_NEAR(wheel_->ClampWindowCentre(0.9), 0.75, 1e-12);
  EXPECT_NEAR(wheel_->ClampWindowCentre(0.4), 0.4, 1e-12);
  for (int i = 1; i < 10; ++i) {
    const double p = i / 10.0;
    // Turning a position into a hue and back must return it at this zoom too, or the handle would
    // be drawn away from the point that was pressed.
    EXPECT_NEAR(wheel_->WheelPositionFromHue(wheel_->HueFromWheelPosition(p)), p, 1e-12);
    EXPECT_NEAR(wheel_->BarPositionFromLightness(wheel_->LightnessFromBarPosition(p)), p, 1e-12);
  }
  EXPECT_FALSE(wheel_->IsColourOutsideWindow());
}

TEST_F(ColorWheelControl, RefreshInvalidatesOnlyWhatChanged) {
  Attach(0);
  wheel_->SetWheelValues(0.25, 0.5, 0.75);
  UpdateWindow(dialog_);
  struct Case {
    const char* name;
    // A negative number marks a part that is passed as null, and a null part keeps its value.
    double h, s, l;  // < 0: kept
    bool wheel, bar;
  };
  double h0, s0, l0;
  // The rows below take their steps from these starting values: RGB 0.25, 0.5, 0.75 has saturation
  // 0.5 and lightness 0.5.
  Hsl(&h0, &s0, &l0);
  const Case cases[] = {{"lightness", -1, -1, l0 - 0.05, false, true},
                        {"saturation", -1, s0 - 0.1, -1, true, false},
                        {"nothing", -1, -1, -1, false, false}};
  for (const Case& c : cases) {
    // Needed before each row, since a repaint still pending from the row before would look like
    // this row's result.
    Validate();
    const double h = c.h, s = c.s, l = c.l;
    wheel_->SetWheelHsl(h >= 0 ? &h : nullptr, s >= 0 ? &s : nullptr, l >= 0 ? &l : nullptr);
    EXPECT_EQ(Updating(wheelControl_), c.wheel) << c.name;
    EXPECT_EQ(Updating(barControl_), c.bar) << c.name;
  }
  Validate();
  // The values have not changed since the last call, so only the argument 1 can cause these
  // repaints.
  wheel_->RefreshWheelIfChanged(1);
  EXPECT_TRUE(Updating(wheelControl_) && Updating(barControl_)) << "forced";
  Validate();
  // After the rows, saturation is 0.4 and lightness 0.45. This colour has about 0.474 and 0.475,
  // so wheel and bar must both be drawn again.
  wheel_->SetWheelValues(0.25, 0.5, 0.7);
  EXPECT_TRUE(Updating(wheelControl_) && Updating(barControl_)) << "new values";
}

TEST_F(ColorWheelControl, ZoomingInAtTheLastStepChangesAndRendersNothing) {
  Attach(0);
  wheel_->SetWheelValues(0.2, 0.6, 0.4);
  // Four steps of the square root of 2 each lead from scale 1 to the last one, 4.
  for (int i = 0; i < 4; ++i) {
    Validate();
    wheel_->ZoomWheelIn();
    EXPECT_TRUE(Updating(wheelControl_)) << "step " << i + 1 << " shows a new window";
  }
  UpdateWindow(dialog_);
  EXPECT_NEAR(wheel_->WheelScaleFactor(), 4.0, 1e-12);
  // Taken at the largest scale as the reference for the pixel compared after zooming out.
  const COLORREF before = Pixel(wheelControl_, 5, 5);
  Validate();
  wheel_->ZoomWheelIn();
  EXPECT_NEAR(wheel_->WheelScaleFactor(), 4.0, 1e-12);
  EXPECT_FALSE(Updating(wheelControl_));
  EXPECT_FALSE(Updating(barControl_));
  wheel_->ZoomWheelOut();
  // One step back from 4 is 4 divided by the square root of 2, about 2.83.
  EXPECT_NEAR(wheel_->WheelScaleFactor(), 2.0 * std::sqrt(2.0), 1e-12);
  UpdateWindow(dialog_);
  EXPECT_NE(Pixel(wheelControl_, 5, 5), before) << "the wider window shows other hues at its edge";
}

TEST_F(ColorWheelControl, TheHandleHitsIncludeTheirRightAndBottomEdges) {
  Attach(1);
  wheel_->SetWheelValues(0.9, 0.3, 0.3);
  for (bool bar : {false, true}) {
    RECT r;
    if (bar)
      wheel_->BarPointFromValue(&r);
    else
      wheel_->WheelPointFromValues(&r);
    ASSERT_FALSE(IsRectEmpty(&r));
    // The handle rectangles are in their control's coordinates, while the hit tests take points in
    // the dialog's.
    MapWindowPoints(bar ? barControl_ : wheelControl_, dialog_, reinterpret_cast<POINT*>(&r), 2);
    auto hit = [&](int x, int y) { return bar ? wheel_->HitTestBar(x, y) : wheel_->HitTestWheel(x, y); };
    EXPECT_TRUE(hit(r.left, r.top)) << bar;
    // Unlike PtInRect, which leaves out the right and bottom edges, the hit tests count both as
    // inside.
    EXPECT_TRUE(hit(r.right, r.bottom)) << bar;
    EXPECT_FALSE(hit(r.right + 1, r.bottom)) << bar;
    EXPECT_FALSE(hit(r.left, r.top - 1)) << bar;
  }
}

// Attaching again with an exponent of zero or below keeps the bar's curve: the
// handle of a grey stays where exponent 2 put it.
TEST_F(ColorWheelControl, AttachingWithoutAnExponentKeepsTheBarsCurve) {
  Attach(0, 2.0);
  wheel_->SetWheelValues(0.25, 0.25, 0.25);
  RECT squared;
  // With exponent 2 lightness is the square of the position, so 0.25 lies at 0.5 of the bar; on a
  // linear bar it lies at 0.25.
  wheel_->BarPointFromValue(&squared);
  for (double exponent : {0.0, -1.0}) {
    Attach(0, exponent);
    RECT handle;
    wheel_->BarPointFromValue(&handle);
    EXPECT_TRUE(EqualRect(&handle, &squared)) << exponent;
  }
  // The counter-check: if the exponent did not move the handle, the equal rectangles above would
  // prove nothing.
  Attach(0, 1.0);
  RECT linear;
  wheel_->BarPointFromValue(&linear);
  EXPECT_FALSE(EqualRect(&linear, &squared)) << "the exponent moves the handle";
}

// An inverted bar runs the other way: a dark grey's handle is drawn where a
// light grey's handle stands on the plain bar.
TEST_F(ColorWheelControl, AnInvertedBarRunsTheOtherWay) {
  Attach(0, 1.0, 0);
  // Lightness 0.75 on the plain bar and 0.25 on the inverted one belong to the same place, because
  // 1 - 0.25 is 0.75.
  wheel_->SetWheelValues(0.75, 0.75, 0.75);
  RECT light;
  wheel_->BarPointFromValue(&light);
  Attach(0, 1.0, 1);
  wheel_->SetWheelValues(0.25, 0.25, 0.25);
  // The pixel read below needs the bar painted with its new values.
  UpdateWindow(dialog_);
  RECT dark;
  wheel_->BarPointFromValue(&dark);
  EXPECT_TRUE(EqualRect(&dark, &light)) << dark.left << "," << dark.top << " against " << light.left << ","
                                        << light.top;
  EXPECT_EQ(Pixel(barControl_, dark.left, dark.top), RGB(0, 0, 0)) << "the bar handle's frame";
}

TEST_F(ColorWheelControl, BothKindsPaintTheirFieldWithTheHandleFramed) {
  for (uint8_t circular : {0, 1}) {
    Attach(circular);
    wheel_->SetWheelValues(0.2, 0.4, 0.8);
    UpdateWindow(dialog_);
    const POINT handle = WheelHandle();
    EXPECT_EQ(Pixel(wheelControl_, handle.x - 1, handle.y), RGB(0, 0, 0)) << int(circular) << ": the handle's frame";
    RECT r;
    wheel_->BarPointFromValue(&r);
    EXPECT_EQ(Pixel(barControl_, r.left, r.top), RGB(0, 0, 0)) << "the bar handle's frame";
    // The field itself is coloured: away from the handle, a pixel of the field is not grey.
    const SIZE size = Size(wheelControl_);
    const COLORREF field = Pixel(wheelControl_, size.cx * 3 / 4, size.cy / 4);
    EXPECT_FALSE(GetRValue(field) == GetGValue(field) && GetGValue(field) == GetBValue(field)) << int(circular);
    // The dialog's picture for a reviewer's eyes, beside the test.
    {
      const char* name = circular ? "color_wheel_circular.bmp" : "color_wheel_field.bmp";
      RECT window;
      GetWindowRect(dialog_, &window);
      const int w = window.right - window.left, h = window.bottom - window.top;
      HDC screen = GetWindowDC(dialog_), memory = CreateCompatibleDC(screen);
      HBITMAP shot = CreateCompatibleBitmap(screen, w, h);
      HGDIOBJ old = SelectObject(memory, shot);
      BitBlt(memory, 0, 0, w, h, screen, 0, 0, SRCCOPY);
      // The bitmap is taken out of the device context first, because GetDIBits requires one that
      // is not selected.
      SelectObject(memory, old);
      BITMAPINFOHEADER info = {};
      info.biSize = sizeof info;
      info.biWidth = w;
      // A positive height gives the rows from the bottom up, the usual order in a bitmap file.
      info.biHeight = h;
      info.biPlanes = 1;
      info.biBitCount = 24;
      // Rows are padded to a multiple of 4 bytes: a width of 5 needs 15 bytes, and (15 + 3) & ~3
      // gives 16.
      std::vector<uint8_t> bits(((w * 3 + 3) & ~3) * h);
      GetDIBits(memory, shot, 0, h, bits.data(), reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS);
      // The size covers both headers and the pixels; the last entry is where the pixels begin, 14
      // + 40 = 54 bytes into the file.
      BITMAPFILEHEADER file = {0x4D42, DWORD(sizeof file + sizeof info + bits.size()), 0, 0,
                               DWORD(sizeof file + sizeof info)};
      // When the file cannot be opened the picture is left out and the test goes on.
      if (FILE* out = std::fopen(name, "wb")) {
        std::fwrite(&file, sizeof file, 1, out);
        std::fwrite(&info, sizeof info, 1, out);
        std::fwrite(bits.data(), bits.size(), 1, out);
        std::fclose(out);
      }
      DeleteObject(shot);
      DeleteDC(memory);
      ReleaseDC(dialog_, screen);
    }
  }
}

TEST_F(ColorWheelControl, ARealDragOnTheCircularWheelSetsHueAndSaturation) {
  Attach(1);
  wheel_->SetWheelValues(0.5, 0.5, 0.5);
  UpdateWindow(dialog_);
  const SIZE size = Size(wheelControl_);
  const POINT centre = OnScreen(wheelControl_, size.cx / 2, size.cy / 2);
  // From the centre up, then round to the left: the last point decides.
  const POINT last = OnScreen(wheelControl_, size.cx / 2 - size.cx / 4, size.cy / 2);
  // Skips when the input could not be delivered, as that says nothing about the wheel.
  if (!Drag({centre, POINT{centre.x, centre.y - size.cy / 4}, last})) GTEST_SKIP() << "the press never reached the dialog";
  const ColorWheelModel model = Model(1);
  double hue, saturation;
  // The expected values come from the model at the same client point, so the test checks that the
  // control passes the pointer's position on correctly.
  ASSERT_TRUE(WheelHueSaturationAt(model, size.cx, size.cy, {size.cx / 2 - size.cx / 4, size.cy / 2}, &hue,
                                   &saturation));
  double h, s, l;
  Hsl(&h, &s, &l);
  EXPECT_NEAR(h, 0.5, 1e-9) << "left of the centre: cyan";
  EXPECT_NEAR(h, hue, 1e-9);
  EXPECT_NEAR(s, saturation, 1e-9);
  EXPECT_NEAR(l, 0.5, 1e-9) << "lightness kept";
  // The handle was drawn again at the new place.
  // (The handle rounds as trunc(x + 0.5), so left of the centre it may lie a pixel to the right.)
  const POINT handle = WheelHandle();
  EXPECT_LE(std::abs(handle.x - (size.cx / 2 - size.cx / 4)), 1);
  EXPECT_EQ(handle.y, size.cy / 2);
  EXPECT_EQ(Pixel(wheelControl_, handle.x - 1, handle.y), RGB(0, 0, 0));
}

TEST_F(ColorWheelControl, ARealDragOnTheFieldAndTheBarSetsTheColour) {
  Attach(0, 2.0);
  wheel_->SetWheelValues(0.5, 0.5, 0.5);
  UpdateWindow(dialog_);
  const SIZE size = Size(wheelControl_), barSize = Size(barControl_);
  // A third of the way down from the top; the test expects a saturation above one half there, so
  // saturation grows upwards on the field.
  const POINT to = {size.cx / 4, size.cy / 3};
  if (!Drag({OnScreen(wheelControl_, size.cx / 2, size.cy / 2), OnScreen(wheelControl_, to.x, to.y)}))
    GTEST_SKIP() << "the press never reached the dialog";
  const ColorWheelModel model = Model(0);
  double hue, saturation;
  ASSERT_TRUE(WheelHueSaturationAt(model, size.cx, size.cy, {to.x, to.y}, &hue, &saturation));
  double h, s, l;
  Hsl(&h, &s, &l);
  EXPECT_NEAR(h, hue, 1e-9);
  EXPECT_NEAR(s, saturation, 1e-9);
  EXPECT_GT(s, 0.5);

  // The bar, dragged down to a quarter of its height from the bottom: the
  // exponent 2 squares the bar's position.
  const POINT barTo = {barSize.cx / 2, barSize.cy - barSize.cy / 4};
  // Asserted and not skipped, because the first drag has already shown that input reaches the
  // dialog.
  ASSERT_TRUE(Drag({OnScreen(barControl_, barSize.cx / 2, 10), OnScreen(barControl_, barTo.x, barTo.y)}));
  // A copy, so the exponent 2 given to Attach applies to the bar's expected value only.
  ColorWheelModel bar = model;
  bar.barExponent = 2.0;
  double lightness;
  ASSERT_TRUE(BarLightnessAt(bar, barSize.cx, barSize.cy, {barTo.x, barTo.y}, &lightness));
  Hsl(&h, &s, &l);
  EXPECT_NEAR(l, lightness, 1e-9);
  // The hue is computed again from an RGB colour with a new lightness, so it gets a wider
  // tolerance than the dragged value.
  EXPECT_NEAR(h, hue, 1e-6) << "hue kept";
  // The same value worked out by hand: for a bar 105 high the point is at 105 - 26 = 79, so f is
  // 23 / 100 = 0.23 and the lightness 0.0529.
  const double f = double(barSize.cy - 1 - barTo.y - 2) / (barSize.cy - 3 - 2);
  EXPECT_NEAR(l, f * f, 1e-9);
}

// The owner repaints the wheel and bar on every change, and makes their
// pictures anew when attached again: each time the DCs, bitmaps and loaded
// pictures are given back, or a long session runs out of GDI handles.
TEST_F(ColorWheelControl, PaintingAgainKeepsNoGdiHandle) {
  const struct {
    const char* name;
    uint8_t circular;
    bool attachAgain;
  } rows[] = {
      {"the field repainted", 0, false},
      {"the circle repainted", 1, false},
      {"the field's pictures made again", 0, true},
      {"the circle's pictures made again", 1, true},
  };
  for (const auto& row : rows) {
    // Attached and shown once before the count starts, so the first set of pictures is not taken
    // for handles kept.
    Attach(row.circular);
    wheel_->SetWheelValues(0.2, 0.4, 0.8);
    const long kept = GdiHandlesKeptBy([&] {
      // Attaching inside the counted work makes the pictures anew; the other rows count the
      // painting alone.
      if (row.attachAgain) Attach(row.circular);
      RepaintNow(dialog_);
    });
    // A negative count means that handles cannot be measured on this system, so the test is
    // skipped and does not fail.
    if (kept < 0) GTEST_SKIP() << "GDI handles do not run out here";
    EXPECT_EQ(kept, 0) << row.name;
  }
}

}  // namespace
