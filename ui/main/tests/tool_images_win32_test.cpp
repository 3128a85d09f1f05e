// The tool images on the real main window and palette: what each tool button,
// tool-strip button and orientation button shows for the current frame, read
// back from what the button draws; the mirror button clicked with the mouse;
// and every image deleted when the windows go.
#include <gtest/gtest.h>
#include <windows.h>

#include <atomic>
#include <cstdint>
#include <cstring>
#include <thread>
#include <vector>

#include "color/color_management.h"
#include "color/color_module.h"
#include "color/color_profile_set.h"
#include "foundation/dialogs/testing/window_wait_win32.h"
#include "foundation/scripted_system.h"
#include "frames/frame_list.h"
#include "frames/frame_panel.h"
#include "frames/orientation/preview_orientation.h"
#include "frames/task_route_palette.h"
#include "records/defaults_block.h"
#include "state/data_source_state.h"
#include "ui/shell/window_state_records.h"
#include "ui/main/dialog_shell.h"
#include "ui/main/tests/frame_list_fixture.h"
#include "ui/main/tests/guided_palette_opening.h"
#include "ui/main/tool_images.h"
#include "ui/shell/densitometer_readout.h"
#include "ui/shell/main_dialog_support.h"
#include "ui/main/win32/floating_palette_win32.h"
#include "ui/main/win32/general_page_win32.h"
#include "ui/main/win32/tool_bitmaps_win32.h"
#include "ui/main/win32/tool_strip_images_win32.h"
#include "ui/main/win32/tool_strip_win32.h"

