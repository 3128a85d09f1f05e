// The preview matched for the monitor through the system's colour module
// (mode 1): a generated picture goes from the internal profile to the monitor
// profile, both written by make_monitor_profiles.py; the pixels before and
// after are left in monitor_match/pixels.txt for check_monitor_match.py to
// compare with lcms2's transicc over the same profiles.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "color/color_management.h"
#include "color/color_module.h"
#include "records/defaults_block.h"
#include "records/session_block.h"
#include "state/data_source_state.h"
#include "state/module_state.h"
#include "ui/shell/monitor_matching.h"
#include "ui/shell/win32/preview_rendering_win32.h"

namespace {

// With 16 steps a factor of 17 covers the whole byte range, as 15 x 17 = 255.
constexpr int kSide = 16;
const char kHostMonitorKey[] = "SOFTWARE\\Adobe\\Color\\Monitor\\Monitor0";

// Turns a name relative to the working directory into a full path, and gives an empty string if
// the system cannot.
std::string FullPath(const char* name) {
  char path[MAX_PATH];
  return GetFullPathNameA(name, sizeof path, path, nullptr) ? path : "";
}

TEST(MonitorMatchingByTransform, TheMatchedPreviewIsLeftForTransicc) {
  const std::string internal = FullPath("monitor_match\\internal.icc");
  const std::string monitor = FullPath("monitor_match\\monitor.icc");
  // Missing profiles fail the test, while a system without a colour module only skips it: the
  // first can be put right by running the script.
  ASSERT_NE(GetFileAttributesA(monitor.c_str()), INVALID_FILE_ATTRIBUTES) << "run make_monitor_profiles.py first";
  if (!ColorSystemLoad()) GTEST_SKIP() << "the system has no colour-management module";
  gIcmEnabled = 1;
  // The field is cleared in full first, because the copy leaves out the terminator and the zeros
  // behind the path have to end it.
  std::memset(DefaultsBytes(gDefaults, kDefaultInternalProfile), 0, kDefaultInternalProfile.size);
  std::memcpy(DefaultsBytes(gDefaults, kDefaultInternalProfile), internal.c_str(), internal.size());
  SetDefault<uint8_t>(gDefaults, kDefaultMonitorMatchingMode, 1);
  // The monitor profile is the host's setting, so that the test knows it whatever the screen has.
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, kHostMonitorKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                            nullptr),
            ERROR_SUCCESS);
  // The stored size includes the terminator, as REG_SZ data requires.
  RegSetValueExA(key, "Monitor Profile", 0, REG_SZ, reinterpret_cast<const BYTE*>(monitor.c_str()),
                 static_cast<DWORD>(monitor.size() + 1));
  SessionBlock session{};
  session.hostSignature = kHostSignature8bim;
  // gSession borrows a local block, so it has to be null again before the test returns.
  gSession = &session;

  BITMAPINFO info = {};
  // The negative height makes row 0 the top one, so i / kSide counts down from the top. At 32 bits
  // the rows have no padding and the pixels can be indexed in one run.
  info.bmiHeader = {sizeof(BITMAPINFOHEADER), kSide, -kSide, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  ASSERT_NE(bitmap, nullptr);
  auto* pixels = static_cast<uint8_t*>(bits);
  for (int i = 0; i < kSide * kSide; ++i) {
    const int x = i % kSide, y = i / kSide;
    uint8_t* p = pixels + 4 * i;  // blue, green, red, unused
    p[2] = static_cast<uint8_t>(x * 17);
    p[1] = static_cast<uint8_t>(y * 17);
    // Blue mixes both axes and wraps, so it does not simply follow red or green: at x = 15, y = 15
    // it is 240 x 3 % 256 = 208.
    p[0] = static_cast<uint8_t>((x * 5 + y * 11) * 3 % 256);
  }
  // The matching changes the bitmap's own pixels, so the originals are copied first.
  const std::vector<uint8_t> before(pixels, pixels + 4 * kSide * kSide);
  HWND window = CreateWindowA("STATIC", "", WS_POPUP, 0, 0, 50, 50, nullptr, nullptr, nullptr, nullptr);
  const bool matched = MatchBitmapForMonitor(bitmap, pixels, RECT{0, 0, kSide, kSide}, window, nullptr,
                                             RECT{0, 0, kSide, kSide});
  // GDI may still hold drawing calls back, and they have to be finished before the bitmap's memory
  // is read directly.
  GdiFlush();
  // A failed match is recorded without leaving the test, so the registry value and the globals
  // below are still put back.
  EXPECT_TRUE(matched) << "no transform from the internal to the monitor profile";
  if (matched) {
    FILE* out = std::fopen("monitor_match\\pixels.txt", "w");
    ASSERT_NE(out, nullptr);
    for (int i = 0; i < kSide * kSide; ++i) {
      const uint8_t *a = &before[4 * i], *b = pixels + 4 * i;
      // The bytes lie in memory as blue, green, red, so the indices run backwards to write red,
      // green, blue, first before and then after the matching. Each pixel takes one line, 256 in
      // all.
      std::fprintf(out, "%d %d %d %d %d %d\n", a[2], a[1], a[0], b[2], b[1], b[0]);
    }
    std::fclose(out);
  }

  DestroyWindow(window);
  DeleteObject(bitmap);
  gSession = nullptr;
  RegDeleteValueA(key, "Monitor Profile");
  RegCloseKey(key);
  RegDeleteKeyA(HKEY_LOCAL_MACHINE, kHostMonitorKey);
  SetDefault<uint8_t>(gDefaults, kDefaultMonitorMatchingMode, 0);
  // The transform is released while the colour module is still loaded, and the module is unloaded
  // last.
  FreeMonitorTransform();
  gIcmEnabled = 0;
  ColorSystemUnload();
}

}  // namespace
