// The negative tool's curves page as the product reaches it: the tool shown
// by the real main window in negative mode, its "Kurven" tab clicked, editing
// turned on, and a left click into the main window's preview that picks the
// colour point and opens the colour wheel.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>
#include <ole2.h>

#include "frames/frame_list.h"
#include "records/defaults_block.h"
#include "state/data_source_state.h"
#include "ui/main/dialog_shell.h"
#include "ui/main/tests/frame_list_fixture.h"
#include "ui/sharpen/negative_curves_page_win32.h"
#include "ui/sharpen/negative_tool_win32.h"
#include "ui/sharpen/tests/negative_preview_fake_win32.h"

namespace {

enum : int { kExpandButton = 1270, kTabControl = 1315, kEditToggle = 1333, kWheel = 1339, kPreviewControl = 1047 };

class NegativePickFromPreview : public testing::Test {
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
    DeleteAllFrames();
    AppendFramesAt({DRect{1, 1, 2, 2}});
    gCurrentFrame = &FrameListHead()->frame;
  }
  void TearDown() override {
    CloseNegativeTool();
    DestroyMainDialog();
    OleUninitialize();
    DeleteAllFrames();
    SetModuleInstance(module_);
    ResetDataSourceState();
  }
  ModuleHandle module_ = nullptr;
};

TEST_F(NegativePickFromPreview, AClickIntoThePreviewWhileEditingOpensTheColourWheel) {
  SetDefault(gDefaults, kDefaultNegativeMode, uint8_t{1});
  HWND tool = ShowNegativeTool();
  ASSERT_NE(tool, nullptr);
  SendMessageA(tool, WM_COMMAND, kExpandButton, 0);
  HWND tabs = GetDlgItem(tool, kTabControl);
  RECT item = {};
  SendMessageA(tabs, TCM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&item));
  const LPARAM onTab = MAKELPARAM((item.left + item.right) / 2, (item.top + item.bottom) / 2);
  PostMessageA(tabs, WM_LBUTTONDOWN, MK_LBUTTON, onTab);
  PostMessageA(tabs, WM_LBUTTONUP, 0, onTab);
  Pump(tool);
  HWND page = NegativeToolPage(1);
  ASSERT_TRUE(page && IsWindowVisible(page));

  HWND preview = GetDlgItem(static_cast<HWND>(gMainDialog), kPreviewControl);
  ASSERT_NE(preview, nullptr);
  // Without editing a click is the preview's own: the page picks nothing.
  SendMessageA(preview, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
  EXPECT_FALSE(IsWindowVisible(GetDlgItem(page, kWheel)));

  PostMessageA(GetDlgItem(page, kEditToggle), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 3));
  Pump(tool);
  ASSERT_TRUE(IsCurvesPageToggleOn());
  SendMessageA(preview, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
  EXPECT_TRUE(IsWindowVisible(GetDlgItem(page, kWheel)));
  SendMessageA(preview, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
  EXPECT_FALSE(IsWindowVisible(GetDlgItem(page, kWheel)));
}

}  // namespace
