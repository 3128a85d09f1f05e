#include "session/device_capabilities.h"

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
}
