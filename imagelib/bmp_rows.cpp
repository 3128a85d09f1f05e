/*
 * Turns one stored bitmap row at a time into the library's pixels, with no state kept between
 * rows. ConvertBmpRow picks a path by bit depth: direct bytes, fixed 5-5-5 fields, masked channels
 * or a table lookup. ExpandBmpIndexes stops at the index and shares the unpacking with the table
 * path.
 */
#include "imagelib/bmp_rows.h"

#include <cstring>

namespace imagelib {

namespace {

// The leftmost pixel sits in the highest bits. At 1 bit, x = 10 reads byte 1 shifted right by 5;
// at 4 bits, odd x takes the low half.
uint8_t IndexAt(const uint8_t* src, int x, int bits) {
  switch (bits) {
    case 1: return (src[x >> 3] >> (7 - (x & 7))) & 1;
    case 4: return (x & 1) ? (src[x >> 1] & 0x0F) : (src[x >> 1] >> 4);
    default: return src[x];
  }
}

// One channel of a bit-field word (16 or 32 bits; a 16-bit word takes its
// mask's lowest 16 bits): the top of the mask's run of set bits lands on
// bit 7 and the bits below the channel are filled with ones.
class MaskedChannel {
 public:
  // Mask 0x07E0 gives low 5, top 10 and width 6, hence right_ 3 and fill_ 3. Mask 0x001F has top
  // 4, hence left_ 3 and fill_ 7.
  MaskedChannel(uint32_t mask, int word_bits) : mask_(word_bits == 16 ? mask & 0xFFFF : mask) {
    // Without a set bit the search for the lowest one would never end.
    if (!mask_) return;
    int low = 0;
    while (!((mask_ >> low) & 1)) ++low;
    int top = low;
    while (top < word_bits - 1 && ((mask_ >> (top + 1)) & 1)) ++top;
    int width = top - low + 1;
    fill_ = width >= 8 ? 0 : static_cast<uint8_t>((1 << (8 - width)) - 1);
    if (top >= 8)
      right_ = top - 7;
    else
      left_ = 7 - top;
  }

  // With mask 0x07E0 a full field gives 0xFC | 3 = 255 and an empty one 3, while an absent channel
  // gives 0. The & 0xFF drops mask bits above the first run.
  uint8_t From(uint32_t word) const {
    if (!mask_) return 0;
    return static_cast<uint8_t>((((word & mask_) >> right_) << left_) & 0xFF) | fill_;
  }

 private:
  uint32_t mask_;
  int right_ = 0;
  int left_ = 0;
  uint8_t fill_ = 0;
};

// Five bits become eight with the low three set: 31 gives 255 and 0 gives 7.
uint8_t Field555(uint32_t word, int shift) { return static_cast<uint8_t>(((word >> shift) & 0x1F) << 3 | 7); }

}  // namespace

void ConvertBmpRow(const uint8_t* src, int width, int bits, const PaletteEntry* table, const BmpMasks* masks,
                   uint8_t* dst, int fourth_byte) {
  // Null masks become zero masks, so the channels can be built for every depth and stay unused
  // where no masks apply.
  const MaskedChannel red(masks ? masks->red : 0, bits);
  const MaskedChannel green(masks ? masks->green : 0, bits);
  const MaskedChannel blue(masks ? masks->blue : 0, bits);
  for (int x = 0; x < width; ++x) {
    uint8_t r, g, b;
    switch (bits) {
      case 16: {
        uint32_t word = static_cast<uint32_t>(src[2 * x] | src[2 * x + 1] << 8);
        if (masks) {
          r = red.From(word), g = green.From(word), b = blue.From(word);
        } else {
          r = Field555(word, 10), g = Field555(word, 5), b = Field555(word, 0);
        }
        break;
      }
      case 24:
        b = src[3 * x], g = src[3 * x + 1], r = src[3 * x + 2];
        break;
      case 32:
        if (masks) {
          const uint8_t* p = src + 4 * x;
          const uint32_t word = p[0] | p[1] << 8 | p[2] << 16 | uint32_t{p[3]} << 24;
          r = red.From(word), g = green.From(word), b = blue.From(word);
        } else {
          b = src[4 * x], g = src[4 * x + 1], r = src[4 * x + 2];
        }
        break;
      default: {
        const PaletteEntry& entry = table[IndexAt(src, x, bits)];
        r = entry.red, g = entry.green, b = entry.blue;
        break;
      }
    }
    *dst++ = r;
    *dst++ = g;
    *dst++ = b;
    if (fourth_byte >= 0) *dst++ = static_cast<uint8_t>(fourth_byte);
  }
}

void ExpandBmpIndexes(const uint8_t* src, int width, int bits, uint8_t* dst) {
  if (bits == 8) {
    std::memcpy(dst, src, static_cast<size_t>(width));
    return;
  }
  for (int x = 0; x < width; ++x) dst[x] = IndexAt(src, x, bits);
}

}  // namespace imagelib
