// The shell's hint line, tooltips, owner-drawn combo items and step hint
// window on real windows under Wine. Texts are compared in the
// module's code page 1252.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <string>

#include "foundation/memory.h"
#include "foundation/dialogs/testing/gdi_handles_win32.h"
#include "foundation/dialogs/testing/thread_window_win32.h"
#include "foundation/scripted_system.h"
#include "foundation/system_services.h"
#include "state/data_source_state.h"
#include "ui/shell/combo_item_data.h"
#include "ui/shell/win32/preview_area_win32.h"
#include "ui/shell/win32/hints_win32.h"
#include "ui/shell/win32/owner_drawn_combo_win32.h"
#include "ui/shell/win32/step_hint_window_win32.h"

namespace {

// Returns TRUE for WM_INITDIALOG, so that the dialog manager sets the focus itself, and FALSE for
// other messages, so that default dialog handling takes them.
INT_PTR CALLBACK PlainProc(HWND, UINT message, WPARAM, LPARAM) { return message == WM_INITDIALOG; }

// The window is looked up by its class on the calling thread, so null means that this thread has
// no tooltip window.
HWND ThreadTooltip() { return ThreadWindowOfClass(GetCurrentThreadId(), TOOLTIPS_CLASSA); }

// The tooltip window made while comctl32 reports the version.
HWND TooltipWindowFor(uint32_t major, uint32_t minor) {
  ScriptedSystem system;
  system.libraryVersions["comctl32.dll"] = {major, minor};
  // The scripted version has to be installed before CreateTooltipWindow runs. As system is a
  // local, the services are put back to null before the function returns, or they would point at a
  // dead object.
  InstallSystemServices(&system);
  CreateTooltipWindow();
  InstallSystemServices(nullptr);
  return ThreadTooltip();
}

class Hints : public ::testing::Test {
 protected:
  // The common control classes are registered before the palette is created, because a dialog
  // whose template names an unregistered class fails to open. The template comes from the test
  // program's own resources.
  void SetUp() override {
    SetModuleInstance(GetModuleHandleA(nullptr));
    INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_WIN95_CLASSES};
    InitCommonControlsEx(&controls);
    ResetDataSourceState();
    palette_ = CreateDialogParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(5367), nullptr, PlainProc, 0);
    ASSERT_NE(palette_, nullptr);
  }
  // DestroyTooltipWindow also runs after tests that made no tooltip or have already destroyed it,
  // so it has to accept that there is none. main_ stays null unless a test opens the main dialog.
  void TearDown() override {
    DestroyTooltipWindow();
    if (palette_) DestroyWindow(palette_);
    if (main_) DestroyWindow(main_);
    ResetDataSourceState();
  }

  // The text a tooltip shows over the control, asked for as the tooltip window asks.
  std::string TipText(int control) {
    NMTTDISPINFOA info = {};
    info.hdr.hwndFrom = ThreadTooltip();
    // With TTF_IDISHWND set, idFrom carries the control's window handle and not its ID.
    info.hdr.idFrom = reinterpret_cast<UINT_PTR>(GetDlgItem(palette_, control));
    info.hdr.code = TTN_NEEDTEXTA;
    info.uFlags = TTF_IDISHWND;
    EXPECT_TRUE(OnTooltipNeedText(367, palette_, &info.hdr));
    EXPECT_EQ(info.szText[0], '\0') << "the notification's 80 characters stay unused";
    // The text is copied into a std::string at once, so a later request cannot change one already
    // returned. A null lpszText reads as an empty text.
    return info.lpszText ? info.lpszText : "";
  }

  HWND palette_ = nullptr;
  HWND main_ = nullptr;
};

