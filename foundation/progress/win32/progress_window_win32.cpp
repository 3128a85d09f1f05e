// The progress window (dialog 199) over its level stack.
#include <windows.h>
#include <commctrl.h>

#include <string>

#include "foundation/log/caught_exception.h"
#include "foundation/dialogs/win32/dialog_items_win32.h"
#include "foundation/dialogs/win32/prompt_dialogs_win32.h"
#include "foundation/log/module_string.h"
#include "foundation/memory.h"
#include "foundation/progress/progress_stack.h"
#include "foundation/progress/progress_window.h"
#include "foundation/progress/session_values.h"
#include "foundation/system.h"

// Not null exactly while the window exists; ProgressClose clears it after destroying the window.
HWND gProgressWindow = nullptr;
ProgressStack gProgressStack;
// One flag for all levels: a cancel in an inner operation is seen by the outer ones too, until
// SetProgressCancelled or a new window clears it.
uint8_t gProgressCancelled = 0;

namespace {

std::string LoadText(int32_t id) { return ModuleString(static_cast<uint32_t>(id)); }

// The button only sets the flag; the running operation learns of it from the result of its next
// ProgressUpdate.
INT_PTR OnProgressWindowMessage(HWND, UINT message, WPARAM wParam, LPARAM) {
  if (message == WM_INITDIALOG) return TRUE;
  if (message == WM_COMMAND && LOWORD(wParam) == kProgressCancelItem) {
    gProgressCancelled = 1;
    return TRUE;
  }
  return FALSE;
}

// Windows calls this directly, so the handler runs inside GuardedCallback, with FALSE as the
// fallback result.
INT_PTR CALLBACK ProgressWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return GuardedCallback<INT_PTR>("ProgressWindowProc", FALSE,
                                  [&] { return OnProgressWindowMessage(window, message, wParam, lParam); });
}

// Newer common controls draw a smooth bar in the window's own colours: the
// dialog's bar is replaced by one with the smooth style at the same place.
void UseSmoothBar(HWND dialog) {
  if (!CommonControlsDrawSmoothBar(GetDllVersion("comctl32.dll"))) return;
  HWND old = GetDlgItem(dialog, kProgressBarItem);
  if (!old) return;
  RECT r;
  GetWindowRect(old, &r);
  // Turns the screen rectangle into the dialog's client coordinates, which a child window is
  // created with.
  MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&r), 2);
  // Taken from the old bar before it is destroyed, so the new one keeps its child, visibility and
  // border styles.
  DWORD style = static_cast<DWORD>(GetWindowLongA(old, GWL_STYLE)) | PBS_SMOOTH;
  DWORD exStyle = static_cast<DWORD>(GetWindowLongA(old, GWL_EXSTYLE));
  DestroyWindow(old);
  // Keeps the item id, so later lookups of kProgressBarItem find the new bar.
  HWND bar = CreateWindowExA(exStyle, PROGRESS_CLASSA, "", style, r.left, r.top, r.right - r.left, r.bottom - r.top,
                             dialog, reinterpret_cast<HMENU>(static_cast<INT_PTR>(kProgressBarItem)), DialogModule(), nullptr);
  SendMessageA(bar, PBM_SETBARCOLOR, 0, kProgressBarColor);
  SendMessageA(bar, PBM_SETBKCOLOR, 0, kProgressBackgroundColor);
}

bool CreateProgressWindow(HWND owner) {
  INITCOMMONCONTROLSEX classes = {sizeof classes, ICC_PROGRESS_CLASS};
  InitCommonControlsEx(&classes);
  gProgressWindow = CreateDialogParamA(DialogModule(), MAKEINTRESOURCEA(kProgressDialog), owner, ProgressWindowProc, 0);
  if (!gProgressWindow) return false;
  UseSmoothBar(gProgressWindow);
  // Comes after UseSmoothBar so that it reaches the bar that stays; positions are whole
  // percentages.
  SendDlgItemMessageA(gProgressWindow, kProgressBarItem, PBM_SETRANGE, 0, MAKELPARAM(0, 100));
  HWND centreOver = static_cast<HWND>(OwnerWindowForDialogs());
  CenterOnParent(gProgressWindow, centreOver ? centreOver : owner);
  ShowWindow(gProgressWindow, SW_SHOW);
  // A cancel left from an earlier window must not stop the new operation.
  gProgressCancelled = 0;
  return true;
}

// Brings text and cancel button in line with the top level; bar and counter are left alone.
void ShowTopLevel() {
  ProgressLevel* top = TopProgressLevel(&gProgressStack);
  if (!gProgressWindow || !top) return;
  SetItemTextIfChanged(gProgressWindow, kProgressTextItem, ProgressLevelText(*top, LoadText).c_str());
  EnableItem(gProgressWindow, kProgressCancelItem, top->cancelAllowed != 0);
}

