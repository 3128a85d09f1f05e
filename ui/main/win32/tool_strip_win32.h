// The commands of the main window's tool strip that switch a frame or device
// option, press a device button or open a tool, and the holder index spin.
#pragma once

#include <windows.h>

#include <cstdint>

// The tool-strip calibration switch (button 1196), set while on.
extern uint8_t gCalibrationFlag;
// The picture's index on the holder, which spin 1211 selects.
extern int16_t gHolderIndex;

// Button 1207: a click in its upper half mirrors the preview left to right,
// in its lower half top to bottom; the frame keeps the orientation.
void ToggleMirrorFromButton(HWND dialog);
// The spin 1211: its position the index, limited to the device's highest
// index, and its range 1 to that index.
void SetupZoomSpin(HWND dialog);
// A tool-strip command carried out: the handler's result, FALSE for a command
// that is not one of the tool strip's.
BOOL ToolStripCommand(HWND dialog, int command);
