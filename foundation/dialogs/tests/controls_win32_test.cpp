// Combo boxes, item values, placement and drawing on a real dialog under Wine.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <cstring>
#include <functional>
#include <string>

#include "foundation/dialogs/testing/gdi_handles_win32.h"
#include "foundation/dialogs/win32/combo_win32.h"
#include "foundation/dialogs/win32/dialog_items_win32.h"
#include "foundation/dialogs/win32/drawing_win32.h"

namespace {

// Checks the helpers for combo boxes, item values, placement and drawing against a real modeless
// dialog. The fixture makes a fresh dialog for each test and destroys it afterwards, so no text,
// selection or range carries over. A test sets something through a helper and reads it back
// through the matching getter or a plain Win32 call. The drawing tests first show the dialog and
// then mostly read single pixels back from its window. The ids must match the dialog template in
// the program's resources; an item id of 0 given to the placement and drawing helpers means the
// dialog itself.
enum : int { kTestDialog = 900, kCombo = 100, kEdit = 101, kTrackbar = 102, kButton = 103, kStatic = 104 };

// TRUE for WM_INITDIALOG lets the system set the first focus; FALSE for the rest leaves those
// messages to the default dialog handling.
INT_PTR CALLBACK PlainDialogProc(HWND, UINT message, WPARAM, LPARAM) { return message == WM_INITDIALOG; }

class Controls : public ::testing::Test {
 protected:
  Controls() {
    // The trackbar's window class must be registered before the dialog is created, because a
    // template naming an unknown class makes the creation fail.
    INITCOMMONCONTROLSEX classes{sizeof classes, ICC_BAR_CLASSES};
    InitCommonControlsEx(&classes);
    dialog_ = CreateDialogParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(kTestDialog), nullptr, PlainDialogProc, 0);
  }
  ~Controls() override { DestroyWindow(dialog_); }

  // Returns a std::string so that EXPECT_EQ compares the characters; two char pointers would be
  // compared by address.
  std::string Text(int item) {
    char text[256];
    GetItemText(dialog_, item, text);
    return text;
  }

  HWND dialog_;
};

TEST_F(Controls, ComboIndexesAreOneBasedForSelectionAndZeroBasedForInsertion) {
  // Checked here and not in the fixture's constructor, since a fatal gtest assertion returns from
  // its function without a value, which a constructor does not allow.
  ASSERT_NE(dialog_, nullptr);
  ComboFillFromStrings(dialog_, kCombo, 9001, 9004);
  // The range includes both ends: of the four ids 9001 to 9004 three load, and the gap does not
  // end the filling.
  ASSERT_EQ(ComboCount(dialog_, kCombo), 3) << "id 9003 does not load and is skipped";
  EXPECT_EQ(ComboSelection(dialog_, kCombo), 0) << "nothing selected";

  ComboSelect(dialog_, kCombo, 2);
  EXPECT_EQ(ComboSelection(dialog_, kCombo), 2);
  char text[256];
  ComboItemText(dialog_, kCombo, 2, text);
  EXPECT_STREQ(text, "Zentimeter");
  ComboSelect(dialog_, kCombo, 0);
  EXPECT_EQ(ComboSelection(dialog_, kCombo), 2) << "index 0 leaves the selection";

  // Position 0 is the front when inserting, so the three loaded strings move from 1, 2, 3 to 2, 3,
  // 4 in the counting used for selection.
  ComboInsertText(dialog_, kCombo, 0, "Pixel");
  EXPECT_EQ(ComboInsertStringId(dialog_, kCombo, -1, 9010), 1);
  // An id that does not load returns 0 and inserts nothing; "Pixel" still being item 1 below shows
  // that no empty entry went in at the front.
  EXPECT_EQ(ComboInsertStringId(dialog_, kCombo, 0, 9999), 0);
  ComboAddText(dialog_, kCombo, "Picas");
  ComboItemText(dialog_, kCombo, 1, text);
  EXPECT_STREQ(text, "Pixel");
  EXPECT_EQ(ComboFindText(dialog_, kCombo, "Name der Kurve:"), 5) << "-1 appends";
  EXPECT_EQ(ComboFindText(dialog_, kCombo, "zoll"), 0) << "the comparison is case-sensitive";

  ComboSetItemData(dialog_, kCombo, 0, -7);
  // Zero-based position 5 is the sixth and last item: "Pixel", three loaded strings, the appended
  // string and "Picas".
  ComboSetItemData(dialog_, kCombo, 5, 77);
  EXPECT_EQ(ComboItemData(dialog_, kCombo, 0), -7);
  EXPECT_EQ(ComboItemData(dialog_, kCombo, 5), 77) << "item data take 0-based positions";

  EXPECT_TRUE(ComboSelectText(dialog_, kCombo, "Punkte"));
  EXPECT_EQ(ComboSelection(dialog_, kCombo), 4);
  // A text that is not in the list returns false and leaves the earlier selection, here 4, in
  // place.
  EXPECT_FALSE(ComboSelectText(dialog_, kCombo, "Meilen"));
  EXPECT_EQ(ComboSelection(dialog_, kCombo), 4);

  ComboFitWidth(dialog_, kCombo);
  EXPECT_GT(SendDlgItemMessageA(dialog_, kCombo, CB_GETDROPPEDWIDTH, 0, 0), 20);
  ComboClear(dialog_, kCombo);
  EXPECT_EQ(ComboCount(dialog_, kCombo), 0);
  EXPECT_EQ(ComboSelection(dialog_, kCombo), 0);
}

