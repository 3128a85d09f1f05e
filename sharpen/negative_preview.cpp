/*
 * Measures 16-bit preview samples: channel levels, extreme pixels, a mean around a point and
 * histograms. Functions that read the session's own preview lock it through a scope object, turn
 * the frame into a rectangle clipped to that buffer and walk the samples, and the lock ends with
 * the scope. The full negative analysis first clears the negative mode flag and builds the
 * conversion table, then measures and converts the levels to bytes; the 8-bit analysis works on
 * samples handed in by the caller and needs neither lock nor table. The installed service table is
 * the one piece of shared state, so it has to be in place before a measurement can succeed.
 */
#include "sharpen/negative_preview.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "foundation/memory.h"
#include "foundation/round.h"

namespace {

// Only the pointer is kept, so the installed table must stay alive until it is replaced or
// uninstalled with null.
const NegativePreviewServices* gServices = nullptr;

constexpr int kMaxInset = 80;
constexpr int32_t kLevels = 65536;

// With a width of 100, x 5, y 2 and channel 1 the index is (2 * 3 + 1) * 100 + 5 = 705. There is
// no bounds check: callers pass coordinates already clipped to the buffer.
uint16_t SampleAt(const PreviewSamples& s, int32_t x, int32_t y, int c) {
  return s.samples[(static_cast<size_t>(y) * 3 + c) * s.width + x];
}

// The frame's rectangle in the buffer (the whole buffer without a frame),
// kept inside the buffer.
PreviewRect AreaIn(const PreviewSamples& s, const FrameRecord* frame, bool large) {
  // The initialiser follows the member order top, left, bottom, right, hence height before width.
  PreviewRect r = {0, 0, static_cast<int16_t>(s.height), static_cast<int16_t>(s.width)};
  if (frame && gServices->frameToPreviewRect) r = gServices->frameToPreviewRect(frame, large);
  // A rectangle wholly outside the buffer comes out inverted (left 120 and right 150 in a width of
  // 100 give 120 and 100), so callers must test it with IsEmpty before use.
  r.left = static_cast<int16_t>(std::max<int32_t>(r.left, 0));
  r.top = static_cast<int16_t>(std::max<int32_t>(r.top, 0));
  r.right = static_cast<int16_t>(std::min<int32_t>(r.right, s.width));
  r.bottom = static_cast<int16_t>(std::min<int32_t>(r.bottom, s.height));
  return r;
}

// The buffer the frame is measured on, locked for one operation.
class LockedPreview {
 public:
  // A small frame tries the large buffer first and falls back to the main one if that lock fails.
  // The object can end up without a usable buffer, so locked() has to be checked before samples
  // are read.
  LockedPreview(const FrameRecord* frame, bool mainOnly) {
    if (!gServices || !gServices->lockSamples) return;
    PreviewSamples large = {};
    if (!mainOnly && frame && gServices->isSmallFrame && gServices->isSmallFrame(frame) &&
        gServices->lockSamples(true, &large)) {
      large_ = true;
      samples_ = large;
    } else if (!gServices->lockSamples(false, &samples_)) {
      return;
    }
    locked_ = samples_.samples && samples_.width > 0 && samples_.height > 0;
  }
  ~LockedPreview() {
    if (locked_ && gServices->unlockSamples) gServices->unlockSamples(large_);
  }
  // A copy would unlock the same buffer a second time.
  LockedPreview(const LockedPreview&) = delete;
  LockedPreview& operator=(const LockedPreview&) = delete;

  bool locked() const { return locked_; }
  const PreviewSamples& samples() const { return samples_; }
  int32_t width() const { return samples_.width; }
  int32_t height() const { return samples_.height; }
  uint16_t Sample(int32_t x, int32_t y, int c) const { return SampleAt(samples_, x, y, c); }
  // Passes on which buffer was locked, because the rectangle must be in that buffer's coordinates.
  PreviewRect Area(const FrameRecord* frame) const { return AreaIn(samples_, frame, large_); }

