#include "ui/main/win32/tool_strip_win32.h"

#include <commctrl.h>

#include "ui/color/it8_calibration_dialog_win32.h"
#include "foundation/dialogs/alerts.h"
#include "foundation/log/info_window.h"
#include "foundation/memory.h"
#include "foundation/system.h"
#include "frames/param_snapshot.h"
#include "records/defaults_block.h"
#include "records/frame_record.h"
#include "session/device_layer.h"
#include "session/device_state.h"
#include "session/preview_store.h"
#include "state/data_source_state.h"
#include "frames/orientation/preview_orientation.h"
#include "ui/main/floating_palette.h"
#include "ui/main/preview_cursor.h"
#include "ui/main/win32/floating_palette_win32.h"
#include "ui/main/win32/frame_overlay_win32.h"
#include "frames/task_route_palette.h"
#include "ui/main/win32/tool_bitmaps_win32.h"
#include "ui/main/win32/tool_strip_images_win32.h"

uint8_t gCalibrationFlag = 0;
int16_t gHolderIndex = 0;

namespace {

enum ToolStripCommandId : int {
  kCalibration = 1196,
  kLampBrightness = 1197,
  kFocus = 1198,
  kEject = 1199,
  kInfo = 1200,
  kHelp = 1201,
  kMirror = 1207,
  kDeviceButtonFirst = 1202,
  kPressedFirst = 1203,
  kPressedLast = 1205,
  kDeviceButtonLast = 1206,
  kHolderSpin = 1211,
  kIt8 = 1213,
  kGuidedPalette = 1217,
  kDustRemoval = 1218,
  kMultiPass = 1219,
};

constexpr int kPreviewControl = 1047;
constexpr uint32_t kHelpDocumentString = 520;
constexpr uint32_t kErrorCaption = 100;
constexpr uint32_t kIt8OnlyPositiveAlert = 159;
// The focus modes of a device that offers neither all four nor only none and auto.
constexpr uint8_t kFocusModes = 3;
// gPreviewToolMode while the focus point is placed on the preview.
constexpr int32_t kFocusPointToolMode = 9;

// An image file holds one picture: the holder's highest index is 0.
constexpr int16_t kHolderIndexMaximum = 0;

uint8_t MultiPassCount() { return gDeviceLayer.multiScan.offered ? uint8_t{kMultiScanModes} : uint8_t{1}; }

// The negative tool applies while negative originals are chosen (the only
// negative item, variant 0) on a device with the negative capability, which
// an image file always has.
bool NegativeToolApplies() { return GetDefault(gDefaults, kDefaultNegativeMode) != 0; }

void ToggleFrameByte(uint8_t FrameRecord::*field) {
  if (gCurrentFrame) gCurrentFrame->*field = gCurrentFrame->*field ? 0 : 1;
}

void StepFocusMode() {
  FrameRecord* frame = gCurrentFrame;
  if (!frame) return;
  frame->focusMode = static_cast<uint8_t>((frame->focusMode + 1) % kFocusModes);
  gPreviewToolMode = frame->focusMode == 2 || frame->focusMode == 3 ? kFocusPointToolMode : 0;
}

void StepMultiPass() {
  FrameRecord* frame = gCurrentFrame;
  if (!frame) return;
  const uint8_t n = MultiPassCount();
  const uint8_t step = IsKeyDown(kVirtualKeyShift) ? static_cast<uint8_t>(n - 1) : 1;
  frame->multiScan = static_cast<uint8_t>((frame->multiScan + step) % n);
}

// The button shows pressed while the device acts.
void PressDeviceButton(HWND dialog, int command) {
  HWND button = GetDlgItem(dialog, command);
  SendMessageA(button, BM_SETSTATE, TRUE, 0);
  DeviceNoOp();
  SendMessageA(button, BM_SETSTATE, FALSE, 0);
}

void It8Calibration(HWND dialog) {
  if (NegativeToolApplies())
    ShowAlert(GetModuleInstance(), kErrorCaption, kIt8OnlyPositiveAlert, false, dialog);
  else
    RunIt8CalibrationDialog();
  // The dialog ends on the whole preview: the palette's zoom button follows.
  SetToolButtonState(static_cast<HWND>(gPaletteWindow), kPaletteZoom, gPreviewZoomed);
}

}  // namespace

