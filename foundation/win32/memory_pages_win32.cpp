// Bringing a block's pages in at once on Win32: locking a range makes all its
// pages resident in one call, and they stay when it is unlocked straight away.
// The lock is taken piece by piece; where the system refuses it (a small
// working-set quota), the rest of the pages come one fault at a time as before.
#include <windows.h>

#include <algorithm>
#include <cstdint>

#include "foundation/memory.h"

namespace {

constexpr size_t kLockPieceBytes = size_t{4} << 20;

}  // namespace

void PrefaultBlock(void* block, size_t size) {
  auto* at = static_cast<uint8_t*>(block);
  for (size_t done = 0; at && done < size;) {
    const size_t piece = std::min(kLockPieceBytes, size - done);
    if (!VirtualLock(at + done, piece)) return;
    VirtualUnlock(at + done, piece);
    done += piece;
  }
}
