/*
 * Reads and writes an option byte in gDefaults; the field is chosen anew on each call, so a change
 * of IsTransparencyMode changes the value seen.
 */
#include "session/light_source_option.h"

#include "records/defaults_block.h"
#include "session/device_layer.h"
#include "state/data_source_state.h"

namespace {

DefaultsField<uint8_t> CurrentField() {
  return IsTransparencyMode() ? kDefaultAutoContrastTransparency : kDefaultAutoContrastReflective;
}

}  // namespace

uint8_t GetLightSourceOption() { return GetDefault(gDefaults, CurrentField()); }

void SetLightSourceOption(uint8_t value) { SetDefault(gDefaults, CurrentField(), value); }
