/*
 * Turns a control of a dialog into the string, colour and separation flag of its hint. A held
 * guided sequence answers at once, without reading a table. Otherwise the lookup fetches the
 * dialog's rows and may swap the control's id for a variant code, and the row search then runs
 * with that new id, so the swap has to come first. Nothing is remembered between calls; the state
 * arrives in the conditions.
 */
#include "ui/shell/control_hints.h"

namespace {

constexpr int kMainDialog = 110, kPalette = 367, kSharpenDialog = 1564, kOverview = 1567, kDensitometer = 1548;
constexpr int32_t kOptionButton = 1019, kZoomButton = 1060, kFocusButton = 1198;
constexpr int32_t kSharpenCompareControl = 1206, kOverviewAddButton = 1;

// The variant code the dialog's state chooses for the control, or the control itself.
int32_t ChooseVariant(int dialogId, const HintConditions& c, int32_t control) {
  switch (dialogId) {
    case kMainDialog:
      // The order of the tests is their priority: the focus button keeps variant B even while a
      // palette tool is active, whereas an active tool replaces the id of the other controls,
      // whichever they are.
      if (control == kFocusButton && c.focusNoneOrAutoOnly) return kHintVariantB;
      if (c.activePaletteTool == kHintToolFocusLine) return kHintVariantC;
      if (c.activePaletteTool == kHintToolWhiteLine) return kHintVariantD;
      return control;
    case kPalette:
      // The same tools give other codes here than in the main dialog (tool 10 gives D, not C), so
      // a code has a meaning only within its own dialog's table. Either tool also outranks Alt and
      // the zoom state.
      if (c.activePaletteTool == kHintToolFocusLine) return kHintVariantD;
      if (c.activePaletteTool == kHintToolWhiteLine) return kHintVariantE;
      if (control == kOptionButton && c.altHeld) return kHintVariantF;
      if (control == kZoomButton && c.zoomHintState == 1) return kHintZoomScaledUp;
      if (control == kZoomButton && c.zoomHintState == 2) return kHintZoomScaledDown;
      return control;
    case kSharpenDialog:
      if (control == kSharpenCompareControl && c.sharpenShiftCompare) return kHintVariantB;
      if (c.negative && control == 1203) return kHintVariantF;
      if (c.negative && control == 1038) return kHintVariantE;
      if (c.negative && control == 1511) return kHintVariantC;
      return control;
    case kOverview:
      return control == kOverviewAddButton && c.overviewAddMode ? kHintVariantF : control;
    default:
      return control;
  }
}

}  // namespace

bool LookupControlHint(int dialogId, const HintConditions& conditions, const HintRow** table, int* count,
                       int32_t* control, bool* separation) {
  // The outputs are written even when the dialog has no table; a caller must go by the return
  // value, not by them.
  const HintTable found = HintTableOf(dialogId);
  *table = found.rows;
  *count = found.count;
  *separation = dialogId == kDensitometer && (conditions.outputCmsMode == 2 || conditions.outputCmsMode == 5);
  *control = ChooseVariant(dialogId, conditions, *control);
  return found.count > 0;
}

const HintRow* FindHintRow(const HintRow* table, int count, int32_t control, HintControlVisible visible,
                           const void* context) {
  for (int i = 0; i < count; ++i) {
    if (table[i].control != control) continue;
    // A hidden control does not end the search, so a later row with the same id can still match.
    // The callback is not asked about variant codes.
    if (IsHintVariant(control) || visible(control, context)) return &table[i];
  }
  return nullptr;
}

HintChoice ChooseControlHint(int dialogId, const HintConditions& conditions, int32_t control,
                             HintControlVisible visible, const void* context) {
  HintChoice choice = {0, kHintColourBlack, false};
  if (conditions.guidedSequenceHeld) {
    choice.text = kGuidedHoldHintString;
    choice.colour = kHintColourRed;
    return choice;
  }
  const HintRow* table = nullptr;
  int count = 0;
  bool separation = false;
  if (LookupControlHint(dialogId, conditions, &table, &count, &control, &separation)) {
    if (const HintRow* row = FindHintRow(table, count, control, visible, context)) {
      choice.text = row->text;
      choice.colour = row->colour;
    }
  }
  // Text is 0 both when no row matched and when the matching row itself holds string 0; either way
  // the separation hint may take over.
  choice.separation = separation && choice.text == 0;
  return choice;
}
