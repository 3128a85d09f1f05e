// Watches a window of another program that shows while that program works
// without taking messages (a long write's progress window), as the screen
// shows it. Started before the work, it looks for the window again and again;
// each time the window's pixels on the screen have changed it saves them as a
// .bmp and prints the places of the controls in that picture and their texts.
// It looks until the file END appears (the test makes it once the work has
// ended) or its deadline passes, and never sends the window a message.
//   window_watch CLASS CAPTION END PREFIX ID...
// The window is the first top-level window of the class and caption that holds
// every control ID. Printed: "watching" once it looks; per reading
//   reading N PREFIX-N.bmp
//   control ID at LEFT,TOP,RIGHT,BOTTOM text "TEXT"
// (its client area; in the text, bytes above 127, quotes and backslashes as \xNN)
// and at the end "readings: N".
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "foundation/dialogs/testing/event_wait.h"
#include "tools/tests/screen_part.h"

namespace {

// The readings saved at most: a bar that moves by single steps changes a few hundred times.
constexpr int kMostReadings = 400;
constexpr int kDeadlineMilliseconds = 900000;

struct Wanted {
  const char* className;
  const char* caption;
  std::vector<int> ids;
  HWND found = nullptr;
};

BOOL CALLBACK FindWanted(HWND top, LPARAM search) {
  auto* wanted = reinterpret_cast<Wanted*>(search);
  char className[64] = "", caption[128] = "";
  GetClassNameA(top, className, sizeof className);
  GetWindowTextA(top, caption, sizeof caption);
  if (lstrcmpA(className, wanted->className) != 0 || lstrcmpA(caption, wanted->caption) != 0) return TRUE;
  for (int id : wanted->ids)
    if (!GetDlgItem(top, id)) return TRUE;
  wanted->found = top;
  return FALSE;
}

// The window while it is shown, else null.
HWND ShownWindow(Wanted& wanted) {
  wanted.found = nullptr;
  EnumWindows(FindWanted, reinterpret_cast<LPARAM>(&wanted));
  return wanted.found && IsWindowVisible(wanted.found) ? wanted.found : nullptr;
}

// A control's text as the window manager holds it (no message to its busy thread).
std::string ControlText(HWND control) {
  wchar_t wide[256] = L"";
  InternalGetWindowText(control, wide, 256);
  char text[256] = "";
  WideCharToMultiByte(1252, 0, wide, -1, text, sizeof text, nullptr, nullptr);
  std::string printable;
  for (const char* c = text; *c; ++c) {
    const unsigned char byte = static_cast<unsigned char>(*c);
    char escaped[8];
    std::snprintf(escaped, sizeof escaped, byte > 127 || byte == '"' || byte == '\\' ? "\\x%02X" : "%c", byte);
    printable += escaped;
  }
  return printable;
}

// Prints the controls' client areas within the window's picture and their texts.
void ReportControls(HWND window, const RECT& frame, const std::vector<int>& ids) {
  for (int id : ids) {
    HWND control = GetDlgItem(window, id);
    RECT client = {};
    GetClientRect(control, &client);
    MapWindowPoints(control, nullptr, reinterpret_cast<POINT*>(&client), 2);
    std::printf("control %d at %ld,%ld,%ld,%ld text \"%s\"\n", id, client.left - frame.left, client.top - frame.top,
                client.right - frame.left, client.bottom - frame.top, ControlText(control).c_str());
  }
}

bool Ended(const char* end) { return GetFileAttributesA(end) != INVALID_FILE_ATTRIBUTES; }

}  // namespace

int main(int argc, char** argv) {
  if (argc < 6) {
    std::fprintf(stderr, "usage: window_watch CLASS CAPTION END PREFIX ID...\n");
    return 2;
  }
  Wanted wanted{argv[1], argv[2], {}};
  for (int i = 5; i < argc; ++i) wanted.ids.push_back(std::atoi(argv[i]));
  const char* end = argv[3];
  const std::string prefix = argv[4];
  std::printf("watching\n");
  std::fflush(stdout);
  int readings = 0;
  ScreenPart last;
  WaitUntil(
      [&] {
        if (Ended(end) || readings == kMostReadings) return true;
        HWND window = ShownWindow(wanted);
        RECT frame;
        if (!window || !GetWindowRect(window, &frame)) return false;
        ScreenPart seen = CopyScreen(frame);
        // A copy counts only when the window was there, in that place, all the while.
        RECT after;
        if (ShownWindow(wanted) != window || !GetWindowRect(window, &after) || !EqualRect(&frame, &after) ||
            (seen.width == last.width && seen.height == last.height && seen.rows == last.rows))
          return false;
        const std::string path = prefix + "-" + std::to_string(++readings) + ".bmp";
        if (!WriteBmp(seen, path.c_str())) {
          std::printf("reading %d not saved to %s\n", readings, path.c_str());
          return true;
        }
        std::printf("reading %d %s\n", readings, path.c_str());
        ReportControls(window, frame, wanted.ids);
        std::fflush(stdout);
        last = std::move(seen);
        return false;
      },
      kDeadlineMilliseconds);
  std::printf("readings: %d%s\n", readings, Ended(end) ? "" : " (the end was not marked)");
  return 0;
}
