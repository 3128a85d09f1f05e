/*
 * Reads the parts of a BMP stream in file order: headers, then colour masks or table, then a move
 * to the pixel data. ReadHeaders must come first, since the other steps use the header fields it
 * decodes. consumed_ counts the bytes taken through ReadExact and ReadSome, and MoveToPixels
 * relies on it to reach the data offset, so a read that bypassed them would put the pixels out of
 * place.
 */
#include "imagelib/bmp_file.h"

#include <algorithm>
#include <climits>

#include "imagelib/result_block.h"

namespace imagelib {

bool BmpFile::ReadHeaders() {
  uint8_t bytes[kBmpHeadersBytes] = {};
  if (!ReadExact(bytes, kBmpFileHeaderBytes)) return Fail(kImageReadFailed);
  if (bytes[bmp_offset::kSignature] != 'B' || bytes[bmp_offset::kSignature + 1] != 'M') return Fail(kImageNotBmp);
  uint8_t* info = bytes + kBmpFileHeaderBytes;
  if (!ReadExact(info, 4)) return Fail(kImageReadFailed);
  const uint32_t size = LoadLe32(info);
  if (size == kBmpCoreHeaderBytes) {
    if (!ReadExact(info + 4, kBmpCoreHeaderBytes - 4)) return Fail(kImageReadFailed);
    DecodeBmpCoreHeader(bytes, &headers_);
  } else {
    if (size < kBmpShortestInfoHeaderBytes || size > kBmpLongestInfoHeaderBytes) return Fail(kImageNotBmp);
    const uint32_t first = std::min<uint32_t>(size, kBmpInfoHeaderBytes);
    // Receives what a longer header holds beyond kBmpInfoHeaderBytes. It starts zeroed, so a
    // shorter header gives masks of 0.
    uint8_t rest[kBmpLongestInfoHeaderBytes - kBmpInfoHeaderBytes] = {};
    if (!ReadExact(info + 4, first - 4) || !ReadExact(rest, size - first)) return Fail(kImageReadFailed);
    DecodeBmpHeaders(bytes, &headers_);
    masks_in_header_ = size >= kBmpMasksInHeaderFrom;
    header_masks_ = {LoadLe32(rest), LoadLe32(rest + 4), LoadLe32(rest + 8)};
  }
  // A height of INT32_MIN has no magnitude; a height of 0 no rows.
  if (headers_.width <= 0 || headers_.height == 0 || headers_.height == INT32_MIN) return Fail(kImageNotBmp);
  return true;
}

// The masks are either in a long header, already read, or next in the stream; in the second case
// the call moves the stream on.
bool BmpFile::ReadMasks(BmpMasks* masks) {
  if (masks_in_header_) {
    *masks = header_masks_;
    return true;
  }
  uint8_t bytes[kBmpMasksBytes];
  if (!ReadExact(bytes, sizeof bytes)) return Fail(kImageReadFailed);
  *masks = {LoadLe32(bytes), LoadLe32(bytes + 4), LoadLe32(bytes + 8)};
  return true;
}

bool BmpFile::ReadTable(uint32_t entries, PaletteEntry* table) {
  const uint32_t entry_bytes =
      headers_.header_size == kBmpCoreHeaderBytes ? kBmpCoreTableEntryBytes : kBmpTableEntryBytes;
  uint8_t bytes[kPaletteEntries * kBmpTableEntryBytes];
  // Entries past the table's capacity stay unread; MoveToPixels can then skip them.
  entries = std::min<uint32_t>(entries, kPaletteEntries);
  if (!ReadExact(bytes, entries * entry_bytes)) return Fail(kImageReadFailed);
  for (uint32_t i = 0; i < entries; ++i) {
    const uint8_t* entry = bytes + i * entry_bytes;
    table[i] = {entry[0], entry[1], entry[2], entry_bytes == kBmpTableEntryBytes ? entry[3] : uint8_t{0}};
  }
  return true;
}

// Going back needs a seek, so it is done only if the caller allows it. Forward, the gap is read
// and thrown away: 1024 bytes in one chunk, 5000 as 4096 and 904.
bool BmpFile::MoveToPixels(bool seek_back) {
  uint64_t offset = headers_.data_offset;
  if (offset < consumed_) {
    if (!seek_back) return Fail(kImageNotBmp);
    if (!stream_.Seek(start_ + static_cast<long>(offset), 0)) return Fail(kImageNotBmp);
    consumed_ = offset;
    return true;
  }
  uint8_t scrap[4096];
  while (consumed_ < offset) {
    uint32_t chunk = static_cast<uint32_t>(std::min<uint64_t>(sizeof scrap, offset - consumed_));
    if (!ReadExact(scrap, chunk)) return Fail(kImageNotBmp);
  }
  return true;
}

bool BmpFile::ReadExact(void* buffer, uint32_t count) {
  if (!stream_.ReadExact(buffer, count)) return false;
  consumed_ += count;
  return true;
}

uint32_t BmpFile::ReadSome(void* buffer, uint32_t count) {
  uint32_t got = stream_.Read(buffer, count);
  // Fewer bytes than asked for may arrive, and just those received are counted.
  consumed_ += got;
  return got;
}

uint32_t BmpFile::ColorCount() const {
  if (headers_.colors_used) return headers_.colors_used;
  // 8 bits give 256 colours. Shifting a 32-bit 1 by 32 or more is undefined, so such depths give
  // 0.
  return headers_.bits > 31 ? 0 : 1u << headers_.bits;
}

void* BmpFile::AllocatePixels(uint64_t bytes, uint64_t stored_bytes) {
  return AllocatePixelBuffer(&work_.error, bytes, stored_bytes, stream_.Remaining());
}

}  // namespace imagelib
