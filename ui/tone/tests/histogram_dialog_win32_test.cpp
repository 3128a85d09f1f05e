// The Histogram dialog 1566 over an owner window on a seeded RGB frame. A
// robot thread types into the real edits, points at the strip markers and
// drags them with the mouse messages the modal loop delivers; the clock, the
// cursor and the mouse button are scripted.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include <atomic>
#include <cstring>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "foundation/dialogs/testing/event_wait.h"
#include "foundation/dialogs/testing/reopened_place_win32.h"
#include "foundation/global_dib.h"
#include "foundation/scripted_system.h"
#include "foundation/system.h"
#include "frames/frame_list.h"
#include "frames/frame_record_init.h"
#include "records/defaults_block.h"
#include "session/preview_store.h"
#include "state/data_source_state.h"
#include "ui/tone/tests/tone_dialog_fixture_win32.h"
#include "tone/histogram_graph_layout.h"
#include "tone/tone_engine_state.h"
#include "tone/tone_window_hooks.h"
#include "ui/tone/histogram_dialog_win32.h"
#include "ui/tone/histogram_scales_win32.h"

namespace {

constexpr char kTitle[] = "Histogramm";

class ScriptedInput : public PlatformServicesForwarder {
 public:
  std::atomic<uint32_t> ticks{1000};
  std::atomic<bool> buttonDown{false};
  std::mutex lock;
  WinPoint cursor{0, 0};

  uint32_t TickCount() override { return ticks; }
  bool AsyncKeyDown(int key) override { return key == kVirtualKeyLeftButton && buttonDown; }
  bool MouseButtonsSwapped() override { return false; }
  void SleepMilliseconds(uint32_t ms) override { ticks += ms; }
  WinPoint CursorPosition() override {
    std::lock_guard<std::mutex> hold(lock);
    return cursor;
  }
  void Point(WinPoint at) {
    std::lock_guard<std::mutex> hold(lock);
    cursor = at;
  }
};

std::string Text(HWND dialog, int item) {
  char text[64] = {};
  GetDlgItemTextA(dialog, item, text, sizeof text);
  return text;
}

void Type(HWND dialog, int item, const char* text) { SendDlgItemMessageA(dialog, item, WM_SETTEXT, 0, (LPARAM)text); }

class HistogramDialog : public ToneDialogTest<ScriptedInput> {
 protected:
  void SetUp() override {
    ToneDialogTest::SetUp();
    SetDefault(gDefaults, kDefaultColorModelRgb, uint8_t{1});
  }

  // Runs the dialog; the robot's steps start once it shows.
  void Run(std::function<void(HWND)> steps) { RunModal(kTitle, RunHistogramDialog, std::move(steps)); }

  static void Close(HWND dialog, int button) { PostMessageA(dialog, WM_COMMAND, button, 0); }

