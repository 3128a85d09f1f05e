// The scan mode of the frame panel's combo: items 1 "Normal", 2 "Stapel
// Modus" (every frame of the list), 3 "Normal (Datei)" and 4 "Stapel Modus
// (Datei)" (the scan written to files instead of handed to the host).
#pragma once

#include <cstdint>

enum : uint32_t {
  kScanModeNormalString = 1,      // "Normal"
  kScanModeBatchString = 2,       // "Stapel Modus"
  kScanModeFileString = 41,       // "Normal (Datei)"
  kScanModeBatchFileString = 42,  // "Stapel Modus (Datei)"
};

struct ScanMode {
  bool batch = false;
  bool toFile = false;
};

// The mode of a 1-based item; any other item is the normal mode.
ScanMode ScanModeOfItem(int item);
// The item that shows the mode.
int ScanModeItem(ScanMode mode);
// The string id of the mode's name.
uint32_t ScanModeNameString(ScanMode mode);
