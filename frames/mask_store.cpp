#include "frames/mask_store.h"

#include <cstring>
#include <string>

#include "foundation/dialogs/user_prompts.h"
#include "foundation/record_store.h"
#include "foundation/system.h"
#include "foundation/text_field.h"
#include "frames/mask_record.h"
#include "state/data_source_state.h"

uint16_t FindMaskId(const char* name) {
  int32_t id = 0;
  if (!gAppStore || !name || !RecordStoreFind(gAppStore, kMaskRecordType, name, &id)) return 0;
  return id > 0 && id < kMaskIdEnd ? static_cast<uint16_t>(id) : 0;
}

bool SaveMaskRegion(const std::vector<WinRect>& area, uint16_t id, const char* name, const WinRect& reference) {
  if (!gAppStore || id == 0) return false;
  const std::vector<uint8_t> bytes = WriteMaskRecord(reference, area);
  // The add replaces the record of that id, and leaves it when it fails.
  return RecordStoreAdd(gAppStore, kMaskRecordType, id, bytes.data(), static_cast<uint32_t>(bytes.size()), name);
}

uint16_t NewMaskName(char* name, WindowHandle owner) {
  int32_t id = 0;
  if (!gAppStore || !RecordStoreFreeId(gAppStore, kMaskRecordType, &id, 1, kMaskIdEnd)) return 0;
  char prefix[kNameSize] = "";
  LoadResourceString(gResModule, kNewMaskNameString, prefix, sizeof prefix);
  CopyTextToField(name, kNameSize, (prefix + std::to_string(id)).c_str());
  if (!AskName(name, owner, kNewMaskPromptString)) return 0;
  name[kMaskNameLimit] = '\0';  // as the store keeps it, so that a clash is found
  while (FindMaskId(name) != 0) {
    const size_t length = std::strlen(name);
    // A longer name would be cut back into the one it clashes with.
    if (length >= static_cast<size_t>(kMaskNameLimit)) return 0;
    name[length] = '+';
    name[length + 1] = '\0';
  }
  return static_cast<uint16_t>(id);
}
