// The modal IT8 calibration dialog 336.
#pragma once

void RunIt8CalibrationDialog();
