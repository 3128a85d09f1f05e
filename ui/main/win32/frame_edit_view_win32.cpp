/*
 * Passes the requests of the frame editing loops on to the preview control: drawing, cursor
 * shapes, sampling and repainting. The device context in dc_ is the state shared between calls:
 * BeginOutlines gets it, the Invert methods draw on it, and EndOutlines gives it back, so those
 * calls belong between the two. The remaining methods do not use it and can be called at other
 * times.
 */
#include "ui/main/win32/frame_edit_view_win32.h"

#include "foundation/memory.h"
#include "foundation/win32/global_dib_draw_win32.h"
#include "session/preview_store.h"
#include "ui/frames/frame_outline_win32.h"
#include "ui/main/win32/frame_overlay_win32.h"
#include "ui/sharpen/negative_tool_win32.h"
#include "ui/shell/densitometer_readout.h"
#include "ui/shell/main_dialog_support.h"

// The control is looked up once, so it must exist before the view is made and outlive it.
PreviewEditView::PreviewEditView(HWND dialog, int controlId)
    : dialog_(dialog), controlId_(controlId), control_(GetDlgItem(dialog, controlId)) {}

WinPoint PreviewEditView::ScreenToControl(WinPoint screen) {
  POINT p{screen.x, screen.y};
  ScreenToClient(control_, &p);
  return WinPoint{p.x, p.y};
}

// After false neither the line mode nor the pen has been touched, and EndOutlines must not be
// called.
bool PreviewEditView::BeginOutlines() {
  dc_ = GetDC(control_);
  if (!dc_) return false;
  SetFrameLineMode(true);
  BeginXorPen(dc_, CurrentFrameAnimatedStyle());
  return true;
}

void PreviewEditView::InvertOutline(const WinRect& rect) {
  const RECT r{rect.left, rect.top, rect.right, rect.bottom};
  SetFrameDrawStyle(CurrentFrameAnimatedStyle());
  DrawFrameOutline(dc_, &r);
}

// Undoes BeginOutlines: the pen is ended while the device context is still held, then the context
// is released.
void PreviewEditView::EndOutlines() {
  EndXorPen(dc_);
  ReleaseDC(control_, dc_);
  dc_ = nullptr;
  SetFrameLineMode(false);
}

// The leading :: reaches the free function, which this member's name would otherwise hide.
void PreviewEditView::DrawAllFrames() { ::DrawAllFrames(control_, nullptr); }

// Sends what Windows itself sends when the mouse moves over the control's client area, so the
// dialog's own handler picks the cursor.
void PreviewEditView::SetFrameCursor() {
  SendMessageA(dialog_, WM_SETCURSOR, reinterpret_cast<WPARAM>(control_), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
}

WinPoint PreviewEditView::FocusMarkerSize() {
  const SIZE size = FocusMarkerBitmapSize();
  return WinPoint{size.cx, size.cy};
}

void PreviewEditView::InvertFocusMarker(const WinRect& rect) { InvertFocusMarkerAt(dc_, rect.left, rect.top); }

void PreviewEditView::DrawFocusPointMarker() { ::DrawFocusPointMarker(control_); }

// DSTINVERT flips the pixels under the rectangle, so a second call with the same one restores the
// preview.
void PreviewEditView::InvertLineMarker(const WinRect& rect) {
  PatBlt(dc_, rect.left, rect.top, RectWidth(rect), RectHeight(rect), DSTINVERT);
}

void PreviewEditView::ShowCursor(uint16_t cursorId) { SetCursorById(cursorId); }

void PreviewEditView::DrawPreviewArea(const WinRect& area) {
  if (gPreviewDib)
    DrawGlobalDibRect(gPreviewDib, dialog_, controlId_, nullptr, RECT{area.left, area.top, area.right, area.bottom},
                      true);
}

void PreviewEditView::RepaintPreview() { InvalidateRect(control_, nullptr, FALSE); }

void PreviewEditView::SampleDensitometerAtCursor() { TrackCursorForDensitometer(); }

void PreviewEditView::RepaintNavigator() { PaintNavigator(nullptr); }

// False tells the caller that the tool does not follow the frame and nothing was measured.
bool PreviewEditView::SyncNegativeTool() {
  if (!NegativeToolFollowsFrame()) return false;
  SyncNegativeFromFrame();
  return true;
}
