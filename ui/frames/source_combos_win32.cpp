/*
 * Fills the original and positive/negative combos of a page from the device and state passed in,
 * and keeps nothing between calls. Each fill clears its combo, adds the texts, fits the width and
 * then selects by a 1-based number from one of the two index functions. The film format combo is
 * not filled but taken off the page together with its label.
 */
#include "ui/frames/source_combos_win32.h"

#include "foundation/dialogs/win32/combo_win32.h"
#include "foundation/log/module_string.h"
#include "ui/frames/scan_mode_combo_win32.h"
#include "ui/shell/win32/dialog_placement.h"

namespace {

constexpr int kFilmFormatLabel = 1389;

}  // namespace

int OriginalComboIndex(const OriginalState& state) {
  if (state.positionMode) return state.position + 3;
  return state.transparent ? 2 : 1;
}

int PositiveNegativeComboIndex(bool negative, int filmKind) {
  if (!negative) return 1;
  return filmKind > 0 ? 2 + filmKind : 2;
}

int FillOriginalCombo(HWND page, const OriginalChoices& device, const OriginalState& state) {
  ComboClear(page, kOriginalCombo);
  ComboAddText(page, kOriginalCombo, ModuleString(kReflectiveString).c_str());
  ComboAddText(page, kOriginalCombo, ModuleString(kTransparencyString).c_str());
  // Item data is indexed from 0, selections from 1. A missing kind is greyed rather than left out,
  // because OriginalComboIndex counts on both entries: place 2 is item 5 on every device.
  if (!device.reflective) ComboSetItemData(page, kOriginalCombo, 0, kComboItemGreyed);
  if (!device.transparency) ComboSetItemData(page, kOriginalCombo, 1, kComboItemGreyed);
  if (device.positionUnit) {
    // A unit without places still needs one entry, which position 0 selects as item 3.
    if (device.positionCount == 0) ComboAddText(page, kOriginalCombo, ModuleString(kFeederString).c_str());
    for (int16_t place = 0; place < device.positionCount; ++place)
      ComboAddText(page, kOriginalCombo, ModuleString(device.firstPositionString + place).c_str());
  }
  ComboFitWidth(page, kOriginalCombo);
  const int selected = OriginalComboIndex(state);
  ComboSelect(page, kOriginalCombo, selected);
  return selected;
}

void FillPositiveNegativeCombo(HWND page, bool negative, int filmKind) {
  ComboClear(page, kPositiveNegativeCombo);
  ComboAddText(page, kPositiveNegativeCombo, ModuleString(kPositiveString).c_str());
  ComboAddText(page, kPositiveNegativeCombo, ModuleString(kNegativeString).c_str());
  ComboFitWidth(page, kPositiveNegativeCombo);
  ComboSelect(page, kPositiveNegativeCombo, PositiveNegativeComboIndex(negative, filmKind));
}

void FillFilmFormatCombo(HWND page) {
  for (int id : {int{kFilmFormatCombo}, kFilmFormatLabel}) HideByOffscreen(GetDlgItem(page, id), page, false);
  CloseGapAtItem(page, kFilmFormatCombo);
}