// Dispatches one pending mouse message of the window or one of its controls,
// unless the main accelerator table takes it.
void LetOneMouseMessageThrough(HWND window) {
  if (!window) return;
  MSG message;
  // The range ends at the middle button's double click, so key and wheel messages stay queued.
  bool found = PeekMessageA(&message, window, WM_MOUSEFIRST, WM_MBUTTONDBLCLK, PM_REMOVE);
  // Tries the direct children in turn until one has a message; a click on the cancel button is
  // found here.
  for (HWND child = GetWindow(window, GW_CHILD); !found && child; child = GetWindow(child, GW_HWNDNEXT)) {
    found = PeekMessageA(&message, child, WM_MOUSEFIRST, WM_MBUTTONDBLCLK, PM_REMOVE);
  }
  if (!found) return;
  auto translate = InstalledSessionServices().translateMainAccelerator;
  if (translate && translate(&message)) return;
  DispatchMessageA(&message);
}

}  // namespace

void ProgressOpen(bool cancelAllowed, int32_t title, int32_t subtitleId, WindowHandle owner) {
  // A nested open skips the creation, so a cancel flag that is already set stays set.
  if (!gProgressWindow && !CreateProgressWindow(static_cast<HWND>(owner))) return;
  if (!PushProgressLevel(&gProgressStack, cancelAllowed, title, subtitleId)) return;
  ShowTopLevel();
  ProgressSetBar(0.0f, 0, 0);
}

void ProgressSetText(const char* text) {
  ProgressLevel* top = TopProgressLevel(&gProgressStack);
  if (!top) return;
  top->title = kOwnTitle;
  // Copies at most 255 characters and the terminator; a longer text is cut.
  lstrcpynA(top->ownTitle, text, sizeof top->ownTitle);
  ShowTopLevel();
}

void ProgressSetSubtitle(int32_t subtitleId) {
  ProgressLevel* top = TopProgressLevel(&gProgressStack);
  if (!top) return;
  top->subtitle = subtitleId;
  ShowTopLevel();
}

bool ProgressUpdate(int32_t done, int32_t total, int32_t n, int32_t of) {
  ProgressLevel* top = TopProgressLevel(&gProgressStack);
  // With no level open the flag is still reported, so a cancel can be read after the window has
  // gone.
  if (!top) return gProgressCancelled != 0;
  ProgressSetBar(ProgressFraction(done, total), n, of);
  if (top->cancelAllowed) {
    LetOneMouseMessageThrough(gProgressWindow);
    LetOneMouseMessageThrough(static_cast<HWND>(JobManagerWindow()));
    LetOneMouseMessageThrough(static_cast<HWND>(MultiJobWindow()));
    // Polls the keys only while the flag is clear, so released keys cannot undo a cancel.
    if (!gProgressCancelled) gProgressCancelled = CancelKeysDown() ? 1 : 0;
  }
  return gProgressCancelled != 0;
}

// Works without looking at the levels, so it also serves ProgressOpen; unlike ProgressUpdate it
// neither handles messages nor watches keys.
void ProgressSetBar(float fraction, int32_t n, int32_t of) {
  if (!gProgressWindow) return;
  HWND bar = GetDlgItem(gProgressWindow, kProgressBarItem);
  SendMessageA(bar, PBM_SETPOS, ProgressBarPosition(fraction), 0);
  SetItemTextIfChanged(gProgressWindow, kProgressCounterItem, ProgressCounterText(n, of).c_str());
  // Long operations pump no messages: whatever of the window waits for
  // painting (its face and texts when it is new, the bar, the counter) is painted now.
  RedrawWindow(gProgressWindow, nullptr, nullptr, RDW_UPDATENOW | RDW_ERASENOW | RDW_ALLCHILDREN);
}

void ProgressClose() {
  PopProgressLevel(&gProgressStack);
  // The outer text and button state return, but bar and counter keep the inner operation's values
  // until the next update.
  if (gProgressStack.count > 0) {
    ShowTopLevel();
    return;
  }
  // With the stack already empty and the window gone, an extra close does nothing. The cancel flag
  // is not touched here.
  if (gProgressWindow) DestroyWindow(gProgressWindow);
  gProgressWindow = nullptr;
}

bool IsProgressCancelled() { return gProgressCancelled != 0; }
void SetProgressCancelled(bool cancelled) { gProgressCancelled = cancelled ? 1 : 0; }
WindowHandle GetProgressWindow() { return gProgressWindow; }

void GetPaleFaceColor(uint32_t* color, bool plain) {
  uint32_t face = GetSysColor(COLOR_BTNFACE);
  *color = plain ? face : PaleColor(face);
}
