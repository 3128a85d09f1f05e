/*
 * Runs two modal dialogs. In the subject dialog the edit fields hold the working values: a slider
 * writes into its field, ReadParameters collects fields and check boxes into gSubject, and
 * SelectMatchingSubject then picks the combo entry with equal parameters, or the user-defined
 * entry if there is none. Choosing an entry goes the other way, loading its parameters and showing
 * them. Combo selections count from 1 here while subject indices and item data count from 0, hence
 * the +1 and -1 throughout. The options dialog edits a state owned by RunAutoOptionsDialog, which
 * hands it to the caller only after OK.
 */
#include "ui/tone/auto_adjust_dialogs_win32.h"

#include <commctrl.h>

#include <cstring>

#include "foundation/dialogs/alerts.h"
#include "foundation/dialogs/user_prompts.h"
#include "foundation/dialogs/win32/combo_win32.h"
#include "foundation/dialogs/win32/dialog_items_win32.h"
#include "foundation/file_io.h"
#include "foundation/memory.h"
#include "foundation/record_store.h"
#include "foundation/system.h"
#include "frames/frame_record_init.h"
#include "frames/settings_records.h"
#include "session/scan_session.h"
#include "state/data_source_state.h"
#include "tone/subjects.h"
#include "ui/tone/tool_dialog_frame_win32.h"
#include "ui/shell/tool_windows.h"
#include "ui/shell/combo_item_data.h"
#include "ui/shell/win32/settings_combo_win32.h"

