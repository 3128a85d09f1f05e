// The job manager's window: dialog 1541 with its menu, the owner-drawn list
// of entries, the icon buttons and their message-filter hook.
#include "ui/output/job_manager_window_win32.h"

#include <windows.h>
#include <commctrl.h>

#include <cstring>
#include <string>
#include <vector>

#include "ui/output/job_manager_parts_win32.h"
#include "foundation/dialogs/user_prompts.h"
#include "foundation/memory.h"
#include "foundation/progress/progress_window.h"
#include "foundation/record_store.h"
#include "foundation/system.h"
#include "frames/frame_list.h"
#include "output/job_cache.h"
#include "output/job_clipboard.h"
#include "output/job_manager.h"
#include "output/output_names.h"
#include "output/job_run.h"
#include "ui/output/job_entry_dialogs_win32.h"
#include "ui/output/job_entry_edit_win32.h"
#include "ui/output/job_row_win32.h"
#include "ui/output/job_thumbnail_thread_win32.h"
#include "ui/output/output_option_dialogs_win32.h"
#include "session/device_layer.h"
#include "session/device_state.h"
#include "state/data_source_state.h"
#include "ui/shell/win32/dialog_positions_win32.h"
#include "ui/shell/win32/hints_win32.h"
#include "ui/shell/win32/owner_drawn_combo_win32.h"
#include "ui/shell/win32/window_classes_win32.h"

using namespace job_manager_window;

