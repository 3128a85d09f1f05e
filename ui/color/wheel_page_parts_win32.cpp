/*
 * Runs the wheel and bars of a dialog page, where a row of six colour values is dragged on the
 * wheel. RenderWheel draws the row and leaves hit rectangles in screen coordinates; SetWheelCursor
 * and PressWheelOrBar test those, so the wheel must be rendered before it can be pressed. A press
 * fills a WheelDrag or a BarRepeat and starts its timer, moves write through the WheelRow, and
 * ReleaseWheelOrBar clears both. File-wide state holds one set of painted controls and one pair of
 * hooks, so each set-up call needs its matching removal before the next.
 */
#include "ui/color/wheel_page_parts_win32.h"

#include <cstdio>
#include <cstring>

#include "foundation/dialogs/win32/dialog_items_win32.h"
#include "foundation/global_dib.h"
#include "foundation/orientation_maps.h"
#include "foundation/system.h"
#include "foundation/win32/gdi_helpers_win32.h"
#include "frames/frame_region_paint.h"
#include "frames/orientation/preview_orientation.h"
#include "frames/param_snapshot.h"
#include "session/preview_store.h"
#include "state/data_source_state.h"
#include "tone/tone_working_copy.h"
#include "ui/color/mask_combo_win32.h"
#include "ui/color/matrix_page_win32.h"
#include "ui/color/selective_color_dialog_win32.h"
#include "ui/frames/mask_tools_win32.h"
#include "ui/shell/main_dialog_support.h"
#include "ui/shell/win32/preview_window_win32.h"
#include "ui/tone/tool_dialog_frame_win32.h"

namespace {

constexpr int kResetButton = 3;
constexpr uint32_t kResetString = 400, kResetAllString = 401;
constexpr uint16_t kCursorOutwards = 261, kCursorInwards = 262, kCursorPick = 435;
// The wheel's dots in drawing and hit-testing order: red, green, blue, yellow, cyan, magenta.
constexpr int kDotOrder[kWheelColours] = {0, 1, 2, 5, 3, 4};

// One procedure is kept for the whole set, so the controls passed to SubclassPaintedControls must
// all have had the same window procedure before.
struct Painted {
  WNDPROC staticProc = nullptr;
  void (*paint)(int control) = nullptr;
};
Painted gPainted;

// While page is null, both hook procedures pass their messages on.
struct Hooks {
  HWND page = nullptr;
  bool (*pick)(POINT) = nullptr;
  HHOOK filter = nullptr, mouse = nullptr;
};
Hooks gHooks;

LRESULT CALLBACK SelectiveColorPageControlProc(HWND control, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_PAINT) {
    // No BeginPaint runs here, so this call ends the paint request; without it Windows would keep
    // sending WM_PAINT. The paint callback has to get its own device context.
    ValidateRect(control, nullptr);
    if (gPainted.paint) gPainted.paint(GetDlgCtrlID(control));
    return 0;
  }
  return CallWindowProcA(gPainted.staticProc, control, message, wParam, lParam);
}

RECT ToScreen(HWND control, RECT r) {
  MapWindowPoints(control, nullptr, reinterpret_cast<POINT*>(&r), 2);
  return r;
}

// The 1 is added because right and bottom are exclusive: x 10 with radius 4 gives 6 to 15, nine
// pixels. Centre undoes this: (6 + 15 - 1) / 2 = 10.
RECT Around(WheelPoint p, int32_t radius) { return {p.x - radius, p.y - radius, p.x + radius + 1, p.y + radius + 1}; }

void FilledCircle(HDC dc, WheelPoint p, int32_t radius, COLORREF colour) {
  HBRUSH brush = CreateSolidBrush(colour);
  HGDIOBJ oldBrush = SelectObject(dc, brush);
  const RECT r = Around(p, radius);
  Ellipse(dc, r.left, r.top, r.right, r.bottom);
  SelectObject(dc, oldBrush);
  DeleteObject(brush);
}

WheelPoint ClientCentre(const RECT& client) {
  return {(client.left + client.right) / 2, (client.top + client.bottom) / 2};
}

