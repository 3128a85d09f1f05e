// Bitmaps stretched with halftoning: one bitmap stretched into another.
#pragma once

#include <windows.h>

// The source rectangle of the source bitmap stretched over the destination
// rectangle of the destination bitmap, halftoned, on device contexts
// compatible with the window's.
void StretchBitmapHalftone(HWND window, HBITMAP source, const RECT& sourceRect, HBITMAP destination,
                           const RECT& destinationRect);
