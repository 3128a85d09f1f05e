#include "readers/reader_errors.h"

#include <cstdio>

#include "foundation/paths.h"
#include "foundation/system.h"
#include "readers/jpeg/jpeg_memory.h"

std::string ReaderErrorText(int16_t error, const char* path) {
  char pattern[256] = {};
  if (LoadResourceString(GetModuleInstance(), static_cast<uint32_t>(error), pattern, sizeof pattern) <= 0) return {};
  // The texts of ids 217 and up take the file's name first, then the limit;
  // the older texts hold no conversion and come out as they are.
  if (error < kErrImageTooLarge) return pattern;
  char text[512] = {};
  std::snprintf(text, sizeof text, pattern, FileNamePart(path), kJpegMemoryLimitMB);
  return text;
}
