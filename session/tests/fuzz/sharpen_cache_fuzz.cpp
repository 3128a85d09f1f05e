// The sharpening preview's cache from fuzzed bytes, read as the sharpening
// dialog reads it after a sound cache was written: the first byte picks what
// the rest replaces.
//   0: the cache file (header and rows) of a 3 x 2 picture;
//   1: the region record ("MUSM"), padded with zeros or cut to its size;
//   2: the frame record ("Parm") the cache was scanned with, likewise.
// What the read promises is checked too: a cache taken gives a detail that
// is a place and region rectangles whose sides and offsets are ints.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "foundation/file_io.h"
#include "foundation/file_names.h"
#include "foundation/global_dib.h"
#include "foundation/paths.h"
#include "foundation/pstring.h"
#include "foundation/record_store.h"
#include "foundation/scripted_system.h"
#include "records/frame_record.h"
#include "session/sharpen_cache.h"
#include "session/sharpen_preview_render.h"
#include "sharpen/sharpen_rules.h"
#include "state/data_source_state.h"
#include "tools/fuzz/fuzz_store.h"

namespace {

const ScanNameSource kDeviceName = {[](unsigned char* name) { PStrFromC(name, "ZIR fuzz.tif"); },
                                    [] { return false; }, [] { return false; }};

void Require(bool holds) {
  if (!holds) std::abort();
}

bool FitsInt(int64_t value) { return value >= INT32_MIN && value <= INT32_MAX; }

// Sides and the offsets the region correction takes between the two.
bool RegionsUsable(const SharpenRegions& r) {
  const WinRect* rects[] = {&r.first, &r.second};
  for (const WinRect* rect : rects)
    if (!FitsInt(int64_t{rect->right} - rect->left) || !FitsInt(int64_t{rect->bottom} - rect->top)) return false;
  return FitsInt(int64_t{r.second.left} - r.first.left) && FitsInt(int64_t{r.second.top} - r.first.top);
}

FrameRecord SoundFrame() {
  FrameRecord frame;
  std::memset(&frame, 0, sizeof frame);
  frame.outputResolution = 300;
  frame.outputScaleX = frame.outputScaleY = 100.0f;
  frame.screenRulingCopy = 133;
  return frame;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  static ScopedScriptedSystem* system = [] {
    auto* scripted = new ScopedScriptedSystem;
    (*scripted)->modulePath = FuzzFolder() + "QB ZIR.ds";
    (*scripted)->strings = {{300, "Quillbrook"}};
    SetScanNameSource(&kDeviceName);
    return scripted;
  }();
  (void)system;
  FuzzStore store("zir_fuzz_sharpen.prf");
  if (!store) return 0;
  gDeviceStore = store.get();
  const uint8_t* bytes = data + 1;
  const size_t count = size - 1;
  const bool descreen = data[0] & 0x80;

  GlobalDib bitmap = CreateGlobalDib(2, 3, 32, true);
  const FrameRecord frame = SoundFrame();
  gSharpenRegions = SharpenRegions{{1, 2, 3, 4}, {5, 6, 7, 8}};
  char path[kPathSize];
  char name[kPathSize];
  if (bitmap && WriteSharpenCache(bitmap, DRect{1.5, 2.25, 0, 0}, descreen, &frame) &&
      SharpenCachePath(descreen, path, name)) {
    switch (data[0] % 3) {
      case 0: {
        FileHandle file = OpenFileReadWrite(path);
        if (file) {
          if (count > 0) WriteBytesAt(file, 0, bytes, static_cast<uint32_t>(count));
          SetFileSize(file, count);
          CloseFile(file);
        }
        break;
      }
      case 1: {
        const SharpenRegionRecord regions = FuzzRecord<SharpenRegionRecord>(bytes, count);
        RecordStoreDelete(gDeviceStore, kSharpenRegionType, kSharpenRegionId);
        RecordStoreAdd(gDeviceStore, kSharpenRegionType, kSharpenRegionId, &regions, sizeof regions, "");
        break;
      }
      default: {
        const FrameRecord stored = FuzzRecord<FrameRecord>(bytes, count);
        int32_t id = 0;
        if (RecordStoreFind(gDeviceStore, kSharpenFrameType, name, &id)) RecordStoreDelete(gDeviceStore, kSharpenFrameType, id);
        RecordStoreAdd(gDeviceStore, kSharpenFrameType, RecordStoreUniqueId(gDeviceStore, kSharpenFrameType), &stored,
                       sizeof stored, name);
        break;
      }
    }
    DRect detail;
    if (ReadSharpenCache(bitmap, &detail, descreen, &frame)) {
      Require(std::isfinite(detail.x) && std::isfinite(detail.y) && std::isfinite(detail.width) &&
              std::isfinite(detail.height));
      Require(RegionsUsable(gSharpenRegions));
    }
  }
  FreeGlobalDib(bitmap);
  gDeviceStore = nullptr;
  return 0;
}