  // Points the scripted cursor at a strip marker (screen), lets the dialog
  // find it, and drags it by dx pixels with the button held.
  void DragStripMarker(HWND dialog, int strip, int value, bool fromBottom, int dx) {
    RECT graph = {}, rect = {};
    GetWindowRect(GetDlgItem(dialog, 1126), &graph);
    GetWindowRect(GetDlgItem(dialog, strip), &rect);
    const int p = gRgbDisplay ? value : 256 - value;
    POINT at{graph.left + 1 + ToneValueToGraphX(p), fromBottom ? rect.bottom - 3 : rect.top + 3};
    input_.Point(WinPoint{at.x, at.y});
    SendMessageA(dialog, WM_SETCURSOR, (WPARAM)dialog, MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    POINT client = at;
    ScreenToClient(dialog, &client);
    input_.buttonDown = true;
    SendMessageA(dialog, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(client.x, client.y));
    SendMessageA(dialog, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(client.x + dx, client.y));
    lastClient_ = POINT{client.x + dx, client.y};
  }
  void MoveTo(HWND dialog, int dx) {
    SendMessageA(dialog, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(lastClient_.x + dx, lastClient_.y));
  }
  void Release(HWND dialog) {
    input_.buttonDown = false;
    SendMessageA(dialog, WM_LBUTTONUP, 0, MAKELPARAM(lastClient_.x, lastClient_.y));
  }

  POINT lastClient_ = {};
};

TEST_F(HistogramDialog, TypedShadowIsClampedAndCorrectedTwoSecondsLater) {
  FrameRecord* frame = SeedFrame();
  for (ToneBlock& b : frame->tone) b.inputHigh = 200;
  std::string shownLater, notANumberLater;
  int16_t afterFirst = 0, afterSecond = 0;
  Run([&](HWND dialog) {
    Type(dialog, 1118, "150");
    afterFirst = frame->tone[1].inputLow;
    Type(dialog, 1118, "190");
    afterSecond = frame->tone[1].inputLow;
    input_.ticks += 2100;
    WaitUntil([&] { return Text(dialog, 1118) == "180"; }, 10000);
    shownLater = Text(dialog, 1118);
    // Text that is not a number keeps the value and is put right two seconds later.
    Type(dialog, 1118, "abc");
    input_.ticks += 2100;
    WaitUntil([&] { return Text(dialog, 1118) == "180"; }, 10000);
    notANumberLater = Text(dialog, 1118);
    Close(dialog, IDOK);
  });
  EXPECT_EQ(afterFirst, 150);
  EXPECT_EQ(afterSecond, 180);
  EXPECT_EQ(shownLater, "180");
  EXPECT_EQ(notANumberLater, "180");
  for (int c = 1; c <= 3; ++c) EXPECT_EQ(frame->tone[c].inputLow, 180) << c;
}

// The dialog opens again where the user left it (its position slot, 4).
TEST_F(HistogramDialog, AMovedDialogReopensWhereItWasLeft) {
  SeedFrame();
  EXPECT_TRUE(ReopensWhereMoved(
      [&](const auto& steps) {
        Run([&](HWND dialog) {
          steps(dialog);
          Close(dialog, IDCANCEL);
        });
      },
      {139, 93}));
}

TEST_F(HistogramDialog, CmyDisplayShowsInkPercentOnTheOtherSide) {
  SetDefault(gDefaults, kDefaultColorModelRgb, uint8_t{0});
  FrameRecord* frame = SeedFrame();
  for (ToneBlock& b : frame->tone) b.inputLow = 13;
  std::string shown, leftLabel, rightLabel;
  Run([&](HWND dialog) {
    shown = Text(dialog, 1119);
    leftLabel = Text(dialog, 1124);
    rightLabel = Text(dialog, 1125);
    Type(dialog, 1119, "95");
    Close(dialog, IDOK);
  });
  EXPECT_EQ(shown, "95");
  EXPECT_EQ(leftLabel, "Lichter");
  EXPECT_EQ(rightLabel, "Tiefen");
  EXPECT_EQ(frame->tone[1].inputLow, 12);
}

TEST_F(HistogramDialog, MidtoneIsHeldToTwentyAndMinPullsTheEndAlong) {
  FrameRecord* frame = SeedFrame();
  for (ToneBlock& b : frame->tone) b.outputLow = 40, b.endLow = 30;
  int16_t high = 0, low = 0, endLowSoon = 0;
  std::string endShown, midtoneAsTyped, midtoneLater;
  DWORD selection = 0;
  Run([&](HWND dialog) {
    Type(dialog, 1127, "30");
    high = frame->tone[1].midtoneShift;
    Type(dialog, 1127, "-25");
    low = frame->tone[1].midtoneShift;
    midtoneAsTyped = Text(dialog, 1127);
    Type(dialog, 1120, "20");
    endLowSoon = frame->tone[1].endLow;
    // The clock runs on while the timers look at it.
    WaitUntil([&] {
      input_.ticks += 50;
      return frame->tone[1].endLow == 20 && Text(dialog, 1122) == "20";
    }, 10000);
    endShown = Text(dialog, 1122);
    // The clamped midtone is put right two seconds after it was typed, selected.
    WaitUntil([&] {
      input_.ticks += 50;
      return Text(dialog, 1127) == "-20";
    }, 10000);
    midtoneLater = Text(dialog, 1127);
    selection = static_cast<DWORD>(SendDlgItemMessageA(dialog, 1127, EM_GETSEL, 0, 0));
    Close(dialog, IDOK);
  });
  EXPECT_EQ(high, 20);
  EXPECT_EQ(low, -20);
  EXPECT_EQ(midtoneAsTyped, "-25");
  EXPECT_EQ(midtoneLater, "-20");
  EXPECT_EQ(selection, MAKELONG(0, 3));
  EXPECT_EQ(endLowSoon, 30);
  EXPECT_EQ(frame->tone[1].endLow, 20);
  EXPECT_EQ(endShown, "20");
}

// Each end of the output range and its end value: typing one past the other
// pulls the other along two seconds later, in the frame and in its edit.
struct PullAlong {
  const char* name;
  int16_t ToneBlock::*typed;
  int16_t ToneBlock::*pulled;
  int16_t typedStart, pulledStart;
  int edit, pulledEdit;
  const char* text;
  int16_t wanted;
};

TEST_F(HistogramDialog, EachRangeEndPullsItsPartnerAlongTwoSecondsLater) {
  const PullAlong kCases[] = {
      {"the low end raised past Min", &ToneBlock::endLow, &ToneBlock::outputLow, 30, 40, 1122, 1120, "60", 60},
      {"Max raised past the high end", &ToneBlock::outputHigh, &ToneBlock::endHigh, 200, 210, 1121, 1048, "230", 230},
      {"the high end lowered past Max", &ToneBlock::endHigh, &ToneBlock::outputHigh, 210, 200, 1048, 1121, "190",
       190},
  };
  FrameRecord* frame = SeedFrame();
  const FrameRecord fresh = *frame;
  for (const PullAlong& c : kCases) {
    SCOPED_TRACE(c.name);
    *frame = fresh;
    for (ToneBlock& b : frame->tone) b.*c.typed = c.typedStart, b.*c.pulled = c.pulledStart;
    int16_t pulledSoon = 0;
    std::string shown;
    Run([&](HWND dialog) {
      Type(dialog, c.edit, c.text);
      pulledSoon = frame->tone[1].*c.pulled;
      std::string wanted = std::to_string(c.wanted);
      WaitUntil([&] {
        input_.ticks += 50;
        return frame->tone[1].*c.pulled == c.wanted && Text(dialog, c.pulledEdit) == wanted;
      }, 10000);
      shown = Text(dialog, c.pulledEdit);
      Close(dialog, IDOK);
    });
    EXPECT_EQ(pulledSoon, c.pulledStart);
    EXPECT_EQ(frame->tone[1].*c.typed, c.wanted);
    EXPECT_EQ(frame->tone[1].*c.pulled, c.wanted);
    EXPECT_EQ(shown, std::to_string(c.wanted));
  }
}

TEST_F(HistogramDialog, TheShiftModeButtonSwitchesEveryBlockAndItsImage) {
  FrameRecord* frame = SeedFrame();
  HANDLE before = nullptr, after = nullptr;
  Run([&](HWND dialog) {
    before = reinterpret_cast<HANDLE>(SendDlgItemMessageA(dialog, 1115, STM_GETIMAGE, IMAGE_BITMAP, 0));
    HWND button = GetDlgItem(dialog, 1115);
    PostMessageA(button, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
    PostMessageA(button, WM_LBUTTONUP, 0, MAKELPARAM(2, 2));
    WaitUntil([&] { return frame->tone[0].shiftMode == 1; }, 3000);
    after = reinterpret_cast<HANDLE>(SendDlgItemMessageA(dialog, 1115, STM_GETIMAGE, IMAGE_BITMAP, 0));
    Close(dialog, IDOK);
  });
  for (int k = 0; k < 4; ++k) EXPECT_EQ(frame->tone[k].shiftMode, 1) << k;
  EXPECT_NE(after, before);   // "L" instead of "N"
}

// With a preview (the main window's images) the cast-removal row shows: the
// typed percentage puts the slider at half of it, and the slider stores twice
// its position.
TEST_F(HistogramDialog, CastRemovalSliderAndPercentFollowEachOther) {
  FrameRecord* frame = SeedFrame();
  frame->castRemoval = 0;
  gPreviewDib = CreateGlobalDib(32, 32, 24, true);
  gPreviewBaseDib = CreateGlobalDib(32, 32, 24, true);
  ToneWindowHooks hooks;
  hooks.previewImage = [](bool corrected) -> const DibHeader* { return corrected ? gPreviewDib : gPreviewBaseDib; };
  InstallToneWindowHooks(hooks);
  int sliderAfterTyping = -1, percentAfterSlider = -1;
  Run([&](HWND dialog) {
    Type(dialog, 1049, "37");
    sliderAfterTyping = static_cast<int>(SendDlgItemMessageA(dialog, 1050, TBM_GETPOS, 0, 0));
    // Seven steps right with the keyboard: the slider at 25.
    HWND slider = GetDlgItem(dialog, 1050);
    for (int i = 0; i < 7; ++i) SendMessageA(slider, WM_KEYDOWN, VK_RIGHT, 0);
    SendMessageA(slider, WM_KEYUP, VK_RIGHT, 0);
    percentAfterSlider = frame->castRemoval;
    Close(dialog, IDOK);
  });
  InstallToneWindowHooks(ToneWindowHooks{});
  FreeGlobalDib(gPreviewDib);
  FreeGlobalDib(gPreviewBaseDib);
  gPreviewDib = gPreviewBaseDib = nullptr;
  EXPECT_EQ(sliderAfterTyping, 18);
  EXPECT_EQ(percentAfterSlider, 50);
}

// While the cast-removal slider is held, each move renders through the
// lattice; the exact render waits until the slider has rested for more than
// a second.
TEST_F(HistogramDialog, HeldSliderGetsTheExactRenderOnlyOnceItRests) {
  SeedFrame();
  AddCountedPreview();
  int onMove = -1, atOneSecond = -1, rested = -1;
  Run([&](HWND dialog) {
    HWND slider = GetDlgItem(dialog, 1050);
    input_.ticks += 5000;   // long after the dialog opened
    gPreviewPaints.clear();
    SendMessageA(dialog, WM_HSCROLL, MAKEWPARAM(TB_THUMBTRACK, 10), reinterpret_cast<LPARAM>(slider));
    onMove = static_cast<int>(gPreviewPaints.size());
    input_.ticks += 1000;
    SendMessageA(dialog, WM_TIMER, kHistogramRenderTimer, 0);
    atOneSecond = static_cast<int>(gPreviewPaints.size()) - onMove;
    input_.ticks += 1;
    SendMessageA(dialog, WM_TIMER, kHistogramRenderTimer, 0);
    rested = static_cast<int>(gPreviewPaints.size()) - onMove - atOneSecond;
    SendMessageA(dialog, WM_HSCROLL, MAKEWPARAM(TB_ENDTRACK, 10), reinterpret_cast<LPARAM>(slider));
    Close(dialog, IDOK);
  });
  EXPECT_EQ(onMove, 1);
  EXPECT_EQ(atOneSecond, 0);
  EXPECT_GE(rested, 1);
}

TEST_F(HistogramDialog, CancelRestoresTheWholeFrameAndResetOnlyTheSelectedChannel) {
  FrameRecord* frame = SeedFrame();
  for (ToneBlock& b : frame->tone) b.inputLow = 30, b.gradationY[3] = 140;
  frame->castRemoval = 40;
  const FrameRecord before = *frame;
  Run([&](HWND dialog) {
    Type(dialog, 1127, "5");   // a midtone edit renders at once
    Type(dialog, 1118, "60");
    Type(dialog, 1121, "200");
    Close(dialog, IDCANCEL);
  });
  EXPECT_EQ(std::memcmp(frame, &before, sizeof before), 0);

  gToneChannelMask = 4;   // green alone
  frame->tone[2].gradationY[3] = 150;
  Run([&](HWND dialog) {
    PostMessageA(dialog, WM_COMMAND, 3, 0);
    Close(dialog, IDOK);
  });
  EXPECT_EQ(frame->tone[2].inputLow, 0);
  EXPECT_EQ(frame->tone[2].gradationY[3], 150);   // its own curve kept
  EXPECT_EQ(frame->tone[1].inputLow, 30);
  EXPECT_EQ(frame->tone[3].inputLow, 30);
}

// Undo (the command of the main window's Ctrl+Z) right after Reset brings
// back what the Reset cleared, not what stood before the edit ahead of it.
TEST_F(HistogramDialog, UndoAfterResetBringsBackTheClearedValues) {
  FrameRecord* frame = SeedFrame();
  int16_t afterReset = -1;
  Run([&](HWND dialog) {
    Type(dialog, 1118, "60");
    SendMessageA(dialog, WM_COMMAND, 3, 0);
    afterReset = frame->tone[1].inputLow;
    SendMessageA(dialog, WM_COMMAND, 40001, 0);
    Close(dialog, IDOK);
  });
  EXPECT_EQ(afterReset, 0);
  for (int c = 1; c <= 3; ++c) EXPECT_EQ(frame->tone[c].inputLow, 60) << c;
}

// The midtone marker dragged on the input strip: the frame takes the midtone
// its edit shows, and Ctrl+Z takes the whole drag back.
TEST_F(HistogramDialog, ADraggedMidtoneReachesTheFrameAndUndoTakesTheDragBack) {
  FrameRecord* frame = SeedFrame();
  for (ToneBlock& b : frame->tone) b.inputLow = 50, b.inputHigh = 120;
  int16_t dragged = 0;
  std::string shown;
  Run([&](HWND dialog) {
    DragStripMarker(dialog, 1168, 85, false, 5);
    MoveTo(dialog, 10);
    Release(dialog);
    dragged = frame->tone[1].midtoneShift;
    shown = Text(dialog, 1127);
    SendMessageA(dialog, WM_COMMAND, 40001, 0);
    Close(dialog, IDOK);
  });
  EXPECT_GT(dragged, 0);
  EXPECT_EQ(shown, std::to_string(dragged));
  EXPECT_EQ(frame->tone[1].midtoneShift, 0);
}

// A press on a colour channel's button selects that channel alone (taken
// before the button sees it): Reset then clears only that channel's block.
TEST_F(HistogramDialog, PressOnAChannelButtonSelectsItForReset) {
  FrameRecord* frame = SeedFrame();
  for (int channel = 1; channel <= 3; ++channel) {
    for (ToneBlock& b : frame->tone) b.inputLow = 30;
    gToneChannelMask = kToneMaskAllColors;
    Run([&](HWND dialog) {
      input_.ticks += 10000;   // not a double click on an earlier press
      HWND button = GetDlgItem(dialog, 1077 + channel);
      PostMessageA(button, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
      PostMessageA(button, WM_LBUTTONUP, 0, MAKELPARAM(2, 2));
      PostMessageA(dialog, WM_COMMAND, 3, 0);
      Close(dialog, IDOK);
    });
    for (int k = 0; k < 4; ++k) EXPECT_EQ(frame->tone[k].inputLow, k == channel ? 0 : 30) << channel << " " << k;
  }
}

// An output or end marker dragged past its partner takes the partner along;
// dragged back beyond its start, the partner returns to its value at the
// start of the drag, not beyond it. The frame changes at the release.
struct PartnerDrag {
  const char* name;
  int strip;
  bool fromBottom;
  int16_t ToneBlock::*marker;
  int16_t ToneBlock::*partner;
  int16_t start, partnerStart;
  int out, back;   // pixels: past the partner, then back beyond the start
};

TEST_F(HistogramDialog, OutputAndEndMarkersTakeTheirPartnerAlongAndBack) {
  const PartnerDrag kCases[] = {
      {"Max past the high end", 1169, true, &ToneBlock::outputHigh, &ToneBlock::endHigh, 200, 220, 60, -80},
      {"Min past the low end", 1169, true, &ToneBlock::outputLow, &ToneBlock::endLow, 60, 40, -60, 80},
      {"the high end past Max", 1170, false, &ToneBlock::endHigh, &ToneBlock::outputHigh, 200, 190, -60, 80},
      {"the low end past Min", 1170, false, &ToneBlock::endLow, &ToneBlock::outputLow, 40, 60, 60, -80},
  };
  FrameRecord* frame = SeedFrame();
  const FrameRecord fresh = *frame;
  for (const PartnerDrag& c : kCases) {
    SCOPED_TRACE(c.name);
    *frame = fresh;
    for (ToneBlock& b : frame->tone) b.*c.marker = c.start, b.*c.partner = c.partnerStart;
    int16_t partnerOut = 0, partnerBack = 0, markerBack = 0, frameDuring = 0;
    Run([&](HWND dialog) {
      DragStripMarker(dialog, c.strip, c.start, c.fromBottom, c.out);
      partnerOut = gToneWorkingCopy.*c.partner;
      frameDuring = frame->tone[0].*c.marker;
      MoveTo(dialog, c.back);
      partnerBack = gToneWorkingCopy.*c.partner;
      markerBack = gToneWorkingCopy.*c.marker;
      Release(dialog);
      Close(dialog, IDOK);
    });
    EXPECT_EQ(frameDuring, c.start);
    EXPECT_GT((partnerOut - c.partnerStart) * c.out, 0) << partnerOut;   // along, in the drag's direction
    EXPECT_EQ(partnerBack, c.partnerStart);
    EXPECT_LT((markerBack - c.start) * c.out, 0) << markerBack;
    EXPECT_EQ(frame->tone[1].*c.marker, markerBack);
    EXPECT_EQ(frame->tone[1].*c.partner, c.partnerStart);
  }
}

TEST_F(HistogramDialog, InputMarkersFollowTheDisplayAndStopTwentyApart) {
  FrameRecord* frame = SeedFrame();
  for (ToneBlock& b : frame->tone) b.inputLow = 50, b.inputHigh = 120;
  frame->tone[1].inputLow = 40;   // channel offsets stay differences
  int16_t rgbRight = 0, stopped = 0, start = 0;
  Run([&](HWND dialog) {
    start = gToneWorkingCopy.inputLow;
    DragStripMarker(dialog, 1168, gToneWorkingCopy.inputLow, false, 20);
    rgbRight = gToneWorkingCopy.inputLow;
    MoveTo(dialog, 300);
    stopped = gToneWorkingCopy.inputLow;
    Release(dialog);
    Close(dialog, IDOK);
  });
  EXPECT_GT(rgbRight, start);
  EXPECT_EQ(stopped, 100);
  // Stored as a difference: channel 1 keeps its own offset.
  EXPECT_EQ(frame->tone[1].inputLow, 40 + stopped - start);

  SetDefault(gDefaults, kDefaultColorModelRgb, uint8_t{0});
  int16_t cmyBefore = 0, cmyRight = 0;
  Run([&](HWND dialog) {
    cmyBefore = gToneWorkingCopy.inputLow;
    DragStripMarker(dialog, 1168, gToneWorkingCopy.inputLow, false, 10);
    cmyRight = gToneWorkingCopy.inputLow;
    Release(dialog);
    Close(dialog, IDCANCEL);
  });
  EXPECT_LT(cmyRight, cmyBefore);

  // The highlight marker dragged far left stops twenty above the shadow point.
  SetDefault(gDefaults, kDefaultColorModelRgb, uint8_t{1});
  int16_t highStopped = 0, low = 0;
  Run([&](HWND dialog) {
    low = gToneWorkingCopy.inputLow;
    DragStripMarker(dialog, 1168, gToneWorkingCopy.inputHigh, false, -300);
    highStopped = gToneWorkingCopy.inputHigh;
    Release(dialog);
    Close(dialog, IDCANCEL);
  });
  EXPECT_EQ(highStopped, low + 20);
}

// A marker of the stacked graph dragged with the button held: only the
// channel of its pane changes, in the direction of the display.
TEST_F(HistogramDialog, GraphMarkersMoveOnlyTheirPanesChannelTheWayTheDisplayRuns) {
  struct Case {
    const char* name;
    bool rgb;
    int slot;                    // the marker's place in the pane's layout
    int16_t ToneBlock::*field;   // the value that marker stands for there
    int sign;                    // of its change for a drag to the right
  } kCases[] = {
      {"shadow, RGB display", true, 0, &ToneBlock::inputLow, +1},
      {"highlight, CMY display", false, 0, &ToneBlock::inputHigh, -1},
      {"midtone, RGB display", true, 2, &ToneBlock::midtoneShift, +1},
  };
  FrameRecord* frame = SeedFrame();
  for (ToneBlock& b : frame->tone) b.inputLow = 60, b.inputHigh = 190;
  const FrameRecord fresh = *frame;
  gHistogramDisplayMode = kHistogramStacked;
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    *frame = fresh;
    SetDefault(gDefaults, kDefaultColorModelRgb, uint8_t{c.rgb});
    gHistogramMarkerLayout.paneCount = 0;   // laid out again by the dialog's own paint
    bool laidOut = false, moved = false;
    Run([&](HWND dialog) {
      // Three panes, channels 1, 2 and 3 from the bottom; the pointer on channel 2's marker.
      const HistogramMarkerLayout& layout = gHistogramMarkerLayout;
      laidOut = WaitUntil([&] { return layout.paneCount == 3 && layout.paneMask[1] == 4; }, 5000);
      HWND graph = GetDlgItem(dialog, 1126);
      RECT client = {};
      GetClientRect(graph, &client);
      const WinRect& r = layout.marker[1][c.slot];
      POINT at{1 + ((r.left + r.right) / 2 * (client.right - 2) + 128) / 256, 1 + (r.top + r.bottom) / 2};
      ClientToScreen(graph, &at);
      input_.Point(WinPoint{at.x, at.y});
      SendMessageA(dialog, WM_SETCURSOR, (WPARAM)dialog, MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
      POINT press = at;
      ScreenToClient(dialog, &press);
      input_.buttonDown = true;
      const uint32_t pressed = input_.ticks;
      PostMessageA(dialog, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(press.x, press.y));
      // The drag polls the pointer, sleeping between looks, while the button is held.
      WaitUntil([&] { return input_.ticks != pressed; }, 5000);
      input_.Point(WinPoint{at.x + 12, at.y});
      moved = WaitUntil([&] { return frame->tone[2].*c.field != fresh.tone[2].*c.field; }, 5000);
      input_.buttonDown = false;
      Close(dialog, IDOK);
    });
    EXPECT_TRUE(laidOut) << "the stacked graph was painted with three panes";
    EXPECT_TRUE(moved);
    EXPECT_GT((frame->tone[2].*c.field - fresh.tone[2].*c.field) * c.sign, 0) << frame->tone[2].*c.field;
    for (int other : {0, 1, 3}) EXPECT_EQ(frame->tone[other].*c.field, fresh.tone[other].*c.field) << other;
  }
  gHistogramDisplayMode = kHistogramTogether;
}

}  // namespace
