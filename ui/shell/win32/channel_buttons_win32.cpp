/*
 * Keeps the channel and colour-model buttons of the tone dialogs in step with the channel mask,
 * the colour model and the RGB or CMY display. LoadButtonBitmaps has to fill the shared handle
 * table first, since the setters only pass handles on from it. A click goes through
 * SelectChannelButton, which copies channel data or changes the mask and then has
 * SetDialogButtonBitmaps redo the dialog's buttons.
 */
#include "ui/shell/win32/channel_buttons_win32.h"

#include "foundation/system.h"
#include "records/defaults_block.h"
#include "state/data_source_state.h"
#include "tone/tone_engine_state.h"
#include "ui/shell/channel_buttons.h"
#include "ui/shell/preview_services.h"

namespace {

enum ButtonBitmap {
  kMasterRgb, kMasterCmy, kChannelMaster,
  kRed, kGreen, kBlue, kCyan, kMagenta, kYellow,
  kModelGrey, kModelDotsRgb, kModelDotsCmy, kModelBarsRgb, kModelBarsCmy,
  kButtonBitmapCount
};
// Resource ids in the order of ButtonBitmap, so one enumerator indexes both this table and
// gButtonBitmaps: kRed is 3 and loads 204. A change of order in one needs the same change in the
// other.
constexpr int kButtonBitmapIds[kButtonBitmapCount] = {202, 203, 206, 204, 208, 210, 212, 214, 216,
                                                      7037, 7038, 7041, 7039, 7042};
HBITMAP gButtonBitmaps[kButtonBitmapCount] = {};

uint32_t gLastChannelClick = 0;

bool RgbDisplay() { return GetDefault(gDefaults, kDefaultColorModelRgb) != 0; }

void SetButtonImage(HWND dialog, int id, ButtonBitmap bitmap, bool pressed) {
  if (id == 0) return;
  SendDlgItemMessageA(dialog, id, BM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(gButtonBitmaps[bitmap]));
  // BM_SETSTATE changes only the pressed look and causes no BN_CLICKED, so updating the images
  // cannot start another selection.
  SendDlgItemMessageA(dialog, id, BM_SETSTATE, pressed ? TRUE : FALSE, 0);
}

}  // namespace

void LoadButtonBitmaps() {
  const HINSTANCE module = static_cast<HINSTANCE>(GetModuleInstance());
  // Filled slots are skipped, so a repeated call leaks nothing, and a bitmap that failed to load
  // is tried again.
  for (int i = 0; i < kButtonBitmapCount; ++i)
    if (!gButtonBitmaps[i]) gButtonBitmaps[i] = LoadBitmapA(module, MAKEINTRESOURCEA(kButtonBitmapIds[i]));
}

void FreeButtonBitmaps() {
  for (HBITMAP& bitmap : gButtonBitmaps) {
    if (bitmap) DeleteObject(bitmap);
    bitmap = nullptr;
  }
}

void SetChannelButtonImages(HWND dialog, int masterId, int id1, int id2, int id3, int id4) {
  const bool rgb = RgbDisplay();
  const uint8_t mask = gToneChannelMask;
  if (masterId != 0)
    SendDlgItemMessageA(dialog, masterId, BM_SETIMAGE, IMAGE_BITMAP,
                        reinterpret_cast<LPARAM>(gButtonBitmaps[rgb ? kMasterRgb : kMasterCmy]));
  // Each bit presses one button: a mask of 6 presses id2 and id3, which are red and green in RGB
  // display, cyan and magenta in CMY.
  SetButtonImage(dialog, id1, kChannelMaster, (mask & 1) != 0);
  SetButtonImage(dialog, id2, rgb ? kRed : kCyan, (mask & 2) != 0);
  SetButtonImage(dialog, id3, rgb ? kGreen : kMagenta, (mask & 4) != 0);
  SetButtonImage(dialog, id4, rgb ? kBlue : kYellow, (mask & 8) != 0);
}

void SetColourModelButtonImage(HWND dialog, int controlId) {
  const bool rgb = RgbDisplay();
  ButtonBitmap bitmap;
  switch (gToneColourModel) {
    case 0: bitmap = kModelGrey; break;
    case 1: bitmap = rgb ? kModelDotsRgb : kModelDotsCmy; break;
    case 2: bitmap = rgb ? kModelBarsRgb : kModelBarsCmy; break;
    default: return;
  }
  SendDlgItemMessageA(dialog, controlId, BM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(gButtonBitmaps[bitmap]));
}

void SetDialogButtonBitmaps(HWND dialog, int dialogId) {
  switch (dialogId) {
    case 175:
      SetChannelButtonImages(dialog, 1098, 0, 0, 0, 0);
      break;
    case 181:
    case 1566:
      SetChannelButtonImages(dialog, 1076, 1077, 1078, 1079, 1080);
      SetColourModelButtonImage(dialog, 1081);
      break;
    case 1569:
      SetChannelButtonImages(dialog, 1324, 0, 0, 0, 0);
      break;
    default:
      break;
  }
}

void SelectChannelButton(HWND dialog, int channel, int dialogId) {
  FrameRecord* frame = gCurrentFrame;
  if (!frame || frame->colorMode != kColorModeRgb) return;
  // Channel 0 goes to the mask branch even with Alt held, as it names no single source channel. A
  // copy leaves the mask alone and refreshes the preview only when it reports success.
  if (channel != 0 && IsKeyDown(kVirtualKeyAlt)) {
    if (CopyChannelBlockToSelected(frame, gToneChannelMask, channel)) RefreshFramePreview(false);
  } else {
    gToneChannelMask =
        ChannelMaskAfterClick(gToneChannelMask, channel, IsKeyDown(kVirtualKeyShift), TickCountMs(), &gLastChannelClick);
  }
  SetDialogButtonBitmaps(dialog, dialogId);
}
