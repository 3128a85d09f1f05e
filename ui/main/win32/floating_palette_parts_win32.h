// The floating palette's shared parts: the palette window, the test for a
// point on one of its items, and what its menu's choices do
// (floating_palette_menu_win32.cpp).
#pragma once

#include <windows.h>

#include <cstdint>

namespace floating_palette {

constexpr int kScanButton = 1017;

HWND Palette();
bool PointOnItem(HWND window, int id, POINT screen);

// ---- The menu (floating_palette_menu_win32.cpp) ----
void SourceCommand(int index);
void OutputModeCommand(HWND palette, int16_t mode);

}  // namespace floating_palette
