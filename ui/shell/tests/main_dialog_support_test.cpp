// The main dialog's shared services: the limits of scale and resolution by
// the resolution list (50..400 dpi; the image's scaling runs 1..1000 %), the
// pending field edit, the densitometer's readout models and the palette's
// button faces.
#include <gtest/gtest.h>

#include <cstring>

#include "foundation/scripted_system.h"
#include "records/frame_record.h"
#include "state/data_source_state.h"
#include "state/module_state.h"
#include "ui/shell/colour_readouts.h"
#include "ui/shell/densitometer_readout.h"
#include "ui/main/feeder_count.h"
#include "ui/shell/main_dialog_support.h"
#include "ui/main/palette_button_faces.h"
#include "ui/shell/pending_field_edit.h"

namespace {

// Gives each test a list of four resolutions, whose first and last entries set the limits, and a
// zeroed frame. gCurrentFrame points into the fixture itself, so the frame is valid only while its
// test runs.
class ScaleLimitsTest : public testing::Test {
 protected:
  void SetUp() override {
    ResetDataSourceState();
    gResolutionList.count = 4;
    const uint16_t values[4] = {50, 100, 200, 400};
    std::memcpy(gResolutionList.values, values, sizeof values);
    frame = FrameRecord{};
    gCurrentFrame = &frame;
  }
  void TearDown() override { ResetDataSourceState(); }
  FrameRecord frame;
};

// lo = 50 x 1 / divisor (at least 1), hi = 400 x 1000 / divisor.
TEST_F(ScaleLimitsTest, ScaleToResolutionsKeepsTheScaleInsideTheList) {
  struct Case {
    float scale;
    int16_t divisor;
    float expected;
    bool changed;
  } cases[] = {
      {100.0f, 300, 100.0f, false},     // inside
      {0.1f, 10, 5.0f, true},           // below 50 / 10
      {0.5f, 300, 1.0f, true},          // lo is at least 1
      {2000.0f, 300, 1333.3334f, true}, // above 400000 / 300
      {2000.0f, 200, 2000.0f, false},   // exactly the upper limit
  };
  for (const Case& c : cases) {
    // The function changes the scale in place, so it works on a copy and the messages can still
    // name the input. Its result tells whether the value was replaced.
    float scale = c.scale;
    EXPECT_EQ(ClampScaleToResolutions(&scale, c.divisor), c.changed) << c.scale << " / " << c.divisor;
    EXPECT_FLOAT_EQ(scale, c.expected) << c.scale << " / " << c.divisor;
  }
}

// Output resolution 100: scales from 0.5 (50 x 1 / 100) to 4000 (400 x 1000 / 100).
TEST_F(ScaleLimitsTest, OutputScaleGrowsAndShrinksInProportionToTheOtherAxis) {
  // This resolution is the divisor for both limits. The scales are set anew for each case below
  // and reach ClampOutputScale through gCurrentFrame, as it takes no frame.
  frame.outputResolution = 100;
  // newScale is meant for one axis, and the other is taken to change by the same ratio. When
  // growing, the axis with the larger scale meets the upper limit first; when shrinking, the one
  // with the smaller scale meets the lower. Only the scale of the requested axis is returned.
  struct Case {
    float x, y;
    float newScale;
    bool xAxis;
    // The f in the expected 0.2f matters: the value is widened from float to double, and a plain
    // 0.2 would differ by more than EXPECT_DOUBLE_EQ allows.
    double expected;
  } cases[] = {
      {1000, 2000, 1500, true, 1500},          // inside
      {1000, 2000, 3000, false, 3000},         // y grows 1.5 x: 300000 stays below the limit
      {1000, 2000, 5000, false, 4000},         // y holds the larger scale: 400000 / 100
      {1000, 2000, 2500, true, 2000},          // x grows 2.5 x: y would reach 5000; x grows to 1000 x 4000 / 2000
      {1000, 1000, 5000, true, 4000},          // a tie: y counts as larger, x is limited in proportion
      {100, 50, 0.2f, false, 0.5},             // y holds the smaller scale: 50 / 100
      {100, 50, 20, true, 20},                 // x shrinks 5 x: y would reach 10, 1000 dpi-percent: stands
      {1, 2, 0.1f, true, 0.5},                 // x holds the smaller scale
      {2, 1, 0.2f, true, 1.0},                 // x shrinks 10 x: y (smaller) reaches 0.1: 0.5 / 1 x 2
      {300, 300, 300, true, 300},              // unchanged
      {5000, 4500, 5000, true, 5000},          // unchanged, though the frame already lies above the range
      {0.2f, 0.4f, 0.2f, true, 0.2f},          // unchanged, though the frame already lies below it
  };
  for (const Case& c : cases) {
    frame.outputScaleX = c.x;
    frame.outputScaleY = c.y;
    EXPECT_DOUBLE_EQ(ClampOutputScale(c.newScale, c.xAxis), c.expected)
        << c.x << " x " << c.y << " -> " << c.newScale << (c.xAxis ? " on x" : " on y");
  }
}

TEST_F(ScaleLimitsTest, OutputResolutionValueStaysInsideTheRange) {
  // At 200 the scale may run from 0.25 to 2000. Unlike ClampScaleToResolutions, this limit has no
  // floor of 1, so 0.1 rises to 0.25 only.
  frame.outputResolution = 200;
  EXPECT_DOUBLE_EQ(ClampOutputResolution(100.0f, true, &frame), 100.0);
  EXPECT_DOUBLE_EQ(ClampOutputResolution(3000.0f, false, &frame), 2000.0);  // 400000 / 200
  EXPECT_DOUBLE_EQ(ClampOutputResolution(0.1f, true, &frame), 0.25);        // 50 / 200
}

TEST(PendingFieldEditTest, APendingFieldIsDueAfterTwoSecondsAndPutBackWithABeep) {
  ScopedScriptedSystem system;
  // The scripted clock stands still until a test sets it, so the deadline is exactly 10000 + 2000
  // = 12000.
  system->ticks = 10000;
  NotePendingFieldEdit(true, 1036);
  EXPECT_EQ(gPendingEditId, 1036);
  EXPECT_EQ(gPendingEditDeadline, 12000);
  // The edit becomes due when the clock reaches the deadline, not after it: 11999 is too early and
  // 12000 is enough.
  system->ticks = 11999;
  EXPECT_FALSE(PendingFieldEditDue());
  system->ticks = 12000;
  EXPECT_TRUE(PendingFieldEditDue());
  // Another field's end leaves it pending; its own end clears it.
  NotePendingFieldEdit(false, 1037);
  EXPECT_EQ(gPendingEditId, 1036);
  // The clock goes back to before the deadline to show that a flush does not wait for it: the
  // pending edit is ended at once.
  system->ticks = 11000;
  // False means that an edit was pending and has been put back, with one beep. The second call
  // finds nothing pending, so it returns true and the beep count stays at 1.
  EXPECT_FALSE(FlushPendingFieldEdit());
  EXPECT_EQ(system->beeps.size(), 1u);
  EXPECT_EQ(gPendingEditId, kNoPendingEdit);
  EXPECT_EQ(gPendingEditDeadline, kNoPendingDeadline);
  EXPECT_TRUE(FlushPendingFieldEdit());
  EXPECT_EQ(system->beeps.size(), 1u);
  NotePendingFieldEdit(true, 1043);
  // Ending with kNoPendingEdit clears whichever field is pending, where another field's ID would
  // have left 1043 in place.
  NotePendingFieldEdit(false, kNoPendingEdit);
  EXPECT_EQ(gPendingEditId, kNoPendingEdit);
}

// The exchange works both ways: 1035 turns from width to height and 1038 gives the width. The
// output resolution 1043 has no axis and keeps its meaning, and 1042 is a combo, not one of these
// fields.
TEST(PendingFieldEditTest, TurnedPreviewExchangesTheAxesOfTheFields) {
  EXPECT_EQ(FieldEditOfControl(1035, false), FieldEdit::kOriginalWidth);
  EXPECT_EQ(FieldEditOfControl(1035, true), FieldEdit::kOriginalHeight);
  EXPECT_EQ(FieldEditOfControl(1038, true), FieldEdit::kOriginalWidth);
  EXPECT_EQ(FieldEditOfControl(1036, true), FieldEdit::kScaleY);
  EXPECT_EQ(FieldEditOfControl(1040, true), FieldEdit::kOutputWidth);
  EXPECT_EQ(FieldEditOfControl(1043, true), FieldEdit::kOutputResolution);
  EXPECT_EQ(FieldEditOfControl(1042, false), FieldEdit::kNone);
}

// The 42 passed in is the fallback: an empty text returns it and counts as in range. Typed values
// outside the range go to the nearer end, so 10000 gives 9999 and -3 gives 0, both reported as out
// of range.
TEST(FeederCountTest, TheTypedCountIsLimitedTo0To9999) {
  struct Case {
    const char* text;
    uint16_t expected;
    bool inRange;
  } cases[] = {{"0", 0, true}, {"9999", 9999, true}, {"10000", 9999, false}, {"-3", 0, false},
               {"", 42, true}, {"120", 120, true}};
  for (const Case& c : cases) {
    // Starts as the opposite of the expected answer, so a function that failed to write the flag
    // would be caught in both directions.
    bool inRange = !c.inRange;
    EXPECT_EQ(LimitFeederCount(c.text, 42, &inRange), c.expected) << c.text;
    EXPECT_EQ(inRange, c.inRange) << c.text;
  }
}

// Without the host's colour services every model takes the local conversion
// of the readouts.
TEST(DensitometerReadoutTest, EachModelShowsItsValues) {
  // With no session there is no host to ask for colours, which leads every model to the local
  // conversion.
  gSession = nullptr;
  const float basis[9] = {1.8f, 0.625f, 0.34f, 0.28f, 0.595f, 0.155f, 0.07f, 0.3127f, 0.3290f};
  // These nine floats are written before the first conversion, so the expected values and
  // ReadoutOfColour work from the same settings. They are zeroed again at the end because
  // gDefaults is shared with other tests.
  std::memcpy(&gDefaults.bytes[kDefaultDisplayGamma.offset], basis, sizeof basis);
  const uint8_t rgb[3] = {30, 128, 250};
  uint8_t lab[3];
  // The expected Lab, HSL and LCh values come from the readout functions themselves, so for these
  // models the table checks the choice of conversion, the order of the values and their offsets,
  // not the colour arithmetic.
  RgbToLabReadout(rgb, lab);
  int16_t hsl[3];
  RgbToHslReadout(rgb, hsl);
  uint8_t lightness, chroma;
  uint16_t hue;
  // The a and b bytes are stored with 128 added, so 128 is neutral and a byte of 100 means -28.
  // LCh needs the signed values.
  LabToLchReadout(lab[0], static_cast<int8_t>(lab[1] - 128), static_cast<int8_t>(lab[2] - 128), &lightness, &chroma,
                  &hue);
  struct Case {
    uint8_t model;
    int count;
    int32_t values[4];
  } cases[] = {
      {kReadoutRgb, 3, {30, 128, 250}},
      {kReadoutCmyk, 4, {88, 49, 1, 0}},  // (255 - v) x 100 / 255 truncated, no black
      {kReadoutLab, 3, {lab[0], lab[1] - 128, lab[2] - 128}},
      {kReadoutCmy, 3, {88, 49, 1}},
      {kReadoutHsl, 3, {hsl[0], hsl[1], hsl[2]}},
      {kReadoutGrey, 1, {47}},             // (765 - 408) x 100 / 765 = 46.67, + 0.5
      {kReadoutLch, 3, {lightness, chroma, hue}},
  };
  for (const Case& c : cases) {
    const ReadoutValues out = ReadoutOfColour(c.model, rgb);
    // A wrong count stops the test here, before the loop compares values by index. The model is
    // printed as int because a uint8_t would appear as a character.
    ASSERT_EQ(out.count, c.count) << int(c.model);
    for (int i = 0; i < c.count; ++i) EXPECT_EQ(out.values[i], c.values[i]) << int(c.model) << " value " << i;
  }
  const ReadoutValues cmyk = ReadoutOfColour(kReadoutCmyk, rgb);
  // The total is the sum of the truncated inks, 138, not a rounding of the exact sum.
  EXPECT_EQ(cmyk.totalInk, 88 + 49 + 1);
  EXPECT_FALSE(cmyk.outOfGamut);
  // Blue is the largest part, so the hue is 240 + 60 x (30 - 128) / (250 - 30) = 213.27, cut to
  // 213.
  EXPECT_EQ(hsl[0], 213);  // the local HSL: hue of (30, 128, 250)
  std::memset(&gDefaults.bytes[kDefaultDisplayGamma.offset], 0, sizeof basis);
}

// The grey readout measures darkness: white gives 0 and black 100. For the middle colour, 49.93 +
// 0.5 = 50.43 is cut to 50, where plain truncation would give 49.
TEST(DensitometerReadoutTest, GreyRoundsHalfUp) {
  const uint8_t white[3] = {255, 255, 255};
  const uint8_t black[3] = {0, 0, 0};
  const uint8_t mid[3] = {127, 128, 128};  // 765 - 383 = 382 -> 49.93
  EXPECT_EQ(ReadoutOfColour(kReadoutGrey, white).values[0], 0);
  EXPECT_EQ(ReadoutOfColour(kReadoutGrey, black).values[0], 100);
  EXPECT_EQ(ReadoutOfColour(kReadoutGrey, mid).values[0], 50);
}

TEST(DensitometerReadoutTest, NothingIsRewrittenWhileModelAndColoursStay) {
  uint8_t colours[3][3] = {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}};
  // ReadoutChanged remembers its last call beyond a single test, so the redraw is forced first to
  // make the first answer certain.
  ForceReadoutRedraw();
  EXPECT_TRUE(ReadoutChanged(kReadoutRgb, false, colours));
  EXPECT_FALSE(ReadoutChanged(kReadoutRgb, false, colours));
  EXPECT_TRUE(ReadoutChanged(kReadoutLab, false, colours));
  // The flag alone counts as a change, with model and colours as before.
  EXPECT_TRUE(ReadoutChanged(kReadoutLab, true, colours));
  // Changes one byte of the last colour, so the comparison has to cover all three. It also needs a
  // stored copy: a kept pointer would compare the array with itself.
  colours[2][1] = 0;
  EXPECT_TRUE(ReadoutChanged(kReadoutLab, true, colours));
  EXPECT_FALSE(ReadoutChanged(kReadoutLab, true, colours));
  ForceReadoutRedraw();
  EXPECT_TRUE(ReadoutChanged(kReadoutLab, true, colours));
}

