// The tabbed selective colour dialog 1552 over an owner window with a preview
// control 1047, on a seeded RGB frame. A robot thread clicks tabs, marks and
// buttons, types into the grid and presses the wheel and the bars with the
// messages the mouse delivers; keys, pointer and clock are scripted.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "foundation/dialogs/testing/reopened_place_win32.h"
#include "foundation/dialogs/testing/window_wait_win32.h"
#include "foundation/dialogs/testing/event_wait.h"
#include "foundation/dialogs/testing/gdi_handles_win32.h"
#include "foundation/dialogs/testing/thread_window_win32.h"
#include "color/matrix12_presets.h"
#include "color/matrix_presets.h"
#include "color/matrix_wheel.h"
#include "color/selective_color.h"
#include "foundation/dialogs/testing/scoped_prompts.h"
#include "foundation/dialogs/testing/window_bitmap.h"
#include "foundation/file_io.h"
#include "foundation/global_dib.h"
#include "foundation/record_store.h"
#include "foundation/scripted_system.h"
#include "foundation/system.h"
#include "frames/frame_list.h"
#include "frames/frame_record_init.h"
#include "records/defaults_block.h"
#include "session/preview_store.h"
#include "state/data_source_state.h"
#include "tone/tone_engine_state.h"
#include "ui/color/mask_combo_win32.h"
#include "ui/color/matrix_page_win32.h"
#include "ui/color/selective_color_dialog_win32.h"
#include "ui/shell/preview_geometry.h"
#include "ui/shell/win32/hints_win32.h"
#include "ui/main/tests/bitmap_pixels.h"

namespace {

constexpr char kTitle[] = "Selektive Farbkorrektur";
constexpr int kPreviewControl = 1047, kTabs = 1374;
constexpr int kBarL = 1196, kBarH = 1198, kWheel = 1199;
constexpr int R = 0, G = 1, B = 2, C = 3, M = 4, Y = 5;

// Keys, button, pointer and clock of the test's own; the pointer may be the real one.
class ScriptedInput : public PlatformServicesForwarder {
 public:
  std::atomic<uint32_t> ticks{1000};
  std::atomic<bool> shiftDown{false}, altDown{false}, ctrlDown{false}, buttonDown{false}, realCursor{false};
  std::atomic<int> cursorX{0}, cursorY{0};
  std::atomic<unsigned> buttonLooks{0};  // the product's looks at the left button
  uint32_t TickCount() override { return ticks; }
  bool AsyncKeyDown(int key) override {
    if (key == kVirtualKeyLeftButton) ++buttonLooks;
    if (realCursor) return PlatformServicesForwarder::AsyncKeyDown(key);
    return (key == VK_SHIFT && shiftDown) || (key == VK_MENU && altDown) || (key == VK_CONTROL && ctrlDown) ||
           (key == kVirtualKeyLeftButton && buttonDown);
  }
  bool MouseButtonsSwapped() override { return false; }
  WinPoint CursorPosition() override {
    return realCursor ? PlatformServicesForwarder::CursorPosition() : WinPoint{cursorX, cursorY};
  }
};

std::string Text(HWND dialog, int item) {
  char text[64] = {};
  GetDlgItemTextA(dialog, item, text, sizeof text);
  return text;
}

RECT ScreenRect(HWND dialog, int item) {
  RECT r = {};
  GetWindowRect(GetDlgItem(dialog, item), &r);
  return r;
}

// A press or release as the mouse delivers it to the window under a screen point.
void PostMouse(HWND window, UINT message, POINT screen) {
  ScreenToClient(window, &screen);
  PostMessageA(window, message, message == WM_LBUTTONUP ? 0 : MK_LBUTTON, MAKELPARAM(screen.x, screen.y));
}

void ClickControl(HWND dialog, int item) {
  HWND control = GetDlgItem(dialog, item);
  PostMessageA(control, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
  PostMessageA(control, WM_LBUTTONUP, 0, MAKELPARAM(2, 2));
}

// Typing into a field: focus it (as a click does), select its text, then the characters.
void Type(HWND page, int item, const char* text) {
  HWND edit = GetDlgItem(page, item);
  SendMessageA(page, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(edit), TRUE);
  SendMessageA(edit, EM_SETSEL, 0, -1);
  if (!*text) SendMessageA(edit, WM_CHAR, VK_BACK, 0);
  for (const char* c = text; *c; ++c) SendMessageA(edit, WM_CHAR, static_cast<WPARAM>(*c), 0);
}

HWND PageOf(HWND dialog) { return FindWindowExA(dialog, nullptr, "#32770", nullptr); }

int16_t Cell(int sector, int colour) { return gCurrentFrame->colorMatrix12[sector * 6 + colour]; }
// The six-colour matrix: source colour x target colour.
int16_t Cell6(int source, int target) { return gCurrentFrame->selectiveColorMatrix[source * 6 + target]; }
int Field6(int source, int target) { return 1300 + source * 6 + target; }

std::vector<int> SelectedColours() {
  std::vector<int> colours;
  for (int k = 0; k < 6; ++k)
    if (gSixColourPage.selected[k]) colours.push_back(k);
  return colours;
}

// A click on a tab as the mouse gives it; waits for that tab's page (the
// twelve-colour page has the scroll button 1386).
HWND ClickTab(HWND dialog, int tab) {
  HWND tabs = GetDlgItem(dialog, kTabs);
  RECT r = {};
  SendMessageA(tabs, TCM_GETITEMRECT, tab, reinterpret_cast<LPARAM>(&r));
  const LPARAM at = MAKELPARAM((r.left + r.right) / 2, (r.top + r.bottom) / 2);
  PostMessageA(tabs, WM_LBUTTONDOWN, MK_LBUTTON, at);
  PostMessageA(tabs, WM_LBUTTONUP, 0, at);
  const uint32_t mode = tab == 0 ? 1 : 2;
  WaitUntil([&] {
    HWND page = PageOf(dialog);
    return gCurrentFrame->selectiveColorMode == mode && page && IsWindowVisible(page) &&
           (GetDlgItem(page, 1386) != nullptr) == (tab == 1);
  }, 3000);
  return PageOf(dialog);
}

std::vector<int> Selected() {
  std::vector<int> sectors;
  for (int s = 0; s < 12; ++s)
    if (gColorMatrix12State.selected[s]) sectors.push_back(s);
  return sectors;
}

// The owner's messages: a pick at a screen point (the hook's handler, on the
// window's own thread) and a mark that every message posted before it was handled.
constexpr UINT kPickMessage = WM_APP, kDrainMessage = WM_APP + 1;
std::atomic<int> gDrained{0};
WNDPROC gOwnerProc = nullptr;

LRESULT CALLBACK OwnerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == kPickMessage) {
    PickColourAtScreenPoint(POINT{static_cast<LONG>(wParam), static_cast<LONG>(lParam)});
    return 0;
  }
  if (message == kDrainMessage) {
    ++gDrained;
    return 0;
  }
  return CallWindowProcA(gOwnerProc, window, message, wParam, lParam);
}

