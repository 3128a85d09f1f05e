// Solid colour patches matched for the monitor.
#pragma once

#include <windows.h>

// A 32-bit DIB section of the rectangle's size filled with the colour and
// drawn through the monitor matching into the window; the plain colour
// filled in when that fails.
void PaintColorSwatch(HWND window, const RECT& rect, COLORREF colour);
