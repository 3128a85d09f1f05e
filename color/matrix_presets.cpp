/*
 * Stores, finds, applies and imports colour matrices as records, for a six-row or a twelve-row
 * matrix alike. Each function takes a family, which supplies the record types, the value count and
 * the current matrix, and works on the application store. Whole corrections hold every row, while
 * a part preset fills only its own row of an otherwise zero matrix. Saving asks for a name first,
 * which may delete a record of that name, and then adds the new one. Menu commands pack part and
 * store index into one number that is decoded again here.
 */
#include "color/matrix_presets.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "foundation/dialogs/alerts.h"
#include "foundation/dialogs/user_prompts.h"
#include "foundation/paths.h"
#include "foundation/record_store.h"
#include "foundation/settings_folders.h"
#include "foundation/system.h"
#include "state/data_source_state.h"

namespace {


// Returns an empty string when the resource does not load.
std::string LoadText(uint32_t id) {
  char text[256];
  return LoadResourceString(gResModule, id, text, sizeof text) > 0 ? text : "";
}

// The first character of a type sits in its lowest byte, so the bytes are unpacked from the low
// end.
std::string TypeText(RecordType type) {
  std::string text(4, ' ');
  for (int i = 0; i < 4; ++i) text[i] = static_cast<char>(type >> (8 * i) & 0xFF);
  return text;
}

// Payload of the family's size, zero-filled; false when the record is missing or larger.
bool ReadPayload(FileHandle store, RecordType type, int index, const MatrixPresetFamily& family,
                 ColorMatrixPresetPayload* payload) {
  *payload = ColorMatrixPresetPayload{};
  // The payload struct has room for twelve rows; a six-colour family asks for 76 bytes and the
  // remaining values stay zero.
  return RecordStoreReadIndexed(store, type, index, payload, PresetPayloadSize(family));
}

bool ReadPayloadById(RecordType type, int32_t id, const MatrixPresetFamily& family,
                     ColorMatrixPresetPayload* payload) {
  *payload = ColorMatrixPresetPayload{};
  return RecordStoreRead(gAppStore, type, id, payload, PresetPayloadSize(family));
}

bool RowEquals(const int16_t* a, const int16_t* b) {
  return std::equal(a, a + kPresetRowValues, b);
}

}  // namespace

// One payload struct serves both families because the values start at offset 4 in either layout: 4
// + 36 * 2 = 76 and 4 + 72 * 2 = 148.
uint32_t PresetPayloadSize(const MatrixPresetFamily& family) {
  return static_cast<uint32_t>(sizeof(uint32_t) + family.valueCount * sizeof(int16_t));
}

void InstallFactoryPresets(const MatrixPresetFamily& family, const FactoryPreset* rows, int rowCount) {
  if (!gAppStore) return;
  // The counts are taken up front because the first row added would make its type non-empty and
  // shut out the other rows of that type.
  std::vector<bool> install(rowCount);
  for (int i = 0; i < rowCount; ++i) install[i] = RecordStoreCount(gAppStore, family.partType(rows[i].part)) == 0;
  for (int i = 0; i < rowCount; ++i) {
    if (!install[i]) continue;
    char name[256];
    if (LoadResourceString(gResModule, rows[i].nameId, name, sizeof name) <= 0) continue;
    ColorMatrixPresetPayload payload = {};
    payload.version = kPresetVersion;
    // The row goes to its own place in the matrix: part 4 fills values 24 to 29 and the rest stay
    // zero.
    std::copy(rows[i].values, rows[i].values + kPresetRowValues, payload.values + rows[i].part * kPresetRowValues);
    // The record id is the table row, so a row left out leaves a gap and does not shift the ids
    // after it.
    RecordStoreAdd(gAppStore, family.partType(rows[i].part), i, &payload, PresetPayloadSize(family), name);
  }
}

// A record whose name cannot be read is skipped, so a position in this list need not be a store
// index; look records up by name instead.
std::vector<std::string> CorrectionNames(const MatrixPresetFamily& family) {
  std::vector<std::string> names;
  const int count = gAppStore ? RecordStoreCount(gAppStore, family.wholeType) : 0;
  for (int index = 1; index <= count; ++index) {
    char name[kRecordNameSize];
    if (RecordStoreNameByIndex(gAppStore, family.wholeType, index, name)) names.push_back(name);
  }
  return names;
}

int MatchingCorrection(const MatrixPresetFamily& family, const std::vector<std::string>& names) {
  const int16_t* matrix = family.matrix();
  if (!matrix || !gAppStore) return -1;
  for (size_t i = 0; i < names.size(); ++i) {
    int32_t id = 0;
    ColorMatrixPresetPayload payload;
    // A name that is no longer in the store, or a record that cannot be read, is passed over and
    // the search goes on.
    if (!RecordStoreFind(gAppStore, family.wholeType, names[i].c_str(), &id) ||
        !ReadPayloadById(family.wholeType, id, family, &payload))
      continue;
    if (std::equal(matrix, matrix + family.valueCount, payload.values)) return static_cast<int>(i);
  }
  return -1;
}

