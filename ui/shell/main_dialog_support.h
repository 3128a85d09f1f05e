// Services of the main dialog that the frame editing and the panels call:
// the densitometer readout at the cursor and the limits of scale and
// resolution by the device's resolution list and scaling range.
#pragma once

#include <cstdint>

#include "foundation/geometry.h"
#include "state/platform_refs.h"

struct FrameRecord;

// The palette's densitometer panel, which shows the samples; 0 while it does not exist.
extern WindowRef gDensitometerPanel;
// Samples both previews at the point (main-dialog coordinates) into the
// densitometer; fixedColour: the stored colour of a fixed measuring point
// there, or null. Nothing without the panel or either preview image.
void SampleDensitometerAtCursor(WinPoint inDialog, const uint8_t* fixedColour);
// The same at the cursor, without a fixed point: on every mouse move and paint of the main window.
void TrackCursorForDensitometer();

// The scale (percent) limited to first x minPercent / divisor (at least 1)
// and last x maxPercent / divisor, the upper limit winning; true when changed.
bool ClampScaleToResolutions(float* scale, int16_t divisor);
// A new scale of one axis of the current frame, limited so that neither axis
// leaves the resolution range; growing or shrinking the axis that does not
// hold the larger (smaller) scale is limited in proportion.
double ClampOutputScale(float newScale, bool xAxis);
// A value limited so that value x the frame's output resolution stays inside
// the resolution range. The axis does not enter the result.
double ClampOutputResolution(float value, bool xAxis, const FrameRecord* frame);

// The output resolution the frame page's trackbar (1044) chooses at a
// position: entry p (1-based) of the device's resolution list, the position
// limited to 1..count + 1, where count + 1 takes twice the last entry; 0
// without a list.
int32_t ResolutionAtTrackbar(int32_t position);
