// The sharpening dialog's values: its stored presets, the kind's caption and
// layout with the expert rows, the typed values with their delayed correction,
// and the sliders.
#include "ui/sharpen/sharpen_dialog_parts_win32.h"

#include <commctrl.h>

#include <cmath>
#include <cstdio>
#include <cstring>

#include "foundation/dialogs/alerts.h"
#include "foundation/dialogs/field_correction.h"
#include "foundation/dialogs/user_prompts.h"
#include "foundation/dialogs/win32/combo_win32.h"
#include "foundation/dialogs/win32/dialog_items_win32.h"
#include "foundation/log/module_string.h"
#include "foundation/record_store.h"
#include "foundation/system.h"
#include "frames/param_snapshot.h"
#include "frames/scan_type.h"
#include "records/frame_record.h"
#include "sharpen/sharpen_rules.h"
#include "state/data_source_state.h"
#include "ui/sharpen/sharpen_dialog_layout_win32.h"
#include "ui/sharpen/sharpen_dialog_win32.h"
#include "ui/shell/win32/record_cleanup_win32.h"

using namespace sharpen_dialog;

namespace {

// ---- presets ----

int PresetCount() { return gAppStore ? RecordStoreCount(gAppStore, kSharpenPresetType) : 0; }

// Indexes run from 1, as FillPresets counts them. A record whose stored size differs from the
// struct is refused before anything is read, so callers compare or apply only complete presets.
bool ReadPreset(int index, SharpenPresetRecord* preset) {
  uint32_t size = 0;
  return RecordStoreSizeByIndex(gAppStore, kSharpenPresetType, index, &size) && size == sizeof *preset &&
         RecordStoreReadIndexed(gAppStore, kSharpenPresetType, index, preset, sizeof *preset);
}

// Stores the frame's values under a name the user confirms; cancelling the prompt or declining the
// replacement leaves the store as it was.
void SavePreset() {
  if (!gAppStore) return;
  char name[kNameSize] = {};
  std::snprintf(name, sizeof name, "%s", ModuleString(kPresetProposalText).c_str());
  if (!AskName(name, gDialog.dialog, kPresetPromptText)) return;
  int32_t existing = 0;
  if (RecordStoreFind(gAppStore, kSharpenPresetType, name, &existing)) {
    if (ShowAlert(gResModule, kWarningText, kReplaceText, true, gDialog.dialog) != kAnswerYes) return;
    // The old record goes first, so that the new one, added under a fresh id, does not stand
    // beside it with the same name.
    RecordStoreDelete(gAppStore, kSharpenPresetType, existing);
  }
  const SharpenPresetRecord preset = MakeSharpenPreset(Frame(), 1);
  RecordStoreAdd(gAppStore, kSharpenPresetType, RecordStoreUniqueId(gAppStore, kSharpenPresetType), &preset,
                 sizeof preset, name);
}

// These are the same four fields that ExpertValuesAreDefaults compares; a field added to one
// belongs in the other, or hiding the rows would leave a changed value behind.
void ResetExpertValues() {
  FrameRecord& f = Frame();
  f.sharpen944 = gDialog.defaults.sharpen944;
  f.sharpen1488 = gDialog.defaults.sharpen1488;
  f.sharpen1490 = gDialog.defaults.sharpen1490;
  f.sharpen948 = gDialog.defaults.sharpen948;
}

// ---- typed values ----

void ArmOrDisarm(int item, bool correct) {
  if (correct) ArmCorrection(&gDialog.correction, static_cast<uint16_t>(item), TickCountMs());
  else ClearCorrection(&gDialog.correction, static_cast<uint16_t>(item));
}

// Reads a whole number typed into the edit (the current value when it is no
// number), clamps it and tells whether it had to be corrected.
int32_t ReadClamped(int item, int32_t current, int32_t lo, int32_t hi, bool* correct) {
  bool invalid = false;
  const double typed = ReadNumberFromEdit(gDialog.dialog, item, current, &invalid);
  // The cast cuts the fraction, and a cut fraction counts as a correction: 12.7 gives 12 and sets
  // the flag. With limits of 0 and 500, 612 gives 500 and sets it too.
  const int32_t whole = static_cast<int32_t>(typed);
  const int32_t value = Clamp(whole, lo, hi);
  *correct = invalid || value != whole || typed != whole;
  return value;
}

}  // namespace

