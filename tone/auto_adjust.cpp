/*
 * Sets a frame's tone values from the histogram of its preview. RunAutoAdjust drives the work: it
 * fills an Analysis, finds shadow and highlight points, applies the image type, sets midtones,
 * balances the colour cast and may set the contrast, and only then writes the input range to the
 * frame. The steps share the low and high points in the Analysis and change them in place, so
 * their order matters: midtones use the range before the cast is balanced, the automatic contrast
 * the range after it. The histogram must stay allocated until the last step that reads bins.
 */
#include "tone/auto_adjust.h"

#include <algorithm>
#include <cmath>

#include "color/color_profile_set.h"
#include "foundation/round.h"
#include "foundation/system.h"
#include "tone/preview_histogram.h"
#include "tone/subjects.h"
#include "tone/tone_curve.h"
#include "tone/tone_engine_state.h"
#include "tone/tone_window_hooks.h"
#include "tone/tone_working_copy.h"

namespace {

constexpr int kLastShadowBin = 235;   // the shadow search stops here
constexpr int kHighlightFloorBin = 20;
constexpr int kMinInputGap = 20;      // the tone settings need inputHigh >= inputLow + 20
constexpr int kMaxMidtoneShift = 20;
constexpr int kMaxContrast = 50;

// Image types with fixed handling; 12 and above are stored subjects.
enum ImageType : uint8_t {
  kTypeLandscape = 1,
  kTypeSkin = 2,
  kTypeGold = 3,
  kTypeTechnical = 4,
  kTypeEvening = 5,
  kTypeSnow = 6,
  kTypeNight = 7,
  kTypeNoCast = 8,
  kTypeCastInHighlights = 9,
  kTypeCastInShadows = 10,
};

// Mode 3 counts on its own, mode 2 only while the scanner transform is ready.
bool ColourManagementInForce() {
  const int16_t mode = GetDefault(ToneDefaults(), kDefaultInputCmsMode);
  return mode == 3 || (mode == 2 && IsScannerTransformReady());
}

// Channel 0 grey, 1-3 red, green, blue.
const uint32_t* Bins(const PreviewHistogram& h, int channel) {
  const uint32_t* const bins[4] = {h.grey, h.red, h.green, h.blue};
  return bins[channel];
}

// clip counts in steps of 1/2000 of the pixels: with 1,000,000 pixels and clip 5 the divisor is
// 400 and the threshold 2500. The divisor is an integer, so clip 3 divides by 666. The result is
// at least 1, because a threshold of 0 would be met by an empty first bin.
uint32_t ClipThreshold(uint64_t total, int8_t clip) {
  const uint64_t threshold = clip > 0 ? total / (2000 / clip) : 0;
  return threshold > 0 ? static_cast<uint32_t>(threshold) : 1;
}

// The first bin at which the count summed from bin 0 reaches the threshold, at most last.
int AccumulateUp(const uint32_t* bins, uint64_t threshold, int last) {
  uint64_t sum = 0;
  int bin = 0;
  for (; bin < last; ++bin) {
    sum += bins[bin];
    if (sum >= threshold) break;
  }
  return bin;
}

// The first bin, scanning down from 255, at which the sum reaches the threshold, at least floor.
int AccumulateDown(const uint32_t* bins, uint64_t threshold, int floor) {
  uint64_t sum = 0;
  int bin = 255;
  for (; bin > floor; --bin) {
    sum += bins[bin];
    if (sum >= threshold) break;
  }
  return bin;
}

// The first bin at which at least half of total has been counted. With a total of 0 that is bin 0;
// 255 is returned when the bins hold less than half of total.
int MedianBin(const uint32_t* bins, uint64_t total) {
  uint64_t sum = 0;
  for (int bin = 0; bin < 256; ++bin) {
    sum += bins[bin];
    if (2 * sum >= total) return bin;
  }
  return 255;
}

// Working state of one run. low and high are indexed by channel number, so slot 0 is unused for an
// RGB frame. h is borrowed from the shared preview histogram and must not be read after that is
// freed. high may be 256, one past the last level.
struct Analysis {
  const PreviewHistogram* h;
  uint64_t total;
  int first, last;   // channels: 1-3 of an RGB frame, else 0
  bool rgb;
  bool storedRect;
  int low[4];
  int high[4];
};

// The colour of the frame's pixels with grey in lowGrey..highGrey: channels
// 1-3 for an RGB frame, else the grey of that colour. An empty range (the
// sums ran past either end) or no such pixel gives the grey bound itself.
void SampleGreyRange(const Analysis& a, int lowGrey, int highGrey, int bound, int* out) {
  // A level of -1 (bin 0 alone met the threshold) or 256 (bin 255 did) leaves the range empty
  // after this clamping, and the result is then 0 or 255.
  lowGrey = std::max(lowGrey, 0);
  highGrey = std::min(highGrey, 255);
  bound = std::min(std::max(bound, 0), 255);
  uint8_t rgb[3] = {uint8_t(bound), uint8_t(bound), uint8_t(bound)};
  if (lowGrey <= highGrey) ToneWindow().sampleFramePreview(rgb, lowGrey, highGrey, a.storedRect);
  if (a.rgb) {
    for (int c = 1; c <= 3; ++c) out[c] = rgb[c - 1];
  } else {
    out[0] = (rgb[0] + rgb[1] + rgb[2]) / 3;
  }
}

// Three ways to a shadow point: the first occupied bin of each channel, the colour of the darkest
// pixels by grey, or a pixel count for each channel. It must run before FindHighlights, which uses
// low as the floor of its searches.
void FindShadows(Analysis& a, bool levelsMode, bool byGrey, int8_t clip, uint32_t threshold) {
  if (levelsMode) {
    for (int c = a.first; c <= a.last; ++c) {
      const uint32_t* bins = Bins(*a.h, c);
      int bin = 0;
      while (bin < kLastShadowBin && bins[bin] == 0) ++bin;
      // Here clip is a number of levels, not a share of pixels: first occupied bin 12 with clip 3
      // gives 14, with clip 0 it gives 11.
      a.low[c] = std::max(bin + clip - 1, 0);
    }
  } else if (byGrey) {
    // One level below the bin that met the threshold. An RGB frame samples all pixels from black
    // up to that level, a grey one only the level itself.
    const int level = AccumulateUp(a.h->grey, threshold, kLastShadowBin) - 1;
    if (a.rgb)
      SampleGreyRange(a, 0, level, level, a.low);
    else
      SampleGreyRange(a, level, level, level, a.low);
  } else {
    for (int c = a.first; c <= a.last; ++c)
      a.low[c] = std::max(AccumulateUp(Bins(*a.h, c), threshold, kLastShadowBin) - 1, 0);
  }
}

void FindHighlights(Analysis& a, bool levelsMode, bool byGrey, int8_t clip, uint32_t threshold) {
  if (levelsMode) {
    for (int c = a.first; c <= a.last; ++c) {
      const uint32_t* bins = Bins(*a.h, c);
      int bin = 255;
      while (bin > a.low[c] + kMinInputGap && bins[bin] == 0) --bin;
      // The mirror of the shadow rule, held at least 20 above the shadow point and capped at 255:
      // bin 250 with clip 3 gives 248.
      const int value = std::max(bin - clip, a.low[c] + kMinInputGap);
      a.high[c] = value >= 255 ? 255 : value + 1;
    }
  } else if (byGrey) {
    const int level = AccumulateDown(a.h->grey, threshold, kHighlightFloorBin) + 1;
    if (a.rgb) {
      SampleGreyRange(a, level, 255, level, a.high);
      // Shadow and highlight colours are sampled separately, so in one channel the shadow can come
      // out brighter. It is lowered to the highlight first, and the loop below then opens the gap.
      for (int c = 1; c <= 3; ++c) a.low[c] = std::min(a.low[c], a.high[c]);
    } else {
      SampleGreyRange(a, level, level, level, a.high);
    }
  } else {
    for (int c = a.first; c <= a.last; ++c)
      a.high[c] = AccumulateDown(Bins(*a.h, c), threshold, std::max(a.low[c] + kMinInputGap, 0)) + 1;
  }
  // A highlight on or below its shadow point would divide by zero below and
  // break the tone settings' rule of 20 levels between the two.
  for (int c = a.first; c <= a.last; ++c) {
    if (a.high[c] - a.low[c] >= kMinInputGap) continue;
    // The shadow gives way first: 100 and 105 become 85 and 105. Near black the highlight has to
    // move as well: 5 and 10 become 0 and 20.
    a.low[c] = std::max(a.high[c] - kMinInputGap, 0);
    a.high[c] = a.low[c] + kMinInputGap;
  }
}

// The contrast values of the frame's image type; true when the automatic contrast applies.
bool ApplyImageType(FrameRecord* frame, Analysis& a) {
  const uint8_t type = frame->imageType;
  // A user-defined subject keeps the contrast values already in the frame.
  if (type == kUserDefinedSubject) return false;
  if (type >= kBuiltInSubjectCount) {
    SubjectParameters subject;
    // A stored subject that cannot be loaded changes nothing, and the automatic contrast stays
    // off.
    if (!LoadSubjectParameters(type, &subject)) return false;
    for (int c = a.first; c <= a.last; ++c) {
      ToneBlock& block = frame->tone[c];
      // fields and values must keep the same order as the subject's enable flags, since one index
      // serves all three.
      int16_t* const fields[4] = {&block.contrast, &block.brightness, &block.upperContrast, &block.lowerContrast};
      const int16_t values[4] = {subject.contrast, subject.brightness, subject.upperContrast, subject.lowerContrast};
      for (int i = 0; i < 4; ++i)
        if (subject.enable[i]) *fields[i] = values[i];
    }
    return false;
  }
  const int16_t contrast = type == kTypeLandscape ? 15 : type == kTypeSkin ? -10 : 0;
  const int16_t lowerContrast = type == kTypeTechnical ? 20 : 0;
  for (int c = a.first; c <= a.last; ++c) {
    // Both values are written for every built-in type, so a contrast left over from an earlier
    // type is cleared to 0.
    frame->tone[c].contrast = contrast;
    frame->tone[c].lowerContrast = lowerContrast;
    // Snow and night only widen the range, to black or to 256, so the gap of 20 set up by
    // FindHighlights still holds.
    if (type == kTypeSnow) a.low[c] = 0;
    if (type == kTypeNight) a.high[c] = 256;
  }
  // These two types have a fixed contrast, which the automatic one would overwrite.
  if (type == kTypeLandscape || type == kTypeSkin) return false;
  const DefaultsBlock& defaults = ToneDefaults();
  return GetDefault(defaults, ToneTransparentOriginal() ? kDefaultAutoContrastTransparency
                                                        : kDefaultAutoContrastReflective) != 0;
}

void SetMidtones(FrameRecord* frame, const Analysis& a, const AutoAdjustSettings& settings) {
  const DefaultsBlock& defaults = ToneDefaults();
  const bool linearToe = GetDefault(defaults, kDefaultLimitGammaSlope) != 0;
  int shift[4] = {};
  if (FilmRemapsPoints(frame)) {
    double sum = 0.0;
    for (int c = a.first; c <= a.last; ++c) {
      // Half of the input range. The gap of at least 20 makes this 10 or more, so the divisions by
      // it are defined.
      const int hr = (a.high[c] - a.low[c]) / 2;
      const int median = std::min(std::max(MedianBin(Bins(*a.h, c), a.total), a.low[c]), a.high[c]);
      sum += double(median - a.low[c] - hr) / hr;
    }
    // One mean shift for all channels: with low 20, high 220 and median 70 a channel adds (70 - 20
    // - 100) / 100 = -0.5, and that mean gives -10.
    const int value = TruncRound(20.0 * sum / (a.last - a.first + 1));
    for (int c = a.first; c <= a.last; ++c) shift[c] = value;
  } else {
    // Medians below and above the middle of the range have separate strengths, each a default in
    // tenths plus an offset, divided by 3. With a bright default of 15 and offset 0 the strength
    // is 0.5: low 20, high 220 and median bin 159 give v = 8 and a shift of 4.
    const double dark = -(GetDefault(defaults, kDefaultAutoPipetteMidFactor1) * 0.1 + settings.darkOffset) / 3.0;
    const double bright = (GetDefault(defaults, kDefaultAutoPipetteMidFactor2) * 0.1 + settings.brightOffset) / 3.0;
    for (int c = a.first; c <= a.last; ++c) {
      const int hr = (a.high[c] - a.low[c]) / 2;
      const int m = MedianBin(Bins(*a.h, c), a.total) + 1;
      const double v = 20.0 * (m - a.low[c] - hr) / hr;
      shift[c] = static_cast<int>(v * (v < 0 ? dark : bright));
    }
  }
  for (int c = a.first; c <= a.last; ++c) {
    // Halving comes before the limit, so a shift of -50 becomes -25 and then -20; done the other
    // way round it would end at -10.
    if (linearToe && shift[c] < 0) shift[c] /= 2;
    shift[c] = std::min(std::max(shift[c], -kMaxMidtoneShift), kMaxMidtoneShift);
    frame->tone[c].shiftMode = 1;
  }
  if (a.rgb) {
    // The channels of an RGB frame share one shift, because separate shifts would tint the
    // midtones. SetAutomaticContrast relies on this when it reads only the first channel's shift.
    const int average = (shift[1] + shift[2] + shift[3]) / 3;
    for (int c = 1; c <= 3; ++c) {
      shift[c] = average;
      if (linearToe && average < 0) frame->tone[c].shiftMode = 0;
    }
  }
  for (int c = a.first; c <= a.last; ++c) frame->tone[c].midtoneShift = static_cast<int16_t>(shift[c]);
}

// With quiet set, RunAutoAdjust also passes the three keep flags as 0, and the points then stay as
// found.
void BalanceCast(Analysis& a, int castRemoval, bool quiet, uint8_t keepCast, uint8_t keepWhite, uint8_t keepBlack) {
  const int minLow = std::min({a.low[1], a.low[2], a.low[3]});
  const int maxHigh = std::max({a.high[1], a.high[2], a.high[3]});
  for (int c = 1; c <= 3; ++c) {
    if (!quiet) {
      // castRemoval is a percentage of each channel's own deviation to keep: 100 leaves the points
      // separate, which removes the cast, and 0 gives all channels the same range. With minLow 10,
      // low 30 and 50 percent the result is 20.
      a.low[c] = minLow + (a.low[c] - minLow) * castRemoval / 100;
      a.high[c] = maxHigh + (a.high[c] - maxHigh) * castRemoval / 100;
    }
    // keepCast wins over the other two, and keepWhite over keepBlack.
    if (keepCast) {
      a.low[c] = minLow;
      a.high[c] = maxHigh;
    } else if (keepWhite) {
      a.high[c] = maxHigh;
    } else if (keepBlack) {
      a.low[c] = minLow;
    }
  }
}

// How far the levels spread from the mid-tone against the input range: a
// narrow histogram gets more contrast.
void SetAutomaticContrast(FrameRecord* frame, const Analysis& a) {
  // Without pixels the mean below would divide by zero, so the contrast stays as it is.
  if (a.total == 0) return;
  // Turns the shift of -20 to 20 into a level of 0 to 255; no shift gives 127.5.
  const double mid = (frame->tone[a.first].midtoneShift + 20) * 255 * 0.025;
  double sum = 0.0;
  for (int c = a.first; c <= a.last; ++c) {
    const uint32_t* bins = Bins(*a.h, c);
    // A range end on the mid-tone would divide by zero: levels beyond it weigh by their distance.
    const double below = std::max(mid - a.low[c], 1.0);
    const double above = std::max(a.high[c] - mid, 1.0);
    for (int i = 0; i < 256; ++i) {
      if (bins[i] == 0) continue;
      // The weight is 0 at the mid-tone and 1 at the end of the range, and levels outside the
      // range weigh more than 1.
      const double w = i < mid ? (mid - i) / below : (i - mid) / above;
      sum += bins[i] * w * w;
    }
  }
  // Root mean square of the weights over all channels, less 0.25 and never negative. A spread of
  // 0.25 or less gives the largest contrast, 40; a spread of 0.65 gives s = 0.4 and 40 / 3, so 13.
  const double s = std::max(std::sqrt(sum / (double(a.total) * (a.last - a.first + 1))) - 0.25, 0.0);
  const int contrast = std::min(std::max(TruncRound(40.0 / (1.0 + 5.0 * s)), -kMaxContrast), kMaxContrast);
  for (int c = a.first; c <= a.last; ++c) frame->tone[c].contrast = static_cast<int16_t>(contrast);
}

}  // namespace

