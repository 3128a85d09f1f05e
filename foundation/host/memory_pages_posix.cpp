// Bringing a block's pages in at once on the host: the block may take large
// pages (one fault for 2 MB instead of 512), and the kernel populates the whole
// range in one call (Linux 5.14 on; elsewhere the calls fail and the pages come
// one fault at a time as before).
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>

#include "foundation/memory.h"

#ifndef MADV_POPULATE_WRITE
#define MADV_POPULATE_WRITE 23
#endif

void PrefaultBlock(void* block, size_t size) {
  if (!block || size == 0) return;
  const uintptr_t page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
  // Only the pages wholly inside the block: the allocator's own bytes around it stay as they are.
  const uintptr_t start = (reinterpret_cast<uintptr_t>(block) + page - 1) & ~(page - 1);
  const uintptr_t end = (reinterpret_cast<uintptr_t>(block) + size) & ~(page - 1);
  if (end <= start) return;
  void* const range = reinterpret_cast<void*>(start);
  madvise(range, end - start, MADV_HUGEPAGE);
  madvise(range, end - start, MADV_POPULATE_WRITE);
}
