// The global colour dialog's shared parts: its controls and pictures, the open
// dialog's state and the slider and painting steps every part takes, with what
// global_color_pictures_win32.cpp and global_color_circle_win32.cpp do for the
// dialog.
#pragma once

#include <windows.h>

#include <cstdint>

#include "records/frame_record.h"
#include "tone/global_color.h"

namespace global_color_dialog {

constexpr int kOkButton = 1, kCancelButton = 2, kResetButton = 3;
constexpr int kFirstSlider = 1169;   // 1169, 1170, 1171: channels 1..3
constexpr int kCircle = 1172;
constexpr int kFirstGridValue = 1173;   // row c, column j: 1173 + 3(c - 1) + j
constexpr int kFirstRangeLabel = 1077;  // highlights, midtones, shadows
constexpr int kFirstRowLabel = 1081;
constexpr int kFirstRangeCheck = 1084;
constexpr int kAllRangesMark = 1087;
constexpr int kGearLever = 1080;
constexpr int kCurveGraph = 1182;
constexpr int kUndoCommand = 40001;
constexpr uint32_t kTitleString = 307;
constexpr UINT kSettleTimerMs = 1000;
constexpr uint32_t kSettleMs = 1000;
constexpr uint32_t kDotStepMs = 10;
constexpr uint16_t kCircleCursor = 227;
constexpr int kPageSize = 5;

// The slider-end dots: control, channel, step.
struct SliderDot {
  int id;
  int channel;
  int step;
};
constexpr SliderDot kSliderDots[] = {{1223, 1, -1}, {1112, 1, +1}, {1224, 2, -1},
                                     {1225, 2, +1}, {1226, 3, -1}, {1227, 3, +1}};
constexpr uint16_t kDotBitmaps[] = {7014, 7017, 7015, 7018, 7016, 7019};
constexpr uint16_t kCheckSet = 7020, kCheckClear = 7021;
constexpr uint16_t kRgbSwatches = 7022, kCmySwatches = 7023;
constexpr uint16_t kFirstLeverBitmap = 7024;   // gears 0..2
constexpr uint16_t kFirstLabelBitmap = 7027;   // range r: 7027 + 2r selected, + 1 not
constexpr uint16_t kCirclePicture = 7033;
constexpr uint16_t kAllSet = 7035, kAllClear = 7036;
constexpr uint16_t kOwnBitmaps[] = {7014, 7015, 7016, 7017, 7018, 7019, 7020, 7021, 7024, 7025, 7026,
                                    7027, 7028, 7029, 7030, 7031, 7032, 7035, 7036};
constexpr int kOwnBitmapCount = sizeof kOwnBitmaps / sizeof kOwnBitmaps[0];

struct GlobalColorDialogState {
  HWND dialog = nullptr;
  uint8_t ranges = kGlobalColorAllRanges;
  uint16_t cancelPoints[4][5] = {};
  int16_t cancelOffsets[4][5] = {};
  uint8_t cancelBase[sizeof FrameRecord::globalColorBase] = {};
  bool cancelled = false;
  HBITMAP own[kOwnBitmapCount] = {};
  HBITMAP rowSwatches[2][3] = {};   // RGB and CMY display, one per grid row
  HBITMAP circlePicture = nullptr;
  HBITMAP circleCanvas = nullptr;
  RECT circleRect = {};   // the circle's window rectangle, cached at a press
  POINT lastPoint = {};
  bool hasLastPoint = false;
  bool circleDrag = false;
  bool stepping = false;
  bool sliderGesture = false;
  uint32_t interactionTick = 0;
  int16_t lastApplied[3] = {};
  HCURSOR classCursor = nullptr;
  uint8_t savedRanges = kGlobalColorAllRanges;
  BalancePositions savedPositions = {{kNeutralBalance, kNeutralBalance, kNeutralBalance}};
  // The positions as last set or handled: a trackbar has already moved when
  // it reports the first step of a gesture, whose snapshot needs the position before.
  BalancePositions handledPositions = {{kNeutralBalance, kNeutralBalance, kNeutralBalance}};
};

extern GlobalColorDialogState gState;

HWND Slider(HWND dialog, int channel);
BalancePositions ReadPositions(HWND dialog);
void SetSlider(HWND dialog, int channel, int16_t position);
void SetSliders(HWND dialog, const BalancePositions& positions);
void ShowGrid(HWND dialog);
void PaintGraph(HWND dialog);
void LivePreview();
void LatticeRender();
void TakeSnapshot();
void ApplyChannel(int channel, int16_t position);

// ---- Pictures (global_color_pictures_win32.cpp) ----
void LoadBitmaps(HWND dialog);
void FreeBitmaps(HWND dialog);
void ShowRangeBitmaps(HWND dialog);
void DrawCircle(HWND dialog);

// ---- The colour circle under the pointer (global_color_circle_win32.cpp) ----
void OnButtonDown(HWND dialog, LPARAM lParam);
void OnButtonUp(HWND dialog);
void OnMouseMove(HWND dialog, WPARAM keys, LPARAM lParam);
void OnStepTimer(HWND dialog);
bool OnSetCursor(HWND dialog);

}  // namespace global_color_dialog
