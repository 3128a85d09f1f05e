// Frame editing on the real main window: presses on the preview control
// come as WM_LBUTTONDOWN, the drags that follow as scripted steps of cursor
// and buttons, and one drag as real mouse input (SendInput).
#include <gtest/gtest.h>
#include <windows.h>
#include <ole2.h>
#include <commctrl.h>

#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <tuple>
#include <utility>
#include <vector>

#include "foundation/dialogs/testing/event_wait.h"
#include "foundation/dialogs/testing/gdi_handles_win32.h"
#include "foundation/dialogs/testing/reopened_place_win32.h"
#include "foundation/dialogs/testing/sent_input_win32.h"
#include "foundation/dialogs/testing/pointer_looks.h"
#include "foundation/dialogs/testing/window_wait_win32.h"
#include "color/color_profile_set.h"
#include "foundation/dialogs/testing/scoped_prompts.h"
#include "foundation/file_io.h"
#include "foundation/file_names.h"
#include "foundation/pstring.h"
#include "foundation/folder_tools.h"
#include "foundation/paths.h"
#include "foundation/settings_folders.h"
#include "foundation/global_dib.h"
#include "foundation/record_store.h"
#include "foundation/scripted_system.h"
#include "foundation/system.h"
#include "foundation/system_services.h"
#include "frames/frame_list.h"
#include "frames/frame_panel.h"
#include "frames/frame_sets.h"
#include "frames/frame_storage.h"
#include "frames/orientation/preview_orientation.h"
#include "frames/panel_sizes.h"
#include "frames/task_route_palette.h"
#include "records/defaults_block.h"
#include "ui/frames/frame_page_win32.h"
#include "ui/frames/frame_set_combo_win32.h"
#include "session/device_layer.h"
#include "session/preview_files.h"
#include "session/preview_store.h"
#include "ui/shell/pending_field_edit.h"
#include "ui/shell/fixed_pipette_points.h"
#include "ui/shell/fixed_pipette_readout.h"
#include "state/data_source_state.h"
#include "tone/fixed_pipette_layout.h"
#include "tone/tone_engine_state.h"
#include "ui/main/dialog_shell.h"
#include "ui/main/main_commands.h"
#include "ui/main/marked_points.h"
#include "ui/main/preview_cursor.h"
#include "ui/main/tests/bitmap_pixels.h"
#include "ui/main/tests/foreign_data_object_win32.h"
#include "ui/main/palette_state.h"
#include "ui/shell/densitometer_readout.h"
#include "ui/shell/main_dialog_support.h"
#include "ui/shell/preview_geometry.h"
#include "ui/shell/preview_services.h"
#include "ui/shell/win32/preview_area_win32.h"
#include "ui/main/preview_pipette.h"
#include "ui/main/tests/guided_palette_opening.h"
#include "ui/main/tone_hooks_install.h"
#include "tone/tone_window_hooks.h"
#include "ui/tone/tool_dialog_frame_win32.h"
#include "tone/fixed_pipette_window.h"
#include "ui/tone/fixed_pipette_window_win32.h"
#include "ui/main/tests/frame_list_fixture.h"
#include "ui/shell/win32/window_classes_win32.h"
#include "ui/main/floating_palette.h"
#include "ui/main/win32/densitometer_panel_win32.h"
#include "ui/main/win32/palette_pages_win32.h"
#include "ui/main/win32/frame_overlay_win32.h"
#include "ui/main/win32/general_page_win32.h"
#include "ui/main/win32/main_caption_win32.h"
#include "ui/main/win32/tool_strip_images_win32.h"
#include "ui/main/win32/scan_params_ole_win32.h"

namespace {

constexpr int kPreviewControl = 1047;

struct Step {
  double x, y;  // inches
  bool held;
};

class MainWindowFrameEdit : public testing::Test {
 protected:
  void SetUp() override {
    ResetDataSourceState();
    gScanAreaInches = {8.0, 6.0};
    gScanFrame.colorMode = 2;
    gScanFrame.bitsPerChannel = 8;
    gScanFrame.outputScaleX = gScanFrame.outputScaleY = 100.0f;
    gScanFrame.outputResolution = 300;
    // As in the product, OLE is ready before the main window: it takes drops.
    ASSERT_TRUE(SUCCEEDED(OleInitialize(nullptr)));
    // Module attach's share: the frame panel shows frames on the palette's frame page.
    InstallFramePageView();
    ASSERT_TRUE(CreateMainDialog());
    RunPostedGuidedPaletteCommand();
    dialog_ = static_cast<HWND>(gMainDialog);
    // The palette opens active over the window; the user puts it aside and works on the window.
    ShowWindow(static_cast<HWND>(gPaletteWindow), SW_HIDE);
    // The guided palette opens beside it; the user closes it with its close box.
    if (HWND guided = static_cast<HWND>(gTaskRoutePalette->GetPaletteWindow())) SendMessageA(guided, WM_CLOSE, 0, 0);
    if (HWND densitometer = FloatingDensitometerWindow()) ShowWindow(densitometer, SW_HIDE);
    SetActiveWindow(dialog_);
    control_ = GetDlgItem(dialog_, kPreviewControl);
    RECT client;
    GetClientRect(control_, &client);
    pixelsPerInch_ = client.right / 8.0;
    ASSERT_GT(pixelsPerInch_, 10.0);
    // The prescan's image: a ramp in the unprocessed and the displayed preview.
    ASSERT_TRUE(AllocPreviewBuffers(client.bottom, client.right));
    FillGlobalDibGradient(gPreviewBaseDib, MakeColorRef(20, 40, 60), MakeColorRef(220, 200, 180), true);
    CopyGlobalDib(gPreviewBaseDib, gPreviewDib);
    // The current frame A, then B, in place of what the window started with.
    DeleteAllFrames();
    AppendFramesAt({DRect{1, 1, 2, 2}, DRect{4, 3, 2, 2}});
    InvalidateRect(control_, nullptr, TRUE);
    UpdateWindow(dialog_);
  }
  void TearDown() override {
    DestroyMainDialog();
    OleUninitialize();
    DeleteAllFrames();
    gFrameSizeLocks = SizeLocks{};
    gPreviewToolMode = 0;
    SetPreviewOrientation(0, 0, 0);
    ResetDataSourceState();
  }
  POINT InControl(double x, double y) const {
    return POINT{static_cast<LONG>(std::lround(x * pixelsPerInch_)), static_cast<LONG>(std::lround(y * pixelsPerInch_))};
  }
  POINT OnScreen(double x, double y) const {
    POINT p = InControl(x, y);
    ClientToScreen(control_, &p);
    return p;
  }
  // A press at (x, y) inches on the preview and the steps of the drag.
  void ScriptedDrag(double x, double y, const std::vector<Step>& steps) {
    ScopedScriptedSystem system;
    system->keysDown = {kVirtualKeyLeftButton};
    for (const Step& s : steps) {
      const POINT p = OnScreen(s.x, s.y);
      system->inputSteps.push_back(
          {WinPoint{p.x, p.y}, s.held ? std::set<int>{kVirtualKeyLeftButton} : std::set<int>{}});
    }
    const POINT press = InControl(x, y);
    SendMessageA(control_, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(press.x, press.y));
  }
  // A Shift-click at (x, y) inches on the preview: it pins a measuring point there.
  void ShiftClick(double x, double y) {
    ScopedScriptedSystem system;
    system->keysDown = {kVirtualKeyLeftButton, VK_SHIFT};
    system->inputSteps.push_back({WinPoint{0, 0}, {VK_SHIFT}});
    const POINT press = InControl(x, y);
    SendMessageA(control_, WM_LBUTTONDOWN, MK_LBUTTON | MK_SHIFT, MAKELPARAM(press.x, press.y));
  }
  // The focus marker's cross is black within a pixel of its centre; the ramp is nowhere black.
  bool FocusMarkerAt(POINT centre) const {
    HDC dc = GetDC(control_);
    bool black = false;
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx) black = black || GetPixel(dc, centre.x + dx, centre.y + dy) == RGB(0, 0, 0);
    ReleaseDC(control_, dc);
    return black;
  }
  void ExpectCurrent(double x, double y, double w, double h) const {
    const FrameRecord& f = FrameListHead()->frame;
    const double pixel = 1.0 / pixelsPerInch_;
    EXPECT_NEAR(f.originX, x, pixel);
    EXPECT_NEAR(f.originY, y, pixel);
    EXPECT_NEAR(f.width, w, pixel);
    EXPECT_NEAR(f.height, h, pixel);
  }

  HWND dialog_ = nullptr;
  HWND control_ = nullptr;
  double pixelsPerInch_ = 0.0;
};

TEST_F(MainWindowFrameEdit, ScriptedDragsDrawResizeAndSelect) {
  // A new frame on free space.
  ScriptedDrag(6.5, 0.5, {{7.0, 1.0, true}, {7.5, 1.5, true}, {7.5, 1.5, false}});
  ASSERT_EQ(CountFrames(), 3);
  ExpectCurrent(6.5, 0.5, 1.0, 1.0);

  // A back to the head, then its bottom-right corner with the width lock.
  ScriptedDrag(2.0, 2.0, {{2.0, 2.0, false}});
  ExpectCurrent(1, 1, 2, 2);
  gFrameSizeLocks = SizeLocks{true, false, false};
  ScriptedDrag(3.0, 3.0, {{3.5, 3.2, true}, {4.0, 3.4, true}, {4.0, 3.4, false}});
  ExpectCurrent(1, 1, 3, 3);
  const FrameRecord& a = FrameListHead()->frame;
  EXPECT_NEAR(a.width, a.height, 1e-9);
  EXPECT_NEAR(a.outputScaleX, 100.0 * 2.0 / a.width, 1e-3);

  // A press on B selects it.
  ScriptedDrag(5.8, 4.8, {{5.8, 4.8, false}});
  ExpectCurrent(4, 3, 2, 2);
  EXPECT_EQ(CountFrames(), 3);
}

// The palette carries the frame page; selecting another frame shows that frame there.
TEST_F(MainWindowFrameEdit, SelectingAFrameShowsItOnTheFramePage) {
  ASSERT_NE(PaletteFramePage(), nullptr);
  ASSERT_EQ(GetParent(PaletteFramePage()), static_cast<HWND>(gPaletteWindow));
  FrameRecord& b = FrameListHead()->next->frame;
  b.qualityFactor = 1.7;
  b.outputResolution = 255;
  ScriptedDrag(5.8, 4.8, {{5.8, 4.8, false}});
  ExpectCurrent(4, 3, 2, 2);
  char text[64] = "";
  GetDlgItemTextA(PaletteFramePage(), kQualityFactorField, text, sizeof text);
  EXPECT_STREQ(text, "1.7");
  GetDlgItemTextA(PaletteFramePage(), kOutputResolutionField, text, sizeof text);
  EXPECT_STREQ(text, "255");
}

// A value typed on the frame page beyond its limit stays as typed for a
// moment; a press on the preview then only puts the field back: it shows what
// the frame holds, has the focus with its text selected for another try, and
// a beep sounds. The press draws no frame.
TEST_F(MainWindowFrameEdit, APressOnThePreviewPutsBackAFieldTypedBeyondItsLimit) {
  HWND page = PaletteFramePage();
  ASSERT_NE(page, nullptr);
  ShowWindow(static_cast<HWND>(gPaletteWindow), SW_SHOWNOACTIVATE);
  SetDlgItemTextA(page, kQualityFactorField, "3");
  ASSERT_EQ(gPendingEditId, kQualityFactorField);
  ScopedScriptedSystem system;
  system->keysDown = {kVirtualKeyLeftButton};
  const POINT press = InControl(6.5, 0.5);
  SendMessageA(control_, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(press.x, press.y));
  HWND field = GetDlgItem(page, kQualityFactorField);
  char text[64] = "";
  GetWindowTextA(field, text, sizeof text);
  DWORD from = 1, to = 0;
  SendMessageA(field, EM_GETSEL, reinterpret_cast<WPARAM>(&from), reinterpret_cast<LPARAM>(&to));
  EXPECT_STREQ(text, "2.5");
  EXPECT_EQ(GetFocus(), field) << "the field typed into has the focus again";
  EXPECT_EQ(from, 0u);
  EXPECT_EQ(to, std::strlen(text));
  EXPECT_EQ(system->beeps.size(), 1u);
  EXPECT_EQ(gPendingEditId, kNoPendingEdit);
  EXPECT_EQ(CountFrames(), 2) << "the press only put the field back";
}

