#include "records/tone_block.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

void UpgradeToneBlock(const OldToneBlock* old, ToneBlock* out) {
  std::memset(out, 0, sizeof(ToneBlock));
  std::memcpy(out, old->bytes, kOldToneBlockCarriedBytes);
  std::memcpy(&out->endLow, old->bytes + kOldToneBlockEndPair, 2 * sizeof(int16_t));
  out->version = 1;
}

namespace {

void WithinOrZero(int16_t* value, int16_t largest) {
  if (std::abs(*value) > largest) *value = 0;
}

}  // namespace

void ReplaceOutOfRangeToneValues(ToneBlock* block) {
  for (int16_t* contrast : {&block->contrast, &block->upperContrast, &block->lowerContrast})
    WithinOrZero(contrast, kLargestContrast);
  WithinOrZero(&block->brightness, kLargestBrightness);
  WithinOrZero(&block->midtoneShift, kLargestMidtoneShift);
  if (block->shiftMode > 1) block->shiftMode = 0;
  const double gamma = block->gammaFactor;
  if (!(std::isfinite(gamma) && gamma >= 0.0 && gamma <= kLargestGammaFactor)) block->gammaFactor = 1.0;
}
