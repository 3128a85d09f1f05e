// The saved negative settings ("NgDt" records) of the expansion page's combo.
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "foundation/dialogs/alerts.h"
#include "foundation/dialogs/prompts.h"
#include "foundation/dialogs/user_prompts.h"
#include "foundation/dialogs/win32/combo_win32.h"
#include "foundation/fixed_point.h"
#include "foundation/log/module_string.h"
#include "foundation/record_store.h"
#include "foundation/record_type.h"
#include "sharpen/negative_preview.h"
#include "sharpen/negative_tool_rules.h"
#include "state/data_source_state.h"
#include "ui/sharpen/negative_expansion_page_win32.h"
#include "ui/sharpen/negative_tool_win32.h"
#include "ui/shell/win32/record_cleanup_win32.h"

namespace {

// Records of both depths share this one type. Their size, 8 or 16 bytes, is what tells them apart.
constexpr RecordType kNegativeDataType = TagFromString("NgDt");
constexpr uint32_t kDeleteString = 414;
constexpr uint32_t kSaveString = 750;
constexpr uint32_t kNamePrompt = 722;
constexpr uint32_t kNamePrefixString = 751;
constexpr uint32_t kWarningCaption = 500;
constexpr uint32_t kReplaceNameString = 501;
constexpr int32_t kLowestProposedId = 127;

// Points at the tool's live levels, not at a copy, and gives their size in bytes: eight 16-bit
// values make 16, eight 8-bit values make 8. The depth is asked anew on each call, so use the
// pointer and the size as a pair.
const void* WorkingData(uint32_t* size) {
  const bool highBit = NegativeHighBitSource();
  *size = highBit ? 16 : 8;
  return highBit ? static_cast<const void*>(gNegativeToolParams16) : gNegativeToolParams8;
}

void SaveNegativeData(HWND dialog) {
  std::string prefix = ModuleString(kNamePrefixString);
  if (prefix.empty()) prefix = "_";
  // The id serves twice: it numbers the proposed name, so prefix "A" and id 128 give "A128", and
  // it becomes the id of the new record even when the user types another name.
  const int32_t id = RecordStoreUniqueIdAbove(gAppStore, kNegativeDataType, kLowestProposedId);
  char name[256];
  std::snprintf(name, sizeof name, "%s%d", prefix.c_str(), static_cast<int>(id));
  if (!AskName(name, dialog, kNamePrompt)) return;
  int32_t existing = 0;
  if (RecordStoreFind(gAppStore, kNegativeDataType, name, &existing)) {
    // An answer other than yes leaves the old record as it was. After a yes the old record goes
    // first, and the new one is added under the fresh id, not the old one.
    if (ShowAlert(GetModuleInstance(), kWarningCaption, kReplaceNameString, true, dialog) != kAnswerYes) return;
    RecordStoreDelete(gAppStore, kNegativeDataType, existing);
  }
  uint32_t size = 0;
  const void* data = WorkingData(&size);
  RecordStoreAdd(gAppStore, kNegativeDataType, id, data, size, name);
}

// The record of the name read into the working levels when its size fits the source.
bool LoadNegativeData(const char* name) {
  // False covers both a failed load and a record equal to the working levels, so true means that
  // the levels really changed.
  int32_t id = 0;
  uint32_t size = 0;
  const bool highBit = NegativeHighBitSource();
  if (!RecordStoreFind(gAppStore, kNegativeDataType, name, &id) ||
      !RecordStoreSize(gAppStore, kNegativeDataType, id, &size) || !NegativeDataFits(size, highBit))
    return false;
  if (!highBit) {
    uint8_t levels[8];
    if (!RecordStoreRead(gAppStore, kNegativeDataType, id, levels, sizeof levels)) return false;
    const bool changed = std::memcmp(levels, gNegativeToolParams8, 8) != 0;
    std::memcpy(gNegativeToolParams8, levels, 8);
    return changed;
  }
  uint16_t saved[8];
  if (!RecordStoreRead(gAppStore, kNegativeDataType, id, saved, sizeof saved)) return false;
  // The adaptation alters the local copy only, so the stored record keeps its values. It has to
  // come before the comparison, which must judge the levels that are put to use.
  if (gNegativeAdaptOnLoad) {
    uint16_t low[3], high[3];
    if (ComputePreviewHistograms(low, high, gCurrentFrame, gNegativeTolerance, 0, 0))
      AdaptNegativeData(saved, NegativeAdaptFactor(high, saved));
  }
  const bool changed = std::memcmp(saved, gNegativeToolParams16, sizeof saved) != 0;
  std::memcpy(gNegativeToolParams16, saved, sizeof saved);
  float fractions[8];
  U16ToFloats(saved, 8, fractions);
  std::memcpy(gSessionFrame.negativeLimits, fractions, sizeof fractions);
  if (gCurrentFrame) std::memcpy(gCurrentFrame->negativeLimits, fractions, sizeof fractions);
  return changed;
}

}  // namespace

