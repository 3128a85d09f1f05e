// The negative tool window (dialog 1568, "Negativ"): the film profile of the
// current frame chosen by maker, film line and profile, the film exposure,
// and the two pages "Expansion" (1569) and "Kurven" (1570) under its tab.
// It exists only while negative originals are chosen; everything it changes
// is written into the current frame and shown by rendering the preview again.
#pragma once

#include <windows.h>

#include <cstdint>

#include "ui/sharpen/negative_parameters.h"

constexpr int kNegativeToolDialog = 1568;
constexpr int kNegativeToolPositionSlot = 28;

// Creates the window (modeless, owned by the main window) while negative
// mode is on, or destroys it otherwise; the window, or null.
HWND ShowNegativeTool();
void CloseNegativeTool();
INT_PTR CALLBACK NegativeToolProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
// High-bit sources: the frame's negative data measured on the preview unless
// set by hand, copied into the tool, the frame copy and the page, and the
// preview rendered again.
void SyncNegativeFromFrame();
// The window is open and the current frame's mask is measured automatically:
// the tool follows the frame's area (Ctrl+A, the end of a frame drag).
bool NegativeToolFollowsFrame();
// The controls from the current frame, under the update counter.
void RefreshNegativeTool();
// A profile the curves page has just saved: the next 500 ms tick selects it.
void SetPendingFilmProfile(int32_t id);
void SelectFrameFilmProfile(bool force);
// The curves page picks a colour point: the window refuses tab changes and closing.
bool IsNegativePickModeOn();
// The page on show placed again after it changed its height.
void PlaceNegativeToolPage();

// The tool's settings that outlive its windows.
extern bool gNegativeRgbCmy;         // the expansion page shows CMY
extern float gNegativeTolerance;     // highlight tolerance, 0 .. 0.001, the analysis' clip fraction
extern bool gNegativeAdaptOnLoad;    // scale loaded masks to the frame

// The tool's working copies of the negative levels.
extern uint8_t gNegativeToolParams8[8];
extern uint16_t gNegativeToolParams16[8];
// The source is high-bit: the open image has more than 8 bits a sample.
bool NegativeHighBitSource();
// The page on show under the tab, null while collapsed or closed.
HWND NegativeToolPage(int tab);
