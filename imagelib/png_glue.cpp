#include "imagelib/png_glue.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace imagelib {

namespace {

[[noreturn]] void JumpBack(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void IgnoreWarning(png_structp, png_const_charp) {}

// libpng only warns of a chunk longer than its limit ("<chunk>: chunk data
// is too large"), then allocates and reads it all the same: on reading that
// ends the read at once.
void StopAtHugeChunks(png_structp png, png_const_charp message) {
  if (std::strstr(message, "chunk data is too large")) png_error(png, message);
}

IoStream& StreamOf(png_structp png) { return *static_cast<IoStream*>(png_get_io_ptr(png)); }

void ReadData(png_structp png, png_bytep data, size_t length) {
  if (length > UINT32_MAX || !StreamOf(png).ReadExact(data, static_cast<uint32_t>(length)))
    png_error(png, "read Error");
}

void WriteData(png_structp png, png_bytep data, size_t length) {
  if (length > UINT32_MAX || !StreamOf(png).WriteBlock(data, static_cast<uint32_t>(length)))
    png_error(png, "Write error");
}

void FlushData(png_structp) {}

}  // namespace

PngReadStructs::PngReadStructs(IoStream& stream) {
  png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, JumpBack, StopAtHugeChunks);
  if (!png) return;
  info = png_create_info_struct(png);
  end = png_create_info_struct(png);
  png_set_read_fn(png, &stream, ReadData);
  // No chunk, nor the text that a compressed one expands to, can be larger
  // than what deflate makes of the whole file: a chunk that claims more ends
  // the read at its header instead of costing its size in memory and time
  // (image data has a limit of its own).
  const uint64_t file = stream.Remaining();
  if (file != UINT64_MAX)
    png_set_chunk_malloc_max(png, static_cast<png_alloc_size_t>(
                                      std::min<uint64_t>(file * kDeflateMostBytesPerByte, PNG_UINT_31_MAX)));
}

PngReadStructs::~PngReadStructs() {
  if (png) png_destroy_read_struct(&png, &info, &end);
}

PngWriteStructs::PngWriteStructs(IoStream& sink) {
  png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, JumpBack, IgnoreWarning);
  if (!png) return;
  info = png_create_info_struct(png);
  png_set_write_fn(png, &sink, WriteData, FlushData);
}

PngWriteStructs::~PngWriteStructs() {
  if (png) png_destroy_write_struct(&png, &info);
}

bool PassProgress::RowDone() {
  ++rows_done_;
  const int value = static_cast<int>(rows_done_ / passes_);
  if (value == reported_) return true;
  reported_ = value;
  return work_.Progress(value, height_);
}

}  // namespace imagelib
