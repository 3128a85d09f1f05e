// The byte geometry of the writers' first-pass rows as the second pass cuts
// them into columns: a row holds one part per plane when planar, one part of
// whole pixels otherwise.
#pragma once

#include <cstdint>

// Bytes of `pixels` pixels of bitsPerPixel, a last partial byte taken whole.
inline uint64_t BytesOf(int64_t pixels, int32_t bitsPerPixel) {
  return (static_cast<uint64_t>(pixels) * static_cast<uint64_t>(bitsPerPixel) + 7) / 8;
}

struct ColumnParts {
  int32_t count;      // parts in a row
  int32_t bits;       // of one column in a part
  uint64_t rowBytes;  // of one part in a row
};

inline ColumnParts PartsOf(int32_t samplesPerPixel, int32_t bitsPerChannel, bool interleaved, int32_t columns) {
  const bool planar = !interleaved && samplesPerPixel > 1;
  const int32_t bits = planar ? bitsPerChannel : bitsPerChannel * samplesPerPixel;
  return {planar ? samplesPerPixel : 1, bits, BytesOf(columns, bits)};
}
