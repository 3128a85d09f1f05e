// The frame-set combo on a real dialog under Wine: its entries and what a
// choice in it does.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "foundation/dialogs/testing/scoped_prompts.h"
#include "foundation/dialogs/win32/combo_win32.h"
#include "foundation/record_store.h"
#include "frames/frame_sets.h"
#include "ui/frames/frame_set_combo_win32.h"
#include "frames/tests/frame_store_fixture.h"

namespace {

enum : int { kPanelStandIn = 910 };

// Only WM_INITDIALOG gets a nonzero answer, so a WM_COMMAND from the combo has no effect here; the
// tests call the change handler themselves.
INT_PTR CALLBACK PlainDialogProc(HWND, UINT message, WPARAM, LPARAM) { return message == WM_INITDIALOG; }

class FrameSetCombo : public FrameStoreTest {
 protected:
  void SetUp() override {
    FrameStoreTest::SetUp();
    dialog_ = CreateDialogParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(kPanelStandIn), nullptr, PlainDialogProc, 0);
    // A fatal failure here makes gtest skip the test body, but TearDown still runs.
    ASSERT_NE(dialog_, nullptr);
  }
  void TearDown() override {
    DestroyWindow(dialog_);
    FrameStoreTest::TearDown();
  }

  std::vector<std::string> Entries() {
    std::vector<std::string> entries;
    // Entries are counted from 1, so the loop includes the count itself.
    for (int i = 1; i <= ComboCount(dialog_, kFrameSetCombo); ++i) {
      char text[256];
      ComboItemText(dialog_, kFrameSetCombo, i, text);
      entries.push_back(text);
    }
    return entries;
  }

  // Saves a set holding one frame, with the tag as its mark, by way of the live frame list. The
  // list is emptied afterwards, so a test must append its own frames after its last StoreSet.
  void StoreSet(int32_t id, const char* name, int tag) {
    AppendFrames({tag});
    const std::vector<uint8_t> record = BuildFrameSetRecord();
    DeleteAllFrames();
    ASSERT_TRUE(RecordStoreAdd(gAppStore, TagFromString("FRsA"), id, record.data(),
                               static_cast<uint32_t>(record.size()), name));
  }

  void Choose(int selection) {
    ComboSelect(dialog_, kFrameSetCombo, selection);
    OnFrameSetComboChange(dialog_, kFrameSetCombo);
  }

  HWND dialog_ = nullptr;
};

TEST_F(FrameSetCombo, ListsTheSetsThenTheCommands) {
  StoreSet(130, "Dias", 1);
  StoreSet(131, "Negative", 2);
  FillFrameSetCombo(dialog_, kFrameSetCombo);
  EXPECT_EQ(Entries(), (std::vector<std::string>{"Dias", "Negative", " Import", " L\xF6schen...", " Speichern"}));
  // Entries count from 1, so 0 means that nothing is chosen.
  EXPECT_EQ(ComboSelection(dialog_, kFrameSetCombo), 0);
}

TEST_F(FrameSetCombo, TheOpenListIsWideEnoughForTheLongestName) {
  StoreSet(130, "Dias vom Dachboden, Sammlung der Grosseltern", 1);
  FillFrameSetCombo(dialog_, kFrameSetCombo);
  HWND combo = GetDlgItem(dialog_, kFrameSetCombo);
  RECT own;
  GetWindowRect(combo, &own);
  EXPECT_GT(SendMessageA(combo, CB_GETDROPPEDWIDTH, 0, 0), own.right - own.left)
      << "the open list shows the long set name whole, wider than the closed combo";
}

TEST_F(FrameSetCombo, ChoosingASetLoadsIt) {
  StoreSet(130, "Dias", 1);
  StoreSet(131, "Negative", 2);
  // Frames 7 and 8 are live before the choice; a result of just {2} shows that loading replaces
  // the list instead of adding to it.
  AppendFrames({7, 8});
  FillFrameSetCombo(dialog_, kFrameSetCombo);
  Choose(2);
  EXPECT_EQ(ListTags(), (std::vector<int>{2}));
}

TEST_F(FrameSetCombo, SavingAddsTheNewSetToTheCombo) {
  AppendFrames({3});
  FillFrameSetCombo(dialog_, kFrameSetCombo);
  ScopedPrompts prompts;
  prompts.Accept(PromptKind::kName, "Neu");
  // With no set stored, the three commands hold positions 1 to 3, so 3 is the save. The answer to
  // its name prompt has to be queued before this call.
  Choose(3);
  EXPECT_EQ(Entries(), (std::vector<std::string>{"Neu", " Import", " L\xF6schen...", " Speichern"}));
}

TEST_F(FrameSetCombo, TheImportAsksForAFile) {
  FillFrameSetCombo(dialog_, kFrameSetCombo);
  ScopedPrompts prompts;
  prompts.Cancel(PromptKind::kOpenFile);
  Choose(1);
  EXPECT_EQ(prompts.Asked(0).kind, PromptKind::kOpenFile);
  // The cancelled import adds no set, which leaves the three commands.
  EXPECT_EQ(ComboCount(dialog_, kFrameSetCombo), 3);
}

}  // namespace
