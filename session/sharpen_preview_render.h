// The rendering of the sharpening preview: a scanned detail (a raw 32-bit
// top-down bitmap) through the frame's corrections into the displayed
// bitmap, with the sharpening between the input-side colour steps and the
// region correction, as the transfer orders them.
#pragma once

#include <cstdint>

#include "foundation/geometry.h"
#include "foundation/global_dib.h"

struct FrameRecord;

// The region rectangles of the last preview scan, in its scan pixels: the
// first bounds the mask of the frame, the second is the scanned detail.
struct SharpenRegions {
  WinRect first;
  WinRect second;
};
extern SharpenRegions gSharpenRegions;

// The dialog shows the sharpening only for kinds 1 and 3 (the automatic
// kinds choose their parameters at the scan) and not while the left button
// is held over the after picture.
bool SharpenPreviewShowsSharpening(uint8_t kind, bool buttonHeld);

// The raw bitmap through the frame's corrections into the display bitmap
// (same size); sharpened with the flag. Nothing without both bitmaps or
// when the work bitmap cannot be had: the display keeps what it showed.
void RenderSharpenPreview(const DibHeader* raw, GlobalDib display, FrameRecord* frame, bool sharpen);