namespace {

constexpr UINT_PTR kJobTimer = 5011;
// OnJobManagerTimer stops the timer while it works and sets it again afterwards, so this is the
// pause between two refreshes, not a fixed rate.
constexpr UINT kJobTimerMs = 250;
constexpr int kPositionSlot = 17;
// The order is the format numbering: the row chosen in the list goes to SetOutputFormat unchanged,
// and SelectFormat uses OutputFormat() as a row number. Reordering or inserting an id shifts every
// format after it.
constexpr uint32_t kFormatStrings[] = {485, 489, 491, 486};  // TIFF, DCS, EPSF, JPEG
constexpr uint32_t kDcsOptionsString = 495, kJpegOptionsString = 494;

// Each icon button's available and unavailable image.
struct ButtonImages {
  int control;
  int available, unavailable;
};

// The position here is also the first index into gButtonBitmaps, and the loops over both run to a
// literal 6, so a new button means changing the array size and the loops too.
constexpr ButtonImages kButtonImages[] = {
    {kJobAddFrameButton, 341, 352}, {kJobAddAllFramesButton, 342, 353}, {kJobAddOverviewButton, 422, 423},
    {kJobDeleteButton, 343, 345},   {kJobEditButton, 344, 346},         {kJobCopyParametersButton, 354, 355},
};

// Second index 0 holds the available image, 1 the unavailable one. The handles exist from
// InitJobManager to OnJobManagerDestroy, and the buttons merely borrow them.
HBITMAP gButtonBitmaps[6][2] = {};

HHOOK gJobManagerHook = nullptr;

HINSTANCE Module() { return static_cast<HINSTANCE>(gResModule ? gResModule : GetModuleInstance()); }
int RowCount() { return static_cast<int>(SendMessageA(EntryList(), LB_GETCOUNT, 0, 0)); }
int TopRow() { return static_cast<int>(SendMessageA(EntryList(), LB_GETTOPINDEX, 0, 0)); }

// Counts whole rows: a client height of 200 with 62-pixel rows gives 3, and the 14 pixels left
// over are ignored.
int VisibleRows() {
  RECT client;
  GetClientRect(EntryList(), &client);
  return (client.bottom - client.top) / kJobRowHeight;
}

// Zero-based rows. The count is -1 when the list box reports an error, which the checks on count
// turn into an empty result.
std::vector<int> SelectedRows() {
  const int count = static_cast<int>(SendMessageA(EntryList(), LB_GETSELCOUNT, 0, 0));
  std::vector<int> rows(count > 0 ? count : 0);
  if (count > 0) SendMessageA(EntryList(), LB_GETSELITEMS, count, reinterpret_cast<LPARAM>(rows.data()));
  return rows;
}

// One flag per row: the selected rows, or every row when none is selected.
std::vector<uint8_t> RowFlags() {
  std::vector<uint8_t> flags(RowCount(), 0);
  const std::vector<int> selected = SelectedRows();
  for (int row : selected) flags[row] = 1;
  if (selected.empty()) std::fill(flags.begin(), flags.end(), uint8_t{1});
  return flags;
}

// Does nothing when the last row already lies between the top row and the last whole visible one.
// With 10 rows, 3 visible and the top at 0, row 9 is beyond row 2, so 9 is requested as top row;
// the list box stops at its maximum scroll position, which leaves the row at the bottom.
void ScrollLastRowIntoView() {
  const int last = RowCount() - 1;
  if (last >= 0 && (last < TopRow() || last > TopRow() + VisibleRows() - 1))
    SendMessageA(EntryList(), LB_SETTOPINDEX, last, 0);
}

// Builds rows 0 to 3 for the formats, row 4 as the separator and rows 5 and 6 for the option
// dialogs. OnFormatChosen tells them apart by row number and item data, so the order of the
// additions matters.
void FillFormatList() {
  HWND list = GetDlgItem(Window(), kFormatList);
  SendMessageA(list, CB_RESETCONTENT, 0, 0);
  for (uint32_t id : kFormatStrings) {
    char text[128] = "";
    LoadResourceString(Module(), id, text, sizeof text);
    CutBeforeFileTypePattern(text);
    SendMessageA(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
  }
  const LRESULT separator = SendMessageA(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(""));
  SendMessageA(list, CB_SETITEMDATA, separator, kFormatRowSeparator);
  for (uint32_t id : {kDcsOptionsString, kJpegOptionsString})
    SendMessageA(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Text(id).c_str()));
}

// A format row is already displayed once chosen, so that case returns early. The separator and the
// option rows are not formats, and SelectFormat puts the selection back to the current one after
// them.
void OnFormatChosen() {
  HWND list = GetDlgItem(Window(), kFormatList);
  const int row = static_cast<int>(SendMessageA(list, CB_GETCURSEL, 0, 0));
  const uint32_t data = static_cast<uint32_t>(SendMessageA(list, CB_GETITEMDATA, row, 0));
  switch (FormatRowActionOf(row, data)) {
    case FormatRowAction::kSetFormat:
      if (gJobList) gJobList->SetOutputFormat(row, false);
      return;
    case FormatRowAction::kDcsOptions: RunDcsOptionsDialog(Window()); break;
    case FormatRowAction::kJpegOptions: RunJpegOptionsDialog(Window()); break;
    case FormatRowAction::kNone: break;
  }
  SelectFormat();
}

// Has to run before SetButtonImages, which hands these handles to the buttons. An image that fails
// to load stays null, and DeleteButtonBitmaps skips it.
void LoadButtonBitmaps() {
  for (size_t i = 0; i < 6; ++i) {
    gButtonBitmaps[i][0] = LoadBitmapA(Module(), MAKEINTRESOURCEA(kButtonImages[i].available));
    gButtonBitmaps[i][1] = LoadBitmapA(Module(), MAKEINTRESOURCEA(kButtonImages[i].unavailable));
  }
}

void DeleteButtonBitmaps() {
  for (auto& pair : gButtonBitmaps)
    for (HBITMAP& bitmap : pair) {
      if (bitmap) DeleteObject(bitmap);
      // Clearing the handle keeps a later call from deleting the same bitmap twice.
      bitmap = nullptr;
    }
}

}  // namespace

