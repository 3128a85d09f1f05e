// The options dialog: opened by a real click on the floating palette's Option
// button over the real main window, on the tab it last closed on; its value
// fields typed with a scripted clock, its buttons pressed, its colour-management
// check and its prescan question answered through the prompt seam. Also the
// calibration a second program's "CSx" block sends the palette.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "foundation/dialogs/testing/input_steps_win32.h"
#include "foundation/dialogs/testing/reopened_place_win32.h"
#include "foundation/dialogs/testing/window_wait_win32.h"
#include "foundation/dialogs/testing/scoped_prompts.h"
#include "foundation/scripted_system.h"
#include "frames/frame_record_init.h"
#include "frames/options_settings.h"
#include "frames/settings_records.h"
#include "ui/frames/options_dialog_win32.h"
#include "records/defaults_block.h"
#include "session/device_state.h"
#include "session/preview_store.h"
#include "state/data_source_state.h"
#include "records/session_block.h"
#include "state/module_state.h"
#include "foundation/global_dib.h"
#include "tone/auto_adjust.h"
#include "tone/tone_window_hooks.h"
#include "tone/tone_engine_state.h"
#include "color/cmyk_tables.h"
#include "color/color_calibration.h"
#include "color/tests/calibration_profile_fixture.h"
#include "color/color_management.h"
#include "color/profile_files.h"
#include "foundation/file_io.h"
#include "foundation/settings_folders.h"
#include "ui/main/defaults_record.h"
#include "ui/main/dialog_shell.h"
#include "ui/main/floating_palette.h"
#include "ui/main/tests/frame_list_fixture.h"
#include "ui/main/tests/guided_palette_opening.h"
#include "ui/main/tests/stores_fixture.h"
#include "ui/main/win32/tool_bitmaps_win32.h"

namespace {

constexpr int kOptionButton = 1019, kTabs = 1265, kReset = 3, kApply = 4;
constexpr int kGradationGamma = 1127, kZirGamma = 1128, kQuality = 1122;
constexpr int kDefaultSettings = 1157;
constexpr int kColorModel = 1120, kHighlightTarget = 1143, kMonochromePrescan = 1136;
constexpr int kInputMode = 1139, kMonitorMode = 1141, kOutputMode = 1140, kShadowTarget = 1144, kCalibration = 1156;
constexpr int kCmyk = 1151;
constexpr char kTitle[] = "Voreinstellungen";

class ScriptedClock : public PlatformServicesForwarder {
 public:
  std::atomic<uint32_t> ticks{50000};
  uint32_t TickCount() override { return ticks; }
};

POINT Centre(HWND window) {
  RECT r;
  GetWindowRect(window, &r);
  return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

void Click(HWND window) { GestureInto(window).Click(Centre(window)); }

// The shown dialog of the title, waited for up to a deadline stretched by ZIR_WAIT_FACTOR; null when it did not come.
HWND WaitForWindow(const char* title) {
  HWND window = nullptr;
  const bool shown = WaitUntil(
      [&] {
        window = FindWindowA("#32770", title);
        return window && IsWindowVisible(window);
      },
      10000);
  return shown ? window : nullptr;
}

HWND WaitForDialog() { return WaitForWindow(kTitle); }

// The shown page: the visible child dialog of the options dialog.
HWND ShownPage(HWND dialog) {
  for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    char type[16] = {};
    GetClassNameA(child, type, sizeof type);
    if (std::strcmp(type, "#32770") == 0 && IsWindowVisible(child)) return child;
  }
  return nullptr;
}

int ShownTab(HWND dialog) { return static_cast<int>(SendDlgItemMessageA(dialog, kTabs, TCM_GETCURSEL, 0, 0)); }

// A click on a tab as the tab control reports it.
void ChooseTab(HWND dialog, int tab) {
  HWND tabs = GetDlgItem(dialog, kTabs);
  NMHDR header = {tabs, static_cast<UINT_PTR>(kTabs), static_cast<UINT>(TCN_SELCHANGING)};
  SendMessageA(dialog, WM_NOTIFY, kTabs, reinterpret_cast<LPARAM>(&header));
  SendMessageA(tabs, TCM_SETCURSEL, tab, 0);
  header.code = static_cast<UINT>(TCN_SELCHANGE);
  SendMessageA(dialog, WM_NOTIFY, kTabs, reinterpret_cast<LPARAM>(&header));
}

std::string Text(HWND page, int id) {
  char text[256] = {};
  GetDlgItemTextA(page, id, text, sizeof text);
  return text;
}

void Type(HWND page, int id, const char* text) {
  HWND edit = GetDlgItem(page, id);
  SendMessageA(edit, EM_SETSEL, 0, -1);
  for (const char* c = text; *c; ++c) SendMessageA(edit, WM_CHAR, static_cast<WPARAM>(*c), 0);
}

// The edit's selected characters, first and past the last.
std::pair<int, int> Selection(HWND dialog, int id) {
  DWORD first = 0, end = 0;
  SendDlgItemMessageA(dialog, id, EM_GETSEL, reinterpret_cast<WPARAM>(&first), reinterpret_cast<LPARAM>(&end));
  return {static_cast<int>(first), static_cast<int>(end)};
}

// Chooses the combo's item by its place in the list, as a person's pick notifies the page.
void PickItem(HWND page, int id, int index) {
  HWND combo = GetDlgItem(page, id);
  SendMessageA(combo, CB_SETCURSEL, index, 0);
  SendMessageA(page, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), reinterpret_cast<LPARAM>(combo));
}

// Chooses the combo's item by its text.
bool Choose(HWND page, int id, const char* item) {
  const LRESULT index =
      SendDlgItemMessageA(page, id, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(item));
  if (index == CB_ERR) return false;
  PickItem(page, id, static_cast<int>(index));
  return true;
}

std::string Chosen(HWND page, int id) {
  HWND combo = GetDlgItem(page, id);
  char text[256] = {};
  const LRESULT index = SendMessageA(combo, CB_GETCURSEL, 0, 0);
  if (index != CB_ERR) SendMessageA(combo, CB_GETLBTEXT, index, reinterpret_cast<LPARAM>(text));
  return text;
}

void Press(HWND dialog, int id) { SendMessageA(GetDlgItem(dialog, id), BM_CLICK, 0, 0); }

bool WaitFor(const std::function<bool()>& condition) { return WaitUntil(condition, 3000); }

bool Enabled(HWND dialog, int id) { return IsWindowEnabled(GetDlgItem(dialog, id)) != FALSE; }

void StoreTab(uint16_t tab) {
  ASSERT_TRUE(RecordStoreAdd(gAppStore, kOptionTabRecordType, kOptionTabRecordId, &tab, sizeof tab, "x"));
}

// The palette's zoom button shown released, as the opener does it.
int gZoomButtonReleases = 0;
void CountZoomButtonRelease() { ++gZoomButtonReleases; }

// This thread runs the windows (the dialog's modal loop among them) until the person is done.
void RunWindowsWhile(std::thread& person, const std::atomic<bool>& done) {
  MSG message;
  while (!done) {
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&message);
      DispatchMessageA(&message);
    }
    Sleep(10);
  }
  person.join();
}

class OptionsDialogTest : public StoresTest {
 protected:
  void SetUp() override {
    StoresTest::SetUp();
    module_ = GetModuleInstance();
    SetModuleInstance(GetModuleHandleA(nullptr));
    INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_TAB_CLASSES | ICC_UPDOWN_CLASS};
    InitCommonControlsEx(&controls);
    SetDeviceCapabilityDefaults(&gDeviceLayer.description);
    SetDefault(gDefaults, kDefaultGammaReflective, 1.8);
    SetDefault(gDefaults, kDefaultZirGamma, 1.0);
    SetDefault(gDefaults, kDefaultQualityFactor, 1.5);
    SetDefault(gDefaults, kDefaultInputCmsMode, int16_t{1});
    SetDefault(gDefaults, kDefaultOutputCmsMode, int16_t{1});
    SetDefault(gDefaults, kDefaultShadowTargetInverse, int16_t{2});
    gScanFrame.screenRuling = 150;
    gIcmEnabled = 1;
    InstallSystemServices(&clock_);
  }
  void TearDown() override {
    InstallSystemServices(nullptr);
    gIcmEnabled = 0;
    SetModuleInstance(module_);
    StoresTest::TearDown();
  }
  // The dialog opened straight from its entry point (no palette), worked by the person.
  template <typename Person>
  void RunDialog(Person person, bool hostTakesCmyk = false) {
    std::atomic<bool> done{false};
    std::thread hand([&] {
      if (HWND dialog = WaitForDialog()) {
        person(dialog);
      } else {
        ADD_FAILURE() << "the dialog \"" << kTitle << "\" did not appear";
      }
      done = true;
    });
    RunOptionsDialog(nullptr, {hostTakesCmyk, nullptr, CountZoomButtonRelease});
    done = true;
    hand.join();
  }

  ScriptedClock clock_;
  ModuleHandle module_ = nullptr;
};

