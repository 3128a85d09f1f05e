// The histogram dialog's markers moved with the pointer: the strips' markers
// and the stacked graph's, the preview following the drag.
#include "ui/tone/histogram_dialog_parts_win32.h"

#include <cmath>
#include <cstring>

#include "foundation/dialogs/win32/dialog_items_win32.h"
#include "foundation/system.h"
#include "frames/param_snapshot.h"
#include "tone/histogram_graph_layout.h"
#include "tone/histogram_values.h"
#include "tone/tone_engine_state.h"
#include "tone/tone_working_copy.h"
#include "ui/shell/main_dialog_support.h"
#include "ui/shell/preview_services.h"
#include "ui/shell/win32/preview_window_win32.h"
#include "ui/tone/histogram_dialog_win32.h"
#include "ui/tone/histogram_graph_win32.h"
#include "ui/tone/histogram_scales_win32.h"

using namespace histogram_dialog;

namespace {

// --- pointer ------------------------------------------------------------------------

int32_t ScalePosition(int v) { return StripScalePosition(v, Rgb()); }

// Limits the stored shift to -20..20 for placing the midtone marker; the block itself keeps its
// value.
int16_t ClampedMidtone(const ToneBlock& block) {
  return static_cast<int16_t>(block.midtoneShift < -20 ? -20 : block.midtoneShift > 20 ? 20 : block.midtoneShift);
}

// Ties a hot id to the strip control that carries its marker and to the strip edge the marker sits
// on.
struct StripMarker {
  uint16_t hot;
  int strip;
  bool fromBottom;
};

// StripMarkerAt takes the first match, so the order decides between overlapping squares: input low
// wins over midtone, and midtone over input high.
constexpr StripMarker kStripMarkers[] = {
    {kHotInputLow, kInputRangeStrip, false},   {kHotMidtone, kInputRangeStrip, false},
    {kHotInputHigh, kInputRangeStrip, false},  {kHotOutputLow, kOutputRangeStrip, true},
    {kHotOutputHigh, kOutputRangeStrip, true}, {kHotEndLow, kEndRangeStrip, false},
    {kHotEndHigh, kEndRangeStrip, false},
};

// Reads the working copy, so during a drag the hit squares follow the values just set. The default
// branch serves kHotEndHigh and would also take an unlisted id.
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
    // The x is derived from the graph's rectangle, not the strip's, because the markers line up
    // with the graph's columns. Only the y depends on the strip.
    const int32_t x = graph.left + 1 + ToneValueToGraphX(MarkerPosition(marker.hot));
    const int32_t y = marker.fromBottom ? strip.bottom - 3 : strip.top + 3;
    const WinRect square = StripMarkerHotSquare(x, y);
    if (at.x >= square.left && at.x < square.right && at.y >= square.top && at.y < square.bottom) return marker.hot;
  }
  return kNoHoveredGradationPoint;
}

// The frame's blocks as they stand, rendered through the lattice with the
// working copy stored, and put back: the preview follows a strip drag
// without the frame changing before the release.
void PreviewWorkingCopy(uint16_t hot) {
  FrameRecord* frame = Frame();
  if (!frame) return;
  ToneBlock blocks[4];
  // All four blocks are saved because storing the working copy may touch more than one channel.
  std::memcpy(blocks, frame->tone, sizeof blocks);
  StoreToneWorkingCopy(gState.before);
  // The graph takes its marker values from the current frame, so it has to be painted after the
  // store above and before the blocks are put back. Output and end markers do not appear in it.
  if (hot <= kHotInputHigh) PaintGraphInStackedMode();
  RefreshFramePreview(true);
  std::memcpy(frame->tone, blocks, sizeof blocks);
}

// Takes an int so that sums are limited before they are narrowed to 16 bits.
int16_t Clamp16(int v, int lo, int hi) { return static_cast<int16_t>(v < lo ? lo : v > hi ? hi : v); }

