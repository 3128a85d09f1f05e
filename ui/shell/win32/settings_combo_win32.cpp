/*
 * Rebuilds a combo from the presets entry and the stored settings records, with the record id as
 * item data so that a choice can be traced back to its record.
 */
#include "ui/shell/win32/settings_combo_win32.h"

#include "foundation/dialogs/win32/combo_win32.h"
#include "foundation/log/module_string.h"
#include "foundation/record_store.h"
#include "frames/settings_records.h"
#include "records/defaults_block.h"
#include "state/data_source_state.h"

namespace {

constexpr uint32_t kPresetSettingsString = 555;   // "Quillbrook-Voreinstellungen"

}  // namespace

void FillSettingsCombo(HWND dialog, int combo, bool keepFirst) {
  ComboClear(dialog, combo);
  ComboAddText(dialog, combo, ModuleString(kPresetSettingsString).c_str());
  ComboSetItemData(dialog, combo, 0, 0);
  const uint32_t defaultId = GetDefault(gDefaults, kDefaultSettingsRecordId);
  // Counted from 1, unlike item positions: the presets entry has position 0 and is selected as 1.
  int selected = 1;
  // Without an open store the presets entry is the only one.
  const int count = gAppStore ? RecordStoreCount(gAppStore, kSettingsRecordType) : 0;
  for (int index = 1; index <= count; ++index) {
    char name[kRecordNameSize];
    int32_t id = 0;
    if (!RecordStoreNameByIndex(gAppStore, kSettingsRecordType, index, name) ||
        !RecordStoreIdAtIndex(gAppStore, kSettingsRecordType, index, &id))
      continue;
    // Read from the combo because skipped records make index and position differ: if record 1
    // can't be read, record 2 gets position 1 and is selected as 2.
    const int position = ComboCount(dialog, combo);
    ComboAddText(dialog, combo, name);
    ComboSetItemData(dialog, combo, position, id);
    if (defaultId != 0 && static_cast<uint32_t>(id) == defaultId) selected = position + 1;
  }
  if (!keepFirst) ComboSelect(dialog, combo, selected);
}
