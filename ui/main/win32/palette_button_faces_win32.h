// The floating palette's Scan, Prescan and Option buttons: their texts, and
// the Scan button's face of image and text.
#pragma once

#include <windows.h>

#include <cstdint>

// Makes the Scan button's face, once: room for image 330 and, beside it, the
// text "Scan Batch" (plus 2) in the font of the Cancel button; as high as the
// higher of the two.
void PrepareScanButtonBitmap(HWND palette);
// Deletes the face when the palette goes: a button never frees the image it shows,
// and a host may load and unload the source many times.
void FreeScanButtonBitmap();
// The face: the image at its left on the button colour, the text right of it, raised.
void ComposeScanButtonImage(HWND palette, uint16_t imageId, uint16_t textId);
// The texts of the Option and Prescan buttons by the keys, and the Scan
// button's face by the frame and the output, composed again only when its
// text or image changed (reset forgets the face shown).
void UpdateScanButtons(HWND palette, bool reset);

// A press at the point (screen) on the palette's tool button window, when
// that is control id: the button's command is posted when the current frame
// lets the tool act (ToolButtonActsOn); true (the press taken) either way.
bool ClickToolButton(HWND palette, HWND window, int id, POINT point);
// The tool buttons tried in their order (kToolButtonOrder); true at the first that takes the press.
bool ClickAnyToolButton(HWND palette, HWND window, POINT point);