TEST_F(Hints, TooltipWindowExistsFromCommonControls470) {
  // The threshold is 4.70, and the major number has to be compared first: 5.0 has a minor number
  // below 70 and still gets tooltips.
  struct Case {
    uint32_t major, minor;
    bool tooltips;
  } cases[] = {{4, 0, false}, {4, 70, true}, {5, 0, true}, {5, 81, true}, {6, 0, true}};
  for (const Case& c : cases) {
    HWND tooltip = TooltipWindowFor(c.major, c.minor);
    EXPECT_EQ(tooltip != nullptr, c.tooltips) << c.major << "." << c.minor;
    if (tooltip) {
      EXPECT_TRUE(GetWindowLongA(tooltip, GWL_EXSTYLE) & WS_EX_TOPMOST);
      AddDialogTooltips(367, palette_);
      // The count rises to 4 and falls back to 0, so RemoveDialogTooltips has to cover the same
      // controls that AddDialogTooltips registered.
      EXPECT_EQ(SendMessageA(tooltip, TTM_GETTOOLCOUNT, 0, 0), 4) << "Prescan, Scan, Option and Zoom";
      RemoveDialogTooltips(367, palette_);
      EXPECT_EQ(SendMessageA(tooltip, TTM_GETTOOLCOUNT, 0, 0), 0);
    } else {
      AddDialogTooltips(367, palette_);  // nothing to add to, nothing happens
    }
    // The window is destroyed in each pass because ThreadTooltip finds it by class alone: one left
    // from an earlier version would be taken for the new one.
    DestroyTooltipWindow();
    EXPECT_EQ(ThreadTooltip(), nullptr);
  }
}

TEST_F(Hints, TooltipTextsComeFromTheTableAndOutliveTheNotification) {
  HWND tooltip = TooltipWindowFor(6, 0);
  ASSERT_NE(tooltip, nullptr);
  EXPECT_EQ(TipText(1017), "Starte den Scan");
  EXPECT_EQ(TipText(1012), "Starte den Prescan");
  // The Zoom text depends on this state: 2 gives the text about a reduced higher resolution, while
  // 1 gives the enlarged one that the hint line test expects.
  gZoomHintState = 2;
  EXPECT_EQ(TipText(1060), "Zoom aus einer h\xF6heren Aufl\xF6sung verkleinert");
  // The guided palette's prompt is longer than the notification's own buffer.
  gGuidedSequenceHeld = 1;
  // While the guided sequence is held, control 1017 answers with the prompt in place of its usual
  // "Starte den Scan".
  const std::string held = TipText(1017);
  // The literal is split after \xDF and \xFC because a hex escape takes in every hex digit that
  // follows: the e of "end" and the c of "cken" would otherwise become part of the character.
  EXPECT_EQ(held, "Scanrahmen aufziehen, Scanparameter einstellen und anschlie\xDF" "end <return> dr\xFC" "cken.");
  EXPECT_GT(held.size(), 80u);
  EXPECT_EQ(SendMessageA(tooltip, TTM_GETMAXTIPWIDTH, 0, 0), 200) << "a long hint wraps at 200 pixels";
  gGuidedSequenceHeld = 0;
  // A hidden control still has its notification answered, since TipText expects TRUE, but with an
  // empty text.
  ShowWindow(GetDlgItem(palette_, 1017), SW_HIDE);
  EXPECT_EQ(TipText(1017), "");
  // A notification with another code has to be declined before it is read as tooltip data: this
  // bare NMHDR is smaller than an NMTTDISPINFOA.
  NMHDR other = {palette_, 1017, static_cast<UINT>(TCN_SELCHANGE)};
  EXPECT_FALSE(OnTooltipNeedText(367, palette_, &other));
}

