// The histogram graph, grey ramp and marker strips painted into a small
// window of the test that stands in for the Histogram dialog: the graph
// (1126), the strips (1168-1170) and the ramp (1123) as plain controls, over
// a generated preview. The 256-column histogram image and the strip image
// are read back where our own fills and lines decide their pixels.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdlib>
#include <functional>
#include <vector>

#include "foundation/dialogs/testing/gdi_handles_win32.h"
#include "state/data_source_state.h"
#include "tone/histogram_graph_layout.h"
#include "tone/tests/auto_adjust_fixture.h"
#include "tone/tone_engine_state.h"
#include "ui/tone/histogram_graph_win32.h"
#include "ui/tone/histogram_scales_win32.h"

namespace {

// COLORREF holds its bytes as 0x00BBGGRR, so 0x0000EE is a red of 238, 0xBB0000 a blue of 187, and
// kCyan mixes green 0x99 with blue 0xCC.
constexpr COLORREF kRed = 0x0000EE, kGreen = 0x00BB00, kBlue = 0xBB0000, kCyan = 0xCC9900;
constexpr COLORREF kDarkBlue = RGB(0, 0, 160), kLightBlue = RGB(120, 170, 255), kGrey = RGB(160, 160, 160);
constexpr int kH = 128;             // the histogram image's rows: the graph's 130 less its frame
constexpr int kGraphLeft = 20;      // the strips start 10 pixels further left: their tips sit at x(v) + 10
constexpr int kStripLeft = 10;

// The bitmap can be read only while it is selected into a memory DC, and it can sit in just one DC
// at a time. The old object therefore goes back before the DC is deleted, which leaves the bitmap
// free for the next paint. Outside the bitmap GetPixel returns CLR_INVALID, which matches none of
// the colours tested here.
COLORREF Pixel(HBITMAP bitmap, int x, int y) {
  HDC memory = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(memory, bitmap);
  const COLORREF colour = GetPixel(memory, x, y);
  SelectObject(memory, old);
  DeleteDC(memory);
  return colour;
}

// The image handle is asked for on every read, so no test keeps one that DeleteHistogramBitmaps
// has since freed.
COLORREF ImagePixel(int x, int y) { return Pixel(HistogramDialogImages().histogram, x, y); }
COLORREF StripPixel(int x, int y) { return Pixel(HistogramDialogImages().strip, x, y); }

// A test sets the tone globals, paints, and then reads pixels back from the dialog's images or
// from a control on the screen. The globals outlive a test, so TearDown puts back those that SetUp
// and the tests change through this class. fixture_ is a member: it is constructed before SetUp
// and destroyed after TearDown.
class HistogramGraph : public testing::Test {
 protected:
  void SetUp() override {
    ResetDataSourceState();
    dialog_ = CreateWindowExA(0, "STATIC", "Histogramm", WS_POPUP | WS_VISIBLE, 30, 30, 320, 230, nullptr, nullptr,
                              nullptr, nullptr);
    // 258 by 130 is the 256-column, 128-row image plus a 1-pixel frame on each side; ImagePixel
    // coordinates leave the frame out.
    Child(kHistogramGraph, kGraphLeft, 10, 258, 130);
    Child(kInputRangeStrip, kStripLeft, 140, 280, 10);
    Child(kOutputRangeStrip, kStripLeft, 150, 280, 10);
    Child(kHistogramGreyRamp, kGraphLeft, 160, 258, 20);
    Child(kEndRangeStrip, kStripLeft, 180, 280, 10);
    // From here until DeleteHistogramBitmaps the painter knows dialog_ as its dialog; afterwards
    // HistogramDialogWindow() is null and a paint without options has nowhere to go.
    CreateHistogramBitmaps(dialog_);
    gRgbDisplay = 1;
    gHistogramDisplayMode = kHistogramTogether;
  }
  void TearDown() override {
    // The images go while their window still exists. One test has already deleted them itself, so
    // this call must also bear being the second.
    DeleteHistogramBitmaps();
    DestroyWindow(dialog_);
    gHistogramDisplayMode = kHistogramTogether;
    // A layout left over from one test would let HitTestHistogramMarkers find markers in the next
    // one that were not painted there.
    gHistogramMarkerLayout = HistogramMarkerLayout{};
    gHistogramPipetteColour = HistogramPipetteColour{};
    gRgbDisplay = 0;
    ResetDataSourceState();
  }
  // For a WS_CHILD window the HMENU argument carries the control id, which is how GetDlgItem finds
  // the control later. The children are destroyed with dialog_, so their handles are not kept.
  void Child(int id, int x, int y, int w, int h) {
    CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE, x, y, w, h, dialog_, reinterpret_cast<HMENU>(id), nullptr,
                    nullptr);
  }
  // The options of a caller that hands its histograms to the dialog's graph.
  HistogramPaintOptions HandedIn(PreviewHistogram* block) {
    // Zeroing turns off the flags a test does not name and leaves the control id 0, with which the
    // paint lands in the dialog's own graph image. The block stays the caller's and must outlive
    // the paint; several tests pass null for a graph without bars.
    HistogramPaintOptions options = {};
    options.window = dialog_;
    options.histogram = block;
    options.useHistogram = 1;
    return options;
  }
  // The hit test takes screen coordinates, so an image point is first moved past the frame: image
  // (20, 100) is (21, 101) in the control, then converted from there.
  POINT GraphScreenPoint(int imageX, int imageY) {
    POINT point{imageX + 1, imageY + 1};   // inside the graph's 1-pixel frame
    ClientToScreen(GetDlgItem(dialog_, kHistogramGraph), &point);
    return point;
  }

