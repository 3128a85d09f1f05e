// The options section of the output statistics report. Which stored option
// each row prints is bound here, in one table per group.
#include <cstring>
#include <string>

#include "color/icc_profile_bytes.h"
#include "color/profile_files.h"
#include "color/separation_hint.h"
#include "foundation/paths.h"
#include "foundation/name_list.h"
#include "foundation/record_store.h"
#include "foundation/working_folder.h"
#include "frames/scan_mode.h"
#include "output/output_report.h"
#include "records/defaults_block.h"
#include "session/device_layer.h"
#include "session/device_state.h"
#include "state/data_source_state.h"
#include "tone/gamma_tables.h"

namespace {

constexpr RecordType kSettingsRecordType = TagFromString("Set1");

// The options as the section started.
DefaultsBlock gReportDefaults;

// Options are read from the copy made by WriteOptionsReport, so they all show the same moment even
// if gDefaults changes meanwhile. The copy must be filled before any row is evaluated.
template <typename T>
T Option(DefaultsField<T> field) {
  return GetDefault(gReportDefaults, field);
}
// The length is bounded by the area, so a text that fills it without a closing zero ends at its
// edge.
std::string OptionText(DefaultsArea area) {
  const char* bytes = reinterpret_cast<const char*>(DefaultsBytes(gReportDefaults, area));
  return std::string(bytes, strnlen(bytes, area.size));
}

// Right-aligns the text in eight columns: "---" gets five blanks in front. Longer text, such as a
// folder or a profile description, is printed uncut.
std::string Text(const std::string& text) { return ReportFormat(": %8s", text.c_str()); }
std::string YesNo(bool yes) { return Text(YesNoText(yes)); }
// The entry of a list of string ids, "???" outside it.
template <size_t N>
std::string Choice(long value, long first, const uint32_t (&ids)[N]) {
  const long index = value - first;
  return Text(index >= 0 && index < static_cast<long>(N) ? ReportString(ids[index]).c_str() : "???");
}
std::string Number(long value) { return ReportFormat(": %8ld", value); }
// Seven digits and the percent sign fill the same eight columns as Number.
std::string Percent(long value) { return ReportFormat(": %7ld%%", value); }

// The description of an installed profile of the class (and colour space) by the stored file name, or "---".
// Colour space 0: any.
std::string ProfileRow(DefaultsArea stored, uint32_t deviceClass, uint32_t colorSpace) {
  const std::string path = OptionText(stored);
  if (path.empty()) return Text("---");
  // Without a colour space its match flag is left out too, so the search goes by device class
  // alone, as for the output profile row.
  const uint32_t flags = uint32_t{kMatchDeviceClass} | (colorSpace ? uint32_t{kMatchColorSpace} : 0u);
  PathPairNode* list = EnumerateColorProfiles(deviceClass, colorSpace, flags, nullptr);
  char description[kPathSize] = "---";
  const int position = IndexOfFileName(FileNamePart(path.c_str()), list);
  // Position 0 means the file name is not in the list. The dashes are written again so that a
  // failed lookup leaves nothing else in the buffer.
  if (position == 0 || !GetPairFirstAt(position, description, list)) std::strcpy(description, "---");
  // The list belongs to this function and can be freed here because the description has already
  // been copied out.
  FreePathPairList(&list);
  return Text(description);
}

std::string DefaultSettingsName() {
  char name[kRecordNameSize] = {};
  const int32_t id = static_cast<int32_t>(Option(kDefaultSettingsRecordId));
  // The tests run from left to right, so the store is not asked when there is none. An unknown id
  // and an empty name both end as dashes.
  if (!gAppStore || !RecordStoreNameById(gAppStore, kSettingsRecordType, id, name) || !name[0]) return Text("---");
  return Text(name);
}

// The value is a plain function pointer, so the lambdas in the tables cannot capture anything;
// they read the option copy or global state instead. It is called when its row is written, not
// when the table is built.
struct OptionsRow {
  uint32_t label;
  std::string (*value)();  // the value text from ": " on; null for a label-only line
};

// Rows print in table order, whatever their label numbers. The last row is turned round because
// its option stores the switched-off state: 0 prints yes. The gamma from CurrentGamma does not
// pass through the option copy.
const OptionsRow kGeneralRows[] = {
    {2702, [] { return Choice(Option(kDefaultColorModelRgb) ? 1 : 0, 0, {827u, 826u}); }},
    {2703, [] { return Choice(Option(kDefaultSizeUnit), 0, {800u, 801u, 656u, 657u, 658u}); }},
    {2704, [] { return Choice(Option(kDefaultDensitometerRadius), 1, {807u, 808u, 809u}); }},
    {2705, DefaultSettingsName},
    {2706, [] { return Choice(Option(kDefaultInterpolation), 0, {836u, 837u}); }},
    {2707, [] { return ReportFormat(": %7ldx", static_cast<long>(Option(kDefaultPrescanFactor))); }},
    {2708, [] {
       char folder[kPathSize] = {};
       return Text(GetWorkingFolder(folder, sizeof folder) ? folder : "---");
     }},
    {2709, [] { return ReportFormat(": %8.2f", CurrentGamma()); }},
    {2710, [] { return YesNo(Option(kDefaultZirOutputReduction) != 0); }},
    {2711, [] { return ReportFormat(": %8.2f", Option(kDefaultZirGamma)); }},
    {2712, [] { return ReportFormat(": %8.1f", Option(kDefaultQualityFactor)); }},
    {2713, [] { return YesNo(Option(kDefaultReopenAfterScan) != 0); }},
    {2714, [] { return YesNo(Option(kDefaultRealTimeCorrectionOff) == 0); }},
};

// The shadow target is stored as its distance from 100, so a stored 95 prints as 5%. The casts of
// the midtone factors cut off the fraction: 1.8 prints as 1.
const OptionsRow kAutoRows[] = {
    {2716, [] { return Number(Option(kDefaultAutoHighlightThreshold)); }},
    {2718, [] { return YesNo(Option(kDefaultAutoHighlightLevels) != 0); }},
    {2717, [] { return Number(Option(kDefaultAutoShadowThreshold)); }},
    {2719, [] { return YesNo(Option(kDefaultAutoShadowLevels) != 0); }},
    {2720, [] { return Percent(Option(kDefaultHighlightTargetPercent)); }},
    {2721, [] { return Percent(100 - Option(kDefaultShadowTargetInverse)); }},
    {2722, [] { return Percent(Option(kDefaultCastRemoval)); }},
    // The midtone factors are floats: printed as integers.
    {2723, [] { return Number(static_cast<long>(Option(kDefaultAutoPipetteMidFactor1))); }},
    {2724, [] { return Number(static_cast<long>(Option(kDefaultAutoPipetteMidFactor2))); }},
    {2725, [] {
       // There is one option per kind of original; the light source at the time of writing decides
       // which of the two is printed.
       return YesNo((gLightSourceFlag ? Option(kDefaultAutoContrastTransparency)
                                      : Option(kDefaultAutoContrastReflective)) != 0);
     }},
    {2726, [] { return YesNo(Option(kDefaultAutoWithFeeder) != 0); }},
    {2727, [] { return Percent(Option(kDefaultMidPipetteTarget)); }},
    {2728, [] { return YesNo(Option(kDefaultMidPipetteTargetOn) != 0); }},
};

const OptionsRow kCmsRows[] = {
    {2730, nullptr},
    {2731, [] { return Choice(Option(kDefaultInputCmsMode), 1, {812u, 813u, 825u, 835u}); }},
    {2732, [] { return Choice(Option(kDefaultMonitorMatchingMode), 0, {830u, 831u, 832u}); }},
    {2733, [] { return Choice(Option(kDefaultOutputCmsMode), 1, {814u, 815u, 818u, 817u, 818u}); }},
    {2734, nullptr},
    {2735, [] { return ProfileRow(kDefaultScannerProfileReflective, IccSignature("scnr"), IccSignature("RGB ")); }},
    {2736, [] { return ProfileRow(kDefaultScannerProfileTransparency, IccSignature("scnr"), IccSignature("RGB ")); }},
    {2737, [] { return ProfileRow(kDefaultInternalProfile, IccSignature("mntr"), IccSignature("RGB ")); }},
    {2738, [] { return ProfileRow(kDefaultOutputProfile, IccSignature("prtr"), 0); }},
    {2739, [] { return Choice(Option(kDefaultRenderingIntent), 0, {838u, 839u, 840u, 841u}); }},
    {2742, nullptr},
    // An image file carries its profile inside: the profile is named by its description.
    {2741, [] {
       std::string description;
       GetImageProfileDescription(&description);
       return Text(description.empty() ? "---" : description);
     }},
    {2742, [] { return YesNo(Option(kDefaultEmbedIccProfile) != 0); }},
    {2743, [] {
       char description[256];
       GetFrameProfileDescription(description);
       return Text(description);
     }},
    {2744, [] {
       const std::string name = OptionText(kDefaultCalibrationProfileName);
       return Text(name.empty() ? "---" : name);
     }},
    {2745, [] {
       const std::string name = OptionText(kDefaultCmykSourceName);
       std::string description, path;
       if (name.empty() || !DescribeSeparationSource(name.c_str(), &description, &path) || description.empty())
         return Text("???");
       return Text(description);
     }},
};

// Gives the device layer's own record, not a copy, so the scanner rows show the device as it is
// when they are written.
const DeviceCapabilityRecord& Device() { return gDeviceLayer.description; }

// The aperture row only for a device with an aperture list.
std::string ApertureRow() {
  const long value = static_cast<long>(Option(kDefaultAperture));
  // Values 0 and 1 print string 811 and the device's list starts at 2: a stored 2 is apertures[0],
  // a stored 5 is apertures[3].
  const long entry = value - 2;
  if (value <= 1) return Text(ReportString(811).c_str());
  // Both limits are needed: the count tells how many entries the device has filled, the capacity
  // keeps a larger count from reading past the array.
  if (entry >= Device().apertureCount || entry >= kDeviceApertureCapacity) return Text("???");
  return Text(std::to_string(static_cast<long>(Device().apertures[entry])));
}

const OptionsRow kScannerRows[] = {
    {2748, [] {
       const long dither = Option(kDefaultLineArtDither);
       // A stored dither means nothing on a device without a dither list, so that case prints the
       // same string as 0. Otherwise the number counts from 1: 3 is ditherNames[2].
       if (dither == 0 || Device().ditherCount == 0) return Text(ReportString(806).c_str());
       if (dither > Device().ditherCount || dither > kDeviceDitherCapacity) return Text("???");
       const char* name = Device().ditherNames[dither - 1];
       // A name may fill its whole slot without a closing zero, so the length is limited to the
       // slot.
       return Text(std::string(name, strnlen(name, sizeof Device().ditherNames[0])));
     }},
    {2749, [] {
       const long colour = Option(kDefaultDropoutColor);
       // Colours 0 to 3 map to the strings 802 to 805. This format has no column width, so the
       // text follows the colon directly.
       return ReportFormat(": %s", colour >= 0 && colour < 4 ? ReportString(802 + colour).c_str() : "???");
     }},
};

// The aperture row stands between these two groups of rows.
const OptionsRow kScannerRowsAfterAperture[] = {
    {2758, [] {
       return ReportFormat(": R:%d G:%d B:%d M:%d", Option(kDefaultLampRed), Option(kDefaultLampGreen),
                           Option(kDefaultLampBlue), Option(kDefaultLampOverall));
     }},
    {2755, [] { return YesNo(Option(kDefaultMonochromePrescan) != 0); }},
    {2756, [] { return YesNo(Option(kDefaultFastPrescan) != 0); }},
    {2757, [] { return YesNo(Option(kDefaultFastScan) != 0); }},
    {2761, [] { return YesNo(Option(kDefaultSuperFineScan) != 0); }},
    {2752, [] { return YesNo(Option(kDefaultLimitGammaSlope) != 0); }},
    {2753, [] { return YesNo(Option(kDefaultSingleFocusInBatch) != 0); }},
    {2754, [] { return YesNo(Option(kDefaultMaxFrameWithFeeder) != 0); }},
};

// Kept apart from the tables so that WriteOptionsReport can leave it out; it is passed on as an
// array of one row.
const OptionsRow kApertureRow = {2750, ApertureRow};

// Takes the batch and file output settings as they are at the moment of writing, not from the
// option copy.
const OptionsRow kScanModeRow = {2759, [] {
  return Text(ReportString(ScanModeNameString(ScanMode{gBatchOutput, gFileOutputMode})).c_str());
}};

// A row without a function gets just a colon and a line end after its label, in the same form as a
// group heading.
bool WriteRows(ReportFile* file, int indent, const OptionsRow* rows, size_t count) {
  bool ok = true;
  for (size_t r = 0; r < count; ++r)
    ok = rows[r].value ? WriteReportRow(file, indent, rows[r].label, rows[r].value())
                       : WriteLabeledLine(file, indent, (std::string(":") + kReportLineEnd).c_str(), rows[r].label);
  return ok;
}

bool EmptyIndentedLine(ReportFile* file, int indent) { return WriteIndentedText(file, indent, kReportLineEnd); }

bool WriteGroup(ReportFile* file, int indent, uint32_t heading, const OptionsRow* rows, size_t count) {
  WriteLabeledLine(file, indent, (std::string(":") + kReportLineEnd).c_str(), heading);
  WriteUnderline(file, indent, heading, "", true);
  return WriteRows(file, indent, rows, count);
}

// Takes the number of rows from the array type, so a row can be added to a table without changing
// a count elsewhere.
template <size_t N>
bool WriteGroup(ReportFile* file, int indent, uint32_t heading, const OptionsRow (&rows)[N]) {
  return WriteGroup(file, indent, heading, rows, N);
}

}  // namespace

