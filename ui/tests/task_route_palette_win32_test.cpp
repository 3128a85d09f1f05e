// The guided palette on the real main window: it opens with the main dialog
// when its preferences ask for it, tool-strip button 1217 closes and reopens
// it, the tool windows list it, and unused steps leave the palette shorter.
#include <gtest/gtest.h>
#include <windows.h>

#include "foundation/memory.h"
#include "frames/task_route_palette.h"
#include "frames/task_route_prefs.h"
#include "state/data_source_state.h"
#include "ui/dialog_shell.h"
#include "ui/shell/tool_windows.h"
#include "ui/shell/win32/window_classes_win32.h"
#include "ui/tests/stores_fixture.h"

namespace {

constexpr int kToolStripGuidedPalette = 1217;

int VisibleStepButtons(HWND palette) {
  int count = 0;
  // A button that does not exist counts as hidden, since IsWindowVisible gives FALSE for a null
  // handle.
  for (const TaskRouteStep& step : kTaskRouteSteps) count += IsWindowVisible(GetDlgItem(palette, step.buttonId)) != 0;
  return count;
}

int WindowHeight(HWND window) {
  RECT r = {};
  GetWindowRect(window, &r);
  return r.bottom - r.top;
}

// Saves the module handle and puts it back, and closes the main dialog before the base fixture is
// torn down.
class GuidedPaletteWindow : public StoresTest {
 protected:
  void SetUp() override {
    StoresTest::SetUp();
    module_ = GetModuleInstance();
    SetModuleInstance(GetModuleHandleA(nullptr));
  }
  void TearDown() override {
    DestroyMainDialog();
    SetModuleInstance(module_);
    StoresTest::TearDown();
  }
  HWND OpenMainDialog() {
    // EXPECT rather than ASSERT, because the fatal macros cannot be used in a function that
    // returns a value.
    EXPECT_TRUE(CreateMainDialog());
    return static_cast<HWND>(gMainDialog);
  }
  // Null both without a palette object and with one whose window is closed; the tests check
  // gTaskRoutePalette separately to tell these apart.
  HWND Palette() const { return gTaskRoutePalette ? static_cast<HWND>(gTaskRoutePalette->GetPaletteWindow()) : nullptr; }

  ModuleHandle module_ = nullptr;
};

TEST_F(GuidedPaletteWindow, OpensAtStartAndTheToolStripTogglesIt) {
  HWND main = OpenMainDialog();
  ASSERT_NE(gTaskRoutePalette, nullptr);
  HWND palette = Palette();
  ASSERT_NE(palette, nullptr);
  EXPECT_TRUE(IsWindowVisible(palette));
  EXPECT_EQ(VisibleStepButtons(palette), 6);
  HWND list[kToolWindowCapacity];
  EXPECT_EQ(ListToolWindows(list), ToolWindowCount(true));
  EXPECT_EQ(list[kToolGuidedPalette], palette);

  // BM_CLICK is sent, not posted, so the button's click has been handled when the next line looks
  // at the palette.
  SendDlgItemMessageA(main, kToolStripGuidedPalette, BM_CLICK, 0, 0);
  EXPECT_EQ(Palette(), nullptr);
  // Checks the old handle, so a palette that was merely hidden would fail. After reopening, only a
  // non-null handle is asked for, as handle values may be reused.
  EXPECT_FALSE(IsWindow(palette));
  SendDlgItemMessageA(main, kToolStripGuidedPalette, BM_CLICK, 0, 0);
  EXPECT_NE(Palette(), nullptr);
}

TEST_F(GuidedPaletteWindow, WithOnlyTheFirstAndLastStepsThePaletteShrinks) {
  HWND full = nullptr;
  int fullHeight = 0;
  {
    OpenMainDialog();
    full = Palette();
    ASSERT_NE(full, nullptr);
    fullHeight = WindowHeight(full);
    // Only the measured height outlives this dialog; the handle is stale from here on. Closing it
    // lets the next opening start from the preferences saved below.
    DestroyMainDialog();
  }
  TaskRoutePrefs prefs = DefaultTaskRoutePrefs();
  // Clears all steps first, so that exactly the entries 0 and 10 remain in use and two buttons are
  // expected.
  for (uint8_t& used : prefs.used) used = 0;
  prefs.used[0] = prefs.used[10] = 1;
  SaveTaskRoutePrefs(prefs);
  OpenMainDialog();
  HWND palette = Palette();
  ASSERT_NE(palette, nullptr);
  EXPECT_EQ(VisibleStepButtons(palette), 2);
  EXPECT_LT(WindowHeight(palette), fullHeight);
  // The last step sits right below the first.
  RECT first = {}, last = {};
  GetWindowRect(GetDlgItem(palette, 1290), &first);
  GetWindowRect(GetDlgItem(palette, 1297), &last);
  // With buttons 30 high the tops must lie less than 60 apart, which leaves no room for another
  // button of that height between them.
  EXPECT_LT(last.top - first.top, 2 * (first.bottom - first.top));
}

TEST_F(GuidedPaletteWindow, ClosedAtStartWhenThePreferencesSaySo) {
  // Saved before the main dialog is created, because the palette opens or stays closed at that
  // moment.
  TaskRoutePrefs prefs = DefaultTaskRoutePrefs();
  prefs.openAtStart = 0;
  SaveTaskRoutePrefs(prefs);
  OpenMainDialog();
  // The palette object exists even when its window stays closed, so the null below means a closed
  // window and not a missing palette.
  ASSERT_NE(gTaskRoutePalette, nullptr);
  EXPECT_EQ(Palette(), nullptr);
}

}  // namespace
