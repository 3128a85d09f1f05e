#include "ui/tone/global_color_dialog_win32.h"

#include <commctrl.h>

#include <cmath>
#include <cstring>

#include "foundation/dialogs/win32/dialog_items_win32.h"
#include "foundation/system.h"
#include "foundation/win32/gdi_helpers_win32.h"
#include "frames/param_snapshot.h"
#include "frames/tool_active_flags.h"
#include "state/data_source_state.h"
#include "tone/global_color.h"
#include "tone/tone_engine_state.h"
#include "tone/tone_working_copy.h"
#include "ui/shell/densitometer_readout.h"
#include "ui/shell/main_dialog_support.h"
#include "ui/shell/preview_services.h"
#include "ui/shell/win32/dialog_positions_win32.h"
#include "ui/shell/win32/hints_win32.h"
#include "ui/shell/win32/preview_window_win32.h"
#include "ui/tone/tone_curve_graph_win32.h"
#include "ui/tone/tool_dialog_frame_win32.h"

namespace {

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
};

GlobalColorDialogState gState;

HBITMAP Own(uint16_t id) {
  for (int i = 0; i < kOwnBitmapCount; ++i)
    if (kOwnBitmaps[i] == id) return gState.own[i];
  return nullptr;
}

bool IsOwn(HBITMAP bitmap) {
  for (HBITMAP own : gState.own)
    if (own == bitmap) return true;
  for (const auto& display : gState.rowSwatches)
    for (HBITMAP swatch : display)
      if (swatch == bitmap) return true;
  return false;
}

// Sets a static's picture; the one it showed before is freed unless it is the dialog's.
void SetImage(HWND dialog, int id, HBITMAP image) {
  HBITMAP old = reinterpret_cast<HBITMAP>(
      SendDlgItemMessageA(dialog, id, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(image)));
  if (old && old != image && !IsOwn(old)) DeleteObject(old);
}

HBITMAP CopyBand(HDC screen, HBITMAP strip, int band) {
  BITMAP info = {};
  if (!strip || !GetObjectA(strip, sizeof info, &info)) return nullptr;
  const int height = info.bmHeight / 3;
  HBITMAP copy = CreateCompatibleBitmap(screen, info.bmWidth, height);
  HDC from = CreateCompatibleDC(screen), to = CreateCompatibleDC(screen);
  HGDIOBJ oldFrom = SelectObject(from, strip), oldTo = SelectObject(to, copy);
  BitBlt(to, 0, 0, info.bmWidth, height, from, 0, band * height, SRCCOPY);
  SelectObject(from, oldFrom);
  SelectObject(to, oldTo);
  DeleteDC(from);
  DeleteDC(to);
  return copy;
}

// The row labels' swatch strips cut into one picture per grid row.
void MakeRowSwatches() {
  HDC screen = GetDC(nullptr);
  const uint16_t strips[2] = {kRgbSwatches, kCmySwatches};
  for (int display = 0; display < 2; ++display) {
    HBITMAP strip = LoadBitmapResource(strips[display]);
    for (int row = 0; row < 3; ++row) gState.rowSwatches[display][row] = CopyBand(screen, strip, row);
    if (strip) DeleteObject(strip);
  }
  ReleaseDC(nullptr, screen);
}

void FreeBitmap(HBITMAP* bitmap) {
  if (*bitmap) DeleteObject(*bitmap);
  *bitmap = nullptr;
}

void LoadBitmaps(HWND dialog) {
  for (int i = 0; i < kOwnBitmapCount; ++i) gState.own[i] = LoadBitmapResource(kOwnBitmaps[i]);
  MakeRowSwatches();
  gState.circlePicture = LoadBitmapResource(kCirclePicture);
  RECT client = {};
  GetClientRect(GetDlgItem(dialog, kCircle), &client);
  HDC screen = GetDC(nullptr);
  gState.circleCanvas = CreateCompatibleBitmap(screen, client.right, client.bottom);
  ReleaseDC(nullptr, screen);
  for (int i = 0; i < 6; ++i) SetImage(dialog, kSliderDots[i].id, Own(kDotBitmaps[i]));
}