// Ctrl+A, as the accelerator table gives it to the palette: the current frame
// takes the whole scan area; Ctrl+Z gives it its place back.
TEST_F(MainWindowFrameEdit, CtrlASpreadsTheCurrentFrameOverTheScanAreaAndCtrlZTakesItBack) {
  HWND palette = static_cast<HWND>(gPaletteWindow);
  const FrameRecord before = FrameListHead()->frame;
  SendMessageA(palette, WM_COMMAND, 40008, 0);
  EXPECT_EQ(CountFrames(), 2);
  ExpectCurrent(0, 0, 8, 6);
  SendMessageA(palette, WM_COMMAND, 40001, 0);
  ExpectCurrent(before.originX, before.originY, before.width, before.height);
}

// Ctrl held over the palette shows the scan resolution in the frame page's resolution field, Shift with it the
// output resolution at the horizontal scale; letting go of Ctrl shows the frame's own resolution again.
TEST_F(MainWindowFrameEdit, CtrlAndShiftShowTheScanAndTheScaledOutputResolution) {
  HWND palette = static_cast<HWND>(gPaletteWindow);
  HWND page = PaletteFramePage();
  ASSERT_NE(page, nullptr);
  FrameRecord& frame = FrameListHead()->frame;
  frame.outputResolution = 300;
  frame.outputScaleX = 150.0f;  // 300 dpi at 150 %: 450
  // Loaded at the source's enabling; the palette's message filter works with it.
  gMainAccelerators[0] = LoadAcceleratorsA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(219));
  ASSERT_NE(gMainAccelerators[0], nullptr);
  ShowWindow(palette, SW_SHOW);
  SetForegroundWindow(palette);
  // No prescan yet: with a preview, Ctrl held would also start the extremes
  // marker, whose loop keeps the window's thread until Ctrl is released.
  FreePreviewBuffers();
  // Read from the person's thread: a window's thread that does not answer is
  // reported, not waited for.
  auto field = [page] {
    char text[32] = "";
    DWORD_PTR length = 0;
    if (!SendMessageTimeoutA(GetDlgItem(page, kOutputResolutionField), WM_GETTEXT, sizeof text,
                             reinterpret_cast<LPARAM>(text), SMTO_NORMAL, 5000 * WaitFactor(), &length))
      return std::string("(the window's thread did not answer)");
    return std::string(text);
  };
  std::atomic<bool> done{false}, ctrlSeen{false};
  std::string withCtrl, withShift, shiftReleased, ctrlReleased;
  std::thread person([&] {
    SendKeyInput(VK_CONTROL, 0);
    ctrlSeen = WaitUntil([] { return (GetAsyncKeyState(VK_CONTROL) & 0x8000) != 0; }, 2000);
    WaitUntil([] { return gCtrlResolutionShown != 0; }, 2000);
    withCtrl = field();
    SendKeyInput(VK_SHIFT, 0);
    WaitUntil([&] { return field() != withCtrl; }, 2000);
    withShift = field();
    SendKeyInput(VK_SHIFT, KEYEVENTF_KEYUP);
    WaitUntil([&] { return field() != withShift; }, 2000);
    shiftReleased = field();
    SendKeyInput(VK_CONTROL, KEYEVENTF_KEYUP);
    WaitUntil([] { return gCtrlResolutionShown == 0; }, 2000);
    ctrlReleased = field();
    done = true;
  });
  // The host's loop: the palette's dialog messages pass its message filter.
  MSG message;
  while (!done) {
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE))
      if (!IsDialogMessageA(palette, &message)) DispatchMessageA(&message);
    Sleep(10);
  }
  person.join();
  DestroyAcceleratorTable(static_cast<HACCEL>(gMainAccelerators[0]));
  gMainAccelerators[0] = nullptr;
  if (!ctrlSeen) GTEST_SKIP() << "the display did not report the injected Ctrl key";
  EXPECT_EQ(withCtrl, std::to_string(ComputeScanResolution(&frame)));
  EXPECT_EQ(withShift, "450");
  EXPECT_EQ(shiftReleased, withCtrl);
  EXPECT_EQ(ctrlReleased, "300");
}