// Callers check that the application store is open before they come here. On true the name is free
// within the type, so the caller can add its record.
bool AskPresetName(RecordType type, char* name, WindowHandle owner) {
  if (!AskName(name, owner, kPresetNamePromptString)) return false;
  int32_t existing = 0;
  if (!RecordStoreFind(gAppStore, type, name, &existing)) return true;
  if (ShowAlert(gResModule, kPresetWarningString, kPresetReplaceString, true, owner) != kAnswerYes) return false;
  RecordStoreDelete(gAppStore, type, existing);
  return true;
}

bool SaveCorrection(const MatrixPresetFamily& family, WindowHandle owner) {
  const int16_t* matrix = family.matrix();
  if (!matrix || !gAppStore) return false;
  ColorMatrixPresetPayload payload = {};
  payload.version = kPresetVersion;
  std::copy(matrix, matrix + family.valueCount, payload.values);
  // The id is drawn before the prompt because the suggested name contains it: id 130 with the
  // prefix "Korrektur_" suggests "Korrektur_130".
  const int32_t id = RecordStoreUniqueId(gAppStore, family.wholeType);
  std::string prefix = LoadText(kCorrectionNameString);
  if (prefix.empty()) prefix = "_";
  char name[kNameSize];
  std::snprintf(name, sizeof name, "%s%d", prefix.c_str(), static_cast<int>(id));
  if (!AskPresetName(family.wholeType, name, owner)) return false;
  return RecordStoreAdd(gAppStore, family.wholeType, id, &payload, PresetPayloadSize(family), name);
}

bool ApplyCorrection(const MatrixPresetFamily& family, const char* name) {
  // The current matrix is written only after the whole record has been read, so a failure leaves
  // it as it was.
  int16_t* matrix = family.matrix();
  int32_t id = 0;
  ColorMatrixPresetPayload payload;
  if (!matrix || !gAppStore || !RecordStoreFind(gAppStore, family.wholeType, name, &id) ||
      !ReadPayloadById(family.wholeType, id, family, &payload))
    return false;
  std::copy(payload.values, payload.values + family.valueCount, matrix);
  return true;
}

bool ImportPresets(const MatrixPresetFamily& family, WindowHandle owner, const std::vector<std::string>& listed) {
  if (!gAppStore) return false;
  char folder[kPathSize];
  if (!GetPrefsFolder(folder)) std::strcpy(folder, "c:\\");
  // The file dialog expects name and pattern as strings that each end in a null, with one more
  // null closing the list, hence the explicit '\0' characters.
  const std::string filter =
      LoadText(kPresetFilterNameString) + '\0' + LoadText(kPresetFilterPatternString) + '\0' + '\0';
  char path[kPathSize] = "";
  if (!AskOpenFile(owner, LoadText(kPresetFileTitleString).c_str(), filter.c_str(), folder, path, sizeof path,
                   nullptr))
    return false;
  if (IsDeviceStorePath(path)) return false;
  FileHandle source = OpenExistingFile(path);
  if (!source) return false;
  const int count = RecordStoreCount(source, family.wholeType);
  for (int index = 1; index <= count; ++index) {
    ColorMatrixPresetPayload payload;
    char name[kRecordNameSize];
    if (!ReadPayload(source, family.wholeType, index, family, &payload) ||
        !RecordStoreNameByIndex(source, family.wholeType, index, name))
      continue;
    const int32_t id = RecordStoreUniqueId(gAppStore, family.wholeType);
    std::string stored = name;
    // With "Test" already listed and a new id of 131 the copy is stored as "Test131".
    if (std::find(listed.begin(), listed.end(), stored) != listed.end()) stored += std::to_string(id);
    RecordStoreAdd(gAppStore, family.wholeType, id, &payload, PresetPayloadSize(family), stored.c_str());
  }
  // Part presets are copied type by type without the renaming used above.
  for (int part = 0; part < family.partCount; ++part)
    RecordStoreCopyType(source, gAppStore, TypeText(family.partType(part)).c_str());
  CloseFile(source);
  // True means that a store was opened, even if it held no presets.
  return true;
}

