// The global colour dialog 1563 over an owner window on a seeded RGB frame. A
// robot thread moves the real trackbars with their keys, posts clicks to the
// dots, labels, check marks, lever and circle as the mouse delivers them
// through the modal loop and its message filter; mouse button, Shift, cursor
// and clock are scripted.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include <atomic>
#include <cstring>
#include <functional>
#include <iterator>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "foundation/dialogs/testing/event_wait.h"
#include "foundation/dialogs/testing/gdi_handles_win32.h"
#include "foundation/dialogs/testing/thread_window_win32.h"
#include "foundation/dialogs/testing/window_wait_win32.h"
#include "foundation/global_dib.h"
#include "foundation/scripted_system.h"
#include "foundation/system.h"
#include "frames/frame_list.h"
#include "frames/frame_record_init.h"
#include "records/defaults_block.h"
#include "session/preview_store.h"
#include "state/data_source_state.h"
#include "tone/global_color.h"
#include "ui/tone/tests/tone_dialog_fixture_win32.h"
#include "tone/tone_engine_state.h"
#include "ui/main/tests/bitmap_pixels.h"
#include "ui/shell/win32/hints_win32.h"
#include "ui/tone/global_color_dialog_win32.h"
#include "ui/tone/tone_curve_graph_win32.h"

namespace {

constexpr char kTitle[] = "Globale Farbkorrektur";
constexpr int kRedSlider = 1169, kGreenSlider = 1170, kBlueSlider = 1171;
constexpr int kCircle = 1172, kCurveGraph = 1182, kGearLever = 1080;

// Clock, sleeps, mouse button, Shift and cursor of the test's own. The
// cursor walks through its steps, one per reading, and the button is let go
// after the last one; a held button may also be let go after a number of sleeps.
class ScriptedInput : public PlatformServicesForwarder {
 public:
  std::atomic<uint32_t> ticks{1000};
  std::atomic<bool> buttonDown{false};
  std::atomic<bool> shiftDown{false};
  std::atomic<int> releaseAfterSleeps{-1};
  std::mutex lock;
  std::vector<uint32_t> sleeps;
  std::vector<WinPoint> cursorSteps;
  size_t nextStep = 0;
  WinPoint cursor{0, 0};

  uint32_t TickCount() override { return ticks; }
  bool AsyncKeyDown(int key) override {
    if (key == kVirtualKeyLeftButton) return buttonDown;
    return key == VK_SHIFT && shiftDown;
  }
  bool MouseButtonsSwapped() override { return false; }
  void SleepMilliseconds(uint32_t ms) override {
    std::lock_guard<std::mutex> hold(lock);
    sleeps.push_back(ms);
    ticks += ms;
    if (releaseAfterSleeps > 0 && static_cast<int>(sleeps.size()) >= releaseAfterSleeps) buttonDown = false;
  }
  WinPoint CursorPosition() override {
    std::lock_guard<std::mutex> hold(lock);
    if (nextStep < cursorSteps.size()) {
      cursor = cursorSteps[nextStep++];
      if (nextStep == cursorSteps.size()) buttonDown = false;
    }
    return cursor;
  }
  std::vector<uint32_t> Sleeps() {
    std::lock_guard<std::mutex> hold(lock);
    return sleeps;
  }
  void Script(std::vector<WinPoint> steps) {
    std::lock_guard<std::mutex> hold(lock);
    cursorSteps = std::move(steps);
    nextStep = 0;
  }
  void ClearSleeps() {
    std::lock_guard<std::mutex> hold(lock);
    sleeps.clear();
  }
};

std::string Text(HWND dialog, int item) {
  char text[64] = {};
  GetDlgItemTextA(dialog, item, text, sizeof text);
  return text;
}

int Position(HWND dialog, int slider) {
  return static_cast<int>(SendDlgItemMessageA(dialog, slider, TBM_GETPOS, 0, 0));
}

std::vector<int> Positions(HWND dialog) {
  return {Position(dialog, kRedSlider), Position(dialog, kGreenSlider), Position(dialog, kBlueSlider)};
}

HANDLE Image(HWND dialog, int item) {
  return reinterpret_cast<HANDLE>(SendDlgItemMessageA(dialog, item, STM_GETIMAGE, IMAGE_BITMAP, 0));
}

RECT WindowRect(HWND dialog, int item) {
  RECT r = {};
  GetWindowRect(GetDlgItem(dialog, item), &r);
  return r;
}

// A press (and release) posted to a window at a point of its client area.
void PostPress(HWND window, POINT at, UINT message = WM_LBUTTONDOWN) {
  PostMessageA(window, message, MK_LBUTTON, MAKELPARAM(at.x, at.y));
}
void PostRelease(HWND window, POINT at) { PostMessageA(window, WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y)); }
void PostClick(HWND dialog, int item, UINT message = WM_LBUTTONDOWN) {
  HWND control = GetDlgItem(dialog, item);
  PostPress(control, POINT{2, 2}, message);
  PostRelease(control, POINT{2, 2});
}

