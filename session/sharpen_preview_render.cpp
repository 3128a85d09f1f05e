/*
 * Turns a raw scan into the pixels shown, leaving the raw bitmap untouched so that it can be
 * rendered again with other settings. Colour frames pass through inversion, tone tables, input
 * colour management, sharpening and region correction in that order; other frames get the master
 * curve and sharpening only. The pixels move from display to a temporary work bitmap and back,
 * which lets the filter read unsharpened rows while it writes sharpened ones. Region correction
 * relies on the rectangles in gSharpenRegions, so these must belong to the detail being rendered.
 */
#include "session/sharpen_preview_render.h"

#include <algorithm>
#include <cstring>

#include "color/color_calibration.h"
#include "color/color_cubes.h"
#include "color/color_management.h"
#include "color/color_matrix.h"
#include "color/color_profile_set.h"
#include "color/row_corrections.h"
#include "color/selective_color.h"
#include "foundation/memory.h"
#include "records/defaults_block.h"
#include "records/frame_record.h"
#include "session/device_state.h"
#include "sharpen/band_filters.h"
#include "sharpen/sharpen_kernels.h"
#include "state/data_source_state.h"
#include "tone/curve_tables.h"
#include "tone/tone_engine_state.h"

SharpenRegions gSharpenRegions;

