// The guided palette's window (dialog 1545) beside the floating palette, and
// the object's life with the main dialog.
#pragma once

#include <windows.h>

// Creates the object with the main dialog; opens its window when the
// preferences ask for it at start.
void CreateTaskRoutePalette(HWND mainDialog);
// Closes the window, stores the preferences and deletes the object.
void DeleteTaskRoutePalette();
