/*
 * Gives scan tests both the global state a band's steps depend on and the rows expected once those
 * steps have run. The state functions write the defaults, the calibration set, the device layer, a
 * frame record and small table and profile files; ApplySteps then runs a copy of the rows through
 * the row kernels under that same state, so the state has to be set up first. The colour module's
 * transforms are the exception: the model works out their result itself and has to agree with
 * InvertingTranslation. ExpectSameRows closes the round by comparing a scan's rows with the
 * modelled ones.
 */
#include "session/tests/band_step_model.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <utility>

#include "color/cmyk_tables.h"
#include "color/color_calibration.h"
#include "color/color_cubes.h"
#include "color/color_management.h"
#include "color/color_matrix.h"
#include "color/color_profile_set.h"
#include "color/lab_rows.h"
#include "color/row_corrections.h"
#include "color/selective_color.h"
#include "color/separation_tables.h"
#include "color/tests/color_test_support.h"
#include "records/defaults_block.h"
#include "session/device_state.h"
#include "session/frame_geometry.h"
#include "sharpen/sharpen_kernels.h"
#include "state/data_source_state.h"

// Planes follow one another within a row, so a sample lies c * columns + x samples into it. With 4
// columns at 16 bits, x = 1 in plane 2 starts at byte (2 * 4 + 1) * 2 = 18 of the row. Nothing
// checks the range; x, y and c must lie inside the image.
uint16_t BandRows::Sample(int32_t x, int32_t y, int32_t c) const {
  const uint8_t* at = Row(y) + (static_cast<size_t>(c) * columns + x) * SampleBytes();
  if (bits != 16) return at[0];
  uint16_t value;
  std::memcpy(&value, at, 2);
  return value;
}

// Below 16 bits the value is cut to its low byte, so 300 would be stored as 44; callers keep
// values within the depth.
void BandRows::SetSample(int32_t x, int32_t y, int32_t c, uint16_t value) {
  uint8_t* at = Row(y) + (static_cast<size_t>(c) * columns + x) * SampleBytes();
  if (bits == 16) std::memcpy(at, &value, 2);
  else at[0] = static_cast<uint8_t>(value);
}

BandRows RowsOf(int32_t rows, int32_t columns, int32_t planes, int32_t bits,
                const std::function<uint16_t(int32_t x, int32_t y, int32_t c)>& sample) {
  BandRows image;
  image.rows = rows;
  image.columns = columns;
  image.planes = planes;
  image.bits = bits;
  // RowBytes multiplies planes, columns and the sample size, so those fields have to be set before
  // the buffer is sized.
  image.bytes.resize(image.RowBytes() * static_cast<size_t>(rows));
  for (int32_t y = 0; y < rows; ++y)
    for (int32_t c = 0; c < planes; ++c)
      for (int32_t x = 0; x < columns; ++x) image.SetSample(x, y, c, sample(x, y, c));
  return image;
}

// The size comes from the frame's scan pixels, not from the image, so the image must be at least
// that large.
BandRows RowsOfImage(const ExpectedImage& image, const FrameRecord& frame) {
  return RowsOf(frame.scanPixelHeight, frame.scanPixelWidth, static_cast<int32_t>(image.samplesPerPixel),
                static_cast<int32_t>(image.bits), [&image](int32_t x, int32_t y, int32_t c) {
                  return image.At(static_cast<uint32_t>(x), static_cast<uint32_t>(y), static_cast<uint32_t>(c));
                });
}

BandRows RowsOfScan(const ScannedImage& scanned) {
  return RowsOf(scanned.rows, scanned.columns, scanned.planes, scanned.depth,
                [&scanned](int32_t x, int32_t y, int32_t c) { return scanned.At(x, y, c); });
}

// A differing size ends the comparison before any sample is read, since the loops index both
// images with one set of bounds. The depths are not compared: samples are matched by value.
void ExpectSameRows(const BandRows& actual, const BandRows& expected) {
  ASSERT_EQ(actual.rows, expected.rows);
  ASSERT_EQ(actual.columns, expected.columns);
  ASSERT_EQ(actual.planes, expected.planes);
  int mismatches = 0;
  for (int32_t y = 0; y < actual.rows; ++y)
    for (int32_t c = 0; c < actual.planes; ++c)
      for (int32_t x = 0; x < actual.columns; ++x)
        if (actual.Sample(x, y, c) != expected.Sample(x, y, c)) {
          ADD_FAILURE() << "at " << x << "," << y << " plane " << c << ": " << actual.Sample(x, y, c) << " for "
                        << expected.Sample(x, y, c);
          // Five reported samples are enough to show a pattern; a wholly wrong band would
          // otherwise flood the log.
          if (++mismatches == 5) return;
        }
}

