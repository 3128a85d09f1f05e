#include "color/grey_row_curve.h"

#include "color/calibration_tables.h"
#include "color/color_matrix.h"
#include "color/it8_measurement.h"
#include "color/lab_rows.h"
#include "records/defaults_block.h"
#include "state/data_source_state.h"

namespace {

constexpr int kGreyRow = kCalibrationRows - 1;
constexpr int kGreyPatches = kCalibrationColumns;

// The 0.1 rule: a point is taken only when it lies clearly right of the last one.
void AddPoint(double* x, double* y, int32_t* count, double px, double py) {
  if (!(px > x[*count - 1] + 0.1)) return;
  x[*count] = px;
  y[*count] = py;
  ++*count;
}

}  // namespace

void GreyRowCurvePoints(double* x, double* y, int32_t* count, int32_t maxPoints, int32_t range, int16_t channel) {
  *count = 0;
  if (maxPoints < 2) return;
  x[0] = y[0] = 0;
  *count = 1;
  const double top = range - 1;
  // The darkest patches are noisy; the option leaves out more of them.
  const int first = kGreyPatches - 1 - (GetDefault(gDefaults, kDefaultLimitGammaSlope) ? 6 : 3);
  const CalibrationTables& tables = gCalibrationTables;
  if (channel >= 0 && channel <= 2) {
    if (tables.greyDone && tables.referenceHasLab && tables.rows >= kCalibrationRows &&
        tables.columns >= kCalibrationColumns) {
      // The measured grey row against the reference greys.
      const bool built = LabTablesBuilt();
      if (!built) BuildLabTables(GetDefault(gDefaults, kDefaultDisplayGamma));
      for (int j = first; j >= 0 && *count < maxPoints - 1; --j) {
        const It8Patch& patch = tables.reference[kGreyRow][j];
        if (!patch.present) continue;
        double rgb[3];
        ReferencePatchRgb(patch, rgb);
        AddPoint(x, y, count, top * tables.greyPassMeasured[kGreyRow][j][channel], top * rgb[channel]);
      }
      if (!built) FreeLabTables();
    } else {
      // The grey-row table: the levels that reproduce each reference grey.
      const int16_t* row = gCalibrationSet.greyRow;
      for (int j = first; j >= 0 && *count < maxPoints - 1; --j)
        AddPoint(x, y, count, row[4 * j + channel] / 255.0 * top, row[4 * j + 3] / 255.0 * top);
    }
  }
  x[*count] = y[*count] = range;
  ++*count;
}
