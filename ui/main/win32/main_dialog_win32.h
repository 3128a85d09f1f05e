// The main dialog (template 110): its procedure, initialisation, commands
// and the preview control it paints.
#pragma once

#include <windows.h>

INT_PTR CALLBACK MainDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// Into the zoom box round the current frame (the "ZInf" record written and
// the box prescanned), or back to the whole scan area from the stored preview.
void ZoomMainPreview(HWND dialog, bool zoom);
// The preview and the frame outlines drawn now.
void PaintPreviewNow(HWND dialog);
