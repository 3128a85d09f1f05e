// The overview for real under Wine over a folder of 40 generated TIFFs: the
// thread renders the thumbnails (visible page first), clicks select as a
// user's do, OK and a double click hand back the cell, the pause button holds
// the rendering back, add mode hands the chosen cells on, a device error ends
// the rendering pass with its alert, the pointer over a button shows its hint
// and tooltip, and the band below the grid keeps its layout as the window grows.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <functional>
#include <mutex>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "foundation/dialogs/testing/event_wait.h"
#include "foundation/dialogs/testing/gdi_handles_win32.h"
#include "foundation/dialogs/testing/scoped_prompts.h"
#include "foundation/dialogs/testing/thread_window_win32.h"
#include "foundation/dialogs/tests/dialog_robot_win32.h"
#include "ui/output/tests/win32/overview_robot_win32.h"
#include "foundation/memory.h"
#include "foundation/scripted_system.h"
#include "foundation/system.h"
#include "output/overview_grid.h"
#include "ui/output/overview_window_win32.h"
#include "records/frame_record.h"
#include "session/cell_thumbnail.h"
#include "session/device_layer.h"
#include "session/overview_cells.h"
#include "session/thumbnail_cache.h"
#include "state/data_source_state.h"
#include "ui/shell/win32/hints_win32.h"

namespace {

constexpr int kCells = 40;
constexpr int kGap = 8;

// The real system with the modifier keys the test holds down.
class HeldKeys : public PlatformServicesForwarder {
 public:
  std::set<int> keys;
  bool AsyncKeyDown(int key) override { return keys.count(key) != 0; }
};
HeldKeys gKeys;

// The thread's renders in their order.
std::mutex gRenderedLock;
std::vector<int> gRendered;

// Holds the thread's first render until the last cell is painted (it comes
// into view by scrolling); -1 marks a thread start.
HANDLE gFirstRenderGate = nullptr;
std::atomic<bool> gGated{false};
std::atomic<bool> gFirstRenderWaits{false};
void RecordThreadStart() {
  std::lock_guard<std::mutex> hold(gRenderedLock);
  gRendered.push_back(-1);
}

// The threads that painted cells (render calls without create).
std::set<DWORD> gPainters;

bool RecordingRender(void* font, void* dc, int cell, uint8_t selected, void** image, CellRect* placement, int create,
                     void** thumbnail, CellRect* thumbnailRect, uint8_t* ready) {
  if (!create) {
    std::lock_guard<std::mutex> hold(gRenderedLock);
    gPainters.insert(GetCurrentThreadId());
  }
  if (!create && cell == kCells && gGated) SetEvent(gFirstRenderGate);
  if (create && gFirstRenderWaits.exchange(false)) WaitForSingleObject(gFirstRenderGate, INFINITE);
  if (create) {
    std::lock_guard<std::mutex> hold(gRenderedLock);
    gRendered.push_back(cell);
  }
  return DrawThumbnailCell(font, dc, cell, selected, image, placement, create, thumbnail, thumbnailRect, ready);
}

size_t RenderedCount() {
  std::lock_guard<std::mutex> hold(gRenderedLock);
  return gRendered.size();
}

bool WaitForRendered(size_t count) {
  return WaitUntil([count] { return RenderedCount() >= count; }, 30000);
}

// A render client whose device fails a file read at the third cell, leaving
// the error word as the device layer does.
constexpr size_t kFailingRender = 3;
bool DeviceFailingRender(void* font, void* dc, int cell, uint8_t selected, void** image, CellRect* placement,
                         int create, void** thumbnail, CellRect* thumbnailRect, uint8_t* ready) {
  bool drawn = RecordingRender(font, dc, cell, selected, image, placement, create, thumbnail, thumbnailRect, ready);
  if (!create || RenderedCount() != kFailingRender) return drawn;
  gDeviceErrorWord = kDeviceErrorFile;
  return false;
}

struct Added {
  std::vector<uint16_t> cells;
  int thumbnails = 0;
};
Added gAdded;
void RecordAdd(int count, const uint16_t* cells, void* const* thumbnails, const FrameRecord*, uint8_t) {
  gAdded.cells.assign(cells, cells + count);
  gAdded.thumbnails = static_cast<int>(std::count_if(thumbnails, thumbnails + count, [](void* t) { return t; }));
}

// The sort requests the overview makes of its client, then the client's sort.
std::vector<std::pair<int, int>> gSorts;
void RecordingSort(int code, int count) {
  gSorts.push_back({code, count});
  SortOverviewCells(code, count);
}

void ClickCell(const ShownGrid& shown, int cell, std::set<int> keys) {
  gKeys.keys = keys;
  SendMessageA(shown.dialog, WM_LBUTTONDOWN, MK_LBUTTON, CellPoint(shown, cell));
  SendMessageA(shown.dialog, WM_LBUTTONUP, 0, CellPoint(shown, cell));
  gKeys.keys.clear();
}

// The pointer moved there as a user moves it (mouse input, not a message).
void MovePointerTo(POINT at) {
  const int width = GetSystemMetrics(SM_CXSCREEN), height = GetSystemMetrics(SM_CYSCREEN);
  INPUT input = {};
  input.type = INPUT_MOUSE;
  input.mi.dx = MulDiv(at.x, 65535, width - 1);
  input.mi.dy = MulDiv(at.y, 65535, height - 1);
  input.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
  SendInput(1, &input, sizeof input);
}

// The text of the tooltip the thread shows, once it shows one (up to 5 s).
std::string ShownTooltipText(DWORD thread) {
  char text[300] = "";
  WaitUntil([&] {
    HWND tooltip = ThreadWindowOfClass(thread, TOOLTIPS_CLASSA, true);
    return tooltip && GetWindowTextA(tooltip, text, sizeof text) > 0;
  }, 5000);
  return text;
}

// The dialog as a picture in the working folder, to look at.
void SaveShot(HWND dialog, const char* path) {
  RECT r;
  GetWindowRect(dialog, &r);
  int width = r.right - r.left, height = r.bottom - r.top;
  HDC screen = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screen);
  BITMAPINFO info = {};
  info.bmiHeader = {sizeof info.bmiHeader, width, height, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ old = SelectObject(memory, bitmap);
  BitBlt(memory, 0, 0, width, height, screen, r.left, r.top, SRCCOPY);
  GdiFlush();
  int rowBytes = (width * 3 + 3) & ~3;
  BITMAPFILEHEADER file = {0x4D42, static_cast<DWORD>(54 + rowBytes * height), 0, 0, 54};
  if (FILE* out = std::fopen(path, "wb")) {
    std::fwrite(&file, sizeof file, 1, out);
    std::fwrite(&info.bmiHeader, sizeof info.bmiHeader, 1, out);
    std::fwrite(bits, static_cast<size_t>(rowBytes) * height, 1, out);
    std::fclose(out);
  }
  SelectObject(memory, old);
  DeleteObject(bitmap);
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);
}

