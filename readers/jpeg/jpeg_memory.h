// How much memory the JPEG reader lets the library take for one image.
//
// A progressive (or other multi-scan) file is decoded from a buffer of every
// block's coefficients, 128 bytes per 8 x 8 block and component, kept whole
// until the last scan; a single-scan file needs only a few rows of blocks. The
// largest file the source is meant for is a 6 x 9 cm frame scanned at 4000 dpi
// (9449 x 14173 pixels, about 134 megapixels), saved progressive with chroma
// at full resolution: 3 x 1182 x 1772 blocks, 767 MB of coefficients, plus the
// row buffers. 800 MB holds that and leaves a 32-bit host the rest of its
// address space; a larger claim is refused before the library allocates.
#pragma once

#include <cstdint>

constexpr uint32_t kJpegMemoryLimitMB = 800;
constexpr uint64_t kJpegMemoryLimitBytes = uint64_t{kJpegMemoryLimitMB} << 20;
