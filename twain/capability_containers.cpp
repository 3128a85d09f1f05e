/*
 * Builds the containers that carry capability values to the host and reads those the host passes
 * in. The builders take a zeroed, locked block from NewLockedContainer, fill it, unlock it and
 * leave its handle in the capability. The readers lock the host's block through LockedContainer,
 * check a range against the handle's size before touching it, and unlock on return. Both sides
 * work through gContainerAllocator, so swapping it while a handle is outstanding would pass that
 * handle to the wrong allocator.
 */
#include "twain/capability_containers.h"

#include <cstring>

const ContainerAllocator* gContainerAllocator = &kPlatformContainerAllocator;

uint32_t TwainTypeSize(TW_UINT16 itemType) {
  switch (itemType) {
    case TWTY_INT8:
    case TWTY_UINT8:
      return 1;
    case TWTY_INT32:
    case TWTY_UINT32:
    case TWTY_FIX32:
      return 4;
    case TWTY_FRAME:
      return 16;
    default:  // TWTY_INT16, TWTY_UINT16, TWTY_BOOL and anything unknown
      return 2;
  }
}

TW_FIX32 MakeFix32(float value) {
  // Adding 0.5 makes the truncating cast round a non-negative value to the nearest 1/65536. 1.5
  // becomes 98304, or 0x18000, which splits into Whole 1 and Frac 0x8000. The value must be below
  // 32768 for the product to fit 32 bits.
  int32_t v = static_cast<int32_t>(value * 65536.0f + 0.5f);
  TW_FIX32 fix;
  fix.Whole = static_cast<TW_INT16>(v >> 16);
  fix.Frac = static_cast<TW_UINT16>(v & 0xFFFF);
  return fix;
}

// Whole carries the sign and Frac always adds upward: -1.5 is held as Whole -2 and Frac 32768.
double Fix32ToDouble(TW_FIX32 value) { return value.Whole + value.Frac / 65536.0; }

namespace {

// Allocates and locks a block of the size; on failure nothing is kept.
void* NewLockedContainer(TW_CAPABILITY* capability, TW_UINT16 conType, uint32_t size) {
  // Cleared first so that either failure below leaves null. A handle already in the field is
  // overwritten, not released.
  capability->hContainer = nullptr;
  TW_HANDLE handle = gContainerAllocator->allocate(size);
  if (!handle) return nullptr;
  void* block = gContainerAllocator->lock(handle);
  if (!block) {
    // A container that cannot be filled is no answer: give the block back.
    gContainerAllocator->release(handle);
    return nullptr;
  }
  // Bytes the builders leave unwritten, such as the spare one after an item list, reach the host
  // as zero.
  std::memset(block, 0, size);
  capability->ConType = conType;
  capability->hContainer = handle;
  return block;
}

// The bytes ReadItemBytes takes of an item of the type.
uint32_t ItemBytesRead(TW_UINT16 itemType) {
  switch (itemType) {
    case TWTY_INT8:
    case TWTY_UINT8:
      return 1;
    case TWTY_INT16:
    case TWTY_UINT16:
    case TWTY_BOOL:
      return 2;
    case TWTY_INT32:
    case TWTY_UINT32:
      return 4;
    default:
      // Zero marks a type ReadItemBytes does not decode, FIX32 and FRAME among them, although
      // TwainTypeSize still gives their stride.
      return 0;
  }
}

// The caller must already have checked that ItemBytesRead(itemType) bytes are there. Signed items
// come back without sign extension, so an INT8 of -1 reads as 255.
uint32_t ReadItemBytes(const uint8_t* item, TW_UINT16 itemType, uint32_t fallback) {
  switch (itemType) {
    case TWTY_INT8:
    case TWTY_UINT8:
      return item[0];
    case TWTY_INT16:
    case TWTY_UINT16:
    case TWTY_BOOL: {
      uint16_t v;
      // Copied rather than dereferenced, since a packed item need not be aligned.
      std::memcpy(&v, item, 2);
      return v;
    }
    case TWTY_INT32:
    case TWTY_UINT32: {
      uint32_t v;
      std::memcpy(&v, item, 4);
      return v;
    }
    default:
      return fallback;
  }
}

}  // namespace

