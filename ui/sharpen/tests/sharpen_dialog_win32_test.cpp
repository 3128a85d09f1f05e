// The sharpening dialog 305 over an owner window on a seeded frame. A robot
// thread works the real controls as a person does (typed text, slider
// moves, combo choices, buttons, a press on the after picture) while the
// test's thread sits in the modal loop; the clock, Shift and the beep are scripted.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "foundation/dialogs/testing/reopened_place_win32.h"
#include "foundation/dialogs/testing/window_wait_win32.h"
#include "foundation/dialogs/testing/gdi_handles_win32.h"
#include "foundation/dialogs/testing/event_wait.h"
#include "foundation/dialogs/testing/scoped_prompts.h"
#include "foundation/file_io.h"
#include "foundation/global_dib.h"
#include "foundation/log/module_string.h"
#include "foundation/memory.h"
#include "foundation/record_store.h"
#include "foundation/scripted_system.h"
#include "frames/frame_list.h"
#include "frames/frame_record_init.h"
#include "frames/scan_type.h"
#include "records/defaults_block.h"
#include "session/sharpen_preview.h"
#include "session/sharpen_preview_render.h"
#include "session/win32/sharpen_preview_draw_win32.h"
#include "sharpen/sharpen_rules.h"
#include "state/data_source_state.h"
#include "tone/tone_engine_state.h"
#include "ui/sharpen/sharpen_dialog_win32.h"
#include "ui/shell/win32/hints_win32.h"

namespace {

// Stands in for the system's clock, keys and beep. The robot thread sets ticks and shift while the
// dialog's thread reads them, so both are atomic, and the beeps go through a mutex.
class ScriptedInput : public PlatformServicesForwarder {
 public:
  // Time stands still unless a test adds to it, so a delay the dialog measures with TickCount
  // cannot run out because the machine is slow.
  std::atomic<uint32_t> ticks{1000};
  std::atomic<bool> shift{false};
  std::mutex lock;
  std::vector<uint32_t> beeps;

  uint32_t TickCount() override { return ticks; }
  // Any key but Shift reads as up, whatever the real keyboard is doing during the run.
  bool AsyncKeyDown(int key) override { return key == VK_SHIFT && shift; }
  bool MouseButtonsSwapped() override { return false; }
  void SoundBeep(uint32_t type) override {
    std::lock_guard<std::mutex> hold(lock);
    beeps.push_back(type);
  }
  // Returns a copy made under the lock, so a caller can inspect it while the dialog's thread goes
  // on adding beeps.
  std::vector<uint32_t> Beeps() {
    std::lock_guard<std::mutex> hold(lock);
    return beeps;
  }
};

std::string Text(HWND dialog, int item) {
  // The control belongs to the other thread, so the call waits until the modal loop has answered
  // it. Text beyond 255 characters is cut; an empty control gives an empty string.
  char text[256] = {};
  GetDlgItemTextA(dialog, item, text, sizeof text);
  return text;
}

// Selects the edit's text and types over it, one WM_CHAR a character.
void Type(HWND dialog, int item, const char* text) {
  HWND edit = GetDlgItem(dialog, item);
  // After the clearing the edit runs through each prefix of the new text: "250" passes through
  // empty, "2" and "25". The dialog is notified of these too, so its handlers must cope with
  // half-typed values.
  SendMessageA(edit, EM_SETSEL, 0, -1);
  SendMessageA(edit, WM_CLEAR, 0, 0);
  // SendMessage returns after the edit has handled the character and notified the dialog, so a
  // test may read the frame right after Type. The cast keeps a character above 0x7F from being
  // sign-extended into the message parameter.
  for (const char* c = text; *c; ++c) SendMessageA(edit, WM_CHAR, static_cast<unsigned char>(*c), 1);
}

void Click(HWND dialog, int item) {
  // The notification goes straight to the dialog procedure. The button itself sees no click, so a
  // check box does not flip its own mark here, and a hidden or disabled button would be reported
  // just the same.
  SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(item, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, item)));
}

// Chooses the 1-based item as the drop-down list reports a choice.
void Choose(HWND dialog, int combo, int index) {
  // CB_SETCURSEL changes the selection without notifying the parent, so the CBN_SELCHANGE has to
  // be sent by hand afterwards. Index 3 selects the zero-based entry 2.
  SendDlgItemMessageA(dialog, combo, CB_SETCURSEL, index - 1, 0);
  SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(combo, CBN_SELCHANGE), reinterpret_cast<LPARAM>(GetDlgItem(dialog, combo)));
}

// Without a selection CB_GETCURSEL gives -1, so the result is 0, which no 1-based item has.
int Chosen(HWND dialog, int combo) { return static_cast<int>(SendDlgItemMessageA(dialog, combo, CB_GETCURSEL, 0, 0)) + 1; }

std::string ChosenText(HWND dialog, int combo) {
  char text[256] = {};
  // With nothing selected the index comes out as -1, the message fails and the zeroed buffer
  // yields an empty string.
  SendDlgItemMessageA(dialog, combo, CB_GETLBTEXT, Chosen(dialog, combo) - 1, reinterpret_cast<LPARAM>(text));
  return text;
}

void Slide(HWND dialog, int slider, int position) {
  HWND bar = GetDlgItem(dialog, slider);
  // Setting the position by message raises no scroll notification, so the end of a drag is
  // reported separately. Its position word is 0, as TB_ENDTRACK carries none; the handler has to
  // ask the bar passed in the last parameter.
  SendMessageA(bar, TBM_SETPOS, TRUE, position);
  SendMessageA(dialog, WM_HSCROLL, MAKEWPARAM(TB_ENDTRACK, 0), reinterpret_cast<LPARAM>(bar));
}

