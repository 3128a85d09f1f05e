// Plays the person at the real overview under Wine: finds the window by its
// class, reads the grid it shows and gives the points of its cells.
#pragma once

#include <windows.h>

#include <algorithm>
#include <functional>
#include <thread>

#include "foundation/dialogs/testing/window_wait_win32.h"
#include "output/overview_grid.h"
#include "session/overview_window.h"
#include "ui/output/overview_window_win32.h"

// Plays the person at the overview, whose window class is its own: waits for
// the shown window, then runs the actions while the test sits in its modal loop.
class OverviewRobot {
 public:
  explicit OverviewRobot(std::function<void(HWND dialog)> actions)
      : thread_([actions] {
          HWND dialog = WaitForModal("the overview window", [] { return FindWindowA(kOverviewClass, nullptr); });
          WaitForWindowThread(dialog);
          actions(dialog);
        }) {}
  ~OverviewRobot() {
    if (thread_.joinable()) thread_.join();
  }

 private:
  std::thread thread_;
};

// The grid as the dialog shows it: columns and rows from the grid static's size.
struct ShownGrid {
  HWND dialog;
  OverviewGrid grid;
  POINT origin;  // the grid static's client origin in dialog coordinates
};

inline ShownGrid ReadGrid(HWND dialog, int count, int gap) {
  ShownGrid shown = {dialog, {}, {0, 0}};
  HWND gridWindow = GetDlgItem(dialog, 1230);
  RECT client;
  GetClientRect(gridWindow, &client);
  MapWindowPoints(gridWindow, dialog, &shown.origin, 1);
  OverviewGrid& grid = shown.grid;
  grid.count = count;
  grid.cellWidth = grid.cellHeight = kOverviewCellSize;
  grid.gap = gap;
  grid.areaLeft = grid.areaTop = 4;
  grid.columns = (client.right - gap - 2) / (gap + kOverviewCellSize);
  grid.rows = (client.bottom - gap - 2) / (gap + kOverviewCellSize);
  SCROLLINFO info = {};
  info.cbSize = sizeof info;
  info.fMask = SIF_POS;
  GetScrollInfo(GetDlgItem(dialog, 1000), SB_CTL, &info);
  grid.topRow = std::max(1, info.nPos);
  return shown;
}

inline LPARAM CellPoint(const ShownGrid& shown, int cell) {
  int position = cell - OverviewCellAt(shown.grid, 0);
  CellRect r = OverviewPositionRect(shown.grid, position);
  return MAKELPARAM(shown.origin.x + (r.left + r.right) / 2, shown.origin.y + (r.top + r.bottom) / 2);
}

