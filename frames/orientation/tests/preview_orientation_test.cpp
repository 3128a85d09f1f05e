// The orientation state, its record and its table.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "foundation/orientation_maps.h"
#include "frames/orientation/preview_orientation.h"

namespace {

// One row of the orientation table as the user's choice: the two mirrors are 0 or 1 and turns is 0
// to 3.
struct Choice {
  uint8_t mirrorH;
  uint8_t mirrorV;
  uint16_t turns;
};

// What the user sees for a choice: the picture turned clockwise the given
// number of quarters, then mirrored in the turned picture's own axes.
PixelPoint ShownPosition(PixelPoint p, int width, int height, const Choice& c) {
  // Each clockwise quarter sends (x, y) to (height - 1 - y, x) and exchanges the sides. In a 5 x 3
  // picture (0, 0) goes to (2, 0) of a 3 x 5 picture. The swap must follow the point, which needs
  // the old height.
  for (int i = 0; i < c.turns; ++i) {
    p = PixelPoint{height - 1 - p.y, p.x};
    std::swap(width, height);
  }
  // Width and height are by now those of the turned picture, so the mirrors act on the axes the
  // user sees.
  if (c.mirrorH) p.x = width - 1 - p.x;
  if (c.mirrorV) p.y = height - 1 - p.y;
  return p;
}

class OrientationTableRows : public ::testing::TestWithParam<int> {
 protected:
  Choice choice() const {
    const int row = GetParam();
    // The row number packs the choice: bit 3 is mirrorH, bit 2 is mirrorV and the low two bits are
    // the turns. Row 13 (binary 1101) is both mirrors with one turn, and its expected table offset
    // is 52.
    return Choice{static_cast<uint8_t>(row >> 3 & 1), static_cast<uint8_t>(row >> 2 & 1), static_cast<uint16_t>(row & 3)};
  }
};

TEST_P(OrientationTableRows, FlagsShowThePictureAsChosen) {
  const Choice c = choice();
  EXPECT_EQ(OrientationTableOffset(c.mirrorH, c.mirrorV, c.turns), GetParam() * 4);
  const OrientationFlags& flags = OrientationTableRow(c.mirrorH, c.mirrorV, c.turns);
  EXPECT_EQ(flags.rowsReversed, flags.flipY ^ flags.quarterTurn);
  EXPECT_EQ(flags.quarterTurn, c.turns & 1) << "width and height exchange with odd turns";

  // Unequal sides make a mix-up of width and height show up as a wrong position.
  const int width = 5, height = 3;
  const PixelRect bounds = {0, 0, width, height};
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      PixelPoint p = {x, y};
      MapPointToPreview(&p, &bounds, flags.flipX, flags.flipY, flags.quarterTurn);
      // The expected point starts from x and y again because the mapping call has rewritten p in
      // place.
      const PixelPoint expected = ShownPosition(PixelPoint{x, y}, width, height, c);
      EXPECT_EQ(p.x, expected.x) << "pixel " << x << "," << y;
      EXPECT_EQ(p.y, expected.y) << "pixel " << x << "," << y;
    }
  }
}

TEST_P(OrientationTableRows, CurrentStateReadsItsRow) {
  const Choice c = choice();
  SetPreviewOrientation(c.mirrorH ? 7 : 0, c.mirrorV ? 9 : 0, c.turns);  // any non-zero mirror counts as 1
  const OrientationFlags& flags = OrientationTableRow(c.mirrorH, c.mirrorV, c.turns);
  EXPECT_EQ(OrientationFlipX(), flags.flipX);
  EXPECT_EQ(OrientationFlipY(), flags.flipY);
  EXPECT_EQ(OrientationSwapAxes(), flags.quarterTurn);
}

INSTANTIATE_TEST_SUITE_P(All16, OrientationTableRows, ::testing::Range(0, 16));

// Two quarters take (0, 0) of a 5 x 3 picture to (4, 2), and the two mirrors take it back to (0,
// 0), so no flag may remain set.
TEST(PreviewOrientation, BothMirrorsAndTwoTurnsAreTheIdentity) {
  const OrientationFlags& flags = OrientationTableRow(1, 1, 2);
  EXPECT_EQ(flags.flipX | flags.flipY | flags.quarterTurn | flags.rowsReversed, 0);
}

