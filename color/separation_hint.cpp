/*
 * Turns the output's separation source, as named in the defaults block, into one line of display
 * text. FormatSeparationHint picks the name by output mode, and DescribeSeparationSource resolves
 * it to a description and a full path, through the separation folder for a table or through an
 * opened ICC profile otherwise. Wording comes from the module strings, and a source that cannot be
 * resolved still gives a text.
 */
#include "color/separation_hint.h"

#include <cctype>
#include <cstdio>
#include <cstring>

#include "color/color_management.h"
#include "color/color_module.h"
#include "color/output_colour_space.h"
#include "color/profile_files.h"
#include "foundation/log/module_string.h"
#include "records/defaults_block.h"
#include "state/data_source_state.h"

namespace {

constexpr uint32_t kProfileHintString = 26091;   // "Profil (%s): <%s>"
constexpr uint32_t kFileNameHintString = 26092;  // "Dateiname: <%s>"
constexpr int kHintSize = 257;

// The last dot decides and case is folded: "A.AST" is a table, "a.ast.icc" is not.
bool IsSeparationTable(const std::string& name) {
  const size_t dot = name.rfind('.');
  if (dot == std::string::npos) return false;
  std::string extension = name.substr(dot);
  for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return extension == ".ast";
}

// The colon counts as well, so a drive-relative "C:name" is not looked for in the colour
// directory.
bool HasFolder(const std::string& name) { return name.find_first_of("\\/:") != std::string::npos; }

// A text of the defaults block, up to its zero or the area's end.
std::string DefaultsText(DefaultsArea area) {
  const char* text = reinterpret_cast<const char*>(DefaultsBytes(gDefaults, area));
  return std::string(text, strnlen(text, area.size));
}

std::string Formatted(uint32_t formatString, const char* first, const char* second = nullptr) {
  char text[kHintSize];
  std::snprintf(text, sizeof text, ModuleString(formatString).c_str(), first, second);
  return text;
}

}  // namespace

bool DescribeSeparationSource(const char* name, std::string* description, std::string* path) {
  const std::string source = name;
  if (IsSeparationTable(source)) {
    char folder[256];
    if (!GetSeparationFolder(folder)) return false;
    *path = folder + source;
    *description = source.substr(0, source.rfind('.'));
    return true;
  }
  // Tested after the tables, which therefore work with ICM switched off.
  if (!gIcmEnabled) return false;
  std::string file = source;
  if (!HasFolder(source)) {
    char directory[256];
    uint32_t size = sizeof directory;
    if (!CmsGetColorDirectory(directory, &size)) return false;
    file = std::string(directory) + "\\" + source;
  }
  const ColorProfileLocation location = FileProfileLocation(file.c_str());
  ColorProfileHandle profile = nullptr;
  // Neither output string has been written yet, so a failure leaves both as the caller passed
  // them.
  if (CmsOpenColorProfile(&profile, &location, 0) != 0) return false;
  *description = ProfileDescription(profile);
  CmsCloseColorProfile(profile);
  *path = file;
  return true;
}

std::string FormatSeparationHint() {
  const int16_t mode = GetDefault(gDefaults, kDefaultOutputCmsMode);
  const std::string source = mode == 2   ? DefaultsText(kDefaultOutputProfile)
                             : mode == 5 ? DefaultsText(kDefaultCmykSourceName)
                                         : std::string();
  std::string description, path;
  // A profile can open and still have an empty description; it is then shown as unknown, but its
  // path is set and is appended below.
  if (source.empty() || !DescribeSeparationSource(source.c_str(), &description, &path) || description.empty())
    description = "???";
  std::string text = Formatted(kProfileHintString, IsOutputRgb() ? "RGB" : "CMYK", description.c_str());
  if (!path.empty()) text += "   " + Formatted(kFileNameHintString, path.c_str());
  // Two pieces of up to 256 characters and three blanks can reach 515, so the joined text is cut
  // once more.
  return text.substr(0, kHintSize - 1);
}