namespace {

// Dialog 1554.
constexpr uint16_t kSubjectDialog = 1554;
constexpr int kSubjectCombo = 1422;
constexpr int kResetButton = 1417;
constexpr int kSaveButton = 1428;
constexpr int kDeleteButton = 1429;
// Per value (contrast, brightness, upperContrast, lowerContrast): slider, field, enable box.
constexpr int kSliders[4] = {1418, 1419, 1420, 1421};
constexpr int kFields[4] = {1432, 1433, 1434, 1435};
constexpr int kEnableBoxes[4] = {1423, 1424, 1425, 1427};
constexpr int kCastBoxes[3] = {1426, 1430, 1431};   // keep cast, in white, in black
constexpr int kIconItems[4] = {1111, 1460, 1461, 1462};
constexpr uint16_t kIconBitmaps[4] = {218, 198, 199, 200};
constexpr int kBrightnessSlider = 1;   // index of the slider that moves in steps of 2
constexpr int kSubjectPositionSlot = 25;
constexpr uint32_t kDefaultSubjectNameString = 5300;   // "Motiv_"
constexpr uint32_t kSubjectNamePromptString = 5301;
constexpr uint32_t kWarningCaptionString = 500;
constexpr uint32_t kReplaceQuestionString = 501;

// Dialog 357.
constexpr uint16_t kOptionsDialog = 357;
constexpr int kSettingsCombo = 1285;
constexpr int kRunBeforeScanBox = 1291;
constexpr int kImageTypeCombo = 1045;

// The subject dialog's state; it exists once.
struct SubjectDialogState {
  SubjectParameters parameters;
  int droppedSelection = 0;   // 1-based, remembered when the list drops down
  HBITMAP icons[4];
  ToolDialogCommon common;
};

SubjectDialogState gSubject;
// Outlives the dialog and is written only on IDOK. Until the first OK it is 0, which is also the
// index of the first built-in subject.
int16_t gSubjectResult = 0;

// The four int16_t values are reached as an array that starts at contrast, so their order in
// SubjectParameters must stay that of kSliders, kFields and kEnableBoxes.
int16_t* Values(SubjectParameters& p) { return &p.contrast; }
// In the same way the three flags from keepCast on must follow the order of kCastBoxes.
uint8_t* CastFlags(SubjectParameters& p) { return &p.keepCast; }

// Maps a value to the track's 0..100 with zero in the middle. Brightness spans -100..100 at half
// the resolution: 30 gives 65, and 31 gives 65 too because the division drops the remainder.
int SliderPosition(int i, int16_t value) { return i == kBrightnessSlider ? value / 2 + 50 : value + 50; }
// The inverse: brightness position 65 gives 65 * 2 - 100 = 30, and contrast position 65 gives 15.
int SliderValue(int i, int position) { return i == kBrightnessSlider ? position * 2 - 100 : position - 50; }

bool Checked(HWND dialog, int item) { return IsDlgButtonChecked(dialog, item) == BST_CHECKED; }

void ShowParameters(HWND dialog) {
  SubjectParameters& p = gSubject.parameters;
  for (int i = 0; i < 4; ++i) {
    SendDlgItemMessageA(dialog, kSliders[i], TBM_SETPOS, TRUE, SliderPosition(i, Values(p)[i]));
    WriteToolEdit(dialog, kFields[i], Values(p)[i], &gSubject.common);
    CheckDlgButton(dialog, kEnableBoxes[i], p.enable[i] ? BST_CHECKED : BST_UNCHECKED);
    // A cleared box greys only the slider; the field keeps its value and ReadParameters still
    // reads it.
    EnableItem(dialog, kSliders[i], p.enable[i] != 0);
  }
  for (int i = 0; i < 3; ++i) CheckDlgButton(dialog, kCastBoxes[i], CastFlags(p)[i] ? BST_CHECKED : BST_UNCHECKED);
}

void ReadParameters(HWND dialog) {
  SubjectParameters& p = gSubject.parameters;
  // Bytes that no control fills stay zero, which matters because SaveSubject stores the whole
  // struct as raw bytes.
  std::memset(&p, 0, sizeof p);
  for (int i = 0; i < 4; ++i) {
    bool translated = false;
    // The field is read, not the slider, since the slider cannot express an odd brightness.
    Values(p)[i] = static_cast<int16_t>(GetItemInt(dialog, kFields[i], &translated, true));
    p.enable[i] = Checked(dialog, kEnableBoxes[i]);
  }
  for (int i = 0; i < 3; ++i) CastFlags(p)[i] = Checked(dialog, kCastBoxes[i]);
}

bool Greyed(HWND dialog, int entry) { return (ComboItemData(dialog, kSubjectCombo, entry) & kComboItemGreyed) != 0; }

// Entry 11, the user-defined one, allows saving; entries from 12 on are stored subjects and allow
// deleting; 0 to 10 allow neither.
void UpdateButtons(HWND dialog) {
  const int subject = ComboSelection(dialog, kSubjectCombo) - 1;
  EnableItem(dialog, kSaveButton, subject == kUserDefinedSubject);
  EnableItem(dialog, kDeleteButton, subject >= kBuiltInSubjectCount);
}

// The first usable subject with the current parameters, else "Benutzerdefiniert...".
void SelectMatchingSubject(HWND dialog) {
  int match = kUserDefinedSubject;
  const int count = ComboCount(dialog, kSubjectCombo);
  for (int entry = 0; entry < count; ++entry) {
    // The user-defined entry has no parameters to compare, as it is the fallback, and a greyed
    // entry must not become selected by a match.
    if (entry == kUserDefinedSubject || Greyed(dialog, entry)) continue;
    SubjectParameters candidate;
    // An entry that fails to load is passed over. If several subjects have equal parameters, the
    // first in the list wins.
    if (LoadSubjectParameters(static_cast<int16_t>(entry), &candidate) &&
        SubjectParametersEqual(candidate, gSubject.parameters)) {
      match = entry;
      break;
    }
  }
  ComboSelect(dialog, kSubjectCombo, match + 1);
  UpdateButtons(dialog);
}

void SaveSubject(HWND dialog) {
  ReadParameters(dialog);
  int32_t id = 0;
  // The free id is looked for before the name is asked, so with no store or no free id the user
  // gets no prompt.
  if (!gAppStore ||
      !RecordStoreFreeId(gAppStore, kSubjectRecordType, &id, kFirstStoredSubjectId, kLastStoredSubjectId + 1))
    return;
  char name[kNameSize] = "";
  LoadResourceString(GetModuleInstance(), kDefaultSubjectNameString, name, sizeof name);
  if (!AskName(name, dialog, kSubjectNamePromptString)) return;
  int32_t existing = 0;
  if (RecordStoreFind(gAppStore, kSubjectRecordType, name, &existing)) {
    if (ShowAlert(GetModuleInstance(), kWarningCaptionString, kReplaceQuestionString, true, dialog) != kAnswerYes)
      return;
    // The new record takes over the id of the one it replaces, so no gap opens in the id sequence
    // and the subject keeps its place in the list.
    RecordStoreDelete(gAppStore, kSubjectRecordType, existing);
    id = existing;
  }
  RecordStoreAdd(gAppStore, kSubjectRecordType, id, &gSubject.parameters, sizeof gSubject.parameters, name);
  // The list is rebuilt from the store first, so that the search below can find the subject just
  // written.
  FillSubjectCombo(dialog, kSubjectCombo, true, true, true);
  SelectMatchingSubject(dialog);
}

void DeleteSubject(HWND dialog) {
  const int subject = ComboSelection(dialog, kSubjectCombo) - 1;
  // Built-in subjects have no record to delete, and this also stops an index of -1 when nothing is
  // selected.
  if (subject < kBuiltInSubjectCount) return;
  // The id is computed from the list position. This works because FillSubjectCombo lists the
  // stored ids without a gap straight after the built-in entries: entry 12 is id 128, entry 13 is
  // id 129.
  DeleteStoredSubject(subject + kStoredSubjectIdOffset);
  FillSubjectCombo(dialog, kSubjectCombo, true, true, true);
  SelectMatchingSubject(dialog);
}

void InitSubjectDialog(HWND dialog) {
  // gSubject is global, so what the previous opening left in the shared dialog state has to be
  // reset.
  gSubject.common = ToolDialogCommon{};
  gSubject.common.positionSlot = kSubjectPositionSlot;
  gSubject.common.hintDialogId = kSubjectDialog;
  for (int i = 0; i < 4; ++i) {
    gSubject.icons[i] = LoadBitmapA(ToolResourceModule(), MAKEINTRESOURCEA(kIconBitmaps[i]));
    SendDlgItemMessageA(dialog, kIconItems[i], STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(gSubject.icons[i]));
    SendDlgItemMessageA(dialog, kSliders[i], TBM_SETRANGE, TRUE, MAKELONG(0, 100));
  }
  FillSubjectCombo(dialog, kSubjectCombo, true, true, true);
  // Each opening starts from zero values, whatever was chosen last time, and so with the sliders
  // at position 50.
  std::memset(&gSubject.parameters, 0, sizeof gSubject.parameters);
  ShowParameters(dialog);
  OpenToolDialogCommon(dialog, &gSubject.common);
  SelectMatchingSubject(dialog);
}

void CloseSubjectDialog(HWND dialog, INT_PTR result) {
  // The bitmaps loaded in InitSubjectDialog belong to this dialog; clearing the handles keeps a
  // later close from deleting them twice.
  for (HBITMAP& icon : gSubject.icons) {
    if (icon) DeleteObject(icon);
    icon = nullptr;
  }
  CloseToolDialogCommon(dialog, &gSubject.common);
  EndDialog(dialog, result);
}

void OnSubjectCombo(HWND dialog, int notification) {
  if (notification == CBN_DROPDOWN) {
    gSubject.droppedSelection = ComboSelection(dialog, kSubjectCombo);
    return;
  }
  if (notification != CBN_SELCHANGE) return;
  const int entry = ComboSelection(dialog, kSubjectCombo) - 1;
  if (entry < 0) return;
  // A greyed entry can be clicked but not kept: the selection from before the list opened comes
  // back and the parameters stay as they are.
  if (Greyed(dialog, entry)) {
    ComboSelect(dialog, kSubjectCombo, gSubject.droppedSelection);
  } else if (entry != kUserDefinedSubject) {
    // The user-defined entry skips this, so choosing it keeps the values on screen and lets
    // UpdateButtons enable saving them under a name.
    LoadSubjectParameters(static_cast<int16_t>(entry), &gSubject.parameters);
    ShowParameters(dialog);
  }
  UpdateButtons(dialog);
}

void OnSlider(HWND dialog, HWND slider) {
  for (int i = 0; i < 4; ++i) {
    if (GetDlgItem(dialog, kSliders[i]) != slider) continue;
    const int position = static_cast<int>(SendMessageA(slider, TBM_GETPOS, 0, 0));
    // The field must be written before ReadParameters below, which looks only at fields.
    // Brightness moved to 60, for example, puts 20 into its field and from there into gSubject.
    WriteToolEdit(dialog, kFields[i], SliderValue(i, position), &gSubject.common);
  }
  ReadParameters(dialog);
  SelectMatchingSubject(dialog);
}

// The enable and cast box ids interleave (1426 lies between 1425 and 1427), so each list is
// searched instead of testing a range.
bool IsBox(int item) {
  for (int box : kEnableBoxes)
    if (box == item) return true;
  for (int box : kCastBoxes)
    if (box == item) return true;
  return false;
}

INT_PTR CALLBACK SubjectDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  INT_PTR handled = FALSE;
  // WM_INITDIALOG goes past the shared handler because gSubject.common is only set up by
  // InitSubjectDialog.
  if (message != WM_INITDIALOG &&
      HandleToolDialogMessage(dialog, message, wParam, lParam, &gSubject.common, &handled))
    return handled;
  switch (message) {
    case WM_INITDIALOG:
      InitSubjectDialog(dialog);
      return TRUE;
    case WM_HSCROLL:
      OnSlider(dialog, reinterpret_cast<HWND>(lParam));
      return TRUE;
    case WM_COMMAND: {
      const int item = LOWORD(wParam);
      if (item == kSubjectCombo) {
        OnSubjectCombo(dialog, HIWORD(wParam));
      } else if (IsBox(item) && HIWORD(wParam) == BN_CLICKED) {
        // Reading and showing again lets a changed enable box grey or free its slider.
        ReadParameters(dialog);
        ShowParameters(dialog);
        SelectMatchingSubject(dialog);
      } else if (item == kResetButton) {
        std::memset(&gSubject.parameters, 0, sizeof gSubject.parameters);
        ShowParameters(dialog);
        SelectMatchingSubject(dialog);
      } else if (item == kSaveButton) {
        SaveSubject(dialog);
      } else if (item == kDeleteButton) {
        DeleteSubject(dialog);
      } else if (item == IDOK) {
        ReadParameters(dialog);
        // The selection has to be read while the combo still exists. It is an index, so parameters
        // that match no subject are reported as the user-defined entry.
        gSubjectResult = static_cast<int16_t>(ComboSelection(dialog, kSubjectCombo) - 1);
        CloseSubjectDialog(dialog, 1);
      } else if (item == IDCANCEL) {
        CloseSubjectDialog(dialog, 0);
      }
      return TRUE;
    }
    default:
      return FALSE;
  }
}

