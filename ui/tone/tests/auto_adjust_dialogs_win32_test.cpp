// The subject dialog 1554 and the options dialog 357 run for real over an
// owner window. A robot thread plays the person: it ticks boxes, moves the
// sliders with the keyboard, picks combo entries and presses the buttons,
// and notes what the dialog shows; the test looks at the notes afterwards.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "foundation/dialogs/testing/window_wait_win32.h"
#include "foundation/dialogs/dialog_services.h"
#include "foundation/dialogs/testing/scoped_prompts.h"
#include "foundation/dialogs/testing/window_bitmap.h"
#include "foundation/file_io.h"
#include "foundation/record_store.h"
#include "frames/frame_record_init.h"
#include "frames/settings_records.h"
#include "state/data_source_state.h"
#include "tone/subjects.h"
#include "ui/shell/tool_windows.h"
#include "ui/shell/window_state_records.h"
#include "ui/tone/auto_adjust_dialogs_win32.h"
#include "ui/tone/tool_dialog_frame_win32.h"

namespace {

// The trailing backslash is needed because SetUp joins folder and file name by plain concatenation
// when it deletes the old file.
constexpr const char* kFolder = "tone_dialog_cases\\";


// What the person sees of the subject dialog at one moment.
struct SubjectView {
  std::string subject;   // the combo's selected text
  bool saveEnabled;
  bool deleteEnabled;
  int fields[4];
  // Raw trackbar positions, not the values in the fields: a contrast of 2 stands at position 52.
  // Index 0 is contrast and index 1 brightness, as in fields.
  int sliders[4];
};

// Fixture for both dialogs. A modal Run call blocks the test thread, so a second thread has to
// operate the dialog. The robot sends its messages, so each step is handled by the dialog before
// the next one starts, and the notes match the order of the steps. Join the robot before reading
// them.
class ToneDialogs : public testing::Test {
 protected:
  void SetUp() override {
    ResetDataSourceState();
    // Registers the trackbar class, which must exist before a dialog containing sliders is
    // created.
    INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_BAR_CLASSES};
    InitCommonControlsEx(&controls);
    owner_ = CreateWindowExA(0, "STATIC", "Besitzer", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 40, 40, 700, 500, nullptr,
                             nullptr, nullptr, nullptr);
    gMainDialog = owner_;
    CreateFolder(kFolder);
    const std::string file = std::string(testing::UnitTest::GetInstance()->current_test_info()->name()) + ".prf";
    // A file left by an earlier run would bring its records along and upset the exact subject
    // counts, ids and combo entries the tests expect.
    DeleteFileAt((std::string(kFolder) + file).c_str());
    gAppStore = OpenOrCreateFile(file.c_str(), kFolder);
    // A fatal failure here makes gtest skip the test body, so no dialog runs without a store.
    ASSERT_NE(gAppStore, nullptr);
  }
  void TearDown() override {
    CloseFile(gAppStore);
    DestroyWindow(owner_);
    ResetDataSourceState();
  }

  // Runs the robot's steps against the dialog with the caption once it shows.
  static std::thread Robot(const char* caption, std::function<void(HWND)> steps) {
    // Caption and steps are captured by value because the thread goes on after Robot has returned.
    // The steps themselves usually refer to locals of the test, which must therefore stay alive
    // until the join.
    return std::thread([caption, steps] {
      HWND dialog = WaitForModalDialog(caption);
      // For a person to look at: the dialog as it opened, as a bitmap file.
      if (const char* folder = std::getenv("ZIR_TONE_DIALOG_SHOTS"))
        SaveWindowBitmap(dialog, std::string(folder) + "/" + caption + ".bmp");
      steps(dialog);
    });
  }

