// The Gradation dialog's values without its window: the five expert fields
// with their edits and sliders, the point edits in RGB levels or CMY percent,
// and what Reset and the N/L switch write into the frame.
#pragma once

#include <cstdint>

#include "records/frame_record.h"
#include "records/tone_block.h"

// One expert field of the working copy with its edit and slider.
struct ExpertField {
  int16_t ToneBlock::*field;
  int edit;
  int slider;
  int16_t low;          // value range
  int16_t high;
  int16_t sliderMax;    // slider range 0..sliderMax
};
constexpr int kExpertFieldCount = 5;
extern const ExpertField kExpertFields[kExpertFieldCount];   // contrast, brightness, upper, midtone, lower
// The field of an edit or slider id; null for other ids.
const ExpertField* ExpertFieldOfEdit(int edit);
const ExpertField* ExpertFieldOfSlider(int slider);

int ExpertSliderPosition(const ExpertField& f, int32_t value);
int16_t ExpertValueFromPosition(const ExpertField& f, int position);

// Point p's edit: 1047 - p in CMY display, 1041 + p in RGB display; the point of an edit id, -1 for none.
int GradationPointEdit(int p, bool rgbDisplay);
int GradationPointOfEdit(int edit, bool rgbDisplay);
// What a point edit shows of the evaluated level y' (0..256): y' itself, or
// trunc((256 - y') x 0.390625 + 0.5) percent.
int32_t GradationPointText(int32_t yEvaluated, bool rgbDisplay);
// The current value of a point edit as the typed value's fallback (unrounded).
double GradationPointCurrent(int32_t yEvaluated, bool rgbDisplay);
// A typed value, clamped (to 0..100 percent or 0..256 levels), as a level:
// percent p gives trunc((100 - p) x 2.56 + 0.5), a level its integer part.
// *clamped tells whether it had to be limited.
int16_t GradationLevelFromTyped(double typed, bool rgbDisplay, bool* clamped);

// The tool's five reset values of the expert fields.
struct ExpertResetValues {
  int16_t contrast, brightness, midtoneShift, upperContrast, lowerContrast;
};
// The reset values are those of the preview default frame's master block (the defaults' tone template).
ExpertResetValues GradationResetValues();

// Reset: the working copy's points go to 0, 32, 64, 128, 192, 224, 256 and
// the expert fields to the reset values; every block selected in mask gets
// those fields and shiftMode from the working copy and its global colour
// offsets cleared. All other bytes of every block stay.
void ResetGradationBlocks(FrameRecord* frame, ToneBlock* working, uint8_t mask, const ExpertResetValues& values);

// The N/L switch: the new shift mode into byte 58 of all four blocks and the working copy.
void SetShiftModeEverywhere(FrameRecord* frame, ToneBlock* working, uint8_t mode);
