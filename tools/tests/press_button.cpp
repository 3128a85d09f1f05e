// Presses a button of another program's window, as its click does: the
// button's command posted to the first window of the class (a top-level
// window, or one inside one).
//   press_button <window class> <button id>
#include <windows.h>

#include <cstdio>
#include <cstdlib>

namespace {

struct Search {
  const char* className;
  HWND found;
};

BOOL CALLBACK FindWindowOfClass(HWND top, LPARAM search) {
  auto* wanted = reinterpret_cast<Search*>(search);
  char className[64];
  if (GetClassNameA(top, className, sizeof className) && lstrcmpA(className, wanted->className) == 0) {
    wanted->found = top;
  } else {
    wanted->found = FindWindowExA(top, nullptr, wanted->className, nullptr);
  }
  return wanted->found == nullptr;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: press_button <window class> <button id>\n");
    return 2;
  }
  Search search = {argv[1], nullptr};
  EnumWindows(FindWindowOfClass, reinterpret_cast<LPARAM>(&search));
  if (!search.found) {
    std::printf("no window of class %s\n", argv[1]);
    return 1;
  }
  const int id = std::atoi(argv[2]);
  PostMessageA(search.found, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0);
  std::printf("pressed %d in %s\n", id, argv[1]);
  return 0;
}
