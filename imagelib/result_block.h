// Blocks that the library hands to its caller (pixel buffers, text and byte
// copies) and its own scratch buffers: global memory, zero-filled.
#ifndef IMAGELIB_RESULT_BLOCK_H
#define IMAGELIB_RESULT_BLOCK_H

#include <cstdint>

namespace imagelib {

// The largest block the library asks for; larger requests fail as out of memory.
constexpr uint64_t kLargestBlock = 2147348478;

// Null when the request is 0 bytes, above the largest block, or cannot be had.
void* AllocateBlock(uint64_t bytes);

// A reader's pixel buffer of `bytes` for an image whose data takes at least
// `needed` bytes, of which the stream still holds `available`. Checked before
// the allocation, so that a damaged header costs nothing: null with 1 above
// the largest block or without memory, with 3 when the file cannot hold the data.
void* AllocatePixelBuffer(int* error, uint64_t bytes, uint64_t needed, uint64_t available);

// A block owned by one piece of work and freed with it.
class ScratchBlock {
 public:
  explicit ScratchBlock(uint64_t bytes) : data_(AllocateBlock(bytes)) {}
  // Takes a block allocated elsewhere (null for none).
  explicit ScratchBlock(void* block) : data_(block) {}
  ~ScratchBlock();
  ScratchBlock(const ScratchBlock&) = delete;
  ScratchBlock& operator=(const ScratchBlock&) = delete;

  template <typename T>
  T* As() const { return static_cast<T*>(data_); }
  // Hands the block over (to the caller of an entry point): no longer freed here.
  void* Release() {
    void* data = data_;
    data_ = nullptr;
    return data;
  }
  explicit operator bool() const { return data_ != nullptr; }

 private:
  void* data_;
};

}  // namespace imagelib

#endif
