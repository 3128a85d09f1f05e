// The mask tools on the real main window: a polygon and a lasso drawn with
// real mouse input, masks added to, taken from and inverted with scripted
// keys, moved, hatched, and outlined with the current frame as the preview
// turns and the outline marches.
#include <gtest/gtest.h>
#include <windows.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "foundation/dialogs/testing/event_wait.h"
#include "foundation/dialogs/testing/gdi_handles_win32.h"
#include "foundation/dialogs/testing/sent_input_win32.h"
#include "foundation/dialogs/testing/scoped_prompts.h"
#include "foundation/dialogs/testing/window_wait_win32.h"
#include "foundation/global_dib.h"
#include "foundation/memory.h"
#include "foundation/record_store.h"
#include "foundation/scripted_system.h"
#include "foundation/system.h"
#include "foundation/system_services.h"
#include "frames/frame_list.h"
#include "frames/mask_record.h"
#include "frames/mask_services.h"
#include "frames/mask_store.h"
#include "frames/orientation/preview_orientation.h"
#include "session/preview_store.h"
#include "state/data_source_state.h"
#include "ui/color/mask_combo_win32.h"
#include "ui/frames/mask_tools_win32.h"
#include "ui/main/dialog_shell.h"
#include "ui/main/main_commands.h"
#include "ui/main/tests/frame_list_fixture.h"
#include "ui/main/tests/guided_palette_opening.h"
#include "ui/main/tests/stores_fixture.h"
#include "ui/main/win32/frame_overlay_win32.h"

