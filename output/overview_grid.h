// The overview window's cells and the pure rules of its grid: geometry, hit
// test, layout, selection clicks and the order in which thumbnails render.
#pragma once

#include <cstdint>
#include <vector>

#include "session/overview_window.h"

// One record per cell, written and read by the dialog's thread only.
struct OverviewCellRecord {
  uint8_t selected = 0;
  void* thumbnail = nullptr;   // the cell's bitmap, none until rendered
  CellRect thumbnailRect = {};  // its width and height are the image proportions
  uint8_t ready = 1;
  int32_t selectable = 2;  // 2 not asked yet, 1 yes, 0 no
  uint16_t priority = 3;   // 1 the visible page, 2 the pages beside it, 3 the rest
};

// The grid as laid out: the area is the grid static's client rectangle inset by 4.
struct OverviewGrid {
  int32_t count = 0;  // n
  int32_t cellWidth = 0, cellHeight = 0, gap = 0;
  int32_t areaLeft = 0, areaTop = 0;
  int32_t columns = 1, rows = 1;  // C and the visible rows V
  int32_t topRow = 1;             // 1-based
};

// The rectangle of page position k (0-based from the top-left visible cell).
CellRect OverviewPositionRect(const OverviewGrid& grid, int position);
// min(n - (top - 1) C, C V), never below 0.
int VisibleOverviewCells(const OverviewGrid& grid);
// The cell number at page position k.
int OverviewCellAt(const OverviewGrid& grid, int position);
// The cell under the point, 0 outside every visible cell.
int OverviewHitTest(const OverviewGrid& grid, int32_t x, int32_t y);
int TotalOverviewRows(const OverviewGrid& grid);
// The top row that shows the cell, kept inside 1 .. total rows - V + 1.
int TopRowForCell(const OverviewGrid& grid, int cell);
// The top row after a scroll-bar request, clamped like the bar clamps it.
enum OverviewScroll { kScrollLineUp, kScrollLineDown, kScrollPageUp, kScrollPageDown, kScrollThumb };
int ScrolledTopRow(const OverviewGrid& grid, OverviewScroll request, int thumb);

// What lies around the grid in the dialog, in pixels.
struct OverviewFrame {
  int32_t nonGridWidth = 0, nonGridHeight = 0;
  int32_t scrollBarWidth = 0;
};
struct OverviewSize {
  int32_t width, height;
};
// C and V that fit a client size of the dialog (at least one each).
void FitOverviewGrid(OverviewGrid* grid, const OverviewFrame& frame, int32_t width, int32_t height);
// The first layout on the desktop's work area: C and V fitted and limited by
// the parameter block's maxima, the top row following the current cell, V
// limited to the rows there are and a single row widened to n, at least 3.
void FirstOverviewLayout(OverviewGrid* grid, const OverviewFrame& frame, OverviewSize workArea, int maxRows,
                         int maxColumns, int currentCell);
// The grid static's size for C and V.
OverviewSize OverviewStaticSize(const OverviewGrid& grid);
// The smallest sizing rectangle: three cells wide, one cell high.
OverviewSize MinimumOverviewTrack(const OverviewGrid& grid, const OverviewFrame& frame);

// Selection clicks; each returns the cells to redraw.
enum OverviewClickKey { kClickPlain, kClickAlt, kClickCtrl, kClickShift };
struct OverviewSelection {
  std::vector<OverviewCellRecord>* cells;
  OverviewSelectableCallback selectable;  // or none
  int current = 1;
  int anchor = 1;
};
// Whether the cell may be selected, asking the client once per cell.
bool IsOverviewCellSelectable(OverviewSelection* selection, int cell);
std::vector<int> ClickOverviewCell(OverviewSelection* selection, int cell, OverviewClickKey key);
std::vector<int> SelectAllOverviewCells(OverviewSelection* selection);
// The selected cells' numbers in cell order.
std::vector<uint16_t> SelectedOverviewCells(const std::vector<OverviewCellRecord>& cells);

// The thumbnail thread's order: the visible page 1, up to a page after it and
// a page before it 2, the rest 3; cells render by class, then in cell order.
void AssignOverviewPriorities(std::vector<OverviewCellRecord>* cells, const OverviewGrid& grid);
std::vector<int> OverviewRenderOrder(const std::vector<OverviewCellRecord>& cells);
