// The six-colour page (247) of the selective colour dialog.
#pragma once

#include <windows.h>

constexpr int kSelectiveColorPage = 247;

// The page as a child of the tab dialog; null when it cannot be made.
HWND CreateSelectiveColorPage(HWND tabDialog);
// Its wheel drawn again.
void RedrawSelectiveColorWheel(HWND page);