namespace sharpen_dialog {

// Names, then "Löschen..." and "Speichern..."; the preset of the current
// values (the frame's kind in byte 0) is selected, else "Speichern...".
void FillPresets() {
  HWND d = gDialog.dialog;
  // OnEditChanged ignores notifications while this is above zero. It is a counter, so a nested
  // refresh does not lift the block early; every way out has to lower it again.
  ++gDialog.refreshDepth;
  ComboClear(d, kSharpenPresetCombo);
  const int count = PresetCount();
  const SharpenPresetRecord current = MakeSharpenPreset(Frame(), Kind());
  int match = 0;
  for (int index = 1; index <= count; ++index) {
    char name[kRecordNameSize] = {};
    RecordStoreNameByIndex(gAppStore, kSharpenPresetType, index, name);
    ComboAddText(d, kSharpenPresetCombo, name);
    SharpenPresetRecord preset;
    // The first match wins, and 0 can mean "none" because indexes start at 1. The comparison
    // covers the whole record, so equal values under another kind byte do not match.
    if (!match && ReadPreset(index, &preset) && std::memcmp(&preset, &current, sizeof preset) == 0) match = index;
  }
  ComboAddText(d, kSharpenPresetCombo, ModuleString(kDeleteText).c_str());
  ComboAddText(d, kSharpenPresetCombo, ModuleString(kSaveText).c_str());
  // Presets hold positions 1 to count, then come delete and save: with three presets, delete is 4
  // and save is 5. OnPresetChosen decodes the selection by the same order.
  ComboSelect(d, kSharpenPresetCombo, match ? match : count + 2);
  --gDialog.refreshDepth;
}

bool ExpertValuesAreDefaults() {
  const FrameRecord& f = Frame();
  const FrameRecord& d = gDialog.defaults;
  return f.sharpen944 == d.sharpen944 && f.sharpen1488 == d.sharpen1488 && f.sharpen1490 == d.sharpen1490 &&
         f.sharpen948 == d.sharpen948;
}

// The rows of the expert values are hidden while they hold the defaults.
void SetExpertRowsHidden(bool hidden) {
  // Set before the layout call below, which reads it to place the rows.
  gDialog.expertRowsHidden = hidden;
  SendDlgItemMessageA(gDialog.dialog, kSharpenExpertButton, BM_SETIMAGE, IMAGE_BITMAP,
                      reinterpret_cast<LPARAM>(gDialog.expertBitmaps[hidden ? 0 : 1]));
  ApplyLayoutForKind();
}

void OnPresetChosen() {
  HWND d = gDialog.dialog;
  const int selection = ComboSelection(d, kSharpenPresetCombo);
  // Taken before saving or deleting changes the store, because the selection refers to the list as
  // it was last filled.
  const int count = PresetCount();
  if (selection == count + 2) {
    SavePreset();
  } else if (selection == count + 1) {
    RunRecordCleanupDialog(d, gAppStore, kSharpenPresetType, kFirstUniqueRecordId, false, nullptr, nullptr);
  } else if (selection >= 1) {
    SharpenPresetRecord preset;
    // A preset that cannot be read leaves the frame's values alone; the steps below still run and
    // put the selection back in line with them.
    if (ReadPreset(selection, &preset)) ApplySharpenPreset(preset, &Frame());
  }
  // A preset with expert values of its own opens the rows, and one with the defaults closes them.
  SetExpertRowsHidden(ExpertValuesAreDefaults());
  Refresh();
  // Rebuilt after every choice: the names may have changed, and a cancelled save must not leave
  // its entry selected over a matching preset.
  FillPresets();
  SaveParamSnapshot();
  RenderPictures(true, true);
}

// ---- kind, caption, layout ----

void ApplyLayoutForKind() { LayoutSharpenDialog(gDialog.dialog, Kind(), gDialog.expertRowsHidden); }

void ShowKind() {
  SetWindowTextA(gDialog.dialog, ModuleString(FilterKindString(Kind())).c_str());
  EnableWindow(GetDlgItem(gDialog.dialog, kSharpenReset), ShowsMask(Kind()));
}

// Hiding the rows first puts the defaults back, so no changed expert value keeps working unseen;
// showing them changes no value. The preset list is refilled because the reset can alter which
// preset matches.
void ToggleExpertRows() {
  if (!gDialog.expertRowsHidden) ResetExpertValues();
  SetExpertRowsHidden(!gDialog.expertRowsHidden);
  Refresh();
  FillPresets();
  RenderPictures(true, false);
}

void OnEditChanged(int item) {
  // Texts written while a refresh is under way are not user input, and without a current frame
  // there is nowhere to store a value.
  if (gDialog.refreshDepth > 0 || !gCurrentFrame) return;
  FrameRecord& f = Frame();
  bool correct = false;
  switch (item) {
    case kSharpenAmountEdit:
      // The clamped value takes effect at once, but the edit keeps what was typed;
      // OnCorrectionTimer refreshes it later, so the text is not replaced in the middle of typing.
      f.sharpen942 = static_cast<uint16_t>(ReadClamped(item, f.sharpen942, 0, 500, &correct));
      SetSlider(kSharpenAmountSlider, AmountToSliderPosition(f.sharpen942));
      break;
    case kSharpenThresholdEdit: {
      bool invalid = false;
      const double typed = ReadNumberFromEdit(gDialog.dialog, item, f.sharpen941 * 0.1, &invalid);
      // The field holds tenths. Typing 2.34 gives 23.4, plus 0.5 and cut makes 23, stored as 2.3.
      // This rounding is not flagged as a correction, whereas 12 gives 120, is clamped to 100 and
      // is flagged.
      const int32_t tenths = static_cast<int32_t>(std::trunc(typed * 10 + 0.5));
      const int32_t value = Clamp(tenths, 0, 100);
      correct = invalid || value != tenths;
      f.sharpen941 = static_cast<uint8_t>(value);
      SetSlider(kSharpenThresholdSlider, ThresholdToSliderPosition(value));
      break;
    }
    case kSharpenLimitEdit: {
      const int32_t shown = ReadClamped(item, ShownLimit(), 0, 100, &correct);
      // A negative stores the limit mirrored: 30 in the edit becomes 70 in the frame, while the
      // slider keeps the shown 30.
      f.sharpen944 = static_cast<uint16_t>(Negative() ? 100 - shown : shown);
      SetSlider(kSharpenLimitSlider, shown);
      break;
    }
    case kSharpenLightEdgeEdit:
      f.sharpen1488 = static_cast<uint16_t>(ReadClamped(item, f.sharpen1488, 0, 100, &correct));
      SetSlider(kSharpenLightEdgeSlider, f.sharpen1488);
      break;
    case kSharpenDarkEdgeEdit:
      f.sharpen1490 = static_cast<uint16_t>(ReadClamped(item, f.sharpen1490, 0, 100, &correct));
      SetSlider(kSharpenDarkEdgeSlider, f.sharpen1490);
      break;
    case kSharpenRulingEdit: {
      bool invalid = false;
      // The stored ruling converted to the displayed unit and rounded; it stands in when the text
      // is no number.
      const double shown = std::trunc(f.screenRulingCopy / RulingUnitFactor() + 0.5);
      const double typed = ReadNumberFromEdit(gDialog.dialog, item, shown, &invalid);
      // Back to the stored unit, with the fraction cut. Only a change made by ClampRuling counts
      // as a correction, not the cut.
      const int32_t wanted = static_cast<int32_t>(std::trunc(typed * RulingUnitFactor()));
      const int32_t ruling = ClampRuling(wanted);
      correct = invalid || ruling != wanted;
      f.screenRulingCopy = static_cast<int16_t>(ruling);
      ArmOrDisarm(item, correct);
      SelectRulingEntry();
      ReloadPreviews();
      // Leaves before the shared ending: a new ruling reloads the previews instead of only
      // rendering the pictures, and the preset list is not refilled.
      return;
    }
    default:
      return;
  }
  ArmOrDisarm(item, correct);
  FillPresets();
  RenderPictures(true, false);
}

void OnCorrectionTimer() {
  if (!CorrectionDue(gDialog.correction, TickCountMs())) return;
  // Read before the next line clears it; the focus call still needs the item.
  const int item = gDialog.correction.pendingItem;
  ClearCorrection(&gDialog.correction, kNoPendingItem);
  Refresh();
  // The range 0 to -1 selects the whole text, so the next key replaces the corrected value.
  FocusAndSelect(gDialog.dialog, item, 0, -1);
  PlayBeep(0);
}

// ---- sliders ----

void OnSlider(HWND slider, int code) {
  if (!gCurrentFrame) return;
  FrameRecord& f = Frame();
  const int32_t position = static_cast<int32_t>(SendMessageA(slider, TBM_GETPOS, 0, 0));
  switch (GetDlgCtrlID(slider)) {
    case kSharpenAmountSlider: f.sharpen942 = static_cast<uint16_t>(SliderPositionToAmount(position)); break;
    case kSharpenThresholdSlider: f.sharpen941 = static_cast<uint8_t>(SliderPositionToThreshold(position)); break;
    // The slider runs in shown values, so a negative is mirrored here as in OnEditChanged:
    // position 30 stores 70.
    case kSharpenLimitSlider: f.sharpen944 = static_cast<uint16_t>(Negative() ? 100 - position : position); break;
    case kSharpenLightEdgeSlider: f.sharpen1488 = static_cast<uint16_t>(position); break;
    case kSharpenDarkEdgeSlider: f.sharpen1490 = static_cast<uint16_t>(position); break;
    default: return;
  }
  Refresh();
  RenderPictures(true, false);
  // Refilling reads every preset from the store, so it waits until the slider movement ends; the
  // pictures follow each step.
  if (code == TB_ENDTRACK) FillPresets();
}

}  // namespace sharpen_dialog
