// Another program asks the data source to open an image, as a separate
// process does: a "CSx" block of command 1 (version 1, re-open flag 0 unless
// given) sent by WM_COPYDATA to the source's floating palette, the floating
// tool window with the Scan button 1017. Waits up to a minute for the palette;
// prints the answer and then the caption of the source's main window.
//   send_image <image path> [re-open flag]
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "foundation/dialogs/testing/event_wait.h"
#include "tools/tests/window_of_class.h"

namespace {

BOOL CALLBACK FindPalette(HWND window, LPARAM found) {
  char className[32];
  if (!GetClassNameA(window, className, sizeof className) || std::strcmp(className, "QBFloatingDialog") != 0 ||
      !GetDlgItem(window, 1017))
    return TRUE;
  *reinterpret_cast<HWND*>(found) = window;
  return FALSE;
}

HWND WaitForPalette() {
  HWND found = nullptr;
  WaitUntil([&] { return !EnumWindows(FindPalette, reinterpret_cast<LPARAM>(&found)) && found; }, 60000);
  return found;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3 || std::strlen(argv[1]) >= 256) {
    std::fprintf(stderr, "usage: send_image <image path of fewer than 256 characters> [re-open flag]\n");
    return 2;
  }
  HWND palette = WaitForPalette();
  if (!palette) {
    std::printf("no palette of the source\n");
    return 1;
  }
  unsigned char block[276] = {'C', 'S', 'x', 0, 1, 0, 0, 0, 1, 0, 0, 0};
  std::memcpy(block + 16, argv[1], std::strlen(argv[1]) + 1);
  // Little-endian, as the palette reads the block's words.
  const unsigned long reopen = argc > 2 ? std::strtoul(argv[2], nullptr, 10) : 0;
  for (int byte = 0; byte < 4; ++byte) block[272 + byte] = static_cast<unsigned char>(reopen >> (8 * byte));
  COPYDATASTRUCT data = {0, sizeof block, block};
  DWORD_PTR answer = 0;
  if (!SendMessageTimeoutA(palette, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data), SMTO_NORMAL, 120000, &answer)) {
    std::printf("CSx not answered\n");
    return 1;
  }
  char caption[256] = "";
  if (HWND main = WindowOfClass("QBDialog")) GetWindowTextA(main, caption, sizeof caption);
  std::printf("CSx answer %d, caption \"%s\"\n", static_cast<int>(answer), caption);
  return 0;
}
