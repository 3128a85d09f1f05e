// The main window's preview control (1047) as tools draw on it: its
// rectangle, a clip to it, and the module's cursors.
#pragma once

#include <windows.h>

#include <cstdint>

// The preview control of the main window; null without one.
HWND MainPreviewControl();
// The control's rectangle in its own client coordinates; right and bottom
// one larger when inclusive.
void GetPreviewRectOnScreen(RECT* rect, bool inclusive);
// Keeps the device context's clip region (null when it has none) and limits
// drawing to the preview rectangle; PopPreviewClip selects the kept clip again.
HRGN PushPreviewClip(bool inclusive, HDC dc);
void PopPreviewClip(HRGN saved, HDC dc);
// Sets the module's cursor of that id; false when there is none.
bool SetCursorById(uint16_t id);