// A right click on the densitometer's readout opens its colour-model menu with the current model checked.
TEST_F(MainWindowFrameEdit, TheDensitometersModelMenuChecksTheCurrentModel) {
  HWND floating = FloatingDensitometerWindow();
  HWND panel = static_cast<HWND>(gDensitometerPanel);
  ASSERT_NE(floating, nullptr);
  ASSERT_NE(panel, nullptr);
  ShowWindow(floating, SW_SHOW);
  SetWindowPos(floating, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  SendMessageA(panel, WM_COMMAND, kDensitometerModelFirst + kReadoutHsl, 0);
  RECT field;
  GetWindowRect(GetDlgItem(panel, kReadoutFirstLabel), &field);
  POINT at = {(field.left + field.right) / 2, (field.top + field.bottom) / 2};
  SetCursorPos(at.x, at.y);
  POINT cursor;
  if (!GetCursorPos(&cursor) || cursor.x != at.x || cursor.y != at.y) GTEST_SKIP() << "the pointer could not be placed";
  std::vector<int> checked;
  std::thread person([&] {
    HWND menu = nullptr;
    WaitUntil([&] { return (menu = FindWindowA("#32768", nullptr)) != nullptr && IsWindowVisible(menu); }, 5000);
    if (menu) {
      HMENU items = reinterpret_cast<HMENU>(SendMessageA(menu, MN_GETHMENU, 0, 0));
      for (int i = 0; i < GetMenuItemCount(items); ++i)
        if (GetMenuState(items, i, MF_BYPOSITION) & MF_CHECKED) checked.push_back(i);
      PostMessageA(menu, WM_KEYDOWN, VK_ESCAPE, 0);
    }
  });
  POINT inPanel = at;
  ScreenToClient(panel, &inPanel);
  SendMessageA(panel, WM_RBUTTONUP, 0, MAKELPARAM(inPanel.x, inPanel.y));
  person.join();
  SendMessageA(panel, WM_COMMAND, kDensitometerModelFirst + kReadoutRgb, 0);  // the model outlives the window
  EXPECT_EQ(checked, std::vector<int>{kReadoutHsl});
}

// The densitometer offers its conversion switch while the output goes through the CMYK tables, and
// a click turns the preview's view of the conversion over.
TEST_F(MainWindowFrameEdit, UnderCmykTablesTheDensitometersSwitchTurnsTheConversionViewOver) {
  HWND palette = static_cast<HWND>(gPaletteWindow);
  auto remadePanel = [&] {
    SendMessageA(palette, WM_COMMAND, kPaletteDensitometerPlace, 0);  // docked
    SendMessageA(palette, WM_COMMAND, kPaletteDensitometerPlace, 0);  // floating again, made anew
    return static_cast<HWND>(gDensitometerPanel);
  };
  auto offered = [](HWND button) { return (GetWindowLongA(button, GWL_STYLE) & WS_VISIBLE) != 0; };
  constexpr int kConversionSwitch = 1107;
  SetDefault(gDefaults, kDefaultOutputCmsMode, int16_t{5});
  HWND panel = remadePanel();
  HWND button = GetDlgItem(panel, kConversionSwitch);
  ASSERT_NE(button, nullptr);
  EXPECT_TRUE(offered(button));
  const uint8_t viewBefore = gOutputConversionView;
  SendMessageA(panel, WM_COMMAND, MAKEWPARAM(kConversionSwitch, BN_CLICKED), reinterpret_cast<LPARAM>(button));
  EXPECT_NE(gOutputConversionView, viewBefore);
  gOutputConversionView = viewBefore;

  SetDefault(gDefaults, kDefaultOutputCmsMode, int16_t{0});
  EXPECT_FALSE(offered(GetDlgItem(remadePanel(), kConversionSwitch))) << "an RGB output converts nothing";
}

// Docked in the palette, the densitometer's navigator paints the preview itself when uncovered, in
// its sunken frame: its own window procedure takes the paint, also under the tooltips its panel
// registers. (Floating, the window's height leaves the navigator out.)
TEST_F(MainWindowFrameEdit, TheDockedNavigatorRepaintsThePreviewInItsFrameWhenUncovered) {
  HWND palette = static_cast<HWND>(gPaletteWindow);
  ASSERT_NE(palette, nullptr);
  ShowWindow(palette, SW_SHOW);
  SetWindowPos(palette, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  ASSERT_NE(FloatingDensitometerWindow(), nullptr);
  SendMessageA(palette, WM_COMMAND, kPaletteDensitometerPlace, 0);
  ASSERT_EQ(FloatingDensitometerWindow(), nullptr);
  SelectPaletteTab(2);
  gNavigatorShown = 1;
  HWND navigator = GetDlgItem(static_cast<HWND>(gDensitometerPanel), 1055);
  ASSERT_TRUE(navigator && IsWindowVisible(navigator));
  RECT client;
  GetClientRect(navigator, &client);
  ASSERT_GT(client.right, 20);
  // The ramp runs from (20, 40, 60) at the left to (220, 200, 180) at the right; frame A's outline lies
  // at an eighth of the width, so the middle row near both edges shows the ramp alone.
  const POINT left = {2, client.bottom / 2}, right = {client.right - 3, client.bottom / 2};
  // The sunken frame lies two pixels outside the navigator, on the panel: shadow left, light right.
  HWND panel = static_cast<HWND>(gDensitometerPanel);
  RECT around;
  GetWindowRect(navigator, &around);
  MapWindowPoints(nullptr, panel, reinterpret_cast<POINT*>(&around), 2);
  const POINT shadowSide = {around.left - 2, (around.top + around.bottom) / 2};
  const POINT lightSide = {around.right + 1, shadowSide.y};
  HDC dc = GetDC(navigator);
  FillRect(dc, &client, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  ReleaseDC(navigator, dc);
  dc = GetDC(panel);
  for (POINT p : {shadowSide, lightSide}) SetPixel(dc, p.x, p.y, RGB(0, 0, 0));
  ReleaseDC(panel, dc);
  RepaintNow(palette);
  dc = GetDC(navigator);
  const COLORREF atLeft = GetPixel(dc, left.x, left.y), atRight = GetPixel(dc, right.x, right.y);
  ReleaseDC(navigator, dc);
  dc = GetDC(panel);
  const COLORREF atShadowSide = GetPixel(dc, shadowSide.x, shadowSide.y);
  const COLORREF atLightSide = GetPixel(dc, lightSide.x, lightSide.y);
  ReleaseDC(panel, dc);
  SendMessageA(palette, WM_COMMAND, kPaletteDensitometerPlace, 0);  // floating again, as the other tests expect
  EXPECT_EQ(atShadowSide, GetSysColor(COLOR_BTNSHADOW)) << std::hex << atShadowSide;
  EXPECT_EQ(atLightSide, RGB(255, 255, 255)) << std::hex << atLightSide;
  EXPECT_NEAR(GetRValue(atLeft), 20, 12) << std::hex << atLeft;
  EXPECT_NEAR(GetBValue(atLeft), 60, 12) << std::hex << atLeft;
  EXPECT_NEAR(GetRValue(atRight), 220, 12) << std::hex << atRight;
  EXPECT_NEAR(GetBValue(atRight), 180, 12) << std::hex << atRight;
}

// The preview files carry the device's name, which an open image gives.
const ScanNameSource kImageDeviceName = {[](unsigned char* name) { PStrFromC(name, "ZIR test.tif"); },
                                         [] { return false; }, [] { return false; }};

TEST_F(MainWindowFrameEdit, TheDeleteButtonRemovesTheCurrentFrameButNotTheLast) {
  SendMessageA(dialog_, WM_COMMAND, MAKEWPARAM(1223, BN_CLICKED), 0);
  ASSERT_EQ(CountFrames(), 1);
  ExpectCurrent(4, 3, 2, 2);

  // On the last frame the button asks first; No keeps frame and preview.
  {
    ScopedPrompts prompts;
    prompts.Reply(kAnswerNo);
    SendMessageA(dialog_, WM_COMMAND, MAKEWPARAM(1223, BN_CLICKED), 0);
    ASSERT_EQ(prompts.Asked().size(), 1u);
    EXPECT_EQ(prompts.Asked(0).title, "Warnung");
    EXPECT_EQ(prompts.Asked(0).text,
              "M\xF6" "chten Sie wirklich ALLE Previews, Preview-Dateien und die Rahmenparameter l\xF6" "schen?");
  }
  EXPECT_EQ(CountFrames(), 1);
  ExpectCurrent(4, 3, 2, 2);
  EXPECT_NE(gPreviewDib, nullptr);

  // Yes: the frame covers the scan area again with the defaults; the preview is gone, and
  // so are the stored preview files of both light sources and every option slot.
  FrameListHead()->frame.globalColorRanges = 1;
  ScopedScriptedSystem system;
  char program[MAX_PATH];
  ASSERT_TRUE(PlatformSystemServices().ModuleFileName(nullptr, program, sizeof program));
  program[FileNamePart(program) - program] = '\0';
  const std::string base = std::string(program) + "delete_everything_case\\";
  CreateFolder(base.c_str());
  system->modulePath = base + "QB ZIR.ds";
  system->strings = {{kSettingsFolderNameString, "Quillbrook"}};
  SetScanNameSource(&kImageDeviceName);
  const struct {
    PreviewFileKind kind;
    bool transparent, optionUnit;
    int16_t slot;
  } stored[] = {{kPreviewFile, false, false, 0}, {kPrescanFile, true, false, 0}, {kZoomFile, true, true, 9}};
  std::vector<std::string> paths;
  for (const auto& f : stored) {
    char path[MAX_PATH];
    ASSERT_TRUE(PreviewFilePathFor(f.kind, f.transparent, f.optionUnit, f.slot, path));
    FILE* file = std::fopen(path, "wb");
    ASSERT_NE(file, nullptr) << path;
    std::fclose(file);
    paths.push_back(path);
  }
  {
    ScopedPrompts prompts;
    prompts.Reply(kAnswerYes);
    SendMessageA(dialog_, WM_COMMAND, MAKEWPARAM(1223, BN_CLICKED), 0);
  }
  ASSERT_EQ(CountFrames(), 1);
  ExpectCurrent(0, 0, 8, 6);
  EXPECT_EQ(FrameListHead()->frame.globalColorRanges, 7);
  EXPECT_EQ(gPreviewDib, nullptr);
  for (const std::string& path : paths) EXPECT_EQ(GetFileAttributesA(path.c_str()), INVALID_FILE_ATTRIBUTES) << path;
  SetScanNameSource(nullptr);
}

// The Delete key held on the window deletes the current frame, once per press.
TEST_F(MainWindowFrameEdit, TheDeleteKeyRemovesTheCurrentFrame) {
  SetForegroundWindow(dialog_);
  SetActiveWindow(dialog_);
  std::atomic<bool> done{false}, keySeen{false};
  std::atomic<int> framesWhileHeld{0};
  std::thread person([&] {
    SendKeyInput(VK_DELETE, 0);
    keySeen = WaitUntil([] { return (GetAsyncKeyState(VK_DELETE) & 0x8000) != 0; }, 2000);
    WaitUntil([] { return CountFrames() < 2; }, 5000);
    framesWhileHeld = CountFrames();
    SendKeyInput(VK_DELETE, KEYEVENTF_KEYUP);
    WaitUntil([] { return (GetAsyncKeyState(VK_DELETE) & 0x8000) == 0; }, 2000);
    done = true;
  });
  // The host's loop: the palette's timers watch the key.
  PumpUntil([&] { return done.load(); }, 60000);
  person.join();
  if (!keySeen) GTEST_SKIP() << "the display did not report the injected Delete key";
  EXPECT_EQ(framesWhileHeld, 1) << "frames while Delete was held";
  ASSERT_EQ(CountFrames(), 1);
  ExpectCurrent(4, 3, 2, 2);
}

TEST_F(MainWindowFrameEdit, TheDeleteButtonDoesNothingWhileZoomed) {
  gPreviewZoomed = true;
  SendMessageA(dialog_, WM_COMMAND, MAKEWPARAM(1223, BN_CLICKED), 0);
  gPreviewZoomed = false;
  EXPECT_EQ(CountFrames(), 2);
}

// White pixels (the text's background) in the corner where a frame's number goes.
int WhitePixelsAtLabel(HWND control, POINT corner) {
  HDC dc = GetDC(control);
  int white = 0;
  for (int y = corner.y + 4; y < corner.y + 12; ++y)
    for (int x = corner.x + 4; x < corner.x + 10; ++x) white += GetPixel(dc, x, y) == RGB(255, 255, 255);
  ReleaseDC(control, dc);
  return white;
}

// The button is held until the window asks for the first time; what the
// preview shows then is kept.
class HeldOnce : public PlatformServicesForwarder {
 public:
  HeldOnce(HWND control, POINT first, POINT second) : control_(control), first_(first), second_(second) {}
  bool AsyncKeyDown(int key) override {
    if (key != kVirtualKeyLeftButton) return PlatformServicesForwarder::AsyncKeyDown(key);
    if (asked_++ > 0) return false;
    whileHeld[0] = WhitePixelsAtLabel(control_, first_);
    whileHeld[1] = WhitePixelsAtLabel(control_, second_);
    return true;
  }
  int whileHeld[2] = {0, 0};

 private:
  HWND control_;
  POINT first_, second_;
  int asked_ = 0;
};

// Each number stands at its frame's top left as the preview shows it, also
// when the preview is mirrored.
TEST_F(MainWindowFrameEdit, FrameNumbersShowWhileTheButtonIsHeld) {
  const struct {
    const char* orientation;
    bool mirrorH, mirrorV;
    double ax, ay, bx, by;  // the shown top left corners of frames A (1, 1, 2, 2) and B (4, 3, 2, 2)
  } cases[] = {{"upright", false, false, 1, 1, 4, 3},
               {"mirrored top to bottom", false, true, 1, 3, 4, 1},
               {"mirrored left to right", true, false, 5, 1, 2, 3}};
  for (const auto& c : cases) {
    SetPreviewOrientation(c.mirrorH, c.mirrorV, 0);
    InvalidateRect(control_, nullptr, TRUE);
    UpdateWindow(control_);
    const POINT a = InControl(c.ax, c.ay), b = InControl(c.bx, c.by);
    ASSERT_EQ(WhitePixelsAtLabel(control_, a), 0) << c.orientation;
    HeldOnce held(control_, a, b);
    InstallSystemServices(&held);
    SendMessageA(dialog_, WM_COMMAND, MAKEWPARAM(1225, BN_CLICKED), 0);
    InstallSystemServices(nullptr);
    EXPECT_GT(held.whileHeld[0], 0) << c.orientation;
    EXPECT_GT(held.whileHeld[1], 0) << c.orientation;
    EXPECT_EQ(WhitePixelsAtLabel(control_, a), 0) << c.orientation;
    EXPECT_EQ(WhitePixelsAtLabel(control_, b), 0) << c.orientation;
  }
}

TEST_F(MainWindowFrameEdit, TheRotateButtonTurnsThePreviewAndStoresTheTurnInTheFrame) {
  RECT before;
  GetClientRect(control_, &before);
  ASSERT_GT(before.right, before.bottom);
  SendMessageA(dialog_, WM_COMMAND, MAKEWPARAM(1221, BN_CLICKED), 0);
  EXPECT_EQ(PreviewQuarterTurns(), 1);
  EXPECT_EQ(FrameListHead()->frame.quarterTurns, 1);
  RECT after;
  GetClientRect(control_, &after);
  EXPECT_LT(after.right, after.bottom);  // the scan area stands upright

  // Shift turns back, unless exactly one mirror reverses the turning: two mirrors cancel out.
  struct Case {
    bool shift;
    bool mirrorH;
    bool mirrorV;
    int expected;
  };
  for (const Case& c : {Case{true, false, false, 0}, Case{true, true, false, 1}, Case{false, true, false, 0},
                        Case{true, true, true, 3}, Case{false, false, true, 2}}) {
    SetPreviewOrientation(c.mirrorH, c.mirrorV, static_cast<uint16_t>(PreviewQuarterTurns()));
    ScopedScriptedSystem system;
    if (c.shift) system->keysDown = {0x10};
    SendMessageA(dialog_, WM_COMMAND, MAKEWPARAM(1221, BN_CLICKED), 0);
    EXPECT_EQ(PreviewQuarterTurns(), c.expected)
        << "shift " << c.shift << ", mirrors " << c.mirrorH << " " << c.mirrorV;
    EXPECT_EQ(FrameListHead()->frame.quarterTurns, c.expected);
    EXPECT_EQ(FrameListHead()->frame.mirrorH, c.mirrorH ? 1 : 0);
    EXPECT_EQ(FrameListHead()->frame.mirrorV, c.mirrorV ? 1 : 0);
  }
}

TEST_F(MainWindowFrameEdit, ATinyDragOnFreeSpaceLeavesNoFrame) {
  ScriptedDrag(6.5, 0.5, {{6.55, 2.0, true}, {6.55, 2.0, false}});
  EXPECT_EQ(CountFrames(), 2);
  ExpectCurrent(1, 1, 2, 2);
}

// ZIR_HOLD_WINDOW_MS keeps the window up that long (messages pumped), to take a screenshot.
void HoldForLooking() {
  const char* hold = std::getenv("ZIR_HOLD_WINDOW_MS");
  const DWORD end = GetTickCount() + (hold ? static_cast<DWORD>(std::atoi(hold)) : 0);
  MSG message;
  while (static_cast<LONG>(end - GetTickCount()) > 0) {
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
    Sleep(20);
  }
}

TEST_F(MainWindowFrameEdit, TheFocusMarkerAndTheMarchingOutline) {
  FrameListHead()->frame.focusMode = 1;
  InvalidateRect(control_, nullptr, TRUE);
  UpdateWindow(control_);
  // The focus marker's cross, ANDed onto the ramp, is black at the frame's centre.
  const POINT centre = InControl(2.0, 2.0);
  HDC dc = GetDC(control_);
  EXPECT_EQ(GetPixel(dc, centre.x, centre.y), RGB(0, 0, 0));
  EXPECT_NE(GetPixel(dc, centre.x + 3, centre.y + 3), RGB(0, 0, 0));
  ReleaseDC(control_, dc);
  // Each tick advances the current frame's style, eight styles round.
  const uint16_t first = CurrentFrameAnimatedStyle();
  for (int tick = 1; tick <= 8; ++tick) {
    AnimateCurrentFrameOutline(control_);
    EXPECT_EQ(CurrentFrameAnimatedStyle(), (first + tick) % 8);
  }
  HoldForLooking();
}

TEST_F(MainWindowFrameEdit, TheNeutralPointsShowWhileTheNeutralPipetteIsChosen) {
  InstallUserInterfaceToneHooks();
  // One neutral point of the current frame, inside it: a quarter across and 0.4 down the scan area.
  FrameRecord& frame = FrameListHead()->frame;
  frame.fixedPoints[0] = FramePoint{0.25, 0.4};
  for (ToneBlock& block : frame.tone) block.fixedPointValues[0] = ToneFixedPointValue{100, 120};
  gPreviewToolMode = kPipetteToolMode;
  RECT client;
  GetClientRect(control_, &client);
  const POINT centre{std::lround(client.right * 0.25), std::lround(client.bottom * 0.4)};
  // The pipette tip of marker 461 passes two pixels above its centre; the ramp is nowhere black.
  for (const uint16_t kind : {kPipetteNeutral, kPipetteBlack}) {
    gPipetteKind = kind;
    InvalidateRect(control_, nullptr, TRUE);
    UpdateWindow(control_);
    HDC dc = GetDC(control_);
    EXPECT_EQ(GetPixel(dc, centre.x, centre.y - 2) == RGB(0, 0, 0), kind == kPipetteNeutral) << kind;
    ReleaseDC(control_, dc);
  }
  InstallToneWindowHooks(ToneWindowHooks{});
}

TEST_F(MainWindowFrameEdit, TheFocusPointFollowsTheDraggedMarker) {
  FrameListHead()->frame.focusMode = 2;
  gPreviewToolMode = 9;
  ScriptedDrag(2.0, 2.0, {{2.5, 2.2, true}, {2.6, 2.4, true}, {2.6, 2.4, false}});
  EXPECT_EQ(gPreviewToolMode, 0);
  const double* focus = FrameListHead()->frame.focusRect;
  const double pixel = 1.0 / pixelsPerInch_;
  EXPECT_NEAR(focus[0] + focus[2] / 2, 2.6, 2 * pixel);
  EXPECT_NEAR(focus[1] + focus[3] / 2, 2.4, 2 * pixel);
  // Repainted, the marker shows at the new place.
  UpdateWindow(control_);
  const POINT corner = InControl(focus[0], focus[1]);
  HDC dc = GetDC(control_);
  EXPECT_EQ(GetPixel(dc, corner.x + 7, corner.y + 7), RGB(0, 0, 0));  // the 15-pixel marker's centre
  ReleaseDC(control_, dc);
}

// The focus button steps the focus mode; the marker leaves its old place and
// shows at the new one without any other repaint of the preview.
TEST_F(MainWindowFrameEdit, TheFocusButtonMovesTheMarkerOnThePreview) {
  FrameRecord& frame = FrameListHead()->frame;
  const double point[4] = {6.4, 0.9, 0.2, 0.2};  // centred on (6.5, 1.0), free space
  std::memcpy(frame.focusRect, point, sizeof point);
  const POINT frameCentre = InControl(2.0, 2.0), focusPoint = InControl(6.5, 1.0);
  struct Case {
    int mode;
    bool atFrameCentre, atFocusPoint;
  };
  for (const Case& c : {Case{1, true, false}, Case{2, false, true}, Case{0, false, false}}) {
    SendDlgItemMessageA(dialog_, 1198, BM_CLICK, 0, 0);
    ASSERT_EQ(FrameListHead()->frame.focusMode, c.mode);
    UpdateWindow(control_);
    EXPECT_EQ(FocusMarkerAt(frameCentre), c.atFrameCentre) << "mode " << c.mode;
    EXPECT_EQ(FocusMarkerAt(focusPoint), c.atFocusPoint) << "mode " << c.mode;
  }
}

// The focus point may lie outside its frame: when another frame becomes
// current, by a press on it or by deleting the current one, the marker goes
// with the frame it belongs to.
TEST_F(MainWindowFrameEdit, AnotherCurrentFrameTakesTheFocusMarkerAway) {
  const std::pair<const char*, std::function<void()>> actions[] = {
      {"a press on B", [this] { ScriptedDrag(5.8, 4.8, {{5.8, 4.8, false}}); }},
      {"the delete button", [this] { SendDlgItemMessageA(dialog_, 1223, BM_CLICK, 0, 0); }},
  };
  const POINT focusPoint = InControl(6.5, 1.0);
  for (const auto& action : actions) {
    DeleteAllFrames();
    AppendFramesAt({DRect{1, 1, 2, 2}, DRect{4, 3, 2, 2}});
    FrameRecord& frame = FrameListHead()->frame;
    frame.focusMode = 2;
    const double point[4] = {6.4, 0.9, 0.2, 0.2};
    std::memcpy(frame.focusRect, point, sizeof point);
    InvalidateRect(control_, nullptr, FALSE);
    UpdateWindow(control_);
    ASSERT_TRUE(FocusMarkerAt(focusPoint));
    action.second();
    ExpectCurrent(4, 3, 2, 2);
    UpdateWindow(control_);
    EXPECT_FALSE(FocusMarkerAt(focusPoint)) << action.first;
  }
}

// The lamp button's choice is kept for the frames drawn after it (with a
// settings record chosen they take the template, not the device defaults).
TEST_F(MainWindowFrameEdit, TheLampButtonsChoiceGoesToTheNextNewFrame) {
  SetDefault(gDefaults, kDefaultSettingsRecordId, uint32_t{5});
  SendDlgItemMessageA(dialog_, 1197, BM_CLICK, 0, 0);
  ASSERT_EQ(FrameListHead()->frame.autoLampBrightness, 1);
  ScriptedDrag(6.2, 0.2, {{7.2, 1.2, true}, {7.2, 1.2, false}});
  ASSERT_EQ(CountFrames(), 3);
  EXPECT_EQ(FrameListHead()->frame.autoLampBrightness, 1) << "the new frame";
  SendDlgItemMessageA(dialog_, 1197, BM_CLICK, 0, 0);
  ScriptedDrag(6.2, 4.2, {{7.2, 5.2, true}, {7.2, 5.2, false}});
  ASSERT_EQ(CountFrames(), 4);
  EXPECT_EQ(FrameListHead()->frame.autoLampBrightness, 0) << "switched off again";
  SetDefault(gDefaults, kDefaultSettingsRecordId, uint32_t{0});
}

// Set when the window thread takes the press off its queue: a person holds the
// button until the window has reacted, however slowly a loaded machine runs.
std::atomic<bool> gPressTaken{false};
// Whether Shift was down as the window took the press: Wine sets the held keys
// anew from the display when focus events come in, which can drop an injected
// Shift between its press and the window reading it.
std::atomic<bool> gShiftAtPress{false};

// Where the window thread last took a move off its queue: moves still queued
// are merged into one, so a step the window must see apart is waited for.
std::atomic<LONG> gMoveTakenX{-1}, gMoveTakenY{-1};

LRESULT CALLBACK NotePress(int code, WPARAM message, LPARAM info) {
  if (code == HC_ACTION && message == WM_LBUTTONDOWN) {
    gShiftAtPress = (GetAsyncKeyState(VK_SHIFT) & 0x8000) != 0;
    gPressTaken = true;
  }
  if (code == HC_ACTION && message == WM_MOUSEMOVE) {
    const POINT at = reinterpret_cast<const MOUSEHOOKSTRUCT*>(info)->pt;
    gMoveTakenX = at.x;
    gMoveTakenY = at.y;
  }
  return CallNextHookEx(nullptr, code, message, info);
}

TEST_F(MainWindowFrameEdit, ARealMouseDragDrawsANewFrame) {
  // Other tests' windows share the display: keep ours above them.
  SetWindowPos(dialog_, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  SetForegroundWindow(dialog_);
  const POINT from = OnScreen(6.5, 0.5), to = OnScreen(7.5, 1.5);
  if (WindowFromPoint(from) != control_) GTEST_SKIP() << "another window covers the preview";
  gPressTaken = false;
  HHOOK hook = SetWindowsHookExA(WH_MOUSE, NotePress, nullptr, GetCurrentThreadId());
  ASSERT_NE(hook, nullptr);
  ScopedPointerLooks looks;
  std::atomic<bool> done{false}, pressSeen{false};
  std::thread person([&] {
    InputSteps hand = GestureInto(control_, looks.looks());
    hand.Move(from);
    hand.Press(from);
    pressSeen = WaitUntil([&] { return gPressTaken.load(); }, 10000);
    for (int i = 1; i <= 5; ++i) hand.Move(POINT{from.x + (to.x - from.x) * i / 5, from.y + (to.y - from.y) * i / 5});
    hand.Release(to);
    done = true;
  });
  MSG message;
  PumpUntil([&] { return done.load(); }, 60000);
  person.join();
  while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
  UnhookWindowsHookEx(hook);
  ASSERT_TRUE(pressSeen) << "the press never reached the window";
  ASSERT_EQ(CountFrames(), 3) << "the real drag drew no frame";
  ExpectCurrent(6.5, 0.5, 1.0, 1.0);
}

// For one test: the tool windows load their dialogs from this program and
// answer the main window through the user interface's hooks; both are put
// back at the end, also when an assertion ends the test early.
class ToneWindowsFromThisProgram {
 public:
  ToneWindowsFromThisProgram() : module_(GetModuleInstance()) {
    SetModuleInstance(GetModuleHandleA(nullptr));
    InstallUserInterfaceToneHooks();
  }
  ~ToneWindowsFromThisProgram() {
    InstallToneWindowHooks(ToneWindowHooks{});
    SetModuleInstance(module_);
  }
  ToneWindowsFromThisProgram(const ToneWindowsFromThisProgram&) = delete;
  ToneWindowsFromThisProgram& operator=(const ToneWindowsFromThisProgram&) = delete;

 private:
  const ModuleHandle module_;
};

// The fixed-pipette window as a person finds it: by its caption, over the main window.
HWND FixedPipetteOnScreen() {
  HWND window = FindWindowA(nullptr, "Fixierte Pipette");
  return window && GetWindow(window, GW_OWNER) == static_cast<HWND>(gMainDialog) ? window : nullptr;
}

// A right-button release over a point's block, as the thread's dialog loop
// hands it to the message filters; true when one of them took it. The menu
// it opens is closed again at once.
void CALLBACK CloseMenu(HWND, UINT, UINT_PTR timer, DWORD) {
  KillTimer(nullptr, timer);
  EndMenu();
}
bool RightClickTaken(HWND window, int control) {
  RECT r;
  GetWindowRect(GetDlgItem(window, control), &r);
  MSG message = {GetDlgItem(window, control), WM_RBUTTONUP, 0, MAKELPARAM(2, 2), GetTickCount(),
                 POINT{r.left + 2, r.top + 2}};
  const UINT_PTR timer = SetTimer(nullptr, 0, 100, CloseMenu);
  const bool taken = CallMsgFilterA(&message, MSGF_DIALOGBOX) != FALSE;
  KillTimer(nullptr, timer);
  return taken;
}

// A person holds Shift and clicks the preview: a measuring point is pinned
// there and the fixed-pipette window opens.
TEST_F(MainWindowFrameEdit, ARealShiftClickPinsAPointAndOpensTheFixedPipetteWindow) {
  const ToneWindowsFromThisProgram toneWindows;
  SetWindowPos(dialog_, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  SetForegroundWindow(dialog_);
  const POINT at = OnScreen(6.5, 5.0);
  if (WindowFromPoint(at) != control_) GTEST_SKIP() << "another window covers the preview";
  gPressTaken = false;
  HHOOK hook = SetWindowsHookExA(WH_MOUSE, NotePress, nullptr, GetCurrentThreadId());
  ASSERT_NE(hook, nullptr);
  ScopedPointerLooks looks;
  std::atomic<bool> done{false}, pressSeen{false}, shiftSeen{false};
  std::thread person([&] {
    InputSteps hand = GestureInto(control_, looks.looks());
    hand.Move(at);
    // A Shift the display dropped before the window read it is a plain click: it is tried again.
    for (int attempt = 0; attempt < 3 && !(pressSeen && gShiftAtPress); ++attempt) {
      gPressTaken = false;
      SendKeyInput(VK_SHIFT, 0);
      shiftSeen = WaitUntil([] { return (GetAsyncKeyState(VK_SHIFT) & 0x8000) != 0; }, 2000);
      hand.Press(at);
      pressSeen = WaitUntil([&] { return gPressTaken.load(); }, 10000);
      hand.Release(at);
      SendKeyInput(VK_SHIFT, KEYEVENTF_KEYUP);
      WaitForWindowThread(control_);
      if (!shiftSeen || !pressSeen) break;
    }
    done = true;
  });
  MSG message;
  PumpUntil([&] { return done.load(); }, 60000);
  person.join();
  while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
  UnhookWindowsHookEx(hook);
  ASSERT_TRUE(pressSeen) << "the press never reached the window";
  if (!shiftSeen || !gShiftAtPress) GTEST_SKIP() << "the display did not keep the injected Shift key for the press";
  ASSERT_TRUE(gMarkedPoints[0].set) << "the Shift-click pinned no point";
  EXPECT_NEAR(gMarkedPoints[0].x, 6.5, 1.0 / pixelsPerInch_);
  EXPECT_NEAR(gMarkedPoints[0].y, 5.0, 1.0 / pixelsPerInch_);
  EXPECT_EQ(CountFrames(), 2);  // no frame was drawn
  EXPECT_NE(FixedPipetteOnScreen(), nullptr);
  ClearFixedPipettePoints();
  UpdateFixedPipetteWindow();
  EXPECT_EQ(FixedPipetteOnScreen(), nullptr);
}

// The preview control's paints, each by the rectangle it had to paint.
std::vector<RECT> gPaintedRects;
WNDPROC gPaintingProc = nullptr;

LRESULT CALLBACK RecordPaints(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  RECT r;
  if (message == WM_PAINT && GetUpdateRect(window, &r, FALSE)) gPaintedRects.push_back(r);
  return CallWindowProcA(gPaintingProc, window, message, wParam, lParam);
}

TEST_F(MainWindowFrameEdit, TheExtremesButtonMarksTheBrightestThenTheDarkestPointOfTheFrame) {
  const ModuleHandle module = GetModuleInstance();
  SetModuleInstance(GetModuleHandleA(nullptr));
  // Inside frame A (1..3 inches), beyond the ramp's range either way.
  const POINT bright = InControl(2.5, 2.0), dark = InControl(1.5, 2.5);
  auto paint = [](POINT at, uint8_t v) {
    uint8_t* p = GlobalDibBits(gPreviewDib) + at.y * GlobalDibStride(gPreviewDib) + at.x * 4;
    p[0] = p[1] = p[2] = v;
  };
  paint(bright, 255);
  paint(dark, 0);
  // The cursor in the button's upper half with the button held, then in its lower half, then released.
  RECT button;
  GetWindowRect(GetDlgItem(dialog_, 1224), &button);
  const LONG x = (button.left + button.right) / 2;
  ScopedScriptedSystem system;
  system->keysDown = {kVirtualKeyLeftButton};
  system->inputSteps = {{WinPoint{x, button.top + 1}, {kVirtualKeyLeftButton}},
                        {WinPoint{x, button.bottom - 2}, {kVirtualKeyLeftButton}},
                        {WinPoint{x, button.bottom - 2}, {}}};
  gPaintedRects.clear();
  gPaintingProc = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrA(control_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(RecordPaints)));
  SendMessageA(dialog_, WM_COMMAND, MAKEWPARAM(1224, BN_CLICKED), 0);
  SetWindowLongPtrA(control_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(gPaintingProc));
  SetModuleInstance(module);

  // The 15-pixel marker centred on each point: the bright one goes when the
  // cursor moves to the lower half, both marked areas at the end.
  const RECT brightMarker = {bright.x - 7, bright.y - 7, bright.x + 8, bright.y + 8};
  const RECT darkMarker = {dark.x - 7, dark.y - 7, dark.x + 8, dark.y + 8};
  ASSERT_EQ(gPaintedRects.size(), 2u);
  EXPECT_TRUE(EqualRect(&gPaintedRects[0], &brightMarker)) << gPaintedRects[0].left << "," << gPaintedRects[0].top;
  RECT both;
  UnionRect(&both, &brightMarker, &darkMarker);
  EXPECT_TRUE(EqualRect(&gPaintedRects[1], &both)) << gPaintedRects[1].left << "," << gPaintedRects[1].top;
}

// The cursor rests in the upper half of the extremes button; the left button
// is held until the window asks for the second time. At the first question
// the marker is on the preview: its pixels are read, and the window is kept
// as a picture (extremes_marker.bmp beside the test) to be looked at.
class HeldOverTheButton : public PlatformServicesForwarder {
 public:
  HeldOverTheButton(HWND dialog, HWND control, POINT point, WinPoint cursor)
      : dialog_(dialog), control_(control), point_(point), cursor_(cursor) {}
  bool AsyncKeyDown(int key) override {
    if (key != kVirtualKeyLeftButton) return PlatformServicesForwarder::AsyncKeyDown(key);
    if (asked_++ > 0) return false;
    HDC dc = GetDC(control_);
    centre = GetPixel(dc, point_.x, point_.y);
    ring = GetPixel(dc, point_.x, point_.y - 6);
    inside = GetPixel(dc, point_.x - 3, point_.y);
    ReleaseDC(control_, dc);
    kept = WriteWindowPicture(dialog_, "extremes_marker.bmp");
    return true;
  }
  WinPoint CursorPosition() override { return cursor_; }

  COLORREF centre = 0, ring = 0, inside = 0;
  bool kept = false;

 private:
  // The window's own pixels (what it drew, before the display shows it), as a 24-bit .bmp.
  static bool WriteWindowPicture(HWND window, const char* path) {
    RECT r;
    GetWindowRect(window, &r);
    const int width = r.right - r.left, height = r.bottom - r.top;
    BITMAPINFOHEADER header = {sizeof header, width, height, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
    HDC screen = GetWindowDC(window);
    HDC memory = CreateCompatibleDC(screen);
    void* bits = nullptr;
    HBITMAP section =
        CreateDIBSection(screen, reinterpret_cast<BITMAPINFO*>(&header), DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(memory, section);
    BitBlt(memory, 0, 0, width, height, screen, 0, 0, SRCCOPY);
    GdiFlush();
    SelectObject(memory, old);
    const DWORD imageBytes = ((width * 3 + 3) & ~3) * height;
    BITMAPFILEHEADER file = {0x4D42, DWORD(sizeof file + sizeof header + imageBytes), 0, 0,
                             DWORD(sizeof file + sizeof header)};
    FILE* out = std::fopen(path, "wb");
    const bool written = out && std::fwrite(&file, sizeof file, 1, out) == 1 &&
                         std::fwrite(&header, sizeof header, 1, out) == 1 &&
                         std::fwrite(bits, imageBytes, 1, out) == 1;
    if (out) std::fclose(out);
    DeleteObject(section);
    DeleteDC(memory);
    ReleaseDC(window, screen);
    return written;
  }

  HWND dialog_, control_;
  POINT point_;
  WinPoint cursor_;
  int asked_ = 0;
};

TEST_F(MainWindowFrameEdit, TheExtremesMarkerShowsOnThePreviewWhileTheButtonIsHeld) {
  const ModuleHandle module = GetModuleInstance();
  SetModuleInstance(GetModuleHandleA(nullptr));
  const POINT bright = InControl(2.5, 2.0);
  uint8_t* p = GlobalDibBits(gPreviewDib) + bright.y * GlobalDibStride(gPreviewDib) + bright.x * 4;
  p[0] = p[1] = p[2] = 255;
  RECT button;
  GetWindowRect(GetDlgItem(dialog_, 1224), &button);
  HeldOverTheButton held(dialog_, control_, bright, WinPoint{(button.left + button.right) / 2, button.top + 1});
  InstallSystemServices(&held);
  SendMessageA(dialog_, WM_COMMAND, MAKEWPARAM(1224, BN_CLICKED), 0);
  InstallSystemServices(nullptr);
  SetModuleInstance(module);
  // The marker's black ring and centre dot over the point; between them the preview shows.
  EXPECT_EQ(held.centre, RGB(0, 0, 0));
  EXPECT_EQ(held.ring, RGB(0, 0, 0));
  EXPECT_NE(held.inside, RGB(0, 0, 0));
  EXPECT_TRUE(held.kept);
  HDC dc = GetDC(control_);
  EXPECT_EQ(GetPixel(dc, bright.x, bright.y), RGB(255, 255, 255)) << "the marker is gone once the button is up";
  ReleaseDC(control_, dc);
}

TEST_F(MainWindowFrameEdit, AResizedWindowGrowsThePreviewAndKeepsTheFramesInTheScanArea) {
  FrameRecord& b = FrameListHead()->next->frame;
  b.originX = 7.0;
  b.originY = 5.0;
  RECT window, before;
  GetWindowRect(dialog_, &window);
  GetClientRect(control_, &before);
  SetWindowPos(dialog_, nullptr, 0, 0, window.right - window.left + 80, window.bottom - window.top + 60,
               SWP_NOMOVE | SWP_NOZORDER);
  RECT after;
  GetClientRect(control_, &after);
  EXPECT_EQ(after.right, before.right + 80);
  EXPECT_EQ(after.bottom, before.bottom + 60);
  EXPECT_DOUBLE_EQ(b.originX, 6.0);
  EXPECT_DOUBLE_EQ(b.originY, 4.0);
  EXPECT_DOUBLE_EQ(b.width, 2.0);
  EXPECT_DOUBLE_EQ(b.height, 2.0);
}

// The frame page shows first, inside the palette's tab control; the general page waits hidden.
TEST_F(MainWindowFrameEdit, TheFramePageFitsThePalettesTab) {
  ASSERT_NE(gPaletteGeneralPage, nullptr);
  ASSERT_NE(PaletteFramePage(), nullptr);
  HWND tabs = GetDlgItem(static_cast<HWND>(gPaletteWindow), 1286);
  EXPECT_EQ(SendMessageA(tabs, TCM_GETCURSEL, 0, 0), 1);
  EXPECT_TRUE(GetWindowLongA(PaletteFramePage(), GWL_STYLE) & WS_VISIBLE);
  EXPECT_FALSE(GetWindowLongA(gPaletteGeneralPage, GWL_STYLE) & WS_VISIBLE);
  RECT tab, page;
  GetWindowRect(tabs, &tab);
  GetWindowRect(PaletteFramePage(), &page);
  EXPECT_GE(page.left, tab.left);
  EXPECT_LE(page.right, tab.right);
  EXPECT_GT(page.top, tab.top);
  EXPECT_LE(page.bottom, tab.bottom);
}

// Dragged short, the window keeps its side panel's tool buttons inside.
TEST_F(MainWindowFrameEdit, AShortWindowKeepsTheSidePanelInside) {
  RECT window, client, lowest;
  GetWindowRect(dialog_, &window);
  GetClientRect(dialog_, &client);
  GetWindowRect(GetDlgItem(dialog_, 1210), &lowest);
  MapWindowPoints(nullptr, dialog_, reinterpret_cast<POINT*>(&lowest), 2);
  RECT dragged = {window.left, window.top, window.right, window.top + 120};
  SendMessageA(dialog_, WM_SIZING, WMSZ_BOTTOM, reinterpret_cast<LPARAM>(&dragged));
  const LONG frameHeight = (window.bottom - window.top) - client.bottom;
  EXPECT_GE(dragged.bottom - dragged.top - frameHeight, lowest.bottom);
}

// Under the output conversion the caption names the separation the preview shows: the ink
// whose row of the CMYK densitometer was clicked, or all inks after a double click.
TEST_F(MainWindowFrameEdit, TheCaptionNamesTheShownSeparation) {
  auto caption = [&] {
    char text[256] = "";
    GetWindowTextA(dialog_, text, sizeof text);
    return std::string(text);
  };
  auto endsWith = [](const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
  };
  HWND panel = static_cast<HWND>(gDensitometerPanel);
  ASSERT_NE(panel, nullptr);
  auto clickRow = [&](int row, int code) {
    const int label = kReadoutFirstLabel + row;
    SendMessageA(panel, WM_COMMAND, MAKEWPARAM(label, code), reinterpret_cast<LPARAM>(GetDlgItem(panel, label)));
  };
  gOutputConversionView = 1;
  gColorProfileSet.cmykMode = 5;
  SendMessageA(panel, WM_COMMAND, kDensitometerModelFirst + kReadoutCmyk, 0);
  clickRow(1, STN_CLICKED);
  EXPECT_TRUE(endsWith(caption(), " (Magenta)")) << caption();
  clickRow(3, STN_CLICKED);
  EXPECT_TRUE(endsWith(caption(), " (Schwarz)")) << caption();
  clickRow(1, STN_DBLCLK);
  EXPECT_TRUE(endsWith(caption(), " (CMYK)")) << caption();
  SendMessageA(panel, WM_COMMAND, kDensitometerModelFirst + kReadoutRgb, 0);  // the model outlives the window
  // Mode 3 converts nothing the preview shows: no channel part.
  gColorProfileSet.cmykMode = 3;
  SetMainCaption();
  EXPECT_FALSE(endsWith(caption(), ")")) << caption();
  gOutputConversionView = 0;
  gColorProfileSet.cmykMode = 0;
}

}  // namespace

TEST_F(MainWindowFrameEdit, ShiftOverTheExtremesButtonShowsItsHalfsCursorAndAClickFixesThatPoint) {
  const ModuleHandle module = GetModuleInstance();
  SetModuleInstance(GetModuleHandleA(nullptr));
  const POINT bright = InControl(2.5, 2.0), dark = InControl(1.5, 2.5);
  for (const auto& [at, v] : {std::pair<POINT, uint8_t>{bright, 255}, {dark, 0}}) {
    uint8_t* p = GlobalDibBits(gPreviewDib) + at.y * GlobalDibStride(gPreviewDib) + at.x * 4;
    p[0] = p[1] = p[2] = v;
  }
  HWND button = GetDlgItem(dialog_, 1224);
  RECT r;
  GetWindowRect(button, &r);
  const LONG x = (r.left + r.right) / 2;
  ScopedScriptedSystem system;
  const struct {
    LONG y;
    uint16_t cursor;
    POINT point;
  } cases[] = {{r.top + 1, 429, bright}, {r.bottom - 2, 430, dark}};
  for (int i = 0; i < 2; ++i) {
    const auto& c = cases[i];
    system->keysDown = {VK_SHIFT};
    system->cursor = WinPoint{x, c.y};
    SetCursor(nullptr);
    EXPECT_TRUE(SendMessageA(dialog_, WM_SETCURSOR, reinterpret_cast<WPARAM>(button), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE)));
    EXPECT_EQ(GetCursor(), LoadCursorA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(c.cursor))) << c.cursor;
    EXPECT_EQ(gSpecialCursorId, c.cursor);
    SendMessageA(dialog_, WM_COMMAND, MAKEWPARAM(1224, BN_CLICKED), 0);
    const MarkedPoint& point = gMarkedPoints[i];
    EXPECT_TRUE(point.set) << c.cursor;
    EXPECT_EQ(point.px, c.point.x) << c.cursor;
    EXPECT_EQ(point.py, c.point.y) << c.cursor;
    EXPECT_NEAR(point.x, c.point.x / pixelsPerInch_, 1e-9);
  }
  // Without Shift the button shows the extremes instead and fixes no point.
  system->keysDown = {};
  SendMessageA(dialog_, WM_COMMAND, MAKEWPARAM(1224, BN_CLICKED), 0);
  EXPECT_FALSE(gMarkedPoints[2].set);
  EXPECT_TRUE(system->beeps.empty());
  SetModuleInstance(module);
}

// The fixed-pipette window opens again where the user left it (its position slot, 27).
TEST_F(MainWindowFrameEdit, AMovedFixedPipetteWindowReopensWhereItWasLeft) {
  const ToneWindowsFromThisProgram toneWindows;
  EXPECT_TRUE(ReopensWhereMoved(
      [&](const auto& steps) {
        ShiftClick(0.5, 5.0);
        HWND window = FixedPipetteOnScreen();
        ASSERT_NE(window, nullptr) << "a Shift-click opened no window";
        steps(window);
        SendMessageA(window, WM_COMMAND, MAKEWPARAM(IDCANCEL, 0), 0);
      },
      {161, 107}));
}

// Shift-clicks on the preview pin measuring points: the first opens the
// fixed-pipette window (its hook first), the line between the rows of
// blocks comes with the third, a click on "#3" makes point 3
// current in red, "Grau" shows one row, an unchanged refresh rewrites
// nothing, and Cancel clears the points, closes the window and removes the hook.
TEST_F(MainWindowFrameEdit, ShiftClicksOpenTheFixedPipetteWindow) {
  const ToneWindowsFromThisProgram toneWindows;
  const double places[] = {0.5, 2.5, 4.5};
  for (int i = 0; i < 3; ++i) {
    ShiftClick(places[i], 5.0);
    // The line under the upper blocks shows once point 3 opens the lower row.
    HWND pipette = FixedPipetteOnScreen();
    ASSERT_NE(pipette, nullptr) << i;
    EXPECT_EQ(IsWindowVisible(GetDlgItem(pipette, 1462)) != FALSE, i == 2) << "point " << i + 1;
  }
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(gMarkedPoints[i].set) << i;
  HWND window = FixedPipetteOnScreen();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(static_cast<HWND>(gFixedPipetteWindow), window);
  EXPECT_TRUE(RightClickTaken(window, 1444)) << "the thread's dialog messages pass the window's filter";
  EXPECT_TRUE(IsWindowVisible(window));
  char caption[64];
  GetWindowTextA(window, caption, sizeof caption);
  EXPECT_STREQ(caption, "Fixierte Pipette");
  // Point 3's block shows, point 4's does not; RGB has three rows.
  EXPECT_TRUE(IsWindowVisible(GetDlgItem(window, 1467)));
  EXPECT_FALSE(IsWindowVisible(GetDlgItem(window, 1468)));
  EXPECT_TRUE(IsWindowVisible(GetDlgItem(window, 1514)));
  EXPECT_FALSE(IsWindowVisible(GetDlgItem(window, 1515)));
  // The measured colour of point 1: the ramp at its place.
  char text[32];
  GetDlgItemTextA(window, 1444, text, sizeof text);
  EXPECT_EQ(std::atoi(text), gMarkedPoints[0].measuredRgb[0]);
  // And in the third column, row by row, that colour as the frame's corrections give it now.
  uint8_t corrected[3];
  CorrectColourForCurrentFrame(gMarkedPoints[0].measuredRgb, corrected);
  for (int row = 0; row < 3; ++row) {
    GetDlgItemTextA(window, 1452 + row, text, sizeof text);
    EXPECT_EQ(text, std::to_string(corrected[row])) << "row " << row;
  }

  SendMessageA(window, WM_COMMAND, MAKEWPARAM(1467, STN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(window, 1467)));
  EXPECT_EQ(CurrentFixedPoint(), 2);
  HDC dc = GetDC(window);
  const LRESULT brush = SendMessageA(window, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc),
                                     reinterpret_cast<LPARAM>(GetDlgItem(window, 1467)));
  EXPECT_EQ(GetTextColor(dc), RGB(255, 0, 0));
  EXPECT_EQ(brush, reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_MENU)));
  ReleaseDC(window, dc);

  // "Grau" from point 3's menu: one label and one value per column.
  SendMessageA(window, WM_COMMAND, MAKEWPARAM(10445, 0), 0);
  EXPECT_EQ(gDefaults.bytes[1916], 5);
  EXPECT_TRUE(IsWindowVisible(GetDlgItem(window, 1512)));
  EXPECT_FALSE(IsWindowVisible(GetDlgItem(window, 1513)));
  EXPECT_FALSE(IsWindowVisible(GetDlgItem(window, 1529)));
  GetDlgItemTextA(window, 1528, text, sizeof text);
  EXPECT_STREQ(text, "%") << "the grey label";
  // A click on another control of the block steps the model on: grey -> LCH.
  SendMessageA(window, WM_COMMAND, MAKEWPARAM(1520, STN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(window, 1520)));
  EXPECT_EQ(gDefaults.bytes[1916], 6);
  EXPECT_TRUE(IsWindowVisible(GetDlgItem(window, 1514)));
  GetDlgItemTextA(window, 1529, text, sizeof text);
  EXPECT_STREQ(text, "C") << "the LCH labels";

  // Nothing changed: a refresh leaves every field as it is.
  SetDlgItemTextA(window, 1452, "x");
  RefreshFixedPipetteReadouts();
  GetDlgItemTextA(window, 1452, text, sizeof text);
  EXPECT_STREQ(text, "x");

  SendMessageA(window, WM_COMMAND, MAKEWPARAM(IDCANCEL, 0), 0);
  EXPECT_FALSE(IsWindow(window));
  EXPECT_EQ(FixedPipetteOnScreen(), nullptr);
  EXPECT_EQ(gFixedPipetteWindow, nullptr);
  MSG release = {nullptr, WM_RBUTTONUP, 0, 0, 0, POINT{0, 0}};
  EXPECT_FALSE(CallMsgFilterA(&release, MSGF_DIALOGBOX)) << "the filter went with the window";
  for (int i = 0; i < 4; ++i) EXPECT_FALSE(gMarkedPoints[i].set) << i;
}

