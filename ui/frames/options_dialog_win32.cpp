#include "ui/frames/options_dialog_win32.h"

#include <commctrl.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "color/color_profile_set.h"
#include "foundation/dialogs/alerts.h"
#include "foundation/dialogs/user_prompts.h"
#include "foundation/dialogs/win32/combo_win32.h"
#include "foundation/dialogs/win32/dialog_items_win32.h"
#include "foundation/log/module_string.h"
#include "foundation/system.h"
#include "frames/frame_panel.h"
#include "frames/frame_record_init.h"
#include "frames/param_snapshot.h"
#include "ui/frames/frame_page_win32.h"
#include "ui/frames/options_pages_win32.h"
#include "ui/frames/small_option_dialogs_win32.h"
#include "output/job_manager.h"
#include "session/device_layer.h"
#include "session/preview_store.h"
#include "tone/tone_engine_state.h"
#include "tone/tone_working_copy.h"
#include "ui/shell/preview_services.h"
#include "ui/shell/win32/dialog_positions_win32.h"
#include "ui/shell/win32/hints_win32.h"
#include "ui/shell/win32/owner_drawn_combo_win32.h"
#include "ui/shell/win32/window_classes_win32.h"

namespace options_dialog {
OptionsDialog gOptions;
}  // namespace options_dialog

using namespace options_dialog;

