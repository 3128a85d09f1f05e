// Source lines read through a reader, and the reader's output tables for a read.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "frames/frame_record_init.h"
#include "records/defaults_block.h"
#include "session/source_lines.h"
#include "tone/tone_engine_state.h"

namespace {

// A reader without a file whose samples tell where they were read:
// (line x 16 + channel x 4 + column) in the byte or word of each sample.
class FakeReader : public ImageFileReader {
 public:
  // The source's bit depth and the output depth are set separately, so a test can pair a high-bit
  // source with byte output.
  FakeReader(bool highBit, uint16_t depth) : ImageFileReader(""), highBit_(highBit) { outputDepth_ = depth; }

  int16_t ReadLineSamples(uint32_t line, uint32_t firstColumn, int channel, void* buffer, int32_t* count) override {
    if (line == failLine) return 215;
    for (int32_t x = 0; x < *count; ++x) {
      const uint32_t value = line * 16 + channel * 4 + firstColumn + x;
      if (outputDepth_ == 16) {
        static_cast<uint16_t*>(buffer)[x] = static_cast<uint16_t>(value);
      } else {
        static_cast<uint8_t*>(buffer)[x] = static_cast<uint8_t>(value);
      }
    }
    return 0;
  }
  bool IsHighBitDepth() override { return highBit_; }
  // Exposes the inherited tables, so a test can see what was installed for a channel; an empty
  // vector means none.
  const std::vector<uint8_t>& Table(int channel) const { return outputTables_[channel]; }

  // Source lines count from 1, so the default makes a read that starts one line too early fail
  // instead of returning plausible samples.
  uint32_t failLine = 0;

 private:
  bool highBit_;
};

class SourceLinesTest : public testing::Test {
 protected:
  void SetUp() override {
    // The block is cleared first, so every default not set below is zero.
    std::memset(&defaults_, 0, sizeof defaults_);
    SetDefault(defaults_, kDefaultGammaReflective, 1.8);
    SetDefault(defaults_, kDefaultGammaTransparency, 1.8);
    SetDefault(defaults_, kDefaultZirGamma, 1.0);
    SetDefault<int16_t>(defaults_, kDefaultToneOutputHigh, 256);
    SetDefault<int16_t>(defaults_, kDefaultToneEndHigh, 256);
    SetDefault<int16_t>(defaults_, kDefaultInputCmsMode, 1);
    FrameInitInputs inputs = {};
    inputs.defaults = &defaults_;
    inputs.scanAreaWidth = 1.0;
    inputs.scanAreaHeight = 1.0;
    std::memset(&frame_, 0, sizeof frame_);
    InitFrameRecordWith(&frame_, true, inputs);
    framePointer_ = &frame_;
    // The engine is handed the address of the frame pointer, not the frame itself, so these
    // members have to stay in place while a test runs.
    BindToneEngine({&framePointer_, &defaults_, &lightSource_});
    gSourceLineRead = SourceLineRead();
  }
  // The global state may still point at a reader on the finished test's stack, so it is cleared
  // before another test can use it.
  void TearDown() override { gSourceLineRead = SourceLineRead(); }

