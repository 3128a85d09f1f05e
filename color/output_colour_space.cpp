/*
 * Decides from the stored output mode alone, except in mode 2, where four bytes of the output
 * profile's header settle it.
 */
#include "color/output_colour_space.h"

#include <cstring>

#include "foundation/file_io.h"
#include "records/defaults_block.h"
#include "state/data_source_state.h"

namespace {

constexpr int16_t kOutputIccProfile = 2;
constexpr int16_t kOutputCmykTables = 5;
constexpr uint32_t kColourSpaceOffset = 16;   // of the ICC header

bool OutputProfileIsRgb() {
  // The extra zero byte ends the path even when the stored field is filled to its last byte.
  char path[kDefaultOutputProfile.size + 1] = {};
  std::memcpy(path, &gDefaults.bytes[kDefaultOutputProfile.offset], kDefaultOutputProfile.size);
  FileHandle file = path[0] ? OpenFileForReading(path) : nullptr;
  if (!file) return false;
  char space[4] = {};
  const bool read = ReadBytesAt(file, kColourSpaceOffset, space, sizeof space);
  CloseFile(file);
  // An unreadable or short header counts as not RGB.
  return read && std::memcmp(space, "RGB ", 4) == 0;
}

}  // namespace

bool IsOutputRgb() {
  const int16_t mode = GetDefault(gDefaults, kDefaultOutputCmsMode);
  if (mode == kOutputCmykTables) return false;
  if (mode == kOutputIccProfile) return OutputProfileIsRgb();
  return true;
}
