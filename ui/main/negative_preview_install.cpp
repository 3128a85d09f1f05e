/*
 * Gives the negative analysis its access to the preview through a table of functions. Samples are
 * lent as pointers into the existing stores, either the large prescan or the smaller preview, and
 * frame rectangles are computed to match the chosen one. The conversion table is built for the
 * analysed frame before samples are run through it, and is freed through the same services.
 */
#include "ui/main/negative_preview_install.h"

#include <utility>

#include "foundation/global_dib.h"
#include "foundation/orientation_maps.h"
#include "frames/orientation/preview_orientation.h"
#include "records/defaults_block.h"
#include "session/preview_store.h"
#include "sharpen/negative_preview.h"
#include "state/data_source_state.h"
#include "tone/gamma_tables.h"
#include "tone/tone_engine_state.h"
#include "ui/shell/preview_geometry.h"

namespace {

bool LockSamples(bool large, PreviewSamples* out) {
  if (large) {
    if (!gPrescanStore) return false;
    *out = {reinterpret_cast<const uint16_t*>(gPrescanStore->data), Rect16Width(gPrescanStoreRect),
            Rect16Height(gPrescanStoreRect)};
    return true;
  }
  // The preview store is measured by the bitmap's width and height, so both must exist.
  if (!gPreviewStore || !gPreviewDib) return false;
  *out = {reinterpret_cast<const uint16_t*>(gPreviewStore->data), GlobalDibWidth(gPreviewDib),
          GlobalDibHeight(gPreviewDib)};
  return true;
}

// The stores are plain blocks that stay where they are: nothing to unlock.
void UnlockSamples(bool) {}

// The frame in the preview's pixels, in the image's axes.
Rect16 FrameInPreview(const FrameRecord& frame) {
  return FrameToPreviewRect(frame.originX, frame.originY, frame.width, frame.height, false, nullptr);
}

bool IsSmallFrame(const FrameRecord* frame) {
  const DRect rect{frame->originX, frame->originY, frame->width, frame->height};
  return IsSmallFrameInPreview(&rect);
}

// In the large prescan the preview's rectangle grows by the prescan's factor.
PreviewRect FrameRectIn(const FrameRecord* frame, bool large) {
  Rect16 r = FrameInPreview(*frame);
  // Without a usable preview bitmap there is no factor, and the rectangle stays in preview pixels.
  if (large && gPreviewDib && GlobalDibWidth(gPreviewDib) > 0 && GlobalDibHeight(gPreviewDib) > 0) {
    const double fx = double(Rect16Width(gPrescanStoreRect)) / GlobalDibWidth(gPreviewDib);
    const double fy = double(Rect16Height(gPrescanStoreRect)) / GlobalDibHeight(gPreviewDib);
    // With a prescan 2000 wide and a preview 500 wide the factor is 4, so a left edge of 30
    // becomes 120. Fractions are cut off, and the results must fit 16 bits.
    r = Rect16{static_cast<int16_t>(r.top * fy), static_cast<int16_t>(r.left * fx),
               static_cast<int16_t>(r.bottom * fy), static_cast<int16_t>(r.right * fx)};
  }
  return PreviewRect{r.top, r.left, r.bottom, r.right};
}

// A point of the preview control into the preview image, through the orientation.
void MapPreviewPoint(int32_t* x, int32_t* y) {
  PixelPoint p{*x, *y};
  const PixelRect bounds{0, 0, RectWidth(gPreviewClientRect), RectHeight(gPreviewClientRect)};
  MapPointFromPreview(&p, &bounds, OrientationFlipX(), OrientationFlipY(), OrientationSwapAxes());
  *x = p.x;
  *y = p.y;
}

// The scan frame stands in when no frame is current, so the table builder gets a valid pointer
// either way.
FrameRecord* AnalysedFrame() { return gCurrentFrame ? gCurrentFrame : &gScanFrame; }

bool BuildLut() { return BuildPreviewConversionLut(AnalysedFrame()); }

bool ApplyLut(const uint16_t* in, uint8_t* out, int32_t pixels) {
  // The whole run is treated as one row of interleaved samples, three to a pixel: 100 pixels span
  // 300 samples.
  const SampleLayout interleaved{3 * pixels, 3, 1};
  return ApplyPreviewConversionLut(in, out, 1, pixels, interleaved, interleaved, false);
}

// The entries are matched by position, so their order must follow the structure's fields. Only the
// table's address is handed over, which is why it has static lifetime.
const NegativePreviewServices kServices = {
    LockSamples,
    UnlockSamples,
    IsSmallFrame,
    FrameRectIn,
    MapPreviewPoint,
    BuildLut,
    ApplyLut,
    FreePreviewConversionLut,
    [] { return gCurrentFrame; },
    [] { return &gDefaults.bytes[kDefaultNegativeMode.offset]; },
    [] { return gAnalysisInset; },
    [] { return gGreyChannelChoice; },
    CurrentGamma,
};

}  // namespace

void InstallNegativePreviewAccess() { InstallNegativePreviewServices(&kServices); }
