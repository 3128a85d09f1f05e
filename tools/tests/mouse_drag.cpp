// Drags with the mouse as a person does, by SendInput from a program of its
// own: presses at the first point, waits until the pressed window's thread
// has taken the mouse (a drag holds the capture), jumps to each further point
// but the last, goes to the last in small steps and lets go there, then waits
// until the capture is given back. --shot saves the screen as a .bmp just
// before letting go, --after once the drag has ended. --plain: the window
// follows the button itself without taking the capture, so nothing is waited for.
// (Keys held during a drag come from the display: Wine's drag loop does not see
// keys injected here.) --where only prints the points' places on the screen.
//   mouse_drag [--plain] [--shot PATH] [--after PATH] POINT [POINT...] POINT
//   mouse_drag --where POINT...
// POINT is CLASS[/CAPTION][:ID]@FX,FY: the place at the fractions FX, FY of
// the client area of the first window of class CLASS (a top-level window or
// one inside one; with that caption when given), or of its child ID.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "foundation/dialogs/testing/event_wait.h"
#include "foundation/dialogs/testing/sent_input_win32.h"
#include "tools/tests/screen_part.h"
#include "tools/tests/window_of_class.h"

namespace {

struct Place {
  HWND window;
  POINT at;
};

bool Resolve(const char* text, Place* place) {
  const char* atSign = std::strchr(text, '@');
  if (!atSign) return false;
  std::string className(text, atSign);
  int id = 0;
  const size_t colon = className.rfind(':');
  if (colon != std::string::npos) {
    id = std::atoi(className.c_str() + colon + 1);
    className.resize(colon);
  }
  double fx = 0, fy = 0;
  if (std::sscanf(atSign + 1, "%lf,%lf", &fx, &fy) != 2) return false;
  HWND found = WindowOfClass(className.c_str());
  HWND window = found && id ? GetDlgItem(found, id) : found;
  if (!window) {
    std::printf("no window %s\n", text);
    return false;
  }
  RECT client;
  GetClientRect(window, &client);
  POINT at = {static_cast<LONG>(client.right * fx), static_cast<LONG>(client.bottom * fy)};
  ClientToScreen(window, &at);
  std::printf("point %s: %ld,%ld (client %ldx%ld)\n", text, at.x, at.y, client.right, client.bottom);
  *place = Place{window, at};
  return true;
}

// Whether the thread of the window holds the mouse capture comes to wanted
// within the time; a slow machine's window takes the press late.
bool WaitForCapture(HWND window, bool wanted, int milliseconds) {
  const DWORD thread = GetWindowThreadProcessId(window, nullptr);
  return WaitUntil(
      [&] {
        GUITHREADINFO info = {};
        info.cbSize = sizeof info;
        const bool held = GetGUIThreadInfo(thread, &info) && info.hwndCapture;
        return held == wanted;
      },
      milliseconds);
}

// The screen as a 24-bit .bmp.
bool SaveScreen(const char* path) {
  const RECT screen = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  const bool written = WriteBmp(CopyScreen(screen), path);
  std::printf("screen %s %s\n", written ? "saved to" : "not saved to", path);
  return written;
}

}  // namespace

int main(int argc, char** argv) {
  bool plain = false, where = false;
  const char* shot = nullptr;
  const char* after = nullptr;
  std::vector<Place> places;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--plain") == 0) {
      plain = true;
    } else if (std::strcmp(argv[i], "--where") == 0) {
      where = true;
    } else if (std::strcmp(argv[i], "--shot") == 0 && i + 1 < argc) {
      shot = argv[++i];
    } else if (std::strcmp(argv[i], "--after") == 0 && i + 1 < argc) {
      after = argv[++i];
    } else {
      Place place;
      if (!Resolve(argv[i], &place)) return 1;
      places.push_back(place);
    }
  }
  if (where) return places.empty() ? 1 : 0;
  if (places.size() < 2) {
    std::fprintf(stderr, "usage: mouse_drag [--plain] [--shot PATH] [--after PATH] POINT [POINT...] POINT\n");
    return 2;
  }
  const Place& from = places.front();
  SendMouseInput(0, from.at);
  Sleep(200);
  SendMouseInput(MOUSEEVENTF_LEFTDOWN, from.at);
  if (plain) {
    Sleep(500);
  } else {
    std::printf("pressed: %s\n", WaitForCapture(from.window, true, 10000) ? "the window holds the mouse"
                                                                            : "no capture seen");
  }
  Sleep(200);
  POINT at = from.at;
  for (size_t i = 1; i + 1 < places.size(); ++i) {
    at = places[i].at;
    SendMouseInput(0, at);
    Sleep(400);
  }
  const POINT to = places.back().at, start = at;
  for (int step = 1; step <= 5; ++step) {
    SendMouseInput(0, POINT{start.x + (to.x - start.x) * step / 5, start.y + (to.y - start.y) * step / 5});
    Sleep(150);
  }
  Sleep(300);
  if (shot) SaveScreen(shot);
  SendMouseInput(MOUSEEVENTF_LEFTUP, to);
  if (plain) {
    Sleep(500);
  } else {
    std::printf("let go: %s\n", WaitForCapture(from.window, false, 20000) ? "the drag ended" : "still held");
  }
  Sleep(500);
  if (after) SaveScreen(after);
  std::printf("done\n");
  return 0;
}
