/*
 * Brings stored tone blocks into usable form: one function rebuilds a 120-byte block from the old
 * 64-byte layout, and the other zeroes, resets or clamps values outside their ranges.
 */
#include "records/tone_block.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

void UpgradeToneBlock(const OldToneBlock* old, ToneBlock* out) {
  // Clearing first leaves byte 59, the fixed-point tones (0/0, unused) and the reserved tail at
  // zero; old must therefore not overlap out.
  std::memset(out, 0, sizeof(ToneBlock));
  std::memcpy(out, old->bytes, kOldToneBlockCarriedBytes);
  std::memcpy(&out->endLow, old->bytes + kOldToneBlockEndPair, 2 * sizeof(int16_t));
  // Set last, because the carried bytes include the old version word.
  out->version = 1;
}

namespace {

void WithinOrZero(int16_t* value, int16_t largest) {
  if (std::abs(*value) > largest) *value = 0;
}

int16_t Clamped(int value, int16_t largest) { return static_cast<int16_t>(std::min(std::max(value, 0), int{largest})); }

}  // namespace

// A point stored as 65535 reads as -1 and becomes 0, not 256, while 300 becomes 256. A contrast of
// 51 becomes 0 rather than 50.
void ReplaceOutOfRangeToneValues(ToneBlock* block) {
  for (int16_t* contrast : {&block->contrast, &block->upperContrast, &block->lowerContrast})
    WithinOrZero(contrast, kLargestContrast);
  WithinOrZero(&block->brightness, kLargestBrightness);
  WithinOrZero(&block->midtoneShift, kLargestMidtoneShift);
  if (block->shiftMode > 1) block->shiftMode = 0;
  const double gamma = block->gammaFactor;
  if (!(std::isfinite(gamma) && gamma >= 0.0 && gamma <= kLargestGammaFactor)) block->gammaFactor = 1.0;
  // The points as the tone tools keep them: signed, then onto the tone scale.
  for (uint16_t* points : {block->gradationX, block->gradationY})
    for (int p = 0; p < 7; ++p) points[p] = static_cast<uint16_t>(Clamped(static_cast<int16_t>(points[p]), kLargestTone));
  for (int16_t* tone : {&block->inputLow, &block->inputHigh, &block->outputLow, &block->outputHigh, &block->endLow,
                        &block->endHigh})
    *tone = Clamped(*tone, kLargestTone);
  for (ToneFixedPointValue& value : block->fixedPointValues) {
    value.source = Clamped(value.source, kLargestFixedPointTone);
    value.target = Clamped(value.target, kLargestFixedPointTone);
  }
}