// Strides are in bytes and each row is found from its own stride, so padded rows work. A format
// pair that neither branch handles leaves the output untouched.
void InvertingTranslation(const ScriptedColorModule::TranslateCall& call, const void* input, void* output) {
  for (uint32_t y = 0; y < call.height; ++y) {
    const uint8_t* from = static_cast<const uint8_t*>(input) + static_cast<size_t>(y) * call.inputStride;
    uint8_t* to = static_cast<uint8_t*>(output) + static_cast<size_t>(y) * call.outputStride;
    if (call.inputFormat == kBitmap16Rgb && call.outputFormat == kBitmap16Rgb) {
      for (uint32_t i = 0; i < 3 * call.width; ++i) {
        uint16_t value;
        std::memcpy(&value, from + 2 * i, 2);
        value = static_cast<uint16_t>(65535 - value);
        std::memcpy(to + 2 * i, &value, 2);
      }
    } else if (call.inputFormat == kBitmapXbgrQuads) {
      const bool cmyk = call.outputFormat == kBitmapKymcQuads;
      for (uint32_t x = 0; x < call.width; ++x) {
        const uint8_t* pixel = from + 4 * x;
        // Red and the fourth byte are read before anything is written, so the result also holds
        // when input and output share a buffer. A red of 200 gives 55 in the first output byte
        // and, into CMYK, 100 in the fourth.
        const uint8_t red = pixel[0], pad = pixel[3];
        uint8_t* out = to + 4 * x;
        for (int c = 0; c < 3; ++c) out[c] = static_cast<uint8_t>(255 - pixel[c]);
        out[3] = cmyk ? static_cast<uint8_t>(red / 2) : pad;
      }
    }
  }
}

namespace {

// Six-colour and twelve-colour cells that move most colours of the fixtures.
constexpr int16_t kFrameSelective[kSelectiveCells] = {40, 0, 0, -30, 0, 0,   0, 30, 0, 0, 0, 0,
                                                      0,  0, -25, 0, 0, 0,   0, 0,  0, 20, 0, 0,
                                                      0,  0, 0,  0, 35, 0,   0, 0,  0, 0,  0, -20};

// Clearing the whole area and copying at most size - 1 bytes keeps a terminating zero; a longer
// text is cut.
void SetDefaultText(DefaultsArea area, const std::string& text) {
  std::memset(DefaultsBytes(gDefaults, area), 0, area.size);
  std::memcpy(DefaultsBytes(gDefaults, area), text.data(), std::min<size_t>(text.size(), area.size - 1));
}

}  // namespace

void SetBandModes(uint8_t negative, int16_t inputCms, int16_t outputCms, uint8_t threeChannelOutput) {
  SetDefault(gDefaults, kDefaultNegativeMode, negative);
  SetDefault(gDefaults, kDefaultInputCmsMode, inputCms);
  SetDefault(gDefaults, kDefaultOutputCmsMode, outputCms);
  SetDefault(gDefaults, kDefaultThreeChannelOutput, threeChannelOutput);
}