// A screen point as the dialog's client point.
POINT InDialog(HWND dialog, POINT screen) {
  ScreenToClient(dialog, &screen);
  return screen;
}

class GlobalColorDialog : public ToneDialogTest<ScriptedInput> {
 protected:
  void SetUp() override {
    ToneDialogTest::SetUp();
    SetDefault(gDefaults, kDefaultColorModelRgb, uint8_t{0});
    UseUnitGamma();
    gColorBalanceGear = 0;
  }

  // Runs the dialog; the robot's steps start once it shows.
  void Run(std::function<void(HWND)> steps) { RunModal(kTitle, RunGlobalColorDialog, std::move(steps)); }

  // Keys that move a trackbar by one line each, then the key let go (the gesture's end).
  static void StepSlider(HWND dialog, int slider, WPARAM key, int steps) {
    HWND control = GetDlgItem(dialog, slider);
    for (int i = 0; i < steps; ++i) SendMessageA(control, WM_KEYDOWN, key, 0);
    SendMessageA(control, WM_KEYUP, key, 0);
  }
};

std::vector<int> RedPoints(const FrameRecord& frame) {
  std::vector<int> points;
  for (int p = 1; p <= 5; ++p) points.push_back(frame.tone[1].gradationY[p]);
  return points;
}

TEST_F(GlobalColorDialog, SlidersDotsGridAndCancel) {
  FrameRecord* frame = SeedFrame();
  // Red point 1 sits low with an earlier shift larger than itself: its base is limited at opening.
  frame->tone[1].gradationY[1] = 3;
  frame->globalColorOffset[1].values[0] = 5;
  // Blue point 2 at 65 is 74.6 ink percent, shown rounded.
  frame->tone[3].gradationY[2] = 65;
  const FrameRecord opened = *frame;
  struct Notes {
    std::vector<std::string> grid, gridAfter;
    std::vector<int> pointsAfterKeys, pointsAfterDot, pointsBeforeCancel;
    int positionAfterKeys = 0, positionAfterDot = 0;
    std::vector<uint32_t> sleeps;
    bool allAfterReset = false;
  } notes;
  Run([&](HWND dialog) {
    for (int id = 1173; id <= 1181; ++id) notes.grid.push_back(Text(dialog, id));
    // Ten steps right on the red slider at gear 0.
    StepSlider(dialog, kRedSlider, VK_RIGHT, 10);
    notes.positionAfterKeys = Position(dialog, kRedSlider);
    notes.pointsAfterKeys = RedPoints(*gCurrentFrame);
    for (int id = 1173; id <= 1175; ++id) notes.gridAfter.push_back(Text(dialog, id));
    // The red dot held for 60 steps: one per 10 ms, stopping at 100.
    input_.ClearSleeps();
    input_.releaseAfterSleeps = 60;
    input_.buttonDown = true;
    PostClick(dialog, 1112);
    WaitUntil([&] { return !input_.buttonDown; }, 3000);
    WaitUntil([&] { return input_.Sleeps().size() >= 60; }, 3000);
    notes.sleeps = input_.Sleeps();
    notes.positionAfterDot = Position(dialog, kRedSlider);
    notes.pointsAfterDot = RedPoints(*gCurrentFrame);
    input_.releaseAfterSleeps = -1;
    // The highlights alone, then Abbruch: the stored range selection stays.
    const HANDLE allSelected = Image(dialog, 1085);
    PostClick(dialog, 1084);
    WaitUntil([&] { return Image(dialog, 1085) != allSelected; }, 3000);
    // Reset selects all three ranges again.
    SendDlgItemMessageA(dialog, 3, BM_CLICK, 0, 0);
    notes.allAfterReset = Image(dialog, 1085) == allSelected && Image(dialog, 1086) == allSelected;
    // A change after the reset, so that Abbruch has every point to put back.
    StepSlider(dialog, kRedSlider, VK_RIGHT, 10);
    notes.pointsBeforeCancel = RedPoints(*gCurrentFrame);
    SendDlgItemMessageA(dialog, 2, BM_CLICK, 0, 0);
  });
  // CMY display: 100 - v x 0.390625, rounded; points 4, 3, 2 of each channel.
  EXPECT_EQ(notes.grid, (std::vector<std::string>{"25", "50", "75", "25", "50", "75", "25", "50", "75"}));
  EXPECT_EQ(notes.positionAfterKeys, 60);
  EXPECT_EQ(notes.pointsAfterKeys, (std::vector<int>{5, 74, 138, 202, 229}));   // base 0 + 5 for point 1
  EXPECT_EQ(notes.gridAfter, (std::vector<std::string>{"21", "46", "71"}));
  EXPECT_EQ(notes.positionAfterDot, 100);
  EXPECT_EQ(notes.pointsAfterDot, (std::vector<int>{25, 114, 178, 242, 249}));
  EXPECT_EQ(notes.sleeps, std::vector<uint32_t>(60, 10));
  EXPECT_TRUE(notes.allAfterReset);
  EXPECT_EQ(notes.pointsBeforeCancel, (std::vector<int>{5, 74, 138, 202, 229}));
  // Abbruch: points 1-5 of all blocks and the stored offsets as they were, the
  // limited base of red point 1 notwithstanding; the frame byte for byte.
  EXPECT_EQ(gCurrentFrame->tone[1].gradationY[1], 3);
  EXPECT_EQ(gCurrentFrame->globalColorOffset[1].values[0], 5);
  EXPECT_EQ(std::memcmp(gCurrentFrame, &opened, sizeof opened), 0);
  EXPECT_EQ(gToolDialogBusy, 0);
  EXPECT_EQ(gPreviewLattice, nullptr);
}

