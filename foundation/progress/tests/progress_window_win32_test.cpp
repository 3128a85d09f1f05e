// The progress and status windows for real under Wine: over an owner window,
// nested, advanced and cancelled the way a person does it.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "foundation/progress/progress_stack.h"
#include "foundation/progress/progress_window.h"
#include "foundation/progress/session_values.h"
#include "foundation/system.h"
#include "foundation/scripted_system.h"

namespace {

// The real system, except for the keys a person holds down.
class ScriptedKeys : public PlatformServicesForwarder {
 public:
  std::set<int> keysDown;
  // Answers from keysDown alone, so a key really held on the test machine cannot cancel an
  // operation.
  bool AsyncKeyDown(int key) override { return keysDown.count(key) != 0; }
  bool MouseButtonsSwapped() override { return false; }
};

// The colour queries of newer progress bars (the headers offer them only for newer systems).
constexpr UINT kGetBackgroundColor = WM_USER + 14;
// Neither query changes the bar, so the smooth bar test can read back the colours set when the bar
// was made.
constexpr UINT kGetBarColor = WM_USER + 15;

// Asks again at each use, because the handle becomes null once the last level is closed.
HWND Progress() { return static_cast<HWND>(GetProgressWindow()); }

std::string ItemText(HWND dialog, int item) {
  char text[256] = "";
  GetDlgItemTextA(dialog, item, text, sizeof text);
  return text;
}

int BarPosition() { return static_cast<int>(SendDlgItemMessageA(Progress(), kProgressBarItem, PBM_GETPOS, 0, 0)); }

// Gives each test a visible owner window and scripted keys, and closes whatever levels a failed
// test left open, since the window and its stack are globals that outlive the fixture.
class ProgressWindow : public testing::Test {
 protected:
  void SetUp() override {
    InstallSystemServices(&keys_);
    owner_ = CreateWindowExA(0, "STATIC", "Besitzer", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 600, 400, nullptr,
                             nullptr, GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(owner_, nullptr);
  }
  // The levels are closed before the owner is destroyed: Windows destroys owned windows together
  // with their owner, which would leave the progress layer holding a dead handle. The system
  // services go last, while keys_ still exists.
  void TearDown() override {
    while (GetProgressWindow()) ProgressClose();
    while (gStatusOpen-- > 0) StatusClose();
    DestroyWindow(owner_);
    InstallSystemServices(nullptr);
  }
  // The key code of the full stop on this keyboard.
  int FullStopKey() { return keys_.VirtualKeyForChar('.'); }

  ScriptedKeys keys_;
  HWND owner_ = nullptr;
  // Counts the status levels still open. Nothing in the header tells whether the status window is
  // open, so a test that opens levels keeps this number itself for TearDown.
  int gStatusOpen = 0;
};

// Goes three levels deep and back, checking that each level brings its own text and button state
// and that closing restores those of the level below.
TEST_F(ProgressWindow, NestedLevelsShowTheirTextsAndReturnToTheOuterOnes) {
  ProgressOpen(true, kGrayString, kRgbString, owner_);
  ASSERT_NE(Progress(), nullptr);
  EXPECT_TRUE(IsWindowVisible(Progress()));
  EXPECT_EQ(GetWindow(Progress(), GW_OWNER), owner_);
  EXPECT_EQ(ItemText(Progress(), kProgressTextItem), "RGB: Grau");
  EXPECT_EQ(ItemText(Progress(), kProgressCancelItem), "Abbruch");
  EXPECT_TRUE(IsWindowEnabled(GetDlgItem(Progress(), kProgressCancelItem)));

  // 1 of 4 is 0.25, so the bar stands at 25; the counter has its own pair of numbers, independent
  // of the bar's.
  EXPECT_FALSE(ProgressUpdate(1, 4, 1, 3));
  EXPECT_EQ(BarPosition(), 25);
  EXPECT_EQ(ItemText(Progress(), kProgressCounterItem), "#1/#3");

  // A nested open reuses the window but starts the bar at 0 and the counter empty, and this level
  // disables the button.
  ProgressOpen(false, kTestTitle, 0, owner_);
  EXPECT_EQ(ItemText(Progress(), kProgressTextItem), "Test...");
  EXPECT_EQ(BarPosition(), 0);
  EXPECT_EQ(ItemText(Progress(), kProgressCounterItem), "");
  EXPECT_FALSE(IsWindowEnabled(GetDlgItem(Progress(), kProgressCancelItem)));

  ProgressOpen(false, kLabString, 0, owner_);
  // Replaces the title id given at the open with a text of the level's own; the subtitle set next
  // is still put in front of it.
  ProgressSetText("Datei 3 von 7");
  ProgressSetSubtitle(kCmykString);
  EXPECT_EQ(ItemText(Progress(), kProgressTextItem), "CMYK: Datei 3 von 7");
  // A total of 0 gives the fraction 0 instead of a division, and a counter without a total shows
  // the number alone.
  ProgressUpdate(0, 0, 7, 0);
  EXPECT_EQ(BarPosition(), 0);
  EXPECT_EQ(ItemText(Progress(), kProgressCounterItem), "#7");
  // 0.996 x 100 + 0.5 = 100.1, cut to 100.
  ProgressSetBar(0.996f, 0, 0);
  EXPECT_EQ(BarPosition(), 100);

  // Kept because GetProgressWindow answers null after the last close, while the test still has to
  // see that the window itself is gone.
  HWND window = Progress();
  ProgressClose();
  EXPECT_EQ(ItemText(Progress(), kProgressTextItem), "Test...");
  ProgressClose();
  EXPECT_EQ(ItemText(Progress(), kProgressTextItem), "RGB: Grau");
  EXPECT_TRUE(IsWindowEnabled(GetDlgItem(Progress(), kProgressCancelItem)));
  ProgressClose();
  EXPECT_EQ(GetProgressWindow(), nullptr);
  EXPECT_FALSE(IsWindow(window));
  ProgressClose();  // nothing left: ignored
}

TEST_F(ProgressWindow, NewerCommonControlsDrawASmoothBar) {
  ProgressOpen(true, kGrayString, 0, owner_);
  HWND bar = GetDlgItem(Progress(), kProgressBarItem);
  ASSERT_NE(bar, nullptr);
  // Works out the expectation from the installed comctl32, so the test holds with older and newer
  // common controls alike.
  bool smooth = CommonControlsDrawSmoothBar(GetDllVersion("comctl32.dll"));
  EXPECT_EQ((GetWindowLongA(bar, GWL_STYLE) & PBS_SMOOTH) != 0, smooth);
  char className[64];
  GetClassNameA(bar, className, sizeof className);
  EXPECT_STREQ(className, PROGRESS_CLASSA);
  // With FALSE the message returns the upper limit of the range.
  EXPECT_EQ(SendMessageA(bar, PBM_GETRANGE, FALSE, 0), 100);
  if (smooth) {
    EXPECT_EQ(static_cast<uint32_t>(SendMessageA(bar, kGetBarColor, 0, 0)), kProgressBarColor);
    EXPECT_EQ(static_cast<uint32_t>(SendMessageA(bar, kGetBackgroundColor, 0, 0)), kProgressBackgroundColor);
  }
}

TEST_F(ProgressWindow, TheCancelButtonSetsTheFlagThroughTheUpdates) {
  ProgressOpen(true, kGrayString, 0, owner_);
  HWND button = GetDlgItem(Progress(), kProgressCancelItem);
  RECT r;
  GetClientRect(button, &r);
  // Mouse messages carry client coordinates of the window they go to, here the button.
  LPARAM middle = MAKELPARAM(r.right / 2, r.bottom / 2);
  PostMessageA(button, WM_LBUTTONDOWN, MK_LBUTTON, middle);
  PostMessageA(button, WM_LBUTTONUP, 0, middle);
  bool cancelled = false;
  // An update lets at most one message per window through, so press and release need two updates;
  // the others leave room for further mouse messages in the queue.
  for (int i = 0; i < 4 && !cancelled; ++i) cancelled = ProgressUpdate(i, 10, 0, 0);
  EXPECT_TRUE(cancelled);
  EXPECT_TRUE(IsProgressCancelled());
  SetProgressCancelled(false);
  EXPECT_FALSE(ProgressUpdate(5, 10, 0, 0));
}

// While the work runs only the progress window takes clicks: one on another
// window of the program waits in its queue until the work is done.
TEST_F(ProgressWindow, AClickOnAnotherWindowWaitsUntilTheWorkIsDone) {
  ProgressOpen(true, kGrayString, 0, owner_);
  PostMessageA(owner_, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(20, 20));
  // The updates look only at the progress window, its controls and the job windows, so the click
  // on the owner must still be queued afterwards.
  for (int i = 0; i < 4; ++i) EXPECT_FALSE(ProgressUpdate(i, 10, 0, 0));
  MSG waiting;
  EXPECT_TRUE(PeekMessageA(&waiting, owner_, WM_LBUTTONDOWN, WM_LBUTTONDOWN, PM_REMOVE));
}

// The same held keys are tried on both kinds of level: the first ignores them because keys are
// watched only where cancelling is allowed.
TEST_F(ProgressWindow, ControlWithFullStopCancelsOnlyACancellableLevel) {
  ProgressOpen(false, kGrayString, 0, owner_);
  keys_.keysDown = {VK_CONTROL, FullStopKey()};
  EXPECT_FALSE(ProgressUpdate(1, 2, 0, 0));
  ProgressClose();

  ProgressOpen(true, kGrayString, 0, owner_);
  EXPECT_TRUE(ProgressUpdate(1, 2, 0, 0));
  keys_.keysDown.clear();
  EXPECT_TRUE(ProgressUpdate(2, 2, 0, 0));  // stays set until cleared
  ProgressClose();

  // The flag is still set from the window before; opening a new one clears it, and the held keys
  // count only from the next update on.
  keys_.keysDown = {VK_CONTROL, VK_DECIMAL};
  ProgressOpen(true, kGrayString, 0, owner_);
  EXPECT_FALSE(IsProgressCancelled());  // a new window starts uncancelled
  EXPECT_TRUE(ProgressUpdate(1, 2, 0, 0));
}

TEST_F(ProgressWindow, StatusWindowNestsItsTexts) {
  StatusOpen(kGrayString, owner_);
  StatusOpen(kRgbString, owner_);
  // Set before the first ASSERT, so TearDown closes both levels if the test stops early.
  gStatusOpen = 2;
  // 32770 is the class of system dialogs; the loop below passes over those with another owner.
  HWND status = FindWindowExA(nullptr, nullptr, MAKEINTATOM(32770), nullptr);
  while (status && GetWindow(status, GW_OWNER) != owner_) status = FindWindowExA(nullptr, status, MAKEINTATOM(32770), nullptr);
  ASSERT_NE(status, nullptr);
  EXPECT_EQ(ItemText(status, kProgressTextItem), "RGB");
  StatusClose();
  --gStatusOpen;
  EXPECT_EQ(ItemText(status, kProgressTextItem), "Grau");
  StatusClose();
  --gStatusOpen;
  EXPECT_FALSE(IsWindow(status));
}

// Compares with PaleColor of the same face colour, so the test does not depend on the desktop's
// colour scheme.
TEST(PaleFaceColor, PlainIsTheSystemsButtonFace) {
  uint32_t plain = 0, pale = 0;
  GetPaleFaceColor(&plain, true);
  GetPaleFaceColor(&pale, false);
  EXPECT_EQ(plain, GetSysColor(COLOR_BTNFACE));
  EXPECT_EQ(pale, PaleColor(plain));
}

}  // namespace
