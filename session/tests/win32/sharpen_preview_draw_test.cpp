// The display bitmaps drawn into the two pictures of a window, whole and zoomed.
#include <windows.h>

#include <gtest/gtest.h>

#include "session/sharpen_preview.h"
#include "session/win32/sharpen_preview_draw_win32.h"

namespace {

// Draws the sharpening preview's two display bitmaps into child controls of a real window and
// reads single screen pixels back to see which part was drawn. The fixture makes the window
// visible and creates the bitmaps from a freshly reset gSharpenPreview; the test fills them with
// plain colours and draws at zoom 1 and 2.
COLORREF PixelAt(HWND window, int x, int y) {
  HDC dc = GetDC(window);
  const COLORREF colour = GetPixel(dc, x, y);
  ReleaseDC(window, dc);
  return colour;
}

class SharpenPreviewDrawTest : public testing::Test {
 protected:
  void SetUp() override {
    window_ = CreateWindowExA(0, "STATIC", "", WS_POPUP | WS_VISIBLE, 0, 0, 200, 100, nullptr, nullptr,
                              GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(window_, nullptr);
    // The controls are 40 by 20 and start at x 0 and 100, so neither covers the pixels read from
    // the other.
    for (int item : {kSharpenAfterItem, kSharpenBeforeItem})
      CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE, item == kSharpenAfterItem ? 0 : 100, 0, 40, 20, window_,
                      reinterpret_cast<HMENU>(static_cast<INT_PTR>(item)), GetModuleHandleA(nullptr), nullptr);
    UpdateWindow(window_);
    gSharpenPreview = SharpenPreviewState{};
    ASSERT_TRUE(CreateSharpenPreviewBitmaps(10, 4));
  }
  void TearDown() override {
    FreeSharpenPreviewBitmaps();
    DestroyWindow(window_);
  }
  HWND Item(int id) const { return GetDlgItem(window_, id); }

  HWND window_ = nullptr;
};

TEST_F(SharpenPreviewDrawTest, WholeBitmapsAtZoomOneAndTheViewWhenZoomed) {
  FillGlobalDib(gSharpenPreview.displayAfter, MakeColorRef(255, 0, 0));
  FillGlobalDib(gSharpenPreview.displayBefore, MakeColorRef(0, 0, 255));
  // The after bitmap's left half green.
  GlobalDib green = CreateGlobalDib(4, 10, 32, true);
  FillGlobalDib(green, MakeColorRef(0, 255, 0));
  CopyGlobalDibRect(green, gSharpenPreview.displayAfter, WinRect{0, 0, 5, 4});
  FreeGlobalDib(green);

  const RECT view = {0, 0, 5, 2};
  // At zoom 1 the view is ignored: ten columns spread over 40 pixels, so x 35 shows column 8, red,
  // and x 5 column 1, green.
  DrawSharpenPreviews(window_, view, 1);
  EXPECT_EQ(PixelAt(Item(kSharpenAfterItem), 35, 10), RGB(255, 0, 0));
  EXPECT_EQ(PixelAt(Item(kSharpenAfterItem), 5, 10), RGB(0, 255, 0));
  EXPECT_EQ(PixelAt(Item(kSharpenBeforeItem), 20, 10), RGB(0, 0, 255));

  // Now the view's five columns fill the 40 pixels: x 35 shows column 4, which is green.
  DrawSharpenPreviews(window_, view, 2);
  EXPECT_EQ(PixelAt(Item(kSharpenAfterItem), 35, 10), RGB(0, 255, 0));
  EXPECT_EQ(PixelAt(Item(kSharpenBeforeItem), 35, 10), RGB(0, 0, 255));
}

}  // namespace