namespace {

// The mouse tests use this name; the other tests write the same control as plain 1207.
constexpr int kMirrorButton = 1207;

// Pixels as 0x00RRGGBB, rows from the top.
struct Pixels {
  // Both stay 0 when nothing could be read, and Contains takes such an image as not found.
  int width = 0, height = 0;
  std::vector<uint32_t> rgb;
  // Pixel (3, 2) of a 16 wide image is entry 2 * 16 + 3 = 35. The mask drops the top byte, which
  // carries no colour in a 32-bit BI_RGB pixel. Nothing checks the range, so callers keep x and y
  // inside the image.
  uint32_t At(int x, int y) const { return rgb[static_cast<size_t>(y) * width + x] & 0xFFFFFF; }
};

// Copies the pixels out and leaves the bitmap with its owner. A null handle, or one GDI no longer
// knows, gives empty Pixels.
Pixels BitmapPixels(HBITMAP bitmap) {
  Pixels p;
  BITMAP info = {};
  if (!bitmap || !GetObjectA(bitmap, sizeof info, &info)) return p;
  p.width = info.bmWidth;
  p.height = info.bmHeight;
  p.rgb.resize(static_cast<size_t>(p.width) * p.height);
  BITMAPINFO header = {};
  // The negative height asks for rows from the top, the order At expects. At 32 bits a pixel the
  // rows need no padding, so width * height entries hold the whole image.
  header.bmiHeader = {sizeof(BITMAPINFOHEADER), p.width, -p.height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  HDC screen = GetDC(nullptr);
  GetDIBits(screen, bitmap, 0, p.height, p.rgb.data(), &header, DIB_RGB_COLORS);
  ReleaseDC(nullptr, screen);
  return p;
}

// What the control paints of itself (WM_PRINTCLIENT into a bitmap of its size).
Pixels DrawnPixels(HWND control) {
  RECT client;
  GetClientRect(control, &client);
  HDC screen = GetDC(nullptr);
  HDC dc = CreateCompatibleDC(screen);
  // Made from the screen DC, because a new memory DC holds a monochrome bitmap and a canvas
  // compatible with it would lose the colours.
  HBITMAP canvas = CreateCompatibleBitmap(screen, client.right, client.bottom);
  HGDIOBJ old = SelectObject(dc, canvas);
  // The message is sent, not posted, so the drawing is complete on return. It goes into the
  // canvas, so a window lying over the control does not matter.
  SendMessageA(control, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT | PRF_ERASEBKGND);
  // The canvas must be out of the DC before BitmapPixels reads it, since GetDIBits wants a bitmap
  // that is not selected, and before it is deleted.
  SelectObject(dc, old);
  DeleteDC(dc);
  ReleaseDC(nullptr, screen);
  Pixels p = BitmapPixels(canvas);
  DeleteObject(canvas);
  return p;
}

// The image less a margin round it, pixel for pixel.
Pixels Inner(const Pixels& image, int margin) {
  Pixels inner;
  inner.width = image.width - 2 * margin;
  inner.height = image.height - 2 * margin;
  // A margin that uses up the image gives empty Pixels: 6 by 6 with margin 3 leaves nothing. With
  // 20 by 18 and margin 3 the result is 14 by 12, and its (0, 0) is the image's (3, 3).
  if (inner.width <= 0 || inner.height <= 0) return Pixels{};
  for (int y = 0; y < inner.height; ++y)
    for (int x = 0; x < inner.width; ++x) inner.rgb.push_back(image.At(x + margin, y + margin));
  return inner;
}

// The image lies somewhere in the drawing, pixel for pixel.
bool Contains(const Pixels& drawing, const Pixels& image) {
  // An empty image must not count as found, or a bitmap that could not be read would pass every
  // drawing check.
  if (!image.width || image.width > drawing.width || image.height > drawing.height) return false;
  // The last position is included: an image 20 wide in a drawing 24 wide is tried at left 0 to 4.
  // Equal sizes leave the one position 0, 0.
  for (int top = 0; top + image.height <= drawing.height; ++top)
    for (int left = 0; left + image.width <= drawing.width; ++left) {
      // Being part of both loop conditions, it ends the comparison at the first differing pixel
      // and moves on to the next position.
      bool same = true;
      for (int y = 0; same && y < image.height; ++y)
        for (int x = 0; same && x < image.width; ++x) same = drawing.At(left + x, top + y) == image.At(x, y);
      if (same) return true;
    }
  return false;
}

// Returns the very handle the button was given, so tests can compare it with ToolBitmap. The
// caller must not delete it.
HANDLE ShownImage(HWND window, int id) {
  return reinterpret_cast<HANDLE>(SendDlgItemMessageA(window, id, BM_GETIMAGE, IMAGE_BITMAP, 0));
}

// Reads the pushed look that BM_SETSTATE gives a button, not a check mark.
bool Pushed(HWND window, int id) { return (SendDlgItemMessageA(window, id, BM_GETSTATE, 0, 0) & BST_PUSHED) != 0; }

// The button shows the shared bitmap of the id, and draws it.
void ExpectShows(HWND window, int id, uint16_t imageId) {
  // A missing bitmap ends only this helper, not the calling test, which goes on to its next check.
  HBITMAP image = ToolBitmap(imageId);
  ASSERT_NE(image, nullptr) << imageId;
  EXPECT_EQ(ShownImage(window, id), image) << "button " << id << " should show " << imageId;
  // A focused button draws its focus rectangle over the image's edge.
  HWND button = GetDlgItem(window, id);
  // With focus the outer 3 pixels are left out of the comparison; without it the whole image must
  // match.
  const int margin = GetFocus() == button ? 3 : 0;
  EXPECT_TRUE(Contains(DrawnPixels(button), Inner(BitmapPixels(image), margin)))
      << "button " << id << " does not draw " << imageId;
}

// Counts the image and state messages a button receives.
WNDPROC gButtonProc = nullptr;
// Globals, since the window procedure reaches no test object. A test sets them to 0 before it
// counts.
int gSetImages = 0, gSetStates = 0;
LRESULT CALLBACK CountingButtonProc(HWND button, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == BM_SETIMAGE) ++gSetImages;
  if (message == BM_SETSTATE) ++gSetStates;
  return CallWindowProcA(gButtonProc, button, message, wParam, lParam);
}

// Gives each test a new main window and palette and a list of exactly one frame. Tests write that
// frame or the global settings directly, call a refresh or send a command, and then read the
// buttons.
class ToolImages : public testing::Test {
 protected:
  void SetUp() override {
    ResetDataSourceState();
    gScanAreaInches = {8.0, 6.0};
    gScanFrame.colorMode = 2;
    gScanFrame.bitsPerChannel = 8;
    gScanFrame.outputScaleX = gScanFrame.outputScaleY = 100.0f;
    gScanFrame.outputResolution = 300;
    SetPreviewOrientation(0, 0, 0);
    ASSERT_TRUE(CreateMainDialog());
    RunPostedGuidedPaletteCommand();
    dialog_ = static_cast<HWND>(gMainDialog);
    palette_ = static_cast<HWND>(gPaletteWindow);
    ASSERT_NE(palette_, nullptr);
    // Emptying the list first makes the appended frame the head, which is the one Frame() returns.
    DeleteAllFrames();
    AppendFramesAt({DRect{1, 1, 2, 2}});
  }
  // Puts back the global settings that tests change, as they outlive the windows. Two tests
  // destroy the main window themselves, so DestroyMainDialog also has to stand a second call.
  void TearDown() override {
    DestroyMainDialog();
    DeleteAllFrames();
    gCalibrationFlag = 0;
    gZoomHintState = 0;
    SetDefault(gDefaults, kDefaultNegativeMode, uint8_t{0});
    SetDefault(gDefaults, kDefaultInputCmsMode, int16_t{0});
    // A zero first byte makes the stored name an empty string.
    DefaultsBytes(gDefaults, kDefaultCalibrationProfileName)[0] = 0;
    SetPreviewOrientation(0, 0, 0);
    gNavigatorShown = 1;
    ResetDataSourceState();
  }
  // Sends the command straight to the dialog and returns when it is handled. The button gets no
  // mouse message, so a handler that asks for the cursor needs a scripted one.
  void Click(int id) { SendMessageA(dialog_, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0); }
  // Refers into the list itself, so writes change the real frame. It needs a frame in the list,
  // and the reference must not be kept across DeleteAllFrames.
  FrameRecord& Frame() { return FrameListHead()->frame; }
  HWND dialog_ = nullptr;
  HWND palette_ = nullptr;
};

TEST_F(ToolImages, EveryToolBitmapComesFromTheModule) {
  std::vector<HBITMAP> seen;
  for (uint16_t id : kToolBitmapIds) {
    // An id may stand in the list more than once, and each time needs its own load. With copies 0
    // and 1 of an id already seen, the first match raises copy to 1 and the second to 2, so copy 2
    // is asked for next.
    int copy = 0;
    for (HBITMAP b : seen)
      if (b == ToolBitmap(id, copy)) ++copy;
    HBITMAP bitmap = ToolBitmap(id, copy);
    EXPECT_NE(bitmap, nullptr) << id;
    seen.push_back(bitmap);
  }
  // The four values of 1226 show four loads of one image.
  EXPECT_NE(ToolBitmap(1095, 0), ToolBitmap(1095, 3));
  // A zero entry stands for no image and is passed over.
  for (uint16_t id : kMultiPassImageIds)
    if (id) {
      EXPECT_NE(ToolBitmap(id), nullptr) << id;
    }
}

TEST_F(ToolImages, TheFramesBitDepthGreysThePalettesTools) {
  // images[i] belongs to ids[i]. The second row differs from the first only at 1063, which keeps
  // 241 instead of 1028. The last row comes after the grey ones, so it also shows that the tools
  // get their normal images back.
  const struct {
    uint8_t bits, choice;
    uint16_t images[8];
  } cases[] = {
      {16, 1, {1025, 238, 1026, 1027, 1028, 1029, 1030, 1031}},
      {1, 0, {1025, 238, 1026, 1027, 241, 1029, 1030, 1031}},
      {16, 0, {225, 238, 239, 240, 241, 242, 243, 244}},
  };
  const int ids[8] = {1058, 1060, 1061, 1062, 1063, 1064, 1065, 1066};
  for (const auto& c : cases) {
    Frame().bitsPerChannel = c.bits;
    Frame().bitDepthChoice = c.choice;
    // Writing the frame's fields changes no button; the images follow only with this call.
    RefreshPaletteToolButtons();
    for (int i = 0; i < 8; ++i) {
      SCOPED_TRACE(testing::Message() << "bits " << int{c.bits} << " choice " << int{c.choice});
      ExpectShows(palette_, ids[i], c.images[i]);
    }
  }
}

TEST_F(ToolImages, ActiveCorrectionsAndPressedToolsShowTheirImages) {
  Frame().gradationToolActive = 1;
  Frame().fourthToolActive = 1;
  RefreshPaletteToolButtons();
  ExpectShows(palette_, 1063, 249);
  ExpectShows(palette_, 1061, 248);
  // 1062 is the control case: neither active correction changes its image.
  ExpectShows(palette_, 1062, 240);
  SetToolButtonState(palette_, 1063, true);
  // Pressed, 1063 goes from 249 to 241 although its correction is still active: the pressed state
  // comes before the active one.
  ExpectShows(palette_, 1063, 241);
  EXPECT_TRUE(Pushed(palette_, 1063));
  SetToolButtonState(palette_, 1065, true);
  ExpectShows(palette_, 1065, 339);
  EXPECT_TRUE(Pushed(palette_, 1065));
  // The refresh also releases the buttons, so 1065 falls back from 339 to 243.
  RefreshPaletteToolButtons();
  EXPECT_FALSE(Pushed(palette_, 1063));
  EXPECT_FALSE(Pushed(palette_, 1065));
  ExpectShows(palette_, 1065, 243);
}

// The system's standard profile as scanner and internal profile: the scanner
// transform is made for as long as the object lives.
class ReadyScannerTransform {
 public:
  // Each early return leaves ready_ false, and the test then skips. The flag and both profile
  // paths are stored before the rebuild, and ready_ needs both its 0 result and a scanner
  // transform.
  ReadyScannerTransform() {
    if (!ColorSystemLoad()) return;
    char profile[MAX_PATH] = {};
    if (!CmsGetStandardColorSpaceProfile(profile, sizeof profile)) return;
    gIcmEnabled = 1;
    for (DefaultsArea area : {kDefaultScannerProfileReflective, kDefaultInternalProfile}) SetPath(area, profile);
    ready_ = RebuildColorTransforms() == 0 && IsScannerTransformReady();
  }
  // Also runs after an early return of the constructor, hence the question whether the colour
  // system is loaded. The transforms go before the system is unloaded.
  ~ReadyScannerTransform() {
    DeleteColorTransforms();
    gIcmEnabled = 0;
    for (DefaultsArea area : {kDefaultScannerProfileReflective, kDefaultInternalProfile}) SetPath(area, "");
    if (IsColorSystemLoaded()) ColorSystemUnload();
  }
  bool ready() const { return ready_; }

