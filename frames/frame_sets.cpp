/*
 * Saves the frame list as a named record in the application store, loads such a record back into
 * the list, and copies sets in from another store file. The record type follows the current
 * original, so saving, loading and importing deal only with sets of that type. Stored sets are
 * read through ReadFrameSet, which rejects a record whose size and count disagree; FrameAt relies
 * on that check. Saving and loading both complete the step that can fail before they remove what
 * is being replaced.
 */
#include "frames/frame_sets.h"

#include <cstdio>
#include <cstring>

#include "foundation/dialogs/alerts.h"
#include "foundation/dialogs/user_prompts.h"
#include "foundation/file_names.h"
#include "foundation/paths.h"
#include "foundation/pstring.h"
#include "foundation/record_store.h"
#include "foundation/settings_folders.h"
#include "foundation/system.h"
#include "frames/frame_list.h"
#include "frames/frame_panel.h"
#include "frames/frame_storage.h"
#include "state/data_source_state.h"

namespace {

std::string LoadText(uint32_t id) {
  char text[256];
  return LoadResourceString(gResModule, id, text, sizeof text) > 0 ? text : "";
}

uint16_t CountOf(const std::vector<uint8_t>& record) {
  uint16_t count = 0;
  std::memcpy(&count, record.data(), sizeof count);
  return count;
}

// A whole record whose size agrees with its count; empty when it cannot be read.
std::vector<uint8_t> ReadFrameSet(FileHandle store, RecordType type, int32_t id) {
  uint32_t size = 0;
  // At least one frame is required, so an accepted record has 2082 bytes or more and callers can
  // read the count and frame 0. A count of 2 must come with exactly 4162 bytes.
  if (!RecordStoreSize(store, type, id, &size) || size < kFrameSetCountSize + kFrameRecordSize) return {};
  std::vector<uint8_t> record(size);
  if (!RecordStoreRead(store, type, id, record.data(), size)) return {};
  if (size != kFrameSetCountSize + CountOf(record) * kFrameRecordSize) return {};
  return record;
}

// A copy: the frames of a set sit at an odd 2-byte offset.
FrameRecord FrameAt(const std::vector<uint8_t>& record, int n) {
  FrameRecord frame;
  std::memcpy(&frame, record.data() + kFrameSetCountSize + n * kFrameRecordSize, sizeof frame);
  // Fields are repaired in this copy only; the record's bytes stay as read, and those are what an
  // import stores.
  ReplaceOutOfRangeFields(&frame);
  return frame;
}

bool IsCurrentFrame(const FrameRecord& frame) { return frame.version == kFrameRecordVersion; }

bool Contains(const std::vector<std::string>& names, const char* name) {
  for (const std::string& known : names)
    if (known == name) return true;
  return false;
}

}  // namespace

std::vector<uint8_t> BuildFrameSetRecord() {
  const uint16_t count = CountFrames();
  // CountFrames must agree with the list, since the copy loop runs to the list's end and not to
  // count. Three frames take 2 + 3 x 2080 = 6242 bytes.
  std::vector<uint8_t> record(kFrameSetCountSize + count * kFrameRecordSize);
  std::memcpy(record.data(), &count, sizeof count);
  uint8_t* out = record.data() + kFrameSetCountSize;
  for (FrameListNode* node = FrameListHead(); node; node = node->next, out += kFrameRecordSize)
    std::memcpy(out, &node->frame, kFrameRecordSize);
  return record;
}

std::string DefaultFrameSetName(int32_t id) {
  std::string prefix = LoadText(kFrameSetNamePrefixString);
  if (prefix.empty()) prefix = "_";
  char name[kRecordNameSize + 16];
  std::snprintf(name, sizeof name, "%s%d", prefix.c_str(), static_cast<int>(id));
  return name;
}

std::vector<std::string> FrameSetNames(FileHandle store, RecordType type) {
  std::vector<std::string> names;
  const int count = RecordStoreCount(store, type);
  for (int index = 1; index <= count; ++index) {
    char name[kRecordNameSize];
    // A name that cannot be read is left out, so a position in the result need not match the
    // record index.
    if (RecordStoreNameByIndex(store, type, index, name)) names.push_back(name);
  }
  return names;
}

bool SaveFrameSetAsPreset() {
  const RecordType type = CurrentFrameSetType();
  const std::vector<uint8_t> record = BuildFrameSetRecord();
  // Taken before the dialog because the proposed name contains it.
  const int32_t id = RecordStoreUniqueId(gAppStore, type);
  char name[kNameSize];
  std::snprintf(name, sizeof name, "%s", DefaultFrameSetName(id).c_str());
  if (!AskName(name, gMainDialog, kFrameSetNamePromptString)) return false;
  name[kRecordNameSize - 1] = '\0';  // as the store keeps it, so that a clash is found

  int32_t oldId = 0;
  const bool clash = RecordStoreFind(gAppStore, type, name, &oldId);
  if (clash && ShowAlert(gResModule, kReplaceAlertCaption, kReplaceAlertText, true, gMainDialog) != kAnswerYes)
    return false;
  // The new set is stored before the old one goes, so a failed write loses nothing.
  if (!RecordStoreAdd(gAppStore, type, id, record.data(), static_cast<uint32_t>(record.size()), name)) return false;
  // oldId was looked up before the add; a search by name at this point could find the new set
  // instead.
  if (clash) RecordStoreDelete(gAppStore, type, oldId);
  return true;
}

