/*
 * Cuts text to size - 1 bytes; memmove allows it to overlap the field it fills.
 */
#include "foundation/text_field.h"

#include <algorithm>
#include <cstring>

void CopyTextToField(char* field, size_t size, const char* text) {
  if (!field || size == 0) return;
  const size_t length = text ? std::min(std::strlen(text), size - 1) : 0;
  if (length > 0) std::memmove(field, text, length);
  field[length] = '\0';
}
