/*
 * Runs the tone adjustment for a job entry on a temporary preview built in the main window's own
 * global state. The globals are copied first, then overwritten while the preview is saved,
 * restored and measured, and finally written back. The adjustment itself reaches the current frame
 * through the tone engine binding, so it outlives the write-back.
 */
#include "ui/main/job_auto_adjust.h"

#include <algorithm>

#include "foundation/file_io.h"
#include "foundation/paths.h"
#include "session/device_layer.h"
#include "session/device_state.h"
#include "session/frame_geometry.h"
#include "session/preview_files.h"
#include "session/preview_store.h"
#include "state/data_source_state.h"
#include "tone/auto_adjust.h"
#include "tone/tone_engine_state.h"
#include "ui/shell/preview_geometry.h"
#include "ui/shell/preview_param.h"

namespace {

// The longer side of the preview the adjustment measures.
constexpr double kAutoPreviewSide = 600.0;

// What the adjustment borrows of the main window's preview state.
struct PreviewState {
  // The initialisers do the saving at the moment of construction. There is no destructor, so
  // PutBack must be called, and a further global needs a line in both places.
  ScanAreaInches scanArea = gScanAreaInches;
  WinRect clientRect = gPreviewClientRect;
  double extentWidth = gPreviewExtentWidth;
  double extentHeight = gPreviewExtentHeight;
  bool zoomed = gPreviewZoomed;
  DRect zoomBox = gZoomBox;
  FrameRecord pass = gDataSourceState.frameStateArea.scratchFrame;

  void PutBack() const {
    gScanAreaInches = scanArea;
    gPreviewClientRect = clientRect;
    gPreviewExtentWidth = extentWidth;
    gPreviewExtentHeight = extentHeight;
    gPreviewZoomed = zoomed;
    gZoomBox = zoomBox;
    gDataSourceState.frameStateArea.scratchFrame = pass;
  }
};

}  // namespace

bool AutoAdjustFileEntry(const char*, const FrameRecord& frame) {
  const PreviewState saved;
  ComputeScanAreaInches();
  const double width = gDeviceLayer.imageWidth, height = gDeviceLayer.imageHeight;
  if (width < 1.0 || height < 1.0) return true;
  // The larger ratio wins, so the longer side becomes 600: an image of 1200 by 900 gives scale 2
  // and a box of 600 by 450.
  const double scale = std::max(width * (1.0 / kAutoPreviewSide), height * (1.0 / kAutoPreviewSide));
  const int32_t boxWidth = static_cast<int32_t>(width / scale + 0.5);
  const int32_t boxHeight = static_cast<int32_t>(height / scale + 0.5);

  // Only position and size come from the entry; the other fields start from the saved scratch
  // frame.
  FrameRecord scratch = saved.pass;
  scratch.originX = frame.originX;
  scratch.originY = frame.originY;
  scratch.width = frame.width;
  scratch.height = frame.height;
  SetupPrescanFrame(&scratch, boxWidth, boxHeight);
  const PreviewParamRecord record = MakePreviewParam(scratch, UiRect{0, 0, boxWidth, boxHeight}, kPreviewMagnification,
                                                     gScanAreaInches.width, gScanAreaInches.height, false);
  // Restoring is tried only after a successful save.
  const bool restored = SavePreviewParam(record) && RestorePreviewParam(true);
  if (restored) {
    BindToneEngine(ToneEngineSources{&gCurrentFrame, &gDefaults, &gLightSourceFlag});
    RunAutoAdjust(true, true);
  }
  // The prescan file now holds the entry's image: no zoom of the main
  // window's image may be cut from it.
  char path[kPathSize];
  if (PreviewFilePath(kPrescanFile, path)) DeleteFileAt(path);
  saved.PutBack();
  return !restored;
}
