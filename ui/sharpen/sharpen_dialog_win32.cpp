/*
 * Runs the modal sharpening dialog, which edits the current frame's record in place.
 * RunSharpenDialog takes the copies for the before picture and the reset and sets a mouse hook;
 * OnInit keeps the copy for cancelling and fills the controls. After that a command changes the
 * record, Refresh writes the controls from it, and the pictures are either rendered from the raw
 * bitmaps or reloaded. OK leaves the record as edited, while cancelling puts the copy back.
 * gDialog holds the state shared with the picture and value parts.
 */
#include "ui/sharpen/sharpen_dialog_win32.h"

#include <commctrl.h>

#include <cmath>
#include <cstdio>
#include <utility>

#include "ui/sharpen/sharpen_dialog_parts_win32.h"
#include "foundation/dialogs/field_correction.h"
#include "foundation/dialogs/win32/combo_win32.h"
#include "foundation/dialogs/win32/dialog_items_win32.h"
#include "foundation/log/module_string.h"
#include "foundation/progress/progress_window.h"
#include "foundation/system.h"
#include "frames/frame_record_init.h"
#include "frames/orientation/preview_orientation.h"
#include "records/defaults_block.h"
#include "records/frame_record.h"
#include "session/sharpen_preview.h"
#include "session/sharpen_preview_render.h"
#include "session/win32/sharpen_preview_draw_win32.h"
#include "sharpen/band_filters.h"
#include "sharpen/sharpen_rules.h"
#include "sharpen/sharpen_zoom.h"
#include "state/data_source_state.h"
#include "ui/sharpen/sharpen_dialog_layout_win32.h"
#include "ui/shell/preview_geometry.h"
#include "ui/shell/win32/dialog_positions_win32.h"
#include "ui/shell/win32/hints_win32.h"
#include "ui/shell/win32/preview_window_win32.h"
#include "ui/tone/tool_dialog_frame_win32.h"

using namespace sharpen_dialog;

namespace {

constexpr int kPositionSlot = 10;
constexpr int kMainPreviewControl = 1047;
constexpr int kHintTable = 1564;
constexpr int kBeforeCaption = 1535, kAfterCaption = 1536;
constexpr uint16_t kExpertHiddenBitmap = 438, kExpertShownBitmap = 439;
constexpr uint16_t kZoomInBitmap = 398, kZoomOutBitmap = 397;
constexpr uint16_t kPanCursor = 227, kPickCursor = 230;
constexpr int32_t kSliderMax = 100;

// No string id: the first captions are always written.
constexpr uint16_t kNoCaptionShown = 0xFFFF;
constexpr double kCentimetresPerInch = 2.54;

// Size unit 1 means centimetres; any other value counts as inches.
int RulingUnit() { return GetDefault(gDefaults, kDefaultSizeUnit) == 1 ? 1 : 0; }
// A detail without width or height counts as not picked; OnInit clears it that way.
bool DetailPicked() { return gSharpenPreview.detail.width != 0 && gSharpenPreview.detail.height != 0; }

// ---- pictures ----

class DialogPictures : public SharpenPreviewView {
 public:
  void PictureSize(int32_t* width, int32_t* height) override {
    RECT client = {};
    GetClientRect(GetDlgItem(gDialog.dialog, kAfterItem), &client);
    *width = client.right;
    *height = client.bottom;
    // The size is wanted along the axes before orientation: a control of 300 by 200 is reported as
    // 200 by 300 while the orientation swaps them.
    if (OrientationSwapAxes()) std::swap(*width, *height);
  }
  void SetCaption(bool after, uint16_t stringId) override {
    SetItemTextIfChanged(gDialog.dialog, after ? kAfterCaption : kBeforeCaption,
                         stringId ? ModuleString(stringId).c_str() : "");
  }
  void InvalidatePictures() override;
  void ShowScanning(bool scanning) override {
    if (scanning) {
      // The start of a scan ends pick mode, so one press on the main preview does not leave the
      // next press picking as well.
      gDialog.pickMode = false;
      SetCursor(LoadCursor(nullptr, IDC_WAIT));
      StatusOpen(kScanningText, gDialog.dialog);
    } else {
      SetCursor(LoadCursor(nullptr, IDC_ARROW));
      StatusClose();
    }
  }
};

DialogPictures gPictures;

void DialogPictures::InvalidatePictures() { RenderPictures(true, true); }

// Draws both pictures with the same view and factor, so they show the same part at the same zoom.
void DrawPictures() {
  const RECT view = {gDialog.zoom.view.left, gDialog.zoom.view.top, gDialog.zoom.view.right, gDialog.zoom.view.bottom};
  DrawSharpenPreviews(gDialog.dialog, view, gDialog.zoom.factor);
}

void SetEditInt(int item, int32_t value) { SetItemIntIfChanged(gDialog.dialog, item, value, true); }

}  // namespace

