/*
 * Converts masks between stored rectangle lists and GDI regions, and edits and draws those
 * regions. Loading and saving pass through RegionFromRects and RegionRects, and the in-place
 * operations copy their result into the caller's region, so its handle stays valid. Regions
 * returned here belong to the caller, to be freed with DeleteRegion. The outline brushes are
 * shared through gMaskBrushes until FreeMaskBrushes runs, so users of MaskBrush must not delete
 * them.
 */
#include "frames/win32/mask_regions_win32.h"

#include <cstring>

#include "frames/frame_outline_style.h"
#include "frames/mask_services.h"
#include "frames/mask_store.h"

namespace {

constexpr int kMaskOutlineStyles = 8;
HBRUSH gMaskBrushes[kMaskOutlineStyles] = {};

// The reference into the cache makes a new brush stay for later calls. If creation fails, the slot
// remains null, black stands in and the next call tries again. Styles of 8 and above do not reach
// the array.
HBRUSH MaskBrush(uint16_t style) {
  if (style >= kMaskOutlineStyles) return static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
  HBRUSH& brush = gMaskBrushes[style];
  if (!brush) {
    // CreateBitmap wants each monochrome row padded to 16 bits, hence one WORD for 8 pixels.
    WORD rows[8];
    for (int r = 0; r < 8; ++r) rows[r] = FrameStylePatternRow(style, r);
    if (HBITMAP pattern = CreateBitmap(8, 8, 1, 1, rows)) {
      brush = CreatePatternBrush(pattern);
      DeleteObject(pattern);
    }
  }
  return brush ? brush : static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
}

WinRect ToWin(const RECT& r) { return WinRect{r.left, r.top, r.right, r.bottom}; }
RECT ToRect(const WinRect& r) { return RECT{r.left, r.top, r.right, r.bottom}; }

// The region data of the rectangles, made into a region through the transform.
HRGN RegionThrough(const std::vector<WinRect>& area, const XFORM* transform) {
  std::vector<uint8_t> data(sizeof(RGNDATAHEADER) + area.size() * sizeof(RECT));
  RGNDATAHEADER header{};
  header.dwSize = sizeof header;
  header.iType = RDH_RECTANGLES;
  header.nCount = static_cast<DWORD>(area.size());
  header.nRgnSize = static_cast<DWORD>(area.size() * sizeof(RECT));
  std::memcpy(data.data(), &header, sizeof header);
  // The rectangles are copied as raw bytes, so WinRect must have the size and field order of RECT.
  if (!area.empty()) std::memcpy(data.data() + sizeof header, area.data(), header.nRgnSize);
  // No rectangles give a valid empty region instead of null.
  if (area.empty()) return CreateRectRgn(0, 0, 0, 0);
  return ExtCreateRegion(transform, static_cast<DWORD>(data.size()), reinterpret_cast<const RGNDATA*>(data.data()));
}

}  // namespace

HRGN RegionFromRects(const std::vector<WinRect>& area) { return RegionThrough(area, nullptr); }

std::vector<WinRect> RegionRects(HRGN region) {
  // The first call asks for the size only. A null region or a failed call gives 0 and so an empty
  // list.
  const DWORD size = region ? GetRegionData(region, 0, nullptr) : 0;
  if (size < sizeof(RGNDATAHEADER)) return {};
  std::vector<uint8_t> data(size);
  if (GetRegionData(region, size, reinterpret_cast<RGNDATA*>(data.data())) == 0) return {};
  RGNDATAHEADER header;
  std::memcpy(&header, data.data(), sizeof header);
  // The count is held to what the buffer can contain, so the copy below stays inside data.
  const size_t room = (size - header.dwSize) / sizeof(RECT);
  std::vector<WinRect> area(header.nCount <= room ? header.nCount : room);
  if (!area.empty()) std::memcpy(area.data(), data.data() + header.dwSize, area.size() * sizeof(RECT));
  return area;
}

HRGN BuildPolygonRegion(const MaskPointList& list) {
  if (list.points.size() < 3) return nullptr;
  std::vector<POINT> points;
  points.reserve(list.points.size());
  for (const WinPoint& p : list.points) points.push_back(POINT{p.x, p.y});
  HRGN region = CreatePolygonRgn(points.data(), static_cast<int>(points.size()), WINDING);
  if (region && IsRegionEmpty(region)) {
    DeleteObject(region);
    region = nullptr;
  }
  return region;
}

HRGN LoadMaskGdiRegion(uint16_t id, const char* name, RECT* reference) {
  std::vector<WinRect> area;
  WinRect drawnOn{};
  // A record that is no mask counts as none.
  if (!LoadMaskRegion(id, name, &area, &drawnOn) || area.empty()) return nullptr;
  HRGN region = RegionFromRects(area);
  if (region && IsRegionEmpty(region)) {
    DeleteObject(region);
    return nullptr;
  }
  if (reference) *reference = ToRect(drawnOn);
  return region;
}