TEST(PreviewOrientation, FourQuarterTurnsAndTwoTogglesReturnToTheStart) {
  // Starting at 2 makes the count pass its wrap: 2, 3, 0, 1, 2. The mirrors start unequal so that
  // a toggle acting on the wrong one is noticed.
  SetPreviewOrientation(1, 0, 2);
  for (int i = 0; i < 4; ++i) RotatePreviewQuarter();
  EXPECT_EQ(PreviewQuarterTurns(), 2);
  ToggleMirrorH();
  ToggleMirrorV();
  EXPECT_EQ(PreviewMirrorH(), 0);
  EXPECT_EQ(PreviewMirrorV(), 1);
  ToggleMirrorH();
  ToggleMirrorV();
  EXPECT_EQ(PreviewMirrorH(), 1);
  EXPECT_EQ(PreviewMirrorV(), 0);
}

TEST(PreviewOrientationRecord, TypeIdNameAndBytes) {
  EXPECT_EQ(kPreviewOrientationRecordType, 'P' | 'v' << 8 | 'O' << 16 | static_cast<uint32_t>('t') << 24);
  EXPECT_EQ(kPreviewOrientationRecordId, 128);
  EXPECT_EQ(std::string(kPreviewOrientationRecordName), "pPreviewOrientation");
  EXPECT_EQ(kPreviewOrientationRecordSize, 8u);

  SetPreviewOrientation(1, 0, 3);
  uint8_t bytes[8];
  PreviewOrientationRecordBytes(bytes);
  // The leading 1 marks the record valid; byte 4 is the left-right mirror, byte 5 the top-bottom
  // mirror, and the turns follow low byte first.
  const uint8_t expected[8] = {1, 0, 0, 0, 1, 0, 3, 0};
  EXPECT_EQ(std::memcmp(bytes, expected, 8), 0);
}

// The array holds ten bytes so that the over-long case has real data behind its size; shorter
// initialisers are filled with zeros.
struct RecordCase {
  const char* what;
  uint8_t bytes[10];
  uint32_t size;
  bool taken;
};

class PreviewOrientationRecordLoad : public ::testing::TestWithParam<RecordCase> {};

TEST_P(PreviewOrientationRecordLoad, TakesOnlyAValidEightByteRecord) {
  const RecordCase& c = GetParam();
  // This start state differs from both the valid record and the default, so a load that leaves the
  // old state in place fails in either case.
  SetPreviewOrientation(1, 1, 1);
  EXPECT_EQ(LoadPreviewOrientationRecord(c.bytes, c.size), c.taken) << c.what;
  uint8_t state[8];
  PreviewOrientationRecordBytes(state);
  // A refused record resets the state to no mirrors and no turns, which is itself written out as a
  // valid record.
  const uint8_t fallback[8] = {1, 0, 0, 0, 0, 0, 0, 0};
  EXPECT_EQ(std::memcmp(state, c.taken ? c.bytes : fallback, 8), 0) << c.what;
}

// The loader is stricter than the setter: a mirror byte of 2 or 255 is refused here, while
// SetPreviewOrientation takes any non-zero value as 1.
INSTANTIATE_TEST_SUITE_P(
    Records, PreviewOrientationRecordLoad,
    ::testing::Values(RecordCase{"valid", {1, 0, 0, 0, 0, 1, 2, 0}, 8, true},
                      RecordCase{"6 bytes", {1, 0, 0, 0, 0, 1, 2, 0}, 6, false},
                      RecordCase{"10 bytes", {1, 0, 0, 0, 0, 1, 2, 0, 0, 0}, 10, false},
                      RecordCase{"not valid", {0, 0, 0, 0, 0, 1, 2, 0}, 8, false},
                      RecordCase{"valid field 2", {2, 0, 0, 0, 0, 1, 2, 0}, 8, false},
                      RecordCase{"turns beyond 3", {1, 0, 0, 0, 0, 1, 4, 0}, 8, false},
                      RecordCase{"left-right mirror 2", {1, 0, 0, 0, 2, 0, 0, 0}, 8, false},
                      RecordCase{"top-bottom mirror 255", {1, 0, 0, 0, 0, 255, 0, 0}, 8, false}));

TEST(PreviewOrientationRecord, NoRecordGivesTheDefault) {
  SetPreviewOrientation(1, 1, 3);
  EXPECT_FALSE(LoadPreviewOrientationRecord(nullptr, 0));
  EXPECT_EQ(PreviewMirrorH(), 0);
  EXPECT_EQ(PreviewMirrorV(), 0);
  EXPECT_EQ(PreviewQuarterTurns(), 0);
}

}  // namespace
