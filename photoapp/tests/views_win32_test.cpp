// The preview views in a test dialog with two linked views, under Wine: zoom
// steps, fitting, dragging both views, and the paint read back from the screen.
#include <gtest/gtest.h>
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "foundation/dialogs/testing/gdi_handles_win32.h"
#include "photoapp/tests/document_fixture.h"
#include "photoapp/tests/test_resources.h"
#include "photoapp/tests/view_capture.h"
#include "photoapp/views/memory_dc.h"
#include "photoapp/views/preview_button.h"

namespace {

// Claims only WM_INITDIALOG, which lets the dialog manager set the default focus; the dialog's
// other messages get default handling.
INT_PTR CALLBACK PlainDialogProc(HWND, UINT message, WPARAM, LPARAM) { return message == WM_INITDIALOG; }

// The low byte is red, the same layout a COLORREF has: 0x0000FF becomes pure red. Bits above the
// 24 colour bits are dropped.
COLORREF AsColorRef(int rgb) { return RGB(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF); }

// Compares edge by edge without stopping, so a failure shows whether the rectangle moved or
// changed size.
void ExpectRect(const RECT& actual, const RECT& expected, const std::string& what) {
  EXPECT_EQ(actual.left, expected.left) << what;
  EXPECT_EQ(actual.top, expected.top) << what;
  EXPECT_EQ(actual.right, expected.right) << what;
  EXPECT_EQ(actual.bottom, expected.bottom) << what;
}

RECT Moved(const RECT& rect, int dx, int dy) { return {rect.left + dx, rect.top + dy, rect.right + dx, rect.bottom + dy}; }

// Writes the picture into the working directory under a name made from its size, so another size
// does not overwrite it. A failed save is recorded but the path is still returned, because ASSERT
// macros need a void function.
std::string SaveQuadrants(int width, int height) {
  const std::string path = "quadrants_" + std::to_string(width) + "x" + std::to_string(height) + ".bmp";
  ImageDocument document;
  FillQuadrants(document, width, height);
  EXPECT_EQ(document.SaveFile(path, 6, 0, false), kImageOk);
  return path;
}

// Each test gets a fresh dialog whose two controls are subclassed by the views and linked to each
// other.
class PreviewViews : public ::testing::Test {
 protected:
  void SetUp() override {
    dialog_ = CreateDialogParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDD_TEST_VIEWS), nullptr,
                                 PlainDialogProc, 0);
    ASSERT_NE(dialog_, nullptr);
    // The window has to be visible, since Capture reads the pixels back from the window's own
    // context.
    SetWindowPos(dialog_, HWND_TOP, 30, 30, 0, 0, SWP_NOSIZE | SWP_SHOWWINDOW);
    ASSERT_TRUE(original_.SubclassDlgItem(IDC_TEST_ORIGINAL, dialog_));
    ASSERT_TRUE(result_.SubclassDlgItem(IDC_TEST_RESULT, dialog_));
    // A drag passes its offset to the linked view alone, so each view needs a link to the other.
    original_.SetLinkedView(&result_);
    result_.SetLinkedView(&original_);
    // Centred uses this rectangle for both views, so checks on the result view rely on the two
    // controls having the same client size.
    client_ = original_.GetClientRect();
  }
  void TearDown() override { DestroyWindow(dialog_); }

  // The rectangle a bitmap of the size takes when centred.
  RECT Centred(int width, int height) const {
    // The same integer division as in PreviewButton, so odd leftovers round alike: 33 spare pixels
    // put 16 on the left.
    const int x = (client_.right - width) / 2, y = (client_.bottom - height) / 2;
    return {x, y, x + width, y + height};
  }

  // SendMessage returns after the view has handled the message, so the drag is complete on return.
  // The midpoint checks that steps add up: from (50, 50) to (62, 43) it passes (56, 46), moving by
  // (6, -4) and then (6, -3).
  void Drag(PreviewButton& view, POINT from, POINT to) {
    HWND hwnd = view.GetSafeHwnd();
    SendMessageA(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(from.x, from.y));
    SendMessageA(hwnd, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM((from.x + to.x) / 2, (from.y + to.y) / 2));
    SendMessageA(hwnd, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(to.x, to.y));
    SendMessageA(hwnd, WM_LBUTTONUP, 0, MAKELPARAM(to.x, to.y));
  }

  HWND dialog_ = nullptr;
  PreviewButton original_, result_;
  RECT client_ = {};
};

