/*
 * Turns histogram counts and tone values into rows, columns and rectangles, and turns points and
 * pixel distances back into markers and tone values. For bars, the counts of the masked channels
 * are combined per bin, a scale is taken from them, and the scale gives the top row. For markers,
 * a range value goes to a slot, then a column, then a rectangle, and HitTestMarkerLayout searches
 * such rectangles in a layout. CMY display mirrors the horizontal axis. Apart from the display
 * mode and the marker layout, nothing is kept between calls.
 */
#include "tone/histogram_graph_layout.h"

#include <algorithm>

#include "foundation/round.h"

uint16_t gHistogramDisplayMode = kHistogramTogether;
HistogramMarkerLayout gHistogramMarkerLayout = {};

void SaveHistogramMarkerLayout(HistogramMarkerLayout* out) {
  if (out) *out = gHistogramMarkerLayout;
}

void RestoreHistogramMarkerLayout(const HistogramMarkerLayout* in) {
  if (in) gHistogramMarkerLayout = *in;
}

const uint32_t* HistogramOfChannel(const PreviewHistogram& block, int k) {
  switch (k) {
    case 1: return block.red;
    case 2: return block.green;
    case 3: return block.blue;
    // Any k other than 1 to 3 gives the grey histogram.
    default: return block.grey;
  }
}

int HistogramMaskChannels(uint8_t mask) {
  int n = 0;
  for (int k = 0; k < 4; ++k) n += (mask >> k) & 1;
  return n;
}

int64_t HistogramBarScale(const uint32_t bins[kHistogramBins]) {
  int64_t peak = 0, sum = 0;
  for (int i = 0; i < kHistogramBins; ++i) {
    peak = std::max<int64_t>(peak, bins[i]);
    sum += bins[i];
  }
  // Three times the mean keeps one tall bin from flattening the rest. With 25600 counts and a peak
  // of 5000 the mean is 100 and the scale 300; the taller bars are cut off in HistogramBarTop.
  const int64_t scale = std::min(3 * (sum / kHistogramBins), peak);
  return peak > 0 ? std::max<int64_t>(scale, 1) : 0;
}

int64_t CommonHistogramScale(const PreviewHistogram& block, uint8_t mask) {
  uint32_t largest[kHistogramBins] = {};
  for (int k = 0; k < 4; ++k) {
    if (!(mask & (1u << k))) continue;
    const uint32_t* bins = HistogramOfChannel(block, k);
    for (int i = 0; i < kHistogramBins; ++i) largest[i] = std::max(largest[i], bins[i]);
  }
  // An empty mask leaves all bins 0 and so gives scale 0.
  return HistogramBarScale(largest);
}

void HistogramBinValues(const PreviewHistogram& block, uint8_t mask, bool overlap, uint32_t out[kHistogramBins]) {
  constexpr uint32_t kCountCap = 0xFFFFFF;
  const int c = HistogramMaskChannels(mask);
  for (int i = 0; i < kHistogramBins; ++i) {
    uint64_t sum = 0;
    uint32_t smallest = kCountCap;
    for (int k = 0; k < 4; ++k) {
      if (!(mask & (1u << k))) continue;
      const uint32_t count = HistogramOfChannel(block, k)[i];
      sum += count;
      smallest = std::min(smallest, std::min(count, kCountCap));
    }
    // Guards the division by c. Counts of 10 and 30 give 10 as overlap and 20 as mean.
    if (c == 0)
      out[i] = 0;
    else
      out[i] = overlap ? smallest : static_cast<uint32_t>(sum / c);
  }
}

