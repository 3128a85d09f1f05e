// The negative tool's curves page 1570 in the tool shown as the product shows
// it, over a seeded frame and seeded 16-bit preview samples: its tab clicked,
// its buttons pressed through the page's message filter, one point dragged
// with the key state scripted and the pointer moved by SendInput, and the
// film profiles in the store and in force checked.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include <atomic>
#include <cstring>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "foundation/dialogs/testing/gdi_handles_win32.h"
#include "foundation/dialogs/testing/scoped_prompts.h"
#include "foundation/dialogs/testing/window_bitmap.h"
#include "foundation/file_io.h"
#include "foundation/record_store.h"
#include "foundation/scripted_system.h"
#include "frames/frame_list.h"
#include "frames/frame_record_init.h"
#include "records/defaults_block.h"
#include "session/device_layer.h"
#include "session/preview_store.h"
#include "sharpen/film_point_list.h"
#include "sharpen/film_profiles.h"
#include "sharpen/negative_curves.h"
#include "sharpen/negative_preview.h"
#include "sharpen/negative_tool_rules.h"
#include "state/data_source_state.h"
#include "ui/sharpen/negative_curves_page_win32.h"
#include "ui/sharpen/negative_tool_win32.h"
#include "ui/main/tests/bitmap_pixels.h"
#include "ui/sharpen/tests/negative_preview_fake_win32.h"
#include "ui/shell/win32/window_classes_win32.h"

namespace {

enum : int {
  kExpandButton = 1270, kTabControl = 1315, kPlot = 1332, kEditToggle = 1333, kSmoothButton = 1334,
  kResetButton = 1335, kSaveOverButton = 1336, kSaveAsButton = 1337, kBar = 1338, kWheel = 1339,
  kPreviewControl = 1047,
};
constexpr int kUndoCommand = 40001;
constexpr char kFolder[] = "negative_curves_page_test\\";

// The clock, the beeps and, for a drag, the held keys: the left button stays
// down for a number of reads while the pointer moves by SendInput.
class ScriptedInput : public PlatformServicesForwarder {
 public:
  std::atomic<uint32_t> ticks{1000};
  int beeps = 0;
  bool control = false;
  int buttonReads = 0;
  POINT dragTo = {};
  uint32_t TickCount() override { return ticks; }
  void SoundBeep(uint32_t) override { ++beeps; }
  void SleepMilliseconds(uint32_t ms) override { ticks += ms; }
  bool AsyncKeyDown(int key) override {
    if (key == VK_CONTROL) return control && buttonReads > 0;
    if (key != VK_LBUTTON || buttonReads <= 0) return false;
    if (--buttonReads == 2) MovePointer(dragTo);
    return true;
  }
  static void MovePointer(POINT to) {
    INPUT input = {};
    input.type = INPUT_MOUSE;
    input.mi.dx = to.x * 65536 / GetSystemMetrics(SM_CXSCREEN) + 1;
    input.mi.dy = to.y * 65536 / GetSystemMetrics(SM_CYSCREEN) + 1;
    input.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    SendInput(1, &input, sizeof input);
  }
};

std::vector<uint8_t> Bytes(const FilmPointList* list) {
  std::vector<uint8_t> bytes(FilmPointListSize(list));
  if (list) std::memcpy(bytes.data(), list, bytes.size());
  return bytes;
}

// How many pixels of the control show the colour, as painted on the screen.
int PixelsOf(HWND control, COLORREF colour) {
  RECT client;
  GetClientRect(control, &client);
  HDC dc = GetDC(control);
  int count = 0;
  for (int y = 0; y < client.bottom; ++y)
    for (int x = 0; x < client.right; ++x) count += GetPixel(dc, x, y) == colour;
  ReleaseDC(control, dc);
  return count;
}

class NegativeCurvesPageTest : public testing::Test {
 protected:
  void SetUp() override {
    ResetDataSourceState();
    SetModuleInstance(GetModuleHandleA(nullptr));
    RegisterDialogClasses();
    InstallSystemServices(&input_);
    CreateFolder(kFolder);
    const std::string name = std::string(testing::UnitTest::GetInstance()->current_test_info()->name()) + ".prf";
    DeleteFileAt((std::string(kFolder) + name).c_str());
    gAppStore = OpenOrCreateFile(name.c_str(), kFolder);
    ASSERT_NE(gAppStore, nullptr);
    ASSERT_TRUE(InstallBuiltinFilmProfiles());
    owner_ = CreateWindowExA(0, "STATIC", "Besitzer", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 300, 40, 300, 200, nullptr,
                             nullptr, nullptr, nullptr);
    CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE, 10, 10, kWidth, kHeight, owner_,
                    reinterpret_cast<HMENU>(kPreviewControl), nullptr, nullptr);
    gMainDialog = owner_;
    SetDefault(gDefaults, kDefaultNegativeMode, uint8_t{1});
    SeedNegativeSamplesAndFrame();
  }
  void TearDown() override {
    CloseNegativeTool();
    FreePreviewBuffers();
    DeleteAllFrames();
    gCurrentFrame = nullptr;
    DestroyWindow(owner_);
    InstallNegativePreviewServices(nullptr);
    FreeFilmProfileCache();
    CloseFile(gAppStore);
    InstallSystemServices(nullptr);
    ResetDataSourceState();
  }