TW_UINT16 MakeOneValueContainer(TW_CAPABILITY* capability, TW_UINT16 itemType, uint32_t value) {
  auto* block = static_cast<TW_ONEVALUE*>(NewLockedContainer(capability, TWON_ONEVALUE, sizeof(TW_ONEVALUE)));
  if (!block) return TWCC_LOWMEMORY;
  block->ItemType = itemType;
  block->Item = value;
  gContainerAllocator->unlock(capability->hContainer);
  return TWCC_SUCCESS;
}

TW_UINT16 MakeEnumContainer(TW_CAPABILITY* capability, const EnumHeader& header, const void* items) {
  // The items must already be packed at this stride: three TWTY_UINT16 items take 6 bytes. The
  // product is 32-bit, so count has to keep it in range.
  uint32_t itemBytes = header.count * TwainTypeSize(header.itemType);
  auto* block = static_cast<TW_ENUMERATION*>(
      NewLockedContainer(capability, TWON_ENUMERATION, offsetof(TW_ENUMERATION, ItemList) + itemBytes + 1));
  if (!block) return TWCC_LOWMEMORY;
  block->ItemType = header.itemType;
  block->NumItems = header.count;
  // Stored unchecked; ReadNumberItem refuses a current index that is not below the item count.
  block->CurrentIndex = header.currentIndex;
  block->DefaultIndex = header.defaultIndex;
  std::memcpy(block->ItemList, items, itemBytes);
  gContainerAllocator->unlock(capability->hContainer);
  return TWCC_SUCCESS;
}

TW_UINT16 MakeArrayContainer(TW_CAPABILITY* capability, const ArrayHeader& header, const void* items) {
  uint32_t itemBytes = header.count * TwainTypeSize(header.itemType);
  auto* block = static_cast<TW_ARRAY*>(
      NewLockedContainer(capability, TWON_ARRAY, offsetof(TW_ARRAY, ItemList) + itemBytes + 1));
  if (!block) return TWCC_LOWMEMORY;
  block->ItemType = header.itemType;
  block->NumItems = header.count;
  std::memcpy(block->ItemList, items, itemBytes);
  gContainerAllocator->unlock(capability->hContainer);
  return TWCC_SUCCESS;
}

namespace {

// A host's container, locked for one read with the handle's real size.
class LockedContainer {
 public:
  explicit LockedContainer(const TW_CAPABILITY* capability)
      : handle_(capability->hContainer),
        block_(handle_ ? static_cast<const uint8_t*>(gContainerAllocator->lock(handle_)) : nullptr),
        size_(block_ ? gContainerAllocator->size(handle_) : 0) {}
  ~LockedContainer() {
    // Unlocks only what was really locked, keeping the lock count balanced.
    if (block_) gContainerAllocator->unlock(handle_);
  }
  // A copy would unlock the same handle twice.
  LockedContainer(const LockedContainer&) = delete;
  LockedContainer& operator=(const LockedContainer&) = delete;

  // The bytes at offset..offset + length, null when the block does not hold them.
  const uint8_t* At(uint64_t offset, uint64_t length) const {
    // The sum is 64-bit, so a huge index from the host cannot wrap round to a small offset. A
    // range ending exactly at size_ is accepted.
    return block_ && offset + length <= size_ ? block_ + offset : nullptr;
  }

 private:
  // Declaration order matters: block_ is initialised from handle_, and size_ from both.
  TW_HANDLE handle_;
  const uint8_t* block_;
  size_t size_;
};

TW_UINT16 ItemTypeAt(const uint8_t* field) {
  TW_UINT16 type;
  std::memcpy(&type, field, sizeof type);
  return type;
}

}  // namespace

