#include "frames/ui/small_option_dialogs_win32.h"

// Not built yet: the auto-pipette factor dialog; the factors stay as they are.
void RunAutoPipetteFactorDialog(HWND) {}
// Not built yet: the lamp control dialog; the lamp values stay as they are.
void RunLampControlDialog(HWND) {}
// Not built yet: the internal-profile warning; nothing is shown.
void ShowInternalProfileWarning(HWND) {}
