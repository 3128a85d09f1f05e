// The Gradation dialog 1565 over an owner window with a preview control, on
// a seeded RGB frame. A robot thread types into the edits, moves the real
// trackbars with their keys, clicks the buttons and posts mouse clicks
// through the dialog's message filter; keys, cursor and clock are scripted.
// The graph is checked by reading the pixels of its off-screen bitmap.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "foundation/dialogs/testing/window_wait_win32.h"
#include "foundation/dialogs/testing/event_wait.h"
#include "foundation/dialogs/testing/scoped_prompts.h"
#include "foundation/dialogs/testing/window_bitmap.h"
#include "foundation/file_io.h"
#include "foundation/folder_tools.h"
#include "foundation/global_dib.h"
#include "foundation/record_store.h"
#include "foundation/scripted_system.h"
#include "frames/frame_list.h"
#include "frames/guided_step.h"
#include "frames/frame_record_init.h"
#include "records/defaults_block.h"
#include "session/preview_store.h"
#include "state/data_source_state.h"
#include "tone/gradation_graph_layout.h"
#include "tone/gradation_point_drag.h"
#include "tone/gradation_points.h"
#include "tone/gradation_presets.h"
#include "ui/tone/tests/tone_dialog_fixture_win32.h"
#include "tone/tone_engine_state.h"
#include "ui/tone/gradation_dialog_win32.h"
#include "ui/tone/tone_curve_graph_win32.h"

namespace {

// Clock, speaker, keys and cursor of the test's own.
class ScriptedInput : public PlatformServicesForwarder {
 public:
  std::atomic<uint32_t> ticks{1000};
  std::atomic<int> beeps{0};
  std::atomic<bool> altDown{false};
  std::atomic<bool> ctrlDown{false};
  std::atomic<bool> realCursor{false};   // the pointer moved for real under the display
  WinPoint cursor{0, 0};
  void SoundBeep(uint32_t) override { ++beeps; }
  uint32_t TickCount() override { return ticks; }
  bool AsyncKeyDown(int key) override { return (key == VK_MENU && altDown) || (key == VK_CONTROL && ctrlDown); }
  WinPoint CursorPosition() override { return realCursor ? PlatformServicesForwarder::CursorPosition() : cursor; }
};

std::string Text(HWND dialog, int item) {
  char text[64] = {};
  GetDlgItemTextA(dialog, item, text, sizeof text);
  return text;
}

class GradationDialog : public ToneDialogTest<ScriptedInput> {
 protected:
  void SetUp() override {
    ToneDialogTest::SetUp();
    AddCountedPreview();
    SetDefault(gDefaults, kDefaultColorModelRgb, uint8_t{0});
    UseUnitGamma();
  }

  // Runs the dialog; the robot's steps start once it shows.
  void Run(std::function<void(HWND)> steps) { RunModal("Gradation", RunGradationDialog, std::move(steps)); }

  static void Type(HWND dialog, int item, const char* text) {
    HWND edit = GetDlgItem(dialog, item);
    SendMessageA(edit, EM_SETSEL, 0, -1);
    for (const char* c = text; *c; ++c) SendMessageA(edit, WM_CHAR, static_cast<WPARAM>(*c), 0);
  }
  static void Tick(HWND dialog, UINT_PTR timer) { SendMessageA(dialog, WM_TIMER, timer, 0); }
  // A click posted to a control, as the mouse delivers it through the modal loop.
  static void PostClick(HWND dialog, int item) {
    HWND control = GetDlgItem(dialog, item);
    PostMessageA(control, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 3));
    PostMessageA(control, WM_LBUTTONUP, 0, MAKELPARAM(3, 3));
  }
};

int EvaluatedY(const ToneBlock& block, int p) {
  uint16_t x[kGradationPoints], y[kGradationPoints];
  EvaluateGradationPoints(block, x, y);
  return y[p];
}

// The centre of point p's square on the graph.
WinPoint SquareCentre(const GraphGeometry& g, int p) {
  uint16_t x[kGradationPoints], y[kGradationPoints];
  EvaluateGradationPoints(gToneWorkingCopy, x, y);
  return GradationPointCentre(g, p, x[p], y[p], true);
}

// A block's curve as the graph shows it in RGB display.
std::vector<uint8_t> DisplayedCurve(const GraphGeometry& g, const ToneBlock& block) {
  std::vector<uint8_t> table(g.entries);
  BuildGradationCurve8(table.data(), block, g.entries);
  ToRgbDisplayTable(table.data(), g.entries);
  return table;
}

// Whether a curve vertex lies under one of the point squares, which hide the curve there.
bool UnderAPointSquare(const GraphGeometry& g, WinPoint v) {
  for (int p = 0; p < 7; ++p) {
    const WinPoint c = SquareCentre(g, p);
    if (std::abs(c.x - v.x) <= 4 && std::abs(c.y - v.y) <= 4) return true;
  }
  return false;
}

