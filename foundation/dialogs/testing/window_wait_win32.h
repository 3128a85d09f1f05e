// Waits of window tests for a window or a dialog to show, up to a deadline
// that ZIR_WAIT_FACTOR stretches; one that does not come fails the test by
// its name, before any later symptom of its absence.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <string>

#include "foundation/dialogs/testing/event_wait.h"
#include "foundation/dialogs/testing/input_steps_win32.h"

// The window find() gives once it is shown; null, and a failure naming it, when it has not come.
inline HWND WaitForShown(const std::string& name, const std::function<HWND()>& find, int milliseconds = 10000) {
  HWND window = nullptr;
  if (WaitUntil([&] { return (window = find()) != nullptr && IsWindowVisible(window); }, milliseconds)) return window;
  ADD_FAILURE() << name << " did not show within " << milliseconds * WaitFactor() << " ms";
  return nullptr;
}

// The shown top-level window of the class and caption (either may be null).
inline HWND WaitForShownWindow(const char* className, const char* caption, int milliseconds = 10000) {
  const std::string name = std::string("the window \"") + (caption ? caption : className ? className : "") + "\"";
  return WaitForShown(name, [=] { return FindWindowA(className, caption); }, milliseconds);
}

// Takes this thread's messages until done() holds; false when it still does
// not after milliseconds times the factor.
inline bool PumpUntil(const std::function<bool()>& done, int milliseconds) {
  const DWORD deadline = GetTickCount() + static_cast<DWORD>(milliseconds) * WaitFactor();
  MSG message;
  while (!done()) {
    if (static_cast<LONG>(deadline - GetTickCount()) < 0) return false;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
  }
  return true;
}

// Sends nothing through the window's thread: returns once that thread takes
// messages again, so a dialog found shown has finished its initialisation.
inline void WaitForWindowThread(HWND window) { SendMessageA(window, WM_NULL, 0, 0); }

// A marker message taken off the queue of the thread it was posted to.
inline std::atomic<bool> gPostedMarkerTaken{false};
inline const UINT kPostedMarker = RegisterWindowMessageA("QbZirTestPostedMarker");
inline LRESULT CALLBACK NotePostedMarker(int code, WPARAM removal, LPARAM message) {
  if (code == HC_ACTION && removal == PM_REMOVE && reinterpret_cast<const MSG*>(message)->message == kPostedMarker)
    gPostedMarkerTaken = true;
  return CallNextHookEx(nullptr, code, removal, message);
}

// Returns once the window's thread (of this process) has handled what was
// posted to the window before: a marker posted after it is taken off the
// queue, and a message sent then is answered once that handling is done.
// False, and a failure naming the window's posts, when the marker is not taken in time.
inline bool WaitForPostedHandled(HWND window, int milliseconds = 10000) {
  gPostedMarkerTaken = false;
  HHOOK hook = SetWindowsHookExA(WH_GETMESSAGE, NotePostedMarker, nullptr, GetWindowThreadProcessId(window, nullptr));
  PostMessageA(window, kPostedMarker, 0, 0);
  const bool taken = WaitUntil([] { return gPostedMarkerTaken.load(); }, milliseconds);
  UnhookWindowsHookEx(hook);
  if (taken)
    WaitForWindowThread(window);
  else
    ADD_FAILURE() << "the messages posted to the window were not handled within " << milliseconds * WaitFactor()
                  << " ms";
  return taken;
}

// Returns once the window and its children have painted what they had to:
// the painting is sent to the window's thread and done before this returns.
inline void WaitForPainted(HWND window) {
  RedrawWindow(window, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
  WaitForWindowThread(window);
}

// For a robot thread while the test's own thread sits in the dialog's modal
// loop: the shown dialog; when it does not come, the failure naming it is
// reported and the program ends, as that loop would otherwise wait for ever.
inline HWND WaitForModal(const std::string& name, const std::function<HWND()>& find) {
  HWND dialog = WaitForShown(name, find);
  if (!dialog) ExitProcess(3);
  return dialog;
}

// The shown dialog box ("#32770") of the caption, for a robot as above.
inline HWND WaitForModalDialog(const char* caption) {
  return WaitForModal(std::string("the dialog \"") + caption + "\"", [=] { return FindWindowA("#32770", caption); });
}

// The steps of a gesture into the window (see InputSteps); a step the
// window's thread does not take in time fails the test by its name.
inline InputSteps GestureInto(HWND window, const std::atomic<unsigned>* looks = nullptr) {
  return InputSteps(window, [](const std::string& message) { ADD_FAILURE() << message; }, looks);
}
