/*
 * Checks, decodes and encodes the headers of Windows metafiles and turns picture extents into
 * pixel sizes, without calling GDI. A decoded placeable header goes on to SizePlaceablePicture,
 * and an enhanced metafile's frame goes to SizeEnhancedPicture. Both pass their result through
 * CheckPictureSize, so empty and oversized pictures are refused by one rule. The functions share
 * no state and report failures as error codes in their results.
 */
#include "imagelib/metafile_format.h"

#include "imagelib/bmp_format.h"
#include "imagelib/imagelib.h"
#include "imagelib/result_block.h"

namespace imagelib {

namespace {

uint16_t Load16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

void Store16(uint8_t* p, uint16_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
}

// The METAHEADER's fields: type, header size in words, version, size in words.
constexpr size_t kMetaType = 0;
// These are byte offsets, but the values stored there count 16-bit words: a header of 18 bytes is
// recorded as 9.
constexpr size_t kMetaHeaderWords = 2;
constexpr size_t kMetaSizeWords = 6;
constexpr uint16_t kMemoryMetafile = 1;
constexpr uint16_t kDiskMetafile = 2;

// From 0.01 mm to inches, as the picture's extents are turned into pixels.
constexpr double kInchesPerHundredthMm = 0.00039368528798078815;

}  // namespace

bool HasPlaceableKey(const uint8_t* bytes, size_t size) { return size >= 4 && LoadLe32(bytes) == kPlaceableKey; }

// The box edges are signed, so each word is cast to int16_t: 0xFFFF becomes -1, not 65535. Nothing
// here checks the length.
PlaceableHeader DecodePlaceableHeader(const uint8_t* bytes) {
  using namespace placeable_offset;
  PlaceableHeader h;
  h.left = static_cast<int16_t>(Load16(bytes + kLeft));
  h.top = static_cast<int16_t>(Load16(bytes + kTop));
  h.right = static_cast<int16_t>(Load16(bytes + kRight));
  h.bottom = static_cast<int16_t>(Load16(bytes + kBottom));
  h.units_per_inch = Load16(bytes + kUnitsPerInch);
  return h;
}

void EncodePlaceableHeader(const PlaceableHeader& h, uint8_t (&bytes)[kPlaceableHeaderBytes]) {
  using namespace placeable_offset;
  StoreLe32(bytes + kKey, kPlaceableKey);
  Store16(bytes + kHandle, 0);
  Store16(bytes + kLeft, static_cast<uint16_t>(h.left));
  Store16(bytes + kTop, static_cast<uint16_t>(h.top));
  Store16(bytes + kRight, static_cast<uint16_t>(h.right));
  Store16(bytes + kBottom, static_cast<uint16_t>(h.bottom));
  Store16(bytes + kUnitsPerInch, h.units_per_inch);
  StoreLe32(bytes + kReserved, 0);
  uint16_t checksum = 0;
  // Runs after all other fields are stored, because it reads the ten words back from the buffer.
  // The handle and reserved words must be written too, as the caller's array may start
  // uninitialised.
  for (size_t i = 0; i < kChecksum; i += 2) checksum ^= Load16(bytes + i);
  Store16(bytes + kChecksum, checksum);
}

PictureSize CheckPictureSize(int64_t width, int64_t height) {
  PictureSize size;
  if (width <= 0 || height <= 0) {
    size.error = kImageNotMetafile;
  } else if (static_cast<uint64_t>(width) > kLargestBlock / 3 / static_cast<uint64_t>(height)) {
    // Compared by division: width x height x 3 may pass 64 bits.
    size.error = kImageNoMemory;
  } else {
    size.width = static_cast<int>(width);
    size.height = static_cast<int>(height);
  }
  return size;
}

PlaceableSize SizePlaceablePicture(const PlaceableHeader& h, int pixels_per_inch_x, int pixels_per_inch_y) {
  PlaceableSize size;
  // The subtraction is done in int, so even edges of -32768 and 32767 give 65535 without wrapping.
  const int box_x = h.right - h.left;
  const int box_y = h.bottom - h.top;
  if (h.units_per_inch == 0 || box_x <= 0 || box_y <= 0) {
    size.pixels.error = kImageNotMetafile;
    return size;
  }
  // Within int: a box of at most 65535 units times 2540.
  size.extent_x = box_x * 2540 / h.units_per_inch;
  size.extent_y = box_y * 2540 / h.units_per_inch;
  // Within int64: at most 6.6e7 hundredths of a millimetre times an int.
  const double width = size.extent_x * kInchesPerHundredthMm * pixels_per_inch_x;
  const double height = size.extent_y * kInchesPerHundredthMm * pixels_per_inch_y;
  // The cast drops the fraction. A box of 1000 units at 1000 per inch has an extent of 2540, which
  // at 96 pixels per inch gives about 95.996 and so 95 pixels. A box too small for one pixel
  // becomes 0 and is refused as empty.
  size.pixels = CheckPictureSize(static_cast<int64_t>(width), static_cast<int64_t>(height));
  return size;
}

// Each product stays within 62 bits, each quotient and difference within 63.
PictureSize SizeEnhancedPicture(const EnhancedFrame& f) {
  const int64_t px = f.device_x, py = f.device_y, mx = f.millimetres_x, my = f.millimetres_y;
  // Keeps zero out of the divisors below; the 0 by 0 size is passed on to get the error for an
  // empty picture.
  if (px <= 0 || py <= 0 || mx <= 0 || my <= 0) return CheckPictureSize(0, 0);
  // Each edge is truncated to a pixel before the subtraction. With 1920 pixels over 480 mm, a
  // frame from 20 to 1010 gives 40 - 0 = 40, where dividing the difference would give 39.
  const int64_t width = px * f.right / (mx * 100) - px * f.left / (mx * 100);
  const int64_t height = py * f.bottom / (my * 100) - py * f.top / (my * 100);
  return CheckPictureSize(width, height);
}

int CheckMetaHeader(const uint8_t* data, size_t size) {
  if (size < kMetaHeaderBytes) return kImageNotMetafile;
  const uint16_t type = Load16(data + kMetaType);
  if ((type != kMemoryMetafile && type != kDiskMetafile) || Load16(data + kMetaHeaderWords) != kMetaHeaderBytes / 2)
    return kImageNotMetafile;
  // Widened before doubling, so a large word count cannot wrap round to a small size that would
  // pass the checks below.
  const uint64_t bytes = static_cast<uint64_t>(LoadLe32(data + kMetaSizeWords)) * 2;
  if (bytes < kMetaHeaderBytes) return kImageNotMetafile;
  // Extra bytes after the metafile are accepted; only data shorter than the recorded size fail.
  return bytes > size ? kImageReadFailed : kImageOk;
}

}  // namespace imagelib
