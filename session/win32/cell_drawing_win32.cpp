/*
 * Paints one overview cell into a new bitmap: the frame, the thumbnail, then the name. With create
 * set, the cell's thumbnail is fetched and turned into a bitmap that replaces the caller's;
 * otherwise the caller's bitmap and rectangle are used again. The finished image and its placement
 * go back through the pointers, and the caller then owns both bitmaps. On failure the image
 * pointer is left untouched.
 */
#include <windows.h>

#include <cstring>

#include "session/cell_thumbnail.h"
#include "session/overview_cells.h"
#include "session/overview_window.h"

namespace {

// The cached thumbnail as a bitmap of its own, owned by the cell.
HBITMAP MakeThumbnailBitmap(const CachedThumbnail& thumbnail) {
  BITMAPINFO info = {};
  std::memcpy(&info.bmiHeader, &thumbnail.bitmap, sizeof info.bmiHeader);
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  // The negative height makes a top-down section, so the rows copy in stored order; the pixel data
  // must not exceed the section's own size.
  if (bitmap) std::memcpy(bits, thumbnail.pixels.data(), thumbnail.pixels.size());
  return bitmap;
}

}  // namespace

bool DrawThumbnailCell(void* font, void* deviceContext, int cell, uint8_t selected, void** image,
                         CellRect* placement, int create, void** thumbnail, CellRect* thumbnailRect, uint8_t*) {
  HDC target = static_cast<HDC>(deviceContext);
  if (!target || cell < 1 || cell > static_cast<int>(gOverview.cells.size())) return false;
  if (create) {
    CachedThumbnail built;
    if (!GetCellThumbnail(cell, &built)) return false;
    HBITMAP bitmap = MakeThumbnailBitmap(built);
    if (!bitmap) return false;
    // The old bitmap goes only once its replacement exists, so a failed build leaves the cell its
    // former picture.
    if (*thumbnail) DeleteObject(static_cast<HBITMAP>(*thumbnail));
    *thumbnail = bitmap;
    // The bitmap height is negative, so subtracting it adds: with top 10 and height -60 the bottom
    // is 70.
    CellRect fitted = FitThumbnailInCell(built.bitmap.width, -built.bitmap.height);
    *thumbnailRect = {fitted.left, fitted.top, fitted.left + built.bitmap.width, fitted.top - built.bitmap.height};
  }

  HDC dc = CreateCompatibleDC(target);
  // Made from target rather than dc, whose initial bitmap is monochrome and would give a
  // monochrome cell.
  HBITMAP cellImage = CreateCompatibleBitmap(target, kOverviewCellSize, kOverviewCellSize);
  if (!dc || !cellImage) {
    if (cellImage) DeleteObject(cellImage);
    if (dc) DeleteDC(dc);
    return false;
  }
  HGDIOBJ oldImage = SelectObject(dc, cellImage);

  // The cell's frame: a raised square, in the selection colour when selected.
  int face = selected ? COLOR_HIGHLIGHT : COLOR_BTNFACE;
  RECT frame = {0, 0, kOverviewCellSize, kOverviewCellSize};
  FillRect(dc, &frame, GetSysColorBrush(face));
  DrawEdge(dc, &frame, EDGE_RAISED, BF_RECT);

  if (*thumbnail) {
    HDC source = CreateCompatibleDC(target);
    HGDIOBJ oldSource = SelectObject(source, static_cast<HBITMAP>(*thumbnail));
    const CellRect& at = *thumbnailRect;
    BitBlt(dc, at.left, at.top, at.right - at.left, at.bottom - at.top, source, 0, 0, SRCCOPY);
    SelectObject(source, oldSource);
    DeleteDC(source);
  }

  RECT text = {kCellTextArea.left, kCellTextArea.top, kCellTextArea.right, kCellTextArea.bottom};
  HGDIOBJ oldFont = font ? SelectObject(dc, static_cast<HFONT>(font)) : nullptr;
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_BTNTEXT));
  char name[260];
  std::strncpy(name, gOverview.cells[static_cast<size_t>(cell - 1)].name, sizeof name - 1);
  name[sizeof name - 1] = '\0';
  // DT_NOPREFIX keeps an ampersand in a file name from becoming an underline.
  DrawTextA(dc, name, -1, &text, DT_CENTER | DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX | DT_VCENTER);
  if (oldFont) SelectObject(dc, oldFont);

  SelectObject(dc, oldImage);
  DeleteDC(dc);
  *image = cellImage;
  *placement = {0, 0, kOverviewCellSize, kOverviewCellSize};
  return true;
}
