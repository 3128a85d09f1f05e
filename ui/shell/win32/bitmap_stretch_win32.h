// Bitmaps stretched with halftoning: a bitmap resource scaled into a
// control, and one bitmap stretched into another.
#pragma once

#include <windows.h>

// The bitmap resource stretched over the control's client area on a ground of
// the menu colour, drawn on the given device context (or the control's own);
// the control is validated. Nothing while the control is hidden.
void DrawBitmapResourceScaled(HWND dialog, int controlId, UINT bitmapId, HDC dc);
// The source rectangle of the source bitmap stretched over the destination
// rectangle of the destination bitmap, halftoned, on device contexts
// compatible with the window's.
void StretchBitmapHalftone(HWND window, HBITMAP source, const RECT& sourceRect, HBITMAP destination,
                           const RECT& destinationRect);
