// An ".acv" curve file from fuzzed bytes, applied to a frame's tone blocks as
// the gradation dialog applies it; the curves then through the graph's spline.
#include <cstring>

#include "tone/gradation_points.h"
#include "tone/gradation_presets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FrameRecord frame;
  std::memset(&frame, 0, sizeof frame);
  const uint16_t points[7] = {0, 32, 64, 128, 192, 224, 256};
  for (ToneBlock& block : frame.tone) {
    block.version = 1;
    std::memcpy(block.gradationX, points, sizeof points);
    std::memcpy(block.gradationY, points, sizeof points);
  }
  if (ApplyCurvesFile(data, size, &frame)) {
    uint8_t table[257];
    for (const ToneBlock& block : frame.tone) BuildGradationCurve8(table, block, 257);
  }
  return 0;
}
