/*
 * Holds the image ids and prefix characters of combo items, with linear searches that turn either
 * value back into its index.
 */
#include "ui/shell/combo_item_data.h"

const uint32_t kComboItemImages[kComboItemImageCount] = {7045, 7047};
const char kComboItemPrefixes[kComboItemPrefixCount] = {' ', '*'};

int FindListIndex(uint32_t bitmapId) {
  for (int i = 0; i < kComboItemImageCount; ++i)
    if (kComboItemImages[i] == bitmapId) return i;
  return -1;
}

int FindListEntry(char character) {
  for (int i = 0; i < kComboItemPrefixCount; ++i)
    if (kComboItemPrefixes[i] == character) return i;
  return -1;
}