TEST_F(GlobalColorDialog, RangesLeverAndUndo) {
  SeedFrame();
  gColorBalanceGear = 1;
  ACCEL accelerator = {FVIRTKEY, VK_F5, 40001};
  gMainAccelerators[0] = CreateAcceleratorTableA(&accelerator, 1);
  struct Notes {
    std::vector<std::vector<bool>> selections;
    std::vector<bool> allMarkSet;   // the all-ranges mark shows its picture for all three
    std::vector<int> gears, redPoint3;
    std::vector<int> positionsAfterLever;
    std::vector<std::vector<int>> undo;
    bool menuShown = false;
    std::vector<int> positionsAfterMenuKey;
  } notes;
  Run([&](HWND dialog) {
    const HANDLE set = Image(dialog, 1084);
    auto selection = [&] {
      std::vector<bool> s;
      for (int id = 1084; id <= 1086; ++id) s.push_back(Image(dialog, id) == set);
      return s;
    };
    HBITMAP allSet = LoadBitmapA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(7035));
    auto waitAndNote = [&](std::vector<bool> wanted) {
      WaitUntil([&] { return selection() == wanted; }, 3000);
      notes.selections.push_back(selection());
      notes.allMarkSet.push_back(BitmapPixels(static_cast<HBITMAP>(Image(dialog, 1087))) == BitmapPixels(allSet));
    };
    // A plain click on the midtones' check mark: midtones alone.
    PostClick(dialog, 1085);
    waitAndNote({false, true, false});
    // Shift-click on the only selected range (its label) keeps it; on another it adds that one.
    input_.shiftDown = true;
    PostClick(dialog, 1078);
    PostClick(dialog, 1077);
    waitAndNote({true, true, false});
    // Shift-click on one of two selected ranges takes it away.
    PostClick(dialog, 1078);
    waitAndNote({true, false, false});
    input_.shiftDown = false;
    // A plain click on the shadows' label; a double click on the highlights' label selects all.
    PostClick(dialog, 1079);
    waitAndNote({false, false, true});
    PostClick(dialog, 1077, WM_LBUTTONDBLCLK);
    waitAndNote({true, true, true});
    // Red at 70: at gear 1 a shift of 10 on point 3.
    StepSlider(dialog, kRedSlider, VK_RIGHT, 20);
    notes.redPoint3.push_back(gCurrentFrame->tone[1].gradationY[3]);
    // The lever dragged: above it (no change), the top band (gear 0), the bottom band (gear 2).
    const RECT lever = WindowRect(dialog, kGearLever);
    const int x = (lever.left + lever.right) / 2, h = lever.bottom - lever.top;
    input_.Script({WinPoint{x, lever.top - 5}, WinPoint{x, lever.top + 1}, WinPoint{x, lever.top + h / 3 - 1},
                   WinPoint{x, lever.top + 2 * h / 3}, WinPoint{x, lever.bottom - 1}});
    input_.buttonDown = true;
    PostClick(dialog, kGearLever);
    WaitUntil([&] { return !input_.buttonDown; }, 3000);
    WaitUntil([] { return gColorBalanceGear == 2; }, 3000);
    notes.gears.push_back(gColorBalanceGear);
    notes.redPoint3.push_back(gCurrentFrame->tone[1].gradationY[3]);
    notes.positionsAfterLever = Positions(dialog);
    // Reset, then its undo and the undo's undo through the main accelerators.
    SendDlgItemMessageA(dialog, 3, BM_CLICK, 0, 0);
    notes.undo.push_back(Positions(dialog));
    notes.redPoint3.push_back(gCurrentFrame->tone[1].gradationY[3]);
    // F5 pressed while the dialog's system menu is open belongs to the menu: nothing is undone.
    PostMessageA(dialog, WM_SYSCOMMAND, SC_KEYMENU, ' ');
    notes.menuShown = WaitForShownWindow("#32768", nullptr) != nullptr;
    PostMessageA(GetDlgItem(dialog, kRedSlider), WM_KEYDOWN, VK_F5, 0);
    PostMessageA(dialog, WM_CANCELMODE, 0, 0);
    WaitUntil([] { return !IsWindowVisible(FindWindowA("#32768", nullptr)); }, 3000);
    WaitForPostedHandled(dialog);
    notes.positionsAfterMenuKey = Positions(dialog);
    PostMessageA(GetDlgItem(dialog, kRedSlider), WM_KEYDOWN, VK_F5, 0);
    WaitUntil([&] { return Position(dialog, kRedSlider) == 70; }, 3000);
    notes.undo.push_back(Positions(dialog));
    notes.redPoint3.push_back(gCurrentFrame->tone[1].gradationY[3]);
    PostMessageA(GetDlgItem(dialog, kRedSlider), WM_KEYDOWN, VK_F5, 0);
    WaitUntil([&] { return Position(dialog, kRedSlider) == 50; }, 3000);
    notes.undo.push_back(Positions(dialog));
    notes.redPoint3.push_back(gCurrentFrame->tone[1].gradationY[3]);
    SendDlgItemMessageA(dialog, 1, BM_CLICK, 0, 0);
    DeleteObject(allSet);
  });
  DestroyAcceleratorTable(static_cast<HACCEL>(gMainAccelerators[0]));
  gMainAccelerators[0] = nullptr;
  EXPECT_EQ(notes.selections, (std::vector<std::vector<bool>>{{false, true, false},
                                                                {true, true, false},
                                                                {true, false, false},
                                                                {false, false, true},
                                                                {true, true, true}}));
  EXPECT_EQ(notes.allMarkSet, (std::vector<bool>{false, false, false, false, true}));
  EXPECT_EQ(notes.gears, std::vector<int>{2});
  EXPECT_EQ(notes.positionsAfterLever, (std::vector<int>{70, 50, 50}));   // a gear change keeps the positions
  EXPECT_EQ(notes.undo, (std::vector<std::vector<int>>{{50, 50, 50}, {70, 50, 50}, {50, 50, 50}}));
  EXPECT_TRUE(notes.menuShown);
  EXPECT_EQ(notes.positionsAfterMenuKey, (std::vector<int>{50, 50, 50}));
  EXPECT_EQ(notes.redPoint3, (std::vector<int>{138, 133, 128, 133, 128}));
  EXPECT_EQ(gColorBalanceGear, 2);
  EXPECT_EQ(gCurrentFrame->globalColorRanges, 7);
}