namespace sharpen_dialog {

// Outlives the window: a null dialog member tells the message filter and PickSharpenDetail that no
// dialog is open.
SharpenDialogState gDialog;

// Needs a current frame; RunSharpenDialog refuses to start without one.
FrameRecord& Frame() { return *gCurrentFrame; }
uint8_t Kind() { return Frame().filterMode; }
bool ShowsMask(uint8_t kind) { return kind == 1 || kind == 3; }
bool Negative() { return GetDefault(gDefaults, kDefaultNegativeMode) != 0; }
// The record keeps the ruling in lines per inch. Dividing by this factor gives the number to show,
// multiplying by it leads back to the record's unit.
double RulingUnitFactor() { return RulingUnit() == 1 ? kCentimetresPerInch : 1.0; }
int32_t Clamp(int32_t value, int32_t lo, int32_t hi) { return value < lo ? lo : value > hi ? hi : value; }

// The first and last resolutions of the list are the limits. An empty list has none, and
// values[count - 1] would then read before its start, so the ruling comes back unchanged.
int32_t ClampRuling(int32_t ruling) {
  const uint16_t count = gResolutionList.count;
  if (count == 0) return ruling;
  return ClampScreenRuling(ruling, gResolutionList.values[0], gResolutionList.values[count - 1]);
}

bool ShiftDown() { return IsKeyDown(VK_SHIFT); }

// The after picture with the current frame, sharpened for kinds 1 and 3 while
// the button is not held on it; the before picture with the entry copy.
void RenderPictures(bool after, bool before) {
  if (after) {
    RenderSharpenPreview(gSharpenPreview.rawAfter, gSharpenPreview.displayAfter, &Frame(),
                         SharpenPreviewShowsSharpening(Kind(), gDialog.pressed));
    // FALSE leaves the background unerased, which avoids flicker while a value is being dragged.
    InvalidateRect(GetDlgItem(gDialog.dialog, kAfterItem), nullptr, FALSE);
  }
  if (before) {
    RenderSharpenPreview(gSharpenPreview.rawBefore, gSharpenPreview.displayBefore, &gDialog.entryCopy,
                         SharpenPreviewShowsSharpening(gDialog.entryCopy.filterMode, false));
    InvalidateRect(GetDlgItem(gDialog.dialog, kBeforeItem), nullptr, FALSE);
  }
}

// For changes that rendering alone does not cover: the ruling, the moire flag or the filter kind.
// RenderPictures by contrast starts from the raw bitmaps already there.
void ReloadPreviews() {
  bool second = false;
  UpdateSharpenPreviews(gPictures, Kind(), false, &second);
}

void ShowZoom() {
  char text[16];
  std::snprintf(text, sizeof text, "%dx", static_cast<int>(gDialog.zoom.factor));
  SetItemTextIfChanged(gDialog.dialog, kSharpenZoomLabel, text);
  InvalidateRect(GetDlgItem(gDialog.dialog, kAfterItem), nullptr, FALSE);
  InvalidateRect(GetDlgItem(gDialog.dialog, kBeforeItem), nullptr, FALSE);
}

// ---- controls from the record ----

int32_t ShownLimit() { return Negative() ? 100 - Frame().sharpen944 : Frame().sharpen944; }

void SetSlider(int item, int32_t position) {
  SendDlgItemMessageA(gDialog.dialog, item, TBM_SETPOS, TRUE, Clamp(position, 0, kSliderMax));
}

// The ruling combo shows the first entry from the second on whose clamped
// value is the frame's ruling, else the first.
void SelectRulingEntry() {
  HWND d = gDialog.dialog;
  int shown = 1;
  char text[256];
  // Entries count from 1 here, and entry 1 is the fallback. Comparing clamped values lets an entry
  // beyond the limits be found again: with limits of 50 and 200, entry 250 was stored as 200 by
  // OnRulingChosen and still matches.
  for (int index = 2; index <= ComboCount(d, kSharpenRulingCombo); ++index) {
    ComboItemText(d, kSharpenRulingCombo, index, text);
    const int32_t value = ParseRulingText(text);
    if (value > 0 && ClampRuling(value) == Frame().screenRulingCopy) {
      shown = index;
      break;
    }
  }
  ComboSelect(d, kSharpenRulingCombo, shown);
}

void Refresh() {
  // Marks the changes below as the program's own. Setting an edit's text sends EN_CHANGE just as
  // typing does, and the combo handlers in OnCommand act only at depth 0. A counter rather than a
  // flag lets calls nest.
  ++gDialog.refreshDepth;
  HWND d = gDialog.dialog;
  const FrameRecord& f = Frame();
  SetSlider(kSharpenAmountSlider, AmountToSliderPosition(f.sharpen942));
  SetEditInt(kSharpenAmountEdit, f.sharpen942);
  SetSlider(kSharpenThresholdSlider, ThresholdToSliderPosition(f.sharpen941));
  // The threshold is stored in tenths: 25 is shown as 2.5.
  SetItemRealIfChanged(d, kSharpenThresholdEdit, f.sharpen941 * 0.1f, 1);
  SetSlider(kSharpenLimitSlider, ShownLimit());
  SetEditInt(kSharpenLimitEdit, ShownLimit());
  SetSlider(kSharpenLightEdgeSlider, f.sharpen1488);
  SetEditInt(kSharpenLightEdgeEdit, f.sharpen1488);
  SetSlider(kSharpenDarkEdgeSlider, f.sharpen1490);
  SetEditInt(kSharpenDarkEdgeEdit, f.sharpen1490);
  CheckDlgButton(d, kSharpenSoftShadowsCheck, f.sharpen948 ? BST_CHECKED : BST_UNCHECKED);
  // The record counts the matrix from 0, the combo from 1; OnCommand takes the 1 off again.
  ComboSelect(d, kSharpenMatrixCombo, f.sharpenFlag + 1);
  // Rounded to the nearest whole number: a ruling of 150 per inch is 59.06 per centimetre, plus
  // 0.5 is 59.56, cut to 59.
  SetEditInt(kSharpenRulingEdit, static_cast<int32_t>(std::trunc(f.screenRulingCopy / RulingUnitFactor() + 0.5)));
  SetItemTextIfChanged(d, kSharpenRulingUnitLabel, ModuleString(RulingUnit() ? kLpcmText : kLpiText).c_str());
  CheckDlgButton(d, kSharpenUseMaskCheck, ShowsMask(Kind()) ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(d, kSharpenMonochromeCheck,
                 GetDefault(gDefaults, kDefaultMonochromePrescan) ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(d, kSharpenMoireCheck, gSharpenPreview.moirePreview ? BST_CHECKED : BST_UNCHECKED);
  SelectRulingEntry();
  --gDialog.refreshDepth;
}

}  // namespace sharpen_dialog

namespace {
// ---- commands ----

void OnRulingChosen() {
  char text[256];
  ComboItemText(gDialog.dialog, kSharpenRulingCombo, ComboSelection(gDialog.dialog, kSharpenRulingCombo), text);
  const int32_t value = ParseRulingText(text);
  // A text that gives no positive number leaves the ruling alone, and Refresh then sets the combo
  // back to the entry that fits the record.
  if (value > 0) Frame().screenRulingCopy = static_cast<int16_t>(ClampRuling(value));
  Refresh();
  ReloadPreviews();
}

// With Shift and a picked detail the same detail is scanned again at once. Otherwise this only
// arms pick mode; the press that follows is caught by SharpenMouseHook, which calls
// PickSharpenDetail.
void OnPrescan() {
  if (ShiftDown() && DetailPicked()) {
    DRect& detail = gSharpenPreview.detail;
    // The scan centres on the detail's origin, so the origin moves to the middle first: x 100 with
    // width 40 becomes 120.
    detail.x += detail.width / 2;
    detail.y += detail.height / 2;
    RescanSharpenPreview(gPictures, Kind());
    return;
  }
  gDialog.pickMode = true;
  SetCursorById(kPickCursor);
}

// The edits are already in the frame, so OK has nothing to store. Cancelling restores the whole
// record and the monochrome default; the size unit changed through the ruling label stays.
void EndWith(INT_PTR result) {
  if (result == 0) {
    Frame() = gDialog.cancelCopy;
    SetDefault(gDefaults, kDefaultMonochromePrescan, gDialog.savedMonochrome);
  }
  EndDialog(gDialog.dialog, result);
}

BOOL OnCommand(int id, int code) {
  HWND d = gDialog.dialog;
  switch (id) {
    case IDOK: EndWith(1); return TRUE;
    case IDCANCEL: EndWith(0); return TRUE;
    case kSharpenReset: {
      FrameRecord& f = Frame();
      const SharpenPresetRecord defaults = MakeSharpenPreset(gDialog.defaults, 1);
      // The kind is carried over the preset, because the rows on show belong to it and no new
      // layout is made here.
      const uint8_t kind = f.filterMode;
      ApplySharpenPreset(defaults, &f);
      f.filterMode = kind;
      Refresh();
      FillPresets();
      // Only the after picture depends on the current frame; the before picture uses the entry
      // copy and stays valid.
      RenderPictures(true, false);
      return TRUE;
    }
    case kSharpenAmountEdit:
    case kSharpenThresholdEdit:
    case kSharpenLimitEdit:
    case kSharpenLightEdgeEdit:
    case kSharpenDarkEdgeEdit:
    case kSharpenRulingEdit:
      if (code == EN_CHANGE) OnEditChanged(id);
      return TRUE;
    case kSharpenRulingCombo:
      if (code == CBN_SELCHANGE && gDialog.refreshDepth == 0) OnRulingChosen();
      return TRUE;
    case kSharpenMatrixCombo:
      if (code == CBN_SELCHANGE && gDialog.refreshDepth == 0) {
        Frame().sharpenFlag = static_cast<uint8_t>(ComboSelection(d, kSharpenMatrixCombo) - 1);
        FillPresets();
        RenderPictures(true, false);
      }
      return TRUE;
    case kSharpenPresetCombo:
      if (code == CBN_SELCHANGE && gDialog.refreshDepth == 0) OnPresetChosen();
      return TRUE;
    case kSharpenSoftShadowsCheck:
      // The record is flipped, not the box read: Refresh sets the box from the record, so the two
      // cannot drift apart.
      Frame().sharpen948 = Frame().sharpen948 ? 0 : 1;
      Refresh();
      FillPresets();
      RenderPictures(true, false);
      return TRUE;
    case kSharpenMonochromeCheck:
      SetDefault(gDefaults, kDefaultMonochromePrescan,
                 static_cast<uint8_t>(GetDefault(gDefaults, kDefaultMonochromePrescan) ? 0 : 1));
      Refresh();
      return TRUE;
    case kSharpenMoireCheck:
      gSharpenPreview.moirePreview = !gSharpenPreview.moirePreview;
      Refresh();
      ReloadPreviews();
      return TRUE;
    case kSharpenUseMaskCheck:
      // The box only swaps kinds 2 and 3. The kind changes the rows on show as well as the
      // sharpening, so caption, layout, controls, presets and pictures all follow.
      if (Kind() == 2 || Kind() == 3) {
        Frame().filterMode = Kind() == 2 ? 3 : 2;
        ShowKind();
        ApplyLayoutForKind();
        Refresh();
        FillPresets();
        ReloadPreviews();
      }
      return TRUE;
    case kSharpenRulingUnitLabel:
      if (code == STN_CLICKED) {
        // Only the display changes: the record keeps its ruling, and 150 per inch now reads 59 per
        // centimetre, or back.
        SetDefault(gDefaults, kDefaultSizeUnit, static_cast<uint8_t>(RulingUnit() ? 0 : 1));
        Refresh();
      }
      return TRUE;
    case kSharpenZoomIn:
    case kSharpenZoomOut:
      if (code == STN_CLICKED) {
        ZoomBy(&gDialog.zoom, id == kSharpenZoomIn ? 1 : -1);
        ShowZoom();
      }
      return TRUE;
    case kSharpenExpertButton:
      ToggleExpertRows();
      return TRUE;
    case kSharpenPrescanButton:
      OnPrescan();
      return TRUE;
    default:
      return FALSE;
  }
}

// ---- timers ----

void OnHintTimer() {
  HWND d = gDialog.dialog;
  UpdateHintLine(d, kHintTable, nullptr);
  SetItemTextIfChanged(d, kSharpenPrescanButton, ModuleString(IsSharpenShiftCompare() ? kUpdateText : kPrescanText).c_str());
  POINT cursor;
  GetCursorPos(&cursor);
  ScreenToClient(d, &cursor);
  const int item = PictureUnder(cursor);
  // The after picture takes part only for kinds 1 and 3, the before picture for any kind. Pick
  // mode goes before Shift, and Shift before the plain arrow.
  if (item == kBeforeItem || (item == kAfterItem && ShowsMask(Kind()))) {
    if (gDialog.pickMode) SetCursorById(kPickCursor);
    else if (ShiftDown()) SetCursorById(kPanCursor);
    else SetCursor(LoadCursor(nullptr, IDC_ARROW));
  }
}

// ---- opening and closing ----

void FillCombos() {
  HWND d = gDialog.dialog;
  ComboClear(d, kSharpenRulingCombo);
  ComboFillFromStrings(d, kSharpenRulingCombo, kRulingFirstText, kRulingLastText);
  ComboClear(d, kSharpenMatrixCombo);
  // The order of these strings is stored data: the entry's position less 1 becomes sharpenFlag, so
  // reordering them would change what existing records mean.
  ComboFillFromStrings(d, kSharpenMatrixCombo, kMatrixFirstText, kMatrixLastText);
}

void OnInit(HWND d) {
  gDialog.dialog = d;
  gDialog.savedMonochrome = GetDefault(gDefaults, kDefaultMonochromePrescan);
  // Taken before PrepareAutoSharpen can touch the frame, so cancelling also undoes the automatic
  // values set when Shift is held at opening.
  gDialog.cancelCopy = Frame();
  gDialog.pickMode = gDialog.pressed = gDialog.panning = false;
  RestoreDialogPosition(d, kPositionSlot);
  ShowKind();
  if (Negative()) {
    SetDlgItemTextA(d, kSharpenLimitLabel, ModuleString(kNegativeLimitText).c_str());
    SetDlgItemTextA(d, kSharpenSoftShadowsLabel, ModuleString(kNegativeSoftText).c_str());
  }
  if (ShiftDown()) PrepareAutoSharpen(&Frame());
  HINSTANCE module = ToolResourceModule();
  gDialog.expertBitmaps[0] = LoadBitmapA(module, MAKEINTRESOURCEA(kExpertHiddenBitmap));
  gDialog.expertBitmaps[1] = LoadBitmapA(module, MAKEINTRESOURCEA(kExpertShownBitmap));
  gDialog.zoomBitmaps[0] = LoadBitmapA(module, MAKEINTRESOURCEA(kZoomInBitmap));
  gDialog.zoomBitmaps[1] = LoadBitmapA(module, MAKEINTRESOURCEA(kZoomOutBitmap));
  // The pictures the template loaded into the zoom controls are the dialog's to free.
  const int zoomItems[2] = {kSharpenZoomIn, kSharpenZoomOut};
  for (int i = 0; i < 2; ++i) {
    HBITMAP loaded = reinterpret_cast<HBITMAP>(SendDlgItemMessageA(d, zoomItems[i], STM_SETIMAGE, IMAGE_BITMAP,
                                                                   reinterpret_cast<LPARAM>(gDialog.zoomBitmaps[i])));
    if (loaded && loaded != gDialog.zoomBitmaps[i]) DeleteObject(loaded);
  }
  // Has to read the template places before any layout moves the controls.
  CaptureSharpenLayout(d);
  // The expert rows start hidden only while their values are the defaults; otherwise they open so
  // that the differing values can be seen.
  SetExpertRowsHidden(ExpertValuesAreDefaults());
  for (int slider : {kSharpenAmountSlider, kSharpenThresholdSlider, kSharpenLimitSlider, kSharpenLightEdgeSlider,
                     kSharpenDarkEdgeSlider})
    SendDlgItemMessageA(d, slider, TBM_SETRANGE, TRUE, MAKELPARAM(0, kSliderMax));
  FillCombos();
  Refresh();
  FillPresets();
  RECT after;
  GetClientRect(GetDlgItem(d, kAfterItem), &after);
  // The zoom is set up from the after picture's client area before the pictures load, since
  // drawing them reads its view and factor.
  ZoomInit(&gDialog.zoom, WinRect{after.left, after.top, after.right, after.bottom});
  ShowZoom();
  gSharpenPreview.detail = DRect{};
  // The captions shown are those of the template: every caption is written anew.
  gSharpenPreview.captions = SharpenCaptions{kNoCaptionShown, kNoCaptionShown};
  ReloadPreviews();
  // Read after the reload, so it reflects the detail as the reload left it and not the cleared
  // one.
  gSharpenCompareSet = DetailPicked();
  AddDialogTooltips(kHintTable, d);
  // Before the timers start, so the first tick finds no correction left over from an earlier
  // opening.
  ClearCorrection(&gDialog.correction, kNoPendingItem);
  SetTimer(d, kSharpenCorrectionTimer, kSharpenCorrectionTimerMs, nullptr);
  SetTimer(d, kSharpenHintTimer, kSharpenHintTimerMs, nullptr);
  HWND afterPicture = GetDlgItem(d, kAfterItem);
  gDialog.afterClassCursor = reinterpret_cast<HCURSOR>(GetClassLongPtrA(afterPicture, GCLP_HCURSOR));
  // With a class cursor Windows would put it back on each mouse move over the picture and undo the
  // pick and pan cursors. The change hits every window of that class in the process, hence the
  // saved handle that OnDestroy puts back.
  SetClassLongPtrA(afterPicture, GCLP_HCURSOR, 0);
}

void OnDestroy(HWND d) {
  for (HBITMAP& bitmap : gDialog.expertBitmaps) DeleteObject(bitmap), bitmap = nullptr;
  for (HBITMAP& bitmap : gDialog.zoomBitmaps) DeleteObject(bitmap), bitmap = nullptr;
  RemoveDialogTooltips(kHintTable, d);
  KillTimer(d, kSharpenCorrectionTimer);
  KillTimer(d, kSharpenHintTimer);
  // The children still exist during the parent's WM_DESTROY, so the control can still be reached
  // to restore its class cursor.
  SetClassLongPtrA(GetDlgItem(d, kAfterItem), GCLP_HCURSOR, reinterpret_cast<LONG_PTR>(gDialog.afterClassCursor));
  StoreWindowPosition(d, kPositionSlot);
  FreeSharpenPreviewBitmaps();
  gDialog.dialog = nullptr;
}

INT_PTR CALLBACK SharpenDialogProc(HWND d, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      OnInit(d);
      return TRUE;
    case WM_DESTROY:
      OnDestroy(d);
      return FALSE;
    case WM_COMMAND:
      return OnCommand(LOWORD(wParam), HIWORD(wParam));
    case WM_HSCROLL:
      OnSlider(reinterpret_cast<HWND>(lParam), LOWORD(wParam));
      return TRUE;
    case WM_TIMER:
      if (wParam == kSharpenCorrectionTimer) OnCorrectionTimer();
      else if (wParam == kSharpenHintTimer) OnHintTimer();
      return TRUE;
    case WM_NOTIFY:
      return OnTooltipNeedText(kHintTable, d, reinterpret_cast<const NMHDR*>(lParam));
    case WM_DRAWITEM:
      if (wParam != static_cast<WPARAM>(kAfterItem) && wParam != static_cast<WPARAM>(kBeforeItem)) return FALSE;
      // A repaint request from either picture draws both.
      DrawPictures();
      return TRUE;
    case WM_LBUTTONDOWN:
      // The casts keep the sign: with the mouse captured, a point left of the dialog arrives as
      // 65531 and has to become -5.
      OnButtonDown(POINT{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))});
      return TRUE;
    case WM_MOUSEMOVE:
      OnMouseMove(POINT{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))});
      return TRUE;
    case WM_LBUTTONUP:
      OnButtonUp();
      return TRUE;
    default:
      return FALSE;
  }
}

