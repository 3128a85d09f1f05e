#include "color/ui/selective_color_page_win32.h"

// Not built yet: the six-colour page; its tab shows no page.
HWND CreateSelectiveColorPage(HWND) { return nullptr; }
// Not built yet: the six-colour page has no wheel.
void RedrawSelectiveColorWheel(HWND) {}
