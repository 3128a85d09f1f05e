// Where a rising lookup table reaches a value: the inverse of a tone table
// or of a spline sampled into one.
#pragma once

#include <cstdint>

// The fractional index at which a rising table of n entries reaches v:
// 0 at or below the first entry, n - 1 at or above the last, linear between
// the two neighbouring entries.
double InverseLookup8(const uint8_t* table, uint8_t v, int32_t n);
double InverseLookup16(const uint16_t* table, uint16_t v, int32_t n);
