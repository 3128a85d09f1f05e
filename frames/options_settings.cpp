/*
 * Edits the preferences kept in a frame state area and judges what has changed in them. The
 * setters clamp a value before writing it to the defaults block; those for gamma and quality
 * factor carry it on into the default frame, so that both agree. The monitor-matching mode waits
 * in a working byte of the shared copies and reaches the area when it is stored there.
 * TakeOptionsCopies has to run before a comparison with those copies means anything. The checks
 * further down read the defaults block without changing it.
 */
#include "frames/options_settings.h"

#include <cmath>
#include <cstring>

#include "state/data_source_state.h"

OptionsCopies gOptionsCopies;

int LoadActiveOptionTab() {
  int32_t id = 0;
  uint16_t tab = 0;
  if (!RecordStoreIdAtIndex(gAppStore, kOptionTabRecordType, 1, &id) ||
      !RecordStoreRead(gAppStore, kOptionTabRecordType, id, &tab, sizeof tab))
    return kOptionTabGeneral;
  // A stored index that names no page would select nothing.
  return tab < kOptionTabCount ? tab : uint16_t{kOptionTabGeneral};
}

void SaveActiveOptionTab(int tab) {
  // Deleting index 1 until the count is 0 clears the records whatever their ids. A refused
  // deletion ends the save: the loop would otherwise never finish, and a record added now would
  // stand beside an old one that loading might find first.
  while (RecordStoreCount(gAppStore, kOptionTabRecordType) > 0)
    if (!RecordStoreDeleteIndexed(gAppStore, kOptionTabRecordType, 1)) return;
  const uint16_t stored = static_cast<uint16_t>(tab);
  RecordStoreAdd(gAppStore, kOptionTabRecordType, kOptionTabRecordId, &stored, sizeof stored, kOptionTabRecordName);
}

void TakeOptionsCopies(const FrameStateArea& area) {
  gOptionsCopies.entry = area;
  gOptionsCopies.applied = area;
  gOptionsCopies.spare = area;
  LoadWorkingMonitorMode(area);
}

void LoadWorkingMonitorMode(const FrameStateArea& area) {
  gOptionsCopies.workingMonitorMode = GetDefault(area.defaults, kDefaultMonitorMatchingMode);
}

void StoreWorkingMonitorMode(FrameStateArea& area) {
  SetDefault(area.defaults, kDefaultMonitorMatchingMode, gOptionsCopies.workingMonitorMode);
}

bool OptionsDifferFrom(const FrameStateArea& area, const FrameStateArea& copy) {
  // The working byte is compared with the copy's mode, not the area's: a choice not yet stored
  // leaves the area's bytes untouched, and the memcmp alone would miss it.
  return std::memcmp(&area, &copy, sizeof area) != 0 ||
         gOptionsCopies.workingMonitorMode != GetDefault(copy.defaults, kDefaultMonitorMatchingMode);
}

double ClampToRange(double value, OptionRange range) {
  // Both comparisons below are false for NaN and would let it through; it takes the low end
  // instead.
  if (std::isnan(value)) return range.low;
  return value < range.low ? range.low : value > range.high ? range.high : value;
}

namespace {

DefaultsField<double> GradationGammaField(bool transparency) {
  return transparency ? kDefaultGammaTransparency : kDefaultGammaReflective;
}

}  // namespace

double GradationGamma(const FrameStateArea& area, bool transparency) {
  return GetDefault(area.defaults, GradationGammaField(transparency));
}

void SetGradationGamma(FrameStateArea& area, bool transparency, double gamma) {
  gamma = ClampToRange(gamma, kGammaRange);
  SetDefault(area.defaults, GradationGammaField(transparency), gamma);
  // The tone blocks hold one gamma for both light sources, so they follow the one set last. A
  // typed 5.0 arrives here as 3.0.
  for (ToneBlock& tone : area.defaultFrame.tone) tone.gammaFactor = gamma;
}

void SetDefaultQualityFactor(FrameStateArea& area, double factor) {
  factor = ClampToRange(factor, kQualityFactorRange);
  SetDefault(area.defaults, kDefaultQualityFactor, factor);
  FrameRecord& frame = area.defaultFrame;
  frame.qualityFactor = factor;
  // Computed from the clamped factor: a ruling of 133 with 1.5 gives 199.5, stored as 199; a typed
  // 9 counts as 2.5.
  frame.outputResolution = static_cast<int16_t>(std::trunc(frame.screenRuling * factor));
}

int ShadowTargetPercent(const DefaultsBlock& block) { return 100 - GetDefault(block, kDefaultShadowTargetInverse); }

void SetShadowTargetPercent(DefaultsBlock& block, double percent) {
  // Clamped first, then cut to a whole percent: 72.9 becomes 72 and is stored as 28, so the stored
  // value stays within 0 to 50.
  const int shown = static_cast<int>(ClampToRange(percent, kShadowTargetRange));
  SetDefault(block, kDefaultShadowTargetInverse, static_cast<int16_t>(100 - shown));
}

