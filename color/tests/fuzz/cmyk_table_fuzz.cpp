// A CMYK table file from fuzzed bytes, read as the CMYK choice reads it, its
// tables then used: L*a*b* rows separated at 16 and 8 bits, inks proofed
// back and the gamut asked.
#include <vector>

#include "color/cmyk_tables.h"
#include "tools/fuzz/fuzz_target.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = WriteFuzzFile("zir_fuzz_cmyk.ast", data, size);
  if (path.empty()) return 0;
  FreeCmykConversionTables();
  ReadCmykTableFile(path.c_str());
  constexpr int32_t kCount = 64;
  std::vector<uint16_t> lab(3 * kCount), inks16(4 * kCount), proofed(3 * kCount);
  std::vector<uint8_t> inks8(4 * kCount), black(3 * kCount);
  for (int32_t i = 0; i < 3 * kCount; ++i) lab[i] = static_cast<uint16_t>(i * 3121);
  SeparateLine16(lab.data(), inks16.data(), kCount, 3, 1, 4, 1);
  SeparateLine16To8(lab.data(), inks8.data(), kCount, 3, 1, 4, 1);
  ProofCmykLine(inks8.data(), proofed.data(), black.data(), kCount, 4, 1, 3, 1);
  for (int32_t i = 0; i < kCount; ++i) IsInGamut(&lab[3 * i]);
  FreeCmykConversionTables();
  return 0;
}