  // Sent rather than posted: the call returns after the dialog has handled the click, so a View
  // taken next shows its effect.
  static void Click(HWND dialog, int item) { SendDlgItemMessageA(dialog, item, BM_CLICK, 0, 0); }
  // A key pressed on the control, as the keyboard delivers it.
  static void Key(HWND dialog, int item, WPARAM key, int times = 1) {
    HWND control = GetDlgItem(dialog, item);
    for (int i = 0; i < times; ++i) {
      // Goes straight to the control, past the dialog's message loop, so keyboard focus does not
      // matter. Each round is a full press and release, not one key held down.
      SendMessageA(control, WM_KEYDOWN, key, 0);
      SendMessageA(control, WM_KEYUP, key, 0);
    }
  }
  // Picks the 0-based combo entry from the dropped list.
  static void Pick(HWND dialog, int combo, int entry) {
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(combo, CBN_DROPDOWN), reinterpret_cast<LPARAM>(GetDlgItem(dialog, combo)));
    SendDlgItemMessageA(dialog, combo, CB_SETCURSEL, entry, 0);
    // CB_SETCURSEL changes the selection without notifying the parent, so the notification a real
    // choice would cause is sent by hand.
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(combo, CBN_SELCHANGE), reinterpret_cast<LPARAM>(GetDlgItem(dialog, combo)));
  }
  static std::string SelectedText(HWND dialog, int combo) {
    const LRESULT index = SendDlgItemMessageA(dialog, combo, CB_GETCURSEL, 0, 0);
    char text[256] = {};
    // With nothing selected the index is -1 (CB_ERR) and the result is an empty string.
    if (index >= 0) SendDlgItemMessageA(dialog, combo, CB_GETLBTEXT, index, reinterpret_cast<LPARAM>(text));
    return text;
  }
  static SubjectView View(HWND dialog) {
    SubjectView view;
    view.subject = SelectedText(dialog, 1422);
    view.saveEnabled = IsWindowEnabled(GetDlgItem(dialog, 1428)) != FALSE;
    view.deleteEnabled = IsWindowEnabled(GetDlgItem(dialog, 1429)) != FALSE;
    for (int i = 0; i < 4; ++i) {
      // Relies on the four field ids, and below the four slider ids, being consecutive. The last
      // argument reads the number as signed, which negative brightness needs; text that is no
      // number reads as 0.
      view.fields[i] = static_cast<int>(GetDlgItemInt(dialog, 1432 + i, nullptr, TRUE));
      view.sliders[i] = static_cast<int>(SendDlgItemMessageA(dialog, 1418 + i, TBM_GETPOS, 0, 0));
    }
    return view;
  }

  // Contrast is always switched on, brightness just when it is not 0; everything else stays zero.
  static void StoreSubject(int32_t id, int16_t contrast, const char* name, int16_t brightness = 0) {
    SubjectParameters p = {};
    p.contrast = contrast;
    p.brightness = brightness;
    p.enable[0] = 1;
    p.enable[1] = brightness != 0;
    // The assertion leaves this helper alone; the calling test carries on after a failure.
    ASSERT_TRUE(RecordStoreAdd(gAppStore, kSubjectRecordType, id, &p, sizeof p, name));
  }

  HWND owner_ = nullptr;
};

