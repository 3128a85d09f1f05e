// Where the tone-curve graph of the tool dialogs puts its lines: the plot
// inside the control, the grid, one curve vertex per table entry (3 px), the
// gradation point squares, the order of the channel curves and the fixed
// measuring point's mark. Pure geometry; the dialogs draw it.
#pragma once

#include <cstdint>

#include "foundation/geometry.h"

constexpr uint32_t kGraphBackground = 0xF9F9F9;
constexpr uint32_t kGraphGrid = 0xD2D2D2;
constexpr int kGraphInset = 3;
constexpr int kGraphGridLines = 9;
constexpr int kGraphPointHalf = 3;

struct GraphGeometry {
  WinRect plot;   // the client rectangle shrunk by 3 px; right and bottom exclusive
  int32_t width;
  int32_t height;
  int32_t entries;   // n = trunc(width / 3): one curve table entry per 3 px
  int32_t sy;        // trunc(256000 / height)
};

// False when the plot would be empty.
bool MakeGraphGeometry(const WinRect& client, GraphGeometry* g);

// Grid line i (0..8): x = right - 1 - trunc(i W / 8), y = bottom - 1 - trunc(i H / 8).
int32_t GridLineX(const GraphGeometry& g, int i);
int32_t GridLineY(const GraphGeometry& g, int i);

// Vertex i of a curve table value (entry 0 at the right end).
WinPoint CurveVertex(const GraphGeometry& g, int32_t i, int32_t value);

// RGB display: t'[i] = 255 - t[n - 1 - i], in place.
void ToRgbDisplayTable(uint8_t* table, int32_t n);

// The centre of gradation point p's square for its evaluated input x' and output y' (0..256).
WinPoint GradationPointCentre(const GraphGeometry& g, int p, int32_t xEvaluated, int32_t yEvaluated, bool rgbDisplay);

// The channels in drawing order: for an RGB frame 3, 2, 1 when the mask is 1
// or 14, else the unselected channels first and the selected last; for other
// frames channel 0 alone. Returns the count.
int CurveDrawOrder(uint8_t mask, bool rgbFrame, int order[3]);
// The black master curve over the three colour curves: an RGB frame with all three selected.
bool DrawsMasterOverlay(uint8_t mask, bool rgbFrame);

// The table entry at index i, the index held inside the table (a plot width
// of 3n + 1 or 3n + 2 reaches one entry past the end).
uint8_t TableEntry(const uint8_t* table, int32_t n, int32_t i);

// The densitometer's colour through the curve tables (before the RGB
// display reversal): component c through table c (tables 1-3) of an RGB frame
// at trunc(component W / 768); otherwise all three through table 0 at trunc(r W / 768).
void CurveResultColour(const uint8_t* const tables[4], const GraphGeometry& g, bool rgbFrame, const uint8_t measured[3],
                       uint8_t result[3]);

// The centre of the fixed measuring point's mark for one component on a
// table as displayed.
WinPoint FixedMarkCentre(const GraphGeometry& g, const uint8_t* table, uint8_t component, bool rgbDisplay);
