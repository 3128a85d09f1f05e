// The histogram dialog's fields: the values shown, the typed edits with their
// delayed correction and the pull-along of the ranges, and the cast removal's
// slider and field.
#include "ui/tone/histogram_dialog_parts_win32.h"

#include <commctrl.h>

#include "foundation/dialogs/win32/dialog_items_win32.h"
#include "foundation/global_dib.h"
#include "foundation/system.h"
#include "frames/param_snapshot.h"
#include "records/defaults_block.h"
#include "state/data_source_state.h"
#include "tone/auto_adjust.h"
#include "tone/fixed_pipette_window.h"
#include "tone/gradation_points.h"
#include "tone/histogram_values.h"
#include "tone/tone_engine_state.h"
#include "tone/tone_window_hooks.h"
#include "tone/tone_working_copy.h"
#include "ui/shell/preview_services.h"
#include "ui/tone/histogram_graph_win32.h"
#include "ui/tone/tool_dialog_frame_win32.h"

using namespace histogram_dialog;

namespace {

// --- values -------------------------------------------------------------------

// The channel limits still follow the stored percentage of an RGB frame with a preview.
bool CastRemovalMatches() {
  // The frame is tested first, so a true result also promises a non-null frame;
  // ShowCastRemovalValue relies on that when it reads castRemoval.
  const FrameRecord* frame = Frame();
  return frame && CastRowShown() && CastRemovalFollows(gState.cast, frame->castRemoval, *frame);
}

// --- edits --------------------------------------------------------------------------

void OnRangeEdit(HWND dialog, int id, int f) {
  ToneBlock& w = gToneWorkingCopy;
  int16_t* field = HistogramFieldValue(&w, f);
  // Outside RGB display the fields are percentages counted from the other end, and 0.390625 is
  // 100/256. A stored 64 gives (256 - 64) * 0.390625 = 75, and 100 - 75 = 25 is the candidate that
  // gets clamped.
  const double fallback = Rgb() ? *field : (256 - *field) * 0.390625;
  bool invalid = false;
  const int32_t t = static_cast<int32_t>(ReadNumberFromEdit(dialog, id, fallback, &invalid));
  const int32_t c = Rgb() ? t : 100 - t;
  const int32_t clamped = ClampHistogramCandidate(f, c, w, Rgb());
  // A clamped or unreadable entry takes effect at once with its permitted value, but the typed
  // text stays until the delay runs out, so that the user can finish typing.
  ArmHistogramEditCorrection(clamped != c || invalid, static_cast<uint16_t>(id));
  // The field pointer leads into the working copy, so the earlier state must be copied before the
  // assignment.
  gState.before = w;
  *field = HistogramStoredValue(clamped, Rgb());
  // Crossing the output and end ranges only asks for a pull-along, which PullAlongRanges carries
  // out later. Each edit sets the request anew, so a value typed back into order before the next
  // timer tick withdraws it.
  if (f == kOutputLowField) gState.requestA = w.endLow > w.outputLow;
  if (f == kOutputHighField) gState.requestA = w.endHigh < w.outputHigh;
  if (f == kEndLowField) gState.requestB = w.outputLow < w.endLow;
  if (f == kEndHighField) gState.requestB = w.outputHigh > w.endHigh;
  StoreToneWorkingCopy(gState.before);
  // The input fields come first in the numbering and show in the input strip and the stacked
  // graph's markers; the later ones concern only the output and end strips.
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
  // The shift stays within -20 to 20. Typing 35 stores 20 and arms the correction, which later
  // puts the 20 into the field.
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
  // The new limits go into the frame and not into the working copy, so the copy is reloaded before
  // the strip and the two input fields are shown from it.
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
  // Setting the position by message sends no WM_HSCROLL back, so an odd percentage survives: 75
  // puts the slider at 37 while castRemoval stays 75.
  SendDlgItemMessageA(dialog, kCastSlider, TBM_SETPOS, TRUE, p / 2);
  ArmHistogramEditCorrection(p != typed || invalid, kCastEdit);
  ApplyCastRemovalPercent(dialog);
}

}  // namespace

