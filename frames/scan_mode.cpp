/*
 * Converts between combo items and mode flags by item = 1 + batch + 2 x toFile, so item 4 is batch
 * to file.
 */
#include "frames/scan_mode.h"

ScanMode ScanModeOfItem(int item) {
  if (item < 1 || item > 4) return ScanMode{};
  return ScanMode{item == 2 || item == 4, item >= 3};
}

int ScanModeItem(ScanMode mode) { return 1 + (mode.batch ? 1 : 0) + (mode.toFile ? 2 : 0); }

uint32_t ScanModeNameString(ScanMode mode) {
  const uint32_t names[] = {kScanModeNormalString, kScanModeBatchString, kScanModeFileString, kScanModeBatchFileString};
  return names[ScanModeItem(mode) - 1];
}
