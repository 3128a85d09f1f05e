/*
 * Converts between inches and display units through one shared factor lookup, so that both
 * directions agree, and picks the string ids of unit names. The ruling and resolution units live
 * in the session state; stepping writes both, and the label functions read them again at each
 * call.
 */
#include "ui/shell/units.h"

#include "state/data_source_state.h"

namespace {

constexpr double kUnitsPerInch[] = {1.0, 2.54, 6.0, 72.0};
constexpr uint32_t kInchString = 650, kLpiString = 652, kDpiString = 654, kPicaString = 656;

}  // namespace

double UnitFactor(int unit, double pixelFactor) {
  // Pixels must be handled first, because the table has no entry for them.
  if (unit == kUnitPixels) return pixelFactor;
  if (unit < kUnitInches || unit > kUnitPoints) return kUnitsPerInch[kUnitInches];
  return kUnitsPerInch[unit];
}

double ToUnits(double value, int unit, double pixelFactor) { return value * UnitFactor(unit, pixelFactor); }

double FromUnits(double value, int unit, double pixelFactor) {
  const double factor = UnitFactor(unit, pixelFactor);
  return factor == 0.0 ? 0.0 : value / factor;
}

bool ValidateBoolOption(int value, uint8_t* out) {
  if (value == 0 || value == 1) *out = static_cast<uint8_t>(value);
  return false;
}

uint8_t RulingUnit() { return gDataSourceState.rulingUnit; }
uint8_t ResolutionUnit() { return gDataSourceState.resolutionUnit; }
double PerUnitFactor(uint8_t unit) { return unit == 1 ? kUnitsPerInch[kUnitCentimetres] : kUnitsPerInch[kUnitInches]; }

void NextRulingUnit() {
  gDataSourceState.rulingUnit = gDataSourceState.rulingUnit == 1 ? 0 : 1;
  gDataSourceState.resolutionUnit = gDataSourceState.rulingUnit;
}

uint32_t SizeUnitString(int unit) {
  if (unit < kUnitInches || unit > kUnitPixels) unit = kUnitInches;
  // The ids lie in two runs: centimetres give 650 + 1 = 651, pixels 656 + (4 - 2) = 658.
  return unit <= kUnitCentimetres ? kInchString + unit : kPicaString + (unit - kUnitPicas);
}
uint32_t RulingUnitString() { return kLpiString + (RulingUnit() == 1); }
uint32_t ResolutionUnitString() { return kDpiString + (ResolutionUnit() == 1); }
