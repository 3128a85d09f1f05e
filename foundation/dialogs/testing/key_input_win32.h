// A key pressed or released on the keyboard, as the system's input queue
// takes it (with its scan code: some handlers look at it).
#pragma once

#include <windows.h>

inline void SendKeyInput(WORD key, DWORD flags) {
  INPUT input = {};
  input.type = INPUT_KEYBOARD;
  input.ki.wVk = key;
  input.ki.wScan = static_cast<WORD>(MapVirtualKeyA(key, 0));
  input.ki.dwFlags = flags;
  SendInput(1, &input, sizeof input);
}
