// Whether a frame still carries what the automatic adjustment of its image
// type (subject) set, so that the frame page's image-type combo may keep
// showing that type.
#pragma once

#include "records/frame_record.h"

// The tone blocks looked at (the master block, or blocks 1-3 of an RGB
// frame) hold the contrast values the type sets. autoContrast (the current
// light source's option) means the automatic adjustment chose the contrast
// itself, so the contrast is not compared for the types whose contrast it
// would otherwise leave at 0. Type 0 always fits, 11 ("Benutzerdefiniert...")
// never; 12 and up compare with the stored subject's values.
bool ToneBlocksFitImageType(const FrameRecord& frame, int type, bool autoContrast);
// The type the combo shows: the frame's own while it fits, else 0, the first
// type that fits any frame.
int SyncedImageType(const FrameRecord& frame, bool autoContrast);