  // A user profile of three curves: profile 1's with its curve count set.
  void AddProfile(int32_t id, const char* name) {
    uint32_t size = 0;
    ASSERT_TRUE(RecordStoreSize(gAppStore, kFilmRecordType, 1, &size));
    std::vector<uint8_t> data(size);
    ASSERT_TRUE(RecordStoreRead(gAppStore, kFilmRecordType, 1, data.data(), size));
    const int16_t curves = 3;
    std::memcpy(data.data() + kFilmCurveCountOffset, &curves, sizeof curves);
    ASSERT_TRUE(RecordStoreAdd(gAppStore, kFilmRecordType, id, data.data(), size, name));
  }

  std::vector<uint8_t> Stored(int32_t id) {
    FilmPointList* list = ReadFilmProfile(id, nullptr);
    std::vector<uint8_t> bytes = Bytes(list);
    FreeFilmPointList(list);
    return bytes;
  }

  // The tool as the product shows it, expanded, with the "Kurven" tab clicked.
  HWND OpenPage() {
    tool_ = ShowNegativeTool();
    EXPECT_NE(tool_, nullptr);
    if (!tool_) return nullptr;
    SendMessageA(tool_, WM_COMMAND, kExpandButton, 0);
    ClickTab(1);
    HWND page = NegativeToolPage(1);
    EXPECT_TRUE(page && IsWindowVisible(page));
    return page;
  }

  void ClickTab(int index) {
    HWND tabs = GetDlgItem(tool_, kTabControl);
    RECT item = {};
    SendMessageA(tabs, TCM_GETITEMRECT, index, reinterpret_cast<LPARAM>(&item));
    const LPARAM at = MAKELPARAM((item.left + item.right) / 2, (item.top + item.bottom) / 2);
    PostMessageA(tabs, WM_LBUTTONDOWN, MK_LBUTTON, at);
    PostMessageA(tabs, WM_LBUTTONUP, 0, at);
    Pump(tool_);
  }

  int SelectedTab() { return static_cast<int>(SendDlgItemMessageA(tool_, kTabControl, TCM_GETCURSEL, 0, 0)); }

  // A press on a page button as the user's click reaches the message filter.
  void Press(HWND page, int button) {
    HWND control = GetDlgItem(page, button);
    PostMessageA(control, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 3));
    PostMessageA(control, WM_LBUTTONUP, 0, MAKELPARAM(3, 3));
    Pump(tool_);
  }

  void Upkeep(HWND page) { SendMessageA(page, WM_TIMER, 5005, 0); }

  // Where the page draws the mark of the curve's point, at the far corner of
  // its hit area (3 pixels right of it and below), in the page's client
  // coordinates; the pointer is put on it.
  POINT PointAtMark(HWND page, const FilmCurve* curve, int point) {
    double x = 0, y = 0;
    EXPECT_TRUE(FilmCurveMarkAt(curve, point, 0, 2.0, &x, &y));
    RECT plot;
    GetClientRect(GetDlgItem(page, kPlot), &plot);
    const int width = plot.right - 7, height = plot.bottom - 7;
    POINT mark = {3 + static_cast<int>(width * x + 0.5) + 3, plot.bottom - 4 - static_cast<int>(height * y + 0.5) + 3};
    MapWindowPoints(GetDlgItem(page, kPlot), page, &mark, 1);
    POINT screen = mark;
    ClientToScreen(page, &screen);
    ScriptedInput::MovePointer(screen);
    return mark;
  }

  // A press on the mark with the left button held for a few reads, the
  // pointer moved by dx while it is down.
  void DragMark(HWND page, POINT mark, int dx) {
    POINT screen = mark;
    ClientToScreen(page, &screen);
    input_.buttonReads = 6;
    input_.dragTo = POINT{screen.x + dx, screen.y};
    SendMessageA(page, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(mark.x, mark.y));
  }

  ScriptedInput input_;
  HWND owner_ = nullptr;
  HWND tool_ = nullptr;
};

