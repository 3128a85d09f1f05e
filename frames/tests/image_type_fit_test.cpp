// Whether the frame page keeps showing the frame's image type: the tone
// values each built-in type's automatic adjustment leaves, per grey and RGB frame.
#include <gtest/gtest.h>

#include <functional>

#include "frames/image_type_fit.h"

namespace {

// Builds a frame whose four tone blocks a table row has filled and asks two functions about it.
// ToneBlocksFitImageType must answer as the row says, and SyncedImageType must return the type
// when it fits and 0 when it does not. The rows cover one type's own values, the values that rule
// it out, and the difference between colour mode 0 and colour mode 2.
FrameRecord Frame(uint32_t colorMode, int type, const std::function<void(ToneBlock&, int)>& set) {
  FrameRecord frame = {};
  frame.colorMode = colorMode;
  frame.imageType = static_cast<uint8_t>(type);
  for (int k = 0; k < 4; ++k) {
    // The range 0 to 256 is set before the row's function runs, so a row that changes nothing
    // still has its shadow at 0 and its highlight at 256; type 7 fits on that alone.
    frame.tone[k].inputLow = 0;
    frame.tone[k].inputHigh = 256;
    set(frame.tone[k], k);
  }
  return frame;
}

TEST(ImageTypeFitTest, EachTypeFitsTheValuesItsAdjustmentLeaves) {
  struct Case {
    const char* what;
    uint32_t colorMode;
    int type;
    std::function<void(ToneBlock&, int)> set;
    bool autoContrast, fits;
  };
  const auto plain = [](ToneBlock&, int) {};
  // The value is captured by copy because the inner function runs after this call has returned. It
  // writes the same contrast into all four blocks.
  const auto contrast = [](int16_t value) { return [value](ToneBlock& b, int) { b.contrast = value; }; };
  const Case cases[] = {
      {"type 0 fits anything", 0, 0, contrast(33), false, true},
      {"bright: contrast 15", 0, 1, contrast(15), false, true},
      {"bright without its contrast", 0, 1, plain, false, false},
      {"dark: contrast -10", 2, 2, contrast(-10), false, true},
      {"type 8 with a contrast", 0, 8, contrast(12), false, false},
      {"type 8: the automatic contrast chose it", 0, 8, contrast(12), true, true},
      {"type 4: lower contrast 20", 0, 4, [](ToneBlock& b, int) { b.lowerContrast = 20; }, false, true},
      {"type 4 without it", 0, 4, plain, false, false},
      {"type 6 needs the shadow at 0", 0, 6, [](ToneBlock& b, int) { b.inputLow = 3; }, false, false},
      {"type 7 needs the highlight at 256", 0, 7, [](ToneBlock& b, int) { b.inputHigh = 250; }, false, false},
      {"type 7 with the highlight at 256", 0, 7, plain, false, true},
      // Only blocks 1-3 count for an RGB frame.
      {"RGB: the master block is not looked at", 2, 8, [](ToneBlock& b, int k) { if (k == 0) b.contrast = 9; },
       false, true},
      {"RGB type 3: channels apart in the shadows", 2, 3, [](ToneBlock& b, int k) { b.inputLow = int16_t(k); },
       false, false},
      {"RGB type 10: channels apart in the shadows only", 2, 10, [](ToneBlock& b, int k) { b.inputLow = int16_t(k); },
       false, true},
      {"RGB type 9: channels apart in the shadows", 2, 9, [](ToneBlock& b, int k) { b.inputLow = int16_t(k); },
       false, false},
      {"grey type 3: one block, nothing to compare", 0, 3, [](ToneBlock& b, int k) { b.inputLow = int16_t(k); },
       false, true},
      {"11 never fits", 0, 11, plain, false, false},
      {"a stored subject that is missing", 0, 12, plain, false, false},
  };
  for (const Case& c : cases) {
    const FrameRecord frame = Frame(c.colorMode, c.type, c.set);
    EXPECT_EQ(ToneBlocksFitImageType(frame, c.type, c.autoContrast), c.fits) << c.what;
    // For type 0 both branches give 0, so that row is really decided by the check above.
    EXPECT_EQ(SyncedImageType(frame, c.autoContrast), c.fits ? c.type : 0) << c.what;
  }
}

}  // namespace
