// The clean-up dialog 1559 run for real: a timer of the test's thread plays
// the person inside the dialog's modal loop, selecting entries of list 1471
// and clicking "Löschen" and "Beenden"; the store is read afterwards.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "foundation/dialogs/testing/reopened_place_win32.h"
#include "foundation/record_store.h"
#include "state/data_source_state.h"
#include "ui/main/tests/stores_fixture.h"
#include "ui/shell/win32/record_cleanup_win32.h"

namespace {

constexpr RecordType kType = TagFromString("Set1");

std::function<void(HWND)>* gPerson = nullptr;

void CALLBACK PersonActs(HWND, UINT, UINT_PTR timer, DWORD) {
  HWND dialog = FindWindowA(nullptr, "Resourcen L\xf6schen");
  if (!dialog || !gPerson) return;
  KillTimer(nullptr, timer);
  (*gPerson)(dialog);
  // Whatever the person did, the dialog ends.
  if (IsWindow(dialog)) SendMessageA(GetDlgItem(dialog, kRecordCleanupEnd), BM_CLICK, 0, 0);
}

std::vector<std::string> Entries(HWND dialog) {
  std::vector<std::string> texts;
  HWND list = GetDlgItem(dialog, kRecordCleanupList);
  for (LRESULT i = 0; i < SendMessageA(list, LB_GETCOUNT, 0, 0); ++i) {
    char text[256] = {};
    SendMessageA(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(text));
    texts.push_back(text);
  }
  return texts;
}

// The list shows whole entries and still ends inside the dialog.
void ExpectWholeEntriesInside(HWND dialog) {
  HWND list = GetDlgItem(dialog, kRecordCleanupList);
  const LRESULT itemHeight = SendMessageA(list, LB_GETITEMHEIGHT, 0, 0);
  RECT client, listRect, dialogClient;
  GetClientRect(list, &client);
  GetWindowRect(list, &listRect);
  MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&listRect), 2);
  GetClientRect(dialog, &dialogClient);
  ASSERT_GT(itemHeight, 0);
  EXPECT_EQ(client.bottom % itemHeight, 0) << "list client height " << client.bottom;
  EXPECT_GT(client.bottom, 0);
  EXPECT_LE(listRect.bottom, dialogClient.bottom);
}

bool DeleteEnabled(HWND dialog) { return IsWindowEnabled(GetDlgItem(dialog, kRecordCleanupDelete)) != 0; }

// The person selects the entries with the mouse: the list tells the dialog.
void Select(HWND dialog, std::initializer_list<int> entries) {
  HWND list = GetDlgItem(dialog, kRecordCleanupList);
  for (int i : entries) SendMessageA(list, LB_SETSEL, TRUE, i);
  SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(kRecordCleanupList, LBN_SELCHANGE), reinterpret_cast<LPARAM>(list));
}

class RecordCleanupDialog : public StoresTest {
 protected:
  void Add(int32_t id, const char* name) {
    const uint32_t value = static_cast<uint32_t>(id);
    ASSERT_TRUE(RecordStoreAdd(gAppStore, kType, id, &value, sizeof value, name));
  }
  // Runs the dialog with the person's actions; false when the person never saw it.
  bool Run(std::function<void(HWND)> person, bool sorted, RecordNameConverter converter = nullptr) {
    bool seen = false;
    std::function<void(HWND)> acts = [&](HWND dialog) {
      seen = true;
      person(dialog);
    };
    gPerson = &acts;
    SetTimer(nullptr, 0, 50, PersonActs);
    RunRecordCleanupDialog(nullptr, gAppStore, kType, 128, sorted, converter, nullptr);
    gPerson = nullptr;
    return seen;
  }
  std::vector<std::string> StoredNames() const {
    std::vector<std::string> names;
    for (int i = 1; i <= RecordStoreCount(gAppStore, kType); ++i) {
      char name[64] = {};
      RecordStoreNameByIndex(gAppStore, kType, i, name);
      names.push_back(name);
    }
    return names;
  }
};

