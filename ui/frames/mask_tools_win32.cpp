#include "ui/frames/mask_tools_win32.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "foundation/dialogs/user_prompts.h"
#include "foundation/system.h"
#include "frames/mask_services.h"
#include "frames/mask_store.h"
#include "frames/win32/mask_regions_win32.h"
#include "records/frame_record.h"
#include "state/data_source_state.h"
#include "ui/frames/frame_outline_win32.h"
#include "ui/shell/win32/preview_window_win32.h"

namespace {

constexpr int kPreviewControl = 1047;
constexpr int kVirtualKeyEscape = 0x1B;
constexpr uint32_t kIdleStepMs = 10;

bool gTracking = false;
bool gMoving = false;
// While a polygon is drawn: the cursor lies at its start vertex.
bool gAtPolygonStart = false;

HWND PreviewOf(HWND ownerDialog) {
  HWND control = ownerDialog ? GetDlgItem(ownerDialog, kPreviewControl) : nullptr;
  return control ? control : MainPreviewControl();
}

POINT CursorIn(HWND control) {
  const WinPoint screen = CursorScreenPosition();
  POINT p{screen.x, screen.y};
  ScreenToClient(control, &p);
  return p;
}

// The preview rectangle at the origin, one pixel larger: what masks are stored against.
RECT StoredReference() {
  RECT r;
  GetPreviewRectOnScreen(&r, true);
  OffsetRect(&r, -r.left, -r.top);
  return r;
}

// The same in the pixels the preview shows while zoomed.
RECT ShownReference() {
  const RECT r = StoredReference();
  const WinRect shown = MaskRectToPreview(WinRect{r.left, r.top, r.right, r.bottom});
  return RECT{shown.left, shown.top, shown.right, shown.bottom};
}

// A stored mask turned into the preview's orientation (its reference into
// the preview's axes) and scaled onto the rectangle, in place.
void MapOnto(HRGN region, RECT* reference, const RECT& onto) {
  MapMaskGdiRegionToPreview(region, reference, false);
  if (!EqualRect(reference, &onto)) ScaleRegionToRect(region, *reference, onto);
}

// The named mask mapped onto the rectangle; null without a mask.
HRGN LoadMaskOnto(const char* name, const RECT& onto, RECT* mappedReference) {
  if (!name || !*name) return nullptr;
  RECT reference;
  HRGN region = LoadMaskGdiRegion(0, name, &reference);
  if (region) MapOnto(region, &reference, onto);
  if (region && mappedReference) *mappedReference = reference;
  return region;
}

// The way back: from the rectangle onto the reference, into the stored orientation, and stored.
bool StoreMaskFrom(HRGN region, const RECT& from, RECT reference, uint16_t id, const char* name) {
  if (!EqualRect(&from, &reference)) ScaleRegionToRect(region, from, reference);
  MapMaskGdiRegionToPreview(region, &reference, true);
  return SaveMaskGdiRegion(region, id, name, reference);
}

void RepaintPreview(HWND control) { RedrawWindow(control, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW); }

void DrawPolyline(HDC dc, const MaskPointList& list) {
  std::vector<POINT> points;
  for (const WinPoint& p : list.points) points.push_back(POINT{p.x, p.y});
  if (points.size() >= 2) Polyline(dc, points.data(), static_cast<int>(points.size()));
}

bool HatchKeysHeld() {
  return IsKeyDown(kVirtualKeyControl) && IsKeyDown(kVirtualKeyAlt) && !IsKeyDown(kVirtualKeyShift);
}

void CopyMaskName(FrameRecord* frame, const char* name) {
  std::memset(frame->maskName, 0, sizeof frame->maskName);
  std::snprintf(frame->maskName, sizeof frame->maskName, "%s", name);
}

// Steps 4-7 of a drawn area (in stored pixels): the new mask, or the
// frame's mask with the area added or taken away, stored and named.
void StoreDrawnMask(HRGN drawn, const RECT& reference, HWND ownerWindow, bool newMask) {
  FrameRecord* frame = gCurrentFrame;
  const bool alt = IsKeyDown(kVirtualKeyAlt), shift = IsKeyDown(kVirtualKeyShift);
  const bool fresh = newMask && !alt && !shift;
  char name[kNameSize] = "";
  uint16_t id = 0;
  HRGN old = fresh || !frame ? nullptr : LoadMaskOnto(frame->maskName, reference, nullptr);
  if (fresh) {
    id = NewMaskName(name, ownerWindow);
  } else if (old) {
    CombineRgn(drawn, old, drawn, alt ? RGN_DIFF : RGN_OR);
    std::snprintf(name, sizeof name, "%s", frame->maskName);
    id = FindMaskId(name);
  } else {
    if (IsKeyDown(kVirtualKeyControl))
      InvertMaskInRect(drawn, reference.left, reference.top, reference.right, reference.bottom);
    id = NewMaskName(name, ownerWindow);
  }
  DeleteRegion(old);
  if (id != 0 && name[0] && StoreMaskFrom(drawn, reference, reference, id, name) && frame) CopyMaskName(frame, name);
}

}  // namespace

