// The colour corrections over a rectangle of a bitmap's rows in place, row
// by row: the scanner transform, a colour cube and the six-colour selective
// colour. The rows are a GlobalDib's or a DIB section's (24 or 32 bits,
// blue, green, red); other depths are left alone.
#pragma once

#include <cstdint>

#include "foundation/global_dib.h"
#include "foundation/memory.h"

struct ColorMatrixLutSet;
struct SelectiveColorLutSet;

// Where a frame's mask lies over the image: the frame's rectangle in the
// image's pixels (the mask is scaled from the rectangle it was drawn on onto
// it) and the mask's name.
struct DibMask {
  const char* name;
  WinRect frame;
};

// Each row of the rectangle through the scanner transform of the current original.
void ApplyIcmToGlobalDib(const DibPixels& dib, const WinRect& rect);
// Each row of the rectangle through the cube; nothing when the lattice record
// is given and not enabled. The record's mask region (frame-relative, the
// frame being maskFrame in image pixels) limits the cube; null: every pixel.
void ApplyColorLut3dToGlobalDib(const DibPixels& dib, MemHandle cube, const ColorMatrixLutSet* lattice,
                                const WinRect& rect, const WinRect* maskFrame);
// With a matrix the set's tables are built from it first, for the mask when
// one is given; without one the set is used as built (the film set). Each
// row of the rectangle then goes through the tables, inside the set's mask.
void ApplySelectiveColorToGlobalDib(const DibPixels& dib, const int16_t* matrix, SelectiveColorLutSet* set,
                                    const WinRect& rect, const DibMask* mask);
