// Where a tool window without a place of the user's opens: at its default
// when that is free, else beside the main window on free ground, within the
// work area.
#include <gtest/gtest.h>

#include <vector>

#include "ui/shell/free_place.h"

namespace {

bool Overlap(const UiRect& a, const UiRect& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}
bool Inside(const UiRect& r, const UiRect& work) {
  return r.left >= work.left && r.top >= work.top && r.right <= work.right && r.bottom <= work.bottom;
}
UiRect Sized(int x, int y, int w, int h) { return UiRect{x, y, x + w, y + h}; }

TEST(FreePlace, KeepsAFreeDefaultAndMovesACoveringOneOntoFreeGround) {
  const UiRect work = {0, 0, 1024, 768};
  const UiRect main = Sized(282, 10, 580, 440);
  const UiRect palette = Sized(10, 10, 266, 500);
  struct Case {
    const char* what;
    UiRect atDefault;
    std::vector<UiRect> shown;
    bool staysAtDefault;
  };
  const Case cases[] = {
      {"a palette left of the main window", palette, {main}, true},
      {"a guided palette over the main window", Sized(520, 10, 90, 500), {main, palette}, false},
      {"a densitometer over the preview", Sized(282, 200, 130, 300), {main, palette}, false},
      {"a tool dialog over the palette", Sized(10, 10, 300, 250), {main, palette}, false},
      {"a window past the screen's right edge", Sized(900, 10, 200, 100), {main}, false},
  };
  for (const Case& c : cases) {
    const UiRect place = FreePlaceFor(c.atDefault, main, c.shown, work);
    EXPECT_EQ(place.right - place.left, c.atDefault.right - c.atDefault.left) << c.what;
    EXPECT_EQ(place.bottom - place.top, c.atDefault.bottom - c.atDefault.top) << c.what;
    EXPECT_EQ(place == c.atDefault, c.staysAtDefault) << c.what;
    EXPECT_TRUE(Inside(place, work)) << c.what;
    for (const UiRect& s : c.shown) EXPECT_FALSE(Overlap(place, s)) << c.what;
  }
}

TEST(FreePlace, TakesTheFreePlaceNearestTheMainWindow) {
  // Free ground right of and below the main window, and far below the
  // palette: the window goes beside the main window, a small gap away.
  const UiRect work = {0, 0, 1600, 1200};
  const UiRect main = Sized(282, 10, 580, 440);
  const UiRect palette = Sized(10, 10, 266, 500);
  const UiRect place = FreePlaceFor(Sized(10, 10, 200, 300), main, {main, palette}, work);
  EXPECT_FALSE(Overlap(place, main) || Overlap(place, palette));
  const bool right = place.left == main.right + 4 && place.top < main.bottom;
  const bool below = place.top == main.bottom + 4 && place.left < main.right;
  EXPECT_TRUE(right || below) << place.left << "," << place.top;
}

TEST(FreePlace, OfPlacesAsNearTheMainWindowTakesTheShortestMove) {
  // Left of, above, right of and below the main window are all a gap away
  // from it; the window's default lies nearest the left side.
  const UiRect work = {0, 0, 2000, 2000};
  const UiRect main = Sized(500, 500, 500, 500);
  const UiRect place = FreePlaceFor(Sized(600, 650, 200, 200), main, {main}, work);
  EXPECT_EQ(place, Sized(296, 650, 200, 200)) << place.left << "," << place.top;
}

TEST(FreePlace, WithoutFreeGroundCoversAsLittleAsItCan) {
  const UiRect work = {0, 0, 800, 600};
  const UiRect main = Sized(0, 0, 700, 500);
  const UiRect place = FreePlaceFor(Sized(10, 10, 300, 200), main, {main}, work);
  EXPECT_TRUE(Inside(place, work));
  // The most it can leave free: the strips right of and below the main window.
  EXPECT_EQ(place.right, 800);
  EXPECT_EQ(place.bottom, 600);
}

}  // namespace
