#include "ui/tone/histogram_dialog_win32.h"

#include <commctrl.h>

#include <cmath>
#include <cstring>

#include "foundation/dialogs/win32/dialog_items_win32.h"
#include "foundation/global_dib.h"
#include "foundation/system.h"
#include "foundation/win32/gdi_helpers_win32.h"
#include "frames/param_snapshot.h"
#include "frames/tool_active_flags.h"
#include "state/data_source_state.h"
#include "records/defaults_block.h"
#include "tone/auto_adjust.h"
#include "tone/fixed_pipette_window.h"
#include "tone/gradation_points.h"
#include "tone/histogram_graph_layout.h"
#include "tone/histogram_values.h"
#include "tone/tone_engine_state.h"
#include "tone/tone_window_hooks.h"
#include "tone/tone_working_copy.h"
#include "ui/tone/histogram_graph_win32.h"
#include "ui/tone/histogram_scales_win32.h"
#include "ui/tone/tool_dialog_frame_win32.h"
#include "ui/shell/densitometer_readout.h"
#include "ui/shell/main_dialog_support.h"
#include "ui/shell/preview_services.h"
#include "ui/shell/win32/channel_buttons_win32.h"
#include "ui/shell/win32/dialog_placement.h"
#include "ui/shell/win32/dialog_positions_win32.h"
#include "ui/shell/win32/hints_win32.h"
#include "ui/shell/win32/preview_window_win32.h"
#include "ui/shell/win32/window_classes_win32.h"