// A right-button release opens a block's colour-model menu from its first
// channel label down to the last value row its model shows: RGB shows three of
// the five rows, and a release over the hidden CMYK rows opens nothing.
TEST_F(MainWindowFrameEdit, TheModelMenuOpensOverTheRowsABlockShows) {
  const ToneWindowsFromThisProgram toneWindows;
  ShiftClick(0.5, 5.0);
  HWND window = FixedPipetteOnScreen();
  ASSERT_NE(window, nullptr);
  const FixedPointBlockIds& block = kFixedPointBlocks[0];
  EXPECT_TRUE(RightClickTaken(window, block.channelLabels[0]));
  EXPECT_TRUE(RightClickTaken(window, block.third[2]));
  EXPECT_FALSE(RightClickTaken(window, block.third[3]));
  EXPECT_FALSE(RightClickTaken(window, block.third[4]));
  SendMessageA(window, WM_COMMAND, MAKEWPARAM(IDCANCEL, 0), 0);
  EXPECT_EQ(FixedPipetteOnScreen(), nullptr);
}

// Each value row the block's model shows holds the live colour's value in its
// third column and, while no tool runs, its mark picture where the second
// column stands; the rows the model does not show are hidden. The ids are
// the dialog's, so a wrong entry in the window's own table shows here.
TEST_F(MainWindowFrameEdit, EachShownRowOfAPointHoldsItsValueAndItsMark) {
  const ToneWindowsFromThisProgram toneWindows;
  ShiftClick(0.5, 5.0);
  HWND window = FixedPipetteOnScreen();
  ASSERT_NE(window, nullptr);
  // Point 1's block, row by row: the measured, the opening and the live value, and the mark.
  const int first[5] = {1444, 1445, 1446, 1447, 1469};
  const int second[5] = {1448, 1449, 1450, 1451, 1470};
  const int third[5] = {1452, 1453, 1454, 1455, 1471};
  const int marks[5] = {1456, 1457, 1458, 1459, 1472};
  const auto screenRect = [window](int id) {
    RECT r = {};
    GetWindowRect(GetDlgItem(window, id), &r);
    return std::make_tuple(r.left, r.top, r.right, r.bottom);
  };
  uint8_t live[3];
  CorrectColourForCurrentFrame(gMarkedPoints[0].measuredRgb, live);
  for (const uint8_t model : {kPointCmyk, kPointRgb}) {
    SendMessageA(window, WM_COMMAND, MAKEWPARAM(kFixedPointMenuFirst + model, 0), 0);
    const PipetteReadout readout = FixedPipetteReadout(model, live);
    for (int r = 0; r < 5; ++r) {
      SCOPED_TRACE(testing::Message() << "model " << int{model} << ", row " << r);
      const bool shown = r < readout.rows;
      EXPECT_EQ(IsWindowVisible(GetDlgItem(window, first[r])) != FALSE, shown);
      EXPECT_EQ(IsWindowVisible(GetDlgItem(window, third[r])) != FALSE, shown);
      EXPECT_EQ(IsWindowVisible(GetDlgItem(window, marks[r])) != FALSE, shown);
      EXPECT_FALSE(IsWindowVisible(GetDlgItem(window, second[r])));
      if (!shown) continue;
      char text[16] = "";
      GetDlgItemTextA(window, third[r], text, sizeof text);
      EXPECT_EQ(text, std::to_string(readout.values[r]));
      EXPECT_EQ(screenRect(marks[r]), screenRect(second[r]));
    }
  }
  SendMessageA(window, WM_COMMAND, MAKEWPARAM(IDCANCEL, 0), 0);
}

