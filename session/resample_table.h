// Contribution tables of the filtered resampling: for each output position the
// source positions it reads and their weights. The table itself holds the
// kernel and its reach; the taps of each output are computed from it once per
// read, by the filtered steps that keep them in their own form.
#pragma once

#include <cstdint>

enum ResampleKernel : uint32_t {
  kKernelSinc = 4,   // reductions: a sinc whose support grows with the scale
  kKernelCubic = 5,  // equal size and enlargements: four cubic taps
};

struct ContributionTable {
  uint32_t kernel = 0;
  uint32_t elementStep = 1;
  uint32_t sourceSize = 0;
  uint32_t outputSize = 0;
  double scale = 0.0;    // (source size - 1) / (output size - 1)
  double support = 0.0;  // reach of the kernel in source positions
  uint32_t taps = 0;     // source positions per output
};

// The kernel, scale, support and taps for sourceSize -> outputSize; false (and
// an empty table) for a zero size.
bool DescribeContributionTable(ContributionTable* table, uint32_t sourceSize, uint32_t outputSize);

// The taps of one output into indices (clamped to the source, times
// elementStep) and weights, taps of each; returns the source position of tap 0
// before clamping. An output of one position takes the source's centre sample.
int32_t FillContributionTaps(const ContributionTable& table, uint32_t output, uint32_t* indices, double* weights);
