/*
 * Converts mid factors between stored offset and shown number, and clamps dialog values to a given
 * range.
 */
#include "frames/small_option_values.h"

#include <algorithm>
#include <cmath>

int32_t ShownMidFactor(float base, float stored) {
  return static_cast<int32_t>(std::trunc(static_cast<double>(base) * 10.0 + stored));
}

// With base 1.5 and range 0 to 20, a shown 25 becomes 20, is reported as clamped and stored as 5.
// std::clamp requires that low does not exceed high.
float StoredMidFactor(double shown, float base, int32_t low, int32_t high, bool* clamped) {
  const double value = std::clamp(shown, static_cast<double>(low), static_cast<double>(high));
  if (clamped) *clamped = value != shown;
  return static_cast<float>(value - static_cast<double>(base) * 10.0);
}

int16_t ClampLampValue(double value, int16_t minimum, int16_t maximum) {
  return static_cast<int16_t>(std::clamp(value, static_cast<double>(minimum), static_cast<double>(maximum)));
}
