// The item data of the owner-drawn combos: which prefix and image an item
// shows and how its text is drawn. The filling code of a combo sets it.
#pragma once

#include <cstdint>

enum : int32_t {
  kComboItemPrefixMask = 0x0000000F,  // index into the prefix characters
  kComboItemImageShift = 4,
  kComboItemImageMask = 0x00000FF0,   // index into the item images
  kComboItemGreyed = 0x00010000,      // shown grey, not selectable
  kComboItemItalic = 0x00020000,
  kComboItemBold = 0x00040000,
  kComboItemSeparator = 0x00080000,   // a line instead of text
  kComboItemDrawPrefix = 0x00100000,
  kComboItemDrawImage = 0x00200000,
};
// A separator of the record combos: not selectable, a line.
constexpr int32_t kComboSeparatorItem = kComboItemGreyed | kComboItemSeparator;

// The item images (bitmap ids) and the prefix characters the data's indexes choose.
constexpr int kComboItemImageCount = 2;
extern const uint32_t kComboItemImages[kComboItemImageCount];
constexpr int kComboItemPrefixCount = 2;
extern const char kComboItemPrefixes[kComboItemPrefixCount];

// The 0-based position of the bitmap in the item images, -1 when absent.
int FindListIndex(uint32_t bitmapId);
// The position of the character in the prefix characters, -1 when absent.
int FindListEntry(char character);

inline int ComboItemPrefix(int32_t data) { return data & kComboItemPrefixMask; }
inline int ComboItemImage(int32_t data) { return (data & kComboItemImageMask) >> kComboItemImageShift; }
