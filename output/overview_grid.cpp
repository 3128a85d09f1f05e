/*
 * Computes where the overview's cells lie, which one a point hits, how far the grid scrolls, how
 * clicks change the selection and in what order thumbnails render. Nothing is drawn here: the
 * click functions change the cell records and return the numbers of the cells to redraw. Cell
 * numbers and the top row count from 1, page positions from 0, and OverviewCellAt converts between
 * them. AssignOverviewPriorities has to run before OverviewRenderOrder, which only reads the
 * priorities stored in the records.
 */
#include "output/overview_grid.h"

#include <algorithm>

namespace {

// When high lies below low, low wins.
int Clamp(int value, int low, int high) { return std::max(low, std::min(value, high)); }

// The caller must have checked the range: cell 0 would index before the vector's first element.
OverviewCellRecord& Cell(OverviewSelection* selection, int cell) {
  return (*selection->cells)[static_cast<size_t>(cell - 1)];
}

// Drops numbers below 1, so a current cell of 0 never enters a redraw list.
void AddOnce(std::vector<int>* cells, int cell) {
  if (cell >= 1 && std::find(cells->begin(), cells->end(), cell) == cells->end()) cells->push_back(cell);
}

}  // namespace

CellRect OverviewPositionRect(const OverviewGrid& grid, int position) {
  int column = position % grid.columns;
  int row = position / grid.columns;
  // With 4 columns, gap 5, cell width 100 and areaLeft 10, position 5 is column 1 and starts at
  // 105 + 5 + 10 - 1 = 119.
  int32_t left = column * (grid.gap + grid.cellWidth) + grid.gap + grid.areaLeft - 1;
  int32_t top = row * (grid.gap + grid.cellHeight) + grid.gap + grid.areaTop - 1;
  return {left, top, left + grid.cellWidth, top + grid.cellHeight};
}

int VisibleOverviewCells(const OverviewGrid& grid) {
  // Ten cells in 4 columns and 2 rows with top row 2 leave min(10 - 4, 8) = 6.
  return std::max(0, std::min(grid.count - (grid.topRow - 1) * grid.columns, grid.columns * grid.rows));
}

int OverviewCellAt(const OverviewGrid& grid, int position) { return (grid.topRow - 1) * grid.columns + position + 1; }

int OverviewHitTest(const OverviewGrid& grid, int32_t x, int32_t y) {
  int visible = VisibleOverviewCells(grid);
  for (int position = 0; position < visible; ++position) {
    CellRect r = OverviewPositionRect(grid, position);
    // Right and bottom edges lie outside the cell, and a point in a gap matches no cell.
    if (x >= r.left && x < r.right && y >= r.top && y < r.bottom) return OverviewCellAt(grid, position);
  }
  return 0;
}

int TotalOverviewRows(const OverviewGrid& grid) {
  // Rounds up, so 10 cells in 4 columns take 13 / 4 = 3 rows; an empty grid still counts one.
  return std::max(1, (grid.count + grid.columns - 1) / grid.columns);
}

int TopRowForCell(const OverviewGrid& grid, int cell) {
  int top = (std::max(cell, 1) - 1) / grid.columns + 1;
  // Cell 9 in 4 columns lies in row 3, but with 3 rows in total and 2 visible the top row stops at
  // 2. With fewer rows than fit, this falls below 1 and the last line corrects it.
  top = std::min(top, TotalOverviewRows(grid) - grid.rows + 1);
  return std::max(top, 1);
}

int ScrolledTopRow(const OverviewGrid& grid, OverviewScroll request, int thumb) {
  int top = grid.topRow;
  switch (request) {
    case kScrollLineUp: top -= 1; break;
    case kScrollLineDown: top += 1; break;
    case kScrollPageUp: top -= grid.rows; break;
    case kScrollPageDown: top += grid.rows; break;
    case kScrollThumb: top = thumb; break;
  }
  // When every row fits, the upper limit becomes 1 and no request can scroll.
  return Clamp(top, 1, std::max(1, TotalOverviewRows(grid) - grid.rows + 1));
}

// One gap is taken off first because n cells need n + 1 gaps. With width 500, gap 5, cell width
// 100 and nothing around the grid, (500 - 5 - 2) / 105 gives 4 columns.
void FitOverviewGrid(OverviewGrid* grid, const OverviewFrame& frame, int32_t width, int32_t height) {
  int32_t columns =
      (width - grid->gap - frame.nonGridWidth - frame.scrollBarWidth - 2) / (grid->cellWidth + grid->gap);
  int32_t rows = (height - grid->gap - frame.nonGridHeight - 2) / (grid->cellHeight + grid->gap);
  grid->columns = std::max(1, columns);
  grid->rows = std::max(1, rows);
}

void FirstOverviewLayout(OverviewGrid* grid, const OverviewFrame& frame, OverviewSize workArea, int maxRows,
                         int maxColumns, int currentCell) {
  FitOverviewGrid(grid, frame, workArea.width, workArea.height);
  if (maxColumns > 0) grid->columns = std::min(grid->columns, maxColumns);
  if (maxRows > 0) grid->rows = std::min(grid->rows, maxRows);
  // The columns must be limited before this, since the cell's row and the total number of rows
  // both depend on them.
  grid->topRow = TopRowForCell(*grid, currentCell);
  grid->rows = std::min(grid->rows, TotalOverviewRows(*grid));
  if (grid->rows == 1) grid->columns = std::max(grid->count, 3);
}

OverviewSize OverviewStaticSize(const OverviewGrid& grid) {
  return {grid.columns * (grid.gap + grid.cellWidth) + grid.gap + 2,
          grid.rows * (grid.gap + grid.cellHeight) + grid.gap + 2};
}