 private:
  PreviewSamples samples_ = {};
  bool large_ = false;
  bool locked_ = false;
};

// Inverted rectangles count as empty too.
bool IsEmpty(const PreviewRect& r) { return r.right <= r.left || r.bottom <= r.top; }

// The first level from the given end at which the running count exceeds the limit.
uint16_t ClippedLevel(const uint32_t* histogram, double limit, bool fromTop) {
  // The comparison is strict, so a limit of 0 stops at the first occupied level, which is the
  // plain minimum or maximum. With 1000 pixels and a fraction of 0.01 the limit is 10, and the
  // level holding the 11th sample is returned.
  double sum = 0;
  for (int32_t k = 0; k < kLevels; ++k) {
    const int32_t level = fromTop ? kLevels - 1 - k : k;
    sum += histogram[level];
    if (sum > limit) return static_cast<uint16_t>(level);
  }
  // Reached when the limit is not below the total count; the scan then ends at the far end of the
  // range.
  return static_cast<uint16_t>(fromTop ? 0 : kLevels - 1);
}

// Rounds to the nearest bin and clamps. With 256 bins the value 0.5 gives 0.5 * 255 + 0.5 = 128,
// or bin 127 when inverted.
int32_t BinIndex(double value, int32_t bins, bool invert) {
  double position = value * (bins - 1) + 0.5;
  position = std::min(std::max(position, 0.0), static_cast<double>(bins - 1));
  const auto index = static_cast<int32_t>(position);
  return invert ? bins - 1 - index : index;
}

// Per channel the levels of the samples in r trimmed by the inset, clipped
// from each end by the fractions.
bool MeasureLevels(const PreviewSamples& samples, PreviewRect r, uint16_t* low, uint16_t* high, double clipLow,
                   double clipHigh, uint8_t inset) {
  std::vector<uint32_t> histograms;
  const bool clipped = clipLow > 0 || clipHigh > 0;
  // The counters are needed only for clipping; without it the running minimum and maximum suffice.
  // A failed allocation is reported as a failed measurement.
  if (clipped) {
    try {
      histograms.assign(3 * static_cast<size_t>(kLevels), 0);
    } catch (const std::bad_alloc&) {
      return false;
    }
  }
  // The percentage covers both sides together, hence the division by 200: a width of 400 with an
  // inset of 10 loses 20 on each side and keeps 360. The cap of 80 leaves about a fifth of each
  // dimension.
  const int32_t trim = std::min<int32_t>(inset, kMaxInset);
  const int32_t dx = (r.right - r.left) * trim / 200;
  const int32_t dy = (r.bottom - r.top) * trim / 200;
  r.left = static_cast<int16_t>(r.left + dx);
  r.right = static_cast<int16_t>(r.right - dx);
  r.top = static_cast<int16_t>(r.top + dy);
  r.bottom = static_cast<int16_t>(r.bottom - dy);
  // Tested after trimming and before the outputs are touched, so a failure leaves low and high as
  // they were.
  if (IsEmpty(r)) return false;
  // Starting from the opposite ends lets the first sample replace both values.
  for (int c = 0; c < 3; ++c) {
    low[c] = 65535;
    high[c] = 0;
  }
  // Row, then channel, then x follows the memory layout, so the samples are read in sequence.
  for (int32_t y = r.top; y < r.bottom; ++y) {
    for (int c = 0; c < 3; ++c) {
      for (int32_t x = r.left; x < r.right; ++x) {
        const uint16_t s = SampleAt(samples, x, y, c);
        low[c] = std::min(low[c], s);
        high[c] = std::max(high[c], s);
        if (clipped) ++histograms[c * static_cast<size_t>(kLevels) + s];
      }
    }
  }
  // Both ends are taken from the histogram even if just one fraction is above 0; the other end
  // then has a limit of 0 and gives the same extreme as before.
  if (clipped) {
    const double total = static_cast<double>(r.right - r.left) * (r.bottom - r.top);
    for (int c = 0; c < 3; ++c) {
      const uint32_t* histogram = histograms.data() + c * static_cast<size_t>(kLevels);
      low[c] = ClippedLevel(histogram, total * clipLow, false);
      high[c] = ClippedLevel(histogram, total * clipHigh, true);
    }
  }
  return true;
}

// Bytes 2-7: the low and high level of red, green, blue; the master pair stays.
void WriteChannelLevels(uint8_t* levels8, const uint8_t* low, const uint8_t* high) {
  for (int c = 0; c < 3; ++c) {
    levels8[2 + 2 * c] = low[c];
    levels8[3 + 2 * c] = high[c];
  }
}

// Frees the preview conversion table and puts the negative mode back on every path.
class AnalysisScope {
 public:
  // The flag has to be cleared before BuildLut runs, since the table is to be built with the
  // negative mode off.
  AnalysisScope() {
    flag_ = gServices && gServices->negativeModeFlag ? gServices->negativeModeFlag() : nullptr;
    if (flag_) {
      saved_ = *flag_;
      *flag_ = 0;
    }
  }
  // Undoes the set-up in reverse: the table goes first, and only if this scope built it, then the
  // saved flag returns.
  ~AnalysisScope() {
    if (lut_ && gServices->freeConversionLut) gServices->freeConversionLut();
    if (flag_) *flag_ = saved_;
  }
  AnalysisScope(const AnalysisScope&) = delete;
  AnalysisScope& operator=(const AnalysisScope&) = delete;

  bool BuildLut() {
    // The apply service is required as well, so no table is built that could not be used
    // afterwards.
    lut_ = gServices && gServices->buildConversionLut && gServices->applyConversionLut &&
           gServices->buildConversionLut();
    return lut_;
  }