 private:
  static void SetPath(DefaultsArea area, const char* path) {
    // Clearing the whole area and copying at most size - 1 bytes keeps the last byte 0, so the
    // path always ends inside its area. A longer path is cut; an empty one just clears the area.
    std::memset(DefaultsBytes(gDefaults, area), 0, area.size);
    std::strncpy(reinterpret_cast<char*>(DefaultsBytes(gDefaults, area)), path, area.size - 1);
  }
  bool ready_ = false;
};

// The auto button tells when the scanner profiles colour the scan: input mode 2 with the transform made.
TEST_F(ToolImages, TheAutoButtonShowsThatTheScannerProfilesColourTheScan) {
  // Lives to the end of the test, so the transform is there for every case; a skip runs the
  // destructor too.
  ReadyScannerTransform transform;
  if (!transform.ready()) GTEST_SKIP() << "the system makes no transform of its standard profile";
  // Mode 2 comes first, so mode 3 must take 420 away again and not merely leave 243 standing.
  const struct {
    int16_t inputMode;
    uint16_t image;
  } cases[] = {{2, 420}, {3, 243}, {1, 243}};
  for (const auto& c : cases) {
    SetDefault(gDefaults, kDefaultInputCmsMode, c.inputMode);
    RefreshPaletteToolButtons();
    SCOPED_TRACE(testing::Message() << "input mode " << c.inputMode);
    ExpectShows(palette_, 1065, c.image);
  }
}

TEST_F(ToolImages, ZoomPressedShowsTheZoomHint) {
  // The button stays pressed from the first case on, so the later hints must change the image
  // although the state does not change.
  const struct {
    uint8_t hint;
    uint16_t image;
  } cases[] = {{1, 1091}, {2, 1092}, {0, 1015}};
  for (const auto& c : cases) {
    gZoomHintState = c.hint;
    SetToolButtonState(palette_, 1060, true);
    ExpectShows(palette_, 1060, c.image);
    EXPECT_TRUE(Pushed(palette_, 1060));
  }
  SetToolButtonState(palette_, 1060, false);
  ExpectShows(palette_, 1060, 238);
  EXPECT_FALSE(Pushed(palette_, 1060));
}

TEST_F(ToolImages, ARefreshToTheShownImageAndStateSendsNothing) {
  HWND button = GetDlgItem(palette_, 1061);
  // The old procedure must be stored before the button gets its next message, because
  // CountingButtonProc passes every message on to it.
  gButtonProc = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrA(button, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(CountingButtonProc)));
  gSetImages = gSetStates = 0;
  RefreshPaletteToolButtons();
  SetToolButtonState(palette_, 1061, false);
  EXPECT_EQ(gSetImages, 0);
  EXPECT_EQ(gSetStates, 0);
  // The new image is sent by the first of the two calls and the second sends nothing, so the count
  // is 1. Pressing then adds one image and one state message, which gives 2 and 1.
  Frame().fourthToolActive = 1;
  SetToolButtonState(palette_, 1061, false);
  SetToolButtonState(palette_, 1061, false);
  EXPECT_EQ(gSetImages, 1);
  EXPECT_EQ(gSetStates, 0);
  SetToolButtonState(palette_, 1061, true);
  EXPECT_EQ(gSetImages, 2);
  EXPECT_EQ(gSetStates, 1);
  // Puts the button's own procedure back before the window is destroyed in TearDown.
  SetWindowLongPtrA(button, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(gButtonProc));
}