// The drop-down is as wide as the widest item in the combo's own font, plus 20.
TEST_F(Controls, ComboFitWidthIsTheWidestItemInTheComboFontPlusTwenty) {
  ASSERT_NE(dialog_, nullptr);
  HWND combo = GetDlgItem(dialog_, kCombo);
  // A font unlike the dialog's, so that a measure in any other font tells.
  HFONT wide = CreateFontA(-19, 0, 0, 0, FW_BOLD, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Courier New");
  // WM_SETFONT does not hand the font over to the control, so the test still owns it and has to
  // delete it.
  SendMessageA(combo, WM_SETFONT, reinterpret_cast<WPARAM>(wide), FALSE);
  const char* items[] = {"Dia", "Quillbrook-Standard-Einstellungen", "Negativ"};
  for (const char* item : items) ComboAddText(dialog_, kCombo, item);

  HDC dc = GetDC(combo);
  // The expected width is measured in the same font the combo now has. The old font goes back
  // before the DC is released, as a font still selected into a DC cannot be deleted.
  HGDIOBJ old = SelectObject(dc, wide);
  SIZE widest = {};
  GetTextExtentPoint32A(dc, items[1], static_cast<int>(std::strlen(items[1])), &widest);
  SelectObject(dc, old);
  ReleaseDC(combo, dc);
  RECT own;
  GetWindowRect(combo, &own);
  // The system reports a dropped width no smaller than the combo itself, so with a shorter item
  // the check below would read the combo's own width and not the helper's result.
  ASSERT_GT(widest.cx + 20, own.right - own.left) << "the longest item must be wider than the combo itself";

  ComboFitWidth(dialog_, kCombo);
  EXPECT_EQ(SendMessageA(combo, CB_GETDROPPEDWIDTH, 0, 0), widest.cx + 20);
  // The combo is put back to the system font first, so that it does not hold a deleted handle.
  SendMessageA(combo, WM_SETFONT, 0, FALSE);
  DeleteObject(wide);
}

TEST_F(Controls, IntSettersWriteOnlyOnADifference) {
  SetDlgItemTextA(dialog_, kEdit, "abc");
  // True means the item already showed the number, false that it was written. "abc" reads as 0,
  // the very value wanted, so only the failed translation tells the helper to write.
  EXPECT_FALSE(SetItemIntIfChanged(dialog_, kEdit, 0, true)) << "text that is no number is rewritten";
  EXPECT_EQ(Text(kEdit), "0");
  EXPECT_TRUE(SetItemIntIfChanged(dialog_, kEdit, 0, true));

  SetDlgItemTextA(dialog_, kEdit, "abc");
  // The result here runs the other way from SetItemIntIfChanged: 1 for a write, 0 for none. The
  // last argument decides whether text that is no number may be overwritten.
  EXPECT_EQ(UpdateItemInt(dialog_, kEdit, 5, true, false), 0);
  EXPECT_EQ(Text(kEdit), "abc") << "UpdateItemInt leaves text that is no number alone";
  EXPECT_EQ(UpdateItemInt(dialog_, kEdit, 5, true, true), 1);
  EXPECT_EQ(Text(kEdit), "5");
  EXPECT_EQ(UpdateItemInt(dialog_, kEdit, 5, true, false), 0);
  EXPECT_EQ(UpdateItemInt(dialog_, kEdit, -6, true, false), 1);
  bool translated = false;
  EXPECT_EQ(GetItemInt(dialog_, kEdit, &translated, true), -6);
  EXPECT_TRUE(translated);

  // The item shows -6 at this point, so the number is written, with a space after it. The
  // comparison is by value: "12" below is left without the space because it already reads as 12.
  SetItemNumberTextIfChanged(dialog_, kEdit, 12, true);
  EXPECT_EQ(Text(kEdit), "12 ");
  SetDlgItemTextA(dialog_, kEdit, "12");
  SetItemNumberTextIfChanged(dialog_, kEdit, 12, true);
  EXPECT_EQ(Text(kEdit), "12") << "already reads as the number";
}

TEST_F(Controls, RealAndTextSettersWriteOnlyOnAVisibleDifference) {
  SetDlgItemTextA(dialog_, kEdit, "1.00");
  // The comparison is made at the given number of decimals: 1.004 shows as 1.00 and is not
  // written, 1.02 differs and is. True means written here, unlike in SetItemIntIfChanged.
  EXPECT_FALSE(SetItemRealIfChanged(dialog_, kEdit, 1.004f, 2));
  EXPECT_EQ(Text(kEdit), "1.00");
  EXPECT_TRUE(SetItemRealIfChanged(dialog_, kEdit, 1.02f, 2));
  EXPECT_EQ(Text(kEdit), "1.02");

  // 0 means the text was written, 1 that it was already there.
  EXPECT_EQ(SetItemTextIfChanged(dialog_, kStatic, "Zoll"), 0);
  EXPECT_EQ(SetItemTextIfChanged(dialog_, kStatic, "Zoll"), 1);
  EXPECT_EQ(SetItemTextIfChanged(dialog_, kStatic, "zoll"), 0) << "the comparison is exact";
  unsigned char named[256];
  // The buffer is a Pascal string: its first byte holds the length, 4, and the characters start at
  // named + 1.
  EXPECT_EQ(GetItemPString(dialog_, kStatic, named), 4);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(named + 1), 4), "zoll");
  EXPECT_EQ(SetItemPStringIfChanged(dialog_, kStatic, named), 1);
}

