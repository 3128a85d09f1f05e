// Whether the main window's prescan runs: every window that starts a prescan
// sets it, and the main window's commands ask it to stop.
#pragma once

#include <cstdint>

// 0 idle, 1 prescan running, 2 cancel requested.
enum : uint8_t { kUiIdle = 0, kUiPrescanRunning = 1, kUiCancelRequested = 2 };
extern uint8_t gUiBusyState;