TEST_F(OptionsDialogTest, GammaGradationIsStoredClampedAndShownSoAfterTwoSeconds) {
  StoreTab(kOptionTabGeneral);
  double typedGamma = 0, appliedGamma = 0;
  std::string shownAtOnce, shownLater;
  bool applyAtOpening = true, resetAtOpening = true;
  bool applyEnabled = false, applyAfterApply = true, resetAfterApply = false;
  RunDialog([&](HWND dialog) {
    // Nothing to apply or reset yet, from the moment the dialog shows.
    applyAtOpening = Enabled(dialog, kApply);
    resetAtOpening = Enabled(dialog, kReset);
    HWND page = ShownPage(dialog);
    Type(page, kGradationGamma, "5");
    typedGamma = GetDefault(gDefaults, kDefaultGammaReflective);
    shownAtOnce = Text(page, kGradationGamma);
    applyEnabled = WaitFor([&] { return Enabled(dialog, kApply); });
    clock_.ticks += 2000;
    WaitFor([&] { return Text(page, kGradationGamma) == "3.00"; });
    shownLater = Text(page, kGradationGamma);
    Press(dialog, kApply);
    appliedGamma = GetDefault(gDefaults, kDefaultGammaReflective);
    applyAfterApply = Enabled(dialog, kApply);
    resetAfterApply = Enabled(dialog, kReset);
    Press(dialog, IDCANCEL);
  });
  EXPECT_FALSE(applyAtOpening);
  EXPECT_FALSE(resetAtOpening);
  EXPECT_EQ(typedGamma, 3.0);
  EXPECT_EQ(shownAtOnce, "5");
  EXPECT_EQ(shownLater, "3.00");
  EXPECT_TRUE(applyEnabled);
  EXPECT_EQ(appliedGamma, 3.0);
  EXPECT_FALSE(applyAfterApply);
  EXPECT_TRUE(resetAfterApply);
  // Abbruch restores the state area as at opening, the default frame's tone gammas with it.
  EXPECT_EQ(GetDefault(gDefaults, kDefaultGammaReflective), 1.8);
  EXPECT_EQ(LoadActiveOptionTab(), kOptionTabGeneral);
}

// A correction still pending when the person turns to another tab brings its
// own tab back, the corrected number selected and focused, ready to be typed over.
TEST_F(OptionsDialogTest, APendingCorrectionBringsItsTabBack) {
  StoreTab(kOptionTabGeneral);
  int tabBefore = -1, tabAfter = -1;
  std::string shownLater;
  std::pair<int, int> selectedLater;
  bool focused = false;
  RunDialog([&](HWND dialog) {
    HWND general = ShownPage(dialog);
    Type(general, kGradationGamma, "5");
    ChooseTab(dialog, kOptionTabAuto);
    tabBefore = ShownTab(dialog);
    clock_.ticks += 2000;
    WaitFor([&] { return Text(general, kGradationGamma) == "3.00"; });
    WaitFor([&] { return ShownPage(dialog) == general; });
    tabAfter = ShownTab(dialog);
    shownLater = Text(general, kGradationGamma);
    selectedLater = Selection(general, kGradationGamma);
    GUITHREADINFO gui = {};
    gui.cbSize = sizeof gui;
    focused = GetGUIThreadInfo(GetWindowThreadProcessId(dialog, nullptr), &gui) &&
              gui.hwndFocus == GetDlgItem(general, kGradationGamma);
    Press(dialog, IDCANCEL);
  });
  EXPECT_EQ(tabBefore, kOptionTabAuto);
  EXPECT_EQ(tabAfter, kOptionTabGeneral);
  EXPECT_EQ(shownLater, "3.00");
  EXPECT_EQ(selectedLater, std::make_pair(0, 4));
  EXPECT_TRUE(focused);
}

// OK keeps an applied gamma; a later change applied and then abandoned by
// Abbruch is undone. The block the session writes at its end is read by
// check_defaults_store.py.
TEST_F(OptionsDialogTest, AbbruchUndoesAnAppliedChangeAndTheStoredBlockKeepsTheConfirmedOne) {
  StoreTab(kOptionTabGeneral);
  {
    // The changed gamma asks for a new prescan; the person declines.
    ScopedPrompts prompts;
    prompts.Reply(kAnswerNo);
    RunDialog([&](HWND dialog) {
      Type(ShownPage(dialog), kGradationGamma, "5");
      Press(dialog, kApply);
      Press(dialog, IDOK);
    });
  }
  EXPECT_EQ(GetDefault(gDefaults, kDefaultGammaReflective), 3.0);
  RunDialog([&](HWND dialog) {
    Type(ShownPage(dialog), kGradationGamma, "0.1");
    Press(dialog, kApply);
    Press(dialog, IDCANCEL);
  });
  EXPECT_EQ(GetDefault(gDefaults, kDefaultGammaReflective), 3.0);
  // As the session does when the host disables it.
  SaveColourBalanceAndDefaults();
}

// Ctrl+Z takes an applied change back to the settings of this opening, not
// to those of an earlier one.
TEST_F(OptionsDialogTest, CtrlZTakesAnAppliedChangeBackToThisOpening) {
  StoreTab(kOptionTabGeneral);
  gMainAccelerators[0] = LoadAcceleratorsA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(219));
  ASSERT_NE(gMainAccelerators[0], nullptr);
  RunDialog([&](HWND dialog) { Press(dialog, IDOK); });  // an earlier opening, at gamma 1.8
  SetDefault(gDefaults, kDefaultGammaReflective, 2.2);
  bool keysTaken = false;
  double undone = 0;
  std::string shown;
  RunDialog([&](HWND dialog) {
    HWND page = ShownPage(dialog);
    Type(page, kGradationGamma, "3");
    Press(dialog, kApply);
    SetForegroundWindow(dialog);
    keysTaken = InputSteps(dialog).Chord(VK_CONTROL, 'Z');
    WaitFor([] { return GetDefault(gDefaults, kDefaultGammaReflective) != 3.0; });
    undone = GetDefault(gDefaults, kDefaultGammaReflective);
    shown = Text(page, kGradationGamma);
    Press(dialog, IDCANCEL);
  });
  DestroyAcceleratorTable(static_cast<HACCEL>(gMainAccelerators[0]));
  gMainAccelerators[0] = nullptr;
  if (!keysTaken) GTEST_SKIP() << "the display did not deliver the injected keys to the dialog";
  EXPECT_EQ(undone, 2.2);
  EXPECT_EQ(shown, "2.20");
}

// The tools' working copies and the preview pass follow what the dialog
// edits, and follow Abbruch back.
TEST_F(OptionsDialogTest, WorkingCopiesAndThePrescanPassFollowTheEditsAndAbbruch) {
  SetDefault(gDefaults, kDefaultColorModelRgb, uint8_t{1});
  SetDefault(gDefaults, kDefaultHighlightTargetPercent, int16_t{2});
  gRgbDisplay = 1;
  LoadAutoAdjustLimits(gDefaults);
  gDataSourceState.frameStateArea.scratchFrame.colorMode = 2;
  StoreTab(kOptionTabGeneral);
  uint8_t rgbDisplay = 1;
  int16_t highPercent = 0, lowPercent = 0;
  uint32_t prescanMode = 2;
  RunDialog([&](HWND dialog) {
    Choose(ShownPage(dialog), kColorModel, "CMY");
    rgbDisplay = gRgbDisplay;
    ChooseTab(dialog, kOptionTabAuto);
    Type(ShownPage(dialog), kHighlightTarget, "7");
    Type(ShownPage(dialog), kShadowTarget, "90");
    highPercent = gAutoAdjustSettings.highPercent;
    lowPercent = gAutoAdjustSettings.lowPercent;
    ChooseTab(dialog, kOptionTabSpecial);
    Press(ShownPage(dialog), kMonochromePrescan);
    prescanMode = gDataSourceState.frameStateArea.scratchFrame.colorMode;
    Press(dialog, IDCANCEL);
  });
  EXPECT_EQ(rgbDisplay, 0);
  EXPECT_EQ(highPercent, 7);
  EXPECT_EQ(lowPercent, 10);
  EXPECT_EQ(prescanMode, 0u);
  EXPECT_EQ(gRgbDisplay, 1);
  EXPECT_EQ(gAutoAdjustSettings.highPercent, 2);
  EXPECT_EQ(gAutoAdjustSettings.lowPercent, 2);
  EXPECT_EQ(gDataSourceState.frameStateArea.scratchFrame.colorMode, 2u);
}