// Moves the dragged strip marker to the pointer's x (screen).
void DragStripMarker(HWND dialog, int x) {
  ToneBlock& w = gToneWorkingCopy;
  // Each step is computed from what OnButtonDown recorded in the drag state, not from the previous
  // step, so rounding does not add up over a long drag.
  StripDrag& d = gState.drag;
  const uint16_t hot = gHoveredGradationPoint;
  if (hot == kHotMidtone) {
    // Without travel (a range of 20) the marker cannot be placed back: the value stays.
    if (w.inputHigh - w.inputLow == kMinInputSpan) return;
    // Subtracting the grab offset keeps the marker from jumping to the pointer. Pressed at 130
    // with the marker at 127, grab is 3; with the pointer at 140 the marker goes to 137.
    double m = MidtoneFromMarkerPosition(ScreenXToToneValue(x) - d.grab, w, Rgb());
    m = m < -20 ? -20 : m > 20 ? 20 : m;
    if (m == d.lastMidtone) return;
    // Truncation goes toward zero, so -3.7 is stored as -3, while lastMidtone keeps the fraction
    // for the comparison above.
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
  // The sign follows the display direction. With start 40 and the pointer 10 tone steps to the
  // right, RGB gives offset -10 and v = 50; CMY gives offset 10 and v = 30.
  const int32_t offset = Rgb() ? -dx : dx;
  if (offset == d.lastOffset) return;
  d.lastOffset = offset;
  const int v = d.start - offset;
  switch (hot) {
    // The opposite end stays put and limits the move: with inputHigh at 200 and a minimum span of
    // 20, inputLow stops at 180.
    case kHotInputLow: w.inputLow = Clamp16(std::min(v, w.inputHigh - kMinInputSpan), 0, 256); break;
    case kHotInputHigh: w.inputHigh = Clamp16(std::max(v, w.inputLow + kMinInputSpan), -256, 256); break;
    case kHotOutputHigh: {
      int n = std::max(v, w.outputLow + kMinOutputSpan);
      n = std::max(n, w.endLow + kMinOutputSpan);
      w.outputHigh = static_cast<int16_t>(std::min(n, 256));
      // The end value is pushed along but returns to its place at the press. From outputHigh 200
      // and endHigh 220, dragging to 240 sets both to 240; going back to 210 leaves endHigh at
      // 220.
      w.endHigh = std::max<int16_t>(d.partnerStart, w.outputHigh);
      break;
    }
    case kHotOutputLow: {
      int n = std::min(v, w.outputHigh - kMinOutputSpan);
      n = std::min(n, w.endHigh - kMinOutputSpan);
      w.outputLow = static_cast<int16_t>(std::max(n, 0));
      // Mirror of the high side: endLow is pushed down with outputLow and climbs back no further
      // than its value at the press.
      w.endLow = std::min<int16_t>(d.partnerStart, w.outputLow);
      break;
    }
    case kHotEndHigh: {
      int n = std::max(v, w.endLow + kMinOutputSpan);
      // outputHigh may be pulled down to endHigh below, so endHigh must also keep its distance
      // from outputLow.
      n = std::max(n, w.outputLow + kMinOutputSpan);
      w.endHigh = static_cast<int16_t>(std::min(n, 256));
      w.outputHigh = std::min<int16_t>(d.partnerStart, w.endHigh);
      break;
    }
    case kHotEndLow: {
      int n = std::min(v, w.endHigh - kMinOutputSpan);
      // The same precaution for the low side, since outputLow may be pushed up to endLow.
      n = std::min(n, w.outputHigh - kMinOutputSpan);
      w.endLow = static_cast<int16_t>(std::max(n, 0));
      w.outputLow = std::max<int16_t>(d.partnerStart, w.endLow);
      break;
    }
    default: return;
  }
  // Relies on the numbering of the hot ids: the input markers and the midtone come up to
  // kHotInputHigh, the output and end markers after it.
  if (hot <= kHotInputHigh) {
    ShowField(dialog, hot == kHotInputLow ? kInputLowField : kInputHighField);
    PaintInputStrip();
  } else {
    // All four fields are refreshed because the partner value may have moved too.
    for (int f = kOutputLowField; f <= kEndHighField; ++f) ShowField(dialog, f);
    PaintOutputStrips();
  }
  PreviewWorkingCopy(hot);
}

// A marker of the stacked graph follows the pointer while the button is held;
// it writes the channel blocks of its pane directly.
void DragGraphMarker(HWND dialog) {
  FrameRecord* frame = Frame();
  if (!frame) return;
  const WinPoint press = CursorScreenPosition();
  uint16_t pane = 0, marker = 0;
  if (!HitTestHistogramMarkers(dialog, kHistogramGraph, POINT{press.x, press.y}, &pane, &marker)) return;
  // A copy of the whole frame at the press; every step adds the total pointer travel to these
  // values.
  const FrameRecord start = *frame;
  // Bit c selects channel c, so a mask of 5 moves channels 0 and 2 together.
  const uint16_t mask = gHistogramMarkerLayout.paneMask[pane];
  int lastX = press.x;
  gState.lastMove = TickCountMs();
  while (IsKeyDown(kVirtualKeyLeftButton)) {
    const WinPoint at = CursorScreenPosition();
    // Only horizontal movement counts. While the pointer rests, the loop sleeps instead of
    // spinning, and after kRestMs it asks for the other kind of refresh.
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
        // Both conversions use the RGB direction, since dx already carries the sign of the
        // display.
        const double m = MidtoneFromMarkerPosition(MidtoneMarkerPosition(ClampedMidtone(s), s, true) + dx, b, true);
        b.midtoneShift = Clamp16(static_cast<int>(std::trunc(m)), -20, 20);
      } else {
        const int v = marker == 0 ? s.inputLow : s.inputHigh;
        const int o = marker == 0 ? s.inputHigh : s.inputLow;
        // The side is chosen from the values at the press, so the marker cannot cross its
        // opposite. With v = 40, o = 200 and a minimum span of 20, a dx of 180 gives 220, limited
        // to 180.
        const int16_t n = v < o ? Clamp16(v + dx, 0, o - kMinInputSpan) : Clamp16(v + dx, o + kMinInputSpan, 256);
        (marker == 0 ? b.inputLow : b.inputHigh) = n;
      }
    }
    // The frame's blocks were changed directly, so the working copy is reloaded before the strip
    // and the fields are drawn.
    LoadToneWorkingCopy();
    PaintGraph(true);
    PaintInputStrip();
    ShowHistogramValues(dialog);
    RefreshFramePreview(true);
  }
}

