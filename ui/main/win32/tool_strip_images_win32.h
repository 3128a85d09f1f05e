// The images of the main window's tool strip, which show the state of the
// options its buttons switch.
#pragma once

#include <windows.h>

// 1196, 1197, 1198, 1226, 1213, 1216 (focus mode 3), 1218 and 1219 by the
// current frame and the settings; each image set only when it changes.
void UpdateToolStripImages(HWND dialog);
// Button 1216's image: bitmap 340 with the frame's focus value centred on it.
void DrawFocusValueLabel(HWND dialog);
// The tool strip's buttons let go of their images before the shared bitmaps are freed.
void ReleaseToolStripImages(HWND dialog);