TEST_F(Hints, HintLineFollowsTheCursorOverTheActiveDialog) {
  main_ = CreateDialogParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(5110), nullptr, PlainProc, 0);
  ASSERT_NE(main_, nullptr);
  // The hint is worked out from the palette but written to control 1214 of the main dialog, which
  // UpdateHintLine is not given as an argument.
  gMainDialog = main_;
  SetWindowPos(main_, HWND_TOP, 0, 300, 0, 0, SWP_NOSIZE);
  SetForegroundWindow(palette_);
  // The palette is activated after the main dialog was raised, since the hint line changes only
  // while the dialog passed to it is the active one. The system may refuse the activation, and
  // then the test is skipped.
  SetActiveWindow(palette_);
  if (GetActiveWindow() != palette_) GTEST_SKIP() << "the test dialog could not be activated";
  // Puts the cursor on the centre of the control, updates the line and reads back what it shows.
  // GetWindowRect and SetCursorPos both use screen coordinates, so nothing needs converting.
  auto hintOver = [&](int control) {
    RECT rect;
    GetWindowRect(GetDlgItem(palette_, control), &rect);
    SetCursorPos((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
    UpdateHintLine(palette_, 367, nullptr);
    char text[kHintTextSize] = "";
    GetDlgItemTextA(main_, 1214, text, sizeof text);
    return std::string(text);
  };
  POINT check;
  RECT scan;
  GetWindowRect(GetDlgItem(palette_, 1017), &scan);
  // Moves the cursor once as a trial and reads it back, so that an environment that ignores
  // SetCursorPos leads to a skip and not to wrong hints.
  SetCursorPos(scan.left + 2, scan.top + 2);
  if (!GetCursorPos(&check) || check.x != scan.left + 2) GTEST_SKIP() << "the cursor cannot be moved here";
  EXPECT_EQ(hintOver(1017), "Starte den Scan");
  EXPECT_EQ(hintOver(1012), "Starte den Prescan");
  EXPECT_EQ(HintLineColour(), RGB(0, 0, 0));
  gZoomHintState = 1;
  EXPECT_EQ(hintOver(1060), "Zoom hochgerechnet: der Prescan hat hier weniger Bildpunkte als die Anzeige");
  // The colour goes with the hint last shown: black for the plain Prescan text, red for the
  // enlarged zoom.
  EXPECT_EQ(HintLineColour(), RGB(255, 0, 0));
  // Another window active: the line stays as it is.
  SetActiveWindow(main_);
  if (GetActiveWindow() == main_) {
    // An update would have put "Starte den Scan" here, so the old zoom text shows that nothing was
    // written.
    EXPECT_EQ(hintOver(1017), "Zoom hochgerechnet: der Prescan hat hier weniger Bildpunkte als die Anzeige");
  }
}

TEST_F(Hints, ChildUnderPointSkipsHiddenAndSkippedControls) {
  RECT rect;
  GetWindowRect(GetDlgItem(palette_, 1019), &rect);
  const int x = (rect.left + rect.right) / 2, y = (rect.top + rect.bottom) / 2;
  EXPECT_EQ(FindChildUnderPoint(palette_, x, y, 0, 0), 1019);
  // The fourth argument names a control to pass over. No other control lies at this point, so the
  // result is 0, which stands for none.
  EXPECT_EQ(FindChildUnderPoint(palette_, x, y, 1019, 0), 0);
  ShowWindow(GetDlgItem(palette_, 1019), SW_HIDE);
  EXPECT_EQ(FindChildUnderPoint(palette_, x, y, 0, 0), 0);
  EXPECT_EQ(FindChildUnderPoint(palette_, rect.left - 1000, y, 0, 0), 0);
}

TEST_F(Hints, StepHintWindowOpensBesideTheRectangle) {
  // Step 0 has no hint, so no window opens and null comes back.
  EXPECT_EQ(ShowStepHintWindow(palette_, 0, RECT{0, 0, 10, 10}), nullptr);
  RECT work;
  SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
  // The first rectangle ends 5 pixels before the right edge of the work area: with an edge at 1920
  // it spans 1880 to 1915, so the window has to open on its left. The second begins 5 pixels from
  // the left edge and gets the window on its right.
  struct Case {
    RECT beside;
    bool toTheLeft;
  } cases[] = {{{work.right - 40, 100, work.right - 5, 130}, true}, {{work.left + 5, 120, work.left + 40, 150}, false}};
  for (const Case& c : cases) {
    HWND window = ShowStepHintWindow(palette_, 37004, c.beside);
    ASSERT_NE(window, nullptr);
    RECT placed;
    GetWindowRect(window, &placed);
    EXPECT_EQ(placed.top, c.beside.top);
    if (c.toTheLeft) EXPECT_EQ(placed.right, c.beside.left);
    else EXPECT_EQ(placed.left, c.beside.right);
    EXPECT_TRUE(IsWindowVisible(window));
    // The window appears without being activated, so the keyboard stays with the dialog the user
    // is working in.
    EXPECT_NE(GetActiveWindow(), window);
    char text[128] = "";
    GetDlgItemTextA(window, 1295, text, sizeof text);
    EXPECT_STREQ(text, "Einstellungen f\xFCr Scan-Rahmen vornehmen");
    // The returned null lets a caller clear its handle in the same statement.
    EXPECT_EQ(DestroyStepHintWindow(window), nullptr);
    EXPECT_FALSE(IsWindow(window));
  }
}

// Draws one item of the dialog's combo into a bitmap and counts the pixels of a colour.
class DrawnItem {
 public:
  DrawnItem(HWND combo, int index, UINT state) {
    screen_ = GetDC(nullptr);
    dc_ = CreateCompatibleDC(screen_);
    // The bitmap is made from the screen's DC, because a new memory DC holds a monochrome bitmap
    // and one compatible with it would have no colours.
    bitmap_ = CreateCompatibleBitmap(screen_, kWidth, kHeight);
    old_ = SelectObject(dc_, bitmap_);
    // The font belongs to the combo, so it is selected here but not deleted in the destructor.
    SelectObject(dc_, reinterpret_cast<HFONT>(SendMessageA(combo, WM_GETFONT, 0, 0)));
    DRAWITEMSTRUCT item = {};
    item.CtlType = ODT_COMBOBOX;
    item.CtlID = 1042;
    item.itemID = index;
    item.itemAction = ODA_DRAWENTIRE;
    item.itemState = state;
    item.hwndItem = combo;
    item.hDC = dc_;
    item.rcItem = RECT{0, 0, kWidth, kHeight};
    // A real WM_DRAWITEM brings the item's data along in the structure, so it is fetched from the
    // combo here.
    item.itemData = static_cast<ULONG_PTR>(SendMessageA(combo, CB_GETITEMDATA, index, 0));
    DrawOwnerDrawComboItem(&item);
  }
  ~DrawnItem() {
    // The bitmap has to leave the DC before it is deleted, since GDI does not delete a bitmap that
    // is still selected.
    SelectObject(dc_, old_);
    DeleteObject(bitmap_);
    DeleteDC(dc_);
    ReleaseDC(nullptr, screen_);
  }
  // Only exact matches count, so smoothed edge pixels of a text are left out. A negative row
  // counts the whole bitmap.
  int Count(COLORREF colour, int row = -1) const {
    int n = 0;
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x)
        if ((row < 0 || y == row) && GetPixel(dc_, x, y) == colour) ++n;
    return n;
  }
  static constexpr int kWidth = 120, kHeight = 16;

 private:
  HDC screen_, dc_;
  HBITMAP bitmap_;
  HGDIOBJ old_;
};