POINT ScreenPoint(HWND dialog, LPARAM lParam) {
  // The signed casts matter under mouse capture: left of or above the client area the coordinates
  // are negative, and 0xFFFB must be read as -5, not 65531.
  POINT at{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
  ClientToScreen(dialog, &at);
  return at;
}

}  // namespace

namespace histogram_dialog {

// Records the marker under the pointer in gHoveredGradationPoint, which OnButtonDown and the drag
// then rely on. Strip markers are tested before the graph's. Returns false, leaving the record
// untouched, while another window is active.
bool OnHistogramSetCursor(HWND dialog) {
  if (GetActiveWindow() != dialog) return false;
  const WinPoint cursor = CursorScreenPosition();
  const POINT at{cursor.x, cursor.y};
  gHoveredGradationPoint = StripMarkerAt(dialog, at);
  if (gHoveredGradationPoint != kNoHoveredGradationPoint) return SetCursorById(kHistogramDragCursor);
  uint16_t pane = 0, marker = 0;
  // The marker layout is written by stacked painting only, so it is not consulted in the other
  // display modes.
  if (gHistogramDisplayMode == kHistogramStacked &&
      HitTestHistogramMarkers(dialog, kHistogramGraph, at, &pane, &marker)) {
    gHoveredGradationPoint = marker == 0 ? kHotGraphShadow : marker == 1 ? kHotGraphHighlight : kHotGraphMidtone;
    return SetCursorById(kHistogramDragCursor);
  }
  SetCursor(LoadCursorA(nullptr, IDC_ARROW));
  return true;
}

// Refreshes with false where the drag steps pass true; DragGraphMarker calls it once the pointer
// has rested.
void ExactRenderInsideOutline() {
  if (!Frame()) return;
  RefreshFramePreview(false);
}

// Starts a drag of the marker last recorded by OnHistogramSetCursor; the snapshot is taken before
// any value changes.
void OnButtonDown(HWND dialog, LPARAM lParam) {
  const uint16_t hot = gHoveredGradationPoint;
  if (hot < kHotInputLow || hot > kHotGraphMidtone) return;
  SaveParamSnapshot();
  const POINT at = ScreenPoint(dialog, lParam);
  const ToneBlock& w = gToneWorkingCopy;
  StripDrag& d = gState.drag;
  d = StripDrag{};
  d.startX = at.x;
  // The working copy at the press, handed to StoreToneWorkingCopy on each preview and again on
  // release.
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
      // Runs until the button is released. It returns without capture and without the dragging
      // flag, so OnButtonUp has nothing to do for graph markers.
      DragGraphMarker(dialog);
      return;
  }
  // Capture keeps the moves coming when the pointer leaves the dialog. Capture and Raise are
  // undone in OnButtonUp.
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
  // Unlike in PreviewWorkingCopy, the stored values now stay in the frame, and Commit follows.
  StoreToneWorkingCopy(gState.before);
  Commit();
  gHoveredGradationPoint = kNoHoveredGradationPoint;
  ReleaseCapture();
  Lower();
  gState.dragging = false;
}

}  // namespace histogram_dialog
