/*
 * Holds the tone engine's shared state and reaches the frame, the defaults and the light source
 * flag through pointers bound by BindToneEngine. The accessors check and follow those pointers
 * anew on each call, so later changes in the bound objects show without binding again.
 */
#include "tone/tone_engine_state.h"

#include "sharpen/negative_curves.h"
#include "tone/gamma_tables.h"

ToneBlock gToneWorkingCopy;
uint8_t gToneChannelMask = kToneMaskMaster;
uint8_t gGreyChannelChoice = 0;
uint16_t gHoveredGradationPoint = kNoHoveredGradationPoint;
uint8_t gRgbDisplay = 0;
uint8_t gLivePreview = 0;

namespace {

ToneEngineSources gSources = {nullptr, nullptr, nullptr};
DefaultsBlock gUnboundDefaults;

}  // namespace

void BindToneEngine(const ToneEngineSources& sources) {
  gSources = sources;
  // The film curves of 8-bit sources follow the gamma of the original type.
  gNegativeCurrentGamma = CurrentGamma;
}

FrameRecord* ToneCurrentFrame() { return gSources.currentFrame ? *gSources.currentFrame : nullptr; }

// Before binding, writes through this reference land in the shared fallback record, and
// BindToneEngine does not carry them over into the session's record.
DefaultsBlock& ToneDefaults() { return gSources.defaults ? *gSources.defaults : gUnboundDefaults; }

void LoadToneDisplaySettings() {
  gRgbDisplay = GetDefault(ToneDefaults(), kDefaultColorModelRgb) != 0 ? 1 : 0;
  gLivePreview = GetDefault(ToneDefaults(), kDefaultLivePreview) != 0 ? 1 : 0;
}

bool ToneTransparentOriginal() { return gSources.lightSourceFlag && *gSources.lightSourceFlag != 0; }

bool ToneNegativeOriginal() {
  const DefaultsBlock& defaults = ToneDefaults();
  return GetDefault(defaults, kDefaultNegativeMode) != 0 && GetDefault(defaults, kDefaultSecondFilmKind) == 0;
}

constexpr int16_t kCalibrationCmsMode = 3;

bool ToneCalibrationInForce() { return GetDefault(ToneDefaults(), kDefaultInputCmsMode) == kCalibrationCmsMode; }
