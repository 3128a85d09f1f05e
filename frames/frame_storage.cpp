/*
 * Moves the frame list between memory and the device store, one record per frame under ascending
 * ids. Loading empties the list, reads the usable records in id order, repairs each one and then
 * adjusts the list as a whole; when nothing usable is stored, a copy of gScanFrame stands in.
 * Saving replaces the stored records with the list. The record type is worked out from global
 * state at each call, so a list loaded for one kind of original is saved under another type if
 * that state changes in between.
 */
#include "frames/frame_storage.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "foundation/paths.h"
#include "foundation/record_store.h"
#include "foundation/text_field.h"
#include "frames/frame_limits.h"
#include "frames/frame_list.h"
#include "state/data_source_state.h"

namespace {

// The ids of the type's records, ascending: a gap in the ids (a record
// deleted by hand) must not hide the records behind it.
std::vector<int32_t> IdsInOrder(FileHandle store, RecordType type) {
  std::vector<int32_t> ids;
  const int count = RecordStoreCount(store, type);
  for (int index = 1; index <= count; ++index) {
    int32_t id = 0;
    if (RecordStoreIdAtIndex(store, type, index, &id)) ids.push_back(id);
  }
  std::sort(ids.begin(), ids.end());
  return ids;
}

bool ReadStoredFrame(FileHandle store, RecordType type, int32_t id, FrameRecord* frame) {
  uint32_t size = 0;
  // The size test must precede the read into the fixed-size record. A wrong version is noticed
  // only after reading, so frame may be overwritten even when the result is false.
  return RecordStoreSize(store, type, id, &size) && size == kFrameRecordSize &&
         RecordStoreRead(store, type, id, frame, kFrameRecordSize) && frame->version == kFrameRecordVersion;
}

bool AllZero(const float* values, int count) {
  for (int i = 0; i < count; ++i)
    if (values[i] != 0.0f) return false;
  return true;
}

void AppendCopy(const FrameRecord& frame) {
  if (FrameListNode* node = NewFrameNode(frame)) AppendFrameNode(node);
}

void LimitToScanArea(FrameRecord* frame) {
  LimitFrameRect(&frame->originX, &frame->originY, &frame->width, &frame->height, kNoFrameHandle);
}

// The stand-in frame takes the device's name: the image file's name without its extension.
void NameAfterDevice(FrameRecord* frame, const char* model) {
  if (!model || !*model) return;
  char name[kPathSize], extension[kPathSize];
  SplitFileName(model, name, extension);
  std::memset(frame->name, 0, sizeof frame->name);
  CopyTextToField(frame->name, sizeof frame->name, name);
  frame->hasName = frame->name[0] != '\0';
}

}  // namespace

void RepairStoredFrame(FrameRecord* frame) {
  // Eight zeros would make four empty ranges, so each pair becomes 0 to 1. A single non-zero value
  // keeps all eight as stored.
  if (AllZero(frame->negativeLimits, 8)) {
    for (int pair = 0; pair < 4; ++pair) {
      frame->negativeLimits[2 * pair] = 0.0f;
      frame->negativeLimits[2 * pair + 1] = 1.0f;
    }
  }
  if (frame->outputScaleX == 0.0f) frame->outputScaleX = frame->oldScalePercentX;
  if (frame->outputScaleY == 0.0f) frame->outputScaleY = frame->oldScalePercentY;
  // Last, so that the old scales are checked too.
  ReplaceOutOfRangeFields(frame);
}

OriginalKind CurrentOriginalKind() {
  // The option-unit flag is set only while the device has its holder.
  return OriginalKind{gOptionUnitFlag != 0, gOptionSlot, gLightSourceFlag != 0};
}

RecordType CurrentFrameListType() { return FrameSetRecordType(false, CurrentOriginalKind()); }
RecordType CurrentFrameSetType() { return FrameSetRecordType(true, CurrentOriginalKind()); }

void LoadFrameList(const char* deviceModelName) {
  DeleteAllFrames();
  const RecordType type = CurrentFrameListType();
  const std::vector<int32_t> ids = IdsInOrder(gDeviceStore, type);
  for (int32_t id : ids) {
    FrameRecord frame;
    if (!ReadStoredFrame(gDeviceStore, type, id, &frame)) continue;
    RepairStoredFrame(&frame);
    AppendCopy(frame);
  }
  if (!FrameListHead()) {
    AppendCopy(gScanFrame);
    if (ids.empty()) {
      if (gCurrentFrame) {
        NameAfterDevice(gCurrentFrame, deviceModelName);
        LimitToScanArea(gCurrentFrame);
      }
      return;
    }
  }
  FixUpLoadedFrames();
  CheckFrameNames();
}

bool ReadFirstStoredFrame(FileHandle store, FrameRecord* frame) {
  const RecordType type = CurrentFrameListType();
  for (int32_t id : IdsInOrder(store, type)) {
    if (!ReadStoredFrame(store, type, id, frame)) continue;
    RepairStoredFrame(frame);
    return true;
  }
  return false;
}

bool SaveFrameList() {
  const RecordType type = CurrentFrameListType();
  // The old records go first, because the new ones count their ids up from kFirstFrameRecordId
  // again.
  bool written = RecordStoreDeleteRange(gDeviceStore, type, 0, 0);
  int32_t id = kFirstFrameRecordId;
  // The add stands to the left of && so that it still runs after an earlier failure: the remaining
  // frames are written, and the result stays false.
  for (FrameListNode* node = FrameListHead(); node; node = node->next, ++id)
    written = RecordStoreAdd(gDeviceStore, type, id, &node->frame, kFrameRecordSize, kFrameRecordName) && written;
  return written;
}

void FixUpLoadedFrames() {
  for (FrameListNode* node = FrameListHead(); node; node = node->next) {
    FrameRecord& frame = node->frame;
    LimitToScanArea(&frame);
    uint32_t size = 0;
    // The size itself is not used; the call only tests whether the profile exists in the
    // application store. If it does not, the reference goes back to 0, which this test treats as
    // no profile, and its value is cleared with it.
    if (frame.filmProfileRef != 0 && !RecordStoreSize(gAppStore, kFilmProfileRecordType, frame.filmProfileRef, &size)) {
      frame.filmProfileRef = 0;
      frame.filmProfileValue = 0.0f;
    }
  }
}
