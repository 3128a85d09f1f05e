// An IT8 reference file from fuzzed bytes, parsed as the calibration reads
// it; a reference the parser accepts is stored in the calibration tables and
// drives both measuring passes over a small grey target and the grey-balance
// points, so that odd reference values (huge, not numbers) run through the maths.
#include <cstring>

#include "color/calibration_tables.h"
#include "color/color_matrix.h"
#include "color/grey_row_curve.h"
#include "color/it8_measurement.h"
#include "color/it8_reference.h"
#include "foundation/global_dib.h"
#include "state/data_source_state.h"
#include "tools/fuzz/fuzz_target.h"

namespace {

// 44 x 30 pixels: two pixels per cell, a ramp of greys from left to right.
GlobalDib SmallTarget() {
  static GlobalDib image = nullptr;
  if (!image) {
    image = CreateGlobalDib(30, 44, 24, true);
    for (int32_t y = 0; y < 30; ++y)
      for (int32_t x = 0; x < 44; ++x)
        std::memset(GlobalDibBits(image) + y * GlobalDibStride(image) + 3 * x, 250 - 5 * x, 3);
  }
  return image;
}

void RunCalibration(const It8ReferenceData& ref) {
  static const float kBasis[8] = {0.64f, 0.33f, 0.30f, 0.60f, 0.15f, 0.06f, 0.3127f, 0.3290f};
  std::memcpy(DefaultsBytes(gDefaults, kDefaultPrimaries), kBasis, 24);
  std::memcpy(DefaultsBytes(gDefaults, kDefaultWhitePoint), kBasis + 6, 8);
  SetDefault(gDefaults, kDefaultDisplayGamma, 1.8f);
  ResetCalibrationTables(&gCalibrationTables);
  ResetGreyRowTable(0, 87);
  StoreReferenceInCalibration(&gCalibrationTables, &ref);
  It8TargetView view{};
  view.preview = SmallTarget();
  view.control = PixelRect{0, 0, 44, 30};
  view.frame = view.control;
  MeasureIt8Target(0, &ref, view);
  MeasureIt8Target(1, &ref, view);
  gCalibrationTables.greyDone = 1;
  double x[24], y[24];
  int32_t count = 0;
  GreyRowCurvePoints(x, y, &count, 24, 4096, 1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size >= UINT32_MAX) return 0;
  MemHandle text = NewMemHandle(static_cast<uint32_t>(size) + 1);
  if (!text) return 0;
  if (size > 0) std::memcpy(text->data, data, size);
  static It8ReferenceData ref;
  if (ParseIt8Reference(text, &ref)) RunCalibration(ref);
  DisposeMemHandle(text);
  return 0;
}
