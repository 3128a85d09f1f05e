// The flat image of PSD files: bitmap, grey, indexed, duotone, RGB and CMYK
// at 1 or 8 bits per channel, raw or PackBits; written raw as 8-bit RGB or
// indexed, with empty resources and layers.
#include <cstring>

#include "imagelib/byte_reader.h"
#include "imagelib/codecs.h"
#include "imagelib/result_block.h"

namespace imagelib {

namespace {

// The values are the file's own mode numbers. ReadSections and ReadPsdImage compare with <= and >
// kIndexed, so the order of the first three matters too.
enum PsdMode { kBitmap = 0, kGrey = 1, kIndexed = 2, kRgb = 3, kCmyk = 4, kDuotone = 8 };
enum PsdCompression { kRaw = 0, kPackBits = 1 };
constexpr uint32_t kPaletteBytes = 768;

// Members stand in the file's order, height before width, because ReadHeader fills them by
// position.
struct PsdHeader {
  uint16_t channels;
  uint32_t height;
  uint32_t width;
  uint16_t depth;
  uint16_t mode;
};

// Channels each mode reads; 0 for modes the reader does not know.
uint16_t ChannelsOfMode(uint16_t mode) {
  switch (mode) {
    // Duotone counts as one grey channel: its ink data in the colour-mode section is skipped and
    // the grey ramp is used.
    case kBitmap:
    case kGrey:
    case kIndexed:
    case kDuotone:
      return 1;
    case kRgb:
      return 3;
    case kCmyk:
      return 4;
    default:
      return 0;
  }
}

// The header through the layer section; the palette from the colour-mode data.
class PsdReader {
 public:
  PsdReader(EntryWork& work, IoStream& stream) : work_(work), stream_(stream), in_(stream) {}

  // Call ReadHeader, then ReadSections, then one of the pixel methods: each goes on in the stream
  // where the one before it stopped, and the pixel methods need the header and the compression
  // found by then.
  bool ReadHeader();
  bool ReadSections(PaletteEntry (&palette)[256]);
  void* ReadRgb();
  void* ReadCmyk();
  // One channel of grey values or indexes, or bitmap pixels as 0 and 1.
  void* ReadSingleChannel(bool as_indexes, const PaletteEntry (&palette)[256]);

  const PsdHeader& header() const { return header_; }

 private:
  // Returns false so that a bool method can record its error and leave in one statement.
  bool Fail(int code) {
    work_.error = code;
    return false;
  }
  // One-bit rows are padded to whole bytes: a width of 10 takes (10 + 7) / 8 = 2 bytes.
  uint32_t RowBytes() const { return header_.depth == 1 ? (header_.width + 7) / 8 : header_.width; }
  // The image's buffer at pixel_bytes a pixel, once the stream is known to
  // hold the data of the wanted channels.
  void* AllocatePixels(uint16_t wanted, uint64_t pixel_bytes);
  // Reads `wanted` channels row by row; each row goes to place(channel, row, bytes).
  template <typename Place>
  bool ReadChannels(uint16_t wanted, int progress_total, Place place);

