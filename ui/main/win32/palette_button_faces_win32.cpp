/*
 * Keeps the palette's option, prescan and scan buttons in step with the modifier keys, the zoom
 * and the job edit, and turns clicks on tool buttons into posted commands. UpdateScanButtons sets
 * the first two as text, while the scan button shows a picture composed in the shared bitmap
 * gScanFace. That bitmap is created on first need, redrawn in place for each new face and kept
 * until FreeScanButtonBitmap.
 */
#include "ui/main/win32/palette_button_faces_win32.h"

#include <algorithm>
#include <cstring>

#include "color/color_management.h"
#include "foundation/memory.h"
#include "foundation/system.h"
#include "output/job_manager.h"
#include "records/defaults_block.h"
#include "session/preview_store.h"
#include "state/data_source_state.h"
#include "ui/main/palette_button_faces.h"

namespace {

constexpr int kPrescanButton = 1012;
constexpr int kScanButton = 1017;
constexpr int kCancelButton = 1018;
constexpr int kOptionButton = 1019;
constexpr uint32_t kWidestScanText = 608;  // "Scan Batch"
constexpr uint16_t kScanImage = 330;
constexpr int kTextSize = 64;
// The face's picture stands left of its text, this far from it: the text is
// never drawn over the picture.
constexpr int kPictureGap = 3;

HBITMAP gScanFace = nullptr;

// The font belongs to the control, so callers must not delete it. Null means the control uses the
// system font, and the device context then keeps its own.
HFONT ButtonFont(HWND palette) {
  return reinterpret_cast<HFONT>(SendDlgItemMessageA(palette, kCancelButton, WM_GETFONT, 0, 0));
}

HBITMAP LoadFaceImage(uint16_t id) {
  return LoadBitmapA(static_cast<HINSTANCE>(GetModuleInstance()), MAKEINTRESOURCEA(id));
}

// A null or unreadable bitmap gives 0 by 0, which ComposeScanButtonImage takes as having no face
// to draw on.
SIZE BitmapSize(HBITMAP bitmap) {
  BITMAP b = {};
  if (!bitmap || !GetObjectA(bitmap, sizeof b, &b)) return SIZE{};
  return SIZE{b.bmWidth, b.bmHeight};
}

// Comparing first spares the button a needless repaint when its text is already right.
void SetTextIfChanged(HWND palette, int id, uint32_t textId) {
  char text[kTextSize] = "", shown[kTextSize] = "";
  LoadResourceString(GetModuleInstance(), textId, text, sizeof text);
  GetDlgItemTextA(palette, id, shown, sizeof shown);
  if (std::strcmp(text, shown) != 0) SetDlgItemTextA(palette, id, text);
}

}  // namespace

void PrepareScanButtonBitmap(HWND palette) {
  if (gScanFace) return;
  char text[kTextSize] = "";
  const int length = LoadResourceString(GetModuleInstance(), kWidestScanText, text, sizeof text);
  HDC dc = GetDC(palette);
  HFONT font = ButtonFont(palette);
  HGDIOBJ oldFont = font ? SelectObject(dc, font) : nullptr;
  SIZE textSize = {};
  GetTextExtentPoint32A(dc, text, length, &textSize);
  if (oldFont) SelectObject(dc, oldFont);
  HBITMAP image = LoadFaceImage(kScanImage);
  const SIZE imageSize = BitmapSize(image);
  if (image) DeleteObject(image);
  // Sized once and then reused for other texts: a picture 20 wide and a text 60 wide give 20 + 3 +
  // 60 + 2 = 85. The window's context is used because a fresh memory context would yield a
  // monochrome bitmap.
  gScanFace = CreateCompatibleBitmap(dc, imageSize.cx + kPictureGap + textSize.cx + 2,
                                     std::max(imageSize.cy, textSize.cy));
  ReleaseDC(palette, dc);
}

// Clearing the handle makes a second call harmless and lets PrepareScanButtonBitmap build the
// bitmap again.
void FreeScanButtonBitmap() {
  if (gScanFace) DeleteObject(gScanFace);
  gScanFace = nullptr;
}

