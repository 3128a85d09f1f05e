// Headers that claim far more pixels than their file holds: each reader
// refuses them before allocating the image, with "read failed" (3), and no
// block larger than a bound tied to the file's size is allocated on the way.
// Compressed formats are bounded by the most their coding can expand. Files
// cut inside their image data are refused too: never an image of filler.
#include <gtest/gtest.h>

#include <cstdio>  // before jpeglib.h, which uses FILE
#include <jpeglib.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "codec_cases.h"
#include "tools/tests/peak_heap.h"

using codec_tests::Bytes;

namespace {

void Put16(Bytes& b, uint32_t v) {
  b.push_back(uint8_t(v));
  b.push_back(uint8_t(v >> 8));
}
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

// Small real files of our writers, to forge headers on and to cut.
Bytes Written(const char* path, int (*write)(ImageStream, const Bytes&, int, int), int width, int height) {
  Bytes pixels(static_cast<size_t>(width) * height * 3);
  uint32_t noise = 12345;
  for (uint8_t& p : pixels) p = static_cast<uint8_t>((noise = noise * 1103515245 + 12345) >> 24);
  ImageStream sink = OpenFileSink(path);
  EXPECT_TRUE(sink && write(sink, pixels, width, height)) << path;
  CloseFileSink(sink);
  return codec_tests::FileBytes(path);
}
int Jpeg(ImageStream s, const Bytes& p, int w, int h) { return WriteJpegFile(s, p.data(), w, h, 90, 0, 24, nullptr); }
int GreyJpeg(ImageStream s, const Bytes& p, int w, int h) { return WriteJpegFile(s, p.data(), w, h, 90, 0, 8, nullptr); }
int ProgressiveJpeg(ImageStream s, const Bytes& p, int w, int h) {
  return WriteJpegFile(s, p.data(), w, h, 90, 1, 24, nullptr);
}
int Png(ImageStream s, const Bytes& p, int w, int h) {
  return WritePngFile(s, p.data(), w, h, w * 3, 8, 0, nullptr, 2, 0, 0, nullptr);
}
int Tiff(ImageStream s, const Bytes& p, int w, int h, int compression) {
  return WriteTiffFile(s, p.data(), w, h, 24, nullptr, compression, nullptr);
}
int RawTiff(ImageStream s, const Bytes& p, int w, int h) { return Tiff(s, p, w, h, 1); }
int DeflateTiff(ImageStream s, const Bytes& p, int w, int h) { return Tiff(s, p, w, h, 8); }

// A 64 x 64 colour JPEG of noise (some KB) in arithmetic coding, sequential
// or progressive, which our writer does not offer: written through libjpeg.
Bytes ArithmeticJpeg(bool progressive) {
  jpeg_compress_struct info;
  jpeg_error_mgr errors;
  info.err = jpeg_std_error(&errors);
  jpeg_create_compress(&info);
  unsigned char* out = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&info, &out, &size);
  info.image_width = info.image_height = 64;
  info.input_components = 3;
  info.in_color_space = JCS_RGB;
  jpeg_set_defaults(&info);
  info.arith_code = TRUE;
  if (progressive) jpeg_simple_progression(&info);
  jpeg_start_compress(&info, TRUE);
  Bytes row(64 * 3);
  JSAMPROW rows[1] = {row.data()};
  uint32_t noise = 12345;
  while (info.next_scanline < info.image_height) {
    for (uint8_t& p : row) p = static_cast<uint8_t>((noise = noise * 1103515245 + 12345) >> 24);
    jpeg_write_scanlines(&info, rows, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  Bytes b(out, out + size);
  std::free(out);
  return b;
}

// The JPEG's frame header (Huffman or arithmetic, sequential or progressive)
// made to claim width x height.
Bytes ForgedJpeg(Bytes b, uint16_t width, uint16_t height) {
  for (size_t i = 0; i + 9 < b.size(); ++i)
    if (b[i] == 0xFF && (b[i + 1] == 0xC0 || b[i + 1] == 0xC2 || b[i + 1] == 0xC9 || b[i + 1] == 0xCA)) {
      b[i + 5] = uint8_t(height >> 8), b[i + 6] = uint8_t(height);
      b[i + 7] = uint8_t(width >> 8), b[i + 8] = uint8_t(width);
      return b;
    }
  ADD_FAILURE() << "no frame header";
  return b;
}

uint32_t Crc32(const uint8_t* data, size_t size) {
  uint32_t crc = 0xFFFFFFFF;
  for (size_t i = 0; i < size; ++i) {
    crc ^= data[i];
    for (int k = 0; k < 8; ++k) crc = crc & 1 ? (crc >> 1) ^ 0xEDB88320 : crc >> 1;
  }
  return ~crc;
}

// The PNG's IHDR made to claim width x height, its checksum made again.
Bytes ForgedPng(Bytes b, uint32_t width, uint32_t height) {
  Bytes fields;
  PutBig32(fields, width);
  PutBig32(fields, height);
  std::copy(fields.begin(), fields.end(), b.begin() + 16);
  Bytes crc;
  PutBig32(crc, Crc32(b.data() + 12, 17));
  std::copy(crc.begin(), crc.end(), b.begin() + 29);
  return b;
}

// The little-endian TIFF's ImageWidth and ImageLength entries made to claim width x height.
Bytes ForgedTiff(Bytes b, uint32_t width, uint32_t height) {
  const uint32_t ifd = b[4] | b[5] << 8 | b[6] << 16 | uint32_t{b[7]} << 24;
  const int entries = b[ifd] | b[ifd + 1] << 8;
  for (int e = 0; e < entries; ++e) {
    uint8_t* entry = b.data() + ifd + 2 + 12 * e;
    const int tag = entry[0] | entry[1] << 8;
    if (tag != 256 && tag != 257) continue;
    const uint32_t value = tag == 256 ? width : height;
    entry[2] = 4, entry[3] = 0;  // LONG
    for (int k = 0; k < 4; ++k) entry[8 + k] = uint8_t(value >> (8 * k));
  }
  return b;
}

// A little-endian TIFF of one strip per plane, each of 8 bytes, that claims
// width x height in the given coding and sample layout.
struct TiffClaim {
  uint16_t compression;
  uint16_t photometric;
  uint16_t bits;
  uint16_t samples;
  uint16_t planar;
};

Bytes ClaimingTiff(const TiffClaim& c, uint32_t width, uint32_t height) {
  const uint16_t strips = c.planar == 2 ? c.samples : 1;
  struct Entry {
    uint16_t tag, type;
    uint32_t count, value;
  };
  const uint16_t kShort = 3, kLong = 4;
  const uint32_t entries = 10, ifd = 8, arrays = ifd + 2 + 12 * entries + 4;
  // With one strip the offset and count sit in their entries, else in two arrays after the directory.
  const uint32_t data = arrays + (strips > 1 ? 8u * strips : 0u);
  const std::vector<Entry> directory = {
      {256, kLong, 1, width},
      {257, kLong, 1, height},
      {258, kShort, 1, c.bits},
      {259, kShort, 1, c.compression},
      {262, kShort, 1, c.photometric},
      {273, kLong, strips, strips > 1 ? arrays : data},
      {277, kShort, 1, c.samples},
      {278, kLong, 1, height},
      {279, kLong, strips, strips > 1 ? arrays + 4u * strips : 8u},
      {284, kShort, 1, c.planar},
  };
  Bytes b = {'I', 'I', 42, 0};
  Put32(b, ifd);
  Put16(b, entries);
  for (const Entry& e : directory) {
    Put16(b, e.tag);
    Put16(b, e.type);
    Put32(b, e.count);
    Put32(b, e.value);
  }
  Put32(b, 0);
  if (strips > 1) {
    for (uint16_t s = 0; s < strips; ++s) Put32(b, data + 8u * s);
    for (uint16_t s = 0; s < strips; ++s) Put32(b, 8);
  }
  b.resize(data + 8u * strips, 0x5A);
  return b;
}

Bytes Cut(Bytes b) {
  b.resize(b.size() / 2);
  return b;
}

using Reader = void* (*)(ImageStream, int*, int*, int, PaletteEntry*);

void* ReadJpeg(ImageStream s, int* w, int* h, int bits, PaletteEntry*) { return ReadJpegFile(s, w, h, bits); }
void* ReadTiff(ImageStream s, int* w, int* h, int bits, PaletteEntry*) { return ReadTiffFile(s, w, h, bits, 0, 0); }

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
      {"baseline JPEG of 26000 x 27000", ReadJpeg, ForgedJpeg(Written("o.jpg", Jpeg, 16, 16), 26000, 27000), {8, 24}},
      {"grey baseline JPEG of 4000 x 4000", ReadJpeg, ForgedJpeg(Written("g.jpg", GreyJpeg, 16, 16), 4000, 4000),
       {8, 24}},
      {"progressive JPEG of 26000 x 27000", ReadJpeg,
       ForgedJpeg(Written("o.jpg", ProgressiveJpeg, 16, 16), 26000, 27000), {24}},
      {"arithmetic JPEG of 26000 x 27000", ReadJpeg, ForgedJpeg(ArithmeticJpeg(false), 26000, 27000), {8, 24}},
      {"progressive arithmetic JPEG of 26000 x 27000", ReadJpeg, ForgedJpeg(ArithmeticJpeg(true), 26000, 27000),
       {24}},
      {"PNG of 23000 x 23000", ReadPngFile, ForgedPng(Written("o.png", Png, 4, 4), 23000, 23000), {24}},
      {"raw TIFF of 23000 x 23000", ReadTiff, ForgedTiff(Written("o.tif", RawTiff, 4, 4), 23000, 23000), {24}},
      {"deflated TIFF of 23000 x 23000", ReadTiff, ForgedTiff(Written("o.tif", DeflateTiff, 4, 4), 23000, 23000),
       {24}},
      {"NeXT TIFF of 23000 x 23000", ReadTiff, ClaimingTiff({32766, 1, 2, 1, 1}, 23000, 23000), {24}},
      {"ThunderScan TIFF of 23000 x 23000", ReadTiff, ClaimingTiff({32809, 1, 4, 1, 1}, 23000, 23000), {24}},
      {"PixarLog TIFF of 23000 x 23000", ReadTiff, ClaimingTiff({32909, 2, 8, 3, 1}, 23000, 23000), {24}},
      {"PixarLog TIFF of 23000 x 23000, planes apart", ReadTiff, ClaimingTiff({32909, 2, 8, 3, 2}, 23000, 23000),
       {24}},
      {"SGI log luminance TIFF of 23000 x 23000", ReadTiff, ClaimingTiff({34676, 32844, 16, 1, 1}, 23000, 23000),
       {24}},
      {"SGI log colour TIFF of 23000 x 23000", ReadTiff, ClaimingTiff({34676, 32845, 16, 3, 1}, 23000, 23000),
       {24}},
      {"SGI log 24-bit TIFF of 23000 x 23000", ReadTiff, ClaimingTiff({34677, 32845, 8, 3, 1}, 23000, 23000),
       {24}},
      {"TIFF of 23000 x 23000 in an unknown coding", ReadTiff, ClaimingTiff({40000, 1, 8, 1, 1}, 23000, 23000),
       {24}},
      {"LZW TIFF of 23000 x 23000, planes apart", ReadTiff, ClaimingTiff({5, 2, 8, 3, 2}, 23000, 23000), {24}},
  };
}

