// Dialog 306 of the test program's resources: the feeder count typed, limited
// and put back after two seconds with a beep, and the dialog's place in slot 11.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "foundation/memory.h"
#include "foundation/scripted_system.h"
#include "ui/main/feeder_count.h"
#include "ui/shell/pending_field_edit.h"
#include "ui/main/win32/feeder_count_dialog_win32.h"
#include "ui/shell/window_state_records.h"

namespace {

// The real system with a clock and a beep the test controls.
class ClockAndBeep : public PlatformServicesForwarder {
 public:
  // Time stands at 50000 until a test adds to it, so a test reaches the end of the two-second wait
  // without sleeping.
  uint32_t ticks = 50000;
  std::vector<uint32_t> beeps;
  uint32_t TickCount() override { return ticks; }
  void SoundBeep(uint32_t type) override { beeps.push_back(type); }
};

class FeederCountDialogTest : public testing::Test {
 protected:
  // Services, count and slot are set before the dialog is created, because the opening test
  // expects 120 and the corner (200, 150) straight after creation.
  void SetUp() override {
    SetModuleInstance(GetModuleHandleA(nullptr));
    InstallSystemServices(&system_);
    gFeederMaxCount = 120;
    gDialogPositions[11] = DialogPosition{200, 150};
    dialog_ = CreateDialogParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(306), nullptr, FeederCountDialogProc, 0);
    ASSERT_NE(dialog_, nullptr);
  }
  void TearDown() override {
    // The window goes first, while the test's clock and beep are still installed for messages
    // handled during destruction. The pending edit is global and is cleared so that it cannot
    // reach the next test.
    DestroyWindow(dialog_);
    InstallSystemServices(nullptr);
    NotePendingFieldEdit(false, kNoPendingEdit);
  }
  std::string Text(int id) {
    char text[64] = {};
    GetDlgItemTextA(dialog_, id, text, sizeof text);
    return text;
  }
  // The count field has the focus with its whole text selected, so that typing replaces it.
  bool CountReadyToRetype() {
    HWND field = GetDlgItem(dialog_, 1206);
    // The preset start of 1 fails the check below, so a message that fills in nothing cannot pass.
    DWORD start = 1, end = 0;
    SendMessageA(field, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    return GetFocus() == field && start == 0 && end == static_cast<DWORD>(GetWindowTextLengthA(field));
  }

  ClockAndBeep system_;
  HWND dialog_ = nullptr;
};

TEST_F(FeederCountDialogTest, OpensWithItsCaptionTheCountAndItsPlace) {
  char caption[64] = {};
  GetWindowTextA(dialog_, caption, sizeof caption);
  EXPECT_STREQ(caption, "ADF Einstellung");
  EXPECT_EQ(Text(1206), "120");
  EXPECT_TRUE(CountReadyToRetype());
  RECT r;
  GetWindowRect(dialog_, &r);
  EXPECT_EQ(r.left, 200);
  EXPECT_EQ(r.top, 150);
  // The move alone must update the slot; the dialog is not closed before the check.
  MoveWindow(dialog_, 260, 180, r.right - r.left, r.bottom - r.top, FALSE);
  EXPECT_EQ(gDialogPositions[11].x, 260);
  EXPECT_EQ(gDialogPositions[11].y, 180);
}

TEST_F(FeederCountDialogTest, ACountAbove9999IsPutBackAfterTwoSecondsWithABeep) {
  SetDlgItemTextA(dialog_, 1206, "250");
  EXPECT_EQ(gFeederMaxCount, 250);
  EXPECT_EQ(gPendingEditId, kNoPendingEdit);
  // The limit reaches the global at once, while the field keeps the typed 12345 until the timer
  // puts it back.
  SetDlgItemTextA(dialog_, 1206, "12345");
  EXPECT_EQ(gFeederMaxCount, 9999);
  EXPECT_EQ(gPendingEditId, 1206);
  system_.ticks += 1000;
  SendMessageA(dialog_, WM_TIMER, 5006, 0);
  EXPECT_EQ(Text(1206), "12345") << "not yet due";
  EXPECT_TRUE(system_.beeps.empty());
  // The clock now reads 52000, exactly 2000 ms after the edit, and that already counts as due.
  system_.ticks += 1000;
  SendMessageA(dialog_, WM_TIMER, 5006, 0);
  EXPECT_EQ(Text(1206), "9999");
  EXPECT_TRUE(CountReadyToRetype());
  EXPECT_EQ(system_.beeps.size(), 1u);
  EXPECT_EQ(gPendingEditId, kNoPendingEdit);
}

}  // namespace
