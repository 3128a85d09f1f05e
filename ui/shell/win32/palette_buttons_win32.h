// What every window asks of the floating palette's buttons: the Cancel
// button's text, by the busy state and the job editor.
#pragma once

#include <windows.h>

// Button 1018 of the window: "Abbruch" while busy or while a job entry is
// edited, else "Beenden". Nothing without the window.
void SetCancelButtonText(HWND window, bool busy);
