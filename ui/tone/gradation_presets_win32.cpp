/*
 * Fills the preset combo and carries out the item chosen from it. The list holds the presets first
 * and four actions last, and an item's meaning comes only from its place counted from the end.
 * Loading a preset or a curve file changes the current frame and has the dialog show the replaced
 * values. Saving, deleting and importing presets fill the list again, after which the selection
 * returns to the preset that matches the frame.
 */
#include "ui/tone/gradation_presets_win32.h"

#include <string>
#include <vector>

#include "foundation/dialogs/win32/combo_win32.h"
#include "ui/shell/win32/record_cleanup_win32.h"
#include "state/data_source_state.h"
#include "tone/gradation_presets.h"
#include "tone/tone_engine_state.h"
#include "ui/tone/gradation_dialog_win32.h"

namespace {

constexpr int kPresetCombo = 1030;
// Appended in this order after the presets. ActionOf decodes the same order from the end, so both
// must change together.
constexpr uint32_t kActionStrings[] = {kCurvesImportString, kPresetStoreImportString, kGradationDeleteString,
                                       kGradationSaveString};

// What an item does, by its place from the end of the list.
enum class PresetAction { kLoad, kCurvesFile, kStoreImport, kCleanup, kSave };

// Items count from 1. With 9 items, 9 saves, 8 cleans up, 7 imports from a store, 6 reads a curves
// file, and 1 to 5 load presets.
PresetAction ActionOf(int count, int item) {
  if (item == count) return PresetAction::kSave;
  if (item == count - 1) return PresetAction::kCleanup;
  if (item == count - 2) return PresetAction::kStoreImport;
  if (item == count - 3) return PresetAction::kCurvesFile;
  return PresetAction::kLoad;
}

// Every item's text, the actions included, as the combo's own search sees them.
std::vector<std::string> ItemTexts(HWND dialog, int first, int last) {
  // A range whose last item lies before its first gives an empty list, as when there are no
  // presets and count - 4 is 0.
  std::vector<std::string> texts;
  for (int item = first; item <= last; ++item) {
    char text[256] = "";
    ComboItemText(dialog, kPresetCombo, item, text);
    texts.push_back(text);
  }
  return texts;
}

// Filling clears the combo, so the selection has to be found again.
void Refill(HWND dialog) {
  FillGradationPresetCombo(dialog);
  SelectMatchingGradationPreset();
}

}  // namespace

void FillGradationPresetCombo(HWND dialog) {
  ComboClear(dialog, kPresetCombo);
  for (const std::string& name : GradationPresetNames()) ComboAddText(dialog, kPresetCombo, name.c_str());
  for (uint32_t id : kActionStrings) ComboInsertStringId(dialog, kPresetCombo, -1, id);
  ComboFitWidth(dialog, kPresetCombo);
}

void SelectMatchingGradationPreset() {
  HWND dialog = GradationDialogWindow();
  const FrameRecord* frame = gCurrentFrame;
  if (!dialog || !frame) return;
  const int count = ComboCount(dialog, kPresetCombo);
  // The last four items are actions and are left out of the search. The match counts from 0 and
  // the combo from 1, so match 2 selects item 3; without a match the last item is selected.
  const int match = MatchingGradationPreset(*frame, gToneChannelMask, ItemTexts(dialog, 1, count - 4));
  const int wanted = match >= 0 ? match + 1 : count;
  if (ComboSelection(dialog, kPresetCombo) != wanted) ComboSelect(dialog, kPresetCombo, wanted);
}

void OnGradationPresetChosen(HWND dialog) {
  const int count = ComboCount(dialog, kPresetCombo);
  const int item = ComboSelection(dialog, kPresetCombo);
  // Nothing is selected, so there is nothing to carry out.
  if (item < 1) return;
  switch (ActionOf(count, item)) {
    case PresetAction::kSave: SaveGradationPreset(dialog); return;
    case PresetAction::kCleanup:
      // From id 0: every preset may be deleted.
      RunRecordCleanupDialog(dialog, gAppStore, kGradationPresetType, 0, true, nullptr, nullptr);
      Refill(dialog);
      return;
    case PresetAction::kStoreImport: ImportGradationPresets(dialog); return;
    case PresetAction::kCurvesFile: ImportCurvesFile(dialog); return;
    case PresetAction::kLoad: LoadGradationPreset(dialog, item); return;
  }
}

void SaveGradationPreset(HWND dialog) {
  if (gCurrentFrame) SaveGradationPresetRecord(*gCurrentFrame, dialog);
  Refill(dialog);
}

void LoadGradationPreset(HWND dialog, int item) {
  char name[256] = "";
  // The item's text is the key by which the preset record is found.
  ComboItemText(dialog, kPresetCombo, item, name);
  if (gCurrentFrame && LoadGradationPresetRecord(gCurrentFrame, name)) ShowReplacedGradation(dialog);
}

void ImportGradationPresets(HWND dialog) {
  ImportGradationPresetStore(dialog, ItemTexts(dialog, 1, ComboCount(dialog, kPresetCombo)));
  Refill(dialog);
}

void ImportCurvesFile(HWND dialog) {
  if (gCurrentFrame && ImportCurvesFileInto(gCurrentFrame, dialog)) ShowReplacedGradation(dialog);
  // Runs even when no file was imported, so the selection does not stay on the import action.
  SelectMatchingGradationPreset();
}
