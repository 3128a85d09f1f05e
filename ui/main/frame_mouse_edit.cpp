/*
 * Turns presses on the preview into edits of the frame list, the focus marker, measuring lines and
 * the filmstrip point. PressOnPreview picks the action from the keys, gPreviewToolMode and what
 * lies under the press. The drags tracked here poll cursor and left button in a loop and return
 * only once the button is up. The list head is the frame being edited. Records hold inches while
 * mouse and outlines use control pixels, so DisplayedRect and TakeDisplayedRect convert between
 * the two. Outlines are inverted on the picture, so each must be inverted again with the same
 * rectangle to vanish.
 */
#include "ui/main/frame_mouse_edit.h"

#include "foundation/system.h"
#include "frames/frame_hit_test.h"
#include "frames/frame_limits.h"
#include "frames/frame_list.h"
#include "frames/frame_panel.h"
#include "frames/frame_record_init.h"
#include "frames/frame_tracking.h"
#include "foundation/orientation_maps.h"
#include "frames/orientation/preview_orientation.h"
#include "session/device_layer.h"
#include "session/preview_store.h"
#include "state/data_source_state.h"
#include "tone/tone_engine_state.h"
#include "tone/tone_working_copy.h"
#include "ui/main/floating_palette.h"
#include "ui/main/frame_drag_drop.h"
#include "ui/main/main_commands.h"
#include "ui/main/marked_points.h"
#include "ui/shell/main_dialog_support.h"
#include "ui/shell/pending_field_edit.h"
#include "ui/main/preview_cursor.h"
#include "ui/shell/preview_geometry.h"
#include "ui/main/preview_pipette.h"

