#include "frames/frame_panel.h"

#include "state/data_source_state.h"
#include "tone/tone_engine_state.h"
#include "tone/tone_working_copy.h"

namespace {

FramePanelView gView;
MainWindowEnabling gMainWindowEnabling;
int16_t gSuspendedUpdates = 0;
bool gPopupMenuActive = false;

}  // namespace

void SetFramePanelView(const FramePanelView& view) { gView = view; }

HookRecordView FramePanelViewHookRecord() { return ViewHookRecord("FramePanelView", gView); }
void InstallMainWindowEnabling(const MainWindowEnabling& hook) { gMainWindowEnabling = hook; }
HookRecordView MainWindowEnablingHookRecord() { return ViewHookRecord("MainWindowEnabling", gMainWindowEnabling); }

bool UpdateFramePanelEnabling() {
  if (gMainWindowEnabling.update) gMainWindowEnabling.update();
  if (gView.updateEnabling) gView.updateEnabling();
  return true;
}

void RefreshFramePanel() {
  ShowScaleFields();
  ShowQFactor();
  ShowOutputSize();
  ShowOriginalSize();
  ShowDataSize();
  ShowResolutionFields();
  ShowFrameName();
  ShowFrameUnits();
}

void ReloadFramePanel() {
  UpdateFramePanelEnabling();
  RefreshFramePanel();
  if (gView.reloadCombos) gView.reloadCombos();
}

void SuspendFieldUpdates(bool resume) {
  if (!resume) {
    ++gSuspendedUpdates;
  } else if (gSuspendedUpdates > 0) {
    --gSuspendedUpdates;
  }
}

bool FieldUpdatesAllowed() { return gSuspendedUpdates == 0; }
void SetPopupMenuActive(bool active) { gPopupMenuActive = active; }
bool IsPopupMenuActive() { return gPopupMenuActive; }

void ReloadToneToolsForCurrentFrame() {
  gToneChannelMask = gCurrentFrame && gCurrentFrame->colorMode == kColorModeRgb ? kToneMaskAllColors : kToneMaskMaster;
  LoadToneWorkingCopy();
}

SizeLocks gFrameSizeLocks = {};

namespace {

void Show(PanelFields fields) {
  if (gView.show) gView.show(fields);
}

}  // namespace

void ShowScaleFields() { Show(PanelFields::kScales); }
void ShowQFactor() { Show(PanelFields::kQFactor); }
void ShowOutputSize() { Show(PanelFields::kOutputSize); }
void ShowOriginalSize() { Show(PanelFields::kOriginalSize); }
void ShowDataSize() { Show(PanelFields::kDataSize); }
void ShowResolutionFields() { Show(PanelFields::kResolution); }
void ShowFrameName() { Show(PanelFields::kFrameName); }
void ShowFrameUnits() { Show(PanelFields::kUnits); }