// The fixed-pipette window paints its swatches whenever it is uncovered or
// its points change, and loads its pictures each time it opens: each paint and
// each closing gives back what it made, or a long session runs out of GDI handles.
TEST_F(MainWindowFrameEdit, PaintingTheFixedPipetteWindowAgainKeepsNoGdiHandle) {
  const ToneWindowsFromThisProgram toneWindows;
  const struct {
    const char* name;
    std::function<void()> work;
  } rows[] = {
      {"the window opened by a pinned point and closed", [&] {
         ShiftClick(0.5, 5.0);
         SendMessageA(FixedPipetteOnScreen(), WM_COMMAND, MAKEWPARAM(IDCANCEL, 0), 0);
       }},
      {"the window with three points repainted", [&] {
         if (!FixedPipetteOnScreen())
           for (double x : {0.5, 2.5, 4.5}) ShiftClick(x, 5.0);
         RepaintNow(FixedPipetteOnScreen());
       }},
  };
  for (const auto& row : rows) {
    const long kept = GdiHandlesKeptBy(row.work);
    if (kept < 0) GTEST_SKIP() << "GDI handles do not run out here";
    EXPECT_EQ(kept, 0) << row.name;
  }
  EXPECT_NE(FixedPipetteOnScreen(), nullptr) << "the window was there to repaint";
  SendMessageA(FixedPipetteOnScreen(), WM_COMMAND, MAKEWPARAM(IDCANCEL, 0), 0);
}