bool SaveMaskGdiRegion(HRGN region, uint16_t id, const char* name, const RECT& reference) {
  return SaveMaskRegion(RegionRects(region), id, name, ToWin(reference));
}

void MapMaskGdiRegionToPreview(HRGN region, RECT* reference, bool toStored) {
  std::vector<WinRect> area = RegionRects(region);
  WinRect r = ToWin(*reference);
  MapMaskRegionToPreview(&area, &r, toStored);
  *reference = ToRect(r);
  if (HRGN mapped = RegionFromRects(area)) {
    CombineRgn(region, mapped, nullptr, RGN_COPY);
    DeleteObject(mapped);
  }
}

// ExtCreateRegion gets a pure scale, so the region is first moved to the origin and afterwards to
// the target's corner. From (10, 10, 110, 60) onto (20, 0, 220, 100) both factors are 2, and x =
// 60 becomes 50, then 100, then 120.
void ScaleRegionToRect(HRGN region, const RECT& from, const RECT& to) {
  const LONG fromWidth = from.right - from.left, fromHeight = from.bottom - from.top;
  if (fromWidth <= 0 || fromHeight <= 0) return;
  OffsetRgn(region, -from.left, -from.top);
  XFORM scale{};
  scale.eM11 = static_cast<float>(to.right - to.left) / static_cast<float>(fromWidth);
  scale.eM22 = static_cast<float>(to.bottom - to.top) / static_cast<float>(fromHeight);
  HRGN scaled = RegionThrough(RegionRects(region), &scale);
  if (!scaled) {
    // Undoes the first shift, so a failure leaves the region where it was.
    OffsetRgn(region, from.left, from.top);
    return;
  }
  OffsetRgn(scaled, to.left, to.top);
  CombineRgn(region, scaled, nullptr, RGN_COPY);
  DeleteObject(scaled);
}

void InvertMaskInRect(HRGN region, int32_t left, int32_t top, int32_t right, int32_t bottom) {
  HRGN whole = CreateRectRgn(left, top, right - 1, bottom - 1);
  if (!whole) return;
  CombineRgn(region, whole, region, RGN_DIFF);
  DeleteObject(whole);
}

bool InvertMask(const char* name) {
  const uint16_t id = FindMaskId(name);
  RECT reference{};
  HRGN region = LoadMaskGdiRegion(id, nullptr, &reference);
  // The region can exist even when the name is refused, so it is freed on this path; DeleteRegion
  // accepts null.
  if (!region || id == 0 || !name || !*name) {
    DeleteRegion(region);
    return false;
  }
  InvertMaskInRect(region, reference.left, reference.top, reference.right, reference.bottom);
  const bool saved = SaveMaskGdiRegion(region, id, name, reference);
  DeleteRegion(region);
  return saved;
}

void FrameMaskRegion(HRGN region, HDC dc, uint16_t style, bool inverting) {
  if (!region || !dc) return;
  const int mix = SetROP2(dc, inverting ? R2_XORPEN : R2_COPYPEN);
  POINT origin;
  // A fixed brush origin puts the pattern on the same pixels at each call, without which a second
  // XOR pass would not erase the first.
  SetBrushOrgEx(dc, 0, 0, &origin);
  FrameRgn(dc, region, MaskBrush(style), 1, 1);
  SetBrushOrgEx(dc, origin.x, origin.y, nullptr);
  SetROP2(dc, mix);
}

void FreeMaskBrushes() {
  for (HBRUSH& brush : gMaskBrushes) {
    if (brush) DeleteObject(brush);
    // Null lets MaskBrush build the brush anew if it is needed again.
    brush = nullptr;
  }
}

void HatchMaskRegion(HRGN region, HDC dc, COLORREF colour) {
  if (!region || !dc) return;
  HBRUSH hatch = CreateHatchBrush(HS_BDIAGONAL, colour);
  if (!hatch) return;
  HGDIOBJ before = SelectObject(dc, hatch);
  const int mix = SetROP2(dc, R2_MASKPEN);
  POINT origin;
  SetBrushOrgEx(dc, 0, 0, &origin);
  PaintRgn(dc, region);
  SetBrushOrgEx(dc, origin.x, origin.y, nullptr);
  SetROP2(dc, mix);
  // The brush must leave the dc before it is deleted.
  SelectObject(dc, before);
  DeleteObject(hatch);
}

bool IsRegionEmpty(HRGN region) {
  RECT box;
  // A failed GetRgnBox returns ERROR, which is not NULLREGION, so such a region counts as not
  // empty.
  return !region || GetRgnBox(region, &box) == NULLREGION;
}

void DeleteRegion(HRGN region) {
  if (region) DeleteObject(region);
}
