// The floating palette's rules apart from its window: which commands act
// while a prescan runs, the pipette cursor over button 1066 and what a press
// on it does, the output colour modes its menu offers, and the command block
// another program sends it ("CSx").
#pragma once

#include <cstddef>
#include <cstdint>

enum PaletteCommandId : int {
  kPaletteExpert = 1058,
  kPaletteZoom = 1060,
  kPaletteGlobalColour = 1061,
  kPaletteSelectiveColour = 1062,
  kPaletteGradation = 1063,
  kPaletteHistogram = 1064,
  kPaletteAuto = 1065,
  kPalettePipette = 1066,
  kPaletteOption = 1019,
  kPaletteCollapse = 1301,
  kPaletteSourceFirst = 10000,
  kPaletteColourModeFirst = 10100,
  kPaletteDensitometerPlace = 10300,
  kPaletteSelectAll = 40008,
  kPaletteJobManager = 40019,
};

// The tools the palette runs (gActivePaletteTool).
enum PaletteTool : uint32_t {
  kToolNone = 0,
  kToolExpert = 1,
  kToolZoom = 2,
  kToolGlobalColour = 3,
  kToolSelectiveColour = 4,
  kToolGradation = 5,
  kToolHistogram = 6,
  kToolAuto = 7,
  kToolPipette = 8,
};

// While a prescan runs only Cancel (2), the palette's Abbruch (1018) and
// Ctrl+W (40007) are carried out.
bool PaletteCommandActsWhileBusy(int command);

// The pipette cursors over button 1066 and the pipettes they choose.
enum : uint16_t { kPipetteCursorWhite = 121, kPipetteCursorBlack = 122, kPipetteCursorNeutral = 264 };
// s = (y - top) / height + (x - left) / width inside the button: 122 below
// 0.66, 264 up to 1.2, else 121.
uint16_t PipetteCursorAt(double x, double y, double left, double top, double width, double height);
// 121 -> 301, 122 -> 302, 264 -> 303.
uint16_t PipetteKindOfCursor(uint16_t cursorId);

// What a press on button 1066 does.
enum class PipettePress {
  kOpenExpertMode2,  // second press within 250 ms on the neutral cursor: tool 8 goes off
  kSwitchOff,
  kResetToneEnds,    // Alt without Ctrl: the tone blocks' end points reset, the tool stays off
  kSwitchOn,
};
constexpr uint32_t kPipetteDoublePressMs = 250;
PipettePress DecidePipettePress(bool toolOn, uint16_t cursorId, uint32_t lastPressTick, uint32_t now, bool alt,
                                bool ctrl);

// The output colour modes of the Scan button's menu.
enum : int16_t { kOutputModeRgb = 1, kOutputModeIcm = 2, kOutputModeLab = 4, kOutputModeCmyk = 5 };
struct ColourModeMenuInputs {
  int16_t mode;             // the output colour mode word
  bool icmOn;               // colour management switched on
  bool transformReady;      // the output transform is built
  bool hostTakesCmyk;       // the host takes CMYK 8-bit memory transfers
  bool separationChosen;    // a CMYK separation table is chosen
};
struct ColourModeMenu {
  bool icmEnabled;
  bool cmykEnabled;
  int16_t mode;  // 1 when ICM is not available while mode 2 is set
};
ColourModeMenu BuildColourModeMenu(const ColourModeMenuInputs& in);
// Menu commands 10101, 10102, 10104, 10105 as modes; 0 for any other id.
int16_t OutputModeOfCommand(int command);

// The command block of WM_COPYDATA: "CSx\0", version 1 or 2, command 1 open
// an image (276 bytes), 2 load a calibration profile and open an image (532
// bytes). Paths are read only within their 256 bytes.
constexpr size_t kExternalPathSize = 256;
constexpr size_t kOpenImageBlockSize = 276;
constexpr size_t kCalibrateBlockSize = 532;
struct ExternalCommandBlock {
  int32_t command;  // 1 or 2
  char imagePath[kExternalPathSize + 1];
  char calibrationPath[kExternalPathSize + 1];  // command 2; empty for none
  uint32_t reopen;  // the session's re-open flag
};
// False for a block that is not one: no data, a wrong tag (letter case
// counts), version not 1 or 2, an unknown command, or fewer bytes than its command needs.
bool ParseExternalCommandBlock(const void* data, size_t size, ExternalCommandBlock* out);
// Command 2's calibration choice into the defaults: an empty path clears the
// calibration name and sets the input colour mode to 1; otherwise the path's
// file name without folder and extension becomes the name, mode 3.
void ApplyExternalCalibration(const char* path);