namespace {

// What the fixed pipette shows while a modal tool runs, read from the tool's first message.
struct PipetteDuringTool {
  bool secondShown = false;
  bool labelsShown = true;
  int secondRed = -1;
};
PipetteDuringTool gDuringTool;

INT_PTR CALLBACK ReadPipetteAndEnd(HWND tool, UINT message, WPARAM, LPARAM) {
  if (message != WM_INITDIALOG) return FALSE;
  HWND pipette = FindWindowA("QBFloatingDialog", "Fixierte Pipette");
  gDuringTool.secondShown = pipette && IsWindowVisible(GetDlgItem(pipette, 1448));
  gDuringTool.labelsShown = pipette && IsWindowVisible(GetDlgItem(pipette, 1456));
  char text[16] = "";
  if (pipette) GetDlgItemTextA(pipette, 1448, text, sizeof text);
  gDuringTool.secondRed = text[0] ? std::atoi(text) : -1;
  EndDialog(tool, 0);
  return TRUE;
}

}  // namespace

// The fixed pipette's second value column (the colour the tool found) shows
// while a modal tool runs, its bitmap labels before and after.
TEST_F(MainWindowFrameEdit, AModalToolShowsTheFixedPipettesSecondColumnWhileItRuns) {
  const ToneWindowsFromThisProgram toneWindows;
  {
    ScopedScriptedSystem system;
    system->keysDown = {kVirtualKeyLeftButton, VK_SHIFT};
    system->inputSteps.push_back({WinPoint{0, 0}, {VK_SHIFT}});
    const POINT press = InControl(0.5, 5.0);
    SendMessageA(control_, WM_LBUTTONDOWN, MK_LBUTTON | MK_SHIFT, MAKELPARAM(press.x, press.y));
  }
  HWND pipette = FindWindowA("QBFloatingDialog", "Fixierte Pipette");
  ASSERT_NE(pipette, nullptr);
  EXPECT_FALSE(IsWindowVisible(GetDlgItem(pipette, 1448)));
  EXPECT_TRUE(IsWindowVisible(GetDlgItem(pipette, 1456)));
  // A printable colour: the gamut mark of point 1 shows the in-gamut picture.
  uint8_t shown[3];
  CorrectColourForCurrentFrame(gMarkedPoints[0].measuredRgb, shown);
  ASSERT_FALSE(FixedPipetteCmyk(shown).outOfGamut);
  HBITMAP inGamut = LoadBitmapA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(197));
  ASSERT_NE(inGamut, nullptr);
  EXPECT_EQ(BitmapPixels(reinterpret_cast<HBITMAP>(SendDlgItemMessageA(pipette, 1460, STM_GETIMAGE, IMAGE_BITMAP, 0))),
            BitmapPixels(inGamut));
  DeleteObject(inGamut);

  // The frame turned into line art since the point was measured: the swatch's
  // second half shows the live colour, and the tool opened next the colour it found.
  FrameRecord* frame = gCurrentFrame;
  ASSERT_NE(frame, nullptr);
  const FrameRecord opened = *frame;
  frame->colorMode = 0;
  frame->bitsPerChannel = 1;
  uint8_t live[3];
  CorrectColourForCurrentFrame(gMarkedPoints[0].measuredRgb, live);
  ASSERT_NE(live[0], gMarkedPoints[0].correctedRgb[0]) << "line art must change the point's colour";
  InvalidateRect(pipette, nullptr, TRUE);
  UpdateWindow(pipette);
  HWND swatch = GetDlgItem(pipette, 1461);
  UpdateWindow(swatch);
  RECT client = {};
  GetClientRect(swatch, &client);
  HDC dc = GetDC(swatch);
  EXPECT_EQ(GetPixel(dc, client.right * 3 / 4, client.bottom / 4), RGB(live[0], live[1], live[2]));
  ReleaseDC(swatch, dc);

  gDuringTool = PipetteDuringTool{};
  RunToolDialog(101, dialog_, ReadPipetteAndEnd, 0);
  EXPECT_TRUE(gDuringTool.secondShown);
  EXPECT_FALSE(gDuringTool.labelsShown);
  EXPECT_EQ(gDuringTool.secondRed, int{live[0]});
  EXPECT_FALSE(IsWindowVisible(GetDlgItem(pipette, 1448)));
  EXPECT_TRUE(IsWindowVisible(GetDlgItem(pipette, 1456)));

  SendMessageA(pipette, WM_COMMAND, MAKEWPARAM(IDCANCEL, 0), 0);
  *frame = opened;
}

