// The mask tools on the main window's preview: a mask drawn with the lasso
// or the polygon (new, added to, taken from or inverted), moved with the
// mouse, outlined with the current frame and hatched outside while Ctrl and
// Alt are held. The tool dialog starts them while the preview shows the frame.
#pragma once

#include <windows.h>

#include <cstdint>

#include "frames/mask_points.h"

enum : int { kMaskToolLasso = 1, kMaskToolPolygon = 2 };
enum : uint16_t {
  kCursorLasso = 431,
  kCursorLassoAdd = 432,
  kCursorLassoSubtract = 433,
  kCursorPolygon = 436,
  kCursorPolygonAdd = 437,
  kCursorPolygonSubtract = 438,
  kCursorPolygonClose = 439,
  kCursorMoveMask = 440,
};
// Outside the mask while hatched.
constexpr COLORREF kMaskHatchColour = RGB(156, 0, 0);

// A mask is being drawn or moved.
bool IsMaskTracking();
bool IsMaskMoving();

// The tool's cursor by the modifier keys: Alt the subtracting one, else Shift
// the adding one (also while drawing without a modifier); the plain one only
// when asked for it. False when no cursor was set.
bool GetMaskToolCursorId(bool setDefault, int tool);

// The outline followed while the left button is held (lasso), or set vertex
// by vertex with clicks (polygon; Escape gives it up), on the preview's
// device context inside the reference rectangle.
void TrackLassoPoints(HWND control, HDC dc, const RECT& reference, MaskPointList* list);
void TrackPolygonPoints(HWND control, HDC dc, const RECT& reference, MaskPointList* list);

// Draws a mask on the preview of ownerDialog; the name prompt belongs to
// ownerWindow. A new mask unless newMask is off or Alt (subtract) or Shift
// (add) is held and the current frame has a mask; Ctrl on a frame without one
// inverts what was drawn. The current frame takes the mask's name.
void DrawMaskWithMouse(HWND ownerDialog, HWND ownerWindow, bool newMask, int tool);
// The named mask follows the mouse while the left button is held, kept
// inside the preview, and is stored at its new place.
void MoveMaskWithMouse(HWND ownerDialog, const char* name);

// The named mask's outline on the preview (dc, or the control's own). With
// allowHatch, while Ctrl and Alt are held without Shift in the foreground,
// the area outside it is hatched until they are let go.
void DrawMaskOnPreview(HWND ownerDialog, const char* name, bool allowHatch, HDC dc);
// A loaded mask (drawn on reference) turned into the preview's orientation,
// scaled onto the preview (zoomed while zoomed) in place, and outlined there
// in the current frame's style, inverting while a mask is moved.
void DrawMaskRegion(HRGN region, RECT* reference, HDC dc);
// The part of the preview the named mask covers is painted again, or the
// fallback rectangle (when given) without a mask.
void InvalidateMaskArea(HWND ownerDialog, const char* name, const RECT* fallback);
// The named mask's bounding box on the preview; empty without a mask.
void InvalidateMaskAreaInDialog(const char* name, RECT* rect);
