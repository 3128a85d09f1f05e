/*
 * Applies a frame's corrections to a rectangle of the preview image, in place, or to a single
 * colour. PaintFrameRegion picks one of four routes from the colour mode and bit depth:
 * unprocessed, grey, threshold or RGB; only the RGB route reaches the colour steps and the soft
 * proof. The global gPreviewLatticeMode decides where the colour steps go: at 0 over the image, at
 * 99 into a freshly filled lattice. Since painting overwrites pixels, the rectangle must hold the
 * unprocessed preview again before each repaint.
 */
#include "frames/frame_region_paint.h"

#include <algorithm>

#include "frames/frame_color_steps.h"
#include "tone/curve_tables.h"
#include "tone/gamma_tables.h"
#include "tone/tone_engine_state.h"

namespace {

constexpr uint32_t kColorModeGrey = 0;
constexpr int32_t kLatticeSide = 32;

bool KeepsUnprocessed(const FrameRecord& f) { return f.bitsPerChannel == 16 && f.bitDepthChoice != 0; }

void CurveTable(uint8_t table[kCurveTableBytes], FrameRecord* frame, int16_t channel) {
  BuildCurveTable(table, frame->tone[channel], frame->invert, frame, channel);
}

// The line-art level: 128 + w, or 128 - w when neither the frame nor the
// original is inverted (w the master block's brightness), kept within 0-255.
int LineArtLevel(const FrameRecord& frame) {
  // With w = 20 the level is 108, or 148 when inverted; w = 200 without inversion would give -72
  // and becomes 0. The clamp also keeps the level a valid index into a 256-entry table.
  const int w = frame.tone[0].brightness;
  const bool inverted = frame.invert != 0 || ToneNegativeOriginal();
  return std::clamp(inverted ? 128 + w : 128 - w, 0, 255);
}

// The preview's threshold: the level's entry of the mode's gamma table.
uint8_t LineArtThreshold(FrameRecord* frame) {
  uint16_t table[256];
  BuildGammaTableForMode(table, 256, CurrentGamma(), 0, 1, frame);
  // The cap comes before the narrowing cast: a 16-bit entry of 256 would otherwise wrap to 0.
  return static_cast<uint8_t>(std::min<uint16_t>(table[LineArtLevel(*frame)], 255));
}

// Average at or above t: white; else black.
void ThresholdTable(uint8_t table[256], uint8_t t) {
  for (int i = 0; i < 256; ++i) table[i] = i >= t ? 255 : 0;
}

// The rectangle inside the image: left and top are not clipped by the pixel operations.
WinRect InsideImage(const WinRect& rect) {
  return WinRect{std::max(rect.left, 0), std::max(rect.top, 0), rect.right, rect.bottom};
}

// The whole lattice as one row of its 32768 entries.
constexpr int32_t kLatticeEntries = kLatticeSide * kLatticeSide * kLatticeSide;
// Rows of 1024 four-byte entries need no padding, so the bitmap's 32 rows lie back to back and can
// be addressed as one. gPreviewLattice must exist.
DibPixels LatticePixels() {
  return DibPixels{GlobalDibBits(gPreviewLattice), kLatticeEntries, 1, static_cast<uint32_t>(kLatticeEntries) * 4, 32};
}

}  // namespace

// The bitmap is created once and kept, but its entries are refilled on each call, because the
// colour steps change them in place.
bool BuildPreviewLattice() {
  if (!gPreviewLattice) gPreviewLattice = CreateGlobalDib(kLatticeSide * kLatticeSide, kLatticeSide, 32, true);
  if (!gPreviewLattice) return false;
  uint8_t* entry = GlobalDibBits(gPreviewLattice);
  for (int r = 0; r < kLatticeSide; ++r)
    for (int g = 0; g < kLatticeSide; ++g)
      for (int b = 0; b < kLatticeSide; ++b, entry += 4) {
        // Entries are stored blue, green, red: r = 1, g = 2, b = 3 is entry 1091 and holds 27, 19,
        // 11, 0.
        entry[0] = static_cast<uint8_t>(3 + 8 * b);
        entry[1] = static_cast<uint8_t>(3 + 8 * g);
        entry[2] = static_cast<uint8_t>(3 + 8 * r);
        entry[3] = 0;
      }
  return true;
}

