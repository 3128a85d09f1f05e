// The BMP reader on small files built here byte by byte: the RLE state
// machine's rules, damaged and hostile headers, and the 16-bit channel rule.
// Under the host configuration's sanitizers none of it may report.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "bmp_test_files.h"
#include "imagelib/bmp_rows.h"
#include "imagelib/library_context.h"

using namespace bmp_test;

namespace {

// BMP fields are little-endian: the low byte goes first, and Put32 likewise puts the low word
// first.
void Put16(Bytes& b, uint32_t v) { b.insert(b.end(), {uint8_t(v), uint8_t(v >> 8)}); }
void Put32(Bytes& b, uint32_t v) {
  Put16(b, v & 0xFFFF);
  Put16(b, v >> 16);
}

// A file with a 40-byte information header; the data offset follows the
// table and the gap unless set.
struct BmpBuilder {
  int32_t width = 4;
  int32_t height = 3;
  uint16_t bits = 8;
  uint32_t compression = 0;
  // Goes into the header as it is, independent of table_entries, so that a test can let the two
  // disagree.
  uint32_t colors_used = 0;
  // Number of four-byte entries actually written to the file.
  int table_entries = 0;
  // Raw bytes placed straight after the information header, where channel masks belong.
  Bytes masks;
  Bytes gap;
  Bytes data;
  // A value of 0 or more is written to the header unchanged and does not move the data, which lets
  // a test state a false offset.
  int64_t data_offset = -1;

