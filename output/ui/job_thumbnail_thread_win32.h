// The thread that draws the missing thumbnails of the open job's entries.
#pragma once

#include <windows.h>

// Posted to the job manager for each drawn thumbnail (wParam: the 1-based
// entry): the window renders it with the entry's corrections and redraws the
// row, so that the global colour settings are only touched by the window's thread.
constexpr UINT kJobThumbnailReadyMessage = WM_APP + 0x171;
