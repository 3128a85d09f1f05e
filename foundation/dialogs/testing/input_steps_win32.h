// The steps of a real gesture (a pointer move, a button pressed or let go, a
// key), each sent as input and waited for until the system holds it and the
// window's thread has taken it, up to a deadline that ZIR_WAIT_FACTOR
// stretches. A loaded machine then paces the gesture as slowly as it needs,
// and a step the window never takes fails by its name instead of hanging.
#pragma once

#include <windows.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>

#include "foundation/dialogs/testing/event_wait.h"
#include "foundation/dialogs/testing/sent_input_win32.h"

class InputSteps {
 public:
  using Report = std::function<void(const std::string&)>;

  // window: the window whose thread takes the steps (from another thread);
  // none for a window whose thread follows the input in a loop that another
  // program cannot see, when a step is taken once the system holds it.
  // report: what is done with a step not taken (by default it is printed as
  // a failure); later steps are still sent, without waiting. looks, when
  // given, counts the product's looks at the pointer: a loop that follows
  // the mouse without taking messages has taken a step once it has looked
  // twice since.
  explicit InputSteps(HWND window, Report report = {}, const std::atomic<unsigned>* looks = nullptr,
                      int milliseconds = 10000)
      : window_(window), report_(std::move(report)), looks_(looks), milliseconds_(milliseconds) {}

  bool Move(POINT at) { return Send(0, at, "the move to"); }
  bool Press(POINT at) { return Send(MOUSEEVENTF_LEFTDOWN, at, "the press at"); }
  bool Release(POINT at) { return Send(MOUSEEVENTF_LEFTUP, at, "the release at"); }
  // Every step is sent, so that the button is never left held.
  bool Click(POINT at) {
    const bool moved = Move(at), pressed = Press(at);
    return Release(at) && moved && pressed;
  }

  bool Key(WORD key, bool up) {
    SendKeyInput(key, up ? KEYEVENTF_KEYUP : 0);
    const unsigned looked = Looks();
    const std::string step = std::string(up ? "the release of key " : "the press of key ") + std::to_string(key);
    return Taken(step, [=] { return ((GetAsyncKeyState(key) & 0x8000) != 0) == !up; }, looked);
  }

  // A key pressed while a modifier is held; both are let go even when a step was not taken.
  bool Chord(WORD modifier, WORD key) {
    const bool pressed = Key(modifier, false) && Key(key, false);
    const bool released = Key(key, true);
    return Key(modifier, true) && released && pressed;
  }

  // Waits until the window's thread holds the mouse capture (as a drag that
  // follows the pointer does) or, when held is false, has given it back.
  bool WaitForCapture(bool held) {
    if (failed_) return false;
    const DWORD thread = GetWindowThreadProcessId(window_, nullptr);
    if (WaitUntil(
            [&] {
              GUITHREADINFO info = {};
              info.cbSize = sizeof info;
              return GetGUIThreadInfo(thread, &info) && (info.hwndCapture != nullptr) == held;
            },
            milliseconds_))
      return true;
    Fail(std::string(held ? "the capture of the mouse" : "the capture's end") + " did not come within " +
         std::to_string(milliseconds_ * WaitFactor()) + " ms");
    return false;
  }

  // Whether every step so far was taken.
  bool AllTaken() const { return !failed_; }

