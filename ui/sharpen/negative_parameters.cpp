/*
 * Finds 8-bit negative levels from preview histograms: FilmLevelTable8 builds a channel's table
 * from the tone tables with the negative flag off and on, and DetectNegativeParams8 reads the
 * level pairs through it.
 */
#include "ui/sharpen/negative_parameters.h"

#include <cstring>

#include "session/device_state.h"
#include "sharpen/negative_curves.h"
#include "sharpen/negative_tool_rules.h"
#include "state/data_source_state.h"
#include "tone/curve_tables.h"
#include "tone/table_utils.h"

void RestoreNegativeParameters() { std::memcpy(gNegativeParams8, gDeviceLayer.description.negativeLevels, 8); }

void FilmLevelTable8(FrameRecord* frame, int16_t k, uint8_t T[256]) {
  const uint8_t flag = gNegativeFlag;
  // The levels are found on the film's own scale: the analysis tables leave
  // out the film conversion of the finished tables.
  gPreviewTableBuild = 1;
  uint8_t positive[256], negative[256];
  // The table build reads this global, so it is switched for each pass and the caller's value is
  // put back afterwards.
  gNegativeFlag = 0;
  ComputeToneTables(positive, frame->tone[k], 256, k, 1, frame, 1.0);
  gNegativeFlag = 1;
  ComputeToneTables(negative, frame->tone[k], 256, k, 1, frame, 1.0);
  gNegativeFlag = flag;
  gPreviewTableBuild = 0;
  InvertBytes(negative, 256);
  ComposeWithInverse8(T, positive, negative, 256);
}

void DetectNegativeParams8(FrameRecord* frame, const PreviewHistogram& preview, uint8_t params[8],
                           PreviewHistogram* carried) {
  const uint32_t* bins[4] = {preview.grey, preview.red, preview.green, preview.blue};
  uint32_t* carriedBins[4] = {carried->grey, carried->red, carried->green, carried->blue};
  // Channel k owns entries 2k and 2k + 1: green, k = 2, fills params[4] and params[5].
  for (int16_t k = 0; k < 4; ++k) {
    uint8_t T[256];
    FilmLevelTable8(frame, k, T);
    DetectNegativePair8(T, bins[k], &params[2 * k], &params[2 * k + 1]);
    CarryHistogramThrough(T, bins[k], carriedBins[k]);
  }
  EnforceMinimumRanges(params);
}