// IsWindowVisible also looks at the parents, so this is true only while the dialog itself is
// showing.
bool Shown(HWND dialog, int item) { return IsWindowVisible(GetDlgItem(dialog, item)) != FALSE; }

// A screen coordinate, which depends on where the dialog stands; the tests use differences between
// two of these.
LONG Top(HWND dialog, int item) {
  RECT r = {};
  GetWindowRect(GetDlgItem(dialog, item), &r);
  return r.top;
}

// Copies the whole bitmap, stride times height, so a picture can still be compared after the
// dialog has redrawn or freed the original.
std::vector<uint8_t> Pixels(const DibHeader* dib) {
  const uint8_t* bits = GlobalDibBits(dib);
  return std::vector<uint8_t>(bits, bits + GlobalDibStride(dib) * GlobalDibHeight(dib));
}

// Builds what the dialog needs around it: module instance, scripted services, an empty store, an
// owner window and the tone engine's sources. A test seeds a frame, hands its steps to Run,
// collects values there and checks them once Run has returned.
class SharpenDialog : public testing::Test {
 protected:
  void SetUp() override {
    ResetDataSourceState();
    // Registers the trackbar class. A dialog template naming an unregistered control class cannot
    // be created.
    INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_BAR_CLASSES};
    InitCommonControlsEx(&controls);
    // Kept for TearDown. During the test both the module instance and gResModule name the test
    // program, so resources are looked up there.
    module_ = GetModuleInstance();
    SetModuleInstance(GetModuleHandleA(nullptr));
    gResModule = GetModuleHandleA(nullptr);
    InstallSystemServices(&input_);
    char folder[MAX_PATH];
    GetTempPathA(sizeof folder, folder);
    folder_ = std::string(folder) + "zir_sharpen_dialog\\";
    CreateFolder(folder_.c_str());
    // Drops the store of an earlier run. Several tests count presets or choose one by its place in
    // the list, which needs an empty start.
    DeleteFileAt((folder_ + "store.prf").c_str());
    gAppStore = OpenOrCreateFile("store.prf", folder_.c_str());
    ASSERT_NE(gAppStore, nullptr);
    // Created on the test's thread, the one that later runs the modal loop, so owner and dialog
    // share a message queue.
    owner_ = CreateWindowExA(0, "STATIC", "Besitzer", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 40, 40, 300, 200, nullptr,
                             nullptr, nullptr, nullptr);
    // Hands over the address of gCurrentFrame rather than its value, so the binding can be made
    // before SeedFrame has set a frame.
    BindToneEngine(ToneEngineSources{&gCurrentFrame, &gDefaults, &lightSource_});
  }
  void TearDown() override {
    DeleteAllFrames();
    // The pointer led into the list just deleted, so it is cleared before anything else can follow
    // it.
    gCurrentFrame = nullptr;
    DestroyWindow(owner_);
    // Unbinds the engine because lightSource_ is a member of this fixture and goes away with it.
    BindToneEngine(ToneEngineSources{nullptr, nullptr, nullptr});
    CloseFile(gAppStore);
    gAppStore = nullptr;
    InstallSystemServices(nullptr);
    SetModuleInstance(module_);
    ResetDataSourceState();
  }

  // Kind 1 is the unsharp mask alone, 2 descreening alone and 3 both. The pointer returned leads
  // into the list's own node, so it stays good after the dialog closes, until DeleteAllFrames.
  FrameRecord* SeedFrame(uint8_t kind) {
    FrameRecord frame{};
    InitFrameRecord(&frame, false);
    frame.colorMode = 2;
    frame.bitsPerChannel = 8;
    frame.filterMode = kind;
    frame.screenRulingCopy = 150;
    AppendFrameNode(NewFrameNode(frame));
    // Takes the head of the list, which is the frame just appended only if the list was empty. A
    // test that seeds more than once must delete the frames in between.
    gCurrentFrame = &FrameListHead()->frame;
    return gCurrentFrame;
  }

  // Runs the dialog with the robot's steps; the steps end it.
  INT_PTR Run(std::function<void(HWND)> steps) {
    // RunSharpenDialog blocks its caller, so the steps need a thread of their own. It starts first
    // and waits for the dialog to appear.
    std::thread robot([steps] {
      steps(WaitForModal("the sharpening dialog", [] {
        // Class #32770 is shared by all standard dialogs, so the window counts only if it holds
        // the amount edit. Until then the answer is null and the waiting goes on.
        HWND dialog = FindWindowA("#32770", nullptr);
        return dialog && GetDlgItem(dialog, kSharpenAmountEdit) ? dialog : nullptr;
      }));
    });
    // The modal loop here also answers the messages the robot sends. The steps must click OK or
    // Cancel on each path, or this call does not return.
    const INT_PTR result = RunSharpenDialog(owner_);
    // The steps write into locals of the test by reference. Joining first makes those values final
    // before the test reads them.
    robot.join();
    return result;
  }

  ScriptedInput input_;
  HWND owner_ = nullptr;
  uint8_t lightSource_ = 0;
  std::string folder_;
  ModuleHandle module_ = nullptr;
};

