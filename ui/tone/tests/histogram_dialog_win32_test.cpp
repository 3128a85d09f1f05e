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
#include "foundation/scripted_system.h"
#include "foundation/system.h"
#include "frames/frame_list.h"
#include "frames/frame_record_init.h"
#include "records/defaults_block.h"
#include "state/data_source_state.h"
#include "ui/tone/tests/tone_dialog_fixture_win32.h"
#include "tone/tone_engine_state.h"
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
  std::string shownLater;
  int16_t afterFirst = 0, afterSecond = 0;
  Run([&](HWND dialog) {
    Type(dialog, 1118, "150");
    afterFirst = frame->tone[1].inputLow;
    Type(dialog, 1118, "190");
    afterSecond = frame->tone[1].inputLow;
    input_.ticks += 2100;
    WaitUntil([&] { return Text(dialog, 1118) == "180"; }, 4000);
    shownLater = Text(dialog, 1118);
    Close(dialog, IDOK);
  });
  EXPECT_EQ(afterFirst, 150);
  EXPECT_EQ(afterSecond, 180);
  EXPECT_EQ(shownLater, "180");
  for (int c = 1; c <= 3; ++c) EXPECT_EQ(frame->tone[c].inputLow, 180) << c;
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
  std::string endShown;
  Run([&](HWND dialog) {
    Type(dialog, 1127, "30");
    high = frame->tone[1].midtoneShift;
    Type(dialog, 1127, "-25");
    low = frame->tone[1].midtoneShift;
    Type(dialog, 1120, "20");
    endLowSoon = frame->tone[1].endLow;
    // The clock runs on while the timers look at it.
    WaitUntil([&] {
      input_.ticks += 50;
      return frame->tone[1].endLow == 20 && Text(dialog, 1122) == "20";
    }, 4000);
    endShown = Text(dialog, 1122);
    Close(dialog, IDOK);
  });
  EXPECT_EQ(high, 20);
  EXPECT_EQ(low, -20);
  EXPECT_EQ(endLowSoon, 30);
  EXPECT_EQ(frame->tone[1].endLow, 20);
  EXPECT_EQ(endShown, "20");
}

TEST_F(HistogramDialog, CancelRestoresTheWholeFrameAndResetOnlyTheSelectedChannel) {
  FrameRecord* frame = SeedFrame();
  for (ToneBlock& b : frame->tone) b.inputLow = 30, b.gradationY[3] = 140;
  frame->castRemoval = 40;
  const FrameRecord before = *frame;
  Run([&](HWND dialog) {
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

TEST_F(HistogramDialog, OutputHighDragTakesTheEndAlongAndBack) {
  FrameRecord* frame = SeedFrame();
  for (ToneBlock& b : frame->tone) b.outputHigh = 200, b.endHigh = 220;
  int16_t endDuring = 0, endBack = 0, highBack = 0, frameDuring = 0;
  Run([&](HWND dialog) {
    DragStripMarker(dialog, 1169, 200, true, 60);
    endDuring = gToneWorkingCopy.endHigh;
    frameDuring = frame->tone[0].outputHigh;
    MoveTo(dialog, -80);
    endBack = gToneWorkingCopy.endHigh;
    highBack = gToneWorkingCopy.outputHigh;
    Release(dialog);
    Close(dialog, IDOK);
  });
  EXPECT_GT(endDuring, 220);
  EXPECT_EQ(frameDuring, 200);   // the frame changes at the release
  EXPECT_EQ(endBack, 220);
  EXPECT_LT(highBack, 200);
  EXPECT_EQ(frame->tone[1].outputHigh, highBack);
  EXPECT_EQ(frame->tone[1].endHigh, 220);
}

TEST_F(HistogramDialog, InputLowDragFollowsTheDisplayAndStopsTwentyBelowHigh) {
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
}

}  // namespace
