/*
 * Loads masks from the application store, maps them between the stored and the preview
 * orientation, and hands these services to the mask region code. The last mapping is remembered
 * with its input, so repeating it costs a comparison instead of a pass over the rectangles. Cache
 * and zoom pointer are unlocked globals, to be used by one thread at a time.
 */
#include "frames/mask_services.h"

#include <algorithm>

#include "color/mask_region.h"
#include "foundation/record_store.h"
#include "frames/mask_record.h"
#include "foundation/orientation_maps.h"
#include "frames/mask_store.h"
#include "frames/orientation/preview_orientation.h"
#include "state/data_source_state.h"

// True with an empty area means there is no mask: no store, an unknown name or no record. False
// means a record exists but could not be read or parsed. The name counts only when id is 0, and
// drawnOn is written only after a successful parse.
bool LoadMaskRegion(uint16_t id, const char* name, std::vector<WinRect>* area, WinRect* drawnOn) {
  area->clear();
  int32_t found = id;
  if (!gAppStore) return true;
  if (found == 0 && (found = FindMaskId(name)) == 0) return true;
  uint32_t size = 0;
  if (!RecordStoreSize(gAppStore, kMaskRecordType, found, &size)) return true;
  std::vector<uint8_t> data(size);
  if (!RecordStoreRead(gAppStore, kMaskRecordType, found, data.data(), size)) return false;
  WinRect reference{};
  if (!ParseMaskRecord(data.data(), size, area, &reference)) return false;
  if (drawnOn) *drawnOn = reference;
  return true;
}

namespace {

WinRect Unchanged(const WinRect& rect) { return rect; }
WinRect (*gUnzoomedToZoomed)(const WinRect&) = Unchanged;

// The top left corner stays: (0, 0, 300, 200) becomes (0, 0, 200, 300).
WinRect Exchanged(const WinRect& r) { return WinRect{r.left, r.top, r.left + RectHeight(r), r.top + RectWidth(r)}; }

bool SameRect(const WinRect& a, const WinRect& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}
bool SameArea(const std::vector<WinRect>& a, const std::vector<WinRect>& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), SameRect);
}

// The last mapping: its source area, reference and flags, and its result.
struct MaskMappingCache {
  bool valid = false;
  std::vector<WinRect> sourceArea;
  WinRect sourceReference{};
  uint8_t flipX = 0, flipY = 0, swap = 0;
  bool toStored = false;
  std::vector<WinRect> area;
  WinRect reference{};
};
MaskMappingCache gMappingCache;
uint32_t gMappingCacheHits = 0;

}  // namespace

void MapMaskRegionToPreview(std::vector<WinRect>* area, WinRect* reference, bool toStored) {
  const uint8_t flipX = OrientationFlipX(), flipY = OrientationFlipY(), swap = OrientationSwapAxes();
  if (!flipX && !flipY && !swap) return;
  MaskMappingCache& cache = gMappingCache;
  if (cache.valid && cache.flipX == flipX && cache.flipY == flipY && cache.swap == swap && cache.toStored == toStored &&
      SameRect(cache.sourceReference, *reference) && SameArea(cache.sourceArea, *area)) {
    *area = cache.area;
    *reference = cache.reference;
    ++gMappingCacheHits;
    return;
  }
  // Invalid until the result is stored, so an interrupted mapping cannot match later. The input is
  // copied now because the loop overwrites it in place.
  cache.valid = false;
  cache.sourceArea = *area;
  cache.sourceReference = *reference;
  // The mapping takes its bounds in the stored (image) axes.
  const WinRect stored = toStored && swap ? Exchanged(*reference) : *reference;
  // With swapped axes, a preview reference of 200 by 300 gives stored bounds of 300 by 200 on the
  // way back; towards the preview the reference already has the stored axes and is exchanged only
  // after the loop.
  const PixelRect bounds{stored.left, stored.top, stored.right, stored.bottom};
  for (WinRect& r : *area) {
    PixelRect p{r.left, r.top, r.right, r.bottom};
    if (toStored)
      MapRectFromPreview(&p, &bounds, flipX, flipY, swap);
    else
      MapRectToPreview(&p, &bounds, flipX, flipY, swap);
    r = WinRect{p.left, p.top, p.right, p.bottom};
  }
  *reference = toStored || !swap ? stored : Exchanged(stored);
  cache.flipX = flipX;
  cache.flipY = flipY;
  cache.swap = swap;
  cache.toStored = toStored;
  cache.area = *area;
  cache.reference = *reference;
  cache.valid = true;
}

uint32_t MaskMappingCacheHits() { return gMappingCacheHits; }

// The next mapping is computed afresh; the hit count is kept.
void FreeMaskRegionCache() { gMappingCache = MaskMappingCache(); }

WinRect MaskRectToPreview(const WinRect& rect) { return gUnzoomedToZoomed(rect); }

void InstallMaskZoomHook(WinRect (*unzoomedToZoomed)(const WinRect& rect)) {
  // Null restores the neutral function, so the pointer can be called without a test.
  gUnzoomedToZoomed = unzoomedToZoomed ? unzoomedToZoomed : Unchanged;
}

void InstallFrameMaskServices() {
  MaskRegionServices services;
  services.loadMaskRegion = [](const char* name, std::vector<WinRect>* area, WinRect* drawnOn) {
    return LoadMaskRegion(0, name, area, drawnOn);
  };
  // MaskRectToPreview reads the zoom pointer at each call, so a hook installed later takes effect
  // without registering the services again.
  services.maskRectToPreview = MaskRectToPreview;
  InstallMaskRegionServices(services);
}

HookRecordView MaskZoomHookRecord() {
  static const auto neutral = Unchanged;
  return ViewHookRecord("MaskZoom", gUnzoomedToZoomed, neutral);
}
