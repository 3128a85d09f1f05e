/*
 * Bounds typed resolutions, rulings and quality factors by the device's range and keeps the
 * frame's fields in step, with output resolution being about screen ruling x quality factor. Each
 * edit handler replaces unreadable input by the current value, bounds it, stores it with its
 * partner field and then calls ClampScalesToResolutionRange, which reads the stored resolution and
 * so has to come last. SelectResolutionForScale works the other way round: the scales stay and the
 * resolution moves. Scales are percentages, so products of resolution and scale are compared at
 * 100 times the real resolution.
 */
#include "frames/panel_bounds.h"

#include <algorithm>
#include <cmath>

#include "foundation/round.h"


namespace {

constexpr double kLowestQualityFactor = 1.0;
constexpr double kHighestQualityFactor = 2.5;
// Descreening scans at most 200 percent of the original's ruling.
constexpr double kDescreenRulingPercent = 200.0;

double Trunc(double value) { return std::trunc(value); }

// Without a resolution list (no device open) there is nothing to bound by.
bool HasRange(const PanelLimits& limits) { return limits.lastResolution > 0.0; }

// A stored i16 field, kept inside the field's range: the whole part, or rounded.
int16_t ToI16(double value) { return static_cast<int16_t>(std::clamp(Trunc(value), -32768.0, 32767.0)); }
// Clamping comes first because converting a double outside the target's range is undefined.
int16_t RoundedI16(double value) { return static_cast<int16_t>(TruncRound(std::clamp(value, -32768.0, 32767.0))); }

// The flag stays false on the substituted value, so the arithmetic runs on the current setting
// while the handler still reports the field as pending.
TypedNumber OrCurrent(TypedNumber typed, double current) {
  return typed.valid ? typed : TypedNumber{false, current};
}

// The larger scale is the first to exceed the upper resolution limit and the smaller one the first
// to fall below the lower limit.
double LargerScale(const FrameRecord& frame) { return std::max(frame.outputScaleX, frame.outputScaleY); }
double SmallerScale(const FrameRecord& frame) { return std::min(frame.outputScaleX, frame.outputScaleY); }

// One divisor for both axes keeps their ratio; a divisor below 1 enlarges the scales.
void ScaleBoth(FrameRecord* frame, double divisor) {
  frame->outputScaleX = static_cast<float>(frame->outputScaleX / divisor);
  frame->outputScaleY = static_cast<float>(frame->outputScaleY / divisor);
}

int16_t RulingFor(double resolution, double qualityFactor) {
  return qualityFactor > 0.0 ? RoundedI16(resolution / qualityFactor) : 0;
}

}  // namespace

bool IsDescreeningKind(uint8_t kind) { return kind == 2 || kind == 3; }

double MaxNeededResolution(const FrameRecord& frame, const PanelLimits& limits) {
  // When descreening, the original's ruling replaces the device's upper limit: a ruling of 60
  // gives 12000, which stands for a resolution of 120.
  if (IsDescreeningKind(frame.filterMode)) return kDescreenRulingPercent * frame.screenRulingCopy;
  return limits.lastResolution * limits.maxPercent;
}

double MinNeededResolution(const PanelLimits& limits) { return limits.firstResolution * limits.minPercent; }

bool ApplyOutputResolutionEdit(FrameRecord* frame, const PanelLimits& limits, TypedNumber typed, double unitFactor) {
  typed = OrCurrent(typed, frame->outputResolution / unitFactor);
  double resolution = typed.value * unitFactor;
  // The bounds at 100 percent scale are whole numbers inside the range: the upper one rounds down
  // and the added 99 rounds the lower one up. For example 75 x 33 = 2475 becomes 2574 / 100 = 25.
  const int32_t upper = static_cast<int32_t>(limits.lastResolution * limits.maxPercent) / 100;
  const int32_t lower = static_cast<int32_t>(limits.firstResolution * limits.minPercent + 99) / 100;
  if (HasRange(limits)) {
    if (resolution > upper) resolution = upper;
    if (resolution < lower) resolution = lower;
  }
  frame->outputResolution = ToI16(resolution);
  // Compares whole units as the field would show them; 0.01 absorbs floating-point error. With a
  // unitFactor of 2.54 and no bound reached, a typed 120 gives 304.8, is stored as 304 and reads
  // back as 119, so the field stays pending.
  const bool pending = !typed.valid || Trunc(frame->outputResolution / unitFactor + 0.01) != Trunc(typed.value + 0.01);
  frame->screenRuling = RulingFor(resolution, frame->qualityFactor);
  ClampScalesToResolutionRange(frame, limits);
  return pending;
}