TEST_F(GradationDialog, TypedValuesSlidersTheTickAndCancel) {
  FrameRecord* frame = SeedFrame(kColorModeRgb, 8);
  // Point 1 close to point 0, in the weighting whose darker mid-tone shift moves it left.
  for (ToneBlock& block : frame->tone) {
    block.gradationX[1] = block.gradationY[1] = 10;
    block.shiftMode = 1;
  }
  const FrameRecord opened = *frame;
  struct Notes {
    std::string lowest, highest, afterTyping, beforeDue, afterDue, selection, cancelled;
    int beepsAfterDue = 0, beepsAfterCancelled = 0, beepsAfterContrast = 0;
    int16_t contrastValue = 0;
    std::string contrastAfterDue;
    int typedLevel = -1;
    int lattice = 0, exactAfterEnd = 0;
    std::string brightness;
    int16_t brightnessValue = 0;
    uint8_t activeAfterTick = 9;
    int quietDuringGesture = -1, quietAfterEnd = -1;
    int sliderPosition = -1;
    int spacedX = -1;
  } notes;
  Run([&](HWND dialog) {
    notes.lowest = Text(dialog, 1047);    // point 0 in CMY display: 100 %
    notes.highest = Text(dialog, 1041);   // point 6: 0 %
    // 150 % into the mid-tone point: level 0 at once, the edit put right 2000 ms later.
    Type(dialog, 1044, "150");
    notes.typedLevel = EvaluatedY(gCurrentFrame->tone[2], 3);
    notes.afterTyping = Text(dialog, 1044);
    input_.ticks += 1999;
    Tick(dialog, kGradationApplyTimer);
    notes.beforeDue = Text(dialog, 1044);
    input_.ticks += 2;
    Tick(dialog, kGradationApplyTimer);
    notes.afterDue = Text(dialog, 1044);
    DWORD start = 0, end = 0;
    SendDlgItemMessageA(dialog, 1044, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    notes.selection = std::to_string(start) + "-" + std::to_string(end);
    notes.beepsAfterDue = input_.beeps;
    // Out of range, then a valid value within the two seconds: nothing is corrected.
    Type(dialog, 1045, "-5");
    input_.ticks += 500;
    Type(dialog, 1045, "30");
    input_.ticks += 3000;
    Tick(dialog, kGradationApplyTimer);
    notes.cancelled = Text(dialog, 1045);
    notes.beepsAfterCancelled = input_.beeps;
    // The tick takes the frame as applied and marks the gradation tool active.
    Tick(dialog, kGradationApplyTimer);
    notes.activeAfterTick = gCurrentFrame->gradationToolActive;
    // An expert value beyond its range: stored at the limit at once, the edit put right 2000 ms later.
    Type(dialog, 1036, "80");
    notes.contrastValue = gCurrentFrame->tone[1].contrast;
    input_.ticks += 2001;
    Tick(dialog, kGradationApplyTimer);
    notes.contrastAfterDue = Text(dialog, 1036);
    notes.beepsAfterContrast = input_.beeps;
    // A gesture on the brightness trackbar: three steps by its arrow key, a
    // repeated position, then the key released (the end of the gesture).
    gPreviewPaints.clear();
    HWND slider = GetDlgItem(dialog, 1049);
    for (int i = 0; i < 3; ++i) SendMessageA(slider, WM_KEYDOWN, VK_RIGHT, 0);
    SendMessageA(dialog, WM_HSCROLL, MAKEWPARAM(TB_THUMBTRACK, 53), reinterpret_cast<LPARAM>(slider));
    notes.lattice = static_cast<int>(gPreviewPaints.size());
    SendMessageA(slider, WM_KEYUP, VK_RIGHT, 0);
    notes.exactAfterEnd = static_cast<int>(gPreviewPaints.size()) - notes.lattice;
    notes.sliderPosition = static_cast<int>(SendMessageA(slider, TBM_GETPOS, 0, 0));
    notes.brightness = Text(dialog, 1037);
    notes.brightnessValue = gCurrentFrame->tone[1].brightness;
    // With real-time correction off the lattice renders show nothing: those
    // renders were the lattice's, and the exact one at the end still comes.
    SetDefault(gDefaults, kDefaultRealTimeCorrectionOff, uint8_t{1});
    gPreviewPaints.clear();
    SendMessageA(slider, WM_KEYDOWN, VK_LEFT, 0);
    SendMessageA(slider, WM_KEYDOWN, VK_LEFT, 0);
    notes.quietDuringGesture = static_cast<int>(gPreviewPaints.size());
    SendMessageA(slider, WM_KEYUP, VK_LEFT, 0);
    notes.quietAfterEnd = static_cast<int>(gPreviewPaints.size());
    // The mid-tone slider to its darkest end: point 1 would be drawn on point 0 and is
    // pushed 6 levels right of it.
    HWND midtone = GetDlgItem(dialog, 1051);
    SendMessageA(midtone, TBM_SETPOS, TRUE, 0);
    SendMessageA(dialog, WM_HSCROLL, MAKEWPARAM(TB_THUMBTRACK, 0), reinterpret_cast<LPARAM>(midtone));
    SendMessageA(dialog, WM_HSCROLL, MAKEWPARAM(SB_ENDSCROLL, 0), reinterpret_cast<LPARAM>(midtone));
    notes.spacedX = gCurrentFrame->tone[1].gradationX[1];
    SendDlgItemMessageA(dialog, 1108, BM_CLICK, 0, 0);
  });
  EXPECT_EQ(notes.lowest, "100");
  EXPECT_EQ(notes.highest, "0");
  EXPECT_EQ(notes.typedLevel, 0);
  EXPECT_EQ(notes.afterTyping, "150");
  EXPECT_EQ(notes.beforeDue, "150");
  EXPECT_EQ(notes.afterDue, "100");
  EXPECT_EQ(notes.selection, "0-3");
  EXPECT_EQ(notes.beepsAfterDue, 1);
  EXPECT_EQ(notes.cancelled, "30");
  EXPECT_EQ(notes.beepsAfterCancelled, 1);
  EXPECT_EQ(notes.activeAfterTick, 1);
  EXPECT_EQ(notes.contrastValue, 50);
  EXPECT_EQ(notes.contrastAfterDue, "50");
  EXPECT_EQ(notes.beepsAfterContrast, 2);
  EXPECT_EQ(notes.sliderPosition, 53);
  EXPECT_EQ(notes.brightness, "6");
  EXPECT_EQ(notes.brightnessValue, 6);
  // One render through the lattice per new position, the exact one at the end.
  EXPECT_EQ(notes.lattice, 3);
  EXPECT_EQ(notes.exactAfterEnd, 1);
  EXPECT_EQ(notes.quietDuringGesture, 0);
  EXPECT_EQ(notes.quietAfterEnd, 1);
  EXPECT_EQ(notes.spacedX, 16);
  // Cancel: the frame as it was, byte for byte, tool-active flags included.
  EXPECT_EQ(std::memcmp(gCurrentFrame, &opened, sizeof opened), 0);
  EXPECT_EQ(gCurrentFrame->gradationToolActive, 0);
  EXPECT_EQ(gToolDialogBusy, 0);
  EXPECT_EQ(gPreviewLattice, nullptr);
  EXPECT_EQ(gPreviewLatticeMode, 0);
}

TEST_F(GradationDialog, OpeningBuildsTheLatticeKeepsItsPlaceAndABusyToolRefuses) {
  SeedFrame(kColorModeRgb, 8);
  gPreviewDib = CreateGlobalDib(32, 32, 24, true);
  gPreviewBaseDib = CreateGlobalDib(32, 32, 24, true);
  std::string caption;
  bool latticeWhileOpen = false;
  Run([&](HWND dialog) {
    char text[64] = {};
    GetWindowTextA(dialog, text, sizeof text);
    caption = text;
    latticeWhileOpen = gPreviewLattice != nullptr;
    SetWindowPos(dialog, nullptr, 131, 67, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    SendDlgItemMessageA(dialog, 1, BM_CLICK, 0, 0);
  });
  // Opened again where it was left.
  RECT reopened = {};
  Run([&](HWND dialog) {
    GetWindowRect(dialog, &reopened);
    SendDlgItemMessageA(dialog, 1, BM_CLICK, 0, 0);
  });
  EXPECT_EQ(reopened.left, 131);
  EXPECT_EQ(reopened.top, 67);
  FreeGlobalDib(gPreviewDib);
  FreeGlobalDib(gPreviewBaseDib);
  gPreviewDib = gPreviewBaseDib = nullptr;
  EXPECT_EQ(caption, "Gradation");
  EXPECT_TRUE(latticeWhileOpen);
  EXPECT_EQ(gPreviewLattice, nullptr);
  EXPECT_EQ(gPreviewLatticeMode, 0);
  gToolDialogBusy = 1;
  gPreviewPaints.clear();
  RunGradationDialog(owner_);   // refused at once: nothing shown, nothing rendered
  EXPECT_TRUE(gPreviewPaints.empty());
  gToolDialogBusy = 0;
}

// Blocks with gradation, histogram limits, fixed-point values and global colour offsets of their own.
void SeedBlocks(FrameRecord* frame) {
  for (int b = 0; b < 4; ++b) {
    ToneBlock& t = frame->tone[b];
    t.gradationY[3] = static_cast<uint16_t>(110 + 10 * b);
    t.contrast = static_cast<int16_t>(5 + b);
    t.inputLow = static_cast<int16_t>(3 + b);
    t.outputHigh = static_cast<int16_t>(250 - b);
    t.endLow = static_cast<int16_t>(2 + b);
    t.fixedPointValues[0] = ToneFixedPointValue{static_cast<int16_t>(40 + b), static_cast<int16_t>(50 + b)};
    for (int k = 0; k < 5; ++k) frame->globalColorOffset[b].values[k] = static_cast<int16_t>(b + k + 1);
  }
}

bool BlockReset(const ToneBlock& t) {
  const uint16_t points[7] = {0, 32, 64, 128, 192, 224, 256};
  return std::memcmp(t.gradationX, points, sizeof points) == 0 && std::memcmp(t.gradationY, points, sizeof points) == 0 &&
         t.contrast == 0;
}

TEST_F(GradationDialog, ResetAltShiftModeDisplayChannelsAndUndo) {
  FrameRecord* frame = SeedFrame(kColorModeRgb, 8);
  SeedBlocks(frame);
  gToneChannelMask = 4;   // green alone
  ACCEL accelerator = {FVIRTKEY, VK_F5, 40001};
  gMainAccelerators[0] = CreateAcceleratorTableA(&accelerator, 1);
  const FrameRecord seeded = *frame;
  struct Notes {
    bool greenOnly[4] = {};
    bool allColours[4] = {};
    bool keptLimits = true;
    bool undone = false;
    std::string labelAlt, labelOverGraph, labelPlain;
    uint8_t shift[4] = {}, shiftBack = 9;
    int rendersAfterSwitch = -1;
    HANDLE imageBefore = nullptr, imageAfter = nullptr;
    uint8_t displayByte = 9, displayFlag = 9;
    std::string rgbLowest;
    uint8_t maskAfterClick = 0;
  } notes;
  Run([&](HWND dialog) {
    // Reset without Alt: the green block alone.
    SendDlgItemMessageA(dialog, 1109, BM_CLICK, 0, 0);
    for (int b = 0; b < 4; ++b) notes.greenOnly[b] = BlockReset(gCurrentFrame->tone[b]);
    // Ctrl+Z's command through the dialog's own accelerators: the reset undone.
    PostMessageA(GetDlgItem(dialog, 1036), WM_KEYDOWN, VK_F5, 0);
    notes.undone = WaitUntil([] { return !BlockReset(gCurrentFrame->tone[2]); }, 2000);
    // Alt held: the label reads "Reset All" away from the graph, and Reset takes all three colours.
    input_.altDown = true;
    input_.cursor = WinPoint{-100, -100};
    Tick(dialog, kGradationResetLabelTimer);
    notes.labelAlt = Text(dialog, 1109);
    RECT graph;
    GetWindowRect(GetDlgItem(dialog, 1107), &graph);
    input_.cursor = WinPoint{graph.left + 5, graph.top + 5};
    input_.altDown = false;
    Tick(dialog, kGradationResetLabelTimer);
    notes.labelOverGraph = Text(dialog, 1109);
    input_.cursor = WinPoint{-100, -100};
    Tick(dialog, kGradationResetLabelTimer);
    notes.labelPlain = Text(dialog, 1109);
    input_.altDown = true;
    SendDlgItemMessageA(dialog, 1109, BM_CLICK, 0, 0);
    input_.altDown = false;
    for (int b = 0; b < 4; ++b) {
      const ToneBlock& now = gCurrentFrame->tone[b];
      const ToneBlock& was = seeded.tone[b];
      notes.allColours[b] = BlockReset(now);
      notes.keptLimits = notes.keptLimits && now.inputLow == was.inputLow && now.outputHigh == was.outputHigh &&
                         now.endLow == was.endLow && now.fixedPointValues[0].source == was.fixedPointValues[0].source;
    }
    // The N/L switch by a click on its symbol.
    notes.imageBefore = reinterpret_cast<HANDLE>(SendDlgItemMessageA(dialog, 1115, STM_GETIMAGE, IMAGE_BITMAP, 0));
    PostClick(dialog, 1115);
    WaitUntil([] { return gCurrentFrame->tone[0].shiftMode == 1; }, 2000);
    for (int b = 0; b < 4; ++b) notes.shift[b] = gCurrentFrame->tone[b].shiftMode;
    // The switch takes the frame as applied: the next tick renders no preview.
    gPreviewPaints.clear();
    Tick(dialog, kGradationApplyTimer);
    notes.rendersAfterSwitch = static_cast<int>(gPreviewPaints.size());
    notes.imageAfter = reinterpret_cast<HANDLE>(SendDlgItemMessageA(dialog, 1115, STM_GETIMAGE, IMAGE_BITMAP, 0));
    PostClick(dialog, 1115);
    WaitUntil([] { return gCurrentFrame->tone[3].shiftMode == 0; }, 2000);
    notes.shiftBack = gCurrentFrame->tone[3].shiftMode;
    // RGB display: levels, point 0 in edit 1041.
    SendDlgItemMessageA(dialog, 1076, BM_CLICK, 0, 0);
    notes.displayByte = GetDefault(gDefaults, kDefaultColorModelRgb);
    notes.displayFlag = gRgbDisplay;
    notes.rgbLowest = Text(dialog, 1041);
    // A click on the blue channel's button goes through the message filter.
    PostClick(dialog, 1080);
    WaitUntil([] { return gToneChannelMask == 8; }, 2000);
    notes.maskAfterClick = gToneChannelMask;
    SendDlgItemMessageA(dialog, 1, BM_CLICK, 0, 0);
  });
  DestroyAcceleratorTable(static_cast<HACCEL>(gMainAccelerators[0]));
  gMainAccelerators[0] = nullptr;
  EXPECT_FALSE(notes.greenOnly[1]);
  EXPECT_TRUE(notes.greenOnly[2]);
  EXPECT_FALSE(notes.greenOnly[3]);
  EXPECT_TRUE(notes.undone);
  EXPECT_EQ(notes.labelAlt, "Reset All");
  EXPECT_EQ(notes.labelOverGraph, "Reset All");   // left as it was while over the graph
  EXPECT_EQ(notes.labelPlain, "Reset");
  EXPECT_FALSE(notes.allColours[0]);
  EXPECT_TRUE(notes.allColours[1]);
  EXPECT_TRUE(notes.allColours[2]);
  EXPECT_TRUE(notes.allColours[3]);
  EXPECT_TRUE(notes.keptLimits);
  for (int b = 0; b < 4; ++b) EXPECT_EQ(notes.shift[b], 1) << b;
  EXPECT_EQ(notes.rendersAfterSwitch, 0);
  EXPECT_EQ(notes.shiftBack, 0);
  EXPECT_NE(notes.imageBefore, nullptr);
  EXPECT_NE(notes.imageAfter, nullptr);
  EXPECT_NE(notes.imageBefore, notes.imageAfter);
  EXPECT_EQ(notes.displayByte, 1);
  EXPECT_EQ(notes.displayFlag, 1);
  EXPECT_EQ(notes.rgbLowest, "0");
  EXPECT_EQ(notes.maskAfterClick, 8);
  // OK keeps the changes.
  EXPECT_TRUE(BlockReset(gCurrentFrame->tone[1]));
}

// The hint timer writes the hint of the control under the pointer into the main window's hint line.
TEST_F(GradationDialog, TheHintLineNamesTheControlUnderThePointer) {
  SeedFrame(kColorModeRgb, 8);
  AddHintLine();
  std::string shown;
  Run([&](HWND dialog) {
    shown = HintShownOver(dialog, 1049);
    SendDlgItemMessageA(dialog, 1, BM_CLICK, 0, 0);
  });
  EXPECT_EQ(shown, "Regler f\xFCr Helligkeit");
}

TEST_F(GradationDialog, LineArtLeavesOnlyBrightness) {
  SeedFrame(0, 1);
  std::vector<int> enabled, disabled;
  Run([&](HWND dialog) {
    for (int id : {1030, 1041, 1044, 1047, 1200, 1036, 1050, 1038, 1051, 1039, 1052, 1040, 1049, 1037})
      (IsWindowEnabled(GetDlgItem(dialog, id)) ? enabled : disabled).push_back(id);
    SendDlgItemMessageA(dialog, 1, BM_CLICK, 0, 0);
  });
  EXPECT_EQ(enabled, (std::vector<int>{1049, 1037}));
  EXPECT_EQ(disabled.size(), 12u);
}

// The graph's pixels, read from its off-screen bitmap.
class GraphPixels {
 public:
  GraphPixels(HWND dialog, HBITMAP bitmap) {
    BITMAP info;
    GetObjectA(bitmap, sizeof info, &info);
    width_ = info.bmWidth;
    height_ = info.bmHeight;
    BITMAPINFOHEADER header = {sizeof header, width_, -height_, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    pixels_.resize(static_cast<size_t>(width_) * height_);
    HDC dc = GetDC(dialog);
    GetDIBits(dc, bitmap, 0, height_, pixels_.data(), reinterpret_cast<BITMAPINFO*>(&header), DIB_RGB_COLORS);
    ReleaseDC(dialog, dc);
  }
  // As a COLORREF value 0x00BBGGRR.
  uint32_t at(int x, int y) const {
    const uint32_t p = pixels_[static_cast<size_t>(y) * width_ + x];
    return ((p >> 16) & 0xFF) | (p & 0xFF00) | ((p & 0xFF) << 16);
  }
  int width() const { return width_; }
  int height() const { return height_; }

 private:
  int width_ = 0, height_ = 0;
  std::vector<uint32_t> pixels_;
};

INT_PTR CALLBACK PlainDialogProc(HWND, UINT message, WPARAM, LPARAM) { return message == WM_INITDIALOG; }

constexpr uint32_t kRed = 0x0000EE, kGreen = 0x00BB00, kBlack = 0;

TEST_F(GradationDialog, GraphDrawsGridCurvesInOrderAndPointSquares) {
  FrameRecord* frame = SeedFrame(kColorModeRgb, 8);
  // Red lifted and blue lowered in the mid-tones; all meet at the ends.
  frame->tone[1].gradationY[3] = 168;
  frame->tone[3].gradationY[3] = 88;
  gRgbDisplay = 1;
  gLivePreview = 0;
  HWND dialog = CreateDialogParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(kGradationDialog), owner_,
                                   PlainDialogProc, 0);
  ASSERT_NE(dialog, nullptr);
  HBITMAP bitmap = CreateToneCurveBitmap(dialog, kGradationGraph);
  ASSERT_NE(bitmap, nullptr);
  RECT client;
  GetClientRect(GetDlgItem(dialog, kGradationGraph), &client);
  GraphGeometry g;
  ASSERT_TRUE(MakeGraphGeometry(WinRect{0, 0, client.right, client.bottom}, &g));
  auto paint = [&](uint8_t mask) {
    gToneChannelMask = mask;
    gToneWorkingCopy = frame->tone[2];
    PaintToneCurveGraph(dialog, kGradationGraph, true, true, true, true, false, bitmap);
    return GraphPixels(dialog, bitmap);
  };
  for (int p = 0; p < 7; ++p) gActivePoints[p] = p != 3;

  const GraphPixels green = paint(4);
  ASSERT_EQ(green.width(), client.right);
  EXPECT_EQ(green.at(0, 0), kBlack);                              // the border
  EXPECT_EQ(green.at(1, g.plot.top + 1), 0xF9F9F9u);              // background
  const int gridX = GridLineX(g, 4);
  EXPECT_EQ(green.at(gridX, g.plot.top + 1), 0xD2D2D2u);          // upper end of the middle vertical line
  EXPECT_EQ(green.at(g.plot.left + 1, GridLineY(g, 8)), 0xD2D2D2u);
  // The green curve, an identity in RGB display: its vertices on the diagonal, green on top.
  const std::vector<uint8_t> table = DisplayedCurve(g, frame->tone[2]);
  int onCurve = 0;
  for (int32_t i = 1; i + 1 < g.entries; ++i) {
    const WinPoint v = CurveVertex(g, i, table[i]);
    if (UnderAPointSquare(g, v)) continue;
    ++onCurve;
    EXPECT_EQ(green.at(v.x, v.y), kGreen) << i;
    const double diagonal = g.plot.bottom - (v.x - g.plot.left) * double(g.height) / g.width;
    // The table's n entries stand 3 pixels apart from the right edge, the diagonal spans the
    // plot's width: toward the ends the two part by up to one entry's rise, beside the rounding.
    EXPECT_NEAR(v.y, diagonal, 4 + double(g.height) / g.entries) << i;
  }
  EXPECT_GT(onCurve, 20);
  // Where all three curves meet (near the upper right end), green alone lies on top.
  const WinPoint end = CurveVertex(g, 1, table[1]);
  EXPECT_EQ(green.at(end.x, end.y), kGreen);
  // Point squares: active filled, inactive (3) framed with the curve showing inside.
  for (int p : {2, 3}) {
    const WinPoint c = SquareCentre(g, p);
    EXPECT_EQ(green.at(c.x - 3, c.y - 3), kBlack) << p;
    EXPECT_EQ(green.at(c.x + 1, c.y + 1) == kBlack, p != 3) << p;
  }
  // Channel 1 (red) last when the master alone is the mask's.
  const GraphPixels masterMask = paint(1);
  EXPECT_EQ(masterMask.at(end.x, end.y), kRed);
  // All three: the black master over them.
  const GraphPixels all = paint(14);
  EXPECT_EQ(all.at(end.x, end.y), kBlack);
  // The master over all three follows the working copy the tools edit: here the red block.
  gToneWorkingCopy = frame->tone[1];
  PaintToneCurveGraph(dialog, kGradationGraph, true, true, true, true, false, bitmap);
  const GraphPixels lifted(dialog, bitmap);
  const std::vector<uint8_t> red = DisplayedCurve(g, frame->tone[1]);
  int blackOnRed = 0;
  for (int32_t i = 1; i + 1 < g.entries; ++i) {
    const WinPoint v = CurveVertex(g, i, red[i]);
    if (UnderAPointSquare(g, v) || std::abs(red[i] - table[i]) < 8) continue;
    blackOnRed += lifted.at(v.x, v.y) == kBlack;
  }
  EXPECT_GT(blackOnRed, 10);
  DeleteObject(bitmap);
  DestroyWindow(dialog);
}

// The current fixed point's mark on a grey frame's curve: a dark grey block
// 4 pixels wide and 6 high, drawn only while the fixed points are shown.
TEST_F(GradationDialog, TheFixedPointsMarkIsFourPixelsWideAndSixHigh) {
  FrameRecord* frame = SeedFrame(0, 8);  // grey
  gRgbDisplay = 1;
  gLivePreview = 0;
  gMarkedPoints[0] = MarkedPoint{};
  gMarkedPoints[0].set = gMarkedPoints[0].measured = true;
  gMarkedPoints[0].measuredRgb[0] = 100;
  HWND dialog = CreateDialogParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(kGradationDialog), owner_,
                                   PlainDialogProc, 0);
  ASSERT_NE(dialog, nullptr);
  HBITMAP bitmap = CreateToneCurveBitmap(dialog, kGradationGraph);
  ASSERT_NE(bitmap, nullptr);
  auto paint = [&](uint8_t shown) {
    gDataSourceState.fixedPointsShown = shown;
    gToneWorkingCopy = frame->tone[0];
    PaintToneCurveGraph(dialog, kGradationGraph, true, true, true, true, false, bitmap);
    return GraphPixels(dialog, bitmap);
  };
  const GraphPixels without = paint(0);
  const GraphPixels with = paint(1);
  int left = with.width(), right = -1, top = with.height(), bottom = -1;
  for (int y = 0; y < with.height(); ++y)
    for (int x = 0; x < with.width(); ++x)
      if (with.at(x, y) != without.at(x, y)) {
        EXPECT_EQ(with.at(x, y), 0x404040u) << x << "," << y;
        left = std::min(left, x), right = std::max(right, x);
        top = std::min(top, y), bottom = std::max(bottom, y);
      }
  EXPECT_EQ(right - left + 1, 4);
  EXPECT_EQ(bottom - top + 1, 6);
  gDataSourceState.fixedPointsShown = 0;
  gMarkedPoints[0] = MarkedPoint{};
  DeleteObject(bitmap);
  DestroyWindow(dialog);
}

// The combo's items in order.
std::vector<std::string> ComboItems(HWND dialog) {
  std::vector<std::string> items;
  HWND combo = GetDlgItem(dialog, 1030);
  const int count = static_cast<int>(SendMessageA(combo, CB_GETCOUNT, 0, 0));
  for (int i = 0; i < count; ++i) {
    char text[256] = {};
    SendMessageA(combo, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(text));
    items.push_back(text);
  }
  return items;
}

int ComboChoice(HWND dialog) { return static_cast<int>(SendDlgItemMessageA(dialog, 1030, CB_GETCURSEL, 0, 0)) + 1; }

// The user picks the 1-based item: the list's selection changes and tells the dialog.
void Choose(HWND dialog, int item) {
  HWND combo = GetDlgItem(dialog, 1030);
  SendMessageA(combo, CB_SETCURSEL, item - 1, 0);
  SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(1030, CBN_SELCHANGE), reinterpret_cast<LPARAM>(combo));
}

