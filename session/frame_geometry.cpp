/*
 * Converts frames measured in inches into scan settings: a resolution from the device's list, a
 * percent scale and a rectangle in pixels. For a scan, ChooseScanResolutionFrom derives resolution
 * and scale from the wanted output, and ComputeFramePixelSizes turns inches into pixels with them.
 * For a prescan or zoomed preview the pixel size is given, and the scale is worked out backwards
 * from it. The calculating functions mostly take lists and limits as arguments, while thin
 * wrappers supply gResolutionList, gScanAreaInches and the device's answers. ComputeScanAreaInches
 * therefore has to run after the list is filled and before margins or previews are computed.
 */
#include "session/frame_geometry.h"

#include <algorithm>
#include <cmath>

#include "foundation/fixed_point.h"
#include "foundation/round.h"
#include "records/frame_record.h"
#include "frames/orientation/preview_orientation.h"
#include "session/device_layer.h"

namespace {

// The percent constant of the scale arithmetic is a single-precision 0.01.
const double kPercent = static_cast<double>(0.01f);
// Pixel sizes use the double constant. The single-precision one is smaller by about 2 parts in 100
// million, enough to pull a product just under a half and change its rounding.
const double kPixelPercent = 0.01;

bool IsHalvedFilterMode(uint8_t filterMode) { return filterMode == 2 || filterMode == 3; }

// Pixels of one axis for its exact size: the nearest whole number, or in pairs
// the nearest even one (the lower of two as near), so that the pixels still
// span the frame at its resolution and the picture keeps its proportions.
int32_t AxisPixels(double exact, bool pairs) {
  // With pairs, 101.3 is nearest to 101 and goes up to 102, while 100.7 is also nearest to 101 but
  // goes down to 100.
  const int32_t nearest = TruncRound(exact);
  if (!pairs || nearest % 2 == 0) return nearest;
  // An exact odd size only looks larger by the arithmetic's last bits.
  constexpr double kTie = 1e-6;
  return exact > nearest + kTie ? nearest + 1 : nearest - 1;
}

// Bounds the stored count by the array's capacity, so that loops over the list stay inside values.
int ListCount(const ResolutionList& list) {
  constexpr int kCapacity = sizeof(list.values) / sizeof(list.values[0]);
  return std::min<int>(list.count, kCapacity);
}

// The first entry that reaches the need; the last when none does.
uint16_t PickResolution(const ResolutionList& list, int count, double need) {
  // Needs a count of at least 1, which the callers check, because the fallback reads the last
  // entry. With 75, 150 and 300, a need of 200 picks 300, and so does a need of 500.
  for (int i = 0; i < count; ++i) {
    if (list.values[i] >= need) return list.values[i];
  }
  return list.values[count - 1];
}

void SetAxisScale(double need, uint16_t resolution, const DeviceScaleLimits& limits, Fixed* fixedScale,
                  uint16_t* percent, uint8_t* percentByte) {
  // A resolution of 0 cannot carry the need; the scale then stays at 100 percent.
  double p = resolution > 0 ? need * 100.0 / resolution : 100.0;
  if (p < limits.minPercent) p = limits.minPercent;
  if (p > limits.maxPercent) p = limits.maxPercent;
  *fixedScale = DoubleToFix(p);

  int16_t n = static_cast<int16_t>(TruncRound(p));
  if (limits.scaleStep > 0) n = static_cast<int16_t>(n - n % limits.scaleStep);
  // Rounding down to the step can fall below the minimum, so the range is applied a second time.
  if (n < limits.minPercent) n = limits.minPercent;
  if (n > limits.maxPercent) n = limits.maxPercent;
  *percent = static_cast<uint16_t>(n);
  *percentByte = static_cast<uint8_t>(n & 0xFF);
}

// When low exceeds high, low wins. ComputeFramePixelSizes relies on this to get origin 0 when the
// size is larger than the maximum.
int32_t Clamp(int32_t value, int32_t low, int32_t high) { return std::max(low, std::min(value, high)); }

}  // namespace

