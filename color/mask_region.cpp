#include "color/mask_region.h"

#include <algorithm>

#include "foundation/round.h"

struct MaskRegion {
  std::vector<WinRect> area;  // non-empty rectangles
  WinRect bounds;             // their bounding box
};

namespace {

MaskRegionServices gServices;

bool IsEmptyRect(const WinRect& r) { return r.right <= r.left || r.bottom <= r.top; }
bool SameRect(const WinRect& a, const WinRect& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

bool IsRegionEmpty(const MaskRegion* region) { return !region || region->area.empty(); }
void DeleteRegion(MaskRegion* region) { delete region; }

// Drops empty rectangles and recomputes the bounding box.
void Normalize(MaskRegion* region) {
  auto& area = region->area;
  area.erase(std::remove_if(area.begin(), area.end(), IsEmptyRect), area.end());
  region->bounds = WinRect{};
  if (area.empty()) return;
  region->bounds = area.front();
  for (const WinRect& r : area) {
    region->bounds.left = std::min(region->bounds.left, r.left);
    region->bounds.top = std::min(region->bounds.top, r.top);
    region->bounds.right = std::max(region->bounds.right, r.right);
    region->bounds.bottom = std::max(region->bounds.bottom, r.bottom);
  }
}

// Coordinates stay within +-2^30, so that no width, offset or bounding box
// of them passes int, whatever rectangles the records and frames hold.
constexpr double kCoordinateLimit = 1 << 30;

// A whole number held to the range; a scaled distance rounded within it.
int32_t Held(double v) { return static_cast<int32_t>(std::clamp(v, -kCoordinateLimit, kCoordinateLimit)); }
double Rounded(double v) { return TruncRound(std::clamp(v, -kCoordinateLimit, kCoordinateLimit)); }

double Width(const WinRect& r) { return static_cast<double>(r.right) - r.left; }
double Height(const WinRect& r) { return static_cast<double>(r.bottom) - r.top; }

// Maps the region from the grid of one rectangle onto another; a degenerate
// source rectangle leaves nothing. In double: the rectangles' ranges are
// not the records' to choose.
void ScaleRegionToRect(MaskRegion* region, const WinRect& from, const WinRect& to) {
  const double fromWidth = Width(from), fromHeight = Height(from);
  if (fromWidth <= 0 || fromHeight <= 0) {
    region->area.clear();
    Normalize(region);
    return;
  }
  const double sx = Width(to) / fromWidth;
  const double sy = Height(to) / fromHeight;
  for (WinRect& r : region->area) {
    r.left = Held(to.left + Rounded((static_cast<double>(r.left) - from.left) * sx));
    r.right = Held(to.left + Rounded((static_cast<double>(r.right) - from.left) * sx));
    r.top = Held(to.top + Rounded((static_cast<double>(r.top) - from.top) * sy));
    r.bottom = Held(to.top + Rounded((static_cast<double>(r.bottom) - from.top) * sy));
  }
  Normalize(region);
}

// Makes the region relative to the corner (the corner's pixel becomes 0, 0).
void MoveToCorner(MaskRegion* region, int32_t left, int32_t top) {
  for (WinRect& r : region->area) {
    r = WinRect{Held(static_cast<double>(r.left) - left), Held(static_cast<double>(r.top) - top),
                Held(static_cast<double>(r.right) - left), Held(static_cast<double>(r.bottom) - top)};
  }
  Normalize(region);
}

}  // namespace

void InstallMaskRegionServices(const MaskRegionServices& services) { gServices = services; }

int32_t BuildMaskRegionForRect(MaskRegion** slot, const char* maskName, const WinRect& frameRect, uint8_t toPreview) {
  if (!slot || !maskName || !maskName[0]) return 0;
  auto* region = new MaskRegion();
  WinRect drawnOn{};
  if (!gServices.loadMaskRegion(maskName, &region->area, &drawnOn)) {
    DeleteRegion(region);
    return -108;
  }
  Normalize(region);
  WinRect rect = frameRect;
  if (!SameRect(drawnOn, rect)) ScaleRegionToRect(region, drawnOn, rect);
  if (toPreview) {
    const WinRect preview = gServices.maskRectToPreview(rect);
    if (!SameRect(preview, rect)) ScaleRegionToRect(region, rect, preview);
    rect = preview;
  }
  MoveToCorner(region, rect.left, rect.top);
  if (IsRegionEmpty(region)) {
    DeleteRegion(region);
    return 0;
  }
  *slot = region;
  return 0;
}

void ClearRegionSlot(MaskRegion** slot, uint8_t forgetOnly) {
  if (!slot) return;
  if (!forgetOnly) DeleteRegion(*slot);
  *slot = nullptr;
}

bool MaskRegionContains(const MaskRegion* region, int32_t x, int32_t y) {
  if (IsRegionEmpty(region)) return false;
  const WinRect& b = region->bounds;
  if (x < b.left || x >= b.right || y < b.top || y >= b.bottom) return false;
  for (const WinRect& r : region->area)
    if (x >= r.left && x < r.right && y >= r.top && y < r.bottom) return true;
  return false;
}

HookRecordView MaskRegionHookRecord() { return ViewHookRecord("MaskRegion", gServices); }