void WriteFile(const char* path, const std::vector<uint8_t>& bytes) {
  DeleteFileAt(path);
  FileHandle file = CreateFileForWriting(path);
  ASSERT_NE(file, nullptr) << path;
  WriteBytesAt(file, 0, bytes.data(), static_cast<uint32_t>(bytes.size()));
  CloseFile(file);
}

constexpr const char* kDialogStores = "tone_dialog_stores\\";

TEST_F(GradationDialog, ThePresetComboLoadsSavesCleansUpAndImports) {
  FrameRecord* frame = SeedFrame(kColorModeRgb, 8);
  SeedBlocks(frame);
  CreateFolder(kDialogStores);
  DeleteFileAt((std::string(kDialogStores) + "presets.prf").c_str());
  gAppStore = OpenOrCreateFile("presets.prf", kDialogStores);
  ASSERT_NE(gAppStore, nullptr);
  ToneBlock soft[4];
  std::memcpy(soft, frame->tone, sizeof soft);
  for (ToneBlock& t : soft) {
    t.gradationY[3] = static_cast<uint16_t>(t.gradationY[3] + 30);
    t.inputLow = 40;
    t.brightness = 25;
  }
  ASSERT_TRUE(RecordStoreAdd(gAppStore, kGradationPresetType, 200, soft, 480, "Weich"));
  ASSERT_TRUE(RecordStoreAdd(gAppStore, kGradationPresetType, 201, frame->tone, 480, "Gleich"));
  // A flat curve at 50 in a curve file, and another installation's store holding "weich".
  const std::string acv = std::string(kDialogStores) + "flach.acv";
  WriteFile(acv.c_str(), {0, 4, 0, 1, 0, 2, 0, 50, 0, 0, 0, 50, 0, 255});
  const std::string other = std::string(kDialogStores) + "fremd.prf";
  DeleteFileAt(other.c_str());
  FileHandle store = OpenOrCreateFile("fremd.prf", kDialogStores);
  ASSERT_NE(store, nullptr);
  ASSERT_TRUE(RecordStoreAdd(store, kGradationPresetType, 128, soft, 480, "weich"));
  CloseFile(store);
  const int16_t inputLow = frame->tone[1].inputLow;
  const uint16_t softPoint = soft[1].gradationY[3];

  ScopedPrompts prompts;
  prompts.Accept(PromptKind::kName, "Neu").Accept(PromptKind::kOpenFile, acv).Accept(PromptKind::kOpenFile, other);
  struct Notes {
    std::vector<std::string> items, afterSave, afterCleanup, afterImport;
    int atOpen = 0, afterLoadChoice = 0, afterTypedAway = 0, afterTypedBack = 0, afterSaveChoice = 0, afterCurves = 0;
    int cleanupOffered = -1;
    uint16_t loadedPoint = 0, curvePoint = 0;
    int16_t keptInputLow = 0;
    std::string editBefore, editAfter, brightnessBefore, brightnessAfter;
    LRESULT brightnessSliderBefore = 0, brightnessSliderAfter = 0;
  } notes;
  Run([&](HWND dialog) {
    notes.items = ComboItems(dialog);
    notes.atOpen = ComboChoice(dialog);
    notes.editBefore = Text(dialog, 1044);
    notes.brightnessBefore = Text(dialog, 1037);
    notes.brightnessSliderBefore = SendDlgItemMessageA(dialog, 1049, TBM_GETPOS, 0, 0);
    Choose(dialog, 1);
    notes.brightnessAfter = Text(dialog, 1037);
    notes.brightnessSliderAfter = SendDlgItemMessageA(dialog, 1049, TBM_GETPOS, 0, 0);
    notes.loadedPoint = gCurrentFrame->tone[1].gradationY[3];
    notes.keptInputLow = gCurrentFrame->tone[1].inputLow;
    notes.editAfter = Text(dialog, 1044);
    notes.afterLoadChoice = ComboChoice(dialog);
    // A value typed over the loaded preset's matches no preset; typed back, the preset shows again.
    Type(dialog, 1037, "26");
    notes.afterTypedAway = ComboChoice(dialog);
    Type(dialog, 1037, "25");
    notes.afterTypedBack = ComboChoice(dialog);
    Choose(dialog, 6);   // "Speichern..."
    notes.afterSave = ComboItems(dialog);
    notes.afterSaveChoice = ComboChoice(dialog);
    // A preset stored meanwhile shows once the clean-up has run.
    RecordStoreAdd(gAppStore, kGradationPresetType, 500, soft, 480, "Extern");
    // The clean-up dialog opens modally: the person looks at its list and ends it.
    std::thread person([&notes] {
      HWND cleanup = WaitForModalDialog("Resourcen L\xF6schen");
      notes.cleanupOffered = static_cast<int>(SendDlgItemMessageA(cleanup, 1471, LB_GETCOUNT, 0, 0));
      PostMessageA(cleanup, WM_COMMAND, 1470, 0);
    });
    Choose(dialog, 6);   // "Löschen..." of seven items
    person.join();
    notes.afterCleanup = ComboItems(dialog);
    Choose(dialog, 5);   // "Photoshop-Import..." of eight
    notes.curvePoint = gCurrentFrame->tone[2].gradationY[5];
    notes.afterCurves = ComboChoice(dialog);
    Choose(dialog, 6);   // "Quillbrook-Import..."
    notes.afterImport = ComboItems(dialog);
    SendDlgItemMessageA(dialog, 1, BM_CLICK, 0, 0);
  });
  const std::vector<std::string> actions = {"Photoshop-Import...", "Quillbrook-Import...", "L\xF6schen...",
                                            "Speichern..."};
  std::vector<std::string> expected = {"Weich", "Gleich"};
  expected.insert(expected.end(), actions.begin(), actions.end());
  EXPECT_EQ(notes.items, expected);
  EXPECT_EQ(notes.atOpen, 2);
  EXPECT_EQ(notes.loadedPoint, softPoint);
  EXPECT_EQ(notes.keptInputLow, inputLow);
  EXPECT_NE(notes.editAfter, notes.editBefore);
  // The expert values show the loaded preset's.
  EXPECT_EQ(notes.brightnessBefore, "0");
  EXPECT_EQ(notes.brightnessAfter, "25");
  EXPECT_GT(notes.brightnessSliderAfter, notes.brightnessSliderBefore);
  EXPECT_EQ(notes.afterLoadChoice, 1);
  EXPECT_EQ(notes.afterTypedAway, 6);   // the last of six items
  EXPECT_EQ(notes.afterTypedBack, 1);
  EXPECT_EQ(prompts.Asked(0).initial, "Kurve_202");
  EXPECT_EQ(prompts.Asked(0).text, "Name der Kurve:");
  ASSERT_EQ(notes.afterSave.size(), 7u);
  EXPECT_EQ(notes.afterSave[2], "Neu");
  EXPECT_EQ(notes.afterSaveChoice, 1);   // the loaded "Weich" matches first
  EXPECT_EQ(notes.cleanupOffered, 4);
  ASSERT_EQ(notes.afterCleanup.size(), 8u);
  EXPECT_EQ(notes.afterCleanup[3], "Extern");
  EXPECT_EQ(prompts.Asked(1).title, "Photoshop-Kurve ausw\xE4hlen");
  EXPECT_EQ(notes.curvePoint, 50);
  EXPECT_EQ(notes.afterCurves, 8);       // no preset matches: the last item
  ASSERT_EQ(notes.afterImport.size(), 9u);
  EXPECT_EQ(notes.afterImport[4], "weich501");   // "Weich" is listed, letter case aside
  CloseFile(gAppStore);
}

