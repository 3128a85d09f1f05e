/*
 * Draws the grey ramp and the marker strips beside the histogram graph and converts between tone
 * values and graph columns. CreateHistogramBitmaps has to run first: it records the dialog and
 * makes the off-screen images on which the strip painters and conversions depend, and
 * DeleteHistogramBitmaps ends that state. Each strip painter turns a block's values into scale
 * positions and hands them to PaintStrip, which composes the strip in one shared image and copies
 * it to the control. The conversions read the graph's screen rectangle and pass it to the layout
 * functions. The grey ramp uses neither the recorded dialog nor the shared images.
 */
#include "ui/tone/histogram_scales_win32.h"

#include <algorithm>

#include "foundation/win32/gdi_helpers_win32.h"
#include "tone/tone_engine_state.h"
#include "ui/shell/win32/bitmap_stretch_win32.h"
#include "ui/tone/histogram_graph_win32.h"

namespace {

// Null means no Histogram dialog is open; the strips then paint nothing and the graph span is
// zero.
HWND gHistogramDialog = nullptr;
// Owned here from CreateHistogramBitmaps to DeleteHistogramBitmaps; a member is null if its bitmap
// could not be made.
HistogramImages gImages = {};

constexpr int kMidtoneLimit = 20;

// A missing control gives an empty rectangle, which ScreenBitmap then turns into a null bitmap.
RECT ClientOf(HWND control) {
  RECT client = {};
  if (control) GetClientRect(control, &client);
  return client;
}

// Made against the screen DC because a fresh memory DC would yield a monochrome bitmap. The caller
// has to delete the result.
HBITMAP ScreenBitmap(int width, int height) {
  if (width <= 0 || height <= 0) return nullptr;
  HDC screen = GetDC(nullptr);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
  ReleaseDC(nullptr, screen);
  return bitmap;
}

// The triangles' ground colour in their artwork. It is named rather than read
// from a corner: the downward triangles have their black base along the top row.
constexpr COLORREF kStripMarkerKey = RGB(255, 0, 255);

// The bitmap drawn with its ground colour left out, so the strip's ground
// shows around the triangle. The bitmap is changed (it is a loaded copy).
void DrawKeyed(HDC target, HBITMAP bitmap, int x, int y) {
  // Works in three steps with a monochrome mask. For a triangle pixel the ground is ANDed with
  // black and the picture's colour ORed in; for a key pixel the ground is ANDed with white and
  // ORed with black, so it stays as it was.
  HDC picture = CreateCompatibleDC(target);
  HDC mask = CreateCompatibleDC(target);
  HBITMAP maskBitmap = CreateBitmap(kStripMarkerWidth, kStripMarkerHeight, 1, 1, nullptr);
  if (picture && mask && maskBitmap) {
    HGDIOBJ oldPicture = SelectObject(picture, bitmap);
    HGDIOBJ oldMask = SelectObject(mask, maskBitmap);
    // Mask: 1 where the picture has the key colour.
    SetBkColor(picture, kStripMarkerKey);
    BitBlt(mask, 0, 0, kStripMarkerWidth, kStripMarkerHeight, picture, 0, 0, SRCCOPY);
    // The ground cleared under the triangle, the key colour cleared in the picture, then both joined.
    const COLORREF oldBk = SetBkColor(target, RGB(255, 255, 255));
    // When a monochrome source is copied to a colour target, 1 bits take the background colour and
    // 0 bits the text colour. White therefore keeps the ground and black clears the triangle's
    // area.
    const COLORREF oldText = SetTextColor(target, RGB(0, 0, 0));
    BitBlt(target, x, y, kStripMarkerWidth, kStripMarkerHeight, mask, 0, 0, SRCAND);
    SetBkColor(target, oldBk);
    SetTextColor(target, oldText);
    // The colours are swapped for the picture itself, so the same mask now blackens the key pixels
    // and keeps the triangle.
    SetBkColor(picture, RGB(0, 0, 0));
    SetTextColor(picture, RGB(255, 255, 255));
    BitBlt(picture, 0, 0, kStripMarkerWidth, kStripMarkerHeight, mask, 0, 0, SRCAND);
    BitBlt(target, x, y, kStripMarkerWidth, kStripMarkerHeight, picture, 0, 0, SRCPAINT);
    // Bitmaps must be out of their DCs before they are deleted; DeleteObject fails on a selected
    // one.
    SelectObject(mask, oldMask);
    SelectObject(picture, oldPicture);
  }
  if (maskBitmap) DeleteObject(maskBitmap);
  if (mask) DeleteDC(mask);
  if (picture) DeleteDC(picture);
}

struct StripMarker {
  int position;   // scale position (256 - value in CMY display)
  UINT bitmap;
};

enum class StripPlace { kTop, kBottom };

// Takes at most three markers, the size of the bitmap array. Later markers are drawn over earlier
// ones where they overlap.
void PaintStrip(int stripId, StripPlace place, const StripMarker* markers, int count) {
  HWND strip = gHistogramDialog ? GetDlgItem(gHistogramDialog, stripId) : nullptr;
  HWND graph = gHistogramDialog ? GetDlgItem(gHistogramDialog, kHistogramGraph) : nullptr;
  if (!strip || !graph || !gImages.strip) return;
  HBITMAP bitmaps[3] = {};
  bool complete = true;
  // The load stands left of the && so that it runs for each marker even after a failure. One
  // missing bitmap leaves the strip unpainted, and those that did load are freed at the end.
  for (int i = 0; i < count; ++i) complete = (bitmaps[i] = LoadBitmapResource(markers[i].bitmap)) && complete;
  const RECT client = ClientOf(strip);
  RECT graphRect, stripRect;
  GetWindowRect(graph, &graphRect);
  GetWindowRect(strip, &stripRect);
  HDC target = GetDC(strip);
  HDC image = CreateCompatibleDC(target);
  if (complete && image) {
    HGDIOBJ old = SelectObject(image, gImages.strip);
    // The image is shared by the three strips and still holds the last one painted, so it is
    // cleared first.
    FillRect(image, &client, GetSysColorBrush(COLOR_MENU));
    // The span is in screen coordinates; the strip's left edge and the tip offset in the loop
    // bring it to where the bitmap's left column belongs in the strip.
    const HistogramGraphSpan span{graphRect.left, graphRect.right - graphRect.left};
    const int y = place == StripPlace::kTop ? 0 : client.bottom - kStripMarkerHeight;
    for (int i = 0; i < count; ++i)
      DrawKeyed(image, bitmaps[i], StripMarkerTip(markers[i].position, span, stripRect.left) - kStripMarkerTip, y);
    BitBlt(target, 0, 0, client.right, client.bottom, image, 0, 0, SRCCOPY);
    SelectObject(image, old);
  }
  if (image) DeleteDC(image);
  ReleaseDC(strip, target);
  for (HBITMAP bitmap : bitmaps)
    if (bitmap) DeleteObject(bitmap);
}

}  // namespace

