/*
 * Runs the modal dialog whose two tabs edit the current frame's selective colour correction. Its
 * shared state is gTabs, which names the dialog and the one page alive at a time. A tab change
 * destroys the old page on TCN_SELCHANGING and creates the new one on TCN_SELCHANGE, and the
 * opening selection goes the same way. A repeating timer updates the hint line and redraws the
 * wheel after the dialog was moved. The functions at the end let other code ask for the page or
 * the preview.
 */
#include "ui/color/selective_color_dialog_win32.h"

#include <commctrl.h>

#include "foundation/system.h"
#include "state/data_source_state.h"
#include "ui/color/matrix_page_win32.h"
#include "ui/color/selective_color_page_win32.h"
#include "ui/shell/pending_field_edit.h"
#include "ui/shell/tool_windows.h"
#include "ui/shell/win32/dialog_positions_win32.h"
#include "ui/shell/win32/hints_win32.h"
#include "ui/shell/win32/preview_window_win32.h"
#include "ui/tone/tool_dialog_frame_win32.h"

namespace {

constexpr uint32_t kTitleString = 308, kSixTabString = 319, kTwelveTabString = 320;
constexpr UINT_PTR kHintTimer = 5011;

// Reset when the dialog opens and again when it is destroyed, so null handles mean that no dialog
// or page exists.
struct TabDialog {
  HWND dialog = nullptr;
  HWND page = nullptr;
  bool sixColour = false;
  bool moved = false;
};
TabDialog gTabs;

HWND Tabs(HWND dialog) { return GetDlgItem(dialog, kSelectiveColorTabs); }

void InsertTab(HWND dialog, int index, uint32_t stringId) {
  char text[64] = "";
  LoadResourceString(ToolResourceModule(), stringId, text, sizeof text);
  TCITEMA item = {};
  item.mask = TCIF_TEXT;
  item.pszText = text;
  SendMessageA(Tabs(dialog), TCM_INSERTITEMA, index, reinterpret_cast<LPARAM>(&item));
}

void ShowPage(HWND dialog, int tab) {
  if (!gCurrentFrame) return;
  // The chosen tab is stored in the frame itself: tab 0 gives mode 1, tab 1 gives mode 2. The
  // dialog reads it back to choose its opening tab.
  gCurrentFrame->selectiveColorMode = tab == 0 ? 1 : 2;
  gTabs.sixColour = tab == 0;
  gTabs.page = tab == 0 ? CreateSelectiveColorPage(dialog) : CreateMatrixPage(dialog);
  if (!gTabs.page) return;
  RECT tabs = {}, page = {};
  GetWindowRect(Tabs(dialog), &tabs);
  // The rectangle is turned from screen to dialog coordinates as two points, because SetWindowPos
  // places a child relative to its parent.
  MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&tabs), 2);
  GetWindowRect(gTabs.page, &page);
  const int width = page.right - page.left;
  // Centred across the tab control: with tabs from 10 to 610 and a page 500 wide, the left edge is
  // 10 + (600 - 500) / 2 = 60.
  SetWindowPos(gTabs.page, HWND_TOP, tabs.left + (tabs.right - tabs.left - width) / 2, tabs.top + 30, 0, 0,
               SWP_NOSIZE | SWP_NOREDRAW);
  ShowWindow(gTabs.page, SW_SHOW);
  UpdateWindow(gTabs.page);
  InvalidateRect(gTabs.page, nullptr, TRUE);
}

// May be called with no page, as on the first tab selection.
void DestroyPage() {
  if (gTabs.page) DestroyWindow(gTabs.page);
  gTabs.page = nullptr;
}

void OnSelectiveColorTabNotify(HWND dialog, const NMHDR* header) {
  if (header->idFrom != kSelectiveColorTabs) return;
  if (header->code == TCN_SELCHANGING) DestroyPage();
  if (header->code == TCN_SELCHANGE)
    ShowPage(dialog, static_cast<int>(SendMessageA(Tabs(dialog), TCM_GETCURSEL, 0, 0)));
}

// TCM_SETCURSEL sends no notifications of its own, so both are sent by hand around it. Without
// them no page would be created.
void SelectTab(HWND dialog, int tab) {
  NMHDR header = {Tabs(dialog), kSelectiveColorTabs, static_cast<UINT>(TCN_SELCHANGING)};
  SendMessageA(dialog, WM_NOTIFY, kSelectiveColorTabs, reinterpret_cast<LPARAM>(&header));
  SendMessageA(Tabs(dialog), TCM_SETCURSEL, tab, 0);
  header.code = static_cast<UINT>(TCN_SELCHANGE);
  SendMessageA(dialog, WM_NOTIFY, kSelectiveColorTabs, reinterpret_cast<LPARAM>(&header));
}

