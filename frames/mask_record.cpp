/*
 * Converts a mask between its stored bytes and a list of rectangles with the reference they were
 * drawn on. ParseMaskRecord checks everything before it writes to the caller's variables, so a
 * failed call leaves them as they were.
 */
#include "frames/mask_record.h"

#include <algorithm>
#include <cstring>

namespace {

bool IsSaneRect(const WinRect& r) {
  for (int32_t v : {r.left, r.top, r.right, r.bottom})
    if (v < -kMaskCoordinateLimit || v > kMaskCoordinateLimit) return false;
  return true;
}

}  // namespace

bool ParseMaskRecord(const uint8_t* data, uint32_t size, std::vector<WinRect>* area, WinRect* reference) {
  MaskRecordHeader header;
  if (!data || size < sizeof header) return false;
  std::memcpy(&header, data, sizeof header);
  // The size check above keeps this subtraction from wrapping. A record of 80 bytes has room for
  // (80 - 48) / 16 = 2 rectangles, and the count is held to that before memory is taken for it.
  const uint32_t room = (size - static_cast<uint32_t>(sizeof header)) / sizeof(WinRect);
  if (header.region.size != sizeof(MaskRegionDataHeader) || header.region.type != 1 || header.region.count > room)
    return false;
  std::vector<WinRect> rects(header.region.count);
  if (header.region.count) std::memcpy(rects.data(), data + sizeof header, header.region.count * sizeof(WinRect));
  if (!IsSaneRect(header.reference) || !std::all_of(rects.begin(), rects.end(), IsSaneRect)) return false;
  *area = std::move(rects);
  if (reference) *reference = header.reference;
  return true;
}

// Coordinates are not checked here; beyond kMaskCoordinateLimit, ParseMaskRecord will refuse the
// bytes.
std::vector<uint8_t> WriteMaskRecord(const WinRect& reference, const std::vector<WinRect>& area) {
  MaskRecordHeader header{};
  header.reference = reference;
  header.region.size = sizeof(MaskRegionDataHeader);
  header.region.type = 1;
  header.region.count = static_cast<uint32_t>(area.size());
  header.region.regionSize = static_cast<uint32_t>(area.size() * sizeof(WinRect));
  if (!area.empty()) {
    WinRect& b = header.region.bounds;
    // Starting from the first rectangle keeps the zeroed bounds from pulling the box to (0, 0). An
    // empty area leaves them zero.
    b = area.front();
    for (const WinRect& r : area) {
      b.left = std::min(b.left, r.left);
      b.top = std::min(b.top, r.top);
      b.right = std::max(b.right, r.right);
      b.bottom = std::max(b.bottom, r.bottom);
    }
  }
  std::vector<uint8_t> bytes(sizeof header + header.region.regionSize);
  std::memcpy(bytes.data(), &header, sizeof header);
  if (!area.empty()) std::memcpy(bytes.data() + sizeof header, area.data(), header.region.regionSize);
  return bytes;
}
