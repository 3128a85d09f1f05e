// The sharpening dialog's two pictures drawn from the preview's display bitmaps.
#pragma once

#include <windows.h>

#include <cstdint>

constexpr int kSharpenAfterItem = 1209;
constexpr int kSharpenBeforeItem = 1210;

// The zoom view of the display after bitmap over the after picture and of the
// display before bitmap over the before picture; at zoom 1 the whole bitmaps.
void DrawSharpenPreviews(HWND dialog, const RECT& view, int32_t zoom);