void OnSelectiveColorDialogInit(HWND dialog) {
  gTabs = TabDialog{};
  gTabs.dialog = dialog;
  RestoreDialogPosition(dialog, kSelectiveColorSlot);
  char title[128] = "";
  LoadResourceString(ToolResourceModule(), kTitleString, title, sizeof title);
  SetWindowTextA(dialog, title);
  InsertTab(dialog, 0, kSixTabString);
  InsertTab(dialog, 1, kTwelveTabString);
  // Any mode but 1, and also a missing frame, opens the second tab.
  SelectTab(dialog, gCurrentFrame && gCurrentFrame->selectiveColorMode == 1 ? 0 : 1);
  SetTimer(dialog, kHintTimer, 250, nullptr);
}

void OnSelectiveColorDialogTimer(HWND dialog) {
  // The timer is stopped during the work and started again at its end, so the next tick comes 250
  // ms after this one has finished.
  KillTimer(dialog, kHintTimer);
  // The wheel waits for the mouse button to be released, so it is redrawn once after a drag and
  // not at each step of it.
  if (gTabs.moved && !IsKeyDown(kVirtualKeyLeftButton)) {
    RedrawActivePageWheel(dialog);
    gTabs.moved = false;
  }
  const WinPoint cursor = CursorScreenPosition();
  const POINT p = {cursor.x, cursor.y};
  if (WindowFromPoint(p) == Tabs(dialog) && gTabs.page)
    UpdateHintLine(dialog, gTabs.sixColour ? kSelectiveColorPage : kMatrixPage, gTabs.page);
  else
    UpdateHintLine(dialog, kSelectiveColorDialog, nullptr);
  SetTimer(dialog, kHintTimer, 250, nullptr);
}

INT_PTR CALLBACK TabDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      OnSelectiveColorDialogInit(dialog);
      return TRUE;
    case WM_COMMAND:
      if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) {
        // The page goes first, while gTabs still describes it and its parent still exists.
        DestroyPage();
        EndDialog(dialog, LOWORD(wParam) == IDOK ? 1 : 0);
      }
      return TRUE;
    case WM_NOTIFY:
      OnSelectiveColorTabNotify(dialog, reinterpret_cast<const NMHDR*>(lParam));
      return TRUE;
    case WM_TIMER:
      if (wParam == kHintTimer) OnSelectiveColorDialogTimer(dialog);
      return TRUE;
    case WM_WINDOWPOSCHANGED: {
      const WINDOWPOS* pos = reinterpret_cast<const WINDOWPOS*>(lParam);
      // Without SWP_NOMOVE the position may have changed; a mere resize or change of order leaves
      // the stored position alone.
      if (!(pos->flags & SWP_NOMOVE)) {
        StoreWindowPosition(dialog, kSelectiveColorSlot);
        gTabs.moved = true;
      }
      return FALSE;
    }
    case WM_DESTROY:
      KillTimer(dialog, kHintTimer);
      gTabs = TabDialog{};
      return FALSE;
    default:
      return FALSE;
  }
}

}  // namespace

void SelectiveColorDialog(HWND owner) {
  if (gToolDialogBusy) return;
  // The frame panel's pending field is neither applied nor put back meanwhile;
  // the tool frame prepares the densitometer and the fixed points.
  const uint16_t pending = gPendingEditId;
  gPendingEditId = kNoPendingEdit;
  RunToolDialog(kSelectiveColorDialog, owner, TabDialogProc, 0, nullptr);
  gPendingEditId = pending;
}

void RefreshIfMatrixPage(HWND window) {
  // With no page open gTabs.page is null, so a null window would match it without the first test.
  if (window && window == gTabs.page) RefreshMatrixPreview();
}

void RedrawActivePageWheel(HWND tabDialog) {
  if (tabDialog != gTabs.dialog || !gTabs.page) return;
  // The flag tells which of the two page types gTabs.page holds, since the handle alone does not.
  if (gTabs.sixColour) RedrawSelectiveColorWheel(gTabs.page);
  else RedrawMatrixWheel();
}

bool IsCursorOverPreview() {
  const WinPoint cursor = CursorScreenPosition();
  const POINT p = {cursor.x, cursor.y};
  // Tool windows and the tab dialog may lie over the preview, so they are ruled out before its
  // rectangle is tested.
  if (PointInToolWindow(p.x, p.y)) return false;
  RECT r = {};
  if (gTabs.dialog && GetWindowRect(gTabs.dialog, &r) && PtInRect(&r, p)) return false;
  HWND preview = MainPreviewControl();
  return preview && GetWindowRect(preview, &r) && PtInRect(&r, p);
}