TEST_F(SharpenDialog, TypedValuesSlidersAndTheRulingAreStoredAsConverted) {
  FrameRecord* frame = SeedFrame(3);
  // The stored value is read through a function straight after typing, since two rows write the
  // same threshold field and the later one replaces the earlier.
  struct Typed {
    int item;
    const char* text;
    std::function<int()> stored;
    int expected;
  };
  // The threshold is held in tenths and takes a comma or a point: "2,5" is stored as 25 and "0.7"
  // as 7. Amount, limit and edges are stored as typed.
  const std::vector<Typed> cases = {
      {kSharpenAmountEdit, "250", [&] { return int(frame->sharpen942); }, 250},
      {kSharpenThresholdEdit, "2,5", [&] { return int(frame->sharpen941); }, 25},
      {kSharpenThresholdEdit, "0.7", [&] { return int(frame->sharpen941); }, 7},
      {kSharpenLimitEdit, "80", [&] { return int(frame->sharpen944); }, 80},
      {kSharpenLightEdgeEdit, "30", [&] { return int(frame->sharpen1488); }, 30},
      {kSharpenDarkEdgeEdit, "70", [&] { return int(frame->sharpen1490); }, 70},
  };
  std::vector<int> stored;
  int amountFromSlider = 0, thresholdFromSlider = 0, amountSliderAt = 0;
  std::string amountShown, rulingChosen, unitLabel, rulingShownInCm, rulingCombo;
  int rulingFromCombo = 0, rulingFromCm = 0;
  Run([&](HWND d) {
    Click(d, kSharpenExpertButton);  // the limit and edge rows
    for (const Typed& c : cases) {
      Type(d, c.item, c.text);
      stored.push_back(c.stored());
    }
    // The amount is still the 250 typed in the first row, which is what the expected slider
    // position is worked out from.
    amountSliderAt = static_cast<int>(SendDlgItemMessageA(d, kSharpenAmountSlider, TBM_GETPOS, 0, 0));
    Slide(d, kSharpenAmountSlider, 75);
    amountFromSlider = frame->sharpen942;
    amountShown = Text(d, kSharpenAmountEdit);
    // The slider's 50 is stored as 25, a threshold of 2.5, so the two scales differ by a factor of
    // two here.
    Slide(d, kSharpenThresholdSlider, 50);
    thresholdFromSlider = frame->sharpen941;
    Choose(d, kSharpenRulingCombo, 3);  // "Magazin (133 lpi)"
    rulingFromCombo = frame->screenRulingCopy;
    rulingChosen = ChosenText(d, kSharpenRulingCombo);
    // A click on the unit label switches the display from lines per inch to lines per centimetre.
    // The frame goes on holding lines per inch, which is why the 60 typed next arrives as 152.
    SendMessageA(d, WM_COMMAND, MAKEWPARAM(kSharpenRulingUnitLabel, STN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(d, kSharpenRulingUnitLabel)));
    unitLabel = Text(d, kSharpenRulingUnitLabel);
    rulingShownInCm = Text(d, kSharpenRulingEdit);
    Type(d, kSharpenRulingEdit, "60");
    rulingFromCm = frame->screenRulingCopy;
    // 152 lpi matches none of the named rulings, so the combo falls back to its entry for a custom
    // value.
    rulingCombo = ChosenText(d, kSharpenRulingCombo);
    Click(d, IDOK);
  });
  for (size_t i = 0; i < cases.size(); ++i) EXPECT_EQ(stored[i], cases[i].expected) << cases[i].text;
  EXPECT_EQ(amountSliderAt, 80);  // 250: a quarter of the way from 200 (75) to 400 (95)
  EXPECT_EQ(amountFromSlider, 200);
  EXPECT_EQ(amountShown, "200");
  EXPECT_EQ(thresholdFromSlider, 25);
  EXPECT_EQ(rulingFromCombo, 133);
  EXPECT_EQ(rulingChosen, "Magazin (133 lpi)");
  EXPECT_EQ(unitLabel, "lpcm");
  EXPECT_EQ(rulingShownInCm, "52");   // trunc(133 / 2.54 + 0.5)
  EXPECT_EQ(rulingFromCm, 152);       // trunc(60 x 2.54)
  EXPECT_EQ(rulingCombo, "<Benutzerdefiniert>");
  // The chosen unit is kept in the defaults, not in the frame, and remains after OK.
  EXPECT_EQ(GetDefault(gDefaults, kDefaultSizeUnit), 1);
}

// Timer 5006 looks every second; the correction waits 2000 ms after the last key.
TEST_F(SharpenDialog, AnAmountAboveTheRangeIsStoredAs500AndShownSoTwoSecondsLater) {
  FrameRecord* frame = SeedFrame(1);
  int storedAtOnce = 0;
  std::string shownAtOnce, shownBeforeDue, shownWhenDue;
  // Starts at a value the expectation rejects, so it cannot pass without having been read.
  size_t beepsBeforeDue = 99;
  DWORD selection = 0;
  Run([&](HWND d) {
    Type(d, kSharpenAmountEdit, "600");
    storedAtOnce = frame->sharpen942;
    shownAtOnce = Text(d, kSharpenAmountEdit);
    // The keys came at tick 1000, so the correction is due at 3000. This brings the clock to 2500,
    // still too early; the 600 added below make it 3100.
    input_.ticks += 1500;
    SendMessageA(d, WM_TIMER, kSharpenCorrectionTimer, 0);  // a tick before the correction is due
    shownBeforeDue = Text(d, kSharpenAmountEdit);
    beepsBeforeDue = input_.Beeps().size();
    input_.ticks += 600;
    // Here the dialog's own timer has to fire, in real time, so the wait allows for several of its
    // one-second rounds.
    WaitUntil([&] { return Text(d, kSharpenAmountEdit) == "500"; }, 4000);
    shownWhenDue = Text(d, kSharpenAmountEdit);
    // Without pointers EM_GETSEL packs the start into the low word and the end into the high word.
    // 0 and 3 mean that all of "500" is selected, so the next key replaces it.
    selection = static_cast<DWORD>(SendDlgItemMessageA(d, kSharpenAmountEdit, EM_GETSEL, 0, 0));
    Click(d, IDOK);
  });
  EXPECT_EQ(storedAtOnce, 500);
  EXPECT_EQ(shownAtOnce, "600");
  EXPECT_EQ(shownBeforeDue, "600");
  EXPECT_EQ(beepsBeforeDue, 0u);
  EXPECT_EQ(shownWhenDue, "500");
  EXPECT_EQ(LOWORD(selection), 0);
  EXPECT_EQ(HIWORD(selection), 3);
  // One beep of type 0: the braces make a list with a single element, not an empty one.
  EXPECT_EQ(input_.Beeps(), std::vector<uint32_t>{0});
  EXPECT_EQ(frame->sharpen942, 500);
}