// Sets the three fields that tell the frame types apart and leaves the rest zero. In the tests
// below colorMode 2 is RGB, 1 grey and 0 line art, and a bitDepthChoice of 1 marks the ZIR type.
FrameRecord FrameOf(uint32_t colorMode, uint8_t bits, uint8_t choice) {
  FrameRecord f{};
  f.colorMode = colorMode;
  f.bitsPerChannel = bits;
  f.bitDepthChoice = choice;
  return f;
}

TEST(PaletteButtonFacesTest, ScanButtonTextAndImageFollowTheFrameAndTheOutput) {
  const FrameRecord rgb8 = FrameOf(2, 8, 0), rgb16zir = FrameOf(2, 16, 1), grey = FrameOf(1, 8, 0),
                    lineArt = FrameOf(0, 1, 0);
  // The rows follow the order of precedence. A job entry wins even with the batch flag set, and a
  // batch takes 608 whatever its frame is. After that the frame decides: the Lab text 606 goes to
  // plain RGB only, while ZIR and grey keep their own texts with the same output type 4.
  struct Case {
    const char* what;
    ScanButtonInputs in;
    uint16_t text, image;
  } cases[] = {
      {"job entry", {true, true, true, 4, &rgb8}, 609, 331},
      {"batch", {false, true, false, 1, &grey}, 608, 332},
      {"batch, 16-bit ZIR", {false, true, false, 1, &rgb16zir}, 608, 332},
      {"Lab output", {false, false, true, 4, &rgb8}, 606, 331},
      {"Lab output of a ZIR type", {false, false, true, 4, &rgb16zir}, 602, 330},
      {"managed RGB", {false, false, true, 1, &rgb8}, 602, 330},
      {"unmanaged 16-bit ZIR", {false, false, false, 1, &rgb16zir}, 602, 330},
      {"unmanaged RGB", {false, false, false, 1, &rgb8}, 603, 332},
      {"grey", {false, false, true, 4, &grey}, 604, 330},
      {"line art", {false, false, false, 1, &lineArt}, 605, 330},
  };
  for (const Case& c : cases) {
    const ScanButtonFace face = ScanButtonFaceFor(c.in);
    EXPECT_EQ(face.textId, c.text) << c.what;
    EXPECT_EQ(face.imageId, c.image) << c.what;
  }
}

