// The Gradation dialog's typed fields: a point's level or an expert value
// typed into its edit goes into the working copy at once, the free points
// follow, and a value out of range is corrected after a pause.
#include "ui/tone/gradation_dialog_parts_win32.h"

#include <commctrl.h>

#include <cmath>

#include "foundation/dialogs/field_correction.h"
#include "foundation/dialogs/win32/dialog_items_win32.h"
#include "foundation/system.h"
#include "tone/gradation_points.h"
#include "tone/gradation_values.h"
#include "tone/tone_engine_state.h"
#include "tone/tone_working_copy.h"
#include "ui/tone/gradation_dialog_win32.h"
#include "ui/tone/gradation_presets_win32.h"

using namespace gradation_dialog;

namespace {

// A value that could not be used as typed arms the delayed rewrite for this edit, timed from the
// current tick count. A good value clears the edit's entry.
void ArmOrCancelCorrection(int item, bool correct) {
  if (correct)
    ArmCorrection(&gState.common.correction, static_cast<uint16_t>(item), TickCountMs());
  else
    ClearCorrection(&gState.common.correction, static_cast<uint16_t>(item));
}

void OnExpertTyped(HWND dialog, const ExpertField& f) {
  bool invalid = false;
  // Decimals are cut toward zero before the limits apply, so with limits of 0 and 100 a typed 12.7
  // becomes 12 without a correction, while 130 is stored as 100 and arms one.
  const double typed = std::trunc(ReadNumberFromEdit(dialog, f.edit, gToneWorkingCopy.*f.field, &invalid));
  const double limited = typed < f.low ? f.low : typed > f.high ? f.high : typed;
  const int16_t v = static_cast<int16_t>(limited);
  ArmOrCancelCorrection(f.edit, invalid || limited != typed);
  SendDlgItemMessageA(dialog, f.slider, TBM_SETPOS, TRUE, ExpertSliderPosition(f, v));
  // Copied before the field is written, because the store below takes the state before the edit.
  gGradationBefore = gToneWorkingCopy;
  gToneWorkingCopy.*f.field = v;
  WithoutLivePreview([] {
    RecomputeFreeGradationPoints();
    StoreToneWorkingCopy(gGradationBefore);
    PaintGradationGraph(false);
  });
  // The recomputation may have moved free points, so the point values are shown again.
  ShowPointValues(dialog);
  DensitometerReadoutIfShown();
}

void OnPointTyped(HWND dialog, int edit) {
  const int p = GradationPointOfEdit(edit, RgbDisplay());
  if (p < 0) return;
  uint16_t x[kGradationPoints], y[kGradationPoints];
  EvaluateGradationPoints(gToneWorkingCopy, x, y);
  bool invalid = false;
  const double typed = ReadNumberFromEdit(dialog, edit, GradationPointCurrent(y[p], RgbDisplay()), &invalid);
  bool clamped = false;
  const int16_t level = GradationLevelFromTyped(typed, RgbDisplay(), &clamped);
  ArmOrCancelCorrection(edit, invalid || clamped);
  gGradationBefore = gToneWorkingCopy;
  // The typed level lies on the evaluated curve, while gradationY holds the raw value, so the
  // level is inverted at the point's own x. A raw result of 270 is then stored as 256, and -3 as
  // 0.
  int16_t xRaw = 0;
  const int16_t raw = InvertGradationPoint(static_cast<int16_t>(p), level, gToneWorkingCopy.gradationX[p], gToneWorkingCopy, &xRaw);
  // The inverse is not limited; a stored point stays on the 0..256 scale.
  gToneWorkingCopy.gradationY[p] = static_cast<uint16_t>(raw < 0 ? 0 : raw > 256 ? 256 : raw);
  WithoutLivePreview([] {
    RecomputeFreeGradationPoints();
    StoreToneWorkingCopy(gGradationBefore);
    PaintGradationGraph(false);
  });
  DensitometerReadoutIfShown();
}

}  // namespace

namespace gradation_dialog {

void OnGradationEditChanged(HWND dialog, int edit) {
  // Raised as a counter, so nested sections stay balanced. The early return for an edit that
  // belongs to no point still comes back to the decrement.
  ++gState.common.writingEdits;
  if (const ExpertField* f = ExpertFieldOfEdit(edit))
    OnExpertTyped(dialog, *f);
  else
    OnPointTyped(dialog, edit);
  --gState.common.writingEdits;
  SelectMatchingGradationPreset();
}

}  // namespace gradation_dialog
