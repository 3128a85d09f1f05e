/*
 * Connects the output layer's job runs to the main window by filling one hook record and
 * installing it. The frame hooks turn a frame's inches into a rectangle on the unprocessed
 * preview; the others forward to existing functions or wrap them in small lambdas.
 */
#include "ui/main/job_hooks_install.h"

#include "frames/frame_panel.h"
#include "output/job_hooks.h"
#include "session/preview_store.h"
#include "state/data_source_state.h"
#include "ui/main/dialog_shell.h"
#include "ui/main/job_auto_adjust.h"
#include "ui/main/job_thumbnail_platform.h"
#include "ui/shell/main_dialog_support.h"
#include "ui/shell/monitor_matching.h"
#include "ui/shell/preview_geometry.h"
#include "ui/main/ui_state_records.h"
#include "ui/shell/units.h"

namespace {

// The frame on the unprocessed preview image, in its stored axes.
WinRect FrameOnPreview(const FrameRecord& f) {
  const Rect16 r = FrameToPreviewRect(f.originX, f.originY, f.width, f.height, false, nullptr);
  // Rect16 and WinRect order their edges differently, so they are passed by name.
  return WinRect{r.left, r.top, r.right, r.bottom};
}

// With an empty preview area this returns false and leaves the caller's rectangle untouched.
bool FramePreviewRect(const FrameRecord& frame, WinRect* rect) {
  if (gPreviewClientRect.right <= gPreviewClientRect.left || gPreviewClientRect.bottom <= gPreviewClientRect.top)
    return false;
  *rect = FrameOnPreview(frame);
  return true;
}

bool RenderFrameThumbnail(const FrameRecord& frame, uint8_t flipX, uint8_t flipY, uint8_t swapAxes, void* bitmap,
                          const WinRect& rect, WinRect* previewBox, WinRect* framePreview) {
  const WinRect source = FrameOnPreview(frame);
  // Both output rectangles are written only after the drawing succeeded, so on false they keep
  // their old contents.
  if (!RenderPreviewThumbnail(source, flipX, flipY, swapAxes, bitmap, rect)) return false;
  *previewBox = gPreviewClientRect;
  *framePreview = source;
  return true;
}

}  // namespace

void InstallUserInterfaceJobHooks() {
  JobWindowHooks hooks;
  hooks.clampOutputResolution = ClampOutputResolution;
  // The lambda reads gDefaults when the hook runs, not when it is installed.
  hooks.setupMonitorMatching = [] { SetupMonitorMatching(gDefaults); };
  hooks.initScanFrame = [] { InitPreviewFrameRecordCb(&gScanFrame); };
  hooks.unitFactor = UnitFactor;
  hooks.framePreviewRect = FramePreviewRect;
  hooks.renderFrameThumbnail = RenderFrameThumbnail;
  hooks.relayoutPreview = RelayoutMainPreview;
  hooks.autoAdjustFile = AutoAdjustFileEntry;
  hooks.resetEditor = [] {
    ResetUiState();
    UpdateFramePanelEnabling();
  };
  hooks.refreshEditor = RefreshMainEditor;
  InstallJobWindowHooks(hooks);
}