TEST_F(Controls, TrackbarFractionRoundsAndClamps) {
  // The range starts at 10 and spans 200, so a helper that forgot the lower end would show: 0.5
  // gives 10 + 100 = 110.
  SendDlgItemMessageA(dialog_, kTrackbar, TBM_SETRANGE, TRUE, MAKELPARAM(10, 210));
  SetTrackbarFraction(dialog_, kTrackbar, 0.5);
  EXPECT_EQ(SendDlgItemMessageA(dialog_, kTrackbar, TBM_GETPOS, 0, 0), 110);
  EXPECT_DOUBLE_EQ(TrackbarFraction(dialog_, kTrackbar), 0.5);
  SetTrackbarFraction(dialog_, kTrackbar, 0.0026);
  // 200 x 0.0026 is 0.52; adding 0.5 gives 1.02, truncated to 1, hence 10 + 1 = 11. Truncating
  // without the 0.5 would give 10.
  EXPECT_EQ(SendDlgItemMessageA(dialog_, kTrackbar, TBM_GETPOS, 0, 0), 11) << "200 x 0.0026 + 0.5 truncated";
  SetTrackbarFraction(dialog_, kTrackbar, 1.5);
  EXPECT_EQ(SendDlgItemMessageA(dialog_, kTrackbar, TBM_GETPOS, 0, 0), 210);
  // A range of a single position has a span of 0; the fraction must come out as 0.0 and not as a
  // division by zero.
  SendDlgItemMessageA(dialog_, kTrackbar, TBM_SETRANGE, TRUE, MAKELPARAM(5, 5));
  EXPECT_EQ(TrackbarFraction(dialog_, kTrackbar), 0.0);
}

