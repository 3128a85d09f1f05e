// The sharpening dialog as the product opens it: a descreening kind chosen in
// the filter combo of the real palette's frame page over the real main
// window; the page asks the main window, which runs the dialog.
#include <gtest/gtest.h>
#include <windows.h>
#include <ole2.h>

#include <atomic>
#include <string>
#include <thread>

#include "foundation/dialogs/win32/combo_win32.h"
#include "foundation/memory.h"
#include "frames/frame_list.h"
#include "frames/ui/frame_page_win32.h"
#include "sharpen/ui/sharpen_dialog_win32.h"
#include "state/data_source_state.h"
#include "ui/dialog_shell.h"
#include "ui/tests/frame_list_fixture.h"

namespace {

// Each test gets a real main window with one frame, which is also the current one; ChooseFilter
// then plays the user from a second thread.
class SharpenFromFramePage : public testing::Test {
 protected:
  void SetUp() override {
    // The reset comes before the scan area and frame values, which would otherwise not be sure to
    // survive it.
    ResetDataSourceState();
    module_ = GetModuleInstance();
    SetModuleInstance(GetModuleHandleA(nullptr));
    gScanAreaInches = {8.0, 6.0};
    gScanFrame.colorMode = 2;
    gScanFrame.bitsPerChannel = 8;
    gScanFrame.outputScaleX = gScanFrame.outputScaleY = 100.0f;
    gScanFrame.outputResolution = 300;
    // SUCCEEDED also accepts S_FALSE, returned when OLE is already initialised on this thread;
    // that result needs its OleUninitialize as well.
    ASSERT_TRUE(SUCCEEDED(OleInitialize(nullptr)));
    ASSERT_TRUE(CreateMainDialog());
    // Clears the list after the dialog exists, so the frame appended next is its head and
    // gCurrentFrame can point into it.
    DeleteAllFrames();
    AppendFramesAt({DRect{1, 1, 2, 2}});
    gCurrentFrame = &FrameListHead()->frame;
    page_ = PaletteFramePage();
    ASSERT_NE(page_, nullptr);
  }
  void TearDown() override {
    // The window goes before OLE is shut down and before the frame it works on is deleted.
    DestroyMainDialog();
    OleUninitialize();
    DeleteAllFrames();
    SetModuleInstance(module_);
    ResetDataSourceState();
  }

  // The defaults are what a run without a dialog returns.
  struct Seen {
    bool opened = false;
    std::string caption;
    bool maskGroup = false;
    bool descreenGroup = false;
  };

  // Chooses the filter kind's entry as the drop-down reports it, lets the
  // windows run, and ends a dialog that opens with the button.
  Seen ChooseFilter(const char* entry, int endButton) {
    Seen seen;
    std::atomic<bool> done{false};
    // A second thread is needed because a modal dialog holds this one in its own message loop
    // until somebody ends it.
    std::thread person([&] {
      HWND dialog = nullptr;
      // Looks up to 100 times, 20 ms apart, so a kind that opens nothing costs about two seconds.
      // "#32770" is the class of system dialogs in general; the amount edit identifies the right
      // one.
      for (int i = 0; i < 100 && !dialog; ++i, Sleep(20)) {
        HWND found = FindWindowA("#32770", nullptr);
        if (found && IsWindowVisible(found) && GetDlgItem(found, kSharpenAmountEdit)) dialog = found;
      }
      if (dialog) {
        seen.opened = true;
        char text[128] = {};
        GetWindowTextA(dialog, text, sizeof text);
        seen.caption = text;
        seen.maskGroup = IsWindowVisible(GetDlgItem(dialog, kSharpenMaskGroup)) != FALSE;
        seen.descreenGroup = IsWindowVisible(GetDlgItem(dialog, kSharpenDescreenGroup)) != FALSE;
        // Posted rather than sent, so this thread does not wait on the handler; it then gives the
        // dialog about two seconds to vanish.
        PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(endButton, BN_CLICKED), 0);
        for (int i = 0; i < 200 && IsWindow(dialog); ++i) Sleep(10);
      }
      done = true;
    });
    const int index = ComboFindText(page_, kFilterCombo, entry);
    SendDlgItemMessageA(page_, kFilterCombo, CB_SETCURSEL, index - 1, 0);
    SendMessageA(page_, WM_COMMAND, MAKEWPARAM(kFilterCombo, CBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(GetDlgItem(page_, kFilterCombo)));
    MSG message;
    // Messages must keep flowing here, for work the page has posted and for the other thread's
    // window queries, until that thread reports its end.
    while (!done) {
      while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
      }
      Sleep(10);
    }
    // Joining before the return makes the plain fields of seen, written by the other thread,
    // complete and readable here.
    person.join();
    return seen;
  }

  HWND page_ = nullptr;
  ModuleHandle module_ = nullptr;
};

TEST_F(SharpenFromFramePage, DescreeningKindsOpenTheDialogAndOtherKindsDoNot) {
  const Seen descreen = ChooseFilter("Entrasterung", IDCANCEL);
  EXPECT_TRUE(descreen.opened);
  EXPECT_EQ(descreen.caption, "Entrasterung");
  EXPECT_TRUE(descreen.descreenGroup);
  EXPECT_FALSE(descreen.maskGroup);
  EXPECT_EQ(gCurrentFrame->filterMode, 2) << "Abbruch keeps the kind chosen on the page";

  const Seen both = ChooseFilter("USM & Entrasterung", IDOK);
  EXPECT_TRUE(both.opened);
  EXPECT_EQ(both.caption, "USM & Entrasterung");
  EXPECT_TRUE(both.descreenGroup);
  EXPECT_TRUE(both.maskGroup);
  EXPECT_EQ(gCurrentFrame->filterMode, 3);

  // Starts from mode 3, left by the run before, so the 0 below proves that the choice took effect
  // without a dialog.
  const Seen none = ChooseFilter("Keine", IDCANCEL);
  EXPECT_FALSE(none.opened);
  EXPECT_EQ(gCurrentFrame->filterMode, 0);
}

}  // namespace
