// The correction and conversion steps of a band over their real engines: the
// state that makes each step ready, built from small fixtures (the film set,
// the frame's two kinds of correction, a calibration matrix, a colour module
// whose transforms invert, a separation table and a CMYK conversion table
// written for the test), and a model of the rows a band must hold: the
// image's own rows run through the engines' row kernels in a given order.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "color/tests/scripted_color_module.h"
#include "records/frame_record.h"
#include "session/tests/scan_test_support.h"

enum class BandStep {
  kScannerTransform,   // the scanner transform of the colour module: each sample inverted
  kCalibrationCube,    // the calibration matrix baked into the 8-bit cube
  kFilmSet,            // the film set of the selective colour correction
  kSharpen,            // the unsharp mask over the three planes
  kSharpenFirstPlane,  // the unsharp mask over the first plane (grey, or L*)
  kRegionSelective,    // the frame's six-colour correction
  kRegionMatrix,       // the frame's twelve-colour matrix
  kLab,                // RGB to L*a*b*
  kOutputTransform,    // the output transform of the colour module (see InvertingTranslation)
  kSeparation,         // 8-bit RGB through the separation table into CMYK
  kLabSeparation,      // L*a*b* through the CMYK conversion table
  kUnseparatedCmyk,    // CMYK planes without a separation: the RGB planes and an empty black
};

// How the output looks: the transfer complements CMYK samples and offsets
// 8-bit a* and b*; the files do neither.
struct BandOutputForm {
  bool cmyk;
  bool complementCmyk;
  bool signedLab8;
};
constexpr BandOutputForm kTransferRgb{false, true, false};
constexpr BandOutputForm kTransferCmyk{true, true, false};
constexpr BandOutputForm kFileRgb{false, false, true};
constexpr BandOutputForm kFileCmyk{true, false, true};

// Planar rows as a band holds them: each row's planes one after another,
// one byte a sample (1-bit samples as 0 or 1) or two.
struct BandRows {
  int32_t rows = 0, columns = 0, planes = 0, bits = 0;
  std::vector<uint8_t> bytes;

  int32_t SampleBytes() const { return bits == 16 ? 2 : 1; }
  size_t RowBytes() const { return static_cast<size_t>(planes) * columns * SampleBytes(); }
  uint8_t* Row(int32_t y) { return bytes.data() + static_cast<size_t>(y) * RowBytes(); }
  const uint8_t* Row(int32_t y) const { return bytes.data() + static_cast<size_t>(y) * RowBytes(); }
  uint16_t Sample(int32_t x, int32_t y, int32_t c) const;
  void SetSample(int32_t x, int32_t y, int32_t c, uint16_t value);
};

// rows x columns x planes samples taken from `sample`.
BandRows RowsOf(int32_t rows, int32_t columns, int32_t planes, int32_t bits,
                const std::function<uint16_t(int32_t x, int32_t y, int32_t c)>& sample);
// The frame's part of an image's own samples (the frame lies at its top left),
// and the image a scan handed over.
BandRows RowsOfImage(const ExpectedImage& image, const FrameRecord& frame);
BandRows RowsOfScan(const ScannedImage& scanned);
// Fails the test at the first few samples that differ, naming place and plane.
void ExpectSameRows(const BandRows& actual, const BandRows& expected);

// The colour module's translation: 8-bit pixels have each colour byte
// inverted and, into CMYK, black at half the first byte (red); 16-bit RGB
// pixels have each sample inverted.
void InvertingTranslation(const ScriptedColorModule::TranslateCall& call, const void* input, void* output);

// The defaults that choose the steps: a negative original, the input and
// output colour-management modes, three channels (else CMYK).
void SetBandModes(uint8_t negative, int16_t inputCms, int16_t outputCms, uint8_t threeChannelOutput);

// The state of every step, made ready or not; a member of a scan test.
class BandStepStates {
 public:
  // Every step ready: the film set where the device corrects film, the
  // frame's six-colour and twelve-colour corrections (its mode word picks
  // one) with the colour-correction switch on, a calibration matrix, the
  // scanner, internal and output profiles with colour management on, and
  // both tables loaded from files written into `folder`.
  void MakeReady(const std::string& folder, FrameRecord* frame);
  // No step ready: switches off, nothing built, no tables.
  void MakeNotReady();
  // The device's film-correction switch; the frame's corrections all zero.
  void SetFilmSwitch(bool on);
  static void ClearFrameCorrections(FrameRecord* frame);
  // Colour management off with no transform; the separation table freed.
  void DropTransforms();
  void DropSeparationTable();

  ScriptedColorModule module;
};

// The rows after the steps, in order, as the engines make them for the frame
// (its sharpening and its corrections) in the given output form. A step that
// leaves the rows as they were fails the test: the fixture would not show it.
BandRows ApplySteps(BandRows rows, const std::vector<BandStep>& steps, const FrameRecord& frame,
                    BandOutputForm form);