TEST_F(NegativeCurvesPageTest, ACtrlDragEditsTheMiddleCurveAndStopsBeforeTheNeighbour) {
  AddProfile(2600, "Eigenbau Drei");
  gCurrentFrame->filmProfileRef = 2600;
  gCurrentFrame->filmProfileValue = 0.3f;  // 0.3 x 2 + 0.5 rounds to curve 1 of 3
  HWND page = OpenPage();
  ASSERT_NE(page, nullptr);
  Press(page, kEditToggle);
  ASSERT_TRUE(IsCurvesPageToggleOn());
  EXPECT_EQ(IsDlgButtonChecked(page, kEditToggle), BST_CHECKED);
  EXPECT_EQ(IsDlgButtonChecked(page, 1342), BST_CHECKED);
  Upkeep(page);

  // The mark of the curve's second inner point, where the page draws it,
  // pressed at the far corner of its hit area: 3 pixels right of it and below.
  const std::vector<uint8_t> before = Stored(2600);
  const FilmPointList* stored = reinterpret_cast<const FilmPointList*>(before.data());
  const FilmCurve* middle = FilmCurveAt(stored, 1);
  ASSERT_GE(FilmCurvePointCount(middle), 5);
  const POINT mark = PointAtMark(page, middle, 2);

  // Held Ctrl: single mode; the pointer goes far to the right.
  input_.control = true;
  DragMark(page, mark, 150);
  ASSERT_NE(gNegativeToolProfile, nullptr);
  const FilmCurve* edited = FilmCurveAt(gNegativeToolProfile, 1);
  const FilmPoint next = FilmCurvePoint(middle, 3), last = FilmCurvePoint(middle, FilmCurvePointCount(middle) - 1);
  const FilmPoint previous = FilmCurvePoint(middle, 1);
  for (int c = 0; c < 3; ++c) {
    const double gap = (next.value[2 * c] - previous.value[2 * c]) / static_cast<double>(last.value[2 * c]);
    const double want = next.value[2 * c] / static_cast<double>(last.value[2 * c]) - 0.02 * gap;
    EXPECT_NEAR(FilmCurvePoint(edited, 2).value[2 * c] / static_cast<double>(last.value[2 * c]), want, 1e-4) << c;
    EXPECT_EQ(FilmCurvePoint(edited, 3).value[2 * c], next.value[2 * c]) << "the neighbour stays";
  }
  // Only the middle curve changed, and only in the page: the store keeps its profile.
  for (int curve : {0, 2}) {
    const FilmCurve* a = FilmCurveAt(stored, curve);
    EXPECT_EQ(std::memcmp(a, FilmCurveAt(gNegativeToolProfile, curve), FilmCurveSize(a)), 0) << curve;
  }
  EXPECT_EQ(Stored(2600), before);
}

// On a high-bit source the preview is rendered from the 16-bit store once a
// drag has moved a point; a press that moves nothing renders nothing.
TEST_F(NegativeCurvesPageTest, OnlyAMovedPointRendersThePreview) {
  NoteDeviceDepth(true);
  AddProfile(2600, "Eigenbau Drei");
  gCurrentFrame->filmProfileRef = 2600;
  gCurrentFrame->filmProfileValue = 0.3f;
  HWND page = OpenPage();
  ASSERT_NE(page, nullptr);
  Press(page, kEditToggle);
  ASSERT_TRUE(IsCurvesPageToggleOn());
  Upkeep(page);
  ASSERT_TRUE(AllocPreviewBuffers(kHeight, kWidth));
  const std::vector<uint8_t> before = Stored(2600);
  const POINT mark = PointAtMark(page, FilmCurveAt(reinterpret_cast<const FilmPointList*>(before.data()), 1), 2);
  for (const auto& [name, dx, rendered] : {std::tuple{"held still", 0, false}, std::tuple{"moved", 20, true}}) {
    FillGlobalDib(gPreviewBaseDib, MakeColorRef(1, 2, 3));
    const std::vector<uint8_t> marked = DibBytes(gPreviewBaseDib);
    DragMark(page, mark, dx);
    EXPECT_EQ(DibBytes(gPreviewBaseDib) != marked, rendered) << name;
  }
}