bool WriteOptionsReport(ReportFile* file, int indent) {
  const int i = indent + 4;
  // Must come before the first group, since Option reads nothing but this copy; otherwise the rows
  // would show the options of an earlier report.
  gReportDefaults = gDefaults;
  EmptyIndentedLine(file, i);
  WriteIndentedText(file, i, (std::string(ReportString(2700).c_str()) + kReportLineEnd).c_str());
  WriteUnderline(file, i, 2700, "", false);
  EmptyIndentedLine(file, i);
  WriteGroup(file, i, 2701, kGeneralRows);
  EmptyIndentedLine(file, i);
  WriteGroup(file, i, 2715, kAutoRows);
  EmptyIndentedLine(file, i);
  WriteGroup(file, i, 2729, kCmsRows);
  EmptyIndentedLine(file, i);
  WriteGroup(file, i, 2747, kScannerRows);
  // The scanner rows are split into two tables so that this line can fall between them. A device
  // without apertures gets no line at all.
  if (Device().apertureCount > 0) WriteRows(file, i, &kApertureRow, 1);
  WriteRows(file, i, kScannerRowsAfterAperture, sizeof kScannerRowsAfterAperture / sizeof kScannerRowsAfterAperture[0]);
  EmptyIndentedLine(file, i);
  return WriteRows(file, i, &kScanModeRow, 1);
}
