// Every dialog template of the data source module, made as the module makes
// it (its own font, its own resources): each text of a static, push button,
// check box, radio button and group box fits its control's client width in
// the dialog's font (a static of several lines: its height), and no two shown
// controls overlap; but for the exceptions below, each with its reason.
#include <gtest/gtest.h>
#include <windows.h>

#include <commctrl.h>

#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

// {dialog template, control id} with the reason its text or place may look cut or overlapped.
struct Exception {
  int dialog;
  int control;
  const char* reason;
};
const Exception kExceptions[] = {
    {110, 1081, "the frame the main window draws around its preview 1047, 4 pixels larger on every side"},
    {1545, 1384, "the guided palette's step area, drawn behind its step buttons (the hint line skips it)"},
    // The fixed pipette window's arrows share one rectangle with the field of their row in the template.
    {1556, 1456, "arrow of row 1, in the place of its field 1448"},
    {1556, 1457, "arrow of row 2, in the place of its field 1449"},
    {1556, 1458, "arrow of row 3, in the place of its field 1450"},
    {1556, 1459, "arrow of row 4, in the place of its field 1451"},
    {1556, 1472, "arrow in the place of its field 1470"},
    {1556, 1501, "arrow in the place of its field 1496"},
    {1556, 1502, "arrow in the place of its field 1493"},
    {1556, 1503, "arrow in the place of its field 1494"},
    {1556, 1504, "arrow in the place of its field 1495"},
    {1556, 1524, "arrow in the place of its field 1519"},
    {1556, 1525, "arrow in the place of its field 1516"},
    {1556, 1526, "arrow in the place of its field 1517"},
    {1556, 1527, "arrow in the place of its field 1518"},
    {1556, 1546, "arrow in the place of its field 1541"},
    {1556, 1547, "arrow in the place of its field 1538"},
    {1556, 1548, "arrow in the place of its field 1539"},
    {1556, 1549, "arrow in the place of its field 1540"},
    {1556, 1558, "arrow in the place of its field 1556"},
    {1556, 1560, "arrow in the place of its field 1563"},
    {1556, 1561, "arrow in the place of its field 1566"},
};

bool Excepted(int dialog, int control) {
  for (const Exception& e : kExceptions)
    if (e.dialog == dialog && e.control == control) return true;
  return false;
}

std::string ClassOf(HWND window) {
  char name[64] = "";
  GetClassNameA(window, name, sizeof name);
  return name;
}

std::string TextOf(HWND window) {
  char text[512] = "";
  GetWindowTextA(window, text, sizeof text);
  return text;
}

// The text as drawn: "&&" shows one "&", a single "&" underlines the next letter.
std::string Shown(const std::string& text) {
  std::string shown;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '&' && i + 1 < text.size()) ++i;
    shown += text[i];
  }
  return shown;
}

enum class Kind { kOther, kText, kPush, kCheck, kGroup, kContainer };

Kind KindOf(HWND control) {
  const std::string name = ClassOf(control);
  const LONG style = GetWindowLongA(control, GWL_STYLE);
  if (lstrcmpiA(name.c_str(), "Static") == 0) {
    switch (style & SS_TYPEMASK) {
      case SS_LEFT:
      case SS_CENTER:
      case SS_RIGHT:
      case SS_SIMPLE:
      case SS_LEFTNOWORDWRAP:
        return Kind::kText;
      case SS_BITMAP:
      case SS_ICON:
      case SS_OWNERDRAW:
        return Kind::kOther;
      default:
        return Kind::kContainer;  // frames and rectangles drawn around other controls
    }
  }
  if (lstrcmpiA(name.c_str(), "Button") == 0) {
    if (style & (BS_BITMAP | BS_ICON)) return Kind::kOther;
    switch (style & BS_TYPEMASK) {
      case BS_PUSHBUTTON:
      case BS_DEFPUSHBUTTON:
        return Kind::kPush;
      case BS_CHECKBOX:
      case BS_AUTOCHECKBOX:
      case BS_RADIOBUTTON:
      case BS_AUTORADIOBUTTON:
      case BS_3STATE:
      case BS_AUTO3STATE:
        return Kind::kCheck;
      case BS_GROUPBOX:
        return Kind::kGroup;
      default:
        return Kind::kOther;
    }
  }
  if (lstrcmpiA(name.c_str(), WC_TABCONTROLA) == 0) return Kind::kContainer;
  // An up-down set beside its buddy field sits on the field's edge.
  if (lstrcmpiA(name.c_str(), UPDOWN_CLASSA) == 0 && (style & (UDS_ALIGNLEFT | UDS_ALIGNRIGHT))) return Kind::kContainer;
  return Kind::kOther;
}

// The room the control leaves its text: a push button its border, a check box
// or radio button its box and the gap after it, a group box its corners.
int TextRoom(HWND control, Kind kind) {
  RECT client;
  GetClientRect(control, &client);
  switch (kind) {
    case Kind::kPush:
      return client.right - 4;
    case Kind::kCheck:
      return client.right - (GetSystemMetrics(SM_CXMENUCHECK) + 4);
    case Kind::kGroup:
      return client.right - 16;
    default:
      return client.right;
  }
}