TEST_F(SharpenDialog, ANegativeShowsTheLimitFromBelowAndTheLightsRow) {
  SetDefault(gDefaults, kDefaultNegativeMode, uint8_t{1});
  FrameRecord* frame = SeedFrame(1);
  // For a negative the dialog shows 100 minus the stored limit: 70 appears as 30 and a typed 40 is
  // stored as 60. The field itself keeps the same meaning for both modes.
  frame->sharpen944 = 70;
  std::string limitLabel, softLabel, limitShown;
  int sliderAt = 0, storedLimit = 0, limitFromSlider = 0;
  Run([&](HWND d) {
    limitLabel = Text(d, kSharpenLimitLabel);
    softLabel = Text(d, kSharpenSoftShadowsLabel);
    limitShown = Text(d, kSharpenLimitEdit);
    sliderAt = static_cast<int>(SendDlgItemMessageA(d, kSharpenLimitSlider, TBM_GETPOS, 0, 0));
    Type(d, kSharpenLimitEdit, "40");
    storedLimit = frame->sharpen944;
    Slide(d, kSharpenLimitSlider, 25);
    limitFromSlider = frame->sharpen944;
    Click(d, IDOK);
  });
  // The labels come as single-byte text, in which \xe4 is the a-umlaut. The escape ends before the
  // r, as that is no hexadecimal digit.
  EXPECT_EQ(limitLabel, "Sch\xe4rfe ab:");
  EXPECT_EQ(softLabel, "Lichter weich:");
  EXPECT_EQ(limitShown, "30");
  EXPECT_EQ(sliderAt, 30);
  EXPECT_EQ(storedLimit, 60);
  EXPECT_EQ(limitFromSlider, 75);  // the slider also counts from below
}

// Which groups and rows each kind shows, and the caption of the kind.
struct KindLayout {
  uint8_t kind;
  bool descreening;  // group 1500 with the ruling and "Vorschau Moiré"
  bool useMask;      // "Benutze Unschärfemaske"
  bool mask;         // group 1491 with its sliders and the expert button
  bool reset;
};

// Adds the kind as a parameter to the same fixture, so each row gets a fresh store and frame.
class SharpenDialogLayout : public SharpenDialog, public testing::WithParamInterface<KindLayout> {};

TEST_P(SharpenDialogLayout, ShowsTheGroupsOfTheKind) {
  const KindLayout& expected = GetParam();
  SeedFrame(expected.kind);
  std::string caption;
  // autoRow starts as true because it is expected to be false; the dialog has to supply that
  // answer.
  bool ruling = false, moire = false, useMask = false, group = false, amount = false, expert = false, autoRow = true,
       resetEnabled = false, useMaskChecked = false;
  RECT okAt = {};
  LONG rowPitch = 0, matrixBelowThreshold = 0;
  Run([&](HWND d) {
    // The hidden expert rows close up from their highest control: the matrix
    // row follows the threshold row one row's pitch below.
    rowPitch = Top(d, kSharpenThresholdEdit) - Top(d, kSharpenAmountEdit);
    matrixBelowThreshold = Top(d, kSharpenMatrixCombo) - Top(d, kSharpenThresholdEdit);
    char text[128] = {};
    GetWindowTextA(d, text, sizeof text);
    caption = text;
    ruling = Shown(d, kSharpenRulingCombo) && Shown(d, kSharpenDescreenGroup);
    moire = Shown(d, kSharpenMoireCheck);
    useMask = Shown(d, kSharpenUseMaskCheck);
    useMaskChecked = IsDlgButtonChecked(d, kSharpenUseMaskCheck) == BST_CHECKED;
    group = Shown(d, kSharpenMaskGroup);
    amount = Shown(d, kSharpenAmountSlider) && Shown(d, kSharpenAmountEdit);
    expert = Shown(d, kSharpenExpertButton);
    // These two rows are expected to be hidden for each of the three kinds.
    autoRow = Shown(d, 1031) || Shown(d, 1502);
    resetEnabled = IsWindowEnabled(GetDlgItem(d, kSharpenReset)) != FALSE;
    // The lowest control: the buttons, or "Prescan" below the pictures.
    RECT prescanAt = {};
    GetWindowRect(GetDlgItem(d, IDOK), &okAt);
    GetWindowRect(GetDlgItem(d, kSharpenPrescanButton), &prescanAt);
    RECT client;
    GetWindowRect(d, &client);
    // From here okAt.bottom no longer holds a coordinate but the gap between the lower edge of the
    // dialog's window and its lowest control. GetWindowRect includes the window border, so a small
    // remainder is normal and the check allows less than 40.
    okAt.bottom = client.bottom - std::max(okAt.bottom, prescanAt.bottom);
    // For looking at the dialog of each kind (tools/screenshot.sh) while it is open.
    if (const char* hold = std::getenv("ZIR_SHARPEN_HOLD_MS")) Sleep(std::atoi(hold));
    Click(d, IDCANCEL);
  });
  EXPECT_EQ(caption, ModuleString(FilterKindString(expected.kind)));
  EXPECT_EQ(ruling, expected.descreening);
  EXPECT_EQ(moire, expected.descreening);
  EXPECT_EQ(useMask, expected.useMask);
  // The mark follows the kind even where the box is hidden: kind 1 uses the mask but does not show
  // the check box.
  EXPECT_EQ(useMaskChecked, expected.kind == 3 || expected.kind == 1);
  EXPECT_EQ(group, expected.mask);
  EXPECT_EQ(amount, expected.mask);
  EXPECT_EQ(expert, expected.mask);
  EXPECT_FALSE(autoRow);
  EXPECT_EQ(resetEnabled, expected.reset);
  EXPECT_LT(okAt.bottom, 40) << "the dialog ends below its lowest control, the gaps closed";
  // Kind 2 hides the mask rows, so their spacing says nothing there.
  if (expected.mask) {
    EXPECT_GT(rowPitch, 0);
    EXPECT_EQ(matrixBelowThreshold, rowPitch);
  }
}