  // Writes the file header, the information header, then masks, table, gap and data in that order.
  // Nothing is checked, so contradictory fields reach the reader as set.
  Bytes Build() const {
    Bytes b = {'B', 'M'};
    // 54 is the 14-byte file header plus the 40-byte information header. With 16 table entries and
    // nothing else in between, the data starts at 54 + 64 = 118.
    uint32_t offset = data_offset >= 0 ? static_cast<uint32_t>(data_offset)
                                       : static_cast<uint32_t>(54 + masks.size() + 4 * table_entries + gap.size());
    Put32(b, static_cast<uint32_t>(offset + data.size()));
    Put32(b, 0);
    Put32(b, offset);
    Put32(b, 40);
    // A negative size is stored as its two's complement, -2 as 0xFFFFFFFE.
    Put32(b, static_cast<uint32_t>(width));
    Put32(b, static_cast<uint32_t>(height));
    Put16(b, 1);
    Put16(b, bits);
    Put32(b, compression);
    Put32(b, static_cast<uint32_t>(data.size()));
    Put32(b, 0);
    Put32(b, 0);
    Put32(b, colors_used);
    Put32(b, 0);
    b.insert(b.end(), masks.begin(), masks.end());
    // File order is blue, green, red and a zero byte. Blue wraps beyond entry 25, while red stays
    // distinct through all 256 entries, so tests can identify an entry by it.
    for (int i = 0; i < table_entries; ++i) b.insert(b.end(), {uint8_t(10 * i), uint8_t(i), uint8_t(255 - i), 0});
    b.insert(b.end(), gap.begin(), gap.end());
    b.insert(b.end(), data.begin(), data.end());
    return b;
  }
};

// Compression 1 is run-length coding of 8-bit indexes. The data is passed through untouched, so
// each test writes its own end marker or leaves it out.
BmpBuilder Rle8(int width, int height, Bytes data) {
  BmpBuilder b;
  b.width = width;
  b.height = height;
  b.compression = 1;
  b.table_entries = 16;
  b.colors_used = 16;
  b.data = std::move(data);
  return b;
}

// Indexes top row first, as the reader returns them.
struct RleCase {
  const char* name;
  int width;
  int height;
  Bytes data;
  int error;
  // The full width times height on success, empty when the read is to fail.
  Bytes indexes;
};

// The data is read in pairs of count and index. A count of 0 is an escape: 0 ends the line, 1 ends
// the image, 2 is followed by a move right and up, and 3 or more starts that many literal indexes,
// padded to an even length.
std::vector<RleCase> RleCases() {
  // Rows are coded from the bottom, so the first case puts its three 5s in the second half of the
  // list. In the delta case one pixel moves x to 1, the delta (2, 1) leads to x = 3 one row up,
  // and the 6 ends the middle row. Clipped runs must still be consumed whole: the five literals on
  // a width of 3 are followed by a pad byte, and only then comes the end marker.
  return {
      {"an encoded run and the end", 4, 2, {3, 5, 0, 1}, kImageOk, {0, 0, 0, 0, 5, 5, 5, 0}},
      {"absolute runs with their pad byte", 5, 1, {0, 3, 7, 8, 9, 0, 2, 4, 0, 1}, kImageOk, {7, 8, 9, 4, 4}},
      {"end of line moves up a row", 3, 2, {1, 1, 0, 0, 2, 2, 0, 1}, kImageOk, {2, 2, 0, 1, 0, 0}},
      {"a delta moves right and up", 4, 3, {1, 5, 0, 2, 2, 1, 1, 6, 0, 1}, kImageOk,
       {0, 0, 0, 0, 0, 0, 0, 6, 5, 0, 0, 0}},
      {"a piece is clipped to the width", 4, 2, {6, 3, 0, 0, 1, 9, 0, 1}, kImageOk, {9, 0, 0, 0, 3, 3, 3, 3}},
      {"an absolute run is clipped too", 3, 1, {0, 5, 1, 2, 3, 4, 5, 0, 0, 1}, kImageOk, {1, 2, 3}},
      {"rows below the image are dropped", 2, 2, {1, 1, 0, 0, 1, 2, 0, 0, 2, 3, 0, 0, 2, 4, 0, 0, 255, 7, 0, 1},
       kImageOk, {2, 0, 1, 0}},
      {"a delta past the width writes nothing", 3, 2, {0, 2, 200, 0, 3, 7, 0, 0, 1, 1, 0, 1}, kImageOk,
       {1, 0, 0, 0, 0, 0}},
      {"a delta below the image writes nothing", 3, 2, {0, 2, 0, 250, 3, 7, 0, 1}, kImageOk, {0, 0, 0, 0, 0, 0}},
      // Data that ends early returns nothing.
      {"data that ends without the end escape", 4, 2, {2, 6, 0, 0, 1, 4}, kImageReadFailed, {}},
      {"data that ends inside an absolute run", 4, 1, {0, 4, 1, 2}, kImageReadFailed, {}},
      {"data that ends after a run's count", 4, 1, {1, 2, 3}, kImageReadFailed, {}},
      {"data that ends after an escape's zero", 4, 1, {1, 2, 0}, kImageReadFailed, {}},
      {"data that ends inside a delta", 4, 2, {1, 2, 0, 2, 1}, kImageReadFailed, {}},
  };
}

TEST(BmpRle8, FollowsTheStateMachine) {
  for (const RleCase& c : RleCases()) {
    SCOPED_TRACE(c.name);
    BmpRead read = ReadBmpBytes(Rle8(c.width, c.height, c.data).Build(), 8);
    EXPECT_EQ(read.returned, c.error == kImageOk);
    EXPECT_EQ(read.error, c.error);
    // Also checks that a failed read hands back no pixels, since the expected list is empty then.
    EXPECT_EQ(read.pixels, c.indexes);
  }
}

TEST(BmpRle8, ReadAsRgbUnreachedPixelsShowTheFirstTableColour) {
  // The run covers only the first of two pixels, with index 3. The second is never written, stays
  // at index 0 and so takes the colour of entry 0.
  BmpRead read = ReadBmpBytes(Rle8(2, 1, {1, 3, 0, 1}).Build(), 24);
  ASSERT_TRUE(read.returned);
  EXPECT_EQ(read.error, kImageOk);
  // Table entry i is red 255 - i, green i, blue 10 i.
  EXPECT_EQ(read.pixels, (Bytes{252, 3, 30, 255, 0, 0}));
}

// In this format a negative height means rows stored from the top, which run-length coding does
// not allow. Both output depths are tried, so the refusal cannot depend on the one requested.
TEST(BmpRle8, ANegativeHeightIsRefusedWith6) {
  for (int bits : {8, 24}) {
    BmpRead read = ReadBmpBytes(Rle8(4, -2, {4, 1, 0, 1}).Build(), bits);
    EXPECT_FALSE(read.returned);
    EXPECT_EQ(read.error, kImageNotBmp);
  }
}

TEST(BmpRle4, NibblesAlternateAndOddAbsoluteRunsArePadded) {
  // The run of 5 alternates the nibbles of 0x12 as 1, 2, 1, 2, 1. The five literals 3 to 7 take
  // three bytes, with the last nibble unused, and a pad byte makes the length even before the end
  // marker.
  BmpBuilder b = Rle8(10, 1, {5, 0x12, 0, 5, 0x34, 0x56, 0x70, 0, 0, 1});
  b.bits = 4;
  b.compression = 2;
  BmpRead read = ReadBmpBytes(b.Build(), 8);
  ASSERT_TRUE(read.returned);
  EXPECT_EQ(read.error, kImageOk);
  EXPECT_EQ(read.pixels, (Bytes{1, 2, 1, 2, 1, 3, 4, 5, 6, 7}));
}

TEST(BmpRle, CompressionThatDoesNotMatchTheDepthIsRefusedWith6) {
  // Compression 1 belongs to 8 bits and compression 2 to 4 bits; each file here pairs one with the
  // other's depth.
  BmpBuilder rle8_of_4 = Rle8(4, 1, {4, 1, 0, 1});
  rle8_of_4.bits = 4;
  BmpBuilder rle4_of_8 = Rle8(4, 1, {4, 1, 0, 1});
  rle4_of_8.compression = 2;
  for (const BmpBuilder& b : {rle8_of_4, rle4_of_8})
    for (int bits : {8, 24}) EXPECT_EQ(ReadBmpBytes(b.Build(), bits).error, kImageNotBmp);
}

// Rows are padded to a multiple of four bytes: a width of 5 needs 15 bytes and gets 16, so 5 x 4
// pixels make 64 bytes of data and a file of 118. The sum is done in int and suits small sizes
// only.
BmpBuilder Rgb24(int width, int height) {
  BmpBuilder b;
  b.width = width;
  b.height = height;
  b.bits = 24;
  b.data.assign(static_cast<size_t>(((width * 3 + 3) / 4) * 4 * height), 0x40);
  return b;
}

// None of them returns a buffer.
struct DamagedCase {
  const char* name;
  Bytes file;
  int bits;
  int error;
};

// Shortens the file but leaves its headers alone, so they still promise the full length. A length
// above the current size would append zeros instead.
Bytes Cut(Bytes file, size_t length) {
  file.resize(length);
  return file;
}

// The size field is the first of the information header, at byte 14. Only the number changes; the
// bytes after it keep their places.
Bytes WithHeaderSize(Bytes file, uint32_t size) {
  for (int i = 0; i < 4; ++i) file[14 + i] = static_cast<uint8_t>(size >> (8 * i));
  return file;
}

// The expected codes follow the kind of damage: kImageNotBmp for headers that contradict
// themselves or the format, kImageReadFailed for files that end too soon, and kImageNoMemory for
// sizes beyond the block limit.
std::vector<DamagedCase> DamagedCases() {
  // Takes the builder by value, so each change applies to one case alone.
  auto with = [](BmpBuilder b, auto change) {
    change(b);
    return b.Build();
  };
  Bytes rgb = Rgb24(5, 4).Build();
  Bytes no_signature = rgb;
  no_signature[0] = 'X';
  // The cut lengths pick the part that is hit: 10 lies in the file header, 30 in the information
  // header and 60 in the colour table, which starts at 54. A header size of 124 needs 138 bytes,
  // more than the 118 of this file. At 60000 x 60000 even one byte a pixel makes 3.6 billion,
  // above kLargestBlock, and that must be reported ahead of the missing data.
  return {
      {"no signature", no_signature, 24, kImageNotBmp},
      {"file header cut", Cut(rgb, 10), 24, kImageReadFailed},
      {"information header cut", Cut(rgb, 30), 24, kImageReadFailed},
      {"a 124-byte header cut", WithHeaderSize(rgb, 124), 24, kImageReadFailed},
      {"header size 0", WithHeaderSize(rgb, 0), 24, kImageNotBmp},
      {"header size 11", WithHeaderSize(rgb, 11), 24, kImageNotBmp},
      {"header size 13", WithHeaderSize(rgb, 13), 24, kImageNotBmp},
      {"header size 125", WithHeaderSize(rgb, 125), 24, kImageNotBmp},
      {"width 0", with(Rgb24(5, 4), [](BmpBuilder& b) { b.width = 0; }), 24, kImageNotBmp},
      {"negative width", with(Rgb24(5, 4), [](BmpBuilder& b) { b.width = -5; }), 24, kImageNotBmp},
      {"height INT_MIN", with(Rgb24(5, 4), [](BmpBuilder& b) { b.height = INT32_MIN; }), 24, kImageNotBmp},
      {"compression 4", with(Rgb24(5, 4), [](BmpBuilder& b) { b.compression = 4; }), 24, kImageNotBmp},
      {"compression 5", with(Rgb24(5, 4), [](BmpBuilder& b) { b.compression = 5; }), 24, kImageNotBmp},
      {"RLE8 on 4 bits", with(Rle8(4, 1, {}), [](BmpBuilder& b) { b.bits = 4; }), 24, kImageNotBmp},
      {"depth 7", with(Rgb24(5, 4), [](BmpBuilder& b) { b.bits = 7; }), 24, kImageNotBmp},
      {"data offset past the end", with(Rgb24(5, 4), [](BmpBuilder& b) { b.data_offset = 5000; }), 24,
       kImageNotBmp},
      {"indexed data offset inside the table",
       with(Rle8(4, 1, {}), [](BmpBuilder& b) { b.compression = 0, b.data = Bytes(4), b.data_offset = 60; }), 8,
       kImageNotBmp},
      {"masks cut", with(Rgb24(1, 1), [](BmpBuilder& b) { b.bits = 16, b.compression = 3, b.data.clear(); }), 24,
       kImageReadFailed},
      {"table cut", Cut(with(Rle8(4, 1, {}), [](BmpBuilder& b) { b.compression = 0; }), 60), 8, kImageReadFailed},
      {"pixel data cut", Cut(rgb, rgb.size() - 10), 24, kImageReadFailed},
      {"60000 x 60000", with(Rgb24(1, 1), [](BmpBuilder& b) { b.width = b.height = 60000; }), 24, kImageNoMemory},
      {"60000 x 60000 indexed",
       with(Rle8(1, 1, {}), [](BmpBuilder& b) { b.compression = 0, b.width = b.height = 60000; }), 8, kImageNoMemory},
      {"60000 x 60000 RLE", with(Rle8(1, 1, {}), [](BmpBuilder& b) { b.width = b.height = 60000; }), 24,
       kImageNoMemory},
  };
}

TEST(BmpDamaged, EachFailsWithItsCode) {
  for (const DamagedCase& c : DamagedCases()) {
    SCOPED_TRACE(c.name);
    BmpRead read = ReadBmpBytes(c.file, c.bits);
    EXPECT_EQ(read.error, c.error);
    EXPECT_FALSE(read.returned);
  }
}

TEST(BmpDamaged, ManyColoursUsedStayWithinThe256EntryTable) {
  BmpBuilder b = Rle8(4, 2, {});
  b.compression = 0;
  b.table_entries = 256;
  b.colors_used = 1000;
  // Two rows of four pixels, all with index 255, so that both reads need the last entry of the
  // table.
  b.data = Bytes(8, 255);
  for (int bits : {8, 24}) {
    BmpRead read = ReadBmpBytes(b.Build(), bits);
    ASSERT_TRUE(read.returned);
    EXPECT_EQ(read.error, kImageOk);
  }
  // Entry 255 was written with red 255 - 255 = 0, which shows that the table was read to its end.
  EXPECT_EQ(ReadBmpBytes(b.Build(), 8).palette[255].red, 0);
}

TEST(BmpDamaged, A16BitFileWithoutColoursHasNoTable) {
  BmpBuilder b = Rgb24(2, 1);
  b.bits = 16;
  // The words 0x7FFF and 0, exactly one padded row. With colors_used at 0 they must be taken as
  // pixels: five set bits give 255, five clear bits give 7.
  b.data = {0xFF, 0x7F, 0x00, 0x00};
  BmpRead read = ReadBmpBytes(b.Build(), 24);
  ASSERT_TRUE(read.returned);
  EXPECT_EQ(read.error, kImageOk);
  EXPECT_EQ(read.pixels, (Bytes{255, 255, 255, 7, 7, 7}));
}

// Each header byte of small files overwritten with 0x00, 0x7F and 0xFF:
// every read ends with some code, and whatever it returns is freed. The files
// are small, so that the sizes a changed byte claims stay within reach.
TEST(BmpDamaged, HeaderSweep) {
  BmpBuilder bit_fields = Rgb24(3, 2);
  bit_fields.bits = 16;
  bit_fields.compression = 3;
  // The masks 0xF800, 0x07E0 and 0x001F, low byte first: five bits of red, six of green, five of
  // blue.
  bit_fields.masks = {0x00, 0xF8, 0, 0, 0xE0, 0x07, 0, 0, 0x1F, 0, 0, 0};
  // Three 16-bit pixels take 6 bytes, padded to 8, times two rows.
  bit_fields.data = Bytes(16, 0x5A);
  BmpBuilder one_bit = Rle8(5, 2, Bytes(8, 0xA5));
  one_bit.bits = 1;
  one_bit.compression = 0;
  one_bit.table_entries = 2;
  one_bit.colors_used = 0;
  // One file for each way of decoding: run-length data with a run and a literal piece, masked
  // 16-bit words, and packed single bits with a two-entry table.
  const Bytes files[] = {Rle8(3, 2, {3, 1, 0, 0, 0, 3, 1, 2, 3, 0, 0, 1}).Build(), bit_fields.Build(),
                         one_bit.Build()};
  for (const Bytes& original : files)
    for (size_t at = 0; at < 54; ++at)
      for (uint8_t value : {0x00, 0x7F, 0xFF}) {
        // A fresh copy each time, so that only one byte differs from the good file.
        Bytes file = original;
        file[at] = value;
        for (int bits : {1, 8, 24}) {
          BmpRead read = ReadBmpBytes(file, bits);
          // Any error code passes, since many changed bytes still leave a readable file; only -1
          // is ruled out.
          EXPECT_NE(read.error, -1) << "byte " << at << " = " << int(value);
        }
      }
}

// A progress callback that returns 0 asks the library to stop.
int Stop(int, int, void*) { return 0; }

TEST(BmpProgress, AStopReturnsNothingWith14) {
  // The callback stays in the library context until it is reset. Both reads therefore finish and
  // the reset happens before the first check, so that it cannot stop the reads of later tests.
  imagelib::GetContext()->progress = Stop;
  BmpRead rows = ReadBmpBytes(Rgb24(5, 4).Build(), 24);
  // Run-length data is tried as well as plain rows, so that stopping is covered for both.
  BmpRead rle = ReadBmpBytes(Rle8(3, 2, {3, 1, 0, 0, 3, 2, 0, 1}).Build(), 8);
  imagelib::GetContext()->progress = nullptr;
  EXPECT_FALSE(rows.returned);
  EXPECT_EQ(rows.error, kImageStopped);
  EXPECT_FALSE(rle.returned);
  EXPECT_EQ(rle.error, kImageStopped);
}

struct MaskCase {
  uint32_t mask;
  uint16_t word;
  uint8_t expected;
};

// The channel's top bit lands on bit 7, the bits below it are ones.
TEST(BmpRows, BitFieldChannels) {
  // For mask 0x001F the word 0x0010 has only the top bit set; moved up to bit 7 it gives 128, and
  // the three empty bits below are filled with ones, 128 + 7 = 135. A mask of 0x0FFF is wider than
  // a byte, so 0x0ABC is shifted down by 4 to 0xAB. An empty mask gives 0, with no fill.
  const MaskCase cases[] = {
      {0xF800, 0xF800, 255}, {0xF800, 0x0000, 7},   {0x07E0, 0x07E0, 255}, {0x07E0, 0x0000, 3},
      {0x001F, 0x0010, 135}, {0x7C00, 0x4000, 135}, {0x01F0, 0x0100, 135},  // a run topping at bit 8
      {0xFFFF, 0xABCD, 0xAB},                                                 // wider than 8 bits: no fill
      {0x0FFF, 0x0ABC, 0xAB}, {0x0001, 0x0001, 255}, {0x0001, 0x0000, 127}, {0x0000, 0xFFFF, 0},
      {0xFFFF0000, 0xFFFF, 0},  // only the low 16 bits of a mask count
  };
  for (const MaskCase& c : cases) {
    // Low byte first, as a row holds it in the file.
    const uint8_t word[2] = {uint8_t(c.word), uint8_t(c.word >> 8)};
    // Only the first channel has a mask; its result arrives in rgb[0].
    const imagelib::BmpMasks masks = {c.mask, 0, 0};
    uint8_t rgb[3];
    // The final -1 asks for no fourth byte, so three bytes of output are enough.
    imagelib::ConvertBmpRow(word, 1, 16, nullptr, &masks, rgb, -1);
    EXPECT_EQ(rgb[0], c.expected) << std::hex << "mask " << c.mask << ", word " << c.word;
  }
}

TEST(BmpRows, AFourthByteFollowsEachPixelWhenAsked) {
  // The source order is blue, green, red; the output swaps it to red, green, blue before the extra
  // byte.
  const uint8_t bgr[6] = {1, 2, 3, 4, 5, 6};
  uint8_t out[8];
  imagelib::ConvertBmpRow(bgr, 2, 24, nullptr, nullptr, out, 0xEE);
  EXPECT_EQ(Bytes(out, out + 8), (Bytes{3, 2, 1, 0xEE, 6, 5, 4, 0xEE}));
}

TEST(BmpRows, PackedIndexesExpandMostSignificantFirst) {
  // 0xA5 is 10100101 and 0x3C begins with 00, so ten single bits use the first byte and two bits
  // of the second. Read as nibbles, the same bytes start A, 5, 3. The outputs are exactly as long
  // as the counts, leaving no room for a whole last byte.
  const uint8_t packed[2] = {0xA5, 0x3C};
  uint8_t ones[10], nibbles[3];
  imagelib::ExpandBmpIndexes(packed, 10, 1, ones);
  imagelib::ExpandBmpIndexes(packed, 3, 4, nibbles);
  EXPECT_EQ(Bytes(ones, ones + 10), (Bytes{1, 0, 1, 0, 0, 1, 0, 1, 0, 0}));
  EXPECT_EQ(Bytes(nibbles, nibbles + 3), (Bytes{0xA, 0x5, 0x3}));
}

}  // namespace
