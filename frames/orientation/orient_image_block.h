// Orients a block of image rows in memory for output: mirrors and a quarter
// turn clockwise (source row i becomes destination column rows - 1 - i).
#pragma once

#include <cstdint>

// Where a block's pixels lie in the memory they are read from: its rows
// rowBytes apart and, in planar rows, its planes planeBytes apart. 0 for
// either: the block's own (rows of ceil(width x bitsPerPixel / 8) bytes).
struct BlockLayout {
  int32_t rowBytes;
  int32_t planeBytes;
};

// The source (rows x width pixels of bitsPerPixel) is copied or turned into
// the destination, mirrored as asked; the source stays as it was.
// Interleaved rows hold whole pixels; otherwise a row holds the planes one
// after the other (24 and 32 bits per pixel: planes of 8 bits; 48 and 64:
// planes of 16 bits). Turned, the destination has width rows of rows pixels,
// each rows x bitsPerPixel / 8 bytes (rounded up). False when the arguments
// make no block.
bool OrientImageBlock(const uint8_t* source, uint8_t* destination, int32_t rows, int32_t width, int32_t bitsPerPixel,
                      uint8_t mirrorH, uint8_t mirrorV, uint8_t swapAxes, bool interleaved, BlockLayout layout = {});
