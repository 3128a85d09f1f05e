// The twelve-colour page (1551) of the selective colour dialog: six of the
// twelve hue sectors as columns of edits, the wheel of the current sector,
// the L, S and H bars, presets, the mask combo and the colour pick on the preview.
#pragma once

#include <windows.h>

#include <cstdint>

constexpr int kMatrixPage = 1551;

INT_PTR CALLBACK MatrixPageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam);
// The page as a child of the tab dialog.
HWND CreateMatrixPage(HWND tabDialog);

// The cells of the page (identifier 1300 + sector x 6 + colour): the edit's
// number while the sector is shown, else the frame's element.
int16_t GetCell(int cellId);
void SetCell(int cellId, int16_t value);
void AddToCell(int cellId, int16_t delta);
// Every cell to the frame; true when an element changed.
bool SyncCellsToFrame();
// Every cell from the frame; true when a shown value changed.
bool ShowFrameCells();

// The current frame's preview rendered again when the live preview is on.
void RefreshMatrixPreview();
void RedrawMatrixWheel();
// The sector of the edit made current and selected (Shift adds it).
void SelectSectorOfEdit(int editId, bool shiftRule);
// A press on the main window's preview at the screen point: starts mask
// drawing with Shift or Alt on a frame with a mask, else picks the sector of
// the colour there. False when the point is not on the preview.
bool PickColourAtScreenPoint(POINT screen);
