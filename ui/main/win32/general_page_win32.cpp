#include "ui/main/win32/general_page_win32.h"

#include "foundation/dialogs/win32/combo_win32.h"
#include "foundation/memory.h"
#include "foundation/system.h"
#include "frames/frame_panel.h"
#include "frames/param_snapshot.h"
#include "records/defaults_block.h"
#include "session/device_layer.h"
#include "session/preview_files.h"
#include "state/data_source_state.h"
#include "ui/frames/frame_page_win32.h"
#include "ui/frames/frame_set_combo_win32.h"
#include "ui/frames/scan_mode_combo_win32.h"
#include "ui/frames/source_combos_win32.h"
#include "ui/main/main_commands.h"
#include "ui/sharpen/negative_tool_win32.h"
#include "ui/shell/win32/hints_win32.h"
#include "ui/main/option_records.h"
#include "ui/shell/win32/owner_drawn_combo_win32.h"
#include "ui/shell/window_state_records.h"
#include "ui/main/win32/floating_palette_win32.h"
#include "ui/main/win32/image_session_win32.h"
#include "ui/main/win32/tool_bitmaps_win32.h"
#include "ui/main/win32/tool_strip_images_win32.h"
#include "ui/main/win32/tool_strip_win32.h"

namespace {

constexpr int kScanModeLabel = 1577;
constexpr uint32_t kScanModeLabelString = 80;  // "Arbeitsmodus:"

// The items shown before the last choice: an unavailable item gives way to them.
int gPreviousScanModeItem = 1;
int gPreviousOriginalItem = 1;

bool NegativeOriginal() { return GetDefault(gDefaults, kDefaultNegativeMode) != 0; }

// An image file has no positioning unit and no film formats.
void FillSourceCombos(HWND page) {
  FillScanModeCombo(page, MainWindowService().transferCountLimited());
  SelectScanModeItem(page, ScanMode{gBatchOutput, gFileOutputMode});
  gPreviousScanModeItem = ComboSelection(page, kScanModeCombo);
  OriginalChoices device;
  device.reflective = DeviceOffersReflective();
  device.transparency = DeviceHasTransparencyUnit();
  gPreviousOriginalItem = FillOriginalCombo(page, device, OriginalState{gLightSourceFlag != 0, false, 0});
  FillFilmFormatCombo(page);
  FillPositiveNegativeCombo(page, NegativeOriginal(), 0);
  FillFrameSetCombo(page, kFrameSetCombo);
}

// The negative flag written; a stored preview that no longer fits the
// original is made again by a prescan.
void ApplyPositiveNegativeChange(bool negative) {
  SaveParamSnapshot();
  SetDefault(gDefaults, kDefaultNegativeMode, static_cast<uint8_t>(negative));
  FollowPreviewStoreSwitch();
  DeletePreviewAuxFile();
  if (!PreviewFileExists(false)) PostDeviceCommand(kCommandDevicePrescan, true);
  ShowNegativeTool();
  // The mask of a negative measured on the preview as it is (the prescan, when one follows, measures again).
  if (NegativeToolFollowsFrame()) SyncNegativeFromFrame();
  if (gMainDialog) InvalidateRect(static_cast<HWND>(gMainDialog), nullptr, FALSE);
}

// An unavailable item gives way to the one shown before; true when the choice stands.
bool TakeChoice(HWND page, int combo, int* previous) {
  const int item = ComboSelection(page, combo);
  if (item < 1) return false;
  if (ComboItemData(page, combo, item - 1) & kComboItemGreyed) {
    ComboSelect(page, combo, *previous);
    return false;
  }
  *previous = item;
  return true;
}

void OnPositiveNegativeChange(HWND page) {
  const int item = ComboSelection(page, kPositiveNegativeCombo);
  if ((item == 1) == NegativeOriginal()) ApplyPositiveNegativeChange(item == 2);
}

// The source combos as the state stands: scan mode and positive or negative.
void UpdateGeneralPageEnabling() {
  HWND page = gPaletteGeneralPage;
  if (!page) return;
  SelectScanModeItem(page, ScanMode{gBatchOutput, gFileOutputMode});
  gPreviousScanModeItem = ComboSelection(page, kScanModeCombo);
  ComboSelect(page, kPositiveNegativeCombo, PositiveNegativeComboIndex(NegativeOriginal(), 0));
}

// The frame page's combos that show what the current frame equals.
void RefreshFramePageCombos() {
  if (gPaletteFramePage) FillSettingsComboOfPanel(PaletteFramePage());
}

void InitGeneralPage(HWND page) {
  char label[64];
  if (LoadResourceString(GetModuleInstance(), kScanModeLabelString, label, sizeof label) > 0)
    SetDlgItemTextA(page, kScanModeLabel, label);
  FillSourceCombos(page);
}

void OnScanModeChange(HWND page) {
  if (!TakeChoice(page, kScanModeCombo, &gPreviousScanModeItem)) return;
  SaveParamSnapshot();
  const ScanMode mode = ReadScanModeCombo(page);
  gBatchOutput = mode.batch;
  gFileOutputMode = mode.toFile;
}

// The original chosen: the same one again keeps the records and takes its
// preview box; another one is taken up by the main window.
void OnOriginalChange(HWND page) {
  if (!TakeChoice(page, kOriginalCombo, &gPreviousOriginalItem)) return;
  SaveParamSnapshot();
  const int item = gPreviousOriginalItem;
  const bool transparency = item == kTransparencyItem;
  const bool option = item >= kFirstOptionItem && DeviceHasOptionUnit();
  const int16_t slot = option ? static_cast<int16_t>(item - kFirstOptionItem) : int16_t{0};
  if (transparency == (gLightSourceFlag != 0) && option == (gOptionUnitFlag != 0) && slot == gOptionSlot) {
    StoreOptionSelection(option);
    StoreLightSource(transparency);
    LoadPreviewBox();
  } else {
    ApplySourceSelection(item);
    RefreshFramePanel();
    RefreshPaletteToolButtons();
  }
  if (gMainDialog) SetupZoomSpin(static_cast<HWND>(gMainDialog));
}

void OnSourceCommand(HWND page, int id) {
  switch (id) {
    case kScanModeCombo: OnScanModeChange(page); break;
    case kOriginalCombo: OnOriginalChange(page); break;
    case kPositiveNegativeCombo: OnPositiveNegativeChange(page); return;
    case kFrameSetCombo:
      OnFrameSetComboChange(page, kFrameSetCombo);
      SaveParamSnapshot();
      break;
    default: return;
  }
  RefreshFramePageCombos();
}

// After each change of the current frame the tool strip and the orientation
// buttons follow it too.
void UpdateMainWindowEnabling() {
  UpdateGeneralPageEnabling();
  HWND dialog = static_cast<HWND>(gMainDialog);
  if (!dialog) return;
  UpdateToolStripImages(dialog);
  ShowFrameOrientation(dialog);
}

}  // namespace

