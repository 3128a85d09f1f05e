// The general page's scan-mode list on a real dialog under Wine: its items,
// and the modes a choice in it sets, as the list's notification carries it.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "foundation/dialogs/win32/combo_win32.h"
#include "foundation/memory.h"
#include "frames/frame_panel.h"
#include "records/defaults_block.h"
#include "state/data_source_state.h"
#include "ui/frames/frame_set_combo_win32.h"
#include "ui/frames/scan_mode_combo_win32.h"
#include "ui/frames/source_combos_win32.h"
#include "ui/main/main_commands.h"
#include "ui/main/win32/general_page_win32.h"

namespace {

// Read through the installed service at the moment it is called, so a test sets it before Open to
// have the page built under the limit.
bool gLimited = false;

// The modes, the busy state and the negative flag are globals that outlive a test. SetUp puts them
// in a known state, a test changes what it needs and then calls Open, because the page takes its
// first selections from them.
class GeneralPage : public ::testing::Test {
 protected:
  void SetUp() override {
    SetModuleInstance(GetModuleHandleA(nullptr));
    MainWindowServices services;
    services.transferCountLimited = [] { return gLimited; };
    InstallMainWindowServices(services);
    // Module attach's share: the page takes part in the frame panel's enabling.
    InstallMainWindowEnablingHook();
    gBatchOutput = false;
    gFileOutputMode = false;
    gUiBusyState = kUiIdle;
    SetDefault(gDefaults, kDefaultNegativeMode, uint8_t{0});
  }
  void TearDown() override {
    // Null when a test ends before Open. Destroying the parent takes the page with it, so page_
    // needs no call of its own.
    if (parent_) DestroyWindow(parent_);
    // An empty set replaces the services, so the lambda that reads gLimited is not left installed
    // for later tests.
    InstallMainWindowServices(MainWindowServices());
    gLimited = false;
    gBatchOutput = false;
    gFileOutputMode = false;
    gUiBusyState = kUiIdle;
  }

  // The parent lacks WS_VISIBLE, so nothing appears on screen. Kept apart from SetUp so that a
  // test can change the state first.
  void Open() {
    parent_ = CreateWindowA("STATIC", "", WS_POPUP, 0, 0, 400, 300, nullptr, nullptr, nullptr, nullptr);
    page_ = CreateGeneralPage(parent_);
    ASSERT_NE(page_, nullptr);
    ASSERT_EQ(gPaletteGeneralPage, page_);
  }

  // As a user's pick: the list's selection, then its notification to the page.
  void Choose(int item, int id = kScanModeCombo) {
    // Items count from 1 here but from 0 in CB_SETCURSEL: item 3 is sent as index 2. That message
    // raises no CBN_SELCHANGE, so the notification is sent by hand, with the id in the low word
    // and the code in the high word.
    HWND combo = GetDlgItem(page_, id);
    SendMessageA(combo, CB_SETCURSEL, item - 1, 0);
    SendMessageA(page_, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), reinterpret_cast<LPARAM>(combo));
  }

  int Shown(int id = kScanModeCombo) { return ComboSelection(page_, id); }

  // Reads the texts back from the control, counting from 1 as Shown does.
  std::vector<std::string> Items(int id) {
    std::vector<std::string> items;
    for (int i = 1; i <= ComboCount(page_, id); ++i) {
      char text[256];
      ComboItemText(page_, id, i, text);
      items.push_back(text);
    }
    return items;
  }

  HWND parent_ = nullptr;
  HWND page_ = nullptr;
};

TEST_F(GeneralPage, ListsTheFourScanModesUnderItsLabel) {
  Open();
  EXPECT_EQ(Items(kScanModeCombo), (std::vector<std::string>{"Normal", "Stapel Modus", "Normal (Datei)", "Stapel Modus (Datei)"}));
  char label[64] = {};
  GetDlgItemTextA(page_, 1577, label, sizeof label);
  EXPECT_STREQ(label, "Arbeitsmodus:");
  EXPECT_EQ(Shown(), 1);
  // Item data counts from 0, unlike the selection: index 1 is "Stapel Modus", and 0 there means it
  // is not greyed.
  EXPECT_EQ(ComboItemData(page_, kScanModeCombo, 1), 0);
}

TEST_F(GeneralPage, EachItemSetsItsBatchAndFileModes) {
  Open();
  struct Case {
    int item;
    bool batch, toFile;
  };
  // From the opening state (neither mode set) this order changes one mode per step: file on, batch
  // on, file off, batch off. An item that failed to set or clear its mode would show at once.
  for (const Case& c : {Case{3, false, true}, Case{4, true, true}, Case{2, true, false}, Case{1, false, false}}) {
    Choose(c.item);
    EXPECT_EQ(gBatchOutput, c.batch) << "item " << c.item;
    EXPECT_EQ(gFileOutputMode, c.toFile) << "item " << c.item;
    EXPECT_EQ(Shown(), c.item);
  }
}

