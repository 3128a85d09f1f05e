// Every dialog with a hint table, read with the module's own strings: over
// each control of its table the hint line and the tooltip have a text, and so
// has every variant row in the state that chooses it; made from its template,
// every control a person works has a tooltip.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "foundation/memory.h"
#include "foundation/scripted_system.h"
#include "foundation/system_services.h"
#include "records/defaults_block.h"
#include "state/data_source_state.h"
#include "tone/fixed_pipette_layout.h"
#include "ui/shell/control_hints.h"
#include "ui/shell/win32/hints_win32.h"

namespace {

// The real system, with the keys held as the test says.
class HeldKeys : public PlatformServicesForwarder {
 public:
  bool AsyncKeyDown(int key) override { return keysDown.count(key) != 0; }
  std::set<int> keysDown;
};

// The dialogs with a hint table.
constexpr int kHintDialogs[] = {110,  175,  181,  223,  226,  247,  1551, 336,  341,  342,  343,  344,  345,  367, 368,
                                1541, 1545, 1547, 1548, 1550, 1554, 1556, 1558, 1564, 1566, 1567, 1568, 1569, 1570};

// A variant row and the state in which the dialog's control shows it.
struct VariantState {
  int dialog;
  int32_t code;
  int32_t control;
  std::function<void(HeldKeys&)> enter;
};

std::vector<VariantState> VariantStates() {
  auto tool = [](uint32_t t) { return [t](HeldKeys&) { gActivePaletteTool = t; }; };
  auto zoom = [](uint8_t z) { return [z](HeldKeys&) { gZoomHintState = z; }; };
  auto negative = [](HeldKeys&) { SetDefault(gDefaults, kDefaultNegativeMode, uint8_t{1}); };
  return {
      {110, kHintVariantC, 1196, tool(kHintToolFocusLine)},
      {110, kHintVariantD, 1196, tool(kHintToolWhiteLine)},
      {367, kHintVariantD, 1012, tool(kHintToolFocusLine)},
      {367, kHintVariantE, 1012, tool(kHintToolWhiteLine)},
      {367, kHintVariantF, 1019, [](HeldKeys& s) { s.keysDown.insert(VK_MENU); }},
      {367, kHintZoomScaledUp, 1060, zoom(1)},
      {367, kHintZoomScaledDown, 1060, zoom(2)},
      {1564, kHintVariantB, 1206,
       [](HeldKeys& s) {
         gSharpenCompareSet = true;
         s.keysDown.insert(VK_SHIFT);
       }},
      {1564, kHintVariantF, 1203, negative},
      {1564, kHintVariantE, 1038, negative},
      {1564, kHintVariantC, 1511, negative},
      {1567, kHintVariantF, 1, [](HeldKeys&) { gOverviewAddMode = true; }},
  };
}

class HintTableTexts : public ::testing::Test {
 protected:
  void SetUp() override {
    module_ = LoadLibraryExA("QB ZIR.ds", nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(module_, nullptr);
    SetModuleInstance(module_);
    ResetDataSourceState();
    InstallSystemServices(&system_);
  }
  void TearDown() override {
    InstallSystemServices(nullptr);
    ResetDataSourceState();
    SetModuleInstance(GetModuleHandleA(nullptr));
    if (module_) FreeLibrary(module_);
  }

  // A shown window holding a shown child for each real control of the table.
  HWND WindowWithControlsOf(int dialog) {
    HWND window = CreateWindowExA(0, "STATIC", "", WS_POPUP | WS_VISIBLE, -2000, -2000, 40, 40, nullptr, nullptr,
                                  GetModuleHandleA(nullptr), nullptr);
    const HintTable table = HintTableOf(dialog);
    for (int i = 0; i < table.count; ++i) {
      const int32_t id = table.rows[i].control;
      if (IsHintVariant(id) || GetDlgItem(window, id)) continue;
      CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE, 0, 0, 4, 4, window,
                      reinterpret_cast<HMENU>(static_cast<intptr_t>(id)), GetModuleHandleA(nullptr), nullptr);
    }
    return window;
  }

  static std::string HintLineText(int dialog, HWND window, int32_t control) {
    char text[kHintTextSize];
    ComposeControlHint(dialog, window, control, text);
    return text;
  }