// A subject chosen on the frame page runs the automatic adjustment over the
// preview; Ctrl+Z (command 40001 of the accelerators) takes it back byte for
// byte, and a second Ctrl+Z redoes it.
TEST_F(MainWindowFrameEdit, AnImageTypeAdjustsTheFrameAndCtrlZTakesItBack) {
  InstallUserInterfaceToneHooks();
  BindToneEngine(ToneEngineSources{&gCurrentFrame, &gDefaults, &gLightSourceFlag});
  HWND page = PaletteFramePage();
  ASSERT_NE(page, nullptr);
  const FrameRecord before = *gCurrentFrame;
  SendDlgItemMessageA(page, kImageTypeCombo, CB_SETCURSEL, 1, 0);  // "Landschaft"
  SendMessageA(page, WM_COMMAND, MAKEWPARAM(kImageTypeCombo, CBN_SELCHANGE),
               reinterpret_cast<LPARAM>(GetDlgItem(page, kImageTypeCombo)));
  const FrameRecord adjusted = *gCurrentFrame;
  EXPECT_EQ(adjusted.imageType, 1);
  EXPECT_NE(std::memcmp(&before.tone, &adjusted.tone, sizeof before.tone), 0) << "the adjustment set the tone blocks";

  SendMessageA(dialog_, WM_COMMAND, kCommandUndo, 0);
  EXPECT_EQ(std::memcmp(&before, gCurrentFrame, sizeof before), 0);
  SendMessageA(dialog_, WM_COMMAND, kCommandUndo, 0);
  EXPECT_EQ(std::memcmp(&adjusted, gCurrentFrame, sizeof adjusted), 0);
  InstallToneWindowHooks(ToneWindowHooks{});
}

