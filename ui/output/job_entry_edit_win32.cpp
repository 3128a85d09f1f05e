/*
 * Lends the main window's editor to one job entry at a time: beginning saves the editor's state
 * and loads the entry, switching loads another entry, and leaving restores the saved state.
 * gEditingJobEntry, gEditedJobEntry and gPendingEditEntry hold the mode. Entries count from 1 and
 * list rows from 0, so row 2 is entry 3. The edited frame goes back into its entry through
 * TakeBackEditedFrame, which has to run before another entry or the saved state replaces it.
 */
#include "ui/output/job_entry_edit_win32.h"

#include <commctrl.h>

#include <string>

#include "foundation/dialogs/alerts.h"
#include "foundation/system.h"
#include "output/job_manager.h"
#include "state/data_source_state.h"
#include "ui/output/job_manager_window_win32.h"
#include "ui/output/job_row_win32.h"
#include "ui/shell/pending_field_edit.h"
#include "ui/shell/win32/window_classes_win32.h"

namespace {

enum : uint32_t { kJobManagerCaptionString = 1607, kKeepChangesString = 1608 };
constexpr int kEditButton = 1252, kStartButton = 1010;

HWND Window() { return static_cast<HWND>(gJobManagerWindow); }
HWND EntryList() { return GetDlgItem(Window(), kJobEntryList); }

std::string Text(uint32_t id) {
  char text[256] = "";
  LoadResourceString(gResModule ? gResModule : GetModuleInstance(), id, text, sizeof text);
  return text;
}

bool AskKeepChanges() {
  return ShowMessageBox(Window(), Text(kJobManagerCaptionString).c_str(), Text(kKeepChangesString).c_str(),
                        kBoxYesNo | kBoxIconQuestion, kJobManagerCaptionString, kKeepChangesString) == kAnswerYes;
}

// The main window names the job editor in its caption while an entry is edited.
void RefreshMainCaption() {
  // Posted, not sent: the main window handles it when messages are next fetched, not in the middle
  // of the caller's changes.
  if (gMainDialog) PostMessageA(static_cast<HWND>(gMainDialog), kRefreshMainCaptionMessage, 0, 0);
}

void ShowEditState(bool editing) {
  CheckDlgButton(Window(), kEditButton, editing ? BST_CHECKED : BST_UNCHECKED);
  EnableJobControls(!editing, false);
  UpdateWindow(Window());
  // Set after EnableJobControls, so that this state of the start button is the one that stays.
  EnableWindow(GetDlgItem(Window(), kStartButton), !editing);
  RefreshMainCaption();
}

}  // namespace

void OnJobEditButton() {
  if (!IsEditingJobEntry()) {
    BeginJobEntryEdit();
    return;
  }
  // A field still being typed in is flushed first, so that the comparison below sees its value; if
  // the flush fails, editing goes on.
  if (!FlushPendingFieldEdit()) return;
  if (IsEditedEntryChanged() && AskKeepChanges()) TakeBackEditedFrame();
  LeaveJobEntryEdit();
}

void BeginJobEntryEdit() {
  int row = 0;
  // The buffer holds one row, so with several rows selected the first of them is edited; with none
  // the call returns 0 and nothing begins.
  if (!gJobList || IsEditingJobEntry() || SendMessageA(EntryList(), LB_GETSELITEMS, 1, reinterpret_cast<LPARAM>(&row)) != 1)
    return;
  const int16_t entry = static_cast<int16_t>(row + 1);
  if (!gJobList->CanEditEntry(entry)) return;
  // Stays stopped for the whole edit; LeaveJobEntryEdit starts it again.
  StopJobThumbnailThread();
  gEditingJobEntry = 1;
  gEditedJobEntry = gPendingEditEntry = entry;
  RedrawJobRow(entry, 0);
  ShowEditState(true);
  // Has to precede the load, which replaces what the editor holds.
  gJobList->SaveEditorState();
  gJobList->LoadEntryIntoEditor(entry);
  RefreshMainCaption();
}