// An empty list leaves the frame unchanged.
void ChooseScanResolutionFrom(FrameRecord* frame, const ResolutionList& list, const DeviceScaleLimits& limits) {
  const int count = ListCount(list);
  if (count == 0) return;

  double needX;
  double needY;
  if (frame->scalesFollowList) {
    needX = needY = list.values[count - 1];
  } else {
    // kPercent lies slightly under 0.01, so 300 at 100 percent needs about 299.999993, which a
    // list entry of 300 still reaches.
    needX = static_cast<double>(frame->outputResolution) * frame->outputScaleX * kPercent;
    needY = static_cast<double>(frame->outputResolution) * frame->outputScaleY * kPercent;
  }
  // These filter modes ask for twice the samples on both axes: an output of 300 looks for a
  // resolution of 600. The scale is computed from the doubled need, so it carries the doubling
  // too.
  if (IsHalvedFilterMode(frame->filterMode)) {
    needX *= 2.0;
    needY *= 2.0;
  }

  frame->scanResolutionX = PickResolution(list, count, needX);
  frame->scanResolutionY = PickResolution(list, count, needY);
  SetAxisScale(needX, frame->scanResolutionX, limits, &frame->fixedScaleX, &frame->scanPercentX,
               &frame->scanPercentByteX);
  SetAxisScale(needY, frame->scanResolutionY, limits, &frame->fixedScaleY, &frame->scanPercentY,
               &frame->scanPercentByteY);

  ComputeFrameArea(frame->originX, frame->originY, frame->width, frame->height, frame);
}

// Takes the first and last list entries as the lowest and highest resolution, which holds for a
// list in ascending order.
PanelLimits CurrentPanelLimits() {
  const uint16_t count = gResolutionList.count;
  if (count == 0) return PanelLimits{};
  const DeviceScaleLimits limits = GetDeviceScaleLimits();
  return PanelLimits{double(gResolutionList.values[0]), double(gResolutionList.values[count - 1]), limits.minPercent,
                     limits.maxPercent};
}

void ChooseScanResolution(FrameRecord* frame) {
  ChooseScanResolutionFrom(frame, gResolutionList, GetDeviceScaleLimits());
}

void ComputeFramePixelSizes(double x, double y, double width, double height, FrameRecord* frame, int32_t minX,
                            int32_t minY, int32_t maxX, int32_t maxY, bool pairs) {
  // Pixels per inch of each axis: resolution x scale percent x 0.01.
  double perInchX;
  double perInchY;
  int32_t factor = 1;
  if (DeviceHasFixedOutputResolution()) {
    perInchX = static_cast<double>(frame->outputResolution) * frame->outputScaleX;
    perInchY = static_cast<double>(frame->outputResolution) * frame->outputScaleY;
    // The output resolution lacks the doubling for these filter modes, so it is made up here. The
    // other two branches read scan resolution and scale, which ChooseScanResolutionFrom has
    // already doubled.
    if (IsHalvedFilterMode(frame->filterMode)) factor = 2;
  } else if (DeviceUsesIntegerScales()) {
    perInchX = static_cast<double>(frame->scanResolutionX) * frame->scanPercentX;
    perInchY = static_cast<double>(frame->scanResolutionY) * frame->scanPercentY;
  } else {
    perInchX = frame->scanResolutionX * FixToDouble(frame->fixedScaleX);
    perInchY = frame->scanResolutionY * FixToDouble(frame->fixedScaleY);
  }

  // perInchX still contains the percent, so 300 x 100 x 2.5 inches x 0.01 gives 750 pixels. The
  // factor is applied after rounding, and to the limits as well, so callers pass limits for the
  // undoubled size.
  int32_t originX = factor * TruncRound(perInchX * x * kPixelPercent);
  int32_t originY = factor * TruncRound(perInchY * y * kPixelPercent);
  int32_t pixelWidth = factor * AxisPixels(perInchX * width * kPixelPercent, pairs);
  int32_t pixelHeight = factor * AxisPixels(perInchY * height * kPixelPercent, pairs);
  minX *= factor;
  minY *= factor;
  maxX *= factor;
  maxY *= factor;

  // The size must be settled before the origin, whose upper limit depends on it. With a maximum of
  // 1000 and a width of 400, an origin of 700 moves back to 600.
  pixelWidth = Clamp(pixelWidth, minX, maxX);
  pixelHeight = Clamp(pixelHeight, minY, maxY);
  originX = Clamp(originX, 0, maxX - pixelWidth);
  originY = Clamp(originY, 0, maxY - pixelHeight);

  frame->scanOriginX = static_cast<uint32_t>(originX);
  frame->scanOriginY = static_cast<uint32_t>(originY);
  // The fields hold 16 bits. Without the cap, 70000 pixels would wrap to 4464.
  frame->scanPixelWidth = static_cast<uint16_t>(std::min(pixelWidth, 65535));
  frame->scanPixelHeight = static_cast<uint16_t>(std::min(pixelHeight, 65535));
}

