/*
 * Measures a scanned IT8 target patch by patch and fits corrections that bring it to the reference
 * colours. A pass sums the preview pixels of each patch, records the averages in the shared
 * calibration tables and set, and then either builds the grey row or derives the matrix and cube.
 * The fitting needs the Lab tables, so they are built just before it and freed after it. The
 * tolerance checks read the values the pass has just put in the calibration set. When a pass fails
 * the set is put back, but the averages in the calibration tables stay.
 */
#include "color/it8_measurement.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "color/calibration_tables.h"
#include "color/color_cubes.h"
#include "color/color_matrix.h"
#include "color/lab_rows.h"
#include "foundation/color_hsl.h"
#include "foundation/curves/curve_spline.h"
#include "foundation/curves/inverse_lookup.h"
#include "foundation/global_dib.h"
#include "foundation/memory.h"
#include "records/defaults_block.h"
#include "state/data_source_state.h"

namespace {

constexpr int kGreyRow = kCalibrationRows - 1;  // the tables' row of the grey patches
constexpr int kRowUnits = 15;
constexpr int kPatchCount = kIt8ColourRows * kIt8Columns;  // 264 colour patches
constexpr int kGreyPoints = kIt8Columns + 2;               // the grey patches and the two ends
constexpr int32_t kWideEntries = 16384;
constexpr double kWideGreyScale = 16320;  // 255 x 64: a level of 0..255 on the wide tables
constexpr int kModelSamples = kCalibrationRows * kCalibrationColumns;

// The three models of the colour pass, one per output channel; they exist only during that pass.
PolyModel* gCalibrationModels[3] = {nullptr, nullptr, nullptr};

// The pixel total of one patch per channel, with the number of pixels in it; the averages are
// taken later, at the precision each use needs.
struct PatchSums {
  uint32_t sums[3];
  uint32_t count;
};

// The first patch to trust in the grey row's order test: the darkest patches are noisy.
int FirstOrderedGreyPoint() { return GetDefault(gDefaults, kDefaultLimitGammaSlope) ? 6 : 3; }

// An 8-bit Lab component: truncation of value, limited to a byte.
uint8_t LabByte(double value) {
  // Written as a negation so that NaN also gives 0 and never reaches the cast. Callers add 0.5
  // beforehand when they want rounding.
  if (!(value > 0)) return 0;
  return value >= 255 ? 255 : static_cast<uint8_t>(value);
}

const It8Patch& ReferencePatch(const It8ReferenceData& ref, int r, int c) {
  return r < kIt8ColourRows ? ref.rows[r][c] : ref.grey[c];
}

// Sums the preview pixels of every patch into sums[r][c]; false when the
// frame is too small for the grid or a patch holds no pixels.
bool SumPatches(const It8TargetView& view, PatchSums sums[kCalibrationRows][kCalibrationColumns]) {
  // The control's rectangle moved to the origin. A quarter turn swaps its extents before patches
  // are mapped from display axes to image axes.
  PixelRect bounds = {0, 0, view.control.right - view.control.left, view.control.bottom - view.control.top};
  if (view.quarterTurn) SwapRectExtent(&bounds);
  const double cw = (view.frame.right - view.frame.left) / static_cast<double>(kIt8Columns);
  const double ch = (view.frame.bottom - view.frame.top) / static_cast<double>(kRowUnits);
  // Also rejects an empty or reversed frame, whose cell size is zero or negative.
  if (cw <= 1 || ch <= 1) return false;
  // A tenth of the cell is left out on each side, to keep neighbouring patches and edges out of
  // the average. In a frame 440 wide at 0 a cell is 20 wide, so column 1 is read from 22 to 38.
  const int32_t ix = static_cast<int32_t>(cw * 0.1);
  const int32_t iy = static_cast<int32_t>(ch * 0.1);
  const double frameLeft = view.frame.left, frameTop = view.frame.top;
  for (int r = 0; r < kCalibrationRows; ++r) {
    // Colour row r fills unit r. The grey row spans units 13 to 15 and is twice as high, with unit
    // 12 skipped as the gap.
    const double firstUnit = r < kIt8ColourRows ? r : 13;
    const double lastUnit = r < kIt8ColourRows ? r + 1 : 15;
    for (int c = 0; c < kCalibrationColumns; ++c) {
      PixelRect patch;
      patch.top = static_cast<int32_t>(firstUnit * ch + iy + frameTop);
      patch.bottom = static_cast<int32_t>(lastUnit * ch + frameTop - iy);
      patch.left = static_cast<int32_t>(c * cw + ix + frameLeft);
      patch.right = static_cast<int32_t>((c + 1) * cw + frameLeft - ix);
      MapRectFromPreview(&patch, &bounds, view.flipX, view.flipY, view.quarterTurn);
      // The image's sums clip only at its right and bottom edges.
      const WinRect rect = {std::max(patch.left, 0), std::max(patch.top, 0), patch.right, patch.bottom};
      PatchSums& s = sums[r][c];
      s = PatchSums{{0, 0, 0}, 0};
      SumGlobalDibRect(view.preview, view.invert != 0, s.sums, &s.count, rect);
      // RecordMeasurements divides by this count, so an empty patch has to end the pass here.
      if (s.count == 0) return false;
    }
  }
  return true;
}

// Step one of both passes: the measured tables, and the pass's raw values in
// the calibration set. measuredGrey receives (sum << 8) / count, up to
// 65280, which the set's 16-bit grey row cannot hold.
void RecordMeasurements(bool colourPass, const PatchSums sums[kCalibrationRows][kCalibrationColumns],
                        int64_t measuredGrey[4 * kIt8Columns]) {
  for (int r = 0; r < kCalibrationRows; ++r) {
    for (int c = 0; c < kCalibrationColumns; ++c) {
      const PatchSums& s = sums[r][c];
      double* measured = colourPass ? gCalibrationTables.colourPassMeasured[r][c]
                                    : gCalibrationTables.greyPassMeasured[r][c];
      // The channel average as a fraction: a patch of solid 255 records 1.0.
      for (int k = 0; k < 3; ++k) measured[k] = static_cast<double>(s.sums[k]) / s.count / 255;
      if (!colourPass && r == kGreyRow) {
        // Widened to 64 bits before the shift, because the sum of a bright patch times 256 passes
        // 32 bits above about 65,000 pixels.
        for (int k = 0; k < 3; ++k) measuredGrey[4 * c + k] = (int64_t{s.sums[k]} << 8) / s.count;
        const int64_t all = int64_t{s.sums[0]} + s.sums[1] + s.sums[2];
        measuredGrey[4 * c + 3] = (all << 8) / (3 * int64_t{s.count});
      }
      if (colourPass && r < kIt8ColourRows) {
        int16_t* values = &gCalibrationSet.patchValues[(kIt8Columns * r + c) * 6];
        // The measured average goes into both halves of the six values. CollectColourSamples later
        // replaces the second half with the reference colour, or clears all six when the reference
        // lacks the patch.
        for (int k = 0; k < 3; ++k) values[k] = values[k + 3] = static_cast<int16_t>(s.sums[k] / s.count);
      }
    }
  }
}

// For each channel a spline maps the measured greys to the reference greys on a 16384-entry table.
// Looking the table up backwards then gives the input level that yields each neutral grey. False
// when memory runs out, the greys are out of order or the resulting row is not neutral enough.
bool RunGreyPass(const It8ReferenceData& ref, const int64_t measuredGrey[4 * kIt8Columns]) {
  uint16_t* tables[3];
  bool allocated = true;
  for (auto& table : tables) {
    table = static_cast<uint16_t*>(AllocBlock(kWideEntries * sizeof(uint16_t)));
    allocated = allocated && table;
  }
  int32_t x[3][kGreyPoints], y[3][kGreyPoints];
  bool ordered = allocated;
  for (int k = 0; k < 3 && ordered; ++k) {
    // The curve is pinned at both ends, with the 22 patches in slots 1 to 22 between them.
    x[k][0] = y[k][0] = 0;
    x[k][kGreyPoints - 1] = y[k][kGreyPoints - 1] = kWideEntries - 1;
    for (int j = 0; j < kIt8Columns; ++j) {
      double rgb[3];
      ReferencePatchRgb(ref.grey[j], rgb);
      // Patch 0 goes to slot 22 and patch 21 to slot 1, so that levels rise along the array. A
      // quarter of 65280 is 16320, which puts x on the same scale as y.
      x[k][22 - j] = static_cast<int32_t>(measuredGrey[4 * j + k] * 0.25);
      y[k][22 - j] = static_cast<int32_t>(rgb[k] * kWideGreyScale);
    }
    // Measured levels must not fall from one point to the next; equal neighbours pass. Points
    // before the starting index are not compared.
    for (int i = FirstOrderedGreyPoint(); i < kGreyPoints - 1; ++i)
      if (x[k][i] > x[k][i + 1]) ordered = false;
  }
  if (ordered) {
    for (int k = 0; k < 3; ++k) CurveSplineWide(x[k], y[k], kGreyPoints, kWideEntries - 1, tables[k]);
    for (int j = 0; j < kIt8Columns; ++j) {
      // The mean of the three reference channels is the neutral target, so all three channels are
      // looked up for the same grey.
      const double m = (y[0][22 - j] + y[1][22 - j] + y[2][22 - j]) / 3.0;
      const uint16_t v = static_cast<uint16_t>(m + 0.5);
      for (int k = 0; k < 3; ++k)
        gCalibrationSet.greyRow[4 * j + k] =
            static_cast<int16_t>(InverseLookup16(tables[k], v, kWideEntries) / 64 + 0.5);
      // Back to 0..255 from the wide scale: a mean of 8160 is 127.5, stored as 128.
      gCalibrationSet.greyRow[4 * j + 3] = static_cast<int16_t>(m / 64 + 0.5);
    }
  }
  for (auto& table : tables) FreeBlock(table);
  // The tolerance check reads the row written above, so it must not run when that step was
  // skipped.
  return ordered && GreyRowWithinTolerance();
}

// The colour pass's samples: each channel's model maps the measured colour to the reference colour.
void CollectColourSamples(const It8ReferenceData& ref, PolySampleSet* sets[3]) {
  for (int r = 0; r < kCalibrationRows; ++r) {
    for (int c = 0; c < kCalibrationColumns; ++c) {
      const It8Patch& patch = ReferencePatch(ref, r, c);
      if (r < kIt8ColourRows) {
        int16_t* values = &gCalibrationSet.patchValues[(kIt8Columns * r + c) * 6];
        if (patch.present) {
          // L 0..100 is stretched to a byte, and a and b are shifted by 128: L 50 with a and b 0
          // becomes 128, 128, 128.
          uint8_t lab[3] = {LabByte(patch.L * 2.55 + 0.5), LabByte(patch.a + 128.5), LabByte(patch.b + 128.5)};
          // Converts in place, so the array named lab holds RGB from here on.
          ConvertLab8ToRgb8(lab, 1, 1, false);
          for (int k = 0; k < 3; ++k) values[3 + k] = lab[k];
        } else {
          // Zeros in both halves give no ink deviation, and black lies outside the hue check's
          // lightness range, so the patch affects neither result.
          std::fill(values, values + 6, int16_t{0});
        }
      }
      if (!patch.present) continue;
      double target[3];
      ReferencePatchRgb(patch, target);
      // The grey patches are samples too. The three sets share the measured inputs and differ only
      // in the target channel.
      for (int k = 0; k < 3; ++k) AddPolySample(sets[k], gCalibrationTables.colourPassMeasured[r][c], target[k]);
    }
  }
}

// The order matters: collecting the samples fills in the reference colours that the tolerance
// check and the matrix read, and the cube needs all three fitted models. Any failure skips the
// remaining steps but still reaches the release at the end.
bool RunColourPass(const It8ReferenceData& ref) {
  PolySampleSet* sets[3] = {nullptr, nullptr, nullptr};
  bool ok = true;
  for (int k = 0; k < 3; ++k) {
    gCalibrationModels[k] = CreatePolyModel(1, 3, 3);
    sets[k] = CreatePolySampleSet(kModelSamples, 3);
    ok = ok && gCalibrationModels[k] && sets[k];
  }
  if (ok) {
    CollectColourSamples(ref, sets);
    ok = ColourPatchesWithinTolerance();
  }
  if (ok) {
    DeriveCalibrationMatrix();
    for (int k = 0; k < 3 && ok; ++k) ok = FitPolynomialLeastSquares(gCalibrationModels[k], sets[k]);
  }
  if (ok) {
    gCalibrationTables.cubeChannels = 3;
    gCalibrationTables.cubeNodes = kCubeNodes;
    ok = BuildCubeFromPolyModels(&gCalibrationTables.cube[0][0][0][0], gCalibrationModels);
  }
  // Runs on success and failure alike; clearing the global pointers keeps them from referring to
  // freed models.
  for (int k = 0; k < 3; ++k) {
    FreePolyBlock(sets[k]);
    FreePolyBlock(gCalibrationModels[k]);
    gCalibrationModels[k] = nullptr;
  }
  return ok;
}

bool MeasureAndRun(bool colourPass, const It8ReferenceData* ref, const It8TargetView& view) {
  if (!view.preview) return false;
  PatchSums sums[kCalibrationRows][kCalibrationColumns];
  if (!SumPatches(view, sums)) return false;
  int64_t measuredGrey[4 * kIt8Columns] = {};
  RecordMeasurements(colourPass, sums, measuredGrey);
  // Tested after the recording, so the measured averages are stored even when there is no usable
  // reference.
  if (!ref || !ref->hasLab) return false;
  BuildLabTables(GetDefault(gDefaults, kDefaultDisplayGamma));
  const bool passed = colourPass ? RunColourPass(*ref) : RunGreyPass(*ref, measuredGrey);
  FreeLabTables();
  return passed;
}

struct HslColour {
  double hue, saturation, lightness;
};

HslColour HslOf(const int16_t* rgb) {
  HslColour hsl;
  RgbToHsl(rgb[0] / 255.0, rgb[1] / 255.0, rgb[2] / 255.0, &hsl.hue, &hsl.saturation, &hsl.lightness, 0);
  return hsl;
}

// Hue means little for near-grey, very dark or very light colours, where small errors swing it
// widely, so those are kept out of the comparison.
bool InColourCheck(const HslColour& hsl) {
  return hsl.saturation > 0.1 && hsl.lightness >= 0.2 && hsl.lightness <= 0.7;
}

}  // namespace

