/*
 * Runs a modal list of stored records and deletes the selected ones. RunRecordCleanupDialog puts
 * its arguments into gCleanup before the dialog starts, since the dialog procedure's helpers read
 * them from there and not from a dialog parameter. Filling turns stored names into shown texts;
 * deleting turns each text back into a name and looks up its id, so a converter has to be
 * reversible. A message hook set around the dialog lets the main accelerators work in it.
 */
#include "ui/shell/win32/record_cleanup_win32.h"

#include "foundation/memory.h"
#include "foundation/record_store.h"
#include "state/data_source_state.h"
#include "ui/shell/pending_field_edit.h"
#include "ui/shell/tool_windows.h"
#include "ui/shell/win32/dialog_positions_win32.h"
#include "ui/shell/win32/hints_win32.h"

namespace {

constexpr int kPositionSlot = 30;
constexpr UINT_PTR kHintTimer = 5011;
constexpr UINT kHintTimerMs = 250;
constexpr int kCloseCommand = 40007;
constexpr int kSelectAllCommand = 40008;
constexpr int kNameSize = 256;

struct CleanupArguments {
  FileHandle store;
  RecordType type;
  int32_t minimumId;
  bool sorted;
  RecordNameConverter converter;
  void* context;
};

// One set of arguments for the whole module, which is why gCleanupOpen refuses a second dialog.
CleanupArguments gCleanup = {};
bool gCleanupOpen = false;
thread_local HHOOK tCleanupHook = nullptr;

// The main accelerators reach the dialog: Ctrl+A selects every entry, Ctrl+W ends.
LRESULT CALLBACK CleanupMessageFilter(int code, WPARAM wParam, LPARAM lParam) {
  MSG* message = reinterpret_cast<MSG*>(lParam);
  if (code == MSGF_DIALOGBOX && message && gMainAccelerators[0]) {
    // The message usually belongs to a control inside the dialog, so the accelerator's command is
    // sent to the root window, where CleanupDialogProc handles it. Returning 1 keeps the dialog's
    // loop from processing the key as well.
    HWND dialog = GetAncestor(message->hwnd, GA_ROOT);
    if (dialog && TranslateAcceleratorA(dialog, static_cast<HACCEL>(gMainAccelerators[0]), message)) return 1;
  }
  return CallNextHookEx(tCleanupHook, code, wParam, lParam);
}

HWND List(HWND dialog) { return GetDlgItem(dialog, kRecordCleanupList); }

void UpdateCleanupButtons(HWND dialog) {
  EnableWindow(GetDlgItem(dialog, kRecordCleanupDelete), SendMessageA(List(dialog), LB_GETSELCOUNT, 0, 0) > 0);
}

// The position before the first entry whose text compares greater (without
// regard to case, in the system's locale); the end when there is none.
LRESULT SortedPosition(HWND list, const char* text) {
  const LRESULT count = SendMessageA(list, LB_GETCOUNT, 0, 0);
  for (LRESULT i = 0; i < count; ++i) {
    char entry[kNameSize] = {};
    // LB_GETTEXT takes no buffer size, so a text that would not fit with its terminator is passed
    // over.
    if (SendMessageA(list, LB_GETTEXTLEN, i, 0) >= kNameSize) continue;
    SendMessageA(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(entry));
    // With Alpha and Gamma in the list, beta first compares less at Gamma and gets index 1. A text
    // equal to an entry goes behind it.
    if (CompareStringA(LOCALE_SYSTEM_DEFAULT, NORM_IGNORECASE, text, -1, entry, -1) == CSTR_LESS_THAN) return i;
  }
  // LB_INSERTSTRING takes -1 as the end of the list.
  return -1;
}

void FillCleanupList(HWND dialog) {
  HWND list = List(dialog);
  SendMessageA(list, LB_RESETCONTENT, 0, 0);
  const int count = RecordStoreCount(gCleanup.store, gCleanup.type);
  for (int index = 1; index <= count; ++index) {
    char name[kRecordNameSize] = {};
    int32_t id = 0;
    // A record whose name or id can't be read is skipped like one below minimumId, and the filling
    // goes on with the next.
    if (!RecordStoreNameByIndex(gCleanup.store, gCleanup.type, index, name) ||
        !RecordStoreFind(gCleanup.store, gCleanup.type, name, &id) || id < gCleanup.minimumId)
      continue;
    char shown[kNameSize] = {};
    if (gCleanup.converter) {
      if (!gCleanup.converter(shown, name, 1, gCleanup.context)) continue;
    } else {
      lstrcpynA(shown, name, kNameSize);
    }
    const LRESULT at = gCleanup.sorted ? SortedPosition(list, shown) : -1;
    // LB_INSERTSTRING doesn't sort, even in a list with the sort style, so the order is the one
    // chosen through the position.
    SendMessageA(list, LB_INSERTSTRING, static_cast<WPARAM>(at), reinterpret_cast<LPARAM>(shown));
  }
}

// A list of whole entries: its height cut to a multiple of the entry height.
void FitListHeight(HWND dialog) {
  HWND list = List(dialog);
  const LRESULT itemHeight = SendMessageA(list, LB_GETITEMHEIGHT, 0, 0);
  RECT client, window;
  if (itemHeight <= 0 || !GetClientRect(list, &client) || !GetWindowRect(list, &window)) return;
  // A client height of 100 with entries of 16 leaves 4 over, so the window shrinks by 4 and shows
  // six whole entries; its borders keep their size.
  const int cut = static_cast<int>(client.bottom % itemHeight);
  if (cut == 0) return;
  SetWindowPos(list, nullptr, 0, 0, window.right - window.left, window.bottom - window.top - cut,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void InitCleanupDialog(HWND dialog) {
  RestoreDialogPosition(dialog, kPositionSlot);
  FillCleanupList(dialog);
  UpdateCleanupButtons(dialog);
  if (SendMessageA(List(dialog), LB_GETCOUNT, 0, 0) > 0) FitListHeight(dialog);
  SetFocus(List(dialog));
  SetTimer(dialog, kHintTimer, kHintTimerMs, nullptr);
}

// From the last entry to the first, so that the indexes still to come stay
// valid: each selected entry's record is deleted, and the entry with it.
void DeleteSelectedRecords(HWND dialog) {
  HWND list = List(dialog);
  for (LRESULT i = SendMessageA(list, LB_GETCOUNT, 0, 0) - 1; i >= 0; --i) {
    if (SendMessageA(list, LB_GETSEL, i, 0) <= 0 || SendMessageA(list, LB_GETTEXTLEN, i, 0) >= kNameSize) continue;
    char shown[kNameSize] = {};
    SendMessageA(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(shown));
    char name[kNameSize] = {};
    // Direction 0 undoes the conversion made in FillCleanupList, because the store is searched by
    // the stored name.
    if (gCleanup.converter)
      gCleanup.converter(name, shown, 0, gCleanup.context);
    else
      lstrcpynA(name, shown, kNameSize);
    int32_t id = 0;
    // The entry goes only after its record has been deleted; if the lookup or the deletion fails,
    // it stays in the list.
    if (RecordStoreFind(gCleanup.store, gCleanup.type, name, &id) &&
        RecordStoreDelete(gCleanup.store, gCleanup.type, id))
      SendMessageA(list, LB_DELETESTRING, i, 0);
  }
  UpdateCleanupButtons(dialog);
}

void EndCleanupDialog(HWND dialog) {
  KillTimer(dialog, kHintTimer);
  EndDialog(dialog, 0);
}

INT_PTR CALLBACK CleanupDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  switch (message) {
    case WM_INITDIALOG:
      InitCleanupDialog(dialog);
      return FALSE;  // the list has the focus
    case WM_COMMAND:
      switch (LOWORD(wParam)) {
        case kRecordCleanupList:
          if (HIWORD(wParam) == LBN_SELCHANGE) UpdateCleanupButtons(dialog);
          return TRUE;
        case kRecordCleanupDelete:
          DeleteSelectedRecords(dialog);
          return TRUE;
        case kSelectAllCommand:
          // An index of -1 selects all entries at once but sends no LBN_SELCHANGE, so the button
          // has to be updated here.
          SendMessageA(List(dialog), LB_SETSEL, TRUE, -1);
          UpdateCleanupButtons(dialog);
          return TRUE;
        case kRecordCleanupEnd:
        case IDCANCEL:
        case kCloseCommand:
          EndCleanupDialog(dialog);
          return TRUE;
      }
      return FALSE;
    case WM_TIMER:
      if (wParam == kHintTimer) UpdateHintLine(dialog, kRecordCleanupDialog, nullptr);
      return TRUE;
    case WM_WINDOWPOSCHANGED:
      // Stored at each move or change of size, so closing the dialog has no position left to save.
      StoreWindowPosition(dialog, kPositionSlot);
      return FALSE;
  }
  return FALSE;
}

}  // namespace

void RunRecordCleanupDialog(HWND owner, FileHandle store, RecordType type, int32_t minimumId, bool sorted,
                            RecordNameConverter converter, void* context) {
  if (gCleanupOpen || !store) return;
  gCleanupOpen = true;
  gCleanup = CleanupArguments{store, type, minimumId, sorted, converter, context};
  const uint16_t pendingEdit = gPendingEditId;
  // The modal loop of DialogBoxParamA belongs to the system; this hook sees its messages before
  // they are dispatched, and only those of this thread.
  tCleanupHook = SetWindowsHookExA(WH_MSGFILTER, CleanupMessageFilter, nullptr, GetCurrentThreadId());
  EnableToolWindows(false);
  HINSTANCE module = static_cast<HINSTANCE>(GetModuleInstance());
  DialogBoxParamA(module ? module : GetModuleHandleA(nullptr), MAKEINTRESOURCEA(kRecordCleanupDialog), owner,
                  CleanupDialogProc, 0);
  // Balances the disabling above, as these calls are counted across nested modal dialogs.
  EnableToolWindows(true);
  if (tCleanupHook) UnhookWindowsHookEx(tCleanupHook);
  tCleanupHook = nullptr;
  // Puts back the value from before the dialog, whatever changed it in the meantime.
  gPendingEditId = pendingEdit;
  gCleanupOpen = false;
}
