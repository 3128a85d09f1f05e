// Rectangles between windows: mapped from one window's coordinates into
// another's, and an item's area invalidated inside its border.
#pragma once

#include <windows.h>

// Both corners of the rectangle, in place; a null window is the screen.
void MapRectBetweenWindows(HWND from, HWND to, RECT* rect);
// The item's client rectangle (the dialog's own for id 0) mapped into the
// dialog, shrunk by the inset on every side, invalidated with erase.
void InvalidateItemInset(HWND dialog, int itemId, int inset, bool erase);
// The item's window rectangle in the dialog's client coordinates.
RECT ItemRectInDialog(HWND dialog, int id);