  static std::string TooltipText(int dialog, HWND window, int32_t control) {
    NMTTDISPINFOA info = {};
    info.hdr.idFrom = reinterpret_cast<UINT_PTR>(GetDlgItem(window, control));
    info.hdr.code = TTN_NEEDTEXTA;
    info.uFlags = TTF_IDISHWND;
    if (!OnTooltipNeedText(dialog, window, &info.hdr) || !info.lpszText) return "";
    return info.lpszText;
  }

  HMODULE module_ = nullptr;
  HeldKeys system_;
};

TEST_F(HintTableTexts, EveryControlOfEveryTableHasItsHintAndTooltip) {
  for (int dialog : kHintDialogs) {
    const HintTable table = HintTableOf(dialog);
    ASSERT_GT(table.count, 0) << "dialog " << dialog;
    HWND window = WindowWithControlsOf(dialog);
    for (int i = 0; i < table.count; ++i) {
      const HintRow& row = table.rows[i];
      char text[kHintTextSize] = "";
      EXPECT_GT(LoadStringA(module_, row.text, text, sizeof text), 0) << "dialog " << dialog << " string " << row.text;
      if (IsHintVariant(row.control)) continue;
      EXPECT_NE(HintLineText(dialog, window, row.control), "") << "hint line, dialog " << dialog << " control "
                                                                << row.control;
      EXPECT_NE(TooltipText(dialog, window, row.control), "") << "tooltip, dialog " << dialog << " control "
                                                               << row.control;
    }
    DestroyWindow(window);
  }
}

TEST_F(HintTableTexts, EveryVariantRowShowsInTheStateThatChoosesIt) {
  for (const VariantState& v : VariantStates()) {
    ResetDataSourceState();
    system_.keysDown.clear();
    const HintTable table = HintTableOf(v.dialog);
    const HintRow* row = FindHintRow(table.rows, table.count, v.code, [](int32_t, const void*) { return false; },
                                     nullptr);
    ASSERT_NE(row, nullptr) << "dialog " << v.dialog << " variant " << std::hex << v.code;
    char expected[kHintTextSize] = "";
    LoadStringA(module_, row->text, expected, sizeof expected);
    HWND window = WindowWithControlsOf(v.dialog);
    const std::string plain = HintLineText(v.dialog, window, v.control);
    v.enter(system_);
    EXPECT_EQ(HintLineText(v.dialog, window, v.control), expected) << "dialog " << v.dialog << " control "
                                                                   << v.control;
    EXPECT_EQ(TooltipText(v.dialog, window, v.control), expected) << "dialog " << v.dialog << " control "
                                                                  << v.control;
    EXPECT_NE(plain, expected) << "dialog " << v.dialog << ": the variant differs from the control's own hint";
    DestroyWindow(window);
  }
}

INT_PTR CALLBACK QuietDialog(HWND, UINT message, WPARAM, LPARAM) { return message == WM_INITDIALOG; }

// What a person works with the pointer or the keys: buttons other than group
// frames, fields, lists, sliders and arrows.
bool WorkedByAPerson(HWND control) {
  char type[32] = {};
  GetClassNameA(control, type, sizeof type);
  if (lstrcmpiA(type, "Button") == 0) return (GetWindowLongA(control, GWL_STYLE) & BS_TYPEMASK) != BS_GROUPBOX;
  for (const char* worked : {"Edit", "ComboBox", "ListBox", "msctls_trackbar32", "msctls_updown32"})
    if (lstrcmpiA(type, worked) == 0) return true;
  return false;
}

// Makes each dialog of a hint table that has a template in the module, shown
// off the screen, and hands it to check; answers how many were made. Some
// tables belong to windows the module builds without a template.
int ForEachTemplatedDialog(HMODULE module, const std::function<void(int dialogId, HWND dialog)>& check) {
  // The module's own window classes, as copies of the system dialog class.
  WNDCLASSA dialogClass = {};
  GetClassInfoA(nullptr, MAKEINTRESOURCEA(32770), &dialogClass);
  for (const char* name : {"QBDialog", "QBFloatingDialog", "QBOverview"}) {
    dialogClass.lpszClassName = name;
    RegisterClassA(&dialogClass);
  }
  int made = 0;
  for (int dialogId : kHintDialogs) {
    HRSRC found = FindResourceA(module, MAKEINTRESOURCEA(dialogId), RT_DIALOG);
    if (!found) continue;
    auto* tmpl = static_cast<LPCDLGTEMPLATEA>(LockResource(LoadResource(module, found)));
    // Pages are child dialogs: all of them get a shown parent.
    HWND parent = CreateWindowExA(0, "STATIC", "", WS_POPUP | WS_VISIBLE, -3000, -3000, 1200, 900, nullptr, nullptr,
                                  nullptr, nullptr);
    HWND dialog = CreateDialogIndirectParamA(GetModuleHandleA(nullptr), tmpl, parent, QuietDialog, 0);
    EXPECT_NE(dialog, nullptr) << "dialog " << dialogId;
    if (dialog) {
      ++made;
      ShowWindow(dialog, SW_SHOWNA);
      check(dialogId, dialog);
      DestroyWindow(dialog);
    }
    DestroyWindow(parent);
  }
  return made;
}

// Every control a person works that a dialog shows has a tooltip, so a row
// that names another control leaves a gap here. The tables give a few
// controls none.
TEST_F(HintTableTexts, EveryShownControlAPersonWorksHasATooltip) {
  const std::set<std::pair<int, int>> withoutHint = {{368, 1034},  {1541, 1250}, {1541, 1259}, {1541, 1583},
                                                     {1548, 1188}, {1568, 1584}, {1569, 1329}, {1569, 1330}};
  const int made = ForEachTemplatedDialog(module_, [&](int dialogId, HWND dialog) {
    for (HWND control = GetWindow(dialog, GW_CHILD); control; control = GetWindow(control, GW_HWNDNEXT)) {
      const int id = GetDlgCtrlID(control);
      if (!IsWindowVisible(control) || !WorkedByAPerson(control) || withoutHint.count({dialogId, id})) continue;
      EXPECT_NE(TooltipText(dialogId, dialog, id), "") << "dialog " << dialogId << " control " << id;
    }
  });
  EXPECT_GT(made, 20);
}

// Every row of a table names a control of its dialog's template (of either
// page, where two pages share a table): a row moved onto an id the dialog
// lacks leaves its control, shown or not, without a hint. The general page's
// table keeps three rows of controls its template lacks; the job manager's
// names a menu command.
TEST_F(HintTableTexts, EveryRowNamesAControlOfItsDialog) {
  const std::set<int32_t> general = {1245, 1246, 1247};
  std::map<const HintRow*, std::set<int32_t>> found;  // by table: the row controls some dialog holds
  ForEachTemplatedDialog(module_, [&](int dialogId, HWND dialog) {
    const HintTable table = HintTableOf(dialogId);
    for (int i = 0; i < table.count; ++i)
      if (GetDlgItem(dialog, table.rows[i].control)) found[table.rows].insert(table.rows[i].control);
    if (dialogId == 368) found[table.rows].insert(general.begin(), general.end());
    if (dialogId == 1541) found[table.rows].insert(40025);
  });
  for (int dialogId : kHintDialogs) {
    const HintTable table = HintTableOf(dialogId);
    if (!found.count(table.rows)) continue;  // no template
    for (int i = 0; i < table.count; ++i) {
      const int32_t id = table.rows[i].control;
      if (IsHintVariant(id)) continue;
      EXPECT_EQ(found[table.rows].count(id), 1u) << "dialog " << dialogId << " control " << id;
    }
  }
}

// A field's label shows the field's own hint: the frame page's combos, the
// sharpening dialog's sliders and matrix combo, and the labels of the options
// dialog's pages.
TEST_F(HintTableTexts, ALabelShowsTheHintOfItsField) {
  const struct {
    int dialog;
    int32_t label, field;
  } pairs[] = {{1547, 1578, 1033}, {1547, 1575, 1034}, {1564, 1492, 1509}, {1564, 1493, 1510},
               {1564, 1495, 1512}, {1564, 1496, 1513}, {1564, 1498, 1204},
               {341, 4120, 1120},  {341, 4133, 1133},  {341, 4157, 1157},  {341, 4159, 1159},
               {341, 4509, 1509},  {341, 4127, 1127},  {341, 4128, 1128},  {341, 4122, 1122},
               {342, 4142, 1142},  {342, 4153, 1153},  {342, 4143, 1143},  {342, 4144, 1144},
               {342, 4148, 1148},  {342, 4149, 1149},  {342, 4145, 1145},  {342, 4134, 1134},
               {343, 4139, 1139},  {343, 4141, 1141},  {343, 4140, 1140},  {343, 4142, 1142},
               {343, 4264, 1264},  {343, 4270, 1270},  {343, 4266, 1266},  {343, 4268, 1268},
               {343, 4438, 1438},  {343, 4436, 1436},  {343, 4156, 1156},  {343, 4151, 1151},
               {344, 4123, 1123},  {344, 4124, 1124},  {344, 4138, 1138},  {344, 4135, 1135}};
  for (const auto& p : pairs) {
    HWND window = WindowWithControlsOf(p.dialog);
    const std::string field = TooltipText(p.dialog, window, p.field);
    EXPECT_NE(field, "") << "dialog " << p.dialog << " field " << p.field;
    EXPECT_EQ(TooltipText(p.dialog, window, p.label), field) << "dialog " << p.dialog << " label " << p.label;
    EXPECT_EQ(HintLineText(p.dialog, window, p.label), field) << "dialog " << p.dialog << " label " << p.label;
    DestroyWindow(window);
  }
}

// A tooltip over the main window's preview or the overview's thumbnail grid
// would cover the picture the person is working on: they have none.
TEST_F(HintTableTexts, ThePreviewAndTheThumbnailGridHaveNoTooltip) {
  const struct {
    int dialog;
    int32_t control;
  } pictures[] = {{110, 1047}, {1567, 1230}};
  for (const auto& p : pictures) {
    HWND window = WindowWithControlsOf(p.dialog);
    CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE, 0, 0, 4, 4, window,
                    reinterpret_cast<HMENU>(static_cast<intptr_t>(p.control)), GetModuleHandleA(nullptr), nullptr);
    EXPECT_EQ(TooltipText(p.dialog, window, p.control), "") << "dialog " << p.dialog << " control " << p.control;
    DestroyWindow(window);
  }
}