// Dialog 357's working copy of the choices.
struct OptionsDialogState {
  FrameRecord frame;
  uint8_t runBeforeScan;
  uint8_t imageType;
};

void FillImageTypes(HWND dialog) {
  ComboClear(dialog, kImageTypeCombo);
  // Stops before the user-defined entry, so imageType runs from 0 to 10 and equals the position in
  // this list.
  for (int i = 0; i < kUserDefinedSubject; ++i) ComboInsertStringId(dialog, kImageTypeCombo, -1, kSubjectNameStrings[i]);
}

INT_PTR CALLBACK OptionsDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  // Null until WM_INITDIALOG stores it; earlier messages such as WM_SETFONT take the default
  // branch and do not touch it.
  auto* state = reinterpret_cast<OptionsDialogState*>(GetWindowLongPtrA(dialog, DWLP_USER));
  switch (message) {
    case WM_INITDIALOG:
      state = reinterpret_cast<OptionsDialogState*>(lParam);
      SetWindowLongPtrA(dialog, DWLP_USER, lParam);
      FillSettingsCombo(dialog, kSettingsCombo, true);
      // The first entry means the defaults, which RunAutoOptionsDialog has already put into the
      // frame, so nothing needs loading here.
      ComboSelect(dialog, kSettingsCombo, 1);
      CheckDlgButton(dialog, kRunBeforeScanBox, state->runBeforeScan ? BST_CHECKED : BST_UNCHECKED);
      FillImageTypes(dialog);
      ComboSelect(dialog, kImageTypeCombo, state->imageType + 1);
      CenterOnParent(dialog, GetWindow(dialog, GW_OWNER));
      return TRUE;
    case WM_COMMAND: {
      const int item = LOWORD(wParam);
      if (item == kSettingsCombo && HIWORD(wParam) == CBN_SELCHANGE) {
        // Counted from 1, so both 0 (no selection) and 1 lead to the defaults. A record that fails
        // to load does as well, so the frame is not left with a partial load.
        const int entry = ComboSelection(dialog, kSettingsCombo);
        // The first entry stands for no record: the defaults.
        if (entry <= 1 ||
            !LoadSettingsRecord(ComboItemData(dialog, kSettingsCombo, entry - 1), &state->frame, false))
          InitFrameRecord(&state->frame, false);
      } else if (item == kImageTypeCombo && HIWORD(wParam) == CBN_SELCHANGE) {
        state->imageType = static_cast<uint8_t>(ComboSelection(dialog, kImageTypeCombo) - 1);
      } else if (item == kRunBeforeScanBox && HIWORD(wParam) == BN_CLICKED) {
        state->runBeforeScan = Checked(dialog, kRunBeforeScanBox);
      } else if (item == IDOK || item == IDCANCEL) {
        // Ends with 1 for OK and 0 for Cancel.
        EndDialog(dialog, item == IDOK);
      }
      return TRUE;
    }
    default:
      return FALSE;
  }
}

