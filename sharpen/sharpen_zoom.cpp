/*
 * Keeps the visible part of a picture in step with its zoom factor. Each change of factor or
 * centre ends in PlaceZoomView, which alone writes view and centre. ZoomInit has to run first, as
 * it sets the full rectangle and the factor that the others divide by.
 */
#include "sharpen/sharpen_zoom.h"

void ZoomInit(SharpenZoom* zoom, const WinRect& full) {
  zoom->factor = kMinSharpenZoom;
  zoom->full = full;
  WinPoint centre;
  GetRectCenter(full, &centre);
  PlaceZoomView(zoom, centre);
}

void PlaceZoomView(SharpenZoom* zoom, WinPoint wanted) {
  const int32_t width = RectWidth(zoom->full), height = RectHeight(zoom->full);
  const int32_t insetX = (width - width / zoom->factor) / 2, insetY = (height - height / zoom->factor) / 2;
  WinRect view = {zoom->full.left + insetX, zoom->full.top + insetY, zoom->full.right - insetX,
                  zoom->full.bottom - insetY};
  WinPoint at;
  GetRectCenter(view, &at);
  view.left += wanted.x - at.x;
  view.right += wanted.x - at.x;
  view.top += wanted.y - at.y;
  view.bottom += wanted.y - at.y;
  MoveRectInside(&view, zoom->full);
  zoom->view = view;
  // Read back after the move, so a drag past the edge is not remembered by the next one.
  GetRectCenter(view, &zoom->centre);
}

void SetZoomFactor(SharpenZoom* zoom, int32_t factor) {
  if (factor < kMinSharpenZoom || factor > kMaxSharpenZoom) return;
  zoom->factor = factor;
  PlaceZoomView(zoom, zoom->centre);
}

void ZoomBy(SharpenZoom* zoom, int32_t step) {
  int32_t factor = zoom->factor + step;
  // Clamped here because SetZoomFactor would drop the step altogether.
  if (factor < kMinSharpenZoom) factor = kMinSharpenZoom;
  if (factor > kMaxSharpenZoom) factor = kMaxSharpenZoom;
  SetZoomFactor(zoom, factor);
}

void ZoomRecentre(SharpenZoom* zoom, WinPoint centre) { PlaceZoomView(zoom, centre); }

void ZoomPan(SharpenZoom* zoom, int32_t dx, int32_t dy) {
  // The division truncates: at factor 4 a drag of 3 moves nothing.
  PlaceZoomView(zoom, WinPoint{zoom->centre.x + dx / zoom->factor, zoom->centre.y + dy / zoom->factor});
}
