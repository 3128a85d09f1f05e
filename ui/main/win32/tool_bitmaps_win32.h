// The shared tool bitmaps (loaded with the main dialog, freed when it goes)
// and the controls that show them: the palette's tool buttons, its collapse
// arrow and logo, the orientation buttons. An image is set only when it
// differs from the one shown, and an image it replaces is deleted unless it
// is one of the shared bitmaps: no button or static frees an image itself.
#pragma once

#include <windows.h>

#include <cstdint>

void LoadToolBitmaps();
void FreeToolBitmaps();
// The shared bitmap of the id (the copy-th load of an id loaded more than once); null when not loaded.
HBITMAP ToolBitmap(uint16_t id, int copy = 0);

// Button (BM_) or static (STM_) control id of the window shows the image;
// nothing is sent when it shows it already.
void ShowButtonImage(HWND window, int id, HANDLE image);
void ShowStaticImage(HWND window, int id, HANDLE image);
// The controls let go of their images, which are deleted unless shared.
void DropButtonImages(HWND window, const int* ids, int count);
void DropStaticImages(HWND window, const int* ids, int count);

// The collapse arrow: expanded 0 shows 436, 1 shows 437; other values do nothing.
void SetCollapseArrow(HWND dialog, int control, int expanded);
// The palette's logo (bitmap 101) into its static control 1232.
void SetPaletteLogo(HWND palette);
// The four orientation buttons 1207-1210 of the window from the current
// frame (without one: no turns, no mirrors).
void UpdateOrientationButtons(HWND panel);
// The orientation buttons of the main dialog and, while it is open, of the
// densitometer panel: both show the current frame's orientation.
void ShowFrameOrientation(HWND dialog);