TEST_F(ToolImages, TheToolStripShowsTheOptionsItSwitches) {
  UpdateToolStripImages(dialog_);
  ExpectShows(dialog_, 1196, 260);
  ExpectShows(dialog_, 1197, 261);
  ExpectShows(dialog_, 1198, 253);
  ExpectShows(dialog_, 1218, 1085);
  ExpectShows(dialog_, 1219, 1102);
  ExpectShows(dialog_, 1213, 1023);
  // Compared by handle only: the copies are loads of one image, so their pixels could not tell
  // which copy is shown. A setting of 1 asks for copy 1.
  EXPECT_EQ(ShownImage(dialog_, 1226), ToolBitmap(1095, ReadTdemSetting() % 4));
  // From here the clicks alone must change the images; UpdateToolStripImages is not called again
  // until the calibration part.
  Click(1196);
  ExpectShows(dialog_, 1196, 256);
  Click(1197);
  ExpectShows(dialog_, 1197, 255);
  Click(1218);
  ExpectShows(dialog_, 1218, 1084);
  // The button starts at 253, so three clicks lead once round and back to it.
  for (uint16_t image : {257, 258, 253}) {
    Click(1198);
    ExpectShows(dialog_, 1198, image);
  }
  // A calibration chosen for input mode 3 shows on the IT8 button; negatives do not take it.
  SetDefault(gDefaults, kDefaultInputCmsMode, int16_t{3});
  std::strcpy(reinterpret_cast<char*>(DefaultsBytes(gDefaults, kDefaultCalibrationProfileName)), "Eigene");
  UpdateToolStripImages(dialog_);
  ExpectShows(dialog_, 1213, 1024);
  SetDefault(gDefaults, kDefaultNegativeMode, uint8_t{1});
  UpdateToolStripImages(dialog_);
  ExpectShows(dialog_, 1213, 1023);
}