TEST_F(Hints, OwnerDrawnItemsGreyedAndSeparator) {
  HWND combo = GetDlgItem(palette_, 1042);
  SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("Normal"));
  SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("Grau"));
  SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(""));
  // Item 0 keeps its data at 0 and serves as the plain item.
  SendMessageA(combo, CB_SETITEMDATA, 1, kComboItemGreyed);
  SendMessageA(combo, CB_SETITEMDATA, 2, kComboSeparatorItem);
  const COLORREF grey = GetSysColor(COLOR_GRAYTEXT), text = GetSysColor(COLOR_WINDOWTEXT);
  const COLORREF window = GetSysColor(COLOR_WINDOW), highlight = GetSysColor(COLOR_HIGHLIGHT);
  {
    DrawnItem plain(combo, 0, 0);
    EXPECT_GT(plain.Count(text), 0);
    EXPECT_GT(plain.Count(window), DrawnItem::kWidth * DrawnItem::kHeight / 2);
  }
  {
    DrawnItem greyed(combo, 1, ODS_SELECTED);
    EXPECT_GT(greyed.Count(grey), 0);
    EXPECT_EQ(greyed.Count(text), 0);
    EXPECT_EQ(greyed.Count(highlight), 0) << "a greyed item cannot be chosen, so it never shows as selected";
  }
  {
    DrawnItem separator(combo, 2, ODS_SELECTED);
    // Row 8 is black over all 120 pixels, and row 5 shows only background although the item is
    // drawn as selected.
    EXPECT_EQ(separator.Count(RGB(0, 0, 0), DrawnItem::kHeight / 2), DrawnItem::kWidth);
    EXPECT_EQ(separator.Count(window, DrawnItem::kHeight / 2 - 3), DrawnItem::kWidth);
    EXPECT_EQ(separator.Count(highlight), 0);
  }
  // Without the palette's general page the items are 12 pixels high.
  MEASUREITEMSTRUCT measure = {ODT_COMBOBOX, 1042, 0, 0, 0, 0};
  MeasureOwnerDrawComboItem(&measure);
  EXPECT_EQ(measure.itemHeight, 12u);
  // With it, the selection field and the items take the heights of the page's combo 1042.
  SendMessageA(combo, CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), 21);
  // Index -1 addresses the selection field and index 0 the list. The two heights differ, so a
  // mix-up would show; item 2 below has to get the 15 set through index 0.
  SendMessageA(combo, CB_SETITEMHEIGHT, 0, 15);
  gPaletteGeneralPage = palette_;
  MEASUREITEMSTRUCT field = {ODT_COMBOBOX, 1042, static_cast<UINT>(-1), 0, 0, 0};
  MeasureOwnerDrawComboItem(&field);
  MEASUREITEMSTRUCT item = {ODT_COMBOBOX, 1042, 2, 0, 0, 0};
  MeasureOwnerDrawComboItem(&item);
  // The pointer is cleared before the test ends because TearDown destroys the palette it names.
  gPaletteGeneralPage = nullptr;
  // The expected height is asked from the combo and not written as 21, so it holds whatever the
  // combo made of the request.
  EXPECT_EQ(field.itemHeight, static_cast<UINT>(SendMessageA(combo, CB_GETITEMHEIGHT, static_cast<WPARAM>(-1), 0)))
      << "the selection field";
  EXPECT_NE(field.itemHeight, 15u);
  EXPECT_EQ(item.itemHeight, 15u) << "a list item";
}