// "Echtzeitkorrektur" is stored as its opposite: a ticked box keeps the
// correction on, which the defaults hold as a cleared "off" byte.
TEST_F(OptionsDialogTest, RealTimeCorrectionIsStoredAsItsOpposite) {
  constexpr int kRealTimeBox = 1161;
  SetDefault(gDefaults, kDefaultRealTimeCorrectionOff, uint8_t{0});
  StoreTab(kOptionTabGeneral);
  UINT shownFirst = BST_INDETERMINATE, shownSecond = BST_INDETERMINATE;
  RunDialog([&](HWND dialog) {
    shownFirst = IsDlgButtonChecked(ShownPage(dialog), kRealTimeBox);
    Press(ShownPage(dialog), kRealTimeBox);
    Press(dialog, IDOK);
  });
  EXPECT_EQ(shownFirst, static_cast<UINT>(BST_CHECKED));
  EXPECT_EQ(GetDefault(gDefaults, kDefaultRealTimeCorrectionOff), 1);
  RunDialog([&](HWND dialog) {
    shownSecond = IsDlgButtonChecked(ShownPage(dialog), kRealTimeBox);
    Press(dialog, IDCANCEL);
  });
  EXPECT_EQ(shownSecond, static_cast<UINT>(BST_UNCHECKED));
}

// The tab control is sized around the largest page, so every page, centred
// in it, lies whole inside the area below the tab row.
TEST_F(OptionsDialogTest, EveryPageLiesInsideTheTabControlsPageArea) {
  struct Shown {
    RECT page, area;
  };
  std::vector<Shown> shown;
  RunDialog([&](HWND dialog) {
    HWND tabs = GetDlgItem(dialog, kTabs);
    const int count = static_cast<int>(SendMessageA(tabs, TCM_GETITEMCOUNT, 0, 0));
    for (int tab = 0; tab < count; ++tab) {
      ChooseTab(dialog, tab);
      Shown s = {};
      GetWindowRect(ShownPage(dialog), &s.page);
      GetWindowRect(tabs, &s.area);
      SendMessageA(tabs, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&s.area));
      shown.push_back(s);
    }
    Press(dialog, IDCANCEL);
  });
  ASSERT_EQ(shown.size(), 4u);
  for (size_t tab = 0; tab < shown.size(); ++tab) {
    const RECT& page = shown[tab].page;
    const RECT& area = shown[tab].area;
    EXPECT_TRUE(page.left >= area.left && page.right <= area.right && page.top >= area.top &&
                page.bottom <= area.bottom)
        << "tab " << tab << ": page " << page.left << "," << page.top << "-" << page.right << "," << page.bottom
        << " area " << area.left << "," << area.top << "-" << area.right << "," << area.bottom;
  }
}

// A device option's box is offered only by a device that has the option.
TEST_F(OptionsDialogTest, DeviceOptionBoxesShowOnlyForADeviceWithTheOption) {
  const struct {
    const char* what;
    bool DeviceCapabilityRecord::*option;
    uint16_t tab;
    int box;
  } cases[] = {
      {"ZIR output", &DeviceCapabilityRecord::zirOutput, kOptionTabGeneral, 1580},
      {"super fine scan", &DeviceCapabilityRecord::superFineScan, kOptionTabSpecial, 1132},
      {"FireWire", &DeviceCapabilityRecord::fireWire, kOptionTabSpecial, 1130},
  };
  for (const auto& c : cases) {
    for (bool offered : {false, true}) {
      SetDeviceCapabilityDefaults(&gDeviceLayer.description);
      gDeviceLayer.description.*c.option = offered;
      StoreTab(c.tab);
      bool shown = !offered;
      RunDialog([&](HWND dialog) {
        shown = IsWindowVisible(GetDlgItem(ShownPage(dialog), c.box)) != FALSE;
        Press(dialog, IDCANCEL);
      });
      EXPECT_EQ(shown, offered) << c.what;
    }
  }
}

// A device that offers every option of the general and special pages: a
// prescan factor up to 4, two dither patterns, two apertures, "Weiss".
void OfferEveryOption() {
  DeviceCapabilityRecord& device = gDeviceLayer.description;
  device.maxPrescanFactor = 4;
  device.ditherCount = 2;
  std::strcpy(device.ditherNames[0], "Raster A");
  std::strcpy(device.ditherNames[1], "Raster B");
  device.apertureCount = 2;
  device.apertures[0] = 5;
  device.apertures[1] = 9;
  device.whiteDropout = device.speedOptions = device.superFineScan = device.fireWire = true;
  device.singleFocus = device.documentFeeder = device.feederFrameSize = device.zirOutput = true;
}

int PickedItem(HWND page, int id) { return static_cast<int>(SendDlgItemMessageA(page, id, CB_GETCURSEL, 0, 0)); }

// Each pick on the general and special pages reaches its default, and OK keeps
// it: the next opening shows the same item.
TEST_F(OptionsDialogTest, EveryComboChoiceIsStoredAndShownAtTheNextOpening) {
  OfferEveryOption();
  const struct {
    const char* what;
    uint16_t tab;
    int combo;
    int item;  // from 0, in the list's order
    int64_t (*stored)();
    int64_t expected;
  } cases[] = {
      {"unit: inch", kOptionTabGeneral, 1141, 2, [] { return int64_t{GetDefault(gDefaults, kDefaultSizeUnit)}; }, 2},
      {"densitometer radius", kOptionTabGeneral, 1133, 2,
       [] { return int64_t{GetDefault(gDefaults, kDefaultDensitometerRadius)}; }, 2},
      {"interpolation", kOptionTabGeneral, 1159, 1, [] { return int64_t{GetDefault(gDefaults, kDefaultInterpolation)}; },
       1},
      {"prescan factor 3x", kOptionTabGeneral, 1160, 2,
       [] { return int64_t{GetDefault(gDefaults, kDefaultPrescanFactor)}; }, 3},
      {"dither: second pattern", kOptionTabSpecial, 1123, 2,
       [] { return int64_t{GetDefault(gDefaults, kDefaultLineArtDither)}; }, 2},
      {"dither of the default frame", kOptionTabSpecial, 1123, 1,
       [] { return int64_t{gDataSourceState.frameStateArea.defaultFrame.lineArtDither}; }, 1},
      {"dropout colour", kOptionTabSpecial, 1124, 2, [] { return int64_t{GetDefault(gDefaults, kDefaultDropoutColor)}; },
       2},
      {"aperture: the second", kOptionTabSpecial, 1138, 2, [] { return int64_t{GetDefault(gDefaults, kDefaultAperture)}; },
       3},
  };
  for (const auto& c : cases) {
    StoreTab(c.tab);
    int64_t chosen = -1;
    int shownAgain = -1;
    RunDialog([&](HWND dialog) {
      PickItem(ShownPage(dialog), c.combo, c.item);
      chosen = c.stored();
      Press(dialog, IDOK);
    });
    RunDialog([&](HWND dialog) {
      shownAgain = PickedItem(ShownPage(dialog), c.combo);
      Press(dialog, IDCANCEL);
    });
    EXPECT_EQ(chosen, c.expected) << c.what;
    EXPECT_EQ(c.stored(), c.expected) << c.what;
    EXPECT_EQ(shownAgain, c.item) << c.what;
  }
}

// "Weiss" is greyed for a device without it and with a monochrome prescan:
// picking it keeps the colour chosen before.
TEST_F(OptionsDialogTest, AGreyedDropoutColourCannotBeChosen) {
  OfferEveryOption();
  for (bool monochromePrescan : {false, true}) {
    gDeviceLayer.description.whiteDropout = monochromePrescan;
    SetDefault(gDefaults, kDefaultMonochromePrescan, uint8_t{monochromePrescan});
    SetDefault(gDefaults, kDefaultDropoutColor, uint8_t{3});
    StoreTab(kOptionTabSpecial);
    int shown = -1;
    RunDialog([&](HWND dialog) {
      PickItem(ShownPage(dialog), 1124, 0);
      shown = PickedItem(ShownPage(dialog), 1124);
      Press(dialog, IDOK);
    });
    EXPECT_EQ(GetDefault(gDefaults, kDefaultDropoutColor), 3) << monochromePrescan;
    EXPECT_EQ(shown, 3) << monochromePrescan;
  }
}

