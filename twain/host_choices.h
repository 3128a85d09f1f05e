// The pixel type and resolution a host chooses before it enables the source,
// how they become the current frame's starting values, and the values a
// transfer started now would deliver, which every answer reports.
#pragma once

#include <cstdint>

#include "twain/twain_state.h"

struct FrameRecord;

// The axes whose resolution the host set.
enum : uint8_t { kXResolutionSet = 1, kYResolutionSet = 2 };

// What the host set while the source was open (state 4).
struct HostStartValues {
  bool pixelTypeSet = false;   // gPixelType, with the depth flags of that type
  uint16_t resolution = 0;     // a value of the resolution list; 0 when none was set
  uint8_t resolutionAxes = 0;  // the axes that still hold the host's own value
};
extern HostStartValues gHostStartValues;

// Forgets the host's choices (at MSG_OPENDS).
void ClearHostStartValues();
// The frame enabling makes current before the host's choices apply (at
// MSG_OPENDS the first stored frame of the device the source opens, at
// MSG_ENABLEDS the loaded one), or null when none is known: so that what the
// host is told when it sets nothing is what it then gets.
void SetStartFrame(const FrameRecord* frame);

// The host's pixel type and resolution into the frame, as the user's choice of
// the scan-type list and a resolution typed into the frame panel would write them.
void ApplyHostStartValues(FrameRecord* frame);
// The same for the current frame at MSG_ENABLEDS, and the window shown again.
void StartCurrentFrameFromHost();

// The list's resolution nearest to dpi (the lower one of two as near); 0 for an empty list.
uint16_t NearestListedResolution(double dpi);

// What a transfer started now delivers: the image being transferred (states
// 6 and 7), else the current frame, else what the host chose; the pixel type
// the host asked for while nothing else tells.
TW_INT16 CurrentPixelType();
// The same for the resolution; without a frame or the host's choice the
// image's own resolution (the last of the list), and 228 without an image.
uint16_t CurrentResolution();
// Bits per channel by the same rule; 1 for line art.
int CurrentBitsPerChannel();

// What a transfer delivers when the host sets nothing (the start frame's, else
// RGB at the image's own resolution): the values that MSG_RESET restores and
// MSG_GETDEFAULT names.
TW_INT16 DefaultPixelType();
uint16_t DefaultResolution();
