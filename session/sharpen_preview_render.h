// The rendering of the sharpening preview: a scanned detail (a raw 32-bit
// top-down bitmap) through the frame's corrections into the displayed
// bitmap, with the sharpening between the input-side colour steps and the
// region correction, as the transfer orders them.
#pragma once

#include <cstdint>

#include "foundation/geometry.h"
#include "foundation/global_dib.h"

struct FrameRecord;
struct SharpenSettings;

// The steps of the rendering over rows of bitmap pixels (blue, green, red and
// a fourth byte), as one table: the tone, colour and sharpening services in
// the product, recording stand-ins in tests. One indirect call per row.
struct SharpenPreviewSteps {
  // The 256-entry table of the frame's tone block of the channel (0 master, 1-3 colours).
  void (*curveTable)(uint8_t* table, FrameRecord* frame, int16_t channel);
  bool (*scannerTransformReady)();
  // One row through the scanner transform; scratch from AllocLineBuffer.
  void (*scannerLine)(const uint8_t* in, uint8_t* out, int32_t width, uint8_t* scratch);
  void (*calibrationCube)(uint8_t* pixels, int32_t width);
  // The global selective colour: its switch is on and its set exists.
  bool (*globalSelectiveReady)();
  void (*globalSelective)(uint8_t* pixels, int32_t width);
  void (*sharpenRow)(const uint8_t* source, uint8_t* destination, int32_t stride, int32_t width,
                     const SharpenSettings& settings);
  // Builds the frame's region tables for a mask over maskBounds (scan
  // pixels); false when they correct nothing.
  bool (*buildRegionCorrection)(const FrameRecord& frame, const WinRect& maskBounds);
  // One row at (x0, y) of the mask's frame through the tables just built.
  void (*regionRow)(const FrameRecord& frame, uint8_t* pixels, int32_t width, int32_t x0, int32_t y);
  // Every pixel made the grey of the chosen channel (0 the average, 1-3 red, green, blue) through the table.
  void (*greyMap)(GlobalDib dib, int channel, const uint8_t* table);
};

const SharpenPreviewSteps& DefaultSharpenPreviewSteps();
// The table in use; null puts the default back.
void SetSharpenPreviewSteps(const SharpenPreviewSteps* steps);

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