// From 0.5, zooming in multiplies by 1.5: 0.75, then 1.125 capped to 1.0. Zooming out takes two
// thirds down to 0.2963, where the next step changes nothing.
TEST_F(PreviewViews, ZoomStepsUpToFullSizeAndDownToAFloor) {
  ASSERT_EQ(original_.LoadIntoView(SaveQuadrants(400, 300)), kImageOk);
  original_.SetZoom(0.5);
  const struct {
    bool in;
    double zoom;
  } steps[] = {{true, 0.75}, {true, 1.0}, {true, 1.0}, {false, 0.6667}, {false, 0.4444}, {false, 0.2963}, {false, 0.2963}};
  for (const auto& step : steps) {
    if (step.in) {
      original_.ZoomIn();
    } else {
      original_.ZoomOut();
    }
    EXPECT_NEAR(original_.GetZoom(), step.zoom, 5e-5) << (step.in ? "in" : "out");
  }
  // 400 x 300 at 0.2963 is 118.5 x 88.9, truncated to 118 x 88 before the fit.
  const Shot shot = Capture(original_.GetSafeHwnd());
  // 118 x 88 keeps the aspect ratio as 117 x 88.
  ExpectRect(shot.ImageExtent(), Centred(117, 88), "at 0.2963");
  // The floor: only a zoom above 0.4 shrinks further.
  const struct {
    double from, after;
  } floor[] = {{0.41, 0.2733}, {0.4, 0.4}, {0.35, 0.35}};
  for (const auto& f : floor) {
    // SetZoom stores its value without limits, so each case starts from exactly the zoom in the
    // table.
    original_.SetZoom(f.from);
    original_.ZoomOut();
    EXPECT_NEAR(original_.GetZoom(), f.after, 5e-5) << "out from " << f.from;
  }
}

// The zoom after fitting is the scale of what is shown, for wide, tall and
// small images alike; zooming out then makes the image smaller.
TEST_F(PreviewViews, FittingTakesTheScaleItShows) {
  for (auto [width, height] : {std::pair{400, 300}, {300, 600}, {60, 40}}) {
    SCOPED_TRACE(std::to_string(width) + " x " + std::to_string(height));
    ASSERT_EQ(original_.LoadIntoView(SaveQuadrants(width, height)), kImageOk);
    // FitInto resizes the document it is called on, so the expected size is worked out on a copy.
    ImageDocument fitted;
    fitted.CopyFrom(original_.GetDocument());
    fitted.FitInto(client_.right, client_.bottom);
    // FitToView divides the widths in the same way, so this matches exactly; the height is rounded
    // to whole pixels and needs a tolerance.
    EXPECT_DOUBLE_EQ(original_.GetZoom(), static_cast<double>(fitted.GetWidth()) / width);
    EXPECT_NEAR(original_.GetZoom(), static_cast<double>(fitted.GetHeight()) / height, 0.02);
    const RECT shown = Capture(original_.GetSafeHwnd()).ImageExtent();
    ExpectRect(shown, Centred(fitted.GetWidth(), fitted.GetHeight()), "fitted");
    // Fitting may enlarge a small picture past 1.0, the limit that ZoomIn keeps to.
    if (width == 60) {
      EXPECT_GT(original_.GetZoom(), 1.0);
    }
    // ZoomOut lowers the zoom only above 0.4, so the view must be large enough for that: about 240
    // rows for the 600-high picture.
    original_.ZoomOut();
    const RECT smaller = Capture(original_.GetSafeHwnd()).ImageExtent();
    EXPECT_LT(smaller.right - smaller.left, shown.right - shown.left);
    EXPECT_LT(smaller.bottom - smaller.top, shown.bottom - shown.top);
  }
}

