// Dialog 356 "Scanparameter kopieren": the groups chosen by the boxes are
// copied from the edited frame into every other selected entry.
#include <windows.h>

#include <algorithm>
#include <vector>

#include "foundation/dialogs/win32/dialog_items_win32.h"
#include "foundation/memory.h"
#include "output/copy_scan_parameters.h"
#include "output/job_manager.h"
#include "session/device_state.h"
#include "state/data_source_state.h"
#include "ui/output/job_entry_dialogs_win32.h"
#include "ui/output/job_row_win32.h"
#include "ui/shell/tool_windows.h"
#include "ui/shell/win32/dialog_placement.h"

namespace {

enum : int { kGroupBox = 1042 };
constexpr int kFitMargin = 10;

HWND JobManager() { return static_cast<HWND>(gJobManagerWindow); }
HINSTANCE Module() { return static_cast<HINSTANCE>(gResModule ? gResModule : GetModuleInstance()); }

// The choices shown while the dialog is open; stored only by OK.
uint8_t gShownChoices[kCopyChoiceCount];

RECT RectInDialog(HWND dialog, HWND control) {
  RECT rect;
  GetWindowRect(control, &rect);
  MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&rect), 2);
  return rect;
}

// Down by dy and taller by dh, in the dialog's client coordinates.
void ShiftAndGrow(HWND dialog, HWND control, int dy, int dh) {
  const RECT r = RectInDialog(dialog, control);
  MoveWindow(control, r.left, r.top + dy, r.right - r.left, r.bottom - r.top + dh, FALSE);
}

// Whether the current device has the feature of a choice (the others are always offered).
bool DeviceOffers(int choice) {
  const DeviceCapabilityRecord& device = gDeviceLayer.description;
  switch (choice) {
    case kCopyAutoLamp: return device.autoLampBrightness;
    case kCopyFocus:
      return device.focusCapabilities[0] || device.focusCapabilities[1] || device.focusCapabilities[2];
    case kCopyDigitalIce: return device.digitalIce;
    case kCopyMultipleScanning: return device.multipleScanning;
    default: return true;
  }
}

// The box goes off screen; the group box shrinks and everything below the
// box's row moves up by one row pitch.
void HideBoxRow(HWND dialog, int box, int pitch) {
  HWND control = GetDlgItem(dialog, box);
  const int top = RectInDialog(dialog, control).top;
  HideByOffscreen(control, dialog, false);
  ShiftAndGrow(dialog, GetDlgItem(dialog, kGroupBox), 0, -pitch);
  for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    if (child == control || GetDlgCtrlID(child) == kGroupBox || IsOffscreen(child, dialog)) continue;
    if (RectInDialog(dialog, child).top > top) ShiftAndGrow(dialog, child, -pitch, 0);
  }
}

void ShowChoices(HWND dialog) {
  for (int i = 0; i < kCopyChoiceCount; ++i)
    CheckDlgButton(dialog, kCopyChoiceBoxes[i], gShownChoices[i] ? BST_CHECKED : BST_UNCHECKED);
}

void InitDialog(HWND dialog) {
  LoadCopyChoices();
  std::copy(gCopyChoices, gCopyChoices + kCopyChoiceCount, gShownChoices);
  ShowChoices(dialog);
  const int pitch = RectInDialog(dialog, GetDlgItem(dialog, kCopyChoiceBoxes[1])).top -
                    RectInDialog(dialog, GetDlgItem(dialog, kCopyChoiceBoxes[0])).top;
  // From the last row up, so that each row still lies where its template put it.
  for (int i = kCopyChoiceCount - 1; i >= 0; --i)
    if (!DeviceOffers(i)) HideBoxRow(dialog, kCopyChoiceBoxes[i], pitch);
  FitDialogToChildren(dialog, false, false, kFitMargin);
  CenterOnParent(dialog, JobManager());
}

int ChoiceOfBox(int box) {
  for (int i = 0; i < kCopyChoiceCount; ++i)
    if (kCopyChoiceBoxes[i] == box) return i;
  return -1;
}

// Every selected row but the edited entry's receives the chosen groups in table order.
void CopyToSelectedEntries() {
  if (!gJobList) return;
  HWND list = GetDlgItem(JobManager(), kJobEntryList);
  const int count = static_cast<int>(SendMessageA(list, LB_GETSELCOUNT, 0, 0));
  if (count <= 0) return;
  std::vector<int> rows(count);
  SendMessageA(list, LB_GETSELITEMS, count, reinterpret_cast<LPARAM>(rows.data()));
  int32_t codes[kCopyChoiceCount];
  const int codeCount = CopyGroupCodes(gCopyChoices, codes);
  for (int row : rows) {
    const int16_t entry = static_cast<int16_t>(row + 1);
    if (entry == gEditedJobEntry) continue;
    for (int i = 0; i < codeCount; ++i) gJobList->CopyScanParametersTo(entry, codes[i]);
    gJobList->ApplyDeviceLimitsTo(entry);
    RedrawJobRow(entry, 0);
  }
}

INT_PTR CALLBACK CopyScanParametersProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  switch (message) {
    case WM_INITDIALOG: InitDialog(dialog); return TRUE;
    case WM_COMMAND: {
      const int id = LOWORD(wParam);
      if (id == IDOK) {
        std::copy(gShownChoices, gShownChoices + kCopyChoiceCount, gCopyChoices);
        CopyToSelectedEntries();
        StoreCopyChoices();
        EndDialog(dialog, 1);
      } else if (id == IDCANCEL) {
        EndDialog(dialog, 0);
      } else if (const int choice = ChoiceOfBox(id); choice >= 0 && HIWORD(wParam) == BN_CLICKED) {
        SetCopyChoice(gShownChoices, choice, IsDlgButtonChecked(dialog, id) == BST_CHECKED);
        ShowChoices(dialog);
      }
      return TRUE;
    }
    default: return FALSE;
  }
}

}  // namespace

INT_PTR RunCopyScanParametersDialog() {
  EnableToolWindows(false);
  const INT_PTR result = DialogBoxParamA(Module(), MAKEINTRESOURCEA(kCopyScanParametersDialog), JobManager(),
                                         CopyScanParametersProc, 0);
  EnableToolWindows(true);
  return result;
}