// Real files cut in half, inside their image data.
std::vector<OversizedCase> CutCases() {
  return {
      {"baseline JPEG", ReadJpeg, Cut(Written("c.jpg", Jpeg, 64, 64)), {8, 24}},
      {"progressive JPEG", ReadJpeg, Cut(Written("c.jpg", ProgressiveJpeg, 64, 64)), {24}},
      {"PNG", ReadPngFile, Cut(Written("c.png", Png, 64, 64)), {8, 24}},
      {"raw TIFF", ReadTiff, Cut(Written("c.tif", RawTiff, 64, 64)), {24}},
  };
}

// Each case at each depth: whether it came back, its code, and the largest
// block allocated while reading it.
struct Outcome {
  std::string name;
  bool returned;
  int error;
  size_t largest;
  size_t peak;
  size_t file_size;
};

std::vector<Outcome> ReadAll(const std::vector<OversizedCase>& cases) {
  std::vector<Outcome> outcomes;
  for (const OversizedCase& c : cases) {
    for (int bits : c.depths) {
      codec_tests::PutFile("oversized.bin", c.file);
      peak_heap::PeakHeap heap;
      const codec_tests::Decoded d = codec_tests::ReadFile(c.read, "oversized.bin", bits);
      outcomes.push_back({std::string(c.name) + " at " + std::to_string(bits) + " bits", d.ok, d.error,
                          heap.largest_block(), heap.bytes(), c.file.size()});
    }
  }
  return outcomes;
}