bool ApplyScreenRulingEdit(FrameRecord* frame, const PanelLimits& limits, TypedNumber typed, double unitFactor) {
  typed = OrCurrent(typed, frame->screenRuling / unitFactor);
  double lines = typed.value * unitFactor;
  // The factor 100 cancels the percent in the limits: 1200 x 400 at quality 2.0 allows 480000 /
  // 200 = 2400 lines.
  const double perLine = frame->qualityFactor * 100.0;
  const double upper = Trunc(limits.lastResolution * limits.maxPercent / perLine);
  const double lower = std::ceil(MinNeededResolution(limits) / perLine);
  // Without a positive quality factor the two quotients mean nothing, so the typed ruling is left
  // unbounded.
  if (HasRange(limits) && perLine > 0.0) {
    if (lines > upper) lines = upper;
    if (lines < lower) lines = lower;
  }
  // Uses the ruling before its fraction is cut: 133.7 lines at quality 2.0 give 267, while the
  // stored 133 would give 266.
  frame->outputResolution = RoundedI16(lines * frame->qualityFactor);
  frame->screenRuling = ToI16(lines);
  // Both sides in the field's unit: what the field would show against what was typed.
  const bool pending = !typed.valid || Trunc(lines / unitFactor + 0.01) != Trunc(typed.value + 0.01);
  ClampScalesToResolutionRange(frame, limits);
  return pending;
}

bool ApplyQualityFactorEdit(FrameRecord* frame, const PanelLimits& limits, TypedNumber typed) {
  typed = OrCurrent(typed, frame->qualityFactor);
  double factor = 1.0;
  // One-bit frames have the fixed factor 1, whatever was typed.
  if (frame->bitsPerChannel != 1) {
    // Cuts to tenths, so 1.87 becomes 1.8 and, being 0.07 away from the typed value, stays
    // pending.
    factor = Trunc(typed.value * 10.0) * 0.1;
    double lower = kLowestQualityFactor;
    double upper = kHighestQualityFactor;
    const double ruling = frame->screenRuling;
    // The ruling and scales are held fixed, so the resolution range limits the factor. With an
    // upper limit of 600 x 200, a ruling of 150 and a scale of 400, it may reach 120000 / 60000 =
    // 2.0. A zero product skips this division and leaves the fixed limits.
    if (HasRange(limits) && ruling * SmallerScale(*frame) > 0.0) {
      lower = std::max(MinNeededResolution(limits) / (ruling * SmallerScale(*frame)), lower);
      upper = std::min(MaxNeededResolution(*frame, limits) / (ruling * LargerScale(*frame)), upper);
    }
    if (factor < lower) factor = lower;
    if (factor > upper) factor = upper;
  }
  const bool pending = !typed.valid || std::fabs(factor - typed.value) >= 0.05;
  frame->qualityFactor = factor;
  frame->outputResolution = RoundedI16(frame->screenRuling * factor);
  ClampScalesToResolutionRange(frame, limits);
  return pending;
}

bool ClampScalesToResolutionRange(FrameRecord* frame, const PanelLimits& limits) {
  const double resolution = frame->outputResolution;
  if (!HasRange(limits) || resolution <= 0.0) return false;
  if (frame->scalesFollowList) {
    // Both axes take the scale that needs exactly the last list resolution: 1200 at an output
    // resolution of 300 gives 400 percent.
    const float scale = static_cast<float>(limits.lastResolution * 100.0 / resolution);
    const bool changed = frame->outputScaleX != scale || frame->outputScaleY != scale;
    frame->outputScaleX = frame->outputScaleY = scale;
    return changed;
  }
  bool changed = false;
  const double highest = MaxNeededResolution(*frame, limits);
  if (highest > 0.0) {
    // The excess is the divisor that brings the larger scale to the limit: 300 x 500 against
    // 120000 is 1.25, so 500 becomes 400.
    const double over = resolution * LargerScale(*frame) / highest;
    if (over > 1.0) {
      ScaleBoth(frame, over);
      changed = true;
    }
  }
  const double lowest = MinNeededResolution(limits);
  if (lowest > 0.0) {
    // Measured on the scales after any shrinking, so the lower limit has the last word. A zero
    // scale is left alone, since it would mean dividing by 0.
    const double under = resolution * SmallerScale(*frame) / lowest;
    if (under < 1.0 && under > 0.0) {
      ScaleBoth(frame, under);
      changed = true;
    }
  }
  return changed;
}

void SelectResolutionForScale(FrameRecord* frame, const PanelLimits& limits) {
  const double larger = LargerScale(*frame);
  const double smaller = SmallerScale(*frame);
  if (!HasRange(limits) || larger <= 0.0 || smaller <= 0.0) return;
  const double upper = Trunc(limits.lastResolution * limits.maxPercent / larger);
  const double lower = std::ceil(MinNeededResolution(limits) / smaller);
  double resolution = frame->outputResolution;
  if (resolution > upper) resolution = upper;
  if (resolution < lower) resolution = lower;
  // An unchanged resolution leaves the stored ruling as it is instead of deriving it again.
  if (resolution == frame->outputResolution) return;
  frame->outputResolution = static_cast<int16_t>(resolution);
  frame->screenRuling = RulingFor(resolution, frame->qualityFactor);
}
