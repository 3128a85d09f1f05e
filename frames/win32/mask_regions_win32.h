// Masks as GDI regions: made from the stored rectangles and back, from a
// drawn outline, scaled, inverted, outlined and hatched.
#pragma once

#include <windows.h>

#include <cstdint>
#include <vector>

#include "foundation/geometry.h"
#include "frames/mask_points.h"

// The region of the rectangles (identity transform), and the rectangles of a region.
HRGN RegionFromRects(const std::vector<WinRect>& area);
std::vector<WinRect> RegionRects(HRGN region);

// The outline's region, winding fill; null with fewer than 3 points or when
// it encloses nothing.
HRGN BuildPolygonRegion(const MaskPointList& list);

// The named (or numbered) mask as a region with the rectangle it was drawn
// on; null when there is none, its record is bad or it is empty.
HRGN LoadMaskGdiRegion(uint16_t id, const char* name, RECT* reference);
// Stores the region as mask id under the name, drawn on the reference.
bool SaveMaskGdiRegion(HRGN region, uint16_t id, const char* name, const RECT& reference);
// The region turned into the preview's orientation or (toStored) back, in
// place; the reference's sides exchange with the axes.
void MapMaskGdiRegionToPreview(HRGN region, RECT* reference, bool toStored);

// The region scaled from one rectangle onto another, in place.
void ScaleRegionToRect(HRGN region, const RECT& from, const RECT& to);
// The region becomes the rectangle (left, top, right - 1, bottom - 1) minus the region.
void InvertMaskInRect(HRGN region, int32_t left, int32_t top, int32_t right, int32_t bottom);
// The named mask inverted within the rectangle it was drawn on and stored again.
bool InvertMask(const char* name);

// A one-pixel frame round the region in the brush of the outline style
// (0-7), in copy mix, or inverting (XOR pen mix) so that a second call erases it.
void FrameMaskRegion(HRGN region, HDC dc, uint16_t style, bool inverting);
// The outline brushes, made on first use; freed with the main window.
void FreeMaskBrushes();
// The region painted with a backward-diagonal hatch of the colour, ANDed
// onto what is there.
void HatchMaskRegion(HRGN region, HDC dc, COLORREF colour);

bool IsRegionEmpty(HRGN region);
void DeleteRegion(HRGN region);