void FreeBitmaps(HWND dialog) {
  // The controls never free what they show: take the pictures off before freeing them.
  for (int id : {1223, 1112, 1224, 1225, 1226, 1227, 1077, 1078, 1079, 1081, 1082, 1083, 1084, 1085, 1086, 1087,
                 kGearLever})
    SendDlgItemMessageA(dialog, id, STM_SETIMAGE, IMAGE_BITMAP, 0);
  for (HBITMAP& own : gState.own) FreeBitmap(&own);
  for (auto& display : gState.rowSwatches)
    for (HBITMAP& swatch : display) FreeBitmap(&swatch);
  FreeBitmap(&gState.circlePicture);
  FreeBitmap(&gState.circleCanvas);
}

HWND Slider(HWND dialog, int channel) { return GetDlgItem(dialog, kFirstSlider + channel - 1); }

BalancePositions ReadPositions(HWND dialog) {
  BalancePositions positions = {};
  for (int c = 1; c <= 3; ++c)
    positions.pos[c - 1] = static_cast<int16_t>(SendMessageA(Slider(dialog, c), TBM_GETPOS, 0, 0));
  return positions;
}

void SetSlider(HWND dialog, int channel, int16_t position) {
  SendMessageA(Slider(dialog, channel), TBM_SETPOS, TRUE, position);
}

void SetSliders(HWND dialog, const BalancePositions& positions) {
  for (int c = 1; c <= 3; ++c) SetSlider(dialog, c, positions.pos[c - 1]);
}

void SetUpSliders(HWND dialog) {
  for (int c = 1; c <= 3; ++c) {
    SendMessageA(Slider(dialog, c), TBM_SETRANGE, TRUE, MAKELONG(0, kMaxBalancePosition));
    SendMessageA(Slider(dialog, c), TBM_SETPAGESIZE, 0, kPageSize);
  }
}

// The grid shows points 4, 3 and 2 of each colour channel, as levels in RGB
// display and as ink percent in CMY display.
void ShowGrid(HWND dialog) {
  const FrameRecord* frame = gCurrentFrame;
  if (!frame) return;
  for (int c = 1; c <= 3; ++c)
    for (int j = 0; j < 3; ++j) {
      const uint16_t v = frame->tone[c].gradationY[4 - j];
      const int32_t shown = gRgbDisplay ? v : static_cast<int32_t>(std::trunc(100 - v * 0.390625 + 0.5));
      SetItemIntIfChanged(dialog, kFirstGridValue + 3 * (c - 1) + j, shown, true);
    }
}

void ShowRangeBitmaps(HWND dialog) {
  for (int r = 0; r < 3; ++r) {
    const bool selected = (gState.ranges >> r) & 1;
    SetImage(dialog, kFirstRangeLabel + r, Own(static_cast<uint16_t>(kFirstLabelBitmap + 2 * r + (selected ? 0 : 1))));
    SetImage(dialog, kFirstRangeCheck + r, Own(selected ? kCheckSet : kCheckClear));
    SetImage(dialog, kFirstRowLabel + r, gState.rowSwatches[gRgbDisplay ? 0 : 1][r]);
  }
  SetImage(dialog, kAllRangesMark, Own(gState.ranges == kGlobalColorAllRanges ? kAllSet : kAllClear));
  const uint16_t gear = gColorBalanceGear > 2 ? 2 : gColorBalanceGear;
  SetImage(dialog, kGearLever, Own(static_cast<uint16_t>(kFirstLeverBitmap + gear)));
}

