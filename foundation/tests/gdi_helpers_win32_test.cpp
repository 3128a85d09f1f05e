// Win32 helpers: DIB sections for a rectangle, GlobalDibs drawn into a window.
#include <gtest/gtest.h>

#include "foundation/win32/gdi_helpers_win32.h"
#include "foundation/win32/global_dib_draw_win32.h"

namespace {

// Checks the Win32 drawing helpers by reading back what GDI reports or has drawn. DIB sections
// serve twice: as the thing under test, and as an off-screen target whose pixels can be read
// without showing a window. The caller owns the bitmaps, device contexts and window it gets, and
// releases them in the test.
TEST(DibSection, TopDownOfTheRectanglesSize) {
  // Right and bottom are exclusive: 17 - 10 = 7 wide and 25 - 20 = 5 high. At 24 bits a row has 7
  // * 3 = 21 bytes, padded to 24.
  RECT rect{10, 20, 17, 25};
  HBITMAP bitmap = nullptr;
  void* pixels = nullptr;
  HDC dc = GetDC(nullptr);
  ASSERT_TRUE(CreateDibSectionForRect(dc, rect, &bitmap, &pixels, 24));
  ReleaseDC(nullptr, dc);
  DIBSECTION section;
  // GetObject fills a whole DIBSECTION only for a DIB section; for an ordinary bitmap it returns a
  // smaller size.
  ASSERT_EQ(GetObjectA(bitmap, sizeof section, &section), static_cast<int>(sizeof section));
  EXPECT_EQ(section.dsBm.bmWidth, 7);
  EXPECT_EQ(section.dsBm.bmHeight, 5);
  EXPECT_EQ(section.dsBmih.biBitCount, 24);
  EXPECT_EQ(section.dsBm.bmWidthBytes, 24) << "rows padded to 4 bytes";
  DeleteObject(bitmap);
  EXPECT_EQ(LoadBitmapResource(9999), nullptr);
}

// Rows of a bottom-up image land where they show: its top row is its last stored one.
TEST(GlobalDibDraw, RowsOfABottomUpImageAtTheirPlace) {
  DibHeader* dib = CreateGlobalDib(3, 1, 24, false);
  ASSERT_NE(dib, nullptr);
  const COLORREF shown[3] = {RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255)};
  for (int y = 0; y < 3; ++y) {
    // Row y as shown is stored as row 2 - y, so the red top row goes into the last stored one.
    uint8_t* stored = GlobalDibBits(dib) + (2 - y) * GlobalDibStride(dib);
    stored[0] = GetBValue(shown[y]), stored[1] = GetGValue(shown[y]), stored[2] = GetRValue(shown[y]);
  }
  HWND window = CreateWindowA("STATIC", "", WS_POPUP, 0, 0, 4, 4, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(window, nullptr);
  RECT area{0, 0, 1, 3};
  HBITMAP target = nullptr;
  void* pixels = nullptr;
  HDC screen = GetDC(nullptr);
  ASSERT_TRUE(CreateDibSectionForRect(screen, area, &target, &pixels, 32));
  HDC dc = CreateCompatibleDC(screen);
  ReleaseDC(nullptr, screen);
  HGDIOBJ old = SelectObject(dc, target);
  // White differs from the three row colours, so a row that was not drawn can be told apart.
  PatBlt(dc, 0, 0, 1, 3, WHITENESS);
  DrawGlobalDibRows(dib, window, 0, dc, 0, 1);
  EXPECT_EQ(GetPixel(dc, 0, 0), shown[0]);
  EXPECT_EQ(GetPixel(dc, 0, 1), RGB(255, 255, 255)) << "only the row asked for";
  // The last two arguments are the first row and the row count: this draws rows 1 and 2.
  DrawGlobalDibRows(dib, window, 0, dc, 1, 2);
  EXPECT_EQ(GetPixel(dc, 0, 1), shown[1]);
  EXPECT_EQ(GetPixel(dc, 0, 2), shown[2]);
  PatBlt(dc, 0, 0, 1, 3, WHITENESS);
  DrawGlobalDibRows(dib, window, 0, dc, 0, 0);
  for (int y = 0; y < 3; ++y) EXPECT_EQ(GetPixel(dc, 0, y), shown[y]) << "a row count of 0 draws every row";
  // The bitmap must be out of the device context before DeleteObject, which fails on a bitmap
  // still selected.
  SelectObject(dc, old);
  DeleteDC(dc);
  DeleteObject(target);
  DestroyWindow(window);
  FreeGlobalDib(dib);
}

TEST(WinRect, SharesTheSystemLayout) {
  WinRect r{1, 2, 3, 4};
  EXPECT_EQ(AsRECT(&r)->bottom, 4);
}

}  // namespace
