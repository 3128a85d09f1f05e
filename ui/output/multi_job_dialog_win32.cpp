// Dialog 1558 "Multi Job": the stored jobs chosen in its list are checked
// together (the questions before a run asked once for the series, and
// overlapping output files reported), then opened, run and saved one after
// the other in the job manager.
#include <windows.h>
#include <commctrl.h>

#include <cstring>
#include <string>
#include <vector>

#include "foundation/memory.h"
#include "foundation/name_list.h"
#include "output/job_manager.h"
#include "output/job_run.h"
#include "output/multi_job.h"
#include "state/data_source_state.h"
#include "ui/output/job_entry_dialogs_win32.h"
#include "ui/output/job_manager_window_win32.h"
#include "ui/shell/pending_field_edit.h"
#include "ui/shell/tool_windows.h"
#include "ui/shell/win32/dialog_positions_win32.h"
#include "ui/shell/win32/hints_win32.h"

// Both the sign that a series runs and the way to stop it: the stop button or a failed check
// clears it, and the loops over the rows test it before each one. While it is set the dialog does
// not close.
uint8_t gMultiJobRunning = 0;

namespace {

enum : int {
  kJobNameList = 1466,
  kStartButton = 1467,
  kResetCheck = 1468,
  kStopButton = 1469,
  kSelectAllCommand = 40008,
  kCloseCommand = 40007,
  // The same number as the dialog's own select-all command, but this one is sent to the job
  // manager's window.
  kJobManagerSelectAll = 40008,
  kJobManagerResetStatus = 3,
};
constexpr UINT_PTR kHintTimer = 5011;
constexpr UINT kHintTimerMs = 250;
constexpr int kPositionSlot = 29;

// The dialog's module state: the re-entry guard, its window and its hook.
bool gDialogOpen = false;
// Set in InitDialog and cleared when the modal call returns; UpdateMultiJobButtons and RunMultiJob
// do nothing while it is null.
HWND gDialog = nullptr;
HHOOK gHook = nullptr;

HWND JobManager() { return static_cast<HWND>(gJobManagerWindow); }
HWND NameList() { return GetDlgItem(gDialog, kJobNameList); }
HINSTANCE Module() { return static_cast<HINSTANCE>(gResModule ? gResModule : GetModuleInstance()); }

// Offers the dialog loop's messages for the Multi Job window to the main accelerators.
LRESULT CALLBACK MultiJobMsgFilterHook(int code, WPARAM wParam, LPARAM lParam) {
  MSG* message = reinterpret_cast<MSG*>(lParam);
  // DialogBoxParamA runs its own message loop, so accelerators reach this window through the hook.
  // Returning 1 marks the message as handled; a negative code has to be passed on untouched.
  if (code >= 0 && message && gDialog && gMainAccelerators[0] &&
      (message->hwnd == gDialog || IsChild(gDialog, message->hwnd)) &&
      TranslateAcceleratorA(gDialog, static_cast<HACCEL>(gMainAccelerators[0]), message))
    return 1;
  return CallNextHookEx(gHook, code, wParam, lParam);
}

std::string RowText(int row) {
  // LB_GETTEXTLEN does not count the ending zero, so one byte is added; an empty text or an error
  // leaves a buffer of one byte.
  const LRESULT length = SendMessageA(NameList(), LB_GETTEXTLEN, row, 0);
  std::string text(length > 0 ? static_cast<size_t>(length) + 1 : 1, '\0');
  SendMessageA(NameList(), LB_GETTEXT, row, reinterpret_cast<LPARAM>(&text[0]));
  // The ending zero is cut off again, because NamePosition compares whole strings and an extra
  // zero character would make equal names differ.
  text.resize(std::strlen(text.c_str()));
  return text;
}

// The job names, each inserted at its place in case-insensitive order.
void FillNameList() {
  HWND list = NameList();
  for (const NameNode* node = gJobFileNames; node; node = node->next) {
    const int count = static_cast<int>(SendMessageA(list, LB_GETCOUNT, 0, 0));
    int position = count;
    // The new name goes before the first row that is greater, so equal names land behind each
    // other. With "Alpha" and "Gamma" in the list, "beta" stops at row 1; when no row is greater,
    // position stays at count and the name is appended.
    for (int row = 0; row < count; ++row)
      if (CompareStringA(LOCALE_SYSTEM_DEFAULT, NORM_IGNORECASE, RowText(row).c_str(), -1, node->text, -1) ==
          CSTR_GREATER_THAN) {
        position = row;
        break;
      }
    SendMessageA(list, LB_INSERTSTRING, position, reinterpret_cast<LPARAM>(node->text));
  }
}

// The list's height cut to whole rows.
void FitListToRows() {
  HWND list = NameList();
  const int rowHeight = static_cast<int>(SendMessageA(list, LB_GETITEMHEIGHT, 0, 0));
  RECT window, client;
  GetWindowRect(list, &window);
  GetClientRect(list, &client);
  if (rowHeight <= 0) return;
  // A client height of 130 with rows of 16 gives a cut of 2. The outer height shrinks by the same
  // 2, which leaves 128, or eight whole rows.
  const int cut = client.bottom % rowHeight;
  // MoveWindow wants the parent's coordinates, while GetWindowRect gave those of the screen.
  MapWindowPoints(nullptr, gDialog, reinterpret_cast<POINT*>(&window), 2);
  MoveWindow(list, window.left, window.top, window.right - window.left, window.bottom - window.top - cut, FALSE);
}

void InitDialog(HWND dialog) {
  gDialog = dialog;
  gMultiJobWindow = dialog;
  RestoreDialogPosition(dialog, kPositionSlot);
  FillNameList();
  // Needs gDialog, which is set above; without it the call would return and leave the buttons as
  // the template has them.
  UpdateMultiJobButtons();
  CheckDlgButton(dialog, kResetCheck, BST_CHECKED);
  FitListToRows();
  SetFocus(NameList());
  AddDialogTooltips(kMultiJobDialog, dialog);
  SetTimer(dialog, kHintTimer, kHintTimerMs, nullptr);
}

void EndMultiJobDialog(HWND dialog) {
  if (gMultiJobRunning) return;  // the run ends after the job in hand first
  KillTimer(dialog, kHintTimer);
  RemoveDialogTooltips(kMultiJobDialog, dialog);
  EndDialog(dialog, 0);
}

INT_PTR CALLBACK MultiJobProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG: InitDialog(dialog); return FALSE;  // the focus is set
    case WM_TIMER:
      if (wParam != kHintTimer) return FALSE;
      // The timer is stopped during the update, so the next interval counts from its end.
      KillTimer(dialog, kHintTimer);
      UpdateHintLine(dialog, kMultiJobDialog, nullptr);
      SetTimer(dialog, kHintTimer, kHintTimerMs, nullptr);
      return TRUE;
    case WM_NOTIFY: return OnTooltipNeedText(kMultiJobDialog, dialog, reinterpret_cast<const NMHDR*>(lParam));
    case WM_WINDOWPOSCHANGED: StoreWindowPosition(dialog, kPositionSlot); return FALSE;
    case WM_COMMAND:
      switch (LOWORD(wParam)) {
        case kStartButton: RunMultiJob(); return TRUE;
        // Clears the flag and no more: the job in hand goes on, and RunMultiJob sets the buttons
        // once its loops have ended.
        case kStopButton: gMultiJobRunning = 0; return TRUE;
        case kJobNameList:
          if (HIWORD(wParam) == LBN_SELCHANGE) UpdateMultiJobButtons();
          return TRUE;
        case kSelectAllCommand:
          // An empty list is left out, since its last row would be -1.
          if (const LRESULT count = SendMessageA(NameList(), LB_GETCOUNT, 0, 0); count > 0)
            SendMessageA(NameList(), LB_SELITEMRANGE, TRUE, MAKELPARAM(0, count - 1));
          // Selecting by message sends no LBN_SELCHANGE, so the buttons are updated here.
          UpdateMultiJobButtons();
          return TRUE;
        case IDCANCEL:
        case kCloseCommand: EndMultiJobDialog(dialog); return TRUE;
        default: return FALSE;
      }
    default: return FALSE;
  }
}

