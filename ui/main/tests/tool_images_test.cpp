// The image table of the tool buttons, the tool strip and the orientation
// buttons: which bitmap each state shows, and that every image it names is
// among the bitmaps loaded once.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

#include "records/frame_record.h"
#include "ui/main/tool_images.h"

namespace {

// FrameOf turns each value into frame fields. A failure message that streams a Depth prints its
// number, 0 for kEight up to 3 for kLineArt, so the order matters when reading a log.
enum Depth { kEight, kSixteen, kZir16, kLineArt };

FrameRecord FrameOf(Depth depth) {
  FrameRecord f = {};
  // kSixteen and kZir16 both get 16 bits per channel; bitDepthChoice on the next line is all that
  // tells them apart.
  f.bitsPerChannel = depth == kEight ? 8 : depth == kLineArt ? 1 : 16;
  f.bitDepthChoice = depth == kZir16 ? 1 : 0;
  return f;
}

ToolButtonInputs InputsFor(const FrameRecord& f) {
  ToolButtonInputs in = {};
  // The inputs keep a pointer to the caller's frame, so the frame must outlive them. Pass a named
  // frame: a temporary would bind to the const reference too, but leave the pointer dangling once
  // the full expression ends.
  in.frame = &f;
  return in;
}

// The multi-pass images sit in a table of their own, so an id found in either table counts as
// loaded.
bool Loaded(uint16_t id) {
  return std::find(std::begin(kToolBitmapIds), std::end(kToolBitmapIds), id) != std::end(kToolBitmapIds) ||
         std::find(std::begin(kMultiPassImageIds), std::end(kMultiPassImageIds), id) != std::end(kMultiPassImageIds);
}

TEST(ToolButtonImages, TheFramesBitDepthDecidesWhichToolsAreUnavailable) {
  struct Case {
    Depth depth;
    uint16_t images[8];  // 1058, 1060-1066 released
  } cases[] = {
      {kEight, {225, 238, 239, 240, 241, 242, 243, 244}},
      {kSixteen, {225, 238, 239, 240, 241, 242, 243, 244}},
      // 16 bits with the bit-depth choice: every tool, gradation included.
      {kZir16, {1025, 238, 1026, 1027, 1028, 1029, 1030, 1031}},
      // Line art keeps its gradation.
      {kLineArt, {1025, 238, 1026, 1027, 241, 1029, 1030, 1031}},
  };
  // Runs parallel to the images column, so both must keep the same order: for kZir16, index 2 is
  // button 1061 and expects 1026. Button 1059 has no column.
  const int ids[8] = {1058, 1060, 1061, 1062, 1063, 1064, 1065, 1066};
  for (const Case& c : cases) {
    const FrameRecord f = FrameOf(c.depth);
    // True for line art as well, although button 1063 keeps image 241 there. This flag alone
    // therefore does not settle which image a button gets.
    EXPECT_EQ(FrameWithoutTools(f), c.depth == kZir16 || c.depth == kLineArt) << c.depth;
    for (int i = 0; i < 8; ++i) {
      const ToolButtonLook look = ToolButtonLookFor(ids[i], false, InputsFor(f));
      EXPECT_EQ(look.imageId, c.images[i]) << "depth " << c.depth << " button " << ids[i];
      EXPECT_FALSE(look.pushed);
    }
  }
}

TEST(ToolButtonImages, ActiveCorrectionsPressedToolsAndTheUnavailableOnesNeverPushed) {
  FrameRecord f = FrameOf(kEight);
  // All four corrections are switched on at once, so one frame serves the whole table below.
  f.fourthToolActive = f.colorToolActive = f.gradationToolActive = f.histogramToolActive = 1;
  const struct {
    int id;
    uint16_t active, pressed;
  } cases[] = {{1061, 248, 239}, {1062, 251, 240}, {1063, 249, 241}, {1064, 250, 242}, {1058, 225, 225},
               {1066, 244, 244}, {1065, 243, 339}};
  // Being pressed wins over being active: 1061 shows 248 while its correction is on, but 239, its
  // plain released image, once pressed. 1058 and 1066 show one image in both states.
  for (const auto& c : cases) {
    EXPECT_EQ(ToolButtonLookFor(c.id, false, InputsFor(f)).imageId, c.active) << c.id;
    const ToolButtonLook pressed = ToolButtonLookFor(c.id, true, InputsFor(f));
    EXPECT_EQ(pressed.imageId, c.pressed) << c.id;
    EXPECT_TRUE(pressed.pushed) << c.id;
  }
  FrameRecord lineArt = FrameOf(kLineArt);
  lineArt.gradationToolActive = 1;
  // Gradation stays usable on line art, so its active image 249 appears there as it does at 8
  // bits.
  EXPECT_EQ(ToolButtonLookFor(1063, false, InputsFor(lineArt)).imageId, 249);
  const FrameRecord zir = FrameOf(kZir16);
  // The press is passed in as true, yet an unavailable tool must not report itself pushed. 1060 is
  // left out because zoom does get pushed on this same frame.
  for (int id : {1058, 1061, 1062, 1063, 1064, 1065, 1066})
    EXPECT_FALSE(ToolButtonLookFor(id, true, InputsFor(zir)).pushed) << id;
}

TEST(ToolButtonImages, ZoomPressedShowsTheZoomHintAndOtherButtonsKeepTheirImage) {
  const FrameRecord f = FrameOf(kZir16);  // zoom acts on every frame
  ToolButtonInputs in = InputsFor(f);
  const struct {
    uint8_t hint;
    uint16_t image;
  } cases[] = {{0, 1015}, {1, 1091}, {2, 1092}, {3, 1015}};
  // Hints 1 and 2 have images of their own; 3 checks that a value beyond them falls back to 1015,
  // the image for 0. Released, the button shows 238 whatever the hint.
  for (const auto& c : cases) {
    in.zoomHintState = c.hint;
    const ToolButtonLook look = ToolButtonLookFor(1060, true, in);
    EXPECT_EQ(look.imageId, c.image) << int{c.hint};
    EXPECT_TRUE(look.pushed);
    EXPECT_EQ(ToolButtonLookFor(1060, false, in).imageId, 238);
  }
  // Image 0 means the table has no image for the button. The pushed state is still reported, even
  // on a frame whose bit depth makes other tools unavailable.
  for (int id : {1059, 1019, 1057, 1067}) {
    EXPECT_EQ(ToolButtonLookFor(id, true, in).imageId, 0) << id;
    EXPECT_TRUE(ToolButtonLookFor(id, true, in).pushed) << id;
  }
}

TEST(ToolButtonImages, TheAutoButtonFollowsTheAdjustModeAndTheScannerTransform) {
  const FrameRecord f = FrameOf(kEight);
  const struct {
    bool flags[3];
    bool transform;
    uint16_t image;
  } cases[] = {
      {{false, false, false}, false, 243}, {{true, false, false}, false, 7003}, {{false, true, true}, false, 7003},
      {{false, true, false}, false, 243},  {{false, false, true}, false, 243},  {{false, false, false}, true, 420},
      {{true, false, false}, true, 7004},  {{false, true, true}, true, 7004},
  };
  // The first flag alone, or the second and third together, turns 243 into 7003; the second or
  // third by itself changes nothing. With the transform in use the same two outcomes become 420
  // and 7004.
  for (const auto& c : cases) {
    ToolButtonInputs in = InputsFor(f);
    std::copy(std::begin(c.flags), std::end(c.flags), in.autoFlags);
    in.scannerTransformInUse = c.transform;
    EXPECT_EQ(ToolButtonLookFor(1065, false, in).imageId, c.image)
        << c.flags[0] << c.flags[1] << c.flags[2] << " transform " << c.transform;
  }
}

TEST(ToolStripImages, EachOptionValueHasItsImageAndOthersLeaveIt) {
  EXPECT_EQ(CalibrationSwitchImage(1), 256);
  EXPECT_EQ(CalibrationSwitchImage(0), 260);
  EXPECT_EQ(LampBrightnessImage(1), 255);
  EXPECT_EQ(LampBrightnessImage(0), 261);
  // Modes 0 to 3 have images; 4 and 5 are past the end and must give 0.
  const uint16_t focus[] = {253, 257, 258, 1017, 0, 0};
  for (uint8_t mode = 0; mode < 6; ++mode) EXPECT_EQ(FocusModeImage(mode), focus[mode]) << int{mode};
  EXPECT_EQ(DustRemovalImage(0), 1085);
  EXPECT_EQ(DustRemovalImage(1), 1084);
  EXPECT_EQ(DustRemovalImage(2), 0);
  const uint16_t passes[] = {1102, 1101, 1100, 1099, 1098, 338, 0, 0, 0, 0, 0};
  for (uint8_t entry = 0; entry < 11; ++entry) EXPECT_EQ(MultiPassImage(entry), passes[entry]) << int{entry};
  // 1024 needs all three arguments to match. Each row after this one changes a single argument and
  // falls back to 1023.
  EXPECT_EQ(It8Image(3, true, false), 1024);
  EXPECT_EQ(It8Image(3, true, true), 1023);
  EXPECT_EQ(It8Image(3, false, false), 1023);
  EXPECT_EQ(It8Image(2, true, false), 1023);
}

TEST(OrientationImages, QuarterTurnsMirrorsAndOverlay) {
  for (uint16_t turns = 0; turns < 4; ++turns) EXPECT_EQ(QuarterTurnImage(turns), 307 + turns);
  // Turns are not reduced modulo four: 4 gives 0 rather than 307, the image for no turn. 0xFFFF is
  // what -1 becomes in a uint16_t.
  for (uint16_t turns : {4, 5, 0xFFFF}) EXPECT_EQ(QuarterTurnImage(turns), 0) << turns;
  EXPECT_EQ(MirrorHImage(0), 311);
  EXPECT_EQ(MirrorHImage(1), 312);
  EXPECT_EQ(MirrorVImage(0), 313);
  EXPECT_EQ(MirrorVImage(1), 314);
  EXPECT_EQ(OverlayImage(0), 315);
  EXPECT_EQ(OverlayImage(1), 316);
}

// Every image the table chooses is one of the bitmaps loaded with the main dialog.
TEST(ToolImages, EveryChosenImageIsLoaded) {
  for (Depth depth : {kEight, kSixteen, kZir16, kLineArt}) {
    FrameRecord f = FrameOf(depth);
    for (uint8_t flag = 0; flag < 2; ++flag) {
      f.fourthToolActive = f.colorToolActive = f.gradationToolActive = f.histogramToolActive = flag;
      // The range takes in 1059, which has no image, so the check below skips a result of 0.
      for (int id = 1058; id <= 1066; ++id)
        for (bool pressed : {false, true})
          for (uint8_t hint = 0; hint < 3; ++hint)
            for (bool transform : {false, true}) {
              ToolButtonInputs in = InputsFor(f);
              in.zoomHintState = hint;
              in.scannerTransformInUse = transform;
              // The first flag is enough to bring up 7003 and, with the transform, 7004, so both
              // are looked up too.
              in.autoFlags[0] = flag != 0;
              const uint16_t image = ToolButtonLookFor(id, pressed, in).imageId;
              if (image) {
                EXPECT_TRUE(Loaded(image)) << image;
              }
            }
    }
  }
  for (uint16_t turns = 0; turns < 4; ++turns) EXPECT_TRUE(Loaded(QuarterTurnImage(turns)));
  for (uint8_t v = 0; v < 2; ++v) {
    for (uint16_t image : {MirrorHImage(v), MirrorVImage(v), OverlayImage(v), CalibrationSwitchImage(v),
                           LampBrightnessImage(v), DustRemovalImage(v), It8Image(3, v != 0, false)})
      EXPECT_TRUE(Loaded(image)) << image;
  }
  // This bound and the next stop at the last value that has an image; one step further would look
  // up 0.
  for (uint8_t mode = 0; mode < 4; ++mode) EXPECT_TRUE(Loaded(FocusModeImage(mode)));
  for (uint8_t entry = 0; entry < 6; ++entry) EXPECT_TRUE(Loaded(MultiPassImage(entry)));
  // Some ids stand in the table more than once, and the repeats must stay. Loaded stops at the
  // first match and would not notice a lost duplicate, so they are counted here.
  EXPECT_EQ(std::count(std::begin(kToolBitmapIds), std::end(kToolBitmapIds), 1095), 4);
  EXPECT_EQ(std::count(std::begin(kToolBitmapIds), std::end(kToolBitmapIds), 1084), 2);
}

}  // namespace
