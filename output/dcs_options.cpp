/*
 * Reads and writes the DCS options as one small record, with both operations run inside
 * WithAppStore. Loading sets the defaults first and replaces them only after every check has
 * passed.
 */
#include "output/dcs_options.h"

#include <cstring>
#include <vector>

#include "foundation/record_store.h"
#include "output/app_store_access.h"

void LoadDcsOptions(DcsOptions* options) {
  *options = DcsOptions{1, 0, 0};
  WithAppStore([options](FileHandle store) {
    uint32_t size = 0;
    // A longer record is accepted: it is read whole, but only its first four bytes are used.
    if (!RecordStoreSize(store, kDcsOptionsType, kDcsOptionsId, &size) || size < sizeof(DcsOptions)) return false;
    std::vector<uint8_t> record(size);
    if (!RecordStoreRead(store, kDcsOptionsType, kDcsOptionsId, record.data(), size)) return false;
    DcsOptions stored;
    std::memcpy(&stored, record.data(), sizeof stored);
    if (stored.version != 1) return false;
    *options = stored;
    // One file or several: another byte is neither and keeps the default.
    if (options->separateFiles > 1) options->separateFiles = 0;
    return true;
  });
}

bool SaveDcsOptions(const DcsOptions& options) {
  return WithAppStore([&options](FileHandle store) {
    // Removed first so that the new record replaces the old one.
    RecordStoreDelete(store, kDcsOptionsType, kDcsOptionsId);
    return RecordStoreAdd(store, kDcsOptionsType, kDcsOptionsId, &options, sizeof options, kDcsOptionsName);
  });
}
