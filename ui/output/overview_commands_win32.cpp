// The overview window worked by a person: scrolling, clicks on cells, sorting,
// its buttons and timers, and the grid's own messages.
#include "ui/output/overview_window_parts_win32.h"

#include <commctrl.h>

#include <vector>

#include "foundation/dialogs/alerts.h"
#include "foundation/memory.h"
#include "foundation/system.h"
#include "output/overview_grid.h"
#include "records/frame_record.h"
#include "session/device_layer.h"
#include "ui/output/contact_sheet.h"
#include "ui/output/overview_window_win32.h"
#include "ui/shell/win32/hints_win32.h"
#include "ui/tone/auto_adjust_dialogs_win32.h"

using namespace overview_window;

namespace {

// The button's place in the table is the sort code: name 0, size 1, date 2. The thread is stopped
// before the caller's list is reordered, because it renders by cell number; RefreshOverview then
// drops the old thumbnails and starts again with cell 1 selected.
void SortOverview(int button) {
  const int buttons[3] = {kSortNameButton, kSortSizeButton, kSortDateButton};
  const ButtonImage off[3] = {kNameOff, kSizeOff, kDateOff}, on[3] = {kNameOn, kSizeOn, kDateOn};
  int code = 0;
  for (int i = 0; i < 3; ++i) {
    SetButtonImage(buttons[i], buttons[i] == button ? on[i] : off[i]);
    if (buttons[i] == button) code = i;
  }
  StopOverviewThread();
  if (gModule.params.sortCells) gModule.params.sortCells(code, gModule.grid.count);
  RefreshOverview();
}

// Selected cells and their thumbnails to the add callback; the overview frees the lists.
void AddSelectedOverviewCells(const FrameRecord& frame, uint8_t runBeforeScan) {
  // Both lists run in parallel: entry i of each belongs to the same cell, and a cell not rendered
  // yet gives a null thumbnail. The thumbnails stay in their cells, which delete them when the
  // dialog is destroyed.
  std::vector<uint16_t> chosen = SelectedOverviewCells(gModule.cells);
  std::vector<void*> thumbnails;
  for (uint16_t cell : chosen) thumbnails.push_back(Cell(cell).thumbnail);
  gModule.params.addImages(static_cast<int>(chosen.size()), chosen.data(), thumbnails.data(), &frame, runBeforeScan);
}

// Without an add callback OK ends the dialog with 1, and OverviewWindow hands back the selection.
// In add mode the images go to the callback and the result is 0, as nothing is left to hand back.
// Cancelling the options leaves the overview open.
void OnOverviewOk() {
  StopOverviewThread();
  if (!IsOverviewAddMode()) {
    EndDialog(gModule.dialog, 1);
    return;
  }
  FrameRecord frame = {};
  uint8_t runBeforeScan = 0, imageType = 0;
  if (!RunAutoOptionsDialog(&frame, &runBeforeScan, &imageType)) return;
  AddSelectedOverviewCells(frame, runBeforeScan);
  EndDialog(gModule.dialog, 0);
}

}  // namespace

