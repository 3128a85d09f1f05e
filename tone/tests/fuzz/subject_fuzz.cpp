// A user's subject ("MOTI" record) from fuzzed bytes: loaded as the automatic
// adjustment loads it, its enabled values put into a frame's tone blocks as
// the adjustment does, and each channel's tone tables built from them.
#include <cstring>
#include <vector>

#include "state/data_source_state.h"
#include "tone/curve_tables.h"
#include "tone/subjects.h"
#include "tools/fuzz/fuzz_store.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzStore store("zir_fuzz_subjects.prf");
  if (!store.Put(kSubjectRecordType, kFirstStoredSubjectId, data, size)) return 0;
  gAppStore = store.get();
  SubjectParameters subject;
  const int16_t index = kFirstStoredSubjectId - kStoredSubjectIdOffset;
  if (LoadSubjectParameters(index, &subject)) {
    FrameRecord frame;
    std::memset(&frame, 0, sizeof frame);
    frame.imageType = static_cast<uint8_t>(index);
    std::vector<uint8_t> table(4096);
    for (int16_t c = 0; c < 4; ++c) {
      ToneBlock& block = frame.tone[c];
      block.gammaFactor = 1.0;
      int16_t* const fields[4] = {&block.contrast, &block.brightness, &block.upperContrast, &block.lowerContrast};
      const int16_t values[4] = {subject.contrast, subject.brightness, subject.upperContrast, subject.lowerContrast};
      for (int i = 0; i < 4; ++i)
        if (subject.enable[i]) *fields[i] = values[i];
      BuildCurveTable(table.data(), block, 0, &frame, c);
      ComputeToneTables(table.data(), block, 4096, c, 0, &frame, 1.0);
    }
    FramesShareAutoValues(subject, frame, 0, 3);
  }
  gAppStore = nullptr;
  return 0;
}
