// Hands the calling thread's waiting messages to their windows, as a host's
// message loop does between a test's steps.
#pragma once

#include <windows.h>

inline void PumpMessages() {
  MSG message;
  while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
}