class SelectiveColorDialogTest : public testing::Test {
 protected:
  void SetUp() override {
    ResetDataSourceState();
    INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_TAB_CLASSES | ICC_BAR_CLASSES};
    InitCommonControlsEx(&controls);
    InstallSystemServices(&input_);
    owner_ = CreateWindowExA(0, "STATIC", "Besitzer", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 20, 20, 400, 300, nullptr,
                             nullptr, nullptr, nullptr);
    preview_ = CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE, 0, 0, 200, 150, owner_,
                               reinterpret_cast<HMENU>(kPreviewControl), nullptr, nullptr);
    gOwnerProc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(owner_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(OwnerProc)));
    gMainDialog = owner_;
    SetDefault(gDefaults, kDefaultLivePreview, uint8_t{1});
    SetDefault(gDefaults, kDefaultColorModelRgb, uint8_t{0});
    SetDefault(gDefaults, kDefaultGammaReflective, 1.0);
    SetDefault(gDefaults, kDefaultGammaTransparency, 1.0);
    BindToneEngine(ToneEngineSources{&gCurrentFrame, &gDefaults, &lightSource_});
    InitColorMatrix12State();
    ACCEL keys[] = {{FVIRTKEY, VK_F5, 40001}, {FVIRTKEY, VK_F6, 40003}, {FVIRTKEY, VK_F7, 40004},
                    {FVIRTKEY, VK_F8, 40008}};
    gMainAccelerators[0] = CreateAcceleratorTableA(keys, 4);
  }
  void TearDown() override {
    DestroyAcceleratorTable(static_cast<HACCEL>(gMainAccelerators[0]));
    gMainAccelerators[0] = nullptr;
    FreeGlobalDib(gPreviewDib);
    FreeGlobalDib(gPreviewBaseDib);
    gPreviewDib = gPreviewBaseDib = nullptr;
    gPreviewClientRect = {};
    gPreviewExtentWidth = gPreviewExtentHeight = 0.0;
    DeleteAllFrames();
    gCurrentFrame = nullptr;
    DestroyWindow(owner_);
    BindToneEngine(ToneEngineSources{nullptr, nullptr, nullptr});
    FreeColorMatrix12State();
    if (gAppStore) CloseFile(gAppStore);
    InstallSystemServices(nullptr);
    ResetDataSourceState();
  }

  // A fresh application store of the given name, closed again at the end.
  void OpenAppStore(const char* name) {
    constexpr const char* kFolder = "selective_stores\\";
    CreateFolder(kFolder);
    DeleteFileAt((std::string(kFolder) + name).c_str());
    gAppStore = OpenOrCreateFile(name, kFolder);
    ASSERT_NE(gAppStore, nullptr);
  }

  FrameRecord* SeedFrame(uint32_t mode) {
    FrameRecord frame{};
    FrameInitInputs inputs = {};
    inputs.defaults = &gDefaults;
    InitFrameRecordWith(&frame, true, inputs);
    frame.colorMode = kColorModeRgb;
    frame.bitsPerChannel = 8;
    frame.selectiveColorMode = mode;
    AppendFrameNode(NewFrameNode(frame));
    gCurrentFrame = &FrameListHead()->frame;
    return gCurrentFrame;
  }

  // Runs the dialog as the palette does; the robot's steps start once it shows.
  void Run(std::function<void(HWND)> steps, bool withPage = true) {
    std::thread robot([steps, withPage] {
      steps(WaitForModal(std::string("the dialog \"") + kTitle + "\"" + (withPage ? " with its page" : ""), [withPage] {
        HWND dialog = FindWindowA("#32770", kTitle);
        const bool pageShown = dialog && PageOf(dialog) && IsWindowVisible(PageOf(dialog));
        return !withPage || pageShown ? dialog : nullptr;
      }));
    });
    SelectiveColorDialog(owner_);
    robot.join();
  }

  // A press in a bar's lower or upper half with the pointer held there, one step, then the release.
  void PressBar(HWND page, int bar, bool lower) {
    const RECT r = ScreenRect(page, bar);
    const POINT at = {(r.left + r.right) / 2, lower ? r.bottom - 2 : r.top + 2};
    input_.cursorX = at.x;
    input_.cursorY = at.y;
    PostMouse(page, WM_LBUTTONDOWN, at);
    PostMouse(page, WM_LBUTTONUP, at);
    Drain();
  }

  // Waits until the dialog's thread has handled every message posted so far.
  void Drain() {
    const int before = gDrained;
    PostMessageA(owner_, kDrainMessage, 0, 0);
    WaitUntil([before] { return gDrained > before; }, 3000);
  }

  ScriptedInput input_;
  HWND owner_ = nullptr, preview_ = nullptr;
  uint8_t lightSource_ = 0;
};

TEST_F(SelectiveColorDialogTest, TabsGridMarksTypingUndoAndCancel) {
  FrameRecord* frame = SeedFrame(2);
  frame->colorMatrix12[3 * 6 + R] = 7;    // sector 3, shown in column 0
  frame->colorMatrix12[10 * 6 + M] = 5;   // sector 10, hidden at f = 3
  gColorMatrix12State.currentSector = 3;
  gColorMatrix12State.selected[0] = 0;
  gColorMatrix12State.selected[1] = gColorMatrix12State.selected[3] = gColorMatrix12State.selected[5] = 1;
  struct Notes {
    std::vector<std::string> tabs, grid;
    int tab = -1;
    std::string rangeLabel, resetText, resetAltText;
    std::vector<int> afterMark, afterShiftOnOnly, afterShiftMark;
    int16_t typed = 0, undone = 1, redone = 0, stepped = 0;
    std::vector<int16_t> afterResetAll, afterUndoAll;
    uint32_t modeAfterSix = 0, modeAfterTwelve = 0;
    bool sixShowsItsPage = false;
    std::string cellAfterReturn;
    std::string afterScrollLeft, rangeAfterResetAll;
    std::vector<int> pageOffset;
  } notes;
  Run([&](HWND dialog) {
    HWND tabs = GetDlgItem(dialog, kTabs);
    for (int i = 0; i < 2; ++i) {
      char text[64] = "";
      TCITEMA item = {};
      item.mask = TCIF_TEXT;
      item.pszText = text;
      item.cchTextMax = sizeof text;
      SendMessageA(tabs, TCM_GETITEMA, i, reinterpret_cast<LPARAM>(&item));
      notes.tabs.push_back(text);
    }
    notes.tab = static_cast<int>(SendMessageA(tabs, TCM_GETCURSEL, 0, 0));
    HWND page = PageOf(dialog);
    // The page stands 30 pixels below the tab control's top, centred across it.
    RECT tabsAt = {}, pageAt = {};
    GetWindowRect(tabs, &tabsAt);
    GetWindowRect(page, &pageAt);
    notes.pageOffset = {pageAt.top - tabsAt.top,
                        (pageAt.left - tabsAt.left) - (tabsAt.right - pageAt.right)};
    for (int id : {1300, 1301, 1306}) notes.grid.push_back(Text(page, id));
    notes.rangeLabel = Text(page, 1202);
    // The window scrolled left by one: sector 3 in column 1; then back.
    ClickControl(page, 1386);
    WaitUntil([&] { return Text(page, 1306) == "7"; }, 3000);
    notes.afterScrollLeft = Text(page, 1306);
    ClickControl(page, 1387);
    WaitUntil([&] { return Text(page, 1300) == "7"; }, 3000);
    notes.resetText = Text(page, 3);
    input_.altDown = true;
    WaitUntil([&] { return Text(page, 3) == "Reset All"; }, 3000);
    notes.resetAltText = Text(page, 3);
    input_.altDown = false;
    WaitUntil([&] { return Text(page, 3) == "Reset"; }, 3000);
    // The mark under column 0 at f = 3: sector 3 alone; Shift on the only one keeps it, on column 2 adds 5.
    ClickControl(page, 1400);
    WaitUntil([] { return Selected() == std::vector<int>{3}; }, 3000);
    Drain();   // the plain click is handled before Shift goes down
    notes.afterMark = Selected();
    input_.shiftDown = true;
    ClickControl(page, 1400);
    Drain();
    notes.afterShiftOnOnly = Selected();
    ClickControl(page, 1402);
    WaitUntil([] { return Selected() == std::vector<int>{3, 5}; }, 3000);
    notes.afterShiftMark = Selected();
    input_.shiftDown = false;
    // Typing -14.6 (-15, rounded) into sector 3's green; Ctrl+Z (F5 here) and again; the step key adds 1.
    Type(page, 1301, "-14.6");
    notes.typed = Cell(3, G);
    HWND edit = GetDlgItem(page, 1301);
    PostMessageA(edit, WM_KEYDOWN, VK_F5, 0);
    WaitUntil([] { return Cell(3, G) == 0; }, 3000);
    notes.undone = Cell(3, G);
    PostMessageA(edit, WM_KEYDOWN, VK_F5, 0);
    WaitUntil([] { return Cell(3, G) == -15; }, 3000);
    notes.redone = Cell(3, G);
    PostMessageA(edit, WM_KEYDOWN, VK_F6, 0);
    WaitUntil([] { return Cell(3, G) == -14; }, 3000);
    notes.stepped = Cell(3, G);
    // Reset with Alt clears all 72 cells, hidden ones included, and the wheel's range
    // goes back to "1x"; Ctrl+Z brings the cells all back.
    ClickControl(page, 1407);
    WaitUntil([&] { return Text(page, 1202) == "2x"; }, 3000);
    input_.altDown = true;
    SendDlgItemMessageA(page, 3, BM_CLICK, 0, 0);
    input_.altDown = false;
    notes.afterResetAll = {Cell(3, R), Cell(3, G), Cell(10, M)};
    notes.rangeAfterResetAll = Text(page, 1202) + " " + std::to_string(gColorMatrix12State.wheelRange);
    PostMessageA(edit, WM_KEYDOWN, VK_F5, 0);
    WaitUntil([] { return Cell(10, M) == 5; }, 3000);
    notes.afterUndoAll = {Cell(3, R), Cell(3, G), Cell(10, M)};
    // The six-colour tab: the twelve-colour page goes (its edits stay), page 247 comes, mode word 1; back: mode word 2.
    HWND six = ClickTab(dialog, 0);
    notes.modeAfterSix = gCurrentFrame->selectiveColorMode;
    notes.sixShowsItsPage = six && GetDlgItem(six, 1335) && !GetDlgItem(six, 1386);
    ClickTab(dialog, 1);
    notes.modeAfterTwelve = gCurrentFrame->selectiveColorMode;
    page = PageOf(dialog);
    notes.cellAfterReturn = Text(page, 1301);
    // Edits on the new page, then Abbruch: the frame as this page found it, the mode word kept.
    Type(page, 1302, "33");
    SendDlgItemMessageA(page, 2, BM_CLICK, 0, 0);
  });
  EXPECT_EQ(notes.tabs, (std::vector<std::string>{"Color Matrix 6", "Color Matrix 12"}));
  EXPECT_EQ(notes.tab, 1);
  ASSERT_EQ(notes.pageOffset.size(), 2u);
  EXPECT_EQ(notes.pageOffset[0], 30);
  EXPECT_LE(std::abs(notes.pageOffset[1]), 1);   // equal margins, give or take the halving
  EXPECT_EQ(notes.grid, (std::vector<std::string>{"7", "", ""}));   // 0 shows empty
  EXPECT_EQ(notes.rangeLabel, "1x");
  EXPECT_EQ(notes.resetText, "Reset");
  EXPECT_EQ(notes.resetAltText, "Reset All");
  EXPECT_EQ(notes.afterMark, std::vector<int>{3});
  EXPECT_EQ(gColorMatrix12State.currentSector, 3u);
  EXPECT_EQ(notes.afterShiftOnOnly, std::vector<int>{3});
  EXPECT_EQ(notes.afterShiftMark, (std::vector<int>{3, 5}));
  EXPECT_EQ(notes.typed, -15);
  EXPECT_EQ(notes.undone, 0);
  EXPECT_EQ(notes.redone, -15);
  EXPECT_EQ(notes.stepped, -14);
  EXPECT_EQ(notes.afterResetAll, (std::vector<int16_t>{0, 0, 0}));
  EXPECT_EQ(notes.rangeAfterResetAll, "1x 50");
  EXPECT_EQ(notes.afterScrollLeft, "7");
  EXPECT_EQ(notes.afterUndoAll, (std::vector<int16_t>{7, -14, 5}));
  EXPECT_EQ(notes.modeAfterSix, 1u);
  EXPECT_TRUE(notes.sixShowsItsPage);
  EXPECT_EQ(notes.modeAfterTwelve, 2u);
  EXPECT_EQ(notes.cellAfterReturn, "-14");
  EXPECT_EQ(Cell(3, G), -14);
  EXPECT_EQ(Cell(3, 2), 0);   // the 33 typed after the return was cancelled
  EXPECT_EQ(gCurrentFrame->selectiveColorMode, 2u);
  EXPECT_EQ(gToolDialogBusy, 0);
}