namespace {

constexpr int kOkButton = 1, kCancelButton = 2, kResetButton = 3;
constexpr int kDisplayButton = 1076, kMasterButton = 1077, kModeButton = 1081;
constexpr int kShiftModeItem = 1115, kMidtoneEdit = 1127;
constexpr int kLeftInputLabel = 1124, kRightInputLabel = 1125;
constexpr int kCastSlider = 1050, kCastEdit = 1049;
constexpr int kCastRow[] = {1081, 1538, 1050, 1049, 1539};
constexpr int kCastSeparator = 1540;
constexpr int kUncorrectedGraph = 10000, kCorrectedGraph = 10001;
constexpr int kUndoCommand = 40001;
constexpr uint32_t kShadowsString = 451, kHighlightsString = 450;
constexpr UINT kNormalShiftBitmap = 228, kLogShiftBitmap = 229;
constexpr uint32_t kCorrectionDelayMs = 2000, kPullAlongDelayMs = 2000, kRestMs = 1000;
constexpr int kMinInputSpan = 20, kMinOutputSpan = 10;
constexpr uint16_t kNoEdit = 0x8300;

struct StripDrag {
  int startX = 0;
  int16_t start = 0, partnerStart = 0;   // the values at the press
  int32_t lastOffset = 0;
  double lastMidtone = 0;
  int32_t grab = 0;
};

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

HistogramDialogState gState;

FrameRecord* Frame() { return gCurrentFrame; }
bool Rgb() { return gRgbDisplay != 0; }

void Raise() { ++gState.suppress; }
void Lower() {
  if (gState.suppress > 0) --gState.suppress;
}

bool CastRowShown() {
  const FrameRecord* frame = Frame();
  return frame && ToneWindow().previewImage(false) && frame->colorMode == kColorModeRgb;
}

// --- painting ---------------------------------------------------------------

void PaintGraph(bool corrected) { PaintHistogramGraph(gToneWorkingCopy, corrected, nullptr); }
void PaintInputStrip() { PaintInputRangeStrip(gToneWorkingCopy); }
void PaintOutputStrips() {
  PaintOutputRangeStrip(gToneWorkingCopy);
  PaintEndRangeStrip(gToneWorkingCopy);
}
void PaintStrips() {
  PaintInputStrip();
  PaintOutputStrips();
}
void PaintGraphInStackedMode() {
  if (gHistogramDisplayMode == kHistogramStacked) PaintGraph(true);
}

void LiveRender() {
  if (gLivePreview) RefreshFramePreview(false);
}

void TakeRenderedCopy() {
  if (Frame()) gState.rendered = *Frame();
}

void Commit() {
  if (Frame()) ComputeToolActiveFlags(Frame());
  TakeRenderedCopy();
  LiveRender();
}

void DensitometerReadoutIfShown() {
  if (gDataSourceState.fixedPointsShown) UpdateDensitometerReadout(gDensitometerPanel);
}

// --- values -------------------------------------------------------------------

// The channel limits still follow the stored percentage of an RGB frame with a preview.
bool CastRemovalMatches() {
  const FrameRecord* frame = Frame();
  return frame && CastRowShown() && CastRemovalFollows(gState.cast, frame->castRemoval, *frame);
}

void ShowCastRemovalValue(HWND dialog) {
  const FrameRecord* frame = Frame();
  const bool follows = CastRemovalMatches();
  EnableWindow(GetDlgItem(dialog, kCastEdit), follows);
  Raise();
  if (follows)
    SetItemIntIfChanged(dialog, kCastEdit, frame->castRemoval, false);
  else
    SetItemTextIfChanged(dialog, kCastEdit, "------");
  Lower();
}

void ShowHistogramValues(HWND dialog) {
  Raise();
  for (int f = 0; f < kHistogramFieldCount; ++f)
    SetItemIntIfChanged(dialog, HistogramFieldEdit(f, Rgb()),
                        HistogramShownValue(*HistogramFieldValue(&gToneWorkingCopy, f), Rgb()), true);
  SetItemIntIfChanged(dialog, kMidtoneEdit, gToneWorkingCopy.midtoneShift, true);
  Lower();
  ShowCastRemovalValue(dialog);
}

void ShowField(HWND dialog, int f) {
  Raise();
  SetItemIntIfChanged(dialog, HistogramFieldEdit(f, Rgb()),
                      HistogramShownValue(*HistogramFieldValue(&gToneWorkingCopy, f), Rgb()), true);
  Lower();
}

void ShowInputLabels(HWND dialog) {
  char shadows[32] = {}, highlights[32] = {};
  LoadStringA(ToolResourceModule(), kShadowsString, shadows, sizeof shadows);
  LoadStringA(ToolResourceModule(), kHighlightsString, highlights, sizeof highlights);
  SetItemTextIfChanged(dialog, kLeftInputLabel, Rgb() ? shadows : highlights);
  SetItemTextIfChanged(dialog, kRightInputLabel, Rgb() ? highlights : shadows);
}

void ShowShiftMode(HWND dialog) {
  HBITMAP image = gState.shiftBitmaps[gToneWorkingCopy.shiftMode ? 1 : 0];
  HBITMAP old = reinterpret_cast<HBITMAP>(SendDlgItemMessageA(dialog, kShiftModeItem, STM_SETIMAGE, IMAGE_BITMAP,
                                                               reinterpret_cast<LPARAM>(image)));
  if (old && old != gState.shiftBitmaps[0] && old != gState.shiftBitmaps[1]) DeleteObject(old);
}

// --- delayed correction and pull-along ---------------------------------------------

void ArmHistogramEditCorrection(bool arm, uint16_t id) {
  if (arm) {
    gState.pendingEdit = id;
    gState.correctionDeadline = TickCountMs() + kCorrectionDelayMs;
  } else if (id == kNoEdit || gState.pendingEdit == id) {
    gState.pendingEdit = kNoEdit;
  }
}

void FlushHistogramEditCorrection(HWND dialog) {
  LiveRender();
  if (gState.pendingEdit != kNoEdit) {
    ShowHistogramValues(dialog);
    SendDlgItemMessageA(dialog, gState.pendingEdit, EM_SETSEL, 0, -1);
    PlayBeep(0);
  }
  gState.pendingEdit = kNoEdit;
}

void PullAlongRanges(HWND dialog) {
  const uint32_t now = TickCountMs();
  for (int which = 0; which < 2; ++which) {
    bool& request = which == 0 ? gState.requestA : gState.requestB;
    uint32_t& deadline = which == 0 ? gState.deadlineA : gState.deadlineB;
    if (request) {
      request = false;
      deadline = now + kPullAlongDelayMs;
      if (!deadline) deadline = 1;
    }
    if (!deadline || static_cast<int32_t>(now - deadline) < 0) continue;
    const ToneBlock before = gToneWorkingCopy;
    ToneBlock& w = gToneWorkingCopy;
    if (which == 0) {
      if (w.endLow > w.outputLow) w.endLow = w.outputLow;
      if (w.endHigh < w.outputHigh) w.endHigh = w.outputHigh;
    } else {
      if (w.outputLow < w.endLow) w.outputLow = w.endLow;
      if (w.outputHigh > w.endHigh) w.outputHigh = w.endHigh;
    }
    for (int f = kOutputLowField; f <= kEndHighField; ++f) ShowField(dialog, f);
    StoreToneWorkingCopy(before);
    PaintOutputStrips();
    deadline = 0;
  }
}

// --- edits --------------------------------------------------------------------------

void OnRangeEdit(HWND dialog, int id, int f) {
  ToneBlock& w = gToneWorkingCopy;
  int16_t* field = HistogramFieldValue(&w, f);
  const double fallback = Rgb() ? *field : (256 - *field) * 0.390625;
  bool invalid = false;
  const int32_t t = static_cast<int32_t>(ReadNumberFromEdit(dialog, id, fallback, &invalid));
  const int32_t c = Rgb() ? t : 100 - t;
  const int32_t clamped = ClampHistogramCandidate(f, c, w, Rgb());
  ArmHistogramEditCorrection(clamped != c || invalid, static_cast<uint16_t>(id));
  gState.before = w;
  *field = HistogramStoredValue(clamped, Rgb());
  if (f == kOutputLowField) gState.requestA = w.endLow > w.outputLow;
  if (f == kOutputHighField) gState.requestA = w.endHigh < w.outputHigh;
  if (f == kEndLowField) gState.requestB = w.outputLow < w.endLow;
  if (f == kEndHighField) gState.requestB = w.outputHigh > w.endHigh;
  StoreToneWorkingCopy(gState.before);
  if (f <= kInputHighField) {
    PaintInputStrip();
    PaintGraphInStackedMode();
  } else {
    PaintOutputStrips();
  }
}

void OnMidtoneEdit(HWND dialog) {
  bool invalid = false;
  const int32_t typed =
      static_cast<int32_t>(ReadNumberFromEdit(dialog, kMidtoneEdit, gToneWorkingCopy.midtoneShift, &invalid));
  const int32_t value = typed < -20 ? -20 : typed > 20 ? 20 : typed;
  ArmHistogramEditCorrection(value != typed || invalid, kMidtoneEdit);
  gState.before = gToneWorkingCopy;
  gToneWorkingCopy.midtoneShift = static_cast<int16_t>(value);
  SpaceGradationPoints();
  StoreToneWorkingCopy(gState.before);
  PaintInputStrip();
  Commit();
  DensitometerReadoutIfShown();
}

void ApplyCastRemovalPercent(HWND dialog) {
  FrameRecord* frame = Frame();
  if (!frame) return;
  ApplyCastRemoval(gState.cast, frame->castRemoval, frame);
  LoadToneWorkingCopy();
  PaintInputStrip();
  Raise();
  ShowField(dialog, kInputLowField);
  ShowField(dialog, kInputHighField);
  Lower();
  PaintGraphInStackedMode();
}

void OnCastEdit(HWND dialog) {
  FrameRecord* frame = Frame();
  if (!frame) return;
  bool invalid = false;
  const int32_t typed = static_cast<int32_t>(ReadNumberFromEdit(dialog, kCastEdit, frame->castRemoval, &invalid));
  const int32_t p = typed < 0 ? 0 : typed > 100 ? 100 : typed;
  frame->castRemoval = static_cast<uint8_t>(p);
  SendDlgItemMessageA(dialog, kCastSlider, TBM_SETPOS, TRUE, p / 2);
  ArmHistogramEditCorrection(p != typed || invalid, kCastEdit);
  ApplyCastRemovalPercent(dialog);
}

void OnHistogramEditChanged(HWND dialog, int id) {
  if (gState.suppress > 0) return;
  Raise();
  const int f = HistogramEditField(id, Rgb());
  if (f >= 0)
    OnRangeEdit(dialog, id, f);
  else if (id == kMidtoneEdit)
    OnMidtoneEdit(dialog);
  else if (id == kCastEdit)
    OnCastEdit(dialog);
  Lower();
}

// The graph's pipette lines show the current fixed point's colour as the
// unprocessed preview has it around the point now; without a set point or a
// preview the colour stays as it was.
void SampleCurrentFixedPoint() {
  const int current = CurrentFixedPoint();
  if (current < 0 || current >= kMarkedPointCount) return;
  const MarkedPoint& point = gMarkedPoints[current];
  const DibHeader* preview = ToneWindow().previewImage(false);
  if (!point.set || !preview) return;
  const ColorRef colour =
      AverageColorAroundPoint(preview, point.px, point.py, GetDefault(ToneDefaults(), kDefaultDensitometerRadius));
  gHistogramPipetteColour = HistogramPipetteColour{true, {RedOf(colour), GreenOf(colour), BlueOf(colour)}};
}

// --- cast removal -------------------------------------------------------------------

void PrepareCastRemoval() {
  FrameRecord* frame = Frame();
  if (!frame) return;
  const FrameRecord saved = *frame;
  if (ToneWindow().previewImage(false)) RunAutoAdjust(false, true);
  int16_t low[3], high[3];
  for (int c = 1; c <= 3; ++c) {
    low[c - 1] = frame->tone[c].inputLow;
    high[c - 1] = frame->tone[c].inputHigh;
  }
  gState.cast = CastRemovalFromLimits(low, high);
  *frame = saved;
}

void OnHistogramScroll(HWND dialog, HWND slider, int code) {
  gState.lastMove = TickCountMs();
  if (!gState.sliderGesture) {
    gState.sliderGesture = true;
    SaveParamSnapshot();
  }
  FrameRecord* frame = Frame();
  if (frame && GetDlgCtrlID(slider) == kCastSlider) {
    frame->castRemoval = static_cast<uint8_t>(SendMessageA(slider, TBM_GETPOS, 0, 0) * 2);
    ApplyCastRemovalPercent(dialog);
    ShowCastRemovalValue(dialog);
    if (gLivePreview) RefreshFramePreview(true);
  }
  if (code == TB_ENDTRACK) gState.sliderGesture = false;
}

// --- buttons --------------------------------------------------------------------------

void RedrawAll(HWND dialog) {
  PaintGreyRamp(dialog);
  ShowInputLabels(dialog);
  PaintGraph(true);
  PaintStrips();
  ShowHistogramValues(dialog);
}

void ToggleHistogramCmyDisplay(HWND dialog) {
  DefaultsBlock& defaults = ToneDefaults();
  const uint8_t rgb = GetDefault(defaults, kDefaultColorModelRgb) ? 0 : 1;
  SetDefault(defaults, kDefaultColorModelRgb, rgb);
  gRgbDisplay = rgb;
  SetDialogButtonBitmaps(dialog, kHistogramDialog);
  RedrawAll(dialog);
  RefreshNegativeToolWindow();
}

void SelectHistogramChannel(HWND dialog, int channel) {
  SelectChannelButton(dialog, channel, kHistogramDialog);
  LoadToneWorkingCopy();
  PaintGraph(true);
  PaintStrips();
  ShowHistogramValues(dialog);
}

void CycleDisplayMode(HWND dialog) {
  if (gToneChannelMask != kToneMaskAllColors) {
    SelectChannelButton(dialog, 0, kHistogramDialog);
    LoadToneWorkingCopy();
  }
  gHistogramDisplayMode = static_cast<uint16_t>((gHistogramDisplayMode + 1) % 3);
  SetColourModelButtonImage(dialog, kModeButton);
  PaintGraph(true);
}

void ToggleHistogramShiftMode(HWND dialog) {
  FrameRecord* frame = Frame();
  if (!frame) return;
  SaveParamSnapshot();
  const uint8_t s = gToneWorkingCopy.shiftMode == 0 ? 1 : 0;
  for (ToneBlock& block : frame->tone) block.shiftMode = s;
  gState.before = gToneWorkingCopy;
  gToneWorkingCopy.shiftMode = s;
  ShowShiftMode(dialog);
  SpaceGradationPoints();
  StoreToneWorkingCopy(gState.before);
  Commit();
  DensitometerReadoutIfShown();
}

// Only the fields Reset stands for are written into the selected blocks, so
// that each channel keeps its own gradation curve.
void ResetHistogram(HWND dialog) {
  FrameRecord* frame = Frame();
  if (!frame) return;
  SaveParamSnapshot();
  gState.before = gToneWorkingCopy;
  ResetHistogramFields(&gToneWorkingCopy);
  for (int k = 0; k < 4; ++k)
    if (gToneChannelMask & (1 << k)) ResetHistogramFields(&frame->tone[k]);
  PaintStrips();
  ShowHistogramValues(dialog);
  PaintGraphInStackedMode();
  Commit();
}

void UndoHistogramChange(HWND dialog) {
  SwapParamSnapshot();
  LoadToneWorkingCopy();
  SetDialogButtonBitmaps(dialog, kHistogramDialog);
  PaintGraph(true);
  PaintStrips();
  ShowHistogramValues(dialog);
  Commit();
  DensitometerReadoutIfShown();
}

void CancelHistogram(HWND dialog) {
  if (Frame()) *Frame() = gState.cancel;
  LoadToneWorkingCopy();
  LiveRender();
  EndDialog(dialog, 0);
}

void OnHistogramCommand(HWND dialog, int id, int code) {
  switch (id) {
    case kOkButton: EndDialog(dialog, 1); return;
    case kCancelButton: CancelHistogram(dialog); return;
    case kResetButton: ResetHistogram(dialog); return;
    case kDisplayButton: ToggleHistogramCmyDisplay(dialog); return;
    case kMasterButton: SelectHistogramChannel(dialog, 0); return;
    case kModeButton: CycleDisplayMode(dialog); return;
    case kShiftModeItem:
      if (code == STN_CLICKED || code == STN_DBLCLK) ToggleHistogramShiftMode(dialog);
      return;
    case kUncorrectedGraph: PaintGraph(false); return;
    case kCorrectedGraph: PaintGraph(true); return;
    case kUndoCommand: UndoHistogramChange(dialog); return;
    default: break;
  }
  if (HistogramEditField(id, true) >= 0 || id == kMidtoneEdit || id == kCastEdit) {
    if (code == EN_SETFOCUS) SaveParamSnapshot();
    if (code == EN_CHANGE) OnHistogramEditChanged(dialog, id);
  }
}

// --- pointer ------------------------------------------------------------------------

int32_t ScalePosition(int v) { return StripScalePosition(v, Rgb()); }

int16_t ClampedMidtone(const ToneBlock& block) {
  return static_cast<int16_t>(block.midtoneShift < -20 ? -20 : block.midtoneShift > 20 ? 20 : block.midtoneShift);
}

struct StripMarker {
  uint16_t hot;
  int strip;
  bool fromBottom;
};
constexpr StripMarker kStripMarkers[] = {
    {kHotInputLow, kInputRangeStrip, false},   {kHotMidtone, kInputRangeStrip, false},
    {kHotInputHigh, kInputRangeStrip, false},  {kHotOutputLow, kOutputRangeStrip, true},
    {kHotOutputHigh, kOutputRangeStrip, true}, {kHotEndLow, kEndRangeStrip, false},
    {kHotEndHigh, kEndRangeStrip, false},
};

int32_t MarkerPosition(uint16_t hot) {
  const ToneBlock& w = gToneWorkingCopy;
  switch (hot) {
    case kHotInputLow: return ScalePosition(w.inputLow);
    case kHotMidtone: return MidtoneMarkerPosition(ClampedMidtone(w), w, Rgb());
    case kHotInputHigh: return ScalePosition(w.inputHigh);
    case kHotOutputLow: return ScalePosition(w.outputLow);
    case kHotOutputHigh: return ScalePosition(w.outputHigh);
    case kHotEndLow: return ScalePosition(w.endLow);
    default: return ScalePosition(w.endHigh);
  }
}

uint16_t StripMarkerAt(HWND dialog, POINT at) {
  RECT graph = {};
  GetWindowRect(GetDlgItem(dialog, kHistogramGraph), &graph);
  for (const StripMarker& marker : kStripMarkers) {
    RECT strip = {};
    GetWindowRect(GetDlgItem(dialog, marker.strip), &strip);
    const int32_t x = graph.left + 1 + ToneValueToGraphX(MarkerPosition(marker.hot));
    const int32_t y = marker.fromBottom ? strip.bottom - 3 : strip.top + 3;
    const WinRect square = StripMarkerHotSquare(x, y);
    if (at.x >= square.left && at.x < square.right && at.y >= square.top && at.y < square.bottom) return marker.hot;
  }
  return kNoHoveredGradationPoint;
}

bool OnHistogramSetCursor(HWND dialog) {
  if (GetActiveWindow() != dialog) return false;
  const WinPoint cursor = CursorScreenPosition();
  const POINT at{cursor.x, cursor.y};
  gHoveredGradationPoint = StripMarkerAt(dialog, at);
  if (gHoveredGradationPoint != kNoHoveredGradationPoint) return SetCursorById(kHistogramDragCursor);
  uint16_t pane = 0, marker = 0;
  if (gHistogramDisplayMode == kHistogramStacked &&
      HitTestHistogramMarkers(dialog, kHistogramGraph, at, &pane, &marker)) {
    gHoveredGradationPoint = marker == 0 ? kHotGraphShadow : marker == 1 ? kHotGraphHighlight : kHotGraphMidtone;
    return SetCursorById(kHistogramDragCursor);
  }
  SetCursor(LoadCursorA(nullptr, IDC_ARROW));
  return true;
}

// The frame's blocks as they stand, rendered through the lattice with the
// working copy stored, and put back: the preview follows a strip drag
// without the frame changing before the release.
void PreviewWorkingCopy(uint16_t hot) {
  FrameRecord* frame = Frame();
  if (!frame) return;
  ToneBlock blocks[4];
  std::memcpy(blocks, frame->tone, sizeof blocks);
  StoreToneWorkingCopy(gState.before);
  if (hot <= kHotInputHigh) PaintGraphInStackedMode();
  RefreshFramePreview(true);
  std::memcpy(frame->tone, blocks, sizeof blocks);
}

int16_t Clamp16(int v, int lo, int hi) { return static_cast<int16_t>(v < lo ? lo : v > hi ? hi : v); }

// Moves the dragged strip marker to the pointer's x (screen).
void DragStripMarker(HWND dialog, int x) {
  ToneBlock& w = gToneWorkingCopy;
  StripDrag& d = gState.drag;
  const uint16_t hot = gHoveredGradationPoint;
  if (hot == kHotMidtone) {
    // Without travel (a range of 20) the marker cannot be placed back: the value stays.
    if (w.inputHigh - w.inputLow == kMinInputSpan) return;
    double m = MidtoneFromMarkerPosition(ScreenXToToneValue(x) - d.grab, w, Rgb());
    m = m < -20 ? -20 : m > 20 ? 20 : m;
    if (m == d.lastMidtone) return;
    w.midtoneShift = static_cast<int16_t>(std::trunc(m));
    Raise();
    SetItemIntIfChanged(dialog, kMidtoneEdit, w.midtoneShift, true);
    Lower();
    PaintInputStrip();
    d.lastMidtone = m;
    PreviewWorkingCopy(hot);
    return;
  }
  const int32_t dx = GraphDxToToneValue(x - d.startX);
  const int32_t offset = Rgb() ? -dx : dx;
  if (offset == d.lastOffset) return;
  d.lastOffset = offset;
  const int v = d.start - offset;
  switch (hot) {
    case kHotInputLow: w.inputLow = Clamp16(std::min(v, w.inputHigh - kMinInputSpan), 0, 256); break;
    case kHotInputHigh: w.inputHigh = Clamp16(std::max(v, w.inputLow + kMinInputSpan), -256, 256); break;
    case kHotOutputHigh: {
      int n = std::max(v, w.outputLow + kMinOutputSpan);
      n = std::max(n, w.endLow + kMinOutputSpan);
      w.outputHigh = static_cast<int16_t>(std::min(n, 256));
      w.endHigh = std::max<int16_t>(d.partnerStart, w.outputHigh);
      break;
    }
    case kHotOutputLow: {
      int n = std::min(v, w.outputHigh - kMinOutputSpan);
      n = std::min(n, w.endHigh - kMinOutputSpan);
      w.outputLow = static_cast<int16_t>(std::max(n, 0));
      w.endLow = std::min<int16_t>(d.partnerStart, w.outputLow);
      break;
    }
    case kHotEndHigh: {
      int n = std::max(v, w.endLow + kMinOutputSpan);
      n = std::max(n, w.outputLow + kMinOutputSpan);
      w.endHigh = static_cast<int16_t>(std::min(n, 256));
      w.outputHigh = std::min<int16_t>(d.partnerStart, w.endHigh);
      break;
    }
    case kHotEndLow: {
      int n = std::min(v, w.endHigh - kMinOutputSpan);
      n = std::min(n, w.outputHigh - kMinOutputSpan);
      w.endLow = static_cast<int16_t>(std::max(n, 0));
      w.outputLow = std::max<int16_t>(d.partnerStart, w.endLow);
      break;
    }
    default: return;
  }
  if (hot <= kHotInputHigh) {
    ShowField(dialog, hot == kHotInputLow ? kInputLowField : kInputHighField);
    PaintInputStrip();
  } else {
    for (int f = kOutputLowField; f <= kEndHighField; ++f) ShowField(dialog, f);
    PaintOutputStrips();
  }
  PreviewWorkingCopy(hot);
}

void ExactRenderInsideOutline() {
  if (!Frame()) return;
  RefreshFramePreview(false);
}

// A marker of the stacked graph follows the pointer while the button is held;
// it writes the channel blocks of its pane directly.
void DragGraphMarker(HWND dialog) {
  FrameRecord* frame = Frame();
  if (!frame) return;
  const WinPoint press = CursorScreenPosition();
  uint16_t pane = 0, marker = 0;
  if (!HitTestHistogramMarkers(dialog, kHistogramGraph, POINT{press.x, press.y}, &pane, &marker)) return;
  const FrameRecord start = *frame;
  const uint16_t mask = gHistogramMarkerLayout.paneMask[pane];
  int lastX = press.x;
  gState.lastMove = TickCountMs();
  while (IsKeyDown(kVirtualKeyLeftButton)) {
    const WinPoint at = CursorScreenPosition();
    if (at.x == lastX) {
      if (TickCountMs() - gState.lastMove > kRestMs) ExactRenderInsideOutline();
      SleepMs(10);
      continue;
    }
    lastX = at.x;
    gState.lastMove = TickCountMs();
    const int dx = Rgb() ? at.x - press.x : press.x - at.x;
    for (int c = 0; c < 4; ++c) {
      if (!(mask & (1 << c))) continue;
      const ToneBlock& s = start.tone[c];
      ToneBlock& b = frame->tone[c];
      if (marker == 2) {
        if (b.inputHigh - b.inputLow == kMinInputSpan) continue;   // no travel: keep the value
        const double m = MidtoneFromMarkerPosition(MidtoneMarkerPosition(ClampedMidtone(s), s, true) + dx, b, true);
        b.midtoneShift = Clamp16(static_cast<int>(std::trunc(m)), -20, 20);
      } else {
        const int v = marker == 0 ? s.inputLow : s.inputHigh;
        const int o = marker == 0 ? s.inputHigh : s.inputLow;
        const int16_t n = v < o ? Clamp16(v + dx, 0, o - kMinInputSpan) : Clamp16(v + dx, o + kMinInputSpan, 256);
        (marker == 0 ? b.inputLow : b.inputHigh) = n;
      }
    }
    LoadToneWorkingCopy();
    PaintGraph(true);
    PaintInputStrip();
    ShowHistogramValues(dialog);
    RefreshFramePreview(true);
  }
}

POINT ScreenPoint(HWND dialog, LPARAM lParam) {
  POINT at{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
  ClientToScreen(dialog, &at);
  return at;
}

void OnButtonDown(HWND dialog, LPARAM lParam) {
  const uint16_t hot = gHoveredGradationPoint;
  if (hot < kHotInputLow || hot > kHotGraphMidtone) return;
  SaveParamSnapshot();
  const POINT at = ScreenPoint(dialog, lParam);
  const ToneBlock& w = gToneWorkingCopy;
  StripDrag& d = gState.drag;
  d = StripDrag{};
  d.startX = at.x;
  gState.before = w;
  switch (hot) {
    case kHotInputLow: d.start = w.inputLow; break;
    case kHotInputHigh: d.start = w.inputHigh; break;
    case kHotMidtone:
      d.lastMidtone = ClampedMidtone(w);
      d.grab = ScreenXToToneValue(at.x) - MidtoneMarkerPosition(ClampedMidtone(w), w, Rgb());
      break;
    case kHotOutputLow: d.start = w.outputLow, d.partnerStart = w.endLow; break;
    case kHotOutputHigh: d.start = w.outputHigh, d.partnerStart = w.endHigh; break;
    case kHotEndLow: d.start = w.endLow, d.partnerStart = w.outputLow; break;
    case kHotEndHigh: d.start = w.endHigh, d.partnerStart = w.outputHigh; break;
    default:
      DragGraphMarker(dialog);
      return;
  }
  SetCapture(dialog);
  Raise();
  gState.dragging = true;
}

void OnMouseMove(HWND dialog, WPARAM keys, LPARAM lParam) {
  const POINT at = ScreenPoint(dialog, lParam);
  if (gState.dragging) {
    if (!(keys & MK_LBUTTON)) return;
    gState.lastMove = TickCountMs();
    DragStripMarker(dialog, at.x);
    return;
  }
  RECT window = {};
  GetWindowRect(dialog, &window);
  if (!PtInRect(&window, at)) TrackCursorForDensitometer();
}

void OnButtonUp() {
  if (!gState.dragging) return;
  if (gHoveredGradationPoint <= kHotInputHigh)
    PaintInputStrip();
  else
    PaintOutputStrips();
  StoreToneWorkingCopy(gState.before);
  Commit();
  gHoveredGradationPoint = kNoHoveredGradationPoint;
  ReleaseCapture();
  Lower();
  gState.dragging = false;
}

// --- timers, paint, life ---------------------------------------------------------------

void OnRenderTimer(HWND dialog) {
  KillTimer(dialog, kHistogramRenderTimer);
  if (gState.pendingEdit != kNoEdit && static_cast<int32_t>(TickCountMs() - gState.correctionDeadline) >= 0)
    FlushHistogramEditCorrection(dialog);
  FrameRecord* frame = Frame();
  if (frame && !gState.dragging && !gState.sliderGesture) {
    if (std::memcmp(frame, &gState.rendered, sizeof *frame) != 0) Commit();
  } else if (frame && TickCountMs() - gState.lastMove > kRestMs && gLivePreview) {
    ToneBlock blocks[4];
    std::memcpy(blocks, frame->tone, sizeof blocks);
    if (gState.dragging) StoreToneWorkingCopy(gState.before);
    ExactRenderInsideOutline();
    std::memcpy(frame->tone, blocks, sizeof blocks);
  }
  SetTimer(dialog, kHistogramRenderTimer, 1000, nullptr);
}

void OnAltTimer(HWND dialog) {
  if (GetActiveWindow() != dialog) return;
  const bool alt = IsKeyDown(VK_MENU);
  if (alt != gState.altDown) {
    SendMessageA(dialog, WM_COMMAND, alt ? kUncorrectedGraph : kCorrectedGraph, 0);
    gState.altDown = alt;
  }
  PullAlongRanges(dialog);
}

void OnHistogramTimer(HWND dialog, UINT_PTR id) {
  if (id == kHistogramHintTimer) {
    KillTimer(dialog, id);
    UpdateHintLine(dialog, kHistogramDialog, nullptr);
    ShowCastRemovalValue(dialog);
    SetTimer(dialog, id, 250, nullptr);
  } else if (id == kHistogramAltTimer) {
    OnAltTimer(dialog);
  } else if (id == kHistogramRenderTimer) {
    OnRenderTimer(dialog);
  }
}

bool Meets(HWND dialog, const RECT& paint, int id) {
  RECT rect = {}, meet = {};
  GetWindowRect(GetDlgItem(dialog, id), &rect);
  MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&rect), 2);
  return IntersectRect(&meet, &paint, &rect) != 0;
}

