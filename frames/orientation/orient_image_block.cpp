/*
 * Copies or turns a block of image rows plane by plane. OrientImageBlock checks the arguments,
 * fills in the strides and either moves whole rows at once or hands each plane as a PlaneWalk to
 * WalkPlane, which picks the routine for the sample size. Mirrors apply in the source's axes,
 * before the turn. The destination is written packed, whatever the source's strides, and must not
 * overlap the source, since the copying relies on memcpy.
 */
#include "frames/orientation/orient_image_block.h"

#include <cstddef>
#include <cstring>

namespace {

// How a row is cut into samples: `planes` runs of `width` samples of `sampleBits`.
struct RowShape {
  int32_t planes;
  int32_t sampleBits;   // 1, 8 or 16 for planar rows; the whole pixel for interleaved ones
};

// An interleaved pixel is one sample, so its channels move together; planar 24 bits give 3 planes
// of 8 bits, planar 48 bits 3 planes of 16.
RowShape ShapeOf(int32_t bitsPerPixel, bool interleaved) {
  if (interleaved || bitsPerPixel == 1 || bitsPerPixel == 8 || bitsPerPixel == 16) return {1, bitsPerPixel};
  if (bitsPerPixel == 24 || bitsPerPixel == 32) return {bitsPerPixel / 8, 8};
  return {bitsPerPixel / 16, 16};
}

// Pixel 0 is the highest bit of its byte: i = 10 reads byte 1, mask 0x20.
bool GetBit(const uint8_t* row, int32_t i) { return (row[i >> 3] >> (7 - (i & 7))) & 1; }
void SetBit(uint8_t* row, int32_t i, bool on) {
  const uint8_t mask = static_cast<uint8_t>(0x80 >> (i & 7));
  row[i >> 3] = on ? (row[i >> 3] | mask) : (row[i >> 3] & ~mask);
}

// The strides of one plane of the source and of the destination.
struct PlaneWalk {
  const uint8_t* source;
  int32_t sourceRowBytes;
  uint8_t* destination;
  int32_t destRowBytes;
  int32_t rows;
  int32_t width;
  bool mirrorH;
  bool mirrorV;
};

// Samples of Size bytes; a constant size lets the copies become plain moves.
template <int Size>
void CopyPlane(const PlaneWalk& w) {
  for (int32_t y = 0; y < w.rows; ++y) {
    const uint8_t* from = w.source + static_cast<size_t>(y) * w.sourceRowBytes;
    uint8_t* to = w.destination + static_cast<size_t>(w.mirrorV ? w.rows - 1 - y : y) * w.destRowBytes;
    if (!w.mirrorH) {
      std::memcpy(to, from, static_cast<size_t>(w.width) * Size);
      continue;
    }
    for (int32_t x = 0, back = w.width - 1; x < w.width; ++x, --back)
      std::memcpy(to + static_cast<size_t>(back) * Size, from + static_cast<size_t>(x) * Size, Size);
  }
}

// Source pixel (y, x) to destination row (mirrorH ? width - 1 - x : x), column (mirrorV ? y : rows - 1 - y).
template <int Size>
void TurnPlane(const PlaneWalk& w) {
  // Following a source row means going down a destination column, or up from the last row when
  // mirrored, hence the signed step. Without mirrors, in a block of 4 rows by 3 pixels, source row
  // 1, pixel 2 lands in row 2, column 4 - 1 - 1 = 2.
  const std::ptrdiff_t step = w.mirrorH ? -static_cast<ptrdiff_t>(w.destRowBytes) : w.destRowBytes;
  const size_t firstRow = w.mirrorH ? static_cast<size_t>(w.width - 1) : 0;
  for (int32_t y = 0; y < w.rows; ++y) {
    const uint8_t* from = w.source + static_cast<size_t>(y) * w.sourceRowBytes;
    const size_t column = static_cast<size_t>(w.mirrorV ? y : w.rows - 1 - y);
    uint8_t* to = w.destination + firstRow * w.destRowBytes + column * Size;
    for (int32_t x = 0; x < w.width; ++x, from += Size, to += step) std::memcpy(to, from, Size);
  }
}

void CopyBits(const PlaneWalk& w) {
  for (int32_t y = 0; y < w.rows; ++y) {
    const uint8_t* from = w.source + static_cast<size_t>(y) * w.sourceRowBytes;
    uint8_t* to = w.destination + static_cast<size_t>(w.mirrorV ? w.rows - 1 - y : y) * w.destRowBytes;
    // The whole bytes first: the bits past the width stay the source's.
    std::memcpy(to, from, static_cast<size_t>(w.destRowBytes));
    // The pixels are read from the source again, because the copied row is overwritten while it is
    // being mirrored.
    if (w.mirrorH)
      for (int32_t x = 0; x < w.width; ++x) SetBit(to, w.width - 1 - x, GetBit(from, x));
  }
}

void TurnBits(const PlaneWalk& w) {
  // The loops write each pixel's bit, so the clear settles the padding: 10 rows make destination
  // rows of 2 bytes, whose last 6 bits stay 0.
  std::memset(w.destination, 0, static_cast<size_t>(w.width) * w.destRowBytes);
  for (int32_t y = 0; y < w.rows; ++y) {
    const uint8_t* from = w.source + static_cast<size_t>(y) * w.sourceRowBytes;
    const int32_t column = w.mirrorV ? y : w.rows - 1 - y;
    for (int32_t x = 0; x < w.width; ++x)
      SetBit(w.destination + static_cast<size_t>(w.mirrorH ? w.width - 1 - x : x) * w.destRowBytes, column,
             GetBit(from, x));
  }
}

void WalkPlane(const PlaneWalk& w, int32_t sampleBits, bool turn) {
  // Turns the run-time sample size into a template argument. Planar rows arrive with 1, 8 or 16
  // bits; the larger sizes come from interleaved pixels.
  switch (sampleBits) {
    case 1: return turn ? TurnBits(w) : CopyBits(w);
    case 8: return turn ? TurnPlane<1>(w) : CopyPlane<1>(w);
    case 16: return turn ? TurnPlane<2>(w) : CopyPlane<2>(w);
    case 24: return turn ? TurnPlane<3>(w) : CopyPlane<3>(w);
    case 32: return turn ? TurnPlane<4>(w) : CopyPlane<4>(w);
    case 48: return turn ? TurnPlane<6>(w) : CopyPlane<6>(w);
    default: return turn ? TurnPlane<8>(w) : CopyPlane<8>(w);
  }
}

int32_t PlaneBytes(int32_t samples, const RowShape& shape) { return (samples * shape.sampleBits + 7) / 8; }

}  // namespace

