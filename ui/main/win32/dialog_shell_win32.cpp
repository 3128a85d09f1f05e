// The start and end of the main window: the thread's hooks, the window
// classes of the shell and the main dialog itself.
#include <windows.h>
#include <commctrl.h>

#include "foundation/dialogs/dialog_services.h"
#include "foundation/memory.h"
#include "frames/task_route_palette.h"
#include "ui/frames/frame_page_win32.h"
#include "ui/frames/task_route_palette_win32.h"
#include "output/job_hooks.h"
#include "ui/output/job_entry_dialogs_win32.h"
#include "ui/output/job_manager_window_win32.h"
#include "ui/output/job_row_win32.h"
#include "ui/output/output_option_dialogs_win32.h"
#include "ui/output/overview_window_win32.h"
#include "state/data_source_state.h"
#include "ui/sharpen/negative_tool_win32.h"
#include "state/module_state.h"
#include "ui/main/dialog_shell.h"
#include "ui/shell/win32/window_classes_win32.h"
#include "ui/main/ui_state_records.h"
#include "ui/main/win32/image_session_win32.h"
#include "ui/shell/win32/preview_area_win32.h"
#include "ui/main/win32/floating_palette_win32.h"
#include "ui/main/win32/general_page_win32.h"
#include "ui/main/win32/main_dialog_win32.h"
#include "ui/shell/win32/preview_rendering_win32.h"

namespace {

constexpr int kMainDialogTemplate = 110;
constexpr int kPreviewControlId = 1047;

HHOOK gMsgFilterHook = nullptr;
HHOOK gKeyboardHook = nullptr;

HINSTANCE Module() { return static_cast<HINSTANCE>(GetModuleInstance()); }
HWND MainDialog() { return static_cast<HWND>(gMainDialog); }

// The host's window, as the session block keeps it.
HWND HostWindow() {
  if (!gSession || !gSession->platformData.value) return nullptr;
  return static_cast<HWND>(*gSession->platformData.value);
}

// Accelerators reach the main dialog through the dialog message loops.
LRESULT CALLBACK MainMsgFilterHook(int code, WPARAM wParam, LPARAM lParam) {
  if (code < 0) return CallNextHookEx(gMsgFilterHook, code, wParam, lParam);
  return code == MSGF_DIALOGBOX && TranslateMainAccelerator(reinterpret_cast<MSG*>(lParam));
}

bool IsForegroundToolWindow() {
  HWND foreground = GetForegroundWindow();
  return foreground && (foreground == MainDialog() || foreground == static_cast<HWND>(gPaletteWindow));
}

// Return ends the guided sequence's frame step while it holds; the dialog never sees that key.
LRESULT CALLBACK MainKeyboardHook(int code, WPARAM wParam, LPARAM lParam) {
  const bool keyDown = (lParam & 0x80000000) == 0;
  if (code == HC_ACTION && wParam == VK_RETURN && keyDown && gTaskRoutePalette &&
      gTaskRoutePalette->IsSequenceHeld() && IsForegroundToolWindow()) {
    gTaskRoutePalette->PauseSequence();
    return 1;
  }
  return CallNextHookEx(gKeyboardHook, code, wParam, lParam);
}

}  // namespace

bool TranslateMainAccelerator(void* message) {
  return MainDialog() && gMainAccelerators[0] &&
         TranslateAcceleratorA(MainDialog(), static_cast<HACCEL>(gMainAccelerators[0]), static_cast<MSG*>(message));
}

bool CreateMainDialog() {
  // Hooks of this thread only.
  gMsgFilterHook = SetWindowsHookExA(WH_MSGFILTER, MainMsgFilterHook, nullptr, GetCurrentThreadId());
  gKeyboardHook = SetWindowsHookExA(WH_KEYBOARD, MainKeyboardHook, nullptr, GetCurrentThreadId());
  INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_UPDOWN_CLASS | ICC_BAR_CLASSES};
  InitCommonControlsEx(&controls);
  RegisterDialogClasses();
  // The object exists when the dialog's initialisation asks whether to open its window.
  CreateTaskRoutePalette();
  HWND dialog = CreateDialogParamA(Module(), MAKEINTRESOURCEA(kMainDialogTemplate),
                                   HostWindow(), MainDialogProc, 0);
  gMainDialog = dialog;
  if (dialog) CreateFloatingPalette(dialog);
  if (dialog) ShowNegativeTool();
  // Without its window the session still starts from the state the window would set up.
  if (!dialog) ResetUiState();
  return dialog != nullptr;
}

void RelayoutMainPreview() {
  HWND dialog = MainDialog();
  if (!dialog) return;
  LayoutPreviewArea(dialog);
  InvalidateRect(GetDlgItem(dialog, kPreviewControlId), nullptr, TRUE);
}

void RedrawMainPreview() {
  if (MainDialog()) InvalidateRect(GetDlgItem(MainDialog(), kPreviewControlId), nullptr, TRUE);
}

void InstallUserInterfaceWindowHooks() {
  // The window parts of the job hooks, added to those InstallUserInterfaceJobHooks set before.
  JobWindowHooks jobs = JobWindow();
  jobs.redrawJobRow = RedrawJobRow;
  jobs.locateFile = RunLocateFileDialog;
  jobs.postMainCommand = [](uint16_t command) {
    if (MainDialog()) PostMessageA(MainDialog(), WM_COMMAND, command, 0);
  };
  InstallJobWindowHooks(jobs);
  InstallJobThumbnailHold();
  InstallToolWindowSwitch(EnableToolWindows);
  InstallPreviewDrawing();
  InstallImageSessionReopen();
  InstallOutputOptionDialogs();
  InstallOverviewWindow();
  InstallFramePageView();
  InstallMainWindowEnablingHook();
}

void ShowNegativeToolWindow() {
  ShowNegativeTool();
  RefreshNegativeTool();
}

void DestroyMainDialog() {
  CloseNegativeTool();
  DeleteTaskRoutePalette();
  DestroyFloatingPalette();
  if (MainDialog()) DestroyWindow(MainDialog());
  UnregisterClassA(kMainDialogClass, Module());
  if (gKeyboardHook) UnhookWindowsHookEx(gKeyboardHook);
  if (gMsgFilterHook) UnhookWindowsHookEx(gMsgFilterHook);
  gKeyboardHook = nullptr;
  gMsgFilterHook = nullptr;
  gMainDialog = nullptr;
}
