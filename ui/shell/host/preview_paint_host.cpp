#include "ui/shell/preview_paint_platform.h"

// The host checks have no preview control to paint; their main window lies at the screen's origin.
void PaintMainPreviewImage() {}
void RepaintMainPreview() {}
WinPoint ScreenToMainDialog(WinPoint screen) { return screen; }
