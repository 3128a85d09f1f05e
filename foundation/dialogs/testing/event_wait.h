// Waits of tests for an event (a window, a dialog, a file), up to a deadline
// that ZIR_WAIT_FACTOR stretches where programs run many times slower.
#pragma once

#include <chrono>
#include <cstdlib>
#include <functional>
#include <thread>

inline int WaitFactor() {
  const char* text = std::getenv("ZIR_WAIT_FACTOR");
  const int factor = text ? std::atoi(text) : 1;
  return factor > 1 ? factor : 1;
}

// Polls until done() holds; false when it still does not after milliseconds times the factor.
inline bool WaitUntil(const std::function<bool()>& done, int milliseconds) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds) * WaitFactor();
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}