namespace overview_window {

void OnOverviewScroll(int code) {
  OverviewGrid& grid = gModule.grid;
  OverviewScroll request;
  switch (code) {
    case SB_LINEUP: request = kScrollLineUp; break;
    case SB_LINEDOWN: request = kScrollLineDown; break;
    case SB_PAGEUP: request = kScrollPageUp; break;
    case SB_PAGEDOWN: request = kScrollPageDown; break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: request = kScrollThumb; break;
    default: return;
  }
  // The thumb's position is read from the control, because the scroll message carries only 16 bits
  // of it.
  SCROLLINFO info = {};
  info.cbSize = sizeof info;
  info.fMask = SIF_TRACKPOS;
  GetScrollInfo(Item(kScrollBar), SB_CTL, &info);
  int top = ScrolledTopRow(grid, request, info.nTrackPos);
  // Nothing moved, for example at either end, so neither a redraw nor a restart of the thread is
  // needed.
  if (top == grid.topRow) return;
  int moved = top - grid.topRow;
  grid.topRow = top;
  SetScrollPos(Item(kScrollBar), SB_CTL, top, TRUE);
  RECT area;
  GetClientRect(Item(kGridStatic), &area);
  InflateRect(&area, -7, -7);
  // One row is a cell and its gap: with a cell height of 100 and a gap of 10, moving down one row
  // shifts the picture by -110 pixels.
  int pitch = grid.gap + grid.cellHeight;
  // A thumb move of a full page or more leaves no row that could be shifted, so the grid is then
  // redrawn whole, as it is for page steps.
  bool scrollArea = request == kScrollLineUp || request == kScrollLineDown ||
                    (request == kScrollThumb && moved < grid.rows && -moved < grid.rows);
  if (scrollArea) {
    ScrollWindowEx(Item(kGridStatic), 0, -moved * pitch, &area, &area, nullptr, nullptr, SW_INVALIDATE);
  } else {
    InvalidateRect(Item(kGridStatic), nullptr, FALSE);
  }
  UpdateWindow(Item(kGridStatic));
  // The render order is fixed when the thread starts, so a running one is restarted to do the
  // newly visible page first. A paused one stays paused.
  if (gModule.thread) {
    StopOverviewThread();
    StartOverviewThread();
  }
}

void OnOverviewClick(int x, int y) {
  POINT point = {x, y};
  // The click comes in the dialog's coordinates, while the hit test works in those of the grid
  // static. It answers 0 beside the cells, whose numbers start at 1.
  MapWindowPoints(gModule.dialog, Item(kGridStatic), &point, 1);
  int cell = OverviewHitTest(gModule.grid, point.x, point.y);
  if (!cell) return;
  // With several keys held, Alt goes before Ctrl and Ctrl before Shift.
  OverviewClickKey key = IsKeyDown(VK_MENU)      ? kClickAlt
                         : IsKeyDown(VK_CONTROL) ? kClickCtrl
                         : IsKeyDown(VK_SHIFT)   ? kClickShift
                                                 : kClickPlain;
  RedrawCells(ClickOverviewCell(&gModule.selection, cell, key));
}

void OnOverviewCommand(int id) {
  HWND dialog = gModule.dialog;
  switch (id) {
    case IDOK: OnOverviewOk(); break;
    case IDCANCEL:
      StopOverviewThread();
      EndDialog(dialog, 0);
      break;
    case kOtherFolderButton:
      // The dialog ends with 0 as on cancel; this flag alone tells the caller that another folder
      // was wanted.
      gModule.otherFolder = 1;
      StopOverviewThread();
      EndDialog(dialog, 0);
      break;
    case kPrintButton: {
      // Printing reads the cell records, so the thread is stopped first, which also brings its
      // finished thumbnails into them. It goes on afterwards only if it was running before.
      bool running = gModule.thread != nullptr;
      StopOverviewThread();
      ContactSheetPrint(dialog, gModule.cells.data(), gModule.grid.count, gModule.params.caption);
      if (running) StartOverviewThread();
      break;
    }
    case kRefreshButton:
      RefreshOverview();
      SetButtonImage(kRefreshButton, kRefreshedImage);
      if (gModule.params.flags[0]) SetButtonImage(kPauseButton, kPauseImage);
      break;
    // The thread posts this command too when its pass ends by itself. Its handle is still set
    // then, so the second branch runs, closes the handle and shows the start image.
    case kPauseButton:
      if (!gModule.thread) {
        SetButtonImage(kPauseButton, kPauseImage);
        StartOverviewThread();
      } else {
        SetButtonImage(kPauseButton, kStartImage);
        StopOverviewThread();
      }
      break;
    case kSortNameButton:
    case kSortSizeButton:
    case kSortDateButton: SortOverview(id); break;
    case kSelectAllCommand:
      // Selecting everything is left to add mode.
      if (IsOverviewAddMode()) RedrawCells(SelectAllOverviewCells(&gModule.selection));
      break;
  }
}

void OnOverviewTimer(UINT_PTR timer) {
  OverviewModule& m = gModule;
  switch (timer) {
    case kReadyTimer: {
      uint8_t ready = 1;
      // The device is asked only while no thread is rendering.
      if (!m.thread && DeviceReadyStub(&ready) && !ready) {
        char text[256];
        LoadResourceString(GetModuleInstance(), kNoAdapterText, text, sizeof text);
        ShowAlertText(GetModuleInstance(), kErrorCaption, text);
        PostMessageA(m.dialog, WM_COMMAND, IDCANCEL, 0);
      }
      break;
    }
    case kHintTimer: UpdateHintLine(m.dialog, kOverviewDialog, nullptr); break;
    case kProgressTimer: {
      bool shown = IsWindowVisible(Item(kProgressBar));
      // The bar follows the thread handle: it is hidden at the first tick without a thread and
      // shown again at the next tick with one.
      if (shown) {
        int rendered = m.rendered.load();
        if (rendered != m.shownRendered) SendMessageA(Item(kProgressBar), PBM_SETPOS, rendered, 0);
        m.shownRendered = rendered;
        if (!m.thread) {
          ShowWindow(Item(kProgressBar), SW_HIDE);
          ShowWindow(Item(kProgressText), SW_HIDE);
        }
      } else if (m.thread) {
        ShowWindow(Item(kProgressBar), SW_SHOW);
        ShowWindow(Item(kProgressText), SW_SHOW);
      }
      break;
    }
  }
}

// The sizing rectangle stays at least three cells wide and one cell high.
void KeepMinimumTrack(WPARAM edge, RECT* r) {
  // The edge being dragged gives way, so the opposite one stays in place. With a least width of
  // 400, left 100 and right 450, dragging the right edge gives 500, while dragging the left one
  // moves left to 50. A corner can be corrected in both directions.
  OverviewSize least = MinimumOverviewTrack(gModule.grid, gModule.frame);
  if (r->right - r->left < least.width) {
    if (edge == WMSZ_LEFT || edge == WMSZ_TOPLEFT || edge == WMSZ_BOTTOMLEFT) r->left = r->right - least.width;
    else r->right = r->left + least.width;
  }
  if (r->bottom - r->top < least.height) {
    if (edge == WMSZ_TOP || edge == WMSZ_TOPLEFT || edge == WMSZ_TOPRIGHT) r->top = r->bottom - least.height;
    else r->bottom = r->top + least.height;
  }
}

// Stands in for the static's own procedure, saved in gridProc: painting is done here within the
// invalid rectangle, and all other messages go on to the old one.
LRESULT CALLBACK GridProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_PAINT) {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window, &paint);
    DrawOverviewCells(gModule.dialog, dc, 0, &paint.rcPaint);
    EndPaint(window, &paint);
    return 0;
  }
  return CallWindowProcA(gModule.gridProc, window, message, wParam, lParam);
}