// The 1-based position of the name in the job manager's name list, 0 when it is gone.
int NamePosition(const std::string& name) {
  int position = 1;
  for (const NameNode* node = gJobFileNames; node; node = node->next, ++position)
    if (name == node->text) return position;
  return 0;
}

// The position is looked up afresh at each opening and added to the base to form the command
// OpenJobFile takes. No job may be open before the call, because a gJobList that is still set
// would pass for success.
bool OpenJobNamed(const std::string& name) {
  const int position = NamePosition(name);
  if (position == 0) return false;
  OpenJobFile(kOpenJobBase + position);
  return gJobList != nullptr;
}

void ScrollToMiddle(int row) {
  RECT client;
  GetClientRect(NameList(), &client);
  const int rowHeight = static_cast<int>(SendMessageA(NameList(), LB_GETITEMHEIGHT, 0, 0));
  // A client height of 128 with rows of 16 shows 8 rows; without a row height one row is assumed,
  // which avoids a division by zero.
  const int visible = rowHeight > 0 ? client.bottom / rowHeight : 1;
  const int count = static_cast<int>(SendMessageA(NameList(), LB_GETCOUNT, 0, 0));
  SendMessageA(NameList(), LB_SETTOPINDEX, MiddleTopRow(row, visible, count), 0);
}

