// An ICC profile from fuzzed bytes, opened through a colour-management module
// of the tests' own that answers its header and tag elements from the bytes
// as they are: the elements our own code reads ('desc', the grey tone curve,
// the white point and colorants) and the header the RGB basis and the
// output profile lists check.
#include "color/color_management.h"
#include "color/color_module.h"
#include "color/profile_files.h"
#include "color/tests/scripted_color_module.h"
#include "tools/fuzz/fuzz_target.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static ScriptedColorModule* module = [] {
    auto* scripted = new ScriptedColorModule;  // for the whole run
    ColorSystemLoad();
    return scripted;
  }();
  const std::string path = WriteFuzzFile("zir_fuzz_profile.icc", data, size);
  if (path.empty()) return 0;
  RgbBasis basis = {};
  ReadProfileRgbBasis(path.c_str(), &basis);
  ColorProfileHandle profile = nullptr;
  const ColorProfileLocation location = FileProfileLocation(path.c_str());
  if (CmsOpenColorProfile(&profile, &location, 0) == 0) {
    ColorProfileHeader header;
    CmsGetColorProfileHeader(profile, &header);
    ProfileDescription(profile);
    float gamma = 0;
    ProfileGammaFromTrc(&gamma, profile);
    CmsCloseColorProfile(profile);
  }
  module->profiles.clear();
  module->calls.clear();
  module->opens.clear();
  return 0;
}