ScanAreaInches ScanAreaInchesOf(int32_t widthPixels, int32_t heightPixels, const ResolutionList& list) {
  const int count = ListCount(list);
  const uint16_t largest = count > 0 ? list.values[count - 1] : 0;
  if (largest == 0) return ScanAreaInches{0.0, 0.0};
  // In floating point, so that frames reach the last fraction of an inch.
  return ScanAreaInches{static_cast<double>(widthPixels) / largest, static_cast<double>(heightPixels) / largest};
}

// The result depends on the last entry of gResolutionList, so it has to be computed again whenever
// that list changes.
void ComputeScanAreaInches() {
  int32_t width = 0;
  int32_t height = 0;
  GetDeviceScanExtent(&width, &height);
  gScanAreaInches = ScanAreaInchesOf(width, height, gResolutionList);
}

// Each axis is handled by itself, and margins that would leave no room on an axis leave it as it
// was. On an 8.5 inch width, margins of 0.25 on both sides give origin 0.25 and width 8.0.
void ApplyMarginsWithin(FrameRecord* frame, double left, double top, double right, double bottom,
                        const ScanAreaInches& area) {
  if (left + right < area.width) {
    frame->originX = left;
    frame->width = area.width - (left + right);
  }
  if (top + bottom < area.height) {
    frame->originY = top;
    frame->height = area.height - (top + bottom);
  }
}

void ApplyScanAreaMargins(FrameRecord* frame) {
  double left, top, right, bottom;
  if (GetDeviceMargins(&left, &top, &right, &bottom)) {
    ApplyMarginsWithin(frame, left, top, right, bottom, gScanAreaInches);
  }
}

// The sharpen flag counts only for the listed filter modes, where 1 gives a factor of 2 and 2
// gives 3. Other modes, such as 2, 7 and 8, always give 1.
int ImageModeSampleFactor(const FrameRecord* frame) {
  switch (frame->filterMode) {
    case 1: case 3: case 4: case 5: case 6: case 9: case 10: case 11: case 12:
      if (frame->sharpenFlag == 1) return 2;
      if (frame->sharpenFlag == 2) return 3;
      return 1;
    default:
      return 1;
  }
}

void SetupPrescanFrameFrom(FrameRecord* frame, int32_t width, int32_t height, const ResolutionList& list,
                           const DeviceScaleLimits& limits, bool integerScales, uint16_t magnification,
                           double scanAreaHeight) {
  const int count = ListCount(list);
  if (count == 0 || scanAreaHeight <= 0.0) return;
  // The height alone sets the scale for both axes. With 600 pixels, a magnification of 1 and a 12
  // inch area the need is 50; a first resolution of 75 then gives 66.67 percent, or 67 whole.
  const double need = double(height) * magnification / scanAreaHeight;
  const uint16_t resolution = PickResolution(list, count, need);
  double exact = need * 100.0 / resolution;
  int32_t percent = TruncRound(exact);
  exact = std::max<double>(limits.minPercent, std::min<double>(exact, limits.maxPercent));
  percent = Clamp(percent, limits.minPercent, limits.maxPercent);

  frame->scanPixelWidth = static_cast<uint16_t>(width);
  frame->scanPixelHeight = static_cast<uint16_t>(height);
  // The origin must use the form of the scale that ComputeFramePixelSizes reads: the whole percent
  // for integer scales, the exact one otherwise.
  const double pct = integerScales ? percent : exact;
  frame->scanOriginX = static_cast<uint32_t>(TruncRound(resolution * frame->originX * pct * kPixelPercent));
  frame->scanOriginY = static_cast<uint32_t>(TruncRound(resolution * frame->originY * pct * kPixelPercent));
  frame->scanPercentX = frame->scanPercentY = static_cast<uint16_t>(percent);
  frame->scanPercentByteX = frame->scanPercentByteY = static_cast<uint8_t>(percent & 0xFF);
  frame->fixedScaleX = frame->fixedScaleY = DoubleToFix(exact);
  frame->scanResolutionX = frame->scanResolutionY = resolution;
}

