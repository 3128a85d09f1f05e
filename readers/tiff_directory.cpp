/*
 * Reads numbers and byte ranges from a TIFF file in the file's own byte order and parses one
 * directory into a table of entries. Load must succeed before entries are looked up; it keeps the
 * source pointer that later reads go through, so the source must outlive the directory. Entry
 * values are decoded on request, from the four-byte field or from the offset it holds. Larger
 * values are measured against the file size before a buffer is sized for them, and a range that
 * leaves the file gives false.
 */
#include "readers/tiff_directory.h"

#include <cstring>

namespace {

constexpr uint32_t kEntryBytes = 12;

uint32_t TypeSize(uint16_t type) {
  switch (type) {
    case 3: case 8: return 2;                  // SHORT, SSHORT
    case 4: case 9: case 11: case 13: return 4;  // LONG, SLONG, FLOAT, IFD
    case 5: case 10: case 12: return 8;        // RATIONAL, SRATIONAL, DOUBLE
    default: return 1;                         // BYTE, ASCII, SBYTE, UNDEFINED
  }
}

// Unlike TypeSize, any type other than BYTE and SHORT counts as four bytes here: an UNDEFINED
// entry of count 4 is 4 bytes to ReadBytes but 16 to ReadNumbers.
uint32_t NumberSize(uint16_t type) {
  if (type == kTiffByte) return 1;
  if (type == kTiffShort) return 2;
  return 4;
}

}  // namespace

bool TiffSource::Read(uint64_t offset, void* buffer, uint64_t count) const {
  // Subtracting, instead of adding offset and count, cannot wrap. In a 100-byte file, offset 96
  // with count 4 passes and count 5 fails; count 0 at offset 100 passes and reads nothing.
  if (offset > fileSize_ || count > fileSize_ - offset) return false;
  // The file layer reads at most 4 GiB a call; a larger count goes in pieces instead of being cut.
  auto* bytes = static_cast<uint8_t*>(buffer);
  while (count > 0) {
    const uint32_t piece = count > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(count);
    if (!ReadBytesAt(file_, offset, bytes, piece)) return false;
    offset += piece;
    bytes += piece;
    count -= piece;
  }
  return true;
}

bool TiffSource::ReadOrZero(uint64_t offset, uint8_t* buffer, uint32_t count) const {
  if (Read(offset, buffer, count)) return true;
  std::memset(buffer, 0, count);
  if (offset < fileSize_) {
    // In a 1000-byte file, 20 bytes from offset 990 yield 10 real bytes and 10 zeros, still with
    // false. A failed read may have filled part of the buffer, so it is cleared again.
    const uint64_t available = fileSize_ - offset < count ? fileSize_ - offset : count;
    if (!Read(offset, buffer, available)) std::memset(buffer, 0, count);
  }
  return false;
}

uint16_t TiffSource::U16(const uint8_t* bytes) const {
  return bigEndian_ ? static_cast<uint16_t>(bytes[0] << 8 | bytes[1])
                    : static_cast<uint16_t>(bytes[1] << 8 | bytes[0]);
}

uint32_t TiffSource::U32(const uint8_t* bytes) const {
  return bigEndian_ ? uint32_t{bytes[0]} << 24 | uint32_t{bytes[1]} << 16 | uint32_t{bytes[2]} << 8 | bytes[3]
                    : uint32_t{bytes[3]} << 24 | uint32_t{bytes[2]} << 16 | uint32_t{bytes[1]} << 8 | bytes[0];
}

bool TiffDirectory::Load(const TiffSource* source, uint32_t offset) {
  source_ = source;
  entries_.clear();
  next_ = 0;
  uint8_t countBytes[2];
  if (!source->Read(offset, countBytes, 2)) return false;
  const uint32_t count = source->U16(countBytes);
  // The extra 4 bytes are the offset of the next directory, stored after the entries: 10 entries
  // make 124 bytes.
  const uint64_t entriesBytes = uint64_t{count} * kEntryBytes + 4;
  // The entries must be in the file before a buffer is sized by their count.
  if (uint64_t{offset} + 2 + entriesBytes > source->fileSize()) return false;
  std::vector<uint8_t> raw(static_cast<size_t>(entriesBytes));
  if (!source->Read(uint64_t{offset} + 2, raw.data(), raw.size())) return false;
  entries_.resize(count);
  for (uint32_t i = 0; i < count; ++i) {
    const uint8_t* bytes = raw.data() + size_t{i} * kEntryBytes;
    TiffEntry& entry = entries_[i];
    entry.tag = source->U16(bytes);
    entry.type = source->U16(bytes + 2);
    entry.count = source->U32(bytes + 4);
    // The field stays in file order because its layout depends on the type: a big-endian SHORT 8
    // is stored as 00 08 00 00, which is 8 through U16 but 524288 through U32.
    std::memcpy(entry.field, bytes + 8, 4);
  }
  next_ = source->U32(raw.data() + size_t{count} * kEntryBytes);
  return true;
}

const TiffEntry* TiffDirectory::Find(uint16_t tag) const {
  for (const TiffEntry& entry : entries_) {
    if (entry.tag == tag) return &entry;
  }
  return nullptr;
}

uint32_t TiffDirectory::Value(const TiffEntry& entry) const {
  if (entry.count == 1 && entry.type == kTiffByte) return entry.field[0];
  if (entry.count == 1 && entry.type == kTiffShort) return source_->U16(entry.field);
  return source_->U32(entry.field);
}

uint64_t TiffDirectory::ValueBytes(const TiffEntry& entry) { return uint64_t{entry.count} * TypeSize(entry.type); }

bool TiffDirectory::HasData(const TiffEntry& entry) const {
  // An offset of 0 would point at the file header, so it counts as no value.
  return ValueBytes(entry) <= 4 || source_->U32(entry.field) != 0;
}

bool TiffDirectory::ReadBytes(const TiffEntry& entry, std::vector<uint8_t>* bytes) const {
  const uint64_t size = ValueBytes(entry);
  if (size <= 4) {
    bytes->assign(entry.field, entry.field + size);
    return true;
  }
  // Checked before allocating: a huge count cannot make a huge buffer.
  if (size > source_->fileSize()) return false;
  bytes->resize(static_cast<size_t>(size));
  return source_->Read(source_->U32(entry.field), bytes->data(), size);
}

bool TiffDirectory::ReadNumbers(const TiffEntry& entry, std::vector<uint32_t>* numbers) const {
  const uint32_t size = NumberSize(entry.type);
  const uint64_t total = uint64_t{entry.count} * size;
  std::vector<uint8_t> raw;
  if (total <= 4) {
    raw.assign(entry.field, entry.field + total);
  } else {
    if (total > source_->fileSize()) return false;
    raw.resize(static_cast<size_t>(total));
    if (!source_->Read(source_->U32(entry.field), raw.data(), total)) return false;
  }
  // A count of 0 gives an empty list and true, so a caller that uses the first number must check
  // the count itself.
  numbers->resize(entry.count);
  for (uint32_t i = 0; i < entry.count; ++i) {
    const uint8_t* bytes = raw.data() + size_t{i} * size;
    (*numbers)[i] = size == 1 ? bytes[0] : size == 2 ? source_->U16(bytes) : source_->U32(bytes);
  }
  return true;
}
