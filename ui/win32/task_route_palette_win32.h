// The guided-workflow palette object: its palette window is opened and closed
// from the main window's tool strip.
#pragma once

#include <windows.h>

class TaskRoutePalette {
 public:
  // Opens the palette window over the parent when it is closed, else closes it.
  void TogglePalette(HWND parent);
};
// Null while the object does not exist.
extern TaskRoutePalette* gTaskRoutePalette;
