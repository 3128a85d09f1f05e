/*
 * Runs the negative tool's modeless window: the film combos, the exposure field and slider, and
 * two tab pages that fold out below them. InitTool fills the shared state gTool and EndTool
 * empties it, so a null gTool.window means the tool is closed. User input changes the current
 * frame first and then renders, by one path for 16-bit sources and another for 8-bit ones. In the
 * other direction RefreshNegativeTool brings the controls in line with the frame, with
 * gTool.updating raised so that the exposure handlers ignore the program's own writes. A timer
 * does the delayed work.
 */
#include "ui/sharpen/negative_tool_win32.h"

#include <commctrl.h>

#include <cstring>
#include <string>

#include "ui/sharpen/negative_tool_parts_win32.h"
#include "foundation/dialogs/win32/combo_win32.h"
#include "foundation/dialogs/win32/dialog_items_win32.h"
#include "foundation/fixed_point.h"
#include "foundation/log/info_window.h"
#include "foundation/log/module_string.h"
#include "foundation/system.h"
#include "records/defaults_block.h"
#include "session/preview_store.h"
#include "sharpen/film_profiles.h"
#include "sharpen/negative_curves.h"
#include "sharpen/negative_preview.h"
#include "sharpen/negative_tool_rules.h"
#include "state/data_source_state.h"
#include "ui/sharpen/negative_curves_page_win32.h"
#include "ui/sharpen/negative_expansion_page_win32.h"
#include "ui/shell/pending_field_edit.h"
#include "ui/shell/preview_services.h"
#include "ui/shell/win32/dialog_positions_win32.h"
#include "ui/shell/win32/hints_win32.h"
#include "ui/shell/win32/owner_drawn_combo_win32.h"
#include "ui/shell/win32/preview_area_win32.h"
#include "ui/shell/win32/window_classes_win32.h"

bool gNegativeRgbCmy = false;
float gNegativeTolerance = 0.0f;
bool gNegativeAdaptOnLoad = false;
uint8_t gNegativeToolParams8[8] = {};
// Low and high limits in pairs, fully open until a frame's limits are copied in.
uint16_t gNegativeToolParams16[8] = {0, 65535, 0, 65535, 0, 65535, 0, 65535};

using namespace negative_tool;

namespace {

// Decides whether the exposure controls are enabled: they need a loaded profile with at least two
// curves.
bool ProfileHasManyCurves() {
  return gNegativeToolProfile && FilmCurveCount(gNegativeToolProfile) > 1;
}

// The 16-bit preview is rendered through the session's frame copy: it takes the frame's film.
void CopyFilmToSessionFrame(const FrameRecord& frame) {
  gSessionFrame.filmProfileRef = frame.filmProfileRef;
  gSessionFrame.filmProfileValue = frame.filmProfileValue;
}

}  // namespace

namespace negative_tool {

NegativeToolState gTool;

HINSTANCE Module() { return static_cast<HINSTANCE>(GetModuleInstance()); }

void RenderAfterFrameChange(bool idChanged) {
  // A 16-bit source needs only the film in the session frame and a new render. The 8-bit path
  // first sends the main window its command when the film id changed; SendMessageA returns after
  // the command is handled, so the frames preview is refreshed last.
  if (NegativeHighBitSource()) {
    if (gCurrentFrame) CopyFilmToSessionFrame(*gCurrentFrame);
    RenderPreview(true);
    return;
  }
  if (idChanged && gMainDialog && gPreviewDib) SendMessageA(static_cast<HWND>(gMainDialog), WM_COMMAND, 1065, 0);
  RefreshFramesPreview(1);
}

}  // namespace negative_tool

