// The Windows bitmap file layout: the 14-byte file header and the 40-byte
// information header, little-endian, as read and as written. Reading also
// takes the other header forms: the 12-byte core header (16-bit sizes,
// 3-byte table entries) and the longer information headers up to 124 bytes,
// which start like the 40-byte one; the table follows the header's own size.
#ifndef IMAGELIB_BMP_FORMAT_H
#define IMAGELIB_BMP_FORMAT_H

#include <cstddef>
#include <cstdint>

namespace imagelib {

// Byte offsets from the start of the file.
namespace bmp_offset {
constexpr size_t kSignature = 0;
constexpr size_t kFileSize = 2;
constexpr size_t kReserved = 6;
constexpr size_t kDataOffset = 10;
constexpr size_t kHeaderSize = 14;
constexpr size_t kWidth = 18;
constexpr size_t kHeight = 22;
constexpr size_t kPlanes = 26;
constexpr size_t kBitsPerPixel = 28;
constexpr size_t kCompression = 30;
constexpr size_t kImageSize = 34;
constexpr size_t kXPixelsPerMetre = 38;
constexpr size_t kYPixelsPerMetre = 42;
constexpr size_t kColorsUsed = 46;
constexpr size_t kColorsImportant = 50;
}  // namespace bmp_offset

constexpr size_t kBmpFileHeaderBytes = 14;
constexpr size_t kBmpInfoHeaderBytes = 40;
constexpr size_t kBmpHeadersBytes = kBmpFileHeaderBytes + kBmpInfoHeaderBytes;
constexpr size_t kBmpMasksBytes = 12;
constexpr uint32_t kBmpTableEntryBytes = 4;
constexpr uint32_t kBmpCoreTableEntryBytes = 3;

// Header sizes a reader takes: the core header, then any information header
// from 16 bytes (the shortest two-dimension form) to 124.
constexpr uint32_t kBmpCoreHeaderBytes = 12;
constexpr uint32_t kBmpShortestInfoHeaderBytes = 16;
constexpr uint32_t kBmpLongestInfoHeaderBytes = 124;
// Headers of 52 bytes and more keep the three bit-field masks themselves,
// right behind the 40-byte part; a 40-byte header has them after it.
constexpr uint32_t kBmpMasksInHeaderFrom = kBmpInfoHeaderBytes + kBmpMasksBytes;

// The core header's fields, from the start of the file.
namespace bmp_core_offset {
constexpr size_t kWidth = 18;
constexpr size_t kHeight = 20;
constexpr size_t kPlanes = 22;
constexpr size_t kBitsPerPixel = 24;
}  // namespace bmp_core_offset
static_assert(bmp_core_offset::kBitsPerPixel + 2 == kBmpFileHeaderBytes + kBmpCoreHeaderBytes, "core header: 12 bytes");

static_assert(bmp_offset::kHeaderSize == kBmpFileHeaderBytes, "information header follows the file header");
static_assert(bmp_offset::kColorsImportant + 4 == kBmpHeadersBytes, "the two headers are 54 bytes");

enum BmpCompression : uint32_t { kBmpRgb = 0, kBmpRle8 = 1, kBmpRle4 = 2, kBmpBitFields = 3 };

struct BmpHeaders {
  uint32_t file_size = 0;
  uint32_t data_offset = 0;
  uint32_t header_size = kBmpInfoHeaderBytes;
  int32_t width = 0;
  int32_t height = 0;  // negative: rows stored top-down
  uint16_t planes = 1;
  uint16_t bits = 0;
  uint32_t compression = kBmpRgb;
  uint32_t image_size = 0;
  int32_t x_pixels_per_metre = 0;
  int32_t y_pixels_per_metre = 0;
  uint32_t colors_used = 0;
  uint32_t colors_important = 0;
};

// The signature is the caller's to check. Fields a shorter information header
// lacks are zero in the bytes given.
void DecodeBmpHeaders(const uint8_t (&bytes)[kBmpHeadersBytes], BmpHeaders* headers);
// The file header and a 12-byte core header: rows bottom-up, no compression.
void DecodeBmpCoreHeader(const uint8_t (&bytes)[kBmpHeadersBytes], BmpHeaders* headers);
void EncodeBmpHeaders(const BmpHeaders& headers, uint8_t (&bytes)[kBmpHeadersBytes]);

inline uint32_t LoadLe32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
         static_cast<uint32_t>(p[3]) << 24;
}

inline void StoreLe32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}

// Bytes of one stored row, padded to a multiple of 4.
inline uint64_t BmpStride(int64_t width, int bits) { return ((width * bits + 31) / 32) * 4; }

}  // namespace imagelib

#endif
