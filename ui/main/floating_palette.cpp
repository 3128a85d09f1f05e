/*
 * Decides what the palette does without touching its window. PipetteCursorAt maps a point in the
 * button to a cursor, and that cursor id then feeds both PipetteKindOfCursor and
 * DecidePipettePress. The menu functions work on plain inputs, while ParseExternalCommandBlock
 * checks a received block and ApplyExternalCalibration writes its calibration path into gDefaults.
 */
#include "ui/main/floating_palette.h"

#include <cstring>

#include "records/defaults_block.h"
#include "state/data_source_state.h"

bool PaletteCommandActsWhileBusy(int command) { return command == 2 || command == 1018 || command == 40007; }

uint16_t PipetteCursorAt(double x, double y, double left, double top, double width, double height) {
  // The sum grows from the top left to the bottom right corner; the middle gives 0.5 + 0.5 = 1.0,
  // the neutral cursor. A side without extent adds 0, which avoids the division by zero.
  const double s = (height > 0 ? (y - top) / height : 0.0) + (width > 0 ? (x - left) / width : 0.0);
  if (s < 0.66) return kPipetteCursorBlack;
  return s <= 1.2 ? kPipetteCursorNeutral : kPipetteCursorWhite;
}

uint16_t PipetteKindOfCursor(uint16_t cursorId) {
  switch (cursorId) {
    case kPipetteCursorBlack: return 302;
    case kPipetteCursorNeutral: return 303;
    default: return 301;
  }
}

PipettePress DecidePipettePress(bool toolOn, uint16_t cursorId, uint32_t lastPressTick, uint32_t now, bool alt,
                                bool ctrl) {
  // The unsigned difference stays right when the tick counter wraps between the two presses.
  if (toolOn)
    return cursorId == kPipetteCursorNeutral && now - lastPressTick <= kPipetteDoublePressMs
               ? PipettePress::kOpenExpertMode2
               : PipettePress::kSwitchOff;
  return alt && !ctrl ? PipettePress::kResetToneEnds : PipettePress::kSwitchOn;
}

ColourModeMenu BuildColourModeMenu(const ColourModeMenuInputs& in) {
  ColourModeMenu menu = {};
  menu.icmEnabled = in.icmOn && in.transformReady && in.hostTakesCmyk;
  menu.cmykEnabled = in.hostTakesCmyk && in.separationChosen;
  // Only the menu's copy of the mode falls back to RGB; the input is left alone.
  menu.mode = !menu.icmEnabled && in.mode == kOutputModeIcm ? int16_t{kOutputModeRgb} : in.mode;
  return menu;
}

int16_t OutputModeOfCommand(int command) {
  // 10104 gives 4, while 10103 gives 3, which is no mode and ends in 0.
  switch (command - kPaletteColourModeFirst) {
    case kOutputModeRgb:
    case kOutputModeIcm:
    case kOutputModeLab:
    case kOutputModeCmyk: return static_cast<int16_t>(command - kPaletteColourModeFirst);
    default: return 0;
  }
}

namespace {

int32_t ReadInt32(const uint8_t* at) {
  // Put together byte by byte, so neither the alignment of the block nor the host's byte order
  // matters.
  uint32_t v = uint32_t{at[0]} | uint32_t{at[1]} << 8 | uint32_t{at[2]} << 16 | uint32_t{at[3]} << 24;
  int32_t s;
  std::memcpy(&s, &v, sizeof s);
  return s;
}

// A zero-terminated path within its 256 bytes; an unterminated one is cut there.
void ReadPath(const uint8_t* at, char* out) {
  const size_t length = strnlen(reinterpret_cast<const char*>(at), kExternalPathSize);
  std::memcpy(out, at, length);
  // The length is at most 256 and the target holds 257 characters, so the terminator fits.
  out[length] = '\0';
}

}  // namespace

bool ParseExternalCommandBlock(const void* data, size_t size, ExternalCommandBlock* out) {
  static const uint8_t kTag[4] = {'C', 'S', 'x', 0};
  const auto* block = static_cast<const uint8_t*>(data);
  // The size is tested before the bytes are read: 4 for the tag, 12 for version and command.
  if (!block || size < 4 || std::memcmp(block, kTag, 4) != 0 || size < 12) return false;
  const int32_t version = ReadInt32(block + 4);
  if (version != 1 && version != 2) return false;
  // Filled locally, so that a refused block leaves *out untouched.
  ExternalCommandBlock command = {};
  command.command = ReadInt32(block + 8);
  if (command.command == 1) {
    if (size < kOpenImageBlockSize) return false;
    ReadPath(block + 16, command.imagePath);
    command.reopen = static_cast<uint32_t>(ReadInt32(block + 272));
  } else if (command.command == 2) {
    if (size < kCalibrateBlockSize) return false;
    ReadPath(block + 16, command.imagePath);
    ReadPath(block + 272, command.calibrationPath);
    command.reopen = static_cast<uint32_t>(ReadInt32(block + 528));
  } else {
    return false;
  }
  *out = command;
  return true;
}

void ApplyExternalCalibration(const char* path) {
  char* name = reinterpret_cast<char*>(DefaultsBytes(gDefaults, kDefaultCalibrationProfileName));
  // Clearing the whole field also supplies the terminator, since the copy below takes at most size
  // - 1 characters.
  std::memset(name, 0, kDefaultCalibrationProfileName.size);
  if (!path[0]) {
    SetDefault(gDefaults, kDefaultInputCmsMode, int16_t{1});
    return;
  }
  const char* base = path;
  for (const char* p = path; *p; ++p)
    if (*p == '\\' || *p == '/' || *p == ':') base = p + 1;
  // Searched from the file name on, so a dot in a folder name does not count; "C:\a.b\scan.x.icm"
  // gives "scan.x".
  const char* dot = std::strrchr(base, '.');
  const size_t length = dot ? static_cast<size_t>(dot - base) : std::strlen(base);
  std::memcpy(name, base, length < kDefaultCalibrationProfileName.size ? length : kDefaultCalibrationProfileName.size - 1);
  SetDefault(gDefaults, kDefaultInputCmsMode, int16_t{3});
}