TEST_F(GeneralPage, ShowsTheModesItOpensWith) {
  // Batch adds 1 to the item and file output adds 2, so both together give 1 + 1 + 2 = 4.
  gBatchOutput = true;
  gFileOutputMode = true;
  Open();
  EXPECT_EQ(Shown(), 4);
}

TEST_F(GeneralPage, TheBatchModeIsUnavailableWhileTheHostLimitsTheImages) {
  gLimited = true;
  Open();
  EXPECT_EQ(ComboItemData(page_, kScanModeCombo, 1), kComboItemGreyed);
  // Moves away from the opening item 1 first, so that falling back to 3 below proves the last
  // valid choice returns, not the first item.
  Choose(3);
  Choose(2);
  EXPECT_EQ(Shown(), 3) << "the item chosen before comes back";
  EXPECT_FALSE(gBatchOutput);
  EXPECT_TRUE(gFileOutputMode);
}

TEST_F(GeneralPage, NothingChangesWhileAPrescanRuns) {
  Open();
  gUiBusyState = kUiPrescanRunning;
  // Item 4 would set both modes, so either one slipping through is caught.
  Choose(4);
  EXPECT_FALSE(gBatchOutput);
  EXPECT_FALSE(gFileOutputMode);
}

// An image file is a reflective original: "Durchsicht" cannot be chosen,
// and without film formats their combo leaves the page.
TEST_F(GeneralPage, OffersTheOriginalsOfTheImageFile) {
  Open();
  EXPECT_EQ(Items(kOriginalCombo), (std::vector<std::string>{"Aufsicht", "Durchsicht"}));
  EXPECT_EQ(ComboItemData(page_, kOriginalCombo, 0), 0);
  EXPECT_EQ(ComboItemData(page_, kOriginalCombo, 1), kComboItemGreyed);
  EXPECT_EQ(Shown(kOriginalCombo), 1);
  Choose(2, kOriginalCombo);
  EXPECT_EQ(Shown(kOriginalCombo), 1) << "the unavailable item gives way";
  RECT film, positive;
  GetWindowRect(GetDlgItem(page_, kFilmFormatCombo), &film);
  GetWindowRect(GetDlgItem(page_, kPositiveNegativeCombo), &positive);
  RECT original;
  GetWindowRect(GetDlgItem(page_, kOriginalCombo), &original);
  // The parent is 400 pixels wide, so a shift of over 1000 lies well outside it. Both edges are
  // screen coordinates; their difference does not depend on where the parent stands.
  EXPECT_GT(film.left - original.left, 1000) << "the film-format combo is off the page";
  EXPECT_LT(positive.top - original.top, 40) << "the gap it leaves is closed";
}

TEST_F(GeneralPage, PositiveOrNegativeFollowsAndSetsTheNegativeFlag) {
  SetDefault(gDefaults, kDefaultNegativeMode, uint8_t{1});
  Open();
  EXPECT_EQ(Items(kPositiveNegativeCombo), (std::vector<std::string>{"Positiv", "Negativ"}));
  // The item is the flag plus 1: flag 1 shows item 2, and choosing item 1 writes 0 back.
  EXPECT_EQ(Shown(kPositiveNegativeCombo), 2);
  Choose(1, kPositiveNegativeCombo);
  EXPECT_EQ(GetDefault(gDefaults, kDefaultNegativeMode), 0);
  Choose(2, kPositiveNegativeCombo);
  EXPECT_EQ(GetDefault(gDefaults, kDefaultNegativeMode), 1);
}

// The panel's enabling selects the source combos as the state now stands.
TEST_F(GeneralPage, TheEnablingFollowsTheModesAndTheNegativeFlag) {
  Open();
  gBatchOutput = true;
  SetDefault(gDefaults, kDefaultNegativeMode, uint8_t{1});
  // The globals were changed behind the page's back, without a notification. This call reaches the
  // page through the hook installed in SetUp.
  UpdateFramePanelEnabling();
  EXPECT_EQ(Shown(), 2);
  EXPECT_EQ(Shown(kPositiveNegativeCombo), 2);
}

TEST_F(GeneralPage, ListsTheFrameSetCommands) {
  Open();
  // \xf6 is the single-byte o umlaut of the Western ANSI code page, as the ANSI window calls
  // return it. The leading spaces belong to the items.
  EXPECT_EQ(Items(kFrameSetCombo), (std::vector<std::string>{" Import", " L\xf6schen...", " Speichern"}));
}

}  // namespace
