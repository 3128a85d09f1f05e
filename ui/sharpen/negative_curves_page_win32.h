// The curves page (dialog 1570, "Kurven") of the negative tool: the film
// curve in force for the current frame, edited by dragging its points,
// smoothing, undo and reset, saved over its profile or as a new one, and bent
// so that a point picked in the preview converts to a colour set with a
// colour wheel. While the page holds a profile the negative conversion uses
// it instead of the stored one.
#pragma once

#include <windows.h>

constexpr int kNegativeCurvesPage = 1570;

INT_PTR CALLBACK NegativeCurvesPageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam);
// Editing is on: the main window takes a left click on the preview as a colour pick.
bool IsCurvesPageToggleOn();
// The main window's pick in the preview, as fractions of its width and
// height: while editing, the colour area opens on that point or closes.
void NegativeCurvesUpdate(double xFraction, double yFraction);
// Button check states, the display recomputed and the wheel from the pick point.
void RefreshCurvesPage();
// The curve of the tool's profile nearest to the frame's film exposure, when
// that exposure changed or forced; after the tool loaded a profile.
void SelectCurvesPageCurve(bool force);