// Every entry of the open job selected, and with the reset choice their status reset.
void SelectAllEntries(bool reset) {
  // SendMessageA returns after the window handled the command, so the selection stands before the
  // reset is sent and both are done before the caller goes on.
  SendMessageA(JobManager(), WM_COMMAND, MAKEWPARAM(kJobManagerSelectAll, 0), 0);
  if (reset) SendMessageA(JobManager(), WM_COMMAND, MAKEWPARAM(kJobManagerResetStatus, 0), 0);
}

// LB_GETSEL gives a positive value for a selected row, 0 for an unselected one and -1 for an
// error, hence the test for greater than 0.
bool IsRowSelected(int row) { return SendMessageA(NameList(), LB_GETSEL, row, 0) > 0; }
int RowCount() { return static_cast<int>(SendMessageA(NameList(), LB_GETCOUNT, 0, 0)); }

// One pending mouse message of the Multi Job window taken and handled, so
// that "Anhalten" can be pressed between two jobs.
void LetOneMouseMessageThrough() {
  MSG message;
  // First only looked at, so that a message for another window stays in the queue.
  if (!PeekMessageA(&message, nullptr, WM_MOUSEFIRST, WM_MOUSELAST, PM_NOREMOVE)) return;
  if (message.hwnd != gDialog && !IsChild(gDialog, message.hwnd)) return;
  // The window and the message number as filter take out the message just looked at and not a
  // different kind.
  PeekMessageA(&message, message.hwnd, message.message, message.message, PM_REMOVE);
  if (gMainAccelerators[0] && TranslateAcceleratorA(gDialog, static_cast<HACCEL>(gMainAccelerators[0]), &message))
    return;
  // When IsDialogMessageA returns true it has already dispatched the message; dispatching it again
  // would handle it twice.
  if (!IsDialogMessageA(gDialog, &message)) {
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
}

// The check pass: the questions before a run asked once for the series;
// each job's output names collected. False when the series must not run.
bool CheckSelectedJobs(bool reset) {
  // The answers live across all jobs of the pass: PrepareJobRun is called for each job until one
  // of the three is set, and from then on it is skipped. If it returns false, the whole series
  // ends.
  uint8_t exists = 0, sourceOverwrite = 0, formatProblem = 0;
  std::vector<char*> outputs;
  for (int row = 0; row < RowCount() && gMultiJobRunning; ++row) {
    if (!IsRowSelected(row)) continue;
    ScrollToMiddle(row);
    if (!OpenJobNamed(RowText(row))) continue;
    SelectAllEntries(reset);
    if (!exists && !sourceOverwrite && !formatProblem && !PrepareJobRun(&exists, &sourceOverwrite, &formatProblem))
      gMultiJobRunning = 0;
    // Taken while the job is still open, since it is built from gJobList. The blocks belong to
    // this function, which frees them below.
    if (gMultiJobRunning) outputs.push_back(OutputNameBlock(*gJobList));
    // Closed before the next row, because OpenJobNamed judges its success by gJobList.
    CloseJob(false);
  }
  if (gMultiJobRunning &&
      !ConfirmDistinctJobOutputs(std::vector<const char*>(outputs.begin(), outputs.end()), gDialog))
    gMultiJobRunning = 0;
  // Freed after the comparison, which only borrows the pointers, and also when the series was
  // stopped halfway.
  for (char* block : outputs) FreeBlock(block);
  return gMultiJobRunning != 0;
}

void RunSelectedJobs(bool reset) {
  for (int row = 0; row < RowCount() && gMultiJobRunning; ++row) {
    if (!IsRowSelected(row)) continue;
    ScrollToMiddle(row);
    if (!OpenJobNamed(RowText(row))) continue;
    RevalidateJobEntries();
    SelectAllEntries(reset);
    StartJobRun();
    // Read before the job is saved and closed, while gJobList still refers to the job that ran. A
    // stopped job is still saved; only the rows after it are dropped.
    const bool stopped = gJobList && gJobList->StopRequested();
    SaveJob(false);
    if (stopped) gMultiJobRunning = 0;
    if (gMultiJobRunning) LetOneMouseMessageThrough();
    CloseJob(false);
    // A finished row loses its selection, so after a stop the rows not reached are still selected,
    // as are those whose job did not open.
    SendMessageA(NameList(), LB_SETSEL, FALSE, row);
    InvalidateRect(NameList(), nullptr, TRUE);
    // Paints at once, because the dialog's message loop does not run during the series.
    UpdateWindow(NameList());
  }
}

}  // namespace

