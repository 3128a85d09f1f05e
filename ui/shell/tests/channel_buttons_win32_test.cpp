// The shell's window services for the tone tools: the channel buttons'
// images by the selection and the display, and the negative tool's refresh.
#include <gtest/gtest.h>
#include <windows.h>

#include <set>

#include "foundation/memory.h"
#include "foundation/scripted_system.h"
#include "foundation/system.h"
#include "records/defaults_block.h"
#include "state/data_source_state.h"
#include "tone/tone_engine_state.h"
#include "ui/shell/channel_buttons.h"
#include "ui/shell/win32/channel_buttons_win32.h"
#include "ui/shell/win32/window_classes_win32.h"

namespace {

// Raised by the window procedure below; the test sets it to 0 before its first call.
int gRefreshes = 0;

// Messages are passed on after counting, because window creation needs the default handling.
LRESULT CALLBACK CountRefreshes(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == kRefreshNegativeToolMessage) ++gRefreshes;
  return DefWindowProcA(window, message, wParam, lParam);
}

// The counter is read straight after each call, with no message loop between. The test therefore
// holds only if the message reaches the window procedure before RefreshNegativeToolWindow returns.
TEST(NegativeToolRefreshTest, OnlyAListedNegativeToolWindowIsAsked) {
  WNDCLASSA type = {};
  type.lpfnWndProc = CountRefreshes;
  type.hInstance = GetModuleHandleA(nullptr);
  type.lpszClassName = "NegativeToolStandIn";
  RegisterClassA(&type);
  HWND tool = CreateWindowA("NegativeToolStandIn", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, type.hInstance, nullptr);
  ASSERT_NE(tool, nullptr);
  gRefreshes = 0;
  gNegativeToolWindow = nullptr;
  RefreshNegativeToolWindow();
  EXPECT_EQ(gRefreshes, 0);
  gNegativeToolWindow = tool;
  RefreshNegativeToolWindow();
  EXPECT_EQ(gRefreshes, 1);
  // The global is cleared before the window goes, so that no later test finds a dead handle in it.
  gNegativeToolWindow = nullptr;
  DestroyWindow(tool);
}

// A static popup stands in for the dialog, with six bitmap buttons 20 pixels apart: id 1078 sits
// at x = 40. For a child window the menu argument of CreateWindowA carries the control id, hence
// the cast.
HWND ButtonDialog() {
  HWND dialog = CreateWindowA("STATIC", "", WS_POPUP, 0, 0, 200, 50, nullptr, nullptr, nullptr, nullptr);
  for (int id = 1076; id <= 1081; ++id)
    CreateWindowA("BUTTON", "", WS_CHILD | BS_BITMAP, 20 * (id - 1076), 0, 18, 18, dialog,
                  reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
  return dialog;
}

// Gives the button's bitmap handle, or 0 for none; the tests compare handles, not pixels.
LPARAM Image(HWND dialog, int id) { return SendDlgItemMessageA(dialog, id, BM_GETIMAGE, IMAGE_BITMAP, 0); }
// Reads the pushed look of the button, which is separate from a check mark.
bool Pressed(HWND dialog, int id) { return (SendDlgItemMessageA(dialog, id, BM_GETSTATE, 0, 0) & BST_PUSHED) != 0; }

// Bit n of the channel mask shows on button 1077 + n: 0x05 has bits 0 and 2 set, so 1077 and 1079
// are down while 1078 and 1080 are up.
TEST(ChannelButtonImagesTest, TheGradationButtonsFollowSelectionDisplayAndModel) {
  const ModuleHandle module = GetModuleInstance();
  SetModuleInstance(GetModuleHandleA(nullptr));
  LoadButtonBitmaps();
  HWND dialog = ButtonDialog();
  gToneChannelMask = 0x05;  // master and channel 2
  gToneColourModel = 1;
  SetDefault<uint8_t>(gDefaults, kDefaultColorModelRgb, 1);
  SetDialogButtonBitmaps(dialog, 181);
  const LPARAM rgbMaster = Image(dialog, 1076), red = Image(dialog, 1078), model = Image(dialog, 1081);
  EXPECT_NE(rgbMaster, 0);
  EXPECT_NE(red, 0);
  EXPECT_NE(model, 0);
  EXPECT_TRUE(Pressed(dialog, 1077));
  EXPECT_TRUE(Pressed(dialog, 1079));
  EXPECT_FALSE(Pressed(dialog, 1078));
  EXPECT_FALSE(Pressed(dialog, 1080));
  // CMY display: other images for the master, the channels and the model.
  SetDefault<uint8_t>(gDefaults, kDefaultColorModelRgb, 0);
  SetDialogButtonBitmaps(dialog, 181);
  EXPECT_NE(Image(dialog, 1076), rgbMaster);
  EXPECT_NE(Image(dialog, 1078), red);
  EXPECT_NE(Image(dialog, 1081), model);
  // Each model has its own picture in each display.
  std::set<LPARAM> modelImages;
  for (uint8_t rgb : {1, 0}) {
    SetDefault<uint8_t>(gDefaults, kDefaultColorModelRgb, rgb);
    for (uint16_t m : {0, 1, 2}) {
      gToneColourModel = m;
      SetColourModelButtonImage(dialog, 1081);
      if (rgb || m != 0) modelImages.insert(Image(dialog, 1081));  // model 0 is grey in both
    }
  }
  // Three models in the RGB display and models 1 and 2 in the CMY display make five different
  // handles.
  EXPECT_EQ(modelImages.size(), 5u);
  // Model 3 leaves the model button as it was.
  const LPARAM cmyModel = Image(dialog, 1081);
  gToneColourModel = 3;
  SetColourModelButtonImage(dialog, 1081);
  EXPECT_EQ(Image(dialog, 1081), cmyModel);
  // The dialog goes before the bitmaps, because its buttons still refer to them.
  DestroyWindow(dialog);
  FreeButtonBitmaps();
  gToneChannelMask = kToneMaskMaster;
  gToneColourModel = 0;
  SetModuleInstance(module);
}

// The Alt key comes from the scripted system, not the keyboard. Selecting button 0 then widens the
// mask from 0x05 to 0x0F, bits 0 to 3, and the three channel buttons must show it.
TEST(ChannelButtonImagesTest, AltOnTheMasterButtonStillSelectsAllThreeChannels) {
  const ModuleHandle module = GetModuleInstance();
  SetModuleInstance(GetModuleHandleA(nullptr));
  LoadButtonBitmaps();
  HWND dialog = ButtonDialog();
  FrameRecord frame{};
  frame.colorMode = kColorModeRgb;
  gCurrentFrame = &frame;
  gToneChannelMask = 0x05;  // master and channel 2
  ScopedScriptedSystem system;
  system->keysDown.insert(kVirtualKeyAlt);
  SelectChannelButton(dialog, 0, 181);
  EXPECT_EQ(gToneChannelMask, 0x0F);
  for (int id = 1078; id <= 1080; ++id) EXPECT_TRUE(Pressed(dialog, id)) << id;
  // The frame lives on this test's stack, so the global pointer must be cleared before the test
  // returns.
  gCurrentFrame = nullptr;
  DestroyWindow(dialog);
  FreeButtonBitmaps();
  gToneChannelMask = kToneMaskMaster;
  SetModuleInstance(module);
}

}  // namespace