INSTANTIATE_TEST_SUITE_P(Kinds, SharpenDialogLayout,
                         testing::Values(KindLayout{1, false, false, true, true}, KindLayout{2, true, true, false, false},
                                         KindLayout{3, true, true, true, true}));

TEST_F(SharpenDialog, UseMaskSwitchesTheDescreeningKindsAndTheirLayout) {
  FrameRecord* frame = SeedFrame(2);
  int kindAfterFirst = 0, kindAfterSecond = 0;
  bool groupAfterFirst = false, groupAfterSecond = true;
  std::string captionAfterFirst;
  Run([&](HWND d) {
    // Each click changes the frame's kind at once, 2 to 3 and back, and the groups follow without
    // the dialog being reopened.
    Click(d, kSharpenUseMaskCheck);
    kindAfterFirst = frame->filterMode;
    groupAfterFirst = Shown(d, kSharpenMaskGroup);
    char text[128] = {};
    GetWindowTextA(d, text, sizeof text);
    captionAfterFirst = text;
    Click(d, kSharpenUseMaskCheck);
    kindAfterSecond = frame->filterMode;
    groupAfterSecond = Shown(d, kSharpenMaskGroup);
    Click(d, IDOK);
  });
  EXPECT_EQ(kindAfterFirst, 3);
  EXPECT_TRUE(groupAfterFirst);
  EXPECT_EQ(captionAfterFirst, "USM & Entrasterung");
  EXPECT_EQ(kindAfterSecond, 2);
  EXPECT_FALSE(groupAfterSecond);
}

// Hidden expert rows hold the defaults: hiding them puts the defaults back,
// and the preset combo names the preset those values match again.
TEST_F(SharpenDialog, HidingTheExpertRowsPutsTheirDefaultsBack) {
  FrameRecord* frame = SeedFrame(1);
  // Taken from the untouched frame and stored before the dialog opens, so this preset equals the
  // state that hiding the rows must bring back.
  const SharpenPresetRecord asSeeded = MakeSharpenPreset(*frame, 1);
  ASSERT_TRUE(RecordStoreAdd(gAppStore, kSharpenPresetType, 128, &asSeeded, sizeof asSeeded, "USM_Fein"));
  bool hiddenAtStart = false, shownAfterClick = false, hiddenAgain = false;
  int limitTyped = 0;
  std::string presetEdited, presetHidden;
  Run([&](HWND d) {
    hiddenAtStart = !Shown(d, kSharpenLimitSlider) && !Shown(d, kSharpenSoftShadowsCheck);
    Click(d, kSharpenExpertButton);
    shownAfterClick = Shown(d, kSharpenLimitSlider) && Shown(d, kSharpenDarkEdgeEdit);
    Type(d, kSharpenLimitEdit, "80");
    Type(d, kSharpenLightEdgeEdit, "20");
    Click(d, kSharpenSoftShadowsCheck);
    // Read before the rows are hidden again; afterwards the field is back at 100 and would not
    // show that the typing had arrived.
    limitTyped = frame->sharpen944;
    // No stored preset matches the edited values, so the combo stands on its save entry.
    presetEdited = ChosenText(d, kSharpenPresetCombo);
    Click(d, kSharpenExpertButton);
    hiddenAgain = !Shown(d, kSharpenLimitSlider);
    presetHidden = ChosenText(d, kSharpenPresetCombo);
    Click(d, IDOK);
  });
  EXPECT_TRUE(hiddenAtStart);
  EXPECT_TRUE(shownAfterClick);
  EXPECT_EQ(limitTyped, 80);
  EXPECT_TRUE(hiddenAgain);
  EXPECT_EQ(presetEdited, "Speichern...");
  EXPECT_EQ(presetHidden, "USM_Fein");
  EXPECT_EQ(frame->sharpen944, 100);
  EXPECT_EQ(frame->sharpen1488, 50);
  EXPECT_EQ(frame->sharpen1490, 50);
  EXPECT_EQ(frame->sharpen948, 0);
}