namespace {

constexpr int kDialogTemplate = 345;
constexpr int kTabControl = 1265;
constexpr int kResetButton = 3, kApplyButton = 4;
constexpr int kUndoCommand = 40001;
constexpr int kPrescanCommand = 10100;
constexpr uint32_t kCaptionString = 303;
constexpr int kPageTemplates[kOptionTabCount] = {341, 342, 343, 344};
constexpr uint32_t kTabLabelStrings[kOptionTabCount] = {2203, 2204, 2205, 2206};
constexpr UINT_PTR kButtonTimer = 5011, kPageTimer = 5004;
constexpr UINT kButtonTimerMs = 250, kPageTimerMs = 1000;
constexpr int kPositionSlot = 3;
constexpr int kTabRowMargin = 35, kPageTopInTab = 25;
constexpr uint32_t kMissingHeaderString = 828, kMissingFooterString = 829;
constexpr uint32_t kPrescanQuestionString = 842, kNoticeCaptionString = 550;
constexpr uint32_t kFolderPromptString = 1021;

bool LivePreview() { return GetDefault(gDefaults, kDefaultLivePreview) != 0; }

HINSTANCE ResourceModule() {
  HINSTANCE module = static_cast<HINSTANCE>(GetModuleInstance());
  return module ? module : GetModuleHandleA(nullptr);
}

// The arrows beside the edits of the "Auto" page and the ranges they run over.
struct ArrowRow {
  int arrows;
  int edit;
  OptionRange range;
};
const ArrowRow kArrows[] = {
    {kHighlightThresholdArrows, kHighlightThresholdEdit, kPercentRange},
    {kShadowThresholdArrows, kShadowThresholdEdit, kPercentRange},
    {kHighlightTargetArrows, kHighlightTargetEdit, kHighlightTargetRange},
    {kShadowTargetArrows, kShadowTargetEdit, kShadowTargetRange},
    {kCastArrows, kCastEdit, kPercentRange},
    {kShrinkArrows, kShrinkEdit, kFrameShrinkRange},
    {kMidTargetArrows, kMidTargetEdit, kPercentRange},
};

// ---- Tabs ----

int ShownTab() { return TabCtrl_GetCurSel(GetDlgItem(gOptions.window, kTabControl)); }

void PlacePage(int tab) {
  RECT tabRect, pageRect;
  ItemWindowRect(gOptions.window, kTabControl, &tabRect);
  GetWindowRect(Page(tab), &pageRect);
  const int difference = (tabRect.right - tabRect.left) - (pageRect.right - pageRect.left);
  RECT units = {0, kPageTopInTab, 0, 0};
  MapDialogRect(gOptions.window, &units);
  POINT at = {tabRect.left + difference / 2, tabRect.top + units.top};
  ScreenToClient(gOptions.window, &at);
  SetWindowPos(Page(tab), HWND_TOP, at.x, at.y, 0, 0, SWP_NOSIZE);
}

void OnTabChanging() {
  const int tab = ShownTab();
  if (tab >= 0 && tab < kOptionTabCount) ShowWindow(Page(tab), SW_HIDE);
}

void OnTabChanged() {
  const int tab = ShownTab();
  if (tab < 0 || tab >= kOptionTabCount) return;
  PlacePage(tab);
  ShowWindow(Page(tab), SW_SHOW);
}

// Selects the tab with the notifications a click sends, so that the pages are swapped.
void SelectOptionTab(int tab) {
  HWND tabs = GetDlgItem(gOptions.window, kTabControl);
  NMHDR header = {tabs, static_cast<UINT_PTR>(kTabControl), static_cast<UINT>(TCN_SELCHANGING)};
  SendMessageA(gOptions.window, WM_NOTIFY, kTabControl, reinterpret_cast<LPARAM>(&header));
  TabCtrl_SetCurSel(tabs, tab);
  header.code = static_cast<UINT>(TCN_SELCHANGE);
  SendMessageA(gOptions.window, WM_NOTIFY, kTabControl, reinterpret_cast<LPARAM>(&header));
}

// The tab control and the dialog around the largest page.
void FitAroundPages() {
  int width = 0, height = 0;
  for (HWND page : gOptions.pages) {
    RECT r;
    GetWindowRect(page, &r);
    width = std::max<int>(width, r.right - r.left);
    height = std::max<int>(height, r.bottom - r.top);
  }
  RECT margin = {0, kTabRowMargin, 10, 0};
  MapDialogRect(gOptions.window, &margin);
  HWND tabs = GetDlgItem(gOptions.window, kTabControl);
  RECT tabRect;
  GetWindowRect(tabs, &tabRect);
  POINT origin = {tabRect.left, tabRect.top};
  ScreenToClient(gOptions.window, &origin);
  const int tabWidth = width + margin.right, tabHeight = height + margin.top;
  SetWindowPos(tabs, nullptr, 0, 0, tabWidth, tabHeight, SWP_NOMOVE | SWP_NOZORDER);
  // The buttons below the tab control, the dialog around both.
  int buttonTop = origin.y + tabHeight + margin.right / 2;
  int buttonBottom = buttonTop;
  for (int id : {IDOK, IDCANCEL, kResetButton, kApplyButton}) {
    HWND button = GetDlgItem(gOptions.window, id);
    RECT r;
    GetWindowRect(button, &r);
    POINT p = {r.left, r.top};
    ScreenToClient(gOptions.window, &p);
    SetWindowPos(button, nullptr, p.x, buttonTop, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    buttonBottom = buttonTop + (r.bottom - r.top);
  }
  RECT window, client;
  GetWindowRect(gOptions.window, &window);
  GetClientRect(gOptions.window, &client);
  const int frameWidth = (window.right - window.left) - client.right;
  const int frameHeight = (window.bottom - window.top) - client.bottom;
  SetWindowPos(gOptions.window, nullptr, 0, 0, origin.x * 2 + tabWidth + frameWidth,
               buttonBottom + origin.y + frameHeight, SWP_NOMOVE | SWP_NOZORDER);
}

// ---- Pending field edits ----

void StartPendingEdit(int tab, int id) {
  gOptions.pendingId = static_cast<uint16_t>(id);
  gOptions.pendingDeadline = static_cast<int32_t>(TickCountMs() + kPendingEditDelayMs);
  gOptions.pendingTab = tab;
}

void ClearPendingEdit() {
  gOptions.pendingId = kNoPendingEdit;
  gOptions.pendingDeadline = kNoPendingDeadline;
  gOptions.pendingTab = -1;
}

// The field shows its stored value again, on its tab, its whole text selected.
void ApplyPendingEdit() {
  if (gOptions.pendingId == kNoPendingEdit) return;
  const int tab = gOptions.pendingTab, id = gOptions.pendingId;
  if (tab >= 0 && tab < kOptionTabCount && ShownTab() != tab) SelectOptionTab(tab);
  RefreshPages(true);
  if (tab >= 0 && tab < kOptionTabCount) FocusAndSelect(Page(tab), id, 0, -1);
  ClearPendingEdit();
}

bool PendingEditDue() {
  return gOptions.pendingId != kNoPendingEdit &&
         static_cast<int32_t>(TickCountMs() - static_cast<uint32_t>(gOptions.pendingDeadline)) >= 0;
}

void OnEditChanged(int tab, int id) {
  if (!IsValueEdit(tab, id) || gOptions.suppress > 0) return;
  HWND page = Page(tab);
  char text[256] = {};
  GetItemText(page, id, text);
  bool invalid = false;
  const double typed = ReadNumberFromEdit(page, id, StoredEditValue(tab, id), &invalid);
  StoreEditValue(tab, id, typed);
  TakeWorkingCopies();
  const double stored = StoredEditValue(tab, id);
  if (invalid || text[0] == '\0' || std::fabs(stored - typed) > 1e-9) {
    StartPendingEdit(tab, id);
  } else if (gOptions.pendingId == id) {
    ClearPendingEdit();
  }
}

void ChooseWorkingFolder(HWND page) {
  char start[MAX_PATH] = {};
  GetCurrentDirectoryA(sizeof start, start);
  char chosen[MAX_PATH] = {};
  if (!ChooseFolder(page, ModuleString(kFolderPromptString).c_str(), start, chosen, sizeof chosen) || !chosen[0])
    return;
  SetCurrentDirectoryA(chosen);
}

void PageCommand(int tab, HWND page, int id, int code) {
  if (code == EN_SETFOCUS && IsValueEdit(tab, id)) {
    SaveFrameStateSnapshot();
    return;
  }
  if (code == EN_CHANGE) {
    OnEditChanged(tab, id);
    return;
  }
  if (code == CBN_SELCHANGE) {
    if (tab == kOptionTabGeneral) OnGeneralChoice(page, id);
    if (tab == kOptionTabCms) OnCmsChoice(page, id);
    if (tab == kOptionTabSpecial) OnSpecialChoice(page, id);
    return;
  }
  if (code != BN_CLICKED) return;
  if (tab == kOptionTabGeneral && id == kFolderButton) {
    ChooseWorkingFolder(page);
    RefreshPage(tab, false);
  } else if (tab == kOptionTabAuto && id == kAutoPipetteButton) {
    RunAutoPipetteFactorDialog(gOptions.window);
    if (LivePreview()) RenderPreview(true);
  } else if (tab == kOptionTabSpecial && id == kLampButton) {
    RunLampControlDialog(gOptions.window);
  } else {
    OnCheck(tab, page, id);
  }
}

int TabOfPage(HWND page) {
  for (int tab = 0; tab < kOptionTabCount; ++tab)
    if (gOptions.pages[tab] == page) return tab;
  return -1;
}

INT_PTR CALLBACK OptionsPageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam) {
  const int tab = message == WM_INITDIALOG ? static_cast<int>(lParam) : TabOfPage(page);
  switch (message) {
    case WM_INITDIALOG:
      gOptions.pages[tab] = page;
      if (tab == kOptionTabGeneral) FillGeneralCombos(page);
      if (tab == kOptionTabCms) FillCmsCombos(page);
      if (tab == kOptionTabSpecial) FillSpecialCombos(page);
      if (tab == kOptionTabAuto)
        for (const ArrowRow& row : kArrows) {
          SendDlgItemMessageA(page, row.arrows, UDM_SETBUDDY, reinterpret_cast<WPARAM>(GetDlgItem(page, row.edit)), 0);
          SendDlgItemMessageA(page, row.arrows, UDM_SETRANGE32, static_cast<WPARAM>(row.range.low),
                              static_cast<LPARAM>(row.range.high));
        }
      AddDialogTooltips(kPageTemplates[tab], page);
      SetTimer(page, kPageTimer, kPageTimerMs, nullptr);
      return FALSE;
    case WM_COMMAND:
      if (tab >= 0) PageCommand(tab, page, LOWORD(wParam), HIWORD(wParam));
      return FALSE;
    case WM_NOTIFY: {
      const NMHDR* header = reinterpret_cast<const NMHDR*>(lParam);
      if (tab >= 0 && OnTooltipNeedText(kPageTemplates[tab], page, header)) return TRUE;
      if (tab == kOptionTabAuto && header->code == UDN_DELTAPOS) {
        // The arrows write through their edit, like typing.
        for (const ArrowRow& row : kArrows)
          if (static_cast<int>(header->idFrom) == row.arrows) SaveFrameStateSnapshot();
      }
      return FALSE;
    }
    case WM_TIMER:
      if (wParam == kPageTimer && PendingEditDue()) ApplyPendingEdit();
      return TRUE;
    case WM_MEASUREITEM:
      MeasureOwnerDrawComboItem(reinterpret_cast<MEASUREITEMSTRUCT*>(lParam));
      return TRUE;
    case WM_DRAWITEM:
      DrawOwnerDrawComboItem(reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
      return TRUE;
    case WM_DESTROY:
      KillTimer(page, kPageTimer);
      if (tab >= 0) RemoveDialogTooltips(kPageTemplates[tab], page);
      return FALSE;
    default:
      return FALSE;
  }
}

// ---- The dialog ----

void UpdateButtons() {
  EnableItem(gOptions.window, kApplyButton, OptionsDifferFrom(Area(), gOptionsCopies.applied));
  EnableItem(gOptions.window, kResetButton, OptionsDifferFrom(Area(), gOptionsCopies.entry));
}

void RedrawAfterChange() {
  RenderPreview(true);
  if (gOptions.caller.refreshMainWindow) gOptions.caller.refreshMainWindow();
}

bool ValidateOptions() {
  if (CheckColorManagementSettings(gOptions.window)) return true;
  SelectOptionTab(kOptionTabCms);
  return false;
}

void ApplyOptions() {
  StoreWorkingMonitorMode(Area());
  RebuildColorTransforms();
  ApplyDefaultSettingsChange();
  ReloadFramePanel();
  // The automatic contrast option may no longer match the frame's values.
  if (gPaletteFramePage) SyncImageTypeCombo(PaletteFramePage());
  RedrawAfterChange();
  RevalidateJobEntries();
  gOptionsCopies.applied = Area();
}

void RestoreEntryCopy() {
  Area() = gOptionsCopies.entry;
  LoadWorkingMonitorMode(Area());
  TakeWorkingCopies();
  RebuildColorTransforms();
}

void DialogCommand(HWND dialog, int id) {
  switch (id) {
    case IDOK:
      if (!ValidateOptions()) return;
      gOptions.prescanChanged =
          PrescanSettingsChanged(gOptionsCopies.entry.defaults, gDefaults, Device().scannerProfiles, Transparency());
      StoreWorkingMonitorMode(Area());
      RebuildColorTransforms();
      EndDialog(dialog, IDOK);
      break;
    case IDCANCEL:
      RestoreEntryCopy();
      EndDialog(dialog, IDCANCEL);
      break;
    case kResetButton:
      SaveFrameStateSnapshot();
      RestoreEntryCopy();
      ApplyDefaultSettingsChange();
      RefreshPages();
      ReloadFramePanel();
      RedrawAfterChange();
      RevalidateJobEntries();
      gOptionsCopies.applied = Area();
      UpdateButtons();
      break;
    case kApplyButton:
      if (!ValidateOptions()) return;
      ApplyOptions();
      UpdateButtons();
      break;
    case kUndoCommand:
      SwapFrameStateSnapshot();
      LoadWorkingMonitorMode(Area());
      TakeWorkingCopies();
      RefreshPages();
      if (LivePreview()) RenderPreview(true);
      break;
    default:
      break;
  }
}

void InitOptionsDialog(HWND dialog) {
  gOptions.window = dialog;
  TakeOptionsCopies(Area());
  RestoreDialogPosition(dialog, kPositionSlot);
  SetWindowTextA(dialog, ModuleString(kCaptionString).c_str());
  HWND tabs = GetDlgItem(dialog, kTabControl);
  for (int tab = 0; tab < kOptionTabCount; ++tab) {
    CreateDialogParamA(ResourceModule(), MAKEINTRESOURCEA(kPageTemplates[tab]), dialog, OptionsPageProc, tab);
    std::string label = ModuleString(kTabLabelStrings[tab]);
    TCITEMA item = {};
    item.mask = TCIF_TEXT;
    item.pszText = &label[0];
    TabCtrl_InsertItem(tabs, tab, &item);
  }
  HideUnavailableControls();
  FitAroundPages();
  RestoreDialogPosition(dialog, kPositionSlot);
  TabCtrl_SetCurSel(tabs, -1);
  SelectOptionTab(LoadActiveOptionTab());
  AddDialogTooltips(kDialogTemplate, dialog);
  ClearPendingEdit();
  SetTimer(dialog, kButtonTimer, kButtonTimerMs, nullptr);
  SaveFrameStateSnapshot();
  RefreshPages();
  UpdateButtons();
}

void DestroyOptionsDialog(HWND dialog) {
  ApplyDefaultSettingsChange();
  RenderPreview(true);
  RevalidateJobEntries();
  ApplyPendingEdit();
  SaveActiveOptionTab(ShownTab() >= 0 ? ShownTab() : 0);
  for (HWND& page : gOptions.pages) {
    if (page) DestroyWindow(page);
    page = nullptr;
  }
  RemoveDialogTooltips(kDialogTemplate, dialog);
  KillTimer(dialog, kButtonTimer);
  gOptions.window = nullptr;
}

INT_PTR CALLBACK OptionsDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      InitOptionsDialog(dialog);
      return TRUE;
    case WM_COMMAND:
      DialogCommand(dialog, LOWORD(wParam));
      return TRUE;
    case WM_NOTIFY: {
      const NMHDR* header = reinterpret_cast<const NMHDR*>(lParam);
      if (header->idFrom == static_cast<UINT_PTR>(kTabControl)) {
        if (header->code == static_cast<UINT>(TCN_SELCHANGING)) OnTabChanging();
        if (header->code == static_cast<UINT>(TCN_SELCHANGE)) OnTabChanged();
        return FALSE;
      }
      if (OnTooltipNeedText(kDialogTemplate, dialog, header)) return TRUE;
      return FALSE;
    }
    case WM_TIMER:
      if (wParam == kButtonTimer) {
        UpdateButtons();
        const int tab = ShownTab();
        if (tab >= 0 && tab < kOptionTabCount) UpdateHintLine(dialog, kPageTemplates[tab], Page(tab));
      }
      return TRUE;
    case WM_WINDOWPOSCHANGED:
      StoreWindowPosition(dialog, kPositionSlot);
      return FALSE;
    case WM_DESTROY:
      DestroyOptionsDialog(dialog);
      return FALSE;
    default:
      return FALSE;
  }
}