  DefaultsBlock defaults_;
  FrameRecord frame_;
  FrameRecord* framePointer_ = nullptr;
  uint8_t lightSource_ = 0;
};

// Byte output puts channel 1 before channel 0, then channel 2, with each channel's columns kept
// together.
TEST_F(SourceLinesTest, EightBitColourLinesHoldGreenRedBlue) {
  FakeReader reader(false, 8);
  gSourceLineRead.reader = &reader;
  gSourceLineRead.left = 2;
  gSourceLineRead.top = 10;
  gSourceLineRead.linesRead = 3;
  // Two lines of three channels with two columns each, the same counts the call passes.
  std::vector<uint8_t> lines(2 * 3 * 2);
  ASSERT_TRUE(ReadSourceLines(lines.data(), 2, 2, 3));
  // Rows 10 + 3 + 0 + 1 = 14 and 15, from column 2.
  const std::vector<uint8_t> expected = {14 * 16 + 4 + 2, 14 * 16 + 4 + 3, 14 * 16 + 2, 14 * 16 + 3,
                                         14 * 16 + 8 + 2, 14 * 16 + 8 + 3, 15 * 16 + 4 + 2, 15 * 16 + 4 + 3,
                                         15 * 16 + 2, 15 * 16 + 3, 15 * 16 + 8 + 2, 15 * 16 + 8 + 3};
  EXPECT_EQ(lines, expected);
  // The count moves on by the lines delivered, 3 + 2, so the next call would continue after them.
  EXPECT_EQ(gSourceLineRead.linesRead, 5u);
}

TEST_F(SourceLinesTest, SixteenBitColourLinesHoldRedGreenBlue) {
  FakeReader reader(true, 16);
  gSourceLineRead.reader = &reader;
  gSourceLineRead.bitsPerSample = 16;
  std::vector<uint16_t> lines(3);
  ASSERT_TRUE(ReadSourceLines(lines.data(), 1, 1, 3));
  EXPECT_EQ(lines, (std::vector<uint16_t>{16, 20, 24}));
}

TEST_F(SourceLinesTest, GreyLinesReadTheChosenChannel) {
  FakeReader reader(false, 8);
  gSourceLineRead.reader = &reader;
  gSourceLineRead.greyChannel = 2;
  std::vector<uint8_t> lines(2);
  ASSERT_TRUE(ReadSourceLines(lines.data(), 2, 1, 1));
  EXPECT_EQ(lines, (std::vector<uint8_t>{16 + 8, 32 + 8}));
  gSourceLineRead.bitsPerSample = 1;
  // Cleared so that samples left from the first read cannot be mistaken for delivered ones.
  lines.assign(2, 0);
  EXPECT_TRUE(ReadSourceLines(lines.data(), 2, 1, 1)) << "line-art reads deliver nothing";
  EXPECT_EQ(lines, (std::vector<uint8_t>{0, 0}));
}

TEST_F(SourceLinesTest, NoReaderSucceedsAndAFailingReadStops) {
  uint8_t line[3] = {};
  EXPECT_TRUE(ReadSourceLines(line, 1, 1, 3));
  FakeReader reader(false, 8);
  reader.failLine = 2;
  gSourceLineRead.reader = &reader;
  std::vector<uint8_t> lines(6);
  EXPECT_FALSE(ReadSourceLines(lines.data(), 2, 1, 3));
  // A partly completed request does not advance the count, although its first line was read.
  EXPECT_EQ(gSourceLineRead.linesRead, 0u);
}

TEST_F(SourceLinesTest, SixteenBitReadRemovesTheOutputTables) {
  FakeReader reader(true, 16);
  // Channels 0 and 2 get a table beforehand and channel 1 has none, so removal is checked both
  // with and without something to remove.
  reader.SetOutputTable(std::vector<uint8_t>(16384, 1), 0);
  reader.SetOutputTable(std::vector<uint8_t>(16384, 1), 2);
  frame_.bitsPerChannel = 16;
  // Null gamma tables are accepted here even though the source is high-bit, because 16-bit output
  // needs no conversion to bytes.
  const std::vector<uint16_t>* gamma[4] = {};
  const uint32_t bits[4] = {};
  ASSERT_TRUE(PrepareSourceLines(&reader, &frame_, gamma, bits));
  for (int c = 0; c < 3; ++c) EXPECT_TRUE(reader.Table(c).empty()) << c;
}

TEST_F(SourceLinesTest, EightBitSourceGetsByteTablesPerChannel) {
  frame_.colorMode = kColorModeRgb;
  frame_.bitsPerChannel = 8;
  // Both film polarities run on the same frame; the default is changed before the tables are
  // built, and each pass has a fresh reader so no table carries over.
  for (uint8_t negative : {0, 1}) {
    SetDefault(defaults_, kDefaultNegativeMode, negative);
    FakeReader reader(false, 8);
    ASSERT_TRUE(PrepareSourceLines(&reader, &frame_, nullptr, nullptr));
    for (int c = 0; c < 3; ++c) {
      const std::vector<uint8_t>& table = reader.Table(c);
      ASSERT_EQ(table.size(), 256u) << c;
      if (negative) {
        // Read through the film conversion: clear film (a high sample) is the picture's black.
        EXPECT_GT(int{table.front()}, int{table.back()}) << "channel " << c << " is not inverted";
      } else {
        // A neutral curve at the files' own gamma reads back as (nearly) the identity.
        for (int i = 0; i < 256; i += 15) EXPECT_NEAR(table[i], i, 2) << "channel " << c << " entry " << i;
      }
    }
    EXPECT_TRUE(reader.Table(3).empty());
  }
}

// A grey frame gets one table, stored under the channel the grey samples are read from, not under
// channel 0.
TEST_F(SourceLinesTest, GreyFrameTableGoesToTheGreyChannel) {
  FakeReader reader(false, 8);
  frame_.colorMode = 0;
  frame_.bitsPerChannel = 8;
  gSourceLineRead.greyChannel = 1;
  ASSERT_TRUE(PrepareSourceLines(&reader, &frame_, nullptr, nullptr));
  EXPECT_TRUE(reader.Table(0).empty());
  EXPECT_EQ(reader.Table(1).size(), 256u);
}

TEST_F(SourceLinesTest, HighBitSourceNeedsFourteenBitGammaTables) {
  frame_.colorMode = kColorModeRgb;
  frame_.bitsPerChannel = 8;
  // A table has one entry per input level: 2^14 = 16384 and 2^12 = 4096. Both are filled as
  // identities, so the length and the stated bits are what differ.
  std::vector<uint16_t> gamma14(16384), gamma12(4096);
  for (size_t i = 0; i < gamma14.size(); ++i) gamma14[i] = static_cast<uint16_t>(i);
  for (size_t i = 0; i < gamma12.size(); ++i) gamma12[i] = static_cast<uint16_t>(i);

  FakeReader refused(true, 8);
  // Just the third channel is wrong, so a check made channel by channel while installing would
  // leave tables 0 and 1 behind.
  const std::vector<uint16_t>* mixed[4] = {&gamma14, &gamma14, &gamma12, nullptr};
  const uint32_t mixedBits[4] = {14, 14, 12, 0};
  EXPECT_FALSE(PrepareSourceLines(&refused, &frame_, mixed, mixedBits));
  for (int c = 0; c < 3; ++c) EXPECT_TRUE(refused.Table(c).empty()) << "nothing installed, channel " << c;

  FakeReader accepted(true, 8);
  const std::vector<uint16_t>* good[4] = {&gamma14, &gamma14, &gamma14, nullptr};
  const uint32_t goodBits[4] = {14, 14, 14, 0};
  ASSERT_TRUE(PrepareSourceLines(&accepted, &frame_, good, goodBits));
  for (int c = 0; c < 3; ++c) {
    ASSERT_EQ(accepted.Table(c).size(), 16384u) << c;
    EXPECT_EQ(accepted.Table(c).front(), 0);
    // The table maps 14-bit samples to bytes, so index 16383 should come out near 255; the bound
    // leaves room for the tone curve's rounding.
    EXPECT_GE(accepted.Table(c).back(), 250);
  }
}

// The frame stays in RGB mode while the image has a single plane, so one gamma table has to serve
// every channel.
TEST_F(SourceLinesTest, HighBitGreyImageUsesTheFirstGammaTable) {
  frame_.colorMode = kColorModeRgb;
  frame_.bitsPerChannel = 8;
  gSourceLineRead.imagePlanes = 1;
  std::vector<uint16_t> gamma14(16384);
  for (size_t i = 0; i < gamma14.size(); ++i) gamma14[i] = static_cast<uint16_t>(i);
  const std::vector<uint16_t>* gamma[4] = {&gamma14, nullptr, nullptr, nullptr};
  const uint32_t bits[4] = {14, 0, 0, 0};
  FakeReader reader(true, 8);
  ASSERT_TRUE(PrepareSourceLines(&reader, &frame_, gamma, bits));
  // Channel 2 was given no gamma of its own, so a full table here shows that the first one was
  // used.
  EXPECT_EQ(reader.Table(2).size(), 16384u);
}

}  // namespace
