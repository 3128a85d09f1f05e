// The thread that draws the missing thumbnails of the open job's entries.
#pragma once

#include <windows.h>

// Posted to the job manager for each thumbnail the thread finished: the
// window takes it into its entry (TakeFinishedThumbnails).
constexpr UINT kJobThumbnailReadyMessage = WM_APP + 0x171;

// On the window's thread: each finished thumbnail becomes its entry's,
// rendered with the entry's corrections (they read the global colour
// settings), and its row is redrawn. A thumbnail of the preview is drawn
// here, where the preview lives.
void TakeFinishedThumbnails();
