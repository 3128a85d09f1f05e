// The common print dialog behind the prompt seam, and the printer it chose.
#include "foundation/dialogs/win32/print_dialog_win32.h"

#include <commdlg.h>

#include "foundation/dialogs/prompts.h"
#include "foundation/dialogs/win32/prompt_dialogs_win32.h"

namespace {

// The device offset counts characters from the start of the DEVNAMES block, and in the ANSI form
// those are bytes, so the base is cast to char before adding. The name is copied before the
// unlock, after which the pointer must not be used. A null handle or a failed lock gives an empty
// name.
std::string DeviceName(HGLOBAL names) {
  std::string name;
  if (!names) return name;
  const DEVNAMES* block = static_cast<const DEVNAMES*>(GlobalLock(names));
  if (block) {
    name = reinterpret_cast<const char*>(block) + block->wDeviceOffset;
    GlobalUnlock(names);
  }
  return name;
}

}  // namespace

PromptAnswer RunPrintDialog(const PromptRequest& request) {
  PRINTDLGA dialog = {};
  dialog.lStructSize = sizeof(dialog);
  dialog.hwndOwner = request.owner ? static_cast<HWND>(request.owner) : GetActiveWindow();
  dialog.Flags = PD_RETURNDC | PD_NOPAGENUMS | PD_USEDEVMODECOPIESANDCOLLATE;
  if (request.selectionOffered) dialog.Flags |= PD_SELECTION;
  PromptAnswer answer;
  if (PrintDlgA(&dialog)) {
    answer.result = kAnswerOk;
    answer.value = DeviceName(dialog.hDevNames);
    answer.selection = (dialog.Flags & PD_SELECTION) != 0;
    answer.device = dialog.hDC;
  }
  // The dialog leaves both blocks to its caller, so they go here whether or not it was confirmed;
  // DeviceName has copied what is needed by now. The device context is not released, since it
  // travels on in the answer.
  if (dialog.hDevMode) GlobalFree(dialog.hDevMode);
  if (dialog.hDevNames) GlobalFree(dialog.hDevNames);
  return answer;
}

HDC AskPrinter(HWND owner, bool selectionOffered, bool* selectionChosen) {
  PromptRequest request;
  request.kind = PromptKind::kPrint;
  request.owner = owner;
  request.selectionOffered = selectionOffered;
  // The selection flag is handed out before the result is checked, so the caller's variable is
  // written on a cancel too and its pointer must not be null.
  PromptAnswer answer = AskPrompt(request);
  *selectionChosen = answer.selection;
  if (answer.result != kAnswerOk) return nullptr;
  if (answer.device) return static_cast<HDC>(answer.device);
  // An answer that names the printer without opening it.
  if (answer.value.empty()) return nullptr;
  return CreateDCA(nullptr, answer.value.c_str(), nullptr, nullptr);
}