struct Made {
  int id;
  HWND dialog;
};

INT_PTR CALLBACK Quiet(HWND, UINT message, WPARAM, LPARAM) { return message == WM_INITDIALOG; }

BOOL CALLBACK CollectDialog(HMODULE, LPCSTR, LPSTR name, LONG_PTR list) {
  if (IS_INTRESOURCE(name)) reinterpret_cast<std::vector<int>*>(list)->push_back(static_cast<int>(LOWORD(name)));
  return TRUE;
}

class TextFit : public testing::Test {
 protected:
  void SetUp() override {
    const char* path = std::getenv("ZIR_MODULE");
    ASSERT_NE(path, nullptr) << "ZIR_MODULE names the data source module";
    module_ = LoadLibraryA(path);
    ASSERT_NE(module_, nullptr) << path;
    InitCommonControls();
    // The module's own window classes, as copies of the system dialog class.
    WNDCLASSA dialog = {};
    GetClassInfoA(nullptr, MAKEINTRESOURCEA(32770), &dialog);
    dialog.style |= CS_GLOBALCLASS;
    for (const char* name : {"QBDialog", "QBFloatingDialog", "QBOverview"}) {
      dialog.lpszClassName = name;
      RegisterClassA(&dialog);
    }
    parent_ = CreateWindowExA(0, "Static", "", WS_POPUP, 0, 0, 800, 600, nullptr, nullptr, nullptr, nullptr);
  }
  void TearDown() override {
    if (parent_) DestroyWindow(parent_);
  }
  HMODULE module_ = nullptr;
  HWND parent_ = nullptr;
};

TEST_F(TextFit, EveryTemplateShowsItsTextsWholeAndItsControlsApart) {
  std::vector<int> ids;
  EnumResourceNamesA(module_, RT_DIALOG, CollectDialog, reinterpret_cast<LONG_PTR>(&ids));
  ASSERT_GT(ids.size(), 30u);
  for (int id : ids) {
    HRSRC found = FindResourceA(module_, MAKEINTRESOURCEA(id), RT_DIALOG);
    auto* tmpl = static_cast<LPCDLGTEMPLATEA>(LockResource(LoadResource(module_, found)));
    ASSERT_NE(tmpl, nullptr) << id;
    HWND dialog = CreateDialogIndirectParamA(module_, tmpl, parent_, Quiet, 0);
    ASSERT_NE(dialog, nullptr) << "dialog " << id;
    HDC dc = GetDC(dialog);
    HGDIOBJ oldFont = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageA(dialog, WM_GETFONT, 0, 0)));
    std::vector<std::pair<HWND, RECT>> placed;
    for (HWND control = GetWindow(dialog, GW_CHILD); control; control = GetWindow(control, GW_HWNDNEXT)) {
      if (!(GetWindowLongA(control, GWL_STYLE) & WS_VISIBLE)) continue;
      const int controlId = GetDlgCtrlID(control);
      const Kind kind = KindOf(control);
      const std::string text = Shown(TextOf(control));
      if (kind != Kind::kOther && kind != Kind::kContainer && !text.empty() && !Excepted(id, controlId)) {
        RECT client;
        GetClientRect(control, &client);
        const int room = TextRoom(control, kind);
        const bool lines = kind == Kind::kText && (GetWindowLongA(control, GWL_STYLE) & SS_TYPEMASK) != SS_LEFTNOWORDWRAP &&
                           (GetWindowLongA(control, GWL_STYLE) & SS_TYPEMASK) != SS_SIMPLE;
        if (lines) {
          RECT need = {0, 0, room, 0};
          DrawTextA(dc, text.c_str(), -1, &need, DT_CALCRECT | DT_WORDBREAK | DT_EXPANDTABS | DT_NOPREFIX);
          EXPECT_TRUE(need.right <= room && need.bottom <= client.bottom)
              << "dialog " << id << " control " << controlId << " \"" << text << "\" needs " << need.right << " x "
              << need.bottom << " in " << room << " x " << client.bottom;
        } else {
          SIZE extent = {};
          GetTextExtentPoint32A(dc, text.c_str(), static_cast<int>(text.size()), &extent);
          EXPECT_LE(extent.cx, room) << "dialog " << id << " control " << controlId << " \"" << text << "\"";
        }
      }
      if (kind == Kind::kContainer || kind == Kind::kGroup) continue;
      RECT r;
      GetWindowRect(control, &r);
      for (const auto& [other, otherRect] : placed) {
        RECT both;
        const int otherId = GetDlgCtrlID(other);
        if (IntersectRect(&both, &r, &otherRect) && !Excepted(id, controlId) && !Excepted(id, otherId))
          ADD_FAILURE() << "dialog " << id << ": control " << controlId << " \"" << text << "\" overlaps control "
                        << otherId << " \"" << Shown(TextOf(other)) << "\"";
      }
      placed.emplace_back(control, r);
    }
    SelectObject(dc, oldFont);
    ReleaseDC(dialog, dc);
    DestroyWindow(dialog);
  }
}

}  // namespace