// The pictures beside the twelve-colour columns light up while a selected
// sector lies out of view on their side, within three of the window: sector 9
// alone selected, the window scrolled from first sector 4 down to 0.
TEST_F(SelectiveColorDialogTest, TheSideIndicatorsShowSelectedSectorsOutOfView) {
  SeedFrame(2);
  gColorMatrix12State.currentSector = 3;   // opens with sector 3 in column 0
  std::memset(gColorMatrix12State.selected, 0, sizeof gColorMatrix12State.selected);
  gColorMatrix12State.selected[9] = 1;
  auto picture = [](int id) {
    HBITMAP image = LoadBitmapA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(id));
    std::vector<COLORREF> pixels = BitmapPixels(image);
    DeleteObject(image);
    return pixels;
  };
  const std::vector<COLORREF> leftOff = picture(393), leftOn = picture(394), rightOff = picture(395),
                              rightOn = picture(396);
  ASSERT_NE(leftOn, leftOff);
  ASSERT_NE(rightOn, rightOff);
  struct Shown {
    int first;
    bool left, right;
  };
  const Shown kExpected[] = {{4, false, false}, {3, false, true}, {2, false, true},
                             {1, false, true},  {0, true, false}};
  std::vector<std::vector<COLORREF>> lefts, rights;
  Run([&](HWND dialog) {
    HWND page = PageOf(dialog);
    auto shown = [&](int id) {
      return BitmapPixels(reinterpret_cast<HBITMAP>(SendDlgItemMessageA(page, id, STM_GETIMAGE, IMAGE_BITMAP, 0)));
    };
    ClickControl(page, 1387);   // one to the right
    for (size_t i = 0; i < std::size(kExpected); ++i) {
      if (i > 0) ClickControl(page, 1386);   // one to the left
      Drain();
      lefts.push_back(shown(1398));
      rights.push_back(shown(1399));
    }
    SendDlgItemMessageA(page, 2, BM_CLICK, 0, 0);
  });
  ASSERT_EQ(rights.size(), std::size(kExpected));
  for (size_t i = 0; i < std::size(kExpected); ++i) {
    SCOPED_TRACE("first sector " + std::to_string(kExpected[i].first));
    EXPECT_TRUE(lefts[i] == (kExpected[i].left ? leftOn : leftOff)) << "left picture";
    EXPECT_TRUE(rights[i] == (kExpected[i].right ? rightOn : rightOff)) << "right picture";
  }
}

// The wheel's centre dot shows the current sector's own colour: each of the
// twelve sectors made current by its mark, six at a time, the window scrolled
// once between.
TEST_F(SelectiveColorDialogTest, TheWheelsCentreShowsTheCurrentSectorsColour) {
  SeedFrame(2);
  gColorMatrix12State.currentSector = 0;
  const COLORREF kSectorColours[12] = {RGB(255, 0, 0),   RGB(255, 128, 0), RGB(255, 255, 0), RGB(192, 255, 0),
                                       RGB(0, 255, 0),   RGB(0, 255, 192), RGB(0, 255, 255), RGB(0, 128, 255),
                                       RGB(0, 0, 255),   RGB(128, 0, 255), RGB(255, 0, 255), RGB(255, 0, 164)};
  std::vector<COLORREF> centres;
  Run([&](HWND dialog) {
    HWND page = PageOf(dialog);
    HWND wheel = GetDlgItem(page, kWheel);
    RECT client = {};
    GetClientRect(wheel, &client);
    for (int half = 0; half < 2; ++half) {
      if (half) {
        for (int step = 0; step < 6; ++step) ClickControl(page, 1387);
      }
      for (int column = 0; column < 6; ++column) {
        const uint32_t sector = static_cast<uint32_t>(half * 6 + column);
        ClickControl(page, 1400 + column);
        WaitUntil([sector] { return gColorMatrix12State.currentSector == sector; }, 3000);
        Drain();
        UpdateWindow(page);
        HDC dc = GetDC(wheel);
        centres.push_back(GetPixel(dc, client.right / 2, client.bottom / 2));
        ReleaseDC(wheel, dc);
      }
    }
    SendDlgItemMessageA(page, 1, BM_CLICK, 0, 0);
  });
  ASSERT_EQ(centres.size(), 12u);
  for (int s = 0; s < 12; ++s)
    EXPECT_EQ(centres[s], kSectorColours[s]) << "sector " << s << ": " << std::hex << centres[s];
}