namespace {

void SetExposure(int32_t position) {
  // The position is kept even without a frame, so that OnExposureScroll can still tell a moved
  // slider from an unmoved one.
  gTool.position = position;
  if (!gCurrentFrame) return;
  gCurrentFrame->filmProfileValue = SliderPositionToExposure(position);
  gNegativeToolExposure = gCurrentFrame->filmProfileValue;
}

void OnExposureEdit(HWND dialog) {
  // EN_CHANGE also comes when the program sets the text; without this test a refresh would write
  // the exposure back and render again.
  if (gTool.updating > 0) return;
  char text[64] = {};
  GetDlgItemTextA(dialog, kExposureEdit, text, sizeof text);
  const ExposureEdit edit = ReadExposureEdit(text);
  // An emptied field, as in the middle of retyping, keeps the frame's exposure instead of setting
  // a new one.
  const int32_t position = edit.empty ? ExposureToSliderPosition(gCurrentFrame ? gCurrentFrame->filmProfileValue : 0)
                                      : edit.position;
  SetExposure(position);
  // An out-of-range text is not replaced while the user types; RunUpkeep rewrites it once the edit
  // is due.
  NotePendingEdit(&gTool.delayed, edit.outOfRange, kExposureEdit);
  {
    Updating hold;
    SendDlgItemMessageA(dialog, kExposureTrackbar, TBM_SETPOS, TRUE, position);
  }
  RenderAfterFrameChange(false);
}

void OnExposureScroll(HWND dialog, int code) {
  if (gTool.updating > 0) return;
  const int32_t position = static_cast<int32_t>(SendDlgItemMessageA(dialog, kExposureTrackbar, TBM_GETPOS, 0, 0));
  const bool highBit = NegativeHighBitSource();
  // The end of a slider move drops the lattice used for the quick previews and renders in full.
  if (code == TB_ENDTRACK) {
    if (!highBit) FreePreviewLattice();
    RenderAfterFrameChange(false);
    return;
  }
  if (position == gTool.position) return;
  // The lattice is built at the first real change of a move and serves the later ones until
  // TB_ENDTRACK.
  if (!highBit && !gPreviewLattice) RebuildPreviewLattice();
  SetExposure(position);
  {
    // Setting the text raises EN_CHANGE at once, and OnExposureEdit must not answer it.
    Updating hold;
    SetDlgItemTextA(dialog, kExposureEdit, ExposureEditText(position).c_str());
  }
  if (highBit)
    RenderAfterFrameChange(false);
  else
    RefreshFramePreview(gPreviewLattice != nullptr);
}

RECT ChildRect(HWND dialog, HWND child) {
  RECT r;
  GetWindowRect(child, &r);
  // Mapping two points converts both corners of the rectangle from screen to dialog coordinates.
  MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&r), 2);
  return r;
}