// While editing, each channel button is the only one pressed after its click,
// and the curve display draws that channel's curve and points in its colour.
TEST_F(NegativeCurvesPageTest, EachChannelButtonShowsItsCurveInItsColour) {
  HWND page = OpenPage();
  ASSERT_NE(page, nullptr);
  Press(page, kEditToggle);
  ASSERT_TRUE(IsCurvesPageToggleOn());
  const struct {
    int button;
    COLORREF colour;
  } channels[] = {{1343, RGB(255, 0, 0)}, {1344, RGB(0, 255, 0)}, {1345, RGB(0, 0, 255)}, {1342, RGB(0, 0, 0)}};
  HWND plot = GetDlgItem(page, kPlot);
  for (const auto& channel : channels) {
    Press(page, channel.button);
    for (const auto& other : channels)
      EXPECT_EQ(IsDlgButtonChecked(page, other.button) == BST_CHECKED, other.button == channel.button)
          << "after " << channel.button << ": " << other.button;
    Upkeep(page);
    UpdateWindow(plot);
    EXPECT_GT(PixelsOf(plot, channel.colour), 0) << "colour of " << channel.button;
  }
}

// The curve display's grid sits three pixels inside its black frame on every
// side: its outer lines are the plot's edges, where curves start and end and
// where a point's mark is hit.
TEST_F(NegativeCurvesPageTest, TheGridSitsThreePixelsInsideTheFrameOnEverySide) {
  HWND page = OpenPage();
  ASSERT_NE(page, nullptr);
  Upkeep(page);
  HWND plot = GetDlgItem(page, kPlot);
  UpdateWindow(plot);
  RECT client;
  GetClientRect(plot, &client);
  HDC dc = GetDC(plot);
  const COLORREF grid = RGB(221, 221, 221);
  auto column = [&](int x) {
    int count = 0;
    for (int y = 0; y < client.bottom; ++y) count += GetPixel(dc, x, y) == grid;
    return count;
  };
  auto row = [&](int y) {
    int count = 0;
    for (int x = 0; x < client.right; ++x) count += GetPixel(dc, x, y) == grid;
    return count;
  };
  const int lastX = client.right - 1, lastY = client.bottom - 1;
  const struct {
    const char* edge;
    int onLine, outside;
    bool vertical;
  } edges[] = {{"left", 3, 2, true}, {"right", lastX - 3, lastX - 2, true},
               {"top", 3, 2, false}, {"bottom", lastY - 3, lastY - 2, false}};
  for (const auto& edge : edges) {
    const int length = edge.vertical ? client.bottom : client.right;
    const int on = edge.vertical ? column(edge.onLine) : row(edge.onLine);
    const int out = edge.vertical ? column(edge.outside) : row(edge.outside);
    EXPECT_GT(on, length / 2) << edge.edge;
    EXPECT_EQ(out, 0) << edge.edge;
  }
  ReleaseDC(plot, dc);
}

// Each button with two pictures shows the active one while it can be used:
// the channels and smooth while editing, reset and the two saves after a
// change to a user profile. Closing the tool frees every picture it showed.
TEST_F(NegativeCurvesPageTest, ButtonPicturesFollowTheirStateAndCloseWithTheTool) {
  AddProfile(2600, "Eigenbau Drei");
  gCurrentFrame->filmProfileRef = 2600;
  HWND page = OpenPage();
  ASSERT_NE(page, nullptr);
  const struct {
    int button, activeFace, inactiveFace;
  } buttons[] = {{1342, 206, 382}, {1343, 204, 386}, {1344, 208, 383}, {1345, 210, 381},
                 {kSmoothButton, 351, 368}, {kResetButton, 356, 369}, {kSaveOverButton, 357, 370},
                 {kSaveAsButton, 367, 380}};
  const struct {
    int press;  // 0: none
    bool active[8];
  } steps[] = {{0, {false, false, false, false, false, false, false, false}},
               {kEditToggle, {true, true, true, true, true, false, false, false}},
               {kSmoothButton, {true, true, true, true, true, true, true, true}}};
  std::vector<HBITMAP> shown;
  for (const auto& step : steps) {
    if (step.press) Press(page, step.press);
    for (int i = 0; i < 8; ++i) {
      const auto& b = buttons[i];
      const HBITMAP picture =
          reinterpret_cast<HBITMAP>(SendDlgItemMessageA(page, b.button, BM_GETIMAGE, IMAGE_BITMAP, 0));
      HBITMAP active = LoadBitmapA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(b.activeFace));
      HBITMAP inactive = LoadBitmapA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(b.inactiveFace));
      ASSERT_NE(BitmapPixels(active), BitmapPixels(inactive)) << b.button;
      EXPECT_EQ(BitmapPixels(picture), BitmapPixels(step.active[i] ? active : inactive))
          << "after " << step.press << ": button " << b.button << (step.active[i] ? " active" : " inactive");
      DeleteObject(active);
      DeleteObject(inactive);
      if (picture) shown.push_back(picture);
    }
  }
  CloseNegativeTool();
  for (HBITMAP picture : shown) EXPECT_EQ(GetObjectType(picture), 0u) << "a picture outlives the tool";
}

