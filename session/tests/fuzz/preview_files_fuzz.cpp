// The preview and prescan files from fuzzed bytes: the first byte picks the
// layout (prescan file, 16-bit preview store, 8-bit preview with or without
// the zoom rectangle); the rest is the file. A header the checks accept must
// hold its rows inside the file, and the prescan rows are sampled into
// preview rows as the preview does.
#include <cstring>
#include <vector>

#include "session/preview_files.h"
#include "session/preview_store.h"
#include "tools/fuzz/fuzz_target.h"

namespace {

template <typename T>
bool Header(const uint8_t* file, size_t size, T* header) {
  if (size < sizeof *header) return false;
  std::memcpy(header, file, sizeof *header);
  return true;
}

void SamplePrescan(const uint8_t* file, size_t size) {
  PrescanFileHeader header;
  if (!Header(file, size, &header) || !PrescanHeaderFits(header, size)) return;
  const uint32_t rowBytes = PrescanRowBytes(header);
  if (sizeof header + uint64_t{rowBytes} * header.height > size) __builtin_trap();
  const int32_t width = static_cast<int32_t>(header.width);
  const bool grey = header.channels == 1;
  for (int32_t factor : {1, 3}) {
    std::vector<uint8_t> pixels(4 * static_cast<size_t>((width + factor - 1) / factor));
    const uint32_t rows = header.height < 8 ? header.height : 8;
    for (uint32_t y = 0; y < rows && header.bits == 8; ++y)
      PreviewRowFromPrescan8(file + sizeof header + size_t{rowBytes} * y, width, grey, factor, pixels.data(),
                             (width + factor - 1) / factor);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const uint8_t* file = data + 1;
  const size_t fileSize = size - 1;
  switch (data[0] % 4) {
    case 0:
      SamplePrescan(file, fileSize);
      break;
    case 1: {
      PreviewStoreHeader header;
      if (Header(file, fileSize, &header) && PreviewStoreHeaderFits(header, fileSize) &&
          sizeof header + uint64_t{header.width} * header.height * 6 > fileSize)
        __builtin_trap();
      break;
    }
    default: {
      const uint64_t offset = data[0] % 4 == 3 ? kZoomRectBytes : 0;
      PreviewFileSize header;
      if (fileSize < offset || !Header(file + offset, fileSize - offset, &header)) break;
      if (PreviewSizeFits(header, offset + sizeof header, fileSize) &&
          offset + sizeof header + uint64_t{header.width} * 4 * header.height > fileSize)
        __builtin_trap();
    }
  }
  return 0;
}
