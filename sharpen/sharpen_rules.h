// The rules that the sharpening dialog and its preview cache share: the
// slider scales of amount and threshold, the screen ruling's texts and
// bounds, the preset record, and the preview cache's file and records.
#pragma once

#include <cstddef>
#include <cstdint>

#include "foundation/geometry.h"
#include "foundation/record_type.h"

struct FrameRecord;

// Slider positions (0..100) of the amount (0..500 percent) and of the
// threshold (0..100, tenths of a percent): piecewise linear, rounded.
int32_t AmountToSliderPosition(int32_t amount);
int32_t SliderPositionToAmount(int32_t position);
int32_t ThresholdToSliderPosition(int32_t threshold);
int32_t SliderPositionToThreshold(int32_t position);

// The ruling of a ruling combo text: the number after the last "(", as it is
// for "lpi" and "dpi", times 2.54 (rounded) for "lpcm" and "dpcm", else 0.
int32_t ParseRulingText(const char* text);

// Scale percent bounds of the frames, which bound the ruling as well.
constexpr int32_t kMinScalePercent = 20;
constexpr int32_t kMaxScalePercent = 1000;
// A ruling the device can descreen: at most (largest resolution x 1000) / 200,
// at least (smallest resolution x 20 + 99) / 100, in integers.
int32_t ClampScreenRuling(int32_t ruling, int32_t smallestResolution, int32_t largestResolution);

// A sharpening preset in the application store: type "USM_", named by the user.
constexpr RecordType kSharpenPresetType = TagFromString("USM_");
struct SharpenPresetRecord {
  uint8_t kind;  // written as 1; compared with the frame's kind
  int8_t threshold;
  uint16_t amount;
  uint16_t limit;
  uint8_t zero[2];
  uint8_t softShadows;
  uint8_t matrix;
  uint16_t lightEdge;
  uint16_t darkEdge;
};
static_assert(sizeof(SharpenPresetRecord) == 14, "stored size");
static_assert(offsetof(SharpenPresetRecord, amount) == 2 && offsetof(SharpenPresetRecord, limit) == 4 &&
                  offsetof(SharpenPresetRecord, zero) == 6 && offsetof(SharpenPresetRecord, softShadows) == 8 &&
                  offsetof(SharpenPresetRecord, matrix) == 9 && offsetof(SharpenPresetRecord, lightEdge) == 10 &&
                  offsetof(SharpenPresetRecord, darkEdge) == 12,
              "stored layout");
// The frame's seven parameters with the kind given (1 to store, the frame's own to compare).
SharpenPresetRecord MakeSharpenPreset(const FrameRecord& frame, uint8_t kind);
// Loads a preset: the seven parameters; the kind becomes 3 when it was 2 or 3, else 1.
void ApplySharpenPreset(const SharpenPresetRecord& preset, FrameRecord* frame);

// The region rectangles of the last preview scan: record "MUSM" id 128 with
// an empty name in the device store, the second rectangle first.
constexpr RecordType kSharpenRegionType = TagFromString("MUSM");
constexpr int32_t kSharpenRegionId = 128;
struct SharpenRegionRecord {
  WinRect second;
  WinRect first;
};
static_assert(sizeof(SharpenRegionRecord) == 32 && offsetof(SharpenRegionRecord, first) == 16, "stored layout");

// The frame a cache file was scanned with: record "Parm" named like the file.
constexpr RecordType kSharpenFrameType = TagFromString("Parm");

// A preview cache file: the detail rectangle, the bitmap's height and width,
// then its rows (32-bit, top-down).
struct SharpenCacheHeader {
  DRect detail;
  uint16_t height;
  uint16_t width;
};
static_assert(sizeof(SharpenCacheHeader) == 40, "padded in memory");
constexpr uint32_t kSharpenCacheHeaderBytes = 36;
static_assert(offsetof(SharpenCacheHeader, height) == 32 && offsetof(SharpenCacheHeader, width) == 34,
              "stored layout: the first 36 bytes");

// The output density of an axis: resolution x scale percent x 0.01.
double OutputDensityX(const FrameRecord& frame);
double OutputDensityY(const FrameRecord& frame);
// A cache scanned with `stored` still shows `current`: the output density
// moved by at most 0.5 on either axis and, for the descreened file, the
// screen ruling is the same.
bool SharpenCacheStillValid(const FrameRecord& current, const FrameRecord& stored, bool descreen);