// Paints back to front: ring, centre dot, then each colour's dot, value line and handle. Hit
// rectangles come from the same centre and radius as the circles, but in screen coordinates, so
// they go stale when the control moves.
void DrawWheelInto(HDC dc, const RECT& client, HWND control, const WheelPicture& picture, const MatrixWheelGeometry& g,
                   WheelHits* hits) {
  const WheelPoint c = ClientCentre(client);
  HBRUSH face = GetSysColorBrush(COLOR_MENU);
  FillRect(dc, &client, face);
  HGDIOBJ oldPen = SelectObject(dc, GetStockObject(BLACK_PEN));
  HGDIOBJ oldBrush = SelectObject(dc, face);
  Ellipse(dc, c.x - g.wheelRadius, c.y - g.wheelRadius, c.x + g.wheelRadius + 1, c.y + g.wheelRadius + 1);
  SelectObject(dc, oldBrush);
  FilledCircle(dc, c, g.dotRadius, picture.centre);
  hits->centre = ToScreen(control, Around(c, g.dotRadius));
  for (int n = 0; n < kWheelColours; ++n) {
    const int i = kDotOrder[n];
    const WheelPoint dot = PointAtAngle(c, g.wheelRadius, kColourAngle[i]);
    FilledCircle(dc, dot, g.dotRadius, picture.dot[i]);
    hits->dot[i] = ToScreen(control, Around(dot, g.dotRadius));
    // Emptied before the line is worked out, so a colour without a line keeps no handle from an
    // earlier drawing.
    hits->handle[i] = RECT{};
    ValueLine line{};
    if (!MatrixValueLine(c, i, picture.values[i], picture.range, g, &line)) continue;
    HPEN pen = CreatePen(line.dotted ? PS_DOT : PS_SOLID, 1, RGB(0, 0, 0));
    SelectObject(dc, pen);
    MoveToEx(dc, line.from.x, line.from.y, nullptr);
    LineTo(dc, line.to.x, line.to.y);
    // The stock pen returns first because a selected pen can't be deleted, and because the
    // handle's outline must be solid even after a dotted line.
    SelectObject(dc, GetStockObject(BLACK_PEN));
    DeleteObject(pen);
    FilledCircle(dc, line.to, g.handleRadius, RGB(0, 0, 0));
    hits->handle[i] = ToScreen(control, Around(line.to, g.handleRadius));
  }
  SelectObject(dc, oldPen);
}

bool InRect(const RECT& r, POINT p) { return r.right > r.left && PtInRect(&r, p); }

WheelPoint Centre(const RECT& r) { return {(r.left + r.right - 1) / 2, (r.top + r.bottom - 1) / 2}; }

// A value equal to the last one written returns at once, so small pointer moves neither redraw the
// wheel nor restart the 200 ms wait. Stored runs once after the sets, even when all six colours
// change.
void WriteDragValue(WheelDrag* d, int32_t value, WheelRow& row) {
  if (value == d->lastApplied) return;
  for (int i = 0; i < kWheelColours; ++i)
    if (d->allTargets || i == d->colour) row.Set(i, static_cast<int16_t>(value));
  row.Stored();
  d->lastApplied = value;
  d->pendingRefresh = true;
  d->changedAt = TickCountMs();
}

bool HasMask() { return gCurrentFrame && gCurrentFrame->maskName[0]; }

LRESULT CALLBACK PageMouseHook(int code, WPARAM wParam, LPARAM lParam) {
  const MOUSEHOOKSTRUCT* mouse = reinterpret_cast<const MOUSEHOOKSTRUCT*>(lParam);
  HWND main = static_cast<HWND>(gMainDialog);
  // Only HC_ACTION counts, so a message that is peeked at but left in the queue doesn't pick
  // twice. Everything else goes on to the next hook.
  if (code == HC_ACTION && mouse && gHooks.page && main && (mouse->hwnd == main || IsChild(main, mouse->hwnd))) {
    if (wParam == WM_NCLBUTTONDOWN && OverMainPreview(mouse->pt)) {
      // The handler's answer is dropped: the press is swallowed even when nothing was picked.
      if (gHooks.pick) gHooks.pick(mouse->pt);
      return 1;
    }
    if (wParam == WM_NCMOUSEMOVE && IsCursorOverPreview() && !IsMaskTracking()) {
      ShowPreviewCursor();
      return 1;
    }
  }
  return CallNextHookEx(gHooks.mouse, code, wParam, lParam);
}