void ReferencePatchRgb(const It8Patch& patch, double rgb[3]) {
  const double lab[3] = {patch.L, patch.a, patch.b};
  LabToRgb(lab, rgb);
  // The negated test catches NaN as well. A value outside 0..1, above as well as below, becomes 0.
  for (int k = 0; k < 3; ++k)
    if (!(rgb[k] >= 0 && rgb[k] <= 1)) rgb[k] = 0;
}

bool MeasureIt8Target(uint8_t colourPass, const It8ReferenceData* ref, const It8TargetView& view) {
  // The whole set is copied because a pass writes into it before its checks have run.
  const ColorMatrixLutSet saved = gCalibrationSet;
  if (MeasureAndRun(colourPass != 0, ref, view)) return true;
  gCalibrationSet = saved;
  return false;
}

bool GreyRowWithinTolerance() {
  int counted = 0;
  double largest = 0, total = 0;
  for (int j = 0; j < kIt8Columns; ++j) {
    const HslColour hsl = HslOf(&gCalibrationSet.greyRow[4 * j]);
    if (!(hsl.lightness > 0.2)) continue;
    ++counted;
    largest = std::max(largest, hsl.saturation);
    total += hsl.saturation;
  }
  // The count is tested first: with no patch light enough the check fails instead of dividing by
  // zero.
  return counted > 0 && largest < 0.3 && total / counted < 0.3;
}

