/*
 * Measures the levels of an 8-bit negative on its film. MeasureEightBitNegative has
 * WithNeutralPreview swap neutral values into the global levels and conversion block, make the
 * preview again and run a callback on it. In the callback FilmLevelPlanes turns the preview bytes
 * into 16-bit planes for the analysis. The globals are put back before the measured levels are
 * written to them.
 */
#include "ui/sharpen/negative_film_levels_win32.h"

#include <cstring>
#include <vector>

#include "foundation/global_dib.h"
#include "records/defaults_block.h"
#include "session/preview_store.h"
#include "sharpen/negative_preview.h"
#include "state/data_source_state.h"
#include "tone/table_utils.h"
#include "ui/sharpen/negative_expansion_page_win32.h"
#include "ui/sharpen/negative_parameters.h"
#include "ui/sharpen/negative_tool_win32.h"
#include "ui/shell/preview_param.h"

namespace {

// The neutral preview's bytes as the film's levels, in sample planes (red,
// green, blue) at 16 bits: each level times 257.
std::vector<uint16_t> FilmLevelPlanes(const DibHeader* dib, FrameRecord* frame) {
  uint8_t T[3][256];
  // Channel 0 is the master, so the colours take tables 1 to 3.
  for (int16_t c = 0; c < 3; ++c) FilmLevelTable8(frame, static_cast<int16_t>(c + 1), T[c]);
  const DibPixels image = GlobalDibPixels(dib);
  const size_t width = static_cast<size_t>(image.width);
  std::vector<uint16_t> planes(width * image.height * 3);
  ForEachDibRow(image, WinRect{0, 0, image.width, image.height},
                [&](const uint8_t* p, int32_t count, uint32_t step, int32_t, int32_t y) {
                  // A row holds its red, green and blue runs one after another: at width 100, row
                  // 2 starts at 600 and its green at 700.
                  uint16_t* row = planes.data() + static_cast<size_t>(y) * 3 * width;
                  for (int32_t x = 0; x < count; ++x, p += step) {
                    // Pixels hold blue, green, red.
                    for (int c = 0; c < 3; ++c) row[c * width + x] = static_cast<uint16_t>(T[c][255 - p[2 - c]] * 257);
                  }
                });
  return planes;
}

}  // namespace

bool WithNeutralPreview(const std::function<void()>& measure) {
  // This points at the live defaults, not at a copy, so the block has to be saved and written
  // back.
  uint8_t* conversion = DefaultsBytes(gDefaults, kDefaultFrameSettings);
  uint8_t working[8], keptConversion[9];
  std::memcpy(working, gNegativeParams8, sizeof working);
  std::memcpy(keptConversion, conversion, sizeof keptConversion);
  const uint8_t neutral[8] = {0, 255, 0, 255, 0, 255, 0, 255};
  const uint8_t identity[9] = {32, 0, 0, 0, 32, 0, 0, 0, 32};
  std::memcpy(gNegativeParams8, neutral, sizeof neutral);
  std::memcpy(conversion, identity, sizeof identity);
  // The stored preview's pass frame is the prescan's own: it is kept for the next prescan.
  FrameRecord& pass = gDataSourceState.frameStateArea.scratchFrame;
  const FrameRecord keptPass = pass;
  StorePreviewParam();
  const bool made = RestorePreviewUnderProgress() && gPreviewBaseDib;
  if (made) measure();
  // The put-back runs whether or not a preview was made.
  pass = keptPass;
  std::memcpy(gNegativeParams8, working, sizeof working);
  std::memcpy(conversion, keptConversion, sizeof keptConversion);
  return made;
}

void MeasureEightBitNegative() {
  if (NegativeHighBitSource() || !gNegativeFlag || !NegativeToolFollowsFrame()) return;
  uint8_t levels[8];
  // The callback may never run; starting from the working levels then leaves them as they were,
  // apart from the minimum ranges.
  std::memcpy(levels, gNegativeParams8, sizeof levels);
  WithNeutralPreview([&levels] {
    std::vector<uint16_t> planes = FilmLevelPlanes(gPreviewBaseDib, gCurrentFrame);
    const PreviewSamples film{planes.data(), GlobalDibWidth(gPreviewBaseDib), GlobalDibHeight(gPreviewBaseDib)};
    AnalyseEightBitNegativePreview(film, levels, gNegativeTolerance);
  });
  EnforceMinimumRanges(levels);
  std::memcpy(gNegativeParams8, levels, sizeof levels);
  std::memcpy(gNegativeToolParams8, levels, sizeof levels);
  RefreshExpansionPage(false);
}