// The press on a range label is taken before the label gets it: the range is
// selected and the label's hint tip stays up until the button is let go.
// Twenty steps of one key held down are one gesture: undo takes all of them
// back, the sliders and the frame's points alike.
TEST_F(GlobalColorDialog, UndoTakesBackAWholeSliderGesture) {
  SeedFrame();
  ACCEL accelerator = {FVIRTKEY, VK_F5, 40001};
  gMainAccelerators[0] = CreateAcceleratorTableA(&accelerator, 1);
  std::vector<int> afterSteps, afterUndo, pointsBefore, pointsAfterUndo;
  Run([&](HWND dialog) {
    pointsBefore = RedPoints(*gCurrentFrame);
    StepSlider(dialog, kRedSlider, VK_RIGHT, 20);
    afterSteps = Positions(dialog);
    PostMessageA(GetDlgItem(dialog, kRedSlider), WM_KEYDOWN, VK_F5, 0);
    WaitUntil([&] { return Position(dialog, kRedSlider) != 70; }, 3000);
    afterUndo = Positions(dialog);
    pointsAfterUndo = RedPoints(*gCurrentFrame);
    SendDlgItemMessageA(dialog, 2, BM_CLICK, 0, 0);
  });
  DestroyAcceleratorTable(static_cast<HACCEL>(gMainAccelerators[0]));
  gMainAccelerators[0] = nullptr;
  EXPECT_EQ(afterSteps, (std::vector<int>{70, 50, 50}));
  EXPECT_EQ(afterUndo, (std::vector<int>{50, 50, 50}));
  EXPECT_EQ(pointsAfterUndo, pointsBefore);
}