// The rows whose strings the dialogs' descriptions name: over each control
// the hint line and the tooltip show that string, not a neighbour's.
TEST_F(HintTableTexts, EachNamedControlShowsItsOwnString) {
  const struct {
    int dialog;
    int32_t control;
    UINT string;
  } rows[] = {
      {367, 1058, 26021}, {367, 1060, 26022}, {367, 1061, 26023}, {367, 1062, 26024}, {367, 1063, 26025},
      {367, 1064, 26026}, {367, 1065, 26027}, {367, 1066, 26028}, {367, 1286, 26068}, {367, 1012, 26001},
      {367, 1017, 26002}, {367, 1018, 26003}, {367, 1019, 26020},
      {368, 1031, 26035}, {368, 1030, 26018}, {368, 1032, 26069}, {368, 1042, 26042}, {368, 1245, 26061},
      {368, 1246, 26063}, {368, 1247, 26065},
      {1545, 1320, 37000}, {1545, 1321, 37003}, {1545, 1293, 37009}, {1545, 1290, 26001}, {1545, 1311, 37004},
      {1545, 1309, 26022}, {1545, 1310, 26027}, {1545, 1312, 26026}, {1545, 1313, 26025}, {1545, 1314, 26023},
      {1545, 1315, 26024}, {1545, 1318, 37002}, {1545, 1316, 37008}, {1545, 1297, 26002},
      {1550, 1, 37010}, {1550, 2, 37011}, {1550, 1287, 37007}, {1550, 1307, 37001}, {1550, 1311, 37004},
      {1550, 1297, 26002},
      {181, 1, 30001},    {181, 1108, 30002}, {181, 1109, 30003}, {181, 1030, 30004}, {181, 1076, 30005},
      {181, 1077, 30006}, {181, 1078, 30007}, {181, 1079, 30008}, {181, 1080, 30009}, {181, 1107, 30010},
      {181, 1041, 30011}, {181, 1042, 30012}, {181, 1043, 30013}, {181, 1044, 30014}, {181, 1045, 30015},
      {181, 1046, 30016}, {181, 1047, 30017}, {181, 1200, 30018}, {181, 1036, 30019}, {181, 1049, 30020},
      {181, 1037, 30021}, {181, 1050, 30022}, {181, 1038, 30023}, {181, 1051, 30024}, {181, 1039, 30025},
      {181, 1052, 30026}, {181, 1040, 30027}, {181, 1115, 30028},
  };
  for (const auto& r : rows) {
    char expected[kHintTextSize] = "";
    ASSERT_GT(LoadStringA(module_, r.string, expected, sizeof expected), 0) << r.string;
    HWND window = WindowWithControlsOf(r.dialog);
    EXPECT_EQ(HintLineText(r.dialog, window, r.control), expected) << "dialog " << r.dialog << " control "
                                                                   << r.control;
    EXPECT_EQ(TooltipText(r.dialog, window, r.control), expected) << "dialog " << r.dialog << " control "
                                                                  << r.control;
    DestroyWindow(window);
  }
  const struct {
    int32_t control;
    const char* text;
  } multiJob[] = {
      {1467, "Startet die Jobverarbeitung der ausgew\xE4hlten Jobs"},
      {1469, "H\xE4lt die Jobverarbeitung der ausgew\xE4hlten Jobs an."},
      {2, "Dialog verlassen"},
      {1466, "Liste der vorhandenen Jobs"},
      {1468, "Setzt den Status der jeweiligen Jobeintr\xE4ge vor deren Ausf\xFChrung zur\xFC" "ck, damit alle "
             "Jobeintr\xE4ge ausgef\xFChrt werden."},
  };
  HWND window = WindowWithControlsOf(1558);
  for (const auto& c : multiJob) EXPECT_EQ(TooltipText(1558, window, c.control), c.text) << c.control;
  DestroyWindow(window);
}