// The main accelerators reach the page (Ctrl+Z, Alt+"+", Ctrl+A).
LRESULT CALLBACK PageMessageFilter(int code, WPARAM wParam, LPARAM lParam) {
  MSG* message = reinterpret_cast<MSG*>(lParam);
  // The dialog's modal loop doesn't translate the main accelerators, so it is done here before the
  // loop handles the message. The page is compared separately because IsChild is false for the
  // window itself.
  if (code == MSGF_DIALOGBOX && message && gHooks.page && gMainAccelerators[0] &&
      (message->hwnd == gHooks.page || IsChild(gHooks.page, message->hwnd)) &&
      TranslateAcceleratorA(gHooks.page, static_cast<HACCEL>(gMainAccelerators[0]), message))
    return 1;
  return CallNextHookEx(gHooks.filter, code, wParam, lParam);
}

}  // namespace

// STM_SETIMAGE hands back the previous bitmap, which is deleted here, so a static may only hold
// bitmaps that nothing else uses.
void SetStaticImage(HWND page, int control, uint16_t bitmap) {
  HBITMAP image = LoadBitmapResource(bitmap);
  HBITMAP old = reinterpret_cast<HBITMAP>(
      SendDlgItemMessageA(page, control, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(image)));
  if (old && old != image) DeleteObject(old);
}

void FreeStaticImage(HWND page, int control) {
  HBITMAP old = reinterpret_cast<HBITMAP>(SendDlgItemMessageA(page, control, STM_SETIMAGE, IMAGE_BITMAP, 0));
  if (old) DeleteObject(old);
}

void PaintStretchedBitmap(HWND page, int id, uint16_t bitmapId) {
  HWND control = GetDlgItem(page, id);
  HBITMAP bitmap = LoadBitmapResource(bitmapId);
  if (!control || !bitmap) return;
  BITMAP info = {};
  GetObjectA(bitmap, sizeof info, &info);
  RECT client = {};
  GetClientRect(control, &client);
  HDC dc = GetDC(control);
  HDC memory = CreateCompatibleDC(dc);
  HGDIOBJ old = SelectObject(memory, bitmap);
  SetStretchBltMode(dc, COLORONCOLOR);
  StretchBlt(dc, 0, 0, client.right, client.bottom, memory, 0, 0, info.bmWidth, info.bmHeight, SRCCOPY);
  SelectObject(memory, old);
  DeleteDC(memory);
  ReleaseDC(control, dc);
  DeleteObject(bitmap);
}

// Restore a set before subclassing it again: a second call would save
// SelectiveColorPageControlProc as the original procedure, which would then call itself without
// end.
void SubclassPaintedControls(HWND page, const int* controls, int count, void (*paint)(int control)) {
  gPainted.paint = paint;
  for (int n = 0; n < count; ++n)
    gPainted.staticProc = reinterpret_cast<WNDPROC>(SetWindowLongPtrA(
        GetDlgItem(page, controls[n]), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(SelectiveColorPageControlProc)));
}

void RestorePaintedControls(HWND page, const int* controls, int count) {
  for (int n = 0; n < count; ++n)
    SetWindowLongPtrA(GetDlgItem(page, controls[n]), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(gPainted.staticProc));
  gPainted = Painted{};
}

