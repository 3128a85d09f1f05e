// The fixed measuring points on the preview: a Shift-click places, drags and
// deletes them, their markers sit at their places, their colours are
// measured and read out in each point's model; and the tone dialogs' channel
// buttons select channels.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "color/cmyk_tables.h"
#include "color/color_profile_set.h"
#include "color/tests/color_test_support.h"
#include "foundation/global_dib.h"
#include "foundation/scripted_system.h"
#include "foundation/system.h"
#include "frames/frame_list.h"
#include "frames/orientation/preview_orientation.h"
#include "session/preview_store.h"
#include "state/data_source_state.h"
#include "state/module_state.h"
#include "tone/fixed_point_markers.h"
#include "tone/tone_window_hooks.h"
#include "ui/main/frame_mouse_edit.h"
#include "ui/main/marked_points.h"
#include "ui/shell/preview_geometry.h"
#include "ui/shell/channel_buttons.h"
#include "ui/shell/fixed_pipette_points.h"
#include "ui/shell/fixed_pipette_readout.h"
#include "ui/main/tests/frame_list_fixture.h"
#include "ui/main/tone_hooks_install.h"

namespace {

constexpr int kShift = 0x10;

// Builds a 940-byte bitmap: a 40-byte header and 15 x 15 pixels of 4 bytes. Only the header's
// size, width and height are filled in; the other header fields and the pixels stay zero.
std::vector<uint8_t> MarkerBitmap() {
  std::vector<uint8_t> bytes(40 + 4 * 15 * 15);
  const int32_t header[3] = {40, 15, 15};
  std::memcpy(bytes.data(), header, sizeof header);
  return bytes;
}

// Counts preview repaints and focus marker inversions and draws nothing. ScreenToControl hands
// points back unchanged, so the scripted cursor positions are control coordinates as they stand.
class QuietEditView : public FrameEditView {
 public:
  int repaints = 0, markers = 0;
  WinPoint ScreenToControl(WinPoint screen) override { return screen; }
  bool BeginOutlines() override { return true; }
  void InvertOutline(const WinRect&) override {}
  void EndOutlines() override {}
  void DrawAllFrames() override {}
  void SetFrameCursor() override {}
  WinPoint FocusMarkerSize() override { return WinPoint{15, 15}; }
  void InvertFocusMarker(const WinRect&) override { ++markers; }
  void DrawFocusPointMarker() override {}
  void InvertLineMarker(const WinRect&) override {}
  void ShowCursor(uint16_t) override {}
  bool SyncNegativeTool() override { return false; }
  void DrawPreviewArea(const WinRect&) override {}
  void RepaintPreview() override { ++repaints; }
  void SampleDensitometerAtCursor() override {}
  void RepaintNavigator() override {}
};

// The cursor place and left button state the code under test finds at one input read after the
// press. Shift stays down through every step.
struct Step {
  int32_t x, y;
  bool held;
};

// Scan area 8 x 6 inches on a 400 x 300 preview: 50 pixels an inch.
class FixedPointsTest : public testing::Test {
 protected:
  void SetUp() override {
    ResetDataSourceState();
    gScanAreaInches = {8.0, 6.0};
    gPreviewClientRect = WinRect{10, 10, 410, 310};
    gPreviewExtentWidth = 8.0;
    gPreviewExtentHeight = 6.0;
    gPreviewZoomed = false;
    SetPreviewOrientation(0, 0, 0);
    // The buffers take the height before the width: 300 rows of 400 pixels, matching the 400 x 300
    // client rectangle above.
    ASSERT_TRUE(AllocPreviewBuffers(300, 400));
    gScanFrame.colorMode = 2;
    gScanFrame.bitsPerChannel = 8;
    AppendFramesAt({DRect{1, 1, 2, 2}});
    InstallUserInterfaceToneHooks();
    // Type "#2" is the Win32 number for bitmap resources. All four ids get the same 15 x 15
    // marker, the size the view reports as well.
    for (uint32_t id = 424; id <= 427; ++id) system->resources[{"#2", id}] = MarkerBitmap();
  }
  // The hooks, frames, buffers and orientation are globals that outlive the fixture, so they are
  // put back here or the next test would start with them.
  void TearDown() override {
    InstallToneWindowHooks(ToneWindowHooks{});
    DeleteAllFrames();
    FreePreviewBuffers();
    SetPreviewOrientation(0, 0, 0);
    gPreviewZoomed = false;
    ResetDataSourceState();
  }
  // A Shift-click at (x, y); the steps follow the press, the last releases.
  void ShiftClick(int32_t x, int32_t y, const std::vector<Step>& steps = {{0, 0, false}}) {
    system->keysDown = {kVirtualKeyLeftButton, kShift};
    system->cursor = WinPoint{x, y};
    // A test may click several times. Without emptying the steps and rewinding the index, a later
    // click would read the steps of an earlier one or start past its own.
    system->inputSteps.clear();
    system->nextInputStep = 0;
    for (const Step& s : steps) {
      std::set<int> keys = {kShift};
      if (s.held) keys.insert(kVirtualKeyLeftButton);
      // A released step at (0, 0) means "where the press was", which makes the default argument a
      // click without movement. A release at the real corner (0, 0) therefore cannot be scripted,
      // but a held step there can.
      system->inputSteps.push_back({s.held || s.x || s.y ? WinPoint{s.x, s.y} : WinPoint{x, y}, keys});
    }
    PressOnPreview(WinPoint{x, y}, view);
  }
  ScopedScriptedSystem system;
  QuietEditView view;
};

TEST_F(FixedPointsTest, ShiftClicksPlaceTheFirstFreePointsAndAFifthBeeps) {
  // The third click is the last pixel of the 400 x 300 preview, and its x comes to 399 / 50 = 7.98
  // inches. The places lie far enough apart that no click lands on an earlier point's 15-pixel
  // marker.
  const WinPoint clicks[] = {{50, 60}, {100, 150}, {399, 299}, {200, 10}};
  for (const WinPoint& at : clicks) ShiftClick(at.x, at.y);
  for (int i = 0; i < 4; ++i) {
    EXPECT_TRUE(gMarkedPoints[i].set) << i;
    EXPECT_EQ(gMarkedPoints[i].px, clicks[i].x) << i;
    EXPECT_EQ(gMarkedPoints[i].py, clicks[i].y) << i;
    EXPECT_NEAR(gMarkedPoints[i].x, clicks[i].x / 50.0, 1e-9) << i;
  }
  EXPECT_TRUE(system->beeps.empty());
  // This place is free of markers, so the click asks for a fifth point. It must beep and leave the
  // preview alone: the repaint count stays at the four placements.
  ShiftClick(300, 250);
  EXPECT_EQ(system->beeps.size(), 1u);
  EXPECT_EQ(view.repaints, 4);
}

TEST_F(FixedPointsTest, WithoutAPreviewImageAShiftClickBeeps) {
  // SetUp has allocated the buffers, so they are released here to get a preview without an image.
  FreePreviewBuffers();
  ShiftClick(50, 60);
  EXPECT_FALSE(gMarkedPoints[0].set);
  EXPECT_EQ(system->beeps.size(), 1u);
}

TEST_F(FixedPointsTest, APointTakesTheImagePixelUnderTheTurnedPreview) {
  // One quarter turn: the control shows the 400 x 300 image as 300 x 400.
  SetPreviewOrientation(0, 0, 1);
  // The client rectangle swaps its sides along with the turn, otherwise the control would not fit
  // the 300 x 400 picture.
  gPreviewClientRect = WinRect{10, 10, 310, 410};
  // A clockwise turn sends image row r to column 299 - r, so the control's top right corner (299,
  // 0) shows row 0, column 0 of the image.
  ShiftClick(299, 0);
  EXPECT_EQ(gMarkedPoints[0].px, 0);
  EXPECT_EQ(gMarkedPoints[0].py, 0);
}

TEST_F(FixedPointsTest, AClickOnAMarkerWithoutMovementDeletesItAndTheLaterPointsMoveDown) {
  for (const WinPoint& at : {WinPoint{50, 60}, WinPoint{100, 150}, WinPoint{300, 200}}) ShiftClick(at.x, at.y);
  // Inside point 2's marker, 3 pixels off its centre: no drag starts.
  ShiftClick(103, 152, {{104, 153, true}, {104, 153, false}});
  // Deleting index 1 moves the point at (300, 200) down from index 2, so the set points stay
  // together at the front and index 2 becomes free.
  EXPECT_TRUE(gMarkedPoints[0].set);
  EXPECT_EQ(gMarkedPoints[0].px, 50);
  EXPECT_TRUE(gMarkedPoints[1].set);
  EXPECT_EQ(gMarkedPoints[1].px, 300);
  EXPECT_EQ(gMarkedPoints[1].py, 200);
  EXPECT_FALSE(gMarkedPoints[2].set);
  // The marker is inverted only while it is dragged, so a count of zero shows that the one-pixel
  // movement started no drag.
  EXPECT_EQ(view.markers, 0);
}

TEST_F(FixedPointsTest, AMarkerDraggedPastFourPixelsMovesItsPoint) {
  ShiftClick(100, 150);
  // The first held step is exactly 4 pixels from the press, the second 40 to the right and 20
  // down. The point must end at the release place, not at the first step.
  ShiftClick(100, 150, {{104, 150, true}, {140, 170, true}, {140, 170, false}});
  ASSERT_TRUE(gMarkedPoints[0].set);
  EXPECT_EQ(gMarkedPoints[0].px, 140);
  EXPECT_EQ(gMarkedPoints[0].py, 170);
  // The place in inches has to follow the pixels: 140 / 50 = 2.8.
  EXPECT_NEAR(gMarkedPoints[0].x, 2.8, 1e-9);
  EXPECT_FALSE(gMarkedPoints[1].set);
  EXPECT_GT(view.markers, 0);
}

TEST_F(FixedPointsTest, MarkersSitAtThePointsUnderOrientationAndZoom) {
  // The point is at 2 x 1 inches, which is pixel (100, 50) at 50 pixels an inch. Index 0 stays
  // unset and must load as kind 0, so a marker keeps the index of its point even after a gap.
  gMarkedPoints[1] = MarkedPoint{true, 2.0, 1.0, 100, 50, false, {}, {}};
  PointMarkerSet markers(kFixedPointMarkerIds, kFixedPointMarkerCount);
  const struct {
    uint16_t quarterTurns;
    bool zoomed;
    WinRect client;
    WinPoint centre;
  } cases[] = {
      {0, false, {10, 10, 410, 310}, {100, 50}},
      {1, false, {10, 10, 310, 410}, {249, 100}},  // a quarter turn clockwise: row 50 becomes column 300 - 1 - 50
      {0, true, {10, 10, 410, 310}, {100, 100}},   // the zoom box 1, 0, 4 x 3 fills the preview
  };
  // With the zoom on, the point is placed by its inches within the box: (2 - 1) / 4 x 400 = 100
  // across and (1 - 0) / 3 x 300 = 100 down.
  gZoomBox = DRect{1.0, 0.0, 4.0, 3.0};
  for (const auto& c : cases) {
    SetPreviewOrientation(0, 0, c.quarterTurns);
    gPreviewZoomed = c.zoomed;
    gPreviewClientRect = c.client;
    LoadFixedPointMarkers(markers);
    EXPECT_EQ(markers.marker(0)->kind, 0);
    ASSERT_EQ(markers.marker(1)->kind, 1);
    WinRect r;
    ASSERT_TRUE(markers.GetMarkerRect(1, true, nullptr, &r));
    // The marker is an odd 15 pixels wide, so the integer division drops any half pixel: edges at
    // 93 and 108 give 100.
    EXPECT_EQ((r.left + r.right) / 2, c.centre.x) << c.quarterTurns << c.zoomed;
    EXPECT_EQ((r.top + r.bottom) / 2, c.centre.y) << c.quarterTurns << c.zoomed;
  }
}

TEST_F(FixedPointsTest, MeasuringAveragesTheUnprocessedPreviewAndCorrectsWithTheFrame) {
  // One colour over the whole image makes the average the same however many pixels are sampled
  // around a point.
  FillGlobalDib(gPreviewBaseDib, MakeColorRef(200, 180, 160));
  gMarkedPoints[0] = MarkedPoint{true, 1.0, 1.0, 50, 50, false, {}, {}};
  gMarkedPoints[2] = MarkedPoint{true, 2.0, 2.0, 100, 100, false, {}, {}};
  // A line-art frame: the corrections turn the colour white at the threshold.
  FrameListHead()->frame.colorMode = 0;
  FrameListHead()->frame.bitsPerChannel = 1;
  // The corrections come from the current frame, so it has to be chosen before measuring.
  gCurrentFrame = &FrameListHead()->frame;
  MeasureFixedPipettePoints();
  // Index 1 is not set: measuring must pass over it and still reach index 2. The measured colour
  // stays as sampled, and only the corrected one turns to 255.
  for (int i : {0, 2}) {
    ASSERT_TRUE(gMarkedPoints[i].measured) << i;
    EXPECT_EQ(gMarkedPoints[i].measuredRgb[0], 200);
    EXPECT_EQ(gMarkedPoints[i].measuredRgb[2], 160);
    EXPECT_EQ(gMarkedPoints[i].correctedRgb[0], 255);
    EXPECT_EQ(gMarkedPoints[i].correctedRgb[2], 255);
  }
  EXPECT_FALSE(gMarkedPoints[1].measured);
  FreePreviewBuffers();
  // Measuring without an image must also withdraw the earlier result, or the readout would go on
  // showing a colour from a preview that is gone.
  MeasureFixedPipettePoints();
  EXPECT_FALSE(gMarkedPoints[0].measured);
}

TEST(FixedPipetteReadoutTest, RowsAndValuesPerModel) {
  gSession = nullptr;
  const uint8_t rgb[3] = {30, 128, 250};
  const struct {
    uint8_t model;
    int rows;
    int32_t values[5];
  } cases[] = {
      {0, 3, {30, 128, 250}},
      {1, 5, {88, 49, 1, 0, 138}},  // the plain readout: ink x 100 / 255, then the sum
      {3, 3, {88, 49, 1}},          // (255 - v) x 100 / 255
      {5, 1, {47}},                 // trunc((765 - 408) x 100 / 765 + 0.5)
  };
  for (const auto& c : cases) {
    const PipetteReadout out = FixedPipetteReadout(c.model, rgb);
    ASSERT_EQ(out.rows, c.rows) << int(c.model);
    // Only the rows in use are compared, since the shorter lists above are filled up with zeros
    // that say nothing about the readout.
    for (int r = 0; r < c.rows; ++r) EXPECT_EQ(out.values[r], c.values[r]) << int(c.model) << " row " << r;
  }
}

TEST(FixedPipetteReadoutTest, TheCmykTablesComeBeforeThePlainReadoutAndTestTheGamut) {
  gSession = nullptr;
  const float basis[9] = {1.8f, 0.625f, 0.34f, 0.28f, 0.595f, 0.155f, 0.07f, 0.3127f, 0.3290f};
  // These nine floats go straight into the global defaults. The last line of the test sets the
  // same bytes to zero so that later tests do not inherit them.
  std::memcpy(&gDefaults.bytes[kDefaultDisplayGamma.offset], basis, sizeof basis);
  // Every node separates into 51 of each ink (stored as 255 - ink); no node is printable.
  gCmykConversionTables.forward = NewMemHandle(kCmykForwardBytes);
  gCmykConversionTables.gamut = NewMemHandle(kCmykGamutBytes);
  ASSERT_TRUE(gCmykConversionTables.forward && gCmykConversionTables.gamut);
  std::memset(gCmykConversionTables.forward->data, 255 - 51, kCmykForwardBytes);
  std::memset(gCmykConversionTables.gamut->data, 0, kCmykGamutBytes);
  const uint8_t rgb[3] = {30, 128, 250};
  const PipetteReadout out = FixedPipetteReadout(1, rgb);
  // 51 x 100 / 255 = 20 for each ink, and the fifth row is their sum, 80. The plain readout would
  // give 88, 49, 1 and 0 for this colour, so the equal values show that the tables were used.
  for (int r = 0; r < 4; ++r) EXPECT_EQ(out.values[r], 20) << r;
  EXPECT_EQ(out.values[4], 80);
  EXPECT_TRUE(out.cmyk.outOfGamut);
  // Printable everywhere: in gamut.
  std::memset(gCmykConversionTables.gamut->data, 0xFF, kCmykGamutBytes);
  EXPECT_FALSE(FixedPipetteCmyk(rgb).outOfGamut);
  // With a reverse table an out-of-gamut colour also shows how it prints (every ink proofs to the
  // table's zero L*a*b*); a printable colour shows as itself.
  gCmykConversionTables.reverse = NewMemHandle(kCmykReverseBytes);
  ASSERT_TRUE(gCmykConversionTables.reverse);
  std::memset(gCmykConversionTables.reverse->data, 0, kCmykReverseBytes);
  const std::vector<uint8_t> measured(rgb, rgb + 3);
  // The gamut table still holds 0xFF here, so the proof must be the measured colour although a
  // reverse table now exists.
  const PipetteCmyk printable = FixedPipetteCmyk(rgb);
  EXPECT_EQ(std::vector<uint8_t>(printable.proof, printable.proof + 3), measured);
  // Only the gamut table changes between the two calls, so the different proof below comes from
  // the gamut test and not from another separation.
  std::memset(gCmykConversionTables.gamut->data, 0, kCmykGamutBytes);
  const PipetteCmyk unprintable = FixedPipetteCmyk(rgb);
  ASSERT_TRUE(unprintable.outOfGamut);
  EXPECT_NE(std::vector<uint8_t>(unprintable.proof, unprintable.proof + 3), measured);
  // Freeing the tables has to bring back the plain readout, whose fourth ink is 0 where the tables
  // gave 20.
  FreeCmykConversionTables();
  EXPECT_EQ(FixedPipetteReadout(1, rgb).values[3], 0);  // the plain readout again
  std::memset(&gDefaults.bytes[kDefaultDisplayGamma.offset], 0, sizeof basis);
}

// With an output profile chosen, the pipette's inks are what the output
// transform makes of the colour: RGB in, CMYK out (the scripted module hands
// the bytes through as they are).
class FixedPipetteOutputProfile : public ColorFolderTest {};

TEST_F(FixedPipetteOutputProfile, TheInksComeFromTheOutputTransform) {
  // Both profiles must exist as files and be named in the defaults before the rebuild, which works
  // from those settings.
  WriteBytes(base_ + "internal.icc", SmallProfile("mntr", "RGB ", "Internal"));
  WriteBytes(base_ + "output.icc", SmallProfile("prtr", "CMYK", "Output"));
  // The whole area is cleared first, so a shorter text leaves no tail of a longer one and is
  // followed by zeros. The text has to be shorter than the area, because the copy does not check
  // its length.
  const auto setText = [](DefaultsArea area, const std::string& text) {
    std::memset(DefaultsBytes(gDefaults, area), 0, area.size);
    std::memcpy(DefaultsBytes(gDefaults, area), text.data(), text.size());
  };
  setText(kDefaultInternalProfile, base_ + "internal.icc");
  setText(kDefaultOutputProfile, base_ + "output.icc");
  ASSERT_EQ(RebuildColorTransforms(), 0);
  ASSERT_TRUE(IsOutputTransformReady());
  // Drops whatever was recorded while the transforms were built, so the count of 1 below belongs
  // to the pipette call alone.
  module_.translations.clear();
  const uint8_t rgb[3] = {30, 128, 250};
  const PipetteCmyk out = FixedPipetteCmyk(rgb);
  ASSERT_EQ(module_.translations.size(), 1u);
  EXPECT_EQ(module_.translations[0].inputFormat, kBitmapXbgrQuads);
  EXPECT_EQ(module_.translations[0].outputFormat, kBitmapKymcQuads);
  // The bytes pass through unchanged and both formats place their channels alike, so red 30
  // arrives as cyan, green 128 as magenta, blue 250 as yellow and the unused byte as black 0.
  EXPECT_EQ(std::vector<uint8_t>(out.inks, out.inks + 4), (std::vector<uint8_t>{30, 128, 250, 0}));
  DeleteColorTransforms();
  FreeOutputLineBuffer();
  setText(kDefaultInternalProfile, "");
  setText(kDefaultOutputProfile, "");
}

// Bit n of the mask is channel n, and bit 0 is the master. Clicking channel 2 with 0x0F gives 0x04
// plus the kept master bit, 0x05; a double click on 0x04 gives 0x0E because the master bit was
// clear before.
TEST(ChannelButtonsTest, AClickSelectsItsChannelShiftTogglesAndADoubleClickSelectsAll) {
  const struct {
    uint8_t mask;
    int channel;
    bool shift;
    uint32_t now, last;
    uint8_t expected;
    // A plain click on channel 2 or 3 stores its time for the next double-click test. The Shift
    // clicks and the click on channel 0 leave the old time, so they cannot become the first half
    // of a double click.
    uint32_t lastAfter;
  } cases[] = {
      {0x0F, 2, false, 5000, 1000, 0x05, 5000},  // only channel 2, the master bit kept
      {0x04, 2, false, 5150, 5000, 0x0E, 5150},  // within 200 ms: all three
      {0x04, 3, false, 5200, 5000, 0x08, 5200},  // 200 ms is no double click
      {0x02, 3, true, 9000, 1000, 0x0A, 1000},   // Shift adds
      {0x0B, 1, true, 9000, 1000, 0x09, 1000},   // Shift removes
      {0x04, 2, true, 9000, 1000, 0x04, 1000},   // the last channel stays
      {0x01, 0, false, 9000, 1000, 0x0F, 1000},  // channel 0: all three
  };
  for (const auto& c : cases) {
    // The function writes the click time through the pointer, so each case works on a copy and the
    // constant table stays as it is.
    uint32_t last = c.last;
    EXPECT_EQ(ChannelMaskAfterClick(c.mask, c.channel, c.shift, c.now, &last), c.expected) << int(c.mask) << c.channel;
    EXPECT_EQ(last, c.lastAfter) << int(c.mask) << c.channel;
  }
}

TEST(ChannelButtonsTest, AltCopiesTheClickedChannelIntoTheSelectedOnes) {
  FrameRecord frame{};
  // The four blocks are filled with 10, 20, 30 and 40, so one byte is enough to tell which block
  // it came from.
  for (int c = 0; c < 4; ++c) std::memset(&frame.tone[c], 10 * (c + 1), sizeof(ToneBlock));
  EXPECT_FALSE(CopyChannelBlockToSelected(&frame, 0x0A, 2));  // channel 2 is not selected
  // 0x0C selects channels 2 and 3, so the clicked channel is among the selected ones and channel 3
  // is the only other one to receive its block.
  EXPECT_TRUE(CopyChannelBlockToSelected(&frame, 0x0C, 2));
  const uint8_t* bytes = reinterpret_cast<const uint8_t*>(&frame);
  // The offsets are 120 bytes apart, one in each tone block. Reading the raw record also ties the
  // test to its layout: if fields were moved, these offsets would no longer meet the blocks.
  EXPECT_EQ(bytes[952], 10);   // the master stays
  EXPECT_EQ(bytes[1072], 20);  // channel 1 is not selected
  EXPECT_EQ(bytes[1192], 30);
  EXPECT_EQ(bytes[1312], 30);  // channel 3 takes channel 2's block
}

}  // namespace
