// Where the densitometer lives ("PalI", id 128, in the application store)
// and the sizes the palette's densitometer window takes by colour model.
#pragma once

#include <cstdint>

#include "foundation/record_type.h"

constexpr RecordType kPaletteInfoType = TagFromString("PalI");
constexpr int32_t kPaletteInfoId = 128;
constexpr uint32_t kPaletteInfoSize = 3;

struct PaletteInfoRecord {
  uint8_t unused[2];
  uint8_t densitometerDocked;  // 1: the palette's third tab; 0: its own window
};
static_assert(sizeof(PaletteInfoRecord) == kPaletteInfoSize, "three bytes");
extern PaletteInfoRecord gPaletteInfo;

// Reads the record when one of exactly three bytes is stored; otherwise the
// defaults (1, 1, 0: the densitometer floats) stay.
void LoadPaletteInfo();
// The record replaced by the current bytes, named "Palette Info".
void SavePaletteInfo();

// The floating densitometer window's height for the colour model: its first
// height h0 and the readout's row pitch d give h0 + d for CMYK (four rows and
// the total ink), h0 - 3d for grey (one row), h0 - d for the others.
int32_t DensitometerWindowHeight(int32_t firstHeight, int32_t rowPitch, uint16_t model);