// ConType is not checked here, so the caller must know it holds a one value. Set *out beforehand:
// an undecoded type leaves it as it was and still returns true.
bool ReadOneValueItem(const TW_CAPABILITY* capability, uint32_t* out) {
  const LockedContainer container(capability);
  const uint8_t* header = container.At(0, offsetof(TW_ONEVALUE, Item));
  if (!header) return false;
  const TW_UINT16 type = ItemTypeAt(header + offsetof(TW_ONEVALUE, ItemType));
  // Only the item's own width is required, so a block ending after a 2-byte item is accepted.
  const uint8_t* item = container.At(offsetof(TW_ONEVALUE, Item), ItemBytesRead(type));
  if (!item) return false;
  *out = ReadItemBytes(item, type, *out);
  return true;
}

// Count and indexes are passed on as the host wrote them, not checked against the block's size.
bool ReadEnumHeader(const TW_CAPABILITY* capability, EnumHeader* out) {
  const LockedContainer container(capability);
  const auto* block = reinterpret_cast<const TW_ENUMERATION*>(container.At(0, offsetof(TW_ENUMERATION, ItemList)));
  if (!block) return false;
  *out = EnumHeader{block->ItemType, block->NumItems, block->CurrentIndex, block->DefaultIndex};
  return true;
}

bool ReadEnumItem(const TW_CAPABILITY* capability, uint32_t* out, uint32_t index) {
  const LockedContainer container(capability);
  const auto* block = reinterpret_cast<const TW_ENUMERATION*>(container.At(0, offsetof(TW_ENUMERATION, ItemList)));
  // An index the host's own item count does not cover, or an item past the
  // block's end, would read past the host's block.
  if (!block || index >= block->NumItems) return false;
  // Widened before multiplying so the product cannot overflow. Index 2 of TWTY_UINT16 items lies 4
  // bytes into ItemList.
  const uint64_t offset = offsetof(TW_ENUMERATION, ItemList) + uint64_t{index} * TwainTypeSize(block->ItemType);
  const uint8_t* item = container.At(offset, ItemBytesRead(block->ItemType));
  if (!item) return false;
  *out = ReadItemBytes(item, block->ItemType, *out);
  return true;
}

bool ReadNumberItem(const TW_CAPABILITY* capability, double* out) {
  const LockedContainer container(capability);
  uint64_t offset = offsetof(TW_ONEVALUE, Item);
  const uint8_t* header = container.At(0, offset);
  if (!header) return false;
  // ItemType is the first field of both container kinds, so it can be read before ConType is
  // examined.
  const TW_UINT16 type = ItemTypeAt(header);
  if (capability->ConType == TWON_ENUMERATION) {
    const auto* block = reinterpret_cast<const TW_ENUMERATION*>(container.At(0, offsetof(TW_ENUMERATION, ItemList)));
    // An empty enumeration fails here too, as index 0 is not below 0.
    if (!block || block->CurrentIndex >= block->NumItems) return false;
    offset = offsetof(TW_ENUMERATION, ItemList) + uint64_t{block->CurrentIndex} * TwainTypeSize(type);
  } else if (capability->ConType != TWON_ONEVALUE) {
    return false;
  }
  if (type == TWTY_FIX32) {
    const uint8_t* item = container.At(offset, sizeof(TW_FIX32));
    if (!item) return false;
    TW_FIX32 fix;
    std::memcpy(&fix, item, sizeof fix);
    *out = Fix32ToDouble(fix);
    return true;
  }
  const uint32_t bytes = ItemBytesRead(type);
  // Unlike in the other readers, a type with no decoded width is refused rather than left to a
  // fallback.
  const uint8_t* item = bytes ? container.At(offset, bytes) : nullptr;
  if (!item) return false;
  // The raw bits are unsigned: an INT16 of -100 arrives as 65436, and the cast below restores
  // -100.
  const uint32_t raw = ReadItemBytes(item, type, 0);
  // Signed types keep their sign: a negative resolution is no resolution.
  if (type == TWTY_INT8) *out = static_cast<int8_t>(raw);
  else if (type == TWTY_INT16) *out = static_cast<int16_t>(raw);
  else if (type == TWTY_INT32) *out = static_cast<int32_t>(raw);
  else *out = raw;
  return true;
}