TEST_F(NegativeCurvesPageTest, ABuiltInProfileIsSavedOnlyAsANewProfile) {
  HWND page = OpenPage();
  ASSERT_NE(page, nullptr);
  const int profiles = RecordStoreCount(gAppStore, kFilmRecordType);
  Press(page, kSmoothButton);  // inactive before editing
  EXPECT_EQ(Bytes(gNegativeToolProfile), Stored(1));
  Press(page, kEditToggle);
  Press(page, kSmoothButton);
  const std::vector<uint8_t> smoothed = Bytes(gNegativeToolProfile);
  ASSERT_NE(smoothed, Stored(1));

  Press(page, kSaveOverButton);  // a built-in profile: inactive even after changes
  EXPECT_TRUE(IsCurvesPageToggleOn());
  EXPECT_EQ(RecordStoreCount(gAppStore, kFilmRecordType), profiles);

  {
    ScopedPrompts prompts;
    prompts.Accept(PromptKind::kName, "Eigener Film");
    Press(page, kSaveAsButton);
  }
  EXPECT_FALSE(IsCurvesPageToggleOn());
  int32_t id = 0;
  ASSERT_TRUE(RecordStoreFind(gAppStore, kFilmRecordType, "Eigener Film", &id));
  EXPECT_GE(id, kFirstUserFilmId);
  EXPECT_EQ(gCurrentFrame->filmProfileRef, static_cast<uint32_t>(id));
  EXPECT_EQ(Stored(id), smoothed);
  EXPECT_EQ(Bytes(gNegativeToolProfile), smoothed);
}

TEST_F(NegativeCurvesPageTest, UndoResetAndEndingTheEdit) {
  AddProfile(2600, "Eigenbau Drei");
  gCurrentFrame->filmProfileRef = 2600;
  HWND page = OpenPage();
  ASSERT_NE(page, nullptr);
  const std::vector<uint8_t> stored = Stored(2600);
  Press(page, kEditToggle);
  Press(page, kSmoothButton);
  const std::vector<uint8_t> smoothed = Bytes(gNegativeToolProfile);
  ASSERT_NE(smoothed, stored);

  // Reset brings back the stored profile and keeps the edits as the undo copy.
  Press(page, kResetButton);
  EXPECT_EQ(Bytes(gNegativeToolProfile), stored);
  SendMessageA(page, WM_COMMAND, kUndoCommand, 0);
  EXPECT_EQ(Bytes(gNegativeToolProfile), smoothed);
  SendMessageA(page, WM_COMMAND, kUndoCommand, 0);  // a second undo redoes
  EXPECT_EQ(Bytes(gNegativeToolProfile), stored);
  SendMessageA(page, WM_COMMAND, kUndoCommand, 0);
  EXPECT_EQ(Bytes(gNegativeToolProfile), smoothed);

  // Ending the edit drops the changes and the undo copy: smoothed once more,
  // the undo copy holds the smoothed curve, which no undo may bring back.
  Press(page, kSmoothButton);
  Press(page, kEditToggle);
  EXPECT_FALSE(IsCurvesPageToggleOn());
  EXPECT_EQ(Bytes(gNegativeToolProfile), stored);
  SendMessageA(page, WM_COMMAND, kUndoCommand, 0);
  EXPECT_EQ(Bytes(gNegativeToolProfile), stored);
  EXPECT_EQ(Stored(2600), stored);
}

