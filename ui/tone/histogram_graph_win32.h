// The histogram graph of the tone tools: 256-bin histograms of the preview
// inside the current frame in one of three display modes (gHistogramDisplayMode),
// with the frame's input range, midtone and the fixed point's colour marked.
// Drawn at 256 columns into an off-screen image and stretched once into the
// control. It draws the Histogram dialog's graph 1126 or, through an options
// record, a graph control of any other window (the negative tool's).
#pragma once

#include <windows.h>

#include <cstdint>

#include "records/tone_block.h"
#include "tone/histogram_graph_layout.h"

constexpr int kHistogramGraph = 1126;

// How a caller other than the Histogram dialog wants its graph drawn; a field
// left zero has the meaning given.
struct HistogramPaintOptions {
  HWND window;               // window holding the graph control; null = the Histogram dialog
  uint16_t control;          // the graph's control id; 0 = 1126
  HDC dc;                    // where to draw; null = the control's own
  PreviewHistogram* histogram;   // the histograms to draw when useHistogram is set (not freed)
  uint8_t useHistogram;      // draw histogram instead of measuring the preview; null draws no bars
  uint8_t singlePaneMarkers; // stacked display: shading and markers also for a single pane
  uint8_t showRangeMarkers;  // the range markers (slots 0 and 1)
  uint8_t mirrored;          // shading and range labels on the other sides
  uint8_t shade;             // shade outside the range (with showRangeMarkers)
  uint8_t showMidtone;       // the midtone marker (slot 2)
  uint8_t useRangeValues;    // range from rangeLow/rangeHigh, not the frame (with showRangeMarkers)
  uint8_t highSlotLeft;      // slot 1 one column further left
  int32_t rangeLow[4];       // per channel 0..3, 0..255
  int32_t rangeHigh[4];
};

// The current fixed point's colour as the tool sampled it when it opened,
// drawn as pipette lines while the fixed-point readouts are shown.
struct HistogramPipetteColour {
  bool set;
  uint8_t rgb[3];
};
extern HistogramPipetteColour gHistogramPipetteColour;

// Paints the graph. block is not read (the marker values come from the
// current frame). corrected measures the corrected preview instead of the
// uncorrected one. Without options: the Histogram dialog's graph with the
// range markers, the midtone and slot 1 one column left. In the stacked
// display the marker layout is rewritten. Nothing without a target window,
// its control or the two images; without histograms no bars.
void PaintHistogramGraph(ToneBlock block, bool corrected, HistogramPaintOptions* options);

// The marker of the last stacked paint under a screen point over the
// window's control: pane index and marker (0 shadow, 1 highlight, 2 midtone).
bool HitTestHistogramMarkers(HWND window, uint16_t control, POINT screenPoint, uint16_t* pane, uint16_t* marker);
