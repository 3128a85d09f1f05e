/*
 * Fills the correction combo and the part popup menus from a preset family and carries out what
 * the user picks there. The generic functions take the family as an argument, and the thin
 * wrappers at the end bind it to the six-colour or the twelve-colour presets. A pick is first
 * decoded into an action, then saved, deleted, imported or applied. Saving, deleting or importing
 * from the combo fills it again. A true result reports a preset applied, so the page must show the
 * new matrix.
 */
#include "ui/color/preset_controls_win32.h"

#include "color/matrix12_presets.h"
#include "color/selective_presets.h"
#include "foundation/dialogs/win32/combo_win32.h"
#include "state/data_source_state.h"
#include "ui/shell/win32/record_cleanup_win32.h"

namespace {

// The combo's names: every item but the three commands at its end.
std::vector<std::string> ListedNames(HWND page) {
  std::vector<std::string> names;
  const int count = ComboCount(page, kCorrectionCombo);
  // Combo positions count from 1 here: with 5 names and 3 commands the count is 8 and the loop
  // reads positions 1 to 5.
  for (int index = 1; index <= count - 3; ++index) {
    char text[256] = "";
    ComboItemText(page, kCorrectionCombo, index, text);
    names.push_back(text);
  }
  return names;
}

// The order matters: SelectMatchingPreset reads the names back out of the combo, so the list must
// be filled first.
void Refill(HWND page, const MatrixPresetFamily& family) {
  FillPresetCombo(page, family);
  SelectMatchingPreset(page, family);
}

}  // namespace

void FillPresetCombo(HWND page, const MatrixPresetFamily& family) {
  ComboClear(page, kCorrectionCombo);
  for (const std::string& name : CorrectionNames(family)) ComboAddText(page, kCorrectionCombo, name.c_str());
  // The three commands go in after the names; ListedNames relies on exactly three of them standing
  // at the end.
  for (uint32_t id : {kPresetImportString, kPresetDeleteString, kPresetSaveString})
    ComboInsertStringId(page, kCorrectionCombo, -1, id);
  ComboFitWidth(page, kCorrectionCombo);
  SendDlgItemMessageA(page, kCorrectionCombo, CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
}

void SelectMatchingPreset(HWND page, const MatrixPresetFamily& family) {
  const int count = ComboCount(page, kCorrectionCombo);
  const int match = MatchingCorrection(family, ListedNames(page));
  // The match is an index from 0 and the combo counts from 1, so match 2 selects position 3.
  // Without a match the last item is selected, which is a command and not a preset.
  const int wanted = match >= 0 ? match + 1 : count;
  if (ComboSelection(page, kCorrectionCombo) != wanted) ComboSelect(page, kCorrectionCombo, wanted);
}

bool OnPresetComboChange(HWND page, const MatrixPresetFamily& family) {
  const int count = ComboCount(page, kCorrectionCombo);
  const int selection = ComboSelection(page, kCorrectionCombo);
  switch (CorrectionComboActionOf(count, selection)) {
    case CorrectionComboAction::kSave:
      SaveCorrection(family, page);
      // The user's pick left a command selected, so even when nothing was stored the refill brings
      // the combo back to the matching preset.
      Refill(page, family);
      return false;
    case CorrectionComboAction::kDelete:
      RunRecordCleanupDialog(page, gAppStore, family.wholeType, 0, false, nullptr, nullptr);
      Refill(page, family);
      return false;
    case CorrectionComboAction::kImport:
      ImportPresets(family, page, ListedNames(page));
      Refill(page, family);
      return false;
    case CorrectionComboAction::kApply: {
      char name[256] = "";
      ComboItemText(page, kCorrectionCombo, selection, name);
      // The preset is looked up by the item's text, not by its position in the list.
      return ApplyCorrection(family, name);
    }
    case CorrectionComboAction::kNone: break;
  }
  return false;
}

bool ShowPartPresetMenu(HWND page, const MatrixPresetFamily& family, int part) {
  PromptRequest request;
  request.kind = PromptKind::kPopupMenu;
  request.owner = page;
  request.menu = PartPresetMenu(family, part);
  const PromptAnswer answer = AskPrompt(request);
  // A result of 0 or less counts as no choice, and the test keeps a negative number from being
  // cast to a command.
  return answer.result > 0 && OnPartPresetCommand(page, family, static_cast<uint32_t>(answer.result));
}

bool OnPartPresetCommand(HWND page, const MatrixPresetFamily& family, uint32_t command) {
  const PartPresetCommand decoded = DecodePartPresetCommand(family, command);
  switch (decoded.action) {
    case PresetCommand::kSave: SavePartPreset(family, decoded.part, page); return false;
    case PresetCommand::kDelete:
      RunRecordCleanupDialog(page, gAppStore, family.partType(decoded.part), kFirstUserPresetId, false, nullptr, nullptr);
      return false;
    case PresetCommand::kApply: return ApplyPartPreset(family, decoded.part, decoded.index);
    case PresetCommand::kNone: break;
  }
  return false;
}

void FillCorrectionCombo(HWND page) { FillPresetCombo(page, kSelectivePresets); }
void SelectMatchingCorrection(HWND page) { SelectMatchingPreset(page, kSelectivePresets); }
bool OnCorrectionComboChange(HWND page) { return OnPresetComboChange(page, kSelectivePresets); }
bool ShowColourPresetMenu(HWND page, uint16_t colour) { return ShowPartPresetMenu(page, kSelectivePresets, colour); }
bool OnColourPresetCommand(HWND page, uint16_t commandId) {
  return OnPartPresetCommand(page, kSelectivePresets, commandId);
}

void FillCorrectionCombo12(HWND page) { FillPresetCombo(page, kColorMatrixPresets); }
void SelectMatchingCorrection12(HWND page) { SelectMatchingPreset(page, kColorMatrixPresets); }
bool OnCorrectionComboChange12(HWND page) { return OnPresetComboChange(page, kColorMatrixPresets); }
bool ShowSectorPresetMenu(HWND page, int sector) { return ShowPartPresetMenu(page, kColorMatrixPresets, sector); }
bool OnSectorPresetCommand(HWND page, uint32_t commandId) {
  return OnPartPresetCommand(page, kColorMatrixPresets, commandId);
}
