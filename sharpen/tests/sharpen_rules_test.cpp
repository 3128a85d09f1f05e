/*
 * Pins down the arithmetic and byte layouts behind the sharpening settings: slider scales, screen
 * ruling texts and limits, preset and cache records, and the test for reusing a cached result. The
 * expected values are literal numbers, so a change in rounding or field order shows up directly.
 * The record tests copy structs to raw bytes and so fix offsets and little-endian order.
 * SharpenedFrame supplies the frame from which the preset tests build their record.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <vector>

#include "records/frame_record.h"
#include "sharpen/sharpen_rules.h"

namespace {

// Both scales are piecewise linear. Amount 150 lies halfway between the points 100 and 200, so its
// position is 62.5, rounded to 63. The way back is not exact: position 63 gives 100 + 13 * 4 =
// 152.
TEST(SharpenRules, AmountAndThresholdSliderScales) {
  struct Case {
    int32_t value;
    int32_t position;
  };
  // The table points, then values between them rounded up from .5.
  for (const Case& c : {Case{0, 0}, Case{100, 50}, Case{200, 75}, Case{400, 95}, Case{500, 100}, Case{50, 25},
                        Case{150, 63}, Case{300, 85}, Case{450, 98}})
    EXPECT_EQ(AmountToSliderPosition(c.value), c.position) << c.value;
  for (const Case& c : {Case{0, 0}, Case{100, 50}, Case{200, 75}, Case{400, 95}, Case{500, 100}, Case{50, 25},
                        Case{140, 60}, Case{152, 63}, Case{460, 98}, Case{440, 97}})
    EXPECT_EQ(SliderPositionToAmount(c.position), c.value) << c.position;
  // The threshold has its own points, with a bend at 25: a value of 50 gives 50 + 25 * 50 / 75 =
  // 66.7, so 67, and position 67 returns 51.
  for (const Case& c : {Case{0, 0}, Case{25, 50}, Case{100, 100}, Case{10, 20}, Case{12, 24}, Case{50, 67}})
    EXPECT_EQ(ThresholdToSliderPosition(c.value), c.position) << c.value;
  for (const Case& c : {Case{0, 0}, Case{25, 50}, Case{100, 100}, Case{10, 20}, Case{51, 67}, Case{63, 75}})
    EXPECT_EQ(SliderPositionToThreshold(c.position), c.value) << c.position;
}

// The number counts only with a known unit in the last parentheses, so "(2) (300 dpi)" gives 300.
// Values per centimetre are multiplied by 2.54 and rounded: 60 gives 152.4, so 152, and 55 gives
// 139.7, so 140. No parentheses, no number or another unit gives 0.
TEST(SharpenRules, RulingTexts) {
  struct Case {
    const char* text;
    int32_t ruling;
  } cases[] = {{"<Benutzerdefiniert>", 0},       {"Tageszeitung (85 lpi)", 85}, {"Magazin (133 lpi)", 133},
               {"Kunstdruck (175 lpi)", 175},     {"Fein (60 lpcm)", 152},       {"Grob (100 dpcm)", 254},
               {"Belichter (2) (300 dpi)", 300}, {"Zeitung (85 mm)", 0},        {"Zeitung (lpi)", 0},
               {"Mittel (55 lpcm)", 140}};
  for (const Case& c : cases) EXPECT_EQ(ParseRulingText(c.text), c.ruling) << c.text;
}

// The ruling stays between a fifth of the smallest resolution, rounded up, and five times the
// largest: 51 / 5 = 10.2 gives a lower bound of 11, and 299 * 5 = 1495 an upper one.
TEST(SharpenRules, RulingClampInIntegers) {
  struct Case {
    int32_t ruling, smallest, largest, clamped;
  } cases[] = {{133, 10, 1000, 133}, {1, 10, 1000, 2},   {6000, 10, 1000, 5000}, {10, 75, 300, 15},
               {2000, 75, 300, 1500}, {10, 51, 300, 11}, {1499, 75, 299, 1495}};
  for (const Case& c : cases) EXPECT_EQ(ClampScreenRuling(c.ruling, c.smallest, c.largest), c.clamped) << c.ruling;
}

// The field values differ from one another, so swapped fields show in the byte comparison; 300
// needs two bytes and shows their order.
FrameRecord SharpenedFrame() {
  FrameRecord frame = {};
  frame.filterMode = 5;
  frame.sharpen941 = 25;
  frame.sharpen942 = 300;
  frame.sharpen944 = 80;
  frame.sharpen948 = 1;
  frame.sharpenFlag = 2;
  frame.sharpen1488 = 40;
  frame.sharpen1490 = 60;
  return frame;
}

TEST(SharpenRules, PresetRecordBytes) {
  const SharpenPresetRecord preset = MakeSharpenPreset(SharpenedFrame(), 1);
  // The layout has no padding: 300 is stored as 2C 01 from offset 2, 80 takes four bytes from
  // offset 4, and the last two values take two bytes each.
  const uint8_t expected[14] = {1, 25, 0x2C, 0x01, 80, 0, 0, 0, 1, 2, 40, 0, 60, 0};
  uint8_t bytes[14];
  std::memcpy(bytes, &preset, sizeof bytes);
  EXPECT_EQ(0, std::memcmp(bytes, expected, sizeof bytes));
  EXPECT_EQ(MakeSharpenPreset(SharpenedFrame(), 5).kind, 5);

  // Loading keeps a descreening frame descreening.
  struct Case {
    // Modes 2 and 3 both end at 3, and the other modes tried here end at 1.
    uint8_t before, after;
  } kinds[] = {{0, 1}, {1, 1}, {2, 3}, {3, 3}, {5, 1}, {12, 1}};
  for (const Case& c : kinds) {
    FrameRecord frame = {};
    frame.filterMode = c.before;
    ApplySharpenPreset(preset, &frame);
    EXPECT_EQ(frame.filterMode, c.after) << int{c.before};
    // The frame began as zeros, so an equal record proves that loading writes back each stored
    // field. The kind is passed in and does not come from the frame's mode.
    const SharpenPresetRecord again = MakeSharpenPreset(frame, 1);
    EXPECT_EQ(0, std::memcmp(&again, &preset, sizeof preset));
  }
}

// The two rectangles are eight consecutive 32-bit values, so the second starts at word 4. In the
// header four doubles fill bytes 0 to 31 and two 16-bit values follow, low byte first.
TEST(SharpenRules, RegionRecordAndCacheHeaderBytes) {
  SharpenRegionRecord regions = {{1, 2, 3, 4}, {5, 6, 7, 8}};
  int32_t words[8];
  std::memcpy(words, &regions, sizeof words);
  EXPECT_EQ(words[0], 1);
  EXPECT_EQ(words[4], 5);

  SharpenCacheHeader header = {{0.5, 1.25, 2.0, 3.0}, 0x0102, 0x0304};
  uint8_t bytes[kSharpenCacheHeaderBytes];
  std::memcpy(bytes, &header, sizeof bytes);
  double x;
  std::memcpy(&x, bytes + 8, 8);
  EXPECT_EQ(x, 1.25);
  EXPECT_EQ(bytes[32], 0x02);
  EXPECT_EQ(bytes[33], 0x01);
  EXPECT_EQ(bytes[34], 0x04);
}

// The density compared is resolution times scale / 100 for each axis, and it may differ by up to
// and including 0.5. 599 at 50 percent gives 299.5 against 300 and still counts as the same; 300
// at 100.2 percent gives 300.6 and does not.
TEST(SharpenRules, CacheValidityByDensityAndRuling) {
  FrameRecord stored = {};
  stored.outputResolution = 300;
  stored.outputScaleX = stored.outputScaleY = 100.0f;
  stored.screenRulingCopy = 133;
  struct Case {
    int16_t resolution;
    float scaleX, scaleY;
    int16_t ruling;
    bool plain, descreened;
  } cases[] = {
      {300, 100.0f, 100.0f, 133, true, true},      // unchanged
      {300, 100.1f, 100.0f, 133, true, true},      // 0.3 in x
      {300, 100.0f, 100.16f, 133, true, true},     // 0.48 in y
      {300, 100.2f, 100.0f, 133, false, false},    // 0.6 in x
      {300, 100.0f, 99.8f, 133, false, false},     // 0.6 in y
      {599, 50.0f, 50.0f, 133, true, true},        // 0.5 in both: still the same density
      {301, 100.0f, 100.0f, 133, false, false},    // the resolution
      {150, 200.0f, 200.0f, 133, true, true},      // another way to the same density
      {300, 100.0f, 100.0f, 150, true, false},     // the ruling counts for the descreened file only
  };
  for (const Case& c : cases) {
    FrameRecord current = stored;
    current.outputResolution = c.resolution;
    current.outputScaleX = c.scaleX;
    current.outputScaleY = c.scaleY;
    current.screenRulingCopy = c.ruling;
    EXPECT_EQ(SharpenCacheStillValid(current, stored, false), c.plain) << c.resolution << " " << c.scaleX;
    EXPECT_EQ(SharpenCacheStillValid(current, stored, true), c.descreened) << c.resolution << " " << c.ruling;
  }
  // A damaged stored scale tells nothing: the cache is not used.
  FrameRecord damaged = stored;
  // Comparisons with NaN are false, so a check that only looked for a difference above 0.5 would
  // accept this scale.
  damaged.outputScaleY = std::numeric_limits<float>::quiet_NaN();
  EXPECT_FALSE(SharpenCacheStillValid(stored, damaged, false));
  damaged.outputScaleY = std::numeric_limits<float>::infinity();
  EXPECT_FALSE(SharpenCacheStillValid(stored, damaged, false));
}

}  // namespace
