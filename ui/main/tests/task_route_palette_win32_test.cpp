// The guided palette on the real main window: it opens with the main dialog
// when its preferences ask for it, tool-strip button 1217 closes and reopens
// it, the tool windows list it, unused steps leave the palette shorter, and
// its setup dialog chooses the steps, and its output step opens the output
// size dialog beside it. With it the shell's tool windows: a modal dialog
// disables all of them, the main window carries the others, they share one
// caption look, and Return ends a held step.
#include <gtest/gtest.h>
#include <windows.h>

#include <functional>
#include <string>
#include <thread>

#include "foundation/dialogs/testing/event_wait.h"
#include "foundation/dialogs/testing/gdi_handles_win32.h"
#include "foundation/dialogs/testing/sent_input_win32.h"
#include "foundation/dialogs/testing/window_wait_win32.h"
#include "foundation/dialogs/testing/scoped_prompts.h"
#include "foundation/memory.h"
#include "foundation/scripted_system.h"
#include "frames/task_route_palette.h"
#include "frames/task_route_prefs.h"
#include "records/defaults_block.h"
#include "state/data_source_state.h"
#include "ui/frames/task_route_palette_win32.h"
#include "ui/main/dialog_shell.h"
#include "ui/main/tests/frame_list_fixture.h"
#include "ui/main/tests/guided_palette_opening.h"
#include "ui/main/tests/stores_fixture.h"
#include "ui/shell/pending_field_edit.h"
#include "ui/shell/tool_windows.h"
#include "ui/shell/win32/window_classes_win32.h"

namespace {

constexpr int kToolStripGuidedPalette = 1217;
constexpr UINT_PTR kPaletteFieldEditTimer = 5000;   // the floating palette's pending-edit check

int VisibleStepButtons(HWND palette) {
  int count = 0;
  for (const TaskRouteStep& step : kTaskRouteSteps) count += IsWindowVisible(GetDlgItem(palette, step.buttonId)) != 0;
  return count;
}

int WindowHeight(HWND window) {
  RECT r = {};
  GetWindowRect(window, &r);
  return r.bottom - r.top;
}

// A clock that stands still.
class StoppedClock : public PlatformServicesForwarder {
 public:
  explicit StoppedClock(uint32_t at) : at_(at) {}
  uint32_t TickCount() override { return at_; }

 private:
  uint32_t at_;
};

// A person's two clicks on a step: the first gives the button its focus, the second runs the step. The
// palette takes a click within its focus-click time of the focus as the focus's own: the clock stands
// still for the first click, however slowly a busy machine delivers it, and that time passes before
// the second.
void ClickStepTwice(HWND step) {
  StoppedClock clock(GetTickCount());
  InstallSystemServices(&clock);
  SendMessageA(step, BM_CLICK, 0, 0);
  InstallSystemServices(nullptr);
  Sleep(2 * kTaskRouteFocusClickMs);
  SendMessageA(step, BM_CLICK, 0, 0);
}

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
    EXPECT_TRUE(CreateMainDialog());
    RunPostedGuidedPaletteCommand();
    return static_cast<HWND>(gMainDialog);
  }
  HWND Palette() const { return gTaskRoutePalette ? static_cast<HWND>(gTaskRoutePalette->GetPaletteWindow()) : nullptr; }
  // The main window over one current frame of 2 x 3 inches at 100 % and 300 dpi with a
  // ruling of 150 lpi, shown in inches: what the output step's dialog edits.
  void OpenMainDialogOnATwoByThreeInchFrame() {
    OpenMainDialog();
    gScanFrame.outputScaleX = gScanFrame.outputScaleY = 100.0f;
    gScanFrame.outputResolution = 300;
    gScanFrame.screenRuling = 150;
    DeleteAllFrames();
    AppendFramesAt({DRect{1, 1, 2, 3}});
    SetDefault(gDefaults, kDefaultSizeUnit, uint8_t{0});
  }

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

  SendDlgItemMessageA(main, kToolStripGuidedPalette, BM_CLICK, 0, 0);
  EXPECT_EQ(Palette(), nullptr);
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
    DestroyMainDialog();
  }
  TaskRoutePrefs prefs = DefaultTaskRoutePrefs();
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
  EXPECT_LT(last.top - first.top, 2 * (first.bottom - first.top));
}