// The window's client ends bottom pixels down.
void SetClientBottom(HWND dialog, int bottom) {
  RECT window, client;
  GetWindowRect(dialog, &window);
  GetClientRect(dialog, &client);
  // Title and borders are the difference of the two heights: a window of 300 with a client of 270
  // has 30, so a bottom of 200 makes the window 230 high.
  const int frame = (window.bottom - window.top) - client.bottom;
  SetWindowPos(dialog, nullptr, 0, 0, window.right - window.left, bottom + frame,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void PlacePage(HWND dialog) {
  HWND tabs = GetDlgItem(dialog, kTabControl);
  const int tab = static_cast<int>(SendMessageA(tabs, TCM_GETCURSEL, 0, 0));
  HWND page = gTool.pages[tab == 1 ? 1 : 0];
  if (gTool.shown && gTool.shown != page) ShowWindow(gTool.shown, SW_HIDE);
  gTool.shown = page;
  if (!page) return;
  RECT pageRect;
  // The expansion page is asked for its size because its layout depends on the source's depth; the
  // curves page keeps the size of its window.
  if (tab == 0) {
    ExpansionPageRect(&pageRect);
  } else {
    GetWindowRect(page, &pageRect);
  }
  const int width = pageRect.right - pageRect.left, height = pageRect.bottom - pageRect.top;
  RECT tabRect = ChildRect(dialog, tabs);
  // Sizes grow from the page outwards: a page 200 high makes the tab control 25 + 200 + 8 = 233
  // high, and the client ends 8 pixels below that.
  const int tabHeight = kPageTop + height + kBelowMargin;
  SetWindowPos(tabs, nullptr, 0, 0, tabRect.right - tabRect.left, tabHeight, SWP_NOMOVE | SWP_NOZORDER);
  SetClientBottom(dialog, tabRect.top + tabHeight + kBelowMargin);
  const int left = tabRect.left + ((tabRect.right - tabRect.left) - width) / 2;
  // The page is centred across the tab control: 280 in 300 starts 10 pixels in. HWND_TOP keeps it
  // above the tab control, which covers the same area.
  SetWindowPos(page, HWND_TOP, left, tabRect.top + kPageTop, width, height, SWP_NOACTIVATE);
  ShowWindow(page, SW_SHOWNA);
}

void SetExpanded(HWND dialog, bool expanded) {
  gTool.expanded = expanded;
  ShowWindow(GetDlgItem(dialog, kTabControl), expanded ? SW_SHOWNA : SW_HIDE);
  if (expanded) {
    PlacePage(dialog);
  } else {
    if (gTool.shown) ShowWindow(gTool.shown, SW_HIDE);
    // Folded in, the window ends just below the film group.
    SetClientBottom(dialog, ChildRect(dialog, GetDlgItem(dialog, kFilmGroup)).bottom + kBelowMargin);
  }
}

void SetExpandFace(HWND dialog) {
  // Face 0 is folded in, 1 folded out, 2 folded out while picking; folded in wins over picking.
  const HBITMAP face = gTool.faces[!gTool.expanded ? 0 : IsNegativePickModeOn() ? 2 : 1];
  SetButtonImageIfChanged(dialog, kExpandButton, face);
}

void RunUpkeep(HWND dialog) {
  if (gTool.pendingProfile) {
    const int32_t id = gTool.pendingProfile;
    // Cleared before the profile is taken, so that a request made meanwhile is kept for the next
    // tick.
    gTool.pendingProfile = 0;
    TakeProfile(dialog, id);
  }
  // The film cannot be changed from the combos while a pick is going on.
  for (int id : {int{kMakerCombo}, int{kLineCombo}, int{kProfileCombo}}) EnableItem(dialog, id, !IsNegativePickModeOn());
  SetExpandFace(dialog);
  const bool byHand = gCurrentFrame && gCurrentFrame->reserved2048;
  ShowWindow(GetDlgItem(dialog, kMaskByHandImage), byHand ? SW_SHOWNA : SW_HIDE);
  if (PendingEditDue(gTool.delayed)) {
    // The pending mark goes first, so the correction and its beep happen once. The refresh then
    // writes the text of the position in use over the typed one, and the field is selected for a
    // new try.
    NotePendingEdit(&gTool.delayed, false, kNoPendingEdit);
    RefreshNegativeTool();
    FocusAndSelect(dialog, kExposureEdit, 0, -1);
    PlayBeep(0);
  }
}

// A press on the expand button is taken before the button sees it.
LRESULT CALLBACK ToolMessageFilter(int code, WPARAM wParam, LPARAM lParam) {
  const MSG* message = reinterpret_cast<const MSG*>(lParam);
  // A double click counts as a press too, so that two quick presses toggle twice.
  if (code == MSGF_DIALOGBOX && gTool.window && message &&
      (message->message == WM_LBUTTONDOWN || message->message == WM_LBUTTONDBLCLK) &&
      message->hwnd == GetDlgItem(gTool.window, kExpandButton)) {
    // The press is posted as the button's command, so the folding happens after this filter has
    // returned. In pick mode the press is dropped.
    if (!IsNegativePickModeOn()) PostMessageA(gTool.window, WM_COMMAND, kExpandButton, 0);
    // A nonzero result stops the message here; if the button also got it, its click would send a
    // second command and fold the window back.
    return 1;
  }
  return CallNextHookEx(gTool.hook, code, wParam, lParam);
}

void InitTool(HWND dialog) {
  // The handle is stored first: RefreshNegativeTool and SelectFrameFilmProfile below do nothing
  // without it.
  gTool.window = dialog;
  gNegativeToolWindow = dialog;
  std::memcpy(gNegativeToolParams8, gNegativeParams8, 8);
  if (NegativeHighBitSource())
    FloatsToU16((gCurrentFrame ? gCurrentFrame : &gScanFrame)->negativeLimits, 8, gNegativeToolParams16);
  SetWindowTextA(dialog, ModuleString(kTitleString).c_str());
  RestoreDialogPosition(dialog, kNegativeToolPositionSlot);
  FillFilmCombos(dialog);
  ShowWindow(GetDlgItem(dialog, kMaskByHandImage), SW_HIDE);
  const int faces[3] = {kCollapsedFace, kExpandedFace, kPickingFace};
  for (int i = 0; i < 3; ++i) gTool.faces[i] = LoadBitmapA(Module(), MAKEINTRESOURCEA(faces[i]));
  SendDlgItemMessageA(dialog, kExposureTrackbar, TBM_SETRANGE, TRUE, MAKELPARAM(0, 100));
  gTool.hook = SetWindowsHookExA(WH_MSGFILTER, ToolMessageFilter, nullptr, GetCurrentThreadId());
  HWND tabs = GetDlgItem(dialog, kTabControl);
  const uint32_t tabTexts[2] = {kExpansionTabString, kCurvesTabString};
  for (int i = 0; i < 2; ++i) {
    // The item takes a pointer to non-const text, hence the local copy.
    std::string text = ModuleString(tabTexts[i]);
    TCITEMA item = {};
    item.mask = TCIF_TEXT;
    item.pszText = &text[0];
    SendMessageA(tabs, TCM_INSERTITEMA, i, reinterpret_cast<LPARAM>(&item));
  }
  // Both pages must exist before SetExpanded and RefreshNegativeTool, which place or refresh them.
  gTool.pages[0] = CreateDialogParamA(Module(), MAKEINTRESOURCEA(kNegativeExpansionPage), dialog,
                                      NegativeExpansionPageProc, 0);
  gTool.pages[1] = CreateDialogParamA(Module(), MAKEINTRESOURCEA(kNegativeCurvesPage), dialog, NegativeCurvesPageProc, 0);
  SendMessageA(tabs, TCM_SETCURSEL, 0, 0);
  ShowWindow(GetDlgItem(dialog, kAutoButton), SW_HIDE);
  SetExpanded(dialog, false);
  RefreshNegativeTool();
  SelectFrameFilmProfile(false);
  AddDialogTooltips(kNegativeToolDialog, dialog);
  SetTimer(dialog, kUpkeepTimer, kUpkeepMs, nullptr);
  SetTimer(dialog, kHintTimer, kHintMs, nullptr);
  SetExpandFace(dialog);
  ShowWindow(dialog, SW_SHOWNOACTIVATE);
}

void EndTool(HWND dialog) {
  RemoveDialogTooltips(kNegativeToolDialog, dialog);
  KillTimer(dialog, kUpkeepTimer);
  KillTimer(dialog, kHintTimer);
  if (gTool.hook) UnhookWindowsHookEx(gTool.hook);
  for (HBITMAP face : gTool.faces)
    if (face) DeleteObject(face);
  // The reset comes last because it drops the handles of the hook and the bitmaps. It also sets
  // loadedProfile to -1, so the next window loads its profile afresh.
  gTool = NegativeToolState{};
  gNegativeToolWindow = nullptr;
}

void OnCancel(HWND dialog) {
  // The window stays open during a pick.
  if (IsNegativePickModeOn()) return PlayBeep(0);
  DestroyWindow(dialog);
  HWND page = gPaletteGeneralPage;
  if (!page) return;
  // The frame panel turns back to a positive original as if chosen there.
  ComboSelect(page, kPositiveNegativeCombo, kPositiveItem);
  // Selecting an item from code sends no notification, so the change is announced by hand for the
  // panel to act on it.
  SendMessageA(page, WM_COMMAND, MAKEWPARAM(kPositiveNegativeCombo, CBN_SELCHANGE),
               reinterpret_cast<LPARAM>(GetDlgItem(page, kPositiveNegativeCombo)));
}

void OnCommand(HWND dialog, int id, int code) {
  switch (id) {
    case IDCANCEL:
    case kCloseCommand: return OnCancel(dialog);
    case kExpandButton: return SetExpanded(dialog, !gTool.expanded);
    case kHelpImage: OpenHelpDocument(kGuideString); return;
    case kExposureEdit:
      if (code == EN_CHANGE) OnExposureEdit(dialog);
      return;
    case kProfileCombo:
      if (code == CBN_SELCHANGE) OnProfileChosen(dialog);
      return;
    case kMakerCombo:
      if (code == CBN_SELCHANGE) OnMakerChosen(dialog);
      return;
    case kLineCombo:
      if (code == CBN_SELCHANGE) OnLineChosen(dialog);
      return;
  }
}

INT_PTR OnNotify(HWND dialog, const NMHDR* header) {
  if (header->idFrom == kTabControl) {
    if (header->code == TCN_SELCHANGING) {
      // A result of 1 refuses the tab change, which keeps the current page during a pick. In a
      // dialog procedure the result goes through DWLP_MSGRESULT and counts only with TRUE
      // returned.
      SetWindowLongPtrA(dialog, DWLP_MSGRESULT, IsNegativePickModeOn() ? 1 : 0);
      return TRUE;
    }
    if (header->code == TCN_SELCHANGE && gTool.expanded) PlacePage(dialog);
    return TRUE;
  }
  return OnTooltipNeedText(kNegativeToolDialog, dialog, header);
}

}  // namespace

bool NegativeHighBitSource() { return gDataSourceState.deviceHas16Bits; }

bool IsNegativePickModeOn() { return IsCurvesPageToggleOn(); }

void PlaceNegativeToolPage() {
  if (gTool.window && gTool.expanded) PlacePage(gTool.window);
}

// Tab must be 0 for the expansion page or 1 for the curves page.
HWND NegativeToolPage(int tab) { return gTool.window ? gTool.pages[tab] : nullptr; }

INT_PTR CALLBACK NegativeToolProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      InitTool(dialog);
      return FALSE;
    case WM_COMMAND:
      OnCommand(dialog, LOWORD(wParam), HIWORD(wParam));
      return TRUE;
    case WM_NOTIFY:
      return OnNotify(dialog, reinterpret_cast<const NMHDR*>(lParam));
    case WM_HSCROLL:
      if (reinterpret_cast<HWND>(lParam) == GetDlgItem(dialog, kExposureTrackbar))
        OnExposureScroll(dialog, LOWORD(wParam));
      return TRUE;
    case WM_TIMER:
      // Each timer is stopped for the time of its work and set again afterwards, so that work
      // which runs its own message loop is not entered a second time.
      KillTimer(dialog, wParam);
      if (wParam == kUpkeepTimer) {
        RunUpkeep(dialog);
        SetTimer(dialog, kUpkeepTimer, kUpkeepMs, nullptr);
      } else if (wParam == kHintTimer) {
        POINT at;
        GetCursorPos(&at);
        // The hints take in the page only while the window is folded out.
        HWND page = WindowFromPoint(at) && gTool.expanded ? gTool.shown : nullptr;
        UpdateHintLine(dialog, kNegativeToolDialog, page);
        SetTimer(dialog, kHintTimer, kHintMs, nullptr);
      }
      return TRUE;
    case WM_MEASUREITEM:
      if (wParam == kProfileCombo) MeasureOwnerDrawComboItem(reinterpret_cast<MEASUREITEMSTRUCT*>(lParam));
      return TRUE;
    case WM_DRAWITEM:
      if (wParam == kProfileCombo) DrawOwnerDrawComboItem(reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
      return TRUE;
    case WM_WINDOWPOSCHANGED:
      StoreWindowPosition(dialog, kNegativeToolPositionSlot);
      return FALSE;
    case kRefreshNegativeToolMessage:
      RefreshNegativeTool();
      return TRUE;
    case WM_DESTROY:
      EndTool(dialog);
      return FALSE;
  }
  return FALSE;
}

