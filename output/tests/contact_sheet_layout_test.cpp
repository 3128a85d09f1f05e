// The contact sheet's geometry in printer pixels: margins, the grid of
// 40 x 44 mm cells and its gaps, the pages, and the boxes inside a cell.
#include <gtest/gtest.h>

#include <cmath>

#include "output/contact_sheet_layout.h"

namespace {

const int kDpi = 600;
// Pixels per millimetre, 600 / 25.4 or about 23.62.
const double kPpmm = kDpi * 0.03937007874015748;

// Cuts the fraction off, so sums depend on where the cut is made: Px(80) is 1889, but twice Px(40)
// is 1888. The expectations therefore add parts that were cut singly.
int Px(double mm) { return static_cast<int>(mm * kPpmm); }

// A page whose printable area past the margins measures the given whole millimetres.
PrinterPage PageOf(int widthMM, int heightMM, int offsetX = 0, int offsetY = 0) {
  PrinterPage page;
  page.pixelsPerInchY = kDpi;
  page.offsetX = offsetX;
  page.offsetY = offsetY;
  // Without a physical offset the layout takes a 5 mm left margin, so the page must be wider by
  // that much for the requested width to remain. The top gets no such margin.
  int left = offsetX != 0 ? offsetX : Px(5);
  // Rounding up keeps the whole millimetres: 200 mm are 4724.4 pixels, and 4724 would measure just
  // under 200 when converted back.
  page.width = left + static_cast<int>(std::ceil(widthMM * kPpmm));
  page.height = offsetY + static_cast<int>(std::ceil(heightMM * kPpmm));
  return page;
}

TEST(ContactSheetLayout, MarginsComeFromThePhysicalOffsets) {
  ContactSheetLayout none = LayoutContactSheet(PageOf(200, 186), 1);
  EXPECT_DOUBLE_EQ(none.ppmm, kPpmm);
  EXPECT_EQ(none.left, Px(5));  // no physical offset: 5 mm
  EXPECT_EQ(none.top, 0);       // and the grid starts right under the head band
  int x = 0, y = 0;
  SheetCellOrigin(none, 0, &x, &y);
  EXPECT_EQ(x, Px(5));
  // The first cell starts below the 10 mm head band, which is 236 pixels high.
  EXPECT_EQ(y, Px(10));

  ContactSheetLayout offset = LayoutContactSheet(PageOf(200, 186, 71, 83), 1);
  // A physical offset replaces the 5 mm margin and is not added to it.
  EXPECT_EQ(offset.left, 71);
  EXPECT_EQ(offset.top, 83);
  EXPECT_EQ(offset.widthMM, 200);
  EXPECT_EQ(offset.heightMM, 186);
  SheetCellOrigin(offset, 0, &x, &y);
  EXPECT_EQ(x, 71);
  EXPECT_EQ(y, 83 + Px(10));
}

// The sizes follow from 40 mm columns and 44 mm rows below a 10 mm head band: 186 = 10 + 4 * 44.
// The page of 79 x 97 mm is one millimetre short of a second column and of a second row.
TEST(ContactSheetLayout, SpareWidthAndHeightAreSpreadOverTheGaps) {
  struct Case {
    int widthMM, heightMM;
    int columns, columnGap;
    int rows, rowGap;
  } cases[] = {
      {200, 186, 5, 0, 4, 0},                                   // exactly 5 x 4 cells
      {215, 186, 5, static_cast<int>(15 * kPpmm / 4), 4, 0},    // 15 mm over 4 gaps
      {200, 196, 5, 0, 4, static_cast<int>(10 * kPpmm / 3)},    // 10 mm over 3 gaps
      {79, 97, 1, 0, 1, 0},                                     // one cell: no gap to spread
      {30, 40, 1, 0, 1, 0},                                     // smaller than a cell: still one
  };
  for (const Case& c : cases) {
    // A hundred cells fill even the largest grid here, so the columns and rows are those of the
    // page, not of the cell count.
    ContactSheetLayout layout = LayoutContactSheet(PageOf(c.widthMM, c.heightMM), 100);
    SCOPED_TRACE(testing::Message() << c.widthMM << " x " << c.heightMM << " mm");
    EXPECT_EQ(layout.widthMM, c.widthMM);
    EXPECT_EQ(layout.columns, c.columns);
    EXPECT_EQ(layout.columnGap, c.columnGap);
    EXPECT_EQ(layout.rows, c.rows);
    EXPECT_EQ(layout.rowGap, c.rowGap);
  }
}

// A page of 215 x 196 mm leaves 15 mm of spare width and 10 mm of spare height. Seven cells need a
// second row, while 21 need a second page and keep the full 5 x 4 grid.
TEST(ContactSheetLayout, PagesAndTheGridShrinkToTheCells) {
  // A page for 5 x 4 = 20 cells.
  struct Case {
    int cells;
    int pages, columns, rows;
  } cases[] = {
      {3, 1, 3, 1},   // one row of three, gaps kept
      {7, 1, 5, 2},
      {20, 1, 5, 4},
      {21, 2, 5, 4},
      {41, 3, 5, 4},
      {0, 0, 0, 0},   // nothing to print
  };
  for (const Case& c : cases) {
    ContactSheetLayout layout = LayoutContactSheet(PageOf(215, 196), c.cells);
    SCOPED_TRACE(testing::Message() << c.cells << " cells");
    EXPECT_EQ(layout.pages, c.pages);
    EXPECT_EQ(layout.columns, c.columns);
    EXPECT_EQ(layout.rows, c.rows);
    // The gaps stay those of the full page even for three cells, 88 pixels between columns and 78
    // between rows. With no cells they are not checked.
    if (c.cells > 0) {
      EXPECT_EQ(layout.columnGap, static_cast<int>(15 * kPpmm / 4));
      EXPECT_EQ(layout.rowGap, static_cast<int>(10 * kPpmm / 3));
    }
  }
}

TEST(ContactSheetLayout, CellsAdvanceByThePitchAndTheGaps) {
  ContactSheetLayout layout = LayoutContactSheet(PageOf(215, 196, 40, 50), 20);
  int x = 0, y = 0;
  // The index counts from 0 and runs along the rows: 7 = 1 * 5 + 2, so one row and two columns lie
  // before the cell.
  SheetCellOrigin(layout, 7, &x, &y);  // row 2, column 3
  // Cell width and gap are whole pixels before they are multiplied: 40 + 2 * (944 + 88) = 2104.
  EXPECT_EQ(x, 40 + 2 * (Px(40) + layout.columnGap));
  EXPECT_EQ(y, 50 + Px(10) + Px(44) + layout.rowGap);
}

// The two boxes meet at 175 mm without a gap and leave 2 mm free at either edge of the 200 mm
// width.
TEST(ContactSheetLayout, HeadBandsSplitTheWidth) {
  ContactSheetLayout layout = LayoutContactSheet(PageOf(200, 186, 40, 50), 1);
  SheetBox title = SheetTitleBox(layout);
  SheetBox number = SheetPageNumberBox(layout);
  EXPECT_EQ(title.left, 40 + Px(2));
  EXPECT_EQ(title.right, 40 + Px(175));
  EXPECT_EQ(number.left, 40 + Px(175));
  EXPECT_EQ(number.right, 40 + Px(198));
  for (const SheetBox& band : {title, number}) {
    EXPECT_EQ(band.top, 50);
    EXPECT_EQ(band.bottom, 50 + Px(10));
  }
}

TEST(ContactSheetLayout, BoxesInsideACell) {
  ContactSheetLayout layout = LayoutContactSheet(PageOf(200, 186), 1);
  // An origin away from zero shows that the boxes are placed relative to the cell.
  const int x = 1000, y = 2000;
  struct Case {
    SheetBox box;
    // Millimetres from the cell's corner, as double because the caption box uses half millimetres.
    double left, top, right, bottom;
  } cases[] = {
      {SheetCellFrame(layout, x, y), 2, 2, 38, 42},
      {SheetCellCaption(layout, x, y), 2.5, 35, 37.5, 41.5},
      {SheetCellPlaceholder(layout, x, y), 5, 14, 35, 35},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.box.left, x + Px(c.left));
    EXPECT_EQ(c.box.top, y + Px(c.top));
    EXPECT_EQ(c.box.right, x + Px(c.right));
    EXPECT_EQ(c.box.bottom, y + Px(c.bottom));
  }
}