// The folder must end in a separator, because file names are appended to it directly. The ASSERT
// macros return from this function alone, so after a failure the caller goes on with the later
// steps not set up.
void BandStepStates::MakeReady(const std::string& folder, FrameRecord* frame) {
  // The film set: the default matrix, built at its first use after the reset.
  ResetSelectiveColor();
  SetFilmSwitch(true);
  std::memcpy(frame->selectiveColorMatrix, kFrameSelective, sizeof kFrameSelective);
  // Every fifth cell is set and the rest are zero: cell 0 holds 30, cell 5 holds 30 - 5 / 3 = 29
  // and cell 10 holds 27.
  for (int i = 0; i < kMatrixCells; ++i) frame->colorMatrix12[i] = static_cast<int16_t>(i % 5 == 0 ? 30 - i / 3 : 0);
  frame->maskName[0] = 0;
  SetDefault(gDefaults, kDefaultColorCorrectionOn, uint8_t{1});
  // The RGB basis of the L*a*b* conversions: a display gamma, primaries and white point.
  const float basis[8] = {0.625f, 0.34f, 0.28f, 0.595f, 0.155f, 0.07f, 0.3127f, 0.3290f};
  // The first six floats, 24 bytes, are the primaries; the last two, 8 bytes, are the white point.
  std::memcpy(DefaultsBytes(gDefaults, kDefaultPrimaries), basis, 24);
  std::memcpy(DefaultsBytes(gDefaults, kDefaultWhitePoint), basis + 6, 8);
  SetDefault(gDefaults, kDefaultDisplayGamma, 1.8f);
  // The calibration matrix, baked into the 8-bit cube when it is next asked for.
  for (int i = 0; i < kMatrixCells; ++i) gCalibrationSet.matrix[i] = static_cast<int16_t>(i % 7 == 3 ? 25 : 0);
  // The tables are derived from the matrix, so the rebuild has to follow the loop that fills it.
  // Cells 3, 10, 17 and so on hold 25, the others 0.
  RebuildCalibrationTables();

  module.translate = InvertingTranslation;
  const std::pair<DefaultsArea, const char*> profiles[] = {{kDefaultScannerProfileReflective, "scanner.icm"},
                                                           {kDefaultInternalProfile, "internal.icm"},
                                                           {kDefaultOutputProfile, "output.icm"}};
  // The files and their paths have to be in place before the transforms are built from them
  // further down.
  for (const auto& profile : profiles) {
    WriteBytes(folder + profile.second, SmallProfile("mntr", "RGB ", profile.second));
    SetDefaultText(profile.first, folder + profile.second);
  }
  gLightSourceFlag = 0;
  gIcmEnabled = 1;
  ASSERT_NE(ColorSystemLoad(), nullptr);
  ASSERT_EQ(RebuildColorTransforms(), 0);
  ASSERT_TRUE(IsScannerTransformReady() && IsOutputTransformReady());

  // A separation table whose nodes differ all over, as its file holds it.
  std::vector<uint8_t> separation(kSeparationFileHeaderBytes + kSeparationTableBytes);
  // The header bytes stay zero. The i / 64 term keeps the pattern from repeating every 256 bytes:
  // byte 0 holds 0, but byte 256 holds 1792 + 4 cut to 8 bits, which is 4.
  for (uint32_t i = 0; i < kSeparationTableBytes; ++i)
    separation[kSeparationFileHeaderBytes + i] = static_cast<uint8_t>(i * 7 + i / 64);
  WriteBytes(folder + "separation.ast", separation);
  ASSERT_EQ(AllocSeparationTables(), 0);
  ASSERT_EQ(LoadSeparationTables((folder + "separation.ast").c_str()), 0);
  SetDefault(gDefaults, kDefaultSeparationTablesInUse, uint8_t{1});

  // A CMYK conversion file of the forward table alone.
  std::vector<uint8_t> forward(kCmykForwardBytes);
  // The second term is (i / 4) * 3 and again breaks the 256-byte period: byte 256 holds 1280 + 192
  // cut to 8 bits, which is 192 where byte 0 holds 0.
  for (uint32_t i = 0; i < kCmykForwardBytes; ++i) forward[i] = static_cast<uint8_t>(i * 5 + i / 4 * 3);
  WriteBytes(folder + "cmyk.ast", forward);
  FreeCmykConversionTables();
  ASSERT_TRUE(ReadCmykTableFile((folder + "cmyk.ast").c_str()));
}

// Takes no frame, so a frame's own corrections keep their values; ClearFrameCorrections zeroes
// those. The calibration matrix is zeroed before the rebuild, which would otherwise bake the old
// cells in again.
void BandStepStates::MakeNotReady() {
  SetFilmSwitch(false);
  SetDefault(gDefaults, kDefaultColorCorrectionOn, uint8_t{0});
  std::memset(gCalibrationSet.matrix, 0, sizeof gCalibrationSet.matrix);
  RebuildCalibrationTables();
  DropTransforms();
  DropSeparationTable();
  FreeCmykConversionTables();
}