HWND ShowNegativeTool() {
  const bool applies = GetDefault(gDefaults, kDefaultNegativeMode) != 0;
  if (!applies) {
    CloseNegativeTool();
    return nullptr;
  }
  if (!gTool.window) {
    // The template's tab control and trackbars.
    INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_TAB_CLASSES | ICC_BAR_CLASSES};
    InitCommonControlsEx(&controls);
    CreateDialogParamA(Module(), MAKEINTRESOURCEA(kNegativeToolDialog), static_cast<HWND>(gMainDialog),
                       NegativeToolProc, 0);
  }
  // CreateDialogParamA handles WM_INITDIALOG before it returns, so InitTool has already stored the
  // handle; if creation failed this is null.
  return gTool.window;
}

void CloseNegativeTool() {
  // Destroying the window runs EndTool. Unlike OnCancel, this leaves the frame panel's positive or
  // negative choice alone.
  if (gTool.window) DestroyWindow(gTool.window);
  gTool.window = nullptr;
  gNegativeToolWindow = nullptr;
}

void SyncNegativeFromFrame() {
  if (!NegativeHighBitSource()) return;
  FrameRecord* frame = gCurrentFrame;
  // The flag marks a mask set by hand, which must not be measured over.
  if (frame && !frame->reserved2048)
    AnalyseNegativePreview(gNegativeParams8, frame->negativeLimits, gNegativeTolerance);
  // The limits go to the tool's block and the session frame only after the measurement, so that
  // all hold the same values when the preview is rendered.
  if (frame) {
    FloatsToU16(frame->negativeLimits, 8, gNegativeToolParams16);
    std::memcpy(gSessionFrame.negativeLimits, frame->negativeLimits, sizeof frame->negativeLimits);
    CopyFilmToSessionFrame(*frame);
  }
  RefreshNegativeTool();
  RefreshExpansionPage(true);
  RenderPreview(true);
}

