/*
 * Produces the column of values for a colour in a point's model. CMYK is worked out here, by the
 * first active of four paths, and its inks then go through the densitometer's percentage step; the
 * other models are handed to the densitometer's readout whole.
 */
#include "ui/shell/fixed_pipette_readout.h"

#include "color/cmyk_tables.h"
#include "color/color_profile_set.h"
#include "color/lab_rows.h"
#include "color/separation_tables.h"
#include "color/soft_proof_cube.h"
#include "records/defaults_block.h"
#include "state/data_source_state.h"
#include "tone/fixed_pipette_layout.h"
#include "ui/shell/colour_readouts.h"

// A point's model number is passed on to the densitometer's functions untranslated, so the two
// enumerations must keep the same values.
static_assert(int{kPointCmyk} == int{kReadoutCmyk} && int{kPointGrey} == int{kReadoutGrey} &&
                  int{kPointLch} == int{kReadoutLch},
              "the point models are the densitometer's");

namespace {

constexpr int16_t kOutputSeparationMode = 3;

bool SeparationOutputOn() {
  // Loaded tables alone are not enough here, while the densitometer's own CMYK uses them as soon
  // as they are ready; the two can therefore show different inks for one colour.
  return GetDefault(gDefaults, kDefaultOutputCmsMode) == kOutputSeparationMode &&
         GetDefault(gDefaults, kDefaultSeparationTablesInUse) != 0 && AreSeparationTablesReady();
}

// Through 16-bit L*a*b*; an out-of-gamut colour also gets its printed colour.
void SeparateThroughCmykTables(const uint8_t rgb[3], PipetteCmyk* out) {
  // The Lab tables are built for this one colour and freed at the end, so an early return in
  // between would leave them allocated.
  BuildLabTables(GetDefault(gDefaults, kDefaultDisplayGamma));
  uint16_t lab[3];
  ConvertRgb8ToLab16(rgb, lab, 1, 3, 1, 3, 1);
  SeparateLine16To8(lab, out->inks, 1, 3, 1, 4, 1);
  out->outOfGamut = !IsInGamut(lab);
  if (out->outOfGamut && gCmykConversionTables.reverse) ProofCmykInks(out->inks, out->proof, 1);
  FreeLabTables();
}

}  // namespace

PipetteCmyk FixedPipetteCmyk(const uint8_t rgb[3]) {
  PipetteCmyk out{};
  // The proof starts as the colour itself and keeps that value unless the conversion tables find
  // it out of gamut and have a reverse table.
  for (int c = 0; c < 3; ++c) out.proof[c] = rgb[c];
  if (SeparationOutputOn()) {
    SeparateLinePlanar8(&rgb[0], &rgb[1], &rgb[2], &out.inks[0], &out.inks[1], &out.inks[2], &out.inks[3], 1);
  } else if (IsOutputTransformReady()) {
    TranslateOutputLine(rgb, out.inks, 1, 1, 1, 0);
  } else if (gCmykConversionTables.forward) {
    SeparateThroughCmykTables(rgb, &out);
  } else {
    uint8_t outOfGamut = 0;
    RgbToCmykReadout(rgb, out.inks, &outOfGamut);
    out.outOfGamut = outOfGamut != 0;
  }
  return out;
}

PipetteReadout FixedPipetteReadout(uint8_t model, const uint8_t rgb[3]) {
  PipetteReadout out{};
  out.rows = FixedPointValueRows(model);
  if (model == kPointCmyk) {
    out.cmyk = FixedPipetteCmyk(rgb);
    const ReadoutValues inks = ReadoutOfInks(out.cmyk.inks, out.cmyk.outOfGamut);
    for (int i = 0; i < 4; ++i) out.values[i] = inks.values[i];
    // The fifth value is the ink total, which the other models leave at 0.
    out.values[4] = inks.totalInk;
    return out;
  }
  const ReadoutValues values = ReadoutOfColour(model, rgb);
  for (int i = 0; i < out.rows; ++i) out.values[i] = values.values[i];
  return out;
}