namespace {

constexpr int32_t kSmallestNewFrame = 6;  // pixels either way
constexpr uint32_t kIdleStepMs = 5;
constexpr uint16_t kCursorFree = 124, kCursorUpDown = 125, kCursorSideways = 126;
constexpr int32_t kFocusPointMode = 9;
constexpr int32_t kFocusLineMode = 10;
constexpr int32_t kWhiteLineMode = 11;

WinRect ToWinRect(const Rect16& r) { return WinRect{r.left, r.top, r.right, r.bottom}; }

// The oriented rectangle, as the user sees it; TakeDisplayedRect is the way back, and both must
// pass the same orientation flag.
WinRect DisplayedRect(const FrameRecord& f) {
  return ToWinRect(FrameToPreviewRect(f.originX, f.originY, f.width, f.height, true, nullptr));
}

// The control's client rectangle: only its size counts.
WinRect ControlClient() { return WinRect{0, 0, RectWidth(gPreviewClientRect), RectHeight(gPreviewClientRect)}; }

// The press point in the image's axes, against which the frame's own sides are named.
WinPoint UnorientedPoint(WinPoint p) {
  WinRect client = ControlClient();
  // The control has the size of the turned picture, so with swapped axes the image's own bounds
  // are the exchanged ones: 300 x 200 becomes 200 x 300.
  if (OrientationSwapAxes()) client = WinRect{0, 0, client.bottom, client.right};
  const PixelRect bounds{0, 0, client.right, client.bottom};
  PixelPoint point{p.x, p.y};
  MapPointFromPreview(&point, &bounds, OrientationFlipX(), OrientationFlipY(), OrientationSwapAxes());
  return WinPoint{point.x, point.y};
}

// Goes through 16-bit pixels, so the record takes on the pixel grid of the preview. The four
// inches are left, top, width and height.
void TakeDisplayedRect(FrameRecord* f, const WinRect& r) {
  Rect16 packed;
  RectToRect16(r, &packed);
  double inches[4];
  PreviewRectToFrame(inches, packed, true);
  f->originX = inches[0];
  f->originY = inches[1];
  f->width = inches[2];
  f->height = inches[3];
}

bool SameRect(const WinRect& a, const WinRect& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// Right and bottom are outside: a rectangle from 10 to 20 contains 10 but not 20.
bool Inside(WinPoint p, const WinRect& r) { return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom; }

// Handed to each edge hit test, so that a press and a later query of the same point agree on the
// handle.
bool AllSizeLocks() { return gFrameSizeLocks.width && gFrameSizeLocks.height && gFrameSizeLocks.link; }

// The tone tools follow the current frame: channels 1-3 of an RGB frame, else the master.
void ToneToolsFollowCurrentFrame() {
  const FrameRecord* f = gCurrentFrame;
  // Without a current frame the channel mask and the working copy stay as they were.
  if (!f) return;
  gToneChannelMask = f->colorMode == kColorModeRgb ? kToneMaskAllColors : kToneMaskMaster;
  LoadToneWorkingCopy();
}

void ShowFrameFields(bool dataSize) {
  ShowScaleFields();
  ShowOutputSize();
  ShowOriginalSize();
  if (dataSize) ShowDataSize();
}

// The cursor in control coordinates, read with the buttons of this step.
WinPoint NextCursor(FrameEditView& view) { return view.ScreenToControl(CursorScreenPosition()); }

// One drag step of TrackFrameWithMouse.
struct Tracking {
  // Points at the record in the list, which the steps change in place while the button is held.
  FrameRecord* frame;
  TrackStart start;
  SizeLocks locks;
  bool swapAxes;
  // The same grip named twice: shownHandle by the side on the screen, frameHandle by the frame's
  // own side. They can differ when the preview is turned or mirrored.
  int shownHandle, frameHandle, axes;
  WinPoint press, anchor;
  // previous is the last accepted outline. It is what the next step compares with and what the
  // caller must invert to erase.
  WinRect client, previous;

  bool LockedCorner() const { return locks.Active() && IsCornerHandle(shownHandle); }

  // The new outline, or false when the step changes nothing.
  bool Step(WinPoint cursor, WinRect* outline) {
    // This return and the one for an unchanged outline come before the record is written, so false
    // means that the frame still matches previous.
    if (CursorCrossedAnchor(press, cursor, anchor, axes)) return false;
    WinRect r = TrackedRect(anchor, cursor, axes, previous, client);
    // When the ratio cannot be kept within the client, the step falls back on the last outline
    // instead of letting the corner break the lock.
    if (LockedCorner() && !ApplyCornerRatio(&r, shownHandle, start.ratio, client)) r = previous;
    WinRect limited;
    ClampFrameToScanArea(NormalizeClipRect(r, client), &limited, shownHandle);
    if (SameRect(limited, previous)) return false;
    // Kept before the record is overwritten, because the lock scales below need the rectangle from
    // before this step as well as the one from the press.
    const DRect before{frame->originX, frame->originY, frame->width, frame->height};
    TakeDisplayedRect(frame, limited);
    if (locks.Active()) {
      const DragSize size = DragSizeOfHandle(shownHandle, swapAxes);
      if (size == DragSize::kBoth) {
        DRect d{frame->originX, frame->originY, frame->width, frame->height};
        // The ratio is applied again in inches, since the way through whole pixels has rounded it.
        // It comes from the press, so rounding does not add up over the steps.
        KeepCornerRatio(&d, start.ratio, swapAxes, shownHandle);
        frame->originX = d.x;
        frame->originY = d.y;
        frame->width = d.width;
        frame->height = d.height;
        limited = DisplayedRect(*frame);
      }
      if (ApplySizeLockScales(frame, start, before, size, frameHandle, shownHandle, locks,
                              ClampScaleToResolutions)) {
        // The record may have another size now, so the outline is read from it again, the sides
        // opposite the grip are held against the previous outline, and the result is written back.
        // Record and outline must agree before the next step.
        limited = DisplayedRect(*frame);
        KeepOppositeSides(&limited, previous, shownHandle);
        TakeDisplayedRect(frame, limited);
      }
    }
    *outline = limited;
    return true;
  }
};

}  // namespace

int CurrentFrameHandleAt(WinPoint point) {
  // Only the head is tested; the result is 0 without a frame or when the press misses its edge.
  const FrameListNode* head = FrameListHead();
  return head ? HitTestFrameEdge(point, DisplayedRect(head->frame), AllSizeLocks()) : 0;
}

void TrackFrameWithMouse(WinPoint press, FrameEditView& view) {
  FrameListNode* head = FrameListHead();
  if (!head) return;
  FrameRecord& frame = head->frame;
  Tracking t{};
  t.frame = &frame;
  t.swapAxes = OrientationSwapAxes() != 0;
  t.locks = gFrameSizeLocks;
  // Taken once, before any step changes the record; all steps measure ratio and scales against it.
  t.start = TakeTrackStart(frame, t.swapAxes);
  t.press = press;
  t.client = ControlClient();
  t.previous = DisplayedRect(frame);
  t.shownHandle = HitTestFrameEdge(press, t.previous, AllSizeLocks());
  // Laid out without the orientation and tested against the unturned press, which gives the grip
  // in the frame's own axes.
  const Rect16 own = FrameToPreviewRect(frame.originX, frame.originY, frame.width, frame.height, false, nullptr);
  t.frameHandle = HitTestFrameEdge(UnorientedPoint(press), ToWinRect(own), AllSizeLocks());
  if (t.shownHandle == 0 || !view.BeginOutlines()) return;
  // The loop edits the record in place, so the area the frame covered at the press can only be
  // restored from this copy.
  const FrameRecord atPress = frame;
  WinPoint handlePoint;
  ResizeFrameByHandle(&t.anchor, &handlePoint, &t.axes, t.shownHandle, t.previous.left, t.previous.top,
                      t.previous.right, t.previous.bottom);
  // Starting at the press keeps a click without movement from changing the frame.
  WinPoint last = press;
  while (IsKeyDown(kVirtualKeyLeftButton)) {
    const WinPoint cursor = NextCursor(view);
    WinRect outline;
    if (!PointsEqual(cursor.x, cursor.y, last.x, last.y) && t.Step(cursor, &outline)) {
      // The old outline is erased before the new one is drawn, and previous moves on only after
      // both. Changing this order would leave traces on the picture.
      view.InvertOutline(t.previous);
      view.InvertOutline(outline);
      // While a locked corner is dragged, the data size is not shown anew.
      ShowFrameFields(!t.LockedCorner());
      t.previous = outline;
    } else {
      SleepMs(kIdleStepMs);
    }
    last = cursor;
    view.SampleDensitometerAtCursor();
  }
  view.EndOutlines();
  // When the negative tool's update returns true, the painting below is left out.
  if (view.SyncNegativeTool()) return;
  view.DrawAllFrames();
  // The old place is refreshed first; whether it reported an overlap decides the mode, 2 or 1, in
  // which the new place is refreshed.
  const bool overlap = RefreshPreviewAfterFrameChange(atPress, true, true, 0, view);
  RefreshPreviewAfterFrameChange(frame, false, true, overlap ? 2 : 1, view);
  view.DrawAllFrames();
}

// The centre pixel of the preview in inches of the scan area.
void PreviewCentreRect(double rect[4]) {
  // One pixel in the middle: a control of 640 x 480 gives the rectangle from 320, 240 to 321, 241,
  // converted to inches.
  const WinRect client = ControlClient();
  const int32_t x = client.right / 2, y = client.bottom / 2;
  Rect16 packed;
  RectToRect16(WinRect{x, y, x + 1, y + 1}, &packed);
  PreviewRectToFrame(rect, packed, true);
}

// The new node joins the list and becomes current before anything is drawn, with the preview's
// centre as its first place. From then on, each way out without a finished frame has to call
// RemoveCurrentFrame.
void DrawNewFrameWithMouse(WinPoint press, FrameEditView& view) {
  FrameListNode* node = NewFrameNode(gScanFrame);
  if (!node) return;
  double centre[4];
  PreviewCentreRect(centre);
  GiveDeviceDefaults(&node->frame, centre);
  AppendFrameNode(node);
  MakeFrameCurrent(0, node);
  if (!view.BeginOutlines()) {
    RemoveCurrentFrame();
    return;
  }
  const WinRect client = ControlClient();
  // Empty at first, so a click without a drag has width 0 and is dropped as too small.
  WinRect outline{press.x, press.y, press.x, press.y};
  bool drawn = false;
  WinPoint last = press;
  while (IsKeyDown(kVirtualKeyLeftButton)) {
    const WinPoint cursor = NextCursor(view);
    if (!PointsEqual(cursor.x, cursor.y, last.x, last.y)) {
      // On the first movement nothing has been drawn yet, and inverting here would leave a mark
      // instead of removing one.
      if (drawn) view.InvertOutline(outline);
      // The cursor may be left of or above the press, so the corners are put in order before the
      // outline is used.
      outline = NormalizeClipRect(WinRect{press.x, press.y, cursor.x, cursor.y}, client);
      view.InvertOutline(outline);
      drawn = true;
    } else {
      SleepMs(kIdleStepMs);
    }
    last = cursor;
    view.SampleDensitometerAtCursor();
  }
  WinRect limited;
  // Either side is enough: 5 x 40 pixels is dropped, 6 x 6 is large enough. A frame that the scan
  // area would have to limit is dropped too, not shortened.
  const bool small = RectWidth(outline) < kSmallestNewFrame || RectHeight(outline) < kSmallestNewFrame;
  if (small || ClampFrameToScanArea(outline, &limited, kNoFrameHandle)) {
    // Dropped without a trace: the previous frame is current again.
    if (drawn) view.InvertOutline(outline);
    view.EndOutlines();
    RemoveCurrentFrame();
    view.DrawAllFrames();
    return;
  }
  view.EndOutlines();
  TakeDisplayedRect(&node->frame, outline);
  ToneToolsFollowCurrentFrame();
  ShowFrameFields(true);
  RefreshPreviewAfterFrameChange(node->frame, false, true, 1, view);
  view.DrawAllFrames();
}

// The copy keeps its displayed size and gets its top left corner at the press: 40 x 30 pixels
// pressed at 100, 50 reach to 140, 80 before clipping.
void DuplicateFrameAtPress(WinPoint press, FrameEditView& view) {
  FrameListNode* copy = DuplicateCurrentFrame();
  if (!copy) return;
  const WinRect shown = DisplayedRect(copy->frame);
  const WinRect moved{press.x, press.y, press.x + RectWidth(shown), press.y + RectHeight(shown)};
  TakeDisplayedRect(&copy->frame, NormalizeClipRect(moved, ControlClient()));
  view.SyncNegativeTool();
  // The copy is painted with the other frames, the current frame on top.
  RefreshPreviewAfterFrameChange(FrameListHead()->frame, false, true, 2, view);
  view.DrawAllFrames();
}

void SelectFrameUnderCursor(WinPoint press, FrameEditView& view) {
  FrameListNode* head = FrameListHead();
  FrameListNode* hit = nullptr;
  // The search starts behind the head, which is current already, and the first hit in list order
  // wins. While zoomed no other frame can be chosen.
  for (FrameListNode* node = head ? head->next : nullptr; node && !hit && !gPreviewZoomed; node = node->next)
    if (Inside(press, DisplayedRect(node->frame))) hit = node;
  if (!hit) return;
  MakeFrameCurrent(0, hit);
  ToneToolsFollowCurrentFrame();
  ReloadFramePanel();
  RefreshPreviewAfterFrameChange(hit->frame, false, true, 0, view);
  view.DrawAllFrames();
  view.SetFrameCursor();
  // With the button still down the same press goes on as a drag. The chosen frame has to be
  // current by now, because the drag takes the list head.
  if (IsKeyDown(kVirtualKeyLeftButton)) DragFrameParameters(view);
}

// While zoomed a copy is not offered, in line with PressOnPreview, which makes no new frames then
// either.
uint32_t FrameDragEffects() { return gPreviewZoomed ? kDropEffectMove : kDropEffectCopy | kDropEffectMove; }

void DragFrameParameters(FrameEditView& view) {
  const FrameListNode* head = FrameListHead();
  if (!head) return;
  // The display is renewed only after a real drop. The head is read again there, since the drop
  // may have changed the list.
  if (DoFrameDragDrop(head->frame, FrameDragEffects()) != kDropEffectNone) ShowFramesAfterListChange(view);
}

void ShowFramesAfterListChange(FrameEditView& view) {
  if (!FrameListHead()) return;
  RefreshPreviewAfterFrameChange(FrameListHead()->frame, false, true, 2, view);
  view.DrawAllFrames();
  ToneToolsFollowCurrentFrame();
  ReloadFramePanel();
}

void DeleteCurrentFrameInteractive(FrameEditView& view) {
  const FrameListNode* head = FrameListHead();
  if (!head) return;
  // Copied by value, so that restoring the picture does not rest on a node about to be removed.
  const FrameRecord gone = head->frame;
  RestoreFrameArea(gone, view);
  RemoveCurrentFrame();
  ToneToolsFollowCurrentFrame();
  ReloadFramePanel();
  // After the last frame is gone there is no head to refresh, and the tone tools keep their state.
  if (FrameListHead()) RefreshPreviewAfterFrameChange(FrameListHead()->frame, false, true, 2, view);
  view.DrawAllFrames();
}

namespace {

struct MarkerDrag {
  // The drawing method is the part that differs between point and line markers, so both share one
  // loop.
  void (FrameEditView::*invert)(const WinRect&);
  bool byKeys;  // modifier keys hold the marker to one axis, shown by the cursor
};

// The marker follows the cursor's way from the press while the left button
// is held, kept inside the control and drawn inverted (twice erases it).
WinRect DragMarker(WinPoint press, const WinRect& start, const MarkerDrag& drag, FrameEditView& view) {
  const WinRect client = ControlClient();
  WinRect marker = start;
  // The start is limited as well, because a marker centred on a press near the edge would stick
  // out.
  MoveRectInside(&marker, client);
  (view.*drag.invert)(marker);
  WinPoint last = press;
  uint16_t shown = 0;
  while (IsKeyDown(kVirtualKeyLeftButton)) {
    const WinPoint cursor = NextCursor(view);
    // Measured from the press and not from the last step, so letting go of a modifier key brings
    // back the full way on both axes.
    int32_t dx = cursor.x - press.x, dy = cursor.y - press.y;
    if (drag.byKeys) {
      // Shift wins when both keys are down.
      const bool upDown = IsKeyDown(kVirtualKeyShift), sideways = !upDown && IsKeyDown(kVirtualKeyControl);
      if (upDown) dx = 0;
      if (sideways) dy = 0;
      const uint16_t cursorId = upDown ? kCursorUpDown : sideways ? kCursorSideways : kCursorFree;
      // shown starts at 0, which is none of the three cursors, so the first pass sets one; later
      // passes do so only on a change.
      if (cursorId != shown) view.ShowCursor(shown = cursorId);
    }
    WinRect moved{start.left + dx, start.top + dy, start.right + dx, start.bottom + dy};
    MoveRectInside(&moved, client);
    // Compared after limiting, so a marker held at the edge is not inverted again and again while
    // the cursor moves on outside.
    if (!SameRect(moved, marker)) {
      (view.*drag.invert)(marker);
      marker = moved;
      (view.*drag.invert)(marker);
    } else if (PointsEqual(cursor.x, cursor.y, last.x, last.y)) {
      SleepMs(kIdleStepMs);
    }
    last = cursor;
  }
  (view.*drag.invert)(marker);
  return marker;
}

}  // namespace

WinRect DragPointMarker(WinPoint press, WinRect marker, FrameEditView& view) {
  return DragMarker(press, marker, MarkerDrag{&FrameEditView::InvertFocusMarker, false}, view);
}

WinRect DragFocusPointMarker(WinPoint press, WinRect line, FrameEditView& view) {
  return DragMarker(press, line, MarkerDrag{&FrameEditView::InvertLineMarker, true}, view);
}

void SetFocusPointFromMarker(WinPoint press, FrameEditView& view) {
  FrameListNode* head = FrameListHead();
  // Without a frame or outlines the tool mode stays set, so the next press tries again.
  if (!head || !view.BeginOutlines()) return;
  const WinPoint size = view.FocusMarkerSize();
  // Half the size is taken off, which puts the press in the middle: size 16 at x = 100 gives 92 to
  // 108.
  const WinPoint corner{press.x - size.x / 2, press.y - size.y / 2};
  const WinRect marker = DragPointMarker(press, WinRect{corner.x, corner.y, corner.x + size.x, corner.y + size.y}, view);
  view.EndOutlines();
  Rect16 packed;
  RectToRect16(marker, &packed);
  PreviewRectToFrame(head->frame.focusRect, packed, true);
  // The mode serves for one marker; the next press edits frames again.
  gPreviewToolMode = 0;
  view.RepaintPreview();
}

// On false, inches is left unwritten, so a caller may use it only after true.
bool DragPreviewLine(WinPoint press, FrameEditView& view, double inches[4]) {
  const WinRect client = ControlClient();
  if (!Inside(press, client) || !view.BeginOutlines()) return false;
  // The line lies along the scan line of the image: across the preview unless the axes are swapped.
  const WinRect line = OrientationSwapAxes() ? WinRect{press.x, 0, press.x + 1, client.bottom}
                                             : WinRect{0, press.y, client.right, press.y + 1};
  const WinRect ended = DragFocusPointMarker(press, line, view);
  view.EndOutlines();
  Rect16 packed;
  RectToRect16(ended, &packed);
  PreviewRectToFrame(inches, packed, true);
  return true;
}

bool SetFilmstripOffsetPoint(WinPoint press) {
  // A press outside leaves the stored point as it was.
  if (!Inside(press, ControlClient())) return false;
  Rect16 packed;
  RectToRect16(WinRect{press.x, press.y, press.x + 1, press.y + 1}, &packed);
  PreviewRectToFrame(gFilmstripOffsetPoint, packed, true);
  return true;
}

// The order of the tests decides what a press means: fixed point, pending field, tool modes, then
// the current frame's grips, other frames, the current frame's inside and last free space.
void PressOnPreview(WinPoint press, FrameEditView& view) {
  // Shift pins a fixed measuring point, except in the pick and filmstrip modes.
  if (IsKeyDown(kVirtualKeyShift) && gPreviewToolMode != kPipetteToolMode && gPreviewToolMode != kFilmstripOffsetMode)
    return PlaceFixedPoint(press, view);
  // A field typed into moments ago is put back first; the press does nothing else.
  if (!FlushPendingFieldEdit()) return;
  if (gPreviewToolMode == kPipetteToolMode) {
    ApplyPreviewPipette(press, view);
    // One pick, or more while Alt is held: then the palette's pipette is off again.
    if (!IsKeyDown(kVirtualKeyAlt)) {
      gPreviewToolMode = 0;
      gActivePaletteTool = kToolNone;
    }
    return;
  }
  if (gPreviewToolMode == kFocusPointMode) return SetFocusPointFromMarker(press, view);
  if (gPreviewToolMode == kFocusLineMode || gPreviewToolMode == kWhiteLineMode) {
    // The line is shown and measured, not kept.
    double line[4];
    DragPreviewLine(press, view, line);
    gPreviewToolMode = 0;
    view.RepaintPreview();
    return;
  }
  if (gPreviewToolMode == kFilmstripOffsetMode) {
    // Cleared before the point is tested, so a press outside ends the mode too, but posts no
    // prescan.
    gPreviewToolMode = 0;
    if (SetFilmstripOffsetPoint(press)) {
      view.SetFrameCursor();
      PostDeviceCommand(kCommandDevicePrescan, true);
    }
    return;
  }
  // Any other tool mode swallows the press, so no frame is changed by it.
  if (gPreviewToolMode != 0) return;
  // Every frame press may change the current frame, and the marker belongs to it.
  view.DrawFocusPointMarker();
  const FrameListNode* head = FrameListHead();
  // The grips come first, so an edge of the current frame can be taken even where another frame
  // lies under it.
  if (head && CurrentFrameHandleAt(press) != 0) return TrackFrameWithMouse(press, view);
  // Another frame under the press is chosen even inside the current one: a frame
  // lying within the current frame could not be reached otherwise.
  if (head)
    for (const FrameListNode* node = head->next; node && !gPreviewZoomed; node = node->next)
      if (Inside(press, DisplayedRect(node->frame))) return SelectFrameUnderCursor(press, view);
  // Reached when no other frame holds the press, or while zoomed, when the others are not looked
  // at.
  if (head && Inside(press, DisplayedRect(head->frame))) return DragFrameParameters(view);
  // Free space: with Alt a copy of the current frame, else a new one; neither while zoomed or with Ctrl.
  if (gPreviewZoomed || IsKeyDown(kVirtualKeyControl)) return;
  if (IsKeyDown(kVirtualKeyAlt)) return DuplicateFrameAtPress(press, view);
  DrawNewFrameWithMouse(press, view);
}
