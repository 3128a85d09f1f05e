/*
 * Copies the device's eight default negative level bytes into the film limits of the defaults
 * block.
 */
#include "sharpen/ui/negative_parameters.h"

#include <cstring>

#include "records/defaults_block.h"
#include "session/device_state.h"
#include "state/data_source_state.h"

void RestoreNegativeParameters() {
  std::memcpy(DefaultsBytes(gDefaults, kDefaultFilmLimits), gDeviceLayer.description.negativeLevels, 8);
}
