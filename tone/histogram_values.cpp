/*
 * Converts between the Histogram dialog's edits and the range fields of a tone block, and computes
 * the channels' input ranges for cast removal. A typed candidate is first held to its limits by
 * ClampHistogramCandidate on the display's scale and then turned into a stored value by
 * HistogramStoredValue. Cast removal starts from a reference built once from the channel limits;
 * applying it and checking it use the same two formulas.
 */
#include "tone/histogram_values.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kRgbEdits[kHistogramFieldCount] = {1118, 1119, 1120, 1121, 1122, 1048};
// CMY swaps the two edits of each pair, since ink percent falls as the stored value rises.
constexpr int kCmyEdits[kHistogramFieldCount] = {1119, 1118, 1121, 1120, 1048, 1122};

// A bound on the display's scale: the value, or its percent with the top 256 as 100.
int32_t Bound(int v, bool rgbDisplay) {
  if (rgbDisplay) return v;
  return v == 256 ? 100 : HistogramPercentBound(v);
}

}  // namespace

// Indexes the tables unchecked, so f must be 0 to 5.
int HistogramFieldEdit(int f, bool rgbDisplay) { return (rgbDisplay ? kRgbEdits : kCmyEdits)[f]; }

int HistogramEditField(int edit, bool rgbDisplay) {
  for (int f = 0; f < kHistogramFieldCount; ++f)
    if (HistogramFieldEdit(f, rgbDisplay) == edit) return f;
  return -1;
}

int16_t* HistogramFieldValue(ToneBlock* block, int f) {
  switch (f) {
    case kInputLowField: return &block->inputLow;
    case kInputHighField: return &block->inputHigh;
    case kOutputLowField: return &block->outputLow;
    case kOutputHighField: return &block->outputHigh;
    case kEndLowField: return &block->endLow;
    default: return &block->endHigh;
  }
}

int32_t HistogramShownValue(int v, bool rgbDisplay) {
  return rgbDisplay ? v : static_cast<int32_t>(std::trunc((256 - v) * 0.390625 + 0.5));
}

int32_t HistogramPercentBound(int v) { return static_cast<int32_t>(std::trunc(v * 0.390625 + 0.5)); }

int32_t ClampHistogramCandidate(int f, int32_t c, const ToneBlock& b, bool rgb) {
  // Limits are converted to the display's scale before comparing: with inputHigh 200, inputLow may
  // reach 180, or 70 in CMY. Input ends stay 20 levels apart; the output fields are held 10 from
  // the opposite end fields, and the end fields 10 from the opposite output fields.
  const int32_t top = Bound(256, rgb);
  switch (f) {
    case kInputLowField: {
      const int32_t limit = Bound(b.inputHigh - 20, rgb);
      return c > limit ? limit : std::max(c, 0);
    }
    case kInputHighField: {
      const int32_t limit = Bound(b.inputLow + 20, rgb);
      return c > top ? top : std::max(c, limit);
    }
    case kOutputLowField: {
      const int32_t limit = Bound(b.endHigh - 10, rgb);
      return c > limit ? limit : std::max(c, 0);
    }
    case kOutputHighField: {
      const int32_t limit = Bound(b.endLow + 10, rgb);
      return c > top ? top : std::max(c, limit);
    }
    case kEndLowField: {
      const int32_t limit = Bound(b.outputHigh - 10, rgb);
      return c > limit ? limit : std::max(c, 0);
    }
    default: {
      const int32_t limit = Bound(b.outputLow + 10, rgb);
      return c > top ? top : std::max(c, limit);
    }
  }
}

int16_t HistogramStoredValue(int32_t clamped, bool rgbDisplay) {
  // 70 percent gives 179, which HistogramShownValue shows as 30 percent ink, matching the typed
  // 100 - 70.
  return static_cast<int16_t>(rgbDisplay ? clamped : static_cast<int32_t>(std::trunc(clamped * 2.56)));
}

void ResetHistogramFields(ToneBlock* block) {
  block->inputLow = block->outputLow = block->endLow = 0;
  block->inputHigh = block->outputHigh = block->endHigh = 256;
  block->midtoneShift = 0;
  for (ToneFixedPointValue& value : block->fixedPointValues) value = {0, 0};
}

CastRemovalReference CastRemovalFromLimits(const int16_t low[3], const int16_t high[3]) {
  CastRemovalReference ref = {};
  // With the smallest low and largest high as reference, dLow is never negative and dHigh never
  // positive.
  ref.lo = std::min({low[0], low[1], low[2]});
  ref.hi = std::max({high[0], high[1], high[2]});
  for (int c = 0; c < 3; ++c) {
    ref.dLow[c] = static_cast<int16_t>(low[c] - ref.lo);
    ref.dHigh[c] = static_cast<int16_t>(high[c] - ref.hi);
  }
  return ref;
}

int16_t CastRemovalLow(const CastRemovalReference& ref, int c, int p) {
  // c is 1-based. Lows of 10, 20 and 30 give lo = 10; channel 3 is then 10 at 0 percent, 20 at 50
  // and 30 at 100.
  return static_cast<int16_t>(ref.lo + ref.dLow[c - 1] * p / 100);
}

int16_t CastRemovalHigh(const CastRemovalReference& ref, int c, int p) {
  return static_cast<int16_t>(ref.hi + ref.dHigh[c - 1] * p / 100);
}

void ApplyCastRemoval(const CastRemovalReference& ref, int p, FrameRecord* frame) {
  // Starts at 1 to leave the master block alone.
  for (int c = 1; c <= 3; ++c) {
    frame->tone[c].inputLow = CastRemovalLow(ref, c, p);
    frame->tone[c].inputHigh = CastRemovalHigh(ref, c, p);
  }
}

bool CastRemovalFollows(const CastRemovalReference& ref, int p, const FrameRecord& frame) {
  for (int c = 1; c <= 3; ++c)
    if (frame.tone[c].inputLow != CastRemovalLow(ref, c, p) || frame.tone[c].inputHigh != CastRemovalHigh(ref, c, p))
      return false;
  return true;
}
