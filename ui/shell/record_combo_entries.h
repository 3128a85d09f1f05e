// The entries of a combo filled from the records of one type: which records
// are listed, under which name, and in which order.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/file_io.h"
#include "foundation/name_list.h"
#include "foundation/record_type.h"

struct RecordComboFilter {
  int32_t sizeFilter = -1;  // the data size a record must have; -1 takes every size
  int32_t minimumId = 0;
  bool sorted = false;      // by byte order within each group, else in store order
  int32_t groupLimit = 0;   // ids below it come first, then a separator and the rest; 0 none
  const NameNode* prefixes = nullptr;    // a name must start with one; it is shown without it
  const NameNode* exclusions = nullptr;  // a name starting with one is left out
};

struct RecordComboEntry {
  std::string text;
  int32_t data;  // the record id, or the separator's item data with an empty text
};

std::vector<RecordComboEntry> RecordComboEntries(FileHandle store, RecordType type, const RecordComboFilter& filter);

// The texts of a list of names in list order, or sorted by byte order.
std::vector<std::string> NameListEntries(const NameNode* list, bool sorted);
