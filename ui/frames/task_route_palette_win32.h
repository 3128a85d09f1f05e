// The guided palette's window (dialog 1545) beside the floating palette, and
// the object's life with the main dialog.
#pragma once

#include <windows.h>

// Creates the object for the main dialog about to be created; the dialog
// opens the window when the preferences ask for it at start.
void CreateTaskRoutePalette();
// Closes the window, stores the preferences and deletes the object.
void DeleteTaskRoutePalette();
