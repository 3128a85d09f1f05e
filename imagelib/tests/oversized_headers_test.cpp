// Headers that claim far more pixels than their file holds: each reader
// refuses them before allocating the image, with "read failed" (3), and no
// block larger than a bound tied to the file's size is allocated on the way.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "codec_cases.h"
#include "largest_allocation.h"

using codec_tests::Bytes;

namespace {

void Put16(Bytes& b, uint32_t v) { b.insert(b.end(), {uint8_t(v), uint8_t(v >> 8)}); }
void Put32(Bytes& b, uint32_t v) {
  Put16(b, v & 0xFFFF);
  Put16(b, v >> 16);
}
void PutBig16(Bytes& b, uint32_t v) { b.insert(b.end(), {uint8_t(v >> 8), uint8_t(v)}); }
void PutBig32(Bytes& b, uint32_t v) {
  PutBig16(b, v >> 16);
  PutBig16(b, v & 0xFFFF);
}

// A bitmap header followed by a 16-entry table and the data.
Bytes Bmp(uint32_t width, uint32_t height, uint16_t bits, uint32_t compression, const Bytes& data) {
  const uint32_t table = bits <= 8 ? 16 : 0;
  const uint32_t offset = 54 + 4 * table;
  Bytes b = {'B', 'M'};
  for (uint32_t v : {offset + static_cast<uint32_t>(data.size()), 0u, offset, 40u, width, height}) Put32(b, v);
  Put16(b, 1);
  Put16(b, bits);
  for (uint32_t v : {compression, static_cast<uint32_t>(data.size()), 0u, 0u, table, 0u}) Put32(b, v);
  b.resize(offset, 0x11);
  b.insert(b.end(), data.begin(), data.end());
  return b;
}

Bytes Tga(uint8_t type, uint16_t width, uint16_t height) {
  Bytes b = {0, 0, type, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  Put16(b, width);
  Put16(b, height);
  b.insert(b.end(), {24, 0x20});
  return b;
}

Bytes Pcx(uint16_t width, uint16_t height, uint8_t planes) {
  Bytes b(128, 0);
  b[0] = 10;
  b[1] = 5;
  b[2] = 1;
  b[3] = 8;
  b[8] = uint8_t(width - 1), b[9] = uint8_t((width - 1) >> 8);
  b[10] = uint8_t(height - 1), b[11] = uint8_t((height - 1) >> 8);
  b[65] = planes;
  b[66] = uint8_t(width), b[67] = uint8_t(width >> 8);
  return b;
}

Bytes Psd(uint32_t width, uint32_t height, uint16_t compression) {
  Bytes b = {'8', 'B', 'P', 'S'};
  PutBig16(b, 1);
  b.resize(12, 0);
  PutBig16(b, 3);
  PutBig32(b, height);
  PutBig32(b, width);
  PutBig16(b, 8);
  PutBig16(b, 3);
  for (int section = 0; section < 3; ++section) PutBig32(b, 0);
  PutBig16(b, compression);
  return b;
}

using Reader = void* (*)(ImageStream, int*, int*, int, PaletteEntry*);

struct OversizedCase {
  const char* name;
  Reader read;
  Bytes file;
  std::vector<int> depths;
};

std::vector<OversizedCase> Cases() {
  Bytes end_of_bitmap = {0, 1};
  end_of_bitmap.resize(1024 - 118, 0);  // a 1 KB file: its end, then padding
  return {
      {"RLE8 bitmap 26000 x 27000 ending at once", ReadBmpFile, Bmp(26000, 27000, 8, 1, end_of_bitmap), {8, 24}},
      {"RLE4 bitmap 26000 x 27000 ending at once", ReadBmpFile, Bmp(26000, 27000, 4, 2, {0, 1}), {8, 24}},
      {"54-byte bitmap of 20000 x 20000 x 24", ReadBmpFile, Bmp(20000, 20000, 24, 0, {}), {24}},
      {"indexed bitmap of 20000 x 20000", ReadBmpFile, Bmp(20000, 20000, 8, 0, Bytes(64, 1)), {8, 24}},
      {"18-byte TGA of 20000 x 20000", ReadTgaFile, Tga(2, 20000, 20000), {24}},
      {"18-byte run-length TGA of 20000 x 20000", ReadTgaFile, Tga(10, 20000, 20000), {24}},
      {"128-byte PCX of 20000 x 20000, three planes", ReadPcxFile, Pcx(20000, 20000, 3), {24}},
      {"128-byte PCX of 20000 x 20000, one plane", ReadPcxFile, Pcx(20000, 20000, 1), {8, 24}},
      {"40-byte PSD of 20000 x 20000, raw", ReadPsdFile, Psd(20000, 20000, 0), {24}},
      {"40-byte PSD of 20000 x 20000, PackBits", ReadPsdFile, Psd(20000, 20000, 1), {24}},
      {"40-byte PSD of 1 x 100000000, PackBits", ReadPsdFile, Psd(1, 100000000, 1), {24}},
  };
}

// Each case at each depth: whether it came back, its code, and the largest
// block allocated while reading it.
struct Outcome {
  std::string name;
  bool returned;
  int error;
  size_t largest;
  size_t file_size;
};

std::vector<Outcome> ReadAll() {
  allocation_test::CountsAllocations();
  std::vector<Outcome> outcomes;
  for (const OversizedCase& c : Cases()) {
    for (int bits : c.depths) {
      codec_tests::PutFile("oversized.bin", c.file);
      allocation_test::LargestAllocation largest;
      const codec_tests::Decoded d = codec_tests::ReadFile(c.read, "oversized.bin", bits);
      outcomes.push_back({std::string(c.name) + " at " + std::to_string(bits) + " bits", d.ok, d.error,
                          largest.bytes(), c.file.size()});
    }
  }
  return outcomes;
}

TEST(OversizedHeaders, AreRefusedWith3) {
  for (const Outcome& o : ReadAll()) {
    EXPECT_FALSE(o.returned) << o.name;
    EXPECT_EQ(o.error, kImageReadFailed) << o.name;
  }
}

TEST(OversizedHeaders, AllocateNothingOutOfProportionToTheFile) {
  if (!allocation_test::CountsAllocations()) GTEST_SKIP() << "allocations are counted in the sanitizer builds only";
  for (const Outcome& o : ReadAll()) EXPECT_LE(o.largest, 64 * 1024 + 64 * o.file_size) << o.name;
}

}  // namespace