TEST_F(ToneDialogs, SubjectDialogFollowsTheSlidersAndStoresTheUsersSubject) {
  ScopedPrompts prompts;
  // The answers are queued in the order the prompts come: a name for each of the two saves, then
  // Yes to the warning that the second save raises because the name is taken.
  prompts.Accept(PromptKind::kName, "Mein Motiv");
  prompts.Accept(PromptKind::kName, "Mein Motiv");
  prompts.Reply(kAnswerYes);

  std::vector<SubjectView> views;
  bool busy = false;
  int nesting = -1;
  // Starts at a value the refused call does not return, so the later check for 0 proves that the
  // call was made.
  int16_t refused = -5;
  int sliderPositions[2] = {};
  std::thread robot = Robot("Motiv", [&](HWND dialog) {
    busy = gToolDialogBusy != 0;
    nesting = gToolWindowDisableCount;
    refused = RunAutoAdjustDialog();                      // a second tool is refused at once
    views.push_back(View(dialog));                        // 0: cleared values
    Click(dialog, 1423);
    Click(dialog, 1427);
    views.push_back(View(dialog));                        // 1: "Standard"
    // The contrast slider moves one unit per key from its middle. Fifteen steps give 15, which
    // matches a preset, so the combo names it; the sixteenth matches none and the combo falls back
    // to the user-defined entry.
    Key(dialog, 1418, VK_RIGHT, 15);
    views.push_back(View(dialog));                        // 2: contrast 15: "Landschaft"
    Key(dialog, 1418, VK_RIGHT);
    views.push_back(View(dialog));                        // 3: contrast 16
    Click(dialog, 1424);
    // Brightness is twice the distance from the middle position 50: position 0 gives -100 and
    // position 100 gives 100.
    Key(dialog, 1419, VK_HOME);
    sliderPositions[0] = static_cast<int>(SendDlgItemMessageA(dialog, 1419, TBM_GETPOS, 0, 0));
    views.push_back(View(dialog));                        // 4: brightness at 0
    Key(dialog, 1419, VK_END);
    sliderPositions[1] = static_cast<int>(SendDlgItemMessageA(dialog, 1419, TBM_GETPOS, 0, 0));
    views.push_back(View(dialog));                        // 5: brightness at 100
    Click(dialog, 1428);
    views.push_back(View(dialog));                        // 6: stored as id 128
    // Takes contrast from 16 back to 15, so the stored record shows whether the second save really
    // replaced the first.
    Key(dialog, 1418, VK_LEFT);
    Click(dialog, 1428);                                  // the same name again: replaced
    views.push_back(View(dialog));                        // 7
    Click(dialog, IDOK);
  });
  // Blocks here until the robot presses OK.
  const int16_t result = RunAutoAdjustDialog();
  robot.join();

  EXPECT_TRUE(busy);
  EXPECT_EQ(refused, 0);
  EXPECT_EQ(ToolDialogHook(), nullptr);
  EXPECT_EQ(gToolDialogBusy, 0);
  EXPECT_EQ(nesting, 1) << "the tool windows are disabled while the tool runs";
  EXPECT_EQ(gToolWindowDisableCount, 0);
  ASSERT_EQ(views.size(), 8u);
  EXPECT_EQ(views[0].subject, "Benutzerdefiniert...");
  EXPECT_TRUE(views[0].saveEnabled);
  EXPECT_FALSE(views[0].deleteEnabled);
  EXPECT_EQ(views[1].subject, "Standard");
  EXPECT_FALSE(views[1].saveEnabled);
  EXPECT_EQ(views[2].subject, "Landschaft");
  EXPECT_EQ(views[2].fields[0], 15);
  EXPECT_EQ(views[3].subject, "Benutzerdefiniert...");
  EXPECT_EQ(views[3].fields[0], 16);
  EXPECT_EQ(sliderPositions[0], 0);
  EXPECT_EQ(views[4].fields[1], -100);
  EXPECT_EQ(sliderPositions[1], 100);
  EXPECT_EQ(views[5].fields[1], 100);
  EXPECT_EQ(views[6].subject, "Mein Motiv");
  EXPECT_FALSE(views[6].saveEnabled);
  EXPECT_TRUE(views[6].deleteEnabled);
  EXPECT_EQ(views[7].subject, "Mein Motiv");
  // The result is the 0-based combo entry. Twelve fixed entries take 0 to 11, so the first stored
  // subject is entry 12.
  EXPECT_EQ(result, 12);

  ASSERT_EQ(prompts.Asked().size(), 3u);
  EXPECT_EQ(prompts.Asked(0).initial, "Motiv_");
  EXPECT_EQ(prompts.Asked(0).text, "Name des neuen Motives:");
  EXPECT_EQ(prompts.Asked(2).titleId, 500u);
  EXPECT_EQ(prompts.Asked(2).textId, 501u);
  EXPECT_EQ(prompts.Asked(2).title, "Warnung");

  // Still one record after two saves: the second overwrote id 128 instead of adding 129.
  EXPECT_EQ(StoredSubjectCount(), 1);
  SubjectParameters stored;
  ASSERT_TRUE(RecordStoreRead(gAppStore, kSubjectRecordType, 128, &stored, sizeof stored));
  EXPECT_EQ(stored.contrast, 15);
  EXPECT_EQ(stored.brightness, 100);
  // Checks how many switches were stored as on, not which ones.
  EXPECT_EQ(stored.enable[0] + stored.enable[1] + stored.enable[2] + stored.enable[3], 3);
}

