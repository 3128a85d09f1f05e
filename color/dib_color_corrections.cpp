/*
 * Applies colour corrections in place to a rectangle of a bitmap in memory. Each function checks
 * that its tables are usable, then has ForEachDibRow hand it one run of pixels at a time for the
 * matching line engine. The cube and selective colour engines also get each run's place relative
 * to a mask frame.
 */
#include "color/dib_color_corrections.h"

#include <algorithm>

#include "color/color_cubes.h"
#include "color/color_matrix.h"
#include "color/color_module.h"
#include "color/color_profile_set.h"
#include "color/selective_color.h"

namespace {

// The engines take red first, green and blue at -1 and -2 of it: bitmap
// pixels read from their third byte backwards.
constexpr int16_t kToGreen = -1;

// The place of the rectangle's first pixel in the mask's frame (0 without one).
uint16_t FromFrame(int32_t at, int32_t frameStart) { return static_cast<uint16_t>(std::max(at - frameStart, 0)); }

}  // namespace

void ApplyIcmToGlobalDib(const DibPixels& dib, const WinRect& rect) {
  uint8_t* scratch = nullptr;
  ForEachDibRow(dib, rect, [&](uint8_t* first, int32_t count, uint32_t step, int32_t, int32_t) {
    // Allocated at the first row and reused for the rest, so a rectangle without rows allocates
    // nothing. If memory is short, three-byte rows stay unchanged, while four-byte rows do not
    // need the scratch.
    if (!scratch) scratch = static_cast<uint8_t*>(AllocLineBuffer(static_cast<uint16_t>(dib.width)));
    TranslateLine8(first, first, static_cast<uint16_t>(count), static_cast<uint16_t>(step), kBitmapXrgbQuads,
                   scratch);
  });
  if (scratch) FreeBlock(scratch);
}

void ApplyColorLut3dToGlobalDib(const DibPixels& dib, MemHandle cube, const ColorMatrixLutSet* lattice,
                                const WinRect& rect, const WinRect* maskFrame) {
  // A null lattice is accepted and passed on; one that is present but disabled cancels the
  // correction.
  if (!cube || (lattice && !lattice->enabled)) return;
  const WinRect frame = maskFrame ? *maskFrame : rect;
  ForEachDibRow(dib, rect, [&](uint8_t* first, int32_t count, uint32_t step, int32_t x, int32_t y) {
    const int16_t pixelStep = static_cast<int16_t>(step);
    ApplyColorCube8(first + 2, first + 2, cube, count, pixelStep, kToGreen, pixelStep, kToGreen,
                    FromFrame(x, frame.left), FromFrame(y, frame.top), lattice);
  });
}

void ApplySelectiveColorToGlobalDib(const DibPixels& dib, const int16_t* matrix, SelectiveColorLutSet* set,
                                    const WinRect& rect, const DibMask* mask) {
  if (!set) return;
  // The mask's frame is given in the image's own pixels: no way into a zoomed preview.
  constexpr uint8_t kFrameInImagePixels = 0;
  const bool masked = mask && mask->name && mask->name[0];
  // Without a matrix the tables already in the set are used as they are.
  if (matrix)
    BuildSelectiveColorLuts(matrix, set, masked ? mask->name : nullptr, masked ? &mask->frame : nullptr,
                            kFrameInImagePixels);
  const SelectiveColorLut* entries = SelectiveColorEntries(*set);
  if (!entries || set->entryCount == 0) return;
  // Unmasked, the rectangle is its own frame, so places count from its corner: with left at 100, a
  // run starting at x = 130 is at 30.
  const WinRect frame = masked ? mask->frame : rect;
  ForEachDibRow(dib, rect, [&](uint8_t* first, int32_t count, uint32_t step, int32_t x, int32_t y) {
    ApplySelectiveColor8(first + 2, first + 2, entries, set->entryCount, static_cast<uint16_t>(count),
                         static_cast<uint16_t>(step), kToGreen, FromFrame(x, frame.left), FromFrame(y, frame.top),
                         masked ? set : nullptr);
  });
}