// The circle picture stretched to the control with the marker framed in white.
void DrawCircle(HWND dialog) {
  HWND control = GetDlgItem(dialog, kCircle);
  RECT client = {};
  GetClientRect(control, &client);
  if (!gState.circleCanvas || !gState.circlePicture) return;
  HDC target = GetDC(control);
  HDC canvas = CreateCompatibleDC(target), picture = CreateCompatibleDC(target);
  HPALETTE halftone = CreateHalftonePalette(target);
  HPALETTE oldPalette = SelectPalette(canvas, halftone, FALSE);
  RealizePalette(canvas);
  HGDIOBJ oldCanvas = SelectObject(canvas, gState.circleCanvas);
  HGDIOBJ oldPicture = SelectObject(picture, gState.circlePicture);
  SetStretchBltMode(canvas, HALFTONE);
  SetBrushOrgEx(canvas, 0, 0, nullptr);
  StretchBlt(canvas, 0, 0, client.right, client.bottom, picture, 0, 0, kColorCircleWidth, kColorCircleHeight,
             SRCCOPY);
  const WinPoint m = BalanceToCircleMarker(ReadPositions(dialog), client.right, client.bottom);
  const RECT marker{m.x - 2, m.y - 2, m.x + 3, m.y + 3};
  FrameRect(canvas, &marker, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  BitBlt(target, 0, 0, client.right, client.bottom, canvas, 0, 0, SRCCOPY);
  SelectObject(picture, oldPicture);
  SelectObject(canvas, oldCanvas);
  SelectPalette(canvas, oldPalette, FALSE);
  DeleteObject(halftone);
  DeleteDC(picture);
  DeleteDC(canvas);
  ReleaseDC(control, target);
}

void PaintGraph(HWND dialog) { PaintToneCurveGraph(dialog, kCurveGraph, false, true, true, false, false, nullptr); }

void LivePreview() {
  if (gLivePreview) RefreshFramePreview(false);
}

// The frame rendered through the colour lattice built at opening.
void LatticeRender() { RefreshFramePreview(true); }

void DensitometerReadoutIfShown() {
  if (gDataSourceState.fixedPointsShown) UpdateDensitometerReadout(gDensitometerPanel);
}

void TakeSnapshot(HWND dialog) {
  SaveParamSnapshotNoFlag();
  gState.savedRanges = gState.ranges;
  gState.savedPositions = ReadPositions(dialog);
}

void ApplyChannel(int channel, int16_t position) {
  ApplyBalanceToChannel(static_cast<int16_t>(position - kNeutralBalance), static_cast<int16_t>(channel),
                        gState.ranges);
}

// After a change of the range selection: the balance read again from the
// frame at the first selected range, applied to every selected range.
void ReadBalanceForRanges(HWND dialog) {
  BalancePositions positions = ReadPositions(dialog);
  BalanceFromFrame(gState.ranges, &positions);
  SetSliders(dialog, positions);
  ApplyAllBalances(positions, gState.ranges);
}

void AfterRangeChange(HWND dialog) {
  ShowRangeBitmaps(dialog);
  ReadBalanceForRanges(dialog);
  ShowGrid(dialog);
  DrawCircle(dialog);
  LoadToneWorkingCopy();
  PaintGraph(dialog);
  LivePreview();
}

// A click on a range's label or check mark: Shift adds or removes the range
// (the last one stays), a plain click selects it alone, a double click on a
// label selects all three.
void SelectRange(HWND dialog, int range, bool doubleClick) {
  TakeSnapshot(dialog);
  const uint8_t bit = static_cast<uint8_t>(1 << range);
  if (doubleClick)
    gState.ranges = kGlobalColorAllRanges;
  else if (IsKeyDown(VK_SHIFT))
    gState.ranges = gState.ranges == bit ? bit : static_cast<uint8_t>(gState.ranges ^ bit);
  else
    gState.ranges = bit;
  AfterRangeChange(dialog);
}

void SelectAllRanges(HWND dialog) {
  gState.ranges = kGlobalColorAllRanges;
  ShowRangeBitmaps(dialog);
  ApplyAllBalances(ReadPositions(dialog), gState.ranges);
  ShowGrid(dialog);
  LoadToneWorkingCopy();
  PaintGraph(dialog);
  LivePreview();
}

// Steps 2-4 of a slider move: the channel applied, shown, and rendered through
// the lattice, or exactly when the position repeats (the end of a drag).
void ApplySliderPosition(HWND dialog, int channel) {
  const int16_t position = static_cast<int16_t>(SendMessageA(Slider(dialog, channel), TBM_GETPOS, 0, 0));
  const int16_t balance = static_cast<int16_t>(position - kNeutralBalance);
  ApplyChannel(channel, position);
  ShowGrid(dialog);
  DrawCircle(dialog);
  if (balance == gState.lastApplied[channel - 1]) {
    LoadToneWorkingCopy();
    LivePreview();
  } else {
    gState.lastApplied[channel - 1] = balance;
    LatticeRender();
  }
  PaintGraph(dialog);
}

void OnSlider(HWND dialog, HWND slider, int code) {
  const int channel = GetDlgCtrlID(slider) - kFirstSlider + 1;
  if (channel < 1 || channel > 3) return;
  gState.interactionTick = TickCountMs();
  if (!gState.sliderGesture) {
    gState.sliderGesture = true;
    TakeSnapshot(dialog);
  }
  ApplySliderPosition(dialog, channel);
  if (code == TB_ENDTRACK) gState.sliderGesture = false;
}

// Held, a dot steps its slider once per 10 ms; the mouse button is polled.
void RepeatSliderDot(HWND dialog, const SliderDot& dot) {
  HWND slider = Slider(dialog, dot.channel);
  const int low = static_cast<int>(SendMessageA(slider, TBM_GETRANGEMIN, 0, 0));
  const int high = static_cast<int>(SendMessageA(slider, TBM_GETRANGEMAX, 0, 0));
  do {
    const uint32_t start = TickCountMs();
    int position = static_cast<int>(SendMessageA(slider, TBM_GETPOS, 0, 0)) + dot.step;
    position = position < low ? low : position > high ? high : position;
    SendMessageA(slider, TBM_SETPOS, TRUE, position);
    ApplySliderPosition(dialog, dot.channel);
    const uint32_t spent = TickCountMs() - start;
    if (spent < kDotStepMs) SleepMs(kDotStepMs - spent);
  } while (IsKeyDown(kVirtualKeyLeftButton));
}

// The lever's thirds from top to bottom give gears 0, 1 and 2; the slider
// positions stay and their shift follows the new gear.
void DragGearLever(HWND dialog) {
  HWND lever = GetDlgItem(dialog, kGearLever);
  while (IsKeyDown(kVirtualKeyLeftButton)) {
    const WinPoint at = CursorScreenPosition();
    RECT rect = {};
    GetWindowRect(lever, &rect);
    const int third = (rect.bottom - rect.top) / 3, twoThirds = 2 * (rect.bottom - rect.top) / 3;
    if (at.y < rect.top || at.y >= rect.bottom) continue;
    const uint16_t gear = at.y < rect.top + third ? 0 : at.y < rect.top + twoThirds ? 1 : 2;
    if (gear == gColorBalanceGear) continue;
    gColorBalanceGear = gear;
    ShowRangeBitmaps(dialog);
    UpdateWindow(lever);
    ApplyAllBalances(ReadPositions(dialog), gState.ranges);
    ShowGrid(dialog);
    LoadToneWorkingCopy();
    PaintGraph(dialog);
    LivePreview();
  }
}

void OnReset(HWND dialog) {
  TakeSnapshot(dialog);
  ResetGlobalColor();
  gState.ranges = kGlobalColorAllRanges;
  ShowRangeBitmaps(dialog);
  SetUpSliders(dialog);
  SetSliders(dialog, BalancePositions{{kNeutralBalance, kNeutralBalance, kNeutralBalance}});
  ShowGrid(dialog);
  DrawCircle(dialog);
  LoadToneWorkingCopy();
  PaintGraph(dialog);
  LivePreview();
}

void OnCancel(HWND dialog) {
  FrameRecord* frame = gCurrentFrame;
  if (frame) {
    for (int k = 0; k < 4; ++k)
      for (int p = 1; p <= 5; ++p) frame->tone[k].gradationY[p] = gState.cancelPoints[k][p - 1];
    gState.ranges = frame->globalColorRanges;
  }
  gState.cancelled = true;
  LoadToneWorkingCopy();
  LivePreview();
  EndDialog(dialog, 0);
}

// Ctrl+Z: the frame, the working copy, the ranges and the sliders exchanged
// with the snapshot, so that a second Ctrl+Z redoes.
void OnUndo(HWND dialog) {
  SwapParamSnapshotNoFlag();
  const uint8_t ranges = gState.ranges;
  gState.ranges = gState.savedRanges;
  gState.savedRanges = ranges;
  for (int c = 1; c <= 3; ++c) {
    const int16_t read = static_cast<int16_t>(SendMessageA(Slider(dialog, c), TBM_GETPOS, 0, 0));
    ApplyChannel(c, gState.savedPositions.pos[c - 1]);
    SetSlider(dialog, c, gState.savedPositions.pos[c - 1]);
    gState.savedPositions.pos[c - 1] = read;
  }
  ShowRangeBitmaps(dialog);
  ShowGrid(dialog);
  DrawCircle(dialog);
  PaintGraph(dialog);
  LivePreview();
  DensitometerReadoutIfShown();
}

void OnCommand(HWND dialog, int id, int code) {
  for (const SliderDot& dot : kSliderDots)
    if (dot.id == id) {
      RepeatSliderDot(dialog, dot);
      return;
    }
  if (id >= kFirstRangeCheck && id < kFirstRangeCheck + 3) {
    SelectRange(dialog, id - kFirstRangeCheck, false);
    return;
  }
  switch (id) {
    case kOkButton: EndDialog(dialog, 1); return;
    case kCancelButton: OnCancel(dialog); return;
    case kResetButton: OnReset(dialog); return;
    case kUndoCommand: OnUndo(dialog); return;
    case kAllRangesMark: SelectAllRanges(dialog); return;
    case kGearLever: DragGearLever(dialog); return;
    default: (void)code; return;
  }
}

RECT CircleWindowRect(HWND dialog) {
  RECT rect = {};
  GetWindowRect(GetDlgItem(dialog, kCircle), &rect);
  return rect;
}

// The point relative to the centre of a window rectangle.
void RelativeToCentre(const RECT& rect, POINT at, int* dx, int* dy) {
  *dx = at.x - (rect.left + (rect.right - rect.left) / 2);
  *dy = at.y - (rect.top + (rect.bottom - rect.top) / 2);
}

bool OnCircle(const RECT& rect, POINT at) {
  int dx = 0, dy = 0;
  RelativeToCentre(rect, at, &dx, &dy);
  return IsPointOnColorCircle(dx, dy, rect.right - rect.left, rect.bottom - rect.top);
}

// The balance set from a point of the circle (screen coordinates).
void SetBalanceFromPoint(HWND dialog, POINT at) {
  gState.interactionTick = TickCountMs();
  if (!gState.hasLastPoint || at.x != gState.lastPoint.x || at.y != gState.lastPoint.y) {
    const RECT& rect = gState.circleRect;
    int dx = 0, dy = 0;
    RelativeToCentre(rect, at, &dx, &dy);
    const BalancePositions positions =
        CirclePointToBalance(dx, dy, rect.right - rect.left, rect.bottom - rect.top);
    SetSliders(dialog, positions);
    DrawCircle(dialog);
    ApplyAllBalances(positions, gState.ranges);
    ShowGrid(dialog);
    PaintGraph(dialog);
    gState.lastPoint = at;
    gState.hasLastPoint = true;
  }
  LatticeRender();
}

POINT ScreenPoint(HWND dialog, LPARAM lParam) {
  POINT at{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
  ClientToScreen(dialog, &at);
  return at;
}

void OnButtonDown(HWND dialog, LPARAM lParam) {
  const POINT at = ScreenPoint(dialog, lParam);
  const RECT rect = CircleWindowRect(dialog);
  if (!PtInRect(&rect, at)) return;
  TakeSnapshot(dialog);
  gState.circleRect = rect;
  if (OnCircle(rect, at)) {
    gState.hasLastPoint = false;
    SetBalanceFromPoint(dialog, at);
  } else {
    // The corners, where the picture shows the six colours: step toward the sector's colour.
    gState.stepping = true;
    SetTimer(dialog, kGlobalColorStepTimer, kGlobalColorStepTimerMs, nullptr);
  }
  SetCapture(dialog);
  gState.circleDrag = true;
}

void OnButtonUp(HWND dialog) {
  if (!gState.circleDrag) return;
  if (gState.stepping) KillTimer(dialog, kGlobalColorStepTimer);
  LoadToneWorkingCopy();
  PaintGraph(dialog);
  LivePreview();
  gState.stepping = false;
  gState.circleDrag = false;
  ReleaseCapture();
}

void OnMouseMove(HWND dialog, WPARAM keys, LPARAM lParam) {
  const POINT at = ScreenPoint(dialog, lParam);
  if (gState.circleDrag) {
    if (!gState.stepping && (keys & MK_LBUTTON)) SetBalanceFromPoint(dialog, at);
    return;
  }
  RECT window = {};
  GetWindowRect(dialog, &window);
  if (!PtInRect(&window, at)) TrackCursorForDensitometer();
}

// One tick of stepping toward the colour of the sector under the cursor.
void OnStepTimer(HWND dialog) {
  KillTimer(dialog, kGlobalColorStepTimer);
  const WinPoint cursor = CursorScreenPosition();
  int dx = 0, dy = 0;
  RelativeToCentre(gState.circleRect, POINT{cursor.x, cursor.y}, &dx, &dy);
  const BalancePositions steps = CircleSectorSteps(dx, dy);
  BalancePositions positions = ReadPositions(dialog);
  for (int c = 1; c <= 3; ++c) {
    int16_t& position = positions.pos[c - 1];
    position = static_cast<int16_t>(position + steps.pos[c - 1]);
    position = position < 0 ? 0 : position > kMaxBalancePosition ? kMaxBalancePosition : position;
    ApplyChannel(c, position);
    SetSlider(dialog, c, position);
  }
  ShowGrid(dialog);
  DrawCircle(dialog);
  PaintGraph(dialog);
  LatticeRender();
  DelayTicks(1);
  if (gState.stepping) SetTimer(dialog, kGlobalColorStepTimer, kGlobalColorStepTimerMs, nullptr);
}

void OnSettleTimer(HWND dialog) {
  KillTimer(dialog, kGlobalColorSettleTimer);
  SetTimer(dialog, kGlobalColorSettleTimer, kSettleTimerMs, nullptr);
  if ((gState.circleDrag || gState.sliderGesture) && TickCountMs() - gState.interactionTick > kSettleMs &&
      gLivePreview)
    RefreshFramePreview(false);
}

// The pointer over the circle is the circle's cursor; elsewhere the arrow.
bool OnSetCursor(HWND dialog) {
  if (gState.circleDrag) return SetCursorById(kCircleCursor);
  if (GetActiveWindow() != dialog) return false;
  const WinPoint cursor = CursorScreenPosition();
  const RECT rect = CircleWindowRect(dialog);
  const POINT at{cursor.x, cursor.y};
  if (PtInRect(&rect, at) && OnCircle(rect, at)) {
    gHoveredGradationPoint = kColorCircleHovered;
    SetCursorById(kCircleCursor);
  } else {
    gHoveredGradationPoint = kNoHoveredGradationPoint;
    SetCursor(LoadCursorA(nullptr, IDC_ARROW));
  }
  return true;
}

bool Meets(HWND dialog, const RECT& paint, int id) {
  RECT rect = {}, meet = {};
  GetWindowRect(GetDlgItem(dialog, id), &rect);
  MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&rect), 2);
  return IntersectRect(&meet, &paint, &rect) != 0;
}