 private:
  uint8_t* flag_ = nullptr;
  uint8_t saved_ = 0;
  bool lut_ = false;
};

}  // namespace

void InstallNegativePreviewServices(const NegativePreviewServices* services) { gServices = services; }

bool ComputePreviewHistograms(uint16_t* low, uint16_t* high, const FrameRecord* frame, double clipLow, double clipHigh,
                              uint8_t inset) {
  if (!low || !high) return false;
  LockedPreview preview(frame, false);
  if (!preview.locked()) return false;
  return MeasureLevels(preview.samples(), preview.Area(frame), low, high, clipLow, clipHigh, inset);
}

bool FindPreviewExtremePoints(uint16_t* dark, uint16_t* light, const FrameRecord* frame, const uint16_t* lowLimits,
                              const uint16_t* highLimits) {
  if (!dark || !light) return false;
  // Set before locking, so a failed call also leaves 0 and 1 in the outputs. A scan in which no
  // pixel lies inside the limits still returns true with these values.
  for (int c = 0; c < 3; ++c) {
    dark[c] = 0;
    light[c] = 1;
  }
  LockedPreview preview(frame, false);
  if (!preview.locked()) return false;
  const PreviewRect r = preview.Area(frame);
  if (IsEmpty(r)) return false;
  bool found = false;
  double darkest = 0, lightest = 0;
  for (int32_t y = r.top; y < r.bottom; ++y) {
    for (int32_t x = r.left; x < r.right; ++x) {
      double sum = 0;
      bool inside = true;
      for (int c = 0; c < 3 && inside; ++c) {
        const double lo = lowLimits ? lowLimits[c] : 0.0;
        const double hi = highLimits ? highLimits[c] : 65535.0;
        // Limits of 1000 and 5000 turn a sample of 3000 into 0.5. If both limits are equal the
        // quotient is infinite or not a number, which the range test rejects, so no pixel
        // qualifies.
        const double v = (preview.Sample(x, y, c) - lo) / (hi - lo);
        inside = v >= 0 && v <= 1;
        sum += v;
      }
      if (!inside) continue;
      const double brightness = sum * (1.0 / 3);
      // The first accepted pixel becomes both darkest and lightest; later ones must be strictly
      // beyond, so ties keep the earlier pixel in row order.
      const bool darker = !found || brightness < darkest;
      const bool lighter = !found || brightness > lightest;
      for (int c = 0; c < 3; ++c) {
        if (darker) dark[c] = preview.Sample(x, y, c);
        if (lighter) light[c] = preview.Sample(x, y, c);
      }
      if (darker) darkest = brightness;
      if (lighter) lightest = brightness;
      found = true;
    }
  }
  return true;
}

bool ReadPreviewPixel(uint16_t* out, int16_t x, int16_t y, int16_t radius) {
  if (!out) return false;
  // Asks for the main buffer because the point mapping yields main buffer coordinates.
  LockedPreview preview(nullptr, true);
  if (!preview.locked()) return false;
  // Opposite corners are mapped separately. Orientation may swap them, so they are sorted again
  // below before clipping.
  int32_t x0 = x - radius, y0 = y - radius, x1 = x + radius, y1 = y + radius;
  if (gServices->mapPreviewPoint) {
    gServices->mapPreviewPoint(&x0, &y0);
    gServices->mapPreviewPoint(&x1, &y1);
  }
  const int32_t left = std::max(std::min(x0, x1), 0);
  const int32_t right = std::min(std::max(x0, x1), preview.width() - 1);
  const int32_t top = std::max(std::min(y0, y1), 0);
  const int32_t bottom = std::min(std::max(y0, y1), preview.height() - 1);
  if (right < left || bottom < top) return false;
  // The bounds are inclusive, hence the + 1. Near an edge the mean covers just the pixels that
  // remain after clipping.
  const double count = static_cast<double>(right - left + 1) * (bottom - top + 1);
  for (int c = 0; c < 3; ++c) {
    double sum = 0;
    for (int32_t py = top; py <= bottom; ++py) {
      for (int32_t px = left; px <= right; ++px) sum += preview.Sample(px, py, c);
    }
    out[c] = static_cast<uint16_t>(TruncRound(sum / count));
  }
  return true;
}

