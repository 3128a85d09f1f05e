// The densitometer's readout: the values each colour model shows for a
// colour, and the cache that keeps the fields from being rewritten while
// nothing changed.
#pragma once

#include <cstdint>


enum ReadoutModel : uint8_t {
  kReadoutRgb = 0,
  kReadoutCmyk = 1,
  kReadoutLab = 2,
  kReadoutCmy = 3,
  kReadoutHsl = 4,
  kReadoutGrey = 5,
  kReadoutLch = 6,
};

struct ReadoutValues {
  int32_t values[4];
  int count;            // 1 grey, 3 most models, 4 CMYK
  int32_t totalInk;     // CMYK: the sum of the four percentages
  bool outOfGamut;      // CMYK: the colour lies outside the output gamut
};

// The values of the model for the colour; CMYK from the separation tables
// when loaded, else the host's colour services.
ReadoutValues ReadoutOfColour(uint8_t model, const uint8_t rgb[3]);
// The CMYK values of four ink levels (0 no ink) in percent, and their sum.
ReadoutValues ReadoutOfInks(const uint8_t cmyk[4], bool outOfGamut);

// True when the fields must be written: the model, the options dialog's open
// state or one of the three colours differs from the last call (which is then remembered).
bool ReadoutChanged(uint8_t model, bool optionsOpen, const uint8_t colours[3][3]);
// The next ReadoutChanged answers true (paint and sizing of the main window).
void ForceReadoutRedraw();