HistogramPane HistogramPaneRows(int32_t h, int p, int n, bool stacked) {
  HistogramPane pane;
  if (stacked && n > 1) {
    // Multiplying before dividing makes neighbouring bands meet without gaps: h = 100 and n = 3
    // give rows 66-100, 33-66 and 0-33 for p = 1, 2 and 3.
    pane.top = (n - p) * h / n;
    pane.bottom = (n - p + 1) * h / n;
    pane.band = pane.bottom - pane.top;
    pane.base = h - pane.bottom;
  } else {
    pane.base = n > 0 ? (p - 1) * h / n : 0;
    // The checks on n avoid dividing by zero; without panes the band is the whole height.
    pane.band = n > 0 ? h / n : h;
    pane.bottom = h - pane.base;
    pane.top = pane.bottom - pane.band;
  }
  return pane;
}

int32_t HistogramBarTop(uint32_t b, int64_t scale, int32_t h) {
  if (scale <= 0) return h;
  // A bin equal to the scale reaches row 1 and an empty one stays at h. With h = 101 and scale
  // 300, 150 gives row 51, and 900 gives -199, which is held at 0.
  const double y = h - static_cast<double>(b) * (h - 1) / static_cast<double>(scale);
  return std::max(0, static_cast<int32_t>(y));
}

int HistogramColumn(int v, bool rgbDisplay) { return rgbDisplay ? v : 255 - v; }

void HistogramRangeSlots(int low, int high, bool rgbDisplay, int slots[2]) {
  // Slot 0 is the left marker in both displays: in CMY a range of 20 to 200 puts 200 at column 55
  // and 20 at column 235.
  slots[0] = rgbDisplay ? low : high;
  slots[1] = rgbDisplay ? high : low;
}

int HistogramMarkerColumn(int slotValue, bool rgbDisplay, bool shiftLeft) {
  const int q = HistogramColumn(slotValue, rgbDisplay) - (shiftLeft ? 1 : 0);
  // Tone values reach 256 but columns end at 255, so 256 would fall on column 256 in RGB and -1 in
  // CMY.
  return std::min(std::max(q, 0), 255);
}

int32_t HistogramRangeLabel(int q, bool rgbDisplay) {
  // The factor is 100/255, not 100/256, because q is a column from 0 to 255.
  return rgbDisplay ? q : TruncRound(q * 0.3921568627450981);
}

HistogramLabelBox HistogramLabelPlace(int slot, int q, bool mirrored, int32_t bandTop) {
  constexpr int kWidth = 30, kHeight = 10, kDrop = 10, kGap = 2, kNearLeft = 32, kNearRight = 224;
  const int32_t top = bandTop + kDrop;
  if (slot == 2) return HistogramLabelBox{WinRect{q - kWidth / 2, top, q + kWidth / 2, top + kHeight}, kLabelCentre};
  // Slot 0 stands on the left of its line and slot 1 on the right, unless
  // the label would leave the graph; mirrored they change sides.
  const bool leftSlot = (slot == 0) != mirrored;
  // The limits come from width plus gap, 32: a right label at q = 223 ends at 255, and at 224 it
  // would end at 256.
  const bool left = leftSlot ? q > kNearLeft : q >= kNearRight;
  if (left) return HistogramLabelBox{WinRect{q - kGap - kWidth, top, q - kGap, top + kHeight}, kLabelRight};
  return HistogramLabelBox{WinRect{q + kGap, top, q + kGap + kWidth, top + kHeight}, kLabelLeft};
}

WinRect HistogramMarkerRect(int q, const HistogramPane& pane) {
  constexpr int kInset = 4;
  return WinRect{q - 2, pane.top + kInset, q + 4, pane.bottom - kInset};
}

void PipetteLineStarts(const uint8_t rgb[3], int32_t h, int32_t starts[3]) {
  const bool allEqual = rgb[0] == rgb[1] && rgb[1] == rgb[2];
  starts[0] = 0;
  // Equal values share a column, so the later lines start lower and leave part of the earlier ones
  // visible if drawn in the order R, G, B. Three equal values with h = 90 start at 0, 30 and 60.
  starts[1] = allEqual ? h / 3 : rgb[1] == rgb[0] ? h / 2 : 0;
  starts[2] = allEqual ? 2 * h / 3 : (rgb[2] == rgb[0] || rgb[2] == rgb[1]) ? h / 2 : 0;
}

