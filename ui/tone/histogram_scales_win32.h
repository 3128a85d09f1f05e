// The Histogram dialog's off-screen images and the scales beside its graph:
// the grey ramp 1123 and the marker strips 1168 (input range and midtone),
// 1169 (output range) and 1170 (end values), and the conversions between
// tone values and the graph's columns.
#pragma once

#include <windows.h>

#include <cstdint>

#include "records/tone_block.h"
#include "tone/histogram_graph_layout.h"

constexpr int kHistogramGreyRamp = 1123;
constexpr int kInputRangeStrip = 1168;
constexpr int kOutputRangeStrip = 1169;
constexpr int kEndRangeStrip = 1170;

constexpr UINT kGreyRampRgb = 233;   // black to white, 256 x 16
constexpr UINT kGreyRampCmy = 234;   // white to black
enum : UINT {
  kMarkerUpDark = 7009,
  kMarkerDownDark = 7010,
  kMarkerDownGrey = 7011,
  kMarkerUpLight = 7012,
  kMarkerUpGrey = 7013,
};

struct HistogramImages {
  HBITMAP histogram;   // 256 columns by the graph's client height less 2
  HBITMAP graph;       // the graph's client size
  HBITMAP strip;       // strip 1168's client size
};

// The dialog's three images, made when it opens; the dialog counts as the
// Histogram dialog from then until DeleteHistogramBitmaps.
void CreateHistogramBitmaps(HWND dialog);
void DeleteHistogramBitmaps();
// The Histogram dialog while its images exist, else null.
HWND HistogramDialogWindow();
const HistogramImages& HistogramDialogImages();

// The grey ramp of the display (RGB black to white, CMY white to black) in a
// 1-pixel black frame.
void PaintGreyRamp(HWND dialog);
// The strips' markers for the block's values (the working copy). Nothing
// while the dialog, the strip image or a marker bitmap is missing.
void PaintInputRangeStrip(ToneBlock block);
void PaintOutputRangeStrip(ToneBlock block);
void PaintEndRangeStrip(ToneBlock block);

// The Histogram dialog's graph 1126 on the screen; zero without the dialog.
HistogramGraphSpan HistogramDialogGraphSpan();
// The conversions over that graph.
int32_t ToneValueToGraphX(int v);
int32_t GraphDxToToneValue(int dx);
int32_t ScreenXToToneValue(int x);