// The palette's frame page, or the main window while there is none.
HWND ToolOwner() { return static_cast<HWND>(gPaletteFramePage ? gPaletteFramePage : gMainDialog); }

}  // namespace

void FillSubjectCombo(HWND dialog, int combo, bool enableBuiltIns, bool enableUserDefined, bool addStored) {
  ComboClear(dialog, combo);
  for (int i = 0; i < kBuiltInSubjectCount; ++i) {
    ComboInsertStringId(dialog, combo, -1, kSubjectNameStrings[i]);
    const bool enabled = i == kUserDefinedSubject ? enableUserDefined : enableBuiltIns;
    ComboSetItemData(dialog, combo, i, enabled ? 0 : kComboItemGreyed);
  }
  if (!addStored || !gAppStore) return;
  // Stopping at the first missing id keeps list position and id in step, which DeleteSubject
  // relies on.
  for (int32_t id = kFirstStoredSubjectId; id <= kLastStoredSubjectId; ++id) {
    char name[kRecordNameSize];
    if (!RecordStoreNameById(gAppStore, kSubjectRecordType, id, name)) break;
    ComboAddText(dialog, combo, name);
  }
}

int16_t RunAutoAdjustDialog() {
  // Cancel and a refusal leave the previous result.
  RunToolDialog(kSubjectDialog, ToolOwner(), SubjectDialogProc, 0);
  return gSubjectResult;
}