void OnHistogramPaint(HWND dialog) {
  PAINTSTRUCT paint;
  BeginPaint(dialog, &paint);
  const RECT area = paint.rcPaint;
  EndPaint(dialog, &paint);
  const int controls[] = {kHistogramGreyRamp, kHistogramGraph, kInputRangeStrip, kOutputRangeStrip, kEndRangeStrip};
  for (int id : controls) {
    if (!Meets(dialog, area, id)) continue;
    UpdateWindow(GetDlgItem(dialog, id));
    if (id == kHistogramGreyRamp) PaintGreyRamp(dialog);
    if (id == kHistogramGraph) PaintGraph(true);
    if (id == kInputRangeStrip) PaintInputStrip();
    if (id == kOutputRangeStrip) PaintOutputRangeStrip(gToneWorkingCopy);
    if (id == kEndRangeStrip) PaintEndRangeStrip(gToneWorkingCopy);
    ValidateRect(GetDlgItem(dialog, id), nullptr);
  }
}

RECT ItemRect(HWND dialog, int id) {
  RECT rect = {};
  GetWindowRect(GetDlgItem(dialog, id), &rect);
  MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&rect), 2);
  return rect;
}

void MoveStripTo(HWND dialog, int strip, int top) {
  const RECT rect = ItemRect(dialog, strip);
  if (rect.top == top) return;
  SetWindowPos(GetDlgItem(dialog, strip), nullptr, rect.left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
}

void PlaceStrips(HWND dialog) {
  const RECT graph = ItemRect(dialog, kHistogramGraph);
  const RECT ramp = ItemRect(dialog, kHistogramGreyRamp);
  const RECT output = ItemRect(dialog, kOutputRangeStrip);
  MoveStripTo(dialog, kInputRangeStrip, graph.bottom);
  MoveStripTo(dialog, kOutputRangeStrip, ramp.top - (output.bottom - output.top));
  MoveStripTo(dialog, kEndRangeStrip, ramp.bottom);
}

void OnHistogramInit(HWND dialog) {
  FrameRecord* frame = Frame();
  gState.dialog = dialog;
  gState.dragging = gState.sliderGesture = false;
  gState.suppress = 0;
  gState.requestA = gState.requestB = false;
  gState.deadlineA = gState.deadlineB = 0;
  gState.altDown = false;
  SampleCurrentFixedPoint();
  if (frame) gState.cancel = gState.rendered = *frame;
  RestoreDialogPosition(dialog, kHistogramPositionSlot);
  char title[64] = {};
  LoadStringA(ToolResourceModule(), kHistogramTitleString, title, sizeof title);
  SetWindowTextA(dialog, title);
  LoadToneDisplaySettings();
  LoadToneWorkingCopy();
  if (!CastRowShown()) {
    for (int id : kCastRow) HideByOffscreen(GetDlgItem(dialog, id), dialog, false);
    CloseGapAtItem(dialog, kCastSlider);
    HideByOffscreen(GetDlgItem(dialog, kCastSeparator), dialog, false);
    CloseGapAtItem(dialog, kCastSeparator);
    FitDialogToChildren(dialog, false, false, 10);
  }
  gState.shiftBitmaps[0] = LoadBitmapResource(kNormalShiftBitmap);
  gState.shiftBitmaps[1] = LoadBitmapResource(kLogShiftBitmap);
  ShowShiftMode(dialog);
  if (frame && frame->bitsPerChannel == 1) EnableWindow(GetDlgItem(dialog, kShiftModeItem), FALSE);
  ShowInputLabels(dialog);
  SendDlgItemMessageA(dialog, kCastSlider, TBM_SETRANGE, TRUE, MAKELONG(0, 50));
  SendDlgItemMessageA(dialog, kCastSlider, TBM_SETPOS, TRUE, frame ? frame->castRemoval / 2 : 0);
  PrepareCastRemoval();
  PlaceStrips(dialog);
  CreateHistogramBitmaps(dialog);
  SetDialogButtonBitmaps(dialog, kHistogramDialog);
  ShowHistogramValues(dialog);
  AddDialogTooltips(kHistogramDialog, dialog);
  // The graph draws its markers over the strips' columns: its tip belongs to its rectangle.
  RemoveControlTooltip(dialog, kHistogramGraph);
  AddControlTooltip(kHistogramDialog, dialog, kHistogramGraph);
  ArmHistogramEditCorrection(false, kNoEdit);
  SaveParamSnapshot();
  SetTimer(dialog, kHistogramRenderTimer, 1000, nullptr);
  SetTimer(dialog, kHistogramAltTimer, 250, nullptr);
  SetTimer(dialog, kHistogramHintTimer, 250, nullptr);
  // The dialog decides the pointer over the strips.
  gState.stripClassCursor =
      reinterpret_cast<HCURSOR>(SetClassLongPtrA(GetDlgItem(dialog, kInputRangeStrip), GCLP_HCURSOR, 0));
}

void OnHistogramDestroy(HWND dialog) {
  RemoveDialogTooltips(kHistogramDialog, dialog);
  RemoveControlTooltip(dialog, kHistogramGraph);
  KillTimer(dialog, kHistogramRenderTimer);
  KillTimer(dialog, kHistogramAltTimer);
  KillTimer(dialog, kHistogramHintTimer);
  FlushHistogramEditCorrection(dialog);
  SetClassLongPtrA(GetDlgItem(dialog, kInputRangeStrip), GCLP_HCURSOR,
                   reinterpret_cast<LONG_PTR>(gState.stripClassCursor));
  SendDlgItemMessageA(dialog, kShiftModeItem, STM_SETIMAGE, IMAGE_BITMAP, 0);
  for (HBITMAP& bitmap : gState.shiftBitmaps) {
    if (bitmap) DeleteObject(bitmap);
    bitmap = nullptr;
  }
  DeleteHistogramBitmaps();
  gState.dialog = nullptr;
}

}  // namespace

