#include "color/win32/bitmap_corrections_win32.h"

#include "color/color_cubes.h"
#include "color/color_module.h"
#include "color/color_profile_set.h"
#include "foundation/win32/bitmap_ops_win32.h"
#include "foundation/win32/gdi_helpers_win32.h"

namespace {

// The corrections address red first: red lies at byte 2 of a pixel, green
// one byte before it and blue two.
constexpr int16_t kRedToGreen = -1;

// visit(red of the row's first pixel, pixel count, pixel step, x and y in the rectangle).
template <typename Visit>
void ForEachBitmapRow(HBITMAP bitmap, const RECT& rect, Visit visit) {
  DibPixels pixels;
  if (!BitmapPixels(bitmap, &pixels)) return;
  ForEachDibRow(pixels, *AsWinRect(&rect), [&](uint8_t* p, int32_t count, uint32_t step, int32_t x, int32_t y) {
    visit(p + 2, count, static_cast<uint16_t>(step), static_cast<uint16_t>(x - rect.left),
          static_cast<uint16_t>(y - rect.top));
  });
}

}  // namespace

void ApplySelectiveColorToBitmap(HBITMAP bitmap, const SelectiveColorLutSet& set, const RECT& rect,
                                 const SelectiveColorLutSet* mask) {
  const SelectiveColorLut* entries = SelectiveColorEntries(set);
  if (!entries) return;
  ForEachBitmapRow(bitmap, rect, [&](uint8_t* red, int32_t count, uint16_t step, uint16_t x, uint16_t y) {
    ApplySelectiveColor8(red, red, entries, set.entryCount, static_cast<uint16_t>(count), step, kRedToGreen, x, y,
                         mask);
  });
}

void ApplyColorLut3dToBitmap(HBITMAP bitmap, MemHandle cube8, const ColorMatrixLutSet* lattice, const RECT& rect) {
  if (!cube8 || (lattice && !lattice->enabled)) return;
  ForEachBitmapRow(bitmap, rect, [&](uint8_t* red, int32_t count, uint16_t step, uint16_t x, uint16_t y) {
    ApplyColorCube8(red, red, cube8, count, static_cast<int16_t>(step), kRedToGreen, static_cast<int16_t>(step),
                    kRedToGreen, x, y, nullptr);
  });
}

void ApplyIcmToBitmap(HBITMAP bitmap, uint8_t* lineBuffer, const RECT& rect) {
  ForEachBitmapRow(bitmap, rect, [&](uint8_t* red, int32_t count, uint16_t step, uint16_t, uint16_t) {
    // The pixels in the bitmap's own byte order: blue, green, red (and a spare byte).
    TranslateLine8(red - 2, red - 2, static_cast<uint16_t>(count), step, kBitmapXrgbQuads, lineBuffer);
  });
}

void ApplyCalibrationLutsToBitmap(HBITMAP bitmap, const ColorMatrixLutSet& set, const RECT& rect,
                                  const ColorMatrixLutSet* mask) {
  if (!set.entries || set.entryCount == 0) return;
  const auto* entries = reinterpret_cast<const ColorMatrixLut*>(set.entries->data);
  ForEachBitmapRow(bitmap, rect, [&](uint8_t* red, int32_t count, uint16_t step, uint16_t x, uint16_t y) {
    ApplyColorMatrix8(red, red, entries, set.entryCount, static_cast<uint16_t>(count), step, kRedToGreen, x, y, mask);
  });
}
