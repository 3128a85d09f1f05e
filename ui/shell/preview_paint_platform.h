// What the preview services need of the main window and its preview control.
#pragma once

#include "foundation/geometry.h"

// The displayed preview painted into the control, without the frames' outlines.
void PaintMainPreviewImage();
// The control painted again at once by its own paint: the preview and the outlines.
void RepaintMainPreview();
// A screen point in the main window's client coordinates.
WinPoint ScreenToMainDialog(WinPoint screen);
