/*
 * Paints the histogram graph and finds the marker under a screen point. PaintHistogramGraph draws
 * into an image 256 columns wide, stretches it into the control's framed interior and copies the
 * result to the target in one step. The display mode decides whether the selected channels share
 * one pane, are stacked in panes of their own or lie over one another, and each pane goes through
 * DrawPane. Stacked panes also leave their marker rectangles in gHistogramMarkerLayout, which
 * HitTestHistogramMarkers reads, so hits follow the last stacked paint.
 */
#include "ui/tone/histogram_graph_win32.h"

#include <algorithm>
#include <cstdio>

#include "foundation/system.h"
#include "state/data_source_state.h"
#include "tone/channel_colours.h"
#include "tone/preview_histogram.h"
#include "tone/tone_engine_state.h"
#include "ui/shell/fixed_pipette_points.h"
#include "ui/shell/win32/bitmap_stretch_win32.h"
#include "ui/tone/histogram_scales_win32.h"

// Nothing is drawn from this until its set flag is true; SampleCurrentFixedPoint fills it in.
HistogramPipetteColour gHistogramPipetteColour = {};

namespace {

// The frame page's field whose font the marker labels use.
constexpr int kFramePageLabelFontSource = 1234;
// The same bound of 20 either way that the midtone field applies to typed values.
constexpr int kMidtoneLimit = 20;

// What the marker part of a paint shows, from the options or their defaults.
struct MarkerFlags {
  // The two range markers, slots 0 and 1 of a pane; the midtone in slot 2 has its own flag.
  bool rangeMarkers;
  bool midtone;
  bool highSlotLeft;
  // Turns round which side of each range marker is shaded, and is passed on when the labels are
  // placed.
  bool mirrored;
  bool shade;
  // Takes the range from the caller's options instead of the frame's tone blocks.
  bool rangeValues;
  // Allows markers in a stacked paint that has only one pane.
  bool singlePaneMarkers;
};

MarkerFlags FlagsOf(const HistogramPaintOptions* o) {
  // Without options, the markers, the midtone and the shading are on and the values come from the
  // frame.
  if (!o) return MarkerFlags{true, true, true, false, true, false, false};
  // Shading and range values from the options count only together with the range markers, so a
  // caller that hides the markers gets neither.
  const bool range = o->showRangeMarkers != 0;
  return MarkerFlags{range, o->showMidtone != 0, o->highSlotLeft != 0, o->mirrored != 0, range && o->shade,
                     range && o->useRangeValues, o->singlePaneMarkers != 0};
}

// One paint: the target, the histogram image being drawn and the block.
struct GraphPaint {
  HDC image;         // the histogram image selected
  HFONT labelFont;
  int32_t h;
  bool rgb;
  bool stacked;
  MarkerFlags flags;
  const HistogramPaintOptions* options;
  const PreviewHistogram* block;
  int64_t commonScale;   // the scale of every pane of a multi-pane paint
};

// One pane of a paint: the channels it shows, its place and its scale.
struct PaneJob {
  uint8_t mask;
  int p;          // 1 for the first
  int n;          // panes the height is shared by
  bool multi;     // part of a stacked or overlaid paint
  bool overlap;   // an overlaid combination of two or three channels
  int channel;    // the channel whose markers a stacked pane shows
};

// LineTo leaves out the end point: from 100 to 40 it colours rows 100 down to 41. The old pen is
// selected back before the new one is deleted, since a pen still selected in a DC must not be
// deleted.
void VerticalLine(HDC dc, int x, int from, int to, COLORREF colour) {
  HPEN pen = CreatePen(PS_SOLID, 1, colour);
  HGDIOBJ old = SelectObject(dc, pen);
  MoveToEx(dc, x, from, nullptr);
  LineTo(dc, x, to);
  SelectObject(dc, old);
  DeleteObject(pen);
}

// The right and bottom edges are exclusive, as in FillRect. An empty or reversed span draws
// nothing, which lets callers pass ranges that have shrunk to nothing.
void FillColumns(HDC dc, int left, int right, int top, int bottom, COLORREF colour) {
  if (left >= right || top >= bottom) return;
  const RECT r{left, top, right, bottom};
  HBRUSH brush = CreateSolidBrush(colour);
  FillRect(dc, &r, brush);
  DeleteObject(brush);
}

COLORREF BarColour(const PaneJob& job, bool rgb) {
  if (job.overlap)
    return HistogramMaskChannels(job.mask) == 2 ? kHistogramTwoChannelOverlap : kHistogramThreeChannelOverlap;
  uint32_t colour = 0;
  // The job's mask is not passed here; DrawPane has already put it into gToneChannelMask.
  CurrentChannelColour(&colour, rgb);
  return colour;
}

void DrawBars(const GraphPaint& paint, const PaneJob& job, const HistogramPane& pane) {
  uint32_t bins[kHistogramBins];
  HistogramBinValues(*paint.block, job.mask, job.overlap, bins);
  // Panes of one stacked or overlaid paint share a scale, so their bar heights can be compared. A
  // single histogram is scaled by its own bins.
  const int64_t scale = job.multi ? paint.commonScale : HistogramBarScale(bins);
  const COLORREF colour = BarColour(job, paint.rgb);
  const int32_t h = paint.h;
  for (int i = 0; i < kHistogramBins; ++i) {
    const int32_t y = HistogramBarTop(bins[i], scale, h);
    // A bar whose top lies at the image's bottom has no height, so nothing is drawn for it.
    if (y >= h) continue;
    const int x = HistogramColumn(i, paint.rgb);
    // The bar is worked out for the full height, then divided by the number of panes and raised to
    // the pane's base. With h 200, y 80, four panes and base 50, the 120 rows become 30, and the
    // line runs from 150 to 120.
    if (job.multi)
      VerticalLine(paint.image, x, h - pane.base, h - pane.base - (h - y) / job.n, colour);
    else
      VerticalLine(paint.image, x, h, y, colour);
  }
}

// The marker values of a stacked pane: the range slots and the midtone's
// position, with the midtone's label value. False without a frame.
bool PaneMarkerValues(const GraphPaint& paint, int k, int slots[3], int32_t* midtoneLabel) {
  const FrameRecord* frame = ToneCurrentFrame();
  if (!frame) return false;
  const ToneBlock& tone = frame->tone[k];
  // This flag can be true only when options were given, so the pointer needs no further test here.
  if (paint.flags.rangeValues)
    HistogramRangeSlots(paint.options->rangeLow[k], paint.options->rangeHigh[k], paint.rgb, slots);
  else
    HistogramRangeSlots(tone.inputLow, tone.inputHigh, paint.rgb, slots);
  // Only the marker's position is limited. A stored shift of 25 is drawn at the place for 20, yet
  // its label still reads 25.
  const int shift = std::min(std::max<int>(tone.midtoneShift, -kMidtoneLimit), kMidtoneLimit);
  slots[2] = MidtoneMarkerPosition(shift, tone, true);
  *midtoneLabel = tone.midtoneShift;
  return true;
}

void ShadeOutsideRange(const GraphPaint& paint, const HistogramPane& pane, const int slots[3]) {
  // Both columns are kept within the image, so a slot beyond the edge shades up to the edge and no
  // further.
  const int s = std::min(std::max(HistogramColumn(slots[0], paint.rgb), 0), 255);
  const int t = std::min(std::max(HistogramColumn(slots[1], paint.rgb), 0), 255);
  // The shading starts one row below the pane's top and, because the lower edge is exclusive,
  // still includes the row pane.bottom.
  const int top = pane.top + 1, bottom = pane.bottom + 1;
  // Normally the columns left of the first slot and from the second slot on are shaded: with 30
  // and 220, that is 0 to 29 and 220 to 255. When mirrored, the first slot is the right-hand
  // bound, so the sides are exchanged.
  if (paint.flags.mirrored) {
    FillColumns(paint.image, s, kHistogramBins, top, bottom, kHistogramShading);
    FillColumns(paint.image, 0, t, top, bottom, kHistogramShading);
  } else {
    FillColumns(paint.image, 0, s, top, bottom, kHistogramShading);
    FillColumns(paint.image, t, kHistogramBins, top, bottom, kHistogramShading);
  }
}

void DrawLabel(const GraphPaint& paint, int slot, int q, int32_t value, const HistogramPane& pane) {
  const HistogramLabelBox place = HistogramLabelPlace(slot, q, paint.flags.mirrored, pane.top);
  // Sixteen characters hold any 32-bit value; the longest, -2147483648, needs eleven and the
  // terminator.
  char text[16];
  std::snprintf(text, sizeof text, "%ld", static_cast<long>(value));
  RECT box{place.box.left, place.box.top, place.box.right, place.box.bottom};
  const UINT align = place.align == kLabelLeft ? DT_LEFT : place.align == kLabelRight ? DT_RIGHT : DT_CENTER;
  HGDIOBJ oldFont = paint.labelFont ? SelectObject(paint.image, paint.labelFont) : nullptr;
  SetTextColor(paint.image, kHistogramLabel);
  SetBkMode(paint.image, TRANSPARENT);
  DrawTextA(paint.image, text, -1, &box, align | DT_BOTTOM | DT_SINGLELINE | DT_NOCLIP);
  // The caller goes on using this DC, so its earlier font is put back after each label.
  if (oldFont) SelectObject(paint.image, oldFont);
}

void DrawMarkers(const GraphPaint& paint, const PaneJob& job, const HistogramPane& pane, const int slots[3],
                 int32_t midtoneLabel) {
  HistogramMarkerLayout& layout = gHistogramMarkerLayout;
  const int index = layout.paneCount;
  // Panes beyond the layout's capacity are still drawn and counted, but not recorded, which keeps
  // the writes inside the arrays.
  const bool recorded = index < kHistogramMaxPanes;
  if (recorded)
    for (WinRect& r : layout.marker[index]) r = WinRect{};
  for (int j = 0; j < kHistogramSlots; ++j) {
    if (j < 2 ? !paint.flags.rangeMarkers : !paint.flags.midtone) continue;
    const int q = HistogramMarkerColumn(slots[j], paint.rgb, j == 1 && paint.flags.highSlotLeft);
    const int from = pane.bottom - 4, to = pane.top + 4;
    VerticalLine(paint.image, q, from, to, kHistogramMarkerShadow);
    VerticalLine(paint.image, q + 1, from, to, kHistogramMarkerShadow);
    // The line goes over the left of the two shadow columns, leaving the shadow visible along its
    // right side.
    VerticalLine(paint.image, q, from, to, kHistogramMarkerLine);
    // The label of a range marker is worked out from the column it is drawn at, while the
    // midtone's label is the value passed in.
    DrawLabel(paint, j, q, j == 2 ? midtoneLabel : HistogramRangeLabel(q, paint.rgb), pane);
    if (recorded) layout.marker[index][j] = HistogramMarkerRect(q, pane);
  }
  // A separator is drawn at the top of each pane but the last.
  if (job.p < job.n) FillColumns(paint.image, 0, kHistogramBins, pane.top + 1, pane.top + 2, kHistogramSeparator);
  if (recorded) layout.paneMask[index] = job.mask;
  ++layout.paneCount;
}

// The fixed point's colour as lines in its channels' colours; with Alt held
// the colour through the frame's corrections.
void DrawPipetteLines(const GraphPaint& paint) {
  if (!gDataSourceState.fixedPointsShown || !gHistogramPipetteColour.set) return;
  uint8_t rgb[3] = {gHistogramPipetteColour.rgb[0], gHistogramPipetteColour.rgb[1], gHistogramPipetteColour.rgb[2]};
  // The corrected colour goes into the local copy; the sampled one stays as it was, so releasing
  // Alt shows it again on the next paint.
  if (IsKeyDown(VK_MENU)) CorrectColourForCurrentFrame(gHistogramPipetteColour.rgb, rgb);
  int32_t starts[3];
  PipetteLineStarts(rgb, paint.h, starts);
  for (int c = 0; c < 3; ++c) {
    uint32_t colour = 0;
    // Index 0 of the colour belongs to channel 1 and so on, hence the added 1.
    ChannelColour(&colour, c + 1, paint.rgb);
    const int x = HistogramColumn(rgb[c], paint.rgb);
    FillColumns(paint.image, x, x + 2, starts[c], paint.h, colour);
  }
}

// Draws from back to front: shading, bars, markers and then the fixed point's lines, so the
// shading cannot cover the bars. It leaves the pane's mask in gToneChannelMask, which
// DrawHistogramImage sets back after the last pane.
void DrawPane(const GraphPaint& paint, const PaneJob& job) {
  gToneChannelMask = job.mask;
  const HistogramPane pane = HistogramPaneRows(paint.h, job.p, job.n, paint.stacked);
  int slots[3] = {};
  int32_t midtoneLabel = 0;
  // Markers need a stacked paint, with more than one pane unless the options allow a single one.
  // The values are fetched last, and without a frame the pane is drawn with no markers at all.
  const bool markers = paint.stacked && (job.n > 1 || paint.flags.singlePaneMarkers) &&
                       PaneMarkerValues(paint, job.channel, slots, &midtoneLabel);
  if (markers && paint.flags.shade) ShadeOutsideRange(paint, pane, slots);
  if (paint.block) DrawBars(paint, job, pane);
  if (markers) DrawMarkers(paint, job, pane, slots, midtoneLabel);
  DrawPipetteLines(paint);
}

// The marker layout is emptied before the panes refill it in drawing order. A selection of 14 has
// bits 1, 2 and 3 set, so channels 1 to 3 become panes 1 to 3 of three, each with a third of the
// height.
void DrawStacked(const GraphPaint& paint, uint8_t selection) {
  gHistogramMarkerLayout.paneCount = 0;
  const int n = HistogramMaskChannels(selection);
  int p = 0;
  for (int k = 0; k < 4; ++k)
    if (selection & (1u << k)) DrawPane(paint, PaneJob{static_cast<uint8_t>(1u << k), ++p, n, true, false, k});
}

// The single histograms first, then their overlaps over them.
void DrawOverlaid(const GraphPaint& paint, uint8_t selection) {
  constexpr uint8_t kCombinations[] = {1, 2, 4, 8, 6, 10, 12, 14};
  for (uint8_t combination : kCombinations) {
    // A combination is drawn only if all its channels are selected. Selection 6 gives masks 2, 4
    // and then 6, the last in the overlap colour over the first two.
    if ((combination & selection) != combination) continue;
    DrawPane(paint, PaneJob{combination, 1, 1, true, HistogramMaskChannels(combination) > 1, 0});
  }
}

// Falls back to the target window's own font when the frame page or its field does not exist. The
// result can still be null, and DrawLabel then keeps the font that the DC has.
HFONT LabelFont(HWND window) {
  HWND page = static_cast<HWND>(gPaletteFramePage);
  HWND source = page ? GetDlgItem(page, kFramePageLabelFontSource) : nullptr;
  HFONT font = source ? reinterpret_cast<HFONT>(SendMessageA(source, WM_GETFONT, 0, 0)) : nullptr;
  return font ? font : reinterpret_cast<HFONT>(SendMessageA(window, WM_GETFONT, 0, 0));
}

// The histograms handed in, or the preview measured now (owned = freed after).
const PreviewHistogram* HistogramsToDraw(const HistogramPaintOptions* options, bool corrected, bool* owned) {
  *owned = false;
  // The caller's histogram stays the caller's and may be null; the image then gets its background
  // and any markers, but no bars.
  if (options && options->useHistogram) return options->histogram;
  if (!ComputePreviewHistogram(false, corrected, false, 0)) return nullptr;
  *owned = true;
  return gPreviewHistogram;
}

void DrawHistogramImage(GraphPaint& paint, uint8_t selection) {
  const RECT all{0, 0, kHistogramBins, paint.h};
  HBRUSH background = CreateSolidBrush(kHistogramBackground);
  FillRect(paint.image, &all, background);
  DeleteObject(background);
  if (paint.block) paint.commonScale = CommonHistogramScale(*paint.block, selection);
  switch (gHistogramDisplayMode) {
    case kHistogramStacked: DrawStacked(paint, selection); break;
    case kHistogramOverlaid: DrawOverlaid(paint, selection); break;
    default: DrawPane(paint, PaneJob{selection, 1, 1, false, false, 0}); break;
  }
  // The panes have overwritten the global mask one after another, so the selection is put back for
  // everything that reads it later.
  gToneChannelMask = selection;
}

}  // namespace

