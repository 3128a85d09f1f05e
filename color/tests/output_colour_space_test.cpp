// Whether the output stays RGB, by the output side's mode and the profile's header.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "color/output_colour_space.h"
#include "foundation/file_io.h"
#include "records/defaults_block.h"
#include "state/data_source_state.h"

namespace {

// A file that begins like an ICC profile of the colour space.
std::string ProfileOf(const char* name, const char* space) {
  char folder[512] = {};
  GetTemporaryFolder(folder, sizeof folder);
  const std::string path = std::string(folder) + name;
  // An ICC header is 128 bytes long and holds the colour space signature at offset 16. The other
  // bytes stay zero, so the two test files differ in that field alone.
  uint8_t header[128] = {};
  std::memcpy(header + 16, space, 4);
  FileHandle file = CreateFileForWriting(path.c_str());
  EXPECT_NE(file, nullptr);
  WriteBytesAt(file, 0, header, sizeof header);
  CloseFile(file);
  return path;
}

// Clears the whole field first, so a short path leaves no tail of a longer one. The path must be
// shorter than the field for a terminating zero to remain.
void UseOutputProfile(const std::string& path) {
  std::memset(&gDefaults.bytes[kDefaultOutputProfile.offset], 0, kDefaultOutputProfile.size);
  std::memcpy(&gDefaults.bytes[kDefaultOutputProfile.offset], path.c_str(), path.size());
}

TEST(OutputColourSpace, ByModeAndProfile) {
  const std::string rgb = ProfileOf("zir_output_rgb.icc", "RGB ");
  const std::string cmyk = ProfileOf("zir_output_cmyk.icc", "CMYK");
  const struct {
    int16_t mode;
    std::string profile;
    bool rgb;
  } cases[] = {
      {0, "", true},      {1, cmyk, true},   {2, rgb, true},      {2, cmyk, false},
      {2, "", false},     {2, rgb + ".fehlt", false},             {3, rgb, true},
      {5, rgb, false},
  };
  // In mode 2 the file decides: the RGB header gives true; a CMYK header, an empty name and a
  // missing file give false. Mode 1 stays true even with a CMYK profile.
  for (const auto& c : cases) {
    SetDefault(gDefaults, kDefaultOutputCmsMode, c.mode);
    UseOutputProfile(c.profile);
    EXPECT_EQ(IsOutputRgb(), c.rgb) << "mode " << c.mode << " profile '" << c.profile << "'";
  }
  // gDefaults outlives this test, so the mode and the name go back to 0 and empty.
  SetDefault(gDefaults, kDefaultOutputCmsMode, int16_t{0});
  UseOutputProfile("");
  DeleteFileAt(rgb.c_str());
  DeleteFileAt(cmyk.c_str());
}

}  // namespace
