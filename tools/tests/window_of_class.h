// The test tools' way to a window of another program: the first top-level
// window of the class, or the first child of that class under a top-level window.
#pragma once

#include <windows.h>

namespace window_search {

struct Search {
  const char* className;
  HWND found;
};

inline BOOL CALLBACK FindWindowOfClass(HWND top, LPARAM search) {
  auto* wanted = reinterpret_cast<Search*>(search);
  char className[64];
  if (GetClassNameA(top, className, sizeof className) && lstrcmpA(className, wanted->className) == 0) {
    wanted->found = top;
  } else {
    wanted->found = FindWindowExA(top, nullptr, wanted->className, nullptr);
  }
  return wanted->found == nullptr;
}

}  // namespace window_search

// Null when no window of the class is there.
inline HWND WindowOfClass(const char* className) {
  window_search::Search search = {className, nullptr};
  EnumWindows(window_search::FindWindowOfClass, reinterpret_cast<LPARAM>(&search));
  return search.found;
}
