// The zoom of the sharpening dialog's pictures: the visible rectangle per
// factor, kept inside the picture, recentred and panned.
#include <gtest/gtest.h>

#include "sharpen/sharpen_zoom.h"

namespace {

constexpr WinRect kFull = {0, 0, 200, 100};

// Checks view and centre together, since moving the view back inside the picture also changes the
// centre.
void ExpectView(const SharpenZoom& zoom, WinRect view, WinPoint centre) {
  EXPECT_EQ(zoom.view.left, view.left);
  EXPECT_EQ(zoom.view.top, view.top);
  EXPECT_EQ(zoom.view.right, view.right);
  EXPECT_EQ(zoom.view.bottom, view.bottom);
  EXPECT_EQ(zoom.centre.x, centre.x);
  EXPECT_EQ(zoom.centre.y, centre.y);
}

TEST(SharpenZoom, FactorOneShowsTheWholePicture) {
  SharpenZoom zoom;
  ZoomInit(&zoom, kFull);
  EXPECT_EQ(zoom.factor, 1);
  ExpectView(zoom, kFull, {100, 50});
}

// Factor 2 halves both sides to 100 x 50 around (100, 50). Factors 9 and 0 lie outside 1 to 8 and
// leave factor and view untouched.
TEST(SharpenZoom, AFactorShrinksTheViewAroundItsCentreAndOthersAreIgnored) {
  SharpenZoom zoom;
  ZoomInit(&zoom, kFull);
  SetZoomFactor(&zoom, 2);
  ExpectView(zoom, {50, 25, 150, 75}, {100, 50});
  SetZoomFactor(&zoom, 9);
  SetZoomFactor(&zoom, 0);
  EXPECT_EQ(zoom.factor, 2);
  ExpectView(zoom, {50, 25, 150, 75}, {100, 50});
}

TEST(SharpenZoom, StepsStayWithinOneToEight) {
  SharpenZoom zoom;
  ZoomInit(&zoom, kFull);
  ZoomBy(&zoom, -1);
  EXPECT_EQ(zoom.factor, 1);
  for (int i = 0; i < 10; ++i) ZoomBy(&zoom, 1);
  EXPECT_EQ(zoom.factor, 8);
}

// Around (10, 10) the view would start at (-40, -15). It is shifted to (0, 0) with its size kept,
// and the centre becomes (50, 25) instead of the requested point.
TEST(SharpenZoom, ARecentredViewIsMovedBackInsideAndTakesItsCentreFromThere) {
  SharpenZoom zoom;
  ZoomInit(&zoom, kFull);
  SetZoomFactor(&zoom, 2);
  ZoomRecentre(&zoom, {10, 10});
  ExpectView(zoom, {0, 0, 100, 50}, {50, 25});
  ZoomRecentre(&zoom, {195, 99});
  ExpectView(zoom, {100, 50, 200, 100}, {150, 75});
}

// At factor 4 a drag of (40, 20) moves the centre by (10, 5). A drag of -1000 stops at the left
// edge, where the centre is x = 25, and y stays at 55.
TEST(SharpenZoom, PanningMovesTheCentreByTheDragDividedByTheFactor) {
  SharpenZoom zoom;
  ZoomInit(&zoom, kFull);
  SetZoomFactor(&zoom, 4);
  ExpectView(zoom, {75, 37, 125, 63}, {100, 50});
  ZoomPan(&zoom, 40, 20);
  ExpectView(zoom, {85, 42, 135, 68}, {110, 55});
  ZoomPan(&zoom, -1000, 0);
  ExpectView(zoom, {0, 42, 50, 68}, {25, 55});
}

}  // namespace
