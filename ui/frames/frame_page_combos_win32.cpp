// The frame page's combos: the scan types, filter kinds, settings records and
// subjects they offer, and what a choice in each does to the current frame.
#include "ui/frames/frame_page_win32.h"

#include "ui/frames/frame_page_parts_win32.h"

#include <algorithm>
#include <string>
#include <vector>

#include "foundation/dialogs/win32/combo_win32.h"
#include "foundation/log/module_string.h"
#include "foundation/record_store.h"
#include "frames/frame_panel.h"
#include "frames/image_type_fit.h"
#include "frames/param_snapshot.h"
#include "frames/scan_type.h"
#include "frames/settings_records.h"
#include "frames/task_route_palette.h"
#include "session/frame_geometry.h"
#include "session/light_source_option.h"
#include "sharpen/band_filters.h"
#include "state/data_source_state.h"
#include "tone/auto_adjust.h"
#include "tone/subjects.h"
#include "ui/frames/frame_panel_layout_win32.h"
#include "ui/shell/combo_item_data.h"
#include "ui/shell/main_dialog_support.h"
#include "ui/shell/win32/record_cleanup_win32.h"
#include "ui/shell/win32/sharpen_request_win32.h"
#include "ui/tone/auto_adjust_dialogs_win32.h"

using namespace frame_page;

namespace {

// Store indices run from 1 to the count. The names keep the store's order, and
// FillSettingsComboOfPanel relies on it: the combo is filled from the same list that it searches
// for a match.
std::vector<std::string> SettingsNames() {
  std::vector<std::string> names;
  const int count = RecordStoreCount(gAppStore, kSettingsRecordType);
  for (int index = 1; index <= count; ++index) {
    char name[kRecordNameSize];
    if (RecordStoreNameByIndex(gAppStore, kSettingsRecordType, index, name)) names.push_back(name);
  }
  return names;
}

}  // namespace

namespace frame_page {

void OnScanTypeChange(HWND page) {
  if (!gCurrentFrame) return;
  // A greyed depth the image does not have gives way to the frame's own.
  const int selection = ComboSelection(page, kScanTypeCombo);
  // Selections count from 1 and item data from 0, hence the minus one. A selection below 1 means
  // that nothing is selected.
  if (selection < 1 || (ComboItemData(page, kScanTypeCombo, selection - 1) & kComboItemGreyed)) {
    ComboSelect(page, kScanTypeCombo, BitDepthComboIndex(*gCurrentFrame));
    return;
  }
  ApplyScanTypeChoice(gCurrentFrame, ComboSelection(page, kScanTypeCombo), gScanFrame.qualityFactor,
                      CurrentPanelLimits());
  // The enabling comes after the choice is applied, since the filter combo depends on the frame's
  // bit depth.
  UpdatePageEnabling();
  RefreshPage();
}

// The automatic adjustment that a subject's choice runs belongs to the tone
// tools; the page keeps the frame's subject.
// A subject runs the automatic adjustment for it at once; "Benutzerdefiniert..."
// asks for the subject in dialog 1554 first. Ctrl+Z takes the adjustment back.
void OnImageTypeChange(HWND page) {
  const int selection = ComboSelection(page, kImageTypeCombo);
  if (!gCurrentFrame || selection < 1) return;
  // Item 1 stands for subject 0, so the stored type is the selection minus one.
  int16_t subject = static_cast<int16_t>(selection - 1);
  if (subject == kUserDefinedSubject) subject = RunAutoAdjustDialog();
  if (subject < 0) return;
  // Taken after the dialog, so that a negative answer leaves no snapshot, and before the type is
  // written, so that the snapshot still holds the old one.
  SaveParamSnapshot();
  gCurrentFrame->imageType = static_cast<uint8_t>(subject);
  RunAutoAdjust(false, false);
  // The selection is set from the frame because the dialog may have answered with another subject
  // than the item chosen; a stored 3 selects item 4.
  ComboSelect(page, kImageTypeCombo, gCurrentFrame->imageType + 1);
  RefreshPage();
}

// The descreening kinds open the sharpening dialog through the main window,
// which lies above the dialog's library.
void OnFilterChange(HWND page) {
  if (!gCurrentFrame) return;
  gCurrentFrame->filterMode = static_cast<uint8_t>(FilterKindAtIndex(gFilterKinds, ComboSelection(page, kFilterCombo)));
  PrepareAutoSharpen(gCurrentFrame);
  RefreshPage();
  const uint8_t kind = gCurrentFrame->filterMode;
  // The message is posted, not sent, so this handler finishes before the sharpening dialog opens.
  if ((kind == 2 || kind == 3) && gMainDialog) PostMessageA(static_cast<HWND>(gMainDialog), kOpenSharpenDialogMessage, kind, 0);
  // The guided palette's sharpening step ends with the choice.
  if (gTaskRoutePalette && gTaskRoutePalette->IsSequenceRunning()) gTaskRoutePalette->PauseSequence();
}

void OnSettingsComboChange(HWND page) {
  const int selection = ComboSelection(page, kSettingsCombo);
  // The commands sit behind the records, so the meaning of a selection depends on the item count:
  // with three records the combo holds five items, and 4 and 5 are the commands.
  switch (SettingsComboActionOf(ComboCount(page, kSettingsCombo), selection)) {
    case SettingsComboAction::kSave: SaveSettingsRecord(); break;
    case SettingsComboAction::kCleanUp:
      RunRecordCleanupDialog(page, gAppStore, kSettingsRecordType, kFirstUniqueRecordId, false, nullptr, nullptr);
      break;
    case SettingsComboAction::kLoad: {
      char name[256];
      ComboItemText(page, kSettingsCombo, selection, name);
      LoadSelectedSettingsRecord(name);
      break;
    }
    case SettingsComboAction::kNone: return;
  }
  // The list is rebuilt after an action because records may have come or gone, and the selection
  // moves from the command to the record that matches the frame.
  FillSettingsComboWithCommands(page);
}

}  // namespace frame_page