// Each box of one default byte: ticked, kept by OK, ticked at the next opening.
TEST_F(OptionsDialogTest, EveryOptionBoxIsStoredAndShownAtTheNextOpening) {
  OfferEveryOption();
  const struct {
    const char* what;
    uint16_t tab;
    int box;
    DefaultsField<uint8_t> field;
    bool asksForPrescan = false;  // at OK, for what the preview shows; declined here
  } cases[] = {
      {"ZIR output", kOptionTabGeneral, 1580, kDefaultZirOutputReduction},
      {"highlight levels", kOptionTabAuto, 1277, kDefaultAutoHighlightLevels},
      {"shadow levels", kOptionTabAuto, 1278, kDefaultAutoShadowLevels},
      {"mid target", kOptionTabAuto, 1279, kDefaultMidPipetteTargetOn},
      {"automatic with the feeder", kOptionTabAuto, 1137, kDefaultAutoWithFeeder},
      {"embed the profile", kOptionTabCms, 1433, kDefaultEmbedIccProfile},
      {"monochrome prescan", kOptionTabSpecial, 1136, kDefaultMonochromePrescan, true},
      {"fast prescan", kOptionTabSpecial, 1126, kDefaultFastPrescan, true},
      {"fast scan", kOptionTabSpecial, 1125, kDefaultFastScan},
      {"super fine", kOptionTabSpecial, 1132, kDefaultSuperFineScan},
      {"FireWire", kOptionTabSpecial, 1130, kDefaultFireWireBoost},
      {"gamma slope", kOptionTabSpecial, 1127, kDefaultLimitGammaSlope, true},
      {"single focus", kOptionTabSpecial, 1128, kDefaultSingleFocusInBatch},
      {"feeder frame", kOptionTabSpecial, 1129, kDefaultMaxFrameWithFeeder},
  };
  for (const auto& c : cases) {
    SetDefault(gDefaults, c.field, uint8_t{0});
    StoreTab(c.tab);
    UINT shownAgain = BST_INDETERMINATE;
    {
      ScopedPrompts prompts;
      if (c.asksForPrescan) prompts.Reply(kAnswerNo);
      RunDialog([&](HWND dialog) {
        Press(ShownPage(dialog), c.box);
        Press(dialog, IDOK);
      });
    }
    RunDialog([&](HWND dialog) {
      shownAgain = IsDlgButtonChecked(ShownPage(dialog), c.box);
      Press(dialog, IDCANCEL);
    });
    EXPECT_EQ(GetDefault(gDefaults, c.field), 1) << c.what;
    EXPECT_EQ(shownAgain, static_cast<UINT>(BST_CHECKED)) << c.what;
  }
}

TEST_F(OptionsDialogTest, QualityFactorAndShadowTargetFollowTheirRules) {
  StoreTab(kOptionTabGeneral);
  double quality = 0;
  int16_t resolution = 0, shadow = 0;
  RunDialog([&](HWND dialog) {
    Type(ShownPage(dialog), kQuality, "1.8");
    quality = GetDefault(gDefaults, kDefaultQualityFactor);
    resolution = gScanFrame.outputResolution;
    ChooseTab(dialog, kOptionTabAuto);
    Type(ShownPage(dialog), kShadowTarget, "95");
    shadow = GetDefault(gDefaults, kDefaultShadowTargetInverse);
    Press(dialog, IDOK);
  });
  EXPECT_EQ(quality, 1.8);
  EXPECT_EQ(resolution, 270);
  EXPECT_EQ(shadow, 5);
  EXPECT_EQ(GetDefault(gDefaults, kDefaultShadowTargetInverse), 5);
  EXPECT_EQ(LoadActiveOptionTab(), kOptionTabAuto);
}

// A 4 x 3 inch scan area with one frame, and the settings record "Dia hell"
// (600 dpi, quality 2) stored as id 200.
void StoreDiaHellAndAFrame() {
  gScanAreaInches.width = 4.0;
  gScanAreaInches.height = 3.0;
  FrameRecord stored;
  InitPreviewFrameRecord(&stored);
  stored.outputResolution = 600;
  stored.qualityFactor = 2.0;
  ASSERT_TRUE(RecordStoreAdd(gAppStore, kSettingsRecordType, 200, &stored, sizeof stored, "Dia hell"));
  InitPreviewFrameRecord(&gScanFrame);
  gScanFrame.outputResolution = 300;
  AppendFramesAt({DRect{0.5, 0.25, 2.0, 1.5}});
  ASSERT_NE(gCurrentFrame, nullptr);
}

// Another default settings record chosen: the default frame and the current
// frame take its settings, and the current frame keeps where it lies.
TEST_F(OptionsDialogTest, AnotherDefaultSettingsRecordReachesTheCurrentFrameWhichKeepsItsRectangle) {
  StoreTab(kOptionTabGeneral);
  StoreDiaHellAndAFrame();

  bool chosen = false;
  RunDialog([&](HWND dialog) {
    chosen = Choose(ShownPage(dialog), kDefaultSettings, "Dia hell");
    Press(dialog, IDOK);
  });
  const FrameRecord frame = *gCurrentFrame;
  DeleteAllFrames();
  ASSERT_TRUE(chosen) << "the record is offered";
  EXPECT_EQ(GetDefault(gDefaults, kDefaultSettingsRecordId), 200u);
  EXPECT_EQ(frame.outputResolution, 600);
  EXPECT_EQ(frame.qualityFactor, 2.0);
  EXPECT_EQ(frame.originX, 0.5);
  EXPECT_EQ(frame.originY, 0.25);
  EXPECT_EQ(frame.width, 2.0);
  EXPECT_EQ(frame.height, 1.5);
  // The default frame covers the whole area.
  EXPECT_EQ(gScanFrame.outputResolution, 600);
  EXPECT_EQ(gScanFrame.originX, 0.0);
  EXPECT_EQ(gScanFrame.width, 4.0);
  EXPECT_EQ(gScanFrame.height, 3.0);
  // Opened again, the dialog shows the chosen record.
  std::string shown;
  RunDialog([&](HWND dialog) {
    shown = Chosen(ShownPage(dialog), kDefaultSettings);
    Press(dialog, IDCANCEL);
  });
  EXPECT_EQ(shown, "Dia hell");
}

// An applied settings record taken back by Reset: the frame returns to the
// settings of the record in force at the opening.
TEST_F(OptionsDialogTest, ResetTakesAnAppliedSettingsRecordBackFromTheCurrentFrame) {
  StoreTab(kOptionTabGeneral);
  FrameRecord opening;
  InitPreviewFrameRecord(&opening);
  ASSERT_NE(opening.outputResolution, 600);
  StoreDiaHellAndAFrame();
  bool chosen = false;
  int16_t applied = 0, afterReset = 0;
  RunDialog([&](HWND dialog) {
    chosen = Choose(ShownPage(dialog), kDefaultSettings, "Dia hell");
    Press(dialog, kApply);
    applied = gCurrentFrame->outputResolution;
    Press(dialog, kReset);
    afterReset = gCurrentFrame->outputResolution;
    Press(dialog, IDOK);
  });
  const FrameRecord frame = *gCurrentFrame;
  DeleteAllFrames();
  ASSERT_TRUE(chosen) << "the record is offered";
  EXPECT_EQ(applied, 600);
  EXPECT_EQ(afterReset, opening.outputResolution);
  EXPECT_EQ(frame.outputResolution, opening.outputResolution);
  EXPECT_EQ(frame.qualityFactor, opening.qualityFactor);
  EXPECT_EQ(frame.originX, 0.5);
  EXPECT_EQ(frame.width, 2.0);
}

TEST_F(OptionsDialogTest, ResetRestoresTheOpeningStateAndChangingOnlyTheMonitorModeEnablesApply) {
  StoreTab(kOptionTabCms);
  bool applyAfterMonitor = false, resetBeforeReset = false, resetAfterReset = true, applyAfterReset = true;
  std::string monitorAfterReset;
  RunDialog([&](HWND dialog) {
    HWND page = ShownPage(dialog);
    ASSERT_TRUE(Choose(page, kMonitorMode, "Image Color Matching (ICM)"));
    applyAfterMonitor = WaitFor([&] { return Enabled(dialog, kApply); });
    ChooseTab(dialog, kOptionTabGeneral);
    Type(ShownPage(dialog), kZirGamma, "2.2");
    resetBeforeReset = WaitFor([&] { return Enabled(dialog, kReset); });
    Press(dialog, kReset);
    resetAfterReset = Enabled(dialog, kReset);
    applyAfterReset = Enabled(dialog, kApply);
    ChooseTab(dialog, kOptionTabCms);
    monitorAfterReset = Chosen(ShownPage(dialog), kMonitorMode);
    Press(dialog, IDOK);
  });
  EXPECT_TRUE(applyAfterMonitor);
  EXPECT_TRUE(resetBeforeReset);
  EXPECT_FALSE(resetAfterReset);
  EXPECT_FALSE(applyAfterReset);
  EXPECT_EQ(monitorAfterReset, "<Keine>");
  EXPECT_EQ(GetDefault(gDefaults, kDefaultZirGamma), 1.0);
  EXPECT_EQ(GetDefault(gDefaults, kDefaultMonitorMatchingMode), 0);
}

