// The metafile bytes the photo library reads itself before the system sees
// them, from fuzzed bytes: the placeable header and the picture size it
// gives at several screen resolutions, the metafile header behind it, and an
// enhanced metafile's frame and reference device (the bytes read as its
// eight header fields).
#include <cstring>

#include "imagelib/metafile_format.h"
#include "tools/fuzz/fuzz_target.h"

using namespace imagelib;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (HasPlaceableKey(data, size) && size >= kPlaceableHeaderBytes) {
    const PlaceableHeader header = DecodePlaceableHeader(data);
    for (int ppi : {96, 120, 600, 0x7FFFFFFF}) SizePlaceablePicture(header, ppi, ppi);
    CheckMetaHeader(data + kPlaceableHeaderBytes, size - kPlaceableHeaderBytes);
  } else {
    CheckMetaHeader(data, size);
  }
  EnhancedFrame frame = {};
  std::memcpy(&frame, data, size < sizeof frame ? size : sizeof frame);
  SizeEnhancedPicture(frame);
  return 0;
}