// While a slider gesture goes on, the settle timer renders the exact preview
// only once the gesture has rested a second, and only with live preview on.
TEST_F(GlobalColorDialog, AGestureInProgressRendersThePreviewOnlyOnceItRests) {
  AddCountedPreview();
  SeedFrame();
  size_t early = 9, rested = 0, withoutLive = 9;
  auto tick = [](HWND dialog) { SendMessageA(dialog, WM_TIMER, kGlobalColorSettleTimer, 0); };
  Run([&](HWND dialog) {
    HWND slider = GetDlgItem(dialog, kRedSlider);
    SendMessageA(slider, WM_KEYDOWN, VK_RIGHT, 0);  // the key stays down: the gesture goes on
    gPreviewPaints.clear();
    tick(dialog);
    early = gPreviewPaints.size();
    input_.ticks += 1001;
    tick(dialog);
    rested = gPreviewPaints.size();
    gLivePreview = 0;
    gPreviewPaints.clear();
    input_.ticks += 1001;
    tick(dialog);
    withoutLive = gPreviewPaints.size();
    gLivePreview = 1;
    SendMessageA(slider, WM_KEYUP, VK_RIGHT, 0);
    SendDlgItemMessageA(dialog, 2, BM_CLICK, 0, 0);
  });
  EXPECT_EQ(early, 0u);
  EXPECT_GT(rested, 0u);
  EXPECT_EQ(withoutLive, 0u);
}

