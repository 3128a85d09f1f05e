/*
 * Wraps a modal tool dialog in matching set-up and tear-down steps and answers the messages such
 * dialogs share. RunToolDialog holds gToolDialogBusy and the thread's hook while DialogBoxParamA
 * runs. Inside the dialog, ReadToolEdit returns a limited value and arms a correction, which the
 * hint timer in HandleToolDialogMessage later writes back. That path needs OpenToolDialogCommon to
 * have started the timer and one ToolDialogCommon to be passed throughout.
 */
#include "ui/tone/tool_dialog_frame_win32.h"

#include <cstdlib>

#include "foundation/dialogs/win32/dialog_items_win32.h"
#include "foundation/memory.h"
#include "foundation/system.h"
#include "records/defaults_block.h"
#include "state/data_source_state.h"
#include "ui/shell/preview_services.h"
#include "ui/shell/tool_windows.h"
#include "ui/shell/win32/dialog_positions_win32.h"
#include "ui/shell/win32/hints_win32.h"
#include "ui/shell/win32/owner_drawn_combo_win32.h"
#include "ui/tone/fixed_pipette_window_win32.h"

namespace {

// The hook is installed for the calling thread only, so its handle is kept per thread.
thread_local HHOOK tHook = nullptr;

// Keyboard messages of the tool's dialog go through the main window's
// accelerators first, so that Ctrl+Z and Alt+digit work inside the tool.
LRESULT CALLBACK ToolMessageFilter(int code, WPARAM wParam, LPARAM lParam) {
  MSG* message = reinterpret_cast<MSG*>(lParam);
  if (code == MSGF_DIALOGBOX && message && message->message >= WM_KEYFIRST && message->message <= WM_KEYLAST &&
      gMainAccelerators[0]) {
    // The key message is usually addressed to a control inside the dialog, so the root window is
    // looked up to receive the command. Returning 1 keeps the dialog loop from handling the key
    // again.
    HWND dialog = GetAncestor(message->hwnd, GA_ROOT);
    if (dialog && TranslateAcceleratorA(dialog, static_cast<HACCEL>(gMainAccelerators[0]), message)) return 1;
  }
  return CallNextHookEx(tHook, code, wParam, lParam);
}

}  // namespace

HHOOK ToolDialogHook() { return tHook; }

HINSTANCE ToolResourceModule() {
  HINSTANCE module = static_cast<HINSTANCE>(GetModuleInstance());
  return module ? module : GetModuleHandleA(nullptr);
}

INT_PTR RunToolDialog(uint16_t templateId, HWND owner, DLGPROC proc, LPARAM param, HOOKPROC filter) {
  // DialogBoxParamA also returns -1 on failure, so a caller cannot tell a refused call from a
  // dialog that could not be created.
  if (gToolDialogBusy) return -1;
  gToolDialogBusy = 1;
  PrepareToolDensitometer();
  // The fixed pipette shows the colours as the tool found them beside the live ones.
  RefreshFixedPipetteReadouts();
  tHook = SetWindowsHookExA(WH_MSGFILTER, filter ? filter : ToolMessageFilter, nullptr, GetCurrentThreadId());
  EnableToolWindows(false);
  // Blocks until the dialog ends. The steps below also run when creation fails, so the busy flag
  // cannot stay set.
  const INT_PTR result = DialogBoxParamA(ToolResourceModule(), MAKEINTRESOURCEA(templateId), owner, proc, param);
  EnableToolWindows(true);
  if (tHook) UnhookWindowsHookEx(tHook);
  tHook = nullptr;
  gToolDialogBusy = 0;
  RefreshFixedPipetteReadouts();
  return result;
}

void OpenToolDialogCommon(HWND dialog, ToolDialogCommon* common) {
  RestoreDialogPosition(dialog, common->positionSlot);
  SetTimer(dialog, kHintTimerId, kHintTimerMs, nullptr);
}

void CloseToolDialogCommon(HWND dialog, ToolDialogCommon* common) {
  StoreWindowPosition(dialog, common->positionSlot);
  KillTimer(dialog, kHintTimerId);
}

bool HandleToolDialogMessage(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam, ToolDialogCommon* common,
                             INT_PTR* result) {
  *result = TRUE;
  switch (message) {
    case WM_TIMER:
      // Other timers are left to the dialog's own procedure.
      if (wParam != kHintTimerId) return false;
      UpdateHintLine(dialog, common->hintDialogId, nullptr);
      // The correction is only looked at on a hint tick, so it can land up to about 250 ms after
      // it falls due.
      if (CorrectionDue(common->correction, TickCountMs())) {
        // The item is copied first because clearing resets the pending state; clearing before the
        // write keeps the next tick from repeating it.
        const int item = common->correction.pendingItem;
        ClearCorrection(&common->correction, kNoPendingItem);
        WriteToolEdit(dialog, item, common->correctedValue, common);
        FocusAndSelect(dialog, item, 0, -1);
        PlayBeep(0);
      }
      return true;
    case WM_NOTIFY:
      return OnTooltipNeedText(common->hintDialogId, dialog, reinterpret_cast<const NMHDR*>(lParam));
    case WM_DRAWITEM: {
      const DRAWITEMSTRUCT* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
      if (item->CtlType != ODT_COMBOBOX) return false;
      DrawOwnerDrawComboItem(item);
      return true;
    }
    case WM_MEASUREITEM: {
      MEASUREITEMSTRUCT* item = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
      if (item->CtlType != ODT_COMBOBOX) return false;
      MeasureOwnerDrawComboItem(item);
      return true;
    }
    default:
      return false;
  }
}

void WriteToolEdit(HWND dialog, int item, int32_t value, ToolDialogCommon* common) {
  // The edit sends EN_CHANGE while its text is being set, so the count is above 0 when the handler
  // asks IsUserEdit. A count, unlike a flag, also survives nested writes.
  ++common->writingEdits;
  SetItemInt(dialog, item, value, true);
  --common->writingEdits;
}

bool IsUserEdit(const ToolDialogCommon& common) { return common.writingEdits == 0; }

int32_t ReadToolEdit(HWND dialog, int item, int32_t lo, int32_t hi, ToolDialogCommon* common) {
  char text[64] = {};
  GetDlgItemTextA(dialog, item, text, sizeof text);
  char* end = nullptr;
  const long typed = std::strtol(text, &end, 10);
  // The whole text must be a number: "12a" and an empty field fail, while leading blanks and a
  // sign pass.
  const bool number = end != text && *end == '\0';
  // Something that is no number counts as 0, limited like a typed value.
  const long wanted = number ? typed : 0;
  // With limits 1 to 100, "250" gives 100 and "abc" gives 1, both armed for rewriting; "50" is
  // returned as typed.
  const int32_t value = static_cast<int32_t>(wanted < lo ? lo : wanted > hi ? hi : wanted);
  if (!number || value != wanted) {
    common->correctedValue = value;
    ArmCorrection(&common->correction, static_cast<uint16_t>(item), TickCountMs());
  } else {
    ClearCorrection(&common->correction, static_cast<uint16_t>(item));
  }
  return value;
}

void RefreshToolPreview(bool gesture) {
  if (GetDefault(gDefaults, kDefaultLivePreview)) RefreshFramePreview(gesture);
}