// How far a pixel of the cell's image area is from the dialog face.
bool CellShowsAPicture(const ShownGrid& shown, int cell) {
  HWND gridWindow = GetDlgItem(shown.dialog, 1230);
  CellRect r = OverviewPositionRect(shown.grid, cell - OverviewCellAt(shown.grid, 0));
  HDC dc = GetDC(gridWindow);
  COLORREF face = GetSysColor(COLOR_BTNFACE);
  int differing = 0;
  for (int x = r.left + 40; x < r.left + 90; ++x) differing += GetPixel(dc, x, r.top + 62) != face;
  ReleaseDC(gridWindow, dc);
  return differing > 25;
}

// Whether the frame drawn round the cell is the current cell's yellow one:
// a pixel of its left edge, halfway down.
bool CellFramedInYellow(const ShownGrid& shown, int cell) {
  HWND gridWindow = GetDlgItem(shown.dialog, 1230);
  CellRect r = OverviewPositionRect(shown.grid, cell - OverviewCellAt(shown.grid, 0));
  HDC dc = GetDC(gridWindow);
  bool yellow = false;
  for (int x = r.left - 4; x <= r.left; ++x) yellow = yellow || GetPixel(dc, x, (r.top + r.bottom) / 2) == RGB(255, 255, 0);
  ReleaseDC(gridWindow, dc);
  return yellow;
}

// A control's rectangle in the dialog's client coordinates.
RECT ControlRect(HWND dialog, int id) {
  RECT r;
  GetWindowRect(GetDlgItem(dialog, id), &r);
  MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&r), 2);
  return r;
}

