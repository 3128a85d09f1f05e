// A separation table file (".ast" of the separation folder) from fuzzed
// bytes, loaded as the output's CMYK choice loads it and used on a ramp of
// RGB pixels, interleaved and planar.
#include <vector>

#include "color/separation_tables.h"
#include "tools/fuzz/fuzz_target.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = WriteFuzzFile("zir_fuzz_separation.ast", data, size);
  if (path.empty()) return 0;
  if (LoadSeparationTables(path.c_str()) == 0) {
    constexpr int32_t kCount = 256;
    std::vector<uint8_t> rgb(3 * kCount), cmyk(4 * kCount), planes(4 * kCount);
    for (int32_t i = 0; i < 3 * kCount; ++i) rgb[i] = static_cast<uint8_t>(i * 37 + i / 3);
    SeparateLineInterleaved8(rgb.data(), cmyk.data(), kCount);
    uint8_t* p = planes.data();
    SeparateLinePlanar8(rgb.data(), rgb.data() + kCount, rgb.data() + 2 * kCount, p, p + kCount, p + 2 * kCount,
                        p + 3 * kCount, kCount);
  }
  FreeSeparationTables();
  return 0;
}