// The main accelerators (Ctrl+Z among them) work inside the dialog and its pages.
LRESULT CALLBACK OptionsDialogHook(int code, WPARAM wParam, LPARAM lParam) {
  MSG* message = reinterpret_cast<MSG*>(lParam);
  if (code >= 0 && message && gOptions.window && gMainAccelerators[0] &&
      TranslateAcceleratorA(gOptions.window, static_cast<HACCEL>(gMainAccelerators[0]), message))
    return 1;
  return CallNextHookEx(gOptions.hook, code, wParam, lParam);
}

}  // namespace

void RunOptionsDialog(HWND owner, const OptionsDialogCaller& caller) {
  if (gOptions.open) return;
  gOptions.open = true;
  gOptions.caller = caller;
  gOptions.savedPanelPendingId = gPendingEditId;
  gPendingEditId = kNoPendingEdit;
  PrepareToolDensitometer();
  gOptions.changed = false;
  gOptions.prescanChanged = false;
  gOptions.hook = SetWindowsHookExA(WH_MSGFILTER, OptionsDialogHook, nullptr, GetCurrentThreadId());
  EnableToolWindows(false);
  DialogBoxParamA(ResourceModule(), MAKEINTRESOURCEA(kDialogTemplate), owner, OptionsDialogProc, 0);
  EnableToolWindows(true);
  if (gOptions.hook) UnhookWindowsHookEx(gOptions.hook);
  gOptions.hook = nullptr;
  // Asked once the dialog is gone: a command posted while its modal loop
  // ends would be taken from the queue by that loop and dropped.
  if (gOptions.prescanChanged) gOptions.changed = AskPrescanNow(owner, gOptions.caller.releaseZoomButton);
  if (gOptions.changed) {
    UpdateToolWindows();
    if (gMainDialog) InvalidateRect(static_cast<HWND>(gMainDialog), nullptr, FALSE);
  }
  gPendingEditId = gOptions.savedPanelPendingId;
  gOptions.open = false;
}