OverviewSize MinimumOverviewTrack(const OverviewGrid& grid, const OverviewFrame& frame) {
  // Three cells need four gaps, and a single row needs one gap above and one below.
  return {3 * (grid.cellWidth + grid.gap) + grid.gap + frame.scrollBarWidth + frame.nonGridWidth + 10,
          grid.cellHeight + 2 * grid.gap + frame.nonGridHeight + 10};
}

bool IsOverviewCellSelectable(OverviewSelection* selection, int cell) {
  if (!selection->selectable) return true;
  OverviewCellRecord& record = Cell(selection, cell);
  // The answer is kept in the record, so a later change of mind by the client goes unnoticed until
  // the field is 2 again.
  if (record.selectable == 2) record.selectable = selection->selectable(cell) ? 1 : 0;
  return record.selectable == 1;
}

std::vector<int> ClickOverviewCell(OverviewSelection* selection, int cell, OverviewClickKey key) {
  std::vector<int> redraw;
  int count = static_cast<int>(selection->cells->size());
  // A refused click changes neither the current cell nor the anchor.
  if (cell < 1 || cell > count || !IsOverviewCellSelectable(selection, cell)) return redraw;
  int old = selection->current;
  switch (key) {
    // Alt on a selected cell moves only the current cell and keeps the whole selection. On an
    // unselected one the mark passes from the old current cell, and other marks stay. The anchor
    // does not move.
    case kClickAlt:
      selection->current = cell;
      if (!Cell(selection, cell).selected) {
        if (old >= 1 && old <= count) Cell(selection, old).selected = 0;
        Cell(selection, cell).selected = 1;
      }
      AddOnce(&redraw, old);
      AddOnce(&redraw, cell);
      break;
    case kClickCtrl:
      // The current cell cannot be toggled, and Ctrl does not make the clicked cell current.
      if (cell != old) Cell(selection, cell).selected ^= 1;
      AddOnce(&redraw, cell);
      selection->anchor = cell;
      break;
    case kClickShift: {
      selection->current = cell;
      // With the anchor at 3, a click on 6 selects 3 to 6 and clears the rest. The anchor then
      // moves to 6, so a next click on 8 selects 6 to 8.
      int low = std::min(selection->anchor, cell), high = std::max(selection->anchor, cell);
      for (int c = 1; c <= count; ++c) {
        OverviewCellRecord& record = Cell(selection, c);
        bool inside = c >= low && c <= high;
        if (!inside && record.selected) {
          record.selected = 0;
          AddOnce(&redraw, c);
        } else if (inside && !record.selected && IsOverviewCellSelectable(selection, c)) {
          record.selected = 1;
          AddOnce(&redraw, c);
        }
      }
      AddOnce(&redraw, old);
      AddOnce(&redraw, cell);
      selection->anchor = cell;
      break;
    }
    case kClickPlain:
      selection->current = cell;
      for (int c = 1; c <= count; ++c) {
        uint8_t wanted = c == cell ? 1 : 0;
        if (Cell(selection, c).selected != wanted) {
          Cell(selection, c).selected = wanted;
          AddOnce(&redraw, c);
        }
      }
      AddOnce(&redraw, old);
      AddOnce(&redraw, cell);
      selection->anchor = cell;
      break;
  }
  // The old current cell may lie beyond the last cell, which AddOnce does not check.
  if (old < 1 || old > count) redraw.erase(std::remove(redraw.begin(), redraw.end(), old), redraw.end());
  return redraw;
}

std::vector<int> SelectAllOverviewCells(OverviewSelection* selection) {
  std::vector<int> redraw;
  int count = static_cast<int>(selection->cells->size());
  for (int c = 1; c <= count; ++c) {
    // Only newly marked cells are returned; current cell and anchor stay as they are.
    if (!Cell(selection, c).selected && IsOverviewCellSelectable(selection, c)) {
      Cell(selection, c).selected = 1;
      redraw.push_back(c);
    }
  }
  return redraw;
}

std::vector<uint16_t> SelectedOverviewCells(const std::vector<OverviewCellRecord>& cells) {
  std::vector<uint16_t> selected;
  for (size_t i = 0; i < cells.size(); ++i)
    if (cells[i].selected) selected.push_back(static_cast<uint16_t>(i + 1));
  return selected;
}

void AssignOverviewPriorities(std::vector<OverviewCellRecord>* cells, const OverviewGrid& grid) {
  int count = static_cast<int>(cells->size());
  // With 4 columns, 2 rows and top row 3, cells 9 to 16 get 1, cells 1 to 8 and 17 to 24 get 2,
  // and later ones 3.
  int page = grid.columns * grid.rows;
  int first = (grid.topRow - 1) * grid.columns + 1;  // the first visible cell
  for (int c = 1; c <= count; ++c) {
    uint16_t priority = 3;
    if (c >= first && c < first + page) priority = 1;
    else if (c >= first + page && c < first + 2 * page) priority = 2;
    else if (c < first && c >= first - page) priority = 2;
    (*cells)[static_cast<size_t>(c - 1)].priority = priority;
  }
}

std::vector<int> OverviewRenderOrder(const std::vector<OverviewCellRecord>& cells) {
  std::vector<int> order;
  // One pass for each class keeps cell order within it; cells that already have a thumbnail are
  // left out.
  for (uint16_t priority = 1; priority <= 3; ++priority)
    for (size_t i = 0; i < cells.size(); ++i)
      if (cells[i].priority == priority && !cells[i].thumbnail) order.push_back(static_cast<int>(i + 1));
  return order;
}
