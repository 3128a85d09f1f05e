#include "ui/shell/win32/palette_buttons_win32.h"

#include "foundation/system.h"
#include "output/job_manager.h"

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