  AutoAdjustFixture fixture_;
  HWND dialog_ = nullptr;
};

// The scale is three times the mean: 10000 pixels over 256 columns give 39, so 117. Bars of 6000
// and 4000 are far above that and end at row 1, leaving row 0 as background.
TEST_F(HistogramGraph, TogetherDisplayDrawsTheMeasuredPreviewInTheChannelColourAndCutsTallBars) {
  // 6000 pixels at 60 and 4000 at 180: mean 39, scale 117, both bars cut at the top row.
  fixture_.SetPreview({Grey(6000, 60), Grey(4000, 180)});
  struct Case {
    bool rgb;
    uint8_t mask;
    int column;   // of level 60
    COLORREF bar;
  };
  // Mask bit n selects channel n, so 2 is channel 1 alone, drawn in red or cyan. The master, and
  // 14 (2 + 4 + 8) for three channels at once, are drawn in black. The CMY display mirrors the
  // columns: level 60 moves to 255 - 60 = 195.
  const Case cases[] = {{true, kToneMaskMaster, 60, 0}, {true, 2, 60, kRed}, {false, 2, 195, kCyan}, {true, 14, 60, 0}};
  for (const Case& c : cases) {
    gRgbDisplay = c.rgb;
    gToneChannelMask = c.mask;
    PaintHistogramGraph(gToneWorkingCopy, true, nullptr);
    SCOPED_TRACE(testing::Message() << "mask " << int(c.mask) << (c.rgb ? " RGB" : " CMY"));
    EXPECT_EQ(ImagePixel(c.column, 1), c.bar);
    EXPECT_EQ(ImagePixel(c.column, kH - 1), c.bar);
    EXPECT_EQ(ImagePixel(c.column, 0), kHistogramBackground) << "cut below the top row";
    // The neighbouring column must be empty, since a level fills exactly one column.
    EXPECT_EQ(ImagePixel(c.column + 1, 64), kHistogramBackground);
    EXPECT_EQ(gToneChannelMask, c.mask) << "the selection is put back";
    EXPECT_EQ(gPreviewHistogram, nullptr) << "the measured block is freed";
  }
}

