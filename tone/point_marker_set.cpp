/*
 * Keeps a set of point markers, pairing a bitmap id with a kind and a position, and places them on
 * the preview. The setters take positions from a curve, from client pixels or directly, and only
 * store them; GetMarkerRect works out the window rectangle anew for drawing and invalidation. To
 * repaint a marker's old place, InvalidateMarker therefore has to be called before the position
 * changes, and again afterwards for the new one.
 */
#include "tone/point_marker_set.h"

#include <cstring>

#include "foundation/memory.h"
#include "foundation/system.h"
#include "state/data_source_state.h"
#include "tone/point_marker_platform.h"
#include "tone/tone_window_hooks.h"

namespace {

constexpr uint32_t kBitmapResourceType = 2;
constexpr uint32_t kBitmapHeaderBytes = 12;  // up to the height of the bitmap's info header

int32_t ReadI32(const uint8_t* p) {
  // Built byte by byte as little-endian, so the resource data needs no alignment.
  return static_cast<int32_t>(uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24);
}

}  // namespace

bool MarkerBitmapSize(uint16_t bitmapId, WinPoint* size) {
  uint32_t bytes = 0;
  const auto* data = static_cast<const uint8_t*>(
      LoadCustomResource(GetModuleInstance(), ResourceTypeNumber(kBitmapResourceType), bitmapId, &bytes));
  if (!data || bytes < kBitmapHeaderBytes) return false;
  const int32_t height = ReadI32(data + 8);
  *size = WinPoint{ReadI32(data + 4), height < 0 ? -height : height};  // negative: stored top-down
  // *size is already written when a width of 0 or less makes this fail.
  return size->x > 0;
}

PointMarkerSet::PointMarkerSet(const uint16_t* bitmapIds, int16_t count) : ids_(nullptr), count_(0), markers_(nullptr) {
  if (!bitmapIds || count < 1) return;
  ids_ = static_cast<uint16_t*>(AllocBlock(sizeof(uint16_t) * count));
  markers_ = static_cast<PointMarker*>(AllocBlock(sizeof(PointMarker) * count));
  // Either both arrays exist or neither: the one that was allocated is released and count_ stays
  // 0, leaving an empty set.
  if (!ids_ || !markers_) {
    FreeBlock(ids_);
    FreeBlock(markers_);
    ids_ = nullptr;
    markers_ = nullptr;
    return;
  }
  // A copy, so the caller's id array need not outlive the set.
  std::memcpy(ids_, bitmapIds, sizeof(uint16_t) * count);
  count_ = count;
  for (int16_t i = 0; i < count_; ++i) ClearMarkerRecord(&markers_[i]);
}

PointMarkerSet::~PointMarkerSet() {
  FreeBlock(ids_);
  FreeBlock(markers_);
  count_ = 0;
}

void PointMarkerSet::ClearMarkerRecord(PointMarker* record) {
  if (record) *record = PointMarker{};
}

bool PointMarkerSet::GetMarkerRect(int16_t index, bool orient, const WinPoint* bitmapSize, WinRect* out) {
  const PointMarker* m = marker(index);
  if (!m || !out) return false;
  WinPoint size{};
  if (bitmapSize) size = *bitmapSize;
  else if (!MarkerBitmapSize(ids_[index], &size)) return false;
  const WinPoint centre = ToneWindow().previewPoint(m->x, m->y, orient);
  // Integer halves: a 13-pixel-wide bitmap centred at 100 spans 94 to 107, the right edge
  // exclusive.
  out->left = centre.x - size.x / 2;
  out->top = centre.y - size.y / 2;
  out->right = out->left + size.x;
  out->bottom = out->top + size.y;
  return true;
}

void PointMarkerSet::DrawMarker(void* window, int16_t index) {
  const PointMarker* m = marker(index);
  WinRect rect;
  // Kind 0 hides a marker. InvalidateMarker has no such test, so the place of a marker just
  // switched off can still be repainted.
  if (!m || m->kind == 0 || !GetMarkerRect(index, true, nullptr, &rect)) return;
  DrawMarkerBitmap(window, ids_[index], rect.left, rect.top);
}

int16_t PointMarkerSet::MarkerHalfWidth() {
  WinPoint size;
  // The first bitmap stands for the whole set; 1 is the fallback when there is none or its size
  // can't be read.
  if (count_ < 1 || !MarkerBitmapSize(ids_[0], &size)) return 1;
  return static_cast<int16_t>(size.x / 2);
}

bool PointMarkerSet::SetMarkersFromCurve(ToneCurve* curve) {
  // Works on the caller's curve itself, before its points are read by index.
  if (curve) curve->CompactCurvePoints();
  DRect zoom;
  const bool zoomed = ToneWindow().zoomBox(&zoom);
  for (int16_t i = 0; i < count_; ++i) {
    PointMarker& m = markers_[i];
    CurvePoint point;
    // Markers without a curve point are cleared, and with a null curve all of them are, though the
    // result is then false.
    if (!curve || !curve->GetCurvePoint(&point, i)) {
      ClearMarkerRecord(&m);
      continue;
    }
    m.kind = curve->IsCurvePointActive(&point) ? 1 : 0;
    m.x = point.x;
    m.y = point.y;
    if (zoomed) {
      // Converts from a fraction of the scan area to one of the zoom box: x = 0.5 of a width of 8
      // is 4, and in a box from 2 with width 4 that is 0.5 again. Points outside the box fall
      // below 0 or above 1.
      m.x = (gScanAreaInches.width * point.x - zoom.x) / zoom.width;
      m.y = (gScanAreaInches.height * point.y - zoom.y) / zoom.height;
    }
  }
  return curve != nullptr;
}

bool PointMarkerSet::SetMarkers(const uint8_t* kinds, const int32_t* points, int16_t n) {
  // Fewer points than markers are accepted; the markers from n on keep their old contents.
  if (!kinds || !points || n > count_) return false;
  const WinRect client = ToneWindow().previewClientRect(false);
  const double width = RectWidth(client), height = RectHeight(client);
  for (int16_t i = 0; i < n; ++i) {
    markers_[i].kind = kinds[i];
    // points holds x and y in turn, in client pixels: 150 in a width of 600 is stored as 0.25.
    markers_[i].x = width > 0 ? points[2 * i] / width : 0.0;
    markers_[i].y = height > 0 ? points[2 * i + 1] / height : 0.0;
  }
  return true;
}

bool PointMarkerSet::SetMarker(int16_t index, uint8_t kind, double x, double y) {
  if (!marker(index)) return false;
  markers_[index] = PointMarker{kind, x, y};
  return true;
}

void PointMarkerSet::InvalidateMarker(void* window, int16_t index) {
  WinRect rect;
  if (GetMarkerRect(index, true, nullptr, &rect)) InvalidateWindowRect(window, rect);
}
