// The job manager window's message filter: the main accelerators, a press on
// an icon button (acted on only while it is available), the clicks the entry
// editing takes, and the entry list's right-click selection and menu.
#include "ui/output/job_manager_parts_win32.h"

#include <commctrl.h>

#include "foundation/dialogs/prompts.h"
#include "output/job_manager.h"
#include "state/data_source_state.h"
#include "ui/output/job_entry_edit_win32.h"
#include "ui/output/job_manager_window_win32.h"

using namespace job_manager_window;

namespace {

// Each job button's item is grayed by the same test that guards the button, with the inputs read
// once so that all items agree.
void ShowContextMenu() {
  const JobButtonInputs inputs = ButtonInputs();
  PromptRequest request;
  request.kind = PromptKind::kPopupMenu;
  request.owner = Window();
  PromptMenuItem item;
  item.text = Text(kContextDeleteString), item.command = kJobDeleteButton;
  item.grayed = !IsJobButtonAvailable(kJobDeleteButton, inputs);
  request.menu.push_back(item);
  PromptMenuItem separator;
  separator.separator = true;
  request.menu.push_back(separator);
  // A fresh item, so that no flag of the one before carries over.
  item = PromptMenuItem();
  item.text = Text(kContextEditString), item.command = kJobEditButton, item.checked = IsEditingJobEntry();
  item.grayed = !IsJobButtonAvailable(kJobEditButton, inputs);
  request.menu.push_back(item);
  item = PromptMenuItem();
  item.text = Text(kContextCopyParametersString), item.command = kJobCopyParametersButton;
  item.grayed = !IsJobButtonAvailable(kJobCopyParametersButton, inputs);
  request.menu.push_back(item);
  request.menu.push_back(separator);
  item = PromptMenuItem();
  item.text = Text(kContextResetString), item.command = kResetStatusCommand;
  request.menu.push_back(item);
  const PromptAnswer answer = AskPrompt(request);
  // The chosen command is posted and so takes the same WM_COMMAND path as a button press, after
  // the filter has returned. A result of zero or less posts nothing.
  if (answer.result > 0) PostMessageA(Window(), WM_COMMAND, MAKEWPARAM(answer.result, 0), 0);
}

// The row under a screen point, or -1.
int RowAtScreenPoint(POINT at) { return LBItemFromPt(EntryList(), at, FALSE); }
// LB_GETSEL gives LB_ERR, which is -1, for an invalid row, hence the test for above zero.
bool IsRowSelected(int row) { return SendMessageA(EntryList(), LB_GETSEL, row, 0) > 0; }

// The screen point of a mouse message.
POINT MessagePoint(const MSG& message) {
  // The casts keep the sign: a low word of 0xFFFE is -2, not 65534, for a point left of the
  // window.
  POINT at = {static_cast<short>(LOWORD(message.lParam)), static_cast<short>(HIWORD(message.lParam))};
  ClientToScreen(message.hwnd, &at);
  return at;
}

}  // namespace

namespace job_manager_window {

bool FilterJobManagerMessage(MSG* message) {
  HWND window = Window();
  if (message->hwnd != window && !IsChild(window, message->hwnd)) return false;
  // The shared tables are translated against this window, so their commands arrive here and not at
  // the main window. This comes first, before any mouse handling.
  for (AcceleratorRef table : gMainAccelerators)
    if (table && TranslateAcceleratorA(window, static_cast<HACCEL>(table), message)) return true;
  const UINT kind = message->message;
  if (kind == WM_LBUTTONDOWN || kind == WM_LBUTTONDBLCLK) {
    const POINT at = MessagePoint(*message);
    for (int control : kJobIconButtons) {
      RECT rect;
      // The hit test goes by screen rectangle, whichever child received the press; a control that
      // does not exist is skipped.
      if (!GetWindowRect(GetDlgItem(window, control), &rect) || !PtInRect(&rect, at)) continue;
      if (IsJobButtonAvailable(control, ButtonInputs()))
        PostMessageA(window, WM_COMMAND, MAKEWPARAM(control, BN_CLICKED),
                     reinterpret_cast<LPARAM>(GetDlgItem(window, control)));
      // The press is consumed even when the button is unavailable, so it never reaches the
      // control.
      return true;
    }
  }
  if ((kind == WM_LBUTTONDOWN || kind == WM_LBUTTONDBLCLK) && FilterEditModeListClick(*message, MessagePoint(*message)))
    return true;
  if (message->hwnd == EntryList() && (kind == WM_RBUTTONDOWN || kind == WM_RBUTTONUP)) {
    const int row = RowAtScreenPoint(MessagePoint(*message));
    if (row < 0) return false;
    // A press on an unselected row makes it the only selection, with -1 clearing all rows first; a
    // press on a selected row keeps a multiple selection. LB_SETSEL sends no notification, so the
    // button images are updated by hand. The press itself still goes on to the list.
    if (kind == WM_RBUTTONDOWN && !IsRowSelected(row)) {
      SendMessageA(EntryList(), LB_SETSEL, FALSE, -1);
      SendMessageA(EntryList(), LB_SETSEL, TRUE, row);
      UpdateJobButtonImages();
    } else if (kind == WM_RBUTTONUP && IsRowSelected(row)) {
      // Opened on release, when the press has already settled the selection that the menu's
      // commands act on.
      ShowContextMenu();
      return true;
    }
  }
  return false;
}

}  // namespace job_manager_window