namespace {

bool Empty(const DefaultsBlock& block, DefaultsArea area) { return DefaultsBytes(block, area)[0] == '\0'; }

// strncmp stops at the terminator, so leftover bytes behind a shorter text do not count as a
// change; area.size bounds a text that fills its field.
bool SameText(const DefaultsBlock& a, const DefaultsBlock& b, DefaultsArea area) {
  return std::strncmp(reinterpret_cast<const char*>(DefaultsBytes(a, area)),
                      reinterpret_cast<const char*>(DefaultsBytes(b, area)), area.size) == 0;
}

DefaultsArea ScannerProfile(bool transparency) {
  return transparency ? kDefaultScannerProfileTransparency : kDefaultScannerProfileReflective;
}

template <typename T>
bool Changed(const DefaultsBlock& a, const DefaultsBlock& b, DefaultsField<T> field) {
  return std::memcmp(a.bytes + field.offset, b.bytes + field.offset, sizeof(T)) != 0;
}

}  // namespace

std::vector<std::string> MissingColorSettings(const DefaultsBlock& block, uint8_t monitorMode, bool transparency) {
  std::vector<std::string> missing;
  // Several modes can need the same profile, yet its label is listed once, at its first need. With
  // ICM for input, monitor and output, a transparency and empty fields, the result is "Scanner
  // (Durchsicht)", "Intern", "Ausgabe/Drucker".
  auto need = [&](DefaultsArea area, const char* label) {
    if (!Empty(block, area)) return;
    for (const std::string& named : missing)
      if (named == label) return;
    missing.emplace_back(label);
  };
  switch (GetDefault(block, kDefaultInputCmsMode)) {
    case kInputCmsIcm:
      need(ScannerProfile(transparency), transparency ? "Scanner (Durchsicht)" : "Scanner (Aufsicht)");
      need(kDefaultInternalProfile, "Intern");
      break;
    case kInputCmsCalibration:
      need(kDefaultCalibrationProfileName, "Kalibrations-Profil");
      break;
    case kInputCmsEmbedded:
      need(kDefaultInternalProfile, "Intern");
      break;
    default:
      break;
  }
  if (monitorMode == kMonitorCmsIcm) need(kDefaultInternalProfile, "Intern");
  switch (GetDefault(block, kDefaultOutputCmsMode)) {
    case kOutputCmsIcm:
      need(kDefaultInternalProfile, "Intern");
      need(kDefaultOutputProfile, "Ausgabe/Drucker");
      break;
    case kOutputCmsCmyk:
      need(kDefaultCmykSourceName, "Plug && Play CMYK");
      break;
    default:
      break;
  }
  return missing;
}

std::string BuildColorSettingsMessage(const std::string& header, const std::vector<ChosenColorMode>& chosen,
                                      const std::string& footer, const std::vector<std::string>& missing) {
  // The header and footer must bring their own closing line breaks, or the first mode and the
  // first missing label run on in the same line.
  std::string text = header;
  for (const ChosenColorMode& mode : chosen) text += mode.label + ": " + mode.item + "\n";
  text += "\n" + footer;
  for (const std::string& label : missing) text += label + "\n";
  return text;
}

uint32_t PrescanColorMode(bool monochrome) { return monochrome ? 0 : 2; }

bool InputCmsLockedByFilm(const DefaultsBlock& block, bool filmCorrection) {
  return filmCorrection && GetDefault(block, kDefaultNegativeMode) != 0 && GetDefault(block, kDefaultSecondFilmKind) == 0;
}

bool PrescanSettingsChanged(const DefaultsBlock& before, const DefaultsBlock& after, bool scannerProfiles,
                            bool transparency) {
  if (Changed(before, after, kDefaultZirGamma) || Changed(before, after, GradationGammaField(transparency)))
    return true;
  const int16_t was = GetDefault(before, kDefaultInputCmsMode);
  const int16_t is = GetDefault(after, kDefaultInputCmsMode);
  // A switch matters when the old or the new mode acts on the prescan: from 1 to 2 without scanner
  // profiles neither does, and the settings at the end decide. With the mode unchanged, only the
  // texts it uses are compared, so another calibration profile goes unnoticed under ICM.
  if (was != is) {
    auto counts = [&](int16_t mode) {
      return mode == kInputCmsCalibration || mode == kInputCmsEmbedded || (mode == kInputCmsIcm && scannerProfiles);
    };
    if (counts(was) || counts(is)) return true;
  } else if (is == kInputCmsIcm && scannerProfiles) {
    if (!SameText(before, after, ScannerProfile(transparency)) || !SameText(before, after, kDefaultInternalProfile))
      return true;
  } else if (is == kInputCmsCalibration) {
    if (!SameText(before, after, kDefaultCalibrationProfileName)) return true;
  } else if (is == kInputCmsEmbedded) {
    if (!SameText(before, after, kDefaultInternalProfile)) return true;
  }
  return Changed(before, after, kDefaultRenderingIntent) || Changed(before, after, kDefaultLampOverall) ||
         Changed(before, after, kDefaultLampRed) || Changed(before, after, kDefaultLampGreen) ||
         Changed(before, after, kDefaultLampBlue) || Changed(before, after, kDefaultFastPrescan) ||
         Changed(before, after, kDefaultMonochromePrescan) || Changed(before, after, kDefaultLimitGammaSlope);
}