TEST_F(HistogramGraph, StackedDisplayOfChannelsOneAndThreeDrawsTwoPanesWithMarkersAndALayout) {
  // Red at 0 and 60, blue at 0 and 180: common scale min(3 x 58, 5000).
  fixture_.SetPreview({PixelRun{5000, 60, 0, 0}, PixelRun{5000, 0, 0, 180}});
  // Only channel 1 gets a narrowed range. Channel 3 keeps its full one, so shading in the upper
  // pane would mean that the ranges of the panes got mixed up.
  fixture_.frame.tone[1].inputLow = 20;
  fixture_.frame.tone[1].inputHigh = 230;
  gHistogramDisplayMode = kHistogramStacked;
  gToneChannelMask = 2 | 8;
  PaintHistogramGraph(gToneWorkingCopy, true, nullptr);

  // The pane entries read below mean something only when there are two panes, so a wrong count
  // ends the test here.
  ASSERT_EQ(gHistogramMarkerLayout.paneCount, 2);
  EXPECT_EQ(gHistogramMarkerLayout.paneMask[0], 2);
  EXPECT_EQ(gHistogramMarkerLayout.paneMask[1], 8);
  EXPECT_EQ(gToneChannelMask, 2 | 8);
  // Channel 1 in the lower half: its bar reaches up to row 66, shading outside 20..230.
  EXPECT_EQ(ImagePixel(60, 100), kRed);
  // Two panes share the 128 rows, 64 each, and the lower one starts at row 64. Row 64 stays
  // background, row 65 is the separator, and 66 is the first row a cut bar can reach.
  EXPECT_EQ(ImagePixel(60, 66), kRed);
  EXPECT_EQ(ImagePixel(60, 30), kHistogramBackground) << "no red bar in the upper pane";
  // Column 10 lies below the low input 20 and column 240 above the high input 230, so both are
  // outside the range.
  EXPECT_EQ(ImagePixel(10, 100), kHistogramShading);
  EXPECT_EQ(ImagePixel(240, 100), kHistogramShading);
  EXPECT_EQ(ImagePixel(240, 30), kHistogramBackground) << "channel 3's range is 0..256";
  // Channel 3 in the upper half, the separator one row below the lower pane's top.
  EXPECT_EQ(ImagePixel(180, 30), kBlue);
  EXPECT_EQ(ImagePixel(180, 100), kHistogramBackground);
  EXPECT_EQ(ImagePixel(120, 65), kHistogramSeparator);
  EXPECT_EQ(ImagePixel(120, 64), kHistogramBackground);
  EXPECT_EQ(ImagePixel(120, 1), kHistogramBackground) << "the top pane has no separator";
  // Range markers of channel 1 at 20 and 229 (slot 1 one column left), 4 rows inside the band.
  EXPECT_EQ(ImagePixel(20, 100), kHistogramMarkerLine);
  EXPECT_EQ(ImagePixel(21, 100), kHistogramMarkerShadow);
  // The high input is 230, but without options its line is drawn one column to the left.
  EXPECT_EQ(ImagePixel(229, 100), kHistogramMarkerLine);
  EXPECT_EQ(ImagePixel(20, 124), kHistogramMarkerLine);
  EXPECT_EQ(ImagePixel(20, 125), kHistogramBackground) << "the line starts 4 rows above the band's bottom";
  // The stored rectangle is wider than the line, so that a marker is easy to grab: 18 to 24 around
  // column 20. Its rows are 4 inside the pane at both ends, 64 + 4 = 68 and 128 - 4 = 124.
  const WinRect& shadow = gHistogramMarkerLayout.marker[0][0];
  EXPECT_EQ(shadow.left, 18);
  EXPECT_EQ(shadow.right, 24);
  EXPECT_EQ(shadow.top, 68);
  EXPECT_EQ(shadow.bottom, 124);
  // Channel 3's midtone marker in the middle of 0..256.
  EXPECT_EQ(ImagePixel(128, 30), kHistogramMarkerLine);
  // Each pane has its two range markers and its midtone, no other line.
  for (int row : {30, 100}) {
    // Counting along the whole row finds a stray line in a column that the single-pixel checks
    // above do not look at. Row 30 crosses the upper pane and row 100 the lower.
    int lines = 0;
    for (int x = 0; x < kHistogramBins; ++x) lines += ImagePixel(x, row) == kHistogramMarkerLine;
    EXPECT_EQ(lines, 3) << "row " << row;
  }

  // 9 is neither a pane nor a marker here, so a right answer shows that the call wrote it.
  uint16_t pane = 9, marker = 9;
  EXPECT_TRUE(HitTestHistogramMarkers(dialog_, kHistogramGraph, GraphScreenPoint(20, 100), &pane, &marker));
  EXPECT_EQ(pane, 0);
  EXPECT_EQ(marker, 0);
  // Column 130 is two right of the midtone line at 128 and still counts as a hit. Panes are
  // numbered from the bottom, and slot 2 is the midtone.
  EXPECT_TRUE(HitTestHistogramMarkers(dialog_, kHistogramGraph, GraphScreenPoint(130, 30), &pane, &marker));
  EXPECT_EQ(pane, 1);
  EXPECT_EQ(marker, 2);
  EXPECT_FALSE(HitTestHistogramMarkers(dialog_, kHistogramGraph, GraphScreenPoint(60, 100), &pane, &marker));
}

