// Combos filled from stored records or from a list of names, behind the
// entries a combo keeps at its top.
#pragma once

#include <windows.h>

#include <cstdint>

#include "foundation/file_io.h"
#include "foundation/name_list.h"
#include "foundation/record_type.h"

// Removes the items past the first keep ones, then adds the records of the
// type that pass the filters (RecordComboEntries) with their ids as item
// data, and fits the drop-down width.
void FillRecordCombo(HWND dialog, int combo, int keep, FileHandle store, RecordType type, int32_t sizeFilter,
                     int32_t minimumId, bool sorted, int32_t groupLimit, const NameNode* prefixes,
                     const NameNode* exclusions);
// The same with the texts of the list's nodes.
void FillComboFromList(HWND dialog, int combo, int keep, const NameNode* list, bool sorted);