std::vector<PromptMenuItem> PartPresetMenu(const MatrixPresetFamily& family, int part) {
  std::vector<PromptMenuItem> items;
  const RecordType type = family.partType(part);
  // Part 3 starts at 10000 + 3 * 1000 = 13000, so its second stored preset gets command 13002.
  const uint32_t base = kPresetMenuBase + kPresetMenuStride * static_cast<uint32_t>(part);
  const int16_t* matrix = family.matrix();
  const int count = gAppStore ? RecordStoreCount(gAppStore, type) : 0;
  for (int index = 1; index <= count; ++index) {
    PromptMenuItem item;
    char name[kRecordNameSize] = "";
    RecordStoreNameByIndex(gAppStore, type, index, name);
    ColorMatrixPresetPayload payload;
    // Only the address is formed here; the values are filled by the read below, and the && there
    // keeps the comparison from running unless that read succeeded.
    const int16_t* row = payload.values + part * kPresetRowValues;
    item.text = name;
    item.command = base + static_cast<uint32_t>(index);
    item.checked = matrix && ReadPayload(gAppStore, type, index, family, &payload) &&
                   RowEquals(row, matrix + part * kPresetRowValues);
    // Inserting before the first greater name keeps the items sorted, with equal names in store
    // order. The command was set from the store index beforehand, so sorting does not change which
    // record an item applies.
    const auto later = std::find_if(items.begin(), items.end(), [&](const PromptMenuItem& other) {
      return std::strcmp(other.text.c_str(), name) > 0;
    });
    items.insert(later, item);
  }
  if (count > 0) {
    PromptMenuItem separator;
    separator.separator = true;
    items.push_back(separator);
  }
  PromptMenuItem remove, save;
  remove.text = LoadText(kPresetDeleteString);
  remove.command = base + kPresetMenuDelete;
  save.text = LoadText(kPresetSaveString);
  save.command = base + kPresetMenuSave;
  items.push_back(remove);
  items.push_back(save);
  return items;
}

// The index n counts from 1 in store order, as the menu commands do. Only the row of this part
// changes; the other rows of the current matrix are kept.
bool ApplyPartPreset(const MatrixPresetFamily& family, int part, int n) {
  int16_t* matrix = family.matrix();
  ColorMatrixPresetPayload payload;
  if (!matrix || !gAppStore || !ReadPayload(gAppStore, family.partType(part), n, family, &payload)) return false;
  const int16_t* row = payload.values + part * kPresetRowValues;
  std::copy(row, row + kPresetRowValues, matrix + part * kPresetRowValues);
  return true;
}

bool SavePartPreset(const MatrixPresetFamily& family, int part, WindowHandle owner) {
  const int16_t* matrix = family.matrix();
  if (!matrix || !gAppStore) return false;
  const RecordType type = family.partType(part);
  char name[kNameSize];
  // With the stem string 360, part 2 takes string 362 as its suggested name; snprintf cuts it to
  // the buffer.
  std::snprintf(name, sizeof name, "%s", LoadText(family.partStemString + static_cast<uint32_t>(part)).c_str());
  if (!AskPresetName(type, name, owner)) return false;
  ColorMatrixPresetPayload payload = {};
  payload.version = kPresetVersion;
  // The row is stored at the same offset as in the matrix, which is where applying and the menu's
  // comparison look for it.
  const int16_t* row = matrix + part * kPresetRowValues;
  std::copy(row, row + kPresetRowValues, payload.values + part * kPresetRowValues);
  return RecordStoreAdd(gAppStore, type, RecordStoreUniqueId(gAppStore, type), &payload, PresetPayloadSize(family),
                        name);
}

PartPresetCommand DecodePartPresetCommand(const MatrixPresetFamily& family, uint32_t command) {
  // One past the last part's block: 22000 for twelve parts.
  const uint32_t end = kPresetMenuBase + kPresetMenuStride * static_cast<uint32_t>(family.partCount);
  if (command < kPresetMenuBase || command >= end) return {PresetCommand::kNone, 0, 0};
  // Command 13999 splits into part 3 and n = 999, which means save. The two fixed values are
  // tested before n is taken as a store index, and n = 0 belongs to no item.
  const int part = static_cast<int>((command - kPresetMenuBase) / kPresetMenuStride);
  const int n = static_cast<int>((command - kPresetMenuBase) % kPresetMenuStride);
  if (n == static_cast<int>(kPresetMenuSave)) return {PresetCommand::kSave, part, 0};
  if (n == static_cast<int>(kPresetMenuDelete)) return {PresetCommand::kDelete, part, 0};
  if (n == 0) return {PresetCommand::kNone, part, 0};
  return {PresetCommand::kApply, part, n};
}

// The last three items are fixed commands. With five items, selections 1 and 2 apply a correction,
// 3 imports, 4 deletes and 5 saves.
CorrectionComboAction CorrectionComboActionOf(int count, int selection) {
  if (selection < 1 || selection > count) return CorrectionComboAction::kNone;
  if (selection == count) return CorrectionComboAction::kSave;
  if (selection == count - 1) return CorrectionComboAction::kDelete;
  if (selection == count - 2) return CorrectionComboAction::kImport;
  return CorrectionComboAction::kApply;
}

