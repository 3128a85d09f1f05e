// CreateDisplayBitmap under Wine's gdi32: the bitmap holds the pixels, as a
// device-dependent bitmap and as a DIB section; a device that cannot take DIBs
// is refused.
#include <gtest/gtest.h>
#include <windows.h>
#include <winspool.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "foundation/dialogs/testing/gdi_handles_win32.h"
#include "imagelib/display_bitmap.h"
#include "imagelib/imagelib.h"
#include "imagelib/library_context.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Seven pixels make rows of 21 bytes, which a DIB pads to 24, so a mistake in the row stride
// changes the pixels.
constexpr int kWidth = 7;
constexpr int kHeight = 5;

// Rows from the top down in R, G, B order. The values stay within 0 to 255 (the blue ends at 200 -
// 60 - 28 = 112) and differ by channel, row and column, so swapped or flipped pixels are noticed.
Bytes Pixels() {
  Bytes rgb;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x)
      rgb.insert(rgb.end(), {static_cast<uint8_t>(x * 36), static_cast<uint8_t>(y * 60 + 5),
                             static_cast<uint8_t>(200 - x * 10 - y * 7)});
  return rgb;
}

// The first printer installed in this prefix, or an empty name.
std::string FirstPrinter() {
  // The first call has no buffer and only asks for the size needed; the second fills the block.
  DWORD needed = 0, count = 0;
  EnumPrintersA(PRINTER_ENUM_LOCAL, nullptr, 4, nullptr, 0, &needed, &count);
  std::vector<BYTE> block(needed);
  if (needed == 0 || !EnumPrintersA(PRINTER_ENUM_LOCAL, nullptr, 4, block.data(), needed, &needed, &count) ||
      count == 0)
    return "";
  // The name points into block, so it is copied into the returned string before block is freed.
  return reinterpret_cast<const PRINTER_INFO_4A*>(block.data())->pPrinterName;
}

// The bitmap's pixels as top-down R, G, B, through a 24-bit GetDIBits.
Bytes BitmapPixels(HBITMAP bitmap, int width, int height) {
  BITMAPINFO info = {};
  // The negative height asks GetDIBits for rows from the top down, the order Pixels uses.
  info.bmiHeader = {sizeof(BITMAPINFOHEADER), width, -height, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
  const int stride = (width * 3 + 3) & ~3;
  Bytes bits(static_cast<size_t>(stride) * height);
  HDC screen = GetDC(nullptr);
  const int rows = GetDIBits(screen, bitmap, 0, height, bits.data(), &info, DIB_RGB_COLORS);
  ReleaseDC(nullptr, screen);
  EXPECT_EQ(rows, height);
  Bytes rgb;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      // A 24-bit DIB stores blue first, so the three bytes are turned round.
      const uint8_t* p = &bits[static_cast<size_t>(y) * stride + x * 3];
      rgb.insert(rgb.end(), {p[2], p[1], p[0]});
    }
  return rgb;
}

TEST(DisplayBitmap, HoldsThePixelsAsADeviceBitmapAndAsADibSection) {
  const Bytes pixels = Pixels();
  for (int section : {0, 1}) {
    SCOPED_TRACE(section ? "DIB section" : "device-dependent bitmap");
    // The context's flag chooses the kind of bitmap; it is set back to 0 after the loop so that
    // later tests start from the device-dependent kind.
    imagelib::GetContext()->dib_section = section;
    HBITMAP bitmap = CreateDisplayBitmap(pixels.data(), kWidth, kHeight, nullptr, nullptr);
    ASSERT_NE(bitmap, nullptr) << "error " << GetLastImageError();
    EXPECT_EQ(GetLastImageError(), kImageOk);
    DIBSECTION dib = {};
    // GetObject fills a whole DIBSECTION only for a DIB section; for a device-dependent bitmap it
    // gives just the smaller BITMAP, so the returned size tells the two apart.
    const int described = GetObject(bitmap, sizeof dib, &dib);
    EXPECT_EQ(described == sizeof dib, section == 1) << "GetObject answered " << described;
    EXPECT_EQ(BitmapPixels(bitmap, kWidth, kHeight), pixels);
    DeleteObject(bitmap);
  }
  imagelib::GetContext()->dib_section = 0;
}

// LOGPALETTE declares a single entry at its end, so a struct of the same layout with room for two
// is passed in its place. The caller deletes the palette.
HPALETTE BlackAndWhitePalette() {
  struct {
    WORD version, entries;
    PALETTEENTRY colors[2];
  } logical = {0x300, 2, {{0, 0, 0, 0}, {255, 255, 255, 0}}};
  return CreatePalette(reinterpret_cast<LOGPALETTE*>(&logical));
}