TEST_F(HistogramGraph, StackedDisplayOfOneChannelWithoutOptionsHasNoMarkers) {
  fixture_.SetPreview({PixelRun{5000, 60, 0, 0}, PixelRun{5000, 0, 0, 180}});
  fixture_.frame.tone[1].inputLow = 20;
  gHistogramDisplayMode = kHistogramStacked;
  // A stale count is planted so that the 0 expected below can come only from the paint clearing
  // the layout.
  gHistogramMarkerLayout.paneCount = 3;
  gToneChannelMask = 2;
  PaintHistogramGraph(gToneWorkingCopy, true, nullptr);
  EXPECT_EQ(gHistogramMarkerLayout.paneCount, 0);
  EXPECT_EQ(ImagePixel(60, 30), kRed) << "one pane over the whole height";
  // A marker for the low input 20 would stand in this column, and its shading would cover column
  // 10.
  EXPECT_EQ(ImagePixel(20, 100), kHistogramBackground);
  EXPECT_EQ(ImagePixel(10, 100), kHistogramBackground);
}

TEST_F(HistogramGraph, OverlaidDisplayDrawsTheMinimumOfTwoChannelsInDarkGreyOverThem) {
  PreviewHistogram block = {};
  for (int i = 0; i < kHistogramBins; ++i) block.red[i] = block.green[i] = 30;
  block.red[100] = 80;   // common scale min(3 x 30, 80) = 80
  block.green[100] = 40;
  // If this count entered the common scale, the red and green bars would shrink to almost nothing;
  // if it were drawn, it would show at column 50.
  block.grey[50] = 1000000;   // not selected
  gHistogramDisplayMode = kHistogramOverlaid;
  gToneChannelMask = 2 | 4;
  HistogramPaintOptions options = HandedIn(&block);
  PaintHistogramGraph(gToneWorkingCopy, false, &options);
  // The expected rows follow from a height of value x 127 / 80, rounded down and counted up from
  // the bottom row 127. A count of 80 gives 127 rows with the top at row 1, 40 gives 63 rows from
  // row 65, and 30 gives 47 rows from row 81.
  EXPECT_EQ(ImagePixel(100, 30), kRed) << "red reaches row 1";
  EXPECT_EQ(ImagePixel(100, 100), 0x404040u) << "the overlap of 40 from row 65, in dark grey";
  EXPECT_EQ(ImagePixel(10, 100), 0x404040u);
  EXPECT_EQ(ImagePixel(10, 70), kHistogramBackground) << "bars of 30 reach row 81";
  EXPECT_EQ(ImagePixel(50, 30), kHistogramBackground);
  // The block lives on the test's stack: unlike a block the paint measures itself, it is not the
  // paint's to free or change.
  EXPECT_EQ(block.red[100], 80u) << "a handed-in block is kept";

  // With the heights swapped the taller part must turn green, so the colour above the overlap
  // follows the larger count and not the drawing order.
  block.green[100] = 80;
  block.red[100] = 40;
  PaintHistogramGraph(gToneWorkingCopy, false, &options);
  EXPECT_EQ(ImagePixel(100, 30), kGreen);
}

TEST_F(HistogramGraph, OptionsTakeTheirRangeValuesShadeAndMirror) {
  gHistogramDisplayMode = kHistogramStacked;
  gToneChannelMask = 2;
  struct Case {
    uint8_t mirrored;
    COLORREF left, middle, right;   // at columns 20, 120, 220
  };
  // Unmirrored, the shade lies outside 40..200 and leaves column 120 clear. Mirrored, the three
  // sampled columns are all shaded, while the marker lines stay at 40 and 200.
  const Case cases[] = {
      {0, kHistogramShading, kHistogramBackground, kHistogramShading},
      {1, kHistogramShading, kHistogramShading, kHistogramShading},
  };
  for (const Case& c : cases) {
    HistogramPaintOptions options = HandedIn(nullptr);
    // useRangeValues makes the paint take rangeLow and rangeHigh in place of the tone block's
    // inputs. They are indexed by channel, so entry 1 belongs to mask 2.
    options.singlePaneMarkers = options.showRangeMarkers = options.shade = options.useRangeValues = 1;
    options.mirrored = c.mirrored;
    options.rangeLow[1] = 40;
    options.rangeHigh[1] = 200;
    PaintHistogramGraph(gToneWorkingCopy, true, &options);
    SCOPED_TRACE(testing::Message() << "mirrored " << int(c.mirrored));
    EXPECT_EQ(ImagePixel(20, 100), c.left);
    EXPECT_EQ(ImagePixel(120, 100), c.middle);
    EXPECT_EQ(ImagePixel(220, 100), c.right);
    EXPECT_EQ(ImagePixel(40, 100), kHistogramMarkerLine);
    EXPECT_EQ(ImagePixel(200, 100), kHistogramMarkerLine) << "slot 1 stays at its value without highSlotLeft";
    EXPECT_NE(ImagePixel(128, 100), kHistogramMarkerLine) << "no midtone without showMidtone";
    // The same single channel painted with null options leaves a pane count of 0;
    // singlePaneMarkers is what asks for its markers.
    EXPECT_EQ(gHistogramMarkerLayout.paneCount, 1);
  }
}

