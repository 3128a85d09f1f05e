/*
 * Finds the hint text for a dialog control and shows it in the main dialog's hint line or in a
 * tooltip. Both ways go through ComposeControlHint, which chooses by the current tool, key and
 * mode state and leaves the colour in gComposedColour. CreateTooltipWindow has to succeed before
 * tools can be registered; without the window the functions that add and remove them do nothing.
 * Most tools carry no text, so the tooltip asks for it through OnTooltipNeedText.
 */
#include "ui/shell/win32/hints_win32.h"

#include <commctrl.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "foundation/memory.h"
#include "foundation/system.h"
#include "records/defaults_block.h"
#include "state/data_source_state.h"
#include "ui/shell/control_hints.h"
#include "color/separation_hint.h"

namespace {

constexpr int kHintLine = 1214;
constexpr int kGuidedPalette = 1545, kGuidedStepArea = 1384, kGuidedBottomImage = 1385;
constexpr LPARAM kTipWidth = 200;

HWND gTooltipWindow = nullptr;
COLORREF gComposedColour = 0;  // of the hint last composed
COLORREF gHintLineColour = 0;  // of the hint the line shows
// The text handed to a tooltip: it must outlive the notification, and it is
// longer than the notification's own 80 characters.
char gTooltipText[kHintTextSize];

HintConditions CurrentHintConditions() {
  HintConditions c;
  c.activePaletteTool = gActivePaletteTool;
  c.zoomHintState = gZoomHintState;
  // Keys are sampled on each call, so the same control can get another hint while Alt or Shift is
  // down.
  c.altHeld = IsKeyDown(VK_MENU);
  // An image file offers the fixed focus modes, never only no focus and auto focus.
  c.focusNoneOrAutoOnly = false;
  c.sharpenShiftCompare = gSharpenCompareSet && IsKeyDown(VK_SHIFT);
  c.negative = GetDefault(gDefaults, kDefaultNegativeMode) != 0;
  c.overviewAddMode = gOverviewAddMode;
  c.outputCmsMode = GetDefault(gDefaults, kDefaultOutputCmsMode);
  c.guidedSequenceHeld = gGuidedSequenceHeld != 0;
  return c;
}

// Handed to ChooseControlHint as a callback, which is why the dialog arrives as an untyped const
// pointer and is cast back.
bool ControlVisible(int32_t control, const void* dialog) {
  HWND item = GetDlgItem(static_cast<HWND>(const_cast<void*>(dialog)), control);
  return item && IsWindowVisible(item);
}

COLORREF ColourOf(uint16_t colour) {
  switch (colour) {
    case kHintColourBlack: return RGB(0, 0, 0);
    case kHintColourRed: return RGB(255, 0, 0);
    default: return GetSysColor(COLOR_WINDOWTEXT);
  }
}

struct ChildSearch {
  POINT at;
  int skipped1, skipped2;
  int found;
};

// Returning FALSE ends the enumeration, so the first visible match wins. The rectangle is
// converted to screen coordinates because the point is the cursor position; found stays 0 when
// nothing matches.
BOOL CALLBACK TestChild(HWND child, LPARAM context) {
  ChildSearch* search = reinterpret_cast<ChildSearch*>(context);
  const int id = GetDlgCtrlID(child);
  if (!IsWindowVisible(child) || id == search->skipped1 || id == search->skipped2) return TRUE;
  RECT rect;
  GetClientRect(child, &rect);
  MapWindowPoints(child, nullptr, reinterpret_cast<POINT*>(&rect), 2);
  if (!PtInRect(&rect, search->at)) return TRUE;
  search->found = id;
  return FALSE;
}

// A tool is identified by its hwnd and uId together, so adding and removing both build it here.
// LPSTR_TEXTCALLBACKA makes the tooltip request its text on display, which lets the hint follow
// the current state.
TTTOOLINFOA ToolOf(HWND dialog, HWND control) {
  TTTOOLINFOA tool = {};
  tool.cbSize = sizeof tool;
  tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
  tool.hwnd = dialog;
  tool.uId = reinterpret_cast<UINT_PTR>(control);
  tool.lpszText = LPSTR_TEXTCALLBACKA;
  return tool;
}

}  // namespace