TEST_F(OptionsDialogTest, OkWithoutTheOutputProfileNamesItAndStaysOnTheCmsTab) {
  StoreTab(kOptionTabGeneral);
  ScopedPrompts prompts;
  prompts.Reply(kAnswerOk);
  bool stillOpen = false;
  int tabAfterOk = -1;
  std::string chosenOutput;
  RunDialog(
      [&](HWND dialog) {
        ChooseTab(dialog, kOptionTabCms);
        HWND page = ShownPage(dialog);
        ASSERT_TRUE(Choose(page, kOutputMode, "Image Color Matching (ICM)"));
        chosenOutput = Chosen(page, kOutputMode);
        ChooseTab(dialog, kOptionTabSpecial);
        Press(dialog, IDOK);
        stillOpen = IsWindow(dialog) && IsWindowVisible(dialog);
        tabAfterOk = ShownTab(dialog);
        Press(dialog, IDCANCEL);
      },
      true);
  EXPECT_EQ(chosenOutput, "Image Color Matching (ICM)");
  EXPECT_TRUE(stillOpen);
  EXPECT_EQ(tabAfterOk, kOptionTabCms);
  ASSERT_EQ(prompts.Asked().size(), 1u);
  EXPECT_EQ(prompts.Asked(0).title, "Fehler");
  EXPECT_EQ(prompts.Asked(0).text,
            "Sie haben die folgenden Farb-Management-Einstellungen gew\xE4hlt:\n"
            "Intern -> Ausgabe: Image Color Matching (ICM)\n\n"
            "F\xFCr ein korrektes Funktionieren fehlen die folgenden Einstellungen:\n"
            "Intern\nAusgabe/Drucker\n");
  EXPECT_EQ(GetDefault(gDefaults, kDefaultOutputCmsMode), 1);
}

TEST_F(OptionsDialogTest, ComboItemsCarryTheirModeAndAnUnavailableChoiceKeepsTheCurrentOne) {
  StoreTab(kOptionTabCms);
  int16_t inputMode = 0, outputMode = 0;
  std::string outputShown;
  RunDialog([&](HWND dialog) {
    HWND page = ShownPage(dialog);
    // Without calibration the list has no "Kalibration": the embedded profile is still mode 4.
    ASSERT_TRUE(Choose(page, kInputMode, "Eingebettetes Profil nutzen"));
    inputMode = GetDefault(gDefaults, kDefaultInputCmsMode);
    // The host takes no CMYK by memory: ICM output cannot be chosen.
    ASSERT_TRUE(Choose(page, kOutputMode, "Image Color Matching (ICM)"));
    outputMode = GetDefault(gDefaults, kDefaultOutputCmsMode);
    outputShown = Chosen(page, kOutputMode);
    Press(dialog, IDCANCEL);
  });
  EXPECT_EQ(inputMode, 4);
  EXPECT_EQ(outputMode, 1);
  EXPECT_EQ(outputShown, "<RGB>");
  EXPECT_EQ(GetDefault(gDefaults, kDefaultInputCmsMode), 1);
}

// A forward-only separation table of the separation folder, as a person copies one there.
void WriteSeparationTable(const std::string& path) {
  const std::vector<uint8_t> forward(kCmykForwardBytes, 0x80);
  FileHandle file = CreateFileForWriting(path.c_str());
  ASSERT_TRUE(file) << path;
  EXPECT_TRUE(WriteBytesAt(file, 0, forward.data(), kCmykForwardBytes));
  CloseFile(file);
}

// A stored CMYK source name that is empty or names no table gives way, when
// the settings load, to the module's standard separation table; a usable one
// stays. The CMS page shows the name in force.
TEST_F(OptionsDialogTest, WithoutAUsableCmykSourceTheStandardSeparationTableIsTakenAndShown) {
  char folder[256];
  ASSERT_TRUE(GetSeparationFolder(folder));
  ASSERT_NE(CreateFolder(folder), kFolderFailed);
  const std::string standard = "Sep Euro UCR340.ast", own = "Eigene Tabelle.ast";
  for (const std::string& name : {standard, own}) WriteSeparationTable(folder + name);
  const struct {
    const char* stored;
    std::string loaded;
  } cases[] = {{"", standard}, {"Verschwunden.ast", standard}, {"Eigene Tabelle.ast", own}};
  StoreTab(kOptionTabCms);
  for (const auto& c : cases) {
    FreeProfileLists();
    std::strcpy(reinterpret_cast<char*>(DefaultsBytes(gDefaults, kDefaultCmykSourceName)), c.stored);
    SaveColourBalanceAndDefaults();
    LoadColourBalanceAndDefaults();
    EXPECT_EQ(reinterpret_cast<const char*>(DefaultsBytes(gDefaults, kDefaultCmykSourceName)), c.loaded)
        << "stored \"" << c.stored << "\"";
    EXPECT_TRUE(gCmykConversionTables.forward) << c.stored;
    std::string shown;
    RunDialog([&](HWND dialog) {
      shown = Chosen(ShownPage(dialog), kCmyk);
      Press(dialog, IDCANCEL);
    });
    EXPECT_EQ(shown, c.loaded) << "stored \"" << c.stored << "\"";
  }
  FreeCmykConversionTables();
  FreeProfileLists();
  for (const std::string& name : {standard, own}) DeleteFileAt((folder + name).c_str());
}

// The 8-bit calibration cube as previews and scans take it; empty without memory.
std::vector<uint8_t> CurrentCube8() {
  const MemHandle cube = CalibrationCube8();
  return cube ? std::vector<uint8_t>(cube->data, cube->data + cube->size) : std::vector<uint8_t>{};
}

// Two calibrations whose cubes differ: every node darker, every node lighter.
double Darker(int c, double r, double g, double b) { return 0.7 * (c == 0 ? r : c == 1 ? g : b); }
double Lighter(int c, double r, double g, double b) { return 1.3 * (c == 0 ? r : c == 1 ? g : b); }

// A calibration profile of the curve in the settings folder, made current; the
// 8-bit cube it gives previews and scans.
std::vector<uint8_t> WriteCalibrationProfile(const char* name, CubeCurve curve) {
  char* current = reinterpret_cast<char*>(DefaultsBytes(gDefaults, kDefaultCalibrationProfileName));
  current[0] = '\0';
  LoadCalibrationProfile();
  char folder[256];
  if (!GetSettingsFolder(folder) || !WriteCalibrationProfileWithCube(folder, name, curve)) return {};
  std::strcpy(current, name);
  LoadCalibrationProfile();
  CalibrationCube8();
  RebuildCalibrationTables();
  return CurrentCube8();
}

std::vector<std::string> Items(HWND page, int id) {
  std::vector<std::string> items;
  HWND combo = GetDlgItem(page, id);
  const LRESULT count = SendMessageA(combo, CB_GETCOUNT, 0, 0);
  for (LRESULT i = 0; i < count; ++i) {
    char text[256] = {};
    SendMessageA(combo, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(text));
    items.push_back(text);
  }
  return items;
}

// The calibration list offers the profiles of the settings folder. The one a
// person picks is current at once: its name stored and the cube that previews
// and scans colour with made from it, not kept from the calibration before.
TEST_F(OptionsDialogTest, APickedCalibrationProfileColoursWhatIsScannedNext) {
  gDeviceLayer.description.calibration = true;
  FreeColorCalibration();
  const std::vector<uint8_t> cubeB = WriteCalibrationProfile("options_calibration_b", Darker);
  const std::vector<uint8_t> cubeA = WriteCalibrationProfile("options_calibration_a", Lighter);
  ASSERT_FALSE(cubeA.empty());
  ASSERT_NE(cubeA, cubeB);
  StoreTab(kOptionTabCms);
  bool shown = false;
  std::vector<std::string> listed;
  std::string chosen;
  RunDialog([&](HWND dialog) {
    HWND page = ShownPage(dialog);
    shown = IsWindowVisible(GetDlgItem(page, kCalibration)) != FALSE;
    listed = Items(page, kCalibration);
    chosen = Chosen(page, kCalibration);
    EXPECT_TRUE(Choose(page, kCalibration, "options_calibration_b"));
    Press(dialog, IDOK);
  });
  EXPECT_TRUE(shown);
  std::sort(listed.begin(), listed.end());
  EXPECT_EQ(listed, (std::vector<std::string>{"options_calibration_a", "options_calibration_b"}));
  EXPECT_EQ(chosen, "options_calibration_a") << "the current profile is shown chosen";
  EXPECT_STREQ(reinterpret_cast<const char*>(DefaultsBytes(gDefaults, kDefaultCalibrationProfileName)),
               "options_calibration_b");
  EXPECT_TRUE(CurrentCube8() == cubeB) << "the cube still colours as the profile chosen before";
  FreeColorCalibration();
}

