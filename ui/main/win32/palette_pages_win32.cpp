/*
 * Runs the pages behind the palette's tab control, of which one is shown at a time. A change of
 * tab takes two steps in OnPaletteTabNotify: the old page is hidden at TCN_SELCHANGING, and the
 * new one is placed and shown at TCN_SELCHANGE. SelectPaletteTab sends both notifications itself,
 * so a choice made by code takes the same path as a click, provided the palette hands its
 * WM_NOTIFY on. The tab index ties everything together: PageOfTab turns it into a window,
 * ShownPalettePage into a dialog id.
 */
#include "ui/main/win32/palette_pages_win32.h"

#include <commctrl.h>

#include "foundation/memory.h"
#include "foundation/system.h"
#include "state/data_source_state.h"
#include "ui/frames/frame_page_win32.h"
#include "ui/main/palette_info.h"
#include "ui/main/win32/densitometer_panel_win32.h"
#include "ui/main/win32/general_page_win32.h"
#include "ui/shell/main_dialog_support.h"

namespace {

constexpr int kTabControl = 1286;
constexpr uint32_t kTabStrings[] = {2200, 2201};  // "Allgemein", "Rahmen"
constexpr int kFrameTab = 1;
constexpr LONG kPageTop = 30;

HWND Palette() { return static_cast<HWND>(gPaletteWindow); }
HWND Tabs() { return Palette() ? GetDlgItem(Palette(), kTabControl) : nullptr; }

HWND PageOfTab(int index) {
  switch (index) {
    case 0: return gPaletteGeneralPage;
    case 1: return PaletteFramePage();
    case 2: return static_cast<HWND>(gDensitometerPanel);
    default: return nullptr;
  }
}

// -1 stands both for a missing tab control and for no selected tab; PageOfTab turns it into null,
// so callers test only the page.
int CurrentTab() { return Tabs() ? static_cast<int>(SendMessageA(Tabs(), TCM_GETCURSEL, 0, 0)) : -1; }

// The page centred in the tab's width, 30 pixels below its top, over the tab control.
void ShowPage(HWND palette, HWND page) {
  if (!page) return;
  RECT tab, size;
  GetWindowRect(GetDlgItem(palette, kTabControl), &tab);
  // SetWindowPos places a child in its parent's client coordinates, so both corners of the screen
  // rectangle are mapped first.
  MapWindowPoints(nullptr, palette, reinterpret_cast<POINT*>(&tab), 2);
  GetWindowRect(page, &size);
  const LONG width = size.right - size.left;
  // With the tab control from 10 to 310 and a page 260 wide, the left edge is 10 + (300 - 260) / 2
  // = 30.
  SetWindowPos(page, HWND_TOP, tab.left + (tab.right - tab.left - width) / 2, tab.top + kPageTop, 0, 0,
               SWP_NOSIZE | SWP_SHOWWINDOW);
  UpdateWindow(page);
}

void Notify(HWND tabs, UINT code) {
  NMHDR header = {tabs, static_cast<UINT_PTR>(kTabControl), code};
  SendMessageA(Palette(), WM_NOTIFY, kTabControl, reinterpret_cast<LPARAM>(&header));
}

}  // namespace

void CreatePalettePages(HWND palette) {
  HWND tabs = GetDlgItem(palette, kTabControl);
  for (int i = 0; i < 2; ++i) {
    char text[64] = "";
    LoadResourceString(GetModuleInstance(), kTabStrings[i], text, sizeof text);
    TCITEMA item = {};
    item.mask = TCIF_TEXT;
    item.pszText = text;
    SendMessageA(tabs, TCM_INSERTITEMA, i, reinterpret_cast<LPARAM>(&item));
  }
  CreateGeneralPage(palette);
  CreateFramePage(palette);
  CreateDensitometer(tabs);
  // This goes through gPaletteWindow and not the parameter, so the global must be set before;
  // otherwise no tab is chosen and no page shown.
  SelectPaletteTab(kFrameTab);
}

void DestroyPalettePages(HWND palette) {
  DestroyDensitometer(GetDlgItem(palette, kTabControl));
  if (gPaletteGeneralPage) DestroyWindow(gPaletteGeneralPage);
  if (PaletteFramePage()) DestroyWindow(PaletteFramePage());
}

void SelectPaletteTab(int index) {
  HWND tabs = Tabs();
  if (!tabs) return;
  // TCM_SETCURSEL sends neither notification by itself. The first must go out while the old tab is
  // still selected, or the wrong page would be hidden.
  Notify(tabs, TCN_SELCHANGING);
  SendMessageA(tabs, TCM_SETCURSEL, index, 0);
  Notify(tabs, TCN_SELCHANGE);
}

HWND ShownPalettePage(int* dialogId) {
  static constexpr int kPageDialogs[] = {368, 1547, 1548};
  const int tab = CurrentTab();
  HWND page = PageOfTab(tab);
  // A page exists only for tabs 0 to 2, so past this test the index fits kPageDialogs. On null,
  // dialogId is left unwritten.
  if (!page || !IsWindowVisible(page)) return nullptr;
  *dialogId = kPageDialogs[tab];
  return page;
}

void InvalidateShownPage() {
  if (HWND page = PageOfTab(CurrentTab())) InvalidateRect(page, nullptr, TRUE);
}

bool OnPaletteTabNotify(HWND palette, const NMHDR* header) {
  if (!header || header->idFrom != kTabControl) return false;
  // At TCN_SELCHANGING this is still the old tab, at TCN_SELCHANGE already the new one.
  const int tab = static_cast<int>(SendMessageA(header->hwndFrom, TCM_GETCURSEL, 0, 0));
  if (header->code == static_cast<UINT>(TCN_SELCHANGING)) {
    if (HWND page = PageOfTab(tab)) ShowWindow(page, SW_HIDE);
    return true;
  }
  if (header->code == static_cast<UINT>(TCN_SELCHANGE)) {
    ShowPage(palette, PageOfTab(tab));
    InvalidateRect(header->hwndFrom, nullptr, TRUE);
    return true;
  }
  return false;
}

void MoveDensitometer(HWND palette) {
  HWND tabs = GetDlgItem(palette, kTabControl);
  // Destroyed before the flag flips and created after it, so each call runs under the docking
  // state it belongs to.
  DestroyDensitometer(tabs);
  gPaletteInfo.densitometerDocked = !gPaletteInfo.densitometerDocked;
  CreateDensitometer(tabs);
  InvalidateRect(tabs, nullptr, TRUE);
  InvalidateShownPage();
}