bool ColourPatchesWithinTolerance() {
  int counted = 0;
  double largest = 0, total = 0;
  for (int i = 0; i < kPatchCount; ++i) {
    const HslColour measured = HslOf(&gCalibrationSet.patchValues[6 * i]);
    const HslColour reference = HslOf(&gCalibrationSet.patchValues[6 * i + 3]);
    if (!InColourCheck(measured) || !InColourCheck(reference)) continue;
    double d = std::fabs(measured.hue - reference.hue);
    // Hue is a circle of length 1: 0.95 and 0.05 differ by 0.9 directly but lie only 0.1 apart.
    if (d > 0.5) d = 1 - d;
    ++counted;
    largest = std::max(largest, d);
    total += d;
  }
  return counted > 0 && total / counted < 0.1 && largest < 0.25;
}

void DeriveCalibrationMatrix() {
  int64_t weights[kMatrixSectors] = {};
  double sums[kMatrixSectors][3] = {};
  for (int i = 0; i < kPatchCount; ++i) {
    const int16_t* v = &gCalibrationSet.patchValues[6 * i];
    int32_t measured[3], deviation[3];
    for (int k = 0; k < 3; ++k) {
      // The complement turns red, green and blue into cyan, magenta and yellow amounts; the
      // deviation is the reference ink less the measured ink.
      measured[k] = 255 - v[k];
      deviation[k] = (255 - v[3 + k]) - measured[k];
    }
    // Removing the mean leaves the shift in colour without the overall change in density:
    // deviations 10, 4 and 1 become 5, -1 and -4.
    const double mean = (deviation[0] + deviation[1] + deviation[2]) / 3.0;
    int32_t w[kMatrixSectors];
    int64_t total = 0;
    for (int s = 0; s < kMatrixSectors; ++s) {
      w[s] = SectorWeight(s, measured[0], measured[1], measured[2]);
      total += w[s];
    }
    for (int s = 0; s < kMatrixSectors; ++s) {
      // A patch's shift is split among the sectors by their share of its weight. A lone patch with
      // weight 50 of 100 and a shift of 5 adds 2.5, which becomes 2.5 x 100 / 50 = 5 percent
      // below.
      if (w[s] <= 0) continue;
      weights[s] += w[s];
      for (int k = 0; k < 3; ++k) sums[s][k] += w[s] * (deviation[k] - mean) / total;
    }
  }
  for (int s = 0; s < kMatrixSectors; ++s) {
    int16_t* row = &gCalibrationSet.matrix[s * kMatrixColors];
    for (int k = 0; k < 3; ++k) {
      row[k] = 0;
      // A few faint patches can make a sector's mean large: the percent is kept within the matrix's range.
      const double percent = weights[s] > 0 ? sums[s][k] * 100 / weights[s] + 0.5 : 0;
      row[3 + k] = static_cast<int16_t>(std::trunc(std::min(std::max(percent, -32768.0), 32767.0)));
    }
  }
}

