// Finds a top-level window of a thread by its class, for window tests that
// look at windows the product makes without handing them out (tooltips).
#pragma once

#include <windows.h>

struct ThreadWindowSearch {
  const char* className;
  bool shownOnly;
  HWND found;
};

// A named callback: a lambda converts to a function pointer of the default
// calling convention, which is not the system's on 32-bit Windows.
inline BOOL CALLBACK MatchThreadWindow(HWND window, LPARAM data) {
  auto* s = reinterpret_cast<ThreadWindowSearch*>(data);
  char name[64] = "";
  GetClassNameA(window, name, sizeof name);
  if (lstrcmpiA(name, s->className) != 0 || (s->shownOnly && !IsWindowVisible(window))) return TRUE;
  s->found = window;
  return FALSE;
}

// The first top-level window of the thread with the class (any case), and
// only a shown one when shownOnly; null when there is none.
inline HWND ThreadWindowOfClass(DWORD thread, const char* className, bool shownOnly = false) {
  ThreadWindowSearch search = {className, shownOnly, nullptr};
  EnumThreadWindows(thread, MatchThreadWindow, reinterpret_cast<LPARAM>(&search));
  return search.found;
}
