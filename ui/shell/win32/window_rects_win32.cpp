/*
 * Converts rectangles by mapping both corners in one call; item rectangles start from screen
 * coordinates.
 */
#include "ui/shell/win32/window_rects_win32.h"

void MapRectBetweenWindows(HWND from, HWND to, RECT* rect) {
  MapWindowPoints(from, to, reinterpret_cast<POINT*>(rect), 2);
}

RECT ItemRectInDialog(HWND dialog, int id) {
  RECT r;
  GetWindowRect(GetDlgItem(dialog, id), &r);
  MapRectBetweenWindows(nullptr, dialog, &r);
  return r;
}
