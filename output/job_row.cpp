/*
 * Works out what a job row displays and leaves the drawing to others. LayoutJobRow places the
 * thumbnail, tool pictures and status mark from the entry's state, while JobRowTexts builds the
 * text lines from the frame's size, scale and resolution. The texts also depend on the default
 * size unit and on the window hook's unit factors, so they can change while the entry does not.
 */
#include "output/job_row.h"

#include <cstdio>

#include "foundation/decimal.h"
#include "foundation/pstring.h"
#include "foundation/round.h"
#include "frames/tool_active_flags.h"
#include "output/job_hooks.h"
#include "output/job_item.h"
#include "output/job_thumbnails.h"
#include "output/resource_text.h"
#include "records/defaults_block.h"
#include "state/data_source_state.h"

namespace {

constexpr int32_t kPixelUnit = 4;
enum : uint16_t { kCmykModeIcm = 2, kCmykModeLab = 4, kCmykModeTables = 5 };

std::string Decimal(double value, int decimals) {
  PString out;
  FormatDecimal(out, value, decimals);
  // A PString carries its length in the first byte, and the characters follow it.
  return std::string(reinterpret_cast<const char*>(out + 1), out[0]);
}

// Answers 0 for kinds 7 and 8 and for those past the table; the row's filter line then stays
// empty.
uint32_t FilterNameString(uint8_t kind) {
  static const uint32_t kNames[] = {kNoFilterString, 11, 12, 30, 37, 38, 39, 0, 0, 43, 44, 45, 46};
  return kind < sizeof kNames / sizeof kNames[0] ? kNames[kind] : 0;
}

uint32_t UnitNameString(int unit) {
  static const uint32_t kNames[] = {650, 651, 656, 657, 658};
  return unit >= 0 && unit <= kPixelUnit ? kNames[unit] : kNames[0];
}

// In colour mode 2, 16 bits per channel give 6 bytes before any output mode is looked at.
// Otherwise it is 4 for CMYK output and 3 for the rest. One-bit pixels count as an eighth of a
// byte.
double BytesPerPixel(const JobItem& item) {
  const FrameRecord& f = item.frame;
  if (f.colorMode == 2) {
    if (f.bitsPerChannel == 16) return 6;
    const uint16_t mode = item.settings.outputMode;
    return (mode == kCmykModeIcm || mode == kCmykModeTables) && !EntryOutputIsRgb(item) ? 4 : 3;
  }
  // Grey, and any other mode, by its depth.
  return f.bitsPerChannel == 1 ? 0.125 : f.bitsPerChannel == 16 ? 2 : 1;
}

}  // namespace

JobRowLayout LayoutJobRow(const JobItem& item, int32_t width, int32_t height) {
  JobRowLayout layout = {};
  layout.hasThumbnail = item.HasThumbnail();
  layout.thumbnail = item.thumbRect;
  CenterRectOn(&layout.thumbnail, WinRect{6, 6, 56, 56});
  // The pictures name the tools whose settings the entry's frame carries now.
  FrameRecord f = item.frame;
  // The flags are written into the record passed, hence the copy; the entry itself stays
  // unchanged.
  ComputeToolActiveFlags(&f);
  std::vector<uint16_t> ids;
  // The automatic picture takes the place of the gradation picture, so the two never appear
  // together.
  if (item.autoBeforeRun) ids.push_back(kRowAutoPicture);
  else if (f.gradationToolActive) ids.push_back(kRowGradationPicture);
  if (f.colorToolActive) ids.push_back(kRowColorPicture);
  if (f.colorMode == 2) {
    if (!EntryOutputIsRgb(item)) ids.push_back(kRowCmykPicture);
    else ids.push_back(item.settings.outputMode == kCmykModeLab ? kRowLabPicture : kRowRgbPicture);
  }
  // Placed by position in the list, so an absent picture leaves no gap: three pictures stand at y
  // = 6, 24 and 42.
  for (size_t k = 0; k < ids.size(); ++k) layout.pictures.push_back({ids[k], {60, int32_t(6 + 18 * k)}});
  static const uint16_t kStatus[] = {0, kRowRunningPicture, kRowWrittenPicture, kRowFailedPicture};
  layout.statusPicture = item.status >= 0 && item.status <= 3 ? kStatus[item.status] : 0;
  layout.statusAt = {width - 15, height - 15};
  return layout;
}

std::array<std::string, 4> JobRowTexts(const JobItem& item, uint8_t resolutionUnit) {
  const FrameRecord& f = item.frame;
  std::array<std::string, 4> lines;
  lines[0] = f.hasName ? std::string(f.name, strnlen(f.name, sizeof f.name)) : ResourceText(kUntitledFrameString);
  if (const uint32_t filter = FilterNameString(f.filterMode)) lines[1] = ResourceText(filter);

  const JobWindowHooks& hooks = JobWindow();
  const int unit = GetDefault(gDefaults, kDefaultSizeUnit);
  const double resolution = f.outputResolution;
  // Scales are percentages: a width of 4 at 150 % becomes 6.
  const double width = f.width * f.outputScaleX * 0.01, height = f.height * f.outputScaleY * 0.01;
  const double factor = hooks.unitFactor(unit, resolution);
  const int decimals = unit == kPixelUnit ? 0 : 1;
  char line[256];
  std::snprintf(line, sizeof line, "%s x %s %s - %.1f%%,%.1f%%", Decimal(width * factor, decimals).c_str(),
                Decimal(height * factor, decimals).c_str(), ResourceText(UnitNameString(unit)).c_str(), f.outputScaleX,
                f.outputScaleY);
  lines[2] = line;

  unsigned char shown[16];
  PStrFromLong(TruncRound(resolution / hooks.unitFactor(resolutionUnit, resolution)), shown);
  // Size times resolution gives pixels, and dividing each side by 1024 gives megabytes. For 8 x 10
  // at 300 with 3 bytes per pixel, 2400 x 3000 pixels come to 20.60.
  const double megabytes = (resolution * width / 1024) * (resolution * height / 1024) * BytesPerPixel(item);
  std::snprintf(line, sizeof line, "%.*s %s - %s MB", shown[0], reinterpret_cast<const char*>(shown + 1),
                ResourceText(resolutionUnit == 0 ? kDpiString : kDpcmString).c_str(), Decimal(megabytes, 2).c_str());
  lines[3] = line;
  return lines;
}

// A third of the spare height goes above the text: a row of 100 with lines of 13 leaves 34, so the
// text starts at 6 + 11 = 17.
int32_t JobRowFirstLineTop(int32_t rowHeight, int32_t lineHeight) { return 6 + (rowHeight - 4 * lineHeight - 14) / 3; }