void InstallMainWindowEnablingHook() { InstallMainWindowEnabling(MainWindowEnabling{UpdateMainWindowEnabling}); }

HWND CreateGeneralPage(HWND parent) {
  gPaletteGeneralPage = CreateDialogParamA(static_cast<HINSTANCE>(GetModuleInstance()),
                                           MAKEINTRESOURCEA(kGeneralPageTemplate), parent, GeneralPageProc, 0);
  return gPaletteGeneralPage;
}

INT_PTR CALLBACK GeneralPageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      InitGeneralPage(page);
      AddDialogTooltips(kGeneralPageTemplate, page);
      return TRUE;
    case WM_MEASUREITEM:
      MeasureOwnerDrawComboItem(reinterpret_cast<MEASUREITEMSTRUCT*>(lParam));
      return TRUE;
    case WM_DRAWITEM:
      DrawOwnerDrawComboItem(reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
      return TRUE;
    case WM_NOTIFY:
      return OnTooltipNeedText(kGeneralPageTemplate, page, reinterpret_cast<const NMHDR*>(lParam));
    case WM_COMMAND:
      // Nothing changes while a prescan runs.
      if (gUiBusyState != kUiIdle) return TRUE;
      if (HIWORD(wParam) == CBN_SELCHANGE) OnSourceCommand(page, LOWORD(wParam));
      return TRUE;
    case WM_DESTROY:
      RemoveDialogTooltips(kGeneralPageTemplate, page);
      if (gPaletteGeneralPage == page) gPaletteGeneralPage = nullptr;
      return FALSE;
    default:
      return FALSE;
  }
}