// Where point p of the working copy lies on the dialog's graph, on the screen.
POINT PointOnScreen(HWND dialog, int p) {
  RECT graph;
  GetWindowRect(GetDlgItem(dialog, kGradationGraph), &graph);
  GradationPlot plot;
  MakeGradationPlot(WinRect{graph.left, graph.top, graph.right, graph.bottom}, &plot);
  const WinPoint at = GradationPointOnPlot(plot, gToneWorkingCopy, p, gRgbDisplay != 0);
  return POINT{at.x, at.y};
}

// Whether the dialog's thread holds the mouse (a drag runs).
bool CaptureHeld(HWND dialog) {
  GUITHREADINFO info = {};
  info.cbSize = sizeof info;
  return GetGUIThreadInfo(GetWindowThreadProcessId(dialog, nullptr), &info) && info.hwndCapture != nullptr;
}

TEST_F(GradationDialog, PointsAreDraggedWithTheMouseAloneWithCtrlAndToggledWithAlt) {
  SeedFrame(kColorModeRgb, 8);
  SetDefault(gDefaults, kDefaultColorModelRgb, uint8_t{1});
  const uint8_t flags[7] = {1, 1, 1, 1, 0, 1, 1};
  std::memcpy(gActivePoints, flags, sizeof flags);
  input_.realCursor = true;
  struct Notes {
    bool hovered = false, startedDrag = false, endedDrag = false, soloEnded = false;
    int latticeDuringDrag = 0, afterRelease = 0;
    uint16_t before = 0, after = 0, xBefore = 0, xAfter = 0;
    uint8_t duringSolo[7] = {}, afterSolo[7] = {}, afterAlt[7] = {};
    uint16_t soloPoint = 0, soloBefore = 0;
    uint8_t liveAfter = 0;
    // Points 2 (pressed with Alt) and 4 (pressed alone), inactive: input and output of the frame's point.
    std::pair<uint16_t, uint16_t> inactiveBefore[2], inactiveAfter[2];
    bool inactiveCaptured[2] = {};
  } notes;
  const auto framePoint = [](int p) {
    return std::make_pair(gCurrentFrame->tone[1].gradationX[p], gCurrentFrame->tone[1].gradationY[p]);
  };
  Run([&](HWND dialog) {
    SetForegroundWindow(dialog);
    InputSteps hand = GestureInto(dialog);
    notes.before = gCurrentFrame->tone[1].gradationY[3];
    notes.xBefore = gCurrentFrame->tone[1].gradationX[3];
    POINT at = PointOnScreen(dialog, 3);
    hand.Move(at);
    notes.hovered = WaitUntil([] { return gHoveredGradationPoint == 3; }, 2000);
    gPreviewPaints.clear();
    hand.Press(at);
    notes.startedDrag = WaitUntil([dialog] { return CaptureHeld(dialog); }, 2000);
    for (int step = 1; step <= 4; ++step) hand.Move(POINT{at.x, at.y - 8 * step});
    WaitUntil([] { return gPreviewPaints.size() >= 2; }, 2000);
    notes.latticeDuringDrag = static_cast<int>(gPreviewPaints.size());
    SaveWindowBitmap(dialog, "gradation_point_drag.bmp");
    hand.Release(POINT{at.x, at.y - 32});
    notes.endedDrag = WaitUntil([dialog] { return !CaptureHeld(dialog) && gLivePreview == 1; }, 2000);
    notes.afterRelease = static_cast<int>(gPreviewPaints.size()) - notes.latticeDuringDrag;
    notes.after = gCurrentFrame->tone[1].gradationY[3];
    notes.xAfter = gCurrentFrame->tone[1].gradationX[3];
    notes.liveAfter = gLivePreview;
    // Ctrl on the inactive point 4: the only active inner point while it is dragged.
    notes.soloBefore = gCurrentFrame->tone[1].gradationY[4];
    at = PointOnScreen(dialog, 4);
    hand.Move(at);
    WaitUntil([] { return gHoveredGradationPoint == 4; }, 2000);
    input_.ctrlDown = true;
    hand.Press(at);
    WaitUntil([] { return gActivePoints[4] == 1; }, 2000);
    input_.ctrlDown = false;
    WaitUntil([dialog] { return CaptureHeld(dialog); }, 2000);
    hand.Move(POINT{at.x, at.y + 12});
    std::memcpy(notes.duringSolo, gActivePoints, 7);
    hand.Release(POINT{at.x, at.y + 12});
    notes.soloEnded = WaitUntil([] { return gActivePoints[4] == 0; }, 2000);
    std::memcpy(notes.afterSolo, gActivePoints, 7);
    notes.soloPoint = gCurrentFrame->tone[1].gradationY[4];
    // Alt on the active point 2: inactive now, and not dragged by the press that toggled it.
    at = PointOnScreen(dialog, 2);
    hand.Move(at);
    WaitUntil([] { return gHoveredGradationPoint == 2; }, 2000);
    input_.altDown = true;
    hand.Press(at);
    WaitUntil([] { return gActivePoints[2] == 0; }, 2000);
    input_.altDown = false;
    // Toggled off, the point lies on the curve through the active ones.
    notes.inactiveBefore[0] = framePoint(2);
    notes.inactiveCaptured[0] = CaptureHeld(dialog);
    // Left and up: a drag would move the point along the curve, which keeps it at its height.
    hand.Move(POINT{at.x - 10, at.y - 10});
    hand.Release(POINT{at.x - 10, at.y - 10});
    notes.inactiveAfter[0] = framePoint(2);
    std::memcpy(notes.afterAlt, gActivePoints, 7);
    // A plain press on the inactive point 4 does not drag it either.
    at = PointOnScreen(dialog, 4);
    hand.Move(at);
    WaitUntil([] { return gHoveredGradationPoint == 4; }, 2000);
    notes.inactiveBefore[1] = framePoint(4);
    hand.Press(at);
    notes.inactiveCaptured[1] = CaptureHeld(dialog);
    hand.Move(POINT{at.x - 10, at.y - 10});
    hand.Release(POINT{at.x - 10, at.y - 10});
    notes.inactiveAfter[1] = framePoint(4);
    hand.Move(POINT{0, 0});
    SendDlgItemMessageA(dialog, 1, BM_CLICK, 0, 0);
  });
  input_.realCursor = false;
  ASSERT_TRUE(notes.hovered) << "the pointer never reached point 3";
  EXPECT_TRUE(notes.startedDrag);
  EXPECT_TRUE(notes.endedDrag);
  EXPECT_GT(notes.after, notes.before + 20);   // 32 px up on a plot of about 200 px
  EXPECT_LE(std::abs(notes.xAfter - notes.xBefore), 1);
  EXPECT_GE(notes.latticeDuringDrag, 2);
  EXPECT_GE(notes.afterRelease, 1);
  EXPECT_EQ(notes.liveAfter, 1);
  const uint8_t solo[7] = {1, 0, 0, 0, 1, 0, 1};
  EXPECT_EQ(std::memcmp(notes.duringSolo, solo, 7), 0);
  EXPECT_TRUE(notes.soloEnded);
  EXPECT_EQ(std::memcmp(notes.afterSolo, flags, 7), 0);
  // Back among the free points after the release: on the curve through the active ones again.
  EXPECT_NE(notes.soloPoint, 0);
  const uint8_t toggled[7] = {1, 1, 0, 1, 0, 1, 1};
  EXPECT_EQ(std::memcmp(notes.afterAlt, toggled, 7), 0);
  for (int i = 0; i < 2; ++i) {
    EXPECT_FALSE(notes.inactiveCaptured[i]) << "a press on inactive point " << 2 + 2 * i << " started a drag";
    EXPECT_EQ(notes.inactiveAfter[i], notes.inactiveBefore[i]) << "inactive point " << 2 + 2 * i << " moved";
  }
}

