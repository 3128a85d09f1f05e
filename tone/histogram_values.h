// The numbers of the Histogram dialog: which edit shows which range field in
// either display, the ink-percent conversion, the limits a typed value is
// held to, the reset values and the cast removal that spreads the channels'
// automatic limits by a percentage. Pure arithmetic; ui/tone/ shows it.
#pragma once

#include <cstdint>

#include "records/frame_record.h"
#include "records/tone_block.h"

enum HistogramField : int {
  kInputLowField,
  kInputHighField,
  kOutputLowField,
  kOutputHighField,
  kEndLowField,
  kEndHighField,
  kHistogramFieldCount
};

// The edit that shows field f in the RGB (true) or CMY display.
int HistogramFieldEdit(int f, bool rgbDisplay);
// The field an edit shows; -1 for none of the six.
int HistogramEditField(int edit, bool rgbDisplay);
int16_t* HistogramFieldValue(ToneBlock* block, int f);

// What an edit shows of stored value v: v, or the ink percent in CMY display.
int32_t HistogramShownValue(int v, bool rgbDisplay);
// A stored value as a brightness percent for clamping in CMY display.
int32_t HistogramPercentBound(int v);
// The typed candidate (c = t in RGB, 100 - t in CMY) held to the field's
// limits against the block's other values, on the display's scale.
int32_t ClampHistogramCandidate(int f, int32_t c, const ToneBlock& block, bool rgbDisplay);
// The stored value of a clamped candidate: itself, or trunc(c x 2.56) in CMY.
int16_t HistogramStoredValue(int32_t clamped, bool rgbDisplay);

// The range fields, the midtone shift and the fixed-point values set back;
// the gradation curve and everything else is left.
void ResetHistogramFields(ToneBlock* block);

// The channels' common limits and each channel's difference to them.
struct CastRemovalReference {
  int16_t lo, hi;
  int16_t dLow[3], dHigh[3];
};
CastRemovalReference CastRemovalFromLimits(const int16_t low[3], const int16_t high[3]);
// Channel c (1..3) at percent p.
int16_t CastRemovalLow(const CastRemovalReference& ref, int c, int p);
int16_t CastRemovalHigh(const CastRemovalReference& ref, int c, int p);
void ApplyCastRemoval(const CastRemovalReference& ref, int p, FrameRecord* frame);
// Every colour channel's input range follows percent p.
bool CastRemovalFollows(const CastRemovalReference& ref, int p, const FrameRecord& frame);
