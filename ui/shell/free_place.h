// Where a tool window opens while it has no place of the user's: its default
// place when that lies on the work area and covers none of the windows shown,
// else the free place nearest the main window.
#pragma once

#include <vector>

#include "ui/shell/ui_rect.h"

// The window's rectangle at its default place; the main window's rectangle
// (empty when there is none); the other shown windows (the main window may be
// among them); the work area. Answers the rectangle to open at, of the same
// size. Where no free place exists, the place within the work area that
// covers the least of the shown windows.
UiRect FreePlaceFor(const UiRect& atDefault, const UiRect& mainWindow, const std::vector<UiRect>& shown,
                    const UiRect& work);