bool LoadFrameSetNamed(const char* name) {
  const RecordType type = CurrentFrameSetType();
  int32_t id = 0;
  if (!RecordStoreFind(gAppStore, type, name, &id)) return false;
  const std::vector<uint8_t> record = ReadFrameSet(gAppStore, type, id);
  if (record.empty()) return false;

  // Every node is allocated before the old list goes, so a shortage keeps it.
  std::vector<FrameListNode*> nodes;
  bool complete = true;
  for (int n = 0; n < CountOf(record) && complete; ++n) {
    const FrameRecord frame = FrameAt(record, n);
    // Frames of another version are skipped one by one, so a mixed set loads only its current
    // frames.
    if (!IsCurrentFrame(frame)) continue;
    FrameListNode* node = NewFrameNode(frame);
    complete = node != nullptr;
    if (node) nodes.push_back(node);
  }
  if (!complete || nodes.empty()) {
    // These nodes are not in the list yet, so freeing their blocks is enough.
    for (FrameListNode* node : nodes) FreeBlock(node);
    return false;
  }
  DeleteAllFrames();
  for (FrameListNode* node : nodes) AppendFrameNode(node);
  // Works on the list itself, so the nodes must be appended first; the panel is refreshed last,
  // after the frames have been adjusted.
  FixUpLoadedFrames();
  CheckFrameNames();
  ReloadToneToolsForCurrentFrame();
  UpdateFramePanelEnabling();
  RefreshFramePanel();
  return true;
}

int ImportFrameSets() {
  char folder[kPathSize];
  if (!GetPrefsFolder(folder)) std::strcpy(folder, "c:\\");
  const std::string description = LoadText(kPrefsFilterNameString);
  const std::string pattern = LoadText(kPrefsFilterPatternString);
  // The file dialog's filter is a run of zero-terminated strings ended by an empty one. The zeros
  // are added as characters, because a string literal holding only a zero would append nothing.
  std::string filter = description + '\0' + pattern + '\0' + '\0';
  char path[kPathSize] = "";
  if (!AskOpenFile(gMainDialog, LoadText(kImportFramesTitleString).c_str(), filter.c_str(), folder, path,
                   sizeof path, nullptr))
    return 0;
  return ImportFrameSetsFile(path);
}

int ImportFrameSetsFile(const char* path) {
  if (IsDeviceStorePath(path)) {
    PlayBeep(0);
    return 0;
  }
  FileHandle source = OpenExistingFile(path);
  if (!source) return 0;
  const RecordType type = CurrentFrameSetType();
  // Taken before the loop, so only names present before this import count as clashes.
  const std::vector<std::string> listed = FrameSetNames(gAppStore, type);
  int imported = 0;
  const int count = RecordStoreCount(source, type);
  for (int index = 1; index <= count; ++index) {
    int32_t sourceId = 0;
    char name[kRecordNameSize];
    if (!RecordStoreIdAtIndex(source, type, index, &sourceId) ||
        !RecordStoreNameById(source, type, sourceId, name))
      continue;
    const std::vector<uint8_t> record = ReadFrameSet(source, type, sourceId);
    // Only the first frame's version is checked here; LoadFrameSetNamed filters the others when
    // the set is loaded.
    if (record.empty() || !IsCurrentFrame(FrameAt(record, 0))) continue;
    const int32_t id = RecordStoreUniqueId(gAppStore, type);
    std::string stored = name;
    // If Portrait is already listed and the new id is 12, the set is stored as Portrait12.
    if (Contains(listed, name)) stored += std::to_string(id);
    if (RecordStoreAdd(gAppStore, type, id, record.data(), static_cast<uint32_t>(record.size()), stored.c_str()))
      ++imported;
  }
  CloseFile(source);
  return imported;
}

// With 8 entries, 8 saves, 7 cleans up, 6 imports and 1 to 5 load a set; 0 or 9 does nothing.
FrameSetComboAction FrameSetComboActionOf(int entries, int selection) {
  if (selection < 1 || selection > entries) return FrameSetComboAction::kNone;
  if (selection == entries) return FrameSetComboAction::kSave;
  if (selection == entries - 1) return FrameSetComboAction::kCleanUp;
  if (selection == entries - 2) return FrameSetComboAction::kImport;
  return FrameSetComboAction::kLoad;
}
