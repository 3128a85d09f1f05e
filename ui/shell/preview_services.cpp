/*
 * Re-renders the main window's preview after a change to frames, the lattice or the whole image,
 * then paints it in one go. The refresh functions report to a MainPreviewRefresh, which merely
 * notes that something changed, and the caller paints afterwards if so. They share the global
 * lattice mode, which is set just before a refresh and returned to 0 right after it.
 */
#include "ui/shell/preview_services.h"

#include "foundation/global_dib.h"
#include "frames/frame_list.h"
#include "session/preview_store.h"
#include "state/data_source_state.h"
#include "ui/shell/densitometer_sample.h"
#include "ui/shell/fixed_pipette_points.h"
#include "ui/shell/frame_region_refresh.h"
#include "ui/shell/main_dialog_support.h"
#include "ui/shell/preview_paint_platform.h"

namespace {

// The re-rendered areas are not drawn one by one: the control is painted
// once afterwards, as the caller asks.
class MainPreviewRefresh : public PreviewRefreshView {
 public:
  void DrawPreviewArea(const WinRect&) override { changed_ = true; }
  void RepaintPreview() override { changed_ = true; }
  void SampleDensitometerAtCursor() override { TrackCursorForDensitometer(); }
  // The main window has no navigator.
  void RepaintNavigator() override {}
  bool changed() const { return changed_; }

 private:
  bool changed_ = false;
};

void RefreshCurrentFrame(bool throughLattice, uint16_t others) {
  if (!gCurrentFrame) return;
  // The refresh works on a copy, so its input stays the same even if gCurrentFrame is changed
  // during the call.
  const FrameRecord frame = *gCurrentFrame;
  MainPreviewRefresh view;
  gPreviewLatticeMode = throughLattice ? 1 : 0;
  RefreshPreviewAfterFrameChange(frame, false, true, others, view);
  // Reset at once, so that the next refresh does not run in this mode by accident.
  gPreviewLatticeMode = 0;
  if (view.changed()) RepaintMainPreview();
}

}  // namespace

void RefreshFramePreview(bool throughLattice) { RefreshCurrentFrame(throughLattice, 0); }

void RefreshFramesPreview(uint16_t others) { RefreshCurrentFrame(false, others); }

void RestoreFramesPreview() {
  MainPreviewRefresh view;
  // The view's changed flag is not asked here, so painting is left to the caller.
  for (const FrameListNode* node = FrameListHead(); node; node = node->next) RestoreFrameArea(node->frame, view);
}

void RebuildPreviewLattice() {
  // The old lattice goes first, and without a current frame none takes its place.
  FreePreviewLattice();
  if (gCurrentFrame) {
    const FrameRecord frame = *gCurrentFrame;
    MainPreviewRefresh view;
    gPreviewLatticeMode = 99;
    RefreshPreviewAfterFrameChange(frame, false, false, 0, view);
    gPreviewLatticeMode = 0;
    if (view.changed()) RepaintMainPreview();
  }
}

void FreePreviewLattice() {
  FreeGlobalDib(gPreviewLattice);
  // Cleared so that a second call does not free the same handle again.
  gPreviewLattice = nullptr;
}

void RenderPreview(bool redrawFrames) {
  if (!gHighBitPreview || !gPreviewStore || !gPreviewDib || !gPreviewBaseDib) return;
  if (!RenderStoreToDib(gPreviewDib, &gDataSourceState.frameStateArea.scratchFrame)) return;
  // Copied before the current frame is refreshed, so the base gets none of that refresh's changes.
  CopyGlobalDib(gPreviewDib, gPreviewBaseDib);
  if (gCurrentFrame) {
    const FrameRecord frame = *gCurrentFrame;
    MainPreviewRefresh view;
    RefreshPreviewAfterFrameChange(frame, false, true, 2, view);
  }
  // The whole image was rendered anew, so it is painted whatever the view noted; the flag just
  // decides whether the outlines come with it.
  if (redrawFrames)
    RepaintMainPreview();
  else
    PaintMainPreviewImage();
}

void PrepareToolDensitometer() {
  CorrectColourForCurrentFrame(gDensitometer.base, gDensitometer.stored);
  MeasureFixedPipettePoints();
}
