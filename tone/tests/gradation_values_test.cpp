// The Gradation dialog's numbers without its window: the expert sliders both
// ways, the point edits in levels and percent, Reset and the N/L switch on a
// frame, and the graph's geometry.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "records/frame_record.h"
#include "state/data_source_state.h"
#include "tone/gradation_graph_layout.h"
#include "tone/gradation_points.h"
#include "tone/gradation_values.h"
#include "tone/tests/tone_fixture.h"

namespace {

// Checks the arithmetic behind the Gradation dialog without opening a window. The value tests run
// tables of control numbers, shown numbers and stored levels through the conversions in both
// directions. The frame tests set up known blocks, call the function that writes them and compare
// all four blocks as well as the working copy. The graph tests first build a geometry from a
// rectangle, because grid lines, curve vertices, point squares and marks are all computed from it.
TEST(GradationValues, ExpertSlidersMapBothWays) {
  const struct {
    int edit;
    int slider;
    int32_t value;
    // The position is the distance from the lowest value divided by the step, with the fraction
    // dropped. Edit 1037 starts at -100 with step 2, so 1 gives 101 / 2 = 50 and -1 gives 99 / 2 =
    // 49. Edit 1039 starts at -20 with step 1, so 20 lands on 40.
    int position;
  } cases[] = {{1036, 1200, -50, 0}, {1036, 1200, 50, 100}, {1037, 1049, 1, 50}, {1037, 1049, -100, 0},
               {1037, 1049, 100, 100}, {1037, 1049, -1, 49}, {1038, 1050, 7, 57}, {1039, 1051, -20, 0},
               {1039, 1051, 20, 40}, {1040, 1052, 0, 50}};
  for (const auto& c : cases) {
    const ExpertField* f = ExpertFieldOfEdit(c.edit);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(ExpertFieldOfSlider(c.slider), f);
    EXPECT_EQ(ExpertSliderPosition(*f, c.value), c.position) << c.edit << " " << c.value;
  }
  // Positions back to values: brightness moves in steps of 2, position 50 is 0.
  const ExpertField& brightness = *ExpertFieldOfEdit(1037);
  // An odd brightness does not survive the round trip: 1 is shown at position 50, which reads back
  // as 50 x 2 - 100 = 0.
  EXPECT_EQ(ExpertValueFromPosition(brightness, 50), 0);
  EXPECT_EQ(ExpertValueFromPosition(brightness, 0), -100);
  EXPECT_EQ(ExpertValueFromPosition(*ExpertFieldOfSlider(1051), 0), -20);
  EXPECT_EQ(ExpertValueFromPosition(*ExpertFieldOfSlider(1051), 40), 20);
  EXPECT_EQ(ExpertValueFromPosition(*ExpertFieldOfSlider(1200), 100), 50);
  EXPECT_EQ(ExpertFieldOfEdit(1041), nullptr);
}

TEST(GradationValues, PointEditsInLevelsAndPercent) {
  for (int p = 0; p < 7; ++p) {
    // Both displays use the same seven edits, 1041 to 1047, in opposite order: 1047 is point 0
    // with the flag false and point 6 with it true. A lookup with the wrong flag therefore finds a
    // valid but different point, except for 1044, which is point 3 in both.
    EXPECT_EQ(GradationPointEdit(p, false), 1047 - p);
    EXPECT_EQ(GradationPointEdit(p, true), 1041 + p);
    EXPECT_EQ(GradationPointOfEdit(1047 - p, false), p);
    EXPECT_EQ(GradationPointOfEdit(1041 + p, true), p);
  }
  EXPECT_EQ(GradationPointOfEdit(1040, true), -1);
  // CMY: trunc((256 - y') x 0.390625 + 0.5).
  const struct {
    int32_t y;
    int32_t percent;
  } shown[] = {{256, 0}, {0, 100}, {128, 50}, {32, 88}, {255, 0}, {253, 1}};
  for (const auto& c : shown) EXPECT_EQ(GradationPointText(c.y, false), c.percent) << c.y;
  EXPECT_EQ(GradationPointText(77, true), 77);
  // Typed: percent (100 - v) x 2.56 rounded; out of range clamped.
  const struct {
    // A typed percent keeps its fraction until after the scaling: 12.9 gives 87.1 x 2.56 =
    // 222.976, rounded to 223. A typed RGB level drops its fraction, so 77.8 becomes 77 and does
    // not count as clamped. Percent runs against the level, so 150 ends at 0 and -3 at 256.
    double typed;
    bool rgb;
    int16_t level;
    bool clamped;
  } typed[] = {{150, false, 0, true},  {100, false, 0, false}, {0, false, 256, false}, {-3, false, 256, true},
               {50, false, 128, false}, {12.9, false, 223, false}, {49.609375, false, 129, false}, {77.8, true, 77, false}, {300, true, 256, true}, {-1, true, 0, true},
               {77, true, 77, false}};
  for (const auto& c : typed) {
    // Starts as the opposite of the expected answer, so the call has to write the flag in both
    // cases.
    bool clamped = !c.clamped;
    EXPECT_EQ(GradationLevelFromTyped(c.typed, c.rgb, &clamped), c.level) << c.typed;
    EXPECT_EQ(clamped, c.clamped) << c.typed;
  }
}

// A frame whose blocks all differ from the reset values, byte for byte known.
void Scramble(FrameRecord* frame) {
  // Each byte is 7 higher than the one before, modulo 256, so a stray write shows up in the
  // comparisons. The colour offsets run from 1 to 35 and are never 0, which makes their reset to 0
  // visible.
  uint8_t* tone = reinterpret_cast<uint8_t*>(frame->tone);
  for (size_t i = 0; i < sizeof frame->tone; ++i) tone[i] = static_cast<uint8_t>(i * 7 + 3);
  for (int b = 0; b < 4; ++b)
    for (int k = 0; k < 5; ++k) frame->globalColorOffset[b].values[k] = static_cast<int16_t>(10 * b + k + 1);
}

TEST(GradationValues, ResetWritesOnlyItsFieldsInTheSelectedBlocks) {
  ToneFixture fixture;
  ToneBlock& source = gDataSourceState.frameStateArea.defaultFrame.tone[0];   // the reset values' source
  const ToneBlock kept = source;
  source.contrast = 3;
  source.brightness = 4;
  source.midtoneShift = 5;
  source.upperContrast = 6;
  source.lowerContrast = 7;
  const ExpertResetValues values = GradationResetValues();
  // The default frame is shared state, so it is put back before the checks. The reset values must
  // be a copy, since they still have to read 3 and 7 afterwards.
  source = kept;
  EXPECT_EQ(values.contrast, 3);
  EXPECT_EQ(values.lowerContrast, 7);
  // Bit b of the mask selects block b: 14 takes blocks 1 to 3, 4 takes block 2 alone and 1 takes
  // block 0 alone.
  for (uint8_t mask : {uint8_t{14}, uint8_t{4}, uint8_t{1}}) {
    FrameRecord& frame = fixture.frame;
    Scramble(&frame);
    const FrameRecord before = frame;
    ToneBlock working = frame.tone[0];
    working.shiftMode = 1;
    ResetGradationBlocks(&frame, &working, mask, values);
    const uint16_t points[7] = {0, 32, 64, 128, 192, 224, 256};
    // The working copy gets the straight curve for every mask tried, even 14 and 4, which leave
    // out block 0 that it was copied from.
    EXPECT_EQ(std::memcmp(working.gradationX, points, sizeof points), 0);
    EXPECT_EQ(std::memcmp(working.gradationY, points, sizeof points), 0);
    for (int b = 0; b < 4; ++b) {
      const ToneBlock& block = frame.tone[b];
      const ToneBlock& old = before.tone[b];
      const bool selected = (mask >> b) & 1;
      EXPECT_EQ(std::memcmp(block.gradationX, points, sizeof points) == 0, selected) << int{mask} << " " << b;
      EXPECT_EQ(block.contrast, selected ? 3 : old.contrast);
      EXPECT_EQ(block.brightness, selected ? 4 : old.brightness);
      EXPECT_EQ(block.midtoneShift, selected ? 5 : old.midtoneShift);
      EXPECT_EQ(block.upperContrast, selected ? 6 : old.upperContrast);
      EXPECT_EQ(block.lowerContrast, selected ? 7 : old.lowerContrast) << int{mask} << " " << b;
      EXPECT_EQ(block.shiftMode, selected ? 1 : old.shiftMode);
      EXPECT_EQ(frame.globalColorOffset[b].values[0], selected ? 0 : before.globalColorOffset[b].values[0]);
      // The histogram limits (bytes 32-47, 60-63) and the fixed-point values (64-79) always stay.
      const uint8_t* now = reinterpret_cast<const uint8_t*>(&block);
      const uint8_t* was = reinterpret_cast<const uint8_t*>(&old);
      EXPECT_EQ(std::memcmp(now + 32, was + 32, 16), 0);
      EXPECT_EQ(std::memcmp(now + 60, was + 60, 20), 0);
      EXPECT_EQ(std::memcmp(now + 80, was + 80, 40), 0);
    }
  }
}

TEST(GradationValues, ShiftModeGoesIntoAllFourBlocks) {
  ToneFixture fixture;
  gToneWorkingCopy = fixture.frame.tone[0];
  // Takes no mask, unlike the reset: all four blocks and the working copy must agree on the mode.
  SetShiftModeEverywhere(&fixture.frame, &gToneWorkingCopy, 1);
  for (const ToneBlock& block : fixture.frame.tone) EXPECT_EQ(block.shiftMode, 1);
  EXPECT_EQ(gToneWorkingCopy.shiftMode, 1);
}

TEST(GradationGraphLayout, PlotGridAndVertices) {
  GraphGeometry g;
  ASSERT_TRUE(MakeGraphGeometry(WinRect{0, 0, 206, 166}, &g));
  EXPECT_EQ(g.plot.left, 3);
  EXPECT_EQ(g.plot.top, 3);
  EXPECT_EQ(g.plot.right, 203);
  EXPECT_EQ(g.plot.bottom, 163);
  EXPECT_EQ(g.width, 200);
  EXPECT_EQ(g.height, 160);
  EXPECT_EQ(g.entries, 66);   // trunc(200 / 3)
  EXPECT_EQ(g.sy, 1600);      // trunc(256000 / 160)
  EXPECT_EQ(GridLineX(g, 0), 202);
  EXPECT_EQ(GridLineX(g, 3), 202 - 75);
  EXPECT_EQ(GridLineX(g, 8), 2);
  EXPECT_EQ(GridLineY(g, 1), 162 - 20);
  EXPECT_EQ(GridLineY(g, 8), 2);
  // The table runs from right to left. Entry i lies 3 x (i + 1) pixels from the right edge, so
  // entry 0 is at 203 - 3 = 200 and the last one, 65, at 5.
  EXPECT_EQ(CurveVertex(g, 0, 0).x, 200);
  EXPECT_EQ(CurveVertex(g, 65, 255).x, 203 - 198);
  EXPECT_EQ(CurveVertex(g, 65, 255).y, 3 + 255000 / 1600);
  EXPECT_FALSE(MakeGraphGeometry(WinRect{0, 0, 8, 8}, &g));
}

TEST(GradationGraphLayout, RgbDisplayRunsAnIdentityCurveFromLowerLeftToUpperRight) {
  ToneFixture fixture;
  GraphGeometry g;
  ASSERT_TRUE(MakeGraphGeometry(WinRect{0, 0, 206, 166}, &g));
  std::vector<uint8_t> table(g.entries);
  BuildGradationCurve8(table.data(), fixture.frame.tone[0], g.entries);
  ToRgbDisplayTable(table.data(), g.entries);
  const WinPoint right = CurveVertex(g, 0, table[0]);
  const WinPoint left = CurveVertex(g, g.entries - 1, table[g.entries - 1]);
  EXPECT_LE(right.y, g.plot.top + 2);
  EXPECT_GE(left.y, g.plot.bottom - 3);
  // Every vertex near the diagonal, and the point squares on it.
  for (int32_t i = 0; i < g.entries; ++i) {
    const WinPoint v = CurveVertex(g, i, table[i]);
    // The height of the ideal line at this x: at x = 103 it is 163 - 100 x 0.8 = 83.
    const double diagonal = g.plot.bottom - (v.x - g.plot.left) * double(g.height) / g.width;
    EXPECT_NEAR(v.y, diagonal, 4) << i;
  }
  uint16_t x[kGradationPoints], y[kGradationPoints];
  EvaluateGradationPoints(fixture.frame.tone[0], x, y);
  for (int p = 0; p < kGradationPoints; ++p) {
    const WinPoint c = GradationPointCentre(g, p, x[p], y[p], true);
    const double diagonal = g.plot.bottom - (c.x - g.plot.left) * double(g.height) / g.width;
    EXPECT_NEAR(c.y, diagonal, 3) << p;
  }
  // CMY display: the squares mirror, inner ones two pixels further left.
  EXPECT_EQ(GradationPointCentre(g, 0, 0, 0, false).x, g.plot.right);
  EXPECT_EQ(GradationPointCentre(g, 3, 128, 128, false).x, g.plot.right - 100 - 2);
  EXPECT_EQ(GradationPointCentre(g, 6, 256, 256, false).x, g.plot.right - 200);
  EXPECT_EQ(GradationPointCentre(g, 3, 128, 128, true).x, g.plot.left + 100);
}

TEST(GradationGraphLayout, DrawingOrderPutsTheSelectedChannelsLast) {
  const struct {
    uint8_t mask;
    bool rgbFrame;
    std::vector<int> order;
    bool master;
  } cases[] = {{14, true, {3, 2, 1}, true}, {1, true, {3, 2, 1}, false}, {4, true, {1, 3, 2}, false},
               {10, true, {2, 1, 3}, false}, {2, true, {2, 3, 1}, false}, {1, false, {0}, false},
               {14, false, {0}, false}};
  // Unselected channels come first and selected ones last, each group in rising order, so mask 10
  // gives 2, then 1 and 3. With all three colour channels selected, or none, the order is 3, 2, 1.
  // A frame that is not RGB draws only curve 0, and the master overlay needs both an RGB frame and
  // mask 14.
  for (const auto& c : cases) {
    int order[3];
    const int count = CurveDrawOrder(c.mask, c.rgbFrame, order);
    EXPECT_EQ(std::vector<int>(order, order + count), c.order) << int{c.mask};
    EXPECT_EQ(DrawsMasterOverlay(c.mask, c.rgbFrame), c.master);
  }
}

TEST(GradationGraphLayout, TablesAreNeverReadPastTheirEnd) {
  // A plot width of 3n + 2: white (255) reaches index n in the densitometer
  // mapping and in the fixed-point mark; both stay on the last entry.
  GraphGeometry g;
  ASSERT_TRUE(MakeGraphGeometry(WinRect{0, 0, 302 + 6, 106}, &g));
  ASSERT_EQ(g.entries, 100);
  std::vector<uint8_t> tables[4];
  const uint8_t* pointers[4];
  for (int c = 0; c < 4; ++c) {
    tables[c].assign(g.entries, static_cast<uint8_t>(10 * c));
    tables[c].back() = static_cast<uint8_t>(200 + c);
    pointers[c] = tables[c].data();
  }
  const uint8_t white[3] = {255, 255, 0};
  uint8_t result[3];
  CurveResultColour(pointers, g, true, white, result);
  EXPECT_EQ(result[0], 201);
  EXPECT_EQ(result[1], 202);
  EXPECT_EQ(result[2], 30);
  CurveResultColour(pointers, g, false, white, result);
  // Here table 0 serves all three results. The third component is 0 yet its result is the last
  // entry, 200, so it is not looked up by its own value, which would give the filler 0.
  EXPECT_EQ(result[0], 200);
  EXPECT_EQ(result[2], 200);
  const WinPoint cmy = FixedMarkCentre(g, pointers[1], 255, false);
  EXPECT_EQ(cmy.x, g.plot.right - (255 * 302 >> 8));
  EXPECT_EQ(cmy.y, g.plot.top + 201 * 1000 / g.sy);
  // In RGB display component 0 reads the last entry, 201. With sy = 256000 / 100 = 2560 the mark
  // lies 54000 / 2560 = 21 pixels above the bottom.
  EXPECT_EQ(FixedMarkCentre(g, pointers[1], 0, true).y, g.plot.bottom + (201 - 255) * 1000 / g.sy);
  // RGB display reads the table from its far end: component 129 lies
  // 129 x 302 >> 8 = 152 px right of the plot's left edge, over entry (302 - 152 - 1) / 3 = 49.
  std::vector<uint8_t> ramp(g.entries);
  for (int32_t i = 0; i < g.entries; ++i) ramp[i] = static_cast<uint8_t>(2 * i);
  const WinPoint rgb = FixedMarkCentre(g, ramp.data(), 129, true);
  EXPECT_EQ(rgb.x, g.plot.left + 152);
  EXPECT_EQ(rgb.y, g.plot.bottom + (98 - 255) * 1000 / g.sy);
}

}  // namespace