TEST_F(HistogramGraph, CmyDisplayPutsTheLowInputAtColumn234AsTheShadowMarker) {
  fixture_.frame.tone[1].inputLow = 20;
  gRgbDisplay = 0;
  gHistogramDisplayMode = kHistogramStacked;
  gToneChannelMask = 2;
  HistogramPaintOptions options = HandedIn(nullptr);
  options.singlePaneMarkers = options.showRangeMarkers = options.highSlotLeft = 1;
  PaintHistogramGraph(gToneWorkingCopy, true, &options);
  EXPECT_EQ(ImagePixel(234, 100), kHistogramMarkerLine);
  EXPECT_EQ(ImagePixel(0, 100), kHistogramMarkerLine) << "inputHigh 256 at the left";
  uint16_t marker = 9;
  // The pane pointer may be null when a caller wants only the marker.
  EXPECT_TRUE(HitTestHistogramMarkers(dialog_, kHistogramGraph, GraphScreenPoint(234, 100), nullptr, &marker));
  // Slots follow the value and not the side of the screen: the low input is still slot 0 although
  // the CMY display draws it on the right.
  EXPECT_EQ(marker, 0) << "the lower value";
}

TEST_F(HistogramGraph, PipetteLinesShowTheFixedPointsColourInSections) {
  gDataSourceState.fixedPointsShown = 1;
  // Red and green share level 100, so their lines fall on the same two columns, 100 and 101, and
  // have to split the height. Blue has 200 to itself and runs over all 128 rows.
  gHistogramPipetteColour = HistogramPipetteColour{true, {100, 100, 200}};
  gToneChannelMask = kToneMaskAllColors;
  HistogramPaintOptions options = HandedIn(nullptr);
  PaintHistogramGraph(gToneWorkingCopy, true, &options);
  EXPECT_EQ(ImagePixel(100, 10), kRed);
  EXPECT_EQ(ImagePixel(101, 63), kRed);
  EXPECT_EQ(ImagePixel(100, 64), kGreen) << "green from h/2 in red's column";
  EXPECT_EQ(ImagePixel(101, kH - 1), kGreen);
  EXPECT_EQ(ImagePixel(200, 0), kBlue);
  EXPECT_EQ(ImagePixel(201, kH - 1), kBlue);
  EXPECT_EQ(ImagePixel(102, 10), kHistogramBackground);

  // With Alt held the colour goes through the frame's corrections first:
  // an input range of 0..128 doubles the levels.
  for (ToneBlock& tone : fixture_.frame.tone) tone.inputHigh = 128;
  // The corrections come from the current frame, so it must point at the frame whose inputs were
  // just changed.
  gCurrentFrame = &fixture_.frame;
  // Alt is held only in the fixture's scripted keyboard, so the result does not depend on the real
  // one.
  fixture_.system->keysDown.insert(VK_MENU);
  PaintHistogramGraph(gToneWorkingCopy, true, &options);
  // Red has moved away from its column: 100 x 256 / 128 = 200. Blue would become 400 and is
  // limited to 255.
  EXPECT_EQ(ImagePixel(100, 10), kHistogramBackground);
  EXPECT_EQ(ImagePixel(255, 10), kBlue) << "200 corrected to full scale";
  fixture_.system->keysDown.clear();

  // Alt is released again, so blue's line would be back at column 200 if the fixed points were
  // still shown. That makes the empty column proof that they are off.
  gDataSourceState.fixedPointsShown = 0;
  PaintHistogramGraph(gToneWorkingCopy, true, &options);
  EXPECT_EQ(ImagePixel(200, 10), kHistogramBackground);
}