// The band below the grid: the progress bar at the grid's left with its text
// six pixels beside it, "Abbruch" as far from the right edge as the grid from
// the left, OK ten pixels before it, each centred in the band.
void ExpectTheBandLaidOut(HWND dialog, const char* when) {
  SCOPED_TRACE(when);
  RECT client;
  GetClientRect(dialog, &client);
  const RECT grid = ControlRect(dialog, 1230), bar = ControlRect(dialog, 1542), text = ControlRect(dialog, 1544);
  const RECT ok = ControlRect(dialog, IDOK), cancel = ControlRect(dialog, IDCANCEL);
  const int bandMiddle = (grid.bottom + client.bottom) / 2;
  EXPECT_EQ(bar.left, grid.left);
  EXPECT_EQ(text.left, bar.right + 6);
  EXPECT_EQ(cancel.right, client.right - grid.left);
  EXPECT_EQ(ok.right, cancel.left - 10);
  for (const RECT& r : {bar, text, ok, cancel}) EXPECT_NEAR((r.top + r.bottom) / 2, bandMiddle, 1);
}

class OverviewWindowTest : public testing::Test {
 protected:
  void SetUp() override {
    ResetDataSourceState();
    SetModuleInstance(GetModuleHandleA(nullptr));
    gResModule = GetModuleHandleA(nullptr);
    InstallSystemServices(&gKeys);
    char here[MAX_PATH];
    GetCurrentDirectoryA(sizeof here, here);
    std::snprintf(gOverview.folder, sizeof gOverview.folder, "%s\\overview\\", here);
    int count = CountFolderImages(gOverview.folder);
    ASSERT_EQ(count, kCells);
    FillOverviewCells(gOverview.folder, count);
    SortOverviewCells(kSortByName, count);
    CreateThumbnailMutex();
    gRendered.clear();
    gPainters.clear();
    gAdded = Added{};
    params_ = OverviewParams{};
    params_.imageCount = kCells;
    params_.cellWidth = params_.cellHeight = kOverviewCellSize;
    params_.render = RecordingRender;
    params_.title = "\xdc" "bersicht \xfc" "ber: Testbilder";
    params_.currentCell = 1;
    params_.chosenCount = 1;
    params_.cellGap = kGap;
    params_.startRows = 4;
    params_.startColumns = 6;
    params_.caption = GetOverviewPathOrFolder;
    params_.sortCells = SortOverviewCells;
    params_.flags[1] = 1;
    owner_ = CreateWindowExA(0, "STATIC", "Besitzer", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 20, 20, 300, 200, nullptr,
                             nullptr, nullptr, nullptr);
  }
  void TearDown() override {
    DestroyWindow(owner_);
    CloseThumbnailMutex();
    gOverview = OverviewState{};
    InstallSystemServices(nullptr);
  }
  int Run() {
    return OverviewWindow(owner_, params_, &current_, &count_, &selected_, &otherFolder_);
  }
  std::vector<uint16_t> Selected() {
    std::vector<uint16_t> list(selected_, selected_ + (selected_ ? count_ : 0));
    FreeBlock(selected_);
    selected_ = nullptr;
    return list;
  }

  OverviewParams params_;
  HWND owner_ = nullptr;
  uint16_t current_ = 0, count_ = 0;
  uint16_t* selected_ = nullptr;
  uint8_t otherFolder_ = 9;
};

