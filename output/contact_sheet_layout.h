// The contact sheet's page geometry: a grid of 40 x 44 mm cells under a 10 mm
// head band, measured in millimetres and converted to the printer's pixels.
// Platform-neutral: the printer's figures come in as plain numbers.
#pragma once

// What the printer reports about its page (GetDeviceCaps).
struct PrinterPage {
  int pixelsPerInchY = 0;  // LOGPIXELSY
  int width = 0;           // HORZRES
  int height = 0;          // VERTRES
  int offsetX = 0;         // PHYSICALOFFSETX
  int offsetY = 0;         // PHYSICALOFFSETY
};

// A rectangle in device pixels.
struct SheetBox {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
};

struct ContactSheetLayout {
  double ppmm = 0;      // device pixels per millimetre, both axes
  int left = 0;         // L
  int top = 0;          // T
  int widthMM = 0;
  int heightMM = 0;
  int columns = 0;      // C, at most the number of cells
  int rows = 0;         // R, at most the rows those cells fill
  int columnGap = 0;    // pixels between cells of a row
  int rowGap = 0;       // pixels between rows
  int pages = 0;        // 0 when there is nothing to print
};

// A distance in millimetres as device pixels, truncated.
int SheetPixels(double mm, double ppmm);

ContactSheetLayout LayoutContactSheet(const PrinterPage& page, int cellCount);

// The page head: the title band and the page-number band.
SheetBox SheetTitleBox(const ContactSheetLayout& layout);
SheetBox SheetPageNumberBox(const ContactSheetLayout& layout);

// The origin of the cell at index (0-based) on its page.
void SheetCellOrigin(const ContactSheetLayout& layout, int indexOnPage, int* x, int* y);

// Boxes of a cell whose origin is (x, y).
SheetBox SheetCellFrame(const ContactSheetLayout& layout, int x, int y);
SheetBox SheetCellCaption(const ContactSheetLayout& layout, int x, int y);
SheetBox SheetCellPlaceholder(const ContactSheetLayout& layout, int x, int y);
// The picture of an image w x h fitted into the 30 mm square: a wider one
// fills the width and is centred vertically, any other fills the height and
// is centred horizontally.
SheetBox SheetCellPicture(const ContactSheetLayout& layout, int x, int y, int imageWidth, int imageHeight);