bool IsMaskTracking() { return gTracking; }
bool IsMaskMoving() { return gMoving; }

bool GetMaskToolCursorId(bool setDefault, int tool) {
  const bool polygon = tool == kMaskToolPolygon;
  uint16_t id = 0;
  if (gMoving)
    id = kCursorMoveMask;
  else if (polygon && gTracking && gAtPolygonStart)
    id = kCursorPolygonClose;
  else if (IsKeyDown(kVirtualKeyAlt))
    id = polygon ? kCursorPolygonSubtract : kCursorLassoSubtract;
  else if (IsKeyDown(kVirtualKeyShift) || gTracking)
    id = polygon ? kCursorPolygonAdd : kCursorLassoAdd;
  else if (setDefault)
    id = polygon ? kCursorPolygon : kCursorLasso;
  return id != 0 && SetCursorById(id);
}

void TrackLassoPoints(HWND control, HDC dc, const RECT& reference, MaskPointList* list) {
  const WinRect bounds{reference.left, reference.top, reference.right, reference.bottom};
  const POINT start = CursorIn(control);
  StartLasso(list, WinPoint{start.x, start.y}, bounds);
  while (IsKeyDown(kVirtualKeyLeftButton)) {
    GetMaskToolCursorId(false, kMaskToolLasso);
    const POINT cursor = CursorIn(control);
    if (AddLassoPoint(list, WinPoint{cursor.x, cursor.y}, bounds))
      DrawPolyline(dc, *list);
    else
      SleepMs(kIdleStepMs);
  }
  CloseOutline(list);
  DrawPolyline(dc, *list);
}

void TrackPolygonPoints(HWND control, HDC dc, const RECT&, MaskPointList* list) {
  list->points.clear();
  bool wasDown = false, band = false;
  POINT bandEnd{};
  // The rubber band from the last vertex, drawn and erased with the inverting mix.
  auto invertBand = [&]() {
    const WinPoint last = list->points.back();
    const int mix = SetROP2(dc, R2_NOT);
    MoveToEx(dc, last.x, last.y, nullptr);
    LineTo(dc, bandEnd.x, bandEnd.y);
    SetROP2(dc, mix);
  };
  for (;;) {
    const POINT cursor = CursorIn(control);
    const bool down = IsKeyDown(kVirtualKeyLeftButton);
    if (IsKeyDown(kVirtualKeyEscape) || !IsWindow(control)) {
      // Given up: nothing is kept.
      if (band) invertBand();
      list->points.clear();
      break;
    }
    const bool hasStart = !list->points.empty();
    gAtPolygonStart = hasStart && IsNearStartPoint(list->points.front().x, list->points.front().y, cursor.x, cursor.y,
                                                   kMaskPointTolerance);
    GetMaskToolCursorId(false, kMaskToolPolygon);
    const bool moved = hasStart && (!band || cursor.x != bandEnd.x || cursor.y != bandEnd.y);
    if (moved) {
      if (band) invertBand();
      bandEnd = cursor;
      invertBand();
      band = true;
    }
    if (wasDown && !down) {
      if (band) invertBand();
      band = false;
      const bool closed = AddPolygonVertex(list, WinPoint{cursor.x, cursor.y});
      DrawPolyline(dc, *list);
      if (closed) break;
    } else if (!moved && down == wasDown) {
      SleepMs(kIdleStepMs);
    }
    wasDown = down;
  }
  gAtPolygonStart = false;
}

void DrawMaskWithMouse(HWND ownerDialog, HWND ownerWindow, bool newMask, int tool) {
  HWND control = PreviewOf(ownerDialog);
  if (!control) return;
  gTracking = true;
  HDC dc = GetDC(control);
  HRGN clip = PushPreviewClip(true, dc);
  const RECT stored = StoredReference(), shown = ShownReference();
  MaskPointList list;
  HPEN pen = CreatePen(PS_DOT, 1, RGB(0, 0, 0));
  HGDIOBJ penBefore = SelectObject(dc, pen);
  if (tool == kMaskToolLasso)
    TrackLassoPoints(control, dc, shown, &list);
  else if (tool == kMaskToolPolygon)
    TrackPolygonPoints(control, dc, shown, &list);
  HRGN drawn = BuildPolygonRegion(list);
  SelectObject(dc, penBefore);
  DeleteObject(pen);
  SetCursor(LoadCursorA(nullptr, MAKEINTRESOURCEA(32512)));
  if (drawn) {
    if (!EqualRect(&shown, &stored)) ScaleRegionToRect(drawn, shown, stored);
    StoreDrawnMask(drawn, stored, ownerWindow, newMask);
    DeleteRegion(drawn);
  }
  PopPreviewClip(clip, dc);
  ReleaseDC(control, dc);
  RepaintPreview(control);
  gTracking = false;
}