// Focus mode 3 draws the frame's focus value on bitmap 340; each new label
// replaces the old one, which is deleted, and the last goes with the window.
TEST_F(ToolImages, TheFocusValueLabelIsMadeAnewAndTheOldOneDeleted) {
  Frame().focusMode = 3;
  Frame().focusValue = 7;
  UpdateToolStripImages(dialog_);
  ExpectShows(dialog_, 1198, 1017);
  HANDLE first = ShownImage(dialog_, 1216);
  ASSERT_NE(first, nullptr);
  BITMAP size = {};
  ASSERT_TRUE(GetObjectA(first, sizeof size, &size));
  // A separate load of the ground to compare with, deleted as soon as its pixels are copied.
  HBITMAP groundBitmap = LoadBitmapA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(kFocusLabelImage));
  const Pixels ground = BitmapPixels(groundBitmap);
  DeleteObject(groundBitmap);
  EXPECT_EQ(size.bmWidth, ground.width);
  const Pixels label = BitmapPixels(static_cast<HBITMAP>(first));
  // Dark pixels: the text's strokes, smoothed at their edges by the system.
  int black = 0;
  // All three channels must be below 96: 0x404040 counts with 64 in each, 0x808080 with 128 does
  // not.
  for (uint32_t p : label.rgb) black += (p & 0xFF) < 96 && (p >> 8 & 0xFF) < 96 && (p >> 16 & 0xFF) < 96;
  EXPECT_GT(black, 3) << "no text drawn";
  // The strokes' cores take the text colour itself, black, where the ground is not.
  int inked = 0;
  // Compares entry with entry, which matches pixel with pixel only because both images have the
  // same width, as checked above. Black that the ground already has is not counted.
  for (size_t i = 0; i < label.rgb.size() && i < ground.rgb.size(); ++i)
    inked += (label.rgb[i] & 0xFFFFFF) == 0 && (ground.rgb[i] & 0xFFFFFF) != 0;
  EXPECT_GT(inked, 0) << "the text is not black";
  EXPECT_EQ(label.At(0, 2), ground.At(0, 2)) << "the ground is bitmap 340";
  UpdateToolStripImages(dialog_);
  HANDLE second = ShownImage(dialog_, 1216);
  EXPECT_NE(second, first);
  // GetObjectType gives 0 for a handle GDI no longer knows, which proves the deletion without
  // using the bitmap.
  EXPECT_EQ(GetObjectType(first), 0u);
  DestroyMainDialog();
  EXPECT_EQ(GetObjectType(second), 0u);
}