// A frame whose expert values are not all the defaults opens with their rows
// shown, whichever of the four differs.
TEST_F(SharpenDialog, AnyExpertValueOffItsDefaultShowsTheRowsAtOpening) {
  // Each row changes a single value, so a check that overlooked one of the four would fail on
  // exactly that row. The name goes into the failure message.
  const struct {
    const char* value;
    void (*change)(FrameRecord*);
  } cases[] = {
      {"limit", [](FrameRecord* f) { f->sharpen944 = 80; }},
      {"dark edge", [](FrameRecord* f) { f->sharpen1488 = 40; }},
      {"light edge", [](FrameRecord* f) { f->sharpen1490 = 40; }},
      {"soft shadows", [](FrameRecord* f) { f->sharpen948 = 1; }},
  };
  for (const auto& c : cases) {
    c.change(SeedFrame(1));
    bool shown = false;
    Run([&](HWND d) {
      shown = Shown(d, kSharpenLimitSlider) && Shown(d, kSharpenDarkEdgeEdit) && Shown(d, kSharpenSoftShadowsCheck);
      Click(d, IDCANCEL);
    });
    EXPECT_TRUE(shown) << c.value;
    // SeedFrame takes the head of the list, so the old frame has to go before the next round.
    DeleteAllFrames();
  }
}

TEST_F(SharpenDialog, PresetsAreSavedAsUsmRecordsAndReplacedOnlyWithYes) {
  FrameRecord* frame = SeedFrame(1);
  frame->sharpen941 = 12;
  frame->sharpen942 = 300;
  frame->sharpenFlag = 2;
  // Answers the prompts in the order they come: a name for the first save, then twice the same
  // name followed by the question about replacing, refused once and accepted once.
  ScopedPrompts prompts;
  prompts.Accept(PromptKind::kName, "USM_Fein");
  prompts.Accept(PromptKind::kName, "USM_Fein").Reply(kAnswerNo);
  prompts.Accept(PromptKind::kName, "USM_Fein").Reply(kAnswerYes);
  std::string afterSave, afterChange, afterNo;
  int presetItems = 0;
  Run([&](HWND d) {
    // The save entry is the last one, so the number of items is also its 1-based index. The count
    // is read again after saving because the new preset moves it down.
    const int save = static_cast<int>(SendDlgItemMessageA(d, kSharpenPresetCombo, CB_GETCOUNT, 0, 0));
    Choose(d, kSharpenPresetCombo, save);
    afterSave = ChosenText(d, kSharpenPresetCombo);
    presetItems = static_cast<int>(SendDlgItemMessageA(d, kSharpenPresetCombo, CB_GETCOUNT, 0, 0));
    // Makes the frame differ from the saved preset. Refusing the replacement must then leave the
    // combo on the save entry, as the frame still matches no preset.
    Type(d, kSharpenAmountEdit, "120");
    afterChange = ChosenText(d, kSharpenPresetCombo);
    Choose(d, kSharpenPresetCombo, presetItems);
    afterNo = ChosenText(d, kSharpenPresetCombo);
    Choose(d, kSharpenPresetCombo, presetItems);
    Click(d, IDOK);
  });
  EXPECT_EQ(afterSave, "USM_Fein");
  EXPECT_EQ(presetItems, 3);  // the preset, "Löschen...", "Speichern..."
  EXPECT_EQ(afterChange, "Speichern...");
  EXPECT_EQ(afterNo, "Speichern...");
  // Three names and two questions. Entry 2 is the first question about replacing, since the first
  // save met no preset of that name.
  ASSERT_GE(prompts.Asked().size(), 5u);
  EXPECT_EQ(prompts.Asked(0).initial, "USM_");
  EXPECT_EQ(prompts.Asked(0).textId, 724u);
  EXPECT_EQ(prompts.Asked(2).textId, 501u);
  // Accepting replaces the record; a second one of the same name would make this 2.
  EXPECT_EQ(RecordStoreCount(gAppStore, kSharpenPresetType), 1);
  int32_t id = 0;
  ASSERT_TRUE(RecordStoreFind(gAppStore, kSharpenPresetType, "USM_Fein", &id));
  // Read as raw bytes to pin the stored layout. Amount and edges take two bytes, low byte first,
  // so 120 is stored as 120, 0; an amount up to 500 would not fit in one.
  uint8_t bytes[14] = {};
  ASSERT_TRUE(RecordStoreRead(gAppStore, kSharpenPresetType, id, bytes, sizeof bytes));
  // Kind 1, threshold 12, amount 120, limit 100, 0, 0, soft shadows 0, matrix 2, edges 50 and 50.
  const uint8_t expected[14] = {1, 12, 120, 0, 100, 0, 0, 0, 0, 2, 50, 0, 50, 0};
  EXPECT_EQ(std::memcmp(bytes, expected, sizeof bytes), 0);
}