int32_t ComputeExpansionHistograms(uint32_t* mean, uint32_t* channel1, uint32_t* channel2, uint32_t* channel3,
                                   int32_t bins, const FrameRecord* frame, double gamma, uint8_t invert) {
  if (bins < 1) return 0;
  uint32_t* channels[3] = {channel1, channel2, channel3};
  // Cleared before the lock, so a failed measurement leaves empty histograms instead of earlier
  // counts.
  for (uint32_t* table : {mean, channel1, channel2, channel3}) {
    if (table) std::fill(table, table + bins, 0u);
  }
  LockedPreview preview(frame, false);
  if (!preview.locked()) return 0;
  const PreviewRect r = preview.Area(frame);
  if (IsEmpty(r)) return 0;
  // The gamma must not be 0. With gamma 2 a sample at 0.25 of full scale is counted at 0.5.
  const double e = 1.0 / gamma;
  int32_t counted = 0;
  for (int32_t y = r.top; y < r.bottom; ++y) {
    for (int32_t x = r.left; x < r.right; ++x) {
      double v[3];
      for (int c = 0; c < 3; ++c) {
        v[c] = preview.Sample(x, y, c) * (1.0 / 65535);
        if (e != 1.0) v[c] = std::pow(v[c], e);
        if (channels[c]) ++channels[c][BinIndex(v[c], bins, invert)];
      }
      // Averages the values after the gamma, not the raw samples.
      if (mean) ++mean[BinIndex((v[0] + v[1] + v[2]) * (1.0 / 3), bins, invert)];
      ++counted;
    }
  }
  return counted;
}

bool AnalyseNegativePreview(uint8_t* levels8, float* data, double clipFraction) {
  if (!levels8 || !gServices) return false;
  // Must outlive the conversions below; its destructor frees the table and restores the flag at
  // each return.
  AnalysisScope scope;
  if (!scope.BuildLut()) return false;
  const FrameRecord* frame = gServices->currentFrame ? gServices->currentFrame() : nullptr;
  const uint8_t inset = gServices->analysisInset ? gServices->analysisInset() : 0;
  uint16_t low[3], high[3];
  // The fraction clips the low end alone; the high end is the plain maximum.
  if (!ComputePreviewHistograms(low, high, frame, clipFraction, 0.0, inset)) return false;
  uint8_t lowBytes[3], highBytes[3];
  if (!gServices->applyConversionLut(low, lowBytes, 1) || !gServices->applyConversionLut(high, highBytes, 1))
    return false;
  // The display levels are stored from here on, even if the master pair below cannot be computed
  // and the result is false.
  WriteChannelLevels(levels8, lowBytes, highBytes);
  if (!data) return true;
  for (int c = 0; c < 3; ++c) {
    data[2 + 2 * c] = static_cast<float>(low[c] * (1.0 / 65535));
    data[3 + 2 * c] = static_cast<float>(high[c] * (1.0 / 65535));
  }
  const uint8_t grey = gServices->greyChannelChoice ? gServices->greyChannelChoice() : 0;
  // A choice of 2 copies data[4] and data[5], the green pair, into the master pair.
  if (grey >= 1 && grey <= 3) {
    data[0] = data[2 * grey];
    data[1] = data[2 * grey + 1];
    return true;
  }
  const double gamma = gServices->currentGamma ? gServices->currentGamma() : 0.0;
  // A missing gamma service arrives here as 0 and fails as well; the channel pairs in data are
  // already filled.
  if (gamma <= 0.1) return false;
  // Averages in the gamma domain: with gamma 2 the levels 0.04, 0.16 and 0.36 become 0.2, 0.4 and
  // 0.6, whose mean 0.4 goes back to 0.16. Pass 0 handles the low ends, pass 1 the high ends.
  for (int end = 0; end < 2; ++end) {
    double sum = 0;
    for (int c = 1; c <= 3; ++c) sum += std::pow(data[2 * c + end], 1.0 / gamma);
    data[end] = static_cast<float>(std::pow(sum * (1.0 / 3), gamma));
  }
  return true;
}

bool AnalyseEightBitNegativePreview(const PreviewSamples& positive, uint8_t* levels8, double clipFraction) {
  if (!levels8 || !gServices || !positive.samples || positive.width <= 0 || positive.height <= 0) return false;
  const FrameRecord* frame = gServices->currentFrame ? gServices->currentFrame() : nullptr;
  const uint8_t inset = gServices->analysisInset ? gServices->analysisInset() : 0;
  uint16_t low[3], high[3];
  // The frame's area is requested for the main buffer, whose dimensions the caller's samples must
  // share.
  if (!MeasureLevels(positive, AreaIn(positive, frame, false), low, high, clipFraction, 0.0, inset)) return false;
  // The samples are display bytes at 16 bits: the levels are their bytes.
  uint8_t lowBytes[3], highBytes[3];
  for (int c = 0; c < 3; ++c) {
    lowBytes[c] = static_cast<uint8_t>(low[c] / 257);
    highBytes[c] = static_cast<uint8_t>(high[c] / 257);
  }
  WriteChannelLevels(levels8, lowBytes, highBytes);
  return true;
}

HookRecordView NegativePreviewHookRecord() { return ViewHookRecord("NegativePreview", gServices); }
