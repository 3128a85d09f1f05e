// The fixed measuring points between scan-area inches and preview pixels: the
// whole scan area, or the zoom box while zoomed, fills the preview image.
#pragma once

#include <cstdint>

#include "foundation/geometry.h"

class FrameEditView;

// Every point at once instead of one index.
constexpr uint16_t kAllMarkedPoints = 0xFFFF;

// The pixel point of the point at index (or of all) from its inches.
void MarkedPointsToPreview(uint16_t index);
// The inches of the point at index (or of all) from its pixel point.
void MarkedPointsFromPreview(uint16_t index);
// The first point not set, or -1 when all four are.
int FirstFreeMarkedPoint();
// The current frame's brightest (or darkest) preview pixel becomes the first
// free point, and the fixed-pipette window follows; a beep, and no point,
// without a preview image or a free point.
void PlaceExtremeFixedPoint(bool brightest);
// Shift-click on the preview (control coordinates): on a point's marker the
// point follows the mouse once it has moved 4 pixels, or is deleted when the
// button comes up without movement (the later points move down one place);
// elsewhere the first free point takes the click. A beep, and no point,
// without a preview image or a free point. Afterwards the preview shows the
// markers and the fixed-pipette window follows.
void PlaceFixedPoint(WinPoint press, FrameEditView& view);