namespace {

// The colour engines take red first, green and blue at -1 and -2 of it: the
// order of bitmap pixels read from their third byte backwards.
constexpr int16_t kPixelBytes = 4;
constexpr int16_t kToGreen = -1;

// Channel 0 is used for the grey path, 1 to 3 for the colour tables.
void CurveTable(uint8_t* table, FrameRecord* frame, int16_t channel) {
  BuildCurveTable(table, frame->tone[channel], frame->invert, frame, channel);
}

void ScannerLine(const uint8_t* in, uint8_t* out, int32_t width, uint8_t* scratch) {
  TranslateLine8(in, out, static_cast<uint16_t>(width), kPixelBytes, kBitmapXrgbQuads, scratch);
}

void CalibrationCube(uint8_t* pixels, int32_t width) {
  ApplyColorCube8(pixels + 2, pixels + 2, CalibrationCube8(), width, kPixelBytes, kToGreen, kPixelBytes, kToGreen, 0,
                  0, nullptr);
}

// The film set corrects negatives where the device offers the correction, as in the transfer.
bool GlobalSelectiveReady() { return gDeviceLayer.description.filmCorrection && IsSelectiveColorReady(); }

// Works in place with position 0, 0 and no table set for a mask, unlike RegionRow, which passes
// the detail's place.
void GlobalSelective(uint8_t* pixels, int32_t width) {
  const SelectiveColorLutSet& set = FilmSelectiveSet();
  ApplySelectiveColor8(pixels + 2, pixels + 2, SelectiveColorEntries(set), set.entryCount,
                       static_cast<uint16_t>(width), kPixelBytes, kToGreen, 0, 0, nullptr);
}

// Builds one of two table sets by the frame's mode and tells whether it can be used. RegionRow
// tests the same mode, so both must change together or it would apply a set that was not built. An
// empty mask name is passed as null.
bool BuildRegionCorrection(const FrameRecord& frame, const WinRect& maskBounds) {
  const char* mask = frame.maskName[0] ? frame.maskName : nullptr;
  if (frame.selectiveColorMode == 1) {
    BuildSelectiveColorLuts(frame.selectiveColorMatrix, &gSelectiveFrameSet, mask, &maskBounds, 0);
    return SelectiveColorEntries(gSelectiveFrameSet) && gSelectiveFrameSet.entryCount > 0;
  }
  BuildColorMatrixLuts(frame.colorMatrix12, &gRegionMatrixSet, mask, &maskBounds, 0);
  return gRegionMatrixSet.entries && gRegionMatrixSet.entryCount == kMatrixCells && gRegionMatrixSet.enabled;
}

void RegionRow(const FrameRecord& frame, uint8_t* pixels, int32_t width, int32_t x0, int32_t y) {
  uint8_t* red = pixels + 2;
  const uint16_t count = static_cast<uint16_t>(width);
  // The engines take unsigned positions. A detail that begins 3 pixels left of the picture would
  // otherwise become 65533 instead of 0.
  const uint16_t x = static_cast<uint16_t>(std::max(x0, 0));
  const uint16_t row = static_cast<uint16_t>(std::max(y, 0));
  if (frame.selectiveColorMode == 1) {
    const SelectiveColorLutSet& set = gSelectiveFrameSet;
    ApplySelectiveColor8(red, red, SelectiveColorEntries(set), set.entryCount, count, kPixelBytes, kToGreen, x, row,
                         &set);
    return;
  }
  const ColorMatrixLutSet& set = gRegionMatrixSet;
  ApplyColorMatrix8(red, red, reinterpret_cast<const ColorMatrixLut*>(set.entries->data), set.entryCount, count,
                    kPixelBytes, kToGreen, x, row, &set);
}

void GreyMap(GlobalDib dib, int channel, const uint8_t* table) {
  MapGlobalDibToGrey(dib, channel, table, 0, 0, GlobalDibWidth(dib), GlobalDibHeight(dib));
}

uint8_t* RowOf(GlobalDib dib, int32_t y) { return GlobalDibBits(dib) + static_cast<size_t>(y) * GlobalDibStride(dib); }

bool Negative() { return GetDefault(gDefaults, kDefaultNegativeMode) != 0; }

void InvertColours(GlobalDib dib, int32_t width, int32_t height) {
  for (int32_t y = 0; y < height; ++y) {
    uint8_t* p = RowOf(dib, y);
    for (int32_t x = 0; x < width; ++x, p += kPixelBytes)
      for (int c = 0; c < 3; ++c) p[c] = static_cast<uint8_t>(255 - p[c]);
  }
}

// Blue through channel 3's table, green through 2's, red through 1's.
void ThroughToneTables(GlobalDib dib, int32_t width, int32_t height, FrameRecord* frame) {
  uint8_t tables[3][kCurveTableBytes];
  // 3 - channel turns the channel number into the pixel's byte offset, so channel 1 fills table 2,
  // the red byte.
  for (int16_t channel = 1; channel <= 3; ++channel) CurveTable(tables[3 - channel], frame, channel);
  for (int32_t y = 0; y < height; ++y) {
    uint8_t* p = RowOf(dib, y);
    for (int32_t x = 0; x < width; ++x, p += kPixelBytes)
      for (int c = 0; c < 3; ++c) p[c] = tables[c][p[c]];
  }
}

// Steps 4 to 6: the scanner transform (from display into work, else a copy),
// the calibration cube of a positive, the global selective colour of a negative.
void InputColourSteps(GlobalDib display, GlobalDib work, int32_t width, int32_t height) {
  // This option switches off the scanner transform and the calibration cube, but not the selective
  // colour of a negative.
  const bool suppressed = gSixteenBitColorOption;
  const uint16_t mode = InputColorManagementMode();
  if (!suppressed && mode == kInputColorScannerProfiles && IsScannerTransformReady()) {
    // One scratch row serves all rows and is freed after the loop.
    uint8_t* scratch = static_cast<uint8_t*>(AllocLineBuffer(static_cast<uint16_t>(width)));
    for (int32_t y = 0; y < height; ++y) ScannerLine(RowOf(display, y), RowOf(work, y), width, scratch);
    FreeBlock(scratch);
  } else {
    // Work must be filled on this path too, since the later steps read only work.
    CopyGlobalDib(display, work);
  }
  if (!suppressed && mode == kInputColorCalibration && !Negative())
    for (int32_t y = 0; y < height; ++y) CalibrationCube(RowOf(work, y), width);
  if (Negative() && GlobalSelectiveReady())
    for (int32_t y = 0; y < height; ++y) GlobalSelective(RowOf(work, y), width);
}

// Step 7: work into display, the m rows at the top and bottom unfiltered.
void SharpenInto(GlobalDib work, GlobalDib display, int32_t width, int32_t height, const FrameRecord& frame,
                 bool sharpen) {
  // The result is expected in display, so the pixels have to be carried over even without a
  // filter.
  if (!sharpen) {
    CopyGlobalDib(work, display);
    return;
  }
  SharpenSettings settings = SharpenSettingsOf(frame, Negative());
  // A radius of 2 sets matrix 1 and copies rows 0, 1, height - 2 and height - 1 unfiltered,
  // because their neighbours would lie outside the bitmap. With height 4 or less no row is
  // filtered.
  const int32_t m = IsSharpeningKind(frame.filterMode) ? SharpenRadius(settings.matrix) : 1;
  // The filter reaches only as far as the rows left at the edges: a kind
  // outside the sharpening kinds keeps one row and takes the smallest matrix.
  settings.matrix = m - 1;
  const uint32_t stride = GlobalDibStride(display);
  for (int32_t y = 0; y < height; ++y) {
    if (y < m || y >= height - m) std::memmove(RowOf(display, y), RowOf(work, y), stride);
    else SharpenPreviewRow(RowOf(work, y), RowOf(display, y), static_cast<int32_t>(stride), width, settings);
  }
}

// Step 8: the frame's region tables built for the mask over the first
// region; the detail lies at the second region's place in it.
void RegionCorrection(GlobalDib display, int32_t width, int32_t height, const FrameRecord& frame) {
  if (!GetDefault(gDefaults, kDefaultColorCorrectionOn)) return;
  const SharpenRegions& regions = gSharpenRegions;
  if (!BuildRegionCorrection(frame, regions.first)) return;
  // If the picture starts at column 300 and the detail at 350, x0 is 50 and the mask is read from
  // there; rows are offset by top in the same way.
  const int32_t x0 = regions.second.left - regions.first.left;
  const int32_t top = regions.second.top - regions.first.top;
  for (int32_t y = 0; y < height; ++y) RegionRow(frame, RowOf(display, y), width, x0, top + y);
}

bool SameGeometry(const DibHeader* a, const DibHeader* b) {
  return GlobalDibWidth(a) == GlobalDibWidth(b) && GlobalDibHeight(a) == GlobalDibHeight(b) &&
         a->bitCount == 32 && b->bitCount == 32;
}

}  // namespace