namespace {

// The preview control's pixels as it drew them.
std::vector<uint32_t> ControlPixels(HWND control) {
  RECT r;
  GetClientRect(control, &r);
  BITMAPINFOHEADER header = {sizeof header, r.right, -r.bottom, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  HDC dc = GetDC(control), memory = CreateCompatibleDC(dc);
  void* bits = nullptr;
  HBITMAP section = CreateDIBSection(dc, reinterpret_cast<BITMAPINFO*>(&header), DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ old = SelectObject(memory, section);
  BitBlt(memory, 0, 0, r.right, r.bottom, dc, 0, 0, SRCCOPY);
  GdiFlush();
  std::vector<uint32_t> pixels(static_cast<uint32_t*>(bits), static_cast<uint32_t*>(bits) + r.right * r.bottom);
  SelectObject(memory, old);
  DeleteObject(section);
  DeleteDC(memory);
  ReleaseDC(control, dc);
  return pixels;
}

POINTL Pointl(POINT p) { return POINTL{p.x, p.y}; }

// A drag from one point to another, dropped there, each call offered copy and
// move as the dragging program does, the keys held throughout: Drop's answer, effect what it did.
HRESULT DragAndDrop(IDropTarget* target, IDataObject* data, POINT from, POINT to, DWORD* effect, DWORD keys = 0) {
  *effect = DROPEFFECT_COPY | DROPEFFECT_MOVE;
  target->DragEnter(data, keys, Pointl(from), effect);
  *effect = DROPEFFECT_COPY | DROPEFFECT_MOVE;
  target->DragOver(keys, Pointl(to), effect);
  *effect = DROPEFFECT_COPY | DROPEFFECT_MOVE;
  return target->Drop(data, keys, Pointl(to), effect);
}

// Each paint of the main window, each marker and label it draws, gives back
// the GDI objects it made: a paint that kept one would, after a long session,
// leave the program unable to draw while every picture stays right until then.
TEST_F(MainWindowFrameEdit, PaintingAgainKeepsNoGdiHandle) {
  HWND densitometer = FloatingDensitometerWindow();
  ASSERT_NE(densitometer, nullptr);
  FrameRecord& current = FrameListHead()->frame;
  const POINT a = InControl(1, 1), b = InControl(4, 3);
  const struct {
    const char* name;
    std::function<void()> work;
  } rows[] = {
      {"the window repainted with its frames and the focus marker",
       [&] {
         current.focusMode = 1;
         RepaintNow(dialog_);
       }},
      {"the marching outline ticked", [&] { AnimateCurrentFrameOutline(control_); }},
      {"a frame's corner dragged out and back",
       [&] { ScriptedDrag(3.0, 3.0, {{3.5, 3.5, true}, {3.0, 3.0, true}, {3.0, 3.0, false}}); }},
      {"the frame numbers while their button is held",
       [&] {
         HeldOnce held(control_, a, b);
         InstallSystemServices(&held);
         SendMessageA(dialog_, WM_COMMAND, MAKEWPARAM(1225, BN_CLICKED), 0);
         InstallSystemServices(nullptr);
       }},
      {"the extremes marker while its button is held",
       [&] {
         const ModuleHandle module = GetModuleInstance();
         SetModuleInstance(GetModuleHandleA(nullptr));
         RECT button;
         GetWindowRect(GetDlgItem(dialog_, 1224), &button);
         HeldOverTheButton held(dialog_, control_, InControl(2.5, 2.0),
                                WinPoint{(button.left + button.right) / 2, button.top + 1});
         InstallSystemServices(&held);
         SendMessageA(dialog_, WM_COMMAND, MAKEWPARAM(1224, BN_CLICKED), 0);
         InstallSystemServices(nullptr);
         SetModuleInstance(module);
       }},
      {"the focus value's label made anew",
       [&] {
         current.focusMode = 3;
         current.focusValue = 7;
         UpdateToolStripImages(dialog_);
       }},
      {"the densitometer's navigator and readout painted",
       [&] {
         ShowWindow(densitometer, SW_SHOWNA);
         const WinRect part = {0, 0, 40, 30};
         PaintNavigator(&part);
         UpdateDensitometerReadout(gDensitometerPanel);
       }},
      // Last: it takes the preview's image away.
      {"the preview repainted before a prescan",
       [&] {
         FreePreviewBuffers();
         RepaintNow(control_);
       }},
  };
  for (const auto& row : rows) {
    const long kept = GdiHandlesKeptBy(row.work);
    if (kept < 0) GTEST_SKIP() << "GDI handles do not run out here";
    EXPECT_EQ(kept, 0) << row.name;
  }
}

}  // namespace

TEST_F(MainWindowFrameEdit, AnOutlineDraggedOverThePreviewLeavesNoTrace) {
  RegisterScanParamsFormat();
  ScanParamsDropTarget* target = NewDropTarget();
  ScanParamsDataObject* data = NewScanParamsDataObject(&FrameListHead()->frame);
  ASSERT_TRUE(target && data);
  UpdateWindow(dialog_);
  const std::vector<uint32_t> before = ControlPixels(control_);
  DWORD effect = DROPEFFECT_COPY | DROPEFFECT_MOVE;
  EXPECT_EQ(target->DragEnter(data, 0, Pointl(OnScreen(2, 2)), &effect), S_OK);
  EXPECT_EQ(effect, static_cast<DWORD>(DROPEFFECT_MOVE));
  EXPECT_NE(ControlPixels(control_), before) << "the outline shows";
  for (double x : {2.5, 3.0}) {
    effect = DROPEFFECT_COPY | DROPEFFECT_MOVE;
    EXPECT_EQ(target->DragOver(0, Pointl(OnScreen(x, 2.4)), &effect), S_OK);
  }
  EXPECT_EQ(target->DragLeave(), S_OK);
  EXPECT_EQ(ControlPixels(control_), before) << "leaving restores the preview exactly";
  data->Release();
  target->Release();
}

TEST_F(MainWindowFrameEdit, APictureWithoutFrameSettingsShowsNoOutlineAndIsNotDropped) {
  RegisterScanParamsFormat();
  ScanParamsDropTarget* target = NewDropTarget();
  ASSERT_NE(target, nullptr);
  ForeignDataObject picture(false, 64, 0);
  UpdateWindow(dialog_);
  const std::vector<uint32_t> before = ControlPixels(control_);
  DWORD effect = DROPEFFECT_COPY | DROPEFFECT_MOVE;
  EXPECT_EQ(target->DragEnter(&picture, 0, Pointl(OnScreen(2, 2)), &effect), S_OK);
  EXPECT_EQ(effect, static_cast<DWORD>(DROPEFFECT_NONE));
  effect = DROPEFFECT_COPY | DROPEFFECT_MOVE;
  EXPECT_EQ(target->DragOver(0, Pointl(OnScreen(3, 2.5)), &effect), S_OK);
  EXPECT_EQ(ControlPixels(control_), before) << "no outline";
  effect = DROPEFFECT_COPY | DROPEFFECT_MOVE;
  EXPECT_EQ(target->Drop(&picture, 0, Pointl(OnScreen(3, 2.5)), &effect), E_INVALIDARG);
  EXPECT_EQ(CountFrames(), 2);
  ExpectCurrent(1, 1, 2, 2);
  target->Release();
}

TEST_F(MainWindowFrameEdit, ADropWithoutKeysMovesTheFrameInsideThePreview) {
  RegisterScanParamsFormat();
  ScanParamsDropTarget* target = NewDropTarget();
  ScanParamsDataObject* data = NewScanParamsDataObject(&FrameListHead()->frame);
  ASSERT_TRUE(target && data);
  DWORD effect = 0;
  // Far past the right edge.
  EXPECT_EQ(DragAndDrop(target, data, OnScreen(2, 2), OnScreen(20, 2.5), &effect), S_OK);
  EXPECT_EQ(effect, static_cast<DWORD>(DROPEFFECT_MOVE));
  EXPECT_EQ(CountFrames(), 2);
  ExpectCurrent(6, 1.5, 2, 2);  // the right side on the preview's right edge
  FrameRecord b;
  ASSERT_TRUE(CopyNthFrame(2, &b));
  EXPECT_EQ(b.originX, 4.0) << "only the current frame moves";
  data->Release();
  target->Release();
}

// After another program's drop, moving the frame or adding a copy, the preview shows the frames
// as a whole repaint draws them: no outline is left at the old place.
TEST_F(MainWindowFrameEdit, AfterAnotherProgramsDropThePreviewShowsWhatARepaintShows) {
  RegisterScanParamsFormat();
  const struct {
    const char* drop;
    DWORD keys;
    int frames;
  } cases[] = {{"a move", 0, 2}, {"a copy", MK_CONTROL, 3}};
  for (const auto& c : cases) {
    DeleteAllFrames();
    AppendFramesAt({DRect{1, 1, 2, 2}, DRect{4, 3, 2, 2}});
    InvalidateRect(control_, nullptr, TRUE);
    UpdateWindow(dialog_);
    ScanParamsDropTarget* target = NewDropTarget();
    ScanParamsDataObject* data = NewScanParamsDataObject(&FrameListHead()->frame);
    ASSERT_TRUE(target && data);
    DWORD effect = 0;
    EXPECT_EQ(DragAndDrop(target, data, OnScreen(2, 2), OnScreen(3, 4), &effect, c.keys), S_OK) << c.drop;
    EXPECT_EQ(CountFrames(), c.frames) << c.drop;
    UpdateWindow(dialog_);
    const std::vector<uint32_t> afterDrop = ControlPixels(control_);
    InvalidateRect(control_, nullptr, TRUE);
    UpdateWindow(dialog_);
    EXPECT_TRUE(ControlPixels(control_) == afterDrop) << c.drop << ": the preview differs from its repaint";
    data->Release();
    target->Release();
  }
}

// A drag straight down moves the outline though its horizontal offset stays 0.
TEST_F(MainWindowFrameEdit, ADropStraightBelowMovesTheFrameDown) {
  RegisterScanParamsFormat();
  ScanParamsDropTarget* target = NewDropTarget();
  ScanParamsDataObject* data = NewScanParamsDataObject(&FrameListHead()->frame);
  ASSERT_TRUE(target && data);
  DWORD effect = 0;
  EXPECT_EQ(DragAndDrop(target, data, OnScreen(2, 2), OnScreen(2, 3), &effect), S_OK);
  ExpectCurrent(1, 2, 2, 2);
  data->Release();
  target->Release();
}

TEST_F(MainWindowFrameEdit, ADropWithCtrlAddsAFrameWithTheDroppedSettingsAtTheDropPlace) {
  RegisterScanParamsFormat();
  ScanParamsDropTarget* target = NewDropTarget();
  FrameRecord dragged = FrameListHead()->frame;
  dragged.outputResolution = 1234;
  dragged.hasName = 1;
  ScanParamsDataObject* data = NewScanParamsDataObject(&dragged);
  ASSERT_TRUE(target && data);
  DWORD effect = DROPEFFECT_COPY | DROPEFFECT_MOVE;
  target->DragEnter(data, MK_CONTROL, Pointl(OnScreen(2, 2)), &effect);
  EXPECT_EQ(effect, static_cast<DWORD>(DROPEFFECT_COPY));
  effect = DROPEFFECT_COPY | DROPEFFECT_MOVE;
  target->DragOver(MK_CONTROL, Pointl(OnScreen(3, 2.5)), &effect);
  effect = DROPEFFECT_COPY | DROPEFFECT_MOVE;
  EXPECT_EQ(target->Drop(data, MK_CONTROL, Pointl(OnScreen(3, 2.5)), &effect), S_OK);
  EXPECT_EQ(effect, static_cast<DWORD>(DROPEFFECT_COPY));
  ASSERT_EQ(CountFrames(), 3);
  const FrameRecord& added = FrameListHead()->frame;
  EXPECT_EQ(added.outputResolution, 1234);
  EXPECT_EQ(added.hasName, 0);
  // The outline moved by the pointer's pixels, each way rounded.
  const double pixels = 2.0 / pixelsPerInch_;
  EXPECT_NEAR(added.originX, 2.0, pixels);
  EXPECT_NEAR(added.originY, 1.5, pixels);
  EXPECT_NEAR(added.width, 2.0, pixels);
  EXPECT_NEAR(added.height, 2.0, pixels);
  FrameRecord old;
  ASSERT_TRUE(CopyNthFrame(2, &old));
  EXPECT_EQ(old.originX, 1.0) << "the frame that was current follows the new one";
  data->Release();
  target->Release();
}

TEST_F(MainWindowFrameEdit, TheFilmstripButtonThenAPressOnThePreviewSetTheOffsetPoint) {
  SendMessageA(dialog_, WM_COMMAND, MAKEWPARAM(kCommandFilmstripOffset, BN_CLICKED), 0);
  EXPECT_EQ(gPreviewToolMode, kFilmstripOffsetMode);
  SendMessageA(dialog_, WM_COMMAND, MAKEWPARAM(kCommandFilmstripOffset, BN_CLICKED), 0);
  EXPECT_EQ(gPreviewToolMode, 0) << "the button toggles";

  // A person clicks the tool-strip button, then presses on the preview.
  SetWindowPos(dialog_, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  SetForegroundWindow(dialog_);
  HWND button = GetDlgItem(dialog_, kCommandFilmstripOffset);
  RECT r;
  GetWindowRect(button, &r);
  const POINT onButton = {(r.left + r.right) / 2, (r.top + r.bottom) / 2}, onPreview = OnScreen(3.0, 4.5);
  if (WindowFromPoint(onButton) != button || WindowFromPoint(onPreview) != control_)
    GTEST_SKIP() << "another window covers the main window";
  // The forced prescan posted after the press finds no room for a preview in this window and says so.
  ScopedPrompts prompts;
  prompts.Reply(kAnswerOk);
  ScopedPointerLooks looks;
  std::atomic<int> step{0};
  std::thread person([&] {
    InputSteps hand = GestureInto(dialog_, looks.looks());
    for (POINT at : {onButton, onPreview}) {
      hand.Click(at);
      // The window takes the click before the next one comes.
      WaitUntil([&] { return gPreviewToolMode == (step == 0 ? kFilmstripOffsetMode : 0); }, 10000);
      ++step;
    }
  });
  EXPECT_TRUE(PumpUntil([&] { return step == 2; }, 20000)) << "the two clicks were not taken";
  person.join();
  PumpUntil([&] { return prompts.Pending() == 0; }, 10000);
  EXPECT_EQ(prompts.Pending(), 0u) << "no prescan was posted";
  EXPECT_EQ(gPreviewToolMode, 0);
  const double pixel = 1.0 / pixelsPerInch_;
  EXPECT_NEAR(gFilmstripOffsetPoint[0], 3.0, pixel);
  EXPECT_NEAR(gFilmstripOffsetPoint[1], 4.5, pixel);
  EXPECT_NEAR(gFilmstripOffsetPoint[2], pixel, 1e-3);
  EXPECT_EQ(CountFrames(), 2) << "the press drew no frame";
}

TEST_F(MainWindowFrameEdit, ARealDragInsideTheCurrentFrameMovesIt) {
  SetWindowPos(dialog_, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  SetForegroundWindow(dialog_);
  const POINT from = OnScreen(2.0, 2.0), to = OnScreen(3.0, 2.5);
  if (WindowFromPoint(from) != control_) GTEST_SKIP() << "another window covers the preview";
  gPressTaken = false;
  HHOOK hook = SetWindowsHookExA(WH_MOUSE, NotePress, nullptr, GetCurrentThreadId());
  ASSERT_NE(hook, nullptr);
  std::atomic<bool> done{false}, pressSeen{false};
  std::thread person([&] {
    InputSteps hand = GestureInto(control_);
    hand.Move(from);
    hand.Press(from);
    pressSeen = WaitUntil([&] { return gPressTaken.load(); }, 10000);
    // The frame's drag holds the mouse and takes its start from the first move
    // it sees: the one back at the press, before the pointer goes on.
    hand.WaitForCapture(true);
    gMoveTakenX = gMoveTakenY = -1;
    hand.Move(from);
    WaitUntil([&] { return gMoveTakenX == from.x && gMoveTakenY == from.y; }, 10000);
    for (int i = 1; i <= 5; ++i) hand.Move(POINT{from.x + (to.x - from.x) * i / 5, from.y + (to.y - from.y) * i / 5});
    hand.Release(to);
    done = true;
  });
  MSG message;
  PumpUntil([&] { return done.load(); }, 60000);
  person.join();
  while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
  UnhookWindowsHookEx(hook);
  ASSERT_TRUE(pressSeen) << "the press never reached the window";
  EXPECT_EQ(CountFrames(), 2) << "a move adds no frame";
  const FrameRecord& f = FrameListHead()->frame;
  const double pixels = 2.0 / pixelsPerInch_;
  EXPECT_NEAR(f.originX, 2.0, pixels);
  EXPECT_NEAR(f.originY, 1.5, pixels);
  EXPECT_NEAR(f.width, 2.0, pixels);
}

TEST_F(MainWindowFrameEdit, ASetChosenInTheFrameSetComboLeavesNoTraceOfTheOldFrames) {
  CreateFolder("ui_record_cases\\");
  DeleteFileAt("ui_record_cases\\frame_set_choice_app.prf");
  gAppStore = OpenOrCreateFile("frame_set_choice_app.prf", "ui_record_cases\\");
  ASSERT_NE(gAppStore, nullptr);
  // The stored set "Rechts": one frame at the right edge.
  FrameRecord right = gScanFrame;
  right.version = kFrameRecordVersion;
  right.originX = 5.5;
  right.originY = 0.5;
  right.width = 2.0;
  right.height = 1.5;
  DeleteAllFrames();
  AppendFrameNode(NewFrameNode(right));
  const std::vector<uint8_t> set = BuildFrameSetRecord();
  ASSERT_TRUE(RecordStoreAdd(gAppStore, CurrentFrameSetType(), 130, set.data(), static_cast<uint32_t>(set.size()),
                             "Rechts"));
  // The preview shows A and B inverted, with their outlines.
  DeleteAllFrames();
  AppendFramesAt({DRect{1, 1, 2, 2}, DRect{4, 3, 2, 2}});
  for (FrameListNode* node = FrameListHead(); node; node = node->next) node->frame.invert = 1;
  SetDefault(gDefaults, kDefaultLivePreview, uint8_t{1});
  RefreshFramesPreview(2);
  UpdateWindow(dialog_);

  // The person picks "Rechts" in the combo.
  HWND page = gPaletteGeneralPage;
  ASSERT_NE(page, nullptr);
  FillFrameSetCombo(page, kFrameSetCombo);
  SendDlgItemMessageA(page, kFrameSetCombo, CB_SETCURSEL, 0, 0);
  SendMessageA(page, WM_COMMAND, MAKEWPARAM(kFrameSetCombo, CBN_SELCHANGE),
               reinterpret_cast<LPARAM>(GetDlgItem(page, kFrameSetCombo)));
  ASSERT_EQ(CountFrames(), 1);
  UpdateWindow(dialog_);
  const std::vector<uint32_t> afterChoice = ControlPixels(control_);
  InvalidateRect(control_, nullptr, TRUE);
  UpdateWindow(dialog_);
  EXPECT_TRUE(ControlPixels(control_) == afterChoice) << "an old outline or correction stayed on the preview";
  const uint8_t* base = GlobalDibBits(gPreviewBaseDib);
  const uint8_t* bits = GlobalDibBits(gPreviewDib);
  const uint32_t stride = GlobalDibStride(gPreviewDib);
  const POINT inA = InControl(2, 2), inB = InControl(5, 4);
  for (POINT p : {inA, inB})
    EXPECT_EQ(bits[p.y * stride + 4 * p.x + 2], base[p.y * stride + 4 * p.x + 2]) << "the old frames' areas uncorrected";
  CloseFile(gAppStore);
  gAppStore = nullptr;
}
