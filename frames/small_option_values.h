// The value rules of the small option dialogs: the auto-pipette mid factors
// are stored as offsets from the device's base (shown as base x 10 +
// stored), the lamp values are clamped to the device's range.
#pragma once

#include <cstdint>

// The whole number a mid factor field shows: trunc(base x 10 + stored).
int32_t ShownMidFactor(float base, float stored);
// The stored offset for a shown value typed or slid to: the value clamped to
// low..high, less base x 10. clamped (may be null) tells whether it had to be.
float StoredMidFactor(double shown, float base, int32_t low, int32_t high, bool* clamped);

// A lamp value clamped to the device's minimum..maximum, truncated to i16.
int16_t ClampLampValue(double value, int16_t minimum, int16_t maximum);