TEST_F(OverviewWindowTest, ThumbnailsRenderVisiblePageFirstAndClicksSelect) {
  std::string caption;
  bool pictures = false, currentFramed = false, otherFramed = true;
  int progressTop = 0;
  ShownGrid shown = {};
  {
    OverviewRobot robot([&](HWND dialog) {
      caption = DialogRobot::TextOf(dialog);
      EXPECT_TRUE(WaitForRendered(kCells));
      shown = ReadGrid(dialog, kCells, kGap);
      InvalidateRect(GetDlgItem(dialog, 1230), nullptr, FALSE);
      UpdateWindow(GetDlgItem(dialog, 1230));
      pictures = CellShowsAPicture(shown, 2);
      SaveShot(dialog, "overview_shot.bmp");
      ClickCell(shown, 3, {});
      ClickCell(shown, 5, {VK_CONTROL});
      ClickCell(shown, 8, {VK_SHIFT});
      ClickCell(shown, 4, {VK_CONTROL});  // Ctrl toggles inside the range
      currentFramed = CellFramedInYellow(shown, 8);
      otherFramed = CellFramedInYellow(shown, 3);
      progressTop = static_cast<int>(SendDlgItemMessageA(dialog, 1542, PBM_GETRANGE, FALSE, 0));
      DialogRobot::Click(dialog, IDOK);
    });
    EXPECT_EQ(Run(), 1);
  }
  EXPECT_TRUE(currentFramed) << "the current cell has the yellow frame";
  EXPECT_FALSE(otherFramed) << "a cell that is no longer current loses it";
  EXPECT_EQ(progressTop, kCells) << "the progress bar counts every cell";
  EXPECT_EQ(caption, params_.title);
  EXPECT_TRUE(pictures) << "the second cell shows its thumbnail";
  EXPECT_EQ(otherFolder_, 0);
  EXPECT_EQ(current_, 8);
  EXPECT_EQ(Selected(), std::vector<uint16_t>({4, 5, 6, 7, 8})) << "the range from the anchor, then 4 toggled on";

  // Every cell once; the visible page first in cell order, then the next page.
  ASSERT_EQ(gRendered.size(), static_cast<size_t>(kCells));
  int page = shown.grid.columns * shown.grid.rows;
  ASSERT_GT(page, 0);
  for (int i = 0; i < kCells; ++i) EXPECT_EQ(gRendered[static_cast<size_t>(i)], i + 1) << "the top page starts at cell 1";
}

TEST_F(OverviewWindowTest, StartsAtTheCurrentCellsRowAndRendersItsPageFirst) {
  params_.currentCell = 30;
  ShownGrid shown = {};
  {
    OverviewRobot robot([&](HWND dialog) {
      WaitForRendered(kCells);
      shown = ReadGrid(dialog, kCells, kGap);
      DialogRobot::Click(dialog, IDCANCEL);
    });
    EXPECT_EQ(Run(), 0);
  }
  ASSERT_EQ(gRendered.size(), static_cast<size_t>(kCells));
  std::vector<OverviewCellRecord> cells(kCells);
  AssignOverviewPriorities(&cells, shown.grid);
  EXPECT_GT(shown.grid.topRow, 1) << "scrolled to the current cell's row";
  EXPECT_EQ(gRendered, OverviewRenderOrder(cells)) << "by priority class, then in cell order";
}

TEST_F(OverviewWindowTest, DoubleClickEndsWithThatCellCurrent) {
  {
    OverviewRobot robot([&](HWND dialog) {
      ShownGrid shown = ReadGrid(dialog, kCells, kGap);
      ClickCell(shown, 6, {});
      SendMessageA(dialog, WM_LBUTTONDBLCLK, MK_LBUTTON, CellPoint(shown, 6));
    });
    EXPECT_EQ(Run(), 1);
  }
  EXPECT_EQ(current_, 6);
  EXPECT_EQ(Selected(), std::vector<uint16_t>({6}));
}

TEST_F(OverviewWindowTest, PointerOverASortButtonShowsItsHintAndTooltip) {
  // The main window's hint line, which the overview's timer writes.
  HWND hintLine = CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE, 0, 0, 290, 16, owner_,
                                  reinterpret_cast<HMENU>(1214), nullptr, nullptr);
  gMainDialog = owner_;
  CreateTooltipWindow();
  const bool tooltips = DllVersionAtLeast(GetDllVersion("comctl32.dll"), 4, 70);
  const DWORD thread = GetCurrentThreadId();
  const std::string expected = "\xDC" "bersicht nach Dateigr\xF6\xDF" "e sortieren (von gro\xDF nach klein)";
  std::string hint, tip;
  {
    OverviewRobot robot([&](HWND dialog) {
      SetForegroundWindow(dialog);
      RECT r;
      GetWindowRect(GetDlgItem(dialog, 1012), &r);
      MovePointerTo({(r.left + r.right) / 2 - 2, (r.top + r.bottom) / 2});
      MovePointerTo({(r.left + r.right) / 2, (r.top + r.bottom) / 2});
      char text[300] = "";
      WaitUntil([&] { return GetWindowTextA(hintLine, text, sizeof text) > 0; }, 3000);
      hint = text;
      if (tooltips) tip = ShownTooltipText(thread);
      PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
    });
    Run();
  }
  DestroyTooltipWindow();
  gMainDialog = nullptr;
  EXPECT_EQ(hint, expected);
  if (!tooltips) GTEST_SKIP() << "the common controls here are older than 4.70: no tooltips, the hint line checked";
  EXPECT_EQ(tip, expected);
}

