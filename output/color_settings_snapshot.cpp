/*
 * Copies colour and source settings between the defaults block, the session globals and a plain
 * snapshot, and reloads what depends on them. Applying a snapshot writes the texts and modes into
 * the defaults block first and then calls the loaders, which are given no arguments here. A loader
 * that fails has its names emptied both in the block and in the working snapshot, so the two keep
 * agreeing. Source flags are put back by a separate call, which rebuilds nothing.
 */
#include "output/color_settings_snapshot.h"

#include <cstring>

#include "color/cmyk_tables.h"
#include "color/color_calibration.h"
#include "color/color_management.h"
#include "color/color_profile_set.h"
#include "records/defaults_block.h"
#include "state/data_source_state.h"

namespace {

DefaultsArea ScannerProfileArea(uint8_t lightSource) {
  return lightSource ? kDefaultScannerProfileTransparency : kDefaultScannerProfileReflective;
}

// A defaults text into a buffer of its size, always terminated.
void CopyOut(DefaultsArea area, char* out, uint32_t size) {
  // The smaller of the two sizes is copied, so neither side is overrun. The terminator then takes
  // the buffer's last byte, which shortens a text that fills it.
  std::memcpy(out, DefaultsBytes(gDefaults, area), size < area.size ? size : area.size);
  out[size - 1] = '\0';
}

void CopyIn(DefaultsArea area, const char* text) {
  uint8_t* bytes = DefaultsBytes(gDefaults, area);
  // Zeroing the whole area removes the tail of a longer old text and supplies the terminator: an
  // area of 64 bytes takes at most 63 characters.
  std::memset(bytes, 0, area.size);
  const size_t length = std::strlen(text);
  std::memcpy(bytes, text, length < area.size ? length : area.size - 1u);
}

bool SameText(DefaultsArea area, const char* text) {
  return std::strncmp(reinterpret_cast<const char*>(DefaultsBytes(gDefaults, area)), text, area.size) == 0;
}

void SetTransformSettings(const ColorSettingsSnapshot& s) {
  SetDefault(gDefaults, kDefaultInputCmsMode, static_cast<int16_t>(s.inputMode));
  SetDefault(gDefaults, kDefaultOutputCmsMode, static_cast<int16_t>(s.outputMode));
  // The slot follows the snapshot's own light source, not gLightSourceFlag, so the other source's
  // scanner profile stays untouched.
  CopyIn(ScannerProfileArea(s.lightSource), s.scannerProfile);
  CopyIn(kDefaultInternalProfile, s.internalProfile);
  CopyIn(kDefaultOutputProfile, s.outputProfile);
}

// Rebuilds the transforms; on failure the three paths are emptied.
void RebuildTransforms(ColorSettingsSnapshot* s) {
  if (RebuildColorTransforms() == 0) return;
  s->scannerProfile[0] = s->internalProfile[0] = s->outputProfile[0] = '\0';
  CopyIn(ScannerProfileArea(s->lightSource), "");
  CopyIn(kDefaultInternalProfile, "");
  CopyIn(kDefaultOutputProfile, "");
}

// An empty name leaves the calibration in its reset form. The cubes a
// preview or a scan already made are rebuilt: they would keep the colours of
// the calibration loaded before.
void LoadCalibration(ColorSettingsSnapshot* s) {
  CopyIn(kDefaultCalibrationProfileName, s->calibrationName);
  // The load is tried even for an empty name, and its failure then needs no clean-up because the
  // name is already empty.
  if (!LoadCalibrationProfile() && s->calibrationName[0]) {
    s->calibrationName[0] = '\0';
    CopyIn(kDefaultCalibrationProfileName, "");
  }
  RebuildCalibrationTables();
}

void LoadCmykTables(ColorSettingsSnapshot* s) {
  CopyIn(kDefaultCmykSourceName, s->cmykProfileName);
  // An empty name skips the load and falls through to freeing, so tables from an earlier profile
  // do not outlive it.
  if (s->cmykProfileName[0] && LoadCmykConversionTables()) return;
  FreeCmykConversionTables();
  s->cmykProfileName[0] = '\0';
  CopyIn(kDefaultCmykSourceName, "");
}

}  // namespace

ColorSettingsSnapshot TakeColorSettingsSnapshot() {
  ColorSettingsSnapshot s;
  s.currentFrame = gCurrentFrame;
  s.lightSource = gLightSourceFlag;
  s.positionMode = gOptionUnitFlag;
  s.positionNumber = gOptionSlot;
  s.filmFlag = GetDefault(gDefaults, kDefaultNegativeMode);
  s.outputConversionByte = GetDefault(gDefaults, kDefaultThreeChannelOutput);
  s.outputMode = static_cast<uint16_t>(GetDefault(gDefaults, kDefaultOutputCmsMode));
  s.inputMode = static_cast<uint16_t>(GetDefault(gDefaults, kDefaultInputCmsMode));
  CopyOut(kDefaultInternalProfile, s.internalProfile, kProfilePathSize);
  CopyOut(kDefaultOutputProfile, s.outputProfile, kProfilePathSize);
  CopyOut(kDefaultCmykSourceName, s.cmykProfileName, kProfilePathSize);
  // Needs s.lightSource, set above, to pick the slot.
  CopyOut(ScannerProfileArea(s.lightSource), s.scannerProfile, kProfilePathSize);
  CopyOut(kDefaultCalibrationProfileName, s.calibrationName, kCalibrationNameSize);
  return s;
}

void CurrentScannerProfile(uint8_t lightSource, char* path) {
  CopyOut(ScannerProfileArea(lightSource), path, kProfilePathSize);
}

void PutBackSourceSettings(const ColorSettingsSnapshot& s) {
  gLightSourceFlag = s.lightSource;
  gOptionUnitFlag = s.positionMode;
  gOptionSlot = s.positionNumber;
  SetDefault(gDefaults, kDefaultNegativeMode, s.filmFlag);
  SetDefault(gDefaults, kDefaultThreeChannelOutput, s.outputConversionByte);
}

void ApplySettingsSnapshot(const ColorSettingsSnapshot& snapshot) {
  // Failed loads empty names in this copy, so the caller's snapshot stays as it was taken.
  ColorSettingsSnapshot s = snapshot;
  SetTransformSettings(s);
  RebuildTransforms(&s);
  LoadCalibration(&s);
  LoadCmykTables(&s);
}

// Works on the caller's settings directly, so names emptied by a failed load are visible there
// afterwards.
void ApplyChangedColorSettings(ColorSettingsSnapshot* s) {
  // The modes are cast back to signed 16 bits before comparing: a stored -1 sits in the snapshot
  // as 65535 and would otherwise look changed. One difference rebuilds all the transforms
  // together.
  const bool sameTransforms =
      GetDefault(gDefaults, kDefaultInputCmsMode) == static_cast<int16_t>(s->inputMode) &&
      GetDefault(gDefaults, kDefaultOutputCmsMode) == static_cast<int16_t>(s->outputMode) &&
      SameText(ScannerProfileArea(s->lightSource), s->scannerProfile) &&
      SameText(kDefaultInternalProfile, s->internalProfile) && SameText(kDefaultOutputProfile, s->outputProfile);
  if (!sameTransforms) {
    SetTransformSettings(*s);
    RebuildTransforms(s);
  }
  if (!SameText(kDefaultCalibrationProfileName, s->calibrationName)) LoadCalibration(s);
  if (!SameText(kDefaultCmykSourceName, s->cmykProfileName)) LoadCmykTables(s);
}
