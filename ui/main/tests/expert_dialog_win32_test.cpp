// The expert dialog over the real main window with a generated preview: opened
// from the floating palette by real clicks (mode 1 on the expert button, mode 2
// by a double press of the pipette button), its fields typed with a scripted
// clock and speaker, its buttons pressed, Alt+digit and Ctrl+Z as real keys
// through the tool's message-filter hook. The other tools the palette opens
// run over the same window and preview; the Histogram dialog's graph markers
// are dragged with real pointer moves, its Alt switch held on a scripted key.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <iterator>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "foundation/dialogs/testing/window_wait_win32.h"
#include "foundation/dialogs/testing/gdi_handles_win32.h"
#include "foundation/dialogs/testing/pointer_looks.h"
#include "color/matrix12_presets.h"
#include "color/selective_color.h"
#include "foundation/dialogs/testing/scoped_prompts.h"
#include "foundation/dialogs/testing/thread_window_win32.h"
#include "foundation/file_io.h"
#include "foundation/global_dib.h"
#include "foundation/scripted_system.h"
#include "frames/frame_list.h"
#include "frames/frame_region_paint.h"
#include "frames/orientation/preview_orientation.h"
#include "frames/task_route_palette.h"
#include "records/defaults_block.h"
#include "session/preview_store.h"
#include "state/data_source_state.h"
#include "tone/expert_values.h"
#include "tone/histogram_graph_layout.h"
#include "tone/tone_engine_state.h"
#include "ui/main/dialog_shell.h"
#include "ui/main/tests/frame_list_fixture.h"
#include "ui/main/tests/guided_palette_opening.h"
#include "ui/main/tests/stores_fixture.h"
#include "ui/main/tone_hooks_install.h"
#include "ui/shell/densitometer_readout.h"
#include "ui/shell/densitometer_sample.h"
#include "ui/shell/main_dialog_support.h"
#include "ui/shell/window_state_records.h"
#include "ui/shell/win32/preview_rendering_win32.h"
#include "ui/shell/win32/window_classes_win32.h"
#include "ui/tone/expert_dialog_win32.h"
#include "ui/tone/histogram_dialog_win32.h"
#include "ui/tone/histogram_graph_win32.h"

namespace {

constexpr int kExpertButton = 1058, kPipetteButton = 1066;
constexpr int kGraph = 1099, kRamp = 1100, kGraphToggle = 1101, kDisplaySwitch = 1098, kReportButton = 1110;
constexpr int kOk = 1075, kCancel = 1074;
constexpr char kExpertTitle[] = "Experten Dialog", kMidPipetteTitle[] = "Mitten-Pipette";

// The real system with a clock, a speaker and an Alt key of the test's own,
// counting the looks of the loops that follow the pointer.
class ClockAndSpeaker : public PointerLookCounter {
 public:
  std::atomic<uint32_t> ticks{50000};
  std::atomic<int> beeps{0};
  std::atomic<bool> altHeld{false};
  void SoundBeep(uint32_t) override { ++beeps; }
  uint32_t TickCount() override { return ticks; }
  bool AsyncKeyDown(int key) override {
    return (key == VK_MENU && altHeld) || PointerLookCounter::AsyncKeyDown(key);
  }
};

std::atomic<int> gNegativeRefreshes{0};

LRESULT CALLBACK CountNegativeRefreshes(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == kRefreshNegativeToolMessage) ++gNegativeRefreshes;
  return DefWindowProcA(window, message, wParam, lParam);
}

// A key pressed while a modifier is held, each key taken by the dialog's thread before the next.
void Chord(HWND dialog, WORD modifier, WORD key) { InputSteps(dialog).Chord(modifier, key); }

HWND WaitForDialog(const char* title) { return WaitForShownWindow("#32770", title); }

std::string Text(HWND dialog, int id) {
  char text[64] = {};
  GetDlgItemTextA(dialog, id, text, sizeof text);
  return text;
}

bool WaitForText(HWND dialog, int id, const std::string& wanted) {
  return WaitUntil([&] { return Text(dialog, id) == wanted; }, 3000);
}

// The person's typing: the field's text selected and replaced key by key.
void Type(HWND dialog, int id, const char* text) {
  HWND edit = GetDlgItem(dialog, id);
  SendMessageA(edit, EM_SETSEL, 0, -1);
  for (const char* c = text; *c; ++c) SendMessageA(edit, WM_CHAR, static_cast<WPARAM>(*c), 0);
}

void Press(HWND dialog, int id) { SendMessageA(GetDlgItem(dialog, id), BM_CLICK, 0, 0); }

void Focus(HWND dialog, int id) {
  SendMessageA(dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(GetDlgItem(dialog, id)), TRUE);
  SendMessageA(GetDlgItem(dialog, id), EM_SETSEL, 0, -1);
}

