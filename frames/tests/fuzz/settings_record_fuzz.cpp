// A stored settings record ("Set1") from fuzzed bytes, loaded onto a frame
// as the settings combo does, then the tables its stored numbers feed: each
// channel's tone tables, the film curves at its exposure and the negative
// gamma tables between its limits.
#include <cstring>
#include <vector>

#include "frames/frame_list.h"
#include "frames/settings_records.h"
#include "sharpen/film_profiles.h"
#include "sharpen/negative_curves.h"
#include "state/data_source_state.h"
#include "tone/curve_tables.h"
#include "tone/gamma_tables.h"
#include "tools/fuzz/fuzz_store.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzStore store("zir_fuzz_settings.prf");
  if (!store.Put(kSettingsRecordType, 1, data, size)) return 0;
  gAppStore = store.get();
  gFilmCurvesInGamma = 1;
  FrameRecord frame;
  std::memset(&frame, 0, sizeof frame);
  frame.version = kFrameRecordVersion;
  std::vector<uint8_t> record(data, data + size);
  SettingsRecordMatches(record, frame);
  if (LoadSettingsRecord(1, &frame, false)) {
    std::vector<uint16_t> table(65536);
    std::vector<uint8_t> bytes(4096);
    for (int16_t channel = 0; channel < 4; ++channel) {
      BuildCurveTable(bytes.data(), frame.tone[channel], frame.invert, &frame, channel);
      ComputeToneTables(bytes.data(), frame.tone[channel], 4096, channel, 1, &frame, 1.0);
      ComputeNegativeCurves(table.data(), 0, 4095, 0, 65535, channel, &frame, 0.0);
      BuildNegativeToneTable(table.data(), 4096, 1.8, channel, &frame);
    }
  }
  FreeFilmProfileCache();
  DeleteAllFrames();
  gAppStore = nullptr;
  return 0;
}