void SetupPrescanFrame(FrameRecord* frame, int32_t width, int32_t height) {
  if (OrientationSwapAxes()) std::swap(width, height);
  SetupPrescanFrameFrom(frame, width, height, gResolutionList, GetDeviceScaleLimits(), DeviceUsesIntegerScales(),
                        kPreviewMagnification, gScanAreaInches.height);
}

// Finds the scan area and scale that fill a box of width x height pixels with the frame and some
// surroundings. A step of 0 in the result means that nothing was computed, because the list or the
// box was empty.
ZoomGeometry ComputeZoomGeometry(const DRect& frame, int32_t width, int32_t height, double scanWidth,
                                 double scanHeight, const ResolutionList& list, const DeviceScaleLimits& limits,
                                 bool wholePercent) {
  ZoomGeometry zoom = {};
  const int count = ListCount(list);
  if (count == 0 || width <= 0 || height <= 0) return zoom;
  // A fifth more than the frame leaves a tenth of its size on either side once centred, unless the
  // scan area ends sooner.
  double areaWidth = std::min(frame.width * 1.2, scanWidth);
  double areaHeight = std::min(frame.height * 1.2, scanHeight);
  // The longer side of the box decides. A box of 600 x 400 and a frame 5 inches wide give an area
  // of 6 inches and a need of 100.
  const double need = width > height ? width / areaWidth : height / areaHeight;
  zoom.step = PickResolution(list, count, need);
  zoom.percent = std::max<double>(limits.minPercent, std::min<double>(need * 100.0 / zoom.step, limits.maxPercent));
  // The percent is truncated, not rounded: a smaller scale shows slightly more than the wanted
  // area instead of cutting into it. At step 150 a need of 100 becomes 66 percent, and 600 pixels
  // then cover 6.06 inches.
  zoom.wholePercent = Clamp(static_cast<int32_t>(zoom.percent), limits.minPercent, limits.maxPercent);
  auto fitArea = [&] {
    const double percent = wholePercent ? zoom.wholePercent : zoom.percent;
    areaWidth = width * 100.0 / (zoom.step * percent);
    areaHeight = height * 100.0 / (zoom.step * percent);
  };
  fitArea();
  // Wider or higher than the scan area: the scale that shows the whole of that side, rounded up.
  if (areaWidth > scanWidth || areaHeight > scanHeight) {
    // Rounding up keeps the area within the scan width. For 600 pixels over 8.5 inches at step
    // 150, 47.06 becomes 48 percent, which covers 8.33 inches. If both sides are too large, the
    // width decides and the height is capped below.
    const double side = areaWidth > scanWidth ? width / scanWidth : height / scanHeight;
    zoom.wholePercent = Clamp(static_cast<int32_t>(std::ceil(side * 100.0 / zoom.step)), limits.minPercent,
                              limits.maxPercent);
    zoom.percent = zoom.wholePercent;
    fitArea();
  }
  // The area is widened to hold the frame first and capped last, so the scan area wins when both
  // cannot be met.
  areaWidth = std::min(std::max(areaWidth, frame.width), scanWidth);
  areaHeight = std::min(std::max(areaHeight, frame.height), scanHeight);
  zoom.area.width = areaWidth;
  zoom.area.height = areaHeight;
  // Centres the area on the frame and then moves it inside the scan area. A frame at 1 inch, 5
  // wide, in an area of 6 starts at 0.5.
  zoom.area.x = std::max(0.0, std::min(frame.x - (areaWidth - frame.width) / 2, scanWidth - areaWidth));
  zoom.area.y = std::max(0.0, std::min(frame.y - (areaHeight - frame.height) / 2, scanHeight - areaHeight));

  const double perInch = zoom.step * (wholePercent ? zoom.wholePercent : zoom.percent) / 100.0;
  zoom.left = TruncRound(perInch * zoom.area.x);
  zoom.top = TruncRound(perInch * zoom.area.y);
  // Rounding or the capped area can let the box run past the far edge, so it is moved back. A box
  // larger than the whole scan area makes the position negative; ComputePreviewGeometry raises
  // that to 0.
  if (zoom.left + width > perInch * scanWidth) zoom.left = static_cast<int32_t>(perInch * scanWidth - width);
  if (zoom.top + height > perInch * scanHeight) zoom.top = static_cast<int32_t>(perInch * scanHeight - height);
  return zoom;
}