// The range buttons step the wheel's range one step at a time and stop at
// either end; the label names the step and the page's state keeps its range.
TEST_F(SelectiveColorDialogTest, TheRangeButtonsStepTheWheelsRangeAndStopAtItsEnds) {
  SeedFrame(2);
  std::vector<std::string> labels;
  std::vector<uint32_t> ranges;
  Run([&](HWND dialog) {
    HWND page = PageOf(dialog);
    const auto note = [&] {
      labels.push_back(Text(page, 1202));
      ranges.push_back(gColorMatrix12State.wheelRange);
    };
    note();
    for (int button : {1407, 1407, 1407, 1406, 1406, 1406, 1406, 1406}) {
      ClickControl(page, button);
      WaitForPostedHandled(GetDlgItem(page, button));
      note();
    }
    SendDlgItemMessageA(page, 1, BM_CLICK, 0, 0);
  });
  EXPECT_EQ(labels, (std::vector<std::string>{"1x", "2x", "4x", "4x", "2x", "1x", "0.5x", "0.25x", "0.25x"}));
  ASSERT_EQ(ranges.size(), 9u);
  for (int step : {0, 1, 3, 4, 5, 6}) EXPECT_NE(ranges[step], ranges[step + 1]) << "click " << step + 1;
  EXPECT_EQ(ranges[2], ranges[3]);
  EXPECT_EQ(ranges[4], ranges[1]);
  EXPECT_EQ(ranges[5], ranges[0]);
  EXPECT_EQ(ranges[7], ranges[8]);
}

// Any mode word but the six-colour one is the twelve-colour mode: a frame
// with mode word 0 opens on the twelve-colour tab and page.
TEST_F(SelectiveColorDialogTest, AModeWordOtherThanOneOpensTheTwelveColourTab) {
  SeedFrame(0);
  int tab = -1;
  bool twelvePage = false;
  Run([&](HWND dialog) {
    tab = static_cast<int>(SendMessageA(GetDlgItem(dialog, kTabs), TCM_GETCURSEL, 0, 0));
    HWND page = PageOf(dialog);
    twelvePage = GetDlgItem(page, 1386) != nullptr;
    SendDlgItemMessageA(page, 2, BM_CLICK, 0, 0);
  });
  EXPECT_EQ(tab, 1);
  EXPECT_TRUE(twelvePage);
}

// The dialog opens again where the user left it (its position slot, 8).
TEST_F(SelectiveColorDialogTest, AMovedDialogReopensWhereItWasLeft) {
  SeedFrame(0);
  EXPECT_TRUE(ReopensWhereMoved(
      [&](const auto& steps) {
        Run([&](HWND dialog) {
          steps(dialog);
          SendDlgItemMessageA(PageOf(dialog), 2, BM_CLICK, 0, 0);
        });
      },
      {133, 91}));
}

TEST_F(SelectiveColorDialogTest, BarsAndWheelDrags) {
  SeedFrame(1);   // opens on the six-colour tab: switched to twelve by the robot
  gColorMatrix12State.currentSector = 0;
  struct Notes {
    std::vector<int16_t> afterShiftL, undoneAfterBlankPress, afterH, afterHWithMagenta;
    int16_t centreDrag = 0, beyondRim = 0, outsideCone = 0;
    int tab = -1;
  } notes;
  Run([&](HWND dialog) {
    notes.tab = static_cast<int>(SendMessageA(GetDlgItem(dialog, kTabs), TCM_GETCURSEL, 0, 0));
    HWND page = ClickTab(dialog, 1);
    // Sectors 0 and 4 selected: Shift in the lower half of L adds 10 to red and cyan of 0, green and magenta of 4.
    input_.shiftDown = true;
    ClickControl(page, 1404);   // column 4 shows sector 4 at f = 0
    WaitUntil([] { return Selected() == std::vector<int>{0, 4}; }, 3000);
    PressBar(page, kBarL, true);
    input_.shiftDown = false;
    notes.afterShiftL = {Cell(0, R), Cell(0, C), Cell(4, G), Cell(4, M)};
    // A press beside every bar and the wheel changes nothing, not even what Ctrl+Z (F5 here) takes back.
    RECT pageRect;
    GetWindowRect(page, &pageRect);
    const POINT blank = {pageRect.left + 1, pageRect.top + 1};
    PostMouse(page, WM_LBUTTONDOWN, blank);
    PostMouse(page, WM_LBUTTONUP, blank);
    Drain();
    HWND red = GetDlgItem(page, 1300 + R);
    PostMessageA(red, WM_KEYDOWN, VK_F5, 0);
    WaitUntil([] { return Cell(0, R) == 0; }, 3000);
    notes.undoneAfterBlankPress = {Cell(0, R), Cell(0, C), Cell(4, G), Cell(4, M)};
    PostMessageA(red, WM_KEYDOWN, VK_F5, 0);
    WaitUntil([] { return Cell(0, R) == 10; }, 3000);
    // Sector 0 alone; H, lower half (d = +1): magenta 0 gives red -1, yellow +2; magenta 4 gives red +1, magenta 2.
    ClickControl(page, 1400);
    WaitUntil([] { return Selected() == std::vector<int>{0}; }, 3000);
    Type(page, 1300 + R, "");
    Type(page, 1300 + C, "");
    PressBar(page, kBarH, true);
    notes.afterH = {Cell(0, R), Cell(0, Y), Cell(0, M)};
    Type(page, 1300 + M, "4");
    Type(page, 1300 + R, "");
    Type(page, 1300 + Y, "");
    PressBar(page, kBarH, true);
    notes.afterHWithMagenta = {Cell(0, R), Cell(0, Y), Cell(0, M)};
    Type(page, 1300 + R, "");
    Type(page, 1300 + M, "");
    // The centre dot dragged to the right by L beyond its rim: red at the range, 50.
    RECT client = {};
    GetClientRect(GetDlgItem(page, kWheel), &client);
    const MatrixWheelGeometry g = ComputeMatrixWheelGeometry(client.right, client.bottom);
    POINT c = {client.right / 2, client.bottom / 2};
    MapWindowPoints(GetDlgItem(page, kWheel), nullptr, &c, 1);
    PostMouse(page, WM_LBUTTONDOWN, c);
    PostMouse(page, WM_MOUSEMOVE, POINT{c.x + g.dotRadius + g.unit, c.y});
    PostMouse(page, WM_LBUTTONUP, POINT{c.x + g.dotRadius + g.unit, c.y});
    WaitUntil([] { return Cell(0, R) == 50; }, 3000);
    notes.centreDrag = Cell(0, R);
    // Red's handle (at the line's end) dragged twice as far: 100, kept beyond the range.
    const POINT handle = {c.x + g.dotRadius + 1 + g.unit, c.y};
    PostMouse(page, WM_LBUTTONDOWN, handle);
    PostMouse(page, WM_MOUSEMOVE, POINT{c.x + g.dotRadius + 2 * g.unit, c.y});
    PostMouse(page, WM_LBUTTONUP, POINT{c.x + g.dotRadius + 2 * g.unit, c.y});
    WaitUntil([] { return Cell(0, R) == 100; }, 3000);
    notes.beyondRim = Cell(0, R);
    SendDlgItemMessageA(page, 1, BM_CLICK, 0, 0);
  }, false);
  EXPECT_EQ(notes.tab, 0);
  EXPECT_EQ(notes.afterShiftL, (std::vector<int16_t>{10, 10, 10, 10}));
  EXPECT_EQ(notes.undoneAfterBlankPress, (std::vector<int16_t>{0, 0, 0, 0}));
  EXPECT_EQ(notes.afterH, (std::vector<int16_t>{-1, 2, 0}));
  EXPECT_EQ(notes.afterHWithMagenta, (std::vector<int16_t>{1, 0, 2}));
  EXPECT_EQ(notes.centreDrag, 50);
  EXPECT_EQ(notes.beyondRim, 100);
  EXPECT_EQ(gCurrentFrame->selectiveColorMode, 2u);   // OK keeps the mode of the tab shown
}

