// The tone-curve graph of the tool dialogs: grid, one curve per channel, the
// gradation points and the fixed measuring point's mark, drawn off-screen and
// copied to the control in one piece.
#pragma once

#include <windows.h>

// Draws into bitmap (or, given none, one made for this call) and copies it to
// the dialog's control; with refreshPreview and the live preview on (and not
// noRefresh) the preview is rendered again. Nothing for a null dialog.
void PaintToneCurveGraph(HWND dialog, int controlId, bool noRefresh, bool drawBorder, bool drawPoints,
                         bool drawFixedMark, bool refreshPreview, HBITMAP bitmap);
// A bitmap for the control's graph, compatible with the screen.
HBITMAP CreateToneCurveBitmap(HWND dialog, int controlId);
