// Fixed-size records from fuzzed bytes, read as the data source reads them:
// the first byte picks the record, the rest are its bytes (padded with zeros
// or cut to its size, as a record of another size is never read).
//   0: the preview parameters ("PSPa", device store), loaded;
//   1: a frame dropped from another program, repaired and scanned;
//   2: a gradation preset ("Grad", application store), loaded into a frame
//      whose points are then evaluated and inverted as an edit does.
// What the checks promise is checked here too: a value out of range after
// the read is a finding.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "frames/frame_storage.h"
#include "session/frame_geometry.h"
#include "state/data_source_state.h"
#include "tone/gradation_points.h"
#include "tone/gradation_presets.h"
#include "tools/fuzz/fuzz_store.h"
#include "ui/shell/preview_geometry.h"
#include "ui/shell/preview_param.h"

namespace {

template <typename Record>
Record RecordFrom(const uint8_t* data, size_t size) {
  Record record;
  std::memset(&record, 0, sizeof record);
  std::memcpy(&record, data, size < sizeof record ? size : sizeof record);
  return record;
}

void Require(bool holds) {
  if (!holds) std::abort();
}

bool FrameInRange(const FrameRecord& frame) {
  const double far = kLargestFrameInches;
  return std::fabs(frame.originX) <= far && std::fabs(frame.originY) <= far && frame.width >= 0 &&
         frame.width <= far && frame.height >= 0 && frame.height <= far;
}

void PreviewParam(const uint8_t* data, size_t size) {
  const PreviewParamRecord stored = RecordFrom<PreviewParamRecord>(data, size);
  FuzzStore store("zir_fuzz_pspa.prf");
  if (!store.Put(kPreviewParamRecordType, kPreviewParamRecordId, reinterpret_cast<const uint8_t*>(&stored),
                 sizeof stored))
    return;
  gDeviceStore = store.get();
  // The preview control as a dialog shows it: what damaged fields fall back to.
  gPreviewClientRect = WinRect{0, 0, 300, 200};
  gPreviewExtentWidth = 8.5;
  gPreviewExtentHeight = 11.7;
  PreviewParamRecord loaded;
  if (LoadPreviewParam(&loaded)) {
    const UiRect& r = loaded.previewRect;
    const int64_t width = int64_t{r.right} - r.left, height = int64_t{r.bottom} - r.top;
    Require(width >= 1 && width <= kLargestPreviewSide && height >= 1 && height <= kLargestPreviewSide);
    Require(std::isfinite(loaded.scanAreaWidth) && std::isfinite(loaded.scanAreaHeight));
    Require(FrameInRange(loaded.frameTemplate));
  }
  gDeviceStore = nullptr;
}

void DroppedFrame(const uint8_t* data, size_t size) {
  FrameRecord frame = RecordFrom<FrameRecord>(data, size);
  RepairStoredFrame(&frame);
  Require(FrameInRange(frame));
  frame.scanResolutionX = frame.scanResolutionY = 65535;
  frame.fixedScaleX = frame.fixedScaleY = 1000 << 16;
  ComputeFramePixelSizes(frame.originX, frame.originY, frame.width, frame.height, &frame, 1, 1, 65535, 65535);
}

void GradationPreset(const uint8_t* data, size_t size) {
  uint8_t preset[kGradationPresetSize] = {};
  std::memcpy(preset, data, size < sizeof preset ? size : sizeof preset);
  FuzzStore store("zir_fuzz_grad.prf");
  if (!store.Put(kGradationPresetType, 300, preset, sizeof preset, "Fuzz")) return;
  gAppStore = store.get();
  FrameRecord frame;
  std::memset(&frame, 0, sizeof frame);
  if (LoadGradationPresetRecord(&frame, "Fuzz")) {
    for (const ToneBlock& block : frame.tone) {
      uint16_t x[kGradationPoints], y[kGradationPoints];
      EvaluateGradationPoints(block, x, y);
      for (int16_t p = 0; p < kGradationPoints; ++p) {
        int16_t rawX;
        InvertGradationPoint(p, static_cast<int16_t>(y[p]), x[p], block, &rawX);
      }
    }
  }
  gAppStore = nullptr;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  switch (data[0] % 3) {
    case 0: PreviewParam(data + 1, size - 1); break;
    case 1: DroppedFrame(data + 1, size - 1); break;
    default: GradationPreset(data + 1, size - 1); break;
  }
  return 0;
}
