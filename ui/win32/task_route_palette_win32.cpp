#include "ui/win32/task_route_palette_win32.h"

TaskRoutePalette* gTaskRoutePalette = nullptr;

// Not built yet: the guided-workflow palette has no window.
void TaskRoutePalette::TogglePalette(HWND) {}
