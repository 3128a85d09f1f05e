/*
 * Keeps a scanned detail on disk so that it can be shown again without a scan. Pixels and detail
 * go into a file, the region rectangles and the frame into the device store, where the frame is
 * found by the file's name. Writing touches the records only once the file is complete; reading
 * checks header, size and frame before it takes the rectangles. The name depends on the light
 * source, option unit and slot, so a cache is found again only under the settings it was written
 * with.
 */
#include "session/sharpen_cache.h"

#include <cmath>
#include <cstring>

#include "foundation/file_io.h"
#include "foundation/file_names.h"
#include "foundation/paths.h"
#include "foundation/pstring.h"
#include "foundation/record_store.h"
#include "foundation/settings_folders.h"
#include "records/frame_record.h"
#include "session/device_layer.h"
#include "session/sharpen_preview_render.h"
#include "sharpen/sharpen_rules.h"
#include "state/data_source_state.h"

namespace {

constexpr ColorRef kWhite = 0xFFFFFF;

uint32_t RowsBytes(const DibHeader* bitmap) {
  return GlobalDibStride(bitmap) * static_cast<uint32_t>(GlobalDibHeight(bitmap));
}

bool WriteFile(FileHandle file, const DibHeader* bitmap, const DRect& detail) {
  SharpenCacheHeader header = {};
  header.detail = detail;
  header.height = static_cast<uint16_t>(GlobalDibHeight(bitmap));
  header.width = static_cast<uint16_t>(GlobalDibWidth(bitmap));
  const uint32_t rows = RowsBytes(bitmap);
  // The steps stop at the first failure. Setting the size last cuts off the tail that a longer
  // earlier file would leave behind the new rows.
  return WriteBytesAt(file, 0, &header, kSharpenCacheHeaderBytes) &&
         WriteBytesAt(file, kSharpenCacheHeaderBytes, GlobalDibBits(bitmap), rows) &&
         SetFileSize(file, uint64_t{kSharpenCacheHeaderBytes} + rows);
}

bool IsFinite(const DRect& r) {
  return std::isfinite(r.x) && std::isfinite(r.y) && std::isfinite(r.width) && std::isfinite(r.height);
}

bool ReadFile(const char* path, GlobalDib bitmap, DRect* detail) {
  FileHandle file = OpenFileForReading(path);
  if (!file) return false;
  SharpenCacheHeader header = {};
  // A detail that is no place (a damaged file) would be scanned again.
  bool read = ReadBytesAt(file, 0, &header, kSharpenCacheHeaderBytes) && IsFinite(header.detail);
  // The detail is handed out before the sizes are compared, so a caller can receive it together
  // with false. The pixels are read only when both sizes match, because the row count comes from
  // the bitmap and not from the file.
  if (read) *detail = header.detail;
  read = read && header.height == GlobalDibHeight(bitmap) && header.width == GlobalDibWidth(bitmap) &&
         ReadBytesAt(file, kSharpenCacheHeaderBytes, GlobalDibBits(bitmap), RowsBytes(bitmap));
  CloseFile(file);
  return read;
}

// Scan pixels of a preview: far enough from the int limits that the
// rectangles' sides and their offsets from each other stay sums of ints.
constexpr int32_t kLargestRegionCoordinate = 1 << 24;

bool IsRegionInRange(const WinRect& r) {
  // With both ends within 2^24, a difference is at most 2^25. Empty rectangles pass, since equal
  // sides are allowed.
  const auto inside = [](int32_t v) { return v >= -kLargestRegionCoordinate && v <= kLargestRegionCoordinate; };
  return inside(r.left) && inside(r.top) && inside(r.right) && inside(r.bottom) && r.left <= r.right &&
         r.top <= r.bottom;
}

// The frame of the file still fits the current one; a file without one is taken as it is.
bool FitsFrame(const char* name, bool descreen, const FrameRecord& frame) {
  int32_t id = 0;
  if (!RecordStoreFind(gDeviceStore, kSharpenFrameType, name, &id)) return true;
  FrameRecord stored;
  uint32_t size = 0;
  // The size is compared first, so a record of another length is never read into the structure; it
  // counts as not fitting.
  if (!RecordStoreSize(gDeviceStore, kSharpenFrameType, id, &size) || size != sizeof stored ||
      !RecordStoreRead(gDeviceStore, kSharpenFrameType, id, &stored, sizeof stored))
    return false;
  // Only compared, never adopted: a field out of its range (NaN included) compares as moved.
  return SharpenCacheStillValid(frame, stored, descreen);
}

}  // namespace