// ---- hooks ----

// The main accelerators for the dialog; a press on the expert button is its command.
LRESULT CALLBACK SharpenMessageFilter(int code, WPARAM wParam, LPARAM lParam) {
  MSG* message = reinterpret_cast<MSG*>(lParam);
  if (code == MSGF_DIALOGBOX && message && gDialog.dialog) {
    // A modal dialog's own message loop knows nothing of the main accelerators, so they are
    // translated here, with the dialog as the receiver of the command. Returning 1 keeps the
    // message from being handled again.
    if (message->message >= WM_KEYFIRST && message->message <= WM_KEYLAST && gMainAccelerators[0] &&
        TranslateAcceleratorA(gDialog.dialog, static_cast<HACCEL>(gMainAccelerators[0]), message))
      return 1;
    if ((message->message == WM_LBUTTONDOWN || message->message == WM_LBUTTONDBLCLK) &&
        message->hwnd == GetDlgItem(gDialog.dialog, kSharpenExpertButton)) {
      // Posted, so the layout changes after the hook has returned. Swallowing the press keeps the
      // button from sending its own click too, and taking the double click as well makes a quick
      // second press toggle again.
      PostMessageA(gDialog.dialog, WM_COMMAND, kSharpenExpertButton, 0);
      return 1;
    }
  }
  return CallNextHookEx(ToolDialogHook(), code, wParam, lParam);
}