TEST(PaletteButtonFacesTest, TheFaceIsRebuiltOnlyWhenTextOrImageChange) {
  // The function remembers the last face, so these calls depend on their order. The first one
  // forces a rebuild, since another test may have left any face behind.
  EXPECT_TRUE(ScanButtonFaceChanged(ScanButtonFace{602, 330}, true));
  EXPECT_FALSE(ScanButtonFaceChanged(ScanButtonFace{602, 330}, false));
  // Only the image differs from the remembered face here, and only the text in the next call, so
  // each is compared by itself. The last call repeats a known face and is true through the force
  // flag alone.
  EXPECT_TRUE(ScanButtonFaceChanged(ScanButtonFace{602, 332}, false));
  EXPECT_TRUE(ScanButtonFaceChanged(ScanButtonFace{603, 332}, false));
  EXPECT_TRUE(ScanButtonFaceChanged(ScanButtonFace{603, 332}, true));
}

// Text 26 needs the last two flags to be equal, both off or both on, and the first to be off;
// otherwise it is 25.
TEST(PaletteButtonFacesTest, PrescanOpensAnImageUnlessAltDiffersFromZoom) {
  EXPECT_EQ(PrescanButtonTextId(false, false, false), 26);
  EXPECT_EQ(PrescanButtonTextId(false, true, true), 26);
  EXPECT_EQ(PrescanButtonTextId(false, true, false), 25);
  EXPECT_EQ(PrescanButtonTextId(false, false, true), 25);
  EXPECT_EQ(PrescanButtonTextId(true, false, false), 25);
  // The first flag wins over the others and gives 601. Without it, 401 needs the second flag set
  // and both later ones clear, and the remaining combinations give 600.
  EXPECT_EQ(OptionButtonTextId(true, true, false, false), 601);
  EXPECT_EQ(OptionButtonTextId(false, true, false, false), 401);
  EXPECT_EQ(OptionButtonTextId(false, true, true, false), 600);
  EXPECT_EQ(OptionButtonTextId(false, true, false, true), 600);
  EXPECT_EQ(OptionButtonTextId(false, false, false, false), 600);
}

TEST(PaletteButtonFacesTest, ToolButtonsActOnTonalFramesOnly) {
  // rgb16 and zir16 differ only in bitDepthChoice, so the refusal of 1058 for zir16 rests on the
  // type and not on the 16 bits.
  const FrameRecord rgb8 = FrameOf(2, 8, 0), rgb16 = FrameOf(2, 16, 0), zir16 = FrameOf(2, 16, 1),
                    lineArt = FrameOf(0, 1, 0);
  EXPECT_TRUE(ToolButtonActsOn(1059, zir16));
  EXPECT_TRUE(ToolButtonActsOn(1060, lineArt));
  EXPECT_TRUE(ToolButtonActsOn(1066, rgb8));
  EXPECT_TRUE(ToolButtonActsOn(1058, rgb16));
  EXPECT_FALSE(ToolButtonActsOn(1058, zir16));
  EXPECT_FALSE(ToolButtonActsOn(1066, lineArt));
  // The tools have separate rules: 1063 accepts the line art that 1066 refuses, but turns down the
  // ZIR type.
  EXPECT_TRUE(ToolButtonActsOn(1063, lineArt));
  EXPECT_FALSE(ToolButtonActsOn(1063, zir16));
}

}  // namespace
