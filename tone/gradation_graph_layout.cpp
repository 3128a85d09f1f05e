/*
 * Fits a gradation graph into a client rectangle and converts curve entries, points and marks to
 * pixels. MakeGraphGeometry must succeed first, since the other conversions divide by its sy.
 * Tables hold one entry per three pixels, running from the right edge with value 0 at the top; the
 * RGB display mirrors both axes.
 */
#include "tone/gradation_graph_layout.h"

#include <algorithm>

bool MakeGraphGeometry(const WinRect& client, GraphGeometry* g) {
  g->plot = WinRect{client.left + kGraphInset, client.top + kGraphInset, client.right - kGraphInset,
                    client.bottom - kGraphInset};
  g->width = g->plot.right - g->plot.left;
  g->height = g->plot.bottom - g->plot.top;
  if (g->width < 3 || g->height <= 0) return false;
  g->entries = g->width / 3;
  // Thousandths of a value per pixel: height 200 gives 1280, so value 128 lies 128000 / 1280 = 100
  // pixels down. A height above 256000 gives 0 and is refused.
  g->sy = 256000 / g->height;
  return g->sy > 0;
}

int32_t GridLineX(const GraphGeometry& g, int i) { return g.plot.right - 1 - i * g.width / 8; }

int32_t GridLineY(const GraphGeometry& g, int i) { return g.plot.bottom - 1 - i * g.height / 8; }

WinPoint CurveVertex(const GraphGeometry& g, int32_t i, int32_t value) {
  return WinPoint{g.plot.right - 3 * (i + 1), g.plot.top + value * 1000 / g.sy};
}

void ToRgbDisplayTable(uint8_t* table, int32_t n) {
  // Mirrors both axes in place: 0, 100, 255 becomes 0, 155, 255.
  std::reverse(table, table + n);
  for (int32_t i = 0; i < n; ++i) table[i] = static_cast<uint8_t>(255 - table[i]);
}

WinPoint GradationPointCentre(const GraphGeometry& g, int p, int32_t xEvaluated, int32_t yEvaluated, bool rgbDisplay) {
  const int32_t dx = (xEvaluated * g.width) >> 8;
  const int32_t dy = yEvaluated * 1000 / g.sy;
  if (rgbDisplay) return WinPoint{g.plot.left + dx, g.plot.bottom - dy};
  // The inner squares sit two pixels further left, over their curve entries.
  const int32_t inner = p >= 1 && p <= 5 ? 2 : 0;
  return WinPoint{g.plot.right - dx - inner, g.plot.top + dy};
}

int CurveDrawOrder(uint8_t mask, bool rgbFrame, int order[3]) {
  if (!rgbFrame) {
    order[0] = 0;
    return 1;
  }
  if (mask == 1 || mask == 14) {
    order[0] = 3, order[1] = 2, order[2] = 1;
    return 3;
  }
  int count = 0;
  // Selected channels come last and so end up on top: mask 4 gives 1, 3, 2.
  for (int pass = 0; pass < 2; ++pass)
    for (int c = 1; c <= 3; ++c)
      if (((mask >> c) & 1) == pass) order[count++] = c;
  return count;
}

bool DrawsMasterOverlay(uint8_t mask, bool rgbFrame) { return rgbFrame && mask == 14; }

// Needed at narrow widths: width 8 has 2 entries, yet component 255 asks for entry 2.
uint8_t TableEntry(const uint8_t* table, int32_t n, int32_t i) { return table[std::clamp(i, 0, n - 1)]; }

void CurveResultColour(const uint8_t* const tables[4], const GraphGeometry& g, bool rgbFrame, const uint8_t measured[3],
                       uint8_t result[3]) {
  const int32_t n = g.entries;
  for (int c = 0; c < 3; ++c) {
    const uint8_t component = rgbFrame ? measured[c] : measured[0];
    result[c] = TableEntry(tables[rgbFrame ? c + 1 : 0], n, component * g.width / 768);
  }
}

WinPoint FixedMarkCentre(const GraphGeometry& g, const uint8_t* table, uint8_t component, bool rgbDisplay) {
  const int32_t n = g.entries;
  const int32_t d = (component * g.width) >> 8;
  // Counts entries from the far end and complements the value, the same mirroring as
  // ToRgbDisplayTable, so the table passed in must not be converted already.
  if (rgbDisplay)
    return WinPoint{g.plot.left + d, g.plot.bottom + (TableEntry(table, n, (g.width - d - 1) / 3) - 255) * 1000 / g.sy};
  return WinPoint{g.plot.right - d, g.plot.top + TableEntry(table, n, d / 3) * 1000 / g.sy};
}
