/*
 * Edits gFeederMaxCount in a modal dialog. Each change of the field goes through
 * ReadFeederCountField, which stores what LimitFeederCount returns and marks the field as pending
 * when the number is out of range. A one-second timer puts the stored count back into the field
 * once a pending edit is due. OK therefore only closes the dialog, as the count has been taken by
 * then.
 */
#include "ui/main/win32/feeder_count_dialog_win32.h"

#include "foundation/memory.h"
#include "foundation/system.h"
#include "ui/main/feeder_count.h"
#include "ui/shell/pending_field_edit.h"
#include "ui/shell/tool_windows.h"
#include "ui/shell/win32/dialog_positions_win32.h"

namespace {

constexpr int kFeederDialog = 306;
constexpr int kCountField = 1206;
constexpr UINT kCaptionString = 311;
constexpr UINT_PTR kPendingTimer = 5006;
constexpr UINT kPendingPollMs = 1000;
constexpr int kPositionSlot = 11;

void ShowCount(HWND dialog) {
  SetDlgItemInt(dialog, kCountField, gFeederMaxCount, FALSE);
  HWND field = GetDlgItem(dialog, kCountField);
  SetFocus(field);
  // The whole number is selected, so the next digit typed replaces it.
  SendMessageA(field, EM_SETSEL, 0, -1);
}

}  // namespace

void ReadFeederCountField(HWND dialog, int id) {
  char text[32] = {};
  GetDlgItemTextA(dialog, id, text, sizeof text);
  bool inRange = false;
  gFeederMaxCount = LimitFeederCount(text, gFeederMaxCount, &inRange);
  NotePendingFieldEdit(!inRange, static_cast<uint16_t>(id));
}

INT_PTR CALLBACK FeederCountDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  switch (message) {
    case WM_INITDIALOG: {
      char caption[128] = {};
      if (LoadResourceString(GetModuleInstance(), kCaptionString, caption, sizeof caption))
        SetWindowTextA(dialog, caption);
      ShowCount(dialog);
      RestoreDialogPosition(dialog, kPositionSlot);
      SetTimer(dialog, kPendingTimer, kPendingPollMs, nullptr);
      return FALSE;  // the focus is set
    }
    case WM_COMMAND:
      if (LOWORD(wParam) == kCountField && HIWORD(wParam) == EN_CHANGE) {
        ReadFeederCountField(dialog, kCountField);
        return TRUE;
      }
      if (LOWORD(wParam) == IDOK) {
        EndDialog(dialog, 1);
        return TRUE;
      }
      return FALSE;
    case WM_TIMER:
      if (wParam != kPendingTimer) return FALSE;
      // Stopped during the work and set again after it, so ticks cannot overlap.
      KillTimer(dialog, kPendingTimer);
      if (PendingFieldEditDue()) {
        // The mark is cleared first, so the edit being put right is no longer pending when the
        // field is refilled.
        NotePendingFieldEdit(false, kNoPendingEdit);
        ShowCount(dialog);
        PlayBeep(0);
      }
      SetTimer(dialog, kPendingTimer, kPendingPollMs, nullptr);
      return TRUE;
    case WM_WINDOWPOSCHANGED:
      StoreWindowPosition(dialog, kPositionSlot);
      return FALSE;
    case WM_DESTROY:
      KillTimer(dialog, kPendingTimer);
      return FALSE;
    default:
      return FALSE;
  }
}

INT_PTR RunFeederCountDialog(HWND owner) {
  EnableToolWindows(false);
  const INT_PTR result = DialogBoxParamA(static_cast<HINSTANCE>(GetModuleInstance()), MAKEINTRESOURCEA(kFeederDialog),
                                         owner, FeederCountDialogProc, 0);
  // Reached also when the dialog could not be created, so the disable above is always matched by
  // this enable.
  EnableToolWindows(true);
  return result;
}
