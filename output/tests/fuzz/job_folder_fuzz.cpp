// The stored folders of the job list from fuzzed bytes: the first byte picks
// the record (bit 0: the new job's output folder, else the output file's
// path), the rest is the record; the default output folder of a new job is
// then made from it. The bytes also stand as a zoom file's area, which the
// job cache compares with a frame before it caches the zoom preview.
#include <algorithm>
#include <cstring>

#include "foundation/geometry.h"
#include "foundation/paths.h"
#include "output/job_cache.h"
#include "output/output_names.h"
#include "state/data_source_state.h"
#include "tools/fuzz/fuzz_store.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  FuzzStore store("zir_fuzz_jobs.prf");
  const bool folder = data[0] & 1;
  if (!store.Put(folder ? kJobFolderRecordType : kOutputPathType, folder ? kJobFolderRecordId : kOutputPathId,
                 data + 1, size - 1))
    return 0;
  gAppStore = store.get();
  char path[kPathSize];
  InitDefaultOutputFolder(path);
  DRect area = {};
  std::memcpy(&area, data + 1, std::min(size - 1, sizeof area));
  const DRect frame = {0.5, 0.5, 2.0, 3.0};
  IsDRectInside(frame, area);
  gAppStore = nullptr;
  return 0;
}