// The path buffer must hold kPathSize characters and the name buffer kRecordNameSize. The two
// outputs can differ: the path carries the whole file name, the record name may be cut.
bool SharpenCachePath(bool descreen, char* path, char* name) {
  char folder[kPathSize];
  if (!GetPreviewsFolder(folder)) return false;
  unsigned char pname[256];
  MakeSharpenPreviewFileName(pname, gLightSourceFlag != 0, gOptionUnitFlag != 0 && DeviceHasOptionUnit(),
                             gOptionSlot, descreen);
  const char* text = PStrToC(pname);
  // Reaching kPathSize is already too long, because the terminating zero needs a place too.
  if (std::strlen(folder) + std::strlen(text) >= static_cast<size_t>(kPathSize)) return false;
  std::strcpy(path, folder);
  std::strcat(path, text);
  // The record's name as the store keeps it, so that a long device name still finds its frame.
  std::strncpy(name, text, kRecordNameSize - 1);
  // strncpy writes no terminator when the text fills the limit.
  name[kRecordNameSize - 1] = '\0';
  return true;
}

bool WriteSharpenCache(const DibHeader* bitmap, const DRect& detail, bool descreen, const FrameRecord* frame) {
  char path[kPathSize];
  char name[kPathSize];
  if (!bitmap || !SharpenCachePath(descreen, path, name)) return false;
  FileHandle file = OpenFileReadWrite(path);
  if (!file) return false;
  const bool written = WriteFile(file, bitmap, detail);
  CloseFile(file);
  if (!written) {
    // A partly written file is removed so that a later read cannot take it for a cache.
    DeleteFileAt(path);
    return false;
  }

  const SharpenRegionRecord regions = {gSharpenRegions.second, gSharpenRegions.first};
  // The id is fixed, so the descreened and the plain cache share this one record and the last
  // write supplies the rectangles for both.
  RecordStoreDelete(gDeviceStore, kSharpenRegionType, kSharpenRegionId);
  RecordStoreAdd(gDeviceStore, kSharpenRegionType, kSharpenRegionId, &regions, sizeof regions, "");

  int32_t id = 0;
  // The old frame goes even when no new one is given. Otherwise the new file would be judged by
  // the frame of the previous scan; without a record FitsFrame accepts it.
  if (RecordStoreFind(gDeviceStore, kSharpenFrameType, name, &id)) RecordStoreDelete(gDeviceStore, kSharpenFrameType, id);
  if (frame)
    RecordStoreAdd(gDeviceStore, kSharpenFrameType, RecordStoreUniqueId(gDeviceStore, kSharpenFrameType), frame,
                   sizeof *frame, name);
  return true;
}

bool ReadSharpenCache(GlobalDib bitmap, DRect* detail, bool descreen, const FrameRecord* frame) {
  *detail = DRect{};
  if (!bitmap) return false;
  char path[kPathSize];
  char name[kPathSize];
  const bool valid = SharpenCachePath(descreen, path, name) && ReadFile(path, bitmap, detail) &&
                     (!frame || FitsFrame(name, descreen, *frame));
  if (!valid) {
    // ReadFile may already have filled the bitmap before the frame turned out not to fit, so those
    // pixels are painted over here.
    FillGlobalDib(bitmap, kWhite);
    return false;
  }
  SharpenRegionRecord regions;
  uint32_t size = 0;
  // The result no longer depends on this record: when it is missing or out of range the picture
  // still counts as valid.
  if (RecordStoreSize(gDeviceStore, kSharpenRegionType, kSharpenRegionId, &size) && size == sizeof regions &&
      RecordStoreRead(gDeviceStore, kSharpenRegionType, kSharpenRegionId, &regions, sizeof regions) &&
      IsRegionInRange(regions.first) && IsRegionInRange(regions.second))
    gSharpenRegions = SharpenRegions{regions.first, regions.second};
  return true;
}
