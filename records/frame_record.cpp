/*
 * Repairs the floating-point fields of a frame record in place, each on its own, so that one bad
 * value does not cost the rest of the record.
 */
#include "records/frame_record.h"

#include <cmath>
#include <initializer_list>

namespace {

constexpr double kLargestQualityFactor = 100.0;

template <typename T>
void InRange(T* value, T low, T high, T fallback) {
  // The test is written as "not inside", and both limits are accepted.
  if (!(std::isfinite(*value) && *value >= low && *value <= high)) *value = fallback;
}

}  // namespace

void ReplaceOutOfRangeFields(FrameRecord* frame) {
  const double far = kLargestFrameInches;
  InRange(&frame->originX, -far, far, 0.0);
  InRange(&frame->originY, -far, far, 0.0);
  InRange(&frame->width, 0.0, far, 0.0);
  InRange(&frame->height, 0.0, far, 0.0);
  InRange(&frame->qualityFactor, 0.0, kLargestQualityFactor, 0.0);
  for (double& value : frame->focusRect) InRange(&value, -far, far, 0.0);
  for (FramePoint& point : frame->fixedPoints) {
    InRange(&point.x, -far, far, 0.0);
    InRange(&point.y, -far, far, 0.0);
  }
  for (ToneBlock& block : frame->tone) ReplaceOutOfRangeToneValues(&block);
  // Only NaN and infinity are replaced here; a finite value has no range to meet.
  if (!std::isfinite(frame->filmProfileValue)) frame->filmProfileValue = kDefaultFilmExposure;
  // 0 stands for "take the old 16-bit scale" and stays.
  for (float* scale : {&frame->outputScaleX, &frame->outputScaleY})
    if (*scale != 0.0f) InRange(scale, kSmallestOutputScale, kLargestOutputScale, kDefaultOutputScale);
  // Even entries are the lows and fall back to 0, odd ones the highs and fall back to 1.
  for (int i = 0; i < 8; ++i) InRange(&frame->negativeLimits[i], 0.0f, 1.0f, i % 2 == 0 ? 0.0f : 1.0f);
}