// Top buttons from left to right at the template's pitch, hidden ones left out.
void LayoutTopButtons() {
  const OverviewParams& p = gModule.params;
  // All places are measured before the loop moves a button, because pitch and gap come from the
  // template. With lefts of 10, 40, 100 and 142 for folder, print, pause and name, the pitch is 30
  // and the extra gap 142 - 100 - 30 = 12.
  RECT first = ChildRect(kOtherFolderButton), second = ChildRect(kPrintButton), sort = ChildRect(kSortNameButton),
       pause = ChildRect(kPauseButton);
  int pitch = second.left - first.left;
  int groupGap = sort.left - pause.left - pitch;
  struct Top { int id; bool shown; } tops[] = {{kOtherFolderButton, p.flags[1] != 0}, {kPrintButton, true},
                                                {kRefreshButton, p.refresh != nullptr}, {kPauseButton, p.flags[0] != 0},
                                                {kSortNameButton, true}, {kSortSizeButton, true}, {kSortDateButton, true}};
  int x = first.left;
  for (const Top& top : tops) {
    if (top.id == kSortNameButton) x += groupGap;
    if (!top.shown) {
      ShowWindow(Item(top.id), SW_HIDE);
      PlaceControl(top.id, -1000, -1000);
      continue;
    }
    PlaceControl(top.id, x, first.top);
    // Only a shown button uses up a place, so those behind a hidden one move left.
    x += pitch;
  }
}

}  // namespace overview_window
