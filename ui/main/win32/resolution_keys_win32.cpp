/*
 * Changes the number in the frame page's resolution field while Ctrl and Shift are held.
 * gCtrlResolutionShown links the two handlers: Ctrl going down sets it, Shift counts only while it
 * is set, and Ctrl going up clears it and has the frame panel refreshed.
 */
#include "ui/main/win32/resolution_keys_win32.h"

#include "foundation/system.h"
#include "frames/frame_panel.h"
#include "frames/panel_sizes.h"
#include "records/frame_record.h"
#include "session/device_layer.h"
#include "state/data_source_state.h"
#include "ui/frames/frame_page_win32.h"

namespace {

const FrameRecord& CurrentFrame() { return gCurrentFrame ? *gCurrentFrame : gScanFrame; }

// The field shows dpi, the only resolution unit, so no unit factor applies.
void ShowResolution(double dpi) {
  HWND page = PaletteFramePage();
  if (!page) return;
  SuspendFieldUpdates(false);
  // Adding a half before the cut rounds to the nearest whole number: 299.6 becomes 300.
  SetDlgItemInt(page, kOutputResolutionField, static_cast<UINT>(static_cast<int>(dpi + 0.5)), TRUE);
  SuspendFieldUpdates(true);
}

void ShowScanResolution() { ShowResolution(ComputeScanResolution(&CurrentFrame())); }

// The window under the cursor chooses its cursor again for the keys now held.
void RefreshCursorOver(HWND top) {
  POINT at;
  if (!top || !GetCursorPos(&at)) return;
  HWND under = WindowFromPoint(at);
  // Windows asks for a cursor when the mouse moves, not when a key changes, so the message is sent
  // by hand, and only inside the given window.
  if (under && (under == top || IsChild(top, under)))
    SendMessageA(under, WM_SETCURSOR, reinterpret_cast<WPARAM>(under), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
}

}  // namespace

void ResolutionKeyDown(WPARAM key) {
  if (key == VK_MENU) return;
  if (key == VK_CONTROL && !IsKeyDown(VK_MENU) && GetActiveWindow() != static_cast<HWND>(gJobManagerWindow)) {
    ShowScanResolution();
    gCtrlResolutionShown = 1;
  } else if (key == VK_SHIFT && gCtrlResolutionShown) {
    const FrameRecord& frame = CurrentFrame();
    // The scale is in percent: 300 dpi at a scale of 50 shows 150.
    ShowResolution(frame.outputResolution * frame.outputScaleX * 0.01);
  }
  RefreshCursorOver(static_cast<HWND>(gMainDialog));
}

void ResolutionKeyUp(WPARAM key) {
  if (key == VK_MENU) return;
  if (key == VK_CONTROL && gCtrlResolutionShown) {
    gCtrlResolutionShown = 0;
    RefreshFramePanel();
  } else if (key == VK_SHIFT && gCtrlResolutionShown) {
    // Ctrl is still held here, so the field goes back to the scan resolution and not to the
    // panel's own value.
    ShowScanResolution();
  }
  RefreshCursorOver(static_cast<HWND>(gPaletteWindow));
}
