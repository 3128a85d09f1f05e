/*
 * Scans a small detail at output density into raw bitmaps and decides what the before and after
 * pictures hold. An update settles the captions, secures the bitmaps, fills the after picture from
 * a scan or the cache, and then lets the before caption choose between a copy, a second scan or
 * cache read, and white. A scan works on its own copy of the frame and reads directly or through
 * the descreening resampler; both ways store their rows through StoreRows. Besides the preview
 * state it sets the region rectangles that rendering uses later, and it borrows the global scaling
 * buffers and grey channel choice while it runs.
 */
#include "session/sharpen_preview.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "foundation/memory.h"
#include "foundation/round.h"
#include "records/defaults_block.h"
#include "records/frame_record.h"
#include "session/band_producer.h"
#include "session/device_layer.h"
#include "session/device_read.h"
#include "session/device_state.h"
#include "session/frame_geometry.h"
#include "session/scan_read.h"
#include "session/sharpen_cache.h"
#include "session/sharpen_preview_render.h"
#include "sharpen/scaling_window.h"
#include "sharpen/sharpen_rules.h"
#include "state/data_source_state.h"
#include "tone/tone_engine_state.h"

SharpenPreviewState gSharpenPreview;

namespace {

constexpr ColorRef kWhite = 0xFFFFFF;
constexpr uint32_t kColorModeGrey = 0;
// The scan reaches a little beyond the picture on each side.
constexpr int32_t kMarginWidth = 4;
constexpr int32_t kMarginHeight = 2;
// Rows a read asks for.
constexpr int32_t kColourBandRows = 10;
constexpr int32_t kGreyBandRows = 30;
// The green channel stands for grey while the detail is scanned.
constexpr uint8_t kScanGreyChannel = 2;

bool Descreens(uint8_t kind) { return IsDescreenKind(kind); }

// Without a current frame the scan frame stands in, so there is always a frame to copy.
const FrameRecord& CurrentFrame() { return gCurrentFrame ? *gCurrentFrame : gScanFrame; }

// Centres the size and then shifts it inside 0 to extent. With extent 10 and size 4, centre 1
// gives origin 0 and centre 9 gives 7, pulled back to 6. A size of 12 makes the origin negative
// for a moment; the last test resets it to 0 and cuts the caller's size to 10.
double PlaceAxis(double centre, double* size, double extent) {
  double origin = std::max(centre - *size * 0.5, 0.0);
  if (origin + *size > extent) origin = extent - *size;
  if (*size > extent) {
    origin = 0.0;
    *size = extent;
  }
  return origin;
}

// A rectangle in inches at the pixel density of each axis.
WinRect PixelRect(double x, double y, double width, double height, double densityX, double densityY) {
  const int32_t left = TruncRound(x * densityX);
  const int32_t top = TruncRound(y * densityY);
  // The far sides are the near sides plus a rounded size, not rounded positions, so the pixel size
  // does not change with the place of the rectangle.
  return WinRect{left, top, left + TruncRound(width * densityX), top + TruncRound(height * densityY)};
}

// Where the scan's rows land in the picture: the margin split on both sides.
struct ScanTarget {
  GlobalDib raw;
  int32_t scanWidth;
  int32_t scanHeight;
  int32_t firstColumn;
  int32_t firstRow;
  int32_t planes;  // of a row as the read delivers it
};

// A scan 204 wide for a bitmap of 200 starts at column 2. A scan smaller than the bitmap starts at
// 0 instead of a negative column.
ScanTarget TargetFor(GlobalDib raw, int32_t scanWidth, int32_t scanHeight, int32_t planes) {
  return ScanTarget{raw,
                    scanWidth,
                    scanHeight,
                    std::max(0, (scanWidth - GlobalDibWidth(raw)) / 2),
                    std::max(0, (scanHeight - GlobalDibHeight(raw)) / 2),
                    planes};
}

void StoreRows(const ScanTarget& target, const uint8_t* rows, int32_t firstScanRow, int32_t count, int32_t pass) {
  // Never more columns than the scan has right of the first one; bitmap columns beyond them keep
  // the white they were filled with.
  const int32_t width = std::min(GlobalDibWidth(target.raw), target.scanWidth - target.firstColumn);
  // Scan rows are packed without padding, so their length comes from the scan width and planes,
  // unlike the bitmap's stride.
  const uint32_t rowBytes = static_cast<uint32_t>(target.scanWidth * target.planes);
  for (int32_t i = 0; i < count; ++i) {
    const int32_t y = firstScanRow + i - target.firstRow;
    // Margin rows are dropped here: with firstRow 1, scan row 0 gives y = -1 and is skipped.
    if (y < 0 || y >= GlobalDibHeight(target.raw)) continue;
    uint8_t* pixels = GlobalDibBits(target.raw) + static_cast<size_t>(y) * GlobalDibStride(target.raw);
    StoreSharpenScanRow(rows + static_cast<size_t>(i) * rowBytes, target.scanWidth, target.firstColumn, width,
                        target.planes, pass, pixels);
  }
}

// The rows of the frame straight from the device; a three-pass device
// delivers a colour detail once for each plane.
bool ScanDirect(FrameRecord& frame, const ScanTarget& whole, int32_t bandRows) {
  const bool threePass = whole.planes == 3 && gDeviceLayer.description.threePass;
  ScanTarget target = whole;
  // Each pass delivers a single plane, so the row length and the band buffer below must be sized
  // for one plane, not three.
  if (threePass) target.planes = 1;
  const int32_t passes = threePass ? 3 : 1;
  // Started once for all passes and closed once after the last one.
  if (!StartDeviceRead(&frame, false)) return false;
  std::vector<uint8_t> band(static_cast<size_t>(bandRows) * target.scanWidth * target.planes);
  for (int32_t pass = 0; pass < passes; ++pass) {
    for (int32_t row = 0; row < target.scanHeight;) {
      uint32_t made = 0;
      const uint32_t wanted = static_cast<uint32_t>(std::min(bandRows, target.scanHeight - row));
      // A failed or empty read ends this pass only. The function still returns true, and the rows
      // that did not arrive keep what the bitmap held.
      if (!ReadDeviceLines(false, band.data(), wanted, &made) || made == 0) break;
      StoreRows(target, band.data(), row, static_cast<int32_t>(made), threePass ? pass : -1);
      // The device may deliver fewer rows than asked for, so the position moves by the rows made.
      row += static_cast<int32_t>(made);
    }
  }
  CloseImageDevice();
  return true;
}

// Fits the device read to the callback form the resampler calls; the third argument is not needed
// and is dropped.
uint8_t DeviceSource(bool stop, uint8_t* destination, uint32_t, uint32_t count, uint32_t* delivered) {
  return ReadDeviceScanLines(stop, destination, count, delivered);
}

void FreeScalingBuffers() {
  // Either handle may be null, as after a failed allocation. Clearing them keeps the global window
  // from pointing at freed memory.
  for (MemHandle* handle : {&gScalingWindow.sourceBuffer, &gScalingWindow.workBuffer}) {
    if (*handle) DisposeMemHandle(*handle);
    *handle = nullptr;
  }
}

// The descreening kinds: the source read at the screen ruling and resampled
// to the output size, as the transfer does.
bool ScanDescreened(const FrameRecord& frame, const ScanTarget& target, int32_t bandRows) {
  // Only this copy becomes the descreen source. The resampler below still gets the unchanged
  // frame.
  FrameRecord source = frame;
  SetDescreenSource(&source);
  const ScalingWindow& window = gScalingWindow;
  const int32_t planes = target.planes;
  const uint32_t outRowBytes = static_cast<uint32_t>(target.scanWidth * planes);
  BandReadPlan plan = {bandRows, outRowBytes, outRowBytes, 0};
  const int32_t windowRows = PlanDescreenReads(&plan, target.scanHeight);
  if (windowRows <= 0 || target.scanWidth <= 0) return false;
  // Two source rows for each window row plus the lookahead. Both buffers hold this many rows, the
  // second at the halved width, and the same 2 * windowRows goes to the resampler, so the two
  // places must change together.
  const uint32_t rowsRead = static_cast<uint32_t>(2 * windowRows) + kScalingLookaheadRows;
  gScalingWindow.sourceBuffer = NewMemHandle(rowsRead * planes * window.sourceWidth);
  gScalingWindow.workBuffer = NewMemHandle(rowsRead * planes * window.halvedWidth);
  // The device is started only when both buffers exist, so the failure path has memory to release
  // but no device to close.
  if (!window.sourceBuffer || !window.workBuffer || !StartDeviceRead(&source, false)) {
    FreeScalingBuffers();
    return false;
  }
  // A band never needs more rows than the picture, nor more than the resampler counts.
  const int16_t rowsWanted = static_cast<int16_t>(std::min({plan.rowsPerRead, target.scanHeight, 32767}));
  std::vector<uint8_t> band(static_cast<size_t>(rowsWanted) * outRowBytes);
  uint8_t finished = 0;
  for (int32_t made = 0; made < target.scanHeight;) {
    int16_t produced = 0;
    ScaleBandBicubic(&frame, false, &finished, band.data(), made, rowsWanted, &produced,
                     2 * windowRows, planes * window.sourceWidth, planes * static_cast<int32_t>(window.halvedWidth),
                     static_cast<int32_t>(outRowBytes), target.scanWidth, target.scanHeight, DeviceSource);
    // Stored before the finished flag is tested, because the last band can carry rows as well.
    StoreRows(target, band.data(), made, produced, -1);
    made += produced;
    // A band without rows would leave made where it is and repeat the loop for ever.
    if (finished || produced <= 0) break;
  }
  FreeScalingBuffers();
  CloseImageDevice();
  return true;
}

// Fills the bitmap white and returns false without one.
bool Whiten(GlobalDib dib) {
  if (dib) FillGlobalDib(dib, kWhite);
  return dib != nullptr;
}

void ShowCaptions(SharpenPreviewView& view, const SharpenCaptions& captions) {
  SharpenCaptions& shown = gSharpenPreview.captions;
  // Only a caption that changed is sent to the view; the state remembers what was last shown.
  if (shown.after != captions.after) view.SetCaption(true, captions.after);
  if (shown.before != captions.before) view.SetCaption(false, captions.before);
  shown = captions;
}

// Exact comparison is enough: a rescan writes the same detail values into both files, and they
// come back bit for bit.
bool SameDetail(const DRect& a, const DRect& b) {
  return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

}  // namespace

// The before caption also decides how UpdateSharpenPreviews fills the before picture. Kind 3
// without the moiré preview gives "unsharpened" and so a copy of the after scan; kind 2 without it
// gives 0 and so a white picture.
SharpenCaptions SharpenPreviewCaptions(uint8_t kind, bool moirePreview) {
  switch (kind) {
    case 1: return {kCaptionUnsharpened, kCaptionSharpened};
    case 2: return {static_cast<uint16_t>(moirePreview ? kCaptionNotDescreened : 0), kCaptionDescreened};
    case 3:
      return {static_cast<uint16_t>(moirePreview ? kCaptionNotDescreened : kCaptionUnsharpened),
              kCaptionDescreenedSharpened};
    default: return {0, 0};
  }
}

bool CreateSharpenPreviewBitmaps(int32_t width, int32_t height) {
  SharpenPreviewState& state = gSharpenPreview;
  GlobalDib* all[] = {&state.rawAfter, &state.displayAfter, &state.rawBefore, &state.displayBefore};
  // A complete set is kept with its pixels and its size. A new width or height takes effect only
  // after the bitmaps have been freed.
  if (state.rawAfter && state.displayAfter && state.rawBefore && state.displayBefore) return true;
  for (GlobalDib* dib : all) {
    if (!*dib) *dib = CreateGlobalDib(height, width, 32, true);
    if (!*dib) {
      // This frees the bitmaps that existed before the call too, so the set is whole or absent.
      FreeSharpenPreviewBitmaps();
      return false;
    }
    FillGlobalDib(*dib, kWhite);
  }
  return true;
}

void FreeSharpenPreviewBitmaps() {
  SharpenPreviewState& state = gSharpenPreview;
  for (GlobalDib* dib : {&state.rawAfter, &state.displayAfter, &state.rawBefore, &state.displayBefore}) {
    FreeGlobalDib(*dib);
    *dib = nullptr;
  }
}

// Only the detail's x and y are used, as the centre; its own width and height play no part.
// PlaceAxis shortens the area's sides through the pointers when they exceed the extent.
DRect PlaceSharpenScanArea(const DRect& detail, double width, double height, const ScanAreaInches& extent) {
  DRect area = {0, 0, width, height};
  area.x = PlaceAxis(detail.x, &area.width, extent.width);
  area.y = PlaceAxis(detail.y, &area.height, extent.height);
  return area;
}

// The samples of a pixel lie a plane width apart: with planeWidth 100 and first 2, the first pixel
// takes red from 2, green from 102 and blue from 202. The caller must keep first + count within
// the plane width.
void StoreSharpenScanRow(const uint8_t* line, int32_t planeWidth, int32_t first, int32_t count, int32_t planes,
                         int32_t pass, uint8_t* pixels) {
  for (int32_t x = 0; x < count; ++x, pixels += 4) {
    const uint8_t* sample = line + first + x;
    pixels[3] = 0;
    if (pass >= 0) {
      // Only one colour byte is written, so the bytes of the other passes survive.
      pixels[2 - pass] = *sample;
    } else if (planes == 3) {
      pixels[0] = sample[2 * planeWidth];
      pixels[1] = sample[planeWidth];
      pixels[2] = sample[0];
    } else {
      pixels[0] = pixels[1] = pixels[2] = *sample;
    }
  }
}

bool ScanSharpenPreview(GlobalDib raw, const DRect& detail, uint8_t kind) {
  // The bitmap is whitened before the detail is checked, so a detail that is not finite leaves a
  // white picture and not the old one.
  if (!Whiten(raw) || !std::isfinite(detail.x) || !std::isfinite(detail.y)) return false;
  const bool colour = !GetDefault(gDefaults, kDefaultMonochromePrescan);
  // A copy, so the depth, colour mode and geometry set for the preview never reach the frame
  // itself.
  FrameRecord frame = CurrentFrame();
  frame.bitsPerChannel = 8;
  frame.colorMode = colour ? kColorModeRgb : kColorModeGrey;
  // The before picture of a descreening frame is scanned without descreening.
  frame.filterMode = kind;
  const double densityX = OutputDensityX(frame);
  const double densityY = OutputDensityY(frame);
  // Written as a negated test so that NaN fails as well; both densities are divisors below.
  if (!(densityX > 0 && densityY > 0)) return false;

  // The area is chosen so that it covers the bitmap plus margin at output density: 200 pixels at
  // 100 per inch ask for 204 / 100 = 2.04 inches.
  const DRect area = PlaceSharpenScanArea(detail, (GlobalDibWidth(raw) + kMarginWidth) / densityX,
                                          (GlobalDibHeight(raw) + kMarginHeight) / densityY, gScanAreaInches);
  frame.originX = area.x;
  frame.originY = area.y;
  frame.width = area.width;
  frame.height = area.height;
  ChooseScanResolution(&frame);
  // A descreening frame's pixel sizes are those of its doubled source.
  const int32_t halve = Descreens(kind) ? 2 : 1;
  const ScanTarget target = TargetFor(raw, frame.scanPixelWidth / halve, frame.scanPixelHeight / halve, colour ? 3 : 1);

  const FrameRecord& current = CurrentFrame();
  // Both rectangles use the same densities, so the difference of their corners is the detail's
  // offset inside the picture. They are set before the read and therefore change even when it
  // cannot start.
  gSharpenRegions.first = PixelRect(current.originX, current.originY, current.width, current.height, densityX, densityY);
  WinRect& second = gSharpenRegions.second;
  second = PixelRect(area.x, area.y, area.width, area.height, densityX, densityY);
  second.left += target.firstColumn;
  second.top += target.firstRow;
  // The size is taken from the bitmap once the margin offset is added, so the rectangle matches
  // the visible pixels exactly and not the rounded scan area.
  second.right = second.left + GlobalDibWidth(raw);
  second.bottom = second.top + GlobalDibHeight(raw);

  const uint8_t greyChoice = gGreyChannelChoice;
  gGreyChannelChoice = kScanGreyChannel;
  const int32_t bandRows = colour ? kColourBandRows : kGreyBandRows;
  const bool scanned = Descreens(kind) ? ScanDescreened(frame, target, bandRows) : ScanDirect(frame, target, bandRows);
  // Restored whether or not the scan succeeded, because rendering a grey frame reads the same
  // global.
  gGreyChannelChoice = greyChoice;
  return scanned;
}

void UpdateSharpenPreviews(SharpenPreviewView& view, uint8_t kind, bool fresh, bool* secondScanMade) {
  SharpenPreviewState& state = gSharpenPreview;
  *secondScanMade = false;
  const SharpenCaptions captions = SharpenPreviewCaptions(kind, state.moirePreview);
  ShowCaptions(view, captions);
  int32_t width = 0;
  int32_t height = 0;
  view.PictureSize(&width, &height);
  // Without bitmaps the captions have already changed, but nothing is scanned or repainted and
  // secondScanMade stays false.
  if (!CreateSharpenPreviewBitmaps(width, height)) return;

  const FrameRecord* frame = gCurrentFrame;
  // Neither result is needed: a scan that cannot start and a cache that is not valid both leave
  // the bitmap white, which is then painted.
  if (fresh) ScanSharpenPreview(state.rawAfter, state.detail, kind);
  else ReadSharpenCache(state.rawAfter, &state.detail, Descreens(kind), frame);

  if (captions.before == kCaptionUnsharpened) {
    // One scan serves both pictures, since sharpening is applied at rendering and not to the raw
    // pixels.
    CopyGlobalDib(state.rawAfter, state.rawBefore);
  } else if (captions.before == kCaptionNotDescreened && fresh) {
    // Kind 0 takes the direct read, which gives the same detail without descreening.
    ScanSharpenPreview(state.rawBefore, state.detail, 0);
    *secondScanMade = true;
  } else if (captions.before == kCaptionNotDescreened) {
    DRect before;
    // A before picture of another detail would not match its neighbour, so it is blanked. After a
    // failed read the bitmap is white already.
    if (ReadSharpenCache(state.rawBefore, &before, false, frame) && !SameDetail(before, state.detail))
      Whiten(state.rawBefore);
  } else {
    Whiten(state.rawBefore);
  }
  view.InvalidatePictures();
}

void RescanSharpenPreview(SharpenPreviewView& view, uint8_t kind) {
  view.ShowScanning(true);
  bool second = false;
  UpdateSharpenPreviews(view, kind, true, &second);
  view.InvalidatePictures();
  const SharpenPreviewState& state = gSharpenPreview;
  // The files are told apart by the descreen flag: for kind 2 the after picture is written under
  // true and the before picture under false, so neither overwrites the other.
  WriteSharpenCache(state.rawAfter, state.detail, Descreens(kind), gCurrentFrame);
  if (second) WriteSharpenCache(state.rawBefore, state.detail, false, gCurrentFrame);
  view.ShowScanning(false);
}