// The tool window opens where it was when it last closed (its position slot, 25).
TEST_F(ToneDialogs, AMovedToolWindowReopensWhereItWasLeft) {
  std::thread first = Robot("Motiv", [](HWND dialog) {
    // SWP_NOSIZE makes the two zeros for the size count for nothing; the window is just moved.
    SetWindowPos(dialog, nullptr, 123, 77, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    // Leaving by Cancel shows that the position is kept even when the dialog's choice is dropped.
    Click(dialog, IDCANCEL);
  });
  RunAutoAdjustDialog();
  first.join();
  // Its own slot holds the place, so that no other window takes it over.
  EXPECT_EQ(gDialogPositions[25].x, 123);
  EXPECT_EQ(gDialogPositions[25].y, 77);
  RECT reopened = {};
  std::thread second = Robot("Motiv", [&](HWND dialog) {
    GetWindowRect(dialog, &reopened);
    Click(dialog, IDCANCEL);
  });
  RunAutoAdjustDialog();
  second.join();
  EXPECT_EQ(reopened.left, 123);
  EXPECT_EQ(reopened.top, 77);
}

TEST_F(ToneDialogs, DeletingAStoredSubjectRenumbersAndCancelKeepsTheResult) {
  StoreSubject(128, 1, "Erstes");
  StoreSubject(129, 2, "Zweites", -30);
  StoreSubject(130, 3, "Drittes");
  // The first run sets the remembered result to 4, which the cancelled second run must return
  // again.
  std::thread first = Robot("Motiv", [](HWND dialog) {
    Pick(dialog, 1422, 4);          // "Technik"
    Click(dialog, IDOK);
  });
  EXPECT_EQ(RunAutoAdjustDialog(), 4);
  first.join();

  SubjectView chosen = {}, afterDelete = {};
  int count = 0;
  std::thread robot = Robot("Motiv", [&](HWND dialog) {
    // Loading another subject first makes sure the contrast of 2 seen later comes from the stored
    // record and not from an untouched dialog.
    Pick(dialog, 1422, 2);          // "Hauttöne": loads contrast -10
    Pick(dialog, 1422, 13);         // "Zweites"
    chosen = View(dialog);
    Click(dialog, 1429);
    afterDelete = View(dialog);
    count = static_cast<int>(SendDlgItemMessageA(dialog, 1422, CB_GETCOUNT, 0, 0));
    Click(dialog, IDCANCEL);
  });
  // Cancel brings back the earlier result, but the deletion made in the dialog stays in the store.
  EXPECT_EQ(RunAutoAdjustDialog(), 4);
  robot.join();
  EXPECT_EQ(chosen.subject, "Zweites");
  EXPECT_EQ(chosen.fields[0], 2);
  EXPECT_EQ(chosen.sliders[0], 52);
  EXPECT_EQ(chosen.fields[1], -30);
  // 50 + (-30 / 2) = 35.
  EXPECT_EQ(chosen.sliders[1], 35) << "the brightness slider moves in steps of 2 around its middle";
  EXPECT_TRUE(chosen.deleteEnabled);
  // Twelve fixed entries and three stored ones made 15; one was deleted.
  EXPECT_EQ(count, 14);
  EXPECT_EQ(afterDelete.subject, "Benutzerdefiniert...");
  char name[kRecordNameSize];
  // Ids stay without gaps: once 129 is deleted, the record that was 130 answers to 129.
  ASSERT_TRUE(RecordStoreNameById(gAppStore, kSubjectRecordType, 129, name));
  EXPECT_STREQ(name, "Drittes");
  EXPECT_EQ(StoredSubjectCount(), 2);
}

// The options dialog lists the stored settings after the presets' entry:
// entry 2 loads a record, the first entry stands for the defaults.
TEST_F(ToneDialogs, OptionsDialogReturnsTheChosenSettingsAndChoices) {
  FrameRecord stored;
  InitFrameRecord(&stored, true);
  // A marker value that shows whether this record was the one loaded.
  stored.outputResolution = 302;
  ASSERT_TRUE(RecordStoreAdd(gAppStore, kSettingsRecordType, 130, &stored, sizeof stored, "Satz A"));
  FrameRecord fresh;
  InitFrameRecord(&fresh, false);

  std::vector<std::string> settings;
  std::vector<std::string> types;
  bool runChecked = false;
  int shownType = -2;
  std::thread robot = Robot("Optionen", [&](HWND dialog) {
    runChecked = IsDlgButtonChecked(dialog, 1291) == BST_CHECKED;
    shownType = static_cast<int>(SendDlgItemMessageA(dialog, 1045, CB_GETCURSEL, 0, 0));
    const int count = static_cast<int>(SendDlgItemMessageA(dialog, 1285, CB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
      char text[64] = {};
      SendDlgItemMessageA(dialog, 1285, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(text));
      settings.push_back(text);
    }
    for (int i = 0; i < 11; ++i) {
      char text[64] = {};
      SendDlgItemMessageA(dialog, 1045, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(text));
      types.push_back(text);
    }
    Pick(dialog, 1285, 1);
    // The box is ticked when the dialog opens, so this click clears it and run comes back as 0.
    Click(dialog, 1291);
    Pick(dialog, 1045, 4);
    Click(dialog, IDOK);
  });
  FrameRecord out = {};
  // Neither 9 is an expected result, so the checks for 0 and 4 prove that the dialog wrote both.
  uint8_t run = 9, type = 9;
  EXPECT_TRUE(RunAutoOptionsDialog(&out, &run, &type));
  robot.join();
  EXPECT_TRUE(runChecked);
  EXPECT_EQ(shownType, 0) << "the image type the dialog opens with is shown";
  EXPECT_EQ(settings, (std::vector<std::string>{"Quillbrook-Voreinstellungen", "Satz A"}));
  ASSERT_EQ(types.size(), 11u);
  EXPECT_EQ(types[0], "Standard");
  // The dialog text is ANSI, so the umlaut is spelled as its single Windows-1252 byte, whatever
  // the encoding of the source. The escape ends at the n, which is no hex digit.
  EXPECT_EQ(types[2], "Hautt\xf6ne");
  EXPECT_EQ(types[10], "Tiefenstich");
  EXPECT_EQ(out.outputResolution, 302);
  EXPECT_EQ(run, 0);
  EXPECT_EQ(type, 4);

  std::thread cancel = Robot("Optionen", [](HWND dialog) {
    Pick(dialog, 1285, 1);
    Pick(dialog, 1045, 7);
    Click(dialog, IDCANCEL);
  });
  // Marks the caller's record, so that a cancelled dialog writing to it would be noticed.
  out.outputResolution = 77;
  EXPECT_FALSE(RunAutoOptionsDialog(&out, &run, &type));
  cancel.join();
  EXPECT_EQ(out.outputResolution, 77);
  EXPECT_EQ(type, 4);

  std::thread defaults = Robot("Optionen", [](HWND dialog) {
    Pick(dialog, 1285, 1);
    // Going from the stored entry back to the first must undo the loaded values, not merely leave
    // them in place.
    Pick(dialog, 1285, 0);
    Click(dialog, IDOK);
  });
  EXPECT_TRUE(RunAutoOptionsDialog(&out, &run, &type));
  defaults.join();
  EXPECT_EQ(out.outputResolution, fresh.outputResolution);
  // This robot touches neither the box nor the type, so 1 and 0 are the opening values: the 0 and
  // 4 confirmed in the first run are not carried over.
  EXPECT_EQ(run, 1);
  EXPECT_EQ(type, 0);
}

}  // namespace
