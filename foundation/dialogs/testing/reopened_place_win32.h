// Whether a window opens again where its user left it: opened once and moved
// to a place of the test's, then opened again and its place read.
#pragma once

#include <gtest/gtest.h>
#include <windows.h>

#include <functional>

// Opens the window, runs the steps on it, and closes it.
using OpenWindowWith = std::function<void(const std::function<void(HWND window)>& steps)>;

inline testing::AssertionResult ReopensWhereMoved(const OpenWindowWith& open, POINT to) {
  RECT first = {}, second = {};
  open([&](HWND window) {
    GetWindowRect(window, &first);
    SetWindowPos(window, nullptr, to.x, to.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  });
  open([&](HWND window) { GetWindowRect(window, &second); });
  if (first.left == to.x && first.top == to.y)
    return testing::AssertionFailure() << "it opened at (" << to.x << ", " << to.y << ") already";
  if (second.left != to.x || second.top != to.y)
    return testing::AssertionFailure() << "moved to (" << to.x << ", " << to.y << "), it opened again at ("
                                       << second.left << ", " << second.top << ")";
  return testing::AssertionSuccess();
}
