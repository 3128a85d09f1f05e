// The option byte of the current light source: whether the automatic
// adjustment sets the contrast too, kept in the defaults once for
// transparent and once for reflective originals.
#pragma once

#include <cstdint>

uint8_t GetLightSourceOption();
void SetLightSourceOption(uint8_t value);