// The main window that takes the posted prescan command.
std::atomic<int> gPrescanCommands{0};
LRESULT CALLBACK CountPrescans(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_COMMAND && LOWORD(wParam) == 10100) ++gPrescanCommands;
  return DefWindowProcA(window, message, wParam, lParam);
}

TEST_F(OptionsDialogTest, AChangedZirGammaAsksForAPrescanAndYesPostsIt) {
  WNDCLASSA type = {};
  type.lpfnWndProc = CountPrescans;
  type.hInstance = GetModuleHandleA(nullptr);
  type.lpszClassName = "OptionsMainWindowStandIn";
  RegisterClassA(&type);
  HWND main = CreateWindowA(type.lpszClassName, "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, type.hInstance, nullptr);
  gMainDialog = main;
  StoreTab(kOptionTabGeneral);
  for (int answer : {kAnswerNo, kAnswerYes}) {
    gPrescanCommands = 0;
    gZoomButtonReleases = 0;
    gPreviewZoomed = true;
    ScopedPrompts prompts;
    prompts.Reply(answer);
    RunDialog([&](HWND dialog) {
      Type(ShownPage(dialog), kZirGamma, answer == kAnswerYes ? "2.0" : "1.5");
      Press(dialog, IDOK);
    });
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
    ASSERT_EQ(prompts.Asked().size(), 1u);
    EXPECT_EQ(prompts.Asked(0).title, "Hinweis");
    EXPECT_EQ(prompts.Asked(0).textId, 842u);
    EXPECT_EQ(gPrescanCommands, answer == kAnswerYes ? 1 : 0);
    // Yes ends the zoom for the new prescan and releases the zoom button.
    EXPECT_EQ(gPreviewZoomed, answer != kAnswerYes);
    EXPECT_EQ(gZoomButtonReleases, answer == kAnswerYes ? 1 : 0);
  }
  gPreviewZoomed = false;
  // Nothing the preview shows changed: no question.
  {
    ScopedPrompts prompts;
    RunDialog([&](HWND dialog) {
      Type(ShownPage(dialog), kQuality, "2.0");
      Press(dialog, IDOK);
    });
  }
  gMainDialog = nullptr;
  DestroyWindow(main);
}

// ---- The small dialogs its buttons open ----

// A person's click on a button of the page; false when another window covers it.
bool ClickIfReachable(HWND page, int id) {
  HWND button = GetDlgItem(page, id);
  if (!button || !IsWindowVisible(button) || WindowFromPoint(Centre(button)) != button) return false;
  Click(button);
  return true;
}

// A slider dragged to the position: its thumb moves, then the drag ends.
void Slide(HWND dialog, int id, int position) {
  HWND slider = GetDlgItem(dialog, id);
  SendMessageA(slider, TBM_SETPOS, TRUE, position);
  SendMessageA(dialog, WM_HSCROLL, MAKEWPARAM(TB_THUMBTRACK, position), reinterpret_cast<LPARAM>(slider));
  SendMessageA(dialog, WM_HSCROLL, MAKEWPARAM(TB_ENDTRACK, 0), reinterpret_cast<LPARAM>(slider));
}

constexpr int kAutoPipetteButton = 1134, kLampButton = 1135;

TEST_F(OptionsDialogTest, AutoPipetteFactorsShowBasePlusOffsetAndAbbruchRestoresEverything) {
  StoreTab(kOptionTabAuto);
  gDeviceLayer.description.autoPipetteMidBase[0] = -2.5f;
  gDeviceLayer.description.autoPipetteMidBase[1] = 2.5f;
  SetDefault(gDefaults, kDefaultAutoPipetteMidFactor1, -10.7f);  // -25 - 10.7 shows -35
  SetDefault(gDefaults, kDefaultAutoPipetteMidFactor2, 15.0f);   // 25 + 15 shows 40
  FrameRecord frame;
  std::memset(&frame, 0x5A, sizeof frame);
  const FrameRecord frameBefore = frame;
  gCurrentFrame = &frame;
  std::memset(&gToneWorkingCopy, 0x33, sizeof gToneWorkingCopy);
  const ToneBlock toneBefore = gToneWorkingCopy;

  bool clicked = false;
  std::string caption, first, second, afterSlide, typedAtOnce, secondWhileFirstTyped, typedLater, firstTypedLater;
  std::pair<int, int> selectedLater, firstSelectedLater;
  float storedAfterSlide = 0, storedAfterTyping = 0, storedAfterFirstTyping = 0;
  float firstAfterAbbruch = 0, secondAfterAbbruch = 0;
  int firstSlider = 0, secondSlider = 0, secondSliderTyped = 0;
  RunDialog([&](HWND dialog) {
    clicked = ClickIfReachable(ShownPage(dialog), kAutoPipetteButton);
    HWND factors = clicked ? WaitForWindow("Auto Pipette Mittenfaktor") : nullptr;
    if (factors) {
      first = Text(factors, 1165);
      second = Text(factors, 1166);
      firstSlider = static_cast<int>(SendDlgItemMessageA(factors, 1163, TBM_GETPOS, 0, 0));
      secondSlider = static_cast<int>(SendDlgItemMessageA(factors, 1164, TBM_GETPOS, 0, 0));
      Slide(factors, 1163, 30);
      afterSlide = Text(factors, 1165);
      storedAfterSlide = GetDefault(gDefaults, kDefaultAutoPipetteMidFactor1);
      Type(factors, 1166, "150");
      typedAtOnce = Text(factors, 1166);
      storedAfterTyping = GetDefault(gDefaults, kDefaultAutoPipetteMidFactor2);
      secondSliderTyped = static_cast<int>(SendDlgItemMessageA(factors, 1164, TBM_GETPOS, 0, 0));
      // A number typed into the other edit, valid at every key, leaves this one's correction pending.
      Type(factors, 1165, "0");
      secondWhileFirstTyped = Text(factors, 1166);
      clock_.ticks += 2001;
      // The corrected number comes selected, ready to be typed over.
      WaitFor([&] { return Text(factors, 1166) == "100" && Selection(factors, 1166) == std::make_pair(0, 3); });
      typedLater = Text(factors, 1166);
      selectedLater = Selection(factors, 1166);
      // The dark factor never goes above 0: a positive number is taken as 0.
      Type(factors, 1165, "7");
      storedAfterFirstTyping = GetDefault(gDefaults, kDefaultAutoPipetteMidFactor1);
      clock_.ticks += 2001;
      WaitFor([&] { return Text(factors, 1165) == "0" && Selection(factors, 1165) == std::make_pair(0, 1); });
      firstTypedLater = Text(factors, 1165);
      firstSelectedLater = Selection(factors, 1165);
      char text[64] = {};
      GetWindowTextA(factors, text, sizeof text);
      caption = text;
      Press(factors, IDCANCEL);
      WaitFor([&] { return !IsWindow(factors); });
      // The factor window's own Abbruch, before the options dialog's takes back the rest.
      firstAfterAbbruch = GetDefault(gDefaults, kDefaultAutoPipetteMidFactor1);
      secondAfterAbbruch = GetDefault(gDefaults, kDefaultAutoPipetteMidFactor2);
    }
    Press(dialog, IDCANCEL);
  });
  gCurrentFrame = nullptr;
  if (!clicked) GTEST_SKIP() << "another window covers the options dialog";
  EXPECT_EQ(caption, "Auto Pipette Mittenfaktor");
  EXPECT_EQ(first, "-35");
  EXPECT_EQ(second, "40");
  EXPECT_EQ(firstSlider, 35);
  EXPECT_EQ(secondSlider, 40);
  EXPECT_EQ(afterSlide, "-30");
  EXPECT_FLOAT_EQ(storedAfterSlide, -5.0f);  // -30 - (-2.5 x 10)
  EXPECT_EQ(typedAtOnce, "150");
  EXPECT_FLOAT_EQ(storedAfterTyping, 75.0f);  // 100 - 2.5 x 10
  EXPECT_EQ(secondSliderTyped, 100);
  EXPECT_EQ(secondWhileFirstTyped, "150");
  EXPECT_EQ(typedLater, "100");
  EXPECT_EQ(selectedLater, std::make_pair(0, 3));
  EXPECT_FLOAT_EQ(storedAfterFirstTyping, 25.0f);  // 0 - (-2.5 x 10)
  EXPECT_EQ(firstTypedLater, "0");
  EXPECT_EQ(firstSelectedLater, std::make_pair(0, 1));
  EXPECT_FLOAT_EQ(firstAfterAbbruch, -10.7f);
  EXPECT_FLOAT_EQ(secondAfterAbbruch, 15.0f);
  EXPECT_FLOAT_EQ(GetDefault(gDefaults, kDefaultAutoPipetteMidFactor1), -10.7f);
  EXPECT_FLOAT_EQ(GetDefault(gDefaults, kDefaultAutoPipetteMidFactor2), 15.0f);
  EXPECT_EQ(std::memcmp(&frame, &frameBefore, sizeof frame), 0);
  EXPECT_EQ(std::memcmp(&gToneWorkingCopy, &toneBefore, sizeof toneBefore), 0);
}

// A preview of 90 % dark and 10 % bright grey: its median lies below the
// middle, so the dark mid factor decides the frame's mid-tone shift.
GlobalDib gMidPreview = nullptr;

TEST_F(OptionsDialogTest, WithTheAutomaticAdjustmentOnTheFactorsReachTheFrameAndAbbruchTakesThemBack) {
  StoreTab(kOptionTabAuto);
  gMidPreview = CreateGlobalDib(10, 100, 24, true);
  for (int row = 0; row < 10; ++row)
    std::memset(GlobalDibBits(gMidPreview) + row * GlobalDibStride(gMidPreview), row == 0 ? 220 : 20, 300);
  const ToneWindowHooks kept = ToneWindow();
  ToneWindowHooks hooks = kept;
  hooks.previewImage = [](bool) -> const DibHeader* { return gMidPreview; };
  hooks.previewClientRect = [](bool) { return WinRect{0, 0, 100, 10}; };
  hooks.frameToPreviewRect = [](const FrameRecord&, const WinRect& area) { return area; };
  InstallToneWindowHooks(hooks);
  BindToneEngine(ToneEngineSources{&gCurrentFrame, &gDefaults, &gLightSourceFlag});
  FrameRecord frame = {};
  frame.colorMode = 0;
  frame.width = frame.height = 1.0;
  gCurrentFrame = &frame;
  gDeviceLayer.description.autoPipetteMidBase[0] = 0.0f;
  SetDefault(gDefaults, kDefaultAutoPipetteMidFactor1, 0.0f);
  bool clicked = false;
  for (uint8_t active : {uint8_t{1}, uint8_t{0}}) {
    SetDefault(gDefaults, kDefaultAutoWithFeeder, active);
    std::memset(&frame.tone, 0, sizeof frame.tone);
    const FrameRecord before = frame;
    int16_t shiftAt0 = 99, shiftAt100 = 99;
    RunDialog([&](HWND dialog) {
      clicked = ClickIfReachable(ShownPage(dialog), kAutoPipetteButton);
      HWND factors = clicked ? WaitForWindow("Auto Pipette Mittenfaktor") : nullptr;
      if (factors) {
        shiftAt0 = frame.tone[0].midtoneShift;
        Slide(factors, 1163, 100);
        shiftAt100 = frame.tone[0].midtoneShift;
        Press(factors, IDCANCEL);
        WaitFor([&] { return !IsWindow(factors); });
      }
      Press(dialog, IDCANCEL);
    });
    if (!clicked) break;
    if (active) {
      // The dark factor at 0 leaves the mid-tones alone; at 100 the adjustment
      // run after the slide lightens them.
      EXPECT_EQ(shiftAt0, 0);
      EXPECT_LT(shiftAt100, 0);
    } else {
      EXPECT_EQ(shiftAt0, 0);
      EXPECT_EQ(shiftAt100, 0);
    }
    EXPECT_EQ(std::memcmp(&frame, &before, sizeof frame), 0) << "active " << int(active);
  }
  SetDefault(gDefaults, kDefaultAutoWithFeeder, uint8_t{0});
  InstallToneWindowHooks(kept);
  gCurrentFrame = nullptr;
  FreeGlobalDib(gMidPreview);
  gMidPreview = nullptr;
  if (!clicked) GTEST_SKIP() << "another window covers the options dialog";
}

// Stored values outside the device's range are shown as stored; only a change
// made in the dialog is clamped.
TEST_F(OptionsDialogTest, LampValuesAreClampedToTheDeviceRangeAndAbbruchRestoresThem) {
  StoreTab(kOptionTabSpecial);
  DeviceCapabilityRecord& device = gDeviceLayer.description;
  device.lampControl = true;
  device.lampMinimum = 10;
  device.lampMaximum = 200;
  const int16_t resets[4] = {100, 110, 120, 130};
  std::memcpy(device.lampReset, resets, sizeof resets);
  const DefaultsField<int16_t> fields[4] = {kDefaultLampOverall, kDefaultLampRed, kDefaultLampGreen, kDefaultLampBlue};
  const int edits[4] = {1162, 1159, 1160, 1161};
  const int16_t before[4] = {250, 50, 5, 50};
  struct Case {
    bool overall;
    int button;  // how the dialog ends
  };
  for (const Case& c : {Case{true, IDOK}, Case{false, IDCANCEL}}) {
    device.overallLamp = c.overall;
    for (int i = 0; i < 4; ++i) SetDefault(gDefaults, fields[i], before[i]);
    bool clicked = false, overallShown = false;
    std::string shownAtOpen[4], typed[4], afterReset[4];
    int16_t storedAtOpen[4] = {}, stored[4] = {}, storedSlider = 0, atClose[4] = {};
    RunDialog([&](HWND dialog) {
      clicked = ClickIfReachable(ShownPage(dialog), kLampButton);
      HWND lamps = clicked ? WaitForWindow("Lampen Kontrolle") : nullptr;
      if (!lamps) return Press(dialog, IDCANCEL);
      overallShown = IsWindowVisible(GetDlgItem(lamps, 1155)) != FALSE;
      for (int i = 0; i < 4; ++i) {
        shownAtOpen[i] = Text(lamps, edits[i]);
        storedAtOpen[i] = GetDefault(gDefaults, fields[i]);
      }
      const char* texts[4] = {"500", "3", "abc", "150"};
      for (int i = 0; i < 4; ++i) {
        SetDlgItemTextA(lamps, edits[i], texts[i]);  // pasted
        stored[i] = GetDefault(gDefaults, fields[i]);
        typed[i] = Text(lamps, edits[i]);
      }
      Slide(lamps, 1158, 77);
      storedSlider = GetDefault(gDefaults, kDefaultLampBlue);
      Press(lamps, 1152);
      for (int i = 0; i < 4; ++i) afterReset[i] = Text(lamps, edits[i]);
      Press(lamps, c.button);
      WaitFor([&] { return !IsWindow(lamps); });
      for (int i = 0; i < 4; ++i) atClose[i] = GetDefault(gDefaults, fields[i]);
      Press(dialog, IDCANCEL);
    });
    if (!clicked) GTEST_SKIP() << "another window covers the options dialog";
    EXPECT_EQ(overallShown, c.overall);
    const int16_t clamped[4] = {200, 10, 10, 150};
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(shownAtOpen[i], std::to_string(before[i])) << i;
      EXPECT_EQ(storedAtOpen[i], before[i]) << i;
      EXPECT_EQ(stored[i], clamped[i]) << i;
      EXPECT_EQ(typed[i], std::to_string(clamped[i])) << i;
      EXPECT_EQ(afterReset[i], std::to_string(resets[i])) << i;
      EXPECT_EQ(atClose[i], c.button == IDOK ? resets[i] : before[i]) << i;
    }
    EXPECT_EQ(storedSlider, 77);
  }
}

