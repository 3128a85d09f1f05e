// The drag of a frame's record out of the preview: the drop source and data
// object, and the main dialog's drop target that moves or copies the frame.
// The choice of the effect and the outline's clamp are the same on every
// build; the drag itself needs the platform's drag and drop.
#pragma once

#include <cstdint>

#include "foundation/geometry.h"
#include "records/frame_record.h"

enum : uint32_t { kDropEffectNone = 0, kDropEffectCopy = 1, kDropEffectMove = 2, kDropEffectLink = 4 };
// The key state bits a drop target is given.
enum : uint32_t { kDragKeyLeftButton = 0x1, kDragKeyShift = 0x4, kDragKeyControl = 0x8 };

// Runs the drag of a copy of the frame with the allowed effects; the effect
// of the drop, kDropEffectNone when nothing was dropped.
uint32_t DoFrameDragDrop(const FrameRecord& frame, uint32_t allowedEffects);

// The effect a drop would have: *effect holds the allowed effects and is
// replaced by the chosen one (none when the data is not acceptable; the
// wanted one of the keys, even when refused). False when refused.
bool ChooseDropEffect(bool acceptable, uint32_t keyState, uint32_t* effect);

// The offset (dx, dy) of a frame's outline cut back so that the moved
// rectangle stays inside the client rectangle (right and bottom first).
void KeepOutlineInside(const WinRect& frameRect, const WinRect& client, int32_t* dx, int32_t* dy);