// Cancel after a preset, the kind, parameters and the monochrome flag changed.
TEST_F(SharpenDialog, AbbruchLeavesTheFrameAsItWasByteForByte) {
  FrameRecord* frame = SeedFrame(3);
  SharpenPresetRecord preset = {};
  preset.kind = 1;
  preset.threshold = 40;
  preset.amount = 222;
  preset.limit = 60;
  preset.matrix = 1;
  preset.lightEdge = 10;
  preset.darkEdge = 90;
  ASSERT_TRUE(RecordStoreAdd(gAppStore, kSharpenPresetType, 128, &preset, sizeof preset, "USM_Grob"));
  // A copy of the whole record, so the comparison at the end also catches a changed field that
  // this test does not name.
  const FrameRecord before = *frame;
  int amountLoaded = 0, kindSwitched = 0;
  uint8_t monochromeSet = 0;
  const INT_PTR result = Run([&](HWND d) {
    Choose(d, kSharpenPresetCombo, 1);
    amountLoaded = frame->sharpen942;
    Click(d, kSharpenUseMaskCheck);
    kindSwitched = frame->filterMode;
    Type(d, kSharpenRulingEdit, "100");
    Choose(d, kSharpenMatrixCombo, 3);
    Click(d, kSharpenMonochromeCheck);
    // This flag lives in the defaults and changes as soon as it is clicked, so Cancel has to
    // restore it separately from the frame.
    monochromeSet = GetDefault(gDefaults, kDefaultMonochromePrescan);
    Click(d, IDCANCEL);
  });
  EXPECT_EQ(result, 0);
  EXPECT_EQ(amountLoaded, 222);
  EXPECT_EQ(kindSwitched, 2);
  EXPECT_EQ(monochromeSet, 1);
  EXPECT_EQ(std::memcmp(&before, frame, sizeof before), 0);
  EXPECT_EQ(GetDefault(gDefaults, kDefaultMonochromePrescan), 0);
}

// The dialog opens again where the user left it (its position slot, 10).
TEST_F(SharpenDialog, AMovedDialogReopensWhereItWasLeft) {
  SeedFrame(3);
  // The helper supplies the steps and this function opens the dialog for them and closes it. It
  // closes with Cancel, so the position has to be kept without OK as well.
  EXPECT_TRUE(ReopensWhereMoved(
      [&](const auto& steps) {
        Run([&](HWND d) {
          steps(d);
          Click(d, IDCANCEL);
        });
      },
      {119, 83}));
}

// Abbruch puts back the monochrome prescan as the dialog found it, also when it was on.
TEST_F(SharpenDialog, AbbruchPutsBackAMonochromePrescanThatWasOn) {
  SeedFrame(3);
  // Set before opening, so restoring the found value differs from simply clearing the flag: the
  // click makes it 0 and Cancel must bring back 1.
  SetDefault(gDefaults, kDefaultMonochromePrescan, uint8_t{1});
  uint8_t cleared = 1;
  Run([&](HWND d) {
    Click(d, kSharpenMonochromeCheck);
    cleared = GetDefault(gDefaults, kDefaultMonochromePrescan);
    Click(d, IDCANCEL);
  });
  EXPECT_EQ(cleared, 0);
  EXPECT_EQ(GetDefault(gDefaults, kDefaultMonochromePrescan), 1);
  // The defaults are global to the test program, so the flag is not left on for the tests that
  // follow.
  SetDefault(gDefaults, kDefaultMonochromePrescan, uint8_t{0});
}

// With Shift the prescan button's hint offers the update of the picked detail
// only once a detail was picked in this opening, not after an earlier one's pick.
TEST_F(SharpenDialog, TheShiftCompareHintWaitsForADetailPickedInThisOpening) {
  SeedFrame(3);
  gSharpenCompareSet = 1;   // as an earlier opening's pick left it
  input_.shift = true;
  char shown[kHintTextSize] = "", compareHint[kHintTextSize] = "";
  Run([&](HWND d) {
    // Composed before anything was picked in this opening. If the dialog had kept the flag set
    // above, this text would equal the second one and the last check would fail.
    ComposeControlHint(1564, d, kSharpenPrescanButton, shown);
    gSharpenCompareSet = 1;
    ComposeControlHint(1564, d, kSharpenPrescanButton, compareHint);
    Click(d, IDCANCEL);
  });
  input_.shift = false;
  EXPECT_STRNE(compareHint, "");
  EXPECT_STRNE(shown, compareHint);
}

