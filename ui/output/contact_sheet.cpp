/*
 * Prints the overview's cells as a contact sheet, either the selected ones or all of them.
 * ContactSheetPrint collects 1-based cell numbers, asks for a printer and opens the document;
 * PrintSheetPages then measures the page, gets a layout for that many cells and prints page by
 * page. Positions come from the layout functions in device pixels, so the drawing code does no
 * placement of its own. A SheetJob carries the DCs, fonts and cell data down to the page and cell
 * functions.
 */
#include "ui/output/contact_sheet.h"

#include <cstdio>
#include <string>
#include <vector>

#include "foundation/dialogs/win32/print_dialog_win32.h"
#include "output/contact_sheet_layout.h"
#include "output/resource_text.h"

namespace {

constexpr char kDocumentName[] = "Quillbrook ContactSheet";
constexpr uint32_t kPictureText = 1001;      // "Bild"
constexpr uint32_t kPageText = 2304;         // "Seite"
constexpr uint32_t kPlaceholderText = 2305;  // the three lines of a missing thumbnail
// The caption callback receives the buffer without its size, so its text must fit in this many
// bytes, terminator included.
constexpr int kCaptionSize = 260;

// The driver calls this while it works: the overview keeps painting.
BOOL CALLBACK ContactSheetAbort(HDC, int) {
  MSG message;
  // The null window takes in messages for every window of this thread, and PeekMessageA returns at
  // once when none is waiting, so printing is not held up.
  while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
  // TRUE lets the job go on; FALSE would cancel it.
  return TRUE;
}

HFONT SheetFont(HDC printer, int points) {
  // A negative height asks for the character height without internal leading, which is what a
  // point size means. At 600 dots per inch, 10 points give 10 * 600 / 72, rounded to 83 pixels.
  return CreateFontA(-MulDiv(points, GetDeviceCaps(printer, LOGPIXELSY), 72), 0, 0, 0, FW_DONTCARE, FALSE, FALSE,
                     FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, PROOF_QUALITY,
                     DEFAULT_PITCH | FF_DONTCARE, "Arial");
}

RECT AsRect(const SheetBox& box) { return RECT{box.left, box.top, box.right, box.bottom}; }

void DrawSheetText(HDC printer, const std::string& text, const SheetBox& box, UINT format) {
  RECT rect = AsRect(box);
  DrawTextA(printer, text.c_str(), -1, &rect, format);
}

// Number 0 asks the callback for the sheet's title, and numbers from 1 for a cell's caption.
// Without a callback the text is the picture word and the number. The buffer starts zeroed, so a
// callback that writes nothing yields an empty caption.
std::string SheetCaption(OverviewCaptionCallback caption, int number) {
  char text[kCaptionSize] = {};
  if (caption)
    caption(number, text);
  else
    std::snprintf(text, sizeof(text), "%s %d", ResourceText(kPictureText).c_str(), number);
  return text;
}

// Owns nothing. The layout and numbers are held by reference and must outlive the job, which they
// do as locals of PrintSheetPages and its caller.
struct SheetJob {
  HDC printer;
  HDC memory;
  HFONT headFont;
  HFONT captionFont;
  const ContactSheetLayout& layout;
  const OverviewCellRecord* cells;
  const std::vector<int>& numbers;  // the 1-based cells to print, in cell order
  OverviewCaptionCallback caption;
};

void PrintSheetCell(const SheetJob& job, int number, int x, int y) {
  // Numbers are 1-based, the array 0-based: number 1 is cells[0].
  const OverviewCellRecord& cell = job.cells[number - 1];
  // The size of the cell's thumbnail rectangle serves as the bitmap's source size in StretchBlt.
  int width = cell.thumbnailRect.right - cell.thumbnailRect.left;
  int height = cell.thumbnailRect.bottom - cell.thumbnailRect.top;
  if (cell.thumbnail) {
    SheetBox picture = SheetCellPicture(job.layout, x, y, width, height);
    HGDIOBJ old = SelectObject(job.memory, static_cast<HBITMAP>(cell.thumbnail));
    StretchBlt(job.printer, picture.left, picture.top, picture.right - picture.left, picture.bottom - picture.top,
               job.memory, 0, 0, width, height, SRCCOPY);
    // Takes the thumbnail out of the memory DC again, since a bitmap can be selected into one DC
    // at a time. It still belongs to the overview and is not deleted here.
    SelectObject(job.memory, old);
  } else {
    COLORREF oldColour = SetTextColor(job.printer, RGB(255, 0, 0));
    DrawSheetText(job.printer, ResourceText(kPlaceholderText), SheetCellPlaceholder(job.layout, x, y),
                  DT_CENTER | DT_WORDBREAK);
    SetTextColor(job.printer, oldColour);
  }
  DrawSheetText(job.printer, SheetCaption(job.caption, number), SheetCellCaption(job.layout, x, y),
                DT_CENTER | DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS);
  // Drawn last, so the border lies on top of the picture and caption.
  RECT frame = AsRect(SheetCellFrame(job.layout, x, y));
  FrameRect(job.printer, &frame, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
}

// One page: the head, then the rows of cells from the page's first.
void PrintSheetPage(const SheetJob& job, int page) {
  HGDIOBJ oldFont = SelectObject(job.printer, job.headFont);
  // Without a callback the page has no title, just the page number.
  if (job.caption)
    DrawSheetText(job.printer, SheetCaption(job.caption, 0), SheetTitleBox(job.layout),
                  DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_PATH_ELLIPSIS);
  char pageText[64];
  std::snprintf(pageText, sizeof(pageText), "%s %d/%d", ResourceText(kPageText).c_str(), page, job.layout.pages);
  DrawSheetText(job.printer, pageText, SheetPageNumberBox(job.layout), DT_SINGLELINE | DT_VCENTER | DT_RIGHT);
  SelectObject(job.printer, job.captionFont);
  int perPage = job.layout.rows * job.layout.columns;
  // With 4 rows of 3 columns a page holds 12 cells, so page 3 starts at index 24; with 30 numbers
  // its loop ends after 6 cells.
  int first = (page - 1) * perPage;
  for (int k = 0; k < perPage && first + k < static_cast<int>(job.numbers.size()); ++k) {
    int x = 0, y = 0;
    // The position follows from k, the place on this page, while the cell printed there follows
    // from first + k.
    SheetCellOrigin(job.layout, k, &x, &y);
    PrintSheetCell(job, job.numbers[first + k], x, y);
  }
  // Takes the caption font out of the DC, so that PrintSheetPages can delete it after the last
  // page.
  SelectObject(job.printer, oldFont);
}

void PrintSheetPages(HDC printer, const OverviewCellRecord* cells, const std::vector<int>& numbers,
                     OverviewCaptionCallback caption) {
  // In MM_TEXT one logical unit is one device pixel, the unit of the GetDeviceCaps values below
  // and so of the layout.
  SetMapMode(printer, MM_TEXT);
  PrinterPage page;
  page.pixelsPerInchY = GetDeviceCaps(printer, LOGPIXELSY);
  page.width = GetDeviceCaps(printer, HORZRES);
  page.height = GetDeviceCaps(printer, VERTRES);
  page.offsetX = GetDeviceCaps(printer, PHYSICALOFFSETX);
  page.offsetY = GetDeviceCaps(printer, PHYSICALOFFSETY);
  ContactSheetLayout layout = LayoutContactSheet(page, static_cast<int>(numbers.size()));
  HDC memory = CreateCompatibleDC(printer);
  HFONT headFont = SheetFont(printer, 10);
  HFONT captionFont = SheetFont(printer, 8);
  SheetJob job{printer, memory, headFont, captionFont, layout, cells, numbers, caption};
  for (int p = 1; p <= layout.pages; ++p) {
    // A page that cannot be started ends the loop, but the fonts and memory DC are still freed
    // below.
    if (StartPage(printer) <= 0) break;
    PrintSheetPage(job, p);
    EndPage(printer);
  }
  DeleteObject(headFont);
  DeleteObject(captionFont);
  DeleteDC(memory);
}

}  // namespace

void ContactSheetPrint(HWND overview, const OverviewCellRecord* cells, int cellCount, OverviewCaptionCallback caption) {
  std::vector<int> selected;
  for (int i = 0; i < cellCount; ++i)
    if (cells[i].selected) selected.push_back(i + 1);
  bool selectionChosen = false;
  // The call is told whether at least two cells are selected, and reports through selectionChosen
  // whether to print just those.
  HDC printer = AskPrinter(overview, selected.size() >= 2, &selectionChosen);
  if (!printer) return;
  std::vector<int> numbers = selected;
  // With cells 1 and 3 of 5 selected, numbers is {1, 3} if the selection was chosen and {1, 2, 3,
  // 4, 5} otherwise.
  if (!selectionChosen) {
    numbers.clear();
    for (int i = 0; i < cellCount; ++i) numbers.push_back(i + 1);
  }
  // Nothing is printed, and nothing said, on a printer that cannot stretch
  // bitmaps or take the abort procedure, or that refuses the document.
  if ((GetDeviceCaps(printer, RASTERCAPS) & RC_STRETCHBLT) && SetAbortProc(printer, ContactSheetAbort) > 0) {
    DOCINFOA document = {};
    document.cbSize = sizeof(document);
    document.lpszDocName = kDocumentName;
    // EndDoc belongs to a document that did start, so it stays inside this branch.
    if (StartDocA(printer, &document) > 0) {
      PrintSheetPages(printer, cells, numbers, caption);
      EndDoc(printer);
    }
  }
  // The DC from AskPrinter is this function's to delete, whether or not anything was printed.
  DeleteDC(printer);
}