// The fixed-pipette window's four blocks: each control shows the text of its
// kind, whichever block it belongs to.
TEST_F(HintTableTexts, EachFixedPipetteControlShowsTheTextOfItsKind) {
  HWND window = WindowWithControlsOf(1556);
  const auto expectText = [&](int control, UINT string) {
    char expected[kHintTextSize] = "";
    ASSERT_GT(LoadStringA(module_, string, expected, sizeof expected), 0) << string;
    EXPECT_EQ(TooltipText(1556, window, control), expected) << "control " << control;
  };
  for (const FixedPointBlockIds& b : kFixedPointBlocks) {
    expectText(b.label, 28000);
    expectText(b.swatch, 28001);
    expectText(b.gamut, 28002);
    for (int r = 0; r < kFixedPointRows; ++r) {
      expectText(b.channelLabels[r], 28003);
      expectText(b.first[r], 28004);
      expectText(b.second[r], 28005);
      expectText(b.third[r], 28006);
      expectText(b.marks[r], 28007);
    }
  }
  DestroyWindow(window);
}

TEST_F(HintTableTexts, TheOverviewsButtonsSayWhatTheyDo) {
  const struct {
    int32_t control;
    const char* text;
  } cases[] = {
      {1, "Selektiertes Bild in Quillbrook laden (automatischer Prescan)"},
      {2, "\xDC" "bersicht beenden, ohne ein neues Bild auszuw\xE4hlen"},
      {1265, "Anderen Ordner f\xFCr \xDC" "bersicht ausw\xE4hlen"},
      {1010, "Scan(s) zum Erzeugen der Vorschaubilder fortsetzen bzw. anhalten"},
      {1013, "\xDC" "bersicht nach dem Datum der letzten \xC4nderung sortieren (beginnend mit der neuesten Datei)"},
  };
  HWND window = WindowWithControlsOf(1567);
  for (const auto& c : cases) {
    EXPECT_EQ(HintLineText(1567, window, c.control), c.text) << c.control;
    EXPECT_EQ(TooltipText(1567, window, c.control), c.text) << c.control;
  }
  DestroyWindow(window);
}

}  // namespace
