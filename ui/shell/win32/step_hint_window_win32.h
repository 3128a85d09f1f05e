// The small hint window beside a step of the guided palette.
#pragma once

#include <windows.h>

#include <cstdint>

// Opens window 369 with the string beside the rectangle (screen coordinates):
// its top level with the rectangle's, to the right of it, or to the left when
// it would pass the work area's right edge; shown without being activated.
// Null for string 0.
HWND ShowStepHintWindow(HWND owner, uint32_t stringId, const RECT& beside);
// Destroys the window; returns null for the caller's handle.
HWND DestroyStepHintWindow(HWND window);
