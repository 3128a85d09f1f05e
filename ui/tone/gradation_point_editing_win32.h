// The mouse on the Gradation dialog's graph: the cursor over a point, Alt to
// make an inner point active or inactive, Ctrl to drag one inner point alone
// for a moment, and the drag of an active point with the free points put
// back on the curve through the active ones.
#pragma once

#include <windows.h>

#include "foundation/geometry.h"

// WM_SETCURSOR while no drag runs: the point cursor over a point; false when
// the cursor is not over the graph and the dialog's default cursor stays.
bool HitTestGradationPoints(HWND dialog);
void ToggleGradationPointActive(HWND dialog);
void BeginGradationPointDrag(HWND dialog, int point, WinPoint screen);
void DragGradationPoint(HWND dialog, int point, WinPoint screen);
void EndGradationPointDrag(HWND dialog);

bool GradationDragRunning();
// The dialog's mouse messages, at screen positions.
void OnGradationButtonDown(HWND dialog, WinPoint screen);
void OnGradationMouseMove(HWND dialog, bool leftButton, WinPoint screen);
void OnGradationButtonUp(HWND dialog);