void MoveMaskWithMouse(HWND ownerDialog, const char* name) {
  HWND control = PreviewOf(ownerDialog);
  if (!control || !name || !*name) return;
  gMoving = true;
  // Painted again, the mask's outline is inverting from now on.
  InvalidateMaskArea(ownerDialog, name, nullptr);
  UpdateWindow(control);
  HDC dc = GetDC(control);
  HRGN clip = PushPreviewClip(true, dc);
  const RECT shown = ShownReference();
  RECT reference;
  if (HRGN region = LoadMaskOnto(name, shown, &reference)) {
    const uint16_t style = CurrentFrameAnimatedStyle();
    const bool paintedWithFrame = gCurrentFrame && std::strcmp(gCurrentFrame->maskName, name) == 0;
    if (!paintedWithFrame) FrameMaskRegion(region, dc, style, true);
    SetCursorById(kCursorMoveMask);
    RECT preview;
    GetPreviewRectOnScreen(&preview, false);
    POINT last = CursorIn(control);
    while (IsKeyDown(kVirtualKeyLeftButton)) {
      const POINT cursor = CursorIn(control);
      RECT box;
      GetRgnBox(region, &box);
      const RECT from = box;
      OffsetRect(&box, cursor.x - last.x, cursor.y - last.y);
      // Back inside the preview: the right edge first, then the left, the bottom, the top.
      if (box.right > preview.right) OffsetRect(&box, preview.right - box.right, 0);
      if (box.left < preview.left) OffsetRect(&box, preview.left - box.left, 0);
      if (box.bottom > preview.bottom) OffsetRect(&box, 0, preview.bottom - box.bottom);
      if (box.top < preview.top) OffsetRect(&box, 0, preview.top - box.top);
      last = cursor;
      if (box.left != from.left || box.top != from.top) {
        FrameMaskRegion(region, dc, style, true);
        OffsetRgn(region, box.left - from.left, box.top - from.top);
        FrameMaskRegion(region, dc, style, true);
      } else {
        SleepMs(kIdleStepMs);
      }
    }
    SetCursor(LoadCursorA(nullptr, MAKEINTRESOURCEA(32512)));
    if (const uint16_t id = FindMaskId(name)) StoreMaskFrom(region, shown, reference, id, name);
    DeleteRegion(region);
  }
  PopPreviewClip(clip, dc);
  ReleaseDC(control, dc);
  gMoving = false;
  RepaintPreview(control);
}

void DrawMaskRegion(HRGN region, RECT* reference, HDC dc) {
  MapOnto(region, reference, ShownReference());
  HRGN clip = PushPreviewClip(true, dc);
  FrameMaskRegion(region, dc, CurrentFrameAnimatedStyle(), gMoving);
  PopPreviewClip(clip, dc);
}

void DrawMaskOnPreview(HWND ownerDialog, const char* name, bool allowHatch, HDC dc) {
  HWND control = PreviewOf(ownerDialog);
  RECT reference;
  HRGN region = control && name && *name ? LoadMaskGdiRegion(0, name, &reference) : nullptr;
  if (!region) return;
  HDC own = dc ? dc : GetDC(control);
  DrawMaskRegion(region, &reference, own);
  HWND active = GetActiveWindow();
  const bool hatch = allowHatch && ownerDialog && active && active == GetForegroundWindow() && HatchKeysHeld();
  if (hatch) {
    RECT preview;
    GetPreviewRectOnScreen(&preview, false);
    HRGN outside = CreateRectRgnIndirect(&preview);
    CombineRgn(outside, outside, region, RGN_DIFF);
    HRGN clip = PushPreviewClip(true, own);
    HatchMaskRegion(outside, own, kMaskHatchColour);
    PopPreviewClip(clip, own);
    DeleteRegion(outside);
  }
  if (!dc) ReleaseDC(control, own);
  DeleteRegion(region);
  if (!hatch) return;
  // Shown until Ctrl or Alt is let go or Shift pressed.
  while (HatchKeysHeld()) {
    CursorScreenPosition();
    SleepMs(kIdleStepMs);
  }
  RepaintPreview(control);
}

void InvalidateMaskAreaInDialog(const char* name, RECT* rect) {
  SetRectEmpty(rect);
  if (HRGN region = LoadMaskOnto(name, ShownReference(), nullptr)) {
    GetRgnBox(region, rect);
    DeleteRegion(region);
  }
}

void InvalidateMaskArea(HWND ownerDialog, const char* name, const RECT* fallback) {
  HWND control = PreviewOf(ownerDialog);
  if (!control) return;
  RECT box;
  InvalidateMaskAreaInDialog(name, &box);
  if (!IsRectEmpty(&box))
    InvalidateRect(control, &box, FALSE);
  else if (fallback)
    InvalidateRect(control, fallback, FALSE);
}
