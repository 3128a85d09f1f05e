/*
 * Feeds the densitometer from the cursor position and keeps scales and resolutions within what the
 * open device can do. The three clamping functions derive their bounds from the same device range,
 * computed afresh on each call, so they follow a change of device or list. Each leaves its value
 * alone while the resolution list is empty.
 */
#include "ui/shell/main_dialog_support.h"

#include <algorithm>

#include "foundation/system.h"
#include "records/frame_record.h"
#include "session/device_layer.h"
#include "session/preview_store.h"
#include "state/data_source_state.h"
#include "ui/shell/densitometer_readout.h"
#include "ui/shell/densitometer_sample.h"
#include "ui/shell/preview_geometry.h"
#include "ui/shell/preview_paint_platform.h"

namespace {

struct ResolutionRange {
  double low;   // first x minPercent
  double high;  // last x maxPercent
};

// Relies on the list being in ascending order, since it takes the first and last entries as the
// extremes. An empty list gives 0 for both bounds, which is why callers test the count first.
ResolutionRange CurrentRange() {
  const DeviceScaleLimits limits = GetDeviceScaleLimits();
  const uint16_t count = gResolutionList.count;
  const double first = count ? gResolutionList.values[0] : 0.0;
  const double last = count ? gResolutionList.values[count - 1] : 0.0;
  return ResolutionRange{first * limits.minPercent, last * limits.maxPercent};
}

}  // namespace

WindowRef gDensitometerPanel = nullptr;

void SampleDensitometerAtCursor(WinPoint inDialog, const uint8_t* fixedColour) {
  if (!gDensitometerPanel || !gPreviewDib || !gPreviewBaseDib) return;
  // The preview is sampled in its own coordinates, so its corner within the dialog is subtracted.
  const WinPoint inControl{inDialog.x - gPreviewClientRect.left, inDialog.y - gPreviewClientRect.top};
  if (SampleDensitometerAtPreviewPoint(inControl, fixedColour)) UpdateDensitometerReadout(gDensitometerPanel);
}

void TrackCursorForDensitometer() {
  SampleDensitometerAtCursor(ScreenToMainDialog(CursorScreenPosition()), nullptr);
}

bool ClampScaleToResolutions(float* scale, int16_t divisor) {
  // Without a resolution list (no device open) there is nothing to limit by.
  if (gResolutionList.count == 0 || divisor <= 0) return false;
  const ResolutionRange range = CurrentRange();
  double low = range.low / divisor;
  if (low < 1.0) low = 1.0;
  const double high = range.high / divisor;
  float limited = *scale;
  if (limited < low) limited = static_cast<float>(low);
  if (limited > high) limited = static_cast<float>(high);
  const bool changed = limited != *scale;
  *scale = limited;
  return changed;
}

double ClampOutputScale(float newScale, bool xAxis) {
  const FrameRecord* frame = gCurrentFrame;
  if (!frame || gResolutionList.count == 0 || frame->outputResolution <= 0) return newScale;
  const double x = frame->outputScaleX;
  const double y = frame->outputScaleY;
  const double s = xAxis ? x : y;
  // The relative change, applied to the larger or smaller axis to test the range, as both axes
  // grow or shrink together.
  const double r = newScale / s;
  const double resolution = frame->outputResolution;
  const ResolutionRange range = CurrentRange();
  if (r > 1.0) {
    const double big = x > y ? x : y;
    if (resolution * big * r <= range.high) return newScale;
    const bool holdsBig = xAxis == (x > y);
    // With scales x 200 and y 100, resolution 300 and an upper bound of 90000, the larger axis may
    // grow by 1.5. A request on x is limited to 90000 / 300 = 300, one on y to 90000 / 60000 * 100
    // = 150.
    return holdsBig ? range.high / resolution : range.high / (resolution * big) * s;
  }
  if (r < 1.0) {
    const double small = x < y ? x : y;
    if (resolution * small * r >= range.low) return newScale;
    const bool holdsSmall = xAxis == (x < y);
    return holdsSmall ? range.low / resolution : range.low / (resolution * small) * s;
  }
  return newScale;
}

double ClampOutputResolution(float value, bool, const FrameRecord* frame) {
  if (gResolutionList.count == 0 || frame->outputResolution <= 0) return value;
  const double resolution = frame->outputResolution;
  const ResolutionRange range = CurrentRange();
  if (value * resolution > range.high) return range.high / resolution;
  if (value * resolution < range.low) return range.low / resolution;
  return value;
}

int32_t ResolutionAtTrackbar(int32_t position) {
  const int32_t count = gResolutionList.count;
  if (count == 0) return 0;
  // For the list 300, 600, 1200, position 0 becomes 1 and gives 300; position 9 becomes 4 and
  // gives 2400.
  position = std::max<int32_t>(1, std::min(position, count + 1));
  return position <= count ? gResolutionList.values[position - 1] : 2 * gResolutionList.values[count - 1];
}