bool BuildCubeFromPolyModels(double* cube, PolyModel* models[3]) {
  if (!cube || !models) return false;
  for (int k = 0; k < 3; ++k) {
    const PolyModel* m = models[k];
    // All three models are checked before the first node is written, so a refusal leaves the cube
    // untouched.
    if (!m || m->variableCount != 3 || m->fittedCount <= 0 || m->fittedCount != m->termCount) return false;
  }
  // Nodes stand 8 levels apart, but the last is 255 where the step would give 256, so that white
  // is a node.
  auto level = [](int i) { return (i < kCubeNodes - 1 ? 8 * i : 255) / 255.0; };
  for (int i0 = 0; i0 < kCubeNodes; ++i0) {
    for (int i1 = 0; i1 < kCubeNodes; ++i1) {
      for (int i2 = 0; i2 < kCubeNodes; ++i2) {
        const double in[3] = {level(i0), level(i1), level(i2)};
        const double mean = (in[0] + in[1] + in[2]) / 3;
        const double chroma = std::sqrt((in[0] - mean) * (in[0] - mean) + (in[1] - mean) * (in[1] - mean) +
                                        (in[2] - mean) * (in[2] - mean));
        // Neutral colours keep the identity; the fitted correction fades in over the first 0.1 of chroma.
        const double t = std::min(1.0, 10 * chroma);
        // At a chroma of 0.05 t is 0.5, and the node is half fitted value and half input. The
        // clamp holds back a polynomial that overshoots 0..1.
        for (int k = 0; k < 3; ++k) {
          const double fitted = t > 0 ? EvalPolyModel(models[k], in) : 0;
          *cube++ = std::min(1.0, std::max(0.0, t * fitted + (1 - t) * in[k]));
        }
      }
    }
  }
  return true;
}

void CubeRgbToXyz(double* out, const double* in, int32_t nodesPerAxis, double gamma) {
  if (!out || !in || nodesPerAxis <= 0) return;
  BuildLabTables(gamma);
  // Counted in 64 bits, because the cube of the axis length passes 31 bits from 1291 nodes on.
  const int64_t count = int64_t{nodesPerAxis} * nodesPerAxis * nodesPerAxis;
  for (int64_t i = 0; i < count; ++i) RgbToXyz(in + 3 * i, out + 3 * i);
  FreeLabTables();
}
