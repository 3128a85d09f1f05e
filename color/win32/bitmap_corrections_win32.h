// The colour corrections on Win32 DIB sections (24 or 32 bits, row 0 the
// first stored row): each row of a rectangle through one correction in place.
// Used on the job thumbnails.
#pragma once

#include <windows.h>

#include "color/color_matrix.h"
#include "color/selective_color.h"
#include "foundation/memory.h"

// Through the set's selective colour tables; with a mask set, pixels outside
// its region (placed at the rectangle's top-left) stay as they are.
void ApplySelectiveColorToBitmap(HBITMAP bitmap, const SelectiveColorLutSet& set, const RECT& rect,
                                 const SelectiveColorLutSet* mask);
// Through the 8-bit colour cube; nothing when a lattice record is given whose
// enabled byte is 0.
void ApplyColorLut3dToBitmap(HBITMAP bitmap, MemHandle cube8, const ColorMatrixLutSet* lattice, const RECT& rect);
// Through the scanner transform of the current original (TranslateLine8),
// with a line buffer of AllocLineBuffer for the rectangle's width.
void ApplyIcmToBitmap(HBITMAP bitmap, uint8_t* lineBuffer, const RECT& rect);
// Through the colour-matrix tables of the set; with a mask set as above.
void ApplyCalibrationLutsToBitmap(HBITMAP bitmap, const ColorMatrixLutSet& set, const RECT& rect,
                                  const ColorMatrixLutSet* mask);
