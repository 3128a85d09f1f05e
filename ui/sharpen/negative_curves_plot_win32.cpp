// The curves page's curve display: the four channels' traces over the grid,
// the selected channel's points while editing and the pick point's colours,
// painted into the plot and for the wheel and bar the page subclasses.
#include "ui/sharpen/negative_curves_page_parts_win32.h"

#include <algorithm>
#include <vector>

#include "sharpen/negative_curves.h"
#include "sharpen/negative_tool_rules.h"

using namespace negative_curves_page;

namespace {

// Indexed by channel: 0 for all, then red, green and blue.
const COLORREF kChannelColours[4] = {RGB(0, 0, 0), RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255)};

// Fills the marks and traces that PaintPlot and MarkAt read. Both are cleared first, so without a
// curve no old trace remains.
void RecomputeDisplay() {
  const FilmCurve* curve = Curve();
  const int width = gPage.plot.right - gPage.plot.left, height = gPage.plot.bottom - gPage.plot.top;
  const int n = FilmCurvePointCount(curve);
  for (int channel = 0; channel < 4; ++channel) {
    gPage.marks[channel].clear();
    gPage.traces[channel].clear();
    double x = 0, y = 0;
    // The two end points get no mark: of five points, 1 to 3 are offered.
    for (int k = 1; k < n - 1; ++k)
      if (FilmCurveMarkAt(curve, k, channel, kDisplayGamma, &x, &y))
        gPage.marks[channel].push_back(POINT{gPage.plot.left + static_cast<int>(width * x + 0.5),
                                             gPage.plot.bottom - static_cast<int>(height * y + 0.5)});
    if (!curve || width < 1) continue;
    // One value for each pixel column with both edges included: a width of 193 needs 194.
    gPage.traces[channel].assign(static_cast<size_t>(width) + 1, 0);
    ComputeNegativeCurves(gPage.traces[channel].data(), 0, width, 0, height, static_cast<int16_t>(channel), nullptr,
                          kDisplayGamma);
  }
}

void PaintPlot(HWND control) {
  PAINTSTRUCT paint;
  HDC screen = BeginPaint(control, &paint);
  RECT client;
  GetClientRect(control, &client);
  // Everything is drawn into a bitmap and copied to the screen in one go, which avoids flicker
  // while dragging.
  HDC dc = CreateCompatibleDC(screen);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, client.right, client.bottom);
  HGDIOBJ oldBitmap = SelectObject(dc, bitmap);
  FillRect(dc, &client, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  const RECT& p = gPage.plot;
  const int width = p.right - p.left, height = p.bottom - p.top;
  HPEN grid = CreatePen(PS_SOLID, 1, RGB(221, 221, 221));
  HGDIOBJ oldPen = SelectObject(dc, grid);
  // Six lines each way divide the plot into fifths: at a width of 193 they stand at 0, 39, 77,
  // 116, 154 and 193 from the left.
  for (int i = 0; i <= 5; ++i) {
    const int x = p.left + static_cast<int>(width * i / 5.0 + 0.5);
    const int y = p.top + static_cast<int>(height * i / 5.0 + 0.5);
    MoveToEx(dc, x, p.top, nullptr);
    LineTo(dc, x, p.bottom);
    MoveToEx(dc, p.left, y, nullptr);
    LineTo(dc, p.right, y);
  }
  // While the display is dirty the traces and marks are out of date, so only the grid and the pick
  // lines are drawn until RedrawPlot has run.
  if (!gPage.dirty) {
    for (int step = 1; step <= 4; ++step) {
      // The selected channel comes last and lies on top: with 1 selected the order is 2, 3, 0, 1.
      const int channel = (gPage.channel + step) % 4;
      const std::vector<uint16_t>& trace = gPage.traces[channel];
      HPEN pen = CreatePen(PS_SOLID, 1, kChannelColours[channel]);
      SelectObject(dc, pen);
      if (!trace.empty()) {
        MoveToEx(dc, p.left, p.bottom, nullptr);
        for (int i = 1; i <= width && i < static_cast<int>(trace.size()); ++i) LineTo(dc, p.left + i, p.bottom - trace[i]);
      }
      // A pen must not be deleted while selected, so the old one goes back first.
      SelectObject(dc, oldPen);
      DeleteObject(pen);
    }
    if (gPage.editing) {
      HPEN dot = CreatePen(PS_SOLID, 5, kChannelColours[gPage.channel]);
      SelectObject(dc, dot);
      for (const POINT& mark : gPage.marks[gPage.channel]) {
        MoveToEx(dc, mark.x, mark.y, nullptr);
        // A line of no length with a pen 5 pixels wide leaves a round dot.
        LineTo(dc, mark.x, mark.y);
      }
      SelectObject(dc, oldPen);
      DeleteObject(dot);
    }
  }
  double input[3], output[3];
  if (gPage.colourMode && SamplePickPoint(1.0, true, input) && SamplePickPoint(kDisplayGamma, false, output)) {
    for (int c = 0; c < 3; ++c) {
      HPEN pen = CreatePen(PS_SOLID, 1, kChannelColours[c + 1]);
      SelectObject(dc, pen);
      const int x = p.left + static_cast<int>(width * input[c] + 0.5);
      MoveToEx(dc, x, p.bottom, nullptr);
      LineTo(dc, x, p.bottom - static_cast<int>(height * output[c] + 0.5));
      SelectObject(dc, oldPen);
      DeleteObject(pen);
    }
  }
  SelectObject(dc, oldPen);
  DeleteObject(grid);
  FrameRect(dc, &client, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  BitBlt(screen, 0, 0, client.right, client.bottom, dc, 0, 0, SRCCOPY);
  SelectObject(dc, oldBitmap);
  DeleteObject(bitmap);
  DeleteDC(dc);
  EndPaint(control, &paint);
}

}  // namespace

namespace negative_curves_page {

void RedrawPlot() {
  RecomputeDisplay();
  // Cleared before the repaint is requested, as PaintPlot leaves out the traces while it is set.
  // No erasing is needed because the bitmap covers the whole client area.
  gPage.dirty = false;
  InvalidateRect(GetDlgItem(gPage.page, kPlot), nullptr, FALSE);
}

LRESULT CALLBACK PaintedControlProc(HWND control, UINT message, WPARAM wParam, LPARAM lParam) {
  const int id = GetDlgCtrlID(control);
  // std::find gives the end for an unknown id, so slot is then 3 and is tested before it is used
  // as an index.
  const int slot = static_cast<int>(std::find(kSubclassed, kSubclassed + 3, id) - kSubclassed);
  if (message == WM_PAINT && slot < 3) {
    if (id == kPlot) {
      PaintPlot(control);
      return 0;
    }
    PAINTSTRUCT paint;
    // BeginPaint and EndPaint run even with nothing to draw, since they validate the area; without
    // them Windows would keep sending WM_PAINT.
    HDC dc = BeginPaint(control, &paint);
    if (gPage.colourMode && gPage.wheel) {
      if (id == kWheel)
        gPage.wheel->PaintWheel(dc);
      else
        gPage.wheel->PaintBar(dc);
    }
    EndPaint(control, &paint);
    return 0;
  }
  return CallWindowProcA(gPage.procs[slot < 3 ? slot : 0], control, message, wParam, lParam);
}

}  // namespace negative_curves_page