// The update rectangle is read first because BeginPaint clears it. Controls that meet it are only
// invalidated here; their drawing follows in SelectiveColorPageControlProc.
void PaintPageControls(HWND page, const int* controls, int count) {
  RECT update = {};
  GetUpdateRect(page, &update, FALSE);
  PAINTSTRUCT ps;
  BeginPaint(page, &ps);
  EndPaint(page, &ps);
  for (int n = 0; n < count; ++n) {
    RECT r = {}, meet = {};
    GetWindowRect(GetDlgItem(page, controls[n]), &r);
    MapWindowPoints(nullptr, page, reinterpret_cast<POINT*>(&r), 2);
    if (IntersectRect(&meet, &r, &update)) InvalidateRect(GetDlgItem(page, controls[n]), nullptr, FALSE);
  }
}

MatrixWheelGeometry WheelGeometryOf(HWND page) {
  RECT client = {};
  GetClientRect(GetDlgItem(page, kWheelControl), &client);
  return ComputeMatrixWheelGeometry(client.right, client.bottom);
}

// The caller owns the bitmap. The screen context gives it the display's colours, where a fresh
// memory context would give a monochrome one. A resized control needs a new bitmap, since
// RenderWheel draws to the current client size.
HBITMAP CreateWheelBitmap(HWND page) {
  RECT client = {};
  GetClientRect(GetDlgItem(page, kWheelControl), &client);
  HDC screen = GetDC(nullptr);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, client.right, client.bottom);
  ReleaseDC(nullptr, screen);
  return bitmap;
}

// Returns with the hits unchanged when the bitmap or the control is missing. Drawing off-screen
// and copying once keeps the wheel from flickering during a drag.
void RenderWheel(HWND page, HBITMAP bitmap, const WheelPicture& picture, const MatrixWheelGeometry& g, WheelHits* hits) {
  HWND control = GetDlgItem(page, kWheelControl);
  if (!bitmap || !control) return;
  RECT client = {};
  GetClientRect(control, &client);
  HDC dc = GetDC(control);
  HDC memory = CreateCompatibleDC(dc);
  HGDIOBJ old = SelectObject(memory, bitmap);
  DrawWheelInto(memory, client, control, picture, g, hits);
  // Only the inscribed ellipse is copied: the corners stay untouched.
  HRGN clip = CreateEllipticRgn(client.left, client.top, client.right + 1, client.bottom + 1);
  // SelectClipRgn works with a copy, so the region can be deleted afterwards; the later null call
  // lifts the clipping.
  SelectClipRgn(dc, clip);
  BitBlt(dc, 0, 0, client.right, client.bottom, memory, 0, 0, SRCCOPY);
  SelectClipRgn(dc, nullptr);
  DeleteObject(clip);
  SelectObject(memory, old);
  DeleteDC(memory);
  ReleaseDC(control, dc);
}

// Handles are tested before dots and dots before the centre, as in StartWheelDrag, so the cursor
// fits the kind of part a press would take. Over a handle the sign decides: -30 gives 262, 30
// gives 261.
uint16_t WheelCursorAt(const WheelHits& hits, const int16_t values[kWheelColours], POINT p) {
  for (int i = 0; i < kWheelColours; ++i)
    if (InRect(hits.handle[i], p)) return values[i] < 0 ? kCursorInwards : kCursorOutwards;
  for (int i = 0; i < kWheelColours; ++i)
    if (InRect(hits.dot[i], p)) return kCursorInwards;
  return InRect(hits.centre, p) ? kCursorOutwards : 0;
}