TEST_F(Controls, PlacementOfItemsAndDialog) {
  RECT rect;
  // The dialog has no item 555: the getters report failure by their result, and enabling it does
  // nothing.
  EXPECT_FALSE(ItemWindowRect(dialog_, 555, &rect));
  EXPECT_FALSE(ItemClientRect(dialog_, 555, &rect));
  Rect16 rect16;
  EXPECT_EQ(ItemClientRect16(dialog_, 555, &rect16), 0);
  EnableItem(dialog_, 555, false);  // ignored

  RECT dialogRect;
  ASSERT_TRUE(ItemWindowRect(dialog_, 0, &dialogRect));
  // The target is in screen coordinates, 70 by 25 pixels. A child window is positioned in its
  // parent's client area, so the helper has to convert, and reading the window rectangle back in
  // screen coordinates proves that it did.
  RECT target{dialogRect.left + 20, dialogRect.top + 40, dialogRect.left + 90, dialogRect.top + 65};
  MoveItemToRect(dialog_, kButton, target, true);
  ASSERT_TRUE(ItemWindowRect(dialog_, kButton, &rect));
  EXPECT_EQ(rect.left, target.left);
  EXPECT_EQ(rect.top, target.top);
  EXPECT_EQ(rect.right, target.right);
  EXPECT_EQ(rect.bottom, target.bottom);
  EXPECT_TRUE(PointInItem(dialog_, kButton, target.left + 1, target.top + 1));
  // The right edge does not belong to the item, as usual for a RECT.
  EXPECT_FALSE(PointInItem(dialog_, kButton, target.right, target.top));

  ResizeItem(dialog_, kButton, 33, 17, true);
  ASSERT_EQ(ItemClientRect16(dialog_, kButton, &rect16), 1);
  EXPECT_EQ(Rect16Width(rect16), 33);
  EXPECT_EQ(Rect16Height(rect16), 17);
  ASSERT_TRUE(ItemWindowRect(dialog_, kButton, &rect));
  EXPECT_EQ(rect.left, target.left) << "the top-left corner is kept";

  CenterOnScreen(dialog_);
  RECT screen;
  GetScreenRect(&screen);
  ASSERT_TRUE(ItemWindowRect(dialog_, 0, &dialogRect));
  // Both halves are truncated separately. With a screen 1024 wide and a dialog of 301 this gives
  // 512 - 150 = 362, where halving the difference would give 361.
  EXPECT_EQ(dialogRect.left, screen.right / 2 - (dialogRect.right - dialogRect.left) / 2);
  EXPECT_EQ(dialogRect.top, screen.bottom / 2 - (dialogRect.bottom - dialogRect.top) / 2);

  // Over another window: centred on it, by integer halves; with none, on the screen.
  HWND other = CreateWindowExA(0, "STATIC", "Anderes", WS_POPUP, 101, 77, 301, 153, nullptr, nullptr,
                               GetModuleHandleA(nullptr), nullptr);
  ASSERT_NE(other, nullptr);
  // The odd sizes make the rounding visible: 301 / 2 is 150, so the centre lies at 101 + 150 = 251
  // across and 77 + 76 = 153 down.
  CenterOnParent(dialog_, other);
  ASSERT_TRUE(ItemWindowRect(dialog_, 0, &dialogRect));
  const int width = dialogRect.right - dialogRect.left, height = dialogRect.bottom - dialogRect.top;
  EXPECT_EQ(dialogRect.left, 101 + 301 / 2 - width / 2);
  EXPECT_EQ(dialogRect.top, 77 + 153 / 2 - height / 2);
  EXPECT_EQ(dialogRect.right - dialogRect.left, width) << "the size is kept";
  DestroyWindow(other);
  CenterOnParent(dialog_, nullptr);
  ASSERT_TRUE(ItemWindowRect(dialog_, 0, &dialogRect));
  EXPECT_EQ(dialogRect.left, screen.right / 2 - width / 2);
  EXPECT_EQ(dialogRect.top, screen.bottom / 2 - height / 2);

  // A dialog that has an owner is placed in screen coordinates, not in its owner's client area.
  HWND owner = CreateWindowExA(0, "STATIC", "Besitzer", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 120, 90, 300, 200, nullptr,
                               nullptr, GetModuleHandleA(nullptr), nullptr);
  HWND owned = CreateDialogParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(kTestDialog), owner, PlainDialogProc, 0);
  ASSERT_NE(owned, nullptr);
  // Taken as relative to the owner at 120, 90, the left edge 250 would become 130 or less, so a
  // wrong conversion shows clearly.
  const RECT placed{250, 180, 250 + width, 180 + height};
  MoveItemToRect(owned, 0, placed, true);
  ASSERT_TRUE(ItemWindowRect(owned, 0, &rect));
  EXPECT_EQ(rect.left, placed.left);
  EXPECT_EQ(rect.top, placed.top);
  // The owned dialog goes first: destroying an owner destroys the windows it owns, and the handle
  // would then be stale.
  DestroyWindow(owned);
  DestroyWindow(owner);

  EnableItem(dialog_, kButton, false);
  EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog_, kButton)));
  FocusAndSelect(dialog_, kEdit, 0, -1);
}