TEST_F(OverviewWindowTest, PauseButtonHoldsRenderingUntilPressedAndOtherFolderEndsWithZero) {
  params_.flags[0] = 1;
  size_t beforePress = 99;
  {
    OverviewRobot robot([&](HWND dialog) {
      beforePress = RenderedCount();
      EXPECT_TRUE(IsWindowVisible(GetDlgItem(dialog, 1010)));
      DialogRobot::Click(dialog, 1010);
      WaitForRendered(kCells);
      DialogRobot::Click(dialog, 1265);
    });
    EXPECT_EQ(Run(), 0);
  }
  EXPECT_EQ(beforePress, 0u);
  EXPECT_EQ(RenderedCount(), static_cast<size_t>(kCells));
  EXPECT_EQ(otherFolder_, 1);
  EXPECT_EQ(selected_, nullptr) << "nothing written for a zero result";
}

TEST_F(OverviewWindowTest, AddModeHandsTheChosenCellsOnAfterTheOptionsDialog) {
  params_.addImages = RecordAdd;
  std::string okText;
  {
    OverviewRobot robot([&](HWND dialog) {
      okText = DialogRobot::TextOf(GetDlgItem(dialog, IDOK));
      WaitForRendered(kCells);
      ShownGrid shown = ReadGrid(dialog, kCells, kGap);
      ClickCell(shown, 2, {});
      ClickCell(shown, 9, {VK_CONTROL});
      DialogRobot options("", [](HWND optionsDialog) { DialogRobot::Click(optionsDialog, IDOK); });
      DialogRobot::Click(dialog, IDOK);
    });
    EXPECT_EQ(Run(), 0) << "add mode ends with 0";
  }
  EXPECT_EQ(okText, "Hinzuf\xfcgen");
  EXPECT_EQ(gAdded.cells, std::vector<uint16_t>({2, 9}));
  EXPECT_EQ(gAdded.thumbnails, 2);
}

TEST_F(OverviewWindowTest, EachSortButtonAsksForItsOwnOrder) {
  params_.sortCells = RecordingSort;
  gSorts.clear();
  {
    OverviewRobot robot([](HWND dialog) {
      for (int button : {1012, 1013, 1011}) DialogRobot::Click(dialog, button);
      DialogRobot::Click(dialog, IDCANCEL);
    });
    EXPECT_EQ(Run(), 0);
  }
  // By size, by date, by name, each over every cell.
  EXPECT_EQ(gSorts, (std::vector<std::pair<int, int>>{{1, kCells}, {2, kCells}, {0, kCells}}));
}

int gRefreshes = 0;
void CountRefresh() { ++gRefreshes; }

// "Übersicht erneuern" starts over: the client is asked first, and the first
// cell is the current and only chosen one again.
TEST_F(OverviewWindowTest, RefreshStartsOverWithTheFirstCellChosen) {
  params_.refresh = CountRefresh;
  gRefreshes = 0;
  {
    OverviewRobot robot([](HWND dialog) {
      EXPECT_TRUE(WaitForRendered(kCells));
      ClickCell(ReadGrid(dialog, kCells, kGap), 6, {});
      DialogRobot::Click(dialog, 1397);
      DialogRobot::Click(dialog, IDOK);
    });
    EXPECT_EQ(Run(), 1);
  }
  EXPECT_EQ(gRefreshes, 1);
  EXPECT_EQ(current_, 1);
  EXPECT_EQ(Selected(), std::vector<uint16_t>({1}));
}

