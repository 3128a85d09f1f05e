/*
 * Draws the gradation curves of the current frame into a memory bitmap and copies the finished
 * picture to a dialog control. PaintToneCurveGraph sets up the device contexts, and DrawGraph
 * paints background, border, grid, curves, points and measuring mark in that order, later layers
 * covering earlier ones. The curve tables are built anew for a paint from gToneWorkingCopy and
 * gCurrentFrame; the curves, the mark and the densitometer's curve result share them.
 */
#include "ui/tone/tone_curve_graph_win32.h"

#include <vector>

#include "state/data_source_state.h"
#include "tone/channel_colours.h"
#include "tone/fixed_pipette_window.h"
#include "tone/gradation_graph_layout.h"
#include "tone/gradation_points.h"
#include "tone/tone_engine_state.h"
#include "ui/shell/densitometer_sample.h"
#include "ui/shell/preview_services.h"

namespace {

COLORREF Colour(uint32_t rgb) { return static_cast<COLORREF>(rgb); }

void Line(HDC dc, int x0, int y0, int x1, int y1) {
  MoveToEx(dc, x0, y0, nullptr);
  LineTo(dc, x1, y1);
}

// Table 0 and, for an RGB frame, the channel tables 1-3, n entries each.
struct CurveTables {
  // The vectors own the entries and pointers refers into them, so resizing a vector or copying the
  // struct leaves pointers aimed at the old storage.
  std::vector<uint8_t> t[4];
  const uint8_t* pointers[4] = {};
};

// All four tables get n zeroed entries even for a frame that is not RGB, so each pointer can be
// read; tables 1-3 then stay zero. Table 0 comes from the working copy for an RGB frame, otherwise
// from the frame's own tone[0].
void BuildTables(const FrameRecord& frame, bool rgbFrame, int32_t n, CurveTables* tables) {
  for (int c = 0; c < 4; ++c) tables->t[c].assign(n, 0);
  if (rgbFrame) {
    BuildGradationCurve8(tables->t[0].data(), gToneWorkingCopy, n);
    for (int c = 1; c <= 3; ++c) BuildGradationCurve8(tables->t[c].data(), frame.tone[c], n);
  } else {
    BuildGradationCurve8(tables->t[0].data(), frame.tone[0], n);
  }
  for (int c = 0; c < 4; ++c) tables->pointers[c] = tables->t[c].data();
}

void DrawCurve(HDC dc, const GraphGeometry& g, const uint8_t* table, HPEN pen) {
  std::vector<POINT> points(g.entries);
  for (int32_t i = 0; i < g.entries; ++i) {
    const WinPoint v = CurveVertex(g, i, table[i]);
    points[i] = POINT{v.x, v.y};
  }
  // The old pen goes back before returning because callers delete theirs, and a GDI pen must not
  // be deleted while selected.
  HGDIOBJ old = SelectObject(dc, pen);
  Polyline(dc, points.data(), static_cast<int>(points.size()));
  SelectObject(dc, old);
}

uint32_t ChannelPenColour(int channel) {
  uint32_t colour = 0;
  ChannelColour(&colour, channel, gRgbDisplay != 0);
  return colour;
}

void DrawGrid(HDC dc, const GraphGeometry& g) {
  HPEN pen = CreatePen(PS_SOLID, 1, Colour(kGraphGrid));
  HGDIOBJ old = SelectObject(dc, pen);
  for (int i = 0; i < kGraphGridLines; ++i) {
    const int x = GridLineX(g, i), y = GridLineY(g, i);
    // LineTo leaves out its end point, so this line covers the rows plot.top - 1 to plot.bottom -
    // 2.
    Line(dc, x, g.plot.top - 1, x, g.plot.bottom - 1);
    Line(dc, g.plot.left - 1, y, g.plot.right - 1, y);
  }
  SelectObject(dc, old);
  DeleteObject(pen);
}

void DrawCurves(HDC dc, const GraphGeometry& g, const CurveTables& tables, bool rgbFrame) {
  int order[3];
  const int count = CurveDrawOrder(gToneChannelMask, rgbFrame, order);
  for (int k = 0; k < count; ++k) {
    HPEN pen = CreatePen(PS_SOLID, 1, Colour(ChannelPenColour(order[k])));
    DrawCurve(dc, g, tables.pointers[order[k]], pen);
    DeleteObject(pen);
  }
  // The master curve comes last so that it lies over the channel curves. Its stock pen needs no
  // DeleteObject.
  if (DrawsMasterOverlay(gToneChannelMask, rgbFrame))
    DrawCurve(dc, g, tables.pointers[0], static_cast<HPEN>(GetStockObject(BLACK_PEN)));
}

void DrawPoints(HDC dc, const GraphGeometry& g) {
  HBRUSH black = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
  uint16_t x[kGradationPoints], y[kGradationPoints];
  EvaluateGradationPoints(gToneWorkingCopy, x, y);
  for (int p = 0; p < kGradationPoints; ++p) {
    const WinPoint c = GradationPointCentre(g, p, x[p], y[p], gRgbDisplay != 0);
    // FillRect leaves out the right and bottom edge, so the square is 2 * kGraphPointHalf pixels
    // wide. Active points are filled, the others only outlined.
    const RECT square{c.x - kGraphPointHalf, c.y - kGraphPointHalf, c.x + kGraphPointHalf, c.y + kGraphPointHalf};
    if (gActivePoints[p])
      FillRect(dc, &square, black);
    else
      FrameRect(dc, &square, black);
  }
}

void FillMark(HDC dc, WinPoint c, HBRUSH brush) {
  // The mark is 4 pixels wide and 6 high: a centre of (10, 20) covers x 8 to 11 and y 17 to 22.
  const RECT mark{c.x - 2, c.y - 3, c.x + 2, c.y + 3};
  FillRect(dc, &mark, brush);
}

// The current fixed measuring point on each curve, while the fixed-point readout is on.
void DrawFixedMark(HDC dc, const GraphGeometry& g, const CurveTables& tables, bool rgbFrame) {
  if (!gDataSourceState.fixedPointsShown) return;
  const int current = CurrentFixedPoint();
  // The index is checked before it reaches gMarkedPoints; out of range means no mark.
  if (current < 0 || current >= kMarkedPointCount) return;
  const MarkedPoint& point = gMarkedPoints[current];
  if (!point.set || !point.measured) return;
  const bool rgb = gRgbDisplay != 0;
  if (!rgbFrame) {
    FillMark(dc, FixedMarkCentre(g, tables.pointers[0], point.measuredRgb[0], rgb),
             static_cast<HBRUSH>(GetStockObject(DKGRAY_BRUSH)));
    return;
  }
  for (int c = 1; c <= 3; ++c) {
    HBRUSH brush = CreateSolidBrush(Colour(ChannelPenColour(c)));
    // Tables count channels from 1 and measuredRgb from 0, hence c - 1.
    FillMark(dc, FixedMarkCentre(g, tables.pointers[c], point.measuredRgb[c - 1], rgb), brush);
    DeleteObject(brush);
  }
}

void DrawGraph(HDC dc, const RECT& client, bool drawBorder, bool drawPoints, bool drawFixedMark) {
  HBRUSH background = CreateSolidBrush(Colour(kGraphBackground));
  FillRect(dc, &client, background);
  DeleteObject(background);
  if (drawBorder) FrameRect(dc, &client, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  GraphGeometry g;
  const FrameRecord* frame = gCurrentFrame;
  // Without a frame or a usable geometry the control still shows the fresh background and border,
  // not an old graph.
  if (!frame || !MakeGraphGeometry(WinRect{client.left, client.top, client.right, client.bottom}, &g)) return;
  const bool rgbFrame = frame->colorMode == kColorModeRgb;
  CurveTables tables;
  BuildTables(*frame, rgbFrame, g.entries, &tables);
  // This has to come before the conversion below, which changes the tables in place.
  CurveResultColour(tables.pointers, g, rgbFrame, gDensitometer.base, gDensitometer.curveResult);
  if (gRgbDisplay)
    for (auto& t : tables.t) ToRgbDisplayTable(t.data(), g.entries);
  DrawGrid(dc, g);
  DrawCurves(dc, g, tables, rgbFrame);
  if (drawPoints) DrawPoints(dc, g);
  if (drawFixedMark) DrawFixedMark(dc, g, tables, rgbFrame);
}

}  // namespace

HBITMAP CreateToneCurveBitmap(HWND dialog, int controlId) {
  HWND control = GetDlgItem(dialog, controlId);
  if (!control) return nullptr;
  RECT client;
  GetClientRect(control, &client);
  HDC screen = GetDC(dialog);
  // The bitmap is made from the window's DC, since a fresh memory DC would give a monochrome one.
  // The caller owns the result and deletes it.
  HBITMAP bitmap = CreateCompatibleBitmap(screen, client.right, client.bottom);
  ReleaseDC(dialog, screen);
  return bitmap;
}

void PaintToneCurveGraph(HWND dialog, int controlId, bool noRefresh, bool drawBorder, bool drawPoints,
                         bool drawFixedMark, bool refreshPreview, HBITMAP bitmap) {
  if (!dialog) return;
  HWND control = GetDlgItem(dialog, controlId);
  if (!control) return;
  const bool own = bitmap == nullptr;
  if (own) bitmap = CreateToneCurveBitmap(dialog, controlId);
  if (!bitmap) return;
  RECT client;
  GetClientRect(control, &client);
  HDC controlDc = GetDC(control);
  HDC memory = CreateCompatibleDC(controlDc);
  HGDIOBJ oldBitmap = SelectObject(memory, bitmap);
  DrawGraph(memory, client, drawBorder, drawPoints, drawFixedMark);
  BitBlt(controlDc, 0, 0, client.right, client.bottom, memory, 0, 0, SRCCOPY);
  // A bitmap can be selected into only one DC at a time, so it is released here for the caller's
  // next use or for DeleteObject.
  SelectObject(memory, oldBitmap);
  DeleteDC(memory);
  ReleaseDC(control, controlDc);
  if (own) DeleteObject(bitmap);
  if (gLivePreview && !noRefresh && refreshPreview) RefreshFramePreview(false);
}