TEST_F(ToolImages, QuarterTurnsShowTheirImageAndOtherValuesLeaveIt) {
  for (uint16_t turns = 0; turns < 4; ++turns) {
    Frame().quarterTurns = turns;
    UpdateOrientationButtons(dialog_);
    // 0 to 3 turns show 307 to 310.
    ExpectShows(dialog_, 1208, static_cast<uint16_t>(307 + turns));
  }
  // 5 is outside 0 to 3, so 1208 keeps 310 from the last round of the loop.
  Frame().quarterTurns = 5;
  UpdateOrientationButtons(dialog_);
  ExpectShows(dialog_, 1208, 310);
  ExpectShows(dialog_, 1209, 311);
  ExpectShows(dialog_, 1207, 313);
  ExpectShows(dialog_, 1210, 316);
}

// The button split at half its width from its top, the cursor read where the click ends.
TEST_F(ToolImages, EachHalfOfTheMirrorButtonTogglesItsMirror) {
  RECT button;
  GetWindowRect(GetDlgItem(dialog_, kMirrorButton), &button);
  // For a button 40 wide half is 20: a cursor 19 below the top still counts as the upper part, one
  // 20 below as the lower. The two clicks sit on either side of that border.
  const LONG half = (button.right - button.left) / 2;
  ScopedScriptedSystem system;
  // In screen coordinates, like the rectangle from GetWindowRect.
  system->cursor = WinPoint{button.left + 2, button.top + half - 1};
  Click(kMirrorButton);
  EXPECT_EQ(Frame().mirrorH, 1);
  EXPECT_EQ(Frame().mirrorV, 0);
  // The second click must leave mirrorH set, so afterwards both mirrors are on in the frame and in
  // the preview.
  system->cursor = WinPoint{button.left + 2, button.top + half};
  Click(kMirrorButton);
  EXPECT_EQ(Frame().mirrorV, 1);
  EXPECT_EQ(PreviewMirrorH(), 1);
  EXPECT_EQ(PreviewMirrorV(), 1);
  ExpectShows(dialog_, 1207, 314);
  ExpectShows(dialog_, 1209, 312);
}