namespace {

constexpr int kPreviewControl = 1047;
constexpr int kShift = 0x10, kControl = 0x11, kAlt = 0x12;

bool Covers(const std::vector<WinRect>& area, POINT p) {
  for (const WinRect& r : area)
    if (p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom) return true;
  return false;
}

class MainWindowMasks : public StoresTest {
 protected:
  void SetUp() override {
    StoresTest::SetUp();
    module_ = GetModuleInstance();
    SetModuleInstance(GetModuleHandleA(nullptr));
    gScanAreaInches = {8.0, 6.0};
    gScanFrame.colorMode = 2;
    gScanFrame.bitsPerChannel = 8;
    gScanFrame.outputScaleX = gScanFrame.outputScaleY = 100.0f;
    gScanFrame.outputResolution = 300;
    ASSERT_TRUE(CreateMainDialog());
    RunPostedGuidedPaletteCommand();
    dialog_ = static_cast<HWND>(gMainDialog);
    control_ = GetDlgItem(dialog_, kPreviewControl);
    PrepareImage();
    DeleteAllFrames();
    AppendFramesAt({DRect{0.5, 0.5, 1, 1}});
    RedrawWindow(control_, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  }
  void TearDown() override {
    InstallSystemServices(nullptr);
    DestroyMainDialog();
    DeleteAllFrames();
    SetPreviewOrientation(0, 0, 0);
    SetModuleInstance(module_);
    StoresTest::TearDown();
  }
  // The prescan's image: a ramp at the control's size.
  void PrepareImage() {
    RECT client;
    GetClientRect(control_, &client);
    width_ = client.right;
    height_ = client.bottom;
    ASSERT_GT(width_, 100);
    if (!gPreviewDib) {
      ASSERT_TRUE(AllocPreviewBuffers(height_, width_));
    }
    FillGlobalDibGradient(gPreviewBaseDib, MakeColorRef(20, 40, 60), MakeColorRef(220, 200, 180), true);
    CopyGlobalDib(gPreviewBaseDib, gPreviewDib);
  }
  // A point at fractions of the preview, in the control and on the screen.
  POINT At(double fx, double fy) const {
    return POINT{static_cast<LONG>(fx * width_), static_cast<LONG>(fy * height_)};
  }
  POINT OnScreen(POINT p) const {
    ClientToScreen(control_, &p);
    return p;
  }
  WinRect Reference() const { return WinRect{0, 0, width_ + 1, height_ + 1}; }
  WinRect Box(double l, double t, double r, double b) const {
    const POINT a = At(l, t), z = At(r, b);
    return WinRect{a.x, a.y, z.x, z.y};
  }
  void StoreBoxMask(uint16_t id, const char* name, const WinRect& box) {
    ASSERT_TRUE(SaveMaskRegion({box}, id, name, Reference()));
  }
  void NameFrameMask(const char* name) {
    FrameRecord& f = FrameListHead()->frame;
    std::memset(f.maskName, 0, sizeof f.maskName);
    std::strncpy(f.maskName, name, sizeof f.maskName - 1);
  }
  // A selective colour page's mask combo over the main window, showing the
  // frame's mask, with the item (1-based) chosen in its list.
  HWND MaskComboPage(int item) {
    HWND page = CreateWindowExA(0, "STATIC", "", WS_POPUP | WS_VISIBLE, 0, 0, 240, 160, dialog_, nullptr, nullptr,
                                nullptr);
    CreateWindowExA(0, "COMBOBOX", "", WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS,
                    8, 8, 200, 200, page, reinterpret_cast<HMENU>(kMaskCombo), nullptr, nullptr);
    MaskCombo(page, kMaskCombo);
    SelectFrameMaskInCombo(page, kMaskCombo);
    SendDlgItemMessageA(page, kMaskCombo, CB_SETCURSEL, item - 1, 0);
    return page;
  }
  std::vector<WinRect> Mask(const char* name, WinRect* reference = nullptr) {
    std::vector<WinRect> area;
    EXPECT_TRUE(LoadMaskRegion(0, name, &area, reference));
    return area;
  }
  // Steps of a scripted drag over fractions of the preview: the button held
  // with the keys, then let go with the keys still held.
  void Script(ScriptedSystem& system, const std::vector<std::pair<double, double>>& points, std::set<int> keys) {
    std::set<int> held = keys;
    held.insert(kVirtualKeyLeftButton);
    for (const auto& p : points) system.inputSteps.push_back({ToWin(OnScreen(At(p.first, p.second))), held});
    system.inputSteps.push_back(system.inputSteps.back());
    system.inputSteps.back().keys = keys;
  }
  static WinPoint ToWin(POINT p) { return WinPoint{p.x, p.y}; }

  ModuleHandle module_ = nullptr;
  HWND dialog_ = nullptr;
  HWND control_ = nullptr;
  LONG width_ = 0, height_ = 0;
};

// Real system services, noting what the loops saw of the left button and how
// often they read the cursor, so that a person's thread waits for the window.
class WatchedInput : public PlatformServicesForwarder {
 public:
  std::atomic<int> downSeen{0}, upSeen{0}, cursorReads{0};
  // The person gives up: Escape.
  std::atomic<bool> escape{false};
  bool AsyncKeyDown(int key) override {
    if (key == 0x1B && escape) return true;
    const bool down = PlatformServicesForwarder::AsyncKeyDown(key);
    if (key == kVirtualKeyLeftButton) ++(down ? downSeen : upSeen);
    return down;
  }
  WinPoint CursorPosition() override {
    ++cursorReads;
    return PlatformServicesForwarder::CursorPosition();
  }
};

bool WaitAbove(const std::atomic<int>& counter, int above) {
  return WaitUntil([&] { return counter > above; }, 10000);
}

// A person's hand: each step waits until the window's loop has seen it.
class Hand {
 public:
  explicit Hand(WatchedInput& input) : input_(input) {}
  bool MoveTo(POINT at) {
    const int reads = input_.cursorReads;
    SendMouseInput(0, at);
    return WaitAbove(input_.cursorReads, reads + 1);
  }
  bool Press(POINT at) {
    const int seen = input_.downSeen;
    SendMouseInput(MOUSEEVENTF_LEFTDOWN, at);
    return WaitAbove(input_.downSeen, seen);
  }
  bool Release(POINT at) {
    const int seen = input_.upSeen;
    SendMouseInput(MOUSEEVENTF_LEFTUP, at);
    return WaitAbove(input_.upSeen, seen);
  }
  bool Click(POINT at) { return MoveTo(at) && Press(at) && Release(at); }