namespace job_manager_window {

HWND Window() { return static_cast<HWND>(gJobManagerWindow); }
// Null while the window is closed. Messages sent to a null window fail and return 0, so RowCount
// then gives 0 and AppendRows has no effect.
HWND EntryList() { return GetDlgItem(Window(), kJobEntryList); }
HMENU JobMenu() { return GetSubMenu(GetMenu(Window()), 0); }

// Returns a string by value, so Text(id).c_str() may be passed directly to a call: the temporary
// lives until that full expression ends. The pointer must not be kept any longer.
std::string Text(uint32_t id) {
  char text[512] = "";
  LoadResourceString(Module(), id, text, sizeof text);
  return text;
}

// Rows carry no text or data of their own. Row n stands for entry n + 1, which WM_DRAWITEM looks
// up at paint time, so the number of rows has to follow the number of entries.
void AppendRows(int count) {
  for (int i = 0; i < count; ++i) SendMessageA(EntryList(), LB_ADDSTRING, 0, 0);
}

void DeleteAllRows() { SendMessageA(EntryList(), LB_RESETCONTENT, 0, 0); }

// The timer calls this several times a second; comparing with the text already shown avoids
// repainting the group box when nothing changed. Both buffers have the same size, so a long title
// is compared at the same cut length.
void ShowJobTitle() {
  char title[64] = "";
  if (gJobList) JobTitle(*gJobList, title, sizeof title);
  char shown[64] = "";
  GetDlgItemTextA(Window(), kGroupBox, shown, sizeof shown);
  if (std::strcmp(title, shown) != 0) SetDlgItemTextA(Window(), kGroupBox, title);
}

void ShowOutputFolder() {
  char path[MAX_PATH + 8] = "";
  if (gJobList) gJobList->GetOutputFolder(path);
  SetPathTextEllipsis(GetDlgItem(Window(), kFolderText), path);
}

// Without a job the global output format is shown. CB_SETCURSEL sends no CBN_SELCHANGE, so calling
// this from OnFormatChosen cannot set off another round.
void SelectFormat() {
  SendMessageA(GetDlgItem(Window(), kFormatList), CB_SETCURSEL, gJobList ? gJobList->OutputFormat() : gOutputFormat, 0);
}

// Swaps pictures and does not disable a button, so a click can still arrive in
// OnJobManagerCommand. The old image that BM_SETIMAGE returns is left alone because gButtonBitmaps
// owns it.
void SetButtonImages(bool allUnavailable) {
  const JobButtonInputs inputs = ButtonInputs();
  for (size_t i = 0; i < 6; ++i) {
    const bool available = !allUnavailable && IsJobButtonAvailable(kButtonImages[i].control, inputs);
    SendDlgItemMessageA(Window(), kButtonImages[i].control, BM_SETIMAGE, IMAGE_BITMAP,
                        reinterpret_cast<LPARAM>(gButtonBitmaps[i][available ? 0 : 1]));
  }
}

JobButtonInputs ButtonInputs() {
  // Filled by position, so the order must match the members of JobButtonInputs. The last value
  // asks whether the device table reaches as far as index kOverviewRow.
  return JobButtonInputs{gJobRunActive != 0, gJobList != nullptr, IsEditingJobEntry(),
                         static_cast<int>(SelectedRows().size()), gDeviceTable.count > kOverviewRow};
}

}  // namespace job_manager_window

