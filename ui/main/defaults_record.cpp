/*
 * Builds, loads, repairs and saves the global settings block gDefaults, along with two small
 * records kept in gDataSourceState. A load starts from built-in values, lays a stored record of
 * the right size over them, then brings numbers back into range and finally withdraws modes that
 * the colour services cannot serve. That order matters, because the later steps test mode values
 * that the earlier ones have already corrected. Saving replaces the records in gAppStore and does
 * nothing without a store.
 */
#include "ui/main/defaults_record.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <initializer_list>
#include <iterator>

#include "color/cmyk_tables.h"
#include "color/color_calibration.h"
#include "color/color_management.h"
#include "foundation/record_store.h"
#include "foundation/record_type.h"
#include "foundation/system.h"
#include "session/device_layer.h"
#include "session/profile_folder.h"
#include "state/data_source_state.h"
#include "state/module_state.h"
#include "tone/table_utils.h"
#include "ui/sharpen/negative_parameters.h"
#include "ui/shell/monitor_matching.h"
#include "ui/shell/window_state_records.h"

namespace {

constexpr RecordType kActivePointsType = TagFromString("GAcP");
constexpr RecordType kColourBalanceGearType = TagFromString("CBGe");
// Both small records use this id; their types keep them apart in the store.
constexpr int32_t kSmallRecordId = 256;
constexpr uint32_t kDefaultSeparationTableStringId = 823;

// An integer field of the built-in list: offset, width in bytes, value.
struct BuiltInInteger {
  uint16_t offset;
  uint8_t width;
  int32_t value;
};

// The fields the device capability record supplies (11, 12, 97, 892-898,
// 1902) are 0: an image file has none of those abilities.
constexpr BuiltInInteger kBuiltInIntegers[] = {
    {8, 1, 0},       {10, 1, 1},     {11, 1, 0},     {12, 1, 0},     {32, 2, 0},      {34, 2, 256},
    {36, 1, 2},      {37, 1, 1},     {38, 1, 1},     {39, 1, 0},     {40, 2, 0},      {42, 2, 2},
    {44, 2, 2},      {97, 1, 0},     {98, 1, 1},     {628, 4, 0},    {632, 1, 0},     {633, 1, 1},
    {634, 1, 0},     {890, 2, 1},    {892, 2, 0},    {894, 2, 0},    {896, 2, 0},     {898, 1, 0},
    {1164, 1, 0},    {1165, 1, 0},   {1168, 4, 0},   {1172, 4, 0},   {1176, 1, 0},    {1177, 1, 0},
    {1178, 1, 0},    {1179, 1, 50},  {1180, 1, 0},   {1181, 1, 1},   {1182, 1, 0},    {1183, 1, 0},
    {1184, 4, 0},    {1188, 2, 9999}, {1456, 2, 1},  {1458, 2, 1},   {1460, 2, 1},    {1462, 2, 0},
    {1464, 2, 256},  {1772, 2, 10},  {1774, 2, 10},  {1776, 2, 10},  {1784, 1, 0},    {1824, 1, 0},
    {1827, 1, 1},    {1828, 1, 0},   {1829, 1, 0},   {1830, 1, 0},   {1831, 1, 1},    {1832, 4, 0},
    {1836, 1, 0},    {1901, 1, 0},   {1902, 2, 0},   {1925, 1, 1},   {1926, 1, 0},    {1927, 1, 0},
    {1928, 4, 0},    {1932, 1, 10},  {2460, 4, 0},   {2464, 4, 1},   {3652, 1, 0},    {3653, 1, 0},
    {3656, 4, 0},    {3660, 2, 1},   {3662, 2, 0},   {3664, 1, 0},   {3666, 1, 0},    {3932, 4, 1},
    {3936, 1, 100},  {3937, 1, 0},   {3938, 1, 0},   {3948, 1, 0},   {3949, 1, 1},    {3952, 1, 1},
    {3953, 1, 0},    {3954, 1, 0},   {3956, 1, 0}};

constexpr uint8_t kFrameSettings[9] = {36, 254, 254, 254, 36, 254, 254, 254, 36};
// Runs that start empty: the colour values and the selective-colour matrix,
// the CMYK source name, the 12 x 6 matrix and the four profile paths.
constexpr DefaultsArea kBuiltInEmptyAreas[] = {{55, 42}, {1512, 260}, {2468, 144}, {2612, 4 * 260}};

// Fields whose meaning no other part of the source names: by offset.
constexpr DefaultsField<uint8_t> kDefaultChoice3949{3949};
constexpr DefaultsField<uint16_t> kDefaultCount1188{1188};
constexpr DefaultsField<uint16_t> kDefaultChoice1460{1460};

// A small record is taken only when it has exactly the expected size.
bool ReadExactRecord(RecordType type, int32_t id, void* buffer, uint32_t size) {
  // The size is compared before anything is read, so a record of another length can neither
  // overrun the buffer nor disturb the values the caller has put there.
  uint32_t stored = 0;
  return RecordStoreSize(gAppStore, type, id, &stored) && stored == size &&
         RecordStoreRead(gAppStore, type, id, buffer, size);
}

void WriteInteger(DefaultsBlock& block, const BuiltInInteger& field) {
  // Stores the value byte by byte, lowest byte first, so odd offsets need no alignment. For
  // example 9999 (0x270F) with width 2 becomes 0x0F, 0x27.
  const uint32_t value = static_cast<uint32_t>(field.value);
  for (int i = 0; i < field.width; ++i) block.bytes[field.offset + i] = static_cast<uint8_t>(value >> (8 * i));
}

bool HostOffersColourCallback() { return gSession && gSession->colourServices.value; }

void ClearText(DefaultsBlock& block, DefaultsArea area) { std::memset(DefaultsBytes(block, area), 0, area.size); }

// The monitor-matching mode the session can honour.
void ReconcileMonitorMatching(DefaultsBlock& block) {
  // Mode 2 needs the host's colour callback and mode 1 needs gIcmEnabled; each falls back to the
  // other if that one is available, else to 0. With neither available, a stored 2 becomes 0 in the
  // first test and a stored 1 becomes 0 in the second.
  uint8_t mode = GetDefault(block, kDefaultMonitorMatchingMode);
  if (!HostOffersColourCallback() && mode == 2) mode = gIcmEnabled ? 1 : 0;
  // Without colour management the embedded profile cannot be used either.
  if (!gIcmEnabled) {
    if (mode == 1) mode = HostOffersColourCallback() ? 2 : 0;
    if (GetDefault(block, kDefaultInputCmsMode) == kInputColorEmbeddedProfile) {
      SetDefault<int16_t>(block, kDefaultInputCmsMode, kInputColorNone);
    }
  }
  SetDefault(block, kDefaultMonitorMatchingMode, mode);
}

void DropSeparation(DefaultsBlock& block) {
  SetDefault<uint8_t>(block, kDefaultThreeChannelOutput, 1);
  SetDefault<uint8_t>(block, kDefaultSeparationTablesInUse, 0);
  // Clearing the first byte is enough to make the name an empty C string.
  DefaultsBytes(block, kDefaultSeparationTableName)[0] = 0;
}

// The separation table and the CMYK conversion tables the block names.
void LoadSeparationAndConversionTables(DefaultsBlock& block) {
  // Output mode 3 is not carried over from a stored block: it becomes 1 and the separation goes
  // with it. In other modes the named table is loaded, and a nonzero result counts as failure and
  // drops the separation too.
  if (GetDefault(block, kDefaultOutputCmsMode) == 3) {
    SetDefault<int16_t>(block, kDefaultOutputCmsMode, 1);
    DropSeparation(block);
  } else if (GetDefault(block, kDefaultSeparationTablesInUse) &&
             LoadSeparationTableFromFolder(reinterpret_cast<const char*>(
                 DefaultsBytes(block, kDefaultSeparationTableName))) != 0) {
    DropSeparation(block);
  }

  // Three outcomes: a successful load with a name in the block ends the function; a successful
  // load without a name goes on to the standard table; a failed load first frees the tables and
  // clears the name. Output mode 5 depends on these tables, so the failure also turns it into mode
  // 1 with three-channel output, and that stays so even if the standard table then loads.
  if (!LoadCmykConversionTables()) {
    FreeCmykConversionTables();
    ClearText(block, kDefaultCmykSourceName);
    if (GetDefault(block, kDefaultOutputCmsMode) == 5) {
      SetDefault<int16_t>(block, kDefaultOutputCmsMode, 1);
      SetDefault<uint8_t>(block, kDefaultThreeChannelOutput, 1);
    }
  } else if (DefaultsBytes(block, kDefaultCmykSourceName)[0] != 0) {
    return;
  }
  // No usable name: the standard separation table.
  char* name = reinterpret_cast<char*>(DefaultsBytes(block, kDefaultCmykSourceName));
  ClearText(block, kDefaultCmykSourceName);
  // The standard name goes into the block before the load and remains there on success. If this
  // load fails as well, the name is cleared again, so the block does not name a table that could
  // not be loaded.
  LoadResourceString(GetModuleInstance(), kDefaultSeparationTableStringId, name, kDefaultCmykSourceName.size);
  if (!LoadCmykConversionTables()) {
    FreeCmykConversionTables();
    ClearText(block, kDefaultCmykSourceName);
  }
}

// A stored float or double that is NaN or infinite takes its built-in value.
template <typename T>
void TakeBuiltInWhenNotFinite(DefaultsBlock& block, const DefaultsBlock& builtIn, DefaultsField<T> field) {
  if (!std::isfinite(GetDefault(block, field))) SetDefault(block, field, GetDefault(builtIn, field));
}

void TakeBuiltInFloatsWhenNotFinite(DefaultsBlock& block, const DefaultsBlock& builtIn, DefaultsArea area) {
  // Treats the area as a run of packed floats and replaces them one at a time, so one bad number
  // does not cost its finite neighbours. Copying with memcpy avoids any demand on the area's
  // alignment.
  for (uint32_t at = 0; at + sizeof(float) <= area.size; at += sizeof(float)) {
    float value;
    std::memcpy(&value, DefaultsBytes(block, area) + at, sizeof value);
    if (!std::isfinite(value))
      std::memcpy(DefaultsBytes(block, area) + at, DefaultsBytes(builtIn, area) + at, sizeof value);
  }
}

void ReplaceNonFiniteNumbers(DefaultsBlock& block) {
  // The built-in values are set up in a copy, which leaves the stored block untouched apart from
  // the numbers replaced below. Starting from the block also gives defined content to bytes that
  // SetBuiltInDefaults does not write.
  DefaultsBlock builtIn = block;
  SetBuiltInDefaults(builtIn);
  // The gamma divisor has its own check.
  for (DefaultsField<double> field : {kDefaultQualityFactor, kDefaultGammaTransparency, kDefaultGammaReflective})
    TakeBuiltInWhenNotFinite(block, builtIn, field);
  for (DefaultsField<float> field :
       {kDefaultAutoPipetteMidFactor1, kDefaultAutoPipetteMidFactor2, kDefaultDisplayGamma})
    TakeBuiltInWhenNotFinite(block, builtIn, field);
  TakeBuiltInFloatsWhenNotFinite(block, builtIn, kDefaultPrimaries);
  TakeBuiltInFloatsWhenNotFinite(block, builtIn, kDefaultWhitePoint);
}

bool NoNegativeLevels(const DefaultsBlock& block) {
  const uint8_t* levels = DefaultsBytes(block, kDefaultFilmLimits);
  // True when every byte of the film limits is 0; a single nonzero level makes it false.
  return std::all_of(levels, levels + kDefaultFilmLimits.size, [](uint8_t level) { return level == 0; });
}

}  // namespace