// The monitor-matching combo's "automatic" item, picked as a person does; posted,
// since the warning's modal loop runs inside the page's handling of it.
void PickAutomaticMonitorMatching(HWND page) {
  HWND combo = GetDlgItem(page, kMonitorMode);
  const LRESULT count = SendMessageA(combo, CB_GETCOUNT, 0, 0);
  for (LRESULT index = 0; index < count; ++index)
    if ((SendMessageA(combo, CB_GETITEMDATA, index, 0) & 0xFFFF) == kMonitorCmsAuto) {
      SendMessageA(combo, CB_SETCURSEL, index, 0);
      PostMessageA(page, WM_COMMAND, MAKEWPARAM(kMonitorMode, CBN_SELCHANGE), reinterpret_cast<LPARAM>(combo));
    }
}

// Each window opens again where the user left it: the options dialog, and the
// factor and lamp dialogs it opens, each in a position slot of its own.
TEST_F(OptionsDialogTest, EachMovedWindowReopensWhereItWasLeft) {
  gDeviceLayer.description.lampControl = true;
  const struct {
    const char* name;  // the window's caption; none for the options dialog itself
    int tab, button;
    int x, y;
  } windows[] = {{nullptr, kOptionTabGeneral, 0, 131, 87},
                 {"Auto Pipette Mittenfaktor", kOptionTabAuto, kAutoPipetteButton, 143, 95},
                 {"Lampen Kontrolle", kOptionTabSpecial, kLampButton, 157, 103}};
  for (const auto& w : windows) {
    StoreTab(w.tab);
    const auto open = [&](const auto& steps) {
      RunDialog([&](HWND dialog) {
        HWND window = dialog;
        if (w.name) {
          window = ClickIfReachable(ShownPage(dialog), w.button) ? WaitForWindow(w.name) : nullptr;
          if (!window) {
            ADD_FAILURE() << "\"" << w.name << "\" did not open";
            return Press(dialog, IDCANCEL);
          }
        }
        steps(window);
        if (w.name) {
          Press(window, IDCANCEL);
          WaitFor([&] { return !IsWindow(window); });
        }
        Press(dialog, IDCANCEL);
      });
    };
    EXPECT_TRUE(ReopensWhereMoved(open, {w.x, w.y})) << (w.name ? w.name : kTitle);
  }
}

