// The bitmap helpers on Win32 DIB sections: the pixel operations of the
// GlobalDibs on a bitmap's own rows (row 0 is the first stored row), and the
// copies between bitmaps and device contexts.
#pragma once

#include <windows.h>

#include "foundation/global_dib.h"

// The rows of a 24- or 32-bit DIB section after the pending drawing is done;
// false for another bitmap.
bool BitmapPixels(HBITMAP bitmap, DibPixels* pixels);

void InvertBitmapRect(HBITMAP bitmap, const RECT& rect);
// Channel 0: R, G and B set to table[(R + G + B) / 3]; 1 to 3: to table[red, green or blue].
void MapBitmapToGrey(HBITMAP bitmap, int channel, const uint8_t* table, const RECT& rect);
void ApplyLutsToBitmapRect(HBITMAP bitmap, const uint8_t* red, const uint8_t* green, const uint8_t* blue,
                           const RECT& rect);

// The whole source bitmap into the target through two memory device
// contexts compatible with the screen's.
void CopyBitmap(HBITMAP source, HBITMAP target);
// The bitmap into the device context at the rectangle's top-left, the rectangle's size.
void DrawBitmapToDc(HDC dc, HBITMAP bitmap, const RECT& rect);
// The whole bitmap read as a top-down image of the bit count (16, 24 or 32:
// the information holds no colour table) into a new block (AllocBlock;
// FreeBlock releases it) with its BITMAPINFO; false, and nothing allocated,
// unless every row was read.
bool ReadBitmapBits(HDC dc, HBITMAP bitmap, WORD bitCount, BITMAPINFO* info, void** pixels);
