/*
 * Carries a band of image rows through colour correction and sharpening in place, then into its
 * output colour form. CorrectBandRows works on the planes as read; ConvertBandRows then makes Lab,
 * transformed or four-plane CMYK rows from the result. In the reverse order the RGB corrections
 * would meet converted values. Both take their choices from the job, its frame and the global
 * defaults. The sharpening filters return a row count that replaces the current one, so the caller
 * must go on with the returned value.
 */
#include "session/band_corrections.h"

#include <algorithm>
#include <cstring>

#include "color/cmyk_tables.h"
#include "color/color_profile_set.h"
#include "color/cube_services.h"
#include "color/lab_rows.h"
#include "color/row_corrections.h"
#include "color/separation_tables.h"
#include "foundation/bits.h"
#include "records/defaults_block.h"
#include "records/frame_record.h"
#include "session/band_producer.h"
#include "session/device_state.h"
#include "session/reduction_tables.h"
#include "sharpen/band_filters.h"
#include "state/data_source_state.h"

namespace {

constexpr int16_t kOutputLab = 4;
constexpr int16_t kOutputTransform = 2;
constexpr int16_t kOutputSeparation = 3;
constexpr int16_t kOutputLabSeparation = 5;
// Compared with the input mode, not the output mode, so sharing the value 3 with kOutputSeparation
// is no clash.
constexpr int16_t kInputCalibration = 3;

// Excludes just modes 0 and 2, whereas SharpensAfterLab accepts a fixed list. Modes 3, 7 and 8
// therefore sharpen a colour band for other outputs but leave a three-plane Lab band unsharpened.
bool SharpensBeforeOutput(const FrameRecord& frame) { return frame.filterMode != 0 && frame.filterMode != 2; }
bool SharpensAfterLab(const FrameRecord& frame) {
  switch (frame.filterMode) {
    case 1: case 4: case 5: case 6: case 9: case 10: case 11: case 12: return true;
    default: return false;
  }
}

// The film set applies to negatives only where the device's film-correction switch is on.
bool FilmSetReady() { return gDeviceLayer.description.filmCorrection && IsSelectiveColorReady(); }

// One planar row through the twelve-colour matrix of the frame's regions;
// x, y place it in the frame.
void RegionMatrixLine8(uint8_t* row, int32_t width, int32_t planeOffset, int32_t x, int32_t y) {
  const ColorMatrixLutSet& set = gRegionMatrixSet;
  // Without entries the row stays as it is, so the caller needs no check of its own.
  if (!set.entries) return;
  ApplyColorMatrix8(row, row, reinterpret_cast<const ColorMatrixLut*>(set.entries->data), set.entryCount,
                    static_cast<uint16_t>(width), 1, static_cast<int16_t>(planeOffset), static_cast<uint16_t>(x),
                    static_cast<uint16_t>(y), &set);
}
void RegionMatrixLine16(uint16_t* row, int32_t width, int32_t planeOffset, int32_t x, int32_t y) {
  const ColorMatrixLutSet& set = gRegionMatrixSet;
  if (!set.entries) return;
  ApplyColorMatrix16(row, row, reinterpret_cast<const ColorMatrixLut*>(set.entries->data), set.entryCount, width, 1,
                     static_cast<uint16_t>(planeOffset), static_cast<uint16_t>(x), static_cast<uint16_t>(y), &set);
}

// One planar 8-bit RGB row through the calibration's 8-bit cube, in place.
void CalibrationCubeLine(uint8_t* row, int32_t count, int32_t planeOffset) {
  // Source and destination share one step and plane offset, so each result lands on the sample it
  // came from.
  const int16_t offset = static_cast<int16_t>(planeOffset);
  ApplyColorCube8(row, row, CalibrationCube8(), count, 1, offset, 1, offset, 0, 0, nullptr);
}

// Reduces 16-bit samples in place, or leaves them alone when the option is off or no table is
// loaded. The strides come from planes and columns, not lineBytes, so the rows must follow each
// other without padding.
void ReduceZirRows(const BandCorrectionJob& job, uint8_t* at, int32_t rows) {
  if (!GetDefault(gDefaults, kDefaultZirOutputReduction) || gScanReduction.table.empty()) return;
  uint16_t* samples = reinterpret_cast<uint16_t*>(at);
  const uint32_t columns = static_cast<uint32_t>(job.columns);
  const uint32_t rowSamples = static_cast<uint32_t>(job.planes) * columns;
  ApplyReductionTable(gScanReduction.table, gScanReduction.inBits, gScanReduction.outBits, samples, samples,
                      static_cast<uint32_t>(rows), columns, static_cast<uint32_t>(job.planes), rowSamples, columns,
                      rowSamples, columns, false);
}

// The scanner transform takes a row's planes as 4-byte pixels and gives them back.
void TranslateRowThroughScanner(const BandCorrectionJob& job, uint8_t* row) {
  // With 100 columns, pixel 5 gathers row[5], row[105] and row[205] into work bytes 20 to 22. The
  // work buffer needs four bytes per column; the fourth byte is filler and is not copied back.
  const int32_t columns = job.columns;
  uint8_t* pixels = job.work;
  for (int32_t x = 0; x < columns; ++x) {
    pixels[4 * x] = row[x];
    pixels[4 * x + 1] = row[columns + x];
    pixels[4 * x + 2] = row[2 * columns + x];
    pixels[4 * x + 3] = 0;
  }
  TranslateLine8(pixels, pixels, static_cast<uint16_t>(columns), 4, kBitmapXbgrQuads,
                 static_cast<uint8_t*>(job.transformLine));
  for (int32_t x = 0; x < columns; ++x) {
    row[x] = pixels[4 * x];
    row[columns + x] = pixels[4 * x + 1];
    row[2 * columns + x] = pixels[4 * x + 2];
  }
}

// Three read planes into four CMYK planes.
void SeparateRows(const BandCorrectionJob& job, uint8_t* at, int32_t rows) {
  const int32_t columns = job.columns;
  const int16_t outputMode = GetDefault(gDefaults, kDefaultOutputCmsMode);
  const bool sixteen = job.bits == 16;
  const uint32_t lineBytes = job.lineBytes;
  const uint32_t rowBytes = job.rowBytes;
  uint8_t* work = job.work;
  // Output rows are longer than input rows, so writing in place would overwrite input not yet
  // read. With 100 8-bit columns, row 1 is read from byte 300 but written to 400..799, over the
  // old row 2. The work buffer must hold all the input rows, and the band must have room for rows
  // times rowBytes.
  std::memmove(work, at, static_cast<size_t>(rows) * lineBytes);

  // These tables serve 8-bit rows alone; a 16-bit band in this mode takes the fallback that copies
  // the RGB planes.
  const bool separate = outputMode == kOutputSeparation && GetDefault(gDefaults, kDefaultSeparationTablesInUse) &&
                        AreSeparationTablesReady();
  const bool transform = outputMode == kOutputTransform && IsOutputTransformReady();
  // Without a line buffer this route is off and the rows take the fallback. The buffer carries one
  // row at a time as 16-bit Lab, even when the band is 8-bit.
  const bool lab = outputMode == kOutputLabSeparation && job.labLine;
  uint16_t* labLine = static_cast<uint16_t*>(job.labLine);
  // The L*a*b* line and the ink rows are planar.
  const uint32_t plane = static_cast<uint32_t>(columns);
  for (int32_t y = rows - 1; y >= 0; --y) {
    const uint8_t* in = work + static_cast<size_t>(y) * lineBytes;
    uint8_t* out = at + static_cast<size_t>(y) * rowBytes;
    if (sixteen) {
      const uint16_t* in16 = reinterpret_cast<const uint16_t*>(in);
      uint16_t* out16 = reinterpret_cast<uint16_t*>(out);
      if (transform) {
        TranslateOutputLine16(in16, out16, static_cast<uint32_t>(columns), true);
      } else if (lab) {
        ConvertRgb16ToLab16(in16, labLine, columns, 1, columns, 1, columns, false);
        SeparateLine16(labLine, out16, columns, 1, plane, 1, plane);
      } else {
        // No separation: the RGB planes stay and black stays empty.
        std::memcpy(out16, in16, lineBytes);
        std::fill(out16 + 3 * columns, out16 + 4 * columns, uint16_t{65535});
      }
    } else if (separate) {
      SeparateLinePlanar8(in, in + columns, in + 2 * columns, out, out + columns, out + 2 * columns,
                          out + 3 * columns, columns);
    } else if (transform) {
      TranslateOutputLine(in, out, static_cast<uint32_t>(columns), 0, true, 0);
    } else if (lab) {
      ConvertRgb8ToLab16(in, labLine, columns, 1, columns, 1, columns);
      SeparateLine16To8(labLine, out, columns, 1, plane, 1, plane);
    } else {
      // Same fallback as for 16 bits: three planes are copied and the black plane is filled with
      // 255.
      std::memcpy(out, in, lineBytes);
      std::memset(out + 3 * columns, 255, columns);
    }
  }
  // The complement covers all four planes, whichever route filled them. In the fallback a red of
  // 10 becomes 245, and the black fill of 255 becomes 0.
  if (!job.complementCmyk) return;
  // Treats the band as one unbroken run, which holds only if rowBytes is exactly four planes of
  // columns samples.
  const uint32_t samples = static_cast<uint32_t>(rows) * columns * 4;
  if (sixteen) {
    uint16_t* values = reinterpret_cast<uint16_t*>(at);
    for (uint32_t i = 0; i < samples; ++i) values[i] = static_cast<uint16_t>(65535 - values[i]);
  } else {
    InvertByteSpan(at, samples);
  }
}

}  // namespace