TEST_F(HistogramGraph, StripsPlaceTheirTrianglesUnderTheGraphsColumns) {
  ToneBlock block = {};
  block.inputLow = 64;
  block.inputHigh = 256;
  block.outputLow = 0;
  block.outputHigh = 200;
  block.endLow = 32;
  block.endHigh = 256;
  // The ground is asked of the system, because the menu colour depends on the user's theme.
  const COLORREF ground = GetSysColor(COLOR_MENU);
  PaintInputRangeStrip(block);
  // Tips at x(v) + 10: 74 (inputLow), 170 (midtone in the middle of 64..256), 266 (inputHigh).
  EXPECT_EQ(StripPixel(74, 3), kDarkBlue);
  EXPECT_EQ(StripPixel(170, 3), kLightBlue);
  EXPECT_EQ(StripPixel(266, 3), kGrey);
  // Upward triangles have their tip in the top row, so five columns beside it only the strip's own
  // ground may show.
  EXPECT_EQ(StripPixel(74 - 5, 0), ground) << "the triangle's ground is left out";
  EXPECT_EQ(StripPixel(120, 3), ground);

  // The strip control shows the painted image as it is, row for row.
  HWND shown = GetDlgItem(dialog_, kInputRangeStrip);
  RECT client;
  GetClientRect(shown, &client);
  HDC dc = GetDC(shown);
  // One count stands for all 2800 pixels of the 280 by 10 strip, so a wrong copy gives one message
  // and not thousands.
  int differing = 0;
  for (int y = 0; y < client.bottom; ++y)
    for (int x = 0; x < client.right; ++x) differing += GetPixel(dc, x, y) != StripPixel(x, y);
  ReleaseDC(shown, dc);
  EXPECT_EQ(differing, 0) << "pixels of the shown strip unlike its image";

  // The bottom 7 rows are 3 to 9: the base lies in row 3, reaching 6 pixels to either side, and
  // the tip in row 9. The output values 0 and 200 have their tips at columns 10 and 210.
  PaintOutputRangeStrip(block);   // downward, in the bottom 7 rows
  EXPECT_EQ(StripPixel(10, 6), kDarkBlue);
  EXPECT_EQ(StripPixel(210, 6), kGrey);
  EXPECT_EQ(StripPixel(210, 1), ground);
  EXPECT_EQ(StripPixel(210 - 5, 9), ground) << "the downward triangle's ground is left out too";
  EXPECT_EQ(StripPixel(210 - 6, 3), 0u) << "and its black base kept";

  gRgbDisplay = 0;
  // The low value 32 is mirrored to 256 - 32 = 224 and its tip sits at 224 + 10 = 234; the high
  // value 256 goes to 0 + 10 = 10.
  PaintEndRangeStrip(block);   // CMY: 256 - v
  EXPECT_EQ(StripPixel(234, 3), kDarkBlue);
  EXPECT_EQ(StripPixel(10, 3), kGrey);

  // 128 is its own mirror image, so this holds although the display is still CMY.
  EXPECT_EQ(ToneValueToGraphX(128), 128);
  RECT graph;
  GetWindowRect(GetDlgItem(dialog_, kHistogramGraph), &graph);
  // The 1 skips the graph's frame. Even in the CMY display the column comes back as it is, 100 and
  // not 156.
  EXPECT_EQ(ScreenXToToneValue(graph.left + 1 + 100), 100);
  EXPECT_EQ(GraphDxToToneValue(64), 64);
}

TEST_F(HistogramGraph, GreyRampSitsInABlackFrameAndRunsTheWayTheScalesDo) {
  HWND ramp = GetDlgItem(dialog_, kHistogramGreyRamp);
  for (uint8_t rgb : {1, 0}) {
    gRgbDisplay = rgb;
    PaintGreyRamp(dialog_);
    HDC dc = GetDC(ramp);
    RECT client;
    GetClientRect(ramp, &client);
    // The corners are counted twice, which does no harm as the sum must be 0. The pixels are read
    // from the screen, and a covered one gives CLR_INVALID and counts as not black.
    int grey = 0;
    for (int x = 0; x < client.right; ++x)
      for (int y : {0, static_cast<int>(client.bottom) - 1}) grey += GetPixel(dc, x, y) != 0;
    for (int y = 0; y < client.bottom; ++y)
      for (int x : {0, static_cast<int>(client.right) - 1}) grey += GetPixel(dc, x, y) != 0;
    EXPECT_EQ(grey, 0) << "pixels of the frame's four sides that are not black, display " << int(rgb);
    // RGB display: dark on the left, light on the right; CMY display the other way round.
    const int left = GetRValue(GetPixel(dc, 3, 10)), right = GetRValue(GetPixel(dc, 254, 10));
    EXPECT_LT(rgb ? left : right, 40) << "display " << int(rgb);
    EXPECT_GT(rgb ? right : left, 215) << "display " << int(rgb);
    ReleaseDC(ramp, dc);
  }
}

