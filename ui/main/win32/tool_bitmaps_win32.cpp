/*
 * Keeps one set of tool bitmaps in two static tables and puts them on the buttons and statics that
 * display tool state. LoadToolBitmaps fills the tables, ToolBitmap looks handles up by resource
 * id, and the Show and Drop functions move them in and out of controls. Whether a replaced image
 * gets deleted depends on its handle being in a table at that moment. So controls have to drop
 * their images while the tables are still filled, and FreeToolBitmaps comes after that.
 */
#include "ui/main/win32/tool_bitmaps_win32.h"

#include "color/color_profile_set.h"
#include "foundation/memory.h"
#include "foundation/win32/gdi_helpers_win32.h"
#include "records/defaults_block.h"
#include "records/frame_record.h"
#include "state/data_source_state.h"
#include "tone/auto_adjust.h"
#include "ui/main/floating_palette.h"
#include "ui/main/tool_images.h"
#include "ui/main/win32/floating_palette_win32.h"
#include "ui/shell/densitometer_readout.h"
#include "ui/shell/main_dialog_support.h"

namespace {

constexpr int kPaletteLogo = 1232;
constexpr uint16_t kLogoImage = 101;
constexpr int kMirrorV = 1207, kQuarterTurns = 1208, kMirrorH = 1209, kOverlay = 1210;
// LoadOne sends these ids through LoadBitmapResource; the remaining ids go through LoadBitmapA,
// which converts the bitmap to the display's format.
constexpr uint16_t kLoadedAsDib[] = {436, 437, 260, 261, 253, 1024, 1023};
constexpr size_t kMultiPassCount = sizeof kMultiPassImageIds / sizeof kMultiPassImageIds[0];

// Slot i belongs to kToolBitmapIds[i], and a slot whose load failed stays null. The second table
// pairs with kMultiPassImageIds in the same way.
HBITMAP gToolBitmaps[kToolBitmapCount] = {};
HBITMAP gMultiPassBitmaps[kMultiPassCount] = {};

HINSTANCE ResourceModule() {
  HINSTANCE module = static_cast<HINSTANCE>(GetModuleInstance());
  return module ? module : GetModuleHandleA(nullptr);
}

bool LoadedAsDib(uint16_t id) {
  for (uint16_t dib : kLoadedAsDib)
    if (dib == id) return true;
  return false;
}

HBITMAP LoadOne(uint16_t id) {
  if (!id) return nullptr;
  return LoadedAsDib(id) ? LoadBitmapResource(id) : LoadBitmapA(ResourceModule(), MAKEINTRESOURCEA(id));
}

// Compares handles, not resource ids: a second load of a shared id has a handle of its own and
// counts as unshared. Empty slots are skipped so that null does not match.
bool IsShared(HANDLE image) {
  for (HBITMAP b : gToolBitmaps)
    if (b && b == image) return true;
  for (HBITMAP b : gMultiPassBitmaps)
    if (b && b == image) return true;
  return false;
}

void DeleteUnlessShared(HANDLE image) {
  if (image && !IsShared(image)) DeleteObject(image);
}

// Falls back to gScanFrame, so the inputs built from it have a frame even when none is current.
const FrameRecord& ShownFrame() { return gCurrentFrame ? *gCurrentFrame : gScanFrame; }

ToolButtonInputs CurrentToolInputs() {
  ToolButtonInputs in = {};
  in.frame = &ShownFrame();
  in.zoomHintState = gZoomHintState;
  uint8_t flags[3] = {};
  GetAutoAdjustMode(in.frame, &flags[0], &flags[1], &flags[2]);
  for (int i = 0; i < 3; ++i) in.autoFlags[i] = flags[i] != 0;
  // The transform counts as in use when the input mode is 2 and the transform is ready; in another
  // mode the readiness is not even asked.
  in.scannerTransformInUse = GetDefault(gDefaults, kDefaultInputCmsMode) == 2 && IsScannerTransformReady();
  return in;
}

}  // namespace

void LoadToolBitmaps() {
  // Frees the previous set first, because the loops below overwrite the handles and a repeated
  // load would leak them.
  FreeToolBitmaps();
  for (size_t i = 0; i < kToolBitmapCount; ++i) gToolBitmaps[i] = LoadOne(kToolBitmapIds[i]);
  for (size_t i = 0; i < kMultiPassCount; ++i) gMultiPassBitmaps[i] = LoadOne(kMultiPassImageIds[i]);
}

// Deletes without asking whether a control still shows the bitmap. Once the slots are null,
// IsShared no longer recognises an old handle, so a control that dropped its image afterwards
// would have it deleted a second time.
void FreeToolBitmaps() {
  for (HBITMAP& b : gToolBitmaps) {
    if (b) DeleteObject(b);
    b = nullptr;
  }
  for (HBITMAP& b : gMultiPassBitmaps) {
    if (b) DeleteObject(b);
    b = nullptr;
  }
}

