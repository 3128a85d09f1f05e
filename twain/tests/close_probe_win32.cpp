// Stands in for the companion program the source starts for one host: each
// start appends how it was asked to show itself and its arguments to
// "started.txt" beside the program.
#include <windows.h>

#include <cstdio>
#include <cstring>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR arguments, int) {
  char path[MAX_PATH] = "";
  GetModuleFileNameA(nullptr, path, sizeof path);
  char* name = std::strrchr(path, '\\');
  if (!name) return 1;
  std::strcpy(name + 1, "started.txt");
  STARTUPINFOA start = {};
  start.cb = sizeof start;
  GetStartupInfoA(&start);
  FILE* out = std::fopen(path, "a");
  if (!out) return 1;
  std::fprintf(out, "show %d arguments \"%s\"\n", (start.dwFlags & STARTF_USESHOWWINDOW) ? start.wShowWindow : -1,
               arguments);
  std::fclose(out);
  return 0;
}
