// The tool strip of the real main window: each button's command switches its
// frame or device option, the holder spin sets the index, IT8 refuses
// negatives, information shows its window, help names its guide, and the
// shell's tool-window services paint the main window and the palette.
#include <gtest/gtest.h>
#include <windows.h>

#include <commctrl.h>

#include <cstring>
#include <map>
#include <set>
#include <vector>

#include "foundation/dialogs/testing/scoped_prompts.h"
#include "foundation/scripted_system.h"
#include "foundation/system.h"
#include "foundation/log/info_window.h"
#include "frames/frame_list.h"
#include "records/defaults_block.h"
#include "session/device_state.h"
#include "state/data_source_state.h"
#include "ui/main/dialog_shell.h"
#include "ui/main/preview_cursor.h"
#include "ui/main/tool_images.h"
#include "ui/shell/win32/window_classes_win32.h"
#include "ui/shell/win32/window_rects_win32.h"
#include "ui/main/tests/frame_list_fixture.h"
#include "ui/main/tests/bitmap_pixels.h"
#include "ui/main/tests/guided_palette_opening.h"
#include "ui/main/tests/stores_fixture.h"
#include "ui/shell/window_state_records.h"
#include "ui/main/win32/tool_strip_win32.h"

namespace {

class ToolStrip : public testing::Test {
 protected:
  void SetUp() override {
    ResetDataSourceState();
    gScanAreaInches = {8.0, 6.0};
    gScanFrame.colorMode = 2;
    gScanFrame.bitsPerChannel = 8;
    gScanFrame.outputScaleX = gScanFrame.outputScaleY = 100.0f;
    gScanFrame.outputResolution = 300;
    gHolderIndex = 5;
    ASSERT_TRUE(CreateMainDialog());
    RunPostedGuidedPaletteCommand();
    dialog_ = static_cast<HWND>(gMainDialog);
    DeleteAllFrames();
    AppendFramesAt({DRect{1, 1, 2, 2}});
  }
  void TearDown() override {
    DestroyMainDialog();
    DeleteAllFrames();
    gPreviewToolMode = 0;
    gCalibrationFlag = 0;
    SetDefault(gDefaults, kDefaultNegativeMode, uint8_t{0});
    ResetDataSourceState();
  }
  void Click(int id) { SendMessageA(dialog_, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0); }
  FrameRecord& Frame() { return FrameListHead()->frame; }
  HWND dialog_ = nullptr;
};

// The distinct colours of a bitmap.
size_t ColourCount(HBITMAP bitmap) {
  const std::vector<COLORREF> pixels = BitmapPixels(bitmap);
  return std::set<COLORREF>(pixels.begin(), pixels.end()).size();
}

// A face that shows a picture, not a letter drawn in one colour on the button
// colour: at least the ground, an outline and two colours of its own.
constexpr size_t kPictureColours = 4;

TEST_F(ToolStrip, EveryButtonShowsAPictureNotALetter) {
  // Buttons that show no picture of their own, with the reason.
  const std::map<int, const char*> exceptions = {
      {1216, "the focus point's value, drawn on its plain label only in the fourth focus mode"},
  };
  int buttons = 0;
  for (HWND child = GetWindow(dialog_, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    char kind[32] = {};
    GetClassNameA(child, kind, sizeof kind);
    if (lstrcmpiA(kind, "Button") != 0) continue;
    ++buttons;
    const int id = GetDlgCtrlID(child);
    if (exceptions.count(id)) continue;
    // The button draws its image, not its text.
    EXPECT_EQ(GetWindowLongA(child, GWL_STYLE) & BS_BITMAP, BS_BITMAP) << id;
    HBITMAP shown = reinterpret_cast<HBITMAP>(SendMessageA(child, BM_GETIMAGE, IMAGE_BITMAP, 0));
    ASSERT_NE(shown, nullptr) << id;
    EXPECT_GE(ColourCount(shown), kPictureColours) << id;
  }
  EXPECT_EQ(buttons, 29);
  // Every image a button of the strip shows in any of its states, as the resources hold it.
  std::vector<uint16_t> images = {1095};
  for (uint8_t v : {0, 1}) {
    images.insert(images.end(), {CalibrationSwitchImage(v), LampBrightnessImage(v), DustRemovalImage(v),
                                 MirrorHImage(v), MirrorVImage(v), OverlayImage(v)});
  }
  for (uint8_t v = 0; v < 4; ++v) images.insert(images.end(), {FocusModeImage(v), QuarterTurnImage(v)});
  for (uint8_t v = 0; v < 6; ++v) images.push_back(MultiPassImage(v));
  images.insert(images.end(), {It8Image(3, true, false), It8Image(0, false, false)});
  for (const StripPicture& picture : kStripPictures) images.push_back(picture.imageId);
  for (uint16_t id : images) {
    HBITMAP image = LoadBitmapA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(id));
    ASSERT_NE(image, nullptr) << id;
    EXPECT_GE(ColourCount(image), kPictureColours) << id;
    DeleteObject(image);
  }
}

TEST_F(ToolStrip, SwitchesStepTheirFrameBytesAndTheCalibrationFlag) {
  struct Case {
    int command;
    uint8_t FrameRecord::*field;  // null: the calibration flag
    std::vector<int> values;      // after each click
  };
  const Case cases[] = {
      {1196, nullptr, {1, 0, 1}},
      {1197, &FrameRecord::autoLampBrightness, {1, 0, 1}},
      {1218, &FrameRecord::dustRemoval, {1, 0, 1}},
      // An image file offers neither the four focus modes nor only none and auto: three modes.
      {1198, &FrameRecord::focusMode, {1, 2, 0, 1}},
      // An image file has no multi-scan: one pass.
      {1219, &FrameRecord::multiScan, {0, 0}},
  };
  for (const Case& c : cases) {
    for (size_t i = 0; i < c.values.size(); ++i) {
      Click(c.command);
      const int value = c.field ? Frame().*c.field : gCalibrationFlag;
      EXPECT_EQ(value, c.values[i]) << c.command << " click " << i + 1;
    }
  }
}

TEST_F(ToolStrip, FocusPointModesTakeThePreviewForTheMarker) {
  Click(1198);
  EXPECT_EQ(gPreviewToolMode, 0);
  Click(1198);  // mode 2: the focus point
  EXPECT_EQ(gPreviewToolMode, 9);
  Click(1198);
  EXPECT_EQ(gPreviewToolMode, 0);
}

TEST_F(ToolStrip, MultiPassStepsBackWithShift) {
  gDeviceLayer.multiScan.offered = true;  // eight pass modes
  ScopedScriptedSystem system;
  system->keysDown = {kVirtualKeyShift};
  Click(1219);
  EXPECT_EQ(Frame().multiScan, 7);
  system->keysDown = {};
  Click(1219);
  EXPECT_EQ(Frame().multiScan, 0);
  gDeviceLayer.multiScan.offered = false;
}

TEST_F(ToolStrip, DeviceButtonsAreReleasedAfterTheirOperation) {
  const FrameRecord before = Frame();
  for (int id : {1202, 1203, 1204, 1205, 1206, 1199}) {
    Click(id);
    EXPECT_EQ(SendDlgItemMessageA(dialog_, id, BM_GETSTATE, 0, 0) & BST_PUSHED, 0) << id;
  }
  // The guided palette's button opens or closes its window and changes no frame byte.
  Click(1217);
  EXPECT_EQ(std::memcmp(&before, &Frame(), sizeof before), 0);
}

TEST_F(ToolStrip, TheHolderSpinIsLimitedToTheImageAndSetsTheIndex) {
  // An image file holds one picture: the index stored before is limited to 0.
  EXPECT_EQ(gHolderIndex, 0);
  // It has no option unit either, so the main window does not show the spin.
  EXPECT_FALSE(GetWindowLongA(GetDlgItem(dialog_, 1211), GWL_STYLE) & WS_VISIBLE);
  int lowest = -1, highest = -1;
  SendDlgItemMessageA(dialog_, 1211, UDM_GETRANGE32, reinterpret_cast<WPARAM>(&lowest),
                      reinterpret_cast<LPARAM>(&highest));
  EXPECT_EQ(lowest, 1);
  EXPECT_EQ(highest, 0);
  gHolderIndex = 3;
  Click(1211);
  const LRESULT position = SendDlgItemMessageA(dialog_, 1211, UDM_GETPOS, 0, 0);
  EXPECT_EQ(gHolderIndex, static_cast<int8_t>(LOBYTE(LOWORD(position))));
}

TEST_F(ToolStrip, It8CalibrationIsRefusedForNegatives) {
  SetDefault(gDefaults, kDefaultNegativeMode, uint8_t{1});
  {
    ScopedPrompts prompts;
    prompts.Reply(IDOK);
    Click(1213);
    ASSERT_EQ(prompts.Asked().size(), 1u);
    EXPECT_EQ(prompts.Asked(0).text, "IT8-Kalibration ist nur im positiv-Modus verf\xFC" "gbar !");
  }
  // Positive originals ask nothing here.
  SetDefault(gDefaults, kDefaultNegativeMode, uint8_t{0});
  ScopedPrompts none;
  Click(1213);
  EXPECT_TRUE(none.Asked().empty());
}

TEST_F(ToolStrip, HelpNamesTheGuideItLooksFor) {
  // The guide is not installed here: the alert names the file the button looks for.
  ScopedPrompts prompts;
  prompts.Reply(IDOK);
  Click(1201);
  ASSERT_EQ(prompts.Asked().size(), 1u);
  EXPECT_EQ(prompts.Asked(0).title, "Fehler");
  EXPECT_EQ(prompts.Asked(0).text, "Die Hilfe-Datei \"Quillbrook Guide.pdf\" wurde nicht gefunden!");
}

// The information button shows the picture window modally over the main
// window; a click on it ends it.
HWND gInfoShown = nullptr, gInfoOwner = nullptr;
void CALLBACK ClickInfoWindow(HWND, UINT, UINT_PTR timer, DWORD) {
  HWND window = GetActiveWindow();
  if (!window || !GetDlgItem(window, kInfoPictureItem)) return;
  KillTimer(nullptr, timer);
  gInfoShown = window;
  gInfoOwner = GetWindow(window, GW_OWNER);
  PostMessageA(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(20, 20));
}

TEST_F(ToolStrip, InfoShowsThePictureWindowOverTheMainWindowUntilClicked) {
  gInfoShown = gInfoOwner = nullptr;
  const UINT_PTR timer = SetTimer(nullptr, 0, 50, ClickInfoWindow);
  Click(1200);
  KillTimer(nullptr, timer);
  ASSERT_NE(gInfoShown, nullptr) << "no information window showed";
  EXPECT_EQ(gInfoOwner, dialog_);
  EXPECT_FALSE(IsWindow(gInfoShown)) << "modal: gone when the click returns";
  EXPECT_EQ(gInfoWindow, nullptr);
}

TEST_F(ToolStrip, TheShellPaintsTheToolWindowsAndMapsTheirRectangles) {
  // Every open tool window is painted at once: nothing is left to paint.
  HWND palette = static_cast<HWND>(gPaletteWindow);
  ASSERT_NE(palette, nullptr);
  InvalidateRect(dialog_, nullptr, FALSE);
  InvalidateRect(palette, nullptr, FALSE);
  UpdateToolWindows();
  RECT left;
  EXPECT_FALSE(GetUpdateRect(dialog_, &left, FALSE));
  EXPECT_FALSE(GetUpdateRect(palette, &left, FALSE));

  // The preview control's rectangle into the dialog and back.
  HWND control = GetDlgItem(dialog_, 1047);
  RECT client, inDialog;
  GetClientRect(control, &client);
  inDialog = client;
  MapRectBetweenWindows(control, dialog_, &inDialog);
  POINT corner = {0, 0};
  MapWindowPoints(control, dialog_, &corner, 1);
  EXPECT_EQ(inDialog.left, corner.x);
  EXPECT_EQ(inDialog.bottom - inDialog.top, client.bottom);
  MapRectBetweenWindows(dialog_, control, &inDialog);
  EXPECT_TRUE(EqualRect(&inDialog, &client));
}

// With the stores open: the four-value button steps its stored setting one
// on, and with Shift one back, round the four values.
class ToolStripSettings : public StoresTest {
 protected:
  void SetUp() override {
    StoresTest::SetUp();
    ASSERT_TRUE(CreateMainDialog());
    RunPostedGuidedPaletteCommand();
  }
  void TearDown() override {
    DestroyMainDialog();
    StoresTest::TearDown();
  }
};

TEST_F(ToolStripSettings, TheFourValueButtonStepsItsStoredSettingRound) {
  HWND dialog = static_cast<HWND>(gMainDialog);
  ASSERT_EQ(ReadTdemSetting(), 1);
  for (int expected : {2, 3, 0, 1}) {
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(1226, BN_CLICKED), 0);
    EXPECT_EQ(ReadTdemSetting(), expected);
  }
  ScopedScriptedSystem system;
  system->keysDown = {0x10};
  for (int expected : {0, 3}) {
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(1226, BN_CLICKED), 0);
    EXPECT_EQ(ReadTdemSetting(), expected) << "with Shift";
  }
}

}  // namespace