void ComputePreviewGeometry(const DRect& frame, int32_t width, int32_t height, FrameRecord* prescanFrame) {
  if (OrientationSwapAxes()) std::swap(width, height);
  const ZoomGeometry zoom = ComputeZoomGeometry(frame, width, height, gScanAreaInches.width, gScanAreaInches.height,
                                                gResolutionList, GetDeviceScaleLimits(), DeviceUsesIntegerScales());
  // Without a usable result the prescan frame keeps its earlier geometry.
  if (zoom.step == 0) return;
  prescanFrame->originX = zoom.area.x;
  prescanFrame->originY = zoom.area.y;
  prescanFrame->width = zoom.area.width;
  prescanFrame->height = zoom.area.height;
  prescanFrame->scanPixelWidth = static_cast<uint16_t>(width);
  prescanFrame->scanPixelHeight = static_cast<uint16_t>(height);
  prescanFrame->scanOriginX = static_cast<uint32_t>(std::max(zoom.left, 0));
  prescanFrame->scanOriginY = static_cast<uint32_t>(std::max(zoom.top, 0));
  prescanFrame->scanPercentX = prescanFrame->scanPercentY = static_cast<uint16_t>(zoom.wholePercent);
  prescanFrame->scanPercentByteX = prescanFrame->scanPercentByteY = static_cast<uint8_t>(zoom.wholePercent & 0xFF);
  prescanFrame->fixedScaleX = prescanFrame->fixedScaleY = DoubleToFix(zoom.percent);
  prescanFrame->scanResolutionX = prescanFrame->scanResolutionY = zoom.step;
}

// Maps an area in inches to pixels of a prescan image of W x H. With a prescan from 1 inch, 8 wide
// and 800 pixels across, an area from 3 to 5 inches becomes columns 200 to 400. The edges are not
// limited to the image, so an area reaching outside the prescan gives values below 0 or above its
// size.
PrescanCutOut CutOutOfPrescan(const DRect& area, const DRect& prescanArea, uint32_t W, uint32_t H, int32_t boxWidth,
                              int32_t boxHeight) {
  PrescanCutOut cut = {};
  if (prescanArea.width <= 0 || prescanArea.height <= 0 || boxWidth <= 0 || boxHeight <= 0) return cut;
  cut.left = TruncRound((area.x - prescanArea.x) * W / prescanArea.width);
  cut.top = TruncRound((area.y - prescanArea.y) * H / prescanArea.height);
  cut.right = TruncRound((area.x + area.width - prescanArea.x) * W / prescanArea.width);
  cut.bottom = TruncRound((area.y + area.height - prescanArea.y) * H / prescanArea.height);
  cut.stepX = double(cut.right - cut.left) / boxWidth;
  cut.stepY = double(cut.bottom - cut.top) / boxHeight;
  // A step below 1 means that box pixels outnumber prescan pixels: 200 columns in a box of 400
  // give 0.5. One such axis is enough for a hint of 1; the hint stays 0 only when the sizes were
  // rejected above.
  cut.zoomHint = cut.stepX < 1.0 || cut.stepY < 1.0 ? 1 : 2;
  return cut;
}