// Holding the button shows the picture without sharpening for comparison, even for a sharpening
// kind.
bool SharpenPreviewShowsSharpening(uint8_t kind, bool buttonHeld) { return (kind == 1 || kind == 3) && !buttonHeld; }

void RenderSharpenPreview(const DibHeader* raw, GlobalDib display, FrameRecord* frame, bool sharpen) {
  // The loops use display's size for the other bitmaps too, so unequal sizes or depths are refused
  // and display stays as it was.
  if (!raw || !display || !frame || !SameGeometry(raw, display)) return;
  const int32_t width = GlobalDibWidth(display);
  const int32_t height = GlobalDibHeight(display);
  // Without memory for the work bitmap display also keeps its old pixels.
  GlobalDib work = CreateGlobalDib(height, width, 32, true);
  if (!work) return;

  if (frame->colorMode == kColorModeRgb) {
    CopyGlobalDib(raw, display);
    if (frame->invert) InvertColours(display, width, height);
    ThroughToneTables(display, width, height, frame);
    InputColourSteps(display, work, width, height);
    SharpenInto(work, display, width, height, *frame, sharpen);
    RegionCorrection(display, width, height, *frame);
  } else {
    CopyGlobalDib(raw, work);
    uint8_t master[kCurveTableBytes];
    CurveTable(master, frame, 0);
    // One channel of the raw pixels stands for grey, picked by the global choice that the scan
    // restores when it ends.
    GreyMap(work, gGreyChannelChoice, master);
    SharpenInto(work, display, width, height, *frame, sharpen);
  }
  FreeGlobalDib(work);
}
