// Presses a button of another program's window, as its click does: the
// button's command posted to the first window of the class (a top-level
// window, or one inside one).
//   press_button <window class> <button id>
#include <windows.h>

#include <cstdio>
#include <cstdlib>

#include "tools/tests/window_of_class.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: press_button <window class> <button id>\n");
    return 2;
  }
  HWND found = WindowOfClass(argv[1]);
  if (!found) {
    std::printf("no window of class %s\n", argv[1]);
    return 1;
  }
  const int id = std::atoi(argv[2]);
  PostMessageA(found, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0);
  std::printf("pressed %d in %s\n", id, argv[1]);
  return 0;
}