void OnPaint(HWND dialog) {
  PAINTSTRUCT paint;
  BeginPaint(dialog, &paint);
  if (Meets(dialog, paint.rcPaint, kCircle)) {
    DrawCircle(dialog);
    ValidateRect(GetDlgItem(dialog, kCircle), nullptr);
  }
  if (Meets(dialog, paint.rcPaint, kCurveGraph)) PaintGraph(dialog);
  EndPaint(dialog, &paint);
  // The graph's static would paint over the graph.
  ValidateRect(GetDlgItem(dialog, kCurveGraph), nullptr);
}

void OnInit(HWND dialog) {
  gState.dialog = dialog;
  gState.circleDrag = gState.stepping = gState.sliderGesture = gState.hasLastPoint = false;
  RestoreDialogPosition(dialog, kGlobalColorPositionSlot);
  char title[64] = {};
  LoadStringA(ToolResourceModule(), kTitleString, title, sizeof title);
  SetWindowTextA(dialog, title);
  SetUpSliders(dialog);
  SetSliders(dialog, BalancePositions{{kNeutralBalance, kNeutralBalance, kNeutralBalance}});
  LoadToneDisplaySettings();
  LoadBitmaps(dialog);
  ReadBalanceForRanges(dialog);
  for (int c = 1; c <= 3; ++c)
    gState.lastApplied[c - 1] = static_cast<int16_t>(ReadPositions(dialog).pos[c - 1] - kNeutralBalance);
  LoadToneWorkingCopy();
  ShowRangeBitmaps(dialog);
  ShowGrid(dialog);
  PaintGraph(dialog);
  TakeSnapshot(dialog);
  // The dialog sets the pointer itself.
  gState.classCursor = reinterpret_cast<HCURSOR>(SetClassLongPtrA(dialog, GCLP_HCURSOR, 0));
  AddDialogTooltips(kGlobalColorHintDialog, dialog);
  SetTimer(dialog, kGlobalColorSettleTimer, kSettleTimerMs, nullptr);
  SetTimer(dialog, kHintTimerId, kHintTimerMs, nullptr);
}

