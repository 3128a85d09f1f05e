// A bitmap file being read from the stream's position on: its headers, masks
// and colour table, and the way to its pixel data. Failures leave their code
// in the work and answer false.
#ifndef IMAGELIB_BMP_FILE_H
#define IMAGELIB_BMP_FILE_H

#include <cstdint>

#include "imagelib/bmp_format.h"
#include "imagelib/bmp_rows.h"
#include "imagelib/entry_work.h"
#include "imagelib/io_stream.h"

namespace imagelib {

class BmpFile {
 public:
  BmpFile(EntryWork& work, IoStream& stream) : work_(work), stream_(stream), start_(stream.Tell()) {}

  // Both headers, whatever the information header's form; a file cut short
  // gives 3, one that is no usable bitmap 6.
  bool ReadHeaders();
  // The bit-field masks: those the header kept, else the 12 bytes after it.
  bool ReadMasks(BmpMasks* masks);
  // Reads that many colour-table entries into the front of a 256-entry table
  // (3 bytes each behind a core header, else 4).
  bool ReadTable(uint32_t entries, PaletteEntry* table);
  // Moves to the pixel data, reading and dropping the bytes before it. An
  // offset inside what was read is sought when seek_back allows, else refused.
  bool MoveToPixels(bool seek_back);

  bool ReadExact(void* buffer, uint32_t count);
  // Up to count bytes; fewer at the end of the data.
  uint32_t ReadSome(void* buffer, uint32_t count);

  // Colours used, 0 meaning 1 << bits; no colours above 31 bits.
  uint32_t ColorCount() const;
  const BmpHeaders& headers() const { return headers_; }
  int Rows() const { return headers_.height < 0 ? -headers_.height : headers_.height; }
  bool TopDown() const { return headers_.height < 0; }

  // A pixel buffer of that many bytes, once the stream is known to still
  // hold the stored bytes it needs: a buffer above the largest block, or none
  // to be had, sets 1; data the stream cannot hold sets 3 and nothing is
  // allocated.
  void* AllocatePixels(uint64_t bytes, uint64_t stored_bytes);

  bool Fail(int code) {
    work_.error = code;
    return false;
  }
  EntryWork& work() { return work_; }

 private:
  EntryWork& work_;
  IoStream& stream_;
  long start_;
  uint64_t consumed_ = 0;
  BmpHeaders headers_;
  bool masks_in_header_ = false;
  BmpMasks header_masks_ = {};
};

// Decodes RLE8 or RLE4 pixel data that follows the colour table into
// 8-bit indexes (out_bits 8) or R, G, B (24). Data that ends early (3) or a
// stop (14) frees the buffer and answers null.
void* DecodeBmpRle(BmpFile& file, const PaletteEntry* table, int out_bits, int* width, int* height);

}  // namespace imagelib

#endif