void UpdateMultiJobButtons() {
  if (!gDialog) return;
  const bool selected = SendMessageA(NameList(), LB_GETSELCOUNT, 0, 0) > 0;
  EnableWindow(GetDlgItem(gDialog, kStartButton), selected && !gMultiJobRunning);
  EnableWindow(GetDlgItem(gDialog, kStopButton), gMultiJobRunning != 0);
}

// Runs the series inside the button's command and returns when it is over. The check pass covers
// all selected jobs before the first one runs, so overlapping outputs are reported before anything
// is written by the series.
void RunMultiJob() {
  if (gMultiJobRunning || !gDialog) return;
  gMultiJobRunning = 1;
  UpdateMultiJobButtons();
  if (gJobFileNames) {
    const bool reset = IsDlgButtonChecked(gDialog, kResetCheck) == BST_CHECKED;
    // The open job's name is kept, because the series closes that job and opens its own.
    char previous[kJobNameSize] = "";
    if (gJobList) gJobList->GetName(previous);
    CloseJob(true);
    // A job that is still open after CloseJob(true) keeps the series from starting.
    if (!gJobList) {
      if (CheckSelectedJobs(reset)) RunSelectedJobs(reset);
      // The job open before comes back even when the check failed or the series was stopped,
      // provided its name is still in the list.
      if (previous[0] && NamePosition(previous) > 0) OpenJobNamed(previous);
    }
  }
  // Cleared before the buttons are updated, or the start button would stay disabled.
  gMultiJobRunning = 0;
  UpdateMultiJobButtons();
}

void RunMultiJobDialog() {
  // A second call while the dialog is open would overwrite the hook and the window kept in the
  // module state.
  if (gDialogOpen) return;
  gDialogOpen = true;
  // A pending edit is set aside while the dialog runs and put back after it.
  const uint16_t pendingEdit = gPendingEditId;
  gPendingEditId = kNoPendingEdit;
  gHook = SetWindowsHookExA(WH_MSGFILTER, MultiJobMsgFilterHook, nullptr, GetCurrentThreadId());
  EnableToolWindows(false);
  DialogBoxParamA(Module(), MAKEINTRESOURCEA(kMultiJobDialog), JobManager(), MultiJobProc, 0);
  EnableToolWindows(true);
  if (gHook) UnhookWindowsHookEx(gHook);
  gHook = nullptr;
  gDialog = nullptr;
  gMultiJobWindow = nullptr;
  gPendingEditId = pendingEdit;
  gDialogOpen = false;
}
