// Fixed-size records from fuzzed bytes, read as the data source reads them:
// the first byte picks the record, the rest are its bytes (padded with zeros
// or cut to its size, as a record of another size is never read).
//   0: the preview parameters ("PSPa", device store), loaded;
//   1: a frame dropped from another program, repaired and scanned;
//   2: a gradation preset ("Grad", application store), loaded into a frame
//      whose points are then evaluated and inverted as an edit does;
//   3-7: the window-state records: the main window's size ("DSiz"), the zoom
//      state ("ZInf", then a relative zoom size written from it), the
//      relative zoom size ("rZSz"), the preview box ("PvBx"), the tool
//      windows' positions ("DPOS");
//   8: the active gradation points and the colour-balance gear ("GAcP", "CBGe");
//   9-11: the palette ("PalI"), the guided workflow ("sPlt"), the preview
//      orientation ("PvOt");
//   12-14: the JPEG and DCS options ("QBOp" 3 and 1) and the batch base name
//      ("BaSN", the bytes as they are);
//   15-17: the options dialog's tab ("OTNo"), the copy choices ("cSPa"), the
//      tool-strip selector ("Tdem").
// What the checks promise is checked here too: a value out of range after
// the read is a finding.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "foundation/round.h"
#include "frames/frame_storage.h"
#include "frames/options_settings.h"
#include "frames/orientation/preview_orientation.h"
#include "frames/task_route_prefs.h"
#include "output/copy_scan_parameters.h"
#include "output/dcs_options.h"
#include "output/jpeg_options.h"
#include "output/output_names.h"
#include "session/device_state.h"
#include "session/frame_geometry.h"
#include "state/data_source_state.h"
#include "tone/gradation_points.h"
#include "tone/gradation_presets.h"
#include "tools/fuzz/fuzz_store.h"
#include "ui/main/defaults_record.h"
#include "ui/main/palette_info.h"
#include "ui/main/preview_orientation_store.h"
#include "ui/shell/dialog_size_record.h"
#include "ui/shell/screen.h"
#include "ui/shell/window_state_records.h"
#include "ui/shell/preview_geometry.h"
#include "ui/shell/preview_param.h"

