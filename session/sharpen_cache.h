// The sharpening preview's cache: one file per descreen flag in the
// "Previews\" folder holding the scanned detail, the "Parm" record of the
// frame it was scanned with and the "MUSM" record of its region rectangles,
// both in the device store. A cache that no longer fits the frame (its
// output density or, descreened, its screen ruling moved) is not used.
#pragma once

#include "foundation/geometry.h"
#include "foundation/global_dib.h"

struct FrameRecord;

// The cache file's path for the current light source and option slot, and
// the name of its "Parm" record (the file's name, at most 63 characters as
// the store keeps names); false without a "Previews\" folder.
bool SharpenCachePath(bool descreen, char* path, char* name);

// Writes the bitmap (32-bit, top-down) and the detail, then the region
// rectangles and, with a frame, the frame. False without a bitmap or
// folder, and on a short write, which deletes the file and keeps the records.
bool WriteSharpenCache(const DibHeader* bitmap, const DRect& detail, bool descreen, const FrameRecord* frame);
// Reads the cache into a bitmap of the file's size and the detail (all 0
// first); with a frame it must still fit it. Valid: the region rectangles
// are read back (unless one lies beyond +-2^24 pixels or is turned inside
// out: the current ones stay), true. Invalid: the bitmap is white, false.
bool ReadSharpenCache(GlobalDib bitmap, DRect* detail, bool descreen, const FrameRecord* frame);
