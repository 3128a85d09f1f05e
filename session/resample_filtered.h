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

// The vertical step's geometry, built once per read: for each output row the
// source line of tap 0 before clamping and the weights of its taps.
struct FilteredRows {
  uint32_t sourceRows = 0;
  uint32_t taps = 0;
  std::vector<int32_t> firsts;
  std::vector<float> weights;  // per row, taps of them

  // The source line that tap t of a row reads, clamped to the image.
  uint32_t Line(uint32_t row, uint32_t t) const {
    const int64_t line = int64_t{firsts[row]} + t;
    return static_cast<uint32_t>(line < 0 ? 0 : line >= sourceRows ? sourceRows - 1 : line);
  }
};

// Builds the geometry of sourceRows -> outputRows; false when it cannot be allocated.
bool BuildFilteredRows(FilteredRows* rows, uint32_t sourceRows, uint32_t outputRows);

// The horizontal step of one line of samples.
void FilterLine(FilteredLine& line, const uint8_t* source, uint8_t* target);
void FilterLine(FilteredLine& line, const uint16_t* source, uint16_t* target);

// The vertical step: target[x] is the sum over t < taps of lines[t][x] * weights[t],
// added in that order.
void FilterColumns(const uint8_t* const* lines, const float* weights, uint32_t taps, uint32_t width,
                   uint8_t* target);
void FilterColumns(const uint16_t* const* lines, const float* weights, uint32_t taps, uint32_t width,
                   uint16_t* target);