TEST_F(GuidedPaletteWindow, ClosedAtStartWhenThePreferencesSaySo) {
  TaskRoutePrefs prefs = DefaultTaskRoutePrefs();
  prefs.openAtStart = 0;
  SaveTaskRoutePrefs(prefs);
  OpenMainDialog();
  ASSERT_NE(gTaskRoutePalette, nullptr);
  EXPECT_EQ(Palette(), nullptr);
}

HWND WaitForSetupDialog() { return WaitForShownWindow("#32770", "Einstellungen"); }

// A person opens the setup dialog with Option, turns off steps 2, 4, 6 and 9,
// tries to turn off step 11 as well (only two would be left), and ends with
// OK or Abbruch.
TEST_F(GuidedPaletteWindow, TheSetupDialogChoosesTheStepsAndKeepsTwo) {
  for (int button : {IDCANCEL, IDOK}) {
    OpenMainDialog();
    HWND palette = Palette();
    ASSERT_NE(palette, nullptr);
    HWND main = static_cast<HWND>(gMainDialog);
    HWND floating = static_cast<HWND>(gPaletteWindow);
    bool step11Kept = false, hintsShown = false, openAtStartShown = false, toolWindowsDisabled = false;
    std::thread person([&] {
      HWND dialog = WaitForSetupDialog();
      if (!dialog) return;
      toolWindowsDisabled = !IsWindowEnabled(main) && !IsWindowEnabled(floating) && !IsWindowEnabled(palette);
      hintsShown = IsDlgButtonChecked(dialog, 1307) == BST_CHECKED;
      openAtStartShown = IsDlgButtonChecked(dialog, 1287) == BST_CHECKED;
      for (int box : {1299, 1301, 1304, 1319, 1302}) SendDlgItemMessageA(dialog, box, BM_CLICK, 0, 0);
      step11Kept = IsDlgButtonChecked(dialog, 1302) == BST_CHECKED;
      SendDlgItemMessageA(dialog, 1307, BM_CLICK, 0, 0);
      SendDlgItemMessageA(dialog, button, BM_CLICK, 0, 0);
    });
    SendDlgItemMessageA(palette, kTaskRouteOptionButton, BM_CLICK, 0, 0);
    person.join();
    EXPECT_TRUE(hintsShown && openAtStartShown);
    EXPECT_TRUE(step11Kept) << "two used steps stay";
    EXPECT_TRUE(toolWindowsDisabled) << "the main window and both palettes take no input while the dialog runs";
    EXPECT_TRUE(IsWindowEnabled(palette) && IsWindowEnabled(floating) && IsWindowEnabled(main))
        << "the tool windows are enabled again";
    const TaskRoutePrefs& prefs = gTaskRoutePalette->Prefs();
    if (button == IDOK) {
      EXPECT_EQ(CountUsedSteps(prefs), 2);
      EXPECT_EQ(prefs.showHints, 0);
      EXPECT_EQ(VisibleStepButtons(palette), 2);
    } else {
      EXPECT_EQ(CountUsedSteps(prefs), 6) << "Abbruch keeps the steps";
      EXPECT_EQ(prefs.showHints, 1);
      EXPECT_EQ(VisibleStepButtons(palette), 6);
    }
    DestroyMainDialog();
  }
}

// The main window carries the floating windows: disabled or enabled by
// anyone, it disables or enables them with it.
TEST_F(GuidedPaletteWindow, DisablingTheMainWindowDisablesTheFloatingWindowsWithIt) {
  HWND main = OpenMainDialog();
  HWND floating = static_cast<HWND>(gPaletteWindow);
  HWND guided = Palette();
  ASSERT_TRUE(floating && guided);
  EnableWindow(main, FALSE);
  EXPECT_FALSE(IsWindowEnabled(floating));
  EXPECT_FALSE(IsWindowEnabled(guided));
  EnableWindow(main, TRUE);
  EXPECT_TRUE(IsWindowEnabled(floating));
  EXPECT_TRUE(IsWindowEnabled(guided));
}

