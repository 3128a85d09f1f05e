/*
 * Runs the modal overview dialog, a scrollable grid of thumbnails from which images are picked or
 * added. Its state sits in gModule: the dialog's thread owns the grid and the cell records, while
 * a worker renders into separate slots and posts a message for each. TakeRenderedCells moves
 * finished slots into their cells, and DrawOverviewCells draws the visible ones through the
 * caller's render callback. StopOverviewThread has to come before anything that resets, sorts or
 * frees the cells.
 */
#include "ui/output/overview_window_win32.h"

#include <commctrl.h>

#include <cstring>
#include <string>
#include <vector>

#include "ui/output/overview_window_parts_win32.h"
#include "foundation/dialogs/alerts.h"
#include "foundation/dialogs/dialog_services.h"
#include "foundation/memory.h"
#include "foundation/system.h"
#include "output/overview_grid.h"
#include "records/frame_record.h"
#include "session/device_layer.h"
#include "session/user_interface_hooks.h"
#include "state/data_source_state.h"
#include "ui/output/job_manager_window_win32.h"
#include "ui/shell/win32/hints_win32.h"

using namespace overview_window;

namespace {

// Posted by the thumbnail thread: a cell rendered (TakeRenderedCells), and
// the device error that ended its pass (wParam: the error's string id).
enum : UINT { kCellRenderedMessage = WM_APP + 0x172, kRenderErrorMessage = WM_APP + 0x173 };

constexpr uint32_t kAddButtonText = 2302;
// The exit code GetExitCodeThread reports for a thread still running; the worker itself returns 0,
// so the two cannot be confused.
constexpr DWORD kStillActive = 259;
constexpr DWORD kStopWaitMs = 15000;
constexpr int kIcon = 442;
// In the order of ButtonImage, which is the index: kRefreshedImage is 3 and loads 458, kStartImage
// is 4 and loads 447. A new image needs its place in both.
constexpr int kButtonImageIds[kButtonImages] = {444, 445, 446, 458, 447, 448, 451, 452, 456, 457, 454, 455};

// The grid area: the grid static's client rectangle inset by 4, in its own coordinates.
void UpdateGridArea() {
  RECT client;
  GetClientRect(Item(kGridStatic), &client);
  gModule.grid.areaLeft = client.left + 4;
  gModule.grid.areaTop = client.top + 4;
}

}  // namespace

namespace overview_window {

// One instance for the window that is open, so two overviews cannot run side by side.
OverviewModule gModule;

HWND Item(int id) { return GetDlgItem(gModule.dialog, id); }

void SetButtonImage(int id, ButtonImage image) {
  SendMessageA(Item(id), BM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(gModule.images[image]));
}

// Cells are numbered from 1 and the vector from 0. The number is not checked, so callers must pass
// 1 to the cell count.
OverviewCellRecord& Cell(int cell) { return gModule.cells[static_cast<size_t>(cell - 1)]; }

}  // namespace overview_window

