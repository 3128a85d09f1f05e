// The floating palette (dialog 367, class "QBFloatingDialog"): Prescan,
// Scan, Abbruch and Option, the tool buttons, the page tabs; its hook
// translates the main accelerators for every dialog of the thread, its menu
// switches the image source and the output colour mode, its timers apply
// typed values, delete frames with the Delete key and keep the hint line
// current, and another program opens an image through it ("CSx").
#pragma once

#include <windows.h>

#include <cstdint>

// Installs the palette's message-filter hook for this thread, then creates
// the palette modeless over the owner (the main dialog); true when it exists.
// (Not CreatePalette/DestroyPalette: the system's colour-palette function has the first name.)
bool CreateFloatingPalette(HWND owner);
// Destroys the palette when there is one (its hook goes with it); always true.
bool DestroyFloatingPalette();
INT_PTR CALLBACK PaletteProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// The menu of image sources (and, on the Scan button, output colour modes) at the cursor.
void ShowPaletteContextMenu(HWND window);

// A tool button shown pressed or released, with the image of its state for
// the current frame (tool_bitmaps_win32.cpp).
void SetToolButtonState(HWND palette, int id, bool pressed);
// 1058 and 1061-1066 released, 1060 pressed exactly while zoomed.
void RefreshPaletteToolButtons();