// The colour of a window's caption bar at its middle, below the caption's text.
COLORREF CaptionColour(HWND window) {
  RECT r = {};
  GetWindowRect(window, &r);
  HDC dc = GetWindowDC(window);
  const COLORREF colour = GetPixel(dc, (r.right - r.left) / 2,
                                   GetSystemMetrics(SM_CYFIXEDFRAME) + GetSystemMetrics(SM_CYCAPTION) - 3);
  ReleaseDC(window, dc);
  return colour;
}

void Activate(HWND window) {
  SetForegroundWindow(window);
  SetActiveWindow(window);
  MSG message;
  while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
}

// Moving from the main window to its palette keeps both captions active;
// another program's window takes the active look from all of them at once.
TEST_F(GuidedPaletteWindow, TheToolWindowsShareOneCaptionLook) {
  HWND main = OpenMainDialog();
  HWND floating = static_cast<HWND>(gPaletteWindow);
  ASSERT_NE(floating, nullptr);
  HWND other = CreateWindowExA(0, "STATIC", "another program", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 600, 400, 200,
                               120, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(other, nullptr);
  Activate(main);
  const COLORREF active = CaptionColour(main);
  Activate(other);
  const COLORREF inactive = CaptionColour(main);
  if (active == inactive || GetActiveWindow() != other) {
    DestroyWindow(other);
    GTEST_SKIP() << "the display shows no caption state of its own";
  }
  EXPECT_EQ(CaptionColour(floating), inactive);
  Activate(main);
  Activate(floating);
  ASSERT_EQ(GetActiveWindow(), floating);
  EXPECT_EQ(CaptionColour(main), active) << "the main window's caption looks inactive beside its palette";
  EXPECT_EQ(CaptionColour(floating), active);
  Activate(other);
  EXPECT_EQ(CaptionColour(main), inactive);
  EXPECT_EQ(CaptionColour(floating), inactive);
  DestroyWindow(other);
}

HWND WaitForOutputSizeDialog() { return WaitForShownWindow("#32770", "Ausgabe"); }

// A person clicks the output step twice (the first click only focuses it),
// types a new output width into the dialog beside the palette, and ends with
// Abbruch (the frame stays as it was) or OK (the frame keeps the new width).
TEST_F(GuidedPaletteWindow, TheOutputStepOpensTheOutputSizeDialogBesideThePalette) {
  for (int button : {IDCANCEL, IDOK}) {
    OpenMainDialogOnATwoByThreeInchFrame();
    HWND palette = Palette();
    ASSERT_NE(palette, nullptr);
    HWND stepNine = GetDlgItem(palette, 1318);
    RECT stepRect = {}, paletteRect = {}, dialogRect = {};
    GetWindowRect(stepNine, &stepRect);
    GetWindowRect(palette, &paletteRect);
    std::string widthShown, rulingShown;
    std::thread person([&] {
      HWND dialog = WaitForOutputSizeDialog();
      if (!dialog) return;
      GetWindowRect(dialog, &dialogRect);
      char text[64] = {};
      GetDlgItemTextA(dialog, 1257, text, sizeof text);
      widthShown = text;
      GetDlgItemTextA(dialog, 1256, text, sizeof text);
      rulingShown = text;
      SetDlgItemTextA(dialog, 1257, "4");
      SendDlgItemMessageA(dialog, button, BM_CLICK, 0, 0);
    });
    SetActiveWindow(palette);
    ClickStepTwice(stepNine);
    person.join();
    EXPECT_EQ(widthShown, "2.0");
    EXPECT_EQ(rulingShown, "150");
    EXPECT_EQ(dialogRect.top, stepRect.top) << "level with the output step";
    EXPECT_TRUE(dialogRect.left == paletteRect.right || dialogRect.right == paletteRect.left) << "beside the palette";
    EXPECT_EQ(gCurrentFrame->outputScaleX, button == IDOK ? 200.0f : 100.0f);
    EXPECT_EQ(gTaskRoutePalette->State(), kTaskRouteIdle);
    DestroyMainDialog();
  }
  DeleteAllFrames();
}

// The two unit buttons step through their units: the size unit (stored in
// the defaults) from inches through centimetres, picas and points to pixels
// and back, the ruling between lpi and lpcm; the fields show the frame in
// each, and a ruling typed in lpcm reaches the frame in lpi.
TEST_F(GuidedPaletteWindow, TheOutputSizeDialogsUnitButtonsStepAndTheFieldsFollow) {
  OpenMainDialogOnATwoByThreeInchFrame();
  gDataSourceState.rulingUnit = 0;
  HWND palette = Palette();
  ASSERT_NE(palette, nullptr);
  std::vector<std::pair<int, std::string>> widths;
  std::vector<std::string> rulings;
  std::thread person([&] {
    HWND dialog = WaitForOutputSizeDialog();
    if (!dialog) return;
    const auto text = [dialog](int id) {
      char shown[64] = {};
      GetDlgItemTextA(dialog, id, shown, sizeof shown);
      return std::string(shown);
    };
    for (int click = 0; click <= 5; ++click) {
      if (click > 0) SendDlgItemMessageA(dialog, 1260, BM_CLICK, 0, 0);
      widths.emplace_back(GetDefault(gDefaults, kDefaultSizeUnit), text(1257));
    }
    for (int click = 0; click <= 1; ++click) {
      SendDlgItemMessageA(dialog, 1259, BM_CLICK, 0, 0);
      rulings.push_back(text(1256));
    }
    SendDlgItemMessageA(dialog, 1259, BM_CLICK, 0, 0);  // lpcm again
    SetDlgItemTextA(dialog, 1256, "60");
    SendDlgItemMessageA(dialog, IDOK, BM_CLICK, 0, 0);
  });
  SetActiveWindow(palette);
  ClickStepTwice(GetDlgItem(palette, 1318));
  person.join();
  const std::vector<std::pair<int, std::string>> expected = {
      {0, "2.0"}, {1, "5.1"}, {2, "12.0"}, {3, "144.0"}, {4, "600"}, {0, "2.0"}};
  EXPECT_EQ(widths, expected);
  EXPECT_EQ(rulings, (std::vector<std::string>{"59", "150"}));
  EXPECT_NEAR(gCurrentFrame->screenRuling, 152.4, 0.5);
  gDataSourceState.rulingUnit = 0;
  gDataSourceState.resolutionUnit = 0;
  DestroyMainDialog();
  DeleteAllFrames();
}

// The frame step tells the person to draw the frame, through the module's
// prompts like every other message, and holds the sequence until then.
TEST_F(GuidedPaletteWindow, TheFrameStepAsksThroughThePromptsAndHoldsTheSequence) {
  OpenMainDialog();
  HWND palette = Palette();
  ASSERT_NE(palette, nullptr);
  HWND frameStep = GetDlgItem(palette, 1311);
  ScopedPrompts prompts;
  prompts.Reply(IDOK);
  SetActiveWindow(palette);
  ClickStepTwice(frameStep);
  ASSERT_EQ(prompts.Asked().size(), 1u);
  EXPECT_EQ(prompts.Asked(0).kind, PromptKind::kMessageBox);
  EXPECT_EQ(prompts.Asked(0).titleId, 550u);
  EXPECT_EQ(prompts.Asked(0).textId, 1805u);
  EXPECT_FALSE(prompts.Asked(0).text.empty());
  EXPECT_EQ(gGuidedSequenceHeld, 1);

  // Return typed on the keyboard in the main window ends the hold.
  HWND main = static_cast<HWND>(gMainDialog);
  SetForegroundWindow(main);
  if (GetForegroundWindow() != main) {
    DestroyMainDialog();
    gGuidedSequenceHeld = 0;
    GTEST_SKIP() << "the main window did not come to the foreground";
  }
  SendKeyInput(VK_RETURN, 0);
  SendKeyInput(VK_RETURN, KEYEVENTF_KEYUP);
  const bool released = WaitUntil(
      [] {
        MSG message;
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
        return gGuidedSequenceHeld == 0;
      },
      5000);
  EXPECT_TRUE(released) << "Return in the main window did not end the frame step";
  DestroyMainDialog();
  gGuidedSequenceHeld = 0;
}

// A width that is no number stays pending as typed; the dialog's delayed check
// then shows what the frame holds, with the field selected for another try.
// The floating palette's own field-edit timer keeps ticking meanwhile (5000,
// sent here on every look, so that it comes first): it must leave the
// dialog's pending edit to the dialog.
TEST_F(GuidedPaletteWindow, AnOutputWidthThatIsNoNumberIsPutRightAfterThePause) {
  OpenMainDialogOnATwoByThreeInchFrame();
  HWND palette = Palette();
  ASSERT_NE(palette, nullptr);
  HWND stepNine = GetDlgItem(palette, 1318);
  HWND floating = static_cast<HWND>(gPaletteWindow);
  ASSERT_NE(floating, nullptr);
  uint16_t pendingWhileTyped = kNoPendingEdit;
  std::string shownAfterCheck;
  bool selected = false;
  std::thread person([&] {
    HWND dialog = WaitForOutputSizeDialog();
    if (!dialog) return;
    SetDlgItemTextA(dialog, 1257, "x");
    pendingWhileTyped = gPendingEditId;
    char text[64] = "x";
    // The check comes on the dialog's 250 ms timer once the 2000 ms pause has passed.
    WaitUntil([&] {
      SendMessageA(floating, WM_TIMER, kPaletteFieldEditTimer, 0);
      GetDlgItemTextA(dialog, 1257, text, sizeof text);
      return std::string(text) != "x";
    }, 10000);
    shownAfterCheck = text;
    DWORD from = 0, to = 0;
    SendDlgItemMessageA(dialog, 1257, EM_GETSEL, reinterpret_cast<WPARAM>(&from), reinterpret_cast<LPARAM>(&to));
    selected = from == 0 && to == shownAfterCheck.size();
    SendDlgItemMessageA(dialog, IDOK, BM_CLICK, 0, 0);
  });
  SetActiveWindow(palette);
  ClickStepTwice(stepNine);
  person.join();
  EXPECT_EQ(pendingWhileTyped, 1257);
  EXPECT_EQ(shownAfterCheck, "2.0");
  EXPECT_TRUE(selected);
  EXPECT_EQ(gPendingEditId, kNoPendingEdit);
  EXPECT_EQ(gCurrentFrame->outputScaleX, 100.0f);
  DeleteAllFrames();
}

// The palette paints its step area and marker from its own pictures, and loads
// them again each time it opens or is made: none of that keeps a GDI handle.
TEST_F(GuidedPaletteWindow, PaintingAndReopeningAgainKeepNoGdiHandle) {
  HWND main = OpenMainDialog();
  ASSERT_NE(Palette(), nullptr);
  const struct {
    const char* name;
    std::function<void()> work;
  } rows[] = {
      {"the palette repainted", [&] { RepaintNow(Palette()); }},
      {"the palette closed and opened from the tool strip",
       [&] {
         SendDlgItemMessageA(main, kToolStripGuidedPalette, BM_CLICK, 0, 0);
         SendDlgItemMessageA(main, kToolStripGuidedPalette, BM_CLICK, 0, 0);
         RepaintNow(Palette());
       }},
      // As the main window closes and opens it: the palette's pictures freed and loaded again.
      {"the palette deleted and made again",
       [&] {
         DeleteTaskRoutePalette();
         CreateTaskRoutePalette();
         // Its preferences may keep it closed at start; the tool strip opens it.
         if (!Palette()) SendDlgItemMessageA(main, kToolStripGuidedPalette, BM_CLICK, 0, 0);
         RepaintNow(Palette());
       }},
  };
  for (const auto& row : rows) {
    const long kept = GdiHandlesKeptBy(row.work);
    if (kept < 0) GTEST_SKIP() << "GDI handles do not run out here";
    EXPECT_EQ(kept, 0) << row.name;
  }
  EXPECT_NE(Palette(), nullptr);
}

}  // namespace
