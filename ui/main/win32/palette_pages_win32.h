// The pages in the floating palette's tab control 1286: "Allgemein" (368),
// "Rahmen" (1547) and, while it is docked, "Densitometer" (1548).
#pragma once

#include <windows.h>

// Tabs 0 and 1 with the general and the frame page as hidden children of
// the palette, the densitometer in its place, then tab 1 shown.
void CreatePalettePages(HWND palette);
// The pages and the densitometer (with its window) destroyed.
void DestroyPalettePages(HWND palette);
// The palette told the tab is changing, the tab chosen, the palette told it changed.
void SelectPaletteTab(int index);
// The page the current tab shows and its dialog id (368, 1547 or 1548); null when none.
HWND ShownPalettePage(int* dialogId);
// The page of the current tab painted again.
void InvalidateShownPage();
// The tab control's changes: the shown page hidden, the chosen one placed in
// the tab and shown. False for other notifications.
bool OnPaletteTabNotify(HWND palette, const NMHDR* header);
// Command 10300: the densitometer moves between its window and tab 2.
void MoveDensitometer(HWND palette);
