// The overview's grid rules: geometry and hit test, layout, selection clicks
// and the order in which the thumbnail thread renders.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "output/overview_grid.h"

namespace {

// Cells and rows count from 1, positions within the visible page from 0. With a gap of 8 the pitch
// is 138 x 108 pixels, on which the numbers in the tests rest.
OverviewGrid Grid(int count, int columns, int rows, int topRow) {
  OverviewGrid grid;
  grid.count = count;
  grid.cellWidth = 130;
  grid.cellHeight = 100;
  grid.gap = 8;
  grid.areaLeft = 4;
  grid.areaTop = 4;
  grid.columns = columns;
  grid.rows = rows;
  grid.topRow = topRow;
  return grid;
}

TEST(OverviewGrid, CellsLieAtTheirColumnAndRowPitch) {
  OverviewGrid grid = Grid(40, 6, 4, 1);
  // Position 23 is column 5, row 3 of the page, both from 0: 11 + 5 x 138 = 701 and 11 + 3 x 108 =
  // 335. Right and bottom are left + 130 and top + 100.
  struct Case { int position; CellRect rect; } cases[] = {
      {0, {11, 11, 141, 111}},   // gap + area - 1
      {1, {149, 11, 279, 111}},  // one pitch of gap + width to the right
      {6, {11, 119, 141, 219}},  // the next row
      {23, {701, 335, 831, 435}},
  };
  for (const Case& c : cases) {
    CellRect r = OverviewPositionRect(grid, c.position);
    EXPECT_EQ(r.left, c.rect.left) << c.position;
    EXPECT_EQ(r.top, c.rect.top) << c.position;
    EXPECT_EQ(r.right, c.rect.right) << c.position;
    EXPECT_EQ(r.bottom, c.rect.bottom) << c.position;
  }
}

TEST(OverviewGrid, VisibleCellsAndHitTestFollowTheTopRow) {
  // 40 cells in 6 columns make 7 rows. Top row 4 starts at cell 3 x 6 + 1 = 19 and leaves 22
  // cells; top row 7 leaves the cells 37 to 40.
  struct Case { int count, columns, rows, top, visible, firstCell; } cases[] = {
      {40, 6, 4, 1, 24, 1}, {40, 6, 4, 4, 22, 19}, {40, 6, 4, 7, 4, 37}, {3, 6, 1, 1, 3, 1}};
  for (const Case& c : cases) {
    OverviewGrid grid = Grid(c.count, c.columns, c.rows, c.top);
    EXPECT_EQ(VisibleOverviewCells(grid), c.visible) << c.top;
    EXPECT_EQ(OverviewCellAt(grid, 0), c.firstCell);
    EXPECT_EQ(OverviewHitTest(grid, 11, 11), c.firstCell) << "the top-left pixel of the first cell";
  }
  // 0 is the answer for no cell. The last row is at the top here, so the fourth column holds cell
  // 40, the fifth would be 41, and the row below lies past the end.
  OverviewGrid grid = Grid(40, 6, 4, 7);
  EXPECT_EQ(OverviewHitTest(grid, 10, 11), 0) << "left of the first cell";
  EXPECT_EQ(OverviewHitTest(grid, 145, 50), 0) << "in the gap";
  EXPECT_EQ(OverviewHitTest(grid, 11 + 3 * 138, 50), 40);
  EXPECT_EQ(OverviewHitTest(grid, 11 + 4 * 138, 50), 0) << "a position past the last cell";
  EXPECT_EQ(OverviewHitTest(grid, 11, 130), 0) << "the second row is empty";
}

TEST(OverviewGrid, TopRowFollowsTheCurrentCellAndScrollingClamps) {
  OverviewGrid grid = Grid(40, 6, 4, 1);  // 7 rows
  EXPECT_EQ(TopRowForCell(grid, 1), 1);
  EXPECT_EQ(TopRowForCell(grid, 13), 3);
  EXPECT_EQ(TopRowForCell(grid, 40), 4) << "limited to total rows - V + 1";
  grid.topRow = 2;
  EXPECT_EQ(ScrolledTopRow(grid, kScrollLineUp, 0), 1);
  EXPECT_EQ(ScrolledTopRow(grid, kScrollLineDown, 0), 3);
  // From row 2 the page steps and the thumb value 9 end at the limits, 1 above and 7 - 4 + 1 = 4
  // below.
  EXPECT_EQ(ScrolledTopRow(grid, kScrollPageUp, 0), 1);
  EXPECT_EQ(ScrolledTopRow(grid, kScrollPageDown, 0), 4);
  EXPECT_EQ(ScrolledTopRow(grid, kScrollThumb, 9), 4);
}

TEST(OverviewGrid, FirstLayoutFitsLimitsAndWidensASingleRow) {
  OverviewFrame frame;
  frame.nonGridWidth = 20;
  frame.nonGridHeight = 70;
  frame.scrollBarWidth = 16;
  struct Case { int count; OverviewSize work; int maxRows, maxColumns, current, columns, rows, top; } cases[] = {
      {40, {1600, 1200}, 4, 6, 1, 6, 4, 1},    // the parameter block's maxima
      {40, {600, 500}, 4, 6, 1, 4, 3, 1},      // (600-8-20-16-2)/138 = 4, (500-8-70-2)/108 = 3
      {40, {1600, 1200}, 4, 6, 30, 6, 4, 4},   // the current cell's row, kept inside the rows
      {5, {1600, 1200}, 4, 6, 1, 5, 1, 1},     // one row of five: widened to n
      {2, {1600, 1200}, 4, 6, 1, 3, 1, 1},     // but at least 3
      {8, {1600, 1200}, 4, 6, 1, 6, 2, 1},     // V limited to the rows there are
  };
  for (const Case& c : cases) {
    OverviewGrid grid = Grid(c.count, 1, 1, 1);
    // The layout replaces the 1 x 1 grid that goes in. Rows stand before columns in the parameters
    // and both are plain integers, so a swap would still compile. Current cell 30 lies in row 5,
    // which is limited to top row 4.
    FirstOverviewLayout(&grid, frame, c.work, c.maxRows, c.maxColumns, c.current);
    EXPECT_EQ(grid.columns, c.columns) << c.count << " cells, " << c.work.width;
    EXPECT_EQ(grid.rows, c.rows) << c.count << " cells, " << c.work.width;
    EXPECT_EQ(grid.topRow, c.top) << c.count << " cells, current " << c.current;
  }
  OverviewGrid grid = Grid(40, 6, 4, 1);
  OverviewSize size = OverviewStaticSize(grid);
  EXPECT_EQ(size.width, 6 * 138 + 8 + 2);
  EXPECT_EQ(size.height, 4 * 108 + 8 + 2);
  // The smallest window still has room for three columns and one row: 468 x 196 pixels.
  OverviewSize least = MinimumOverviewTrack(grid, frame);
  EXPECT_EQ(least.width, 3 * 138 + 8 + 16 + 20 + 10);
  EXPECT_EQ(least.height, 100 + 16 + 70 + 10);
}

// The selected cells are given by number, counting from 1, hence the - 1 for the index.
std::vector<OverviewCellRecord> Cells(int count, std::vector<int> selected) {
  std::vector<OverviewCellRecord> cells(static_cast<size_t>(count));
  for (int cell : selected) cells[static_cast<size_t>(cell - 1)].selected = 1;
  return cells;
}

std::vector<int> SelectedOf(const std::vector<OverviewCellRecord>& cells) {
  std::vector<int> out;
  for (uint16_t cell : SelectedOverviewCells(cells)) out.push_back(cell);
  return out;
}

bool OddCellsOnly(int cell) { return cell % 2 == 1; }

TEST(OverviewGrid, ClicksSelectByTheirKeys) {
  // A plain click leaves just the clicked cell selected. Alt moves the current cell and keeps the
  // anchor; if the clicked cell was unselected, the old current cell drops out for it. Ctrl
  // toggles and moves the anchor but not the current cell, which stays selected when clicked
  // itself. Shift replaces the selection by the range from the anchor and moves both to the
  // clicked cell.
  struct Case {
    const char* name;
    std::vector<int> before;
    int current, anchor, cell;
    OverviewClickKey key;
    std::vector<int> after;
    int newCurrent, newAnchor;
  } cases[] = {
      {"plain", {2, 3}, 3, 3, 5, kClickPlain, {5}, 5, 5},
      {"alt on an unselected cell", {2, 3}, 3, 3, 5, kClickAlt, {2, 5}, 5, 3},
      {"alt on a selected cell", {2, 3}, 3, 3, 2, kClickAlt, {2, 3}, 2, 3},
      {"ctrl toggles", {2, 3}, 3, 3, 2, kClickCtrl, {3}, 3, 2},
      {"ctrl adds", {3}, 3, 3, 6, kClickCtrl, {3, 6}, 3, 6},
      {"ctrl on the current cell", {3}, 3, 3, 3, kClickCtrl, {3}, 3, 3},
      {"shift from the anchor", {1, 3, 8}, 3, 3, 6, kClickShift, {3, 4, 5, 6}, 6, 6},
      {"shift backwards", {7}, 7, 7, 4, kClickShift, {4, 5, 6, 7}, 4, 4},
  };
  for (const Case& c : cases) {
    std::vector<OverviewCellRecord> cells = Cells(8, c.before);
    // With a null predicate no cell is refused.
    OverviewSelection selection{&cells, nullptr, c.current, c.anchor};
    std::vector<int> redraw = ClickOverviewCell(&selection, c.cell, c.key);
    EXPECT_EQ(SelectedOf(cells), c.after) << c.name;
    EXPECT_EQ(selection.current, c.newCurrent) << c.name;
    EXPECT_EQ(selection.anchor, c.newAnchor) << c.name;
    EXPECT_NE(std::find(redraw.begin(), redraw.end(), c.cell), redraw.end()) << c.name << ": the clicked cell redrawn";
  }
}

TEST(OverviewGrid, UnselectableCellsAreIgnoredAndAskedOnce) {
  // A static local needs no capture, and a lambda without captures converts to a plain function
  // pointer. It keeps its value when the test is repeated in one process, so it is set to 0
  // separately.
  static int asked;
  asked = 0;
  auto counting = [](int cell) {
    ++asked;
    return OddCellsOnly(cell);
  };
  std::vector<OverviewCellRecord> cells = Cells(8, {1});
  OverviewSelection selection{&cells, counting, 1, 1};
  EXPECT_TRUE(ClickOverviewCell(&selection, 4, kClickPlain).empty());
  EXPECT_EQ(selection.current, 1);
  ClickOverviewCell(&selection, 4, kClickPlain);
  EXPECT_EQ(asked, 1) << "the answer is kept per cell";
  // The refused clicks left the anchor at 1, so the range is 1 to 7.
  ClickOverviewCell(&selection, 7, kClickShift);
  EXPECT_EQ(SelectedOf(cells), std::vector<int>({1, 3, 5, 7})) << "the range skips unselectable cells";
  SelectAllOverviewCells(&selection);
  EXPECT_EQ(SelectedOf(cells), std::vector<int>({1, 3, 5, 7}));
  std::vector<OverviewCellRecord> all = Cells(4, {2});
  OverviewSelection free{&all, nullptr, 2, 2};
  // The returned list names the cells that changed: 2 was selected before and is missing.
  EXPECT_EQ(SelectAllOverviewCells(&free), std::vector<int>({1, 3, 4}));
}

TEST(OverviewGrid, PrioritiesPutTheVisiblePageFirstThenItsNeighbours) {
  // Pages are measured from the visible one, not from cell 1. With top row 2 the cells 3 to 6 get
  // 1, the two cells above and the next four get 2, and the rest get 3.
  struct Case { int count, top; std::vector<uint16_t> priorities; } cases[] = {
      // 2 columns x 2 rows: a page is 4 cells.
      {14, 3, {2, 2, 2, 2, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3}},
      {10, 1, {1, 1, 1, 1, 2, 2, 2, 2, 3, 3}},
      {14, 2, {2, 2, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3}},
  };
  for (const Case& c : cases) {
    std::vector<OverviewCellRecord> cells(static_cast<size_t>(c.count));
    AssignOverviewPriorities(&cells, Grid(c.count, 2, 2, c.top));
    std::vector<uint16_t> got;
    for (const OverviewCellRecord& cell : cells) got.push_back(cell.priority);
    EXPECT_EQ(got, c.priorities) << "top row " << c.top;
  }
  std::vector<OverviewCellRecord> cells(14);
  AssignOverviewPriorities(&cells, Grid(14, 2, 2, 3));
  int drawn = 0;
  cells[5].thumbnail = &drawn;  // cell 6 already has its thumbnail
  // Within one priority the cells go in ascending order: 5, 7 and 8 of the visible page, then 1 to
  // 4 and 9 to 12, then 13 and 14.
  EXPECT_EQ(OverviewRenderOrder(cells), std::vector<int>({5, 7, 8, 1, 2, 3, 4, 9, 10, 11, 12, 13, 14}));
}

}  // namespace
