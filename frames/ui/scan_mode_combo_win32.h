// The scan-mode combo 1031 of the palette's general page.
#pragma once

#include <windows.h>

#include <cstdint>

#include "frames/scan_mode.h"
#include "ui/shell/combo_item_data.h"

enum : int { kScanModeCombo = 1031 };
enum : uint32_t {
  kScanModeNormalString = 1,      // "Normal"
  kScanModeBatchString = 2,       // "Stapel Modus"
  kScanModeFileString = 41,       // "Normal (Datei)"
  kScanModeBatchFileString = 42,  // "Stapel Modus (Datei)"
};

// The four modes, the batch mode unavailable while the host limits the
// number of images; the first item selected.
void FillScanModeCombo(HWND page, bool transferCountLimited);
// The mode the combo shows.
ScanMode ReadScanModeCombo(HWND page);
void SelectScanModeItem(HWND page, ScanMode mode);