namespace {

void Require(bool holds) {
  if (!holds) std::abort();
}

bool FrameInRange(const FrameRecord& frame) {
  const double far = kLargestFrameInches;
  return std::fabs(frame.originX) <= far && std::fabs(frame.originY) <= far && frame.width >= 0 &&
         frame.width <= far && frame.height >= 0 && frame.height <= far;
}

void PreviewParam(const uint8_t* data, size_t size) {
  const PreviewParamRecord stored = FuzzRecord<PreviewParamRecord>(data, size);
  FuzzStore store("zir_fuzz_pspa.prf");
  if (!store.Put(kPreviewParamRecordType, kPreviewParamRecordId, reinterpret_cast<const uint8_t*>(&stored),
                 sizeof stored))
    return;
  gDeviceStore = store.get();
  // The preview control as a dialog shows it: what damaged fields fall back to.
  gPreviewClientRect = WinRect{0, 0, 300, 200};
  gPreviewExtentWidth = 8.5;
  gPreviewExtentHeight = 11.7;
  // An image of 300 dpi open: the scan area read back covers a pixel each way.
  gDeviceLayer.maxResolution = 300;
  PreviewParamRecord loaded;
  if (LoadPreviewParam(&loaded)) {
    const UiRect& r = loaded.previewRect;
    const int64_t width = int64_t{r.right} - r.left, height = int64_t{r.bottom} - r.top;
    Require(width >= 1 && width <= kLargestPreviewSide && height >= 1 && height <= kLargestPreviewSide);
    Require(std::isfinite(loaded.scanAreaWidth) && std::isfinite(loaded.scanAreaHeight));
    Require(TruncRound(loaded.scanAreaWidth * 300) >= 1 && TruncRound(loaded.scanAreaHeight * 300) >= 1);
    Require(FrameInRange(loaded.frameTemplate));
  }
  gDeviceLayer.maxResolution = 0;
  gDeviceStore = nullptr;
}

void DroppedFrame(const uint8_t* data, size_t size) {
  FrameRecord frame = FuzzRecord<FrameRecord>(data, size);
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
      for (int16_t p = 0; p < kGradationPoints; ++p)
        Require(block.gradationX[p] <= kLargestTone && block.gradationY[p] <= kLargestTone);
      for (const ToneFixedPointValue& value : block.fixedPointValues)
        Require(value.source >= 0 && value.source <= kLargestFixedPointTone && value.target >= 0 &&
                value.target <= kLargestFixedPointTone);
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

// The bytes as one record of its stored size (padded with zeros or cut) in
// a fresh store that serves as both stores; false when it cannot be made.
bool PutFixed(FuzzStore& store, RecordType type, int32_t id, const uint8_t* data, size_t size, size_t recordSize) {
  std::vector<uint8_t> record(recordSize, 0);
  if (!record.empty()) std::memcpy(record.data(), data, size < recordSize ? size : recordSize);
  if (!store.Put(type, id, record.data(), record.size())) return false;
  gAppStore = gDeviceStore = store.get();
  return true;
}

bool IsWindowSide(int64_t side) { return side >= 1 && side <= 32767; }

bool IsFlag(uint8_t value) { return value <= 1; }

void WindowStateRecord(int which, const uint8_t* data, size_t size) {
  FuzzStore store("zir_fuzz_window_state.prf");
  switch (which) {
    case 0: {
      if (!PutFixed(store, kDialogSizeRecordType, DialogSizeRecordId(false, false, 0, false), data, size,
                    sizeof(DialogSizeRecord)))
        return;
      DialogSizeRecord read;
      if (ReadDialogSizeRecord(&read)) {
        Require(IsWindowSide(read.previewWidth) && IsWindowSide(read.previewHeight));
        gScanAreaInches = {8.0, 1e-9};  // as flat as a damaged extent makes it
        StoredDialogSizeFits(read, false);
      }
      break;
    }
    case 1: {
      if (!PutFixed(store, kZoomInfoRecordType, kSmallStateRecordId, data, size, sizeof(ZoomInfoRecord))) return;
      int32_t width = 0, height = 0;
      if (ReadZoomInfo(nullptr, &width, &height)) Require(IsWindowSide(width) && IsWindowSide(height));
      WriteRelativeZoomSize(32767, 1);
      const float ratio = ReadRelativeZoomSize();
      Require(std::isfinite(ratio) && ratio > 0.0f);
      break;
    }
    case 2: {
      if (!PutFixed(store, kRelativeZoomRecordType, kSmallStateRecordId, data, size, sizeof(float))) return;
      const float ratio = ReadRelativeZoomSize();
      Require(std::isfinite(ratio) && ratio > 0.0f && ratio <= 32767.0f);
      break;
    }
    case 3: {
      if (!PutFixed(store, kPreviewBoxRecordType, PreviewBoxRecordId(false, false, 0, false), data, size,
                    sizeof(PreviewBoxRecord)))
        return;
      gPreviewBox = PreviewBox{};
      if (LoadPreviewBox()) {
        const DRect& box = gPreviewBox.box;
        const double far = kLargestFrameInches;
        Require(std::fabs(box.x) <= far && std::fabs(box.y) <= far && box.width >= 0 && box.width <= far &&
                box.height >= 0 && box.height <= far);
      }
      break;
    }
    default: {
      if (!PutFixed(store, kDialogPositionsRecordType, kDialogPositionsRecordId, data, size,
                    sizeof gDialogPositions))
        return;
      LoadDialogPositions();
      const UiRect work = CurrentWorkArea();
      for (const DialogPosition& p : gDialogPositions)
        Require((p.x == 10 || (p.x >= work.left && p.x < work.right)) &&
                (p.y == 10 || (p.y >= work.top && p.y < work.bottom)));
      break;
    }
  }
  gAppStore = gDeviceStore = nullptr;
}

void ActivePointsAndGear(const uint8_t* data, size_t size) {
  FuzzStore store("zir_fuzz_gear.prf");
  if (!PutFixed(store, TagFromString("GAcP"), 256, data, size, sizeof gActivePoints)) return;
  const uint8_t* gear = size > sizeof gActivePoints ? data + sizeof gActivePoints : nullptr;
  if (gear && !PutFixed(store, TagFromString("CBGe"), 256, gear, size - sizeof gActivePoints, 2)) return;
  LoadColourBalanceAndDefaults();
  for (uint8_t flag : gActivePoints) Require(IsFlag(flag));
  Require(gColorBalanceGear <= 2);
  gAppStore = gDeviceStore = nullptr;
}

void SmallUiRecord(int which, const uint8_t* data, size_t size) {
  FuzzStore store("zir_fuzz_small_ui.prf");
  switch (which) {
    case 0:
      if (!PutFixed(store, kPaletteInfoType, kPaletteInfoId, data, size, kPaletteInfoSize)) return;
      LoadPaletteInfo();
      Require(IsFlag(gPaletteInfo.densitometerDocked));
      break;
    case 1: {
      if (!PutFixed(store, kTaskRoutePrefsRecordType, kTaskRoutePrefsRecordId, data, size, sizeof(TaskRoutePrefs)))
        return;
      const TaskRoutePrefs prefs = LoadTaskRoutePrefs();
      Require(prefs.currentStep >= 1 && prefs.currentStep <= kTaskRouteStepCount);
      Require(IsFlag(prefs.openAtStart) && IsFlag(prefs.showHints) && CountUsedSteps(prefs) >= 2);
      for (uint8_t used : prefs.used) Require(IsFlag(used));
      break;
    }
    default:
      if (!PutFixed(store, kPreviewOrientationRecordType, kPreviewOrientationRecordId, data, size,
                    kPreviewOrientationRecordSize))
        return;
      LoadPreviewOrientation();
      Require(IsFlag(PreviewMirrorH()) && IsFlag(PreviewMirrorV()) && PreviewQuarterTurns() >= 0 &&
              PreviewQuarterTurns() <= 3);
      break;
  }
  gAppStore = gDeviceStore = nullptr;
}

void OutputRecord(int which, const uint8_t* data, size_t size) {
  FuzzStore store("zir_fuzz_output.prf");
  switch (which) {
    case 0: {
      if (!PutFixed(store, kJpegOptionsType, kJpegOptionsId, data, size, sizeof(JpegOptions))) return;
      JpegOptions options;
      LoadJpegOptions(&options);
      Require(options.quality >= 1 && options.quality <= 100 && IsFlag(options.baseline) &&
              IsFlag(options.optimised) && IsFlag(options.progressive));
      break;
    }
    case 1: {
      if (!PutFixed(store, kDcsOptionsType, kDcsOptionsId, data, size, size > 4 ? size : 4)) return;
      DcsOptions options;
      LoadDcsOptions(&options);
      Require(IsFlag(options.separateFiles));
      break;
    }
    default: {
      if (!PutFixed(store, kBatchBaseNameType, kBatchBaseNameId, data, size, size)) return;
      char name[256];
      LoadBatchBaseName(name, sizeof name);
      Require(std::memchr(name, '\0', sizeof name) != nullptr && !std::strpbrk(name, "\\/:"));
      break;
    }
  }
  gAppStore = gDeviceStore = nullptr;
}

void SelectorRecord(int which, const uint8_t* data, size_t size) {
  FuzzStore store("zir_fuzz_selectors.prf");
  switch (which) {
    case 0: {
      if (!PutFixed(store, kOptionTabRecordType, kOptionTabRecordId, data, size, sizeof(uint16_t))) return;
      const int tab = LoadActiveOptionTab();
      Require(tab >= 0 && tab < kOptionTabCount);
      break;
    }
    case 1:
      if (!PutFixed(store, kCopyChoicesRecordType, kCopyChoicesRecordId, data, size, sizeof(CopyChoicesRecord)))
        return;
      LoadCopyChoices();
      for (uint8_t choice : gCopyChoices) Require(IsFlag(choice));
      break;
    default:
      if (!PutFixed(store, kToolStripRecordType, kSmallStateRecordId, data, size, 1)) return;
      Require(ReadTdemSetting() <= 3);
      break;
  }
  gAppStore = gDeviceStore = nullptr;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const uint8_t* bytes = data + 1;
  const size_t count = size - 1;
  const int pick = data[0] % 18;
  switch (pick) {
    case 0: PreviewParam(bytes, count); break;
    case 1: DroppedFrame(bytes, count); break;
    case 2: GradationPreset(bytes, count); break;
    case 3: case 4: case 5: case 6: case 7: WindowStateRecord(pick - 3, bytes, count); break;
    case 8: ActivePointsAndGear(bytes, count); break;
    case 9: case 10: case 11: SmallUiRecord(pick - 9, bytes, count); break;
    case 12: case 13: case 14: OutputRecord(pick - 12, bytes, count); break;
    default: SelectorRecord(pick - 15, bytes, count); break;
  }
  return 0;
}