void SetBuiltInDefaults(DefaultsBlock& block) {
  SetDefault(block, kDefaultQualityFactor, 1.0);
  SetDefault(block, kDefaultGammaTransparency, 2.0);
  SetDefault(block, kDefaultGammaReflective, 1.8);
  SetDefault(block, kDefaultZirGamma, 1.0);
  SetDefault(block, DefaultsField<float>{1780}, 1.0f);
  SetDefault(block, DefaultsField<float>{1820}, 1.0f);
  for (const BuiltInInteger& field : kBuiltInIntegers) WriteInteger(block, field);
  std::memcpy(DefaultsBytes(block, kDefaultFrameSettings), kFrameSettings, sizeof kFrameSettings);
  for (const DefaultsArea& area : kBuiltInEmptyAreas) ClearText(block, area);
  // Runs last, so that what it derives for the block is not overwritten by the plain values above.
  SetupMonitorMatching(block);
}

void CheckLoadedDefaults(DefaultsBlock& block) {
  // Comes first because the checks below compare numbers, and NaN fails every ordered comparison.
  ReplaceNonFiniteNumbers(block);
  const uint8_t choice = GetDefault(block, kDefaultChoice3949);
  // Clamped to 1 or 2: a stored 0 becomes 1 and a stored 7 becomes 2.
  SetDefault<uint8_t>(block, kDefaultChoice3949, choice < 1 ? 1 : choice > 2 ? 2 : choice);
  if (GetDefault(block, kDefaultZirOutputReduction) > 1) SetDefault<uint8_t>(block, kDefaultZirOutputReduction, 0);
  // The divisor is kept within 0.4 to 3.0, so 0.1 becomes 0.4 and 5.0 becomes 3.0. Infinities end
  // at the nearer limit; NaN becomes 1.0.
  const double divisor = GetDefault(block, kDefaultZirGamma);
  // A stored NaN would pass both limits and reach every table built with it.
  SetDefault(block, kDefaultZirGamma, std::isnan(divisor) ? 1.0 : divisor < 0.4 ? 0.4 : divisor > 3.0 ? 3.0 : divisor);
  EnforceMinimumRanges(DefaultsBytes(block, kDefaultFilmLimits));
  // An unset target of 0 takes the built-in-style middle of 50, and anything above 100, such as
  // 180, is cut to 100.
  const uint8_t target = GetDefault(block, kDefaultMidPipetteTarget);
  if (target == 0) SetDefault<uint8_t>(block, kDefaultMidPipetteTarget, 50);
  if (target > 100) SetDefault<uint8_t>(block, kDefaultMidPipetteTarget, 100);
  // Mode 0 is raised to 1 for input and output alike, so the reconciling step that follows does
  // not meet a 0.
  if (GetDefault(block, kDefaultInputCmsMode) == 0) SetDefault<int16_t>(block, kDefaultInputCmsMode, 1);
  if (GetDefault(block, kDefaultOutputCmsMode) == 0) SetDefault<int16_t>(block, kDefaultOutputCmsMode, 1);
}

