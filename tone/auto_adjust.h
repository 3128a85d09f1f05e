// The automatic adjustment: highlight and shadow points, output limits,
// mid-tones and, by the frame's subject, its contrast values, from the
// histogram of the preview inside the current frame.
#pragma once

#include <cstdint>

#include "records/defaults_block.h"
#include "records/frame_record.h"

// The automatic adjustment's own settings: working copies that hold for the
// session. The output limits follow the defaults' "Lichter auf %" and shadow
// value (LoadAutoAdjustLimits); the mid-tone offsets start at 0.
struct AutoAdjustSettings {
  int16_t lowPercent = 0;    // outputLow = round(2.56 x lowPercent)
  int16_t highPercent = 0;   // outputHigh = 255 - round(2.56 x highPercent)
  float darkOffset = 0.0f;   // added to the dark mid-tone weight / 10
  float brightOffset = 0.0f; // added to the bright mid-tone weight / 10
};

extern AutoAdjustSettings gAutoAdjustSettings;

// The working output limits from the defaults: lowPercent the shadow value
// (+44, 100 - "Tiefen auf %"), highPercent "Lichter auf %" (+42).
void LoadAutoAdjustLimits(const DefaultsBlock& defaults);

// The cast handling of the frame's subject: keep the colour cast, keep it in
// the white, keep it in the black. Each out pointer may be null.
void GetAutoAdjustMode(const FrameRecord* frame, uint8_t* keepCast, uint8_t* keepCastWhite, uint8_t* keepCastBlack);

// Sets the current frame's tone blocks from the preview. quiet keeps no
// colour cast and leaves the working copy and the preview alone; storedRect
// analyses the preview rectangle stored with the preview state and redraws
// nothing. False (nothing changed) without a frame, preview images or memory.
bool RunAutoAdjust(bool storedRect, bool quiet);