namespace {

void DrawCell(HDC dc, int position, const RECT* clip, HPEN yellow, HPEN face) {
  const OverviewGrid& grid = gModule.grid;
  CellRect r = OverviewPositionRect(grid, position);
  RECT cellRect = {r.left, r.top, r.right, r.bottom};
  if (clip) {
    RECT grown = cellRect, overlap;
    // The frame lies up to 3 pixels outside the cell, so the cell also counts as touched when only
    // its frame is in the clip.
    InflateRect(&grown, 3, 3);
    if (!IntersectRect(&overlap, &grown, clip)) return;
  }
  int cell = OverviewCellAt(grid, position);
  // Positions behind the last cell are filled with the dialog's colour, which wipes what scrolling
  // left there. The rectangle is grown by 5 so that an old frame goes too.
  if (cell > grid.count) {
    InflateRect(&cellRect, 5, 5);
    FillRect(dc, &cellRect, GetSysColorBrush(COLOR_BTNFACE));
    return;
  }
  OverviewCellRecord& record = Cell(cell);
  void* image = nullptr;
  CellRect at = {};
  // The callback keeps its thumbnail in the cell record, from where it is passed in again at the
  // next drawing. The finished cell image is a bitmap for this one drawing, deleted below.
  bool drawn = gModule.params.render(gModule.font, dc, cell, record.selected, &image, &at, 0, &record.thumbnail,
                                     &record.thumbnailRect, &record.ready);
  if (drawn && image) {
    HDC source = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(source, static_cast<HBITMAP>(image));
    // The rectangle "at" is relative to the cell, so the cell's corner is added, while the bitmap
    // is read from its own corner.
    BitBlt(dc, r.left + at.left, r.top + at.top, at.right - at.left, at.bottom - at.top, source, 0, 0, SRCCOPY);
    // The bitmap must be out of the DC before it can be deleted.
    SelectObject(source, old);
    DeleteDC(source);
    DeleteObject(static_cast<HBITMAP>(image));
  }
  // Cells other than the current one get a frame in the dialog's colour, which wipes the yellow
  // one when the current cell changes.
  HGDIOBJ oldPen = SelectObject(dc, cell == gModule.selection.current ? yellow : face);
  // Without the empty brush, Rectangle would fill the cell and cover the picture.
  HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(NULL_BRUSH));
  Rectangle(dc, r.left - 2, r.top - 2, r.right + 3, r.bottom + 3);
  SelectObject(dc, oldBrush);
  SelectObject(dc, oldPen);
}

}  // namespace

namespace overview_window {

void RedrawCells(const std::vector<int>& cells) {
  for (int cell : cells) DrawOverviewCells(gModule.dialog, nullptr, cell, nullptr);
}

}  // namespace overview_window

namespace {

// ---- the thumbnail thread ----

DWORD WINAPI OverviewThumbnailThread(void*);

// The rendered thumbnails into their cells, each cell drawn.
void TakeRenderedCells() {
  // Called for each posted message and once more by StopOverviewThread. One call may take several
  // slots, and "taken" keeps later calls from taking them again. A message that arrives after a
  // stop finds slotCount 0 and does nothing.
  OverviewModule& m = gModule;
  for (int i = 0; i < m.slotCount; ++i) {
    RenderSlot& slot = m.slots[i];
    // The acquire pairs with the worker's release: once done is seen as true, the other fields it
    // wrote to the slot are visible as well.
    if (slot.taken || !slot.done.load(std::memory_order_acquire)) continue;
    slot.taken = true;
    OverviewCellRecord& record = Cell(slot.cell);
    if (slot.thumbnail) {
      // The record owns its thumbnail, so the old one is deleted before the new one takes its
      // place.
      if (record.thumbnail) DeleteObject(static_cast<HBITMAP>(record.thumbnail));
      record.thumbnail = slot.thumbnail;
      record.thumbnailRect = slot.thumbnailRect;
      record.ready = slot.ready;
    }
    if (slot.drawn) DrawOverviewCells(m.dialog, nullptr, slot.cell, nullptr);
  }
}

}  // namespace

namespace overview_window {

// The render order follows the grid as it is now: the visible page first.
void StartOverviewThread() {
  // No thread may be running at the call, because the slots it works on are replaced here.
  OverviewModule& m = gModule;
  AssignOverviewPriorities(&m.cells, m.grid);
  const std::vector<int> order = OverviewRenderOrder(m.cells);
  // The slots and their count are complete before CreateThread, since the worker reads them
  // without a lock.
  m.slots.reset(new RenderSlot[order.size()]);
  m.slotCount = static_cast<int>(order.size());
  for (int i = 0; i < m.slotCount; ++i) m.slots[i].cell = order[static_cast<size_t>(i)];
  m.stop.store(false);
  DWORD id = 0;
  m.thread = CreateThread(nullptr, 0, OverviewThumbnailThread, nullptr, 0, &id);
  // Without a thread no slot will ever be filled, so none is looked at.
  if (!m.thread) m.slotCount = 0;
}

void StopOverviewThread() {
  OverviewModule& m = gModule;
  // Callers need not check first: without a thread there is nothing to stop or to take over.
  if (!m.thread) return;
  DWORD code = 0;
  if (GetExitCodeThread(m.thread, &code) && code == kStillActive) {
    // The worker looks at this flag only between two cells, so the wait has to cover the rendering
    // of a whole cell.
    m.stop.store(true);
    if (WaitForSingleObject(m.thread, kStopWaitMs) == WAIT_TIMEOUT) TerminateThread(m.thread, 1);
  }
  CloseHandle(m.thread);
  // A null handle is what the timer, the buttons and the message filter take for "not rendering".
  m.thread = nullptr;
  // What the thread finished goes into the cells before they are reset, sorted or handed on.
  TakeRenderedCells();
  // Only after the finished slots were taken; until then they hold the sole pointers to their
  // thumbnails.
  m.slotCount = 0;
  m.slots.reset();
}

}  // namespace overview_window

