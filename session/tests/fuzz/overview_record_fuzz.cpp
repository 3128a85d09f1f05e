// The overview state ("RTOV" record) from fuzzed bytes, loaded as the
// overview does at its start, then written back as it does when it ends.
#include "session/overview_record.h"
#include "state/data_source_state.h"
#include "tools/fuzz/fuzz_store.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzStore store("zir_fuzz_overview.prf");
  if (!store.Put(kOverviewRecordType, kOverviewRecordId, data, size)) return 0;
  gAppStore = store.get();
  OverviewRecord record;
  if (LoadOverviewRecord(&record)) SaveOverviewRecord(record.folder.c_str(), record.current.c_str(), record.chosen);
  gAppStore = nullptr;
  return 0;
}
