#include "frames/frame_color_steps.h"

#include "color/color_calibration.h"
#include "color/color_cubes.h"
#include "color/color_management.h"
#include "color/color_profile_set.h"
#include "color/dib_color_corrections.h"
#include "color/matrix12_presets.h"
#include "color/row_corrections.h"
#include "color/selective_color.h"
#include "color/soft_proof_cube.h"
#include "foundation/memory.h"
#include "records/defaults_block.h"
#include "state/data_source_state.h"
#include "tone/tone_engine_state.h"

namespace {

void TwelveColourMatrix(const FrameRecord& frame, const DibPixels& image, const WinRect& rect, const DibMask* mask) {
  // The frame's area is given in the image's own pixels: no way into a zoomed preview.
  constexpr uint8_t kFrameInImagePixels = 0;
  BuildColorMatrixLuts(frame.colorMatrix12, &gRegionMatrixSet, mask ? mask->name : nullptr,
                       mask ? &mask->frame : nullptr, kFrameInImagePixels);
  if (!gRegionMatrixSet.enabled) return;
  const MemHandle cube = ColorMatrix12Cube();
  BakeColorMatrixIntoCube(cube, &gRegionMatrixSet);
  ApplyColorLut3dToGlobalDib(image, cube, &gRegionMatrixSet, rect, mask ? &mask->frame : nullptr);
}

}  // namespace

void ApplyInputColorSteps(const DibPixels& image, const WinRect& rect) {
  const uint16_t inputMode = InputColorManagementMode();
  if (gIcmEnabled && inputMode == kInputColorScannerProfiles && IsScannerTransformReady())
    ApplyIcmToGlobalDib(image, rect);
  if (inputMode == kInputColorCalibration && !ToneNegativeOriginal())
    ApplyColorLut3dToGlobalDib(image, CalibrationCube8(), nullptr, rect, nullptr);
}

void ApplyRegionCorrection(const FrameRecord& frame, const DibPixels& image, const WinRect& rect, bool masked) {
  if (!GetDefault(gDefaults, kDefaultColorCorrectionOn)) return;
  const DibMask mask{frame.maskName[0] ? frame.maskName : nullptr, rect};
  const DibMask* place = masked && mask.name ? &mask : nullptr;
  if (frame.selectiveColorMode == 1)
    ApplySelectiveColorToGlobalDib(image, frame.selectiveColorMatrix, &gSelectiveFrameSet, rect, place);
  else
    TwelveColourMatrix(frame, image, rect, place);
}

void ApplyFrameColorSteps(const FrameRecord& frame, const DibPixels& image, const WinRect& rect, bool masked) {
  ApplyInputColorSteps(image, rect);
  ApplyRegionCorrection(frame, image, rect, masked);
}

bool UsesOutputConversion() {
  const uint16_t mode = gColorProfileSet.cmykMode;
  return gOutputConversionView && (mode == 2 || mode == 5);
}

void ApplySoftProof(const DibPixels& image, const WinRect& rect) {
  MemHandle cube = nullptr;
  BuildSoftProofCube(&cube);
  ApplyColorLut3dToGlobalDib(image, cube, nullptr, rect, nullptr);
  if (cube) DisposeMemHandle(cube);
}
