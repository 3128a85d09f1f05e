/*
 * Draws the current frame, its mask, its focus marker, the tone point markers and the other frames
 * over the preview control. The head of the frame list is taken as the current frame, and with an
 * empty list or no control the drawing functions return at once. Frame positions go through
 * FrameToPreviewRect, so outlines and focus markers share one conversion to control pixels.
 * DrawAllFrames paints the whole overlay, while AnimateCurrentFrameOutline advances the shared
 * outline style and redraws just the current frame and its mask.
 */
#include "ui/main/win32/frame_overlay_win32.h"

#include "foundation/win32/gdi_helpers_win32.h"
#include "frames/frame_list.h"
#include "frames/frame_outline_style.h"
#include "session/preview_store.h"
#include "state/data_source_state.h"
#include "tone/fixed_point_markers.h"
#include "tone/point_marker_set.h"
#include "tone/tone_curve.h"
#include "ui/frames/frame_outline_win32.h"
#include "ui/frames/mask_tools_win32.h"
#include "ui/main/palette_state.h"
#include "ui/main/preview_cursor.h"
#include "ui/main/preview_pipette.h"
#include "ui/shell/preview_geometry.h"

namespace {

void DrawOutline(HDC dc, const FrameRecord& frame, uint16_t style) {
  const Rect16 r = FrameToPreviewRect(frame.originX, frame.originY, frame.width, frame.height, true, nullptr);
  const RECT rect{r.left, r.top, r.right, r.bottom};
  SetFrameDrawStyle(style);
  DrawFrameOutline(dc, &rect);
}

constexpr int kFocusMarkerBitmap = 188;

// Inverts where the source is black, keeps where it is white: NOT (source XOR destination).
constexpr DWORD kInvertUnderBlack = 0x00990066;

// Loads the bitmap merely to measure it and deletes it again. When it cannot be loaded the size
// stays 0 by 0, and a place computed from it is an empty rectangle.
SIZE MarkerSize(int bitmapId) {
  SIZE size{0, 0};
  if (HBITMAP bitmap = LoadBitmapResource(bitmapId)) {
    BITMAP info;
    GetObjectA(bitmap, sizeof info, &info);
    size = SIZE{info.bmWidth, info.bmHeight};
    DeleteObject(bitmap);
  }
  return size;
}

// The marker centred on the point, its black strokes ANDed onto the preview.
void DrawMarker(HDC dc, int bitmapId, POINT centre) {
  const SIZE size = MarkerSize(bitmapId);
  BlitBitmapResource(dc, bitmapId, centre.x - size.cx / 2, centre.y - size.cy / 2, SRCAND);
}

// Modes outside 1 to 3 have no marker; FocusMarkerCentre relies on this test having been made, as
// it takes whatever is not 1 for a point mode.
bool HasFocusMarker(const FrameRecord& frame) { return frame.focusMode >= 1 && frame.focusMode <= 3; }

// Focus mode 1: the frame's centre; modes 2 and 3: the focus point rectangle's.
POINT FocusMarkerCentre(const FrameRecord& frame) {
  const double* f = frame.focusRect;
  const Rect16 r = frame.focusMode == 1
                       ? FrameToPreviewRect(frame.originX, frame.originY, frame.width, frame.height, true, nullptr)
                       : FrameToPreviewRect(f[0], f[1], f[2], f[3], true, nullptr);
  // Halves are cut off: edges 10 and 31 give 20.
  return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

void DrawFrameFocusMarker(HDC dc, const FrameRecord& frame) {
  if (HasFocusMarker(frame)) DrawMarker(dc, kFocusMarkerBitmap, FocusMarkerCentre(frame));
}

// While the neutral pipette is chosen: where the frame's neutral points lie.
void DrawPipettePointMarkers(HWND control, const FrameRecord& frame) {
  if (gPreviewToolMode != kPipetteToolMode || gPipetteKind != kPipetteNeutral) return;
  // LoadCurvePointsFromFrame wants a frame it may write to, so it gets a copy and the listed frame
  // stays as it is.
  FrameRecord copy = frame;
  ToneCurve curve(kFrameCurvePoints);
  LoadCurvePointsFromFrame(&copy, &curve);
  PointMarkerSet markers(kNeutralPointMarkerIds, kNeutralPointMarkers);
  markers.SetMarkersFromCurve(&curve);
  for (int16_t i = 0; i < markers.count(); ++i) markers.DrawMarker(control, i);
}

// While the fixed points are shown: their markers, bitmaps 424-427.
void DrawFixedPointMarkers(HWND control) {
  if (!gDataSourceState.fixedPointsShown) return;
  PointMarkerSet markers(kFixedPointMarkerIds, kFixedPointMarkerCount);
  LoadFixedPointMarkers(markers);
  for (int16_t i = 0; i < markers.count(); ++i) markers.DrawMarker(control, i);
}

}  // namespace

SIZE FocusMarkerBitmapSize() { return MarkerSize(kFocusMarkerBitmap); }

void DrawFocusPointMarker(HWND previewControl) {
  const FrameListNode* head = FrameListHead();
  if (!head || !previewControl || !HasFocusMarker(head->frame)) return;
  // The marker is ANDed onto the preview: its place is left for the next
  // paint, which draws the preview and the frames as they stand by then.
  const SIZE size = MarkerSize(kFocusMarkerBitmap);
  const POINT centre = FocusMarkerCentre(head->frame);
  // Right and bottom are counted from the left-top corner, not from the centre, so an odd size
  // keeps its last pixel: width 15 at centre 100 runs from 93 to 108, where 100 + 15 / 2 would
  // stop at 107. The corner is computed as in DrawMarker, so the place matches what is painted.
  const RECT place{centre.x - size.cx / 2, centre.y - size.cy / 2, centre.x - size.cx / 2 + size.cx,
                   centre.y - size.cy / 2 + size.cy};
  InvalidateRect(previewControl, &place, FALSE);
}

// Drawing twice at the same corner restores the preview: under a black stroke a byte 0x00 becomes
// 0xFF and then 0x00 again.
void InvertFocusMarkerAt(HDC dc, int x, int y) { BlitBitmapResource(dc, kFocusMarkerBitmap, x, y, kInvertUnderBlack); }

void AnimateCurrentFrameOutline(HWND previewControl) {
  const FrameListNode* head = FrameListHead();
  if (!head || !previewControl) return;
  HDC dc = GetDC(previewControl);
  // The style must be stepped between the two draws: the first repeats the style last shown, the
  // second shows the next one.
  DrawOutline(dc, head->frame, CurrentFrameAnimatedStyle());
  StepCurrentFrameAnimatedStyle();
  DrawOutline(dc, head->frame, CurrentFrameAnimatedStyle());
  DrawMaskOnPreview(GetParent(previewControl), head->frame.maskName, false, dc);
  ReleaseDC(previewControl, dc);
}

void DrawAllFrames(HWND previewControl, HDC dc) {
  const FrameListNode* head = FrameListHead();
  if (!head || !previewControl) return;
  // The point markers come before the outline, mask and focus marker, so where they meet those are
  // drawn later.
  DrawPipettePointMarkers(previewControl, head->frame);
  DrawFixedPointMarkers(previewControl);
  // A device context passed in stays the caller's; one fetched here is released at the end.
  HDC own = dc ? dc : GetDC(previewControl);
  // The style is read but not stepped, so the next animation tick starts from the style painted
  // here.
  DrawOutline(own, head->frame, CurrentFrameAnimatedStyle());
  DrawMaskOnPreview(GetParent(previewControl), head->frame.maskName, false, own);
  DrawFrameFocusMarker(own, head->frame);
  if (!gPreviewZoomed)
    for (const FrameListNode* node = head->next; node; node = node->next) DrawOutline(own, node->frame, kOtherFrameStyle);
  if (!dc) ReleaseDC(previewControl, own);
}
