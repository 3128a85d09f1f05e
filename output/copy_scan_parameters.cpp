/*
 * Keeps a table of on/off choices, moves it to and from the application store, and turns it into
 * the list of group codes to copy. The store functions work on the global table, while
 * SetCopyChoice and CopyGroupCodes take the array they are given, so a caller can edit a separate
 * copy.
 */
#include "output/copy_scan_parameters.h"

#include <cstring>

#include "foundation/record_store.h"
#include "state/data_source_state.h"

uint8_t gCopyChoices[kCopyChoiceCount] = {};

namespace {

// The group code of each choice; width and height have their own rule.
constexpr int32_t kGroupCodes[kCopyChoiceCount] = {0, 1, 2, 3, 4, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17};
constexpr int32_t kWidthAndHeightGroup = 5;

}  // namespace

void LoadCopyChoices() {
  CopyChoicesRecord record = {};
  // Cleared before the read, so that each early return below leaves all choices off.
  std::memset(gCopyChoices, 0, sizeof gCopyChoices);
  if (!gAppStore || !RecordStoreRead(gAppStore, kCopyChoicesRecordType, kCopyChoicesRecordId, &record, sizeof record))
    return;
  if (record.version != kCopyChoicesVersion) return;
  for (int i = 0; i < kCopyChoiceCount; ++i) gCopyChoices[i] = record.choices[i] ? 1 : 0;
}

void StoreCopyChoices() {
  if (!gAppStore) return;
  // Deleting index 1 moves the next record up; a failed delete ends the loop, which would
  // otherwise never finish.
  while (RecordStoreCount(gAppStore, kCopyChoicesRecordType) > 0)
    if (!RecordStoreDeleteIndexed(gAppStore, kCopyChoicesRecordType, 1)) break;
  CopyChoicesRecord record = {};
  record.version = kCopyChoicesVersion;
  std::memcpy(record.choices, gCopyChoices, sizeof record.choices);
  RecordStoreAdd(gAppStore, kCopyChoicesRecordType, kCopyChoicesRecordId, &record, sizeof record,
                 kCopyChoicesRecordName);
}

// An index out of range changes nothing, and switching a choice off leaves its counterpart as it
// is.
void SetCopyChoice(uint8_t choices[kCopyChoiceCount], int choice, bool on) {
  if (choice < 0 || choice >= kCopyChoiceCount) return;
  choices[choice] = on ? 1 : 0;
  if (!on) return;
  switch (choice) {
    case kCopyScaling: choices[kCopyOutputWidth] = choices[kCopyOutputHeight] = 0; break;
    case kCopyOutputWidth:
    case kCopyOutputHeight: choices[kCopyScaling] = 0; break;
    case kCopyAutoBeforeScan: choices[kCopyCurves] = 0; break;
    case kCopyCurves: choices[kCopyAutoBeforeScan] = 0; break;
    default: break;
  }
}

int CopyGroupCodes(const uint8_t choices[kCopyChoiceCount], int32_t codes[kCopyChoiceCount]) {
  // Width, height and resolution on give codes 5 and 6, count 2; width alone gives 3.
  const bool both = choices[kCopyOutputWidth] && choices[kCopyOutputHeight];
  int count = 0;
  for (int i = 0; i < kCopyChoiceCount; ++i) {
    if (!choices[i]) continue;
    if (both && i == kCopyOutputHeight) continue;  // given once with the width
    codes[count++] = both && i == kCopyOutputWidth ? kWidthAndHeightGroup : kGroupCodes[i];
  }
  return count;
}
