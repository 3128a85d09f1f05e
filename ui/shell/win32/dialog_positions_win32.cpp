#include "ui/shell/win32/dialog_positions_win32.h"

#include <algorithm>
#include <vector>

#include "foundation/memory.h"
#include "state/data_source_state.h"
#include "ui/shell/free_place.h"
#include "ui/shell/screen.h"
#include "ui/shell/win32/window_classes_win32.h"
#include "ui/shell/window_state_records.h"

namespace {

UiRect RectOf(HWND window) {
  RECT r = {};
  GetWindowRect(window, &r);
  return UiRect{r.left, r.top, r.right, r.bottom};
}

struct ShownWindows {
  HINSTANCE module;
  std::vector<HWND> windows;
};

// The shown windows of the data source on this thread: its own dialogs and
// tool windows, not the host's.
BOOL CALLBACK CollectShown(HWND window, LPARAM data) {
  auto* shown = reinterpret_cast<ShownWindows*>(data);
  if (IsWindowVisible(window) && reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(window, GWLP_HINSTANCE)) == shown->module)
    shown->windows.push_back(window);
  return TRUE;
}

// The windows a tool window must not cover: the source's shown windows, and
// the palette, which is placed before its pages make the densitometer's
// window and shown only after.
std::vector<UiRect> OccupiedRects(HWND placed) {
  ShownWindows shown = {static_cast<HINSTANCE>(GetModuleInstance()), {}};
  EnumThreadWindows(GetCurrentThreadId(), CollectShown, reinterpret_cast<LPARAM>(&shown));
  HWND tools[kToolWindowCapacity];
  ListToolWindows(tools);
  if (tools[kToolPalette] && !IsWindowVisible(tools[kToolPalette])) shown.windows.push_back(tools[kToolPalette]);
  std::vector<UiRect> rects;
  for (HWND window : shown.windows)
    if (window != placed) rects.push_back(RectOf(window));
  return rects;
}

// A slot that holds its default opens its window where it covers none of
// the source's shown windows. A window at a stored place that has grown
// since (a dialog fitted around its pages) is pulled back onto the work area
// as far as it would leave it.
POINT PlaceOfSlot(HWND window, int slot) {
  const DialogPosition at = gDialogPositions[slot];
  const UiRect size = RectOf(window);
  const int32_t width = size.right - size.left, height = size.bottom - size.top;
  const UiRect work = CurrentWorkArea();
  if (!IsDefaultDialogPosition(slot)) {
    return POINT{std::max(work.left, std::min(at.x, work.right - width)),
                 std::max(work.top, std::min(at.y, work.bottom - height))};
  }
  const UiRect atDefault = {at.x, at.y, at.x + width, at.y + height};
  HWND main = static_cast<HWND>(gMainDialog);
  const UiRect mainRect = main && main != window && IsWindowVisible(main) ? RectOf(main) : UiRect{};
  const UiRect place = FreePlaceFor(atDefault, mainRect, OccupiedRects(window), work);
  return POINT{place.left, place.top};
}

}  // namespace

void RestoreDialogPosition(HWND window, int slot) {
  RECT r;
  GetWindowRect(window, &r);
  const int width = r.right - r.left;
  const int height = r.bottom - r.top;
  if (slot == kCentredSlot) {
    MoveWindow(window, (GetSystemMetrics(SM_CXSCREEN) - width) / 2, (GetSystemMetrics(SM_CYSCREEN) - height) / 2,
               width, height, TRUE);
  } else if (slot >= 0 && slot < kDialogPositionSlots) {
    const POINT place = PlaceOfSlot(window, slot);
    MoveWindow(window, place.x, place.y, width, height, TRUE);
  }
}

void StoreWindowPosition(HWND window, int slot) {
  RECT r;
  if (GetWindowRect(window, &r)) StoreDialogPosition(slot, r.left, r.top);
}
