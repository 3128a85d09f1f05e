// The scan-mode combo 1031 of the palette's general page.
#pragma once

#include <windows.h>

#include <cstdint>

#include "frames/scan_mode.h"
#include "ui/shell/combo_item_data.h"

enum : int { kScanModeCombo = 1031 };

// The four modes, the batch mode unavailable while the host limits the
// number of images; the first item selected.
void FillScanModeCombo(HWND page, bool transferCountLimited);
// The mode the combo shows.
ScanMode ReadScanModeCombo(HWND page);
void SelectScanModeItem(HWND page, ScanMode mode);
