// The sharpening dialog as the product opens it: a descreening kind chosen in
// the filter combo of the real palette's frame page over the real main
// window; the page asks the main window, which runs the dialog.
#include <gtest/gtest.h>
#include <windows.h>
#include <ole2.h>

#include <atomic>
#include <cmath>
#include <string>
#include <thread>

#include "foundation/dialogs/testing/window_wait_win32.h"
#include "foundation/dialogs/win32/combo_win32.h"
#include "foundation/global_dib.h"
#include "session/preview_store.h"
#include "session/sharpen_preview.h"
#include "ui/shell/preview_geometry.h"
#include "foundation/memory.h"
#include "frames/frame_list.h"
#include "frames/task_route_palette.h"
#include "ui/frames/frame_page_win32.h"
#include "ui/sharpen/sharpen_dialog_win32.h"
#include "state/data_source_state.h"
#include "ui/main/dialog_shell.h"
#include "ui/main/tests/frame_list_fixture.h"
#include "ui/main/tests/guided_palette_opening.h"

namespace {

// The shown sharpening dialog, while the page's thread runs it.
HWND ShownSharpenDialog() {
  HWND found = FindWindowA("#32770", nullptr);
  return found && IsWindowVisible(found) && GetDlgItem(found, kSharpenAmountEdit) ? found : nullptr;
}

class SharpenFromFramePage : public testing::Test {
 protected:
  void SetUp() override {
    ResetDataSourceState();
    module_ = GetModuleInstance();
    SetModuleInstance(GetModuleHandleA(nullptr));
    gScanAreaInches = {8.0, 6.0};
    gScanFrame.colorMode = 2;
    gScanFrame.bitsPerChannel = 8;
    gScanFrame.outputScaleX = gScanFrame.outputScaleY = 100.0f;
    gScanFrame.outputResolution = 300;
    ASSERT_TRUE(SUCCEEDED(OleInitialize(nullptr)));
    ASSERT_TRUE(CreateMainDialog());
    RunPostedGuidedPaletteCommand();
    DeleteAllFrames();
    AppendFramesAt({DRect{1, 1, 2, 2}});
    gCurrentFrame = &FrameListHead()->frame;
    page_ = PaletteFramePage();
    ASSERT_NE(page_, nullptr);
  }
  void TearDown() override {
    DestroyMainDialog();
    OleUninitialize();
    DeleteAllFrames();
    SetModuleInstance(module_);
    ResetDataSourceState();
  }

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
    std::thread person([&] {
      HWND dialog = nullptr;
      // Not every kind opens the dialog: its absence is what some choices show.
      if (WaitUntil([&] { return (dialog = ShownSharpenDialog()) != nullptr; }, 2000)) {
        seen.opened = true;
        char text[128] = {};
        GetWindowTextA(dialog, text, sizeof text);
        seen.caption = text;
        seen.maskGroup = IsWindowVisible(GetDlgItem(dialog, kSharpenMaskGroup)) != FALSE;
        seen.descreenGroup = IsWindowVisible(GetDlgItem(dialog, kSharpenDescreenGroup)) != FALSE;
        PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(endButton, BN_CLICKED), 0);
        WaitUntil([&] { return !IsWindow(dialog); }, 2000);
      }
      done = true;
    });
    const int index = ComboFindText(page_, kFilterCombo, entry);
    SendDlgItemMessageA(page_, kFilterCombo, CB_SETCURSEL, index - 1, 0);
    SendMessageA(page_, WM_COMMAND, MAKEWPARAM(kFilterCombo, CBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(GetDlgItem(page_, kFilterCombo)));
    MSG message;
    while (!done) {
      while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
      }
      Sleep(10);
    }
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

  const Seen none = ChooseFilter("Keine", IDCANCEL);
  EXPECT_FALSE(none.opened);
  EXPECT_EQ(gCurrentFrame->filterMode, 0);
}

// "Prescan" in the dialog, then a real click into the main window's preview
// picks the detail there; the click draws no frame on the preview.
TEST_F(SharpenFromFramePage, AClickIntoThePreviewAfterPrescanPicksTheDetail) {
  HWND main = static_cast<HWND>(gMainDialog);
  HWND control = GetDlgItem(main, 1047);
  ShowWindow(static_cast<HWND>(gPaletteWindow), SW_HIDE);
  // The guided palette opens at its place over the preview; the user closes it with its close box.
  if (HWND guided = static_cast<HWND>(gTaskRoutePalette->GetPaletteWindow())) SendMessageA(guided, WM_CLOSE, 0, 0);
  RECT client;
  GetClientRect(control, &client);
  ASSERT_TRUE(AllocPreviewBuffers(client.bottom, client.right));
  FillGlobalDibGradient(gPreviewBaseDib, MakeColorRef(20, 40, 60), MakeColorRef(220, 200, 180), true);
  CopyGlobalDib(gPreviewBaseDib, gPreviewDib);
  SetWindowPos(main, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  POINT at = {client.right * 3 / 4, client.bottom / 4};
  ClientToScreen(control, &at);
  if (WindowFromPoint(at) != control) GTEST_SKIP() << "another window covers the preview";
  std::atomic<bool> done{false}, picked{false};
  std::string buttonWithShift;
  std::thread person([&] {
    if (HWND dialog = WaitForShown("the sharpening dialog", ShownSharpenDialog)) {
      // The dialog put aside, away from the point to click.
      SetWindowPos(dialog, HWND_TOPMOST, 0, GetSystemMetrics(SM_CYSCREEN) - 300, 0, 0, SWP_NOSIZE);
      SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(kSharpenPrescanButton, BN_CLICKED), 0);
      GestureInto(control).Click(at);
      picked = WaitUntil([] { return gSharpenPreview.detail.width != 0; }, 6000);
      PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
      WaitUntil([&] { return !IsWindow(dialog); }, 2000);
    }
    done = true;
  });
  const INT_PTR result = RunSharpenDialog(main);
  MSG message;
  while (!done) {
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
    Sleep(10);
  }
  person.join();
  EXPECT_EQ(result, 0);
  ASSERT_TRUE(picked) << "the click into the preview picked no detail";
  POINT inControl = at;
  ScreenToClient(control, &inControl);
  const Rect16 point = {static_cast<int16_t>(inControl.y), static_cast<int16_t>(inControl.x),
                        static_cast<int16_t>(inControl.y + 1), static_cast<int16_t>(inControl.x + 1)};
  double expected[4];
  PreviewRectToFrame(expected, point, true);
  EXPECT_DOUBLE_EQ(gSharpenPreview.detail.x, expected[0]);
  EXPECT_DOUBLE_EQ(gSharpenPreview.detail.y, expected[1]);
  EXPECT_GT(gSharpenPreview.detail.width, 0.0);
  EXPECT_EQ(CountFrames(), 1) << "the pick drew no frame";
  EXPECT_EQ(gSharpenCompareSet, 1);
}

}  // namespace