void ComposeScanButtonImage(HWND palette, uint16_t imageId, uint16_t textId) {
  const SIZE faceSize = BitmapSize(gScanFace);
  if (!faceSize.cx) return;
  HDC screen = GetDC(palette);
  HDC face = CreateCompatibleDC(screen);
  HDC from = CreateCompatibleDC(screen);
  HGDIOBJ oldFace = SelectObject(face, gScanFace);
  RECT all = {0, 0, faceSize.cx, faceSize.cy};
  FillRect(face, &all, GetSysColorBrush(COLOR_BTNFACE));
  // The picture at the left edge, the text centred in the room right of it.
  RECT textRoom = all;
  if (HBITMAP image = LoadFaceImage(imageId)) {
    const SIZE imageSize = BitmapSize(image);
    HGDIOBJ oldImage = SelectObject(from, image);
    // Centred vertically: a picture 16 high on a face 20 high starts at row 2.
    BitBlt(face, 0, (faceSize.cy - imageSize.cy) / 2, imageSize.cx, imageSize.cy, from, 0, 0, SRCCOPY);
    SelectObject(from, oldImage);
    DeleteObject(image);
    // If the picture fails to load, this is skipped and the text is centred over the whole face.
    textRoom.left = imageSize.cx + kPictureGap;
  }
  char text[kTextSize] = "";
  const int length = LoadResourceString(GetModuleInstance(), textId, text, sizeof text);
  HFONT font = ButtonFont(palette);
  HGDIOBJ oldFont = font ? SelectObject(face, font) : nullptr;
  // With an opaque background the black text would wipe out the white copy drawn before it.
  SetBkMode(face, TRANSPARENT);
  // A white copy one pixel up and left under the black text raises it.
  RECT raised = textRoom;
  OffsetRect(&raised, -1, -1);
  SetTextColor(face, RGB(255, 255, 255));
  DrawTextA(face, text, length, &raised, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  SetTextColor(face, RGB(0, 0, 0));
  DrawTextA(face, text, length, &textRoom, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  if (oldFont) SelectObject(face, oldFont);
  // The face must leave this context before the button uses it, since a bitmap can be selected
  // into only one context at a time.
  SelectObject(face, oldFace);
  DeleteDC(from);
  DeleteDC(face);
  ReleaseDC(palette, screen);
}

void UpdateScanButtons(HWND palette, bool reset) {
  const bool alt = IsKeyDown(VK_MENU), shift = IsKeyDown(VK_SHIFT), control = IsKeyDown(VK_CONTROL);
  const bool editing = IsEditingJobEntry();
  SetTextIfChanged(palette, kOptionButton, OptionButtonTextId(alt, shift, control, gPreviewZoomed));
  SetTextIfChanged(palette, kPrescanButton, PrescanButtonTextId(editing, alt, gPreviewZoomed));
  // With no current frame, gScanFrame supplies the settings the face depends on.
  const FrameRecord* frame = gCurrentFrame ? gCurrentFrame : &gScanFrame;
  const ScanButtonFace face = ScanButtonFaceFor(
      ScanButtonInputs{editing, gBatchOutput, gIcmEnabled != 0, GetDefault(gDefaults, kDefaultOutputCmsMode), frame});
  // An unchanged face ends here, before any drawing; reset is only handed on to this check.
  if (!ScanButtonFaceChanged(face, reset)) return;
  PrepareScanButtonBitmap(palette);
  ComposeScanButtonImage(palette, face.imageId, face.textId);
  SendDlgItemMessageA(palette, kScanButton, BM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(gScanFace));
}

// The point must be in screen coordinates, as GetWindowRect delivers them. True means the click
// hit this button, even when the button does not act on the frame and no command is posted.
bool ClickToolButton(HWND palette, HWND window, int id, POINT point) {
  RECT r;
  if (!window || window != GetDlgItem(palette, id) || !GetWindowRect(window, &r) || !PtInRect(&r, point)) return false;
  if (ToolButtonActsOn(static_cast<uint16_t>(id), gCurrentFrame ? *gCurrentFrame : gScanFrame))
    PostMessageA(palette, WM_COMMAND, static_cast<WPARAM>(id), 0);
  return true;
}

// Stops at the first button hit; false tells the caller that the click belongs to none of them.
bool ClickAnyToolButton(HWND palette, HWND window, POINT point) {
  for (uint16_t id : kToolButtonOrder)
    if (ClickToolButton(palette, window, id, point)) return true;
  return false;
}