bool CheckColorManagementSettings(HWND owner) {
  const uint8_t monitor = gOptionsCopies.workingMonitorMode;
  const std::vector<std::string> missing = MissingColorSettings(gDefaults, monitor, Transparency());
  if (missing.empty()) return true;
  // The chosen modes as their combos show them.
  std::vector<ChosenColorMode> chosen;
  HWND cms = Page(kOptionTabCms);
  const struct {
    int combo;
    const char* label;
    bool chosen;
  } modes[] = {
      {kInputModeCombo, kInputCmsLabel, GetDefault(gDefaults, kDefaultInputCmsMode) != kInputCmsNone},
      {kMonitorModeCombo, kMonitorCmsLabel, monitor != kMonitorCmsNone},
      {kOutputModeCombo, kOutputCmsLabel, GetDefault(gDefaults, kDefaultOutputCmsMode) != kOutputCmsRgb},
  };
  for (const auto& mode : modes) {
    if (!mode.chosen) continue;
    char item[256] = {};
    if (cms) ComboItemText(cms, mode.combo, ComboSelection(cms, mode.combo), item);
    chosen.push_back({mode.label, item});
  }
  const std::string text = BuildColorSettingsMessage(ModuleString(kMissingHeaderString), chosen,
                                                     ModuleString(kMissingFooterString), missing);
  ShowMessageBox(owner, ModuleString(kErrorCaptionString).c_str(), text.c_str(), MB_OK | MB_ICONSTOP,
                 kErrorCaptionString, kMissingHeaderString);
  return false;
}