namespace histogram_dialog {

// Once the input limits no longer follow the stored percentage, the field is disabled and shows
// dashes instead of a number that would not apply. The hint timer calls this regularly, so edits
// of the limits made in other fields show up here too.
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

// Which edit shows which field, and in what unit, depends on the display, so both are looked up
// with Rgb() each time.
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

// The ends of the input range trade places with the display: shadows are on the left in RGB and on
// the right otherwise.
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
  // STM_SETIMAGE hands back the bitmap the control held before. The dialog's own two are kept for
  // the next switch and freed in OnHistogramDestroy; any other one is freed here.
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
  // The stored, clamped values replace what was typed; the text of the offending field is then
  // selected, so that the next keystroke overwrites it, and a beep tells the user. With nothing
  // pending only the render takes place.
  if (gState.pendingEdit != kNoEdit) {
    ShowHistogramValues(dialog);
    SendDlgItemMessageA(dialog, gState.pendingEdit, EM_SETSEL, 0, -1);
    PlayBeep(0);
  }
  gState.pendingEdit = kNoEdit;
}

// Runs from the Alt timer in two stages: a request becomes a deadline, and once that has passed
// the ranges are brought into order. The first pass lets the end range follow the output range,
// the second the reverse. With outputLow 30 and endLow 50, the first sets endLow to 30 and the
// second sets outputLow to 50.
void PullAlongRanges(HWND dialog) {
  const uint32_t now = TickCountMs();
  for (int which = 0; which < 2; ++which) {
    bool& request = which == 0 ? gState.requestA : gState.requestB;
    uint32_t& deadline = which == 0 ? gState.deadlineA : gState.deadlineB;
    if (request) {
      request = false;
      deadline = now + kPullAlongDelayMs;
      // Zero means that no deadline is set, so a sum that wraps to exactly zero is moved on to 1.
      if (!deadline) deadline = 1;
    }
    if (!deadline || static_cast<int32_t>(now - deadline) < 0) continue;
    const ToneBlock before = gToneWorkingCopy;
    ToneBlock& w = gToneWorkingCopy;
    if (which == 0) {
      // The order is tested again when the delay is over, so values that were put right in the
      // meantime stay as they are.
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

void OnHistogramEditChanged(HWND dialog, int id) {
  // Setting an edit's text from the program also sends EN_CHANGE. Such notifications end here
  // while suppress is above zero, so that shown values are not taken for typed ones.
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
  // The index is checked before it is used on gMarkedPoints, as there may be no current point.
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
  // The automatic adjustment works on the frame itself, so the whole record is saved, the limits
  // it finds are read out, and the record is put back. Without a preview the limits are simply
  // those the frame has now.
  const FrameRecord saved = *frame;
  if (ToneWindow().previewImage(false)) RunAutoAdjust(false, true);
  int16_t low[3], high[3];
  // tone[0] is left out; the limits come from blocks 1 to 3 and are stored from index 0.
  for (int c = 1; c <= 3; ++c) {
    low[c - 1] = frame->tone[c].inputLow;
    high[c - 1] = frame->tone[c].inputHigh;
  }
  gState.cast = CastRemovalFromLimits(low, high);
  *frame = saved;
}

void OnHistogramScroll(HWND dialog, HWND slider, int code) {
  gState.lastMove = TickCountMs();
  // The first scroll message of a gesture takes the snapshot before anything changes, so one undo
  // covers the whole slide. TB_ENDTRACK ends the gesture, and until then the render timer treats
  // the slider like a drag.
  if (!gState.sliderGesture) {
    gState.sliderGesture = true;
    SaveParamSnapshot();
  }
  FrameRecord* frame = Frame();
  if (frame && GetDlgCtrlID(slider) == kCastSlider) {
    // Positions 0 to 50 become 0 to 100 percent, which fits the byte.
    frame->castRemoval = static_cast<uint8_t>(SendMessageA(slider, TBM_GETPOS, 0, 0) * 2);
    ApplyCastRemovalPercent(dialog);
    ShowCastRemovalValue(dialog);
    if (gLivePreview) RefreshFramePreview(true);
  }
  if (code == TB_ENDTRACK) gState.sliderGesture = false;
}

}  // namespace histogram_dialog