void CreateHistogramBitmaps(HWND dialog) {
  // Frees the images of an earlier call, so calling this twice does not leak them.
  DeleteHistogramBitmaps();
  if (!dialog) return;
  gHistogramDialog = dialog;
  const RECT graph = ClientOf(GetDlgItem(dialog, kHistogramGraph));
  const RECT strip = ClientOf(GetDlgItem(dialog, kInputRangeStrip));
  // The height is the graph's without a one-pixel row at top and bottom. With the control missing
  // it is -2, and ScreenBitmap returns null.
  gImages.histogram = ScreenBitmap(kHistogramBins, graph.bottom - 2);
  gImages.graph = ScreenBitmap(graph.right, graph.bottom);
  gImages.strip = ScreenBitmap(strip.right, strip.bottom);
}

void DeleteHistogramBitmaps() {
  for (HBITMAP bitmap : {gImages.histogram, gImages.graph, gImages.strip})
    if (bitmap) DeleteObject(bitmap);
  // Clearing the handles makes a second call harmless and stops the strips from painting.
  gImages = HistogramImages{};
  gHistogramDialog = nullptr;
}

HWND HistogramDialogWindow() { return gHistogramDialog; }

const HistogramImages& HistogramDialogImages() { return gImages; }

void PaintGreyRamp(HWND dialog) {
  HWND ramp = dialog ? GetDlgItem(dialog, kHistogramGreyRamp) : nullptr;
  if (!ramp) return;
  HBITMAP resource = LoadBitmapResource(gRgbDisplay ? kGreyRampRgb : kGreyRampCmy);
  const RECT client = ClientOf(ramp);
  HBITMAP image = ScreenBitmap(client.right, client.bottom);
  // More than 2 pixels each way are needed, or nothing would be left inside the one-pixel frame.
  if (resource && image && client.right > 2 && client.bottom > 2) {
    HDC target = GetDC(ramp);
    HDC memory = CreateCompatibleDC(target);
    HGDIOBJ old = SelectObject(memory, image);
    FrameRect(memory, &client, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    // A bitmap can be selected into only one DC at a time, so the image is released before it is
    // handed to the stretch and selected again for the final copy.
    SelectObject(memory, old);
    BITMAP size = {};
    GetObject(resource, sizeof size, &size);
    StretchBitmapHalftone(ramp, resource, RECT{0, 0, size.bmWidth, size.bmHeight}, image,
                          RECT{1, 1, client.right - 1, client.bottom - 1});
    old = SelectObject(memory, image);
    BitBlt(target, 0, 0, client.right, client.bottom, memory, 0, 0, SRCCOPY);
    SelectObject(memory, old);
    DeleteDC(memory);
    ReleaseDC(ramp, target);
  }
  if (image) DeleteObject(image);
  if (resource) DeleteObject(resource);
}

void PaintInputRangeStrip(ToneBlock block) {
  const bool rgb = gRgbDisplay != 0;
  // A shift beyond the limit is shown at the limit, the same rule the pointer code applies, so the
  // marker is drawn where it can be grabbed.
  const int shift = std::min(std::max<int>(block.midtoneShift, -kMidtoneLimit), kMidtoneLimit);
  const StripMarker markers[] = {
      {StripScalePosition(block.inputLow, rgb), kMarkerUpDark},
      {MidtoneMarkerPosition(shift, block, rgb), kMarkerUpLight},
      {StripScalePosition(block.inputHigh, rgb), kMarkerUpGrey},
  };
  PaintStrip(kInputRangeStrip, StripPlace::kTop, markers, 3);
}

void PaintOutputRangeStrip(ToneBlock block) {
  const bool rgb = gRgbDisplay != 0;
  const StripMarker markers[] = {
      {StripScalePosition(block.outputLow, rgb), kMarkerDownDark},
      {StripScalePosition(block.outputHigh, rgb), kMarkerDownGrey},
  };
  // Placed at the bottom edge, which is also where the hit test in the pointer code looks for
  // these two markers.
  PaintStrip(kOutputRangeStrip, StripPlace::kBottom, markers, 2);
}

void PaintEndRangeStrip(ToneBlock block) {
  const bool rgb = gRgbDisplay != 0;
  const StripMarker markers[] = {
      {StripScalePosition(block.endLow, rgb), kMarkerUpDark},
      {StripScalePosition(block.endHigh, rgb), kMarkerUpGrey},
  };
  PaintStrip(kEndRangeStrip, StripPlace::kTop, markers, 2);
}

// Reads the rectangle on each call, so the conversions stay right after the dialog has been moved.
HistogramGraphSpan HistogramDialogGraphSpan() {
  HWND graph = gHistogramDialog ? GetDlgItem(gHistogramDialog, kHistogramGraph) : nullptr;
  if (!graph) return HistogramGraphSpan{};
  RECT r;
  GetWindowRect(graph, &r);
  return HistogramGraphSpan{r.left, r.right - r.left};
}

// These overloads only supply the dialog's current span; the arithmetic is in the two-argument
// versions.
int32_t ToneValueToGraphX(int v) { return ToneValueToGraphX(v, HistogramDialogGraphSpan()); }
int32_t GraphDxToToneValue(int dx) { return GraphDxToToneValue(dx, HistogramDialogGraphSpan()); }
int32_t ScreenXToToneValue(int x) { return ScreenXToToneValue(x, HistogramDialogGraphSpan()); }
