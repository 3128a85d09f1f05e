// The images of the main window's tool strip, which show the state of the
// options its buttons switch.
#pragma once

#include <windows.h>

void UpdateToolStripImages(HWND dialog);