TEST_F(OptionsDialogTest, AutomaticMonitorMatchingWarnsUntilTheWarningIsSuppressed) {
  StoreTab(kOptionTabCms);
  const char kWarning[] =
      "F\xFCr ein fehlerfreies Funktionieren dieser Einstellung  m\xFCssen Sie sicherstellen, dass das in "
      "Quillbrook eingestellte interne RGB-Profil mit dem der Host-Applikation (i.a. Photoshop) "
      "\xFC" "bereinstimmt.";
  SessionBlock session = {};
  session.colourServices.value = &session;  // the host offers colour matching, so "automatic" can be chosen
  gSession = &session;
  for (bool suppressed : {false, true}) {
    SetDefault(gDefaults, kDefaultCmsWarningSuppressed, uint8_t{suppressed});
    bool warned = false;
    uint8_t flagAfter = 0;
    std::string text, box;
    RunDialog([&](HWND dialog) {
      PickAutomaticMonitorMatching(ShownPage(dialog));
      // Where it is suppressed, the warning's absence is looked for a second.
      HWND warning = nullptr;
      if (suppressed)
        WaitUntil([&] { return (warning = FindWindowA("#32770", "Warnung")) != nullptr; }, 1000);
      else
        warning = WaitForShownWindow("#32770", "Warnung");
      if (warning) {
        warned = true;
        text = Text(warning, 1439);
        box = Text(warning, 1438);
        Click(GetDlgItem(warning, 1438));
        WaitFor([&] { return IsDlgButtonChecked(warning, 1438) == BST_CHECKED; });
        Press(warning, IDOK);
        WaitFor([&] { return !IsWindow(warning); });
        flagAfter = GetDefault(gDefaults, kDefaultCmsWarningSuppressed);
      }
      Press(dialog, IDCANCEL);
    });
    EXPECT_EQ(warned, !suppressed);
    if (suppressed) continue;
    EXPECT_EQ(text, kWarning);
    EXPECT_EQ(box, "Diese Warnung zuk\xFCnftig nicht mehr zeigen");
    EXPECT_EQ(flagAfter, 1);
  }
  gSession = nullptr;
}

// The product's way in: a real click on the palette's Option button over the real main window.
class OptionsDialogFromPalette : public OptionsDialogTest {
 protected:
  void SetUp() override {
    OptionsDialogTest::SetUp();
    ASSERT_TRUE(CreateMainDialog());
    RunPostedGuidedPaletteCommand();
    palette_ = static_cast<HWND>(gPaletteWindow);
    ASSERT_NE(palette_, nullptr);
  }
  void TearDown() override {
    DestroyMainDialog();
    OptionsDialogTest::TearDown();
  }
  bool PaletteButtonReachable(int id) {
    SetWindowPos(palette_, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
    UpdateWindow(palette_);
    HWND button = GetDlgItem(palette_, id);
    return button && WindowFromPoint(Centre(button)) == button;
  }
  HWND palette_ = nullptr;
};

TEST_F(OptionsDialogFromPalette, TheOptionButtonOpensTheDialogOnTheStoredTab) {
  if (!PaletteButtonReachable(kOptionButton)) GTEST_SKIP() << "another window covers the palette";
  StoreTab(kOptionTabSpecial);
  int tab = -1, secondTab = -1;
  std::string caption;
  for (int round = 0; round < 2; ++round) {
    std::atomic<bool> done{false};
    std::thread person([&] {
      Click(GetDlgItem(palette_, kOptionButton));
      if (HWND dialog = WaitForDialog()) {
        char text[64] = {};
        GetWindowTextA(dialog, text, sizeof text);
        caption = text;
        (round == 0 ? tab : secondTab) = ShownTab(dialog);
        if (round == 0) ChooseTab(dialog, kOptionTabCms);
        Press(dialog, IDCANCEL);
        WaitFor([&] { return !IsWindow(dialog); });
      }
      done = true;
    });
    RunWindowsWhile(person, done);
  }
  EXPECT_EQ(caption, kTitle);
  EXPECT_EQ(tab, kOptionTabSpecial);
  EXPECT_EQ(secondTab, kOptionTabCms);
}

// Another program's "CSx" command 2 names a calibration profile: it is loaded
// and the cube that colours what is scanned next made from it, also where the
// image named with it cannot be opened.
TEST_F(OptionsDialogFromPalette, ACalibrationSentByAnotherProgramColoursWhatIsScannedNext) {
  FreeColorCalibration();
  const std::vector<uint8_t> cubeB = WriteCalibrationProfile("options_calibration_b", Darker);
  const std::vector<uint8_t> cubeA = WriteCalibrationProfile("options_calibration_a", Lighter);
  ASSERT_FALSE(cubeA.empty());
  ASSERT_NE(cubeA, cubeB);
  char folder[256];
  ASSERT_TRUE(GetSettingsFolder(folder));
  const std::string profile = std::string(folder) + "options_calibration_b.itp", image = "missing.tif";
  const int32_t version = 1, command = 2;
  std::vector<uint8_t> block(kCalibrateBlockSize, 0);
  std::memcpy(block.data(), "CSx", 4);
  std::memcpy(block.data() + 4, &version, 4);
  std::memcpy(block.data() + 8, &command, 4);
  std::memcpy(block.data() + 16, image.data(), image.size());
  std::memcpy(block.data() + 272, profile.data(), profile.size());
  COPYDATASTRUCT data = {0, static_cast<DWORD>(block.size()), block.data()};
  SendMessageA(palette_, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data));
  EXPECT_STREQ(reinterpret_cast<const char*>(DefaultsBytes(gDefaults, kDefaultCalibrationProfileName)),
               "options_calibration_b");
  EXPECT_TRUE(CurrentCube8() == cubeB) << "the cube still colours as the profile loaded before";
  FreeColorCalibration();
}

// Options applied from the palette show on the main window at once: the
// calibration chosen as the input colour management lights the IT8 button.
TEST_F(OptionsDialogFromPalette, AnAppliedCalibrationShowsOnTheMainWindowsIt8Button) {
  if (!PaletteButtonReachable(kOptionButton)) GTEST_SKIP() << "another window covers the palette";
  gDeviceLayer.description.calibration = true;
  FreeColorCalibration();
  ASSERT_FALSE(WriteCalibrationProfile("options_calibration_a", Lighter).empty());
  StoreTab(kOptionTabCms);
  HWND main = static_cast<HWND>(gMainDialog);
  auto it8Image = [main] { return reinterpret_cast<HANDLE>(SendDlgItemMessageA(main, 1213, BM_GETIMAGE, IMAGE_BITMAP, 0)); };
  const HANDLE before = it8Image();
  HANDLE afterApply = nullptr;
  ScopedPrompts prompts;
  prompts.Reply(kAnswerNo);  // no prescan now for the new input colour management
  bool chosen = false;
  std::atomic<bool> done{false};
  std::thread person([&] {
    Click(GetDlgItem(palette_, kOptionButton));
    if (HWND dialog = WaitForDialog()) {
      chosen = Choose(ShownPage(dialog), kInputMode, "Kalibration");
      Press(dialog, kApply);
      WaitFor([&] { return it8Image() != before; });
      afterApply = it8Image();
      Press(dialog, IDOK);
      WaitFor([&] { return !IsWindow(dialog); });
    }
    done = true;
  });
  RunWindowsWhile(person, done);
  ASSERT_TRUE(chosen);
  EXPECT_EQ(before, ToolBitmap(1023));
  EXPECT_EQ(afterApply, ToolBitmap(1024));
  FreeColorCalibration();
}

}  // namespace
