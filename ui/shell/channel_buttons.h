// The channel and colour-model buttons the tone dialogs share: which
// channels a click selects, and the copy of one channel's tone block into
// the other selected channels.
#pragma once

#include <cstdint>

#include "records/frame_record.h"

// The colour model the tone dialogs' colour-model button shows (0, 1, 2).
extern uint16_t gToneColourModel;

// Two clicks on a channel button closer than this select all three channels.
constexpr uint32_t kChannelDoubleClickMs = 200;

// The channel selection (bit 0 master, bits 1-3 channels 1-3) after a click
// on channel button `channel` (0: all three): with Shift the channel is
// toggled, except the last selected one; otherwise it alone is selected, or
// all three when the last plain click came less than 200 ms before (that
// click's time is kept in *lastClick). Bit 0 is kept.
uint8_t ChannelMaskAfterClick(uint8_t mask, int channel, bool shift, uint32_t now, uint32_t* lastClick);

// Alt-click on channel n of an RGB frame: when n is selected, its tone block
// is copied into the blocks of every selected channel; false when n is not selected.
bool CopyChannelBlockToSelected(FrameRecord* frame, uint8_t mask, int channel);