// In pick mode a press on the main window picks the detail under the cursor,
// and the main window shows the pick cursor.
LRESULT CALLBACK SharpenMouseHook(int code, WPARAM wParam, LPARAM lParam) {
  const MOUSEHOOKSTRUCT* mouse = reinterpret_cast<const MOUSEHOOKSTRUCT*>(lParam);
  // Only HC_ACTION counts: a message that is merely peeked at comes with another code and again on
  // removal, and would pick twice.
  if (code == HC_ACTION && mouse && gDialog.pickMode && gMainDialog) {
    HWND main = static_cast<HWND>(gMainDialog);
    const bool overMain = mouse->hwnd == main || IsChild(main, mouse->hwnd);
    if (overMain && (wParam == WM_NCLBUTTONDOWN || wParam == WM_LBUTTONDOWN)) {
      // A press that picks is swallowed, so the main window does not act on it. A press beside the
      // preview goes on as usual and pick mode stays armed.
      if (PickSharpenDetail(mouse->pt)) return 1;
    } else if (overMain && (wParam == WM_NCMOUSEMOVE || wParam == WM_MOUSEMOVE)) {
      SetCursorById(kPickCursor);
      // Swallowed so that the main window does not set its own cursor over the pick cursor.
      return 1;
    }
  }
  return CallNextHookEx(gDialog.mouseHook, code, wParam, lParam);
}

}  // namespace

