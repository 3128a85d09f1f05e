/*
 * Computes which source samples an output sample reads and with what weight, by a sinc for
 * reductions and by a cubic otherwise. DescribeContributionTable must run first, since it fixes
 * the scale, kernel and tap count that FillContributionTaps then uses for one output at a time.
 * Indices are clamped to the source, so taps past an edge repeat the edge sample, while the
 * returned first position stays unclamped.
 */
#include "session/resample_table.h"

#include <cmath>

#include "foundation/round.h"

namespace {

const double kPi = 3.1415926535;
// Below this the sinc is 1 to the precision the weights are used with.
const double kSincFlat = 0.0031415926535;

uint32_t ClampPosition(double position, uint32_t size) {
  if (position < 0.0) return 0;
  if (position > size - 1.0) return size - 1;
  return static_cast<uint32_t>(position);
}

// Sinc taps around centre, normalised to a sum of 1.
int32_t FillSincTaps(const ContributionTable& table, double centre, uint32_t* indices, double* weights) {
  const double k = kPi / table.scale;
  // The taps end at the last whole position within centre + support. For 9 samples to 5 the scale
  // is 2, support 4 and taps 8; output 1 has centre 2, so first is 6 - 8 + 1 = -1 and the taps
  // cover -1 to 6.
  const double first = std::floor(centre + table.support) - table.taps + 1;
  double sum = 0.0;
  for (uint32_t t = 0; t < table.taps; ++t) {
    const double position = first + t;
    const double distance = std::fabs(position - centre);
    double weight = 0.0;
    if (distance < table.support) {
      const double x = distance * k;
      // On the centre sample x is 0, where sin(x) / x would be 0 / 0.
      weight = x <= kSincFlat ? 1.0 : std::sin(x) / x;
    }
    weights[t] = weight;
    indices[t] = ClampPosition(position, table.sourceSize) * table.elementStep;
    sum += weight;
  }
  if (sum != 0.0) {
    for (uint32_t t = 0; t < table.taps; ++t) weights[t] /= sum;
  }
  return static_cast<int32_t>(first);
}

// The four cubic taps floor(c) - 1 .. floor(c) + 2; any further taps weigh nothing.
int32_t FillCubicTaps(const ContributionTable& table, double centre, uint32_t* indices, double* weights) {
  const double base = std::floor(centre);
  const double f = centre - base;
  const double f2 = f * f;
  const double f3 = f2 * f;
  // These sum to 1 for any f, so no normalising follows. f = 0 gives 0, 1, 0, 0; f = 0.5 gives
  // -0.0625, 0.5625, 0.5625, -0.0625.
  const double cubic[4] = {
      f2 - f3 / 2 - f / 2,
      1.5 * f3 - 2.5 * f2 + 1,
      f / 2 + 2 * f2 - 1.5 * f3,
      f3 / 2 - f2 / 2,
  };
  for (uint32_t t = 0; t < table.taps; ++t) {
    weights[t] = t < 4 ? cubic[t] : 0.0;
    indices[t] = ClampPosition(base - 1 + t, table.sourceSize) * table.elementStep;
  }
  return static_cast<int32_t>(base - 1);
}

}  // namespace

bool DescribeContributionTable(ContributionTable* table, uint32_t sourceSize, uint32_t outputSize) {
  *table = ContributionTable();
  if (sourceSize == 0 || outputSize == 0) return false;
  table->sourceSize = sourceSize;
  table->outputSize = outputSize;
  table->elementStep = 1;
  // One output has no spacing to derive a scale from: it sits on the centre sample.
  table->scale = outputSize == 1 ? 0.0 : (sourceSize - 1.0) / (outputSize - 1.0);
  if (table->scale > 1.0) {
    table->kernel = kKernelSinc;
    table->support = 2.0 * table->scale;
  } else {
    table->kernel = kKernelCubic;
    table->support = 2.0;
  }
  table->taps = static_cast<uint32_t>(2.0 * table->support);
  return true;
}

int32_t FillContributionTaps(const ContributionTable& table, uint32_t output, uint32_t* indices, double* weights) {
  const double centre = table.outputSize == 1 ? TruncRound((table.sourceSize - 1) / 2.0) : output * table.scale;
  return table.kernel == kKernelSinc ? FillSincTaps(table, centre, indices, weights)
                                     : FillCubicTaps(table, centre, indices, weights);
}