TEST_F(NegativeCurvesPageTest, PickingShowsTheWheelAndHoldsTheTool) {
  HWND page = OpenPage();
  ASSERT_NE(page, nullptr);
  ASSERT_EQ(SelectedTab(), 1);
  RECT collapsed;
  GetWindowRect(page, &collapsed);
  NegativeCurvesUpdate(0.5, 0.5);  // not editing: no pick
  EXPECT_FALSE(IsWindowVisible(GetDlgItem(page, kWheel)));

  Press(page, kEditToggle);
  ASSERT_TRUE(IsNegativePickModeOn());
  NegativeCurvesUpdate(0.5, 0.5);
  EXPECT_TRUE(IsWindowVisible(GetDlgItem(page, kWheel)));
  EXPECT_TRUE(IsWindowVisible(GetDlgItem(page, kBar)));
  RECT opened;
  GetWindowRect(page, &opened);
  EXPECT_GT(opened.bottom - opened.top, collapsed.bottom - collapsed.top);
  Upkeep(page);
  UpdateWindow(tool_);
  SaveWindowBitmap(tool_, "negative_curves_page.bmp");

  // A drag on the wheel bends the outputs of the curve, not its inputs; undo takes it back.
  const std::vector<uint8_t> before = Bytes(gNegativeToolProfile);
  RECT wheel;
  GetWindowRect(GetDlgItem(page, kWheel), &wheel);
  POINT from = {(wheel.left + wheel.right) / 2, (wheel.top + wheel.bottom) / 2};
  ScriptedInput::MovePointer(from);
  input_.buttonReads = 6;
  input_.dragTo = POINT{wheel.left + 8, wheel.top + 8};
  ScreenToClient(page, &from);
  SendMessageA(page, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(from.x, from.y));
  const std::vector<uint8_t> fitted = Bytes(gNegativeToolProfile);
  ASSERT_EQ(fitted.size(), before.size());
  EXPECT_NE(fitted, before);
  const FilmCurve* a = FilmCurveAt(reinterpret_cast<const FilmPointList*>(before.data()), 0);
  const FilmCurve* b = FilmCurveAt(reinterpret_cast<const FilmPointList*>(fitted.data()), 0);
  for (int k = 0; k < FilmCurvePointCount(a); ++k)
    for (int c = 0; c < 3; ++c) EXPECT_EQ(FilmCurvePoint(a, k).value[2 * c], FilmCurvePoint(b, k).value[2 * c]);
  SendMessageA(page, WM_COMMAND, kUndoCommand, 0);
  EXPECT_EQ(Bytes(gNegativeToolProfile), before);

  // While picking the tool keeps its tab and cancel only beeps.
  ClickTab(0);
  EXPECT_EQ(SelectedTab(), 1);
  const int beeps = input_.beeps;
  SendMessageA(tool_, WM_COMMAND, IDCANCEL, 0);
  EXPECT_TRUE(IsWindow(tool_));
  EXPECT_EQ(input_.beeps, beeps + 1);
  Press(tool_, kExpandButton);  // no collapsing either
  EXPECT_TRUE(IsWindowVisible(page));

  // A second pick closes the colour area; ending the edit frees the tabs.
  NegativeCurvesUpdate(0.5, 0.5);
  EXPECT_FALSE(IsWindowVisible(GetDlgItem(page, kWheel)));
  Press(page, kEditToggle);
  ClickTab(0);
  EXPECT_EQ(SelectedTab(), 0);
}

// The page repaints its curve display, and while picking the wheel and bar,
// on every change: each paint gives back the DC, bitmap and pens it made, or
// a long session runs out of GDI handles and the page stops drawing.
TEST_F(NegativeCurvesPageTest, PaintingAgainKeepsNoGdiHandle) {
  HWND page = OpenPage();
  ASSERT_NE(page, nullptr);
  // Each row brings the page into its state, then the page is repainted again and again.
  const struct {
    const char* name;
    std::function<void()> state;
  } rows[] = {
      {"the curves", [] {}},
      {"the curves with the edited channel's points", [&] { Press(page, kEditToggle); }},
      {"the pick point's colours, the wheel and the bar", [] { NegativeCurvesUpdate(0.5, 0.5); }},
  };
  for (const auto& row : rows) {
    row.state();
    const long kept = GdiHandlesKeptBy([&] {
      Upkeep(page);
      RepaintNow(page);
    });
    if (kept < 0) GTEST_SKIP() << "GDI handles do not run out here";
    EXPECT_EQ(kept, 0) << row.name;
  }
  EXPECT_TRUE(IsWindowVisible(GetDlgItem(page, kWheel))) << "the last row painted the wheel";
  // The pick and the edit ended, so that the tool closes.
  NegativeCurvesUpdate(0.5, 0.5);
  Press(page, kEditToggle);
}

}  // namespace
