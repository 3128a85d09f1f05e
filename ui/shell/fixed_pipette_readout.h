// What the fixed-pipette window shows of a colour in a point's model: the
// densitometer's readouts, with CMYK through the active CMYK path.
#pragma once

#include <cstdint>

#include "ui/shell/densitometer_readout.h"

// The CMYK of a colour by the first path that is active: the separation
// table while that output mode is on, the ICC output transform when ready,
// the CMYK conversion tables (with their gamut test, and the printed colour
// of an out-of-gamut one), else the host's plain readout.
struct PipetteCmyk {
  uint8_t inks[4];  // 0 no ink
  bool outOfGamut;
  uint8_t proof[3];  // the printed colour; only for an out-of-gamut colour
};
PipetteCmyk FixedPipetteCmyk(const uint8_t rgb[3]);

// The values of one column: up to five rows (CMYK: the four inks in percent
// and their sum); CMYK also gives its path's gamut answer and proof.
struct PipetteReadout {
  int rows;
  int32_t values[5];
  PipetteCmyk cmyk;
};
PipetteReadout FixedPipetteReadout(uint8_t model, const uint8_t rgb[3]);
