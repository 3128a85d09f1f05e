// The histogram graph's arithmetic: bar scale and bin values, stacked panes,
// marker columns and labels, pipette lines, the marker layout's hit test and
// the conversions between tone values, marker positions and graph columns.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "tone/histogram_graph_layout.h"

namespace {

// Checks the histogram graph's arithmetic on hand-made counts, rectangles and tone ranges, with no
// drawing involved. Counts turn into a scale, then into bar values and bar tops; range values turn
// into slots, columns, label boxes and hot rectangles, which the hit test reads back as a pane and
// a marker. The later tests convert positions to values and back, allowing only for rounding. The
// marker layout is a global, so the test that changes it clears it again at its end.
std::vector<uint32_t> Bins(uint32_t fill) { return std::vector<uint32_t>(kHistogramBins, fill); }

TEST(HistogramBarScale, ThreeTimesTheIntegerMeanButAtMostThePeakAndNeverZeroForACount) {
  struct Case {
    const char* what;
    std::vector<uint32_t> bins;
    int64_t scale;
  };
  // The scale is the smaller of the peak and three times the mean: for flat tens the peak 10 beats
  // 30. With 9 pixels the integer mean is 9 / 256 = 0, so the scale is raised to 1 to keep the
  // bars; only an empty histogram gives 0.
  std::vector<Case> cases = {
      {"flat: the peak", Bins(10), 10},
      {"all zero: no bars", Bins(0), 0},
  };
  {
    std::vector<uint32_t> spike = Bins(100);
    spike[40] = 100000;   // sum 125500, mean 490: the tall bin is cut
    cases.push_back({"a spike far above the mean", spike, 3 * ((100 * 255 + 100000) / 256)});
  }
  {
    std::vector<uint32_t> few = Bins(0);
    few[3] = 7;
    few[200] = 2;         // 9 pixels: integer mean 0
    cases.push_back({"fewer than 256 pixels", few, 1});
  }
  for (const Case& c : cases) EXPECT_EQ(HistogramBarScale(c.bins.data()), c.scale) << c.what;
}

TEST(HistogramBins, CommonScaleOverThePerBinLargestAndBarsAsMeanOrOverlapMinimum) {
  PreviewHistogram block = {};
  for (int i = 0; i < kHistogramBins; ++i) {
    block.red[i] = i < 128 ? 30 : 0;
    block.green[i] = i < 128 ? 0 : 60;
    block.blue[i] = 0x2000000;   // above the overlap cap
  }
  // Channels 1 and 2: M[i] is 30 or 60, mean 45, 3 x mean 135, peak 60.
  EXPECT_EQ(CommonHistogramScale(block, 2 | 4), 60);
  uint32_t bars[kHistogramBins];
  HistogramBinValues(block, 2 | 4, false, bars);
  EXPECT_EQ(bars[0], 15u);
  EXPECT_EQ(bars[200], 30u);
  // An overlap takes the smaller count in each bin. Red and green never share a bin here, so bin 0
  // gives 0, while red with blue leaves red's 30.
  HistogramBinValues(block, 2 | 4, true, bars);
  EXPECT_EQ(bars[0], 0u);
  HistogramBinValues(block, 2 | 8, true, bars);
  EXPECT_EQ(bars[0], 30u);
  EXPECT_EQ(bars[200], 0u);
  // 8 | 8 is simply 8, so a single channel is selected and its count meets the cap on its own.
  HistogramBinValues(block, 8 | 8, true, bars);
  EXPECT_EQ(bars[5], 0xFFFFFFu) << "a single count is capped in an overlap";
  EXPECT_EQ(HistogramMaskChannels(14), 3);
}

TEST(HistogramPaneRows, StackedPanesFromTheBottomOtherwiseTheWholeHeight) {
  struct Case {
    int p, n;
    bool stacked;
    HistogramPane want;
  };
  const Case cases[] = {
      {1, 2, true, {64, 128, 0, 64}},     // the first pane at the bottom
      {2, 2, true, {0, 64, 64, 64}},
      {1, 3, true, {85, 128, 0, 43}},     // 2h/3 = 85
      {3, 3, true, {0, 42, 86, 42}},
      {1, 1, true, {0, 128, 0, 128}},
      {1, 1, false, {0, 128, 0, 128}},
  };
  for (const Case& c : cases) {
    // Pane p counts from 1 at the bottom. The base is the space below the pane and the band its
    // height: pane 3 of 3 ends at row 42, so its base is 128 - 42 = 86. One pane, or no stacking,
    // takes all 128 rows.
    const HistogramPane pane = HistogramPaneRows(128, c.p, c.n, c.stacked);
    EXPECT_EQ(pane.top, c.want.top) << c.p << "/" << c.n;
    EXPECT_EQ(pane.bottom, c.want.bottom) << c.p << "/" << c.n;
    EXPECT_EQ(pane.base, c.want.base) << c.p << "/" << c.n;
    EXPECT_EQ(pane.band, c.want.band) << c.p << "/" << c.n;
  }
}

TEST(HistogramBarTop, ScaledToTheHeightAndCutAtTheTop) {
  // A bar at full scale covers height - 1 rows, 127 of 128, so its top is row 1. Only counts above
  // the scale reach row 0.
  EXPECT_EQ(HistogramBarTop(100, 100, 128), 1);
  EXPECT_EQ(HistogramBarTop(50, 100, 128), 64);    // trunc(128 - 63.5)
  EXPECT_EQ(HistogramBarTop(0, 100, 128), 128);    // no bar
  EXPECT_EQ(HistogramBarTop(1000, 100, 128), 0);
  EXPECT_EQ(HistogramBarTop(5, 0, 128), 128) << "a zero scale draws nothing";
}

TEST(HistogramMarkers, CmyDisplayMirrorsColumnsSlotsAndLabels) {
  int slots[2];
  HistogramRangeSlots(20, 200, false, slots);
  EXPECT_EQ(slots[0], 200);
  EXPECT_EQ(slots[1], 20);
  // The low end 20 sits in slot 1 in CMY display. Its mirrored column is 255 - 20 = 235, and with
  // the last argument true the marker stands one column before that.
  const int q = HistogramMarkerColumn(slots[1], false, true);
  EXPECT_EQ(q, 234);
  EXPECT_EQ(HistogramRangeLabel(q, false), 92);
  EXPECT_EQ(HistogramColumn(0, false), 255) << "bin 0 at the right";

  HistogramRangeSlots(20, 256, true, slots);
  EXPECT_EQ(slots[0], 20);
  EXPECT_EQ(HistogramMarkerColumn(slots[1], true, true), 255);
  EXPECT_EQ(HistogramMarkerColumn(256, true, false), 255) << "clamped";
  EXPECT_EQ(HistogramMarkerColumn(-3, true, false), 0);
  EXPECT_EQ(HistogramRangeLabel(200, true), 200);
}

TEST(HistogramMarkers, LabelsSwitchSidesNearTheEdges) {
  struct Case {
    int slot, q;
    bool mirrored;
    int left;
    HistogramLabelAlign align;
  };
  const Case cases[] = {
      {0, 100, false, 68, kLabelRight},   // box ends 2 columns left of the line
      {0, 33, false, 1, kLabelRight},
      {0, 32, false, 34, kLabelLeft},     // box starts at q + 2
      {1, 223, false, 225, kLabelLeft},
      {1, 224, false, 192, kLabelRight},
      {0, 100, true, 102, kLabelLeft},    // mirrored: slot 0 right unless q >= 224
      {0, 224, true, 192, kLabelRight},
      {1, 100, true, 68, kLabelRight},    // slot 1 left unless q <= 32
      {1, 32, true, 34, kLabelLeft},
      {2, 128, false, 113, kLabelCentre},
  };
  for (const Case& c : cases) {
    // The box is 30 columns wide with a gap of 2 to the line, so a label on the left starts at q -
    // 32 and one on the right at q + 2. The limits 32 and 224 keep it inside the 256 columns: at q
    // = 223 a box on the right ends at 255. The rows follow from the last argument, 64 + 10 to 64
    // + 20.
    const HistogramLabelBox place = HistogramLabelPlace(c.slot, c.q, c.mirrored, 64);
    EXPECT_EQ(place.box.left, c.left) << c.slot << " at " << c.q;
    EXPECT_EQ(place.box.right - place.box.left, 30);
    EXPECT_EQ(place.box.top, 74);
    EXPECT_EQ(place.box.bottom, 84);
    EXPECT_EQ(place.align, c.align) << c.slot << " at " << c.q;
  }
  const WinRect hot = HistogramMarkerRect(50, HistogramPane{64, 128, 0, 64});
  EXPECT_EQ(hot.left, 48);
  EXPECT_EQ(hot.right, 54);
  EXPECT_EQ(hot.top, 68);
  EXPECT_EQ(hot.bottom, 124);
}

TEST(PipetteLineStarts, CoincidingLinesStayVisibleInSections) {
  struct Case {
    uint8_t rgb[3];
    int32_t starts[3];
  };
  const Case cases[] = {
      {{100, 100, 200}, {0, 64, 0}},
      {{100, 50, 100}, {0, 0, 64}},
      {{100, 50, 50}, {0, 0, 64}},
      {{90, 90, 90}, {0, 42, 85}},
      {{1, 2, 3}, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    int32_t starts[3];
    // A line that shares its value with an earlier one starts further along, so part of the
    // earlier line stays uncovered. Two equal lines split the height at 128 / 2 = 64, three at 128
    // / 3 = 42 and 256 / 3 = 85.
    PipetteLineStarts(c.rgb, 128, starts);
    for (int k = 0; k < 3; ++k) EXPECT_EQ(starts[k], c.starts[k]) << int(c.rgb[0]) << "," << int(c.rgb[1]) << "," << int(c.rgb[2]);
  }
}

TEST(HitTestMarkerLayout, SlotsMapToShadowHighlightAndMidtoneAndTheLastPaneWins) {
  HistogramMarkerLayout layout = {};
  layout.paneCount = 2;
  layout.marker[0][0] = WinRect{18, 68, 24, 124};
  layout.marker[0][1] = WinRect{198, 68, 204, 124};
  layout.marker[0][2] = WinRect{100, 68, 106, 124};
  layout.marker[1][0] = WinRect{18, 4, 24, 124};    // reaches into pane 0
  uint16_t pane = 99, marker = 99;
  EXPECT_TRUE(HitTestMarkerLayout(layout, WinPoint{200, 100}, true, &pane, &marker));
  EXPECT_EQ(pane, 0);
  EXPECT_EQ(marker, 1);
  EXPECT_TRUE(HitTestMarkerLayout(layout, WinPoint{200, 100}, false, &pane, &marker));
  EXPECT_EQ(marker, 0) << "slot 1 is the lower value in CMY display";
  EXPECT_TRUE(HitTestMarkerLayout(layout, WinPoint{103, 70}, false, nullptr, &marker));
  EXPECT_EQ(marker, 2);
  EXPECT_TRUE(HitTestMarkerLayout(layout, WinPoint{20, 100}, true, &pane, &marker));
  EXPECT_EQ(pane, 1);
  EXPECT_EQ(marker, 0);
  // The right and bottom edges lie outside a rectangle, so x = 24 and y = 124 miss. A miss must
  // leave both outputs untouched, which the 99s reveal.
  pane = marker = 99;
  EXPECT_FALSE(HitTestMarkerLayout(layout, WinPoint{24, 100}, true, &pane, &marker));
  EXPECT_FALSE(HitTestMarkerLayout(layout, WinPoint{20, 124}, true, &pane, &marker));
  EXPECT_EQ(pane, 99);
  EXPECT_EQ(marker, 99);
  layout.paneCount = 0;
  EXPECT_FALSE(HitTestMarkerLayout(layout, WinPoint{200, 100}, true, &pane, &marker));

  HistogramMarkerLayout saved;
  gHistogramMarkerLayout = layout;
  gHistogramMarkerLayout.paneCount = 2;
  SaveHistogramMarkerLayout(&saved);
  // Clearing the global between the two calls proves that the restored values come from the saved
  // copy.
  gHistogramMarkerLayout = HistogramMarkerLayout{};
  RestoreHistogramMarkerLayout(&saved);
  EXPECT_EQ(gHistogramMarkerLayout.paneCount, 2);
  EXPECT_EQ(gHistogramMarkerLayout.marker[1][0].top, 4);
  gHistogramMarkerLayout = HistogramMarkerLayout{};
}

ToneBlock Range(int16_t low, int16_t high) {
  ToneBlock block = {};
  block.inputLow = low;
  block.inputHigh = high;
  return block;
}

TEST(MidtoneMarkerPosition, TheShiftMovesTheMarkerBetweenTheRangeEnds) {
  const ToneBlock block = Range(20, 220);
  // The marker stays 10 levels inside the range, so shifts of -20 to 20 spread over 30 to 210, or
  // 4.5 levels a step. CMY display mirrors the result about 256.
  EXPECT_EQ(MidtoneMarkerPosition(20, block, true), 210);
  EXPECT_EQ(MidtoneMarkerPosition(-20, block, true), 30);
  EXPECT_EQ(MidtoneMarkerPosition(0, block, true), 120);
  EXPECT_EQ(MidtoneMarkerPosition(20, block, false), 256 - 210);
  for (const ToneBlock& b : {Range(20, 220), Range(0, 256), Range(100, 150)}) {
    // Half a level of rounding in the marker, expressed as a shift: for 20 to 220 that is 0.5 /
    // 4.5 = 20 / 180. A narrow range is coarser; 100 to 150 allows 20 / 30.
    const double tolerance = 20.0 / (b.inputHigh - b.inputLow - 20) + 1e-9;
    for (bool rgb : {true, false})
      for (int m = -20; m <= 20; ++m)
        EXPECT_NEAR(MidtoneFromMarkerPosition(MidtoneMarkerPosition(m, b, rgb), b, rgb), m, tolerance)
            << m << " over " << b.inputLow << ".." << b.inputHigh;
  }
}

TEST(GraphConversions, ToneValuesAndColumnsInvertEachOtherWithinOneLevel) {
  for (int width : {258, 300, 514}) {
    const HistogramGraphSpan span{40, width};
    for (int v = 0; v <= 256; ++v) {
      // The graph has a border column on each side, so width 258 leaves 256 columns and maps
      // levels one to one. Screen positions also include the left edge and its border, hence left
      // + 1 + x.
      const int32_t x = ToneValueToGraphX(v, span);
      EXPECT_LE(std::abs(GraphDxToToneValue(x, span) - v), 1) << v << " at width " << width;
      EXPECT_LE(std::abs(ScreenXToToneValue(span.left + 1 + x, span) - v), 1) << v << " at width " << width;
    }
  }
  const HistogramGraphSpan span{40, 258};
  EXPECT_EQ(ToneValueToGraphX(128, span), 128);
  EXPECT_EQ(ScreenXToToneValue(41, span), 0);
  EXPECT_EQ(GraphDxToToneValue(5, HistogramGraphSpan{0, 2}), 0) << "no interior, no division by zero";
}

TEST(StripMarkers, TipBelowTheGraphColumnAndHotSquareFourPixelsEachSide) {
  const HistogramGraphSpan graph{100, 258};
  // d = 100 - 95 + 1 = 6: the tip is at x(p) + 5 in the strip.
  EXPECT_EQ(StripMarkerTip(0, graph, 95), 5);
  EXPECT_EQ(StripMarkerTip(256, graph, 95), 261);
  EXPECT_EQ(StripScalePosition(20, true), 20);
  EXPECT_EQ(StripScalePosition(20, false), 236);
  const WinRect hot = StripMarkerHotSquare(50, 10);
  EXPECT_EQ(hot.left, 46);
  EXPECT_EQ(hot.right, 55);
  EXPECT_EQ(hot.top, 6);
  EXPECT_EQ(hot.bottom, 15);
}

}  // namespace
