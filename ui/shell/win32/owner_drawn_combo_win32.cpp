/*
 * Measures and paints the rows of owner-drawn combo boxes from flag bits packed into each item's
 * 32-bit data. Painting settles the colours first, then moves one running x position to the right:
 * item image, prefix character, label, so a part that is absent leaves no gap. Separators leave
 * that path early and get only a line.
 */
#include "ui/shell/win32/owner_drawn_combo_win32.h"

#include <cstdio>

#include "foundation/memory.h"
#include "ui/shell/combo_item_data.h"
#include "ui/shell/win32/preview_area_win32.h"

namespace {

constexpr int kHeightCombo = 1042;
constexpr UINT kDefaultItemHeight = 12;
constexpr int kPrefixAdvance = 10;

// A variant of the combo's font; null when the combo has none.
HFONT VariantFont(HWND combo, bool italic, bool bold) {
  // The combo is asked for its font, so the variant differs from it only in slant or weight. The
  // caller owns the returned font and must delete it.
  HFONT font = reinterpret_cast<HFONT>(SendMessageA(combo, WM_GETFONT, 0, 0));
  LOGFONTA log;
  if (!font || !GetObjectA(font, sizeof log, &log)) return nullptr;
  if (italic) log.lfItalic = TRUE;
  if (bold) log.lfWeight = FW_BOLD;
  return CreateFontIndirectA(&log);
}

// The image at the text's place; the text moves right by its width and the indent.
void DrawItemImage(HDC dc, int index, const RECT& row, int indent, int* left) {
  HBITMAP image = LoadBitmapA(static_cast<HINSTANCE>(GetModuleInstance()),
                              MAKEINTRESOURCEA(kComboItemImages[index]));
  // An image that fails to load leaves *left alone, and the text starts at the plain indent.
  if (!image) return;
  BITMAP size;
  GetObjectA(image, sizeof size, &size);
  HDC memory = CreateCompatibleDC(dc);
  HGDIOBJ old = SelectObject(memory, image);
  const int top = row.top + (row.bottom - row.top - size.bmHeight) / 2;
  BitBlt(dc, *left, top, size.bmWidth, size.bmHeight, memory, 0, 0, SRCCOPY);
  // GDI does not delete a bitmap that is still selected into a context, so the old one goes back
  // first.
  SelectObject(memory, old);
  DeleteDC(memory);
  DeleteObject(image);
  *left += size.bmWidth + indent;
}

}  // namespace

void MeasureOwnerDrawComboItem(MEASUREITEMSTRUCT* item) {
  HWND combo = gPaletteGeneralPage ? GetDlgItem(gPaletteGeneralPage, kHeightCombo) : nullptr;
  if (!combo) {
    item->itemHeight = kDefaultItemHeight;
    return;
  }
  // Item -1 is the combo's selection field; every list row gets the height of row 0.
  const WPARAM which = item->itemID == static_cast<UINT>(-1) ? static_cast<WPARAM>(-1) : 0;
  item->itemHeight = static_cast<UINT>(SendMessageA(combo, CB_GETITEMHEIGHT, which, 0));
}

void DrawOwnerDrawComboItem(const DRAWITEMSTRUCT* item) {
  if (item->itemID == static_cast<UINT>(-1)) return;
  HDC dc = item->hDC;
  const RECT& row = item->rcItem;
  const int32_t data = static_cast<int32_t>(item->itemData);
  const bool separator = (data & kComboItemSeparator) != 0;
  const bool selected = (item->itemState & ODS_SELECTED) != 0;
  int text = COLOR_WINDOWTEXT, back = COLOR_WINDOW;
  // The first match wins: a greyed item keeps the window background even while selected, so no
  // highlight shows on it.
  if (item->itemState & ODS_DISABLED) {
    text = COLOR_GRAYTEXT;
    back = COLOR_BTNFACE;
  } else if (data & kComboItemGreyed) {
    text = COLOR_GRAYTEXT;
  } else if (selected) {
    text = COLOR_HIGHLIGHTTEXT;
    back = COLOR_HIGHLIGHT;
  }
  if (separator) {
    FillRect(dc, &row, GetSysColorBrush(COLOR_WINDOW));
    const int middle = (row.top + row.bottom) / 2;
    HGDIOBJ old = SelectObject(dc, GetStockObject(BLACK_PEN));
    MoveToEx(dc, row.left, middle, nullptr);
    LineTo(dc, row.right, middle);
    SelectObject(dc, old);
    return;
  }
  FillRect(dc, &row, GetSysColorBrush(back));
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, GetSysColor(text));

  // The low word is the average character width, which is 4 dialog units: 8 pixels give an indent
  // of 2 * (8 / 4) = 4.
  const int indent = 2 * (LOWORD(GetDialogBaseUnits()) / 4);
  int left = row.left + indent;
  const int image = ComboItemImage(data);
  if ((data & kComboItemDrawImage) && image < kComboItemImageCount) DrawItemImage(dc, image, row, indent, &left);

  HFONT variant = (data & (kComboItemItalic | kComboItemBold))
                      ? VariantFont(item->hwndItem, (data & kComboItemItalic) != 0, (data & kComboItemBold) != 0)
                      : nullptr;
  // Selected before the metrics are read, so that the centring uses the height of the font really
  // drawn.
  HGDIOBJ oldFont = variant ? SelectObject(dc, variant) : nullptr;
  TEXTMETRICA metrics;
  GetTextMetricsA(dc, &metrics);
  const int top = row.top + (row.bottom - row.top - metrics.tmHeight) / 2;
  const int prefix = ComboItemPrefix(data);
  if ((data & kComboItemDrawPrefix) && prefix < kComboItemPrefixCount) {
    char mark[2];
    std::snprintf(mark, sizeof mark, "%c", kComboItemPrefixes[prefix]);
    TextOutA(dc, left, top, mark, 1);
    left += kPrefixAdvance;
  }
  // CB_GETLBTEXT takes no buffer size, so the length is asked first; a label of 256 or more
  // characters is drawn empty.
  char label[256] = "";
  if (SendMessageA(item->hwndItem, CB_GETLBTEXTLEN, item->itemID, 0) < static_cast<LRESULT>(sizeof label))
    SendMessageA(item->hwndItem, CB_GETLBTEXT, item->itemID, reinterpret_cast<LPARAM>(label));
  TextOutA(dc, left, top, label, lstrlenA(label));
  if (variant) {
    SelectObject(dc, oldFont);
    DeleteObject(variant);
  }
  if ((item->itemState & ODS_FOCUS) != 0) DrawFocusRect(dc, &row);
}
