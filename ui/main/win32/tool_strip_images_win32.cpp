/*
 * Chooses the image of each tool-strip button from the current frame, or gScanFrame without one,
 * and from the stored defaults, then hands it to ShowButtonImage. Nearly all images are shared
 * bitmaps looked up with ToolBitmap. The focus label is the exception: it is composed in memory on
 * each draw and belongs to its button until replaced or released. ReleaseToolStripImages has to
 * run while the shared tables are still filled, since that is how shared images are told from the
 * label.
 */
#include "ui/main/win32/tool_strip_images_win32.h"

#include <cstdio>

#include "foundation/memory.h"
#include "records/defaults_block.h"
#include "records/frame_record.h"
#include "state/data_source_state.h"
#include "ui/main/tool_images.h"
#include "ui/main/win32/tool_bitmaps_win32.h"
#include "ui/main/win32/tool_strip_win32.h"
#include "ui/shell/window_state_records.h"

namespace {

enum : int {
  kCalibration = 1196,
  kLampBrightness = 1197,
  kFocus = 1198,
  kMirror = 1207,
  kQuarterTurns = 1208,
  kMirrorH = 1209,
  kOverlay = 1210,
  kIt8 = 1213,
  kFocusLabel = 1216,
  kDustRemoval = 1218,
  kMultiPass = 1219,
  kTdem = 1226,
};
// The buttons ReleaseToolStripImages empties. The orientation buttons are listed although
// UpdateToolStripImages does not set them by name; UpdateOrientationButtons does. A button newly
// given an image belongs here too, or in kStripPictures.
constexpr int kImageButtons[] = {kCalibration, kLampBrightness, kFocus,      kMirror,     kQuarterTurns,
                                 kMirrorH,     kOverlay,        kIt8,        kFocusLabel, kDustRemoval,
                                 kMultiPass,   kTdem};
constexpr uint8_t kFocusModeWithLabel = 3;
constexpr uint16_t kTdemImage = 1095;

HINSTANCE ResourceModule() {
  HINSTANCE module = static_cast<HINSTANCE>(GetModuleInstance());
  return module ? module : GetModuleHandleA(nullptr);
}

// A calibration profile is chosen (and loaded with the session).
bool CalibrationLoaded() { return DefaultsBytes(gDefaults, kDefaultCalibrationProfileName)[0] != 0; }

}  // namespace

void UpdateToolStripImages(HWND dialog) {
  if (!dialog) return;
  const FrameRecord& frame = gCurrentFrame ? *gCurrentFrame : gScanFrame;
  ShowButtonImage(dialog, kCalibration, ToolBitmap(CalibrationSwitchImage(gCalibrationFlag)));
  ShowButtonImage(dialog, kLampBrightness, ToolBitmap(LampBrightnessImage(frame.autoLampBrightness)));
  ShowButtonImage(dialog, kFocus, ToolBitmap(FocusModeImage(frame.focusMode)));
  // The four values show four loads of one image.
  ShowButtonImage(dialog, kTdem, ToolBitmap(kTdemImage, ReadTdemSetting() % 4));
  ShowButtonImage(dialog, kIt8,
                  ToolBitmap(It8Image(GetDefault(gDefaults, kDefaultInputCmsMode), CalibrationLoaded(),
                                      GetDefault(gDefaults, kDefaultNegativeMode) != 0)));
  // In other focus modes button 1216 is left as it is, so an earlier label stays on it.
  if (frame.focusMode == kFocusModeWithLabel) DrawFocusValueLabel(dialog);
  ShowButtonImage(dialog, kDustRemoval, ToolBitmap(DustRemovalImage(frame.dustRemoval)));
  ShowButtonImage(dialog, kMultiPass, ToolBitmap(MultiPassImage(frame.multiScan)));
  // These pictures depend on no setting; after the first call ShowButtonImage finds them in place
  // and sends nothing.
  for (const StripPicture& picture : kStripPictures)
    ShowButtonImage(dialog, picture.buttonId, ToolBitmap(picture.imageId));
}

void DrawFocusValueLabel(HWND dialog) {
  HBITMAP ground = LoadBitmapA(ResourceModule(), MAKEINTRESOURCEA(kFocusLabelImage));
  if (!ground) return;
  BITMAP size = {};
  // The label takes its size from the loaded bitmap, so the artwork can change size without a
  // change here.
  GetObjectA(ground, sizeof size, &size);
  HWND button = GetDlgItem(dialog, kFocusLabel);
  // If the button does not exist, GetDC(nullptr) yields the screen's DC, and ReleaseDC below gets
  // the same null window to match.
  HDC screen = GetDC(button);
  HDC from = CreateCompatibleDC(screen);
  HDC to = CreateCompatibleDC(screen);
  // Made from the screen DC on purpose: a new memory DC holds a monochrome bitmap, and a bitmap
  // compatible with it would lose the colours.
  HBITMAP label = CreateCompatibleBitmap(screen, size.bmWidth, size.bmHeight);
  if (from && to && label) {
    HGDIOBJ oldFrom = SelectObject(from, ground);
    HGDIOBJ oldTo = SelectObject(to, label);
    BitBlt(to, 0, 0, size.bmWidth, size.bmHeight, from, 0, 0, SRCCOPY);
    const FrameRecord& frame = gCurrentFrame ? *gCurrentFrame : gScanFrame;
    // An image file has no focus scale of its own: the value is shown as stored.
    char text[8];
    const int length = std::snprintf(text, sizeof text, "%u", static_cast<unsigned>(frame.focusValue));
    // A new memory DC starts with the system font, so the dialog's own font is selected to match
    // its other controls.
    HGDIOBJ oldFont = SelectObject(to, reinterpret_cast<HFONT>(SendMessageA(dialog, WM_GETFONT, 0, 0)));
    // Keeps the background bitmap visible around the digits instead of filling their cells with
    // the background colour.
    SetBkMode(to, TRANSPARENT);
    SetTextColor(to, RGB(0, 0, 0));
    RECT all = {0, 0, size.bmWidth, size.bmHeight};
    // DT_VCENTER takes effect only together with DT_SINGLELINE.
    DrawTextA(to, text, length, &all, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    SelectObject(to, oldFont);
    // Both bitmaps must leave their DCs here: the label is about to go to the button, and
    // DeleteObject fails on a bitmap that is still selected.
    SelectObject(to, oldTo);
    SelectObject(from, oldFrom);
  }
  if (from) DeleteDC(from);
  if (to) DeleteDC(to);
  ReleaseDC(button, screen);
  DeleteObject(ground);
  // The label is made anew each time: the one it replaces is deleted.
  if (label) ShowButtonImage(dialog, kFocusLabel, label);
}

// The composed focus label is deleted on the way, as it is in no shared table; the shared bitmaps
// are merely detached and remain for FreeToolBitmaps.
void ReleaseToolStripImages(HWND dialog) {
  DropButtonImages(dialog, kImageButtons, static_cast<int>(sizeof kImageButtons / sizeof kImageButtons[0]));
  for (const StripPicture& picture : kStripPictures) DropButtonImages(dialog, &picture.buttonId, 1);
}
