/*
 * Converts an RGB colour into the numbers a colour model displays, and remembers the last reported
 * state so that unchanged fields can be left alone. CMYK runs in two steps, separation into ink
 * levels and then percentages with their sum; the second step can also be called alone with inks
 * from elsewhere. The remembered state is one record for the whole program, and asking whether it
 * changed also updates it.
 */
#include "ui/shell/densitometer_readout.h"

#include <cstring>

#include "color/separation_tables.h"
#include "ui/shell/colour_readouts.h"

namespace {

struct ShownReadout {
  // 255 is no ReadoutModel value, so the first comparison reports a change.
  uint8_t model = 255;
  bool optionsOpen = false;
  uint8_t colours[3][3] = {};
};
ShownReadout gShown;


// Integer division rounds down: 128 gives 50, 254 gives 99, and only 255 gives 100.
int32_t Percent(uint8_t ink) { return ink * 100 / 255; }

// The separation tables when loaded, else the session's colour readout.
void Separate(const uint8_t rgb[3], uint8_t cmyk[4], uint8_t* outOfGamut) {
  *outOfGamut = 0;
  // This path has no gamut answer, so the mark stays 0.
  if (AreSeparationTablesReady()) {
    SeparateLinePlanar8(&rgb[0], &rgb[1], &rgb[2], &cmyk[0], &cmyk[1], &cmyk[2], &cmyk[3], 1);
    return;
  }
  RgbToCmykReadout(rgb, cmyk, outOfGamut);
}

}  // namespace

uint16_t gDensitometerModel = kReadoutRgb;
uint8_t gNavigatorShown = 1;

int ReadoutRowCount(uint16_t model) {
  if (model == kReadoutGrey) return 1;
  return model == kReadoutCmyk ? 4 : 3;
}

ReadoutValues ReadoutOfInks(const uint8_t cmyk[4], bool outOfGamut) {
  ReadoutValues out{};
  out.count = 4;
  for (int i = 0; i < 4; ++i) {
    out.values[i] = Percent(cmyk[i]);
    // Adds the rounded percentages, so the total agrees with the rows: four inks of 128 give 200.
    out.totalInk += out.values[i];
  }
  out.outOfGamut = outOfGamut;
  return out;
}

ReadoutValues ReadoutOfColour(uint8_t model, const uint8_t rgb[3]) {
  ReadoutValues out{};
  out.count = 3;
  switch (model) {
    case kReadoutCmyk: {
      uint8_t cmyk[4];
      uint8_t outOfGamut = 0;
      Separate(rgb, cmyk, &outOfGamut);
      return ReadoutOfInks(cmyk, outOfGamut != 0);
    }
    case kReadoutLab: {
      uint8_t lab[3];
      RgbToLabReadout(rgb, lab);
      // The second and third bytes carry an offset of 128: 128 shows as 0, 0 as -128 and 255 as
      // 127.
      for (int i = 0; i < 3; ++i) out.values[i] = i == 0 ? lab[0] : lab[i] - 128;
      break;
    }
    case kReadoutCmy:
      for (int i = 0; i < 3; ++i) out.values[i] = (255 - rgb[i]) * 100 / 255;
      break;
    case kReadoutHsl: {
      int16_t hsl[3] = {};
      RgbToHslReadout(rgb, hsl);
      for (int i = 0; i < 3; ++i) out.values[i] = hsl[i];
      break;
    }
    case kReadoutGrey:
      out.count = 1;
      // 765 is three times 255, so white gives 0 and black 100. Adding 0.5 rounds to the nearest:
      // 128, 128, 128 gives 49.8 and shows 50.
      out.values[0] = static_cast<int32_t>((765 - (rgb[0] + rgb[1] + rgb[2])) * 100 / 765.0 + 0.5);
      break;
    case kReadoutLch: {
      uint8_t lab[3];
      RgbToLabReadout(rgb, lab);
      uint8_t lightness = 0, chroma = 0;
      uint16_t hue = 0;
      LabToLchReadout(lab[0], static_cast<int8_t>(lab[1] - 128), static_cast<int8_t>(lab[2] - 128), &lightness,
                      &chroma, &hue);
      out.values[0] = lightness;
      out.values[1] = chroma;
      out.values[2] = hue;
      break;
    }
    default:
      for (int i = 0; i < 3; ++i) out.values[i] = rgb[i];
      break;
  }
  return out;
}

bool ReadoutChanged(uint8_t model, bool optionsOpen, const uint8_t colours[3][3]) {
  // A second call with the same arguments answers false, because the first one stored them.
  if (gShown.model == model && gShown.optionsOpen == optionsOpen &&
      std::memcmp(gShown.colours, colours, sizeof gShown.colours) == 0)
    return false;
  gShown.model = model;
  gShown.optionsOpen = optionsOpen;
  std::memcpy(gShown.colours, colours, sizeof gShown.colours);
  return true;
}

void ForceReadoutRedraw() { gShown.model = 255; }
