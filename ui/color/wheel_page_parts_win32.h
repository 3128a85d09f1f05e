// What the two selective colour pages share: the wheel picture and its hit
// rectangles, wheel drags of one row of six values, the repeating bars, the
// controls the page paints itself, the pictures it sets, the "Reset" label
// that follows Alt, the cursors over the wheel and the preview, and the two
// hooks (the main accelerators through the page, the press on the preview).
// One page is open at a time.
#pragma once

#include <windows.h>

#include <cstdint>

#include "color/matrix_wheel.h"
#include "records/frame_record.h"

constexpr int kWheelControl = 1199;
constexpr int kBarLightnessControl = 1196, kBarSaturationControl = 1197, kBarHueControl = 1198;
constexpr int kAllTargetsControl = 1201;
constexpr int kZoomLabel = 1202, kZoomOut = 1406, kZoomIn = 1407;
enum : UINT_PTR { kWheelDragTimer = 5008, kResetLabelTimer = 5009, kBarRepeatTimer = 5010 };

// --- pictures ---

// The bitmap resource shown by the static; the picture it replaced is freed.
void SetStaticImage(HWND page, int control, uint16_t bitmap);
// The static's picture taken off and freed.
void FreeStaticImage(HWND page, int control);
// The bitmap resource stretched over the control's client area.
void PaintStretchedBitmap(HWND page, int control, uint16_t bitmap);

// The controls the page paints itself: their own WM_PAINT only validates and
// calls paint with the control's id. One set of controls at a time.
void SubclassPaintedControls(HWND page, const int* controls, int count, void (*paint)(int control));
void RestorePaintedControls(HWND page, const int* controls, int count);
// The painted controls meeting the page's update rectangle drawn again.
void PaintPageControls(HWND page, const int* controls, int count);

// --- the wheel ---

struct WheelHits {
  RECT centre;
  RECT dot[kWheelColours];
  RECT handle[kWheelColours];   // empty for a zero value
};
struct WheelPicture {
  COLORREF centre;
  COLORREF dot[kWheelColours];
  int16_t values[kWheelColours];   // the current row
  int32_t range;                   // the percentage at the full line length
};
// The geometry of the wheel control's client size.
MatrixWheelGeometry WheelGeometryOf(HWND page);
// An off-screen bitmap of the wheel control's size; null when none can be had.
HBITMAP CreateWheelBitmap(HWND page);
// Draws the wheel into the bitmap and copies its inscribed ellipse into the
// control; the hit rectangles in screen coordinates. Nothing without a bitmap.
void RenderWheel(HWND page, HBITMAP bitmap, const WheelPicture& picture, const MatrixWheelGeometry& g, WheelHits* hits);
// The cursor resource over the point while no drag runs, 0 for the arrow.
uint16_t WheelCursorAt(const WheelHits& hits, const int16_t values[kWheelColours], POINT screen);

// The six values of the row a wheel drag changes.
struct WheelRow {
  virtual int16_t Get(int colour) = 0;
  virtual void Set(int colour, int16_t value) = 0;
  // After the sets: the values stored and the wheel drawn again.
  virtual void Stored() = 0;
};
struct WheelDrag {
  int kind = 0;   // 1 value handle, 2 colour dot, 3 centre dot
  int colour = 0;
  HandleDrag handle{};
  WheelPoint origin{};
  int16_t startValues[kWheelColours] = {};
  int32_t lastApplied = 0;
  POINT last{};
  bool pendingRefresh = false;
  uint32_t changedAt = 0;
  bool allTargets = false;
  uint16_t cursor = 0;
};
// A press at the screen point inside the wheel: handles, then dots (red,
// green, blue, yellow, cyan, magenta), then the centre dot. Kind 0 when none is hit.
WheelDrag StartWheelDrag(HWND page, const WheelHits& hits, POINT screen, const MatrixWheelGeometry& g, WheelRow& row,
                         bool allTargets);
// A move of the pointer: the value it sets written when it changed.
void MoveWheelDrag(WheelDrag* drag, POINT screen, int32_t range, const MatrixWheelGeometry& g, WheelRow& row);
// Timer 5008: true when the preview is due (a change pending for 200 ms); the flag is cleared.
bool WheelDragRefreshDue(WheelDrag* drag);

// --- the bars ---

struct BarRepeat {
  int control = 0;
  int32_t step = 0;
  RECT activeArea{};   // screen coordinates
};
// WM_SETCURSOR: during a drag the cursor of its press, else the wheel's
// cursor while the page or its parent is the active window. False: no wheel cursor applies.
bool SetWheelCursor(HWND page, const WheelHits& hits, const int16_t values[kWheelColours], WheelDrag* drag);

// A press at the screen point in one of the three bars: the lower half steps
// +1, the upper -1, Shift x 10. Control 0 when no bar is hit.
BarRepeat StartBarRepeat(HWND page, POINT screen, bool shift);
MatrixBar BarOfControl(int control);
// The pointer still lies in the active area.
bool BarRepeatActive(const BarRepeat& repeat);

// A left press on the page (parameter snapshot saved): a wheel drag (timer
// 5008) or a bar repeat (timer 5010; the caller makes its first step), the
// mouse captured. False when neither the wheel nor a bar was hit.
bool PressWheelOrBar(HWND page, POINT screen, const WheelHits& hits, const MatrixWheelGeometry& g, WheelRow& row,
                     bool allTargets, WheelDrag* drag, BarRepeat* bar);
// The release: timers stopped, capture released; true when the preview is due.
bool ReleaseWheelOrBar(HWND page, WheelDrag* drag, BarRepeat* bar);

// "Abbruch": the frame as the page found it, its matrix-kind word kept; the
// tone working copy reloaded, the preview refreshed, the parent cancelled.
void CancelPage(HWND page, const FrameRecord& opened);

// --- the rest ---

// Timer 5010: true (and the timer set again) while the button is held.
bool NextBarRepeat(HWND page);

// Timer 5009: "Reset All" on the button while Alt is held, else "Reset"; the
// pick cursor over the main preview while no drag runs.
void OnResetLabelTimer(HWND page, bool dragging);
// The pick cursor (or the mask tool's) over the main preview.
void ShowPreviewCursor();
// The main accelerators through the page and a press on the main window's
// preview to pick (the hook's handler); removed together.
void InstallPageHooks(HWND page, bool (*pick)(POINT screen));
void RemovePageHooks();
bool OverMainPreview(POINT screen);
// A press on the main preview while the page is open: nothing while the
// pointer is elsewhere or a mask is being drawn; with a mask and its tool
// (Shift or Alt) the mask combo starts drawing. Otherwise true with the
// colour there as the frame shows it without its selective corrections.
bool PickOnPreview(HWND page, POINT screen, uint8_t* red, uint8_t* green, uint8_t* blue);
// The field's text: empty for 0.
void WriteCellField(HWND page, int field, int16_t value);
// The screen point of a mouse message's client coordinates.
POINT ScreenPointOf(HWND page, LPARAM lParam);
