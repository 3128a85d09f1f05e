// The main dialog's shared parts: the preview control and a frame's outline on
// it, with the dialog's cursor that main_dialog_cursor_win32.cpp chooses.
#pragma once

#include <windows.h>

#include "records/frame_record.h"

namespace main_dialog {

constexpr int kPreviewControl = 1047;
constexpr int kBorderZone = 4;

HWND PreviewControl(HWND dialog);
RECT FramePreviewRect(const FrameRecord& frame);

// ---- The cursor (main_dialog_cursor_win32.cpp) ----
BOOL MainDialogSetCursor(HWND dialog);

}  // namespace main_dialog