void OnDestroy(HWND dialog) {
  RemoveDialogTooltips(kGlobalColorHintDialog, dialog);
  KillTimer(dialog, kGlobalColorSettleTimer);
  KillTimer(dialog, kHintTimerId);
  KillTimer(dialog, kGlobalColorStepTimer);
  SetClassLongPtrA(dialog, GCLP_HCURSOR, reinterpret_cast<LONG_PTR>(gState.classCursor));
  FreeBitmaps(dialog);
  gState.dialog = nullptr;
}

// A press or double click on a range label, seen before the label gets it.
bool OfferToRangeLabels(const MSG& message) {
  HWND dialog = gState.dialog;
  if (message.message != WM_LBUTTONDOWN && message.message != WM_LBUTTONDBLCLK) return false;
  if (GetParent(message.hwnd) != dialog) return false;
  const int range = GetDlgCtrlID(message.hwnd) - kFirstRangeLabel;
  if (range < 0 || range > 2) return false;
  POINT at{static_cast<short>(LOWORD(message.lParam)), static_cast<short>(HIWORD(message.lParam))};
  ClientToScreen(message.hwnd, &at);
  RECT label = {};
  GetWindowRect(message.hwnd, &label);
  if (!PtInRect(&label, at)) return false;
  SelectRange(dialog, range, message.message == WM_LBUTTONDBLCLK);
  return true;
}

}  // namespace