void PaintFrameRegion(GlobalDib shown, const FrameRecord& source, const WinRect& rect,
                      const RegionPaintOptions& options) {
  FrameRecord frame = source;
  const int32_t l = rect.left, t = rect.top, r = rect.right, b = rect.bottom;
  if (KeepsUnprocessed(frame)) {
    // RGB pixels stay exactly as the caller copied them, even when invert is set.
    if (frame.colorMode == kColorModeRgb) return;
    if (frame.invert) InvertGlobalDibRect(shown, l, t, r, b);
    uint8_t identity[256];
    for (int i = 0; i < 256; ++i) identity[i] = static_cast<uint8_t>(i);
    MapGlobalDibToGrey(shown, options.greyChannel, identity, l, t, r, b);
    return;
  }
  if (gPreviewLatticeMode == 99) BuildPreviewLattice();
  uint8_t tables[3][kCurveTableBytes];
  if (frame.colorMode == kColorModeGrey && frame.bitsPerChannel > 1) {
    CurveTable(tables[0], &frame, 0);
    if (frame.invert) InvertGlobalDibRect(shown, l, t, r, b);
    MapGlobalDibToGrey(shown, options.greyChannel, tables[0], l, t, r, b);
    return;
  }
  if (frame.colorMode != kColorModeRgb) {
    // Unlike on the grey route, inversion follows the mapping here, so it swaps finished black and
    // white. The fixed channel 0 thresholds the average, whatever greyChannel says.
    ThresholdTable(tables[0], LineArtThreshold(&frame));
    MapGlobalDibToGrey(shown, 0, tables[0], l, t, r, b);
    if (frame.invert) InvertGlobalDibRect(shown, l, t, r, b);
    return;
  }
  for (int16_t c = 0; c < 3; ++c) CurveTable(tables[c], &frame, static_cast<int16_t>(c + 1));
  if (frame.invert) InvertGlobalDibRect(shown, l, t, r, b);
  // The colour steps go into the lattice while it is built and come with it
  // while it is used; only without it do they run over the image.
  if (gPreviewLatticeMode == 99 && gPreviewLattice)
    ApplyFrameColorSteps(frame, LatticePixels(), WinRect{0, 0, kLatticeEntries, 1}, false);
  ApplyLutsToGlobalDibRect(shown, tables[0], tables[1], tables[2], l, t, r, b);
  const DibPixels image = GlobalDibPixels(shown);
  const WinRect area = InsideImage(rect);
  if (gPreviewLatticeMode == 0) ApplyFrameColorSteps(frame, image, area, true);
  if (UsesOutputConversion()) ApplySoftProof(image, area);
}

void ApplyFrameCorrectionsToColor(uint8_t* r, uint8_t* g, uint8_t* b, const FrameRecord& source,
                                  const RegionPaintOptions& options) {
  FrameRecord frame = source;
  uint8_t table[kCurveTableBytes];
  const uint8_t rgb[3] = {*r, *g, *b};
  const uint8_t average = static_cast<uint8_t>((rgb[0] + rgb[1] + rgb[2]) / 3);
  if (frame.colorMode == kColorModeGrey && frame.bitsPerChannel == 8) {
    CurveTable(table, &frame, 0);
    // An out-of-range choice is pulled into 0-3, which keeps channel - 1 a valid index into rgb.
    const int channel = std::clamp(options.greyChannel, 0, 3);
    *r = *g = *b = table[channel == 0 ? average : rgb[channel - 1]];
    return;
  }
  if (frame.colorMode != kColorModeRgb) {
    // With brightness 20 on an inverted frame the level is 148, so an average of 120 gives 0,
    // which the next step turns into 255.
    uint8_t v = average >= LineArtLevel(frame) ? 255 : 0;
    if (frame.invert) v = static_cast<uint8_t>(255 - v);
    *r = *g = *b = v;
    return;
  }
  uint8_t* channels[3] = {r, g, b};
  for (int16_t c = 0; c < 3; ++c) {
    CurveTable(table, &frame, static_cast<int16_t>(c + 1));
    *channels[c] = table[*channels[c]];
  }
  // The colour steps work on bitmap pixels, so the colour is laid out as a one-pixel, 24-bit image
  // in blue, green, red order and read back the same way.
  uint8_t pixel[3] = {*b, *g, *r};
  ApplyFrameColorSteps(frame, DibPixels{pixel, 1, 1, 3, 24}, WinRect{0, 0, 1, 1}, false);
  *r = pixel[2];
  *g = pixel[1];
  *b = pixel[0];
}
