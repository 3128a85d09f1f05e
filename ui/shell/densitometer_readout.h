// The densitometer's readout: the values each colour model shows for a
// colour, and the cache that keeps the fields from being rewritten while
// nothing changed.
#pragma once

#include <cstdint>

#include "foundation/geometry.h"
#include "state/platform_refs.h"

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

// The densitometer's colour model (ReadoutModel) and whether its control 1055
// shows the whole image (navigator) rather than the loupe.
extern uint16_t gDensitometerModel;
extern uint8_t gNavigatorShown;

// Readout fields of the densitometer panel: the base colour's values, the
// corrected colour's, the channel labels (rows) and the total ink.
enum : int {
  kReadoutSwatch = 1102,
  kReadoutGamutMark = 1106,
  kReadoutModelButton = 1188,
  kReadoutTotalBase = 1189,
  kReadoutTotalCorrected = 1192,
  kReadoutAllChannels = 1190,
  kReadoutFirstLabel = 1184,  // 1184-1187: one row per channel
  kReadoutLastCorrected = 1183,
};
constexpr int kReadoutBaseFields[4] = {1169, 1173, 1174, 1175};
constexpr int kReadoutCorrectedFields[4] = {1180, 1181, 1182, 1183};
// The rows the model shows: 1 grey, 4 CMYK, else 3.
int ReadoutRowCount(uint16_t model);

// The densitometer's last sample shown in the panel: the corrected and the
// base colour by the model, the swatches and the gamut mark. Nothing while
// either preview image is missing, while a job runs or while nothing changed.
void UpdateDensitometerReadout(WindowRef panel);
// The rows of the panel for its model (the total ink only for CMYK), then
// its channel labels.
void LayoutReadout(WindowRef panel);
// The channel labels of the model's rows; the model button names the model.
void SetReadoutChannelLabels(WindowRef panel);
// The panel's swatch 1102: the base colour left, the corrected colour right.
void PaintReadoutSwatch(WindowRef panel);
// Control 1055 of the panel: in navigator mode the preview image as the
// current frame turns and mirrors it, with the frame's rectangle; always a
// sunken frame round it. Only the given rectangle (control pixels) when one is given.
void PaintNavigator(const WinRect* paint);
