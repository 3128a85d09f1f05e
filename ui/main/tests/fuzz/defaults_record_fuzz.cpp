// A stored defaults block ("DFLT") from fuzzed bytes: the first two bytes give
// an offset, the rest overwrite the built-in block from there (so that short
// inputs reach every field). The block is stored, loaded and checked as at
// start-up, then its colour basis and gammas build the Lab tables, which
// convert a ramp both ways.
#include <algorithm>
#include <cstring>
#include <vector>

#include "color/lab_rows.h"
#include "state/data_source_state.h"
#include "tools/fuzz/fuzz_store.h"
#include "ui/main/defaults_record.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  DefaultsBlock block = {};
  SetBuiltInDefaults(block);
  const size_t offset = (data[0] | data[1] << 8) % sizeof block;
  std::memcpy(block.bytes + offset, data + 2, std::min(size - 2, sizeof block - offset));
  FuzzStore store("zir_fuzz_defaults.prf");
  if (!store.Put(kDefaultsType, kDefaultsRecordId, block.bytes, sizeof block)) return 0;
  gAppStore = store.get();
  LoadColourBalanceAndDefaults();
  BuildLabTables(GetDefault(gDefaults, kDefaultDisplayGamma));
  constexpr int32_t kCount = 64;
  std::vector<uint16_t> rgb16(3 * kCount), lab16(3 * kCount);
  std::vector<uint8_t> planes(3 * kCount), rgb8(3 * kCount);
  for (int32_t i = 0; i < 3 * kCount; ++i) {
    rgb16[i] = static_cast<uint16_t>(i * 3449);
    planes[i] = static_cast<uint8_t>(i * 11);
  }
  ConvertRgb16ToLab16(rgb16.data(), lab16.data(), kCount, 3, 1, 3, 1, false);
  ConvertLab16ToRgb8(lab16.data(), rgb8.data(), kCount, 3, 1, 3, 1);
  ConvertRgb8ToLab8(planes.data(), 1, kCount, true);
  ConvertLab8ToRgb8(planes.data(), 1, kCount, true);
  FreeLabTables();
  gAppStore = nullptr;
  return 0;
}
