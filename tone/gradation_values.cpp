/*
 * Ties dialog edit and slider ids to tone block fields through one table, converts field values
 * and curve levels to what the controls show and back, and writes resets and the shift mode into a
 * frame. GradationResetValues reads the global default frame; its result is meant for
 * ResetGradationBlocks, which fills the working copy first and then copies from it into the
 * selected blocks.
 */
#include "tone/gradation_values.h"

#include <cstring>

#include "state/data_source_state.h"
#include "tone/gradation_points.h"

// sliderMax is high - low except for brightness, whose range of 200 shares 100 slider steps.
const ExpertField kExpertFields[kExpertFieldCount] = {
    {&ToneBlock::contrast, 1036, 1200, -50, 50, 100},
    {&ToneBlock::brightness, 1037, 1049, -100, 100, 100},
    {&ToneBlock::upperContrast, 1038, 1050, -50, 50, 100},
    {&ToneBlock::midtoneShift, 1039, 1051, -20, 20, 40},
    {&ToneBlock::lowerContrast, 1040, 1052, -50, 50, 100},
};

namespace {

bool IsBrightness(const ExpertField& f) { return f.field == &ToneBlock::brightness; }

// Used for both X and Y, so the reset curve is the straight diagonal.
constexpr uint16_t kResetPoints[kGradationPoints] = {0, 32, 64, 128, 192, 224, 256};

}  // namespace

const ExpertField* ExpertFieldOfEdit(int edit) {
  for (const ExpertField& f : kExpertFields)
    if (f.edit == edit) return &f;
  return nullptr;
}

const ExpertField* ExpertFieldOfSlider(int slider) {
  for (const ExpertField& f : kExpertFields)
    if (f.slider == slider) return &f;
  return nullptr;
}

int ExpertSliderPosition(const ExpertField& f, int32_t value) {
  // Two brightness values share a position: 51 gives 75, and position 75 gives back 50.
  if (IsBrightness(f)) return static_cast<int>((value + 100) * 0.5);
  return value - f.low;
}

int16_t ExpertValueFromPosition(const ExpertField& f, int position) {
  if (IsBrightness(f)) return static_cast<int16_t>(2 * position - 100);
  return static_cast<int16_t>(position + f.low);
}

int GradationPointEdit(int p, bool rgbDisplay) { return rgbDisplay ? 1041 + p : 1047 - p; }

int GradationPointOfEdit(int edit, bool rgbDisplay) {
  if (edit < 1041 || edit > 1047) return -1;
  return rgbDisplay ? edit - 1041 : 1047 - edit;
}

int32_t GradationPointText(int32_t yEvaluated, bool rgbDisplay) {
  if (rgbDisplay) return yEvaluated;
  return static_cast<int32_t>((256 - yEvaluated) * 0.390625 + 0.5);
}

double GradationPointCurrent(int32_t yEvaluated, bool rgbDisplay) {
  // Left unrounded so that it converts back to the same level: 101 gives 60.546875 percent and
  // returns as 101, while the shown 61 percent would return as 100.
  return rgbDisplay ? yEvaluated : (256 - yEvaluated) * 0.390625;
}

int16_t GradationLevelFromTyped(double typed, bool rgbDisplay, bool* clamped) {
  const double high = rgbDisplay ? 256 : 100;
  // Dropping a fraction later does not count as clamping: 12.9 levels become 12 with *clamped
  // false.
  const double limited = typed < 0 ? 0 : typed > high ? high : typed;
  *clamped = limited != typed;
  if (rgbDisplay) return static_cast<int16_t>(limited);
  return static_cast<int16_t>((100 - limited) * 2.56 + 0.5);
}

ExpertResetValues GradationResetValues() {
  const ToneBlock& t = gDataSourceState.frameStateArea.defaultFrame.tone[0];
  // The order follows ExpertResetValues, not kExpertFields; all five are int16_t, so a swap would
  // compile unnoticed.
  return ExpertResetValues{t.contrast, t.brightness, t.midtoneShift, t.upperContrast, t.lowerContrast};
}

void ResetGradationBlocks(FrameRecord* frame, ToneBlock* working, uint8_t mask, const ExpertResetValues& values) {
  // The working copy is reset even when mask selects no block.
  std::memcpy(working->gradationX, kResetPoints, sizeof kResetPoints);
  std::memcpy(working->gradationY, kResetPoints, sizeof kResetPoints);
  working->contrast = values.contrast;
  working->brightness = values.brightness;
  working->midtoneShift = values.midtoneShift;
  working->upperContrast = values.upperContrast;
  working->lowerContrast = values.lowerContrast;
  for (int b = 0; b < 4; ++b) {
    if (!(mask & (1u << b))) continue;
    ToneBlock& block = frame->tone[b];
    // Only what Reset sets: each block keeps its histogram limits and its fixed-point values.
    std::memcpy(block.gradationX, working->gradationX, sizeof block.gradationX);
    std::memcpy(block.gradationY, working->gradationY, sizeof block.gradationY);
    block.contrast = working->contrast;
    block.brightness = working->brightness;
    block.midtoneShift = working->midtoneShift;
    block.upperContrast = working->upperContrast;
    block.lowerContrast = working->lowerContrast;
    // Not a reset value: the working copy's current mode is carried into the block.
    block.shiftMode = working->shiftMode;
    std::memset(frame->globalColorOffset[b].values, 0, sizeof frame->globalColorOffset[b].values);
  }
}

void SetShiftModeEverywhere(FrameRecord* frame, ToneBlock* working, uint8_t mode) {
  for (ToneBlock& block : frame->tone) block.shiftMode = mode;
  working->shiftMode = mode;
}