bool AskPrescanNow(HWND owner, void (*releaseZoomButton)()) {
  const int answer = ShowMessageBox(owner, ModuleString(kNoticeCaptionString).c_str(),
                                    ModuleString(kPrescanQuestionString).c_str(), MB_YESNO | MB_ICONQUESTION,
                                    kNoticeCaptionString, kPrescanQuestionString);
  if (answer != IDYES) return false;
  // The new prescan shows the whole scan area.
  gPreviewZoomed = false;
  if (releaseZoomButton) releaseZoomButton();
  return PostDeviceCommand(kPrescanCommand, true);
}

void ApplyDefaultSettingsChange() {
  if (GetDefault(gDefaults, kDefaultSettingsRecordId) ==
      GetDefault(gOptionsCopies.applied.defaults, kDefaultSettingsRecordId))
    return;
  InitPreviewFrameRecord(&gScanFrame);
  if (FrameRecord* frame = gCurrentFrame) {
    const double x = frame->originX, y = frame->originY, width = frame->width, height = frame->height;
    InitPreviewFrameRecord(frame);
    frame->originX = x;
    frame->originY = y;
    frame->width = width;
    frame->height = height;
  }
  gToneChannelMask = gCurrentFrame && gCurrentFrame->colorMode == 2 ? 14 : 1;
  LoadToneWorkingCopy();
  UpdateFramePanelEnabling();
  RefreshFramePanel();
}