  EntryWork& work_;
  IoStream& stream_;
  ByteReader in_;
  PsdHeader header_ = {};
  uint16_t compression_ = kRaw;
};

bool PsdReader::ReadHeader() {
  uint8_t b[26];
  if (!in_.Bytes(b, sizeof b)) return Fail(kImageReadFailed);
  if (std::memcmp(b, "8BPS", 4) != 0 || BigEndian16(b + 4) != 1) return Fail(kImageNotPsd);
  // Bytes 6 to 11 are reserved in the format and are passed over unchecked.
  header_ = {BigEndian16(b + 12), BigEndian32(b + 14), BigEndian32(b + 18), BigEndian16(b + 22),
             BigEndian16(b + 24)};
  const uint16_t needed = ChannelsOfMode(header_.mode);
  // One bit goes with bitmaps alone and 8 bits with the other modes, so 16-bit files end here.
  // More channels than needed, such as an extra alpha, are accepted, and ReadChannels leaves them
  // out.
  const bool depth_fits = header_.depth == 1 ? header_.mode == kBitmap : header_.depth == 8 && header_.mode != kBitmap;
  if (!depth_fits || needed == 0 || header_.channels < needed || header_.width == 0 || header_.height == 0)
    return Fail(kImageBadPsdMode);
  return true;
}

bool PsdReader::ReadSections(PaletteEntry (&palette)[256]) {
  // The grey ramp comes first, so that grey and duotone images, and files with too short a table,
  // map each value to itself.
  for (int i = 0; i < 256; ++i) {
    const uint8_t v = static_cast<uint8_t>(i);
    palette[i] = PaletteEntry{v, v, v, 0};
  }
  uint8_t word[4];
  if (!in_.Bytes(word, 4)) return Fail(kImageReadFailed);
  uint32_t length = BigEndian32(word);
  // Too short a colour table leaves the grey ramp.
  if (header_.mode <= kIndexed && length >= kPaletteBytes) {
    uint8_t table[kPaletteBytes];
    if (!in_.Bytes(table, sizeof table)) return Fail(kImageReadFailed);
    // The table is stored in planes: 256 reds, then 256 greens, then 256 blues. PaletteEntry takes
    // blue first, hence the offsets from 512 down.
    for (int i = 0; i < 256; ++i) palette[i] = PaletteEntry{table[512 + i], table[256 + i], table[i], 0};
    length -= kPaletteBytes;
  }
  // Skips what is left of the section, whether or not a table was taken from it, so that the next
  // read falls on the length of the image resources.
  if (!in_.Skip(length)) return Fail(kImageReadFailed);
  for (int section = 0; section < 2; ++section) {  // image resources, layers and masks
    if (!in_.Bytes(word, 4) || !in_.Skip(BigEndian32(word))) return Fail(kImageReadFailed);
  }
  if (!in_.Bytes(word, 2)) return Fail(kImageReadFailed);
  compression_ = BigEndian16(word);
  if (compression_ != kRaw && compression_ != kPackBits) return Fail(kImageReadFailed);
  // A bitmap gets past this point only when its rows are PackBits.
  if (header_.mode == kBitmap && compression_ == kRaw) return Fail(kImageBadPsdMode);
  return true;
}

// PackBits: n >= 0 copies n + 1 bytes, -127..-1 repeats the next byte 1 - n
// times, -128 is nothing. The row must come out whole and nothing may pass it.
bool UnpackBits(const uint8_t* in, uint32_t in_size, uint8_t* out, uint32_t out_size) {
  // Example: FE AA 02 80 00 2A gives n = -2, so 1 + 2 = 3 bytes of AA, then n = 2, so the three
  // bytes 80 00 2A: six bytes out.
  uint32_t i = 0, o = 0;
  while (i < in_size) {
    const int n = static_cast<int8_t>(in[i++]);
    if (n == -128) continue;
    if (n >= 0) {
      const uint32_t count = static_cast<uint32_t>(n) + 1;
      // Neither i nor o ever passes its size, so these subtractions cannot wrap below zero.
      if (count > in_size - i || count > out_size - o) return false;
      std::memcpy(out + o, in + i, count);
      i += count;
      o += count;
    } else {
      const uint32_t count = static_cast<uint32_t>(1 - n);
      // A repeat code as the last input byte has no value to repeat, so the row is refused.
      if (i >= in_size || count > out_size - o) return false;
      std::memset(out + o, in[i++], count);
      o += count;
    }
  }
  return o == out_size;
}

// The file holds whole channels one after another, each from the top row down. One row buffer
// serves them in turn, so place must use or copy the bytes before it returns.
template <typename Place>
bool PsdReader::ReadChannels(uint16_t wanted, int progress_total, Place place) {
  const uint32_t height = header_.height, row_bytes = RowBytes();
  ScratchBlock row(row_bytes);
  ScratchBlock counts(compression_ == kPackBits ? static_cast<uint64_t>(wanted) * height * 2 : 1);
  // A PackBits row of n bytes takes at most n + n / 128 + 1 bytes.
  ScratchBlock packed(compression_ == kPackBits ? 2 * static_cast<uint64_t>(row_bytes) + 2 : 1);
  if (!row || !counts || !packed) return Fail(kImageNoMemory);
  if (compression_ == kPackBits) {
    uint8_t* table = counts.As<uint8_t>();
    const uint64_t wanted_bytes = static_cast<uint64_t>(wanted) * height * 2;
    // The byte counts for the rows of every channel precede the pixel data. With 5 channels, 3
    // wanted and 100 rows, 600 bytes are read and 400 skipped, which leaves the stream at the
    // first packed row.
    if (!in_.Bytes(table, static_cast<uint32_t>(wanted_bytes)) ||
        !in_.Skip(static_cast<uint64_t>(header_.channels - wanted) * height * 2))
      return Fail(kImageReadFailed);
    uint64_t total = 0;
    for (uint64_t i = 0; i < wanted_bytes; i += 2) total += BigEndian16(table + i);
    // Byte counts that reach past the end of the file.
    const long here = in_.Tell(), size = stream_.Size();
    // The order of the tests matters: size - here is cast to unsigned, where a negative difference
    // would pass as a huge one.
    if (here < 0 || size < here || total > static_cast<uint64_t>(size - here)) return Fail(kImageReadFailed);
  }
  int done = 0;
  for (uint16_t channel = 0; channel < wanted; ++channel) {
    for (uint32_t y = 0; y < height; ++y) {
      uint8_t* bytes = row.As<uint8_t>();
      if (compression_ == kRaw) {
        if (!in_.Bytes(bytes, row_bytes)) return Fail(kImageReadFailed);
      } else {
        // Counts run channel by channel. At height 100, channel 2, row 5 is entry 205, at byte
        // 410.
        const uint32_t size = BigEndian16(counts.As<uint8_t>() + 2 * (static_cast<uint64_t>(channel) * height + y));
        // The size comes from the file, so it is held to the capacity of packed before anything is
        // read into it.
        if (size > 2 * row_bytes + 2 || !in_.Bytes(packed.As<uint8_t>(), size) ||
            !UnpackBits(packed.As<uint8_t>(), size, bytes, row_bytes))
          return Fail(kImageReadFailed);
      }
      place(channel, y, bytes);
      // A stop asked for by the callback also returns false, but sets no error code here.
      if (!work_.Progress(done++, progress_total)) return false;
    }
  }
  return true;
}

// Widened before multiplying, as the product of two 32-bit sizes may not fit in 32 bits.
uint64_t PixelCount(const PsdHeader& header) { return static_cast<uint64_t>(header.width) * header.height; }

// Raw rows, or the byte counts of every channel's rows and PackBits rows of
// at least one two-byte repeat per 128 bytes.
void* PsdReader::AllocatePixels(uint16_t wanted, uint64_t pixel_bytes) {
  const uint64_t rows = static_cast<uint64_t>(wanted) * header_.height;
  // For 200 x 100 RGB with three channels, raw needs 300 * 200 = 60000 bytes. PackBits needs at
  // least 600 for the counts and 300 * 2 * 2 = 1200 for the rows, 1800 together.
  const uint64_t needed = compression_ == kRaw ? rows * RowBytes()
                                               : static_cast<uint64_t>(header_.channels) * header_.height * 2 +
                                                     rows * 2 * ((RowBytes() + 127) / 128);
  return AllocatePixelBuffer(&work_.error, PixelCount(header_) * pixel_bytes, needed, in_.Remaining());
}

void* PsdReader::ReadRgb() {
  ScratchBlock buffer(AllocatePixels(3, 3));
  if (!buffer) return nullptr;
  uint8_t* out = buffer.As<uint8_t>();
  const uint32_t width = header_.width;
  // Interleaves the planes: channel c starts at byte c of the output row and moves on by 3 each
  // pixel. At width 10, channel 1 of row 2 starts at 2 * 10 * 3 + 1 = 61.
  const bool ok = ReadChannels(3, static_cast<int>(3 * header_.height), [&](uint16_t c, uint32_t y, const uint8_t* row) {
    uint8_t* p = out + static_cast<size_t>(y) * width * 3 + c;
    for (uint32_t x = 0; x < width; ++x, p += 3) *p = row[x];
  });
  return ok ? buffer.Release() : nullptr;
}

// C, M and Y land where red, green and blue go; K then scales each of them.
void* PsdReader::ReadCmyk() {
  // Four channels are read but three bytes a pixel are kept, since K is folded into the other
  // three.
  ScratchBlock buffer(AllocatePixels(4, 3));
  if (!buffer) return nullptr;
  uint8_t* out = buffer.As<uint8_t>();
  const uint32_t width = header_.width;
  const bool ok = ReadChannels(4, static_cast<int>(header_.height), [&](uint16_t c, uint32_t y, const uint8_t* row) {
    uint8_t* p = out + static_cast<size_t>(y) * width * 3;
    if (c < 3) {
      for (uint32_t x = 0; x < width; ++x) p[3 * x + c] = row[x];
      return;
    }
    // K is the last channel, so the three values it scales are already in place. Photoshop stores
    // inks inverted, 255 meaning none, so a plain product gives the colour: 200 with K 128 becomes
    // 200 * 128 / 255 = 100.
    for (uint32_t x = 0; x < width * 3; ++x) p[x] = static_cast<uint8_t>(p[x] * row[x / 3] / 255);
  });
  return ok ? buffer.Release() : nullptr;
}

void* PsdReader::ReadSingleChannel(bool as_indexes, const PaletteEntry (&palette)[256]) {
  const size_t out_bytes = as_indexes ? 1 : 3;
  ScratchBlock buffer(AllocatePixels(1, out_bytes));
  if (!buffer) return nullptr;
  uint8_t* out = buffer.As<uint8_t>();
  const uint32_t width = header_.width;
  const bool bitmap = header_.mode == kBitmap;
  const bool ok = ReadChannels(1, static_cast<int>(header_.height), [&](uint16_t, uint32_t y, const uint8_t* row) {
    uint8_t* p = out + static_cast<size_t>(y) * width * out_bytes;
    for (uint32_t x = 0; x < width; ++x) {
      // The leftmost pixel is the highest bit: x = 10 reads bit 5 of row[1].
      uint8_t value = bitmap ? (row[x / 8] >> (7 - x % 8) & 1) : row[x];
      if (as_indexes) {
        *p++ = value;
      } else if (bitmap) {
        // A set bit is black in a PSD bitmap.
        value = value ? 0 : 255;
        *p++ = value;
        *p++ = value;
        *p++ = value;
      } else {
        *p++ = palette[value].red;
        *p++ = palette[value].green;
        *p++ = palette[value].blue;
      }
    }
  });
  return ok ? buffer.Release() : nullptr;
}

bool WriteHeader(IoStream& sink, uint16_t channels, int width, int height, uint16_t mode) {
  // The bytes not set below stay zero, among them the six reserved ones after the version.
  uint8_t b[26] = {'8', 'B', 'P', 'S'};
  PutBigEndian16(b + 4, 1);
  PutBigEndian16(b + 12, channels);
  PutBigEndian32(b + 14, static_cast<uint32_t>(height));
  PutBigEndian32(b + 18, static_cast<uint32_t>(width));
  PutBigEndian16(b + 22, 8);
  PutBigEndian16(b + 24, mode);
  return sink.WriteBlock(b, sizeof b);
}

// Empty resources and layers, raw data.
bool WriteEmptySections(IoStream& sink) {
  // Four zero bytes for the resources' length, four for the layers' and two for the compression,
  // where 0 is kRaw.
  const uint8_t b[10] = {};
  return sink.WriteBlock(b, sizeof b);
}

}  // namespace

void* ReadPsdImage(EntryWork& work, IoStream& stream, int bits, int* width, int* height, PaletteEntry* palette) {
  PsdReader reader(work, stream);
  if (!reader.ReadHeader()) return nullptr;
  const PsdHeader& header = reader.header();
  const uint16_t mode = header.mode;
  if (bits == 8 && !palette) {
    work.error = kImageBadArgument;
    return nullptr;
  }
  // RGB and CMYK have no index per pixel, so they cannot be answered as 8-bit.
  if (bits == 8 && mode > kIndexed && mode != kDuotone) {
    work.error = kImageUnsupported;
    return nullptr;
  }
  PaletteEntry colours[256];
  if (!reader.ReadSections(colours)) return nullptr;
  void* pixels = nullptr;
  if (bits == 8) {
    // The caller's palette is filled before the pixels are read, so it may have changed even when
    // the result is null; width and height are set on success alone.
    std::memcpy(palette, colours, sizeof colours);
    if (mode == kBitmap) {
      // ReadSingleChannel gives bitmap bits as indexes 0 and 1, so the ramp's first two entries
      // become white and black.
      palette[0] = PaletteEntry{255, 255, 255, 0};
      palette[1] = PaletteEntry{0, 0, 0, 0};
    }
    pixels = reader.ReadSingleChannel(true, colours);
  } else if (mode == kRgb) {
    pixels = reader.ReadRgb();
  } else if (mode == kCmyk) {
    pixels = reader.ReadCmyk();
  } else {
    pixels = reader.ReadSingleChannel(false, colours);
  }
  if (pixels) {
    *width = static_cast<int>(header.width);
    *height = static_cast<int>(header.height);
  }
  return pixels;
}

bool WritePsdImage(EntryWork& work, IoStream& sink, const void* pixels, int width, int height, int bits,
                   const PaletteEntry* palette) {
  if (width <= 0 || height <= 0 || (bits == 8 && !palette)) {
    work.error = kImageBadArgument;
    return false;
  }
  const auto* in = static_cast<const uint8_t*>(pixels);
  const int channels = bits == 24 ? 3 : 1;
  // After a failed write, written stays false and the && chains and loops below write nothing
  // more; the error code is set once, at the end.
  bool written = WriteHeader(sink, static_cast<uint16_t>(channels), width, height, bits == 24 ? kRgb : kIndexed);
  uint8_t length[4] = {};
  if (bits == 8) {
    uint8_t table[kPaletteBytes];
    for (int i = 0; i < 256; ++i) {
      // Same plane order as ReadSections expects: red, green, blue.
      table[i] = palette[i].red;
      table[256 + i] = palette[i].green;
      table[512 + i] = palette[i].blue;
    }
    PutBigEndian32(length, kPaletteBytes);
    written = written && sink.WriteBlock(length, 4) && sink.WriteBlock(table, sizeof table);
  } else {
    // RGB has no colour-mode data, but its zero length must still be written.
    written = written && sink.WriteBlock(length, 4);
  }
  written = written && WriteEmptySections(sink);
  ScratchBlock row(static_cast<uint64_t>(width));
  if (!row) {
    work.error = kImageNoMemory;
    return false;
  }
  for (int c = 0; c < channels && written; ++c) {
    for (int y = 0; y < height && written; ++y) {
      // Input rows are taken as packed, width * channels bytes with no padding. Each pass over the
      // image picks out one channel, since the file wants them one after another.
      const uint8_t* p = in + (static_cast<size_t>(y) * width) * channels + c;
      uint8_t* out = row.As<uint8_t>();
      for (int x = 0; x < width; ++x, p += channels) out[x] = *p;
      written = sink.WriteBlock(out, static_cast<uint32_t>(width));
    }
    // Progress moves once per channel; a stop returns false with no error code set here, and
    // leaves the channels after this one unwritten.
    if (written && !work.Progress(c, channels)) return false;
  }
  if (!written) work.error = kImageWriteFailed;
  return written;
}

}  // namespace imagelib
