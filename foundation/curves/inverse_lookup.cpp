/*
 * Finds a value's fractional position in a rising table by bisection, then interpolates between
 * the two entries around it.
 */
#include "foundation/curves/inverse_lookup.h"

namespace {

template <typename T>
double InverseLookup(const T* table, T v, int32_t n) {
  if (!table || n < 1 || v <= table[0]) return 0;
  if (v >= table[n - 1]) return n - 1;
  // The last entry at or below v; the one after it lies above.
  int32_t low = 0, high = n - 1;
  // table[low] <= v < table[high] holds throughout, so the final divisor is never 0, even with
  // repeated entries: in {0, 10, 10, 20}, 10 gives 2 and 15 gives 2.5.
  while (high - low > 1) {
    const int32_t middle = low + (high - low) / 2;
    if (table[middle] <= v) {
      low = middle;
    } else {
      high = middle;
    }
  }
  return low + static_cast<double>(v - table[low]) / (table[high] - table[low]);
}

}  // namespace

double InverseLookup8(const uint8_t* table, uint8_t v, int32_t n) { return InverseLookup(table, v, n); }

double InverseLookup16(const uint16_t* table, uint16_t v, int32_t n) { return InverseLookup(table, v, n); }
