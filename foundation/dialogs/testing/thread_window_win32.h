// Finds a top-level window of a thread by its class, for window tests that
// look at windows the product makes without handing them out (tooltips).
#pragma once

#include <windows.h>

// The first top-level window of the thread with the class (any case), and
// only a shown one when shownOnly; null when there is none.
inline HWND ThreadWindowOfClass(DWORD thread, const char* className, bool shownOnly = false) {
  struct Search {
    const char* className;
    bool shownOnly;
    HWND found;
  } search = {className, shownOnly, nullptr};
  EnumThreadWindows(thread, [](HWND window, LPARAM data) -> BOOL {
    auto* s = reinterpret_cast<Search*>(data);
    char name[64] = "";
    GetClassNameA(window, name, sizeof name);
    if (lstrcmpiA(name, s->className) != 0 || (s->shownOnly && !IsWindowVisible(window))) return TRUE;
    s->found = window;
    return FALSE;
  }, reinterpret_cast<LPARAM>(&search));
  return search.found;
}
