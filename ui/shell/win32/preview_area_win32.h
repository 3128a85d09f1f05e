// The main window's preview area as every window uses it: the preview
// control laid out for the scan area, the window's sizing rules around it,
// and the prescan into it.
#pragma once

#include <windows.h>

#include <cstdint>

// The palette's general page while it exists.
extern HWND gPaletteGeneralPage;

// The frame 1081 round the preview, on every side.
constexpr int kPreviewFrameMargin = 4;

// The frame 1081 (owner-drawn): its etched line, and the dialog's face between
// the line and the preview.
void DrawPreviewFrame(const DRAWITEMSTRUCT& item);

// The preview control laid out for the scan area within the work area, the
// preview pass set up for its size, and a stored preview taken back.
void LayoutPreviewArea(HWND dialog);
// The main window's WM_SIZING and WM_SIZE after the first layout.
BOOL LimitMainDialogSizing(int edge, RECT* dragged);
void ResizeMainDialog(HWND dialog);
// The window is going away: no sizing rules until the next layout.
void ForgetPreviewLayout();

// The prescan into the dialog's preview control, with the main window busy
// meanwhile (its cancel commands stop it); the result of RunPrescan.
int16_t RunMainPrescan(HWND dialog);
// The prescan that zooms into the box round the current frame (the pass set
// up for it first) or goes back to the whole scan area; the result of StartPrescan.
int16_t StartMainPrescan(HWND dialog, bool zoom);
