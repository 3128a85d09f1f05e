/*
 * Turns a printer's page figures into a grid of cells, then places each cell and the boxes inside
 * it. LayoutContactSheet comes first; the other functions read its result and keep no state. Whole
 * millimetres decide how many cells fit, and the space left over is spread as pixel gaps between
 * them.
 */
#include "output/contact_sheet_layout.h"

namespace {

const double kInchesPerMillimetre = 0.03937007874015748;
const int kCellWidthMM = 40;
const int kCellHeightMM = 44;
const int kHeadMM = 10;

// Each edge is converted from the same origin, so boxes that share a millimetre edge meet exactly,
// as the title and page-number boxes do at widthMM - 25.
SheetBox Box(const ContactSheetLayout& layout, int x, int y, double leftMM, double topMM, double rightMM,
             double bottomMM) {
  SheetBox box;
  box.left = x + SheetPixels(leftMM, layout.ppmm);
  box.top = y + SheetPixels(topMM, layout.ppmm);
  box.right = x + SheetPixels(rightMM, layout.ppmm);
  box.bottom = y + SheetPixels(bottomMM, layout.ppmm);
  return box;
}

int CeilDiv(int a, int b) { return (a + b - 1) / b; }

}  // namespace

int SheetPixels(double mm, double ppmm) { return static_cast<int>(mm * ppmm); }

ContactSheetLayout LayoutContactSheet(const PrinterPage& page, int cellCount) {
  ContactSheetLayout layout;
  layout.ppmm = page.pixelsPerInchY * kInchesPerMillimetre;
  // Without a usable resolution the empty layout, with 0 pages, is returned before anything is
  // divided by ppmm.
  if (layout.ppmm <= 0) return layout;
  // Only a zero horizontal offset is replaced by a 5 mm margin; the top offset is taken as it is.
  layout.left = page.offsetX != 0 ? page.offsetX : SheetPixels(5, layout.ppmm);
  layout.top = page.offsetY;
  layout.widthMM = static_cast<int>((page.width - layout.left) / layout.ppmm);
  layout.heightMM = static_cast<int>((page.height - layout.top) / layout.ppmm);

  layout.columns = layout.widthMM / kCellWidthMM;
  // A single column has no gap, and columns - 1 would be zero. At 600 pixels per inch (23.62 per
  // mm), 194 mm holds 4 columns, and the spare 34 mm gives three gaps of 267 pixels.
  if (layout.columns > 1)
    layout.columnGap =
        static_cast<int>((layout.widthMM - kCellWidthMM * layout.columns) * layout.ppmm / (layout.columns - 1));
  layout.rows = (layout.heightMM - kHeadMM) / kCellHeightMM;
  if (layout.rows > 1)
    layout.rowGap =
        static_cast<int>((layout.heightMM - kHeadMM - kCellHeightMM * layout.rows) * layout.ppmm / (layout.rows - 1));
  // A page smaller than one cell still takes one (cut off at the edge)
  // rather than dividing by an empty grid.
  if (layout.columns < 1) layout.columns = 1;
  if (layout.rows < 1) layout.rows = 1;
  // Returning here keeps a count of zero from becoming a zero column count that CeilDiv divides by
  // below.
  if (cellCount <= 0) {
    layout.columns = layout.rows = 0;
    return layout;
  }
  layout.pages = CeilDiv(cellCount, layout.rows * layout.columns);
  // The gaps keep their full-page values, so a few cells are not spread out. With a 4 x 6 grid, 10
  // cells leave 4 columns and 3 rows.
  if (layout.columns > cellCount) layout.columns = cellCount;
  if (layout.rows > CeilDiv(cellCount, layout.columns)) layout.rows = CeilDiv(cellCount, layout.columns);
  return layout;
}

SheetBox SheetTitleBox(const ContactSheetLayout& layout) {
  return Box(layout, layout.left, layout.top, 2, 0, layout.widthMM - 25, kHeadMM);
}

SheetBox SheetPageNumberBox(const ContactSheetLayout& layout) {
  return Box(layout, layout.left, layout.top, layout.widthMM - 25, 0, layout.widthMM - 2, kHeadMM);
}

// Cells fill row by row: with 4 columns, index 5 is column 1 of row 1. Without columns, the origin
// of the first cell is returned.
void SheetCellOrigin(const ContactSheetLayout& layout, int indexOnPage, int* x, int* y) {
  int column = layout.columns > 0 ? indexOnPage % layout.columns : 0;
  int row = layout.columns > 0 ? indexOnPage / layout.columns : 0;
  *x = layout.left + column * (SheetPixels(kCellWidthMM, layout.ppmm) + layout.columnGap);
  *y = layout.top + SheetPixels(kHeadMM, layout.ppmm) + row * (SheetPixels(kCellHeightMM, layout.ppmm) + layout.rowGap);
}

SheetBox SheetCellFrame(const ContactSheetLayout& layout, int x, int y) { return Box(layout, x, y, 2, 2, 38, 42); }

SheetBox SheetCellCaption(const ContactSheetLayout& layout, int x, int y) {
  return Box(layout, x, y, 2.5, 35, 37.5, 41.5);
}

SheetBox SheetCellPlaceholder(const ContactSheetLayout& layout, int x, int y) {
  return Box(layout, x, y, 5, 14, 35, 35);
}

// At 600 pixels per inch the square is 708 pixels with a margin of 118. A 2000 x 1000 image
// becomes 708 x 354 and starts 177 + 118 = 295 pixels below y. An image without a positive size
// gives an all-zero box.
SheetBox SheetCellPicture(const ContactSheetLayout& layout, int x, int y, int imageWidth, int imageHeight) {
  int side = SheetPixels(30, layout.ppmm);
  int margin = SheetPixels(5, layout.ppmm);
  SheetBox box;
  if (imageWidth <= 0 || imageHeight <= 0) return box;
  int width = side;
  int height = side;
  if (imageWidth > imageHeight)
    height = static_cast<int>(static_cast<double>(imageHeight) / imageWidth * side);
  else
    width = static_cast<int>(static_cast<double>(imageWidth) / imageHeight * side);
  box.left = x + (side - width) / 2 + margin;
  box.top = y + (side - height) / 2 + margin;
  box.right = box.left + width;
  box.bottom = box.top + height;
  return box;
}