namespace {

// Cancelling leaves both the job and the stored record unchanged. Otherwise the lower-cased path
// goes into the job, and the record is deleted before it is added so that the new path replaces
// the old one.
void ChooseOutputFolder() {
  if (!gJobList) return;
  char initial[MAX_PATH] = "", path[MAX_PATH] = "";
  gJobList->GetOutputFolder(initial);
  if (!ChooseFolder(Window(), Text(kFolderTitleString).c_str(), initial, path, 255)) return;
  CharLowerA(path);
  gJobList->SetOutputFolder(path, false);
  RecordStoreDelete(gAppStore, kJobFolderRecordType, kJobFolderRecordId);
  // The stored length includes the terminating zero: a path of 6 characters is written as 7 bytes.
  RecordStoreAdd(gAppStore, kJobFolderRecordType, kJobFolderRecordId, path, static_cast<uint32_t>(std::strlen(path) + 1),
                 "");
  ShowOutputFolder();
}

// Copying comes first because a cut removes the entries. DeleteSelectedJobEntries reads the
// selection from the list again instead of taking these rows.
void CopySelectedEntries(bool cut) {
  if (!gJobList) return;
  const std::vector<int> selected = SelectedRows();
  if (selected.empty()) return;
  std::vector<int16_t> rows(selected.begin(), selected.end());
  CopyJobsToClipboard(*gJobList, rows.data(), static_cast<int16_t>(rows.size()));
  if (cut) DeleteSelectedJobEntries();
}

void ResetSelectedStatus() {
  if (!gJobList) return;
  // The thread reads the entries while it runs, so it must have ended before a status changes.
  StopJobThumbnailThread();
  for (int row : SelectedRows()) {
    // List rows count from 0 and entries from 1: row 0 is entry 1.
    gJobList->ResetEntryStatus(static_cast<int16_t>(row + 1));
    RedrawJobRow(static_cast<int16_t>(row + 1), 0);
  }
  StartJobThumbnailThread();
}

// Runs inside WithThreadStopped, so the stop in each AddFrameAsJob finds no thread and a single
// restart serves the whole batch. Frame numbers start at 1, and a frame that cannot be copied is
// skipped.
void AddAllFramesAsJobs() {
  const uint16_t count = CountFrames();
  for (uint16_t n = 1; n <= count; ++n) {
    FrameRecord frame;
    if (CopyNthFrame(n, &frame)) AddFrameAsJob(&frame);
  }
  ScrollLastRowIntoView();
}

// Runs the command with the thumbnail thread stopped around it.
template <typename Command>
void WithThreadStopped(Command command) {
  // The restart is conditional: StartJobThumbnailThread declines without a job, during editing or
  // a run, or when no thumbnail is needed, so a command may leave no job behind. A command that
  // started the thread itself would have it reading entries while the rest of the command changes
  // them.
  StopJobThumbnailThread();
  command();
  StartJobThumbnailThread();
}

// Sees messages of this thread's dialog, message box and menu loops. Returning 1 marks the message
// as handled; a negative code must be passed on unprocessed. Window() is tested because the hook
// is installed before the dialog exists.
LRESULT CALLBACK JobManagerMsgFilterHook(int code, WPARAM wParam, LPARAM lParam) {
  MSG* message = reinterpret_cast<MSG*>(lParam);
  if (code >= 0 && message && Window() && FilterJobManagerMessage(message)) return 1;
  return CallNextHookEx(gJobManagerHook, code, wParam, lParam);
}

void InitJobManager(HWND dialog) {
  // Must come first: the helpers below find the controls through Window(), and CreateDialogParamA
  // has not returned the handle yet.
  gJobManagerWindow = dialog;
  // A job outlives its window, so reopening keeps the one already held.
  if (!gJobList) NewJob();
  ShowNewJob();
  ListJobFiles();
  FillFormatList();
  // Needs the rows from FillFormatList; in an empty list there would be nothing to select.
  SelectFormat();
  LoadButtonBitmaps();
  EnableJobControls(gJobList != nullptr, false);
  AddDialogTooltips(kJobManagerDialog, dialog);
  SetTimer(dialog, kJobTimer, kJobTimerMs, nullptr);
  RestoreDialogPosition(dialog, kPositionSlot);
}

void OnJobManagerTimer(HWND dialog, WPARAM id) {
  if (id != kJobTimer) return;
  // Stopped during the work so that no further tick is handled if a call below processes messages.
  KillTimer(dialog, kJobTimer);
  UpdateHintLine(dialog, kJobManagerDialog, nullptr);
  UpdateJobMenu();
  if (gJobList) ShowJobTitle();
  SetTimer(dialog, kJobTimer, kJobTimerMs, nullptr);
}

// WM_DESTROY reaches the dialog while its child controls still exist, so the list can still be
// emptied. Just the rows go; the job's entries stay.
void OnJobManagerDestroy(HWND dialog) {
  KillTimer(dialog, kJobTimer);
  SendDlgItemMessageA(dialog, kJobEntryList, LB_RESETCONTENT, 0, 0);
  RemoveDialogTooltips(kJobManagerDialog, dialog);
  DeleteButtonBitmaps();
}

// TRUE means the command was dealt with, even if a condition made it do nothing. The open and
// delete menu ids are ranges of 101 values, base to base + 100, and are tested before the switch.
BOOL OnJobManagerCommand(WPARAM wParam) {
  const int id = LOWORD(wParam);
  const int code = HIWORD(wParam);
  if (id >= kOpenJobBase && id <= kOpenJobBase + 100) {
    WithThreadStopped([id] { OpenJobFile(id); });
    return TRUE;
  }
  if (id >= kDeleteJobBase && id <= kDeleteJobBase + 100) {
    WithThreadStopped([id] { DeleteJobFiles(id); });
    return TRUE;
  }
  switch (id) {
    case kNewCommand: WithThreadStopped([] { NewJob(); }); return TRUE;
    case kCloseCommand:
      StopJobThumbnailThread();
      CloseJob(true);
      return TRUE;
    case kSaveCommand:
    case kSaveAsCommand: WithThreadStopped([id] { SaveJob(id == kSaveAsCommand); }); return TRUE;
    case kSelectAllCommand:
      // An empty list is excluded because its last row would be -1, which MAKELPARAM turns into
      // 65535.
      if (RowCount() > 0) SendMessageA(EntryList(), LB_SELITEMRANGE, TRUE, MAKELPARAM(0, RowCount() - 1));
      // Selecting by message sends no LBN_SELCHANGE, so the images have to be updated here.
      UpdateJobButtonImages();
      return TRUE;
    case kCutCommand:
    case kCopyCommand: CopySelectedEntries(id == kCutCommand); return TRUE;
    case kPasteCommand: PasteJobEntries(); return TRUE;
    case kFormatList:
      if (code == CBN_SELCHANGE) OnFormatChosen();
      return TRUE;
    case kJobDeleteButton: DeleteSelectedJobEntries(); return TRUE;
    case kJobAddOverviewButton:
      ReinitializeSource(kReinitializeAddToJob);
      UpdateToolWindows();
      return TRUE;
    case kJobAddFrameButton:
      WithThreadStopped([] {
        if (gCurrentFrame) AddFrameAsJob(gCurrentFrame);
        ScrollLastRowIntoView();
      });
      return TRUE;
    case kJobAddAllFramesButton: WithThreadStopped(AddAllFramesAsJobs); return TRUE;
    case kResetStatusCommand: ResetSelectedStatus(); return TRUE;
    case IDCANCEL:
      // Escape and the close box arrive here as IDCANCEL too. While an entry is edited or a run is
      // active the window stays open.
      if (IsEditingJobEntry() || gJobRunActive) return TRUE;
      StopJobThumbnailThread();
      CloseJobManager();
      return TRUE;
    case kStartButton:
      if (PrepareJobRun(nullptr, nullptr, nullptr)) StartJobRun();
      return TRUE;
    case kStopButton:
      SetProgressCancelled(true);
      if (gJobList) StopJobRun(*gJobList);
      // Has no effect while gJobRunActive is still set; StartJobRun starts the thread again once
      // the run has returned.
      StartJobThumbnailThread();
      return TRUE;
    case kJobEntryList:
      if (code != LBN_SELCHANGE) return TRUE;
      if (IsEditingJobEntry()) SwitchEditedJobEntry();
      UpdateJobButtonImages();
      return TRUE;
    case kJobEditButton: OnJobEditButton(); return TRUE;
    case kJobCopyParametersButton:
      if (IsEditingJobEntry()) RunCopyScanParametersDialog();
      return TRUE;
    case kMultiJobCommand: WithThreadStopped([] { RunMultiJobDialog(); }); return TRUE;
    case kFolderButton: ChooseOutputFolder(); return TRUE;
    default: return FALSE;
  }
}

// Keeps the window from being put behind the main window.
void GuardZOrder(WINDOWPOS* position) {
  if (!(position->flags & SWP_NOZORDER) && gMainDialog &&
      position->hwndInsertAfter == static_cast<HWND>(gMainDialog))
    position->flags |= SWP_NOZORDER;
}

INT_PTR CALLBACK JobManagerProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG: InitJobManager(dialog); return TRUE;
    case WM_COMMAND: return OnJobManagerCommand(wParam);
    case WM_TIMER: OnJobManagerTimer(dialog, wParam); return TRUE;
    // Owner-drawn controls ask for their height while the dialog is being created, before
    // WM_INITDIALOG, so this must rely on the message alone and not on Window().
    case WM_MEASUREITEM: {
      MEASUREITEMSTRUCT* item = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
      if (item->CtlID == kJobEntryList) item->itemHeight = kJobRowHeight;
      else MeasureOwnerDrawComboItem(item);
      return TRUE;
    }
    case WM_DRAWITEM: {
      const DRAWITEMSTRUCT* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
      if (item->CtlID == kFormatList) {
        DrawOwnerDrawComboItem(item);
      } else if (item->CtlID == kJobEntryList && gJobList && item->itemID != static_cast<UINT>(-1)) {
        const int16_t entry = static_cast<int16_t>(item->itemID + 1);
        // A row can briefly lack its entry: DeleteSelectedJobEntries removes the entry before the
        // row. Such a row is left unpainted.
        if (const JobNode* node = NthJobNode(*gJobList, entry); node && entry <= gJobList->Count())
          DrawJobRow(item->hDC, item->rcItem, item->itemAction, item->itemState, entry == gPendingEditEntry,
                     *node->item);
      }
      return TRUE;
    }
    // A dialog procedure returns a message's result through DWLP_MSGRESULT; TRUE by itself just
    // says it was handled. The rows own nothing that needs freeing.
    case WM_DELETEITEM: SetWindowLongPtrA(dialog, DWLP_MSGRESULT, 1); return TRUE;
    case WM_CTLCOLORSTATIC:
      SetBkColor(reinterpret_cast<HDC>(wParam), GetSysColor(COLOR_MENU));
      // For this message the brush is returned directly as the procedure's result. It belongs to
      // the system and must not be deleted.
      return reinterpret_cast<INT_PTR>(GetSysColorBrush(COLOR_MENU));
    case WM_WINDOWPOSCHANGING: GuardZOrder(reinterpret_cast<WINDOWPOS*>(lParam)); return FALSE;
    case WM_WINDOWPOSCHANGED: StoreWindowPosition(dialog, kPositionSlot); return FALSE;
    case WM_NOTIFY: return OnTooltipNeedText(kJobManagerDialog, dialog, reinterpret_cast<const NMHDR*>(lParam));
    // Posted by the thumbnail thread so that the entries' bitmaps are touched on the window's
    // thread. A message that arrives after the thread was stopped finds no slots and does nothing.
    case kJobThumbnailReadyMessage: TakeFinishedThumbnails(); return TRUE;
    case WM_DESTROY: OnJobManagerDestroy(dialog); return FALSE;
    default: return FALSE;
  }
}

}  // namespace