LRESULT CALLBACK GlobalColorMsgFilter(int code, WPARAM wParam, LPARAM lParam) {
  if (code < 0) return CallNextHookEx(ToolDialogHook(), code, wParam, lParam);
  const MSG* message = reinterpret_cast<const MSG*>(lParam);
  HWND dialog = gState.dialog;
  if (code != MSGF_DIALOGBOX || !message || !dialog) return 0;
  if (gMainAccelerators[0] &&
      TranslateAcceleratorA(dialog, static_cast<HACCEL>(gMainAccelerators[0]), const_cast<MSG*>(message)))
    return 1;
  return OfferToRangeLabels(*message) ? 1 : 0;
}

INT_PTR CALLBACK GlobalColorDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      OnInit(dialog);
      return TRUE;
    case WM_COMMAND:
      OnCommand(dialog, LOWORD(wParam), HIWORD(wParam));
      return FALSE;
    case WM_HSCROLL:
      OnSlider(dialog, reinterpret_cast<HWND>(lParam), LOWORD(wParam));
      return TRUE;
    case WM_LBUTTONDOWN:
      OnButtonDown(dialog, lParam);
      return TRUE;
    case WM_LBUTTONUP:
      OnButtonUp(dialog);
      return TRUE;
    case WM_MOUSEMOVE:
      OnMouseMove(dialog, wParam, lParam);
      return TRUE;
    case WM_SETCURSOR:
      if (!OnSetCursor(dialog)) return FALSE;
      SetWindowLongPtrA(dialog, DWLP_MSGRESULT, TRUE);
      return TRUE;
    case WM_TIMER:
      if (wParam == kGlobalColorStepTimer) OnStepTimer(dialog);
      if (wParam == kGlobalColorSettleTimer) OnSettleTimer(dialog);
      if (wParam == kHintTimerId) UpdateHintLine(dialog, kGlobalColorHintDialog, nullptr);
      return TRUE;
    case WM_PAINT:
      OnPaint(dialog);
      return TRUE;
    case WM_WINDOWPOSCHANGED:
      StoreWindowPosition(dialog, kGlobalColorPositionSlot);
      return FALSE;
    case WM_NOTIFY:
      return OnTooltipNeedText(kGlobalColorHintDialog, dialog, reinterpret_cast<const NMHDR*>(lParam));
    case WM_DESTROY:
      OnDestroy(dialog);
      return FALSE;
    default:
      return FALSE;
  }
}

