// The histogram dialog's shared parts: its controls, the open dialog's state and
// the painting every part asks for, with what histogram_fields_win32.cpp and
// histogram_markers_win32.cpp do for the dialog.
#pragma once

#include <windows.h>

#include <cstdint>

#include "frames/tool_active_flags.h"
#include "state/data_source_state.h"
#include "tone/histogram_values.h"
#include "tone/tone_engine_state.h"
#include "tone/tone_window_hooks.h"
#include "ui/shell/densitometer_readout.h"
#include "ui/shell/main_dialog_support.h"
#include "ui/shell/preview_services.h"
#include "ui/tone/histogram_graph_win32.h"
#include "ui/tone/histogram_scales_win32.h"

namespace histogram_dialog {

constexpr int kOkButton = 1, kCancelButton = 2, kResetButton = 3;
constexpr int kDisplayButton = 1076, kMasterButton = 1077, kModeButton = 1081;
constexpr int kShiftModeItem = 1115, kMidtoneEdit = 1127;
constexpr int kLeftInputLabel = 1124, kRightInputLabel = 1125;
constexpr int kCastSlider = 1050, kCastEdit = 1049;
// Repeats the numbers of kModeButton, kCastSlider and kCastEdit, so a changed id must be changed
// here too.
constexpr int kCastRow[] = {1081, 1538, 1050, 1049, 1539};
constexpr int kCastSeparator = 1540;
constexpr int kUncorrectedGraph = 10000, kCorrectedGraph = 10001;
constexpr int kUndoCommand = 40001;
constexpr uint32_t kShadowsString = 451, kHighlightsString = 450;
constexpr UINT kNormalShiftBitmap = 228, kLogShiftBitmap = 229;
constexpr uint32_t kCorrectionDelayMs = 2000, kPullAlongDelayMs = 2000, kRestMs = 1000;
constexpr int kMinInputSpan = 20, kMinOutputSpan = 10;
// Marks pendingEdit as empty; it equals none of the control ids above.
constexpr uint16_t kNoEdit = 0x8300;

struct StripDrag {
  int startX = 0;
  int16_t start = 0, partnerStart = 0;   // the values at the press
  int32_t lastOffset = 0;
  double lastMidtone = 0;
  int32_t grab = 0;
};

// One instance serves the whole dialog. The two FrameRecord members are full copies of a frame,
// not references, so later changes to the current frame do not reach them.
struct HistogramDialogState {
  HWND dialog = nullptr;
  FrameRecord cancel = {};
  FrameRecord rendered = {};
  ToneBlock before = {};
  bool dragging = false;
  uint32_t lastMove = 0;
  StripDrag drag;
  int suppress = 0;
  uint16_t pendingEdit = kNoEdit;
  uint32_t correctionDeadline = 0;
  bool requestA = false, requestB = false;
  uint32_t deadlineA = 0, deadlineB = 0;
  bool altDown = false;
  bool sliderGesture = false;
  CastRemovalReference cast = {};
  HBITMAP shiftBitmaps[2] = {};
  HCURSOR stripClassCursor = nullptr;
};

extern HistogramDialogState gState;

// May be null, so the helpers below test it before they use the frame.
inline FrameRecord* Frame() { return gCurrentFrame; }

inline bool Rgb() { return gRgbDisplay != 0; }

// A counter lets raised sections nest: after two raises and one Lower the count is still 1. Each
// Raise needs its own Lower.
inline void Raise() { ++gState.suppress; }

inline void Lower() {
  // Stops at 0. A surplus Lower would otherwise leave -1, and the next Raise would only bring the
  // count back to 0.
  if (gState.suppress > 0) --gState.suppress;
}

// Needs a current frame, a preview image and RGB color mode together. The frame is tested first
// because its color mode is read last.
inline bool CastRowShown() {
  const FrameRecord* frame = Frame();
  return frame && ToneWindow().previewImage(false) && frame->colorMode == kColorModeRgb;
}

// --- painting ---------------------------------------------------------------

inline void PaintGraph(bool corrected) { PaintHistogramGraph(gToneWorkingCopy, corrected, nullptr); }

inline void PaintInputStrip() { PaintInputRangeStrip(gToneWorkingCopy); }

// The output range and the end range are separate strips, painted together from the same working
// copy.
inline void PaintOutputStrips() {
  PaintOutputRangeStrip(gToneWorkingCopy);
  PaintEndRangeStrip(gToneWorkingCopy);
}

inline void PaintStrips() {
  PaintInputStrip();
  PaintOutputStrips();
}

// Repaints the corrected graph in the stacked display mode alone; in other modes the call does
// nothing.
inline void PaintGraphInStackedMode() {
  if (gHistogramDisplayMode == kHistogramStacked) PaintGraph(true);
}

inline void LiveRender() {
  if (gLivePreview) RefreshFramePreview(false);
}

// Copies the whole frame. Without a current frame the previous copy stays as it was.
inline void TakeRenderedCopy() {
  if (Frame()) gState.rendered = *Frame();
}

// The order matters: the tool flags are computed in the frame first, so the copy taken next
// already contains them, and the preview is rendered last from the finished frame. Without a frame
// the first two steps do nothing.
inline void Commit() {
  if (Frame()) ComputeToolActiveFlags(Frame());
  TakeRenderedCopy();
  LiveRender();
}

// Skips the update while the fixed points are not shown.
inline void DensitometerReadoutIfShown() {
  if (gDataSourceState.fixedPointsShown) UpdateDensitometerReadout(gDensitometerPanel);
}

// ---- Fields (histogram_fields_win32.cpp) ----
void ShowCastRemovalValue(HWND dialog);
void ShowHistogramValues(HWND dialog);
void ShowField(HWND dialog, int f);
void ShowInputLabels(HWND dialog);
void ShowShiftMode(HWND dialog);
void ArmHistogramEditCorrection(bool arm, uint16_t id);
void FlushHistogramEditCorrection(HWND dialog);
void PullAlongRanges(HWND dialog);
void OnHistogramEditChanged(HWND dialog, int id);
void SampleCurrentFixedPoint();
void PrepareCastRemoval();
void OnHistogramScroll(HWND dialog, HWND slider, int code);

// ---- Markers (histogram_markers_win32.cpp) ----
bool OnHistogramSetCursor(HWND dialog);
void ExactRenderInsideOutline();
void OnButtonDown(HWND dialog, LPARAM lParam);
void OnMouseMove(HWND dialog, WPARAM keys, LPARAM lParam);
void OnButtonUp();

}  // namespace histogram_dialog