AutoAdjustSettings gAutoAdjustSettings;

// Loads only the two percentages; darkOffset and brightOffset keep their values.
void LoadAutoAdjustLimits(const DefaultsBlock& defaults) {
  gAutoAdjustSettings.lowPercent = GetDefault(defaults, kDefaultShadowTargetInverse);
  gAutoAdjustSettings.highPercent = GetDefault(defaults, kDefaultHighlightTargetPercent);
}

// Colour management sets the starting value, Shift without Control inverts it, and an image type
// with its own rule overrides both. frame may be null, and so may any output the caller does not
// need.
void GetAutoAdjustMode(const FrameRecord* frame, uint8_t* keepCast, uint8_t* keepCastWhite, uint8_t* keepCastBlack) {
  bool cast = ColourManagementInForce();
  if (IsKeyDown(kVirtualKeyShift) && !IsKeyDown(kVirtualKeyControl)) cast = !cast;
  bool white = false, black = false;
  const uint8_t type = frame ? frame->imageType : 0;
  SubjectParameters subject;
  if (type == kTypeGold || type == kTypeEvening) {
    cast = true;
  } else if (type >= kTypeNoCast && type <= kTypeCastInShadows) {
    cast = false;
    // A cast in the highlights keeps the black side, so the shadow points are made equal while the
    // highlight points may still differ by channel; a cast in the shadows does the reverse.
    black = type == kTypeCastInHighlights;
    white = type == kTypeCastInShadows;
  } else if (type >= kBuiltInSubjectCount && LoadSubjectParameters(type, &subject)) {
    cast = subject.keepCast != 0;
    white = subject.keepCastWhite != 0;
    black = subject.keepCastBlack != 0;
  }
  if (keepCast) *keepCast = cast;
  if (keepCastWhite) *keepCastWhite = white;
  if (keepCastBlack) *keepCastBlack = black;
}

