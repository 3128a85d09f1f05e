// A calibration profile (".itp") from fuzzed bytes, read as the start-up reads
// the current profile, with the calibration cubes then made from it and run
// over a ramp of colours at 8 and 16 bits.
#include <vector>

#include "color/calibration_profile_file.h"
#include "color/color_calibration.h"
#include "color/color_cubes.h"
#include "tools/fuzz/fuzz_target.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = WriteFuzzFile("zir_fuzz_profile.itp", data, size);
  if (path.empty()) return 0;
  ResetColorCalibration();
  if (ReadCalibrationProfileFile(path.c_str())) {
    RebuildCalibrationTables();
    std::vector<uint8_t> in8(3 * 256), out8(3 * 256);
    std::vector<uint16_t> in16(3 * 256), out16(3 * 256);
    for (int i = 0; i < 3 * 256; ++i) {
      in8[i] = static_cast<uint8_t>(i * 7);
      in16[i] = static_cast<uint16_t>(i * 1799);
    }
    ApplyColorCube8(in8.data(), out8.data(), CalibrationCube8(), 256, 3, 1, 3, 1, 0, 0, nullptr);
    ApplyColorCube16(in16.data(), out16.data(), CalibrationCube16(), 256, 3, 1, 3, 1);
  }
  FreeColorCalibration();
  return 0;
}