int32_t CorrectBandRows(const BandCorrectionJob& job, uint8_t* at, int32_t rows) {
  const FrameRecord& frame = job.frame;
  const int32_t columns = job.columns;
  const bool negative = GetDefault(gDefaults, kDefaultNegativeMode) != 0;
  const int16_t outputMode = GetDefault(gDefaults, kDefaultOutputCmsMode);

  // Such a band gets the reduction alone and skips every later correction, sharpening included.
  if (job.zir) {
    ReduceZirRows(job, at, rows);
    return rows;
  }
  // One-bit rows pack several pixels into a byte, so the sample-wise steps below cannot apply.
  if (job.bits == 1) return rows;
  if (job.planes == 1) {
    // A single plane has no colour to correct, so sharpening is its only step, whatever the output
    // mode.
    if (SharpensBeforeOutput(frame)) rows = SharpenBandB(at, job.sampleFactor, job.lineBytes, rows);
    return rows;
  }

  const uint32_t lineBytes = job.lineBytes;
  if (job.bits == 8) {
    // The device layer delivers 8-bit rows as red, green, blue planes, so no
    // plane exchange is left to do; the scanner transform takes them as pixels.
    const bool cube = !gSixteenBitColorOption && GetDefault(gDefaults, kDefaultInputCmsMode) == kInputCalibration &&
                      !negative;
    for (int32_t y = 0; y < rows; ++y) {
      uint8_t* row = at + static_cast<size_t>(y) * lineBytes;
      // The scanner transform comes before the cube, so the cube sees its result. Both are
      // confined to 8-bit bands, and the cube also to positives.
      if (job.transformLine) TranslateRowThroughScanner(job, row);
      if (cube) CalibrationCubeLine(row, columns, columns);
    }
  }

  const bool sixteen = job.bits == 16;
  // The film set runs before sharpening and passes false as the last argument; the region step
  // below calls the same routines with true.
  if (negative && FilmSetReady())
    for (int32_t y = 0; y < rows; ++y) {
      uint8_t* row = at + static_cast<size_t>(y) * lineBytes;
      if (sixteen)
        SelectiveColorLine16(reinterpret_cast<uint16_t*>(row), columns, columns, job.regionX, job.regionY + y, false);
      else
        SelectiveColorLine8(row, columns, columns, job.regionX, job.regionY + y, false);
    }
  // Lab output waits for ConvertBandRows, which sharpens after the conversion; filtering here as
  // well would sharpen twice.
  if (SharpensBeforeOutput(frame) && outputMode != kOutputLab)
    rows = SharpenBandA(at, job.sampleFactor, lineBytes, rows);
  // Each row gets either the selective colours or the region matrix, never both. This loop uses
  // the row count that sharpening returned.
  if (AreRegionCorrectionsReady()) {
    const bool selective = frame.selectiveColorMode == 1;
    for (int32_t y = 0; y < rows; ++y) {
      uint8_t* row = at + static_cast<size_t>(y) * lineBytes;
      uint16_t* row16 = reinterpret_cast<uint16_t*>(row);
      // The correction needs the row's place in the frame, not in the band: with regionY 200, row
      // 3 is looked up at 203.
      const int32_t gridY = job.regionY + y;
      if (selective && sixteen) SelectiveColorLine16(row16, columns, columns, job.regionX, gridY, true);
      else if (selective) SelectiveColorLine8(row, columns, columns, job.regionX, gridY, true);
      else if (sixteen) RegionMatrixLine16(row16, columns, columns, job.regionX, gridY);
      else RegionMatrixLine8(row, columns, columns, job.regionX, gridY);
    }
  }
  return rows;
}

