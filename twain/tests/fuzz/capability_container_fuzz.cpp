// A container a host hands in with MSG_SET, from fuzzed bytes: the first byte
// picks the capability, the next two give the container type, the rest is
// the host's block exactly as large as it is. Each capability's set is run on
// it, then every reader of containers over its header, current index and
// items; none may read outside the block (the address sanitizer's check).
#include <cstring>

#include "twain/capabilities.h"
#include "twain/capability_containers.h"
#include "tools/fuzz/fuzz_target.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const TW_UINT16 kCaps[] = {ICAP_BITDEPTH, ICAP_PIXELTYPE, ICAP_XFERMECH, ICAP_PIXELFLAVOR,
                                    CAP_XFERCOUNT, ICAP_UNITS,     ICAP_XRESOLUTION};
  if (size < 3) return 0;
  TW_CAPABILITY capability = {kCaps[data[0] % (sizeof kCaps / sizeof kCaps[0])], 0, nullptr};
  std::memcpy(&capability.ConType, data + 1, sizeof capability.ConType);
  const uint32_t blockSize = static_cast<uint32_t>(size - 3);
  capability.hContainer = gContainerAllocator->allocate(blockSize);
  if (!capability.hContainer) return 0;
  if (void* block = gContainerAllocator->lock(capability.hContainer)) {
    std::memcpy(block, data + 3, blockSize);
    gContainerAllocator->unlock(capability.hContainer);
  }
  ResetCapabilityDefaults();
  SetCapability(&capability);
  uint32_t value = 0;
  ReadOneValueItem(&capability, &value);
  EnumHeader header = {};
  if (ReadEnumHeader(&capability, &header)) {
    ReadEnumItem(&capability, &value, header.currentIndex);
    ReadEnumItem(&capability, &value, header.defaultIndex);
    for (uint32_t i = 0; i < header.count && i < 64; ++i) ReadEnumItem(&capability, &value, i);
  }
  gContainerAllocator->release(capability.hContainer);
  return 0;
}