// A person clicks the upper half of 1207, then the lower half.
TEST_F(ToolImages, ARealClickOnEachHalfOfTheMirrorButtonMirrorsThePreview) {
  // A real click goes to whatever window is on top at that point, so the dialog is raised and the
  // palettes are taken out of the way.
  SetWindowPos(dialog_, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  ShowWindow(palette_, SW_HIDE);
  // The guided palette opens over the tool strip; the user closes it with its close box.
  if (HWND guided = static_cast<HWND>(gTaskRoutePalette->GetPaletteWindow())) SendMessageA(guided, WM_CLOSE, 0, 0);
  SetForegroundWindow(dialog_);
  UpdateWindow(dialog_);
  HWND mirror = GetDlgItem(dialog_, kMirrorButton);
  RECT r;
  GetWindowRect(mirror, &r);
  // The points lie a quarter of the height in from top and bottom, while the button splits at half
  // its width. For a height of 40 they are 10 and 29 below the top, so half the width must be from
  // 11 to 29 for them to hit different parts.
  const POINT upper = {(r.left + r.right) / 2, r.top + (r.bottom - r.top) / 4};
  const POINT lower = {(r.left + r.right) / 2, r.bottom - (r.bottom - r.top) / 4 - 1};
  if (WindowFromPoint(upper) != mirror || WindowFromPoint(lower) != mirror)
    GTEST_SKIP() << "another window covers the mirror button";
  // The clicks build on each other: the second expects the first one's mirrorH still set.
  const struct {
    POINT at;
    uint8_t mirrorH, mirrorV;
    int button;
    uint16_t image;
  } clicks[] = {{upper, 1, 0, 1209, 312}, {lower, 1, 1, 1207, 314}};
  for (const auto& c : clicks) {
    // Written by the clicking thread and read by this one, hence atomic.
    std::atomic<bool> done{false};
    // The click is made on its own thread because this one owns the windows and must keep
    // dispatching their messages meanwhile.
    std::thread person([&] {
      GestureInto(mirror).Click(c.at);
      done = true;
    });
    MSG message;
    while (!done) {
      while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
      }
      // Gives the processor away between looks at the queue, so that the wait does not spin.
      Sleep(10);
    }
    // The thread uses locals of this round by reference and must end before they do. The loop
    // after it handles messages that were still queued when done was set.
    person.join();
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
    EXPECT_EQ(Frame().mirrorH, c.mirrorH);
    EXPECT_EQ(Frame().mirrorV, c.mirrorV);
    ExpectShows(dialog_, c.button, c.image);
  }
}

// In screen coordinates, so rectangles of different windows can be compared directly.
RECT WindowRectOf(HWND window) {
  RECT r = {};
  GetWindowRect(window, &r);
  return r;
}

// Collapsed, the tabs hide and the four buttons rise to where the tabs began,
// the margin below them kept; expanded, everything is where it was.
TEST_F(ToolImages, CollapsingThePaletteLiftsItsButtonsAndExpandingPutsThemBack) {
  HWND tabs = GetDlgItem(palette_, 1286);
  const RECT tabRect = WindowRectOf(tabs);
  const RECT window = WindowRectOf(palette_);
  const int buttons[] = {1012, 1017, 1018, 1019};
  RECT before[4];
  for (int i = 0; i < 4; ++i) before[i] = WindowRectOf(GetDlgItem(palette_, buttons[i]));
  // The same command collapses and expands, so sending it twice must lead back to the start.
  SendMessageA(palette_, WM_COMMAND, 1301, 0);
  // Reads the control's own style bit, because IsWindowVisible would also depend on its parents
  // being visible.
  EXPECT_FALSE(GetWindowLongA(tabs, GWL_STYLE) & WS_VISIBLE);
  const RECT lifted = WindowRectOf(GetDlgItem(palette_, 1012));
  EXPECT_EQ(lifted.top, tabRect.top);
  // With the palette's bottom at 500 and the button's at 480, the 20 between them must remain
  // after the collapse.
  EXPECT_EQ(WindowRectOf(palette_).bottom - lifted.bottom, window.bottom - before[0].bottom);
  SendMessageA(palette_, WM_COMMAND, 1301, 0);
  EXPECT_TRUE(GetWindowLongA(tabs, GWL_STYLE) & WS_VISIBLE);
  for (int i = 0; i < 4; ++i) {
    const RECT after = WindowRectOf(GetDlgItem(palette_, buttons[i]));
    EXPECT_TRUE(EqualRect(&after, &before[i])) << "button " << buttons[i] << " is not back in its place";
  }
  const RECT expanded = WindowRectOf(palette_);
  EXPECT_TRUE(EqualRect(&expanded, &window));
}