void ChooseFilterKind(HWND page, uint32_t kind) {
  ComboSelect(page, kFilterCombo, FilterComboIndex(gFilterKinds, kind));
  // A selection set by the program raises no CBN_SELCHANGE, so the notification is sent by hand
  // and reaches OnFilterChange through FramePageProc. While gUiBusyState is set the page drops it,
  // and only the combo has changed.
  SendMessageA(page, WM_COMMAND, MAKEWPARAM(kFilterCombo, CBN_SELCHANGE),
               reinterpret_cast<LPARAM>(GetDlgItem(page, kFilterCombo)));
}

void FillScanTypeCombo(HWND page) {
  ComboClear(page, kScanTypeCombo);
  const bool highBit = gDataSourceState.deviceHas16Bits;
  // The bit count is written over the text's leading spaces.
  auto counted = [](uint32_t stringId, int bits, const char* reduced) {
    std::string text = ModuleString(stringId);
    const std::string digits = std::to_string(bits);
    // The digits overwrite the text instead of pushing it right: 24 replaces the first two
    // characters, 1 only the first.
    text.replace(0, std::min(digits.size(), text.size()), digits);
    return text + reduced;
  };
  ComboAddText(page, kScanTypeCombo, counted(kScanTypeColorString, highBit ? 48 : 24, highBit ? "->24" : "").c_str());
  ComboAddText(page, kScanTypeCombo, counted(kScanTypeGreyString, highBit ? 16 : 8, highBit ? "->8" : "").c_str());
  ComboAddText(page, kScanTypeCombo, counted(kScanTypeLineArtString, 1, "").c_str());
  for (uint32_t id : {kScanTypeColor48String, kScanTypeGrey16String, kScanTypeZirColorString, kScanTypeZirGreyString}) {
    // The count before the item is added is the zero-based position the new item gets.
    const int position = ComboCount(page, kScanTypeCombo);
    ComboAddText(page, kScanTypeCombo, ModuleString(id).c_str());
    // The device has no such depth.
    if (!highBit) ComboSetItemData(page, kScanTypeCombo, position, kComboItemGreyed);
  }
  ComboFitWidth(page, kScanTypeCombo);
  ComboSelect(page, kScanTypeCombo, gCurrentFrame ? BitDepthComboIndex(*gCurrentFrame) : 1);
}

// The combo and gFilterKinds are filled together in the same order, since OnFilterChange and
// UpdatePageEnabling translate between position and kind through that table. Item 1 is only a
// start value; during WM_INITDIALOG, UpdatePageEnabling then selects the frame's own kind.
void FillFilterCombo(HWND page) {
  // An image file offers no automatic sharpening.
  gFilterKinds = BuildFilterKindTable(false, 0, 0);
  ComboClear(page, kFilterCombo);
  for (uint32_t kind : gFilterKinds) ComboAddText(page, kFilterCombo, ModuleString(FilterKindString(kind)).c_str());
  ComboFitWidth(page, kFilterCombo);
  ComboSelect(page, kFilterCombo, 1);
}

void FillSettingsComboWithCommands(HWND page) {
  ComboClear(page, kSettingsCombo);
  for (const std::string& name : SettingsNames()) ComboAddText(page, kSettingsCombo, name.c_str());
  ComboAddText(page, kSettingsCombo, ModuleString(kSettingsDeleteString).c_str());
  ComboAddText(page, kSettingsCombo, ModuleString(kSettingsSaveString).c_str());
  ComboFitWidth(page, kSettingsCombo);
  // The last item stays selected when there is no current frame, as the next call then returns at
  // once.
  ComboSelect(page, kSettingsCombo, ComboCount(page, kSettingsCombo));
  FillSettingsComboOfPanel(page);
}

void FillSettingsComboOfPanel(HWND page) {
  if (!gCurrentFrame) return;
  // The match is a position counted from 1, and 0 means that no record equals the frame. With
  // three records, a match of 2 selects the second one, and no match selects item 5.
  const int match = MatchingSettingsIndex(gAppStore, SettingsNames(), *gCurrentFrame);
  ComboSelect(page, kSettingsCombo, match ? match : ComboCount(page, kSettingsCombo));
}

void InitFramePanel() {
  if (gDensitometerPanel) LayoutReadoutArea(static_cast<HWND>(gDensitometerPanel));
  if (!gPaletteFramePage) return;
  // The combos are filled before the reload, so that a selection made by it finds its items.
  FillImageCombos(PaletteFramePage());
  ReloadFramePanel();
}

void FillImageCombos(HWND page) {
  FillScanTypeCombo(page);
  FillFilterCombo(page);
  FillSettingsComboWithCommands(page);
  FillImageTypeCombo(page);
}

void FillImageTypeCombo(HWND page) {
  FillSubjectCombo(page, kImageTypeCombo, true, true, true);
  ComboFitWidth(page, kImageTypeCombo);
  if (gCurrentFrame) ComboSelect(page, kImageTypeCombo, gCurrentFrame->imageType + 1);
}

void SyncImageTypeCombo(HWND page) {
  FrameRecord* frame = gCurrentFrame;
  // Without the page the frame's type stays untouched as well, not just the combo.
  if (!page || !frame) return;
  frame->imageType = static_cast<uint8_t>(SyncedImageType(*frame, GetLightSourceOption() != 0));
  ComboSelect(page, kImageTypeCombo, frame->imageType + 1);
}
