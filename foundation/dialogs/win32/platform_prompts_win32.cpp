// The product's prompts: the real dialogs and message boxes.
#include "foundation/dialogs/dialog_services.h"
#include "foundation/dialogs/prompts.h"
#include "foundation/dialogs/win32/prompt_dialogs_win32.h"
#include "foundation/memory.h"

namespace {

// Modal dialogs run with the floating tool windows disabled.
class ToolWindowsDisabled {
 public:
  // The destructor enables the windows again on every way out of the scope, exceptions included.
  ToolWindowsDisabled() { EnableToolWindowsForModal(false); }
  ~ToolWindowsDisabled() { EnableToolWindowsForModal(true); }
  ToolWindowsDisabled(const ToolWindowsDisabled&) = delete;
  ToolWindowsDisabled& operator=(const ToolWindowsDisabled&) = delete;
};

PromptAnswer RunMessageBox(const PromptRequest& request) {
  // If the thread has no active window either, the owner is null and the box is shown without one.
  HWND owner = request.owner ? static_cast<HWND>(request.owner) : GetActiveWindow();
  PromptAnswer answer;
  // The result is the id of the pressed button, such as IDOK or IDNO, not a plain yes or no.
  answer.result = MessageBoxA(owner, request.text.c_str(), request.title.c_str(), request.style);
  return answer;
}

// The items at the cursor, owned by the requester; the chosen command, 0 when dismissed.
PromptAnswer RunPopupMenu(const PromptRequest& request) {
  PromptAnswer answer;
  HMENU menu = CreatePopupMenu();
  if (!menu) return answer;
  for (const PromptMenuItem& item : request.menu) {
    if (item.separator)
      AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
    else
      AppendMenuA(menu, MF_STRING | (item.checked ? MF_CHECKED : MF_UNCHECKED) | (item.grayed ? MF_GRAYED : 0), item.command, item.text.c_str());
  }
  HWND owner = request.owner ? static_cast<HWND>(request.owner) : GetActiveWindow();
  POINT at = {};
  GetCursorPos(&at);
  // TPM_RETURNCMD makes the call wait and return the command instead of posting it to the owner.
  // As 0 also means dismissed, a menu item with command 0 could not be told apart from that.
  answer.result = static_cast<int>(
      TrackPopupMenu(menu, TPM_LEFTALIGN | TPM_RIGHTBUTTON | TPM_RETURNCMD, at.x, at.y, 0, owner, nullptr));
  // The menu was never attached to a window, so no window destroys it.
  DestroyMenu(menu);
  return answer;
}

}  // namespace

HINSTANCE DialogModule() {
  HINSTANCE module = static_cast<HINSTANCE>(GetModuleInstance());
  // Without a registered module, the resources come from the program's executable.
  return module ? module : GetModuleHandleA(nullptr);
}

PromptAnswer ShowPlatformPrompt(const PromptRequest& request) {
  if (request.kind == PromptKind::kMessageBox) return RunMessageBox(request);
  if (request.kind == PromptKind::kPopupMenu) return RunPopupMenu(request);
  // Comes after the message box and the menu, which therefore leave the tool windows alone. The
  // object lives until the chosen dialog has returned its answer.
  ToolWindowsDisabled disabled;
  switch (request.kind) {
    case PromptKind::kName: return RunNameDialog(request);
    case PromptKind::kFolder: return RunFolderChooser(request);
    case PromptKind::kSaveImage: return RunSaveImageDialog(request);
    case PromptKind::kPrint: return RunPrintDialog(request);
    // Takes the open, open-image and save kinds, which RunFileDialog tells apart itself.
    default: return RunFileDialog(request);
  }
}
