// The frame parameter panel of the main window.
#pragma once

#include <cstdint>

#include "foundation/hook_record.h"
#include "frames/frame_tracking.h"

// Enables and selects the panel's controls for the current frame.
bool UpdateFramePanelEnabling();
// Rewrites every field of the panel from the current frame.
void RefreshFramePanel();
// After every change of the current frame (selection, load, undo, drop):
// enabling, fields, and the combos that show which record equals the frame.
void ReloadFramePanel();

// The groups of fields that the frame page writes from the current frame.
enum class PanelFields { kScales, kQFactor, kOutputSize, kOriginalSize, kDataSize, kResolution, kFrameName, kUnits };

// The panel's pages register what shows the frame; without pages these do nothing.
struct FramePanelView {
  void (*show)(PanelFields fields) = nullptr;
  void (*updateEnabling)() = nullptr;
  void (*reloadCombos)() = nullptr;
};
void SetFramePanelView(const FramePanelView& view);
HookRecordView FramePanelViewHookRecord();
// The main window library's share of the enabling (the general page's source
// combos, the main dialog's tool strip and the orientation buttons): installed
// at module attach; it leaves alone the windows that are not open.
struct MainWindowEnabling {
  void (*update)() = nullptr;
};
void InstallMainWindowEnabling(const MainWindowEnabling& hook);
HookRecordView MainWindowEnablingHookRecord();

// Writes into several fields are bracketed so that the change notifications
// they cause are not taken for the user's edits: false suspends, true resumes
// (never below 0).
void SuspendFieldUpdates(bool resume);
bool FieldUpdatesAllowed();
// Set while a popup menu is tracked.
void SetPopupMenuActive(bool active);
bool IsPopupMenuActive();

// The tone tools' channel selection follows the current frame (the three
// colour channels of an RGB frame, else the master) and their working copy
// is loaded from it.
void ReloadToneToolsForCurrentFrame();

// The width and height locks beside the output-size fields and the
// proportional link, as the panel's lock images set them.
extern SizeLocks gFrameSizeLocks;

// The panel's fields of the current frame, one group each: scales, quality
// factor, output size, original size, data size, resolution and screen ruling
// (with the resolution trackbar), frame name, and the unit labels with the
// link and lock images.
void ShowScaleFields();
void ShowQFactor();
void ShowOutputSize();
void ShowOriginalSize();
void ShowDataSize();
void ShowResolutionFields();
void ShowFrameName();
void ShowFrameUnits();
