// The sums of the filtered resampling in single precision, four lanes at a
// time (SSE2). Each result is the rounded, clamped sample of its weighted sum;
// single precision keeps it within one level of the same sum in doubles.
#pragma once

#include <cstdint>
#include <vector>

#include "session/resample_table.h"

// One line geometry of the horizontal step, built once per read: each output
// reads `taps` neighbouring values of the line, edge samples repeated past
// both ends, so no tap needs an index of its own.
struct FilteredLine {
  uint32_t sourceWidth = 0;
  uint32_t outputWidth = 0;
  uint32_t taps = 0;               // a multiple of four; taps past the table's weigh nothing
  uint32_t leftPad = 0;            // repeated first samples before the line's values
  std::vector<uint32_t> starts;    // per output (a multiple of four of them): first value read
  std::vector<float> weights;      // per output, taps of them
  std::vector<float> values;       // the line being resampled, padded
};

// Builds the geometry of sourceWidth -> outputWidth from the taps of the
// contribution table, one output at a time; false when it cannot be allocated.
bool BuildFilteredLine(FilteredLine* line, uint32_t sourceWidth, uint32_t outputWidth);

// The horizontal step of one line of samples.
void FilterLine(FilteredLine& line, const uint8_t* source, uint8_t* target);
void FilterLine(FilteredLine& line, const uint16_t* source, uint16_t* target);

// The vertical step: target[x] is the sum over t < taps of lines[t][x] * weights[t],
// added in that order.
void FilterColumns(const uint8_t* const* lines, const float* weights, uint32_t taps, uint32_t width,
                   uint8_t* target);
void FilterColumns(const uint16_t* const* lines, const float* weights, uint32_t taps, uint32_t width,
                   uint16_t* target);