// Only reads the row; writing starts with MoveWheelDrag. The tests of kind stop at the first hit,
// so a handle lying over a dot wins.
WheelDrag StartWheelDrag(HWND page, const WheelHits& hits, POINT screen, const MatrixWheelGeometry& g, WheelRow& row,
                         bool allTargets) {
  WheelDrag d;
  HWND control = GetDlgItem(page, kWheelControl);
  RECT wheelRect = {}, client = {};
  GetWindowRect(control, &wheelRect);
  GetClientRect(control, &client);
  // The drag works in screen coordinates: a control at x 400 with a client width of 200 has its
  // centre at 500. This relies on the client area starting at the window's corner.
  const WheelPoint c = {wheelRect.left + ClientCentre(client).x, wheelRect.top + ClientCentre(client).y};
  for (int n = 0; n < kWheelColours && !d.kind; ++n)
    if (InRect(hits.handle[kDotOrder[n]], screen)) d.kind = 1, d.colour = kDotOrder[n];
  for (int n = 0; n < kWheelColours && !d.kind; ++n)
    if (InRect(hits.dot[kDotOrder[n]], screen)) d.kind = 2, d.colour = kDotOrder[n];
  if (!d.kind && InRect(hits.centre, screen)) d.kind = 3;
  if (d.kind == 1 || d.kind == 2) {
    const int16_t value = row.Get(d.colour);
    d.handle = StartHandleDrag(c, d.colour, value, d.kind == 2, g);
    d.lastApplied = value;
  } else if (d.kind == 3) {
    d.colour = 0;
    // A centre drag can pass over several colours, so all six starting values are kept for
    // MoveWheelDrag to put back. Colour 0 is only a placeholder until the first move gives a
    // direction.
    for (int i = 0; i < kWheelColours; ++i) d.startValues[i] = row.Get(i);
    d.lastApplied = d.startValues[0];
    d.origin = Centre(hits.centre);
  }
  d.allTargets = allTargets;
  d.last = screen;
  return d;
}

void MoveWheelDrag(WheelDrag* d, POINT screen, int32_t range, const MatrixWheelGeometry& g, WheelRow& row) {
  if (screen.x == d->last.x && screen.y == d->last.y) return;
  d->last = screen;
  const WheelPoint p = {screen.x, screen.y};
  if (d->kind == 1 || d->kind == 2) {
    WriteDragValue(d, HandleDragValue(d->handle, p, range, g), row);
  } else if (d->kind == 3) {
    const int colour = ColourOfDirection(AngleBetweenPoints(d->origin, p));
    // When the pointer swings to another colour, the one left behind gets its starting value back:
    // if colour 1 began at 20 and now shows 45, it returns to 20. lastApplied switches to the new
    // colour's starting value, so WriteDragValue compares against the right colour.
    if (colour != d->colour) {
      row.Set(d->colour, d->startValues[d->colour]);
      row.Stored();
      d->lastApplied = d->startValues[colour];
      d->colour = colour;
      d->pendingRefresh = true;
    }
    WriteDragValue(d, CentreDragValue(d->origin, p, range, g), row);
  }
}

// A value written at 1000 ms is due from 1200 ms, and each newer value starts the wait again.
// Clearing the flag gives one refresh per pause.
bool WheelDragRefreshDue(WheelDrag* d) {
  if (!d->pendingRefresh || TickCountMs() - d->changedAt < 200) return false;
  d->pendingRefresh = false;
  return true;
}

BarRepeat StartBarRepeat(HWND page, POINT screen, bool shift) {
  BarRepeat repeat;
  RECT r = {};
  for (int id : {kBarLightnessControl, kBarSaturationControl, kBarHueControl}) {
    GetWindowRect(GetDlgItem(page, id), &r);
    if (PtInRect(&r, screen)) {
      repeat.control = id;
      break;
    }
  }
  if (!repeat.control) return repeat;
  // For a bar from y 100 to 121 the middle is 110, which itself counts as lower. The active area
  // is cut to the pressed half, so BarRepeatActive turns false once the pointer crosses into the
  // half with the opposite step.
  const int middle = r.top + (r.bottom - r.top) / 2;
  const bool lower = screen.y >= middle;
  repeat.step = (lower ? 1 : -1) * (shift ? 10 : 1);
  repeat.activeArea = r;
  if (lower) repeat.activeArea.top = middle;
  else repeat.activeArea.bottom = middle;
  return repeat;
}

// Any other id gives hue, even 0, so callers must first check that a bar was hit.
MatrixBar BarOfControl(int control) {
  return control == kBarLightnessControl ? kBarLightness : control == kBarSaturationControl ? kBarSaturation : kBarHue;
}

bool BarRepeatActive(const BarRepeat& repeat) {
  const WinPoint cursor = CursorScreenPosition();
  const POINT p = {cursor.x, cursor.y};
  return PtInRect(&repeat.activeArea, p) != FALSE;
}

