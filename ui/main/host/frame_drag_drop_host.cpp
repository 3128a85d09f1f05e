#include "ui/main/frame_drag_drop.h"

// The host build has no drag and drop between windows: nothing is dropped.
uint32_t DoFrameDragDrop(const FrameRecord&, uint32_t) { return kDropEffectNone; }
