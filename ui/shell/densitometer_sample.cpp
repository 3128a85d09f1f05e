/*
 * Reads the colours under a point of the preview control and leaves them, with the point, in the
 * shared sample record. The point is mapped back into image coordinates before the pixels are
 * read, and a false answer leaves the record untouched.
 */
#include "ui/shell/densitometer_sample.h"

#include "foundation/global_dib.h"
#include "foundation/orientation_maps.h"
#include "frames/orientation/preview_orientation.h"
#include "session/preview_store.h"

DensitometerSample gDensitometer = {};

namespace {

void TakeColour(uint8_t out[3], ColorRef c) {
  out[0] = RedOf(c);
  out[1] = GreenOf(c);
  out[2] = BlueOf(c);
}

}  // namespace

bool SampleDensitometerAtPreviewPoint(WinPoint point, const uint8_t* fixedColour) {
  if (!gPreviewDib || !gPreviewBaseDib) return false;
  WinRect image;
  GetGlobalDibRect(&image, gPreviewBaseDib);
  const PixelRect bounds{image.left, image.top, image.right, image.bottom};
  PixelPoint p{point.x, point.y};
  MapPointFromPreview(&p, &bounds, OrientationFlipX(), OrientationFlipY(), OrientationSwapAxes());
  // Tested after the mapping, since a turned preview swaps the axes. Right and bottom are
  // exclusive: with left 0 and right 100, x 99 passes and 100 does not.
  if (p.x < image.left || p.x >= image.right || p.y < image.top || p.y >= image.bottom) return false;
  if (fixedColour) {
    for (int c = 0; c < 3; ++c) gDensitometer.shown[c] = fixedColour[c];
    TakeColour(gDensitometer.base, AverageColorAroundPoint(gPreviewBaseDib, p.x, p.y, 0));
  } else {
    TakeColour(gDensitometer.shown, AverageColorAroundPoint(gPreviewDib, p.x, p.y, gDensitometer.radius));
    TakeColour(gDensitometer.base, AverageColorAroundPoint(gPreviewBaseDib, p.x, p.y, gDensitometer.radius));
  }
  gDensitometer.x = p.x;
  gDensitometer.y = p.y;
  gDensitometer.baseRect = image;
  return true;
}