namespace {

// Renders and posts; it reads neither the cell records nor the grid and draws nothing on the dialog.
DWORD WINAPI OverviewThumbnailThread(void*) {
  OverviewModule& m = gModule;
  // The caller's start callback runs on this thread, before the first cell.
  if (m.params.start) m.params.start();
  uint16_t error = 0;
  HDC screen = GetDC(nullptr);
  for (int i = 0; i < m.slotCount; ++i) {
    // An error ends the pass here, one step after the cell that caused it, so that cell's slot is
    // still published.
    if (m.stop.load() || error) break;
    RenderSlot& slot = m.slots[i];
    // Cleared before each cell, so the value read after the rendering belongs to this cell.
    gDeviceErrorWord = 0;
    void* image = nullptr;
    CellRect at = {};
    // The cell image drawn here is thrown away: the dialog draws the cell
    // itself, with its selection as it is then.
    slot.drawn = m.params.render(m.font, screen, slot.cell, 0, &image, &at, 1, &slot.thumbnail, &slot.thumbnailRect,
                                 &slot.ready);
    if (image) DeleteObject(static_cast<HBITMAP>(image));
    // Set last: from here on the slot belongs to the dialog's thread, and this one does not touch
    // it again.
    slot.done.store(true, std::memory_order_release);
    // Posted and not sent, because the dialog's thread may be waiting in StopOverviewThread; a
    // sent message would leave both waiting for each other.
    PostMessageA(m.dialog, kCellRenderedMessage, 0, 0);
    m.rendered.fetch_add(1);
    error = gDeviceErrorWord;
  }
  ReleaseDC(nullptr, screen);
  if (error) PostMessageA(m.dialog, kRenderErrorMessage, error, 0);
  // A pass that ends by itself presses the pause button, whose handler closes the handle and shows
  // the start image. Whoever set the stop flag does this clean-up already.
  if (!m.stop.load()) PostMessageA(m.dialog, WM_COMMAND, kPauseButton, 0);
  return 0;
}

// The device error that ended a rendering pass, as the scan start reports it.
void ShowRenderError(uint32_t error) {
  // The general text for a failed scan start comes first, then a space and the text of the error
  // itself.
  char scanStart[256], detail[256];
  LoadResourceString(GetModuleInstance(), kScanStartErrorString, scanStart, sizeof scanStart);
  LoadResourceString(GetModuleInstance(), error, detail, sizeof detail);
  std::string text = std::string(scanStart) + " " + detail;
  ShowAlertText(GetModuleInstance(), kErrorCaption, text.c_str());
}

// ---- layout ----

void SetScrollBar() {
  // Rows count from 1 and the page is the number of visible rows. With 10 rows and 3 visible, the
  // thumb's last position is 10 - 3 + 1 = 8, which shows rows 8 to 10.
  SCROLLINFO info = {sizeof info, SIF_RANGE | SIF_PAGE | SIF_POS, 1, TotalOverviewRows(gModule.grid),
                     static_cast<UINT>(gModule.grid.rows), gModule.grid.topRow, 0};
  SetScrollInfo(Item(kScrollBar), SB_CTL, &info, TRUE);
}

}  // namespace

