// Bitmaps stretched with halftoning: one bitmap into a part of another, and
// a bitmap resource scaled into a control of a dialog.
#include <gtest/gtest.h>
#include <windows.h>

#include "foundation/win32/gdi_helpers_win32.h"
#include "ui/shell/win32/bitmap_stretch_win32.h"

namespace {

// The top byte must be zero, because At masks it off before the comparison.
constexpr uint32_t kMarker = 0x00123456;
constexpr UINT kMarkerBitmap = 187;

// FALSE leaves each message to the dialog manager's default handling.
INT_PTR CALLBACK QuietProc(HWND, UINT, WPARAM, LPARAM) { return FALSE; }

// Owns its DIB section. The pixels pointer leads into the bitmap's own memory and is valid only
// until the destructor deletes it.
struct Bitmap32 {
  HBITMAP bitmap = nullptr;
  uint32_t* pixels = nullptr;
  int width;
  Bitmap32(int w, int h, uint32_t fill) : width(w) {
    HDC dc = GetDC(nullptr);
    void* bits = nullptr;
    EXPECT_TRUE(CreateDibSectionForRect(dc, RECT{0, 0, w, h}, &bitmap, &bits, 32));
    ReleaseDC(nullptr, dc);
    pixels = static_cast<uint32_t*>(bits);
    // One running index covers the image because rows of 32-bit pixels have no padding.
    for (int i = 0; i < w * h; ++i) pixels[i] = fill;
  }
  ~Bitmap32() { DeleteObject(bitmap); }
  uint32_t At(int x, int y) const { return pixels[y * width + x] & 0xFFFFFF; }
};

// A uniform colour stays that colour under any stretch: no golden halftone pixels are needed.
TEST(BitmapStretch, TheSourceCoversOnlyTheDestinationRectangle) {
  Bitmap32 source(2, 2, 0x0040A0E0), target(8, 8, kMarker);
  StretchBitmapHalftone(GetDesktopWindow(), source.bitmap, RECT{0, 0, 2, 2}, target.bitmap, RECT{1, 2, 7, 6});
  // GDI may batch drawing calls, so they are flushed before the pixels are read directly from
  // memory.
  GdiFlush();
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) {
      // Right and bottom are exclusive: 6 by 4 gives 24 pixels of the source colour, and the other
      // 40 must keep the marker.
      const bool inside = x >= 1 && x < 7 && y >= 2 && y < 6;
      ASSERT_EQ(target.At(x, y), inside ? 0x0040A0E0u : kMarker) << x << "," << y;
    }
}

TEST(BitmapStretch, AResourceIsScaledIntoAVisibleControlOnly) {
  HWND dialog = CreateDialogParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(100), nullptr, QuietProc, 0);
  ASSERT_NE(dialog, nullptr);
  HWND control = GetDlgItem(dialog, 201);
  // A control counts as visible only while its parent is shown too; SW_SHOWNA shows the dialog
  // without activating it.
  ShowWindow(dialog, SW_SHOWNA);
  RECT client;
  GetClientRect(control, &client);
  ASSERT_GT(client.right, 4);
  // Loaded here only to tell a missing resource from a failed drawing; the call under test gets
  // the id, not this handle.
  HBITMAP resource = LoadBitmapResource(kMarkerBitmap);
  ASSERT_NE(resource, nullptr) << "the marker bitmap is linked in";
  DeleteObject(resource);

  for (bool visible : {false, true}) {
    ShowWindow(control, visible ? SW_SHOWNA : SW_HIDE);
    Bitmap32 canvas(client.right, client.bottom, kMarker);
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    HGDIOBJ old = SelectObject(dc, canvas.bitmap);
    // Gives the control an update region, without which the later check that it was validated
    // would pass for nothing.
    InvalidateRect(control, nullptr, FALSE);
    DrawBitmapResourceScaled(dialog, 201, kMarkerBitmap, dc);
    // The canvas bitmap has to leave the DC before its destructor runs, as GDI does not delete a
    // selected bitmap.
    SelectObject(dc, old);
    DeleteDC(dc);
    ReleaseDC(nullptr, screen);
    GdiFlush();
    int marked = 0;
    for (int y = 0; y < client.bottom; ++y)
      for (int x = 0; x < client.right; ++x) marked += canvas.At(x, y) == kMarker;
    if (visible) {
      EXPECT_EQ(marked, 0) << "the picture and its ground cover the whole control";
      RECT update;
      EXPECT_FALSE(GetUpdateRect(control, &update, FALSE)) << "the control is validated";
    } else {
      EXPECT_EQ(marked, client.right * client.bottom) << "a hidden control is not drawn";
    }
  }
  DestroyWindow(dialog);
}

}  // namespace