// The combos draw their items at every opening of their lists: each item gives
// back the font and the image it made, or a long session stops drawing.
TEST_F(Hints, DrawingOwnerDrawnItemsAgainKeepsNoGdiHandle) {
  HWND combo = GetDlgItem(palette_, 1042);
  const struct {
    const char* name;
    // The shift binds tighter than the |, so the image row stores the number 1 from bit
    // kComboItemImageShift upwards, beside the two flags.
    int32_t data;
    UINT state;
  } rows[] = {
      {"a plain item", 0, 0},
      {"a selected item with the focus", 0, ODS_SELECTED | ODS_FOCUS},
      {"an italic item", kComboItemItalic, 0},
      {"a bold greyed item", kComboItemBold | kComboItemGreyed, 0},
      {"an item with its image and prefix", kComboItemDrawImage | 1 << kComboItemImageShift | kComboItemDrawPrefix, 0},
      {"a separator", kComboSeparatorItem, 0},
  };
  for (const auto& row : rows) {
    // The index comes from the combo's answer, because a sorted list need not append at the end.
    const int index = static_cast<int>(SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(row.name)));
    SendMessageA(combo, CB_SETITEMDATA, index, row.data);
    // DrawnItem is created and destroyed inside the measured call, so its own DC and bitmap are
    // gone again and a kept handle must come from the drawing. A negative result means that
    // nothing could be measured.
    const long kept = GdiHandlesKeptBy([&] { DrawnItem item(combo, index, row.state); });
    if (kept < 0) GTEST_SKIP() << "GDI handles do not run out here";
    EXPECT_EQ(kept, 0) << row.name;
  }
}

}  // namespace
