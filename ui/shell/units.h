// Size units of the user interface and the conversion of inches to and from them.
#pragma once

#include <cstdint>

enum SizeUnit : int {
  kUnitInches = 0,
  kUnitCentimetres = 1,
  kUnitPicas = 2,
  kUnitPoints = 3,
  kUnitPixels = 4,
};

// Units per inch; pixels take the caller's factor (the frame's output
// resolution). An unknown unit counts as inches.
double UnitFactor(int unit, double pixelFactor);
// The screen-ruling and resolution units of the session: 0 per inch, 1 per
// centimetre; a value shown in them is the per-inch value divided by the factor.
uint8_t RulingUnit();
uint8_t ResolutionUnit();
double PerUnitFactor(uint8_t unit);
// The labels of the ruling and resolution fields step the ruling unit; the
// resolution unit follows it, so that the two fields never mix inches and
// centimetres.
void NextRulingUnit();
// String ids of the unit names: the size unit's ("inch" ... "pixel"),
// "lpi"/"lpcm" and "dpi"/"dpcm".
uint32_t SizeUnitString(int unit);
uint32_t RulingUnitString();
uint32_t ResolutionUnitString();
double ToUnits(double value, int unit, double pixelFactor);
// Inches from the unit; 0 when the factor is 0.
double FromUnits(double value, int unit, double pixelFactor);

// Stores the value when it is 0 or 1 and leaves the byte otherwise; the
// result is always false (no error to report).
bool ValidateBoolOption(int value, uint8_t* out);
