#include "ui/shell/win32/hints_win32.h"

// Not built yet: the hint tables; the hint line stays as it is.
void UpdateHintLine(HWND, int, HWND) {}

// Not built yet: the tooltip window; no dialog shows tooltips.
void AddDialogTooltips(int, HWND) {}

// Not built yet: no tooltips were added.
void RemoveDialogTooltips(int, HWND) {}

// Not built yet: no tooltip asks for its text.
bool OnTooltipNeedText(int, HWND, const NMHDR*) { return false; }

// The item's text on the list's colours; greyed items in grey.
void DrawOwnerDrawComboItem(const DRAWITEMSTRUCT* item) {
  if (item->itemID == static_cast<UINT>(-1)) return;
  const bool selected = (item->itemState & ODS_SELECTED) != 0;
  FillRect(item->hDC, &item->rcItem, GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
  char text[256] = {};
  SendMessageA(item->hwndItem, CB_GETLBTEXT, item->itemID, reinterpret_cast<LPARAM>(text));
  const bool greyed = (static_cast<int32_t>(item->itemData) & kComboItemGreyed) != 0;
  SetBkMode(item->hDC, TRANSPARENT);
  SetTextColor(item->hDC, GetSysColor(greyed ? COLOR_GRAYTEXT : selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
  RECT rect = item->rcItem;
  rect.left += 2;
  DrawTextA(item->hDC, text, -1, &rect, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
}