void ComposeControlHint(int dialogId, HWND dialog, int32_t control, char (&text)[kHintTextSize]) {
  const HintChoice choice = ChooseControlHint(dialogId, CurrentHintConditions(), control, ControlVisible, dialog);
  text[0] = '\0';
  if (choice.text != 0) LoadResourceString(GetModuleInstance(), choice.text, text, kHintTextSize);
  // The separation hint replaces any resource text loaded before it and is cut to the buffer's
  // size.
  if (choice.separation) {
    const std::string hint = FormatSeparationHint();
    std::snprintf(text, kHintTextSize, "%s", hint.c_str());
  }
  // Tooltip requests set this too, so the colour of the visible hint line is kept apart in
  // gHintLineColour.
  gComposedColour = ColourOf(choice.colour);
}

COLORREF HintLineColour() { return gHintLineColour; }

void UpdateHintLine(HWND dialog, int dialogId, HWND page) {
  HWND mainDialog = static_cast<HWND>(gMainDialog);
  // The line changes only while the window that holds the dialog is active.
  if (!dialog || !mainDialog || GetActiveWindow() != GetAncestor(dialog, GA_ROOT)) return;
  POINT at;
  if (!GetCursorPos(&at)) return;
  const bool guided = dialogId == kGuidedPalette;
  // In the guided palette two controls are passed over, so that they do not hide the ones lying
  // within their area from the search.
  const int control = FindChildUnderPoint(page ? page : dialog, at.x, at.y, guided ? kGuidedStepArea : 0,
                                          guided ? kGuidedBottomImage : 0);
  char text[kHintTextSize];
  ComposeControlHint(dialogId, page ? page : dialog, control, text);
  const bool recoloured = gComposedColour != gHintLineColour;
  // Stored before the text is set, so that a repaint caused by the new text already finds the new
  // colour in HintLineColour.
  gHintLineColour = gComposedColour;
  char shown[kHintTextSize] = "";
  GetDlgItemTextA(mainDialog, kHintLine, shown, sizeof shown);
  // Unchanged text is not set again, which spares the line a redraw on each call. A change of
  // colour alone needs the explicit invalidation.
  if (std::strcmp(shown, text) != 0) {
    SetDlgItemTextA(mainDialog, kHintLine, text);
  } else if (recoloured) {
    InvalidateRect(GetDlgItem(mainDialog, kHintLine), nullptr, TRUE);
  }
}

