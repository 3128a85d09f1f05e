/*
 * Finds a frame's extreme pixel in two passes, first the brightness sum and then its position, and
 * maps the cursor's height to brightest or darkest.
 */
#include "ui/main/brightness_extremes.h"

bool FindBrightnessExtreme(GlobalDib preview, const WinRect& frameArea, bool brightest, WinPoint* point) {
  const WinRect inner = {frameArea.left + 1, frameArea.top + 1, frameArea.right - 1, frameArea.bottom - 1};
  if (!preview || inner.left >= inner.right || inner.top >= inner.bottom) return false;
  const int sum = FindExtremeBrightness(preview, brightest, inner);
  ColorRef colour;
  return FindPixelWithBrightness(preview, sum, inner.left, inner.top, inner.right, inner.bottom, &colour, point,
                                 false);
}

bool BrightestAtCursor(const WinRect& button, int32_t cursorY) {
  // For a button from 10 to 31 the limit is 20: 19 gives brightest, 20 darkest.
  return cursorY < button.top + (button.bottom - button.top) / 2;
}
