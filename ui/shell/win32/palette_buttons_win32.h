// What every window asks of the floating palette's buttons: the Cancel
// button's text, by the busy state and the job editor, and its mouse input
// taken while a prescan runs.
#pragma once

#include <windows.h>

// Button 1018 of the window: "Abbruch" while busy or while a job entry is
// edited, else "Beenden". Nothing without the window.
void SetCancelButtonText(HWND window, bool busy);
// During a prescan: the palette's pending mouse input goes to it (so that
// its Abbruch can be pressed), keys of the main accelerators excepted.
void PumpPaletteMouseInput();