// The densitometer's orientation buttons turn and mirror the frame (Shift turns
// a quarter back), and both windows' orientation buttons show the frame as it
// then stands, as they do after the frame panel is reloaded for a frame.
TEST_F(ToolImages, TheDensitometersOrientationButtonsTurnTheFrameAndBothWindowsShowIt) {
  HWND panel = static_cast<HWND>(gDensitometerPanel);
  ASSERT_NE(panel, nullptr);
  ExpectShows(panel, 1208, 307);
  ExpectShows(panel, 1210, 316);
  ScopedScriptedSystem system;
  // Each row states the frame after its button, building on the rows before: one turn, back to 0,
  // then with Shift from 0 round to 3. The mirrors then switch on one after the other, and 1210
  // switches the navigator off.
  const struct {
    int button;
    bool shift;
    uint16_t turns;
    uint8_t mirrorH, mirrorV, navigator;
  } steps[] = {
      {1208, false, 1, 0, 0, 1}, {1208, true, 0, 0, 0, 1}, {1208, true, 3, 0, 0, 1},
      {1207, false, 3, 0, 1, 1}, {1209, false, 3, 1, 1, 1}, {1210, false, 3, 1, 1, 0},
  };
  for (const auto& step : steps) {
    // Cleared in each round, or Shift would stay down for the steps that do without it.
    system->keysDown.clear();
    if (step.shift) system->keysDown = {VK_SHIFT};
    SendMessageA(panel, WM_COMMAND, step.button, 0);
    SCOPED_TRACE(testing::Message() << "after button " << step.button << (step.shift ? " with Shift" : ""));
    EXPECT_EQ(Frame().quarterTurns, step.turns);
    EXPECT_EQ(Frame().mirrorH, step.mirrorH);
    EXPECT_EQ(Frame().mirrorV, step.mirrorV);
    EXPECT_EQ(gNavigatorShown, step.navigator);
    for (HWND window : {panel, dialog_}) {
      // 3 turns show 310; the other three buttons have one image for off and one for on.
      ExpectShows(window, 1208, static_cast<uint16_t>(307 + step.turns));
      ExpectShows(window, 1209, step.mirrorH ? 312 : 311);
      ExpectShows(window, 1207, step.mirrorV ? 314 : 313);
      ExpectShows(window, 1210, step.navigator ? 316 : 315);
    }
  }
  // Module attach's share: the main window takes part in the frame panel's enabling.
  InstallMainWindowEnablingHook();
  // Written directly, so both windows still show 3 turns and both mirrors until the reload brings
  // 307 + 2 = 309 and the unmirrored images.
  Frame().quarterTurns = 2;
  Frame().mirrorH = Frame().mirrorV = 0;
  ReloadFramePanel();
  for (HWND window : {panel, dialog_}) {
    ExpectShows(window, 1208, 309);
    ExpectShows(window, 1209, 311);
    ExpectShows(window, 1207, 313);
  }
}

TEST_F(ToolImages, ThePalettesArrowAndLogoAreItsOwnAndGoWithIt) {
  // 1301 is a static control, so it is asked with STM_GETIMAGE. Its image must be the shared
  // handle itself: 437 while expanded, 436 while collapsed.
  HANDLE arrow = reinterpret_cast<HANDLE>(SendDlgItemMessageA(palette_, 1301, STM_GETIMAGE, IMAGE_BITMAP, 0));
  EXPECT_EQ(arrow, ToolBitmap(437));
  SendMessageA(palette_, WM_COMMAND, 1301, 0);
  EXPECT_EQ(reinterpret_cast<HANDLE>(SendDlgItemMessageA(palette_, 1301, STM_GETIMAGE, IMAGE_BITMAP, 0)),
            ToolBitmap(436));
  SendMessageA(palette_, WM_COMMAND, 1301, 0);
  EXPECT_EQ(reinterpret_cast<HANDLE>(SendDlgItemMessageA(palette_, 1301, STM_GETIMAGE, IMAGE_BITMAP, 0)),
            ToolBitmap(437));
  HANDLE logo = reinterpret_cast<HANDLE>(SendDlgItemMessageA(palette_, 1232, STM_GETIMAGE, IMAGE_BITMAP, 0));
  ASSERT_NE(logo, nullptr);
  const Pixels shown = BitmapPixels(static_cast<HBITMAP>(logo));
  // The logo is compared by its pixels, as a second load of the same resource has a different
  // handle.
  HBITMAP expected = LoadBitmapA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(101));
  const Pixels wanted = BitmapPixels(expected);
  DeleteObject(expected);
  EXPECT_EQ(shown.width, wanted.width);
  EXPECT_TRUE(shown.rgb == wanted.rgb) << "the logo is bitmap 101";
  // Fetched before the window goes, because ToolBitmap returns null afterwards and the old handle
  // is needed to show that the bitmap was deleted.
  HBITMAP shared = ToolBitmap(238);
  DestroyMainDialog();
  EXPECT_EQ(GetObjectType(logo), 0u);
  EXPECT_EQ(GetObjectType(shared), 0u);
  EXPECT_EQ(ToolBitmap(238), nullptr);
}

}  // namespace
