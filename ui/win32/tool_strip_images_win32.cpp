#include "ui/win32/tool_strip_images_win32.h"

// Not built yet: the tool strip keeps the images of its template.
void UpdateToolStripImages(HWND) {}
