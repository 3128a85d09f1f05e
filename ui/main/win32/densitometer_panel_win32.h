// The densitometer panel (dialog 1548): the colour readout under the cursor,
// its colour-model menu, the navigator and the orientation buttons. It is the
// palette's third tab or floats in a window of its own (dialog 1549).
#pragma once

#include <windows.h>

enum : int {
  kDensitometerPanelTemplate = 1548,
  kDensitometerWindowTemplate = 1549,
  kDensitometerModelFirst = 10200,  // 10200-10206: the models of the menu
};

// Docked (gPaletteInfo's byte set): tab 2 of the tab control and the panel
// as a hidden child of the palette; floating: window 1549 owned by the main
// dialog with the panel inside, both shown.
void CreateDensitometer(HWND tabs);
// Floating: window 1549 goes and the panel with it; docked: tab 1 chosen
// first when tab 2 shows, tab item 2 deleted, the panel destroyed.
void DestroyDensitometer(HWND tabs);
// The screen point lies in the readout (from field 1184's top-left to field
// 1183's bottom-right) of the visible panel.
bool IsInDensitometerReadout(int x, int y);
// The colour-model menu at the cursor, the current model checked.
void ShowDensitometerModelMenu(HWND panel);

INT_PTR CALLBACK DensitometerPanelProc(HWND panel, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK DensitometerWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
