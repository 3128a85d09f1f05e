// The reference data of an IT8 target: the CGATS text file that comes with
// the target, giving each patch's colour as CIE XYZ and/or L*a*b*. Rows A-L
// hold patches 1-22, the grey row "GS" patches 1-22.
#pragma once

#include <cstdint>

#include "color/calibration_tables.h"
#include "foundation/memory.h"

constexpr int kIt8ColourRows = 12;
constexpr int kIt8Columns = 22;

struct It8ReferenceData {
  uint8_t hasXyz;  // the format section named XYZ_X, XYZ_Y and XYZ_Z
  uint8_t hasLab;  // ... LAB_L, LAB_A and LAB_B
  It8Patch grey[kIt8Columns];
  It8Patch rows[kIt8ColourRows][kIt8Columns];
};

// Parses text, whose block holds the file's bytes followed by a NUL (the
// block's last byte is taken as that NUL); line ends become NUL. False when
// the file names neither XYZ nor Lab columns or misses a required patch
// (every grey patch, patches 1-19 of rows A-H, 1-22 of rows I-L); what was
// found stays in out either way.
bool ParseIt8Reference(MemHandle text, It8ReferenceData* out);

// Lets the user choose a reference file (in the settings folder's reference
// folder, made when missing) and parses it. False on cancel, a file that
// cannot be read in full, or a parse that fails.
bool ReadIt8ReferenceFile(It8ReferenceData* out);

// The parsed reference into the tables: rows A-L, then the grey row. Nothing for null.
void StoreReferenceInCalibration(CalibrationTables* tables, const It8ReferenceData* ref);