TEST(OversizedHeaders, AreRefusedWith3) {
  for (const Outcome& o : ReadAll(Cases())) {
    EXPECT_FALSE(o.returned) << o.name;
    EXPECT_EQ(o.error, kImageReadFailed) << o.name;
  }
}

TEST(OversizedHeaders, AllocateNothingOutOfProportionToTheFile) {
  if (!peak_heap::CountsHeap()) GTEST_SKIP() << "allocations are counted in the sanitizer builds only";
  for (const Outcome& o : ReadAll(Cases())) EXPECT_LE(o.largest, 64 * 1024 + 64 * o.file_size) << o.name;
}

// Nothing on the way to the refusal costs memory either: the most held at
// once stays far below the claimed image.
TEST(OversizedHeaders, HoldLittleMemoryAtOnce) {
  if (!peak_heap::CountsHeap()) GTEST_SKIP() << "the heap is counted in the sanitizer builds only";
  for (const Outcome& o : ReadAll(Cases())) EXPECT_LT(o.peak, 16u << 20) << o.name;
}

// Each library's own error where it reports one: libpng's (15), libtiff's
// (36), and 3 where the data simply ran out.
TEST(CutFiles, AreRefusedWithNoImage) {
  for (const Outcome& o : ReadAll(CutCases())) {
    EXPECT_FALSE(o.returned) << o.name;
    EXPECT_NE(o.error, kImageOk) << o.name;
  }
}

}  // namespace