POINT Centre(HWND window) {
  RECT r;
  GetWindowRect(window, &r);
  return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

int ClientHeight(HWND window) {
  RECT r;
  GetClientRect(window, &r);
  return r.bottom;
}

class ExpertDialogOnMainWindow : public StoresTest {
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
    SetDefault(gDefaults, kDefaultGammaReflective, 1.0);
    SetDefault(gDefaults, kDefaultColorModelRgb, uint8_t{1});
    InstallUserInterfaceToneHooks();
    ASSERT_TRUE(CreateMainDialog());
    RunPostedGuidedPaletteCommand();
    gMainAccelerators[0] = LoadAcceleratorsA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(219));
    ASSERT_NE(gMainAccelerators[0], nullptr);
    dialog_ = static_cast<HWND>(gMainDialog);
    palette_ = static_cast<HWND>(gPaletteWindow);
    ASSERT_NE(palette_, nullptr);
    // The guided palette opens at its place over the preview; the user closes it with its close box.
    if (HWND guided = static_cast<HWND>(gTaskRoutePalette->GetPaletteWindow())) SendMessageA(guided, WM_CLOSE, 0, 0);
    // The prescan's image: a ramp at the preview's size.
    HWND preview = GetDlgItem(dialog_, 1047);
    RECT client;
    GetClientRect(preview, &client);
    ASSERT_TRUE(AllocPreviewBuffers(client.bottom, client.right));
    FillGlobalDibGradient(gPreviewBaseDib, MakeColorRef(20, 40, 60), MakeColorRef(220, 200, 180), true);
    CopyGlobalDib(gPreviewBaseDib, gPreviewDib);
    DeleteAllFrames();
    AppendFramesAt({DRect{1, 1, 2, 2}});
    ASSERT_NE(gCurrentFrame, nullptr);
    opening_ = *gCurrentFrame;
    InstallSystemServices(&clock_);
  }
  void TearDown() override {
    InstallSystemServices(nullptr);
    DestroyMainDialog();
    DestroyAcceleratorTable(static_cast<HACCEL>(gMainAccelerators[0]));
    gMainAccelerators[0] = nullptr;
    DeleteAllFrames();
    SetModuleInstance(module_);
    StoresTest::TearDown();
  }
  // The palette above every other window; false when its button is still covered.
  bool PaletteButtonReachable(int id) {
    SetWindowPos(palette_, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
    UpdateWindow(palette_);
    HWND button = GetDlgItem(palette_, id);
    return button && WindowFromPoint(Centre(button)) == button;
  }
  // The steps of the person's gesture on the window, each waited for until taken.
  InputSteps Gesture(HWND window) { return GestureInto(window, &clock_.looks); }
  // The person's click on the palette's button, from the pointer's way there to the release.
  void ClickPaletteButton(int id) {
    InputSteps hand = Gesture(palette_);
    hand.Click(Centre(GetDlgItem(palette_, id)));
  }
  // This thread runs the windows (the dialog's modal loop among them) until the person is done.
  static void RunWindowsWhile(std::thread& person, const std::atomic<bool>& done) {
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
  // The dialog opened from the palette as the product does, the person working it from another thread.
  template <typename Person>
  void RunDialog(int mode, Person person) {
    std::atomic<bool> done{false};
    std::thread hand([&] {
      HWND dialog = WaitForDialog(mode == 2 ? kMidPipetteTitle : kExpertTitle);
      if (dialog) person(dialog);
      done = true;
    });
    RunExpertDialog(palette_, mode);
    done = true;
    hand.join();
  }
  int32_t Shown(int row, int column) const { return ExpertShownValue(*gCurrentFrame, row, column, true); }
  bool FrameAsOpened() const { return std::memcmp(gCurrentFrame, &opening_, sizeof opening_) == 0; }

  ClockAndSpeaker clock_;
  ModuleHandle module_ = nullptr;
  HWND dialog_ = nullptr;
  HWND palette_ = nullptr;
  FrameRecord opening_ = {};
};

// What the person saw, read on the person's thread and checked afterwards.
struct Seen {
  std::vector<std::string> texts;
  void Add(HWND dialog, int id) { texts.push_back(Text(dialog, id)); }
};

TEST_F(ExpertDialogOnMainWindow, ARealClickOnTheExpertButtonShowsTheGridItsDisplaysAndItsGraph) {
  if (!PaletteButtonReachable(kExpertButton)) GTEST_SKIP() << "another window covers the palette";
  // A negative tool window that counts its refresh requests.
  WNDCLASSA type = {};
  type.lpfnWndProc = CountNegativeRefreshes;
  type.hInstance = GetModuleHandleA(nullptr);
  type.lpszClassName = "ExpertNegativeToolStandIn";
  RegisterClassA(&type);
  HWND negativeTool = CreateWindowA(type.lpszClassName, "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, type.hInstance,
                                    nullptr);
  gNegativeToolWindow = negativeTool;
  gNegativeRefreshes = 0;
  char reportPath[MAX_PATH] = {};
  GetCurrentDirectoryA(MAX_PATH, reportPath);
  std::strcat(reportPath, "\\expert_report.txt");
  DeleteFileAt(reportPath);
  ScopedPrompts prompts;
  prompts.Accept(PromptKind::kSaveFile, reportPath);

  Seen rgb, cmy, labels;
  std::atomic<bool> done{false};
  bool graphShown = false, graphHiddenAfterToggle = true, graphBack = false;
  int height = 0, collapsedHeight = 0, restoredHeight = 0, refreshesAfterSwitch = -1;
  uint8_t displayAfterSwitch = 1;
  std::thread person([&] {
    ClickPaletteButton(kExpertButton);
    HWND d = WaitForDialog(kExpertTitle);
    if (d) {
      for (int row = 0; row < kExpertRows; ++row) labels.Add(d, ExpertRowLabelId(row));
      for (int column = 0; column < kExpertColumns; ++column) {
        rgb.Add(d, ExpertHeaderId(column));
        for (int row = 0; row < kExpertTargetRow; ++row) rgb.Add(d, ExpertControlId(row, column));
      }
      Press(d, kDisplaySwitch);
      displayAfterSwitch = GetDefault(gDefaults, kDefaultColorModelRgb);
      refreshesAfterSwitch = gNegativeRefreshes;
      for (int column = 0; column < kExpertColumns; ++column) {
        cmy.Add(d, ExpertHeaderId(column));
        for (int row = 0; row < kExpertGradationRows; ++row) cmy.Add(d, ExpertControlId(row, column));
      }
      Press(d, kDisplaySwitch);
      graphShown = IsWindowVisible(GetDlgItem(d, kGraph)) != 0;
      height = ClientHeight(d);
      SendMessageA(GetDlgItem(d, kGraphToggle), WM_LBUTTONDOWN, MK_LBUTTON, 0);
      SendMessageA(GetDlgItem(d, kGraphToggle), WM_LBUTTONUP, 0, 0);
      graphHiddenAfterToggle = !IsWindowVisible(GetDlgItem(d, kGraph));
      collapsedHeight = ClientHeight(d);
      SendMessageA(GetDlgItem(d, kGraphToggle), WM_LBUTTONDOWN, MK_LBUTTON, 0);
      SendMessageA(GetDlgItem(d, kGraphToggle), WM_LBUTTONUP, 0, 0);
      graphBack = IsWindowVisible(GetDlgItem(d, kGraph)) != 0;
      restoredHeight = ClientHeight(d);
      Press(d, kReportButton);
      Press(d, kOk);
    }
    done = true;
  });
  RunWindowsWhile(person, done);
  gNegativeToolWindow = nullptr;
  DestroyWindow(negativeTool);

  ASSERT_EQ(labels.texts.size(), 16u) << "the dialog did not open from the expert button";
  EXPECT_EQ(labels.texts[0], "000 %:");
  EXPECT_EQ(labels.texts[7], "Range-Max:");
  EXPECT_EQ(labels.texts[9], "Tiefe auf %:");
  EXPECT_EQ(labels.texts[14], "Mitten-Pipette von:");
  EXPECT_EQ(labels.texts[15], "Mitten-Pipette zu:");
  // Per column: the header, rows 0-6, then the range ends and the three contrasts.
  const std::vector<std::string> column = {"0", "32", "64", "128", "192", "224", "256",
                                           "0", "256", "0", "256", "0", "0", "0", "0"};
  const std::vector<std::string> headers = {"R:", "G:", "B:", "Gr:"}, inks = {"C:", "M:", "Y:", "Gr:"};
  const std::vector<std::string> percents = {"0", "12", "25", "50", "75", "87", "100"};
  ASSERT_EQ(rgb.texts.size(), 64u);
  ASSERT_EQ(cmy.texts.size(), 32u);
  for (int c = 0; c < kExpertColumns; ++c) {
    EXPECT_EQ(rgb.texts[16 * c], headers[c]);
    EXPECT_EQ(cmy.texts[8 * c], inks[c]);
    for (int row = 0; row < kExpertTargetRow; ++row) EXPECT_EQ(rgb.texts[16 * c + 1 + row], column[row]) << row;
    for (int row = 0; row < kExpertGradationRows; ++row) EXPECT_EQ(cmy.texts[8 * c + 1 + row], percents[row]) << row;
  }
  EXPECT_EQ(displayAfterSwitch, 0);
  EXPECT_EQ(refreshesAfterSwitch, 1);
  EXPECT_EQ(GetDefault(gDefaults, kDefaultColorModelRgb), 1);
  // The graph collapses and comes back with the dialog's height.
  EXPECT_EQ(graphShown, GetSystemMetrics(SM_CYSCREEN) >= 600);
  EXPECT_EQ(graphHiddenAfterToggle, graphShown);
  EXPECT_EQ(graphBack, graphShown);
  EXPECT_GT(std::abs(collapsedHeight - height), 50);
  EXPECT_NEAR(restoredHeight, height, 2);   // fitted to the controls with the margin
  // The report was written; OK kept the frame.
  ASSERT_EQ(prompts.Asked().size(), 1u);
  EXPECT_EQ(prompts.Asked(0).kind, PromptKind::kSaveFile);
  FileHandle report = OpenFileForReading(reportPath);
  ASSERT_NE(report, nullptr) << "no statistics report";
  uint64_t size = 0;
  EXPECT_TRUE(GetFileSize(report, &size));
  EXPECT_GT(size, 0u);
  CloseFile(report);
  EXPECT_TRUE(FrameAsOpened());
  EXPECT_EQ(gToolDialogBusy, 0);
}

TEST_F(ExpertDialogOnMainWindow, TypedValuesAreLimitedAtOnceAndRewrittenTwoSecondsLaterWithABeep) {
  std::vector<int32_t> stored;
  std::vector<std::string> texts;
  std::vector<int> beeps;
  DWORD selectionStart = 1, selectionEnd = 0;
  auto tick = [&](HWND d, uint32_t ms) {
    clock_.ticks += ms;
    SendMessageA(d, WM_TIMER, kExpertCorrectionTimer, 0);
  };
  RunDialog(1, [&](HWND d) {
    // 300 in "050 %:" red: 256 at once; the text stays until the tick two seconds on.
    Type(d, 1059, "300");
    stored.push_back(Shown(3, 0));
    texts.push_back(Text(d, 1059));
    tick(d, 1999);
    texts.push_back(Text(d, 1059));
    beeps.push_back(clock_.beeps);
    tick(d, 1);
    texts.push_back(Text(d, 1059));
    beeps.push_back(clock_.beeps);
    SendMessageA(GetDlgItem(d, 1059), EM_GETSEL, reinterpret_cast<WPARAM>(&selectionStart),
                 reinterpret_cast<LPARAM>(&selectionEnd));
    // A valid value within the two seconds cancels the correction.
    Type(d, 1059, "300");
    SendMessageA(GetDlgItem(d, 1059), WM_CHAR, VK_BACK, 0);
    tick(d, 3000);
    texts.push_back(Text(d, 1059));
    stored.push_back(Shown(3, 0));
    beeps.push_back(clock_.beeps);
    // An empty field counts as the value it showed, until it is rewritten.
    Type(d, 1060, "\b");
    texts.push_back(Text(d, 1060));
    stored.push_back(Shown(4, 0));
    tick(d, 2000);
    texts.push_back(Text(d, 1060));
    beeps.push_back(clock_.beeps);
    // The range ends keep their distances; the contrasts their limits.
    Type(d, 1069, "250");
    stored.push_back(gCurrentFrame->tone[1].outputLow);
    Type(d, 1081, "5");
    stored.push_back(gCurrentFrame->tone[1].inputHigh);
    Type(d, 1092, "-25");
    stored.push_back(gCurrentFrame->tone[1].midtoneShift);
    Type(d, 1087, "70");
    stored.push_back(gCurrentFrame->tone[3].upperContrast);
    tick(d, 2000);
    texts.push_back(Text(d, 1069));
    texts.push_back(Text(d, 1081));
    texts.push_back(Text(d, 1092));
    texts.push_back(Text(d, 1087));
    Press(d, kCancel);
  });
  EXPECT_EQ(stored, (std::vector<int32_t>{256, 30, 192, 246, 20, -20, 50}));
  EXPECT_EQ(texts, (std::vector<std::string>{"300", "300", "256", "30", "", "192", "246", "20", "-20", "50"}));
  EXPECT_EQ(beeps, (std::vector<int>{0, 1, 1, 2}));
  EXPECT_EQ(selectionStart, 0u);
  EXPECT_EQ(selectionEnd, 3u);
  // Abbruch: the frame as it was at opening, byte for byte.
  EXPECT_TRUE(FrameAsOpened());
}

TEST_F(ExpertDialogOnMainWindow, AltDigitsFillPointAndContrastRowsAndCtrlZTakesAnEditBack) {
  std::atomic<bool> keysArrived{false};
  std::vector<std::string> texts;
  std::vector<int32_t> stored;
  RunDialog(1, [&](HWND d) {
    SetForegroundWindow(d);
    Focus(d, 1059);
    Chord(d, VK_MENU, '5');
    keysArrived = WaitForText(d, 1038, "5");
    if (!keysArrived) return Press(d, kCancel);
    for (int id : {1059, 1052, 1045, 1038}) texts.push_back(Text(d, id));
    for (int column = 0; column < kExpertColumns; ++column) stored.push_back(Shown(3, column));
    // "Lichter:", the last contrast row, fills its row too.
    Focus(d, 1093);
    Chord(d, VK_MENU, '3');
    WaitForText(d, 1084, "3");
    for (int id : {1093, 1090, 1087, 1084}) texts.push_back(Text(d, id));
    for (int column = 0; column < kExpertColumns; ++column) stored.push_back(Shown(13, column));
    // In "Range-Max:" only the focused field takes the digit.
    Focus(d, 1069);
    Chord(d, VK_MENU, '7');
    WaitForText(d, 1069, "7");
    for (int id : {1069, 1067, 1065, 1063}) texts.push_back(Text(d, id));
    stored.push_back(gCurrentFrame->tone[1].outputLow);
    // Ctrl+Z: back to the moment the field took the focus.
    Chord(d, VK_CONTROL, 'Z');
    WaitForText(d, 1069, "0");
    texts.push_back(Text(d, 1069));
    stored.push_back(gCurrentFrame->tone[1].outputLow);
    Press(d, kCancel);
  });
  if (!keysArrived) GTEST_SKIP() << "the display did not deliver the injected keys to the dialog";
  EXPECT_EQ(texts,
            (std::vector<std::string>{"5", "5", "5", "5", "3", "3", "3", "3", "7", "0", "0", "0", "0"}));
  EXPECT_EQ(stored, (std::vector<int32_t>{5, 5, 5, 5, 3, 3, 3, 3, 7, 0}));
  EXPECT_TRUE(FrameAsOpened());
}

TEST_F(ExpertDialogOnMainWindow, CtrlZShowsTheUndoneValuesInTheFixedPointReadout) {
  HWND panel = static_cast<HWND>(gDensitometerPanel);
  ASSERT_NE(panel, nullptr);
  // A fixed point on a mid grey, its readout shown.
  gDataSourceState.fixedPointsShown = 1;
  for (uint8_t& c : gDensitometer.base) c = 120;
  UpdateDensitometerReadout(gDensitometerPanel);
  const int corrected = kReadoutCorrectedFields[0];
  const std::string opened = Text(panel, corrected);
  std::atomic<bool> keysArrived{false};
  std::vector<std::string> readouts;
  RunDialog(1, [&](HWND d) {
    SetForegroundWindow(d);
    const std::string before = Text(d, 1038);
    Focus(d, 1038);
    Type(d, 1038, "170");  // "Gr:" raised; the field's focus took the undo point
    Chord(d, VK_CONTROL, 'Z');
    keysArrived = WaitForText(d, 1038, before);
    if (!keysArrived) return Press(d, kCancel);
    readouts.push_back(Text(panel, corrected));
    Chord(d, VK_CONTROL, 'Z');  // and the raise again
    keysArrived = WaitForText(d, 1038, "170");
    if (keysArrived) WaitUntil([&] { return Text(panel, corrected) != readouts.back(); }, 3000);
    readouts.push_back(Text(panel, corrected));
    Press(d, kCancel);
  });
  gDataSourceState.fixedPointsShown = 0;
  if (!keysArrived) GTEST_SKIP() << "the display did not deliver the injected keys to the dialog";
  ASSERT_EQ(readouts.size(), 2u);
  EXPECT_EQ(readouts[0], opened) << "the undo shows the opening values";
  EXPECT_NE(readouts[1], readouts[0]) << "the second Ctrl+Z shows the raised values";
}

TEST_F(ExpertDialogOnMainWindow, ADoublePressOfThePipetteButtonShowsOnlyTheMidPipetteRows) {
  if (!PaletteButtonReachable(kPipetteButton)) GTEST_SKIP() << "another window covers the palette";
  std::atomic<bool> done{false};
  bool opened = false, gridHidden = false, graphHidden = false, pipetteShown = false, buttonsShown = false;
  int height = 0, focused = 0;
  std::string header;
  int32_t target = -1;
  std::thread person([&] {
    // The middle of the button takes the neutral pipette's cursor; two presses within 250 ms of the scripted clock.
    ClickPaletteButton(kPipetteButton);
    ClickPaletteButton(kPipetteButton);
    HWND d = WaitForDialog(kMidPipetteTitle);
    opened = d != nullptr;
    if (d) {
      gridHidden = !IsWindowVisible(GetDlgItem(d, 1056)) && !IsWindowVisible(GetDlgItem(d, 1093));
      graphHidden = !IsWindowVisible(GetDlgItem(d, kGraph)) && !IsWindowVisible(GetDlgItem(d, kReportButton));
      pipetteShown = IsWindowVisible(GetDlgItem(d, 1102)) && IsWindowVisible(GetDlgItem(d, 1109));
      buttonsShown = IsWindowVisible(GetDlgItem(d, kDisplaySwitch)) && IsWindowVisible(GetDlgItem(d, kOk));
      header = Text(d, ExpertHeaderId(3));
      height = ClientHeight(d);
      GUITHREADINFO thread = {};
      thread.cbSize = sizeof thread;
      if (GetGUIThreadInfo(GetWindowThreadProcessId(d, nullptr), &thread)) focused = GetDlgCtrlID(thread.hwndFocus);
      Type(d, 1109, "100");
      target = gCurrentFrame->tone[0].fixedPointValues[0].target;
      Press(d, kOk);
    }
    done = true;
  });
  RunWindowsWhile(person, done);
  ASSERT_TRUE(opened) << "the double press did not open the mid pipette";
  EXPECT_TRUE(gridHidden);
  EXPECT_TRUE(graphHidden);
  EXPECT_TRUE(pipetteShown);
  EXPECT_TRUE(buttonsShown);
  EXPECT_EQ(header, "Gr:");
  EXPECT_LT(height, 150);
  EXPECT_EQ(focused, 1102);   // the first field shown, not the hidden grid's
  // The master's target is the input whose curve output is 100 (an untouched curve: 100 itself).
  EXPECT_NEAR(target, 100, 1);
  EXPECT_EQ(gCurrentFrame->tone[0].fixedPointValues[0].target, target);
}

// Reset puts the frame of the opening back and shows it, and the dialog stays
// open for more typing.
TEST_F(ExpertDialogOnMainWindow, ResetShowsTheOpeningValuesAndKeepsTheDialogOpen) {
  std::vector<std::string> texts;
  bool typedChanged = false, resetAsOpened = false;
  RunDialog(1, [&](HWND d) {
    Type(d, 1059, "100");
    Type(d, 1069, "20");
    typedChanged = !FrameAsOpened();
    Press(d, 1073);  // "Reset"
    resetAsOpened = FrameAsOpened();
    texts.push_back(Text(d, 1059));
    texts.push_back(Text(d, 1069));
    Type(d, 1059, "90");
    Press(d, kOk);
  });
  EXPECT_TRUE(typedChanged);
  EXPECT_TRUE(resetAsOpened);
  EXPECT_EQ(texts, (std::vector<std::string>{"128", "0"}));
  EXPECT_EQ(Shown(3, 0), 90);
  EXPECT_EQ(gCurrentFrame->tone[1].outputLow, 0);
}

// Each mode opens where that mode was last left, and remembers its own place.
TEST_F(ExpertDialogOnMainWindow, TheMidPipetteKeepsItsPlaceApartFromTheExpertDialog) {
  gDialogPositions[1] = DialogPosition{30, 40};
  gDialogPositions[31] = DialogPosition{200, 150};
  RECT pipetteOpened = {}, expertOpened = {};
  RunDialog(2, [&](HWND d) {
    GetWindowRect(d, &pipetteOpened);
    SetWindowPos(d, nullptr, 260, 180, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    Press(d, kOk);
  });
  EXPECT_EQ(pipetteOpened.left, 200);
  EXPECT_EQ(pipetteOpened.top, 150);
  EXPECT_EQ(gDialogPositions[31].x, 260);
  EXPECT_EQ(gDialogPositions[31].y, 180);
  EXPECT_EQ(gDialogPositions[1].x, 30);
  EXPECT_EQ(gDialogPositions[1].y, 40);
  RunDialog(1, [&](HWND d) {
    GetWindowRect(d, &expertOpened);
    Press(d, kOk);
  });
  EXPECT_EQ(expertOpened.left, 30);
  EXPECT_EQ(expertOpened.top, 40);
}

// The graph as the dialog draws it into a bitmap of the control's size.
struct Plot {
  int width = 0, height = 0;
  std::vector<uint32_t> pixels;  // top-down, 0x00RRGGBB
  // The blue level in the middle row, x from the left (negative: from the right).
  int GreyAt(int x) const { return pixels[static_cast<size_t>(height / 2) * width + (x < 0 ? width + x : x)] & 0xFF; }
  // The rows where pixels of the colour lie inside the plot area, -1 when none.
  std::pair<int, int> RowsOf(uint32_t rgb) const {
    std::pair<int, int> rows{-1, -1};
    const int inset = 5;  // the sunken edge, the black frame and the plot's margin
    for (int y = inset; y < height - inset; ++y)
      for (int x = inset; x < width - inset; ++x)
        if (pixels[static_cast<size_t>(y) * width + x] == rgb) {
          if (rows.first < 0) rows.first = y;
          rows.second = y;
        }
    return rows;
  }
};

// The owner-drawn graph (or the ramp under it) drawn into a bitmap of the test's own.
Plot DrawnGraph(HWND dialog, int control = kGraph) {
  Plot plot;
  HWND graph = GetDlgItem(dialog, control);
  RECT client = {};
  GetClientRect(graph, &client);
  plot.width = client.right;
  plot.height = client.bottom;
  BITMAPINFO info = {};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = plot.width;
  info.bmiHeader.biHeight = -plot.height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  void* bits = nullptr;
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (!bitmap) {
    DeleteDC(dc);
    return plot;
  }
  HGDIOBJ old = SelectObject(dc, bitmap);
  DRAWITEMSTRUCT item = {};
  item.CtlType = ODT_STATIC;
  item.CtlID = control;
  item.itemAction = ODA_DRAWENTIRE;
  item.hwndItem = graph;
  item.hDC = dc;
  item.rcItem = client;
  SendMessageA(dialog, WM_DRAWITEM, control, reinterpret_cast<LPARAM>(&item));
  GdiFlush();
  const uint32_t* p = static_cast<const uint32_t*>(bits);
  plot.pixels.assign(p, p + static_cast<size_t>(plot.width) * plot.height);
  SelectObject(dc, old);
  DeleteObject(bitmap);
  DeleteDC(dc);
  return plot;
}

// Each channel's curve in its colour, the master's (black) over them: with the
// red points halved, the red curve stays in the lower half in RGB display
// (level 0 at the lower left) and its cyan one in the upper half in CMY
// display (turned by 180 degrees), while the untouched curves run over the
// whole height.
TEST_F(ExpertDialogOnMainWindow, TheGraphDrawsTheFramesCurvesTurnedWithTheDisplay) {
  gCurrentFrame->colorMode = kColorModeRgb;  // the channels' curves in their colours
  Plot rgb, cmy, rgbRamp, cmyRamp;
  RunDialog(1, [&](HWND d) {
    const char* halved[] = {"0", "16", "32", "64", "96", "112", "128"};
    for (int row = 0; row < 7; ++row) Type(d, ExpertControlId(row, 0), halved[row]);
    rgb = DrawnGraph(d);
    rgbRamp = DrawnGraph(d, kRamp);
    Press(d, kDisplaySwitch);
    cmy = DrawnGraph(d);
    cmyRamp = DrawnGraph(d, kRamp);
    Press(d, kDisplaySwitch);
    Press(d, kCancel);
  });
  ASSERT_GT(rgb.height, 40) << "no graph to draw";
  const int middle = rgb.height / 2, bottom = rgb.height - 8;
  const auto red = rgb.RowsOf(0xEE0000), master = rgb.RowsOf(0x000000);
  ASSERT_GE(red.first, 0) << "no red curve";
  EXPECT_GE(red.first, middle - 2);
  EXPECT_GE(red.second, bottom);
  ASSERT_GE(master.first, 0) << "no master curve";
  EXPECT_LE(master.first, 8);
  EXPECT_GE(master.second, bottom);
  const auto cyan = cmy.RowsOf(0x0099CC);
  ASSERT_GE(cyan.first, 0) << "no cyan curve in CMY display";
  EXPECT_LE(cyan.first, 8);
  EXPECT_LE(cyan.second, middle + 2);
  EXPECT_LT(cmy.RowsOf(0xEE0000).first, 0) << "CMY display draws the inks' colours";
  // The ramp under the graph runs as the graph's input does: black to white in RGB display.
  ASSERT_GT(rgbRamp.width, 40) << "no ramp to draw";
  EXPECT_LT(rgbRamp.GreyAt(4), 40);
  EXPECT_GT(rgbRamp.GreyAt(-5), 215);
  EXPECT_GT(cmyRamp.GreyAt(4), 215);
  EXPECT_LT(cmyRamp.GreyAt(-5), 40);
}

// The ramp is the dialog's own picture, not the preview: with the preview's
// colour-matched drawing installed (as module attach does) and the preview
// mirrored, it still runs black to white from the left.
TEST_F(ExpertDialogOnMainWindow, TheRampIsNotDrawnAsThePreviewIs) {
  InstallPreviewDrawing();
  SetPreviewOrientation(1, 0, 0);
  Plot ramp;
  RunDialog(1, [&](HWND d) {
    ramp = DrawnGraph(d, kRamp);
    Press(d, kCancel);
  });
  SetPreviewOrientation(0, 0, 0);
  ASSERT_GT(ramp.width, 40) << "no ramp to draw";
  EXPECT_LT(ramp.GreyAt(4), 40);
  EXPECT_GT(ramp.GreyAt(-5), 215);
}

// The dialog repaints its graph and ramp on every change: each paint gives
// back the pens and brushes it made, or a long session runs out of GDI
// handles and the dialog stops drawing.
TEST_F(ExpertDialogOnMainWindow, PaintingAgainKeepsNoGdiHandle) {
  gCurrentFrame->colorMode = kColorModeRgb;  // the channels' curves in their colours
  auto toggleGraph = [](HWND d) {
    SendMessageA(GetDlgItem(d, kGraphToggle), WM_LBUTTONDOWN, MK_LBUTTON, 0);
    SendMessageA(GetDlgItem(d, kGraphToggle), WM_LBUTTONUP, 0, 0);
  };
  const struct {
    const char* name;
    std::function<void(HWND)> work;
  } rows[] = {
      {"the dialog repainted", [](HWND d) { RepaintNow(d); }},
      {"the graph hidden and shown again", [&](HWND d) {
         toggleGraph(d);
         toggleGraph(d);
       }},
      {"the display switched and back", [](HWND d) {
         Press(d, kDisplaySwitch);
         Press(d, kDisplaySwitch);
       }},
  };
  std::vector<long> kept;
  RunDialog(1, [&](HWND d) {
    for (const auto& row : rows)
      kept.push_back(GdiHandlesKeptBy([&] {
        row.work(d);
        WaitForPainted(d);   // the dialog's own painting done before handles are counted
      }));
    Press(d, kCancel);
  });
  ASSERT_EQ(kept.size(), std::size(rows));
  for (size_t i = 0; i < kept.size(); ++i) {
    if (kept[i] < 0) GTEST_SKIP() << "GDI handles do not run out here";
    EXPECT_EQ(kept[i], 0) << rows[i].name;
  }
}

}  // namespace

// The palette's gradation button opens the gradation dialog over the current
// frame, where a stored preset is chosen; Abbruch leaves the frame as it was.
TEST_F(ExpertDialogOnMainWindow, ARealClickOnTheGradationButtonOpensTheGradationDialogWithItsPresets) {
  constexpr int kGradationButton = 1063, kGradationCancel = 1108, kPresetCombo = 1030;
  if (!PaletteButtonReachable(kGradationButton)) GTEST_SKIP() << "another window covers the palette";
  ToneBlock lifted[4];
  std::memcpy(lifted, gCurrentFrame->tone, sizeof lifted);
  for (ToneBlock& block : lifted) block.gradationY[3] = 170;
  ASSERT_TRUE(RecordStoreAdd(gAppStore, TagFromString("Grad"), 300, lifted, sizeof lifted, "Hell"));
  std::atomic<bool> done{false};
  bool opened = false;
  std::string firstItem;
  uint16_t chosenPoint = 0;
  std::thread person([&] {
    ClickPaletteButton(kGradationButton);
    if (HWND d = WaitForDialog("Gradation")) {
      opened = true;
      HWND combo = GetDlgItem(d, kPresetCombo);
      char text[64] = {};
      SendMessageA(combo, CB_GETLBTEXT, 0, reinterpret_cast<LPARAM>(text));
      firstItem = text;
      SendMessageA(combo, CB_SETCURSEL, 0, 0);
      SendMessageA(d, WM_COMMAND, MAKEWPARAM(kPresetCombo, CBN_SELCHANGE), reinterpret_cast<LPARAM>(combo));
      chosenPoint = gCurrentFrame->tone[2].gradationY[3];
      Press(d, kGradationCancel);
    }
    done = true;
  });
  RunWindowsWhile(person, done);
  EXPECT_TRUE(opened) << "no gradation dialog after the click on 1063";
  EXPECT_EQ(firstItem, "Hell");
  EXPECT_EQ(chosenPoint, 170);
  EXPECT_TRUE(FrameAsOpened());
}

// The palette's global colour button opens the global colour dialog over the
// current frame; Abbruch leaves the frame as it was.
TEST_F(ExpertDialogOnMainWindow, ARealClickOnTheGlobalColourButtonOpensTheGlobalColourDialog) {
  constexpr int kGlobalColourButton = 1061, kGlobalColourCancel = 2;
  if (!PaletteButtonReachable(kGlobalColourButton)) GTEST_SKIP() << "another window covers the palette";
  std::atomic<bool> done{false};
  bool opened = false;
  std::thread person([&] {
    ClickPaletteButton(kGlobalColourButton);
    if (HWND d = WaitForDialog("Globale Farbkorrektur")) {
      opened = true;
      Press(d, kGlobalColourCancel);
    }
    done = true;
  });
  RunWindowsWhile(person, done);
  EXPECT_TRUE(opened) << "no global colour dialog after the click on 1061";
  EXPECT_TRUE(FrameAsOpened());
}

// The palette's histogram button opens the Histogram dialog over the current
// frame of the loaded image, with the cast-removal row of an RGB frame;
// Abbruch leaves the frame as it was.
TEST_F(ExpertDialogOnMainWindow, ARealClickOnTheHistogramButtonOpensTheHistogramDialog) {
  constexpr int kHistogramButton = 1064, kHistogramCancel = 2, kCastEdit = 1049;
  if (!PaletteButtonReachable(kHistogramButton)) GTEST_SKIP() << "another window covers the palette";
  std::atomic<bool> done{false};
  bool opened = false, castRowInside = false;
  std::thread person([&] {
    ClickPaletteButton(kHistogramButton);
    if (HWND d = WaitForDialog("Histogramm")) {
      opened = true;
      RECT window = {}, cast = {};
      GetWindowRect(d, &window);
      GetWindowRect(GetDlgItem(d, kCastEdit), &cast);
      castRowInside = cast.left >= window.left && cast.right <= window.right;
      Press(d, kHistogramCancel);
    }
    done = true;
  });
  RunWindowsWhile(person, done);
  EXPECT_TRUE(opened) << "no Histogram dialog after the click on 1064";
  EXPECT_TRUE(castRowInside);
  EXPECT_TRUE(FrameAsOpened());
}

// The palette's selective colour button opens the tabbed selective colour
// dialog on its twelve-colour page. A real click on the main window's preview
// picks the hue sector of the colour there; the mask combo's "new mask" item
// lets a real drag on the preview draw a lasso mask, which becomes the frame's.
TEST_F(ExpertDialogOnMainWindow, ARealClickOnTheSelectiveColourButtonOpensTheTabbedDialog) {
  constexpr int kSelectiveColourButton = 1062, kMaskCombo = 1031;
  if (!PaletteButtonReachable(kSelectiveColourButton)) GTEST_SKIP() << "another window covers the palette";
  ScopedPrompts prompts;
  prompts.Accept(PromptKind::kName, "Lasso_1");
  gColorMatrix12State.currentSector = 0;
  gCurrentFrame->selectiveColorMode = 2;   // the twelve-colour tab
  HWND preview = GetDlgItem(dialog_, 1047);
  RECT area;
  GetWindowRect(preview, &area);
  // A point of the preview whose colour is not of sector 0: the gradient's bluish lower right.
  const POINT pick = {area.right - 20, area.bottom - 20};
  uint8_t r, g, b;
  {
    POINT client = pick;
    ScreenToClient(preview, &client);
    const ColorRef c = AverageColorAroundPoint(gPreviewBaseDib, client.x, client.y, 0);
    r = RedOf(c), g = GreenOf(c), b = BlueOf(c);
    FrameRecord plain = *gCurrentFrame;
    std::memset(plain.colorMatrix12, 0, sizeof plain.colorMatrix12);
    std::memset(plain.selectiveColorMatrix, 0, sizeof plain.selectiveColorMatrix);
    ApplyFrameCorrectionsToColor(&r, &g, &b, plain, RegionPaintOptions{0});
  }
  const int expectedSector = ColourSector(r, g, b);
  ASSERT_NE(expectedSector, 0);
  std::atomic<bool> done{false};
  bool opened = false, pageShown = false, picked = false;
  std::string tabText;
  std::string chosenMask;
  std::thread person([&] {
    ClickPaletteButton(kSelectiveColourButton);
    if (HWND d = WaitForDialog("Selektive Farbkorrektur")) {
      opened = true;
      HWND page = nullptr;
      WaitUntil([&] { return (page = FindWindowExA(d, nullptr, "#32770", nullptr)) != nullptr; }, 2000);
      pageShown = page && GetDlgItem(page, 1300) && GetDlgItem(page, kMaskCombo);
      char text[64] = "";
      TCITEMA item = {};
      item.mask = TCIF_TEXT;
      item.pszText = text;
      item.cchTextMax = sizeof text;
      SendMessageA(GetDlgItem(d, 1374), TCM_GETITEMA, 1, reinterpret_cast<LPARAM>(&item));
      tabText = text;
      // The dialog off the preview, then the pick.
      SetWindowPos(d, HWND_TOPMOST, area.right + 10, 0, 0, 0, SWP_NOSIZE);
      Gesture(preview).Click(pick);
      picked = WaitUntil([&] { return gColorMatrix12State.currentSector == static_cast<uint32_t>(expectedSector); },
                         2000);
      if (page) {
        // "<Neue Maske / Maske erweitern>": the page waits for the press, the drag draws the lasso.
        HWND combo = GetDlgItem(page, kMaskCombo);
        const unsigned buttonLooks = clock_.buttonLooks;
        PostMessageA(combo, CB_SETCURSEL, 1, 0);
        PostMessageA(page, WM_COMMAND, MAKEWPARAM(kMaskCombo, CBN_SELCHANGE), reinterpret_cast<LPARAM>(combo));
        const bool waiting = WaitUntil([&] { return clock_.buttonLooks - buttonLooks >= 2; }, 10000);
        EXPECT_TRUE(waiting) << "the page did not wait for the press";
        const POINT corners[] = {{area.left + 20, area.top + 20}, {area.left + 80, area.top + 25},
                                 {area.left + 70, area.top + 70}, {area.left + 25, area.top + 60}};
        // While the page waits for the press, only the system takes the pointer's way there.
        GestureInto(nullptr).Move(corners[0]);
        InputSteps hand = Gesture(preview);
        hand.Press(corners[0]);
        for (const POINT& p : corners) hand.Move(p);
        hand.Release(corners[3]);
        WaitUntil([] { return std::strcmp(gCurrentFrame->maskName, "Lasso_1") == 0; }, 3000);
        char shown[128] = "";
        const int selected = static_cast<int>(SendMessageA(combo, CB_GETCURSEL, 0, 0));
        SendMessageA(combo, CB_GETLBTEXT, selected, reinterpret_cast<LPARAM>(shown));
        chosenMask = shown;
        Press(page, 1);
      } else {
        SendMessageA(d, WM_COMMAND, IDCANCEL, 0);
      }
    }
    done = true;
  });
  RunWindowsWhile(person, done);
  EXPECT_TRUE(opened) << "no selective colour dialog after the click on 1062";
  EXPECT_TRUE(pageShown);
  EXPECT_EQ(tabText, "Color Matrix 12");
  EXPECT_TRUE(picked) << "the click on the preview did not pick sector " << expectedSector;
  EXPECT_STREQ(gCurrentFrame->maskName, "Lasso_1");
  EXPECT_EQ(chosenMask, "Lasso_1");
  EXPECT_EQ(gToolDialogBusy, 0);
}

// With the frame on the six-colour matrix, the palette's selective colour
// button opens the tabbed dialog on its six-colour page 247; a real click on
// its blue column selector makes blue the only selected source colour.
TEST_F(ExpertDialogOnMainWindow, ARealClickOnTheSelectiveColourButtonShowsTheSixColourPage) {
  constexpr int kSelectiveColourButton = 1062, kBlueSelector = 1402;
  if (!PaletteButtonReachable(kSelectiveColourButton)) GTEST_SKIP() << "another window covers the palette";
  gCurrentFrame->selectiveColorMode = 1;
  ResetSelectiveColor();
  std::atomic<bool> done{false};
  bool opened = false, sixColourPage = false;
  int tab = -1;
  std::vector<int> selected;
  std::thread person([&] {
    ClickPaletteButton(kSelectiveColourButton);
    if (HWND d = WaitForDialog("Selektive Farbkorrektur")) {
      opened = true;
      HWND page = nullptr;
      WaitUntil([&] { return (page = FindWindowExA(d, nullptr, "#32770", nullptr)) != nullptr; }, 2000);
      tab = static_cast<int>(SendMessageA(GetDlgItem(d, 1374), TCM_GETCURSEL, 0, 0));
      sixColourPage = page && GetDlgItem(page, 1335) && !GetDlgItem(page, 1386);
      if (sixColourPage) {
        HWND selector = GetDlgItem(page, kBlueSelector);
        Gesture(selector).Click(Centre(selector));
        WaitUntil([] { return gSixColourPage.currentColour == 2; }, 2000);
        for (int k = 0; k < 6; ++k)
          if (gSixColourPage.selected[k]) selected.push_back(k);
        Press(page, 2);
      } else {
        SendMessageA(d, WM_COMMAND, IDCANCEL, 0);
      }
    }
    done = true;
  });
  RunWindowsWhile(person, done);
  EXPECT_TRUE(opened) << "no selective colour dialog after the click on 1062";
  EXPECT_EQ(tab, 0);
  EXPECT_TRUE(sixColourPage);
  EXPECT_EQ(selected, std::vector<int>{2});
  EXPECT_EQ(gCurrentFrame->selectiveColorMode, 1u);
  EXPECT_EQ(gToolDialogBusy, 0);
}

namespace {

// The graph control's pixels as the screen shows them (every second one).
std::vector<COLORREF> GraphPixels(HWND dialog) {
  HWND graph = GetDlgItem(dialog, kHistogramGraph);
  RECT client = {};
  GetClientRect(graph, &client);
  std::vector<COLORREF> pixels;
  HDC dc = GetDC(graph);
  for (int y = 0; y < client.bottom; y += 2)
    for (int x = 0; x < client.right; x += 2) pixels.push_back(GetPixel(dc, x, y));
  ReleaseDC(graph, dc);
  return pixels;
}

// The Histogram dialog over the main window's preview, opened as the palette
// does, the person working it from another thread.
class HistogramOnMainWindow : public ExpertDialogOnMainWindow {
 protected:
  template <typename Person>
  void RunHistogram(Person person) {
    std::atomic<bool> done{false};
    std::thread hand([&] {
      HWND dialog = WaitForDialog("Histogramm");
      if (dialog) person(dialog);
      done = true;
    });
    RunHistogramDialog(palette_);
    done = true;
    hand.join();
  }
  // The screen point of a marker of the last stacked paint: pane and slot (0, 1, 2 midtone).
  static POINT MarkerOnScreen(HWND dialog, int pane, int slot) {
    HWND graph = GetDlgItem(dialog, kHistogramGraph);
    RECT client = {};
    GetClientRect(graph, &client);
    const WinRect r = gHistogramMarkerLayout.marker[pane][slot];
    POINT at{1 + (r.left + r.right) / 2 * (client.right - 2) / kHistogramBins, 1 + (r.top + r.bottom) / 2};
    ClientToScreen(graph, &at);
    return at;
  }
  static int PaneOf(uint16_t mask) {
    for (int p = 0; p < gHistogramMarkerLayout.paneCount; ++p)
      if (gHistogramMarkerLayout.paneMask[p] == mask) return p;
    return -1;
  }
};

struct InputLimits {
  int16_t low[3], high[3];
};

InputLimits CurrentInputLimits() {
  InputLimits l = {};
  for (int c = 1; c <= 3; ++c) {
    l.low[c - 1] = gCurrentFrame->tone[c].inputLow;
    l.high[c - 1] = gCurrentFrame->tone[c].inputHigh;
  }
  return l;
}

}  // namespace

// Opening samples the current fixed point's colour for the pipette lines; the
// graph's tooltip is its rectangle in the dialog; holding Alt longer than a
// timer's beat shows the uncorrected histogram, letting go the corrected one.
TEST_F(HistogramOnMainWindow, AltShowsTheUncorrectedHistogramAndTheFixedPointIsSampled) {
  // A correction that changes the frame's histogram, rendered into the preview at opening.
  for (ToneBlock& block : gCurrentFrame->tone) block.inputLow = 90, block.inputHigh = 170;
  opening_ = *gCurrentFrame;
  gLivePreview = 1;
  gMarkedPoints[0].set = true;
  gMarkedPoints[0].px = GlobalDibWidth(gPreviewBaseDib) / 2;
  gMarkedPoints[0].py = GlobalDibHeight(gPreviewBaseDib) / 2;
  gHistogramPipetteColour = HistogramPipetteColour{};
  const ColorRef expected = AverageColorAroundPoint(gPreviewBaseDib, gMarkedPoints[0].px, gMarkedPoints[0].py,
                                                    GetDefault(gDefaults, kDefaultDensitometerRadius));
  std::vector<COLORREF> corrected, uncorrected, again;
  bool graphToolByRectangle = false;
  RunHistogram([&](HWND d) {
    WaitForPainted(d);
    corrected = GraphPixels(d);
    clock_.altHeld = true;
    WaitUntil([&] { return (uncorrected = GraphPixels(d)) != corrected; }, 2000);
    clock_.altHeld = false;
    WaitUntil([&] { return (again = GraphPixels(d)) == corrected; }, 2000);
    // The graph's tool: registered by the dialog and the control's id, over its rectangle.
    HWND tips = ThreadWindowOfClass(GetWindowThreadProcessId(d, nullptr), TOOLTIPS_CLASSA);
    TTTOOLINFOA tool = {};
    tool.cbSize = sizeof tool;
    tool.hwnd = d;
    tool.uId = kHistogramGraph;
    RECT graph = {};
    GetWindowRect(GetDlgItem(d, kHistogramGraph), &graph);
    MapWindowPoints(nullptr, d, reinterpret_cast<POINT*>(&graph), 2);
    graphToolByRectangle = tips && SendMessageA(tips, TTM_GETTOOLINFOA, 0, reinterpret_cast<LPARAM>(&tool)) &&
                           !(tool.uFlags & TTF_IDISHWND) && EqualRect(&tool.rect, &graph);
    Press(d, 2);
  });
  ASSERT_FALSE(corrected.empty()) << "no Histogram dialog";
  EXPECT_NE(uncorrected, corrected) << "Alt held: the uncorrected histogram";
  EXPECT_EQ(again, corrected) << "Alt released: the corrected one again";
  EXPECT_TRUE(gHistogramPipetteColour.set);
  EXPECT_EQ(gHistogramPipetteColour.rgb[0], RedOf(expected));
  EXPECT_EQ(gHistogramPipetteColour.rgb[1], GreenOf(expected));
  EXPECT_EQ(gHistogramPipetteColour.rgb[2], BlueOf(expected));
  EXPECT_TRUE(graphToolByRectangle);
  EXPECT_TRUE(FrameAsOpened());
}

// In the stacked display a marker of channel 2's pane follows the real pointer
// while the button is held and changes channel 2 alone: the midtone up to 20,
// the input limits in the pointer's direction until they stand twenty apart.
struct GraphMarkerDrag {
  const char* name;
  int slot;   // 0 shadow, 1 highlight, 2 midtone
  int dx;     // pixels, in steps of ten
  int16_t ToneBlock::*field;
  int16_t wanted;   // magnitude for the midtone
  bool narrowed;    // channel 2's input range 30..120 at the start
};

TEST_F(HistogramOnMainWindow, AGraphMarkerDragChangesOnlyItsPanesChannel) {
  const GraphMarkerDrag kCases[] = {
      {"the midtone to the right", 2, 200, &ToneBlock::midtoneShift, 20, false},
      {"the shadow to the right, past the highlight", 0, 200, &ToneBlock::inputLow, 100, true},
      {"the highlight to the left, past the shadow", 1, -200, &ToneBlock::inputHigh, 50, true},
  };
  gHistogramDisplayMode = kHistogramStacked;
  gToneChannelMask = kToneMaskAllColors;
  const FrameRecord opening = *gCurrentFrame;
  for (const GraphMarkerDrag& c : kCases) {
    SCOPED_TRACE(c.name);
    *gCurrentFrame = opening;
    if (c.narrowed) gCurrentFrame->tone[2].inputLow = 30, gCurrentFrame->tone[2].inputHigh = 120;
    const FrameRecord fresh = *gCurrentFrame;
    bool reached = false;
    RunHistogram([&](HWND d) {
      SetWindowPos(d, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
      // The dialog takes the pointer over its markers only while it is the active window.
      SetForegroundWindow(d);
      WaitUntil([d] {
        GUITHREADINFO info = {};
        info.cbSize = sizeof info;
        return GetGUIThreadInfo(GetWindowThreadProcessId(d, nullptr), &info) && info.hwndActive == d;
      }, 3000);
      WaitForPainted(d);
      const int pane = PaneOf(1 << 2);
      if (pane >= 0) {
        const POINT at = MarkerOnScreen(d, pane, c.slot);
        reached = GetAncestor(WindowFromPoint(at), GA_ROOT) == d;
        if (reached) {
          // The press is taken where the pointer is when the dialog reads it.
          InputSteps hand = Gesture(d);
          hand.Move(POINT{at.x - 1, at.y});
          hand.Move(at);
          // The drag takes the pointer where it is when the press arrives: moves
          // only once its loop reads the button.
          const unsigned buttonLooks = clock_.buttonLooks;
          hand.Press(at);
          WaitUntil([&] { return clock_.buttonLooks != buttonLooks; }, 3000);
          const int step = c.dx > 0 ? 10 : -10;
          for (int dx = step; dx != c.dx + step; dx += step) hand.Move(POINT{at.x + dx, at.y});
          hand.Release(POINT{at.x + c.dx, at.y});
        }
      }
      Press(d, 1);
    });
    if (!reached) {
      gHistogramDisplayMode = kHistogramTogether;
      GTEST_SKIP() << "another window covers the graph's marker";
    }
    const int16_t v = gCurrentFrame->tone[2].*c.field;
    EXPECT_NE(v, fresh.tone[2].*c.field);
    if (c.field == &ToneBlock::midtoneShift) {
      EXPECT_EQ(std::abs(v), c.wanted) << "held at the limit";
    } else {
      EXPECT_EQ(v, c.wanted) << "stopped twenty from its partner";
    }
    for (int ch : {0, 1, 3}) {
      const ToneBlock& b = gCurrentFrame->tone[ch];
      const ToneBlock& was = fresh.tone[ch];
      EXPECT_EQ(b.midtoneShift, was.midtoneShift) << ch;
      EXPECT_EQ(b.inputLow, was.inputLow) << ch;
      EXPECT_EQ(b.inputHigh, was.inputHigh) << ch;
    }
  }
  gHistogramDisplayMode = kHistogramTogether;
}

// The cast-removal slider moves the three channels' input limits from the
// common ones towards their own; the typed percentage moves the slider; a typed
// input limit shows the percentage as no longer followed.
TEST_F(HistogramOnMainWindow, TheCastSliderPullsTheChannelLimitsTogether) {
  InputLimits none = {}, full = {}, half = {};
  uint8_t halfPercent = 0;
  std::string halfShown, notFollowed;
  LRESULT typedSlider = -1;
  bool editDisabled = false;
  RunHistogram([&](HWND d) {
    HWND slider = GetDlgItem(d, 1050);
    auto key = [&](WPARAM k) {
      SendMessageA(slider, WM_KEYDOWN, k, 0);
      SendMessageA(slider, WM_KEYUP, k, 0);
    };
    key(VK_HOME);
    none = CurrentInputLimits();
    key(VK_END);
    full = CurrentInputLimits();
    key(VK_HOME);
    for (int i = 0; i < 25; ++i) key(VK_RIGHT);
    half = CurrentInputLimits();
    halfPercent = gCurrentFrame->castRemoval;
    halfShown = Text(d, 1049);
    Type(d, 1049, "37");
    typedSlider = SendMessageA(slider, TBM_GETPOS, 0, 0);
    Type(d, 1118, "3");
    WaitForText(d, 1049, "------");
    notFollowed = Text(d, 1049);
    editDisabled = !IsWindowEnabled(GetDlgItem(d, 1049));
    Press(d, 2);
  });
  EXPECT_EQ(halfPercent, 50);
  EXPECT_EQ(halfShown, "50");
  EXPECT_EQ(typedSlider, 18);
  EXPECT_EQ(notFollowed, "------");
  EXPECT_TRUE(editDisabled);
  // At 0 % the three channels share the widest limits; the generated preview has a
  // cast, so at 100 % each channel has limits of its own.
  for (int c = 1; c < 3; ++c) {
    EXPECT_EQ(none.low[c], none.low[0]) << c;
    EXPECT_EQ(none.high[c], none.high[0]) << c;
  }
  EXPECT_TRUE(full.low[0] != full.low[2] || full.high[0] != full.high[2]);
  for (int c = 0; c < 3; ++c) {
    EXPECT_NEAR(half.low[c], (none.low[c] + full.low[c]) / 2.0, 1.0) << c;
    EXPECT_NEAR(half.high[c], (none.high[c] + full.high[c]) / 2.0, 1.0) << c;
  }
  EXPECT_TRUE(FrameAsOpened()) << "Abbruch restores the frame";
}