// Returns false, with the frame unchanged, when there is no current frame or no histogram can be
// made. quiet leaves out cast balancing, the working copy and the redraw.
bool RunAutoAdjust(bool storedRect, bool quiet) {
  FrameRecord* frame = ToneCurrentFrame();
  if (!frame) return false;
  DefaultsBlock& defaults = ToneDefaults();
  uint8_t keepCast = 0, keepWhite = 0, keepBlack = 0;
  GetAutoAdjustMode(frame, &keepCast, &keepWhite, &keepBlack);
  if (!ComputePreviewHistogram(false, true, storedRect, GetDefault(defaults, kDefaultFrameShrink))) return false;

  frame->castRemoval = GetDefault(defaults, kDefaultCastRemoval);
  // This has to come before quiet clears keepCast, so that the stored cast removal is 0 in a quiet
  // run too.
  if (ColourManagementInForce() || keepCast) frame->castRemoval = 0;
  if (quiet) keepCast = keepWhite = keepBlack = 0;

  Analysis a = {};
  a.h = gPreviewHistogram;
  // The grey count stands for the pixel count of every channel, in the thresholds as well as in
  // the medians.
  for (int i = 0; i < 256; ++i) a.total += a.h->grey[i];
  a.rgb = frame->colorMode == kColorModeRgb;
  a.first = a.rgb ? 1 : 0;
  a.last = a.rgb ? 3 : 0;
  a.storedRect = storedRect;

  const AutoAdjustSettings settings = gAutoAdjustSettings;
  const int8_t highlightClip = GetDefault(defaults, kDefaultAutoHighlightThreshold);
  const int8_t shadowClip = GetDefault(defaults, kDefaultAutoShadowThreshold);
  for (int c = a.first; c <= a.last; ++c) {
    ToneBlock& block = frame->tone[c];
    // 2.56 turns a percentage into levels: 25 percent at both ends gives an output range of 64 to
    // 191.
    block.outputLow = static_cast<int16_t>(TruncRound(2.56 * settings.lowPercent));
    block.outputHigh = static_cast<int16_t>(255 - TruncRound(2.56 * settings.highPercent));
    block.endLow = 0;
    block.endHigh = 255;
  }

  // Holding Control, or working on a negative, makes each channel find its own points instead of
  // sampling colours by grey.
  const bool byGrey = !IsKeyDown(kVirtualKeyControl) && GetDefault(defaults, kDefaultNegativeMode) == 0;
  FindShadows(a, GetDefault(defaults, kDefaultAutoShadowLevels) != 0, byGrey, shadowClip,
              ClipThreshold(a.total, shadowClip));
  FindHighlights(a, GetDefault(defaults, kDefaultAutoHighlightLevels) != 0, byGrey, highlightClip,
                 ClipThreshold(a.total, highlightClip));
  const bool automaticContrast = ApplyImageType(frame, a);
  SetMidtones(frame, a, settings);
  if (a.rgb) BalanceCast(a, frame->castRemoval, quiet, keepCast, keepWhite, keepBlack);
  if (automaticContrast) SetAutomaticContrast(frame, a);

  // The input range is written only here, since the steps above still move the points.
  for (int c = a.first; c <= a.last; ++c) {
    frame->tone[c].inputLow = static_cast<int16_t>(a.low[c]);
    frame->tone[c].inputHigh = static_cast<int16_t>(a.high[c]);
  }
  // No fixed measuring point survives: a point counts while any block holds a pair.
  for (ToneBlock& block : frame->tone)
    for (ToneFixedPointValue& pair : block.fixedPointValues) pair = ToneFixedPointValue{0, 0};
  // Nothing below reads a.h, which points into the histogram freed here.
  FreePreviewHistogram();

  if (!quiet) {
    // Loaded after the tone blocks have their final values. The redraw below also needs the live
    // preview setting and is left out for a stored rectangle.
    LoadToneWorkingCopy();
    const ToneWindowHooks& window = ToneWindow();
    if (!storedRect && GetDefault(defaults, kDefaultLivePreview)) {
      window.redrawFrames();
      window.refreshFramePreview(false);
      window.redrawFrames();
    }
  }
  return true;
}