// ZIR_HOLD_WINDOW_MS keeps the windows up that long (messages pumped), to take a screenshot.
void HoldForLooking() {
  const char* hold = std::getenv("ZIR_HOLD_WINDOW_MS");
  // Without the variable, or with text that is no number, the hold is 0 and the loop below does
  // not run.
  const DWORD end = GetTickCount() + (hold ? static_cast<DWORD>(std::atoi(hold)) : 0);
  MSG message;
  // The unsigned difference read as signed stays right when the tick count wraps: with an end of
  // 0x10 and a present of 0xFFFFFFF0 it gives 32 ms left.
  while (static_cast<LONG>(end - GetTickCount()) > 0) {
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
    Sleep(20);
  }
}

TEST_F(HistogramGraph, AnotherWindowsGraphIsDrawnInEachDisplayModeThroughOptions) {
  // A colourful preview: three overlapping humps per channel.
  std::vector<PixelRun> runs;
  // The third channel rises to 248 at v = 124, stands at 254 at 128 and falls to 6 at 252, so the
  // casts to a byte lose nothing. 64 runs of 100 pixels make 6400.
  for (int v = 0; v < 256; v += 4)
    runs.push_back(PixelRun{100, static_cast<uint8_t>(v), static_cast<uint8_t>(255 - v),
                            static_cast<uint8_t>(v < 128 ? 2 * v : 510 - 2 * v)});
  runs.push_back(Grey(1600, 200));
  fixture_.SetPreview(runs);
  fixture_.frame.tone[1].inputLow = 30;
  fixture_.frame.tone[2].inputHigh = 220;
  fixture_.frame.tone[3].midtoneShift = 12;
  HWND other = CreateWindowExA(0, "STATIC", "Negativ", WS_POPUP | WS_VISIBLE, 360, 30, 830, 160, nullptr, nullptr,
                               nullptr, nullptr);
  for (int mode = 0; mode < 3; ++mode)
    CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE, 10 + 272 * mode, 10, 258, 130, other,
                    reinterpret_cast<HMENU>(static_cast<INT_PTR>(2001 + mode)), nullptr, nullptr);
  // The windows' own first paint comes before ours, so ours stays to be looked at.
  UpdateWindow(other);
  UpdateWindow(dialog_);
  gToneChannelMask = kToneMaskAllColors;
  for (uint16_t mode = 0; mode < 3; ++mode) {
    const int id = 2001 + mode;
    HWND control = GetDlgItem(other, id);
    gHistogramDisplayMode = mode;
    HistogramPaintOptions options = {};
    options.window = other;
    // The id names the graph inside the other window, which has no control with the dialog's own
    // graph id.
    options.control = static_cast<uint16_t>(id);
    // useHistogram stays 0, so the bars come from the preview set above and not from a handed-in
    // block.
    options.showRangeMarkers = options.showMidtone = options.shade = options.highSlotLeft = 1;
    PaintHistogramGraph(gToneWorkingCopy, true, &options);
    HDC dc = GetDC(control);
    EXPECT_EQ(GetPixel(dc, 0, 0), 0u) << "the graph's black frame, mode " << mode;
    EXPECT_EQ(GetPixel(dc, 257, 129), 0u);
    ReleaseDC(control, dc);
  }
  gHistogramDisplayMode = kHistogramStacked;
  // The marker layout is shared by the graphs of both windows: these three panes were left by a
  // paint into the other window, as the dialog's own graph is painted only below.
  EXPECT_EQ(gHistogramMarkerLayout.paneCount, 3);
  EXPECT_EQ(gToneChannelMask, kToneMaskAllColors);
  // The dialog's own graph and scales beside it, for the look.
  PaintHistogramGraph(gToneWorkingCopy, true, nullptr);
  PaintInputRangeStrip(fixture_.frame.tone[1]);
  PaintGreyRamp(dialog_);
  HoldForLooking();
  DestroyWindow(other);
}