// The order of the items is a contract with OnNegativeDataCombo: records first, then delete, then
// save. With three records, items 1 to 3 load, item 4 deletes and item 5 saves.
void FillNegativeDataCombo(HWND dialog, int combo) {
  ComboClear(dialog, combo);
  const int count = gAppStore ? RecordStoreCount(gAppStore, kNegativeDataType) : 0;
  for (int i = 1; i <= count; ++i) {
    char name[256] = {};
    if (RecordStoreNameByIndex(gAppStore, kNegativeDataType, i, name)) ComboAddText(dialog, combo, name);
  }
  ComboAddText(dialog, combo, ModuleString(kDeleteString).c_str());
  ComboAddText(dialog, combo, ModuleString(kSaveString).c_str());
  ComboFitWidth(dialog, combo);
  SelectMatchingNegativeData(dialog, combo);
}

// Selects the first record whose bytes equal the working levels, or the last item, save, when none
// does. The page's timer calls this again and again, so the selection is set only where it
// differs.
void SelectMatchingNegativeData(HWND dialog, int combo) {
  uint32_t size = 0;
  const void* working = WorkingData(&size);
  const int count = gAppStore ? RecordStoreCount(gAppStore, kNegativeDataType) : 0;
  for (int i = 1; i <= count; ++i) {
    uint32_t recordSize = 0;
    uint8_t data[16];
    char name[256] = {};
    // The size is compared first, so a record of the other depth is passed over before its bytes
    // are read.
    if (RecordStoreSizeByIndex(gAppStore, kNegativeDataType, i, &recordSize) && recordSize == size &&
        RecordStoreReadIndexed(gAppStore, kNegativeDataType, i, data, sizeof data) &&
        std::memcmp(data, working, size) == 0 && RecordStoreNameByIndex(gAppStore, kNegativeDataType, i, name)) {
      const int item = ComboFindText(dialog, combo, name);
      if (item && ComboSelection(dialog, combo) != item) ComboSelect(dialog, combo, item);
      return;
    }
  }
  const int last = ComboCount(dialog, combo);
  if (ComboSelection(dialog, combo) != last) ComboSelect(dialog, combo, last);
}

// Returns true only when a loaded record changed the levels. The combo is refilled in each case,
// as saving or deleting may have changed the list, and the refill also moves the selection off the
// command items when a record matches.
bool OnNegativeDataCombo(HWND dialog, int combo) {
  const int item = ComboSelection(dialog, combo);
  const int count = ComboCount(dialog, combo);
  bool changed = false;
  if (item == count) {
    SaveNegativeData(dialog);
  } else if (item == count - 1) {
    RunRecordCleanupDialog(dialog, gAppStore, kNegativeDataType, 0, false, nullptr, nullptr);
  } else if (item > 0) {
    char name[256] = {};
    ComboItemText(dialog, combo, item, name);
    changed = LoadNegativeData(name);
  }
  FillNegativeDataCombo(dialog, combo);
  return changed;
}
