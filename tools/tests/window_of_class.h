// The test tools' way to a window of another program: the first top-level
// window of the class, or the first child of that class under a top-level
// window. "CLASS/CAPTION" asks for the caption too (where one class has many windows).
#pragma once

#include <windows.h>

namespace window_search {

struct Search {
  const char* className;
  const char* caption;  // null: any
  HWND found;
};

inline BOOL CALLBACK FindWindowOfClass(HWND top, LPARAM search) {
  auto* wanted = reinterpret_cast<Search*>(search);
  char className[64], caption[128] = "";
  GetWindowTextA(top, caption, sizeof caption);
  if (GetClassNameA(top, className, sizeof className) && lstrcmpA(className, wanted->className) == 0 &&
      (!wanted->caption || lstrcmpA(caption, wanted->caption) == 0)) {
    wanted->found = top;
  } else {
    wanted->found = FindWindowExA(top, nullptr, wanted->className, wanted->caption);
  }
  return wanted->found == nullptr;
}

}  // namespace window_search

// Null when no window of the class is there.
inline HWND WindowOfClass(const char* name) {
  char className[64];
  lstrcpynA(className, name, sizeof className);
  char* slash = className;
  while (*slash && *slash != '/') ++slash;
  const char* caption = *slash ? slash + 1 : nullptr;
  *slash = 0;
  window_search::Search search = {className, caption, nullptr};
  EnumWindows(window_search::FindWindowOfClass, reinterpret_cast<LPARAM>(&search));
  return search.found;
}