bool PressWheelOrBar(HWND page, POINT screen, const WheelHits& hits, const MatrixWheelGeometry& g, WheelRow& row,
                     bool allTargets, WheelDrag* drag, BarRepeat* bar) {
  RECT r = {};
  GetWindowRect(GetDlgItem(page, kWheelControl), &r);
  if (PtInRect(&r, screen)) {
    // Taken before the drag can write to the row, so the snapshot holds the values from before the
    // press.
    SaveParamSnapshotNoFlag();
    SetTimer(page, kWheelDragTimer, 750, nullptr);
    // StartWheelDrag returns a new WheelDrag with cursor 0, so the cursor found while hovering is
    // carried over for SetWheelCursor to show during the drag.
    const uint16_t cursor = drag->cursor;
    *drag = StartWheelDrag(page, hits, screen, g, row, allTargets);
    drag->cursor = cursor;
  } else {
    *bar = StartBarRepeat(page, screen, IsKeyDown(VK_SHIFT));
    // A miss leaves before the snapshot, timer and capture, so there is nothing to undo.
    if (!bar->control) return false;
    SaveParamSnapshotNoFlag();
    SetTimer(page, kBarRepeatTimer, 70, nullptr);
  }
  // With the capture, moves and the release reach the page even after the pointer has left it.
  SetCapture(page);
  return true;
}

bool ReleaseWheelOrBar(HWND page, WheelDrag* drag, BarRepeat* bar) {
  bool refresh = true;
  if (drag->kind) {
    KillTimer(page, kWheelDragTimer);
    // Nothing is due if WheelDragRefreshDue has already reported the last change.
    refresh = drag->pendingRefresh;
  } else {
    KillTimer(page, kBarRepeatTimer);
  }
  *drag = WheelDrag{};
  *bar = BarRepeat{};
  // Both states are cleared by now, so a handler of the WM_CAPTURECHANGED sent here finds no drag
  // running.
  ReleaseCapture();
  return refresh;
}

// Needs a current frame, and opened must be a separate copy: a reference to the current frame
// itself would undo nothing.
void CancelPage(HWND page, const FrameRecord& opened) {
  HWND main = static_cast<HWND>(gMainDialog);
  // Done before and after the frame is replaced, because the two frames may name different masks.
  InvalidateMaskArea(main, gCurrentFrame->maskName, nullptr);
  const uint32_t mode = gCurrentFrame->selectiveColorMode;
  *gCurrentFrame = opened;
  gCurrentFrame->selectiveColorMode = mode;
  LoadToneWorkingCopy();
  RefreshMatrixPreview();
  InvalidateMaskArea(main, gCurrentFrame->maskName, nullptr);
  SendMessageA(GetParent(page), WM_COMMAND, IDCANCEL, 0);
}

bool SetWheelCursor(HWND page, const WheelHits& hits, const int16_t values[kWheelColours], WheelDrag* drag) {
  if (drag->kind) {
    if (drag->cursor) SetCursorById(drag->cursor);
    else SetCursor(LoadCursorA(nullptr, IDC_ARROW));
    return true;
  }
  HWND active = GetActiveWindow();
  if (active != page && active != GetParent(page)) return false;
  const WinPoint cursor = CursorScreenPosition();
  // Stored although no drag runs, so that PressWheelOrBar can carry it into one.
  drag->cursor = WheelCursorAt(hits, values, POINT{cursor.x, cursor.y});
  return drag->cursor && SetCursorById(drag->cursor);
}

// The timer is set again only while the left button is down, so the repeat ends even if the
// release message is missed.
bool NextBarRepeat(HWND page) {
  KillTimer(page, kBarRepeatTimer);
  if (!IsKeyDown(kVirtualKeyLeftButton)) return false;
  SetTimer(page, kBarRepeatTimer, 70, nullptr);
  return true;
}

