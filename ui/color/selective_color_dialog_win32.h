// The modal dialog "Selektive Farbkorrektur" (1552): a tab control whose two
// tabs show the six-colour page (mode word 1) and the twelve-colour page
// (mode word 2) of the current frame's selective colour correction.
#pragma once

#include <windows.h>

constexpr int kSelectiveColorDialog = 1552;
constexpr int kSelectiveColorTabs = 1374;
constexpr int kSelectiveColorSlot = 8;

// Runs the dialog over the owner; refused while another tool dialog runs.
void SelectiveColorDialog(HWND owner);
// The preview refreshed when the window is one of the two pages.
void RefreshIfMatrixPage(HWND window);
// The wheel of the page the tab dialog shows drawn again.
void RedrawActivePageWheel(HWND tabDialog);
// The cursor lies over the main window's preview, outside the tool windows and the tab dialog.
bool IsCursorOverPreview();
