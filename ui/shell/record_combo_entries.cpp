/*
 * Walks a store's records of one type by index from 1, drops those the filter refuses and puts the
 * others into one of two groups split by id. Insert places each entry as it arrives, so no sort
 * follows; the groups are joined only at the end. NameListEntries sends a plain name list through
 * the same Insert, so both kinds of list share one ordering.
 */
#include "ui/shell/record_combo_entries.h"

#include <cstring>
#include <utility>

#include "foundation/record_store.h"
#include "ui/shell/combo_item_data.h"

namespace {

bool StartsWith(const char* name, const char* prefix) { return std::strncmp(name, prefix, std::strlen(prefix)) == 0; }

// The first node whose text starts the name; null for none.
const NameNode* PrefixOf(const char* name, const NameNode* list) {
  for (; list; list = list->next)
    if (StartsWith(name, list->text)) return list;
  return nullptr;
}

// Byte order, as unsigned characters.
bool ComesAfter(const std::string& a, const std::string& b) {
  return std::strcmp(a.c_str(), b.c_str()) > 0;
}

void Insert(std::vector<RecordComboEntry>* group, RecordComboEntry entry, bool sorted) {
  auto at = group->end();
  // The entry goes before the first text strictly greater than its own, so equal texts keep their
  // order of arrival.
  if (sorted)
    for (auto it = group->begin(); it != group->end(); ++it)
      if (ComesAfter(it->text, entry.text)) {
        at = it;
        break;
      }
  group->insert(at, std::move(entry));
}

}  // namespace

std::vector<RecordComboEntry> RecordComboEntries(FileHandle store, RecordType type, const RecordComboFilter& filter) {
  std::vector<RecordComboEntry> below, rest;
  const int count = RecordStoreCount(store, type);
  for (int index = 1; index <= count; ++index) {
    char name[kRecordNameSize] = {};
    int32_t id = 0;
    uint32_t size = 0;
    if (!RecordStoreNameByIndex(store, type, index, name) || !RecordStoreIdAtIndex(store, type, index, &id) ||
        !RecordStoreSizeByIndex(store, type, index, &size))
      continue;
    std::string shown = name;
    if (filter.prefixes) {
      const NameNode* prefix = PrefixOf(name, filter.prefixes);
      if (!prefix) continue;
      const size_t length = std::strlen(prefix->text);
      // A name that is exactly its prefix stays whole, since stripping it would leave an empty
      // text.
      if (std::strlen(name) > length) shown = name + length;
    }
    // Exclusions are matched against the stored name, not the shortened one in shown.
    if (PrefixOf(name, filter.exclusions)) continue;
    if (id < filter.minimumId) continue;
    if (filter.sizeFilter != -1 && size != static_cast<uint32_t>(filter.sizeFilter)) continue;
    // With a limit of 1000, id 999 goes to the first group and id 1000 to the second.
    const bool first = filter.groupLimit == 0 || id < filter.groupLimit;
    Insert(first ? &below : &rest, RecordComboEntry{shown, id}, filter.sorted);
  }
  if (!rest.empty() && filter.groupLimit != 0) below.push_back(RecordComboEntry{std::string(), kComboSeparatorItem});
  below.insert(below.end(), rest.begin(), rest.end());
  return below;
}

std::vector<std::string> NameListEntries(const NameNode* list, bool sorted) {
  std::vector<RecordComboEntry> entries;
  for (; list; list = list->next) Insert(&entries, RecordComboEntry{list->text, 0}, sorted);
  std::vector<std::string> texts;
  for (RecordComboEntry& entry : entries) texts.push_back(std::move(entry.text));
  return texts;
}