// The hook is limited to the current thread, hence the null module, and is taken out again if the
// dialog cannot be created. An open window is left as it is.
void OpenJobManager() {
  if (IsJobManagerOpen()) return;
  gJobManagerHook = SetWindowsHookExA(WH_MSGFILTER, JobManagerMsgFilterHook, nullptr, GetCurrentThreadId());
  HWND window = CreateDialogParamA(Module(), MAKEINTRESOURCEA(kJobManagerDialog), static_cast<HWND>(gMainDialog),
                                   JobManagerProc, 0);
  if (!window) {
    gJobManagerWindow = nullptr;
    if (gJobManagerHook) UnhookWindowsHookEx(gJobManagerHook);
    gJobManagerHook = nullptr;
    return;
  }
  ShowWindow(window, SW_SHOW);
}

// The run is cancelled and the thumbnail thread ended while the window still exists, since
// finished thumbnails redraw their rows. Each step checks its own state, so calling this with the
// window closed is harmless.
void CloseJobManager() {
  if (gJobRunActive) {
    SetProgressCancelled(true);
    if (gJobList) StopJobRun(*gJobList);
    gJobRunActive = 0;
  }
  StopJobThumbnailThread();
  if (gJobManagerHook) UnhookWindowsHookEx(gJobManagerHook);
  gJobManagerHook = nullptr;
  if (Window()) DestroyWindow(Window());
  gJobManagerWindow = nullptr;
}

