// The output size dialog (1546) of the guided palette's output step: the
// screen ruling and the output width and height of the current frame.
#pragma once

#include <windows.h>

// Runs the dialog modally with the tool windows disabled; OK keeps the
// frame's new values, Abbruch restores the frame as it was. True for OK.
bool RunOutputSizeDialog(HWND owner);
