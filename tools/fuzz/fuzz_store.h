// For the fuzz targets of stored records: a fresh, empty record store in the
// temporary folder, and the fuzzed bytes put into it as one record, the way
// a damaged or hostile preferences file hands them to the data source, and
// the bytes as a record of its stored size.
#pragma once

#include <cstring>
#include <string>

#include "foundation/file_io.h"
#include "foundation/record_store.h"
#include "tools/fuzz/fuzz_target.h"

class FuzzStore {
 public:
  // "<temporary folder>/<name>", emptied; null handle when it cannot be made.
  explicit FuzzStore(const char* name) {
    const std::string path = WriteFuzzFile(name, nullptr, 0);
    store_ = path.empty() ? nullptr : OpenExistingFile(path.c_str());
  }
  ~FuzzStore() { CloseFile(store_); }
  FuzzStore(const FuzzStore&) = delete;
  FuzzStore& operator=(const FuzzStore&) = delete;

  FileHandle get() const { return store_; }
  explicit operator bool() const { return store_ != nullptr; }

  // The bytes as the record (type, id) named name.
  bool Put(RecordType type, int32_t id, const uint8_t* data, size_t size, const char* name = "Fuzz") {
    return store_ && RecordStoreAdd(store_, type, id, data, static_cast<uint32_t>(size), name);
  }

 private:
  FileHandle store_ = nullptr;
};

// The fuzzed bytes as a record of its stored size: padded with zeros or cut,
// as a record of another size is never read.
template <typename Record>
Record FuzzRecord(const uint8_t* data, size_t size) {
  Record record;
  std::memset(&record, 0, sizeof record);
  std::memcpy(&record, data, size < sizeof record ? size : sizeof record);
  return record;
}