// The black and the white point are picked up like the inner ones: the black
// point dragged up lightens the shadows, the white point dragged down darkens the lights.
TEST_F(GradationDialog, TheEndPointsAreDraggedLikeTheInnerOnes) {
  SeedFrame(kColorModeRgb, 8);
  SetDefault(gDefaults, kDefaultColorModelRgb, uint8_t{1});
  std::memset(gActivePoints, 1, sizeof gActivePoints);   // as a new installation starts
  input_.realCursor = true;
  const struct {
    int point;
    int dy;   // screen pixels; up is negative
  } rows[] = {{0, -24}, {6, 24}};
  struct Notes {
    bool hovered = false, dragged = false;
    uint16_t before = 0, after = 0;
  } notes[2];
  Run([&](HWND dialog) {
    SetForegroundWindow(dialog);
    InputSteps hand = GestureInto(dialog);
    for (int i = 0; i < 2; ++i) {
      const int p = rows[i].point;
      notes[i].before = gCurrentFrame->tone[1].gradationY[p];
      const POINT at = PointOnScreen(dialog, p);
      hand.Move(at);
      notes[i].hovered = WaitUntil([p] { return gHoveredGradationPoint == p; }, 2000);
      hand.Press(at);
      notes[i].dragged = WaitUntil([dialog] { return CaptureHeld(dialog); }, 2000);
      for (int step = 1; step <= 4; ++step) hand.Move(POINT{at.x, at.y + rows[i].dy * step / 4});
      hand.Release(POINT{at.x, at.y + rows[i].dy});
      WaitUntil([dialog] { return !CaptureHeld(dialog); }, 2000);
      notes[i].after = gCurrentFrame->tone[1].gradationY[p];
    }
    hand.Move(POINT{0, 0});
    SendDlgItemMessageA(dialog, 1, BM_CLICK, 0, 0);
  });
  input_.realCursor = false;
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(testing::Message() << "point " << rows[i].point);
    EXPECT_TRUE(notes[i].hovered) << "the pointer over the point does not pick it";
    EXPECT_TRUE(notes[i].dragged);
    if (rows[i].dy < 0)
      EXPECT_GT(notes[i].after, notes[i].before + 15);   // 24 px on a plot of about 200 px
    else
      EXPECT_LT(notes[i].after + 15, notes[i].before);
  }
}

