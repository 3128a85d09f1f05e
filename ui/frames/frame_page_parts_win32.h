// The palette's frame page's shared parts: the filter kinds of its combo, the
// fields and the controls' enabling shown again, with what the combos do
// (frame_page_combos_win32.cpp).
#pragma once

#include <windows.h>

#include <cstdint>
#include <vector>

namespace frame_page {

// The filter kinds of the combo as filled last.
extern std::vector<uint32_t> gFilterKinds;

void RefreshPage();
void UpdatePageEnabling();

// ---- The combos (frame_page_combos_win32.cpp) ----
void OnScanTypeChange(HWND page);
void OnImageTypeChange(HWND page);
void OnFilterChange(HWND page);
void OnSettingsComboChange(HWND page);

}  // namespace frame_page