 private:
  WatchedInput& input_;
};

TEST_F(MainWindowMasks, ARealPolygonAndLassoEachStoreAMaskAndNameTheFrame) {
  SetWindowPos(dialog_, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  SetForegroundWindow(dialog_);
  if (WindowFromPoint(OnScreen(At(0.5, 0.5))) != control_) GTEST_SKIP() << "another window covers the preview";
  WatchedInput input;
  InstallSystemServices(&input);
  Hand hand(input);
  ScopedPrompts prompts;
  prompts.Accept(PromptKind::kName, "Maske_1").Accept(PromptKind::kName, "Maske_2");

  // The polygon: four vertices, then a click beside the start closes it.
  std::atomic<bool> handDone{false}, handOk{false};
  std::thread polygon([&] {
    bool ok = true;
    for (auto p : {At(0.2, 0.2), At(0.6, 0.2), At(0.6, 0.6), At(0.2, 0.6)}) ok = ok && hand.Click(OnScreen(p));
    POINT close = At(0.2, 0.2);
    ++close.x;
    ok = ok && hand.Click(OnScreen(close));
    if (!ok) std::fprintf(stderr, "down %d up %d reads %d\n", input.downSeen.load(), input.upSeen.load(),
                          input.cursorReads.load());
    input.escape = !ok;
    handOk = ok;
    handDone = true;
  });
  DrawMaskWithMouse(dialog_, dialog_, true, kMaskToolPolygon);
  polygon.join();
  ASSERT_TRUE(handOk) << "the window did not follow the clicks";
  EXPECT_FALSE(IsMaskTracking());
  EXPECT_STREQ(FrameListHead()->frame.maskName, "Maske_1");
  WinRect reference{};
  std::vector<WinRect> area = Mask("Maske_1", &reference);
  EXPECT_TRUE(Covers(area, At(0.4, 0.4)));
  EXPECT_TRUE(Covers(area, At(0.21, 0.59)));
  EXPECT_FALSE(Covers(area, At(0.1, 0.1)));
  EXPECT_FALSE(Covers(area, At(0.62, 0.4)));
  EXPECT_EQ(reference.right, width_ + 1);
  EXPECT_EQ(reference.bottom, height_ + 1);

  // The lasso: the button held from the press along the way, let go at the end.
  handDone = handOk = false;
  std::thread lasso([&] {
    // No loop follows the pointer yet: the move is taken once the system has it.
    GestureInto(nullptr).Move(OnScreen(At(0.7, 0.2)));
    bool ok = hand.Press(OnScreen(At(0.7, 0.2)));
    for (auto p : {At(0.8, 0.2), At(0.9, 0.2), At(0.9, 0.35), At(0.9, 0.5), At(0.7, 0.5)})
      ok = ok && hand.MoveTo(OnScreen(p));
    ok = ok && hand.Release(OnScreen(At(0.7, 0.5)));
    handOk = ok;
    handDone = true;
  });
  WaitUntil([] { return IsKeyDown(kVirtualKeyLeftButton); }, 10000);
  DrawMaskWithMouse(dialog_, dialog_, true, kMaskToolLasso);
  lasso.join();
  ASSERT_TRUE(handOk) << "the window did not follow the drag";
  EXPECT_STREQ(FrameListHead()->frame.maskName, "Maske_2");
  area = Mask("Maske_2");
  EXPECT_TRUE(Covers(area, At(0.8, 0.35)));
  EXPECT_FALSE(Covers(area, At(0.65, 0.35)));
  EXPECT_EQ(FindMaskId("Maske_2"), 2);
  EXPECT_EQ(prompts.Asked(0).initial, "Maske_1");
  EXPECT_EQ(prompts.Asked(1).initial, "Maske_2");
}

TEST_F(MainWindowMasks, AltTakesAwayShiftAddsCtrlInvertsANewMask) {
  StoreBoxMask(1, "Maske_1", Box(0.1, 0.1, 0.5, 0.5));
  NameFrameMask("Maske_1");
  const std::vector<std::pair<double, double>> inner = {{0.2, 0.2}, {0.3, 0.2}, {0.3, 0.3}, {0.2, 0.3}};
  // Over the mask's corner: what both cover stays covered.
  const std::vector<std::pair<double, double>> outer = {{0.4, 0.4}, {0.7, 0.4}, {0.7, 0.7}, {0.4, 0.7}};
  {
    ScopedPrompts noPrompt;
    ScopedScriptedSystem system;
    Script(*system, inner, {kAlt});
    DrawMaskWithMouse(dialog_, dialog_, true, kMaskToolLasso);
  }
  std::vector<WinRect> area = Mask("Maske_1");
  EXPECT_FALSE(Covers(area, At(0.25, 0.25))) << "Alt takes the drawn area away";
  EXPECT_TRUE(Covers(area, At(0.15, 0.15)));
  {
    ScopedPrompts noPrompt;
    ScopedScriptedSystem system;
    Script(*system, outer, {kShift});
    DrawMaskWithMouse(dialog_, dialog_, true, kMaskToolLasso);
  }
  area = Mask("Maske_1");
  EXPECT_TRUE(Covers(area, At(0.65, 0.65))) << "Shift adds it";
  EXPECT_TRUE(Covers(area, At(0.45, 0.45))) << "Shift keeps what the mask and the drawn area share";
  EXPECT_TRUE(Covers(area, At(0.15, 0.15)));
  EXPECT_FALSE(Covers(area, At(0.25, 0.25)));
  EXPECT_EQ(RecordStoreCount(gAppStore, kMaskRecordType), 1);

  // A frame without a mask: with Ctrl the drawn area is inverted within the preview.
  NameFrameMask("");
  {
    ScopedPrompts prompts;
    prompts.Accept(PromptKind::kName, "Rest");
    ScopedScriptedSystem system;
    system->strings = {{kNewMaskNameString, "Maske_"}};
    Script(*system, inner, {kControl});
    DrawMaskWithMouse(dialog_, dialog_, false, kMaskToolLasso);
    EXPECT_EQ(prompts.Asked(0).initial, "Maske_2");
  }
  EXPECT_STREQ(FrameListHead()->frame.maskName, "Rest");
  area = Mask("Rest");
  EXPECT_FALSE(Covers(area, At(0.25, 0.25)));
  EXPECT_TRUE(Covers(area, At(0.8, 0.8)));
  EXPECT_TRUE(Covers(area, POINT{width_ - 1, height_ - 1}));
  EXPECT_FALSE(Covers(area, POINT{width_, height_})) << "inverted within (l, t, r - 1, b - 1)";
}

TEST_F(MainWindowMasks, TooFewPointsOrACancelledNameStoreNothing) {
  {
    ScopedPrompts noPrompt;
    ScopedScriptedSystem system;
    Script(*system, {{0.2, 0.2}, {0.4, 0.4}}, {});  // a line: the start point closes it with 3 points, no area
    DrawMaskWithMouse(dialog_, dialog_, true, kMaskToolLasso);
  }
  {
    ScopedPrompts prompts;
    prompts.Cancel(PromptKind::kName);
    ScopedScriptedSystem system;
    Script(*system, {{0.2, 0.2}, {0.4, 0.2}, {0.4, 0.4}}, {});
    DrawMaskWithMouse(dialog_, dialog_, true, kMaskToolLasso);
  }
  EXPECT_EQ(RecordStoreCount(gAppStore, kMaskRecordType), 0);
  EXPECT_STREQ(FrameListHead()->frame.maskName, "");
}

// A long session draws many masks: each drawing gives back the pen and the
// regions it made, or the program runs out of GDI handles and stops drawing.
TEST_F(MainWindowMasks, DrawingMasksGivesBackItsGdiHandles) {
  const std::vector<std::pair<double, double>> area = {{0.2, 0.2}, {0.4, 0.2}, {0.4, 0.4}, {0.2, 0.4}};
  auto draw = [&] {
    ScopedPrompts prompts;
    prompts.Accept(PromptKind::kName, "Kreis");
    ScopedScriptedSystem system;
    Script(*system, area, {});
    DrawMaskWithMouse(dialog_, dialog_, true, kMaskToolLasso);
  };
  constexpr int kDrawings = 6;
  const long kept = GdiHandlesKeptBy(draw, kDrawings);
  if (kept < 0) GTEST_SKIP() << "GDI handles do not run out here";
  EXPECT_EQ(kept, 0) << "handles kept by " << kDrawings << " lasso drawings";
  EXPECT_EQ(RecordStoreCount(gAppStore, kMaskRecordType), 1 + kDrawings) << "each drawing stores its mask";
}

// The cursor the loops show, read at their idle waits.
class CursorWatch : public ScriptedSystem {
 public:
  std::vector<HCURSOR> seen;
  void SleepMilliseconds(uint32_t ms) override {
    seen.push_back(GetCursor());
    ScriptedSystem::SleepMilliseconds(ms);
  }
};

HCURSOR ModuleCursor(uint16_t id) {
  return LoadCursorA(static_cast<HINSTANCE>(GetModuleInstance()), MAKEINTRESOURCEA(id));
}

TEST_F(MainWindowMasks, TheToolCursorsFollowTheModifierKeys) {
  const struct {
    bool setDefault;
    int tool;
    std::set<int> keys;
    uint16_t cursor;  // 0: none set
  } cases[] = {
      {true, kMaskToolLasso, {}, kCursorLasso},
      {true, kMaskToolLasso, {kShift}, kCursorLassoAdd},
      {true, kMaskToolLasso, {kAlt}, kCursorLassoSubtract},
      {true, kMaskToolLasso, {kAlt, kShift}, kCursorLassoSubtract},
      {false, kMaskToolLasso, {}, 0},
      {true, kMaskToolPolygon, {}, kCursorPolygon},
      {false, kMaskToolPolygon, {kShift}, kCursorPolygonAdd},
      {false, kMaskToolPolygon, {kShift, kAlt}, kCursorPolygonSubtract},
      {false, kMaskToolPolygon, {}, 0},
  };
  for (const auto& c : cases) {
    ScopedScriptedSystem system;
    system->keysDown = c.keys;
    SetCursor(nullptr);
    EXPECT_EQ(GetMaskToolCursorId(c.setDefault, c.tool), c.cursor != 0) << c.cursor;
    EXPECT_EQ(GetCursor(), c.cursor ? ModuleCursor(c.cursor) : nullptr) << c.cursor;
  }
  // While drawing without a modifier: the adding cursors; 439 at the polygon's start; 440 while moving.
  const std::set<int> held = {kVirtualKeyLeftButton}, up = {};
  const struct {
    int tool;
    std::vector<std::pair<double, double>> way;
    std::vector<std::set<int>> keys;
    uint16_t first, last;
  } drawings[] = {
      // A lasso along a line: it rests at the start, then goes on; no area results.
      {kMaskToolLasso, {{0.2, 0.2}, {0.2, 0.2}, {0.4, 0.2}, {0.4, 0.2}}, {held, held, held, up}, kCursorLassoAdd,
       kCursorLassoAdd},
      // A polygon's start vertex, a second one, then back at the start it closes (on a line: no area).
      {kMaskToolPolygon,
       {{0.2, 0.2}, {0.2, 0.2}, {0.4, 0.2}, {0.4, 0.2}, {0.4, 0.2}, {0.4, 0.2}, {0.2, 0.2}, {0.2, 0.2}, {0.2, 0.2},
        {0.2, 0.2}},
       {held, up, up, up, held, up, up, up, held, up},
       kCursorPolygonAdd, kCursorPolygonClose},
  };
  for (const auto& d : drawings) {
    CursorWatch watch;
    for (size_t i = 0; i < d.way.size(); ++i)
      watch.inputSteps.push_back({ToWin(OnScreen(At(d.way[i].first, d.way[i].second))), d.keys[i]});
    InstallSystemServices(&watch);
    {
      ScopedPrompts noPrompt;
      DrawMaskWithMouse(dialog_, dialog_, true, d.tool);
    }
    InstallSystemServices(nullptr);
    ASSERT_FALSE(watch.seen.empty());
    EXPECT_EQ(watch.seen.front(), ModuleCursor(d.first)) << d.tool;
    EXPECT_EQ(watch.seen.back(), ModuleCursor(d.last)) << d.tool;
  }
  StoreBoxMask(1, "Maske_1", Box(0.1, 0.1, 0.3, 0.3));
  CursorWatch watch;
  InstallSystemServices(&watch);
  watch.inputSteps = {{ToWin(OnScreen(At(0.2, 0.2))), {kVirtualKeyLeftButton}},
                      {ToWin(OnScreen(At(0.2, 0.2))), {kVirtualKeyLeftButton}}};
  MoveMaskWithMouse(dialog_, "Maske_1");
  InstallSystemServices(nullptr);
  ASSERT_FALSE(watch.seen.empty());
  EXPECT_EQ(watch.seen.front(), ModuleCursor(kCursorMoveMask));
}

// The windows' state at the tool's first look at the left button: whether
// each still had parts to paint. The drag's steps come after that look.
class FirstLookAtTheButton : public ScriptedSystem {
 public:
  std::vector<HWND> watched;
  std::vector<bool> unpainted;
  std::vector<InputStep> drag;
  bool AsyncKeyDown(int key) override {
    if (key == kVirtualKeyLeftButton && unpainted.empty()) {
      for (HWND window : watched) unpainted.push_back(GetUpdateRect(window, nullptr, FALSE) != FALSE);
      inputSteps = drag;
      nextInputStep = 0;
      keysDown = {kVirtualKeyLeftButton};
      return false;
    }
    return ScriptedSystem::AsyncKeyDown(key);
  }
};

// "<Verschieben>" chosen in a page's mask combo: the main window and the
// page, uncovered as the dropped list closes, are painted before the tool
// waits for the press (the wait takes no messages); the drag then moves the
// frame's mask.
TEST_F(MainWindowMasks, MovingFromTheMaskComboPaintsFirstThenFollowsTheDrag) {
  const WinRect box = Box(0.1, 0.1, 0.3, 0.3);
  StoreBoxMask(1, "Maske_1", box);
  NameFrameMask("Maske_1");
  HWND page = MaskComboPage(kMaskItemMove);
  FirstLookAtTheButton system;
  system.watched = {dialog_, control_, page};
  system.drag = {{ToWin(OnScreen(At(0.5, 0.5))), {kVirtualKeyLeftButton}},
                 {ToWin(OnScreen(At(3.0, 0.5))), {kVirtualKeyLeftButton}},
                 {ToWin(OnScreen(At(3.0, 0.5))), {}}};
  RedrawWindow(dialog_, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN);
  InvalidateRect(page, nullptr, TRUE);
  ASSERT_TRUE(GetUpdateRect(control_, nullptr, FALSE) && GetUpdateRect(page, nullptr, FALSE));
  InstallSystemServices(&system);
  OnMaskComboChange(page, kMaskCombo, true);
  InstallSystemServices(nullptr);
  DestroyWindow(page);
  EXPECT_EQ(system.unpainted, (std::vector<bool>{false, false, false}));
  RECT shown;
  InvalidateMaskAreaInDialog("Maske_1", &shown);
  EXPECT_EQ(shown.left, width_ - RectWidth(box));
  EXPECT_EQ(shown.right, width_);
  EXPECT_EQ(shown.top, box.top);
  EXPECT_EQ(shown.bottom, box.bottom);
}

// "<Keine Maske>" chosen in the combo: the frame goes without its mask,
// which stays stored for another frame.
TEST_F(MainWindowMasks, NoMaskFromTheMaskComboTakesTheMaskOffTheFrame) {
  StoreBoxMask(1, "Maske_1", Box(0.1, 0.1, 0.3, 0.3));
  NameFrameMask("Maske_1");
  HWND page = MaskComboPage(kMaskItemNone);
  OnMaskComboChange(page, kMaskCombo, true);
  DestroyWindow(page);
  EXPECT_STREQ(FrameListHead()->frame.maskName, "");
  EXPECT_EQ(RecordStoreCount(gAppStore, kMaskRecordType), 1);
}

TEST_F(MainWindowMasks, AMovedMaskStaysInsideThePreview) {
  const WinRect box = Box(0.1, 0.1, 0.3, 0.3);
  StoreBoxMask(1, "Maske_1", box);
  NameFrameMask("Maske_1");
  const struct {
    double toX, toY;
    WinRect expected;
  } cases[] = {
      {3.0, 0.5, {width_ - RectWidth(box), box.top, width_, box.bottom}},  // past the right edge
      {-3.0, 0.5, {0, box.top, RectWidth(box), box.bottom}},
      {0.5, 3.0, {0, height_ - RectHeight(box), RectWidth(box), height_}},
      {0.5, -3.0, {0, 0, RectWidth(box), RectHeight(box)}},
  };
  for (const auto& c : cases) {
    ScopedScriptedSystem system;
    system->inputSteps = {{ToWin(OnScreen(At(0.5, 0.5))), {kVirtualKeyLeftButton}},
                          {ToWin(OnScreen(At(c.toX, c.toY))), {kVirtualKeyLeftButton}},
                          {ToWin(OnScreen(At(c.toX, c.toY))), {}}};
    MoveMaskWithMouse(dialog_, "Maske_1");
    EXPECT_FALSE(IsMaskMoving());
    RECT shown;
    InvalidateMaskAreaInDialog("Maske_1", &shown);
    EXPECT_EQ(shown.left, c.expected.left) << c.toX;
    EXPECT_EQ(shown.top, c.expected.top) << c.toX;
    EXPECT_EQ(shown.right, c.expected.right) << c.toX;
    EXPECT_EQ(shown.bottom, c.expected.bottom) << c.toX;
  }
  EXPECT_EQ(RecordStoreCount(gAppStore, kMaskRecordType), 1);
}

// Ctrl and Alt held until the first wait, when the preview is looked at.
class HatchKeys : public PlatformServicesForwarder {
 public:
  explicit HatchKeys(HWND control, POINT outside, POINT inside)
      : control_(control), outside_(outside), inside_(inside) {}
  bool AsyncKeyDown(int key) override {
    if (key == kControl || key == kAlt) return !released;
    if (key == kShift) return false;
    return PlatformServicesForwarder::AsyncKeyDown(key);
  }
  void SleepMilliseconds(uint32_t ms) override {
    if (!released) {
      outsideWhileHeld = Block(outside_);
      insideWhileHeld = Block(inside_);
      released = true;
    }
    PlatformServicesForwarder::SleepMilliseconds(ms);
  }
  std::vector<COLORREF> Block(POINT corner) const {
    HDC dc = GetDC(control_);
    std::vector<COLORREF> pixels;
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x) pixels.push_back(GetPixel(dc, corner.x + x, corner.y + y));
    ReleaseDC(control_, dc);
    return pixels;
  }
  bool released = false;
  std::vector<COLORREF> outsideWhileHeld, insideWhileHeld;

 private:
  HWND control_;
  POINT outside_, inside_;
};

TEST_F(MainWindowMasks, CtrlAndAltHatchOutsideTheMaskUntilLetGo) {
  SetForegroundWindow(dialog_);
  SetActiveWindow(dialog_);
  if (GetForegroundWindow() != dialog_) GTEST_SKIP() << "the window cannot come to the foreground";
  StoreBoxMask(1, "Maske_1", Box(0.4, 0.4, 0.8, 0.8));
  HatchKeys keys(control_, At(0.9, 0.2), At(0.6, 0.6));
  const std::vector<COLORREF> outsideBefore = keys.Block(At(0.9, 0.2)), insideBefore = keys.Block(At(0.6, 0.6));
  InstallSystemServices(&keys);
  DrawMaskOnPreview(dialog_, "Maske_1", true, nullptr);
  InstallSystemServices(nullptr);
  ASSERT_TRUE(keys.released) << "no hatch was shown";
  EXPECT_EQ(keys.insideWhileHeld, insideBefore) << "inside the mask nothing is hatched";
  int hatched = 0;
  for (size_t i = 0; i < outsideBefore.size(); ++i) {
    const COLORREF was = outsideBefore[i], now = keys.outsideWhileHeld[i];
    if (now == was) continue;
    ++hatched;
    // The hatch colour ANDed onto the preview.
    EXPECT_EQ(now, RGB(GetRValue(was) & 156, 0, 0)) << i;
  }
  EXPECT_GE(hatched, 8) << "one diagonal line of the 8 x 8 hatch at least";
  EXPECT_EQ(keys.Block(At(0.9, 0.2)), outsideBefore) << "painted again once let go";
}

// The outline's pixels along the top edge of the shown mask.
std::vector<COLORREF> TopEdge(HWND control, const RECT& box) {
  HDC dc = GetDC(control);
  std::vector<COLORREF> pixels;
  for (LONG x = box.left; x < box.right; ++x) pixels.push_back(GetPixel(dc, x, box.top));
  ReleaseDC(control, dc);
  return pixels;
}

TEST_F(MainWindowMasks, TheOutlineTurnsWithThePreviewAndMarchesWithTheFrame) {
  StoreBoxMask(1, "Maske_1", Box(0.5, 0.2, 0.8, 0.4));
  NameFrameMask("Maske_1");
  RECT before;
  InvalidateMaskAreaInDialog("Maske_1", &before);
  const double w0 = width_, h0 = height_;
  SendMessageA(dialog_, WM_COMMAND, MAKEWPARAM(kCommandRotate, BN_CLICKED), 0);
  ASSERT_EQ(PreviewQuarterTurns(), 1);
  PrepareImage();
  RECT after;
  InvalidateMaskAreaInDialog("Maske_1", &after);
  // Turned a quarter clockwise: the image's (x, y) shows at (1 - y, x) of the preview.
  const double tolerance = 2.0;
  EXPECT_NEAR(after.left / double(width_), 1.0 - before.bottom / h0, tolerance / width_);
  EXPECT_NEAR(after.right / double(width_), 1.0 - before.top / h0, tolerance / width_);
  EXPECT_NEAR(after.top / double(height_), before.left / w0, tolerance / height_);
  EXPECT_NEAR(after.bottom / double(height_), before.right / w0, tolerance / height_);
  // Mapping the same mask again comes from the kept mapping.
  const uint32_t hits = MaskMappingCacheHits();
  InvalidateMaskAreaInDialog("Maske_1", &after);
  EXPECT_EQ(MaskMappingCacheHits(), hits + 1);

  RedrawWindow(control_, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  const std::vector<COLORREF> first = TopEdge(control_, after);
  AnimateCurrentFrameOutline(control_);
  EXPECT_NE(TopEdge(control_, after), first) << "the outline marches with the frame's";
  for (int tick = 1; tick < 8; ++tick) AnimateCurrentFrameOutline(control_);
  EXPECT_EQ(TopEdge(control_, after), first) << "eight steps bring the pattern back";
}

TEST_F(MainWindowMasks, ABadRecordIsNoMask) {
  std::vector<uint8_t> bytes(48, 0);
  const uint32_t header[] = {32, 1, 5, 80};  // five rectangles announced, none there
  std::memcpy(bytes.data() + 16, header, sizeof header);
  ASSERT_TRUE(RecordStoreAdd(gAppStore, kMaskRecordType, 1, bytes.data(), 48, "Maske_1"));
  NameFrameMask("Maske_1");
  RECT box;
  InvalidateMaskAreaInDialog("Maske_1", &box);
  EXPECT_TRUE(IsRectEmpty(&box));
  RedrawWindow(control_, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  // Shift on a frame whose mask cannot be read: a new mask instead.
  ScopedPrompts prompts;
  prompts.Accept(PromptKind::kName, "Neu");
  ScopedScriptedSystem system;
  Script(*system, {{0.2, 0.2}, {0.4, 0.2}, {0.4, 0.4}}, {kShift});
  DrawMaskWithMouse(dialog_, dialog_, true, kMaskToolLasso);
  EXPECT_STREQ(FrameListHead()->frame.maskName, "Neu");
  EXPECT_EQ(FindMaskId("Neu"), 2);
}

}  // namespace
