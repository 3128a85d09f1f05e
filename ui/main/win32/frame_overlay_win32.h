// The frames drawn over the preview control.
#pragma once

#include <windows.h>

#include <cstdint>

#include "ui/frames/frame_outline_win32.h"

// The neutral points' markers while the neutral pipette is chosen, the fixed
// measuring points' markers while they are shown, the current frame with its
// mask's outline, then (unless zoomed) every other frame in the checker style,
// on the given device context or the control's own.
void DrawAllFrames(HWND previewControl, HDC dc);
// The place of the current frame's focus marker (bitmap 188) where its focus
// mode puts it is painted again: called before a change of the mode or point
// it takes the old marker away, after it the marker shows at its new place.
void DrawFocusPointMarker(HWND previewControl);
// The focus marker bitmap's size, and the marker drawn inverted with its
// left-top corner at (x, y): only its strokes invert the preview.
SIZE FocusMarkerBitmapSize();
void InvertFocusMarkerAt(HDC dc, int x, int y);
// One tick of the marching outline: the current frame's outline in its
// style, the style advanced, and the outline and its mask's drawn again.
void AnimateCurrentFrameOutline(HWND previewControl);
