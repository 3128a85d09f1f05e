// The Gradation dialog's shared parts: its controls, the open dialog's state
// and the shown values every part asks for, with what
// gradation_fields_win32.cpp does for the dialog.
#pragma once

#include <windows.h>

#include <cstdint>

#include "records/frame_record.h"
#include "state/data_source_state.h"
#include "tone/gradation_values.h"
#include "tone/tone_engine_state.h"
#include "ui/tone/tool_dialog_frame_win32.h"

namespace gradation_dialog {

constexpr int kOkButton = 1;
constexpr int kCancelButton = 1108;
constexpr int kResetButton = 1109;
constexpr int kPresetCombo = 1030;
constexpr int kDisplayButton = 1076;
constexpr int kAllChannelsButton = 1077;
constexpr int kLastChannelButton = 1080;
constexpr int kShiftModeItem = 1115;
constexpr int kFirstPointEdit = 1041;
constexpr int kLastPointEdit = 1047;
constexpr int kFirstExpertEdit = 1036;
constexpr int kUndoCommand = 40001;
constexpr uint32_t kCaptionString = 302;
constexpr uint32_t kResetString = 400;
constexpr uint32_t kResetAllString = 401;
constexpr UINT kApplyTimerMs = 1000;
constexpr UINT kResetLabelTimerMs = 250;
constexpr uint32_t kGestureSettleMs = 1000;

constexpr int kSymbolItems[4] = {1111, 1460, 1461, 1462};
constexpr uint16_t kSymbolBitmaps[4] = {218, 198, 199, 200};
constexpr uint16_t kShiftNormalBitmap = 228;
constexpr uint16_t kShiftLogBitmap = 229;
// Disabled for line art: the presets, the point edits and the expert values but brightness.
constexpr int kLineArtDisabled[] = {1030, 1041, 1042, 1043, 1044, 1045, 1046, 1047,
                                    1200, 1036, 1050, 1038, 1051, 1039, 1052, 1040};
// Disabled while a guided-workflow step runs: all but the mid-tones.
constexpr int kGuidedStepDisabled[] = {1041, 1042, 1043, 1044, 1045, 1046, 1047,
                                       1200, 1049, 1050, 1052, 1036, 1037, 1038, 1040};

struct GradationDialogState {
  HWND dialog = nullptr;
  FrameRecord cancelCopy;
  FrameRecord appliedCopy;
  ToolDialogCommon common;   // the pending correction, the dialog's own edit writes
  bool gesture = false;
  bool gestureRendered = false;   // the gesture has rendered through the lattice
  uint32_t lastScrollTick = 0;
  int lastRendered[kExpertFieldCount];
  HBITMAP graph = nullptr;
  HBITMAP symbols[4] = {};
  HBITMAP shiftModes[2] = {};   // 228 "N", 229 "L"
  bool resetAllShown = false;
};

extern GradationDialogState gState;

inline bool RgbDisplay() { return gRgbDisplay != 0; }

inline FrameRecord* Frame() { return gCurrentFrame; }

// Runs fn with the live preview off, so that a paint or the free-point recompute does not render the preview.
template <typename Fn>
void WithoutLivePreview(Fn fn) {
  const uint8_t live = gLivePreview;
  gLivePreview = 0;
  fn();
  gLivePreview = live;
}

void ShowPointValues(HWND dialog);
void DensitometerReadoutIfShown();

// ---- Fields (gradation_fields_win32.cpp) ----
void OnGradationEditChanged(HWND dialog, int edit);

}  // namespace gradation_dialog
