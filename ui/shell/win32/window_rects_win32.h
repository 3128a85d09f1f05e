// Rectangles between windows: mapped from one window's coordinates into
// another's, and an item's rectangle in its dialog.
#pragma once

#include <windows.h>

// Both corners of the rectangle, in place; a null window is the screen.
void MapRectBetweenWindows(HWND from, HWND to, RECT* rect);
// The item's window rectangle in the dialog's client coordinates.
RECT ItemRectInDialog(HWND dialog, int id);
