#include "color/ui/it8_calibration_dialog_win32.h"

// Not built yet: there is no IT8 calibration dialog.
void RunIt8CalibrationDialog() {}