void RunGlobalColorDialog(HWND parent) {
  FrameRecord* frame = gCurrentFrame;
  if (gToolDialogBusy || !frame) return;
  RebuildPreviewLattice();
  gState.cancelled = false;
  std::memcpy(gState.cancelBase, frame->globalColorBase, sizeof gState.cancelBase);
  gState.ranges = OpenGlobalColorState();
  for (int k = 0; k < 4; ++k)
    for (int p = 1; p <= 5; ++p) {
      gState.cancelPoints[k][p - 1] = frame->tone[k].gradationY[p];
      gState.cancelOffsets[k][p - 1] = frame->globalColorOffset[k].values[p - 1];
    }
  const uint16_t hovered = gHoveredGradationPoint;
  RunToolDialog(kGlobalColorDialog, parent, GlobalColorDialogProc, 0, GlobalColorMsgFilter);
  gHoveredGradationPoint = hovered;
  FreePreviewLattice();
  CloseGlobalColorState(gState.ranges);
  bool changed = false;
  for (int k = 0; k < 4; ++k)
    for (int p = 1; p <= 5; ++p) {
      // A base that had to be limited at opening would turn the restored
      // points into other offsets: Abbruch keeps the stored ones.
      if (gState.cancelled) frame->globalColorOffset[k].values[p - 1] = gState.cancelOffsets[k][p - 1];
      changed = changed || frame->tone[k].gradationY[p] != gState.cancelPoints[k][p - 1] ||
                frame->globalColorOffset[k].values[p - 1] != gState.cancelOffsets[k][p - 1];
    }
  // Abbruch leaves the frame as it was, the base included.
  if (gState.cancelled) std::memcpy(frame->globalColorBase, gState.cancelBase, sizeof gState.cancelBase);
  // The job rows show which tools changed the frame.
  if (changed) ComputeToolActiveFlags(frame);
}
