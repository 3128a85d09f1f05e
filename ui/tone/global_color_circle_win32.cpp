// The global colour dialog's colour circle under the pointer: a press or drag
// on the circle sets the balance from the point, a press in a corner steps it
// toward the sector's colour while held, and the circle's cursor.
#include "ui/tone/global_color_dialog_parts_win32.h"

#include "foundation/system.h"
#include "tone/tone_engine_state.h"
#include "tone/tone_working_copy.h"
#include "ui/shell/main_dialog_support.h"
#include "ui/shell/win32/preview_window_win32.h"
#include "ui/tone/global_color_dialog_win32.h"

using namespace global_color_dialog;

namespace {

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

}  // namespace

namespace global_color_dialog {

void OnButtonDown(HWND dialog, LPARAM lParam) {
  const POINT at = ScreenPoint(dialog, lParam);
  const RECT rect = CircleWindowRect(dialog);
  if (!PtInRect(&rect, at)) return;
  TakeSnapshot();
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

}  // namespace global_color_dialog
