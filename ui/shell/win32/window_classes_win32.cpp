#include "ui/shell/win32/window_classes_win32.h"

#include "frames/task_route_palette.h"
#include "state/data_source_state.h"
#include "state/module_state.h"
#include "ui/shell/main_dialog_support.h"

namespace {

constexpr char kFloatingClass[] = "QBFloatingDialog";
constexpr int kMainIcon = 103;
constexpr int kCollectCapacity = 11;

HINSTANCE Module() { return static_cast<HINSTANCE>(GetModuleInstance()); }

}  // namespace

HWND FloatingDensitometerWindow() {
  HWND panel = static_cast<HWND>(gDensitometerPanel);
  if (!panel) return nullptr;
  HWND parent = GetParent(panel);
  return parent != static_cast<HWND>(gPaletteWindow) ? parent : nullptr;
}

// Every window is 0 while it is closed.
int ListToolWindows(HWND (&list)[kToolWindowCapacity]) {
  for (HWND& w : list) w = nullptr;
  list[kToolMainDialog] = static_cast<HWND>(gMainDialog);
  list[kToolJobManager] = static_cast<HWND>(gJobManagerWindow);
  list[kToolFixedPipette] = static_cast<HWND>(gFixedPipetteWindow);
  list[kToolNegativeTool] = static_cast<HWND>(gNegativeToolWindow);
  list[kToolPalette] = static_cast<HWND>(gPaletteWindow);
  list[kToolDensitometer] = FloatingDensitometerWindow();
  // Without the guided palette's object its slot is left out of the list.
  if (!gTaskRoutePalette) return ToolWindowCount(false);
  list[kToolGuidedPalette] = static_cast<HWND>(gTaskRoutePalette->GetPaletteWindow());
  return ToolWindowCount(true);
}

// The non-zero tool windows, the main dialog last when asked for.
int CollectToolWindows(HWND* out, int capacity, bool withMain) {
  HWND list[kToolWindowCapacity];
  ListToolWindows(list);
  const int order[] = {kToolPalette,    kToolDensitometer, kToolFixedPipette,
                       kToolJobManager, kToolNegativeTool, kToolGuidedPalette};
  int count = 0;
  for (int slot : order)
    if (list[slot] && count < capacity) out[count++] = list[slot];
  if (withMain && list[kToolMainDialog] && count < capacity) out[count++] = list[kToolMainDialog];
  return count;
}

namespace {

// A switch between two tool windows never paints a caption inactive; any
// other change shows on every tool window at once.
LRESULT ToolWindowNcActivate(HWND window, WPARAM active, LPARAM other) {
  HWND windows[kCollectCapacity];
  const int count = CollectToolWindows(windows, kCollectCapacity, true);
  const HWND otherWindow = reinterpret_cast<HWND>(other);
  for (int i = 0; i < count; ++i)
    if (windows[i] == otherWindow) return DefWindowProcA(window, WM_NCACTIVATE, TRUE, 0);
  if (other == -1) return DefWindowProcA(window, WM_NCACTIVATE, active, 0);
  for (int i = 0; i < count; ++i)
    if (windows[i] != window && windows[i] != otherWindow) SendMessageA(windows[i], WM_NCACTIVATE, active, -1);
  return DefWindowProcA(window, WM_NCACTIVATE, active, other);
}

LRESULT ToolWindowEnable(HWND window, WPARAM enable, LPARAM lParam) {
  HWND windows[kCollectCapacity];
  const int count = CollectToolWindows(windows, kCollectCapacity, false);
  for (int i = 0; i < count; ++i)
    if (windows[i] != window) EnableWindow(windows[i], static_cast<BOOL>(enable));
  return DefWindowProcA(window, WM_ENABLE, enable, lParam);
}

LRESULT CALLBACK QBDialogClassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_ENABLE) return ToolWindowEnable(window, wParam, lParam);
  if (message == WM_NCACTIVATE) return ToolWindowNcActivate(window, wParam, lParam);
  return DefDlgProcA(window, message, wParam, lParam);
}

LRESULT CALLBACK QBFloatingDialogClassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCACTIVATE) return ToolWindowNcActivate(window, wParam, lParam);
  return DefDlgProcA(window, message, wParam, lParam);
}

}  // namespace

BOOL RegisterDialogClasses() {
  WNDCLASSEXA dialog = {};
  dialog.cbSize = sizeof dialog;
  GetClassInfoExA(nullptr, "#32770", &dialog);
  WNDCLASSEXA floating = dialog;
  dialog.lpfnWndProc = QBDialogClassProc;
  dialog.hInstance = Module();
  dialog.lpszClassName = kMainDialogClass;
  dialog.hIconSm = static_cast<HICON>(LoadImageA(Module(), MAKEINTRESOURCEA(kMainIcon), IMAGE_ICON, 16, 16, 0));
  RegisterClassExA(&dialog);
  floating.lpfnWndProc = QBFloatingDialogClassProc;
  floating.hInstance = Module();
  floating.lpszClassName = kFloatingClass;
  return RegisterClassExA(&floating) != 0;
}

namespace {

// The host's window that a modal dialog disabled; enabled again when the outermost one closes.
HWND gDisabledHostWindow = nullptr;

// The host's window owns the main dialog only, not the dialog's own modal dialogs: a click on it while one
// runs would bring it over that dialog, with no way back to the dialog but moving the host. So it takes no
// clicks while a modal dialog of the source runs.
void EnableHostWindow(HWND mainDialog, bool enable) {
  if (enable) {
    if (gDisabledHostWindow && IsWindow(gDisabledHostWindow)) EnableWindow(gDisabledHostWindow, TRUE);
    gDisabledHostWindow = nullptr;
    return;
  }
  HWND host = mainDialog ? GetWindow(mainDialog, GW_OWNER) : nullptr;
  if (!host || !IsWindowEnabled(host)) return;
  EnableWindow(host, FALSE);
  gDisabledHostWindow = host;
}

}  // namespace

void EnableToolWindows(bool enable) {
  if (!StepToolWindowNesting(enable)) return;
  HWND list[kToolWindowCapacity];
  const int count = ListToolWindows(list);
  for (int i = 0; i < count; ++i)
    if (list[i] && (IsWindowEnabled(list[i]) != 0) != enable) EnableWindow(list[i], enable);
  EnableHostWindow(list[kToolMainDialog], enable);
}

bool PointInToolWindow(int32_t x, int32_t y) {
  HWND list[kToolWindowCapacity];
  const int count = ListToolWindows(list);
  const POINT point = {x, y};
  for (int i = 0; i < count; ++i) {
    RECT r = {};
    if (i != kToolMainDialog && list[i] && IsWindowVisible(list[i]) && GetWindowRect(list[i], &r) && PtInRect(&r, point)) return true;
  }
  return false;
}

void RefreshNegativeToolWindow() {
  HWND list[kToolWindowCapacity];
  ListToolWindows(list);
  if (list[kToolNegativeTool]) SendMessageA(list[kToolNegativeTool], kRefreshNegativeToolMessage, 0, 0);
}

void UpdateToolWindows() {
  HWND list[kToolWindowCapacity];
  const int count = ListToolWindows(list);
  for (int i = 0; i < count; ++i)
    if (list[i]) UpdateWindow(list[i]);
}

