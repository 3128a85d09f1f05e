// The small dialogs the options dialog opens: the auto-pipette mid factor
// (223), the lamp control (222) and the warning about the internal profile (421).
#pragma once

#include <windows.h>

void RunAutoPipetteFactorDialog(HWND owner);
void RunLampControlDialog(HWND owner);
void ShowInternalProfileWarning(HWND owner);