TEST(ContactSheetLayout, PicturesFitThe30MillimetreSquare) {
  ContactSheetLayout layout = LayoutContactSheet(PageOf(200, 186), 1);
  // The 30 mm square sits in the middle of the 40 mm cell width, which leaves 5 mm on each side.
  const int side = Px(30), margin = Px(5);
  const int x = 100, y = 300;

  SheetBox landscape = SheetCellPicture(layout, x, y, 300, 200);
  // The quotient is formed first, as the cut to whole pixels can depend on the order of the
  // operations.
  int height = static_cast<int>(200.0 / 300 * side);
  EXPECT_EQ(landscape.left, x + margin);
  EXPECT_EQ(landscape.right - landscape.left, side);
  EXPECT_EQ(landscape.bottom - landscape.top, height);
  EXPECT_EQ(landscape.top, y + (side - height) / 2 + margin);

  SheetBox portrait = SheetCellPicture(layout, x, y, 150, 400);
  // The longer side fills the 708 pixels: 150 / 400 * 708 = 265.5 is cut to 265, and the left edge
  // is 100 + 443 / 2 + 118 = 439.
  int width = static_cast<int>(150.0 / 400 * side);
  EXPECT_EQ(portrait.top, y + margin);
  EXPECT_EQ(portrait.bottom - portrait.top, side);
  EXPECT_EQ(portrait.right - portrait.left, width);
  EXPECT_EQ(portrait.left, x + (side - width) / 2 + margin);

  SheetBox square = SheetCellPicture(layout, x, y, 64, 64);
  EXPECT_EQ(square.left, x + margin);
  EXPECT_EQ(square.top, y + margin);
  EXPECT_EQ(square.right - square.left, side);
  EXPECT_EQ(square.bottom - square.top, side);

  // A picture without width has to give a box without width; its height is left open.
  SheetBox empty = SheetCellPicture(layout, x, y, 0, 50);
  EXPECT_EQ(empty.right - empty.left, 0);
}

}  // namespace