TEST_F(PreviewViews, DraggingEitherViewMovesBoth) {
  const std::string path = SaveQuadrants(80, 60);
  for (PreviewButton* view : {&original_, &result_}) {
    ASSERT_EQ(view->LoadIntoView(path), kImageOk);
    // Loading fits the picture to the view; this brings it back to 80 x 60, centred in both views.
    view->ShowOriginalSize();
  }
  const RECT start = Centred(80, 60);
  Drag(original_, {50, 50}, {62, 43});
  ExpectRect(Capture(original_.GetSafeHwnd()).ImageExtent(), Moved(start, 12, -7), "original after its drag");
  ExpectRect(Capture(result_.GetSafeHwnd()).ImageExtent(), Moved(start, 12, -7), "result after the original's drag");
  // Adds (-5, 9) to the (12, -7) of the first drag, giving (7, 2). It fails if the result view did
  // not take over the first offset.
  Drag(result_, {70, 40}, {65, 49});
  ExpectRect(Capture(original_.GetSafeHwnd()).ImageExtent(), Moved(start, 7, 2), "original after the result's drag");
  ExpectRect(Capture(result_.GetSafeHwnd()).ImageExtent(), Moved(start, 7, 2), "result after its drag");
}

TEST_F(PreviewViews, PaintShowsTheCheckerboardAndTheBitmapAtItsOffset) {
  ASSERT_EQ(original_.LoadIntoView(SaveQuadrants(60, 40)), kImageOk);
  original_.ShowOriginalSize();
  const Shot shot = Capture(original_.GetSafeHwnd());
  // Integer division as in the paint code: a width of 215 gives tiles of 10, so 20 tiles cover 200
  // pixels and 22 cover them all.
  const int tile_width = shot.width / 20, tile_height = shot.height / 20;
  ASSERT_GT(tile_width, 0);
  // The sampled tiles must lie clear of the centred 60 x 40 bitmap, or they would show its
  // colours.
  for (auto [column, row] : {std::pair{0, 0}, {1, 0}, {0, 1}, {1, 1}, {19, 0}, {0, 19}, {19, 19}, {5, 14}}) {
    const COLORREF expected = (column + row) % 2 == 0 ? kLightTile : kDarkTile;
    EXPECT_EQ(shot.At(column * tile_width + tile_width / 2, row * tile_height + tile_height / 2), expected)
        << "tile " << column << ", " << row;
  }
  // The 21st and 22nd tiles reach the edge that the rounding left over.
  EXPECT_NE(shot.At(shot.width - 1, shot.height - 1), kBackground);
  const RECT image = shot.ImageExtent();
  ExpectRect(image, Centred(60, 40), "bitmap");
  // Quadrants are 30 x 20 and numbered row by row, so quadrant 2 is sampled at its centre, (15,
  // 30).
  for (int quadrant = 0; quadrant < 4; ++quadrant)
    EXPECT_EQ(shot.At(image.left + (quadrant % 2 * 2 + 1) * 15, image.top + (quadrant / 2 * 2 + 1) * 10),
              AsColorRef(kQuadrantColors[quadrant]))
        << "quadrant " << quadrant;
}

TEST_F(PreviewViews, AViewNarrowerThanTwentyPixelsShowsThePlainFill) {
  HWND view = original_.GetSafeHwnd();
  // 15 / 20 is 0, so the tiles have no width and the background fill stays uncovered.
  MoveWindow(view, 0, 0, 15, 60, TRUE);
  const Shot shot = Capture(view);
  ASSERT_EQ(shot.width, 15);
  for (COLORREF pixel : shot.pixels) ASSERT_EQ(pixel, kBackground);
}

// After Apply a view shows the image at its own size from zoom 1.04 on, and
// at the zoom below it; the offsets stay.
TEST_F(PreviewViews, RefreshAfterApplyShowsTheOwnSizeFromZoom104On) {
  ASSERT_EQ(original_.LoadIntoView(SaveQuadrants(60, 40)), kImageOk);
  // Sizes are truncated, then fitted to the 3:2 shape: 1.04 gives 62 x 41 and so 61 x 41, while
  // 1.03 gives 61 x 41 and so 61 x 40.
  const struct {
    double zoom;
    int zoomed_width, zoomed_height, refreshed_width, refreshed_height;
  } cases[] = {{1.2, 72, 48, 60, 40}, {1.04, 61, 41, 60, 40}, {0.5, 30, 20, 30, 20}, {1.03, 61, 40, 61, 40}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.zoom);
    original_.SetZoom(c.zoom);
    const RECT zoomed = Capture(original_.GetSafeHwnd()).ImageExtent();
    ExpectRect(zoomed, Centred(c.zoomed_width, c.zoomed_height), "zoomed");
    original_.RefreshAfterApply();
    const RECT refreshed = Capture(original_.GetSafeHwnd()).ImageExtent();
    // RefreshAfterApply replaces the bitmap without centring it again, so from 1.2 the image
    // shrinks towards its top left corner.
    ExpectRect(refreshed,
               {zoomed.left, zoomed.top, zoomed.left + c.refreshed_width, zoomed.top + c.refreshed_height},
               "refreshed");
  }
}