void ReconcileDefaultsWithColourServices(DefaultsBlock& block) {
  // Has to precede the input checks, since it may itself change the input mode from embedded
  // profile to none.
  ReconcileMonitorMatching(block);
  // The image source offers calibration, so a calibration in force stays.
  if (GetDefault(block, kDefaultInputCmsMode) == kInputColorCalibration) {
    if (!LoadCalibrationProfile()) {
      DefaultsBytes(block, kDefaultCalibrationProfileName)[0] = 0;
      SetDefault<int16_t>(block, kDefaultInputCmsMode, kInputColorNone);
    }
    // Also runs after a failed load, when the mode has already been set to none, so the tables are
    // rebuilt for the mode now in force.
    RebuildCalibrationTables();
  }
  const int16_t output = GetDefault(block, kDefaultOutputCmsMode);
  // Mode 4 always gives way to 1, while mode 5 survives if gIcmEnabled is set. A surviving 5 is
  // tested once more when the CMYK tables are loaded at the end.
  if (output == 4 || (output == 5 && !gIcmEnabled)) SetDefault<int16_t>(block, kDefaultOutputCmsMode, 1);
  if (!gIcmEnabled) {
    // Read afresh, because the steps above may have changed the input mode.
    const int16_t input = GetDefault(block, kDefaultInputCmsMode);
    if (input == kInputColorScannerProfiles || input == kInputColorEmbeddedProfile) {
      SetDefault<int16_t>(block, kDefaultInputCmsMode, kInputColorNone);
    }
    if (GetDefault(block, kDefaultOutputCmsMode) == 2) {
      SetDefault<int16_t>(block, kDefaultOutputCmsMode, 1);
      SetDefault<uint8_t>(block, kDefaultThreeChannelOutput, 1);
    }
    SetDefault<uint8_t>(block, kDefaultEmbedIccProfile, 0);
  }
  // A monochrome prescan is not left without a dropout colour: 0 becomes 2, and any other choice
  // stays.
  if (GetDefault(block, kDefaultMonochromePrescan) && GetDefault(block, kDefaultDropoutColor) == 0) {
    SetDefault<uint8_t>(block, kDefaultDropoutColor, 2);
  }
  // In these four fields a stored 0 counts as unset and is replaced; 9999 and the 1 for offset
  // 1460 are the same values as in the built-in list.
  if (GetDefault(block, kDefaultCount1188) == 0) SetDefault<uint16_t>(block, kDefaultCount1188, 9999);
  if (GetDefault(block, kDefaultToneEndHigh) == 0) SetDefault<int16_t>(block, kDefaultToneEndHigh, 256);
  if (GetDefault(block, kDefaultChoice1460) == 0) SetDefault<uint16_t>(block, kDefaultChoice1460, 1);
  if (GetDefault(block, kDefaultAperture) == 0) SetDefault<uint32_t>(block, kDefaultAperture, 1);
  // Repeated here because the matching mode may have changed since the block was first set up.
  SetupMonitorMatching(block);
  LoadSeparationAndConversionTables(block);
}