// CloseJobManager has to go first: the thumbnail slots point at the job's items, which the delete
// destroys.
void ShutdownJobManager() {
  CloseJobManager();
  FreeNameList(&gJobFileNames);
  delete gJobList;
  gJobList = nullptr;
}

bool IsJobManagerOpen() { return Window() && IsWindow(Window()); }

// False tells the caller to abandon what it was about to do. The thread is started again either
// way and declines if no job is left.
bool OfferJobSave() {
  if (!gJobList || !gJobList->IsModified()) return true;
  if (!IsJobManagerOpen()) OpenJobManager();
  StopJobThumbnailThread();
  const bool go = SaveJobIfModified();
  StartJobThumbnailThread();
  return go;
}

void AddOverviewFileJob(FrameRecord* frame, uint8_t autoBeforeRun, const char* imagePath, void* thumbnail) {
  // EndOverviewJobAdds starts the thread again.
  StopJobThumbnailThread();
  if (!gJobList && !NewJob()) {
    PlayBeep(0);
    return;
  }
  // A row is added only for an entry that was really added, which keeps rows and entries in step.
  if (gJobList->AddJobItem(frame, autoBeforeRun, kJobOverview, imagePath, thumbnail)) AppendRows(1);
}

void EndOverviewJobAdds() {
  ScrollLastRowIntoView();
  // A thread that has finished still keeps its handle until it is stopped, and
  // StartJobThumbnailThread returns at once while that handle is set. Without this stop the new
  // entries would get no thumbnails.
  StopJobThumbnailThread();
  StartJobThumbnailThread();
}

