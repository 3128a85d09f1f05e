// The six-colour page (247) of the selective colour dialog: the 6 x 6 grid
// of the current frame's selective colour matrix (a column per source
// colour), the wheel of the current source colour's row, the H, S and L
// bars, the all-targets switch, presets, the mask combo and the colour pick
// on the preview.
#pragma once

#include <windows.h>

constexpr int kSelectiveColorPage = 247;

INT_PTR CALLBACK SelectiveColorPageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam);
// The page as a child of the tab dialog, which receives its OK and cancel; null when it cannot be made.
HWND CreateSelectiveColorPage(HWND tabDialog);
// Its wheel drawn again.
void RedrawSelectiveColorWheel(HWND page);
