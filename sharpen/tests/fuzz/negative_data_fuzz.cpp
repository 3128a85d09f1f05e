// Saved negative settings ("NgDt") from fuzzed bytes: the first byte gives the
// measured highs' source (bit 0: high-bit) and picks them, the rest is the
// record. A record of its size is adapted to the measured highs and used for
// the extreme colour fractions, as the negative tool does when it loads it.
#include <cstring>

#include "sharpen/negative_tool_rules.h"
#include "tools/fuzz/fuzz_target.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 7) return 0;
  const bool highBit = data[0] & 1;
  uint16_t measured[3];
  std::memcpy(measured, data + 1, sizeof measured);
  const uint8_t* record = data + 7;
  const uint32_t length = static_cast<uint32_t>(size - 7);
  if (!NegativeDataFits(length, highBit)) return 0;
  uint16_t saved[8] = {};
  if (highBit) {
    std::memcpy(saved, record, sizeof saved);
  } else {
    for (int i = 0; i < 8; ++i) saved[i] = static_cast<uint16_t>(record[i] * 257);
  }
  AdaptNegativeData(saved, NegativeAdaptFactor(measured, saved));
  double fractions[3];
  ExtremeColourFractions(measured, saved, fractions);
  return 0;
}