// Leaves the thumbnail thread stopped; the caller starts it again after its last addition. Any
// source kind other than kJobFile is recorded as kJobCurrentSource.
void AddFrameAsJob(FrameRecord* frame) {
  if (!gJobList) return;
  StopJobThumbnailThread();
  uint16_t kind = 0;
  char* path = nullptr;
  GetDeviceIdentifier(&kind, &path);
  const int32_t entryKind = kind == kJobFile ? kJobFile : kJobCurrentSource;
  if (gJobList->AddJobItem(frame, 0, entryKind, path ? path : "", nullptr)) AppendRows(1);
  // The path is released here, so the entry cannot rely on this pointer after AddJobItem returns.
  FreeBlock(path);
}

// Pass withMenu for the start and end of a run. (false, true) greys the menu and list and leaves
// Stop as the usable one of Start and Stop; (true, true) reverses that. (true, false) enables
// Start for an open job, and (false, false) disables both Start and Stop.
void EnableJobControls(bool enable, bool withMenu) {
  HWND window = Window();
  // StartJobRun calls this after the run, by which time the window may have been closed.
  if (!window) return;
  if (withMenu) {
    EnableMenuItem(GetMenu(window), 0, MF_BYPOSITION | (enable ? MF_ENABLED : MF_GRAYED));
    DrawMenuBar(window);
    EnableWindow(EntryList(), enable);
  }
  EnableWindow(GetDlgItem(window, kFolderButton), enable);
  // In edit mode the images are not all forced to unavailable; each button is judged by its own
  // inputs.
  SetButtonImages(!enable && !IsEditingJobEntry());
  if (!withMenu && !enable) {
    EnableWindow(GetDlgItem(window, kStartButton), FALSE);
    EnableWindow(GetDlgItem(window, kStopButton), FALSE);
  } else {
    EnableWindow(GetDlgItem(window, kStartButton), enable);
    EnableWindow(GetDlgItem(window, kStopButton), !enable);
  }
}

