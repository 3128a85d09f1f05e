// PackBits rows, the fixed header and image-resource blocks.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "readers/psd/psd_format.h"

namespace {

// One packed input with the return value and the row expected from it. For an unsound input the
// row still counts: it keeps what was unpacked before the bad packet and is zero from there on.
struct PackCase {
  const char* name;
  std::vector<uint8_t> packed;
  uint32_t rowBytes;
  bool sound;
  std::vector<uint8_t> row;
};

class PackBits : public ::testing::TestWithParam<PackCase> {};

TEST_P(PackBits, UnpacksAtMostOneRow) {
  const PackCase& c = GetParam();
  // A guard byte behind the row must survive every case.
  std::vector<uint8_t> row(c.rowBytes + 1, 0xEE);
  EXPECT_EQ(UnpackBitsRow(c.packed.data(), static_cast<uint32_t>(c.packed.size()), row.data(), c.rowBytes), c.sound);
  EXPECT_EQ(row.back(), 0xEE);
  // The guard goes before the comparison, as the expected row holds just rowBytes values.
  row.pop_back();
  EXPECT_EQ(row, c.row);
}

// A control byte of 2 copies the next three bytes, 0xFE (-2) repeats the next byte three times and
// 0x80 is skipped alone. A packet that does not fit is refused whole, not clipped: in
// LiteralPastRow the first packet writes 1, the second wants four bytes where two are left, and
// the row becomes 1, 0, 0.
INSTANTIATE_TEST_SUITE_P(
    Rows, PackBits,
    ::testing::Values(
        PackCase{"Literal", {2, 1, 2, 3}, 3, true, {1, 2, 3}},
        PackCase{"Run", {0xFE, 7}, 3, true, {7, 7, 7}},
        PackCase{"Mixed", {0, 9, 0xFF, 4, 1, 5, 6}, 5, true, {9, 4, 4, 5, 6}},
        PackCase{"NoOpSkipped", {0x80, 1, 1, 2}, 2, true, {1, 2}},
        PackCase{"RunPastRow", {0xFD, 7}, 3, false, {0, 0, 0}},
        PackCase{"LiteralPastRow", {0, 1, 3, 2, 3, 4, 5}, 3, false, {1, 0, 0}},
        PackCase{"LiteralPastData", {4, 1, 2}, 5, false, {0, 0, 0, 0, 0}},
        PackCase{"RunWithoutByte", {0, 8, 0xFE}, 3, false, {8, 0, 0}},
        PackCase{"DataEndsEarly", {0, 8}, 3, false, {8, 0, 0}},
        PackCase{"ExtraDataIgnored", {0xFF, 1, 0, 9}, 2, true, {1, 1}}),
    [](const ::testing::TestParamInfo<PackCase>& info) { return info.param.name; });

// The height bytes 0, 0, 1, 2 give 1 * 256 + 2 = 258; read in the other byte order they would give
// 0x02010000.
TEST(PsdHeader, ReadsBigEndianFields) {
  const uint8_t bytes[kPsdHeaderBytes] = {'8', 'B', 'P', 'S', 0, 1, 0, 0, 0, 0, 0, 0, 0, 3,
                                          0, 0, 1, 2, 0, 0, 0, 0x30, 0, 16, 0, 3};
  PsdHeader header = ParsePsdHeader(bytes);
  EXPECT_EQ(header.channels, 3);
  EXPECT_EQ(header.height, 258u);
  EXPECT_EQ(header.width, 0x30u);
  EXPECT_EQ(header.depth, 16);
  EXPECT_EQ(header.mode, 3);
  // Takes the colour mode, not the channel count: grey has one sample, RGB three, and CMYK answers
  // 0.
  EXPECT_EQ(PsdSamplesPerPixel(1), 1);
  EXPECT_EQ(PsdSamplesPerPixel(3), 3);
  EXPECT_EQ(PsdSamplesPerPixel(4), 0);
}

// Builds one resource block. The name with its count byte, and the data, are each padded to an
// even length, but the size field holds the unpadded length: "abc" is stored as size 3 followed by
// four bytes. The count is one byte, so a name may have at most 255 characters.
std::string Block(uint16_t id, const std::string& name, const std::string& data) {
  std::string block = "8BIM";
  block += char(id >> 8);
  block += char(id & 0xFF);
  block += char(name.size());
  block += name;
  if ((name.size() + 1) % 2) block += '\0';
  for (int shift = 24; shift >= 0; shift -= 8) block += char((data.size() >> shift) & 0xFF);
  block += data;
  if (data.size() % 2) block += '\0';
  return block;
}

bool Find(const std::string& blocks, uint16_t id, ImageResourceView* view) {
  return FindImageResourceBlock(reinterpret_cast<const uint8_t*>(blocks.data()), static_cast<uint32_t>(blocks.size()),
                                id, view);
}

TEST(ImageResources, WalksPaddedNamesAndData) {
  // Reaching 1005 means stepping over the pad of an empty name and the pad of three data bytes;
  // missing either one would put the walk off the next signature.
  std::string blocks = Block(1000, "", "abc") + Block(1005, "res", "0123456789abcdef") + Block(1039, "x", "ICC");
  ImageResourceView view;
  ASSERT_TRUE(Find(blocks, 1005, &view));
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(view.data), view.size), "0123456789abcdef");
  // The name pointer starts at the count byte, so "res" is read as four bytes.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(view.name), 4), "\x03res");
  ASSERT_TRUE(Find(blocks, 1039, &view));
  EXPECT_EQ(view.size, 3u);
  EXPECT_FALSE(Find(blocks, 1033, &view));
}

// The name is a counted string: its count byte and that many characters are
// copied, nothing past them: the name here lies a few bytes before the
// section's end.
TEST(ImageResources, ACopyTakesTheNameByItsCountAlone) {
  const std::string section = Block(1000, "", "abc") + Block(1039, "x", "ICC");
  const std::vector<uint8_t> blocks(section.begin(), section.end());
  uint8_t name[256];
  std::fill(std::begin(name), std::end(name), 0xEE);
  const std::vector<uint8_t> data = CopyImageResource(blocks.data(), static_cast<uint32_t>(blocks.size()), 1039, name);
  EXPECT_EQ(std::string(data.begin(), data.end()), "ICC");
  EXPECT_EQ(name[0], 1);
  EXPECT_EQ(name[1], 'x');
  EXPECT_EQ(name[2], 0xEE) << "written past the name";
}

TEST(ImageResources, BlocksRunningPastTheEndAreNotTrusted) {
  std::string good = Block(1000, "", "abc");
  std::string blocks = good + Block(1005, "", std::string(16, 'r'));
  ImageResourceView view;
  // The cuts run from no byte of the second block to all but its last. Its 16 data bytes need no
  // pad, so each cut takes away something the block needs.
  for (size_t cut = good.size(); cut < blocks.size(); ++cut) {
    EXPECT_FALSE(Find(blocks.substr(0, cut), 1005, &view)) << cut;
  }
  // The bytes 0x03 0xED are id 1005. The name claims 200 characters where two are left.
  std::string hugeName = good + "8BIM" + char(0x03) + char(0xED) + char(200) + "ab";
  EXPECT_FALSE(Find(hugeName, 1005, &view));
  EXPECT_FALSE(Find("", 1005, &view));
}

}  // namespace
