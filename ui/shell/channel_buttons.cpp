/*
 * Works out which channels a click on a channel button selects, and copies one channel's tone
 * block to the others selected in that mask.
 */
#include "ui/shell/channel_buttons.h"

uint16_t gToneColourModel = 0;

namespace {

constexpr uint8_t kMasterBit = 1;
constexpr uint8_t kColourChannelBits = 14;

uint8_t ChannelBit(int channel) { return static_cast<uint8_t>(1u << channel); }

}  // namespace

uint8_t ChannelMaskAfterClick(uint8_t mask, int channel, bool shift, uint32_t now, uint32_t* lastClick) {
  const uint8_t master = mask & kMasterBit;
  if (channel < 1 || channel > 3) return master | kColourChannelBits;
  const uint8_t bit = ChannelBit(channel);
  if (shift) {
    const uint8_t toggled = mask ^ bit;
    // Shift on the last selected channel changes nothing: mask 3 with channel 1 toggles to 1, no
    // colour bit remains, so 3 is returned.
    return (toggled & kColourChannelBits) ? toggled : mask;
  }
  // Unsigned subtraction stays correct when the counter wraps past zero.
  const bool doubleClick = now - *lastClick < kChannelDoubleClickMs;
  *lastClick = now;
  return master | (doubleClick ? kColourChannelBits : bit);
}

bool CopyChannelBlockToSelected(FrameRecord* frame, uint8_t mask, int channel) {
  if (!frame || channel < 1 || channel > 3 || !(mask & ChannelBit(channel))) return false;
  const ToneBlock source = frame->tone[channel];
  for (int c = 1; c <= 3; ++c)
    if (mask & ChannelBit(c)) frame->tone[c] = source;
  return true;
}
