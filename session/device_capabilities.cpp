/*
 * Resets a capability record by clearing it whole and then writing just the defaults that differ
 * from zero, so a field not named here is zero or false.
 */
#include "session/device_capabilities.h"

#include <algorithm>

void SetDeviceCapabilityDefaults(DeviceCapabilityRecord* record) {
  *record = DeviceCapabilityRecord{};
  record->version = 1;
  record->bitsPerSample = 8;
  record->bitsPerPixel = 24;
  record->minResolution = 50;
  record->maxResolution = 200;
  record->resolutionStep = 1;
  record->minScale = -3.0;
  record->maxScale = 3.0;
  record->lampMaximum = 255;
  for (int16_t& value : record->lampReset) value = 128;
  const uint8_t levels[8] = {20, 120, 30, 170, 20, 120, 16, 100};
  std::copy(levels, levels + 8, record->negativeLevels);
}
