/*
 * Refills a combo behind its first keep entries, either from stored records or from a list of
 * names. Both ways first remove the old items, then append texts in the order the entry functions
 * deliver them, and fit the width last, when all texts are in.
 */
#include "ui/shell/win32/record_combo_win32.h"

#include "foundation/dialogs/win32/combo_win32.h"
#include "ui/shell/record_combo_entries.h"

namespace {

// Deletes at the same index again and again, since the later items move up: with 5 items and keep
// 2, index 2 is deleted three times.
void RemoveItemsPast(HWND dialog, int combo, int keep) {
  while (ComboCount(dialog, combo) > keep) SendDlgItemMessageA(dialog, combo, CB_DELETESTRING, keep, 0);
}

}  // namespace

void FillRecordCombo(HWND dialog, int combo, int keep, FileHandle store, RecordType type, int32_t sizeFilter,
                     int32_t minimumId, bool sorted, int32_t groupLimit, const NameNode* prefixes,
                     const NameNode* exclusions) {
  RemoveItemsPast(dialog, combo, keep);
  RecordComboFilter filter;
  filter.sizeFilter = sizeFilter;
  filter.minimumId = minimumId;
  filter.sorted = sorted;
  filter.groupLimit = groupLimit;
  filter.prefixes = prefixes;
  filter.exclusions = exclusions;
  for (const RecordComboEntry& entry : RecordComboEntries(store, type, filter)) {
    // The count before the insertion is the index of the appended entry, which its item data
    // needs.
    const int position = ComboCount(dialog, combo);
    ComboInsertText(dialog, combo, -1, entry.text.c_str());
    ComboSetItemData(dialog, combo, position, entry.data);
  }
  ComboFitWidth(dialog, combo);
}

void FillComboFromList(HWND dialog, int combo, int keep, const NameNode* list, bool sorted) {
  RemoveItemsPast(dialog, combo, keep);
  for (const std::string& text : NameListEntries(list, sorted)) ComboInsertText(dialog, combo, -1, text.c_str());
  ComboFitWidth(dialog, combo);
}
