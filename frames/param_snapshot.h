// One-step undo of the correction tools and of the frame operations: a tool
// saves the settings before it changes them; the undo command exchanges them
// with the saved copy, and exchanging again redoes the change.
#pragma once

#include <cstdint>

#include "records/frame_record.h"
#include "records/frame_state_area.h"
#include "records/tone_block.h"

constexpr int kActivePointCount = 7;

// The snapshot covers the current frame (whichever is current when it is
// taken or exchanged), the tone tools' working copy and channel selection,
// and the seven active-point flags of the gradation points.
// The current frame, the tone working copy and the channel flag.
void SaveParamSnapshot();
void SwapParamSnapshot();
// The same plus the seven active-point flags.
void SaveParamSnapshotFull();
void SwapParamSnapshotFull();
// The same without the channel flag.
void SaveParamSnapshotNoFlag();
void SwapParamSnapshotNoFlag();

// The session's defaults record and frame templates.
void SaveFrameStateSnapshot();
void SwapFrameStateSnapshot();
