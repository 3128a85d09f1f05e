/*
 * Steps through consecutive blocks with the absolute-offset calls; after a failure the offset
 * still marks the failed block's start.
 */
#include "foundation/file_io.h"

bool ReadBlockExact(FileHandle file, uint64_t* at, void* buffer, uint32_t n) {
  if (!ReadBytesAt(file, *at, buffer, n)) return false;
  *at += n;
  return true;
}

bool WriteBlockExact(FileHandle file, uint64_t* at, const void* buffer, uint32_t n) {
  if (!WriteBytesAt(file, *at, buffer, n)) return false;
  *at += n;
  return true;
}