bool OrientImageBlock(const uint8_t* source, uint8_t* destination, int32_t rows, int32_t width, int32_t bitsPerPixel,
                      uint8_t mirrorH, uint8_t mirrorV, uint8_t swapAxes, bool interleaved, BlockLayout layout) {
  if (!source || !destination || rows <= 0 || width <= 0 || bitsPerPixel <= 0) return false;
  const RowShape shape = ShapeOf(bitsPerPixel, interleaved);
  if (shape.sampleBits % 8 != 0 && shape.sampleBits != 1) return false;
  const int32_t planeBytes = PlaneBytes(width, shape);
  const int32_t rowBytes = (width * bitsPerPixel + 7) / 8;
  if (layout.rowBytes == 0) layout.rowBytes = rowBytes;
  if (layout.planeBytes == 0) layout.planeBytes = planeBytes;
  // With a packed source and no change along the row, the planes keep their places, so one memcpy
  // moves a row with all its planes and mirrorV merely reorders the rows.
  if (!swapAxes && !mirrorH && layout.rowBytes == rowBytes && layout.planeBytes == planeBytes) {
    for (int32_t y = 0; y < rows; ++y)
      std::memcpy(destination + static_cast<size_t>(mirrorV ? rows - 1 - y : y) * rowBytes,
                  source + static_cast<size_t>(y) * rowBytes, static_cast<size_t>(rowBytes));
    return true;
  }
  // Turned, a row holds as many samples as the source has rows: planar 24-bit data of 4 rows by 5
  // pixels goes from 5-byte planes and 15-byte rows to 4 and 12.
  const int32_t destPlaneBytes = swapAxes ? PlaneBytes(rows, shape) : planeBytes;
  const int32_t destRowBytes = swapAxes ? (rows * bitsPerPixel + 7) / 8 : rowBytes;
  for (int32_t p = 0; p < shape.planes; ++p) {
    const PlaneWalk walk{source + static_cast<size_t>(p) * layout.planeBytes, layout.rowBytes,
                         destination + static_cast<size_t>(p) * destPlaneBytes, destRowBytes, rows, width,
                         mirrorH != 0, mirrorV != 0};
    WalkPlane(walk, shape.sampleBits, swapAxes != 0);
  }
  return true;
}
