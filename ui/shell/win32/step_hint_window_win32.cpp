/*
 * Creates a small modeless hint window, fills in its text, and only then places and shows it
 * beside a given rectangle. The caller keeps the handle and hands it to DestroyStepHintWindow.
 */
#include "ui/shell/win32/step_hint_window_win32.h"

#include "foundation/memory.h"
#include "foundation/system.h"

namespace {

constexpr int kStepHintTemplate = 369, kStepHintText = 1295;

// FALSE for WM_INITDIALOG: focusing a control would activate the window.
INT_PTR CALLBACK StepHintProc(HWND, UINT, WPARAM, LPARAM) { return FALSE; }

}  // namespace

HWND ShowStepHintWindow(HWND owner, uint32_t stringId, const RECT& beside) {
  if (stringId == 0) return nullptr;
  HWND window = CreateDialogParamA(static_cast<HINSTANCE>(GetModuleInstance()), MAKEINTRESOURCEA(kStepHintTemplate),
                                   owner, StepHintProc, 0);
  if (!window) return nullptr;
  char text[256] = "";
  LoadResourceString(GetModuleInstance(), stringId, text, sizeof text);
  SetDlgItemTextA(window, kStepHintText, text);
  RECT size, work;
  GetWindowRect(window, &size);
  SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
  const LONG width = size.right - size.left;
  // With a work area ending at 1920, a rectangle from 1700 to 1800 and a width of 200, the right
  // side would reach 2000, so the window starts at 1500. Ending exactly at the edge still counts
  // as fitting.
  const LONG left = beside.right + width > work.right ? beside.left - width : beside.right;
  SetWindowPos(window, HWND_TOP, left, beside.top, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
  return window;
}

HWND DestroyStepHintWindow(HWND window) {
  // Null is accepted, so a caller needn't check whether a hint was shown.
  if (window) DestroyWindow(window);
  return nullptr;
}