int FindChildUnderPoint(HWND window, int x, int y, int skipped1, int skipped2) {
  ChildSearch search = {{x, y}, skipped1, skipped2, 0};
  EnumChildWindows(window, TestChild, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

void CreateTooltipWindow() {
  if (gTooltipWindow) return;
  const uint32_t version = GetDllVersion("comctl32.dll");
  // TTM_SETMAXTIPWIDTH, which the wrapped hints depend on, came with version 4.70 of the common
  // controls.
  if (!DllVersionAtLeast(version, 4, 70)) return;
  gTooltipWindow = CreateWindowExA(WS_EX_TOPMOST, TOOLTIPS_CLASSA, nullptr, WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP,
                                   CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr,
                                   static_cast<HINSTANCE>(GetModuleInstance()), nullptr);
  if (gTooltipWindow)
    SetWindowPos(gTooltipWindow, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void DestroyTooltipWindow() {
  if (gTooltipWindow) DestroyWindow(gTooltipWindow);
  gTooltipWindow = nullptr;
}

void AddDialogTooltips(int dialogId, HWND dialog) {
  if (!gTooltipWindow || !dialog) return;
  const HintTable table = HintTableOf(dialogId);
  for (int i = 0; i < table.count; ++i) {
    HWND control = IsHintVariant(table.rows[i].control) ? nullptr : GetDlgItem(dialog, table.rows[i].control);
    if (!control) continue;
    TTTOOLINFOA tool = ToolOf(dialog, control);
    SendMessageA(gTooltipWindow, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&tool));
  }
}

// The tools are found by walking the same hint table again, so the dialog id must be the one given
// to AddDialogTooltips.
void RemoveDialogTooltips(int dialogId, HWND dialog) {
  if (!gTooltipWindow || !dialog) return;
  const HintTable table = HintTableOf(dialogId);
  for (int i = 0; i < table.count; ++i) {
    HWND control = IsHintVariant(table.rows[i].control) ? nullptr : GetDlgItem(dialog, table.rows[i].control);
    if (!control) continue;
    TTTOOLINFOA tool = ToolOf(dialog, control);
    SendMessageA(gTooltipWindow, TTM_DELTOOLA, 0, reinterpret_cast<LPARAM>(&tool));
  }
}

// Registers an area of the dialog instead of the control's window, so the tip also appears where
// the control gets no mouse messages, as when it is disabled. Text and rectangle are fixed at this
// moment; after the control moves, the tool has to be removed and added again.
void AddControlTooltip(int dialogId, HWND dialog, int control) {
  HWND item = dialog ? GetDlgItem(dialog, control) : nullptr;
  if (!gTooltipWindow || !item) return;
  const HintTable table = HintTableOf(dialogId);
  // The lambda counts every control as visible, so the row is chosen whatever is shown at the
  // time.
  const HintRow* row = FindHintRow(table.rows, table.count, control, [](int32_t, const void*) { return true; },
                                   nullptr);
  if (!row) return;
  char text[kHintTextSize] = "";
  LoadResourceString(GetModuleInstance(), row->text, text, sizeof text);
  TTTOOLINFOA tool = {};
  tool.cbSize = sizeof tool;
  tool.uFlags = TTF_SUBCLASS;
  tool.hwnd = dialog;
  tool.uId = static_cast<UINT_PTR>(control);
  GetWindowRect(item, &tool.rect);
  MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&tool.rect), 2);
  tool.lpszText = text;
  SendMessageA(gTooltipWindow, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&tool));
  SendMessageA(gTooltipWindow, TTM_SETMAXTIPWIDTH, 0, kTipWidth);
}

void RemoveControlTooltip(HWND dialog, int control) {
  if (!gTooltipWindow || !dialog) return;
  TTTOOLINFOA tool = {};
  tool.cbSize = sizeof tool;
  tool.hwnd = dialog;
  tool.uId = static_cast<UINT_PTR>(control);
  SendMessageA(gTooltipWindow, TTM_DELTOOLA, 0, reinterpret_cast<LPARAM>(&tool));
  // The control's own tool, as AddDialogTooltips registers it, goes too.
  if (HWND item = GetDlgItem(dialog, control)) {
    TTTOOLINFOA own = ToolOf(dialog, item);
    SendMessageA(gTooltipWindow, TTM_DELTOOLA, 0, reinterpret_cast<LPARAM>(&own));
  }
}

bool OnTooltipNeedText(int dialogId, HWND dialog, const NMHDR* header) {
  if (!header || header->code != TTN_NEEDTEXTA) return false;
  NMTTDISPINFOA* info = reinterpret_cast<NMTTDISPINFOA*>(const_cast<NMHDR*>(header));
  // For a tool made by ToolOf, idFrom is a window handle; for a rectangle tool it is the control
  // id itself.
  const int control = (info->uFlags & TTF_IDISHWND) ? GetDlgCtrlID(reinterpret_cast<HWND>(header->idFrom))
                                                    : static_cast<int>(header->idFrom);
  ComposeControlHint(dialogId, dialog, control, gTooltipText);
  if (header->hwndFrom) SendMessageA(header->hwndFrom, TTM_SETMAXTIPWIDTH, 0, kTipWidth);
  info->szText[0] = '\0';
  // With no module given, lpszText is taken as a pointer to text and not as a string resource.
  info->hinst = nullptr;
  info->lpszText = gTooltipText;
  return true;
}