void EndJobEntryEdit() {
  if (!IsEditingJobEntry()) return;
  if (IsEditedEntryChanged() && AskKeepChanges()) {
    // Reached only after a yes; if the flush fails, edit mode stays on and nothing is taken back.
    if (!FlushPendingFieldEdit()) return;
    TakeBackEditedFrame();
  }
  LeaveJobEntryEdit();
}

void CommitJobEntryEdit() {
  if (IsEditingJobEntry() && FlushPendingFieldEdit()) TakeBackEditedFrame();
}

bool IsEditedEntryChanged() { return gJobList && gJobList->EntryDiffersFromCurrent(gEditedJobEntry); }

void TakeBackEditedFrame() {
  if (!gJobList) return;
  gJobList->TakeEntryFromCurrent(gEditedJobEntry);
  RECT row;
  if (SendMessageA(EntryList(), LB_GETITEMRECT, gEditedJobEntry - 1, reinterpret_cast<LPARAM>(&row)) != LB_ERR)
    InvalidateRect(EntryList(), &row, FALSE);
  UpdateWindow(Window());
}

void LeaveJobEntryEdit() {
  if (!IsEditingJobEntry()) return;
  gEditingJobEntry = 0;
  // Kept in a local because the global is zeroed before the redraw below needs the number.
  const int16_t edited = gEditedJobEntry;
  if (gJobList) {
    gJobList->RefreshEntryCache(edited);
    gJobList->RestoreEditorState();
  }
  gEditedJobEntry = gPendingEditEntry = 0;
  RedrawJobRow(edited, 0);
  ShowEditState(false);
  StartJobThumbnailThread();
}

void SwitchEditedJobEntry() {
  int row = 0;
  if (!gJobList || !IsEditingJobEntry() || SendMessageA(EntryList(), LB_GETSELCOUNT, 0, 0) != 1) return;
  SendMessageA(EntryList(), LB_GETSELITEMS, 1, reinterpret_cast<LPARAM>(&row));
  const int16_t entry = static_cast<int16_t>(row + 1);
  if (entry == gEditedJobEntry) return;
  if (!FlushPendingFieldEdit()) {
    // The list has already moved to the new row, so the switch is undone by hand: the pending mark
    // and the selection return to the edited entry. LB_SETSEL sends no LBN_SELCHANGE, so this
    // starts no second switch.
    gPendingEditEntry = gEditedJobEntry;
    SendMessageA(EntryList(), LB_SETSEL, FALSE, row);
    SendMessageA(EntryList(), LB_SETSEL, TRUE, gEditedJobEntry - 1);
    return;
  }
  if (IsEditedEntryChanged() && AskKeepChanges()) TakeBackEditedFrame();
  const int16_t old = gEditedJobEntry;
  gJobList->RefreshEntryCache(old);
  gEditedJobEntry = gPendingEditEntry = entry;
  // The state saved when editing began is not saved again here, so leaving after several switches
  // still restores what the editor held before the first.
  gJobList->LoadEntryIntoEditor(entry);
  RedrawJobRow(old, 0);
  RedrawJobRow(entry, 0);
}

bool FilterEditModeListClick(const MSG& message, POINT at) {
  if (!IsEditingJobEntry() || message.hwnd != EntryList()) return false;
  const int editedRow = gEditedJobEntry - 1;
  // Ctrl toggles a row, so such a click on the edited row is swallowed to keep it selected.
  if (message.wParam & MK_CONTROL) return LBItemFromPt(EntryList(), at, FALSE) == editedRow;
  // A Shift click extends a range and is let through only while the focus rectangle is on the
  // edited row.
  if (message.wParam & MK_SHIFT)
    return SendMessageA(EntryList(), LB_GETCARETINDEX, 0, 0) != editedRow;
  const int row = LBItemFromPt(EntryList(), at, FALSE);
  // A plain click is only noted as pending and passed on to the list; the switch itself follows
  // with the selection change. Below the last row the hit test gives -1.
  if (row >= 0 && row != editedRow) {
    gPendingEditEntry = static_cast<int16_t>(row + 1);
    RedrawJobRow(static_cast<int16_t>(row + 1), 0);
  }
  return false;
}