TEST_F(GlobalColorDialog, APressOnARangeLabelLeavesItsHintTipUpUntilTheRelease) {
  SeedFrame();
  CreateTooltipWindow();   // as the main window makes it
  HWND tip = ThreadWindowOfClass(GetCurrentThreadId(), TOOLTIPS_CLASSA);
  ASSERT_NE(tip, nullptr);
  SendMessageA(tip, TTM_SETDELAYTIME, TTDT_AUTOPOP, MAKELPARAM(30000, 0));  // up while the test looks
  bool tipShown = false, selected = false, upWhilePressed = false, goneAfterRelease = false;
  Run([&](HWND dialog) {
    HWND label = GetDlgItem(dialog, 1078);
    const RECT r = WindowRect(dialog, 1078);
    POINT at = {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    SetCursorPos(at.x, at.y);   // the tip looks for the real pointer over its control
    ScreenToClient(label, &at);
    PostMessageA(label, WM_MOUSEMOVE, 0, MAKELPARAM(at.x, at.y));
    tipShown = WaitUntil([&] { return IsWindowVisible(tip) != FALSE; }, 5000);
    if (tipShown) {
      const HANDLE set = Image(dialog, 1084);   // all three ranges are selected at first
      PostPress(label, at);
      WaitForPostedHandled(label);
      selected = Image(dialog, 1085) == set && Image(dialog, 1084) != set;
      upWhilePressed = IsWindowVisible(tip) != FALSE;
      PostRelease(label, at);
      goneAfterRelease = WaitUntil([&] { return !IsWindowVisible(tip); }, 3000);
    }
    SendDlgItemMessageA(dialog, 2, BM_CLICK, 0, 0);
  });
  DestroyTooltipWindow();
  if (!tipShown) GTEST_SKIP() << "no hint tip showed over the label (the pointer is elsewhere on this display)";
  EXPECT_TRUE(selected);
  EXPECT_TRUE(upWhilePressed) << "the press reached the label";
  EXPECT_TRUE(goneAfterRelease);
}

// The hint timer writes the hint of the control under the pointer into the main window's hint line.
TEST_F(GlobalColorDialog, TheHintLineNamesTheControlUnderThePointer) {
  SeedFrame();
  AddHintLine();
  std::string shown;
  Run([&](HWND dialog) {
    shown = HintShownOver(dialog, kRedSlider);
    SendDlgItemMessageA(dialog, 2, BM_CLICK, 0, 0);
  });
  EXPECT_EQ(shown, "Farbverschiebung Cyan - Rot");
}

TEST_F(GlobalColorDialog, CircleHoverSetAndStepping) {
  SeedFrame();
  struct Notes {
    bool active = false;
    uint16_t hovered = 0;
    HCURSOR cursor = nullptr;
    std::vector<int> fromRim;
    std::vector<int> stepped;
    size_t ticks = 0;
    bool sameSteps = false;
  } notes;
  Run([&](HWND dialog) {
    const RECT circle = WindowRect(dialog, kCircle);
    const int w = circle.right - circle.left, h = circle.bottom - circle.top;
    const POINT centre{circle.left + w / 2, circle.top + h / 2};
    int16_t rx = 0, ry = 0;
    ColorCircleRadii(w, h, &rx, &ry);
    // Hovering the circle: cursor 227 and the hover word 501.
    notes.active = GetForegroundWindow() == dialog;
    input_.cursor = WinPoint{centre.x + 3, centre.y - 2};
    SendMessageA(dialog, WM_SETCURSOR, reinterpret_cast<WPARAM>(dialog), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    notes.hovered = gHoveredGradationPoint;
    CURSORINFO info = {};
    info.cbSize = sizeof info;
    GetCursorInfo(&info);
    notes.cursor = info.hCursor;
    // A press on the rim at red sets 100, 0, 0.
    const POINT rim = InDialog(dialog, POINT{centre.x + rx, centre.y});
    PostPress(dialog, rim);
    PostRelease(dialog, rim);
    WaitUntil([&] { return Position(dialog, kRedSlider) == 100; }, 3000);
    notes.fromRim = Positions(dialog);
    // Back to the middle, then held in the lower-left corner: the green sector's steps.
    SendDlgItemMessageA(dialog, 3, BM_CLICK, 0, 0);
    input_.ClearSleeps();
    const POINT corner{circle.left + 2, circle.bottom - 3};
    input_.cursor = WinPoint{corner.x, corner.y};
    PostPress(dialog, InDialog(dialog, corner));
    WaitUntil([&] { return Position(dialog, kRedSlider) == 0 && Position(dialog, kBlueSlider) == 0; }, 10000);
    PostRelease(dialog, InDialog(dialog, corner));
    WaitForPostedHandled(dialog);
    notes.stepped = Positions(dialog);
    // Each tick waited one sixtieth of a second (16 ms) before the timer was set again.
    const std::vector<uint32_t> sleeps = input_.Sleeps();
    notes.ticks = sleeps.size();
    notes.sameSteps = std::vector<uint32_t>(sleeps.size(), 16) == sleeps;
    SendDlgItemMessageA(dialog, 2, BM_CLICK, 0, 0);
  });
  if (notes.active) {
    EXPECT_EQ(notes.hovered, kColorCircleHovered);
    EXPECT_EQ(notes.cursor, LoadCursorA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(227)));
  }
  EXPECT_EQ(notes.fromRim, (std::vector<int>{100, 0, 0}));
  // -1, +1, -1 per tick until each slider reached its limit, and there it stayed.
  EXPECT_EQ(notes.stepped, (std::vector<int>{0, 100, 0}));
  EXPECT_GE(notes.ticks, 50u);
  EXPECT_TRUE(notes.sameSteps);
  if (!notes.active) GTEST_SKIP() << "the dialog was not the active window: the hover could not be checked";
}

TEST_F(GlobalColorDialog, OkLeavesAFreshFrameKeepsItsPlaceAndABusyToolRefuses) {
  SeedFrame();
  const FrameRecord fresh = *gCurrentFrame;
  gPreviewDib = CreateGlobalDib(32, 32, 24, true);
  gPreviewBaseDib = CreateGlobalDib(32, 32, 24, true);
  std::string caption;
  bool latticeWhileOpen = false;
  Run([&](HWND dialog) {
    char text[64] = {};
    GetWindowTextA(dialog, text, sizeof text);
    caption = text;
    latticeWhileOpen = gPreviewLattice != nullptr;
    SetWindowPos(dialog, nullptr, 141, 59, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    SendDlgItemMessageA(dialog, 1, BM_CLICK, 0, 0);
  });
  FreeGlobalDib(gPreviewDib);
  FreeGlobalDib(gPreviewBaseDib);
  gPreviewDib = gPreviewBaseDib = nullptr;
  EXPECT_EQ(caption, kTitle);
  EXPECT_TRUE(latticeWhileOpen);
  EXPECT_EQ(gPreviewLattice, nullptr);
  // Only the base, which means something while the dialog is open, was written.
  FrameRecord expected = fresh;
  std::memcpy(expected.globalColorBase, gCurrentFrame->globalColorBase, sizeof expected.globalColorBase);
  EXPECT_EQ(std::memcmp(gCurrentFrame, &expected, sizeof expected), 0);
  RECT reopened = {};
  Run([&](HWND dialog) {
    GetWindowRect(dialog, &reopened);
    SendDlgItemMessageA(dialog, 1, BM_CLICK, 0, 0);
  });
  EXPECT_EQ(reopened.left, 141);
  EXPECT_EQ(reopened.top, 59);
  gToolDialogBusy = 1;
  RunGlobalColorDialog(owner_);   // refused at once: nothing shown
  gToolDialogBusy = 0;
  EXPECT_EQ(std::memcmp(gCurrentFrame, &expected, sizeof expected), 0);
}

// The dialog paints its circle, curve graph and range pictures on every
// change: each paint gives back the DCs, pens, brushes, palettes and bitmaps
// it made, or a long session runs out of GDI handles and the dialog stops drawing.
TEST_F(GlobalColorDialog, PaintingAgainKeepsNoGdiHandle) {
  SeedFrame();
  // A fixed point on the preview, measured as the dialog opens, for the graph's marks.
  gPreviewDib = CreateGlobalDib(32, 32, 24, true);
  gPreviewBaseDib = CreateGlobalDib(32, 32, 24, true);
  gDataSourceState.fixedPointsShown = 1;
  gMarkedPoints[0].set = true;
  gMarkedPoints[0].px = gMarkedPoints[0].py = 16;
  struct Row {
    const char* name;
    std::function<void(HWND)> work;
  };
  const Row rows[] = {
      {"the dialog repainted", [](HWND dialog) { RepaintNow(dialog); }},
      {"a range picked", [](HWND dialog) {
         PostClick(dialog, 1085);
         PostClick(dialog, 1084);
         WaitForPostedHandled(dialog);
       }},
      {"reset", [](HWND dialog) { SendDlgItemMessageA(dialog, 3, BM_CLICK, 0, 0); }},
      {"a slider step", [](HWND dialog) {
         StepSlider(dialog, kRedSlider, VK_RIGHT, 1);
         StepSlider(dialog, kRedSlider, VK_LEFT, 1);
       }},
      {"the curve graph with the fixed point's marks", [](HWND dialog) {
         PaintToneCurveGraph(dialog, kCurveGraph, true, true, true, true, false, nullptr);
       }},
  };
  std::vector<long> kept;
  Run([&](HWND dialog) {
    for (const Row& row : rows)
      kept.push_back(GdiHandlesKeptBy([&] {
        row.work(dialog);
        WaitForPainted(dialog);   // the controls' own painting done before handles are counted
      }));
    SendDlgItemMessageA(dialog, 2, BM_CLICK, 0, 0);
  });
  FreeGlobalDib(gPreviewDib);
  FreeGlobalDib(gPreviewBaseDib);
  gPreviewDib = gPreviewBaseDib = nullptr;
  ASSERT_EQ(kept.size(), std::size(rows));
  for (size_t i = 0; i < kept.size(); ++i) {
    if (kept[i] < 0) GTEST_SKIP() << "GDI handles do not run out here";
    EXPECT_EQ(kept[i], 0) << rows[i].name;
  }
}

}  // namespace