TEST_F(HistogramGraph, NothingIsPaintedWithoutTheDialogOrItsControl) {
  DeleteHistogramBitmaps();
  EXPECT_EQ(HistogramDialogWindow(), nullptr);
  PaintHistogramGraph(gToneWorkingCopy, true, nullptr);
  PaintInputRangeStrip(gToneWorkingCopy);
  HistogramPaintOptions options = HandedIn(nullptr);
  // No child of the dialog has this id, so the window is there but the control is not.
  options.control = 4711;
  PaintHistogramGraph(gToneWorkingCopy, true, &options);
  uint16_t marker = 9;
  EXPECT_FALSE(HitTestHistogramMarkers(dialog_, 4711, POINT{0, 0}, nullptr, &marker));
  // A miss leaves the caller's value untouched, so callers have to look at the return value first.
  EXPECT_EQ(marker, 9);
  EXPECT_EQ(ToneValueToGraphX(128), 0);
}

}  // namespace

// The dialog paints its graph and scales on every change: each paint gives
// back the pens, brushes, memory DCs and bitmaps it made, or a long session
// runs out of GDI handles and the dialog stops drawing.
TEST_F(HistogramGraph, PaintingAgainKeepsNoGdiHandle) {
  fixture_.SetPreview({PixelRun{5000, 60, 0, 0}, PixelRun{5000, 0, 0, 180}, Grey(2000, 120)});
  PreviewHistogram block = {};
  for (int i = 0; i < kHistogramBins; ++i) block.red[i] = block.green[i] = block.blue[i] = 30;
  gDataSourceState.fixedPointsShown = 1;
  // With the fixed points shown and a pipette colour set, the pipette lines are drawn too, and
  // what they allocate is counted.
  gHistogramPipetteColour = HistogramPipetteColour{true, {100, 100, 200}};
  HWND other = CreateWindowExA(0, "STATIC", "Negativ", WS_POPUP | WS_VISIBLE, 360, 30, 280, 160, nullptr, nullptr,
                               nullptr, nullptr);
  CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE, 10, 10, 258, 130, other, reinterpret_cast<HMENU>(2001),
                  nullptr, nullptr);
  // A graph in the display mode, drawn from the measured preview or, with options, from the block.
  auto graph = [&](uint16_t mode, HistogramPaintOptions* options) {
    // The mode and the options pointer are copied because they are parameters and end when graph
    // returns, while the work runs later. The options and the block they point to are locals of
    // the test and outlive the rows.
    return [&, mode, options] {
      // The work sets the mode and the mask itself, so its result does not depend on the row
      // before it or on how often it is run.
      gHistogramDisplayMode = mode;
      gToneChannelMask = kToneMaskAllColors;
      PaintHistogramGraph(gToneWorkingCopy, true, options);
    };
  };
  HistogramPaintOptions markers = HandedIn(&block);
  markers.singlePaneMarkers = markers.showRangeMarkers = markers.shade = markers.showMidtone = 1;
  HistogramPaintOptions foreign = {};
  foreign.window = other;
  foreign.control = 2001;
  // The fields left at zero are valid low ends, so the three strips get the ranges 64..256, 0..200
  // and 0..256.
  ToneBlock scale = {};
  scale.inputLow = 64;
  scale.inputHigh = scale.endHigh = 256;
  scale.outputHigh = 200;
  const struct {
    const char* name;
    std::function<void()> work;
  } rows[] = {
      {"together, measured preview", graph(kHistogramTogether, nullptr)},
      {"stacked, shaded with markers", graph(kHistogramStacked, &markers)},
      {"overlaid, handed-in block", graph(kHistogramOverlaid, &markers)},
      {"another window's graph", graph(kHistogramStacked, &foreign)},
      {"input strip", [&] { PaintInputRangeStrip(scale); }},
      {"output strip", [&] { PaintOutputRangeStrip(scale); }},
      {"end strip", [&] { PaintEndRangeStrip(scale); }},
      {"grey ramp", [&] { PaintGreyRamp(dialog_); }},
  };
  for (const auto& row : rows) {
    const long kept = GdiHandlesKeptBy(row.work);
    // A negative count means that handles cannot be measured on this system, which is no leak; a
    // positive one is reported with the row's name and the loop goes on.
    if (kept < 0) GTEST_SKIP() << "GDI handles do not run out here";
    EXPECT_EQ(kept, 0) << row.name;
  }
  DestroyWindow(other);
}