// Holding the left button over the after picture shows it unsharpened. The
// frame's tone blocks are those of a new frame, which keep the stripes apart.
TEST_F(SharpenDialog, HoldingTheButtonOverTheAfterPictureShowsItUnsharpened) {
  FrameRecord* frame = SeedFrame(1);
  FrameRecord fresh{};
  InitFrameRecord(&fresh, true);
  std::memcpy(frame->tone, fresh.tone, sizeof frame->tone);
  // With no threshold and the largest amount, sharpening is sure to act on the edges of the
  // stripes.
  frame->sharpen941 = 0;
  frame->sharpen942 = 500;
  std::vector<uint8_t> held, released, plain, sharp;
  Run([&](HWND d) {
    SharpenPreviewState& state = gSharpenPreview;
    // Closes the dialog even when there is no raw picture, as Run would not return otherwise. The
    // vectors then stay empty and the first assertion reports it.
    if (!state.rawAfter) return Click(d, IDOK);
    // A raw picture with stripes, so that sharpening changes it.
    const int32_t width = GlobalDibWidth(state.rawAfter), height = GlobalDibHeight(state.rawAfter);
    // The stripes are four pixels wide: x 0 to 3 get 60, 4 to 7 get 200, 8 to 11 get 60 again.
    // Three of the four bytes of a pixel are written and the fourth is left as it was.
    uint8_t* bits = GlobalDibBits(state.rawAfter);
    for (int32_t y = 0; y < height; ++y)
      for (int32_t x = 0; x < width; ++x)
        std::memset(bits + y * GlobalDibStride(state.rawAfter) + x * 4, (x / 4) % 2 ? 200 : 60, 3);
    GlobalDib mine = CreateGlobalDib(height, width, 32, true);
    // The last argument switches the sharpening. Both reference pictures come from the same raw
    // data and frame as the dialog's own, so they can be compared byte for byte.
    RenderSharpenPreview(state.rawAfter, mine, frame, false);
    plain = Pixels(mine);
    RenderSharpenPreview(state.rawAfter, mine, frame, true);
    sharp = Pixels(mine);
    FreeGlobalDib(mine);
    RECT r;
    GetWindowRect(GetDlgItem(d, kSharpenAfterItem), &r);
    POINT centre = {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    // A mouse message carries client coordinates of the window that receives it, here the dialog,
    // while GetWindowRect gives screen coordinates.
    ScreenToClient(d, &centre);
    SendMessageA(d, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(centre.x, centre.y));
    // The press has been handled by the time SendMessage returns, so the picture is already
    // redrawn and no wait is needed.
    held = Pixels(state.displayAfter);
    SendMessageA(d, WM_LBUTTONUP, 0, MAKELPARAM(centre.x, centre.y));
    released = Pixels(state.displayAfter);
    Click(d, IDOK);
  });
  ASSERT_FALSE(plain.empty());
  // If both references were equal, the two checks below would pass whatever the button did.
  EXPECT_NE(plain, sharp);
  EXPECT_TRUE(held == plain) << "held: the after picture unsharpened";
  EXPECT_TRUE(released == sharp) << "released: sharpened again";
}

// "Prescan" reads "Update" while Shift is held over a picked detail.
TEST_F(SharpenDialog, ThePrescanButtonReadsUpdateWithShiftOverAPickedDetail) {
  SeedFrame(1);
  std::string plain, withShiftOnly, withDetail;
  Run([&](HWND d) {
    plain = Text(d, kSharpenPrescanButton);
    // Shift is tested first without a detail and then with one, which shows that the button needs
    // both before it changes.
    input_.shift = true;
    SendMessageA(d, WM_TIMER, kSharpenHintTimer, 0);  // a tick that reads the keys
    withShiftOnly = Text(d, kSharpenPrescanButton);
    gSharpenPreview.detail = DRect{1, 1, 0.1, 0.1};
    // No tick is sent this time; the dialog's own hint timer has to notice the detail.
    WaitUntil([&] { return Text(d, kSharpenPrescanButton) == "Update"; }, 4000);
    withDetail = Text(d, kSharpenPrescanButton);
    input_.shift = false;
    Click(d, IDOK);
  });
  EXPECT_EQ(plain, "Prescan");
  EXPECT_EQ(withShiftOnly, "Prescan");
  EXPECT_EQ(withDetail, "Update");
}

// "Vorschau Moiré" shows the image without descreening before; the zoom
// pictures step the factor within 1..8 and show it.
TEST_F(SharpenDialog, MoirePreviewAndZoomFollowTheirControls) {
  SeedFrame(3);
  std::string beforeCaption, moireCaption, afterCaption, zoomIn, zoomBack;
  bool moireFlag = false;
  Run([&](HWND d) {
    beforeCaption = Text(d, 1535);
    afterCaption = Text(d, 1536);
    Click(d, kSharpenMoireCheck);
    moireFlag = gSharpenPreview.moirePreview;
    moireCaption = Text(d, 1535);
    auto clickPicture = [d](int item) {
      SendMessageA(d, WM_COMMAND, MAKEWPARAM(item, STN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(d, item)));
    };
    // Seven steps lie between 1x and 8x, so nine clicks run past the upper end and ten past the
    // lower one. The factor must stop at both.
    for (int i = 0; i < 9; ++i) clickPicture(kSharpenZoomIn);
    zoomIn = Text(d, kSharpenZoomLabel);
    for (int i = 0; i < 10; ++i) clickPicture(kSharpenZoomOut);
    zoomBack = Text(d, kSharpenZoomLabel);
    Click(d, IDOK);
  });
  EXPECT_EQ(beforeCaption, "nicht gesch\xe4rft");
  EXPECT_EQ(afterCaption, "entrastert und gesch\xe4rft");
  EXPECT_TRUE(moireFlag);
  EXPECT_EQ(moireCaption, "nicht entrastert");
  EXPECT_EQ(zoomIn, "8x");
  EXPECT_EQ(zoomBack, "1x");
}

// The dialog loads its pictures each time it opens and repaints its previews
// on every change: each closing and each paint gives back what it made, or a
// long session runs out of GDI handles and the program stops drawing.
TEST_F(SharpenDialog, PaintingAgainKeepsNoGdiHandle) {
  SeedFrame(3);
  auto clickPicture = [](HWND d, int item) {
    SendMessageA(d, WM_COMMAND, MAKEWPARAM(item, STN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(d, item)));
  };
  // Each row's steps run in a dialog opened for them and closed after them.
  const struct {
    const char* name;
    std::function<void(HWND)> steps;
  } rows[] = {
      {"the dialog opened and closed", [](HWND) {}},
      {"the dialog repainted", [](HWND d) { RepaintNow(d); }},
      {"the previews zoomed in and out", [&](HWND d) {
         clickPicture(d, kSharpenZoomIn);
         clickPicture(d, kSharpenZoomOut);
       }},
  };
  for (const auto& row : rows) {
    const long kept = GdiHandlesKeptBy([&] {
      Run([&](HWND d) {
        row.steps(d);
        // Painting has to be finished before the dialog closes, or the handles it uses would not
        // be part of the measurement.
        WaitForPainted(d);
        Click(d, IDCANCEL);
      });
    });
    // A negative result means the count cannot be used on this system, so the test is skipped
    // rather than passed.
    if (kept < 0) GTEST_SKIP() << "GDI handles do not run out here";
    EXPECT_EQ(kept, 0) << row.name;
  }
}

}  // namespace