namespace overview_window {

void PlaceControl(int id, int x, int y) {
  SetWindowPos(Item(id), nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

RECT ChildRect(int id) {
  RECT r;
  GetWindowRect(Item(id), &r);
  // A RECT is mapped as two points, from the screen's to the dialog's coordinates, which
  // PlaceControl expects.
  MapWindowPoints(nullptr, gModule.dialog, reinterpret_cast<POINT*>(&r), 2);
  return r;
}

}  // namespace overview_window

namespace {

// Scroll bar along the grid's right edge, OK and "Abbruch" at the bottom
// right, the progress bar and its text at the bottom left.
void PlaceAroundGrid(int clientWidth, int clientHeight) {
  // The other controls are placed from where the grid static is now, so it has to be sized before
  // this call.
  RECT grid = ChildRect(kGridStatic);
  OverviewGrid& g = gModule.grid;
  bool scrolls = TotalOverviewRows(g) > g.rows;
  SetWindowPos(Item(kScrollBar), nullptr, grid.right, grid.top, gModule.frame.scrollBarWidth,
               grid.bottom - grid.top, SWP_NOZORDER | SWP_NOACTIVATE);
  ShowWindow(Item(kScrollBar), scrolls ? SW_SHOW : SW_HIDE);
  if (scrolls) SetScrollBar();
  RECT ok = ChildRect(IDOK), cancel = ChildRect(IDCANCEL);
  int buttonWidth = cancel.right - cancel.left, buttonHeight = cancel.bottom - cancel.top;
  // Controls are centred in the strip below the grid: with a client height of 500, the grid ending
  // at 440 and buttons 24 high, the band is 60 and y is 440 + 18 = 458.
  int band = clientHeight - grid.bottom;
  int y = grid.bottom + (band - buttonHeight) / 2;
  // The right margin is made equal to the grid's left margin; OK then stands 10 pixels to the left
  // of the cancel button.
  PlaceControl(IDCANCEL, clientWidth - grid.left - buttonWidth, y);
  PlaceControl(IDOK, clientWidth - grid.left - buttonWidth - 10 - (ok.right - ok.left), y);
  RECT bar = ChildRect(kProgressBar), text = ChildRect(kProgressText);
  PlaceControl(kProgressBar, grid.left, grid.bottom + (band - (bar.bottom - bar.top)) / 2);
  PlaceControl(kProgressText, grid.left + (bar.right - bar.left) + 6, grid.bottom + (band - (text.bottom - text.top)) / 2);
}

}  // namespace

// Works in two directions. The first time the grid is chosen to suit the work area and the window
// is sized around it; after that the window's size is given and the grid is fitted into it.
void LayoutOverview(int clientWidth, int clientHeight) {
  OverviewModule& m = gModule;
  OverviewGrid& grid = m.grid;
  int oldColumns = grid.columns, oldRows = grid.rows;
  if (m.firstLayout) {
    RECT work;
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    FirstOverviewLayout(&grid, m.frame, {work.right - work.left, work.bottom - work.top}, m.params.startRows,
                        m.params.startColumns, m.selection.current);
    OverviewSize size = OverviewStaticSize(grid);
    SetWindowPos(Item(kGridStatic), nullptr, 0, 0, size.width, size.height, SWP_NOMOVE | SWP_NOZORDER);
    RECT window;
    GetWindowRect(m.dialog, &window);
    RECT client;
    GetClientRect(m.dialog, &client);
    int width = size.width + m.frame.nonGridWidth + m.frame.scrollBarWidth;
    int height = size.height + m.frame.nonGridHeight;
    // Window size less client size is what the borders and the caption take. A window 816 wide
    // with a client width of 800 and a wanted width of 700 becomes 16 + 700 = 716.
    SetWindowPos(m.dialog, nullptr, 0, 0, (window.right - window.left) - client.right + width,
                 (window.bottom - window.top) - client.bottom + height, SWP_NOMOVE | SWP_NOZORDER);
    // Cleared only after the window was resized, so that OverviewProc ignores the WM_SIZE this
    // causes and the layout does not call itself.
    m.firstLayout = false;
    GetClientRect(m.dialog, &client);
    UpdateGridArea();
    PlaceAroundGrid(client.right, client.bottom);
    return;
  }
  FitOverviewGrid(&grid, m.frame, clientWidth, clientHeight);
  bool changed = grid.columns != oldColumns || grid.rows != oldRows;
  if (changed) {
    // With other columns or rows the old top row no longer fits, so it is chosen again from the
    // current cell.
    grid.topRow = TopRowForCell(grid, m.selection.current);
    // Positions outside the new grid are cleared.
    HDC dc = GetDC(Item(kGridStatic));
    RECT all;
    GetClientRect(Item(kGridStatic), &all);
    FillRect(dc, &all, GetSysColorBrush(COLOR_BTNFACE));
    ReleaseDC(Item(kGridStatic), dc);
  }
  // The static takes all that the measured surroundings leave free, also when the number of cells
  // shown did not change.
  SetWindowPos(Item(kGridStatic), nullptr, 0, 0,
               clientWidth - m.frame.nonGridWidth - m.frame.scrollBarWidth, clientHeight - m.frame.nonGridHeight, SWP_NOMOVE | SWP_NOZORDER);
  UpdateGridArea();
  PlaceAroundGrid(clientWidth, clientHeight);
  if (changed) InvalidateRect(Item(kGridStatic), nullptr, TRUE);
}

// An onlyCell of 0 draws the whole page; a cell that is not on the page draws nothing. Without a
// given DC the grid's own is fetched and released here, and without a clip no position is skipped
// for lying outside it.
void DrawOverviewCells(HWND, HDC given, int onlyCell, const RECT* clip) {
  HWND gridWindow = Item(kGridStatic);
  HDC dc = given ? given : GetDC(gridWindow);
  HPEN yellow = CreatePen(PS_SOLID, 2, RGB(255, 255, 0));
  HPEN face = CreatePen(PS_SOLID, 2, GetSysColor(COLOR_BTNFACE));
  const OverviewGrid& grid = gModule.grid;
  int positions = grid.columns * grid.rows;
  for (int position = 0; position < positions; ++position) {
    if (onlyCell && OverviewCellAt(grid, position) != onlyCell) continue;
    DrawCell(dc, position, clip, yellow, face);
  }
  DeleteObject(yellow);
  DeleteObject(face);
  if (!given) ReleaseDC(gridWindow, dc);
}

void RefreshOverview() {
  // First of all, because the worker's finished thumbnails go into the records, where the loop
  // below deletes them with the others.
  StopOverviewThread();
  if (gModule.params.refresh) gModule.params.refresh();
  for (OverviewCellRecord& record : gModule.cells) {
    if (record.thumbnail) DeleteObject(static_cast<HBITMAP>(record.thumbnail));
    // Clears the selection along with the thumbnail; the number of cells stays as it was.
    record = OverviewCellRecord{};
  }
  // Relies on at least one cell being there.
  Cell(1).selected = 1;
  gModule.selection.current = gModule.selection.anchor = 1;
  // The progress bar counts the new pass from the start.
  gModule.rendered.store(0);
  InvalidateRect(Item(kGridStatic), nullptr, FALSE);
  StartOverviewThread();
}

// The order matters: the frame is measured before the first layout moves anything, and the cells,
// the images and the font are ready before the grid's procedure is replaced and the thread starts.
void InitOverview() {
  OverviewModule& m = gModule;
  const OverviewParams& p = m.params;
  m.grid = OverviewGrid{};
  m.grid.count = p.imageCount;
  m.grid.cellWidth = p.cellWidth;
  m.grid.cellHeight = p.cellHeight;
  m.grid.gap = p.cellGap;
  m.cells.assign(static_cast<size_t>(p.imageCount), OverviewCellRecord{});
  m.selection = OverviewSelection{&m.cells, p.selectable, p.currentCell, p.currentCell};
  // A start cell that cannot be selected gives way to the first one that can. If there is none,
  // the start cell stays current.
  if (p.selectable && p.currentCell >= 1 && p.currentCell <= p.imageCount &&
      !IsOverviewCellSelectable(&m.selection, p.currentCell)) {
    for (int cell = 1; cell <= p.imageCount; ++cell)
      if (IsOverviewCellSelectable(&m.selection, cell)) {
        m.selection.current = m.selection.anchor = cell;
        break;
      }
  }

  // What lies around the grid in the template.
  RECT client, grid = ChildRect(kGridStatic);
  GetClientRect(m.dialog, &client);
  // Measured once from the template and used by each later layout. With a client width of 600, a
  // grid of 540 and a scroll bar of 17, the rest is 43 pixels.
  m.frame.scrollBarWidth = GetSystemMetrics(SM_CXVSCROLL);
  m.frame.nonGridWidth = client.right - (grid.right - grid.left) - m.frame.scrollBarWidth;
  m.frame.nonGridHeight = client.bottom - (grid.bottom - grid.top);
  m.firstLayout = true;
  LayoutOverview(client.right, client.bottom);

  SendMessageA(Item(kProgressBar), PBM_SETBARCOLOR, 0, RGB(186, 185, 239));
  SendMessageA(Item(kProgressBar), PBM_SETBKCOLOR, 0, RGB(221, 221, 221));
  SendMessageA(Item(kProgressBar), PBM_SETRANGE32, 0, p.imageCount);
  m.rendered.store(0);
  // No count is ever -1, so the first tick of the progress timer sets the bar.
  m.shownRendered = -1;
  ShowWindow(Item(kProgressText), SW_SHOW);
  ShowWindow(Item(kProgressBar), SW_SHOW);

  for (int i = 0; i < kButtonImages; ++i)
    m.images[i] = static_cast<HBITMAP>(LoadImageA(static_cast<HINSTANCE>(GetModuleInstance()),
                                                  MAKEINTRESOURCEA(kButtonImageIds[i]), IMAGE_BITMAP, 0, 0,
                                                  LR_LOADMAP3DCOLORS));
  SetButtonImage(kOtherFolderButton, kFolderImage);
  SetButtonImage(kPrintButton, kPrintImage);
  SetButtonImage(kRefreshButton, kRefreshImage);
  SetButtonImage(kPauseButton, kStartImage);
  SetButtonImage(kSortNameButton, kNameOn);
  SetButtonImage(kSortSizeButton, kSizeOff);
  SetButtonImage(kSortDateButton, kDateOff);
  LayoutTopButtons();

  RECT window, work;
  GetWindowRect(m.dialog, &window);
  work = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  SetWindowPos(m.dialog, nullptr, (work.right - (window.right - window.left)) / 2,
               (work.bottom - (window.bottom - window.top)) / 2, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  // A list of one adds nothing, since the current cell is selected below anyway. Numbers outside
  // the cells are skipped.
  if (p.chosenCount >= 2 && p.chosenCells)
    for (int i = 0; i < p.chosenCount; ++i)
      if (p.chosenCells[i] >= 1 && p.chosenCells[i] <= p.imageCount) Cell(p.chosenCells[i]).selected = 1;
  if (m.selection.current >= 1 && m.selection.current <= p.imageCount) Cell(m.selection.current).selected = 1;

  SetWindowTextA(m.dialog, p.title ? p.title : "");
  // Fetched before the thread starts, which hands it to the render callback.
  m.font = reinterpret_cast<HFONT>(SendMessageA(Item(IDOK), WM_GETFONT, 0, 0));
  if (IsOverviewAddMode()) {
    char text[128];
    LoadResourceString(GetModuleInstance(), kAddButtonText, text, sizeof text);
    SetWindowTextA(Item(IDOK), text);
  }
  AddDialogTooltips(kOverviewDialog, m.dialog);
  SetTimer(m.dialog, kReadyTimer, 250, nullptr);
  SetTimer(m.dialog, kProgressTimer, 100, nullptr);
  SetTimer(m.dialog, kHintTimer, 250, nullptr);
  // From here on the grid paints itself through GridProc; the old procedure is kept for the other
  // messages and put back at WM_DESTROY.
  m.gridProc = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrA(Item(kGridStatic), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(GridProc)));
  // With this flag set the pause button is shown and rendering waits until it is pressed.
  if (!p.flags[0]) StartOverviewThread();
  ShowWindow(m.dialog, SW_SHOW);
  UpdateWindow(m.dialog);
}

INT_PTR CALLBACK OverviewProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      gModule.dialog = dialog;
      InitOverview();
      return TRUE;
    case WM_SIZE:
      // Sizes reported during the first layout are skipped, because that layout is still setting
      // the window's size itself.
      if (!gModule.firstLayout) LayoutOverview(LOWORD(lParam), HIWORD(lParam));
      return TRUE;
    case WM_SIZING:
      KeepMinimumTrack(wParam, reinterpret_cast<RECT*>(lParam));
      return TRUE;
    case WM_VSCROLL:
      if (reinterpret_cast<HWND>(lParam) == Item(kScrollBar)) OnOverviewScroll(LOWORD(wParam));
      return TRUE;
    case WM_LBUTTONDOWN:
      // The casts to short keep coordinates left of or above the client area negative.
      OnOverviewClick(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
      return TRUE;
    case WM_LBUTTONDBLCLK: {
      POINT point = {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
      MapWindowPoints(dialog, Item(kGridStatic), &point, 1);
      // Only a double click on a cell counts as OK. It is posted, so this message is finished
      // before the dialog ends.
      if (OverviewHitTest(gModule.grid, point.x, point.y)) PostMessageA(dialog, WM_COMMAND, IDOK, 0);
      return TRUE;
    }
    case WM_TIMER: OnOverviewTimer(wParam); return TRUE;
    case kCellRenderedMessage: TakeRenderedCells(); return TRUE;
    case kRenderErrorMessage: ShowRenderError(static_cast<uint32_t>(wParam)); return TRUE;
    case WM_NOTIFY:
      return OnTooltipNeedText(kOverviewDialog, dialog, reinterpret_cast<NMHDR*>(lParam)) ? TRUE : FALSE;
    case WM_COMMAND: OnOverviewCommand(LOWORD(wParam)); return TRUE;
    case WM_DESTROY: {
      OverviewModule& m = gModule;
      // Stopped before the records are cleared, so the thumbnails it finished are deleted with the
      // rest.
      StopOverviewThread();
      RemoveDialogTooltips(kOverviewDialog, dialog);
      KillTimer(dialog, kReadyTimer);
      KillTimer(dialog, kProgressTimer);
      KillTimer(dialog, kHintTimer);
      for (HBITMAP& image : m.images) {
        if (image) DeleteObject(image);
        image = nullptr;
      }
      // A parent gets WM_DESTROY before its children, so the grid static still exists and can take
      // its old procedure back.
      if (m.gridProc)
        SetWindowLongPtrA(Item(kGridStatic), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m.gridProc));
      m.gridProc = nullptr;
      for (OverviewCellRecord& record : m.cells) {
        if (record.thumbnail) DeleteObject(static_cast<HBITMAP>(record.thumbnail));
        record.thumbnail = nullptr;
      }
      return TRUE;
    }
  }
  return FALSE;
}

namespace {

// The main accelerators first, for the overview (Ctrl+A selects all); a click on a top button posts its command (the
// refresh button only while no thread renders).
LRESULT CALLBACK OverviewMessageFilter(int code, WPARAM wParam, LPARAM lParam) {
  MSG* message = reinterpret_cast<MSG*>(lParam);
  // This hook also sees the messages of menus and scroll bars in the thread; only those of a
  // dialog loop are looked at.
  if (code == MSGF_DIALOGBOX && gModule.dialog) {
    HACCEL accelerators = static_cast<HACCEL>(gMainAccelerators[0]);
    if (accelerators && TranslateAcceleratorA(gModule.dialog, accelerators, message)) return 1;
    if (message->message == WM_LBUTTONDOWN) {
      const int tops[] = {kOtherFolderButton, kPrintButton, kRefreshButton, kPauseButton,
                          kSortNameButton,    kSortSizeButton, kSortDateButton};
      for (int id : tops) {
        RECT r;
        HWND button = Item(id);
        // Hidden buttons are passed over. The rectangle and the message's point are both in screen
        // coordinates.
        if (!button || !IsWindowVisible(button) || !GetWindowRect(button, &r) || !PtInRect(&r, message->pt)) continue;
        // The return of 1 swallows the click in either case, so a refresh click during rendering
        // has no effect and the button itself does not see it.
        if (id != kRefreshButton || !gModule.thread) PostMessageA(gModule.dialog, WM_COMMAND, id, 0);
        return 1;
      }
    }
  }
  return CallNextHookEx(gModule.hook, code, wParam, lParam);
}

}  // namespace

// The add callback alone decides the mode: with it, OK adds images and keeps the dialog's result
// at 0; without it, OK hands the selection back.
bool IsOverviewAddMode() { return gModule.params.addImages != nullptr; }

int OverviewWindow(HWND owner, const OverviewParams& params, uint16_t* currentCell, uint16_t* selectedCount,
                   uint16_t** selected, uint8_t* otherFolder) {
  HINSTANCE module = static_cast<HINSTANCE>(GetModuleInstance());
  WNDCLASSA dialogClass = {};
  // The window class is a copy of the system's dialog class under its own name and with its own
  // icon. DefDlgProcA stays its procedure, so OverviewProc works as in an ordinary dialog.
  GetClassInfoA(nullptr, "#32770", &dialogClass);
  dialogClass.lpfnWndProc = DefDlgProcA;
  dialogClass.hInstance = module;
  dialogClass.hIcon = LoadIconA(module, MAKEINTRESOURCEA(kIcon));
  dialogClass.lpszClassName = kOverviewClass;
  RegisterClassA(&dialogClass);

  gModule.params = params;
  gModule.otherFolder = 0;
  gModule.firstLayout = true;
  // The modal loop belongs to the system, so the accelerators and the clicks on the top buttons
  // are caught by a hook on this thread.
  gModule.hook = SetWindowsHookExA(WH_MSGFILTER, OverviewMessageFilter, nullptr, GetCurrentThreadId());
  EnableToolWindowsForModal(false);
  INT_PTR result = DialogBoxParamA(module, MAKEINTRESOURCEA(kOverviewDialog), owner, OverviewProc, 0);
  EnableToolWindowsForModal(true);
  if (gModule.hook) UnhookWindowsHookEx(gModule.hook);
  gModule.hook = nullptr;

  *otherFolder = gModule.otherFolder;
  // The current cell and the list are written only after a pick; after a cancel the caller's
  // variables keep their values, except for otherFolder.
  if (result == 1) {
    *currentCell = static_cast<uint16_t>(gModule.selection.current);
    std::vector<uint16_t> chosen = SelectedOverviewCells(gModule.cells);
    *selectedCount = static_cast<uint16_t>(chosen.size());
    *selected = nullptr;
    // The list is a block the caller takes over. With nothing selected it is null with a count of
    // 0, and a failed allocation gives the same.
    if (!chosen.empty()) {
      *selected = static_cast<uint16_t*>(AllocBlock(chosen.size() * sizeof(uint16_t)));
      if (*selected) std::memcpy(*selected, chosen.data(), chosen.size() * sizeof(uint16_t));
      else *selectedCount = 0;
    }
  }
  // Emptied only now, because the selection above is read from the records after the dialog has
  // closed.
  gModule.cells.clear();
  gModule.dialog = nullptr;
  UnregisterClassA(kOverviewClass, module);
  return result == 1 ? 1 : 0;
}

void InstallOverviewWindow() {
  gOverviewWindow = [](WindowRef parent, OverviewParams* params, OverviewResult* result) {
    uint8_t otherFolder = 0;
    int picked = OverviewWindow(static_cast<HWND>(parent), *params, &result->currentCell, &result->chosenCount,
                                &result->chosenCells, &otherFolder);
    // Filled in whatever was picked, since the wish for another folder comes with a result of 0.
    result->reopen = otherFolder;
    return picked == 1;
  };
  // The hooks in place are read, two of them replaced and all put back, so the others stay as they
  // were.
  SessionUserInterfaceHooks hooks = SessionUserInterface();
  hooks.addOverviewJob = [](const FrameRecord& frame, uint8_t runBeforeScan, const char* imagePath, void* thumbnail) {
    // The frame comes in as const and AddOverviewFileJob takes a pointer, so it gets a copy of its
    // own.
    FrameRecord settings = frame;
    AddOverviewFileJob(&settings, runBeforeScan, imagePath, thumbnail);
  };
  hooks.endOverviewJobAdds = EndOverviewJobAdds;
  InstallSessionUserInterfaceHooks(hooks);
}
