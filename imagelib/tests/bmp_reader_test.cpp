// The BMP reader over the fixtures of make_bmp_fixtures.py: every file read
// as R, G, B equals its expected pixels; indexed files read as 8 bits give
// indexes into the returned palette, and 1-bit files read as 1 bit the
// packed rows.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "bmp_test_files.h"

using namespace bmp_test;

namespace {

// One line of cases.txt: the file name without its extension, the image size and the bits per
// pixel stored in the file.
struct Fixture {
  std::string name;
  int width;
  int height;
  int bits;
};

// The list is opened relative to the working directory. A missing file gives an empty list and a
// line that does not parse is skipped, so the loops below could pass without testing anything; the
// AreThere test guards against that.
std::vector<Fixture> LoadFixtures() {
  std::vector<Fixture> fixtures;
  std::ifstream list("cases.txt");
  std::string line;
  while (std::getline(list, line)) {
    std::istringstream fields(line);
    Fixture f;
    if (fields >> f.name >> f.width >> f.height >> f.bits) fixtures.push_back(f);
  }
  return fixtures;
}

// Stops at the first difference and names its place. Both buffers hold three bytes a pixel; width
// serves only the message. A fatal failure leaves this helper alone, and the calling loop goes on
// to its next file.
void ExpectSamePixels(const Bytes& actual, const Bytes& expected, int width) {
  ASSERT_EQ(actual.size(), expected.size());
  for (size_t i = 0; i < actual.size(); ++i)
    if (actual[i] != expected[i]) {
      size_t pixel = i / 3;
      FAIL() << "first difference at x " << pixel % width << ", y " << pixel / width << ", channel " << i % 3
             << ": " << int(actual[i]) << " instead of " << int(expected[i]);
    }
}

// Turns indexes into R, G, B through the returned palette, so that indexed reads can be compared
// with the same expected files as 24-bit reads.
Bytes LookUp(const BmpRead& read) {
  Bytes rgb;
  for (uint8_t index : read.pixels) {
    const PaletteEntry& entry = read.palette[index];
    rgb.insert(rgb.end(), {entry.red, entry.green, entry.blue});
  }
  return rgb;
}

TEST(BmpFixtures, AreThere) { EXPECT_EQ(LoadFixtures().size(), 37u) << "run make_bmp_fixtures.py first"; }

TEST(BmpFixtures, ReadAsRgbEqualTheirExpectedPixels) {
  for (const Fixture& f : LoadFixtures()) {
    SCOPED_TRACE(f.name);
    BmpRead read = ReadBmp(f.name + ".bmp", 24);
    ASSERT_TRUE(read.returned);
    EXPECT_EQ(read.error, kImageOk);
    EXPECT_EQ(read.width, f.width);
    EXPECT_EQ(read.height, f.height);
    ExpectSamePixels(read.pixels, FileBytes(f.name + ".rgb"), f.width);
  }
}

TEST(BmpFixtures, IndexedFilesReadAs8BitsGiveIndexesIntoThePalette) {
  for (const Fixture& f : LoadFixtures()) {
    // Deeper files have no indexes to give; their refusal is tested separately below.
    if (f.bits > 8) continue;
    SCOPED_TRACE(f.name);
    BmpRead read = ReadBmp(f.name + ".bmp", 8);
    ASSERT_TRUE(read.returned);
    EXPECT_EQ(read.error, kImageOk);
    ExpectSamePixels(LookUp(read), FileBytes(f.name + ".rgb"), f.width);
  }
}

TEST(BmpFixtures, OneBitFilesReadAs1BitGiveThePackedRows) {
  for (const Fixture& f : LoadFixtures()) {
    if (f.bits != 1) continue;
    SCOPED_TRACE(f.name);
    // The 8-bit read of the same file serves as the reference for each unpacked bit.
    BmpRead indexes = ReadBmp(f.name + ".bmp", 8);
    BmpRead packed = ReadBmp(f.name + ".bmp", 1);
    ASSERT_TRUE(packed.returned);
    EXPECT_EQ(packed.error, kImageOk);
    // Packed rows end on a whole byte, without the four-byte padding of the file: a width of 10
    // takes 2 bytes.
    int row_bytes = (f.width + 7) / 8;
    for (int y = 0; y < f.height; ++y)
      for (int x = 0; x < f.width; ++x) {
        // The leftmost pixel is the highest bit: x = 9 is found in the second byte at bit 6.
        int bit = (packed.pixels[y * row_bytes + x / 8] >> (7 - x % 8)) & 1;
        ASSERT_EQ(bit, indexes.pixels[y * f.width + x]) << "x " << x << ", y " << y;
      }
    // The buffer has a byte a pixel; the packed rows fill its front.
    EXPECT_EQ(packed.pixels.size(), indexes.pixels.size());
  }
}

// A read never reduces depth: files above 1 bit are refused as 1 bit, and files without a palette
// as 8 bits.
TEST(BmpFixtures, DeeperFilesReadAs1BitFailWith28) {
  for (const char* name : {"im_pal4", "im_pal8", "im_rle8", "im_rgb24", "own_rle4"}) {
    SCOPED_TRACE(name);
    BmpRead read = ReadBmp(std::string(name) + ".bmp", 1);
    EXPECT_FALSE(read.returned);
    EXPECT_EQ(read.error, kImageUnsupported);
  }
  for (const char* name : {"im_rgb24", "im_rgb565", "im_rgb32"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(ReadBmp(std::string(name) + ".bmp", 8).error, kImageUnsupported);
  }
}

// 4 is no valid request even for a 4-bit file, so the argument is at fault and not the file.
TEST(BmpFixtures, A4BitRequestIsRefusedWith5) {
  BmpRead read = ReadBmp("im_pal4.bmp", 4);
  EXPECT_FALSE(read.returned);
  EXPECT_EQ(read.error, kImageBadArgument);
}

TEST(BmpFixtures, AShortPaletteRepeatsItsFirstEntry) {
  BmpRead read = ReadBmp("own_two_colors8.bmp", 8);
  ASSERT_TRUE(read.returned);
  // Entry 1 comes from the file and differs from entry 0, so the loop below shows that the filling
  // starts at entry 2.
  EXPECT_EQ(read.palette[1].red, 5);
  for (int i = 2; i < kPaletteEntries; ++i) {
    EXPECT_EQ(read.palette[i].red, 200) << i;
    EXPECT_EQ(read.palette[i].green, 10) << i;
    EXPECT_EQ(read.palette[i].blue, 30) << i;
  }
}

// The first two words of own_rgb555.bmp's top row are 0x7FFF and 0.
TEST(BmpFixtures, Words555ExpandWithOnesBelow) {
  BmpRead read = ReadBmp("own_rgb555.bmp", 24);
  ASSERT_TRUE(read.returned);
  EXPECT_EQ(Bytes(read.pixels.begin(), read.pixels.begin() + 6), (Bytes{255, 255, 255, 7, 7, 7}));
}

// Calls the entry points directly in order to pass a null palette. The stream remains the caller's
// to close after the refusal.
TEST(BmpFixtures, ANullPaletteFor8BitsIsRefusedWith5) {
  ImageStream stream = OpenFileSource("im_pal8.bmp");
  int width = 0, height = 0;
  EXPECT_EQ(ReadBmpFile(stream, &width, &height, 8, nullptr), nullptr);
  EXPECT_EQ(GetLastImageError(), kImageBadArgument);
  CloseFileSource(stream);
}

TEST(BmpFixtures, ReadingStartsAtTheStreamsPosition) {
  Bytes file = FileBytes("own_gap24.bmp");
  // Seven foreign bytes in front of the file. The data offset in the header counts from the start
  // of the BMP, so the reader has to add the position at which it began.
  Bytes shifted(7, 0xEE);
  shifted.insert(shifted.end(), file.begin(), file.end());
  PutFile("bmp_shifted.bmp", shifted);
  ImageStream stream = OpenFileSource("bmp_shifted.bmp");
  // Origin 0 counts from the start of the file.
  ASSERT_EQ(SeekStream(stream, 7, 0), 1);
  int width = 0, height = 0;
  void* pixels = ReadBmpFile(stream, &width, &height, 24, nullptr);
  ASSERT_NE(pixels, nullptr);
  const auto* p = static_cast<const uint8_t*>(pixels);
  ExpectSamePixels(Bytes(p, p + width * height * 3), FileBytes("own_gap24.rgb"), width);
  // The returned pixels belong to the caller and are freed as a global block.
  imagelib::GlobalBlockFree(pixels);
  CloseFileSource(stream);
}

}  // namespace