TEST_F(OverviewWindowTest, SelectAllWorksInAddModeOnly) {
  {
    OverviewRobot robot([](HWND dialog) {
      SendMessageA(dialog, WM_COMMAND, 40008, 0);
      DialogRobot::Click(dialog, IDOK);
    });
    EXPECT_EQ(Run(), 1);
  }
  EXPECT_EQ(Selected(), std::vector<uint16_t>({1})) << "choose mode keeps the one current cell";

  params_.addImages = RecordAdd;
  {
    OverviewRobot robot([](HWND dialog) {
      SendMessageA(dialog, WM_COMMAND, 40008, 0);
      DialogRobot options("", [](HWND optionsDialog) { DialogRobot::Click(optionsDialog, IDOK); });
      DialogRobot::Click(dialog, IDOK);
    });
    EXPECT_EQ(Run(), 0);
  }
  EXPECT_EQ(gAdded.cells.size(), static_cast<size_t>(kCells));
}

TEST_F(OverviewWindowTest, ScrollingWhileRenderingRestartsWithTheNewPageFirst) {
  params_.start = RecordThreadStart;
  gFirstRenderGate = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  gGated = true;
  gFirstRenderWaits = true;
  ShownGrid shown = {};
  {
    OverviewRobot robot([&shown](HWND dialog) {
      // The view moves while the thread still renders its first cell.
      SendMessageA(dialog, WM_VSCROLL, SB_PAGEDOWN, reinterpret_cast<LPARAM>(GetDlgItem(dialog, 1000)));
      WaitForRendered(kCells + 2);
      shown = ReadGrid(dialog, kCells, kGap);
      DialogRobot::Click(dialog, IDCANCEL);
    });
    EXPECT_EQ(Run(), 0);
  }
  gGated = false;
  CloseHandle(gFirstRenderGate);
  // Two passes: the first rendered cell 1 and was stopped; the second runs by the new view.
  auto restart = std::find(gRendered.begin() + 1, gRendered.end(), -1);
  ASSERT_NE(restart, gRendered.end()) << "the thread was started again";
  std::vector<OverviewCellRecord> cells(kCells);
  int rendered = 0;
  for (auto it = gRendered.begin(); it != restart; ++it)
    if (*it > 0) cells[static_cast<size_t>(*it - 1)].thumbnail = &rendered;
  AssignOverviewPriorities(&cells, shown.grid);
  EXPECT_GT(shown.grid.topRow, 1);
  EXPECT_EQ(std::vector<int>(restart + 1, gRendered.end()), OverviewRenderOrder(cells));
}

TEST_F(OverviewWindowTest, DeviceErrorEndsTheRenderingPassWithTheScanStartAlert) {
  params_.render = DeviceFailingRender;
  ScopedPrompts prompts;
  prompts.Reply(kAnswerOk);
  {
    OverviewRobot robot([](HWND dialog) {
      // The progress bar goes when the pass has ended; its alert came before.
      EXPECT_TRUE(WaitUntil([&] { return !IsWindowVisible(GetDlgItem(dialog, 1542)); }, 30000));
      DialogRobot::Click(dialog, IDCANCEL);
    });
    EXPECT_EQ(Run(), 0);
  }
  EXPECT_EQ(RenderedCount(), kFailingRender) << "no cell is rendered after the failed one";
  ASSERT_EQ(prompts.Asked().size(), 1u);
  EXPECT_EQ(prompts.Asked(0).text, "Fehler bei Scan Start. \n\nFehler in Datei.");
}

// The band is laid out at opening and again when the window has grown.
TEST_F(OverviewWindowTest, TheBandBelowTheGridHoldsTheProgressAndTheButtons) {
  OverviewRobot robot([&](HWND dialog) {
    ExpectTheBandLaidOut(dialog, "at opening");
    RECT window;
    GetWindowRect(dialog, &window);
    SetWindowPos(dialog, nullptr, 0, 0, window.right - window.left + 2 * (kOverviewCellSize + kGap),
                 window.bottom - window.top + kOverviewCellSize + kGap, SWP_NOMOVE | SWP_NOZORDER);
    ExpectTheBandLaidOut(dialog, "grown");
    DialogRobot::Click(dialog, IDCANCEL);
  });
  EXPECT_EQ(Run(), 0);
}

