#include "records/frame_record.h"

#include <cmath>
#include <initializer_list>

namespace {

template <typename T>
void Finite(T* value, T fallback) {
  if (!std::isfinite(*value)) *value = fallback;
}

}  // namespace

void ReplaceNonFiniteFields(FrameRecord* frame) {
  for (double* geometry : {&frame->originX, &frame->originY, &frame->width, &frame->height, &frame->qualityFactor})
    Finite(geometry, 0.0);
  for (double& value : frame->focusRect) Finite(&value, 0.0);
  for (FramePoint& point : frame->fixedPoints) {
    Finite(&point.x, 0.0);
    Finite(&point.y, 0.0);
  }
  for (ToneBlock& block : frame->tone) Finite(&block.gammaFactor, 1.0);
  Finite(&frame->filmProfileValue, kDefaultFilmExposure);
  Finite(&frame->outputScaleX, kDefaultOutputScale);
  Finite(&frame->outputScaleY, kDefaultOutputScale);
  for (int i = 0; i < 8; ++i) Finite(&frame->negativeLimits[i], i % 2 == 0 ? 0.0f : 1.0f);
}