TEST_F(RecordCleanupDialog, DeletesTheSelectedRecordsLastToFirst) {
  Add(10, "Werk");
  Add(130, "delta");
  Add(128, "Alpha");
  Add(131, "charlie");
  Add(129, "Bravo");
  std::vector<std::string> shown, after;
  bool enabledAtStart = true, enabledWithOne = false, enabledWithSelection = false, enabledAfter = true;
  bool listFocused = false;
  ASSERT_TRUE(Run(
      [&](HWND dialog) {
        shown = Entries(dialog);
        listFocused = GetFocus() == GetDlgItem(dialog, kRecordCleanupList);
        ExpectWholeEntriesInside(dialog);
        enabledAtStart = DeleteEnabled(dialog);
        Select(dialog, {1});
        enabledWithOne = DeleteEnabled(dialog);
        Select(dialog, {0, 1, 3});
        enabledWithSelection = DeleteEnabled(dialog);
        SendMessageA(GetDlgItem(dialog, kRecordCleanupDelete), BM_CLICK, 0, 0);
        after = Entries(dialog);
        enabledAfter = DeleteEnabled(dialog);
      },
      true));
  // Sorted without regard to case; the record below the lowest id is not offered.
  EXPECT_EQ(shown, (std::vector<std::string>{"Alpha", "Bravo", "charlie", "delta"}));
  EXPECT_TRUE(listFocused) << "the list has the focus";
  EXPECT_FALSE(enabledAtStart);
  EXPECT_TRUE(enabledWithOne) << "one selected entry is enough to delete";
  EXPECT_TRUE(enabledWithSelection);
  EXPECT_EQ(after, (std::vector<std::string>{"charlie"}));
  EXPECT_FALSE(enabledAfter);
  EXPECT_EQ(StoredNames(), (std::vector<std::string>{"Werk", "charlie"}));
}

// The dialog opens again where the user left it (its position slot, 30).
TEST_F(RecordCleanupDialog, AMovedDialogReopensWhereItWasLeft) {
  Add(128, "Alpha");
  // The person's timer ends the dialog after the steps.
  EXPECT_TRUE(ReopensWhereMoved([&](const auto& steps) { EXPECT_TRUE(Run(steps, true)); }, {127, 89}));
}

// A converter lists what it accepts under its display names and turns them back.
TEST_F(RecordCleanupDialog, ConvertedNamesAreTurnedBack) {
  Add(128, "F:Erster");
  Add(129, "Versteckt");
  Add(130, "F:Zweiter");
  const RecordNameConverter converter = [](char* out, const char* in, int direction, void*) {
    if (direction == 0) {
      std::strcpy(out, "F:");
      std::strcat(out, in);
      return true;
    }
    if (std::strncmp(in, "F:", 2) != 0) return false;
    std::strcpy(out, in + 2);
    return true;
  };
  std::vector<std::string> shown;
  ASSERT_TRUE(Run(
      [&](HWND dialog) {
        shown = Entries(dialog);
        // Ctrl+A of the main accelerators selects every entry.
        SendMessageA(dialog, WM_COMMAND, 40008, 0);
        SendMessageA(GetDlgItem(dialog, kRecordCleanupDelete), BM_CLICK, 0, 0);
      },
      false, converter));
  EXPECT_EQ(shown, (std::vector<std::string>{"Erster", "Zweiter"}));
  EXPECT_EQ(StoredNames(), (std::vector<std::string>{"Versteckt"}));
}

// While the dialog runs, a key of the main window's accelerators given to the
// thread's message filters reaches it (here F2 as "select all", 40008); once
// it has ended, the filter is gone and the key reaches nothing.
TEST_F(RecordCleanupDialog, TheMainAcceleratorsReachTheDialogOnlyWhileItRuns) {
  Add(128, "Alpha");
  Add(129, "Bravo");
  ACCEL selectAll = {FVIRTKEY, VK_F2, 40008};
  HACCEL table = CreateAcceleratorTableA(&selectAll, 1);
  ASSERT_NE(table, nullptr);
  gMainAccelerators[0] = table;
  const auto keyTaken = [](HWND window) {
    MSG key = {window, WM_KEYDOWN, VK_F2, 1, GetTickCount(), POINT{0, 0}};
    return CallMsgFilterA(&key, MSGF_DIALOGBOX) != FALSE;
  };
  bool takenInside = false;
  int selectedInside = 0;
  ASSERT_TRUE(Run(
      [&](HWND dialog) {
        takenInside = keyTaken(GetDlgItem(dialog, kRecordCleanupList));
        selectedInside = static_cast<int>(SendDlgItemMessageA(dialog, kRecordCleanupList, LB_GETSELCOUNT, 0, 0));
      },
      true));
  HWND other = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  const bool takenAfter = keyTaken(other);
  DestroyWindow(other);
  gMainAccelerators[0] = nullptr;
  DestroyAcceleratorTable(table);
  EXPECT_TRUE(takenInside);
  EXPECT_EQ(selectedInside, 2);
  EXPECT_FALSE(takenAfter);
}

}  // namespace