// The window is resized and scrolled while the thread renders: the thread
// only renders, the dialog's thread alone paints, no cell is rendered twice
// and every cell ends with its picture.
TEST_F(OverviewWindowTest, ResizeAndScrollWhileRenderingLeavePaintingToTheDialog) {
  params_.start = RecordThreadStart;
  gFirstRenderGate = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  gFirstRenderWaits = true;
  bool lastShown = false;
  ShownGrid shown = {};
  {
    OverviewRobot robot([&](HWND dialog) {
      RECT window;
      GetWindowRect(dialog, &window);
      const int width = window.right - window.left, height = window.bottom - window.top;
      // Narrower and lower while the thread holds its first cell: the grid it started from changes.
      SetWindowPos(dialog, nullptr, 0, 0, width - 2 * (kOverviewCellSize + kGap), height - (kOverviewCellSize + kGap),
                   SWP_NOMOVE | SWP_NOZORDER);
      SetEvent(gFirstRenderGate);
      for (int step = 0; step < 3; ++step) {
        SendMessageA(dialog, WM_VSCROLL, SB_LINEDOWN, reinterpret_cast<LPARAM>(GetDlgItem(dialog, 1000)));
        SetWindowPos(dialog, nullptr, 0, 0, width - step * kGap, height, SWP_NOMOVE | SWP_NOZORDER);
      }
      for (int page = 0; page < 4; ++page)
        SendMessageA(dialog, WM_VSCROLL, SB_PAGEDOWN, reinterpret_cast<LPARAM>(GetDlgItem(dialog, 1000)));
      // The progress bar goes when the pass has ended and its cells are taken in.
      WaitForRendered(kCells);
      WaitUntil([&] { return !IsWindowVisible(GetDlgItem(dialog, 1542)); }, 30000);
      shown = ReadGrid(dialog, kCells, kGap);
      InvalidateRect(GetDlgItem(dialog, 1230), nullptr, FALSE);
      UpdateWindow(GetDlgItem(dialog, 1230));
      lastShown = CellShowsAPicture(shown, kCells);
      DialogRobot::Click(dialog, IDCANCEL);
    });
    EXPECT_EQ(Run(), 0);
  }
  gFirstRenderWaits = false;
  CloseHandle(gFirstRenderGate);
  std::vector<int> cells;
  for (int cell : gRendered)
    if (cell > 0) cells.push_back(cell);
  std::sort(cells.begin(), cells.end());
  std::vector<int> each(kCells);
  for (int i = 0; i < kCells; ++i) each[static_cast<size_t>(i)] = i + 1;
  EXPECT_EQ(cells, each) << "every cell rendered once, across the restarts";
  EXPECT_GT(std::count(gRendered.begin(), gRendered.end(), -1), 1) << "scrolling restarted the thread";
  EXPECT_EQ(gPainters, std::set<DWORD>{GetCurrentThreadId()}) << "only the dialog's thread paints";
  EXPECT_GT(shown.grid.topRow, 1);
  EXPECT_TRUE(lastShown) << "the last cell shows its picture";
}

// The overview repaints its cells at every uncovering, click and scroll: each
// cell's picture, device context and pens go back, or a long session of
// browsing leaves the program unable to draw.
TEST_F(OverviewWindowTest, PaintingAgainKeepsNoGdiHandle) {
  struct Row {
    const char* name;
    std::function<void(const ShownGrid&)> work;
    long kept;
  };
  std::vector<Row> rows = {
      {"the grid repainted", [](const ShownGrid& shown) { RepaintNow(shown.dialog); }, 0},
      {"a cell clicked", [](const ShownGrid& shown) { ClickCell(shown, 3, {}); }, 0},
      {"a range chosen with Shift", [](const ShownGrid& shown) { ClickCell(shown, 9, {VK_SHIFT}); }, 0},
  };
  {
    OverviewRobot robot([&](HWND dialog) {
      const ShownGrid shown = ReadGrid(dialog, kCells, kGap);
      // The thumbnail thread makes and frees pictures while it renders: counted after it.
      if (WaitForRendered(kCells))
        for (Row& row : rows) row.kept = GdiHandlesKeptBy([&] { row.work(shown); });
      DialogRobot::Click(dialog, IDCANCEL);
    });
    EXPECT_EQ(Run(), 0);
  }
  ASSERT_EQ(RenderedCount(), static_cast<size_t>(kCells)) << "every cell rendered before the counting";
  for (const Row& row : rows) {
    if (row.kept < 0) GTEST_SKIP() << "GDI handles do not run out here";
    EXPECT_EQ(row.kept, 0) << row.name;
  }
}

}  // namespace