bool NegativeToolFollowsFrame() { return gTool.window && gCurrentFrame && !gCurrentFrame->reserved2048; }

void RefreshNegativeTool() {
  // Set before the window test, so the position follows the frame even while the tool is closed.
  gTool.position = ExposureToSliderPosition(gCurrentFrame ? gCurrentFrame->filmProfileValue : 0.0f);
  HWND dialog = gTool.window;
  if (!dialog) return;
  Updating hold;
  // Filling the controls is cheap to repeat; the profile is loaded only when the frame's id
  // differs from the loaded one.
  if (gTool.loadedProfile != FrameProfileId()) {
    gTool.loadedProfile = FrameProfileId();
    LoadFilmProfile(&gNegativeToolProfile, gTool.loadedProfile);
    SelectCurvesPageCurve(true);
  }
  const bool many = ProfileHasManyCurves();
  EnableItem(dialog, kExposureTrackbar, many);
  EnableItem(dialog, kExposureEdit, many);
  FillFilmCombos(dialog);
  SendDlgItemMessageA(dialog, kExposureTrackbar, TBM_SETPOS, TRUE, gTool.position);
  SetDlgItemTextA(dialog, kExposureEdit, ExposureEditText(gTool.position).c_str());
  RefreshExpansionPage(false);
  RefreshCurvesPage();
}

// RunUpkeep takes the id at its next tick, within about half a second while the tool is open. A
// later call replaces an earlier one, and 0 means nothing is pending.
void SetPendingFilmProfile(int32_t id) { gTool.pendingProfile = id; }

void SelectFrameFilmProfile(bool force) {
  // This id outlives the window. A tool reopened on the same film skips the work below, but
  // InitTool has by then loaded the profile through RefreshNegativeTool.
  static int32_t shownId = -1;
  const int32_t id = FrameProfileId();
  if (!gTool.window || (!force && id == shownId)) return;
  shownId = id;
  gTool.loadedProfile = id;
  LoadFilmProfile(&gNegativeToolProfile, id);
  FillFilmCombos(gTool.window);
  SelectCurvesPageCurve(true);
  if (NegativeHighBitSource()) RenderPreview(true);
}
