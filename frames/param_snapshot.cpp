/*
 * Holds one saved copy of each kind of setting and exchanges it with the live one, so a second
 * exchange undoes the first. The three parameter variants share the same storage and each save
 * overwrites the last, so a save must be followed by the swap of the same variant; otherwise a
 * part that was not saved brings back older contents.
 */
#include "frames/param_snapshot.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "state/data_source_state.h"
#include "tone/tone_engine_state.h"

namespace {

enum SnapshotParts { kFrameAndTone = 0, kChannelFlag = 1, kActivePoints = 2 };

static_assert(sizeof gDataSourceState.activePoints == kActivePointCount, "seven active-point flags");

FrameRecord gSavedFrameRecord;
ToneBlock gSavedToneWorkingCopy;
uint8_t gSavedChannelFlag;
uint8_t gSavedActivePoints[kActivePointCount];
FrameStateArea gSavedFrameState;

void SaveParts(int parts) {
  // Without a current frame the earlier saved record stays, while the tone settings are still
  // saved.
  if (gCurrentFrame) gSavedFrameRecord = *gCurrentFrame;
  gSavedToneWorkingCopy = gToneWorkingCopy;
  if (parts & kChannelFlag) gSavedChannelFlag = gToneChannelMask;
  if (parts & kActivePoints) std::memcpy(gSavedActivePoints, gDataSourceState.activePoints, kActivePointCount);
}

void SwapParts(int parts) {
  if (gCurrentFrame) std::swap(gSavedFrameRecord, *gCurrentFrame);
  std::swap(gSavedToneWorkingCopy, gToneWorkingCopy);
  if (parts & kChannelFlag) std::swap(gSavedChannelFlag, gToneChannelMask);
  if (parts & kActivePoints)
    std::swap_ranges(gSavedActivePoints, gSavedActivePoints + kActivePointCount, gDataSourceState.activePoints);
}

}  // namespace

void SaveParamSnapshot() { SaveParts(kChannelFlag); }
void SwapParamSnapshot() { SwapParts(kChannelFlag); }
void SaveParamSnapshotFull() { SaveParts(kChannelFlag | kActivePoints); }
void SwapParamSnapshotFull() { SwapParts(kChannelFlag | kActivePoints); }
void SaveParamSnapshotNoFlag() { SaveParts(kFrameAndTone); }
void SwapParamSnapshotNoFlag() { SwapParts(kFrameAndTone); }

void SaveFrameStateSnapshot() { gSavedFrameState = gDataSourceState.frameStateArea; }
void SwapFrameStateSnapshot() { std::swap(gSavedFrameState, gDataSourceState.frameStateArea); }