void BandStepStates::SetFilmSwitch(bool on) { gDeviceLayer.description.filmCorrection = on; }

void BandStepStates::ClearFrameCorrections(FrameRecord* frame) {
  std::memset(frame->selectiveColorMatrix, 0, sizeof frame->selectiveColorMatrix);
  std::memset(frame->colorMatrix12, 0, sizeof frame->colorMatrix12);
}

// The transforms are deleted while the colour system is still loaded; unloading comes last.
void BandStepStates::DropTransforms() {
  DeleteColorTransforms();
  gIcmEnabled = 0;
  ColorSystemUnload();
}

void BandStepStates::DropSeparationTable() { FreeSeparationTables(); }

namespace {

// Wording for the failure message of ApplySteps. With no default case, a compiler that checks
// switches over enums can point out an enumerator added without a name.
const char* StepName(BandStep step) {
  switch (step) {
    case BandStep::kScannerTransform: return "the scanner transform";
    case BandStep::kCalibrationCube: return "the calibration cube";
    case BandStep::kFilmSet: return "the film set";
    case BandStep::kSharpen: return "the sharpening";
    case BandStep::kSharpenFirstPlane: return "the sharpening of the first plane";
    case BandStep::kRegionSelective: return "the frame's six-colour correction";
    case BandStep::kRegionMatrix: return "the frame's twelve-colour matrix";
    case BandStep::kLab: return "the L*a*b* conversion";
    case BandStep::kOutputTransform: return "the output transform";
    case BandStep::kSeparation: return "the separation table";
    case BandStep::kLabSeparation: return "the L*a*b* separation";
    case BandStep::kUnseparatedCmyk: return "the unseparated CMYK planes";
  }
  return "?";
}

// Any depth other than 16 counts as 8 bits here.
uint16_t MaxSample(const BandRows& image) { return image.bits == 16 ? 65535 : 255; }

// Each sample of the first `planes` planes complemented.
void InvertPlanes(BandRows* image, int32_t planes) {
  // The complement is taken against the full sample value, so 1000 becomes 64535 at 16 bits and
  // 200 becomes 55 at 8. The plane count passed in must not exceed the image's.
  const uint16_t max = MaxSample(*image);
  for (int32_t y = 0; y < image->rows; ++y)
    for (int32_t c = 0; c < planes; ++c)
      for (int32_t x = 0; x < image->columns; ++x)
        image->SetSample(x, y, c, static_cast<uint16_t>(max - image->Sample(x, y, c)));
}

// The frame's unsharp mask over the rows with their neighbourhood inside the
// image; the rows at the top and the bottom and the columns at the sides stay.
void Sharpen(BandRows* image, const FrameRecord& frame, bool firstPlaneOnly) {
  // The factor is held to 1..3 and serves as the reach of the mask in rows: the window is 2 * m +
  // 1 rows, so 3, 5 or 7, and the row arrays below have room for the largest. The settings take
  // the same choice as 0..2.
  const int32_t m = std::min(std::max(ImageModeSampleFactor(&frame), 1), 3);
  SharpenSettings settings = SharpenSettingsOf(frame, GetDefault(gDefaults, kDefaultNegativeMode) != 0);
  settings.matrix = m - 1;
  // The image is overwritten row by row, so the windows read from a copy; otherwise later rows
  // would be sharpened from neighbours already sharpened.
  const BandRows source = *image;
  // With 10 rows and m = 2 this covers rows 2 to 7. An image of 2 * m rows or fewer passes through
  // unchanged, which ApplySteps reports as a failure.
  for (int32_t y = m; y + m < image->rows; ++y) {
    if (image->bits == 16) {
      const uint16_t* rows[7];
      for (int32_t k = -m; k <= m; ++k) rows[m + k] = reinterpret_cast<const uint16_t*>(source.Row(y + k));
      uint16_t* out = reinterpret_cast<uint16_t*>(image->Row(y));
      // Plane 0 opens each planar row, so the plain row pointers serve the grey kernel as its
      // single plane.
      if (firstPlaneOnly) SharpenRowGrey16(rows, out, image->columns, settings);
      else SharpenRowColor16(rows, out, image->columns, settings);
    } else {
      const uint8_t* rows[7];
      for (int32_t k = -m; k <= m; ++k) rows[m + k] = source.Row(y + k);
      if (firstPlaneOnly) SharpenRowGrey8(rows, image->Row(y), image->columns, settings);
      else SharpenRowColor8(rows, image->Row(y), image->columns, settings);
    }
  }
}

void RegionMatrix(BandRows* image, const FrameRecord& frame) {
  // The tables are built from this frame first, because the set read below is global and could
  // still hold another frame's.
  BuildRegionCorrectionLuts(&frame);
  const ColorMatrixLutSet& set = gRegionMatrixSet;
  ASSERT_NE(set.entries, nullptr);
  const auto* entries = reinterpret_cast<const ColorMatrixLut*>(set.entries->data);
  const int32_t n = image->columns;
  for (int32_t y = 0; y < image->rows; ++y) {
    if (image->bits == 16) {
      uint16_t* row = reinterpret_cast<uint16_t*>(image->Row(y));
      ApplyColorMatrix16(row, row, entries, set.entryCount, n, 1, static_cast<uint16_t>(n), 0,
                         static_cast<uint16_t>(y), &set);
    } else {
      // The width is narrowed to 16 bits, signed in one argument, so fixtures must stay within
      // 32767 columns.
      ApplyColorMatrix8(image->Row(y), image->Row(y), entries, set.entryCount, static_cast<uint16_t>(n), 1,
                        static_cast<int16_t>(n), 0, static_cast<uint16_t>(y), &set);
    }
  }
}

// With region set, the frame's own tables are rebuilt before use; without it the lines go through
// the film set, which relies on the state MakeReady leaves.
void Selective(BandRows* image, const FrameRecord& frame, bool region) {
  if (region) BuildRegionCorrectionLuts(&frame);
  const int32_t n = image->columns;
  for (int32_t y = 0; y < image->rows; ++y) {
    if (image->bits == 16) SelectiveColorLine16(reinterpret_cast<uint16_t*>(image->Row(y)), n, n, 0, y, region);
    else SelectiveColorLine8(image->Row(y), n, n, 0, y, region);
  }
}

// Three RGB planes into four ink planes, row by row.
template <typename Separate>
BandRows IntoCmyk(const BandRows& image, Separate separate) {
  // Copying keeps rows, columns and depth. The plane count changes before RowBytes is asked again,
  // so the new buffer has the four-plane size; it starts at zero, and whatever the callback does
  // not write stays zero.
  BandRows out = image;
  out.planes = 4;
  out.bytes.assign(out.RowBytes() * static_cast<size_t>(out.rows), 0);
  for (int32_t y = 0; y < image.rows; ++y) separate(image.Row(y), out.Row(y), image.columns);
  return out;
}

// How a case ends matters: those that produce ink planes break and reach the complement at the
// end, while the others return and skip it. That is why kTransferRgb can carry complementCmyk
// without its RGB rows being inverted a second time.
void ApplyStep(BandRows* image, BandStep step, const FrameRecord& frame, BandOutputForm form) {
  const int32_t n = image->columns;
  switch (step) {
    // Computed here rather than through the module; it mirrors what InvertingTranslation does to
    // the colour samples.
    case BandStep::kScannerTransform: InvertPlanes(image, 3); return;
    case BandStep::kCalibrationCube:
      for (int32_t y = 0; y < image->rows; ++y)
        ApplyColorCube8(image->Row(y), image->Row(y), CalibrationCube8(), n, 1, static_cast<int16_t>(n), 1,
                        static_cast<int16_t>(n), 0, 0, nullptr);
      return;
    case BandStep::kFilmSet: Selective(image, frame, false); return;
    case BandStep::kSharpen: Sharpen(image, frame, false); return;
    case BandStep::kSharpenFirstPlane: Sharpen(image, frame, true); return;
    case BandStep::kRegionSelective: Selective(image, frame, true); return;
    case BandStep::kRegionMatrix: RegionMatrix(image, frame); return;
    case BandStep::kLab:
      // 16-bit rows are converted in place one at a time, 8-bit rows as a whole buffer in one
      // call; the form's choice of signed a* and b* reaches the 8-bit call alone.
      if (image->bits == 16) {
        for (int32_t y = 0; y < image->rows; ++y) {
          uint16_t* row = reinterpret_cast<uint16_t*>(image->Row(y));
          ConvertRgb16ToLab16(row, row, n, 1, n, 1, n, false);
        }
      } else {
        ConvertRgb8ToLab8(image->bytes.data(), image->rows, n, form.signedLab8);
      }
      return;
    case BandStep::kOutputTransform:
      if (!form.cmyk) {
        InvertPlanes(image, 3);
        return;
      }
      *image = IntoCmyk(*image, [](const uint8_t* in, uint8_t* out, int32_t count) {
        // Offsets count bytes, so this holds for 8-bit rows. Red 200 gives 55 in the first ink
        // plane and 100 in black; if the form complements the inks, these end as 200 and 155.
        for (int32_t x = 0; x < count; ++x) {
          for (int32_t c = 0; c < 3; ++c) out[c * count + x] = static_cast<uint8_t>(255 - in[c * count + x]);
          out[3 * count + x] = static_cast<uint8_t>(in[x] / 2);
        }
      });
      break;
    case BandStep::kSeparation:
      *image = IntoCmyk(*image, [](const uint8_t* in, uint8_t* out, int32_t count) {
        SeparateLinePlanar8(in, in + count, in + 2 * count, out, out + count, out + 2 * count, out + 3 * count, count);
      });
      break;
    case BandStep::kLabSeparation:
      *image = IntoCmyk(*image, [sixteen = image->bits == 16](const uint8_t* in, uint8_t* out, int32_t count) {
        // Both depths pass through 16-bit L*a*b* in a scratch row, and the ink comes out at the
        // depth the row came in with. The depth is captured by value before the image is replaced.
        const uint32_t plane = static_cast<uint32_t>(count);
        std::vector<uint16_t> lab(3 * plane);
        if (sixteen) {
          ConvertRgb16ToLab16(reinterpret_cast<const uint16_t*>(in), lab.data(), count, 1, count, 1, count, false);
          SeparateLine16(lab.data(), reinterpret_cast<uint16_t*>(out), count, 1, plane, 1, plane);
        } else {
          ConvertRgb8ToLab16(in, lab.data(), count, 1, count, 1, count);
          SeparateLine16To8(lab.data(), out, count, 1, plane, 1, plane);
        }
      });
      break;
    case BandStep::kUnseparatedCmyk: {
      // The samples are still needed after the image is replaced, hence the copy. The empty
      // callback uses IntoCmyk just for its four-plane shape, which the loop then fills.
      const BandRows rgb = *image;
      *image = IntoCmyk(rgb, [](const uint8_t*, uint8_t*, int32_t) {});
      for (int32_t y = 0; y < image->rows; ++y)
        for (int32_t x = 0; x < n; ++x) {
          for (int32_t c = 0; c < 3; ++c) image->SetSample(x, y, c, rgb.Sample(x, y, c));
          // Empty black is stored as the full value, in the same sense as the RGB planes beside
          // it. Complementing turns 255 into 0 and a red of 200 into 55 of ink; without it both
          // stay as they are.
          image->SetSample(x, y, 3, MaxSample(*image));
        }
      break;
    }
  }
  // The ink planes, complemented where the form asks for it.
  if (form.complementCmyk) InvertPlanes(image, 4);
}

}  // namespace

BandRows ApplySteps(BandRows rows, const std::vector<BandStep>& steps, const FrameRecord& frame,
                    BandOutputForm form) {
  // The L*a*b* tables are global. They are built here from the display gamma only when absent, and
  // freed at the end only in that case, so tables built by someone else survive the call.
  const bool buildLab = !LabTablesBuilt();
  if (buildLab) BuildLabTables(GetDefault(gDefaults, kDefaultDisplayGamma));
  for (BandStep step : steps) {
    // Each step is compared with the rows just before it, not with the first input, so two steps
    // that cancel out still pass. A change in plane count counts as a change. The failure is not
    // fatal, and the remaining steps still run.
    const BandRows before = rows;
    ApplyStep(&rows, step, frame, form);
    if (rows.planes == before.planes && rows.bytes == before.bytes)
      ADD_FAILURE() << StepName(step) << " leaves the fixture's rows as they were";
  }
  if (buildLab) FreeLabTables();
  return rows;
}
