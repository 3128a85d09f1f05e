// The preset controls on real windows: the correction combo (a sorting
// drop-down list, control 1030) filled, matched and driven by selections,
// and the colour and sector popup menus through the prompt seam; the
// clean-up dialog they open is seen and closed by a timer of the test's thread.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "color/matrix12_presets.h"
#include "color/selective_presets.h"
#include "foundation/dialogs/testing/scoped_prompts.h"
#include "foundation/file_io.h"
#include "foundation/record_store.h"
#include "foundation/scripted_system.h"
#include "records/frame_record.h"
#include "state/data_source_state.h"
#include "ui/color/preset_controls_win32.h"

namespace {

// Each test runs against three things that SetUp prepares: a combo in a hidden parent window, a
// store file of its own and a zeroed frame. The preset functions find the store and the frame
// through gAppStore and gCurrentFrame, so both are set before the first call. The tests then read
// the outcome back from the combo's items and selection and from the frame's matrix. A call that
// opens the clean-up dialog returns only once SeeCleanupDialog has noted the dialog in gCleanups
// and cancelled it.
const RecordType kWhole6 = TagFromString("P0CM");

// What the person saw of a clean-up dialog before closing it.
struct Cleanup {
  HWND owner;
  std::vector<std::string> entries;
};
std::vector<Cleanup> gCleanups;

// The tests dispatch no messages themselves, so this fires from the message loop of an open
// dialog. While no window has the title it does nothing and waits for the next tick.
void CALLBACK SeeCleanupDialog(HWND, UINT, UINT_PTR, DWORD) {
  HWND dialog = FindWindowA(nullptr, "Resourcen L\xf6schen");
  if (!dialog) return;
  Cleanup seen{GetWindow(dialog, GW_OWNER), {}};
  HWND list = GetDlgItem(dialog, 1471);
  for (LRESULT i = 0; i < SendMessageA(list, LB_GETCOUNT, 0, 0); ++i) {
    char text[256] = "";
    SendMessageA(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(text));
    seen.entries.push_back(text);
  }
  // The entries are copied before the cancel, because the list box goes with the dialog.
  gCleanups.push_back(seen);
  SendMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
}

class PresetControls : public testing::Test {
 protected:
  void SetUp() override {
    ResetDataSourceState();
    CreateFolder(kFolder);
    const std::string name = std::string(testing::UnitTest::GetInstance()->current_test_info()->name()) + ".prf";
    // A file left by an earlier run would bring its old records into the combo.
    DeleteFileAt((std::string(kFolder) + name).c_str());
    gAppStore = OpenOrCreateFile(name.c_str(), kFolder);
    ASSERT_NE(gAppStore, nullptr);
    std::memset(&frame_, 0, sizeof frame_);
    gCurrentFrame = &frame_;
    system_->strings = {{411, "Importieren..."}, {412, "Speichern..."}, {414, "L\xf6schen..."},
                        {500, "Warnung"},        {501, "Ersetzen ?"},   {705, "Korrektur_"},
                        {720, "Name der Farbkorrektur:"}, {417, "Gr\xfcn_"}, {409, "Voreinstellungsdatei"}};
    parent_ = CreateWindowA("STATIC", "", WS_POPUP, 0, 0, 200, 200, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(parent_, nullptr);
    // With CBS_SORT only CB_ADDSTRING sorts. "Importieren..." is expected after "Zeta", so the
    // commands have to be inserted by position.
    combo_ = CreateWindowA("COMBOBOX", "", WS_CHILD | CBS_DROPDOWNLIST | CBS_SORT, 0, 0, 60, 100, parent_,
                           reinterpret_cast<HMENU>(kCorrectionCombo), nullptr, nullptr);
    ASSERT_NE(combo_, nullptr);
    gCleanups.clear();
    // Without a window the system picks the timer's id, and KillTimer needs that returned value.
    cleanupTimer_ = SetTimer(nullptr, 0, 50, SeeCleanupDialog);
  }
  void TearDown() override {
    KillTimer(nullptr, cleanupTimer_);
    DestroyWindow(parent_);
    // frame_ dies with the fixture, so the global must not keep pointing at it.
    gCurrentFrame = nullptr;
    CloseFile(gAppStore);
    ResetDataSourceState();
  }

  // Reads by position, so a comparison also checks the order. CB_GETLBTEXT takes no buffer size: a
  // text must fit in 255 characters.
  std::vector<std::string> Items() const {
    std::vector<std::string> items;
    const LRESULT count = SendMessageA(combo_, CB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i) {
      char text[256] = "";
      SendMessageA(combo_, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(text));
      items.push_back(text);
    }
    return items;
  }
  int Selected() const { return static_cast<int>(SendMessageA(combo_, CB_GETCURSEL, 0, 0)); }
  // CB_SETCURSEL sends the parent no CBN_SELCHANGE, so each test calls OnCorrectionComboChange
  // itself.
  void Choose(int position) { SendMessageA(combo_, CB_SETCURSEL, position, 0); }
  void Store(const char* name, int16_t first, int32_t id) {
    // Only value 0 is set and the rest are zero, so the zeroed frame equals this correction as
    // soon as its cell 0 holds the same number.
    SelectivePresetPayload payload = {kPresetVersion, {first}};
    ASSERT_TRUE(RecordStoreAdd(gAppStore, kWhole6, id, &payload, sizeof payload, name));
  }

  static constexpr const char* kFolder = "preset_controls\\";
  FrameRecord frame_;
  HWND parent_ = nullptr;
  HWND combo_ = nullptr;
  UINT_PTR cleanupTimer_ = 0;
  ScopedScriptedSystem system_;
};

TEST_F(PresetControls, TheComboListsCorrectionsSortedThenItsThreeCommands) {
  Store("Zeta", 7, 130);
  Store("Alpha", 9, 131);
  FillCorrectionCombo(parent_);
  EXPECT_EQ(Items(), (std::vector<std::string>{"Alpha", "Zeta", "Importieren...", "L\xf6schen...", "Speichern..."}));
  EXPECT_EQ(Selected(), CB_ERR);
  SelectMatchingCorrection(parent_);
  EXPECT_EQ(Selected(), 4) << "no correction equals the matrix: \"Speichern...\"";
  frame_.selectiveColorMatrix[0] = 7;
  SelectMatchingCorrection(parent_);
  EXPECT_EQ(Selected(), 1);

  Choose(0);
  // True reports a changed matrix; saving, a cancelled import and the clean-up return false below.
  EXPECT_TRUE(OnCorrectionComboChange(parent_));
  EXPECT_EQ(frame_.selectiveColorMatrix[0], 9);
}

TEST_F(PresetControls, SaveImportAndDeleteRefillTheCombo) {
  Store("Alpha", 9, 131);
  frame_.selectiveColorMatrix[0] = 4;
  FillCorrectionCombo(parent_);
  {
    ScopedPrompts prompts;
    prompts.Accept(PromptKind::kName, "Neu");
    // With one correction stored the commands stand at 1 to 3, so 3 is "Speichern...".
    Choose(3);
    EXPECT_FALSE(OnCorrectionComboChange(parent_));
    // String 705 followed by 132, one above the stored id 131.
    EXPECT_EQ(prompts.Asked(0).initial, "Korrektur_132");
  }
  EXPECT_EQ(Items(), (std::vector<std::string>{"Alpha", "Neu", "Importieren...", "L\xf6schen...", "Speichern..."}));
  EXPECT_EQ(Selected(), 1) << "the saved correction equals the matrix";
  {
    ScopedPrompts prompts;
    prompts.Cancel(PromptKind::kOpenFile);
    Choose(2);
    EXPECT_FALSE(OnCorrectionComboChange(parent_));
  }
  // "Neu" has moved the commands down by one: 3 is now "L\xf6schen...", and import was 2.
  Choose(3);
  EXPECT_FALSE(OnCorrectionComboChange(parent_));
  ASSERT_EQ(gCleanups.size(), 1u);
  EXPECT_EQ(gCleanups[0].owner, parent_);
  EXPECT_EQ(gCleanups[0].entries, (std::vector<std::string>{"Alpha", "Neu"}));
  // The selection returns from the command to "Neu", which still equals the matrix.
  EXPECT_EQ(Selected(), 1);
}

TEST_F(PresetControls, TheColourMenuGoesThroughThePromptSeam) {
  SelectivePresetPayload payload = {kPresetVersion, {}};
  // Row 1, column 1 of six, the same cell as selectiveColorMatrix[7] below.
  payload.values[6 + 1] = 35;
  ASSERT_TRUE(RecordStoreAdd(gAppStore, TagFromString("P2CM"), 0, &payload, sizeof payload, "Gr\xfcn st\xe4rker"));
  ScopedPrompts prompts;
  // The answers are used up in order, one for each menu: the first preset, the delete command,
  // then a dismissal.
  prompts.Choose(11001).Choose(11998).Choose(0);
  EXPECT_TRUE(ShowColourPresetMenu(parent_, 1));
  EXPECT_EQ(frame_.selectiveColorMatrix[7], 35);
  const PromptRequest& asked = prompts.Asked(0);
  EXPECT_EQ(asked.owner, parent_);
  ASSERT_EQ(asked.menu.size(), 4u);
  EXPECT_EQ(asked.menu[0].text, "Gr\xfcn st\xe4rker");
  EXPECT_FALSE(asked.menu[0].checked);
  EXPECT_TRUE(asked.menu[1].separator);
  EXPECT_FALSE(asked.menu[2].checked || asked.menu[3].checked) << "delete and save carry no check mark";
  // Choosing delete leaves the matrix alone, hence false. The check mark was set when this menu
  // was built, before the choice.
  EXPECT_FALSE(ShowColourPresetMenu(parent_, 1));
  EXPECT_TRUE(prompts.Asked(1).menu[0].checked) << "the row now equals the preset";
  ASSERT_EQ(gCleanups.size(), 1u);
  EXPECT_TRUE(gCleanups[0].entries.empty()) << "the factory preset (id 0) is not offered";
  EXPECT_FALSE(ShowSectorPresetMenu(parent_, 4)) << "dismissed";
  // The command carries the sector: 4 ends in 14999, as sector 6 ends in 16999 in the dialog's
  // test.
  EXPECT_EQ(prompts.Asked(2).menu.back().command, 14999u);
}

}  // namespace
