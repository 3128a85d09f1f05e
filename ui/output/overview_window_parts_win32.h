// The overview window's shared parts: its controls, the open window's grid and
// cells, with what overview_commands_win32.cpp does for the window.
#pragma once

#include <windows.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "output/overview_grid.h"
#include "session/overview_window.h"

namespace overview_window {

enum : int {
  kScrollBar = 1000,
  kPauseButton = 1010,
  kSortNameButton = 1011,
  kSortSizeButton = 1012,
  kSortDateButton = 1013,
  kGridStatic = 1230,
  kOtherFolderButton = 1265,
  kPrintButton = 1266,
  kRefreshButton = 1397,
  kProgressBar = 1542,
  kProgressText = 1544,
  kSelectAllCommand = 40008,
};

enum : UINT_PTR { kReadyTimer = 5004, kHintTimer = 5011, kProgressTimer = 5023 };

constexpr uint32_t kErrorCaption = 100;
constexpr uint32_t kNoAdapterText = 4005;

// The button images by resource id, in one table so they are loaded and deleted together.
enum ButtonImage { kFolderImage, kPrintImage, kRefreshImage, kRefreshedImage, kStartImage, kPauseImage,
                   kNameOff, kNameOn, kSizeOff, kSizeOn, kDateOff, kDateOn, kButtonImages };

// One cell the thumbnail thread is to render, in its order. The thread fills
// the three fields and sets done; after that only the dialog's thread reads
// them, and it alone writes the cell records, draws and reads the grid.
struct RenderSlot {
  int cell = 0;
  void* thumbnail = nullptr;
  CellRect thumbnailRect = {};
  uint8_t ready = 1;
  bool drawn = false;
  std::atomic<bool> done{false};
  bool taken = false;
};

struct OverviewModule {
  HWND dialog = nullptr;
  OverviewParams params = {};
  std::vector<OverviewCellRecord> cells;
  OverviewSelection selection = {};
  OverviewGrid grid;
  OverviewFrame frame;
  // The thread's work, fixed before it starts; the progress timer reads the counter.
  std::unique_ptr<RenderSlot[]> slots;
  int slotCount = 0;
  std::atomic<int> rendered{0};
  std::atomic<bool> stop{false};
  HFONT font = nullptr;  // the OK button's, handed to the render callback
  int shownRendered = -1;
  HANDLE thread = nullptr;
  HHOOK hook = nullptr;
  uint8_t otherFolder = 0;
  HBITMAP images[kButtonImages] = {};
  WNDPROC gridProc = nullptr;
  bool firstLayout = true;
};

extern OverviewModule gModule;

HWND Item(int id);
void SetButtonImage(int id, ButtonImage image);
OverviewCellRecord& Cell(int cell);

// ---- The dialog's own, which the parts call ----
void RedrawCells(const std::vector<int>& cells);
void StartOverviewThread();
void StopOverviewThread();
void PlaceControl(int id, int x, int y);
RECT ChildRect(int id);

// ---- Worked by a person (overview_commands_win32.cpp) ----
void OnOverviewScroll(int code);
void OnOverviewClick(int x, int y);
void OnOverviewCommand(int id);
void OnOverviewTimer(UINT_PTR timer);
void KeepMinimumTrack(WPARAM edge, RECT* r);
LRESULT CALLBACK GridProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
void LayoutTopButtons();

}  // namespace overview_window

// The grid's cells drawn (every one, or only onlyCell) and the cells made
// again from the caller's list: the window's own, which the parts call.
void DrawOverviewCells(HWND window, HDC given, int onlyCell, const RECT* clip);
void RefreshOverview();