bool IsSharpenShiftCompare() { return ShiftDown() && DetailPicked(); }

bool PickSharpenDetail(POINT screenPoint) {
  if (!gMainDialog || !gDialog.dialog) return false;
  HWND preview = GetDlgItem(static_cast<HWND>(gMainDialog), kMainPreviewControl);
  RECT r;
  if (!preview || !GetWindowRect(preview, &r) || !PtInRect(&r, screenPoint)) return false;
  POINT at = screenPoint;
  ScreenToClient(preview, &at);
  // One preview pixel: the detail is centred on its origin and has a size, so that it counts as picked.
  const Rect16 point = {static_cast<int16_t>(at.y), static_cast<int16_t>(at.x), static_cast<int16_t>(at.y + 1),
                        static_cast<int16_t>(at.x + 1)};
  // Rect16 is given as top, left, bottom, right: a press at x 50, y 30 makes {30, 50, 31, 51}. The
  // conversion gives the same spot in frame coordinates.
  double frame[4];
  PreviewRectToFrame(frame, point, true);
  gSharpenPreview.detail = DRect{frame[0], frame[1], frame[2], frame[3]};
  gSharpenCompareSet = 1;
  WinPoint middle;
  GetRectCenter(gDialog.zoom.full, &middle);
  // Back to the middle, where the new detail will lie; an earlier pan would otherwise leave it out
  // of view.
  ZoomRecentre(&gDialog.zoom, middle);
  RescanSharpenPreview(gPictures, Kind());
  return true;
}

INT_PTR RunSharpenDialog(HWND owner) {
  if (!gCurrentFrame || gToolDialogBusy) return -1;
  gDialog.entryCopy = Frame();
  // Kind 0 makes the before picture come out unsharpened, even when the frame arrives with
  // sharpening on.
  gDialog.entryCopy.filterMode = 0;
  InitFrameRecord(&gDialog.defaults, false);
  // A hook for this thread alone needs no module handle. If it cannot be set, the dialog still
  // runs, but presses on the main preview pick nothing.
  gDialog.mouseHook = SetWindowsHookExA(WH_MOUSE, SharpenMouseHook, nullptr, GetCurrentThreadId());
  const INT_PTR result = RunToolDialog(kSharpenDialogId, owner, SharpenDialogProc, 0, SharpenMessageFilter);
  if (gDialog.mouseHook) UnhookWindowsHookEx(gDialog.mouseHook);
  gDialog.mouseHook = nullptr;
  return result;
}