 private:
  bool Send(DWORD flags, POINT at, const char* what) {
    // A sizing loop confines the pointer while it runs and frees it when the
    // release ends it: the release is taken where the confinement put it.
    const POINT confined = Clipped(at);
    // The display's pointer moved with the input: where the pointer has
    // rested a while, or a loop reads it from the display, Wine gives that one.
    SetCursorPos(at.x, at.y);
    SendMouseInput(flags, at);
    // Counted from here, a look reads what was sent.
    const unsigned looked = Looks();
    const std::string step = std::string(what) + " " + std::to_string(at.x) + "," + std::to_string(at.y);
    const bool pressed = flags == MOUSEEVENTF_LEFTDOWN, released = flags == MOUSEEVENTF_LEFTUP;
    // A release that ends a sizing loop is taken once the loop has ended: the
    // loop sized the window by the moves before it, and Wine may put the
    // pointer back where the display last reported it.
    const bool endsSizing = released && InSizingLoop();
    return Taken(
        step,
        [=] {
          if (endsSizing) return !InSizingLoop() && !ButtonDown();
          const POINT wanted = Clipped(at);
          const auto within = [](POINT a, POINT b) { return std::abs(a.x - b.x) <= 1 && std::abs(a.y - b.y) <= 1; };
          POINT cursor;
          const bool there = GetCursorPos(&cursor) && (within(cursor, wanted) || within(cursor, confined));
          if (!there && !InSizingLoop()) return false;
          const bool down = ButtonDown();
          return !(pressed && !down) && !(released && down);
        },
        looked);
  }

  // Whether the window's thread runs the system's loop that moves or sizes
  // a window: that loop keeps the pointer within the sizes the window may take.
  bool InSizingLoop() const {
    GUITHREADINFO info = {};
    info.cbSize = sizeof info;
    return window_ && GetGUIThreadInfo(GetWindowThreadProcessId(window_, nullptr), &info) &&
           (info.flags & GUI_INMOVESIZE);
  }

  // Where the system puts the pointer sent to the point: inside the screen
  // and inside the rectangle it is confined to (a window's sizing loop
  // confines it to the sizes the window may take).
  static POINT Clipped(POINT at) {
    RECT clip;
    if (!GetClipCursor(&clip)) return at;
    const auto inside = [](LONG v, LONG low, LONG high) { return v < low ? low : v > high ? high : v; };
    return POINT{inside(at.x, clip.left, clip.right - 1), inside(at.y, clip.top, clip.bottom - 1)};
  }

  unsigned Looks() const { return looks_ ? looks_->load() : 0; }

  static bool ButtonDown() { return (GetAsyncKeyState(VK_LBUTTON) & 0x8000) != 0; }

  // Where the system has the pointer and its button, for a step's failure.
  std::string PointerState() const {
    POINT cursor = {};
    GetCursorPos(&cursor);
    RECT clip = {};
    GetClipCursor(&clip);
    const bool down = ButtonDown();
    char text[160];
    std::snprintf(text, sizeof text, "pointer at %ld,%ld, button %s, confined to %ld,%ld-%ld,%ld%s", cursor.x,
                  cursor.y, down ? "down" : "up", clip.left, clip.top, clip.right, clip.bottom,
                  InSizingLoop() ? ", in a sizing loop" : "");
    return text;
  }

  // The step is in the system once held() is true, and taken by the window's
  // thread once that thread has answered two messages sent after it (the
  // first is answered just before the input is taken off the queue, the
  // second once its handling is done) or, for a loop that takes no messages,
  // once it has looked twice.
  bool Taken(const std::string& step, const std::function<bool()>& held, unsigned looked) {
    if (failed_) return false;
    const int limit = milliseconds_ * WaitFactor();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(limit);
    int answers = 0;
    const int answersWanted = window_ ? 2 : 0;
    while (!held() || (answers < answersWanted && Looks() - looked < 2)) {
      if (std::chrono::steady_clock::now() > deadline) {
        Fail(step + " was not taken within " + std::to_string(limit) + " ms (" + PointerState() + ")");
        return false;
      }
      DWORD_PTR result = 0;
      if (held() && SendMessageTimeoutA(window_, WM_NULL, 0, 0, SMTO_NORMAL, 20, &result))
        ++answers;
      else
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
  }

  void Fail(const std::string& message) {
    failed_ = true;
    if (report_)
      report_(message);
    else
      std::printf("FAIL %s\n", message.c_str());
  }

  HWND window_;
  Report report_;
  const std::atomic<unsigned>* looks_;
  int milliseconds_;
  bool failed_ = false;
};