LRESULT CALLBACK HistogramMsgFilterHook(int code, WPARAM wParam, LPARAM lParam) {
  if (code < 0) return CallNextHookEx(ToolDialogHook(), code, wParam, lParam);
  MSG* message = reinterpret_cast<MSG*>(lParam);
  HWND dialog = gState.dialog;
  if (code != MSGF_DIALOGBOX || !message || !dialog) return 0;
  if (gMainAccelerators[0] && TranslateAcceleratorA(dialog, static_cast<HACCEL>(gMainAccelerators[0]), message))
    return 1;
  if (message->message != WM_LBUTTONDOWN && message->message != WM_LBUTTONDBLCLK) return 0;
  if (GetParent(message->hwnd) != dialog) return 0;
  const int id = GetDlgCtrlID(message->hwnd);
  if (id < kMasterButton || id > kMasterButton + 3) return 0;
  POINT at{static_cast<short>(LOWORD(message->lParam)), static_cast<short>(HIWORD(message->lParam))};
  ClientToScreen(message->hwnd, &at);
  RECT button = {};
  GetWindowRect(message->hwnd, &button);
  if (!PtInRect(&button, at)) return 0;
  // The master button of an RGB frame goes on to the dialog as a click.
  if (id == kMasterButton && Frame() && Frame()->colorMode == kColorModeRgb) return 0;
  SelectHistogramChannel(dialog, id - kMasterButton);
  return 1;
}

