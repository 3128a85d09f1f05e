#include "ui/shell/win32/palette_buttons_win32.h"

#include "foundation/system.h"
#include "output/job_manager.h"
#include "state/data_source_state.h"

namespace {

constexpr int kCancelButton = 1018;
constexpr uint32_t kQuitString = 31;    // "Beenden"
constexpr uint32_t kCancelString = 32;  // "Abbruch"

}  // namespace

void SetCancelButtonText(HWND window, bool busy) {
  if (!window) return;
  char text[64] = "";
  LoadResourceString(GetModuleInstance(), busy || IsEditingJobEntry() ? kCancelString : kQuitString, text,
                     sizeof text);
  SetDlgItemTextA(window, kCancelButton, text);
}

void PumpPaletteMouseInput() {
  HWND palette = static_cast<HWND>(gPaletteWindow);
  MSG message;
  // One message a band, as the band loop leaves no time for more; the other
  // windows take no mouse input while the prescan runs, so theirs is dropped.
  if (!palette || !PeekMessageA(&message, nullptr, WM_MOUSEFIRST, WM_MOUSELAST, PM_REMOVE)) return;
  if (message.hwnd != palette && !IsChild(palette, message.hwnd)) return;
  if (gMainAccelerators[0] && TranslateAcceleratorA(palette, static_cast<HACCEL>(gMainAccelerators[0]), &message))
    return;
  TranslateMessage(&message);
  DispatchMessageA(&message);
}
