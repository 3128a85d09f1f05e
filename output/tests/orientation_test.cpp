// The writers' orientation table, and frames of every mirror and turn choice
// through the test writer: the output files are checked here against the
// image and by numpy (check_orientation.py) against rot90 and flips of the
// unoriented file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>

#include "frames/orientation/preview_orientation.h"
#include "output/orientation_table.h"
#include "output/tests/writer_test_support.h"

namespace {

TEST(OrientationTableTest, RowsOfTheSixFlags) {
  const uint8_t kRows[16][6] = {
      {0, 0, 0, 0, 0, 0}, {0, 0, 1, 0, 0, 0}, {1, 1, 0, 0, 1, 1}, {1, 1, 1, 1, 0, 0},
      {0, 1, 0, 0, 1, 1}, {1, 0, 1, 1, 0, 0}, {1, 0, 0, 0, 0, 1}, {0, 1, 1, 0, 0, 0},
      {1, 0, 0, 0, 0, 1}, {0, 1, 1, 0, 0, 0}, {0, 1, 0, 0, 1, 1}, {1, 0, 1, 1, 0, 0},
      {1, 1, 0, 0, 1, 1}, {1, 1, 1, 1, 0, 0}, {0, 0, 0, 0, 0, 0}, {0, 0, 1, 0, 0, 0},
  };
  for (uint32_t row = 0; row < 16; ++row) {
    const uint8_t mirrorH = (row >> 3) & 1, mirrorV = (row >> 2) & 1;
    const uint16_t turns = row & 3;
    const uint32_t index = WriterOrientationIndex(mirrorH, mirrorV, static_cast<uint16_t>(turns + 4));
    ASSERT_EQ(index, row);
    const WriterOrientation& flags = WriterOrientationRow(index);
    const uint8_t got[6] = {flags.reverseEachRow, flags.reverseRowOrder, flags.exchangeAxes,
                            flags.blocksFromEnd,  flags.readBackwards,   flags.rowsStayRows};
    for (int f = 0; f < 6; ++f) EXPECT_EQ(got[f], kRows[row][f]) << "row " << row << " flag " << char('A' + f);
    // The first three are the preview's own flags.
    const OrientationFlags& preview = OrientationTableRow(mirrorH, mirrorV, turns);
    EXPECT_EQ(preview.flipX, flags.reverseEachRow);
    EXPECT_EQ(preview.flipY, flags.reverseRowOrder);
    EXPECT_EQ(preview.quarterTurn, flags.exchangeAxes);
  }
}

struct KindCase {
  const char* name;
  const char* image;
  int bits;
  bool rgb;
  uint32_t rows;  // 0: all of the image
};

// Frames that are not square, so that a turn shows.
const KindCase kKinds[] = {
    {"rgb16", "scan_rgb48", 16, true, 40},
    {"grey8", "scan_small_grey8", 8, false, 0},
    {"rgb8", "scan_small_rgb24", 8, true, 0},
    {"lineart", "scan_small_grey8", 1, false, 0},
};

// The sample at (x, y) of the oriented image: mirrors first, then a quarter turn clockwise.
uint16_t ExpectedAt(const ExpectedImage& image, const WriterOrientation& o, int32_t width, int32_t height, int32_t X,
                    int32_t Y, int32_t c) {
  int32_t x1 = X, y1 = Y;
  if (o.exchangeAxes) {
    x1 = Y;
    y1 = height - 1 - X;
  }
  const int32_t x = o.reverseEachRow ? width - 1 - x1 : x1;
  const int32_t y = o.reverseRowOrder ? height - 1 - y1 : y1;
  return image.At(static_cast<uint32_t>(x), static_cast<uint32_t>(y), static_cast<uint32_t>(c));
}

class OrientedOutputTest : public WriterTest {
 protected:
  // The output of the writer against the image, oriented; planar: rows of planes.
  static void ExpectOrientedOutput(const std::vector<uint8_t>& bytes, const ExpectedImage& expected,
                                   const WriterOrientation& o, int32_t width, int32_t height,
                                   const RawTestWriter& writer, const KindCase& kind, bool planar) {
    const int32_t spp = kind.rgb ? 3 : 1;
    int mismatches = 0;
    for (int32_t y = 0; y < writer.Rows() && mismatches < 5; ++y)
      for (int32_t x = 0; x < writer.Columns() && mismatches < 5; ++x)
        for (int32_t c = 0; c < spp; ++c) {
          uint16_t want = ExpectedAt(expected, o, width, height, x, y, c);
          if (kind.bits == 1) want = want < 128 ? 1 : 0;
          // A planar row is spp rows of one sample each.
          const uint16_t got = planar ? SampleAt(bytes, writer.Columns(), 1, kind.bits, x, y * spp + c, 0)
                                      : SampleAt(bytes, writer.Columns(), spp, kind.bits, x, y, c);
          if (got != want) {
            ADD_FAILURE() << "at " << x << "," << y << " plane " << c << ": " << got << " for " << want;
            ++mismatches;
          }
        }
  }
};

class OrientedWriteTest : public OrientedOutputTest,
                          public ::testing::WithParamInterface<std::tuple<KindCase, int>> {};

TEST_P(OrientedWriteTest, OutputIsTheOrientedFrame) {
  const KindCase kind = std::get<0>(GetParam());
  const int row = std::get<1>(GetParam());
  FrameRecord frame = OpenFrame(kind.image, kind.bits, kind.rgb, kind.rows);
  const ExpectedImage expected = kind.bits == 16 ? LoadExpected(kind.image) : ReadStraight(kind.image, frame);
  frame.mirrorH = (row >> 3) & 1;
  frame.mirrorV = (row >> 2) & 1;
  frame.quarterTurns = row & 3;
  const std::string name = std::string("oriented_") + kind.name + "_row" + std::to_string(row);
  // A small block limit: the second pass runs many blocks.
  RawTestWriter writer(name + ".raw", Scratch(name + ".first"), false, 64);
  ASSERT_FALSE(Write(writer, frame));

  const WriterOrientation& o = WriterOrientationRow(static_cast<uint32_t>(row));
  const int32_t width = frame.scanPixelWidth;
  const int32_t height = frame.scanPixelHeight;
  ASSERT_EQ(writer.Columns(), o.exchangeAxes ? height : width);
  ASSERT_EQ(writer.Rows(), o.exchangeAxes ? width : height);
  // No mirror and no turn, or both mirrors with two turns: one pass.
  EXPECT_EQ(writer.FirstPassMade(), row != 0 && row != 14);
  if (writer.FirstPassMade()) {
    EXPECT_GT(writer.blocks.size(), 4u);
  }

  const std::vector<uint8_t> bytes = ReadOutput(name + ".raw");
  const int32_t spp = kind.rgb ? 3 : 1;
  const uint64_t rowBytes = kind.bits == 1 ? (writer.Columns() + 7) / 8 : uint64_t(writer.Columns()) * spp * kind.bits / 8;
  ASSERT_EQ(bytes.size(), rowBytes * writer.Rows());
  ExpectOrientedOutput(bytes, expected, o, width, height, writer, kind, false);
  // For the numpy check: width, height, samples per pixel, bits and the user's choice.
  std::ofstream(name + ".txt") << writer.Columns() << " " << writer.Rows() << " " << spp << " " << kind.bits << " "
                               << int(frame.mirrorH) << " " << int(frame.mirrorV) << " " << frame.quarterTurns
                               << "\n";
}

// A turned frame's first pass is stored strip by strip, written in groups of
// rows. Block limits that make groups and strips of several blocks, with
// a shorter last group and a narrower last strip, and planes in rows of
// their own; every turned and mirrored choice.
TEST_F(OrientedOutputTest, TiledFirstPassGivesTheTurnedFrame) {
  struct Case {
    KindCase kind;
    bool planar;
    uint32_t limit;
  };
  const Case cases[] = {
      {kKinds[1], false, 150},  // 37 x 23 grey: strips of 4 blocks (32 + 5 columns), groups of 20 rows
      {kKinds[1], false, 64},   // strips of one block, groups of 8 rows
      {kKinds[2], false, 400},  // 36 x 22 RGB: strips of 3 blocks (24 + 12 columns), groups of 18 rows
      {kKinds[2], true, 400},
      {kKinds[0], true, 6000},  // 640 x 40, 16-bit planes: 6 strips of 120 columns (the last 40), groups of 7 rows
      {kKinds[3], false, 20},   // line art: a strip of 32 columns and one of 5 (a partial byte), groups of 20 rows
  };
  for (const Case& c : cases) {
    FrameRecord frame = OpenFrame(c.kind.image, c.kind.bits, c.kind.rgb, c.kind.rows);
    const ExpectedImage expected =
        c.kind.bits == 16 ? LoadExpected(c.kind.image) : ReadStraight(c.kind.image, frame);
    for (int row = 1; row < 16; row += 2) {
      SCOPED_TRACE(std::string(c.kind.name) + (c.planar ? " planar" : "") + ", limit " + std::to_string(c.limit) +
                   ", row " + std::to_string(row));
      frame.mirrorH = (row >> 3) & 1;
      frame.mirrorV = (row >> 2) & 1;
      frame.quarterTurns = row & 3;
      RawTestWriter writer(Scratch("tiled.raw"), Scratch("tiled.first"), false, c.limit);
      if (c.planar) writer.WritePlanes();
      ASSERT_FALSE(Write(writer, frame));
      EXPECT_GT(writer.blocks.size(), 2u);
      // Each strip read is given back: the first-pass file shrinks as the second pass goes.
      const std::vector<uint64_t>& sizes = writer.firstPassSizes;
      ASSERT_FALSE(sizes.empty());
      EXPECT_TRUE(std::is_sorted(sizes.rbegin(), sizes.rend()));
      EXPECT_LT(sizes.back(), sizes.front());
      const WriterOrientation& o = WriterOrientationRow(static_cast<uint32_t>(row));
      ExpectOrientedOutput(ReadOutput(Scratch("tiled.raw")), expected, o, frame.scanPixelWidth,
                           frame.scanPixelHeight, writer, c.kind, c.planar);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(KindsAndRows, OrientedWriteTest,
                         ::testing::Combine(::testing::ValuesIn(kKinds), ::testing::Range(0, 16)),
                         [](const ::testing::TestParamInfo<std::tuple<KindCase, int>>& info) {
                           return std::string(std::get<0>(info.param).name) + "_row" +
                                  std::to_string(std::get<1>(info.param));
                         });

}  // namespace
