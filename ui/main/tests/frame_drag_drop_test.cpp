// The drop effect a drag of frame settings gets from its keys and the
// source's allowed effects, and the outline kept inside the preview.
#include <gtest/gtest.h>

#include "ui/main/frame_drag_drop.h"

namespace {

constexpr uint32_t kCopy = kDropEffectCopy, kMove = kDropEffectMove, kBoth = kCopy | kMove;
constexpr uint32_t kCtrl = kDragKeyControl, kShift = kDragKeyShift;

TEST(FrameDragDrop, TheKeysAndTheAllowedEffectsChooseTheDrop) {
  struct Case {
    bool acceptable;
    uint32_t keys, allowed;
    bool taken;
    uint32_t effect;
  };
  const Case cases[] = {
      {true, 0, kBoth, true, kMove},  // no key: move first
      {true, 0, kCopy, true, kCopy},
      {true, 0, kDropEffectLink, false, kDropEffectNone},
      {true, kCtrl, kBoth, true, kCopy},
      {true, kCtrl, kMove, false, kCopy},  // refused, the effect stays the wanted one
      {true, kShift, kBoth, true, kMove},
      {true, kShift, kCopy, false, kMove},
      {true, kCtrl | kShift, kBoth | kDropEffectLink, false, kDropEffectLink},  // a link is never taken
      {true, kCtrl | kDragKeyLeftButton, kBoth, true, kCopy},
      {false, 0, kBoth, false, kDropEffectNone},
      {false, kCtrl, kBoth, false, kDropEffectNone},
  };
  for (const Case& c : cases) {
    uint32_t effect = c.allowed;
    EXPECT_EQ(ChooseDropEffect(c.acceptable, c.keys, &effect), c.taken)
        << c.acceptable << " keys " << c.keys << " allowed " << c.allowed;
    EXPECT_EQ(effect, c.effect) << c.acceptable << " keys " << c.keys << " allowed " << c.allowed;
  }
}

TEST(FrameDragDrop, TheOutlineStaysInsideThePreview) {
  const WinRect client = {0, 0, 400, 300};
  const WinRect frame = {100, 100, 200, 150};
  struct Case {
    int32_t dx, dy, keptX, keptY;
  };
  const Case cases[] = {
      {50, 20, 50, 20},      // inside: unchanged
      {260, 0, 200, 0},      // past the right edge: the right side on the edge
      {0, 400, 0, 150},      // past the bottom
      {-150, -120, -100, -100},  // past the left and top
  };
  for (const Case& c : cases) {
    int32_t dx = c.dx, dy = c.dy;
    KeepOutlineInside(frame, client, &dx, &dy);
    EXPECT_EQ(dx, c.keptX) << c.dx << "," << c.dy;
    EXPECT_EQ(dy, c.keptY) << c.dx << "," << c.dy;
  }
  // A frame wider than the control keeps its left side on the left edge.
  int32_t dx = 30, dy = 0;
  KeepOutlineInside(WinRect{0, 0, 500, 100}, client, &dx, &dy);
  EXPECT_EQ(dx, 0);
}

}  // namespace
