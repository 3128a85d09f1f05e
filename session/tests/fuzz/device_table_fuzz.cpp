// The device table from a fuzzed application store: its recent images
// ("RTI1" records: a path, named by the image) are checked, trimmed and
// listed, and each row's names made, as the source's device list does.
#include <string>

#include "foundation/record_store.h"
#include "session/device_table.h"
#include "state/data_source_state.h"
#include "tools/fuzz/fuzz_target.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = WriteFuzzFile("zir_fuzz_recent.prf", data, size);
  gAppStore = path.empty() ? nullptr : OpenExistingFile(path.c_str());
  if (!gAppStore) return 0;
  DeviceTable table = {};
  BuildDeviceTable(&table);
  for (uint16_t row = 0; row < table.count; ++row) {
    char text[64];
    unsigned char deviceName[256];
    EntryNameText(table.entries[row], text);
    MakeEntryDeviceName(table.entries[row], deviceName);
    FindDeviceRowByName(table, text);
  }
  CloseFile(gAppStore);
  gAppStore = nullptr;
  return 0;
}