HBITMAP ToolBitmap(uint16_t id, int copy) {
  if (!id) return nullptr;
  // The count goes down only on slots whose id matches. With an id in slots 4 and 9 and copy 1,
  // slot 4 sees 1 and is passed over, then slot 9 sees 0 and is returned. The multi-pass table
  // below ignores copy.
  for (size_t i = 0; i < kToolBitmapCount; ++i)
    if (kToolBitmapIds[i] == id && copy-- == 0) return gToolBitmaps[i];
  for (size_t i = 0; i < kMultiPassCount; ++i)
    if (kMultiPassImageIds[i] == id) return gMultiPassBitmaps[i];
  return nullptr;
}

void ShowButtonImage(HWND window, int id, HANDLE image) {
  HWND button = window ? GetDlgItem(window, id) : nullptr;
  // A null image, such as a bitmap that did not load, leaves the button's present picture in
  // place. The caller still owns the image when the button does not exist.
  if (!button || !image) return;
  // This check also protects the image: BM_SETIMAGE returns the previous handle, so setting an
  // unshared image again would delete the one just shown.
  if (reinterpret_cast<HANDLE>(SendMessageA(button, BM_GETIMAGE, IMAGE_BITMAP, 0)) == image) return;
  DeleteUnlessShared(reinterpret_cast<HANDLE>(
      SendMessageA(button, BM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(image))));
}

void ShowStaticImage(HWND window, int id, HANDLE image) {
  HWND control = window ? GetDlgItem(window, id) : nullptr;
  if (!control || !image) return;
  if (reinterpret_cast<HANDLE>(SendMessageA(control, STM_GETIMAGE, IMAGE_BITMAP, 0)) == image) return;
  DeleteUnlessShared(reinterpret_cast<HANDLE>(
      SendMessageA(control, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(image))));
}

void DropButtonImages(HWND window, const int* ids, int count) {
  // Setting a null image makes the control hand back its old one, which is then deleted or left to
  // the tables.
  for (int i = 0; i < count; ++i)
    DeleteUnlessShared(reinterpret_cast<HANDLE>(SendDlgItemMessageA(window, ids[i], BM_SETIMAGE, IMAGE_BITMAP, 0)));
}

void DropStaticImages(HWND window, const int* ids, int count) {
  for (int i = 0; i < count; ++i)
    DeleteUnlessShared(reinterpret_cast<HANDLE>(SendDlgItemMessageA(window, ids[i], STM_SETIMAGE, IMAGE_BITMAP, 0)));
}

void SetToolButtonState(HWND palette, int id, bool pressed) {
  HWND button = palette ? GetDlgItem(palette, id) : nullptr;
  if (!button) return;
  const ToolButtonLook look = ToolButtonLookFor(id, pressed, CurrentToolInputs());
  ShowButtonImage(palette, id, ToolBitmap(look.imageId));
  // Compares with the pushed state the button really has, so BM_SETSTATE is sent only on a change.
  const bool shown = (SendMessageA(button, BM_GETSTATE, 0, 0) & BST_PUSHED) != 0;
  if (shown != look.pushed) SendMessageA(button, BM_SETSTATE, look.pushed, 0);
}

void SetCollapseArrow(HWND dialog, int control, int expanded) {
  if (expanded != 0 && expanded != 1) return;
  ShowStaticImage(dialog, control, ToolBitmap(expanded ? 437 : 436));
}

void SetPaletteLogo(HWND palette) {
  // Each call loads a fresh handle outside the shared tables, so ShowStaticImage deletes the logo
  // it replaces.
  HBITMAP logo = LoadBitmapA(ResourceModule(), MAKEINTRESOURCEA(kLogoImage));
  if (!logo) return;
  ShowStaticImage(palette, kPaletteLogo, logo);
  // Without the control the copy is not needed.
  if (reinterpret_cast<HANDLE>(SendDlgItemMessageA(palette, kPaletteLogo, STM_GETIMAGE, IMAGE_BITMAP, 0)) != logo)
    DeleteObject(logo);
}

void UpdateOrientationButtons(HWND panel) {
  // There is no fallback to gScanFrame here, unlike in ShownFrame: without a current frame the
  // buttons show the neutral orientation.
  const FrameRecord* frame = gCurrentFrame;
  const uint16_t turns = frame ? frame->quarterTurns : 0;
  ShowButtonImage(panel, kQuarterTurns, ToolBitmap(QuarterTurnImage(turns)));
  ShowButtonImage(panel, kMirrorH, ToolBitmap(MirrorHImage(frame ? frame->mirrorH : 0)));
  ShowButtonImage(panel, kMirrorV, ToolBitmap(MirrorVImage(frame ? frame->mirrorV : 0)));
  ShowButtonImage(panel, kOverlay, ToolBitmap(OverlayImage(gNavigatorShown)));
}

void ShowFrameOrientation(HWND dialog) {
  UpdateOrientationButtons(dialog);
  if (gDensitometerPanel) UpdateOrientationButtons(static_cast<HWND>(gDensitometerPanel));
}