TEST(DisplayBitmap, TakesTheGivenDeviceAndPalette) {
  const Bytes pixels = Pixels();
  // A window's context: a memory context would make bitmaps of its own 1 x 1 monochrome one.
  HDC window = GetDC(GetDesktopWindow());
  HPALETTE palette = BlackAndWhitePalette();
  // Noted before the call, to check that the device has this palette selected again afterwards. A
  // palette still selected there could not be cleaned up properly by the DeleteObject below.
  HPALETTE before = static_cast<HPALETTE>(GetCurrentObject(window, OBJ_PAL));
  HBITMAP bitmap = CreateDisplayBitmap(pixels.data(), kWidth, kHeight, palette, window);
  ASSERT_NE(bitmap, nullptr) << "error " << GetLastImageError();
  EXPECT_EQ(GetCurrentObject(window, OBJ_PAL), before) << "the device's own palette comes back";
  EXPECT_EQ(BitmapPixels(bitmap, kWidth, kHeight), pixels);
  DeleteObject(bitmap);
  DeleteObject(palette);
  ReleaseDC(GetDesktopWindow(), window);
}

// A viewer makes a bitmap for each picture it shows: making one takes no GDI
// handle beyond the bitmap the caller deletes.
TEST(DisplayBitmap, MakingAgainKeepsNoGdiHandle) {
  const Bytes pixels = Pixels();
  HDC window = GetDC(GetDesktopWindow());
  HPALETTE palette = BlackAndWhitePalette();
  // Makes one bitmap and deletes it at once, so any handle still held afterwards was left by
  // CreateDisplayBitmap.
  auto make = [&](int section, HPALETTE withPalette, HDC dc) {
    imagelib::GetContext()->dib_section = section;
    HBITMAP bitmap = CreateDisplayBitmap(pixels.data(), kWidth, kHeight, withPalette, dc);
    EXPECT_NE(bitmap, nullptr) << "error " << GetLastImageError();
    DeleteObject(bitmap);
  };
  // The four rows combine both kinds of bitmap with and without a given palette and device, as
  // each combination uses other GDI objects.
  struct Row {
    const char* name;
    std::function<void()> work;
  } rows[] = {
      {"device-dependent bitmap for the screen", [&] { make(0, nullptr, nullptr); }},
      {"DIB section for the screen", [&] { make(1, nullptr, nullptr); }},
      {"device-dependent bitmap on a window with a palette", [&] { make(0, palette, window); }},
      {"DIB section on a window with a palette", [&] { make(1, palette, window); }},
  };
  for (const Row& row : rows) {
    // A negative count means that handles could not be measured here, so the test is skipped; 0
    // means that the work left none behind.
    const long kept = GdiHandlesKeptBy(row.work);
    if (kept < 0) GTEST_SKIP() << "GDI handles do not run out here";
    EXPECT_EQ(kept, 0) << row.name;
  }
  imagelib::GetContext()->dib_section = 0;
  DeleteObject(palette);
  ReleaseDC(GetDesktopWindow(), window);
}

// A PostScript printer blits and stretches bitmaps but cannot take a DIB as one.
TEST(DisplayBitmap, RefusesADeviceWithoutDibSupportWith26) {
  // Needs an installed printer that opens and lacks RC_DI_BITMAP. Anything else skips the test, as
  // the refusal could not be provoked.
  const std::string name = FirstPrinter();
  if (name.empty()) GTEST_SKIP() << "no printer is installed in this Wine prefix";
  HDC printer = CreateDCA("WINSPOOL", name.c_str(), nullptr, nullptr);
  if (!printer) GTEST_SKIP() << "printer " << name << " gives no device context";
  if (GetDeviceCaps(printer, RASTERCAPS) & RC_DI_BITMAP) {
    DeleteDC(printer);
    GTEST_SKIP() << "printer " << name << " takes DIBs";
  }
  const Bytes pixels = Pixels();
  HBITMAP bitmap = CreateDisplayBitmap(pixels.data(), kWidth, kHeight, nullptr, printer);
  EXPECT_EQ(bitmap, nullptr);
  EXPECT_EQ(GetLastImageError(), kImageNoDibDevice);
  // Reached with a bitmap only when the expectation above failed; it is still deleted, so that a
  // failing run keeps no handle.
  if (bitmap) DeleteObject(bitmap);
  DeleteDC(printer);
}

// Checks null pixels and a zero width separately. A depth of 0 at the end shows that the refused
// calls also left the context's nesting count balanced.
TEST(DisplayBitmap, RefusesNullPixelsAndAnEmptySizeWith5) {
  const Bytes pixels = Pixels();
  EXPECT_EQ(CreateDisplayBitmap(nullptr, kWidth, kHeight, nullptr, nullptr), nullptr);
  EXPECT_EQ(GetLastImageError(), kImageBadArgument);
  EXPECT_EQ(CreateDisplayBitmap(pixels.data(), 0, kHeight, nullptr, nullptr), nullptr);
  EXPECT_EQ(GetLastImageError(), kImageBadArgument);
  EXPECT_EQ(imagelib::GetContext()->depth, 0);
}

}  // namespace