void ToggleMirrorFromButton(HWND dialog) {
  RECT button;
  if (!GetWindowRect(GetDlgItem(dialog, kMirror), &button)) return;
  // The square button is split at half its width, measured from its top.
  const WinPoint at = CursorScreenPosition();
  if (at.y - button.top < (button.right - button.left) / 2)
    ToggleMirrorH();
  else
    ToggleMirrorV();
  if (FrameRecord* frame = gCurrentFrame) {
    frame->mirrorH = PreviewMirrorH();
    frame->mirrorV = PreviewMirrorV();
    frame->quarterTurns = static_cast<uint16_t>(PreviewQuarterTurns());
  }
  ShowFrameOrientation(dialog);
  InvalidateRect(GetDlgItem(dialog, kPreviewControl), nullptr, TRUE);
}

void SetupZoomSpin(HWND dialog) {
  if (gHolderIndex > kHolderIndexMaximum) gHolderIndex = kHolderIndexMaximum;
  HWND spin = GetDlgItem(dialog, kHolderSpin);
  SendMessageA(spin, UDM_SETPOS, 0, MAKELPARAM(gHolderIndex, 0));
  SendMessageA(spin, UDM_SETRANGE, 0, MAKELPARAM(kHolderIndexMaximum, 1));
}

BOOL ToolStripCommand(HWND dialog, int command) {
  switch (command) {
    case kCalibration:
      SaveParamSnapshot();
      gCalibrationFlag = gCalibrationFlag ? 0 : 1;
      break;
    case kLampBrightness:
      SaveParamSnapshot();
      ToggleFrameByte(&FrameRecord::autoLampBrightness);
      // The template that new frames copy keeps the choice too.
      if (gCurrentFrame) gScanFrame.autoLampBrightness = gCurrentFrame->autoLampBrightness;
      break;
    case kFocus: {
      SaveParamSnapshot();
      HWND preview = GetDlgItem(dialog, kPreviewControl);
      DrawFocusPointMarker(preview);
      StepFocusMode();
      UpdateToolStripImages(dialog);
      RefreshPaletteToolButtons();
      DrawFocusPointMarker(preview);
      return TRUE;
    }
    case kEject:
      // A device would eject its picture (without Ctrl); an image file is simply there.
      IsDeviceAvailable();
      return TRUE;
    case kInfo:
      ShowInfoWindow(false, dialog);
      return TRUE;
    case kHelp:
      OpenHelpDocument(kHelpDocumentString);
      return TRUE;
    case kDeviceButtonFirst:
    case kDeviceButtonLast:
      DeviceNoOp();
      break;
    case kPressedFirst:
    case kPressedFirst + 1:
    case kPressedLast:
      PressDeviceButton(dialog, command);
      return TRUE;
    case kMirror:
      ToggleMirrorFromButton(dialog);
      return FALSE;
    case kHolderSpin: {
      SaveParamSnapshot();
      const LRESULT position = SendDlgItemMessageA(dialog, kHolderSpin, UDM_GETPOS, 0, 0);
      gHolderIndex = static_cast<int8_t>(LOBYTE(LOWORD(position)));
      return FALSE;
    }
    case kIt8:
      It8Calibration(dialog);
      break;
    case kGuidedPalette:
      if (gTaskRoutePalette) gTaskRoutePalette->TogglePalette(dialog);
      return FALSE;
    case kDustRemoval:
      ToggleFrameByte(&FrameRecord::dustRemoval);
      break;
    case kMultiPass:
      StepMultiPass();
      break;
    default:
      return FALSE;
  }
  UpdateToolStripImages(dialog);
  return TRUE;
}