TEST_F(Controls, FitPathToItemShortensWithAnEllipsis) {
  // A writable array, because the path is shortened in place.
  char path[MAX_PATH] = "C:\\Dokumente und Einstellungen\\Benutzer\\Eigene Bilder\\Scans\\2026\\bild.tif";
  size_t before = std::strlen(path);
  FitPathToItem(dialog_, kStatic, path);
  EXPECT_LT(std::strlen(path), before);
  EXPECT_NE(std::strstr(path, "..."), nullptr) << path;
  EXPECT_NE(std::strstr(path, "bild.tif"), nullptr) << "the file name stays";
}

// Takes client coordinates. GetPixel gives CLR_INVALID for a point outside the visible area, which
// is why the drawing tests show the dialog first.
COLORREF PixelAt(HWND window, int x, int y) {
  HDC dc = GetDC(window);
  COLORREF colour = GetPixel(dc, x, y);
  ReleaseDC(window, dc);
  return colour;
}

TEST_F(Controls, MaskedBitmapShowsTheBackgroundWhereTheMaskIsWhite) {
  ShowWindow(dialog_, SW_SHOW);
  // Pending painting is done now, so that it does not later wipe out what the test draws.
  UpdateWindow(dialog_);
  RECT all{0, 0, 40, 20};
  FillItemRect(dialog_, 0, nullptr, &all, RGB(255, 0, 0));

  HDC screen = GetDC(nullptr);
  // Made to match the screen's DC: a new memory DC holds a monochrome bitmap, and a bitmap
  // compatible with that would lose the blue.
  HBITMAP blue = CreateCompatibleBitmap(screen, 20, 10);
  ReleaseDC(nullptr, screen);
  HDC memory = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(memory, blue);
  RECT whole{0, 0, 20, 10};
  HBRUSH brush = CreateSolidBrush(RGB(0, 0, 255));
  FillRect(memory, &whole, brush);
  DeleteObject(brush);
  // A bitmap can be selected into one DC at a time, so it is released here for the helper to
  // select.
  SelectObject(memory, old);
  // Mask: the left half black (bitmap), the right half white (background).
  HBITMAP mask = CreateBitmap(20, 10, 1, 1, nullptr);
  old = SelectObject(memory, mask);
  PatBlt(memory, 0, 0, 10, 10, BLACKNESS);
  PatBlt(memory, 10, 0, 10, 10, WHITENESS);
  SelectObject(memory, old);
  DeleteDC(memory);

  // The rectangle has the bitmap's own size, so nothing is scaled: x = 7 falls on column 2, under
  // the black half of the mask, and x = 20 on column 15, under the white half.
  RECT at{5, 5, 25, 15};
  DrawMaskedBitmap(dialog_, blue, 0, &at, 0, mask);
  EXPECT_EQ(PixelAt(dialog_, 7, 8), RGB(0, 0, 255));
  EXPECT_EQ(PixelAt(dialog_, 20, 8), RGB(255, 0, 0));
  BITMAP unused;
  // GetObjectA returns 0 for a handle that no longer exists, which tells who owns what after the
  // call: the mask passes to the helper, the bitmap stays with the caller.
  EXPECT_EQ(GetObjectA(mask, sizeof unused, &unused), 0) << "the given mask is deleted";
  EXPECT_NE(GetObjectA(blue, sizeof unused, &unused), 0) << "the given bitmap is kept";

  DrawInvertedRect(dialog_, 0, 30, 2, 38, 18);
  // The point lies on the outline's left edge, inside the red field and clear of the bitmap.
  // Inverting red, 255, 0, 0, gives 0, 255, 255, and inverting again restores it.
  EXPECT_EQ(PixelAt(dialog_, 30, 10), RGB(0, 255, 255));
  DrawInvertedRect(dialog_, 0, 30, 2, 38, 18);
  EXPECT_EQ(PixelAt(dialog_, 30, 10), RGB(255, 0, 0)) << "a second drawing erases the outline";
  DeleteObject(blue);
}

