#include "ui/shell/win32/window_rects_win32.h"

void MapRectBetweenWindows(HWND from, HWND to, RECT* rect) {
  MapWindowPoints(from, to, reinterpret_cast<POINT*>(rect), 2);
}

void InvalidateItemInset(HWND dialog, int itemId, int inset, bool erase) {
  HWND item = itemId ? GetDlgItem(dialog, itemId) : dialog;
  RECT rect;
  if (!item || !GetClientRect(item, &rect)) return;
  MapRectBetweenWindows(item, dialog, &rect);
  InflateRect(&rect, -inset, -inset);
  InvalidateRect(dialog, &rect, erase);
}

RECT ItemRectInDialog(HWND dialog, int id) {
  RECT r;
  GetWindowRect(GetDlgItem(dialog, id), &r);
  MapRectBetweenWindows(nullptr, dialog, &r);
  return r;
}
