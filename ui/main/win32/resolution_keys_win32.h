// Ctrl held over the palette or the main window shows, in the frame page's
// resolution field, the scan resolution the current frame would be taken
// at; Shift added shows the output resolution at the horizontal scale.
#pragma once

#include <windows.h>

void ResolutionKeyDown(WPARAM key);
void ResolutionKeyUp(WPARAM key);