// Shadow on the left and top, white on the right and bottom, all inside the
// rectangle's right - 1 and bottom - 1.
TEST_F(Controls, SunkenFrameIsShadowAboveLeftAndWhiteBelowRight) {
  ShowWindow(dialog_, SW_SHOW);
  UpdateWindow(dialog_);
  RECT all{0, 0, 60, 60};
  FillItemRect(dialog_, 0, nullptr, &all, RGB(255, 0, 0));
  DrawSunkenFrame(dialog_, 0, 10, 12, 40, 44);

  const COLORREF shadow = GetSysColor(COLOR_BTNSHADOW), white = RGB(255, 255, 255), red = RGB(255, 0, 0);
  // The frame from 10, 12 to 40, 44 has its last column at 39 and its last row at 43. The white
  // lines take the two corners they share with the shadow, so the shadow on top ends at 38. The
  // red points just outside catch a frame drawn one pixel too large.
  struct Pixel {
    int x, y;
    COLORREF colour;
    const char* where;
  } pixels[] = {
      {10, 12, shadow, "top-left corner"}, {10, 30, shadow, "left edge"},   {25, 12, shadow, "top edge"},
      {38, 12, shadow, "top edge's end"},  {39, 12, white, "top-right corner"}, {39, 30, white, "right edge"},
      {25, 43, white, "bottom edge"},      {10, 43, white, "bottom-left corner"}, {39, 43, white, "bottom-right corner"},
      {25, 30, red, "inside"},             {40, 30, red, "right of the frame"},  {25, 44, red, "below the frame"},
      {9, 30, red, "left of the frame"},   {25, 11, red, "above the frame"},
  };
  for (const Pixel& p : pixels) EXPECT_EQ(PixelAt(dialog_, p.x, p.y), p.colour) << p.where;
}

// Dialogs draw with these on every paint: each drawing gives back the pens,
// brushes, bitmaps and memory DCs it made, or a long session runs out of them.
TEST_F(Controls, DrawingAgainKeepsNoGdiHandle) {
  ShowWindow(dialog_, SW_SHOW);
  UpdateWindow(dialog_);
  HDC screen = GetDC(nullptr);
  HBITMAP picture = CreateCompatibleBitmap(screen, 20, 10);
  ReleaseDC(nullptr, screen);
  HFONT font = CreateFontA(-12, 0, 0, 0, FW_BOLD, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Arial");
  RECT at{5, 5, 25, 15};
  // The picture and the font are made before any counting starts and are shared by the rows, so
  // they do not count as handles kept by a drawing.
  struct Row {
    const char* name;
    std::function<void()> work;
  } rows[] = {
      {"filled rectangle", [&] { FillItemRect(dialog_, 0, nullptr, &at, RGB(255, 0, 0)); }},
      {"sunken frame", [&] { DrawSunkenFrame(dialog_, 0, 10, 12, 40, 44); }},
      {"inverted rectangle", [&] { DrawInvertedRect(dialog_, 0, 30, 2, 38, 18); }},
      {"text in a font", [&] { DrawTextInBox(dialog_, "Zoll", 5, 5, 60, 20, font, nullptr, DT_LEFT); }},
      {"bitmap", [&] { DrawBitmapInRect(dialog_, nullptr, picture, 0, &at, SRCCOPY, false); }},
      // The drawing takes the mask over and deletes it: each drawing gets a new one.
      {"masked bitmap", [&] { DrawMaskedBitmap(dialog_, picture, 0, &at, 0, CreateBitmap(20, 10, 1, 1, nullptr)); }},
  };
  for (const Row& row : rows) {
    const long kept = GdiHandlesKeptBy(row.work);
    // A negative result means the handles cannot be judged on this system, so the test is skipped
    // and does not count as passed.
    if (kept < 0) GTEST_SKIP() << "GDI handles do not run out here";
    EXPECT_EQ(kept, 0) << row.name;
  }
  DeleteObject(font);
  DeleteObject(picture);
}

}  // namespace