TEST_F(PreviewViews, AnEmptyViewIgnoresZoomFitAndDrag) {
  original_.ZoomIn();
  original_.ZoomOut();
  original_.SetZoom(0.3);
  original_.FitToView();
  original_.ShowOriginalSize();
  // The button press starts a drag even here; the moves are what an empty view ignores.
  Drag(original_, {10, 10}, {30, 30});
  original_.RefreshAfterApply();
  EXPECT_EQ(original_.GetZoom(), 1.0);
  EXPECT_FALSE(original_.HasImage());
  const RECT nothing = Capture(original_.GetSafeHwnd()).ImageExtent();
  // ImageExtent starts from an inverted rectangle, which stays inverted when no image pixel is
  // found.
  EXPECT_GE(nothing.left, nothing.right);
  EXPECT_EQ(original_.LoadIntoView("absent.bmp"), kImageCannotOpen);
  EXPECT_FALSE(original_.HasImage());
}

// The views repaint on every drag and zoom, and load a picture for each Apply:
// each gives back its memory DCs and the bitmap it replaces.
TEST_F(PreviewViews, PaintingAgainKeepsNoGdiHandle) {
  const std::string picture = SaveQuadrants(60, 40);
  HWND view = original_.GetSafeHwnd();
  // The order matters: the first row needs the view still empty, and the last needs the picture
  // that the second one loads.
  struct Row {
    const char* name;
    std::function<void()> work;
  } rows[] = {
      {"empty view", [&] { RepaintNow(view); }},
      {"picture loaded again", [&] { EXPECT_EQ(original_.LoadIntoView(picture), kImageOk); }},
      {"view showing the picture", [&] { RepaintNow(view); }},
  };
  for (const Row& row : rows) {
    const long kept = GdiHandlesKeptBy(row.work);
    // A negative count means that handles could not be measured, so the test is skipped instead of
    // passing.
    if (kept < 0) GTEST_SKIP() << "GDI handles do not run out here";
    EXPECT_EQ(kept, 0) << row.name;
  }
}

// What a view draws through a MemoryDC reaches its target all at once when the
// drawing ends, so that nothing flickers; a printer's context is drawn into directly.
TEST(MemoryDrawing, ReachesTheTargetWhenItEndsUnlessPrinting) {
  for (const bool printing : {false, true}) {
    HDC screen = GetDC(nullptr);
    HDC targetDc = CreateCompatibleDC(screen);
    // Made from the screen's context, because a new memory context holds a monochrome bitmap and
    // would give a monochrome copy.
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 20, 20);
    ReleaseDC(nullptr, screen);
    HGDIOBJ before = SelectObject(targetDc, bitmap);
    DC target(targetDc);  // a screen's context unless told it prints
    if (printing) target.SetPrinting(true);
    target.FillSolidRect(RECT{0, 0, 20, 20}, RGB(255, 255, 255));
    {
      MemoryDC memory(target, RECT{2, 2, 18, 18});
      // These are the target's coordinates, not offsets into the 16 x 16 rectangle, so (6, 6) is
      // inside the red area before and after the copy.
      memory.FillSolidRect(RECT{5, 5, 10, 10}, RGB(255, 0, 0));
      EXPECT_EQ(GetPixel(targetDc, 6, 6), printing ? RGB(255, 0, 0) : RGB(255, 255, 255)) << "printing " << printing;
    }
    // The inner scope has ended the MemoryDC, so its rectangle has been copied by now.
    EXPECT_EQ(GetPixel(targetDc, 6, 6), RGB(255, 0, 0)) << "printing " << printing;
    EXPECT_EQ(GetPixel(targetDc, 1, 1), RGB(255, 255, 255)) << "outside the rectangle, printing " << printing;
    SelectObject(targetDc, before);
    DeleteObject(bitmap);
    DeleteDC(targetDc);
  }
}

}  // namespace