void ReadDefaultsBlock(DefaultsBlock& block) {
  SetBuiltInDefaults(block);
  // A record of another size is not this block: the built-in values stay.
  DefaultsBlock stored;
  // Reads into a separate block and copies it on success, so a failed read cannot leave the
  // settings half overwritten.
  if (ReadExactRecord(kDefaultsType, kDefaultsRecordId, &stored, sizeof stored)) block = stored;
}

void LoadColourBalanceAndDefaults() {
  // Without a stored record every gradation point is a control point: the
  // end points, which no click can make active, stay draggable.
  std::fill(std::begin(gDataSourceState.activePoints), std::end(gDataSourceState.activePoints), uint8_t{1});
  // The result is ignored on purpose: if no fitting record exists, the flags keep the 1 just
  // filled in. The gear below works the same way.
  ReadExactRecord(kActivePointsType, kSmallRecordId, gDataSourceState.activePoints,
                  sizeof gDataSourceState.activePoints);
  // Each flag is 0 or 1; another byte is no flag and takes the default.
  for (uint8_t& flag : gDataSourceState.activePoints)
    if (flag > 1) flag = 1;
  gDataSourceState.colourBalanceGear = 1;
  ReadExactRecord(kColourBalanceGearType, kSmallRecordId, &gDataSourceState.colourBalanceGear,
                  sizeof gDataSourceState.colourBalanceGear);
  // The lever has three positions (0 to 2); another value is none of them and takes the default.
  if (gDataSourceState.colourBalanceGear > 2) gDataSourceState.colourBalanceGear = 1;
  ReadDefaultsBlock(gDefaults);
  // Asked before the range check, which would lift empty levels to 0/5.
  const bool noNegativeLevels = NoNegativeLevels(gDefaults);
  CheckLoadedDefaults(gDefaults);
  LoadPreviewBox();
  ReconcileDefaultsWithColourServices(gDefaults);
  // Waits until the block is checked and reconciled, and runs only if all levels were 0 as read.
  if (noNegativeLevels) RestoreNegativeParameters();
  FollowPreviewStoreSwitch();  // the negative mode may have changed
}

void SaveColourBalanceAndDefaults() {
  if (!gAppStore) return;
  // Each old record is deleted before the new one is added under the same type and id, so the
  // store does not collect duplicates.
  RecordStoreDelete(gAppStore, kActivePointsType, kSmallRecordId);
  RecordStoreAdd(gAppStore, kActivePointsType, kSmallRecordId, gDataSourceState.activePoints,
                 sizeof gDataSourceState.activePoints, "ActivePoints");
  RecordStoreDelete(gAppStore, kColourBalanceGearType, kSmallRecordId);
  RecordStoreAdd(gAppStore, kColourBalanceGearType, kSmallRecordId, &gDataSourceState.colourBalanceGear,
                 sizeof gDataSourceState.colourBalanceGear, "ColBalGear");
  // Removes every settings record, whatever its id, by deleting the first one repeatedly. A failed
  // delete ends the loop too, so it cannot run forever.
  while (RecordStoreCount(gAppStore, kDefaultsType) > 0 && RecordStoreDeleteIndexed(gAppStore, kDefaultsType, 1)) {
  }
  RecordStoreAdd(gAppStore, kDefaultsType, kDefaultsRecordId, &gDefaults, sizeof gDefaults, "Defaults");
}
