/*
 * Takes blocks from global memory behind one size limit, and tells a pixel buffer refused for
 * missing file data from one refused for lack of memory. ScratchBlock frees what it still holds at
 * the end of its scope.
 */
#include "imagelib/result_block.h"

#include "imagelib/imagelib.h"
#include "imagelib/platform.h"

namespace imagelib {

void* AllocateBlock(uint64_t bytes) {
  if (bytes == 0 || bytes > kLargestBlock) return nullptr;
  return GlobalBlockAlloc(static_cast<size_t>(bytes));
}

void* AllocatePixelBuffer(int* error, uint64_t bytes, uint64_t needed, uint64_t available) {
  // A size above the limit skips this test on purpose of order: AllocateBlock then refuses it, and
  // the error is lack of memory, not missing data.
  if (bytes <= kLargestBlock && needed > available) {
    *error = kImageReadFailed;
    return nullptr;
  }
  void* buffer = AllocateBlock(bytes);
  if (!buffer) *error = kImageNoMemory;
  return buffer;
}

// data_ is null here after Release or a failed allocation.
ScratchBlock::~ScratchBlock() { GlobalBlockFree(data_); }

}  // namespace imagelib