void OnResetLabelTimer(HWND page, bool dragging) {
  char text[32] = "";
  LoadResourceString(ToolResourceModule(), IsKeyDown(VK_MENU) ? kResetAllString : kResetString, text, sizeof text);
  SetItemTextIfChanged(page, kResetButton, text);
  if (IsCursorOverPreview() && !IsMaskTracking() && !dragging) ShowPreviewCursor();
}

// GetActiveWindow knows only this thread's windows, so the comparison fails while another program
// is in front and the cursor is left alone.
void ShowPreviewCursor() {
  if (HasMask() && (IsKeyDown(VK_SHIFT) || IsKeyDown(VK_MENU))) GetMaskToolCursorId(false, gMaskToolMode);
  else if (GetForegroundWindow() == GetActiveWindow()) SetCursorById(kCursorPick);
}

void InstallPageHooks(HWND page, bool (*pick)(POINT screen)) {
  // Page and handler are stored before the hooks exist, since a hook can run as soon as it is set.
  // The mouse hook has thread id 0, so it isn't tied to this thread and needs a module handle;
  // PageMouseHook narrows it to the main window.
  gHooks.page = page;
  gHooks.pick = pick;
  gHooks.filter = SetWindowsHookExA(WH_MSGFILTER, PageMessageFilter, nullptr, GetCurrentThreadId());
  gHooks.mouse = SetWindowsHookExA(WH_MOUSE, PageMouseHook, ToolResourceModule(), 0);
}

void RemovePageHooks() {
  if (gHooks.filter) UnhookWindowsHookEx(gHooks.filter);
  if (gHooks.mouse) UnhookWindowsHookEx(gHooks.mouse);
  gHooks = Hooks{};
}

bool OverMainPreview(POINT screen) {
  HWND preview = MainPreviewControl();
  RECT r = {};
  return preview && GetWindowRect(preview, &r) && PtInRect(&r, screen);
}

// Every false return comes before the outputs are written, so they then keep their old values.
bool PickOnPreview(HWND page, POINT screen, uint8_t* red, uint8_t* green, uint8_t* blue) {
  if (!IsCursorOverPreview() || IsMaskTracking()) return false;
  if (HasMask() && (IsKeyDown(VK_SHIFT) || IsKeyDown(VK_MENU))) {
    SelectDrawMaskItem(page);
    return false;
  }
  if (!gPreviewBaseDib || !gCurrentFrame) return false;
  POINT client = screen;
  ScreenToClient(MainPreviewControl(), &client);
  WinRect image;
  GetGlobalDibRect(&image, gPreviewBaseDib);
  const PixelRect bounds{image.left, image.top, image.right, image.bottom};
  PixelPoint p{client.x, client.y};
  MapPointFromPreview(&p, &bounds, OrientationFlipX(), OrientationFlipY(), OrientationSwapAxes());
  if (p.x < image.left || p.x >= image.right || p.y < image.top || p.y >= image.bottom) return false;
  const ColorRef colour = AverageColorAroundPoint(gPreviewBaseDib, p.x, p.y, 0);
  *red = RedOf(colour), *green = GreenOf(colour), *blue = BlueOf(colour);
  // A copy is changed, so the live frame keeps its matrices. The colour is then corrected in place
  // through the output pointers.
  FrameRecord frame = *gCurrentFrame;
  std::memset(frame.selectiveColorMatrix, 0, sizeof frame.selectiveColorMatrix);
  std::memset(frame.colorMatrix12, 0, sizeof frame.colorMatrix12);
  ApplyFrameCorrectionsToColor(red, green, blue, frame, RegionPaintOptions{0});
  return true;
}

void WriteCellField(HWND page, int field, int16_t value) {
  char text[16] = "";
  if (value) std::snprintf(text, sizeof text, "%d", value);
  SetItemTextIfChanged(page, field, text);
}

POINT ScreenPointOf(HWND page, LPARAM lParam) {
  // LOWORD is unsigned, but under capture the pointer can lie left of or above the page: 0xFFFB
  // must be read as -5, not 65531.
  POINT p = {static_cast<int16_t>(LOWORD(lParam)), static_cast<int16_t>(HIWORD(lParam))};
  ClientToScreen(page, &p);
  return p;
}
