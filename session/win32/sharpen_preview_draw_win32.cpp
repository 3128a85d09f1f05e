/*
 * Draws the sharpening preview's after and before bitmaps into their dialog items; a null bitmap
 * is skipped and its item not drawn.
 */
#include "session/win32/sharpen_preview_draw_win32.h"

#include "foundation/win32/global_dib_draw_win32.h"
#include "session/sharpen_preview.h"

void DrawSharpenPreviews(HWND dialog, const RECT& view, int32_t zoom) {
  const SharpenPreviewState& state = gSharpenPreview;
  struct Picture {
    GlobalDib dib;
    int item;
  } pictures[] = {{state.displayAfter, kSharpenAfterItem}, {state.displayBefore, kSharpenBeforeItem}};
  for (const Picture& picture : pictures) {
    if (!picture.dib) continue;
    const RECT whole = {0, 0, GlobalDibWidth(picture.dib), GlobalDibHeight(picture.dib)};
    // Both pictures take the same view, so zoomed they show the same part.
    StretchGlobalDibToItem(picture.dib, dialog, picture.item, zoom > 1 ? view : whole);
  }
}