bool RunAutoOptionsDialog(FrameRecord* out, uint8_t* runBeforeScan, uint8_t* imageType) {
  // Remembers whether the store was opened here: one that was already open is left open for its
  // other users, one opened here is closed after the dialog.
  const bool openedStore = !gDeviceStore && OpenDeviceStore() != nullptr;
  OptionsDialogState state;
  std::memset(&state.frame, 0, sizeof state.frame);
  InitFrameRecord(&state.frame, false);
  state.runBeforeScan = 1;
  state.imageType = 0;
  // A modal dialog disables only its owner window, so the tool windows are disabled separately and
  // must be enabled again on the way out.
  EnableToolWindows(false);
  const INT_PTR result = DialogBoxParamA(ToolResourceModule(), MAKEINTRESOURCEA(kOptionsDialog),
                                         static_cast<HWND>(gMainDialog), OptionsDialogProc,
                                         reinterpret_cast<LPARAM>(&state));
  EnableToolWindows(true);
  if (openedStore) {
    CloseFile(gDeviceStore);
    gDeviceStore = nullptr;
  }
  // Cancel gives 0 and a dialog that could not be created gives -1 or 0; either way the caller's
  // variables stay untouched.
  if (result != 1) return false;
  std::memcpy(out, &state.frame, sizeof state.frame);
  *runBeforeScan = state.runBeforeScan;
  *imageType = state.imageType;
  return true;
}