bool HitTestMarkerLayout(const HistogramMarkerLayout& layout, WinPoint point, bool rgbDisplay, uint16_t* pane,
                         uint16_t* marker) {
  bool hit = false;
  const int panes = std::min<int>(layout.paneCount, kHistogramMaxPanes);
  for (int p = 0; p < panes; ++p) {
    for (int j = 0; j < kHistogramSlots; ++j) {
      const WinRect& r = layout.marker[p][j];
      // Right and bottom edges are exclusive, so an all-zero rectangle is never hit.
      if (point.x < r.left || point.x >= r.right || point.y < r.top || point.y >= r.bottom) continue;
      hit = true;
      if (pane) *pane = static_cast<uint16_t>(p);
      // Slot 0 holds the lower value in RGB display, the upper one in CMY.
      if (marker) *marker = static_cast<uint16_t>(j == 2 ? 2 : rgbDisplay ? j : 1 - j);
      // Leaves the slot loop only: within a pane the first slot hit wins, so a range marker goes
      // before the midtone.
      break;
    }
  }
  return hit;
}

int32_t MidtoneMarkerPosition(int m, const ToneBlock& block, bool rgbDisplay) {
  const double a = block.inputHigh, b = block.inputLow, mid = (a + b) / 2;
  // For a range of 0 to 256, mid is 128 and the travel 118 to either side, so m = 10 gives 187, or
  // 69 in CMY.
  const int32_t pos = TruncRound((a - 10 - mid) * m * 0.05 + mid);
  return rgbDisplay ? pos : 256 - pos;
}

double MidtoneFromMarkerPosition(int pos, const ToneBlock& block, bool rgbDisplay) {
  const double a = block.inputHigh, b = block.inputLow, mid = (a + b) / 2;
  const double p = rgbDisplay ? pos : 256 - pos;
  if (a - 10 == mid) return 0;  // a range of 20 levels leaves the marker no travel
  // Neither rounded nor limited to -20..20: for a range of 0 to 256, position 256 gives about
  // 21.7.
  return (p - mid) * 20 / (a - 10 - mid);
}

int32_t ToneValueToGraphX(int v, const HistogramGraphSpan& span) {
  return TruncRound(static_cast<double>(span.width - 2) * v / 256);
}

int32_t GraphDxToToneValue(int dx, const HistogramGraphSpan& span) {
  if (span.width <= 2) return 0;  // a graph without an interior has no scale
  return TruncRound(static_cast<double>(dx) / (span.width - 2) * 256);
}

int32_t ScreenXToToneValue(int x, const HistogramGraphSpan& span) {
  if (span.width <= 2) return 0;
  // Takes off the left edge and one frame pixel: with left 100 and width 514, x = 357 gives 128.
  return TruncRound(static_cast<double>(x - span.left - 1) / (span.width - 2) * 256);
}

int32_t StripMarkerTip(int p, const HistogramGraphSpan& graph, int32_t stripLeft) {
  const int32_t d = graph.left - stripLeft + 1;
  return ToneValueToGraphX(p, graph) + d - 1;
}

// Mirrors about 256, not 255 as HistogramColumn does, because a scale position runs from 0 to 256.
int StripScalePosition(int v, bool rgbDisplay) { return rgbDisplay ? v : 256 - v; }

WinRect StripMarkerHotSquare(int32_t x, int32_t y) {
  // The added 1 makes up for the exclusive right and bottom edges, giving a 9 x 9 square centred
  // on the point.
  return WinRect{x - kStripMarkerHotHalf, y - kStripMarkerHotHalf, x + kStripMarkerHotHalf + 1,
                 y + kStripMarkerHotHalf + 1};
}
