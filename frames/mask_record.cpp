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
