/*
 * Converts sharpening values between their stored, displayed and device forms, and decides whether
 * a scanned preview can be used again. The slider functions share one evaluator over paired
 * tables, which the two directions pass in opposite order. The preset functions copy the same
 * frame fields out and back, so a parameter added to one must be added to the other.
 */
#include "sharpen/sharpen_rules.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "foundation/curves/linear_table.h"
#include "foundation/round.h"
#include "records/frame_record.h"

namespace {

// The slider scales: value points and their positions.
double kAmountValues[] = {0, 100, 200, 400, 500};
// Both arrays of a pair must rise and match point by point, since each is the input axis of one
// direction. An amount of 300 lies midway between 200 and 400 and so gives position 85.
double kAmountPositions[] = {0, 50, 75, 95, 100};
double kThresholdValues[] = {0, 25, 100};
double kThresholdPositions[] = {0, 50, 100};

int32_t Through(double* from, double* to, int32_t count, int32_t value) {
  const LinearTable table = {count, from, to};
  return TruncRound(EvalLinearTable(&table, value));
}

constexpr double kCentimetresPerInch = 2.54;

}  // namespace

int32_t AmountToSliderPosition(int32_t amount) { return Through(kAmountValues, kAmountPositions, 5, amount); }
int32_t SliderPositionToAmount(int32_t position) { return Through(kAmountPositions, kAmountValues, 5, position); }
int32_t ThresholdToSliderPosition(int32_t threshold) {
  return Through(kThresholdValues, kThresholdPositions, 3, threshold);
}
int32_t SliderPositionToThreshold(int32_t position) {
  return Through(kThresholdPositions, kThresholdValues, 3, position);
}

int32_t ParseRulingText(const char* text) {
  const char* open = std::strrchr(text, '(');
  if (!open) return 0;
  long value = 0;
  int used = 0;
  // The %n is not counted in the result, so 1 means that a number was read; used then tells where
  // the unit starts.
  if (std::sscanf(open + 1, "%ld%n", &value, &used) != 1) return 0;
  const char* unit = open + 1 + used;
  if (std::strstr(unit, "lpi") || std::strstr(unit, "dpi")) return static_cast<int32_t>(value);
  // 60 lpcm is 152.4 per inch and gives 152.
  if (std::strstr(unit, "lpcm") || std::strstr(unit, "dpcm")) return TruncRound(value * kCentimetresPerInch);
  return 0;
}

int32_t ClampScreenRuling(int32_t ruling, int32_t smallestResolution, int32_t largestResolution) {
  // Resolutions from 100 to 600 allow rulings from 20 to 3000. The lower bound is applied last, so
  // it wins if the two cross.
  const int32_t highest = largestResolution * kMaxScalePercent / 200;
  const int32_t lowest = (smallestResolution * kMinScalePercent + 99) / 100;
  if (ruling > highest) ruling = highest;
  if (ruling < lowest) ruling = lowest;
  return ruling;
}

SharpenPresetRecord MakeSharpenPreset(const FrameRecord& frame, uint8_t kind) {
  // Zeroing first also fixes the bytes of the field zero, so equal settings give records that are
  // equal byte for byte.
  SharpenPresetRecord preset = {};
  preset.kind = kind;
  preset.threshold = static_cast<int8_t>(frame.sharpen941);
  preset.amount = frame.sharpen942;
  preset.limit = frame.sharpen944;
  preset.softShadows = frame.sharpen948;
  preset.matrix = frame.sharpenFlag;
  preset.lightEdge = frame.sharpen1488;
  preset.darkEdge = frame.sharpen1490;
  return preset;
}

void ApplySharpenPreset(const SharpenPresetRecord& preset, FrameRecord* frame) {
  // A frame that descreens keeps doing so; preset.kind plays no part.
  frame->filterMode = frame->filterMode == 2 || frame->filterMode == 3 ? 3 : 1;
  frame->sharpen941 = static_cast<uint8_t>(preset.threshold);
  frame->sharpen942 = preset.amount;
  frame->sharpen944 = preset.limit;
  frame->sharpen948 = preset.softShadows;
  frame->sharpenFlag = preset.matrix;
  frame->sharpen1488 = preset.lightEdge;
  frame->sharpen1490 = preset.darkEdge;
}

double OutputDensityX(const FrameRecord& frame) { return frame.outputResolution * frame.outputScaleX * 0.01; }
double OutputDensityY(const FrameRecord& frame) { return frame.outputResolution * frame.outputScaleY * 0.01; }

// Density joins resolution and scale, so 300 at 200 percent still matches 600 at 100 percent.
bool SharpenCacheStillValid(const FrameRecord& current, const FrameRecord& stored, bool descreen) {
  // A NaN density (a damaged record) compares as moved.
  if (!(std::fabs(OutputDensityX(current) - OutputDensityX(stored)) <= 0.5)) return false;
  if (!(std::fabs(OutputDensityY(current) - OutputDensityY(stored)) <= 0.5)) return false;
  return !descreen || current.screenRulingCopy == stored.screenRulingCopy;
}
