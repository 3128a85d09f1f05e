// The arithmetic of the tone tools' histogram graph and its scales: the
// display mode, the bar scale and bin values, the stacked panes, the marker
// columns and labels, the pipette lines, the marker layout with its hit
// test, and the conversions between tone values and graph columns. Pure
// numbers; ui/tone/ draws them.
#pragma once

#include <cstdint>

#include "foundation/geometry.h"
#include "records/tone_block.h"
#include "tone/preview_histogram.h"

// 0 the selected histograms together, 1 one pane each (stacked), 2 the
// selected histograms and their overlaps over each other. Kept while the
// data source is open; the Histogram dialog's button cycles it.
extern uint16_t gHistogramDisplayMode;
enum : uint16_t { kHistogramTogether = 0, kHistogramStacked = 1, kHistogramOverlaid = 2 };

constexpr int kHistogramBins = 256;
constexpr int kHistogramSlots = 3;   // 0 and 1 the range markers, 2 the midtone
constexpr int kHistogramMaxPanes = 4;

constexpr uint32_t kHistogramBackground = 0xF9F9F9;
constexpr uint32_t kHistogramShading = 0xE0E0E0;
constexpr uint32_t kHistogramMarkerLine = 0x606060;
constexpr uint32_t kHistogramMarkerShadow = 0xC0C0C0;
constexpr uint32_t kHistogramSeparator = 0x808080;
constexpr uint32_t kHistogramLabel = 0x242424;
constexpr uint32_t kHistogramTwoChannelOverlap = 0x404040;
constexpr uint32_t kHistogramThreeChannelOverlap = 0x000000;

// The markers of the stacked panes as last painted, in the coordinates of
// the 256-column histogram image. One per process.
struct HistogramMarkerLayout {
  int16_t paneCount;
  uint16_t paneMask[kHistogramMaxPanes];
  WinRect marker[kHistogramMaxPanes][kHistogramSlots];
};
extern HistogramMarkerLayout gHistogramMarkerLayout;

// Whole copies of the layout, for a second graph painted in between.
void SaveHistogramMarkerLayout(HistogramMarkerLayout* out);
void RestoreHistogramMarkerLayout(const HistogramMarkerLayout* in);

// The histogram of channel k (0 grey/master, 1-3 colour channels) of a block.
const uint32_t* HistogramOfChannel(const PreviewHistogram& block, int k);

// The bar scale of bins: min(3 x integer mean, peak), but at least 1 while
// any bin is non-zero (a histogram of fewer than 256 pixels has mean 0);
// 0 only when every bin is 0, and then no bar is drawn.
int64_t HistogramBarScale(const uint32_t bins[kHistogramBins]);
// The scale shared by all panes: of the per-bin maximum over the histograms in mask.
int64_t CommonHistogramScale(const PreviewHistogram& block, uint8_t mask);
// The bars of the histograms in mask: the per-bin minimum (counts capped at
// 0xFFFFFF) for an overlap, else the integer mean of the counts.
void HistogramBinValues(const PreviewHistogram& block, uint8_t mask, bool overlap, uint32_t out[kHistogramBins]);
int HistogramMaskChannels(uint8_t mask);

// Rows of one pane of an image h rows high: pane p (1-based) of n; stacked
// with n > 1 the first pane at the bottom, otherwise the whole height.
struct HistogramPane {
  int32_t top;     // the band's top row (y0)
  int32_t bottom;  // the band's bottom row, h - base (y1)
  int32_t base;    // rows below the band
  int32_t band;    // rows of the band
};
HistogramPane HistogramPaneRows(int32_t h, int p, int n, bool stacked);

// The top row of bin value b's bar: trunc(h - b (h - 1) / scale), at least 0;
// h (no bar) for a scale of 0.
int32_t HistogramBarTop(uint32_t b, int64_t scale, int32_t h);
// The column of bin or tone value v: v (RGB) or 255 - v (CMY).
int HistogramColumn(int v, bool rgbDisplay);

// The marker values of pane k's slots 0 and 1: the range's low and high
// value in RGB display, high and low in CMY display.
void HistogramRangeSlots(int low, int high, bool rgbDisplay, int slots[2]);
// The column of a slot value (slot 1 one further left with highSlotLeft), 0..255.
int HistogramMarkerColumn(int slotValue, bool rgbDisplay, bool shiftLeft);
// The label of a range marker at column q: q (RGB) or q as CMY percent.
int32_t HistogramRangeLabel(int q, bool rgbDisplay);

enum HistogramLabelAlign { kLabelLeft, kLabelRight, kLabelCentre };
struct HistogramLabelBox {
  WinRect box;   // 30 x 10, its top 10 rows below the band's top
  HistogramLabelAlign align;
};
// Where slot's label stands beside its line at column q: slot 0 left of it
// unless q <= 32, slot 1 right unless q >= 224 (exchanged when mirrored),
// the midtone centred.
HistogramLabelBox HistogramLabelPlace(int slot, int q, bool mirrored, int32_t bandTop);
// The rows of a marker's lines, 4 inside the band at each end, and its hot
// rectangle: columns q - 2 to q + 4.
WinRect HistogramMarkerRect(int q, const HistogramPane& pane);

// The first row of the pipette lines of R, G and B (they reach row h), so
// that lines in one column stay visible in sections.
void PipetteLineStarts(const uint8_t rgb[3], int32_t h, int32_t starts[3]);

// The pane and marker under a point of the histogram image: marker 2 the
// midtone, 0 the lower range value (shadow), 1 the upper (highlight); the
// last pane hit wins. False (outputs untouched) without a hit.
bool HitTestMarkerLayout(const HistogramMarkerLayout& layout, WinPoint point, bool rgbDisplay, uint16_t* pane,
                         uint16_t* marker);

// The midtone marker's scale position for shift m (-20..20): 20 puts it 10
// below inputHigh, -20 10 above inputLow; 256 - position in CMY display.
int32_t MidtoneMarkerPosition(int m, const ToneBlock& block, bool rgbDisplay);
double MidtoneFromMarkerPosition(int pos, const ToneBlock& block, bool rgbDisplay);

// The graph's window rectangle's left edge and width on the screen, which
// the tone values are spread over (its 1-pixel frame excluded).
struct HistogramGraphSpan {
  int32_t left;
  int32_t width;
};
int32_t ToneValueToGraphX(int v, const HistogramGraphSpan& span);
int32_t GraphDxToToneValue(int dx, const HistogramGraphSpan& span);
int32_t ScreenXToToneValue(int x, const HistogramGraphSpan& span);

// Strip markers: 13 x 7 bitmaps whose tip is column 6.
constexpr int kStripMarkerWidth = 13;
constexpr int kStripMarkerHeight = 7;
constexpr int kStripMarkerTip = 6;
constexpr int kStripMarkerHotHalf = 4;
// The tip column, in the strip's own coordinates, of scale position p
// (already 256 - value in CMY display): x(p) + d - 1 with d = graph left -
// strip left + 1.
int32_t StripMarkerTip(int p, const HistogramGraphSpan& graph, int32_t stripLeft);
// The scale position of a tone value on a strip: v (RGB) or 256 - v (CMY).
int StripScalePosition(int v, bool rgbDisplay);
// A strip marker's hot square on the screen: 4 pixels each side of (x, y).
WinRect StripMarkerHotSquare(int32_t x, int32_t y);
