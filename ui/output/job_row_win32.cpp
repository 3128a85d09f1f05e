/*
 * Paints an entry of the job list in an off-screen bitmap and copies the finished picture to the
 * list box in one step, which avoids flicker. DrawJobRow lays the background first and then
 * thumbnail, pictures, text and status mark over it, at positions relative to the row.
 * RedrawJobRow paints nothing itself: it invalidates the row's rectangle, and the list box's draw
 * request then leads back to DrawJobRow through the dialog. GDI objects created here are
 * deselected and released by the function that made them.
 */
#include "ui/output/job_row_win32.h"

#include <cstring>

#include "foundation/memory.h"
#include "output/job_hooks.h"
#include "output/job_item.h"
#include "output/job_row.h"
#include "output/job_thumbnails.h"
#include "state/data_source_state.h"
#include "ui/shell/units.h"
#include "ui/shell/win32/preview_rendering_win32.h"

namespace {

HINSTANCE ResourceModule() {
  HINSTANCE module = static_cast<HINSTANCE>(GetModuleInstance());
  return module ? module : GetModuleHandleA(nullptr);
}

// Copies a bitmap's top-left width x height to (x, y).
void DrawBitmapAt(HDC dc, HBITMAP bitmap, int x, int y, int width, int height) {
  HDC source = CreateCompatibleDC(dc);
  if (!source) return;
  HGDIOBJ old = SelectObject(source, bitmap);
  BitBlt(dc, x, y, width, height, source, 0, 0, SRCCOPY);
  // A bitmap can be selected into one DC at a time and cannot be deleted while selected, so it is
  // released before the caller gets it back.
  SelectObject(source, old);
  DeleteDC(source);
}

// Matched for the monitor through a copy (matching may change the pixels);
// the shown thumbnail itself when that draws nothing.
void DrawThumbnail(HDC dc, HWND window, const JobItem& item, const WinRect& place) {
  const int w = item.thumbRect.right - item.thumbRect.left, h = item.thumbRect.bottom - item.thumbRect.top;
  uint32_t* bits = nullptr;
  void* copy = CreateJobBitmap(w, h, &bits);
  bool drawn = false;
  if (copy) {
    // Assumes 4 bytes per pixel and no padding between rows, so thumbShownBits must hold w x h x 4
    // bytes: 80 x 60 pixels take 19200.
    std::memcpy(bits, item.thumbShownBits, size_t(w) * size_t(h) * 4);
    drawn = MatchBitmapForMonitor(static_cast<HBITMAP>(copy), reinterpret_cast<uint8_t*>(bits),
                                  RECT{item.thumbRect.left, item.thumbRect.top, item.thumbRect.right,
                                       item.thumbRect.bottom},
                                  window, dc, RECT{place.left, place.top, place.right, place.bottom});
    DeleteJobBitmap(copy);
  }
  if (!drawn)
    DrawBitmapAt(dc, static_cast<HBITMAP>(item.thumbShown), place.left, place.top, place.right - place.left,
                 place.bottom - place.top);
}

// Loads and frees the picture on every draw; one that is missing is skipped and the rest of the
// row still appears.
void DrawPicture(HDC dc, uint16_t id, WinPoint at, int width, int height) {
  HBITMAP picture = LoadBitmapA(ResourceModule(), MAKEINTRESOURCEA(id));
  if (!picture) return;
  DrawBitmapAt(dc, picture, at.x, at.y, width, height);
  DeleteObject(picture);
}

void Line(HDC dc, COLORREF colour, const POINT* points, int count) {
  HPEN pen = CreatePen(PS_SOLID, 1, colour);
  HGDIOBJ old = SelectObject(dc, pen);
  Polyline(dc, points, count);
  SelectObject(dc, old);
  DeleteObject(pen);
}

// The dark line runs along the left and top, the light one along the right and bottom, giving a
// sunken look. FillRect leaves out its right and bottom edges, so in a 62-pixel row the white of a
// selected row ends at y 59, just above the light line at 60.
void DrawGround(HDC dc, int w, int h, UINT state, bool isEditedRow) {
  RECT all = {0, 0, w, h};
  FillRect(dc, &all, GetSysColorBrush(COLOR_MENU));
  RECT inner = {2, 2, w - 2, h - 2};
  if (state & ODS_SELECTED) FillRect(dc, &inner, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  const POINT shadow[] = {{2, h - 2}, {2, 2}, {w - 3, 2}};
  const POINT light[] = {{w - 2, 2}, {w - 2, h - 2}, {3, h - 2}};
  Line(dc, GetSysColor(COLOR_BTNSHADOW), shadow, 3);
  Line(dc, RGB(255, 255, 255), light, 3);
  if (isEditedRow) {
    // Polyline does not close a figure, so the first point is repeated at the end.
    const POINT frame[] = {{5, 5}, {w - 4, 5}, {w - 4, h - 4}, {5, h - 4}, {5, 5}};
    Line(dc, GetSysColor(COLOR_HIGHLIGHT), frame, 5);
  }
}

void DrawTexts(HDC dc, int w, int h, const JobItem& item) {
  // A negative height asks for character height instead of cell height. Seven points at 96 dpi
  // come to 9 pixels.
  HFONT font = CreateFontA(-MulDiv(7, GetDeviceCaps(dc, LOGPIXELSY), 72), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE,
                           DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, PROOF_QUALITY, DEFAULT_PITCH,
                           "Small Fonts");
  HGDIOBJ old = SelectObject(dc, font);
  SetBkMode(dc, TRANSPARENT);
  const auto lines = JobRowTexts(item, ResolutionUnit());
  RECT measure = {kRowTextLeft, 0, w - 6, 0};
  // DT_CALCRECT measures without drawing. The height of the first line is used for all of them,
  // with one pixel between lines.
  DrawTextA(dc, lines[0].c_str(), -1, &measure, DT_SINGLELINE | DT_CALCRECT);
  const int lineHeight = measure.bottom - measure.top;
  int top = JobRowFirstLineTop(h, lineHeight);
  for (const std::string& line : lines) {
    RECT place = {kRowTextLeft, top, w - 6, top + lineHeight};
    DrawTextA(dc, line.c_str(), -1, &place, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
    top += lineHeight + 1;
  }
  SelectObject(dc, old);
  DeleteObject(font);
}

}  // namespace

// The action is ignored because the whole row is painted anew each time. If the memory DC cannot
// be made, the bitmap is freed and the row stays as it was.
void DrawJobRow(HDC dc, const RECT& itemRect, UINT, UINT state, bool isEditedRow, const JobItem& item) {
  const int w = itemRect.right - itemRect.left, h = itemRect.bottom - itemRect.top;
  HBITMAP canvas = CreateCompatibleBitmap(dc, w, h);
  HDC memory = canvas ? CreateCompatibleDC(dc) : nullptr;
  if (!memory) {
    if (canvas) DeleteObject(canvas);
    return;
  }
  HGDIOBJ old = SelectObject(memory, canvas);
  DrawGround(memory, w, h, state, isEditedRow);
  const JobRowLayout layout = LayoutJobRow(item, w, h);
  // The window is taken from the list's DC, since a memory DC belongs to no window.
  if (layout.hasThumbnail) DrawThumbnail(memory, WindowFromDC(dc), item, layout.thumbnail);
  for (const JobRowPicture& picture : layout.pictures)
    DrawPicture(memory, picture.id, picture.at, kRowPictureWidth, kRowPictureHeight);
  DrawTexts(memory, w, h, item);
  if (layout.statusPicture) DrawPicture(memory, layout.statusPicture, layout.statusAt, kRowStatusSize, kRowStatusSize);
  BitBlt(dc, itemRect.left, itemRect.top, w, h, memory, 0, 0, SRCCOPY);
  SelectObject(memory, old);
  DeleteDC(memory);
  DeleteObject(canvas);
}

void RedrawJobRow(int16_t index, int16_t scroll) {
  HWND window = static_cast<HWND>(gJobManagerWindow);
  HWND list = window ? GetDlgItem(window, kJobEntryList) : nullptr;
  if (!list) return;
  const int row = index - 1;
  const int top = static_cast<int>(SendMessageA(list, LB_GETTOPINDEX, 0, 0));
  const int count = static_cast<int>(SendMessageA(list, LB_GETCOUNT, 0, 0));
  RECT client;
  GetClientRect(list, &client);
  const int visible = (client.bottom - client.top) / kJobRowHeight;
  // The smaller of the last whole visible row and the last existing one. With 10 rows, 3 visible
  // and the top at 8, that is 9 and not 10.
  const int lastShown = top + visible - 1 < count - 1 ? top + visible - 1 : count - 1;
  if (row >= top && row <= lastShown) {
    RECT rect;
    SendMessageA(list, LB_GETITEMRECT, row, reinterpret_cast<LPARAM>(&rect));
    // No erasing is needed because DrawJobRow covers the whole rectangle. UpdateWindow then paints
    // at once instead of waiting for the message queue.
    InvalidateRect(list, &rect, FALSE);
    UpdateWindow(list);
  } else if (scroll && row >= 0 && row < count) {
    SendMessageA(list, LB_SETTOPINDEX, row, 0);
  }
}
