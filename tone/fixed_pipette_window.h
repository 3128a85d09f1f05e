// The fixed-pipette tool window, which shows the fixed measuring points'
// colours before and after the frame's corrections. Where there are no
// windows, none opens.
#pragma once

// Opens the window when a point is set (hook first, then the window owned by
// the main window) and measures and lays it out again; closes it when none is.
void UpdateFixedPipetteWindow();
// No fixed measuring point is set any more: their markers are erased from
// the preview and the main window updated.
void ClearFixedPipettePoints();
// The current point (0-3), whose label the window shows in red.
int CurrentFixedPoint();
// The current point one back (not below the first); both labels repainted.
void SelectPreviousFixedPoint();
