// The expansion page (dialog 1569) of the negative tool: the film mask of the
// current frame, set by the histogram markers, by the shadow and highlight
// colours of two colour wheels, or detected automatically; saved masks in
// the "NgDt" records.
#pragma once

#include <windows.h>

#include <cstdint>

constexpr int kNegativeExpansionPage = 1569;

INT_PTR CALLBACK NegativeExpansionPageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam);
// Labels, wheels, check boxes and slider from the state; force marks the histograms stale.
void RefreshExpansionPage(bool force);
// The darkest and lightest pixel of the frame as positive colours on the two swatches (the wheels).
void ShowExtremeColours(const uint16_t params16[8]);
// The page's controls laid out for the source's depth and the page sized to them.
void LayoutExpansionPage(HWND page);
void ExpansionPageRect(RECT* out);

// The saved negative settings of combo 1325.
void FillNegativeDataCombo(HWND dialog, int combo);
void SelectMatchingNegativeData(HWND dialog, int combo);
// True when the mask changed.
bool OnNegativeDataCombo(HWND dialog, int combo);