void PaintHistogramGraph(ToneBlock, bool corrected, HistogramPaintOptions* options) {
  HWND window = options && options->window ? options->window : HistogramDialogWindow();
  const int controlId = options && options->control ? options->control : kHistogramGraph;
  HWND control = window ? GetDlgItem(window, controlId) : nullptr;
  if (!control) return;
  RECT client;
  GetClientRect(control, &client);
  // One pixel on each side is left for the frame. A control too small to have an interior is
  // skipped, which also avoids images without any size.
  const int32_t h = client.bottom - 2;
  if (h <= 0 || client.right <= 2) return;

  // The Histogram dialog keeps its images; any other target gets them for this paint.
  const bool foreign = window != HistogramDialogWindow();
  HDC target = options && options->dc ? options->dc : GetDC(control);
  const bool fetched = !(options && options->dc);
  // The images are made compatible with the target and not with the memory DC, since a new memory
  // DC holds a monochrome bitmap.
  HBITMAP histogramImage = foreign ? CreateCompatibleBitmap(target, kHistogramBins, h) : HistogramDialogImages().histogram;
  HBITMAP graphImage = foreign ? CreateCompatibleBitmap(target, client.right, client.bottom) : HistogramDialogImages().graph;
  HDC memory = CreateCompatibleDC(target);
  if (histogramImage && graphImage && memory) {
    bool owned = false;
    GraphPaint paint = {};
    paint.labelFont = LabelFont(window);
    paint.h = h;
    paint.rgb = gRgbDisplay != 0;
    paint.stacked = gHistogramDisplayMode == kHistogramStacked;
    paint.flags = FlagsOf(options);
    paint.options = options;
    paint.block = HistogramsToDraw(options, corrected, &owned);

    HGDIOBJ old = SelectObject(memory, histogramImage);
    paint.image = memory;
    DrawHistogramImage(paint, gToneChannelMask);
    // A histogram measured for this paint is released as soon as it is drawn; one handed in by the
    // caller is left alone.
    if (owned) FreePreviewHistogram();

    SelectObject(memory, graphImage);
    FrameRect(memory, &client, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    // Both images have to be out of the memory DC before the stretch, because a bitmap can be
    // selected into only one DC at a time.
    SelectObject(memory, old);
    StretchBitmapHalftone(control, histogramImage, RECT{0, 0, kHistogramBins, h}, graphImage,
                          RECT{1, 1, client.right - 1, client.bottom - 1});
    old = SelectObject(memory, graphImage);
    // The finished picture reaches the target in a single copy, so the stages of drawing never
    // flicker on the screen.
    BitBlt(target, 0, 0, client.right, client.bottom, memory, 0, 0, SRCCOPY);
    SelectObject(memory, old);
  }
  if (memory) DeleteDC(memory);
  // Only images made for this paint are deleted, and only after the DC is gone; the dialog's own
  // are used again for the next one. In the same way a DC passed in by the caller is not released.
  if (foreign) {
    if (histogramImage) DeleteObject(histogramImage);
    if (graphImage) DeleteObject(graphImage);
  }
  if (fetched) ReleaseDC(control, target);
}

bool HitTestHistogramMarkers(HWND window, uint16_t control, POINT screenPoint, uint16_t* pane, uint16_t* marker) {
  HWND graph = window ? GetDlgItem(window, control) : nullptr;
  if (!graph) return false;
  POINT point = screenPoint;
  MapWindowPoints(HWND_DESKTOP, graph, &point, 1);
  RECT client;
  GetClientRect(graph, &client);
  // Besides having nothing to hit, a control this small would make the division below divide by
  // zero.
  if (client.right <= 2 || client.bottom <= 2) return false;
  // The layout holds columns of the 256-column image stretched inside the
  // control's 1-pixel frame; its rows are the interior's.
  const double x = static_cast<double>(point.x - 1) * kHistogramBins / (client.right - 2);
  // The conversion cuts towards zero, which would turn -0.5 into column 0, so negative values are
  // first lowered by 1 to stay outside the image. In a control 514 wide, point 101 gives 100 * 256
  // / 512 = column 50.
  const WinPoint inImage{static_cast<int32_t>(x < 0 ? x - 1 : x), point.y - 1};
  return HitTestMarkerLayout(gHistogramMarkerLayout, inImage, gRgbDisplay != 0, pane, marker);
}