int32_t ConvertBandRows(const BandCorrectionJob& job, uint8_t* at, int32_t rows) {
  // Tested before the plane count because the separation reads three planes and writes four; the
  // row count does not change.
  if (job.outputPlanes == 4) {
    SeparateRows(job, at, rows);
    return rows;
  }
  if (job.planes != 3) return rows;
  const int16_t outputMode = GetDefault(gDefaults, kDefaultOutputCmsMode);
  const int32_t columns = job.columns;
  const uint32_t lineBytes = job.lineBytes;
  const bool sixteen = job.bits == 16;
  // Sixteen-bit rows are converted one by one, the 8-bit band in a single call. Both overwrite the
  // RGB planes, so the sharpening that follows works on Lab values.
  if (outputMode == kOutputLab) {
    if (sixteen)
      for (int32_t y = 0; y < rows; ++y) {
        uint16_t* row = reinterpret_cast<uint16_t*>(at + static_cast<size_t>(y) * lineBytes);
        ConvertRgb16ToLab16(row, row, columns, 1, columns, 1, columns, false);
      }
    else
      ConvertRgb8ToLab8(at, rows, columns, job.signedLab8);
    if (SharpensAfterLab(job.frame)) rows = SharpenBandB(at, job.sampleFactor, lineBytes, rows);
  } else if (outputMode == kOutputTransform && IsOutputTransformReady()) {
    for (int32_t y = 0; y < rows; ++y) {
      uint8_t* row = at + static_cast<size_t>(y) * lineBytes;
      if (sixteen)
        TranslateOutputLine16(reinterpret_cast<uint16_t*>(row), reinterpret_cast<uint16_t*>(row),
                              static_cast<uint32_t>(columns), false);
      else
        TranslateOutputLine(row, row, static_cast<uint32_t>(columns), 0, false, 0);
    }
  }
  return rows;
}
