// The IT8 calibration proper: the patches of a scanned IT8 target measured on
// the preview, the grey balance (grey pass), and the calibration matrix and
// cube fitted to the colour patches (colour pass), each checked against fixed
// tolerances. The target fills the current frame: 22 columns by 15 row units,
// colour rows A-L in units 0-11, a gap, the grey row in units 13-15.
#pragma once

#include <cstdint>

#include "color/it8_reference.h"
#include "foundation/dib.h"
#include "foundation/least_squares.h"
#include "foundation/orientation_maps.h"

// Where the target lies, as the IT8 dialog finds it on the preview.
struct It8TargetView {
  const DibHeader* preview;  // the preview image; null when there is none
  PixelRect control;         // client rectangle of the preview control, at the origin, in display axes
  PixelRect frame;           // the current frame in preview (display) pixels, clipped
  uint8_t flipX, flipY, quarterTurn;  // the preview orientation
  uint8_t invert;                     // the frame reads the preview inverted (negatives)
};

// One pass: 0 the grey pass, 1 the colour pass. Fills the measured tables of
// the calibration tables in every case; on any failure the calibration set is
// as before the call and false is returned.
bool MeasureIt8Target(uint8_t colourPass, const It8ReferenceData* ref, const It8TargetView& view);

// The RGB (0..1) of a reference patch's L*a*b*, inside the Lab tables' brackets;
// a value that is no number gives 0.
void ReferencePatchRgb(const It8Patch& patch, double rgb[3]);

// The grey row of the calibration set is neutral enough: among its patches
// lighter than 0.2, the largest and the mean saturation are below 0.3.
bool GreyRowWithinTolerance();
// The measured colours (patch values 0-2) lie near the reference colours
// (values 3-5) in hue: over the saturated mid-tone patches the mean hue
// distance is below 0.1 and the largest below 0.25.
bool ColourPatchesWithinTolerance();
// The calibration matrix from the patch values: per hue sector the weighted
// mean ink deviation, in the cyan, magenta and yellow columns.
void DeriveCalibrationMatrix();
// The 33-grid cube (node order, values 0..1) from the three fitted models,
// faded into the identity near the grey axis. False unless all three are
// fitted models of 3 variables.
bool BuildCubeFromPolyModels(double* cube, PolyModel* models[3]);

// nodesPerAxis^3 RGB triples (0..1) to XYZ under the Lab tables of gamma.
// Nothing when out or in is null.
void CubeRgbToXyz(double* out, const double* in, int32_t nodesPerAxis, double gamma);
