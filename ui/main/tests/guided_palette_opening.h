// The main dialog opens the guided palette by a command it posts to itself
// at start; the tests run that command as the host's message loop would.
#pragma once

#include <windows.h>

#include <vector>

#include "state/data_source_state.h"

// Dispatches the main dialog's queued tool-strip command 1217; the dialog's
// other queued commands stay queued, in their order.
inline void RunPostedGuidedPaletteCommand() {
  constexpr WORD kGuidedPaletteCommand = 1217;
  HWND main = static_cast<HWND>(gMainDialog);
  if (!main) return;
  std::vector<MSG> others;
  MSG message;
  while (PeekMessageA(&message, main, WM_COMMAND, WM_COMMAND, PM_REMOVE)) {
    if (LOWORD(message.wParam) == kGuidedPaletteCommand) {
      DispatchMessageA(&message);
    } else {
      others.push_back(message);
    }
  }
  for (const MSG& other : others) PostMessageA(other.hwnd, other.message, other.wParam, other.lParam);
}