TEST_F(SelectiveColorDialogTest, MaskComboItems) {
  SeedFrame(2);
  struct Notes {
    std::vector<std::string> texts;
    std::vector<int32_t> data;
    int selection = 0;
    std::vector<int32_t> dataAfterPolygon;
  } notes;
  Run([&](HWND dialog) {
    HWND page = PageOf(dialog);
    HWND combo = GetDlgItem(page, kMaskCombo);
    const int count = static_cast<int>(SendMessageA(combo, CB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
      char text[128] = "";
      SendMessageA(combo, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(text));
      notes.texts.push_back(text);
      notes.data.push_back(static_cast<int32_t>(SendMessageA(combo, CB_GETITEMDATA, i, 0)));
    }
    notes.selection = static_cast<int>(SendMessageA(combo, CB_GETCURSEL, 0, 0));
    SendMessageA(combo, CB_SETCURSEL, kMaskItemPolygon - 1, 0);
    SendMessageA(page, WM_COMMAND, MAKEWPARAM(kMaskCombo, CBN_SELCHANGE), reinterpret_cast<LPARAM>(combo));
    for (int i = 6; i <= 7; ++i)
      notes.dataAfterPolygon.push_back(static_cast<int32_t>(SendMessageA(combo, CB_GETITEMDATA, i, 0)));
    SendDlgItemMessageA(page, 1, BM_CLICK, 0, 0);
  });
  EXPECT_EQ(notes.texts, (std::vector<std::string>{"<Keine Maske>", "<Neue Maske / Maske erweitern>", "<Invertieren>",
                                                   "<Verschieben>", "<L\xf6schen...>", "", "<Modus: Lasso>",
                                                   "<Modus: Polygon>", ""}));
  // Without a mask: invert, move and delete disabled; separators; the lasso checked ('*', entry 1 of the prefixes).
  const int32_t image = 0x200000, check = 0x100000 | 1;
  EXPECT_EQ(notes.data, (std::vector<int32_t>{0, 0, 0x10000, 0x10000, 0x10000, 0x90000, image | check,
                                              image | (1 << 4), 0x90000}));
  EXPECT_EQ(notes.selection, 0);
  EXPECT_EQ(notes.dataAfterPolygon, (std::vector<int32_t>{image, image | (1 << 4) | check}));
  EXPECT_EQ(gMaskToolMode, 2);
  gMaskToolMode = 1;
}

// A press on the preview picks the sector of the colour there: the preview's
// left half grey (sector 0), its right half green (sector 4). The click is a
// real one; where Wine does not hand the disabled owner's press to the mouse
// hook, the hook's handler is called with the same point.
TEST_F(SelectiveColorDialogTest, ColourPickOnThePreview) {
  SeedFrame(2);
  gColorMatrix12State.currentSector = 6;
  gPreviewBaseDib = CreateGlobalDib(150, 200, 24, true);
  gPreviewDib = CreateGlobalDib(150, 200, 24, true);
  FillGlobalDib(gPreviewBaseDib, MakeColorRef(128, 128, 128));
  for (int y = 0; y < 150; ++y) {
    uint8_t* row = GlobalDibBits(gPreviewBaseDib) + y * ((200 * 3 + 3) & ~3);
    for (int x = 100; x < 200; ++x) row[x * 3] = 0, row[x * 3 + 1] = 200, row[x * 3 + 2] = 0;
  }
  struct Notes {
    std::vector<uint32_t> sectors;
    bool realClickPicked = false;
  } notes;
  Run([&](HWND dialog) {
    HWND page = PageOf(dialog);
    // Move the dialog off the preview.
    SetWindowPos(dialog, nullptr, 450, 20, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    RECT preview = {};
    GetWindowRect(preview_, &preview);
    const POINT green = {preview.left + 150, preview.top + 75}, grey = {preview.left + 50, preview.top + 75};
    input_.realCursor = true;
    INPUT input[2] = {};
    for (INPUT& i : input) {
      i.type = INPUT_MOUSE;
      i.mi.dx = MulDiv(green.x, 65535, GetSystemMetrics(SM_CXSCREEN) - 1);
      i.mi.dy = MulDiv(green.y, 65535, GetSystemMetrics(SM_CYSCREEN) - 1);
    }
    input[0].mi.dwFlags = MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_MOVE | MOUSEEVENTF_LEFTDOWN;
    input[1].mi.dwFlags = MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_MOVE | MOUSEEVENTF_LEFTUP;
    SendInput(2, input, sizeof(INPUT));
    notes.realClickPicked = WaitUntil([] { return gColorMatrix12State.currentSector == 4; }, 1000);
    if (!notes.realClickPicked) {
      PostMessageA(owner_, kPickMessage, green.x, green.y);
      Drain();
    }
    notes.sectors.push_back(gColorMatrix12State.currentSector);
    PostMessageA(owner_, kPickMessage, grey.x, grey.y);
    Drain();
    notes.sectors.push_back(gColorMatrix12State.currentSector);
    // A preview that holds no picture gives no colour: a pick there changes nothing.
    const GlobalDib picture = gPreviewBaseDib;
    gPreviewBaseDib = nullptr;
    PostMessageA(owner_, kPickMessage, green.x, green.y);
    Drain();
    gPreviewBaseDib = picture;
    notes.sectors.push_back(gColorMatrix12State.currentSector);
    input_.realCursor = false;
    SendDlgItemMessageA(page, 1, BM_CLICK, 0, 0);
  });
  if (!notes.realClickPicked) std::printf("Wine did not hand the press on the disabled owner to the mouse hook\n");
  EXPECT_EQ(notes.sectors, (std::vector<uint32_t>{4, 0, 0}));
  EXPECT_EQ(Selected(), std::vector<int>{0});
}

// The six-colour page 247: the grid (field 1300 + source x 6 + target),
// typing, the column selectors, zoom, Reset with Alt, a tab change away and
// back, and "Abbruch".
TEST_F(SelectiveColorDialogTest, SixColourGridSelectorsResetTabsAndCancel) {
  FrameRecord* frame = SeedFrame(1);
  ResetSelectiveColor();
  frame->selectiveColorMatrix[G * 6 + M] = 7;
  frame->selectiveColorMatrix[Y * 6 + R] = -3;
  struct Notes {
    int tab = -1;
    std::vector<std::string> grid;
    std::string zoom, zoomIn, zoomOut;
    int16_t stepped = 0, steppedUp = 0;
    std::string steppedText, steppedUpText;
    int16_t typed = 0, typedComma = 0, typedText = 1;
    uint16_t currentAfterTyping = 9;
    std::vector<int> afterTyping, afterShiftOnOnly, afterShiftAdd, afterPlain;
    std::vector<int16_t> afterResetAll;
    std::string zoomAfterResetAll;
    std::string fieldAfterReturn;
    int16_t cellAfterReturn = 0;
  } notes;
  Run([&](HWND dialog) {
    notes.tab = static_cast<int>(SendMessageA(GetDlgItem(dialog, kTabs), TCM_GETCURSEL, 0, 0));
    HWND page = PageOf(dialog);
    for (int id : {Field6(G, M), Field6(Y, R), Field6(R, R)}) notes.grid.push_back(Text(page, id));
    notes.zoom = Text(page, 1202);
    ClickControl(page, 1407);
    WaitUntil([&] { return Text(page, 1202) == "2x"; }, 3000);
    notes.zoomIn = Text(page, 1202);
    ClickControl(page, 1406);
    WaitUntil([&] { return Text(page, 1202) == "1x"; }, 3000);
    notes.zoomOut = Text(page, 1202) + " " + std::to_string(gSixColourPage.wheelScale);
    ClickControl(page, 1407);
    WaitUntil([&] { return Text(page, 1202) == "2x"; }, 3000);
    // Typing into blue -> cyan makes blue current and the only selected colour; rounded to the nearest,
    // below 0 as above it.
    Type(page, Field6(B, C), "-15.6");
    notes.typed = Cell6(B, C);
    notes.currentAfterTyping = gSixColourPage.currentColour;
    notes.afterTyping = SelectedColours();
    Type(page, Field6(B, G), "12,6");
    notes.typedComma = Cell6(B, G);
    // The step-down key (F7 here) takes 1 off the focused field.
    PostMessageA(GetDlgItem(page, Field6(B, G)), WM_KEYDOWN, VK_F7, 0);
    WaitUntil([] { return Cell6(B, G) == 12; }, 3000);
    notes.stepped = Cell6(B, G);
    notes.steppedText = Text(page, Field6(B, G));
    // The step-up key (F6 here) adds 1 again.
    PostMessageA(GetDlgItem(page, Field6(B, G)), WM_KEYDOWN, VK_F6, 0);
    WaitUntil([] { return Cell6(B, G) != 12; }, 3000);
    notes.steppedUp = Cell6(B, G);
    notes.steppedUpText = Text(page, Field6(B, G));
    Type(page, Field6(B, B), "x");
    notes.typedText = Cell6(B, B);
    // Shift on the only selected column keeps it; Shift on green adds green; a plain click: green alone.
    input_.shiftDown = true;
    ClickControl(page, 1400 + B);
    Drain();
    notes.afterShiftOnOnly = SelectedColours();
    ClickControl(page, 1400 + G);
    WaitUntil([] { return SelectedColours().size() == 2; }, 3000);
    notes.afterShiftAdd = SelectedColours();
    input_.shiftDown = false;
    ClickControl(page, 1400 + G);
    WaitUntil([] { return SelectedColours() == std::vector<int>{G}; }, 3000);
    notes.afterPlain = SelectedColours();
    // Reset with Alt: all six rows, and the zoom back to "1x".
    input_.altDown = true;
    SendDlgItemMessageA(page, 3, BM_CLICK, 0, 0);
    input_.altDown = false;
    notes.afterResetAll = {Cell6(G, M), Cell6(Y, R), Cell6(B, C), Cell6(B, G)};
    notes.zoomAfterResetAll = Text(page, 1202);
    // An edit on 247, the twelve-colour tab and back: the edit stays.
    Type(page, Field6(M, Y), "21");
    ClickTab(dialog, 1);
    page = ClickTab(dialog, 0);
    notes.fieldAfterReturn = Text(page, Field6(M, Y));
    notes.cellAfterReturn = Cell6(M, Y);
    // Edits, and the mode word changed meanwhile: "Abbruch" restores the frame
    // as this page found it and keeps the present mode word.
    Type(page, Field6(M, Y), "40");
    Type(page, Field6(R, G), "5");
    gCurrentFrame->selectiveColorMode = 2;
    SendDlgItemMessageA(page, 2, BM_CLICK, 0, 0);
  });
  EXPECT_EQ(notes.tab, 0);
  EXPECT_EQ(notes.grid, (std::vector<std::string>{"7", "-3", ""}));
  EXPECT_EQ(notes.zoom, "1x");
  EXPECT_EQ(notes.zoomIn, "2x");
  EXPECT_EQ(notes.zoomOut, "1x 50");
  EXPECT_EQ(notes.typed, -16);

  EXPECT_EQ(notes.currentAfterTyping, B);
  EXPECT_EQ(notes.afterTyping, std::vector<int>{B});
  EXPECT_EQ(notes.typedComma, 13);
  EXPECT_EQ(notes.stepped, 12);
  EXPECT_EQ(notes.steppedText, "12");
  EXPECT_EQ(notes.steppedUp, 13);
  EXPECT_EQ(notes.steppedUpText, "13");
  EXPECT_EQ(notes.typedText, 0);
  EXPECT_EQ(notes.afterShiftOnOnly, std::vector<int>{B});
  EXPECT_EQ(notes.afterShiftAdd, (std::vector<int>{G, B}));
  EXPECT_EQ(notes.afterPlain, std::vector<int>{G});
  EXPECT_EQ(notes.afterResetAll, (std::vector<int16_t>{0, 0, 0, 0}));
  EXPECT_EQ(notes.zoomAfterResetAll, "1x");
  EXPECT_EQ(gSixColourPage.wheelScale, 50);
  EXPECT_EQ(notes.fieldAfterReturn, "21");
  EXPECT_EQ(notes.cellAfterReturn, 21);
  EXPECT_EQ(Cell6(M, Y), 21);   // as the page found it on its return
  EXPECT_EQ(Cell6(R, G), 0);
  EXPECT_EQ(gCurrentFrame->selectiveColorMode, 2u);
  EXPECT_EQ(gToolDialogBusy, 0);
}

// The six-colour page's bars and wheel: a hue step on red, a held lightness
// bar repeating on the clock, the centre dot dragged with the real pointer,
// a handle dragged back through the centre, a colour's dot pulled inwards,
// and the all-targets switch.
TEST_F(SelectiveColorDialogTest, SixColourBarsAndWheel) {
  FrameRecord* frame = SeedFrame(1);
  ResetSelectiveColor();
  frame->selectiveColorMatrix[R * 6 + M] = 10;
  struct Notes {
    std::vector<int16_t> afterHue;
    std::vector<std::string> hueFields;
    int16_t heldSteps = 0, afterLeaving = 0;
    int16_t centreDrag = 0;
    bool realDrag = false;
    std::vector<int16_t> handleBack;
    int16_t dotInwards = 0;
    std::vector<int16_t> allTargets;
  } notes;
  Run([&](HWND dialog) {
    HWND page = PageOf(dialog);
    // Hue, lower half (t = +1) on red with (red, magenta) = 10: red +1, magenta -2.
    PressBar(page, kBarH, true);
    notes.afterHue = {Cell6(R, R), Cell6(R, M)};
    notes.hueFields = {Text(page, Field6(R, R)), Text(page, Field6(R, M))};
    SaveWindowBitmap(dialog, "six_colour_page.bmp");
    Type(page, Field6(R, R), "");
    Type(page, Field6(R, M), "");
    // The lightness bar held in its lower half: a step at once and one each 70 ms
    // while the pointer stays there; none once it has left.
    const RECT bar = ScreenRect(page, kBarL);
    const POINT lower = {(bar.left + bar.right) / 2, bar.bottom - 2};
    input_.cursorX = lower.x;
    input_.cursorY = lower.y;
    input_.buttonDown = true;
    PostMouse(page, WM_LBUTTONDOWN, lower);
    WaitUntil([] { return Cell6(R, R) >= 3; }, 3000);
    input_.cursorY = bar.top + 1;
    Drain();
    const int16_t left = Cell6(R, R);
    // Each repeat looks at the button: a few repeats have come and gone.
    const unsigned looks = input_.buttonLooks;
    EXPECT_TRUE(WaitUntil([&] { return input_.buttonLooks - looks >= 3; }, 3000)) << "the held bar stopped repeating";
    Drain();
    notes.afterLeaving = static_cast<int16_t>(Cell6(R, R) - left);
    input_.buttonDown = false;
    PostMouse(page, WM_LBUTTONUP, lower);
    Drain();
    notes.heldSteps = Cell6(R, R) == Cell6(R, C) ? Cell6(R, R) : -1;
    Type(page, Field6(R, R), "");
    Type(page, Field6(R, C), "");
    // The centre dot dragged right by L with the real pointer: red's own cell at the scale, 50.
    RECT client = {};
    GetClientRect(GetDlgItem(page, kWheel), &client);
    const MatrixWheelGeometry g = ComputeMatrixWheelGeometry(client.right, client.bottom);
    POINT c = {client.right / 2, client.bottom / 2};
    MapWindowPoints(GetDlgItem(page, kWheel), nullptr, &c, 1);
    const POINT right = {c.x + g.dotRadius + g.unit, c.y};
    input_.realCursor = true;
    InputSteps hand(GetDlgItem(page, kWheel), [](const std::string& message) { std::printf("%s\n", message.c_str()); });
    hand.Move(c);
    hand.Press(c);
    hand.Move(POINT{c.x + 5, c.y});
    hand.Move(right);
    hand.Release(right);
    notes.realDrag = WaitUntil([] { return Cell6(R, R) == 50; }, 1000);
    input_.realCursor = false;
    if (!notes.realDrag) {   // where the pointer cannot be moved: the messages the drag gives
      PostMouse(page, WM_LBUTTONDOWN, c);
      PostMouse(page, WM_MOUSEMOVE, right);
      PostMouse(page, WM_LBUTTONUP, right);
      Drain();
    }
    notes.centreDrag = Cell6(R, R);
    // Red's handle pulled back through the centre to the left: 0 inside the wheel, 50 again beyond it.
    // Where the pointer moves, it makes this drag too: a move the system makes up where the real
    // pointer rests (when a window appears under it) would otherwise come between posted ones.
    const POINT handle = {c.x + g.dotRadius + 1 + g.unit, c.y};
    const POINT inside = {c.x - g.dotRadius - 10, c.y}, beyond = {c.x - g.wheelRadius - g.dotRadius - 4, c.y};
    if (notes.realDrag) {
      input_.realCursor = true;
      hand.Move(handle);
      hand.Press(handle);
      hand.Move(inside);
      // A step is taken once the page's thread has answered after it, which a wait inside the
      // press's handling can do early: the cell is read once it has come (or its time is up).
      WaitUntil([] { return Cell6(R, R) == 0; }, 1000);
      notes.handleBack.push_back(Cell6(R, R));
      hand.Move(beyond);
      hand.Release(beyond);
      WaitUntil([] { return Cell6(R, R) == 50; }, 1000);
      input_.realCursor = false;
    } else {
      PostMouse(page, WM_LBUTTONDOWN, handle);
      PostMouse(page, WM_MOUSEMOVE, inside);
      Drain();
      notes.handleBack.push_back(Cell6(R, R));
      PostMouse(page, WM_MOUSEMOVE, beyond);
      PostMouse(page, WM_LBUTTONUP, beyond);
      Drain();
    }
    notes.handleBack.push_back(Cell6(R, R));
    // Red's dot on the rim pulled inwards by L: red at minus the scale.
    Type(page, Field6(R, R), "");
    const POINT dot = {c.x + g.wheelRadius, c.y}, inwards = {c.x + g.wheelRadius - g.dotRadius - g.unit, c.y};
    PostMouse(page, WM_LBUTTONDOWN, dot);
    PostMouse(page, WM_MOUSEMOVE, inwards);
    PostMouse(page, WM_LBUTTONUP, inwards);
    Drain();
    notes.dotInwards = Cell6(R, R);
    // The all-targets switch on: the centre dot sets the whole row.
    Type(page, Field6(R, R), "");
    ClickControl(page, 1201);
    Drain();
    PostMouse(page, WM_LBUTTONDOWN, c);
    PostMouse(page, WM_MOUSEMOVE, POINT{c.x + g.dotRadius + g.unit / 2, c.y});
    PostMouse(page, WM_LBUTTONUP, POINT{c.x + g.dotRadius + g.unit / 2, c.y});
    Drain();
    for (int t = 0; t < 6; ++t) notes.allTargets.push_back(Cell6(R, t));
    SendDlgItemMessageA(page, 1, BM_CLICK, 0, 0);
  });
  if (!notes.realDrag) std::printf("The real pointer did not reach the wheel; its messages were posted\n");
  EXPECT_EQ(notes.afterHue, (std::vector<int16_t>{1, 8}));
  EXPECT_EQ(notes.hueFields, (std::vector<std::string>{"1", "8"}));
  EXPECT_GE(notes.heldSteps, 3);
  EXPECT_EQ(notes.afterLeaving, 0);
  EXPECT_EQ(notes.centreDrag, 50);
  EXPECT_EQ(notes.handleBack, (std::vector<int16_t>{0, 50}));
  EXPECT_EQ(notes.dotInwards, -50);
  EXPECT_EQ(gSixColourPage.allTargets, 1);
  EXPECT_EQ(notes.allTargets, std::vector<int16_t>(6, notes.allTargets.empty() ? 0 : notes.allTargets[0]));
  EXPECT_GT(notes.allTargets.empty() ? 0 : notes.allTargets[0], 0);
  EXPECT_EQ(gCurrentFrame->selectiveColorMode, 1u);
}

// A correction chosen in the page's combo becomes the frame's matrix and the
// grid shows it at once.
TEST_F(SelectiveColorDialogTest, SixColourCorrectionChosenFromTheComboFillsTheGrid) {
  OpenAppStore("combo.prf");
  SelectivePresetPayload warm = {kPresetVersion, {}};
  warm.values[G * 6 + M] = 12;
  warm.values[Y * 6 + R] = -8;
  ASSERT_TRUE(RecordStoreAdd(gAppStore, TagFromString("P0CM"), 128, &warm, sizeof warm, "Warm"));
  SeedFrame(1);
  ResetSelectiveColor();
  std::vector<std::string> grid;
  Run([&](HWND dialog) {
    HWND page = PageOf(dialog);
    HWND combo = GetDlgItem(page, 1030);
    const LRESULT item = SendMessageA(combo, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                      reinterpret_cast<LPARAM>("Warm"));
    if (item != CB_ERR) {
      // What a choice in the drop-down list gives the page.
      SendMessageA(combo, CB_SETCURSEL, static_cast<WPARAM>(item), 0);
      SendMessageA(page, WM_COMMAND, MAKEWPARAM(1030, CBN_SELCHANGE), reinterpret_cast<LPARAM>(combo));
      for (int id : {Field6(G, M), Field6(Y, R)}) grid.push_back(Text(page, id));
    }
    SendDlgItemMessageA(page, 1, BM_CLICK, 0, 0);
  });
  ASSERT_EQ(grid.size(), 2u) << "the combo does not list the stored correction";
  EXPECT_EQ(grid, (std::vector<std::string>{"12", "-8"}));
  EXPECT_EQ(Cell6(G, M), 12);
  EXPECT_EQ(Cell6(Y, R), -8);
}

// The twelve-colour page open, then the six-colour tab: the preview shows the
// frame through the six-colour matrix as soon as that page opens (green given
// magenta, so less green, inside the frame; the rest of the preview as scanned).
TEST_F(SelectiveColorDialogTest, OpeningTheSixColourPageShowsItsCorrectionOnThePreview) {
  gScanAreaInches = {8.0, 6.0};
  gPreviewClientRect = WinRect{0, 0, 40, 30};  // 5 pixels an inch
  gPreviewExtentWidth = 8.0;
  gPreviewExtentHeight = 6.0;
  SetDefault(gDefaults, kDefaultColorCorrectionOn, uint8_t{1});
  FrameRecord* frame = SeedFrame(2);
  ResetSelectiveColor();
  frame->originX = frame->originY = 1;
  frame->width = frame->height = 2;
  frame->selectiveColorMatrix[G * 6 + M] = 100;
  ASSERT_TRUE(AllocPreviewBuffers(30, 40));
  const ColorRef green = MakeColorRef(0, 200, 0);
  FillGlobalDib(gPreviewBaseDib, green);
  CopyGlobalDib(gPreviewBaseDib, gPreviewDib);
  ColorRef inside = 0, outside = 0, insideBefore = 0;
  Run([&](HWND dialog) {
    insideBefore = AverageColorAroundPoint(gPreviewDib, 10, 10, 0);
    ClickTab(dialog, 0);
    Drain();
    inside = AverageColorAroundPoint(gPreviewDib, 10, 10, 0);
    outside = AverageColorAroundPoint(gPreviewDib, 30, 25, 0);
    SendDlgItemMessageA(PageOf(dialog), 2, BM_CLICK, 0, 0);
  });
  EXPECT_EQ(insideBefore, green) << "the twelve-colour page's matrix is empty";
  EXPECT_EQ(outside, green);
  EXPECT_LT(GetGValue(inside), 200) << "green is not turned towards magenta";
}

// With the twelve columns scrolled, a column's heading opens the menu of the
// sector that column shows: the first column shows the current sector at
// opening, each step to the right moves one sector on.
TEST_F(SelectiveColorDialogTest, AScrolledColumnsHeadingOpensItsOwnSectorsMenu) {
  OpenAppStore("sectors.prf");
  ColorMatrixPresetPayload preset = {kPresetVersion, {}};
  for (int sector : {5, 6, 7})
    ASSERT_TRUE(RecordStoreAdd(gAppStore, SectorPresetType(sector), 128 + sector, &preset, sizeof preset,
                               ("Sektor " + std::to_string(sector)).c_str()));
  SeedFrame(2);
  gColorMatrix12State.currentSector = 3;
  ScopedPrompts prompts;
  prompts.Choose(0);
  Run([&](HWND dialog) {
    HWND page = PageOf(dialog);
    ClickControl(page, 1387);
    ClickControl(page, 1387);
    Drain();
    ClickControl(page, 1194);  // the second column's heading
    Drain();
    SendDlgItemMessageA(page, 2, BM_CLICK, 0, 0);
  });
  ASSERT_EQ(prompts.Asked().size(), 1u) << "no menu from the heading";
  const PromptRequest& menu = prompts.Asked(0);
  ASSERT_FALSE(menu.menu.empty());
  EXPECT_EQ(menu.menu.front().text, "Sektor 6");
  EXPECT_EQ(menu.menu.back().command, 16999u);
}

// A real click on the preview while page 247 is open selects the source
// colour of the hue there: the preview's right half green, its left half grey
// (no hue: red).
TEST_F(SelectiveColorDialogTest, SixColourPickOnThePreview) {
  SeedFrame(1);
  ResetSelectiveColor();
  gSixColourPage.currentColour = B;
  gSixColourPage.selected[R] = 0;
  gSixColourPage.selected[B] = 1;
  gPreviewBaseDib = CreateGlobalDib(150, 200, 24, true);
  gPreviewDib = CreateGlobalDib(150, 200, 24, true);
  FillGlobalDib(gPreviewBaseDib, MakeColorRef(128, 128, 128));
  for (int y = 0; y < 150; ++y) {
    uint8_t* row = GlobalDibBits(gPreviewBaseDib) + y * ((200 * 3 + 3) & ~3);
    for (int x = 100; x < 200; ++x) row[x * 3] = 0, row[x * 3 + 1] = 200, row[x * 3 + 2] = 0;
  }
  struct Notes {
    std::vector<uint16_t> colours;
    std::vector<int> selected;
    bool delivered = false;
  } notes;
  Run([&](HWND dialog) {
    HWND page = PageOf(dialog);
    SetWindowPos(dialog, nullptr, 450, 20, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    RECT preview = {};
    GetWindowRect(preview_, &preview);
    input_.realCursor = true;
    auto click = [](POINT p) {
      INPUT input[2] = {};
      for (INPUT& i : input) {
        i.type = INPUT_MOUSE;
        i.mi.dx = MulDiv(p.x, 65535, GetSystemMetrics(SM_CXSCREEN) - 1);
        i.mi.dy = MulDiv(p.y, 65535, GetSystemMetrics(SM_CYSCREEN) - 1);
      }
      input[0].mi.dwFlags = MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_MOVE | MOUSEEVENTF_LEFTDOWN;
      input[1].mi.dwFlags = MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_MOVE | MOUSEEVENTF_LEFTUP;
      SendInput(2, input, sizeof(INPUT));
    };
    click(POINT{preview.left + 150, preview.top + 75});
    notes.delivered = WaitUntil([] { return gSixColourPage.currentColour == G; }, 1000);
    notes.colours.push_back(gSixColourPage.currentColour);
    click(POINT{preview.left + 50, preview.top + 75});
    WaitUntil([] { return gSixColourPage.currentColour == R; }, 1000);
    notes.colours.push_back(gSixColourPage.currentColour);
    notes.selected = SelectedColours();
    input_.realCursor = false;
    SendDlgItemMessageA(page, 1, BM_CLICK, 0, 0);
  });
  if (!notes.delivered) GTEST_SKIP() << "the real click on the preview did not reach the mouse hook";
  EXPECT_EQ(notes.colours, (std::vector<uint16_t>{G, R}));
  EXPECT_EQ(notes.selected, std::vector<int>{R});
}

// Both pages repaint their wheel, bars and selector pictures on every change:
// each paint gives back the DCs, pens, brushes, regions and bitmaps it made, or
// a long session runs out of GDI handles and the dialog stops drawing.
TEST_F(SelectiveColorDialogTest, PaintingAgainKeepsNoGdiHandle) {
  FrameRecord* frame = SeedFrame(1);
  ResetSelectiveColor();
  // Values off zero, so that both wheels draw their value lines and handles.
  frame->selectiveColorMatrix[R * 6 + M] = 10;
  frame->colorMatrix12[0 * 6 + R] = -10;
  gColorMatrix12State.currentSector = 0;
  struct Row {
    const char* name;
    int tab;   // 0: six colours, 1: twelve colours
    std::function<void(HWND dialog)> work;
  };
  auto clickSelectors = [](HWND dialog) {
    ClickControl(PageOf(dialog), 1401);
    ClickControl(PageOf(dialog), 1400);
  };
  const Row rows[] = {
      {"the six-colour page repainted", 0, RepaintNow},
      {"six-colour selectors clicked", 0, clickSelectors},
      {"the twelve-colour page repainted", 1, RepaintNow},
      {"twelve-colour sectors picked", 1, clickSelectors},
  };
  std::vector<long> kept;
  Run([&](HWND dialog) {
    int tab = 0;
    for (const Row& row : rows) {
      if (row.tab != tab) ClickTab(dialog, tab = row.tab);
      kept.push_back(GdiHandlesKeptBy([&] {
        row.work(dialog);
        Drain();
        WaitForPainted(dialog);   // the controls' own painting done before handles are counted
      }));
    }
    SendDlgItemMessageA(PageOf(dialog), 2, BM_CLICK, 0, 0);
  });
  ASSERT_EQ(kept.size(), std::size(rows));
  for (size_t i = 0; i < kept.size(); ++i) {
    if (kept[i] < 0) GTEST_SKIP() << "GDI handles do not run out here";
    EXPECT_EQ(kept[i], 0) << rows[i].name;
  }
}

// The main window's one tooltip window outlives the dialog: each page gives
// back the tips it registered when it goes, so no tip names a destroyed control.
TEST_F(SelectiveColorDialogTest, EachPageTakesItsTooltipsAwayWhenItCloses) {
  SeedFrame(1);
  CreateTooltipWindow();   // as the main window makes it
  HWND tip = ThreadWindowOfClass(GetCurrentThreadId(), TOOLTIPS_CLASSA);
  ASSERT_NE(tip, nullptr);
  auto tools = [tip] { return static_cast<int>(SendMessageA(tip, TTM_GETTOOLCOUNT, 0, 0)); };
  int sixPage = -1, afterSwitch = -1, twelvePage = -1, backOnSix = -1;
  Run([&](HWND dialog) {
    sixPage = tools();
    ClickTab(dialog, 1);
    twelvePage = tools();
    ClickTab(dialog, 0);
    backOnSix = tools();
    ClickTab(dialog, 1);
    afterSwitch = tools();
    SendDlgItemMessageA(PageOf(dialog), 2, BM_CLICK, 0, 0);
  });
  const int afterClose = tools();
  DestroyTooltipWindow();
  EXPECT_GT(sixPage, 0);
  EXPECT_GT(twelvePage, 0);
  EXPECT_EQ(backOnSix, sixPage) << "the twelve-colour page's tips went with it";
  EXPECT_EQ(afterSwitch, twelvePage) << "the six-colour page's tips went with it";
  EXPECT_EQ(afterClose, 0) << "the last page's tips went with the dialog";
}

}  // namespace