INT_PTR CALLBACK HistogramDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      OnHistogramInit(dialog);
      return TRUE;
    case WM_COMMAND:
      OnHistogramCommand(dialog, LOWORD(wParam), HIWORD(wParam));
      return FALSE;
    case WM_TIMER:
      OnHistogramTimer(dialog, wParam);
      return TRUE;
    case WM_HSCROLL:
      OnHistogramScroll(dialog, reinterpret_cast<HWND>(lParam), LOWORD(wParam));
      return TRUE;
    case WM_PAINT:
      OnHistogramPaint(dialog);
      return TRUE;
    case WM_SETCURSOR: {
      const bool set = gState.dragging ? SetCursorById(kHistogramDragCursor) : OnHistogramSetCursor(dialog);
      if (!set) return FALSE;
      SetWindowLongPtrA(dialog, DWLP_MSGRESULT, TRUE);
      return TRUE;
    }
    case WM_LBUTTONDOWN:
      OnButtonDown(dialog, lParam);
      return TRUE;
    case WM_MOUSEMOVE:
      OnMouseMove(dialog, wParam, lParam);
      return TRUE;
    case WM_LBUTTONUP:
      OnButtonUp();
      return TRUE;
    case WM_WINDOWPOSCHANGED:
      StoreWindowPosition(dialog, kHistogramPositionSlot);
      return FALSE;
    case WM_NOTIFY:
      return OnTooltipNeedText(kHistogramDialog, dialog, reinterpret_cast<const NMHDR*>(lParam));
    case WM_DESTROY:
      OnHistogramDestroy(dialog);
      return FALSE;
    default:
      return FALSE;
  }
}

void RunHistogramDialog(HWND owner) {
  if (gToolDialogBusy) return;
  RebuildPreviewLattice();
  LiveRender();
  const uint16_t hovered = gHoveredGradationPoint;
  RunToolDialog(kHistogramDialog, owner, HistogramDialogProc, 0, HistogramMsgFilterHook);
  gHoveredGradationPoint = hovered;
  FreePreviewLattice();
}
