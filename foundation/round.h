// The one rounding rule of the data source: truncation toward zero of x + 0.5.
// Every subsystem rounds through this, so that host and product agree.
#pragma once

#include <cmath>
#include <cstdint>

// Values stored records or damaged files drive past int32 stop at its ends,
// and one that is no number gives 0: the conversion itself is never undefined.
inline int32_t TruncRound(double x) {
  const double shifted = x + 0.5;
  if (std::isnan(shifted)) return 0;
  if (shifted <= double{INT32_MIN} - 1.0) return INT32_MIN;
  if (shifted >= double{INT32_MAX} + 1.0) return INT32_MAX;
  return static_cast<int32_t>(shifted);
}
