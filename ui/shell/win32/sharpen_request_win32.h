// The frame page lies below the sharpening dialog: after a descreening kind is
// chosen it asks the main window to open the dialog by posting it this message.
#pragma once

#include <windows.h>

// wParam: the filter kind chosen (2, or 3 for the second variant).
constexpr UINT kOpenSharpenDialogMessage = WM_APP + 0x164;