// The cursor the system shows.
HCURSOR ShownCursor() {
  CURSORINFO info = {};
  info.cbSize = sizeof info;
  GetCursorInfo(&info);
  return info.hCursor;
}

// While a guided step runs, the points are not picked up: over one the dialog shows its own arrow again.
TEST_F(GradationDialog, DuringAGuidedStepThePointerOverAPointShowsTheArrow) {
  SeedFrame(kColorModeRgb, 8);
  struct Notes {
    uint16_t hovered = 0, hoveredDuringStep = 0;
    HCURSOR overPoint = nullptr, duringStep = nullptr;
  } notes;
  const auto pointerMoved = [](HWND dialog) {
    SendMessageA(dialog, WM_SETCURSOR, reinterpret_cast<WPARAM>(dialog), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
  };
  Run([&](HWND dialog) {
    SetForegroundWindow(dialog);
    const POINT at = PointOnScreen(dialog, 3);
    input_.cursor = WinPoint{at.x, at.y};
    pointerMoved(dialog);
    notes.hovered = gHoveredGradationPoint;
    notes.overPoint = ShownCursor();
    SetGuidedStepRunning(true);
    pointerMoved(dialog);
    notes.hoveredDuringStep = gHoveredGradationPoint;
    notes.duringStep = ShownCursor();
    SetGuidedStepRunning(false);
    SendDlgItemMessageA(dialog, 1, BM_CLICK, 0, 0);
  });
  ASSERT_EQ(notes.hovered, 3) << "the dialog did not take point 3 as hovered";
  const HCURSOR arrow = LoadCursorA(nullptr, IDC_ARROW);
  EXPECT_NE(notes.overPoint, arrow);
  EXPECT_EQ(notes.hoveredDuringStep, kNoHoveredGradationPoint);
  EXPECT_EQ(notes.duringStep, arrow);
}

}  // namespace