// Called from the timer, so the menu follows a change of job or edit mode within about a quarter
// of a second. Positions not listed are left untouched.
void UpdateJobMenu() {
  HMENU menu = JobMenu();
  if (!menu) return;
  for (int position : {0, 1, 3, 4, 5, 7})
    EnableMenuItem(menu, position,
                   MF_BYPOSITION | (IsJobMenuItemEnabled(position, IsEditingJobEntry(), gJobList != nullptr)
                                        ? MF_ENABLED
                                        : MF_GRAYED));
}

void DeleteSelectedJobEntries() {
  if (!gJobList) return;
  StopJobThumbnailThread();
  HWND list = EntryList();
  int row = 0;
  // Asks for the first selected row on each pass because deleting shifts the rows below. With rows
  // 1 and 3 selected, row 1 goes first and the former row 3 is then found at 2. The loop ends when
  // no row is returned.
  while (SendMessageA(list, LB_GETSELITEMS, 1, reinterpret_cast<LPARAM>(&row)) == 1) {
    gJobList->DeleteEntry(static_cast<int16_t>(row + 1));
    SendMessageA(list, LB_SETSEL, FALSE, row);
    SendMessageA(list, LB_DELETESTRING, row, 0);
    const int top = TopRow();
    // Closes a gap of one row at the bottom. With 10 rows, 4 visible and the top at 6, a deletion
    // leaves 9; 6 + 4 - 1 equals 9, so the top moves to 5 and rows 5 to 8 fill the list.
    if (top > 0 && top + VisibleRows() - 1 == RowCount()) SendMessageA(list, LB_SETTOPINDEX, top - 1, 0);
  }
  UpdateJobButtonImages();
  StartJobThumbnailThread();
}

void PasteJobEntries() {
  if (!gJobList) return;
  const std::vector<int> selected = SelectedRows();
  // The entry number of the last selected row, or 0 without a selection: rows 2 and 4 selected
  // give 5.
  const int16_t after = selected.empty() ? 0 : static_cast<int16_t>(selected.back() + 1);
  StopJobThumbnailThread();
  // The rows are added at the end wherever the entries went in, which works because rows hold no
  // data. Entries behind the insertion point now belong to other rows, so the whole list is
  // repainted.
  AppendRows(PasteJobsFromClipboard(gJobList, after));
  InvalidateRect(EntryList(), nullptr, TRUE);
  StartJobThumbnailThread();
}

bool PrepareJobRun(uint8_t* exists, uint8_t* sourceOverwrite, uint8_t* formatProblem) {
  // With nothing to check the answer is to go on, and the three result pointers are not written.
  if (!gJobList || RowCount() == 0) return true;
  const std::vector<uint8_t> flags = RowFlags();
  const bool go = CheckJobsBeforeRun(*gJobList, flags.data(), exists, sourceOverwrite, formatProblem);
  UpdateToolWindows();
  return go;
}

// Returns when RunJobList does. gJobRunActive is set before the controls are disabled because the
// button images depend on it, and cleared before they are enabled and the thread is restarted,
// since StartJobThumbnailThread refuses during a run.
void StartJobRun() {
  if (!gJobList) return;
  // Read from the selection once, so the set of rows to run is fixed before the run begins.
  const std::vector<uint8_t> flags = RowFlags();
  StopJobThumbnailThread();
  gJobRunActive = 1;
  EnableJobControls(false, true);
  RunJobList(*gJobList, flags.data());
  gJobRunActive = 0;
  EnableJobControls(true, true);
  StartJobThumbnailThread();
}
