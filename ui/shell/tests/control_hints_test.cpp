// The hint tables, the variant codes and the composition rules of the hint
// line and the tooltips; the owner-drawn combos' item data.
#include <gtest/gtest.h>

#include <cstring>

#include "foundation/scripted_system.h"
#include "foundation/system_services.h"
#include "records/defaults_block.h"
#include "state/data_source_state.h"
#include "ui/shell/combo_item_data.h"
#include "ui/shell/control_hints.h"
#include "color/separation_hint.h"
#include "color/tests/color_test_support.h"
#include "ui/main/tests/scripted_module_folder.h"

namespace {

// Calls every control visible, so that the id alone decides which row is found.
bool AllVisible(int32_t, const void*) { return true; }

// Pins the byte layout, low byte first: 0x0FFFFFF5 becomes F5 FF FF 0F, text 26093 (0x65ED)
// becomes ED 65 00 00, and the colour follows at byte 8. Reordering or widening a field of HintRow
// breaks this.
TEST(HintTables, RowsAreTwelveBytesAsStored) {
  const HintRow row = {0x0FFFFFF5, 26093, kHintColourRed, 0};
  const unsigned char expected[12] = {0xF5, 0xFF, 0xFF, 0x0F, 0xED, 0x65, 0, 0, 2, 0, 0, 0};
  EXPECT_EQ(std::memcmp(&row, expected, sizeof expected), 0);
}

TEST(HintTables, DialogsHaveTheirRows) {
  struct Case {
    int dialog, count;
    int32_t control;
    uint32_t text;
  } cases[] = {
      {367, 18, 1012, 26001}, {367, 18, 1017, 26002}, {367, 18, 1018, 26003}, {367, 18, 1286, 26068},
      {368, 8, 1042, 26042},  {368, 8, kHintVariantF, 26073}, {1545, 14, 1311, 37004}, {1545, 14, 1297, 26002},
      {1550, 26, 1302, 37005}, {1550, 26, 2, 37011}, {181, 28, 1115, 30028}, {181, 28, 1040, 30027},
      {1566, 20, 1126, 30103}, {1566, 20, 1049, 30112}, {1570, 14, 1342, 39280}, {1570, 14, 1341, 39293},
  };
  // The row count is checked beside the text, so a row added to or lost from a table shows up even
  // when the sampled controls still find theirs.
  for (const Case& c : cases) {
    const HintTable table = HintTableOf(c.dialog);
    EXPECT_EQ(table.count, c.count) << c.dialog;
    const HintRow* row = FindHintRow(table.rows, table.count, c.control, AllVisible, nullptr);
    ASSERT_NE(row, nullptr) << c.dialog << " " << c.control;
    EXPECT_EQ(row->text, c.text) << c.dialog << " " << c.control;
  }
  // A dialog without hints must give count 0 along with the null pointer, because the pair is
  // handed on to FindHintRow as it stands.
  EXPECT_EQ(HintTableOf(999).count, 0);
  EXPECT_EQ(HintTableOf(999).rows, nullptr);
}

// LookupControlHint replaces the control id in place with a variant code when the state calls for
// one, and otherwise leaves it. A code has a meaning only within its dialog: 0x0FFFFFFD is the
// focus line in dialog 367 but the white line in dialog 110.
TEST(HintVariants, StateChoosesTheCode) {
  struct Case {
    const char* what;
    int dialog;
    int32_t control;
    HintConditions conditions;
    int32_t expected;
  };
  // Starts from default conditions and changes what the case names, so each row tests one
  // condition by itself.
  auto with = [](auto set) {
    HintConditions c;
    set(c);
    return c;
  };
  const Case cases[] = {
      {"Option with Alt", 367, 1019, with([](HintConditions& c) { c.altHeld = true; }), 0x0FFFFFFF},
      {"Option alone", 367, 1019, HintConditions{}, 1019},
      {"zoom scaled up", 367, 1060, with([](HintConditions& c) { c.zoomHintState = 1; }), 0x0FFFFFF5},
      {"zoom scaled down", 367, 1060, with([](HintConditions& c) { c.zoomHintState = 2; }), 0x0FFFFFF6},
      {"zoom unknown", 367, 1060, HintConditions{}, 1060},
      {"focus line palette", 367, 1012, with([](HintConditions& c) { c.activePaletteTool = 10; }), 0x0FFFFFFD},
      {"white line palette", 367, 1012, with([](HintConditions& c) { c.activePaletteTool = 11; }), 0x0FFFFFFE},
      {"focus line main", 110, 1047, with([](HintConditions& c) { c.activePaletteTool = 10; }), 0x0FFFFFFC},
      {"white line main", 110, 1047, with([](HintConditions& c) { c.activePaletteTool = 11; }), 0x0FFFFFFD},
      {"focus none or auto", 110, 1198, with([](HintConditions& c) { c.focusNoneOrAutoOnly = true; }), 0x0FFFFFFB},
      {"sharpen compare", 1564, 1206, with([](HintConditions& c) { c.sharpenShiftCompare = true; }), 0x0FFFFFFB},
      {"negative 1203", 1564, 1203, with([](HintConditions& c) { c.negative = true; }), 0x0FFFFFFF},
      {"negative 1038", 1564, 1038, with([](HintConditions& c) { c.negative = true; }), 0x0FFFFFFE},
      {"negative 1511", 1564, 1511, with([](HintConditions& c) { c.negative = true; }), 0x0FFFFFFC},
      {"positive 1203", 1564, 1203, HintConditions{}, 1203},
      {"overview add", 1567, 1, with([](HintConditions& c) { c.overviewAddMode = true; }), 0x0FFFFFFF},
      {"Alt elsewhere", 368, 1019, with([](HintConditions& c) { c.altHeld = true; }), 1019},
  };
  for (const Case& c : cases) {
    const HintRow* table = nullptr;
    int count = 0;
    int32_t control = c.control;
    // Starts as true so that the check below proves the call cleared it.
    bool separation = true;
    LookupControlHint(c.dialog, c.conditions, &table, &count, &control, &separation);
    EXPECT_EQ(control, c.expected) << c.what;
    EXPECT_FALSE(separation) << c.what;
  }
}

// Here the choice of the separation hint hangs on the output mode; the modes around 2 and 5 are
// run as well, to show that they do not switch it on.
TEST(HintVariants, DensitometerTakesTheSeparationHintInModesTwoAndFive) {
  for (int16_t mode : {0, 1, 2, 3, 5}) {
    HintConditions c;
    c.outputCmsMode = mode;
    const HintChoice choice = ChooseControlHint(1548, c, 1188, AllVisible, nullptr);
    EXPECT_EQ(choice.separation, mode == 2 || mode == 5) << mode;
  }
}

// Follows the whole path from state to text: zoom state 1 turns control 1060 into code 0x0FFFFFF5,
// whose row holds text 26093 in red. State 2 gives 0x0FFFFFF6 and so text 26094 in black.
TEST(ComposeHint, VariantsGiveTheirTextsAndColours) {
  HintConditions alt;
  alt.altHeld = true;
  HintChoice choice = ChooseControlHint(367, alt, 1019, AllVisible, nullptr);
  EXPECT_EQ(choice.text, 26058u);
  HintConditions zoom;
  zoom.zoomHintState = 1;
  choice = ChooseControlHint(367, zoom, 1060, AllVisible, nullptr);
  EXPECT_EQ(choice.text, 26093u);
  EXPECT_EQ(choice.colour, kHintColourRed);
  zoom.zoomHintState = 2;
  choice = ChooseControlHint(367, zoom, 1060, AllVisible, nullptr);
  EXPECT_EQ(choice.text, 26094u);
  EXPECT_EQ(choice.colour, kHintColourBlack);
  // A control without a row yields text 0, which stands for no hint.
  choice = ChooseControlHint(367, HintConditions{}, 4242, AllVisible, nullptr);
  EXPECT_EQ(choice.text, 0u);
}

// The held prompt must win before any table is consulted: dialog 999 has no table and control 4242
// no row, yet both give text 37012.
TEST(ComposeHint, GuidedHoldShowsItsPromptInRedWhateverTheControl) {
  HintConditions held;
  held.guidedSequenceHeld = true;
  for (int dialog : {110, 367, 999})
    for (int32_t control : {0, 1017, 4242}) {
      const HintChoice choice = ChooseControlHint(dialog, held, control, AllVisible, nullptr);
      EXPECT_EQ(choice.text, 37012u);
      EXPECT_EQ(choice.colour, kHintColourRed);
    }
}

TEST(ComposeHint, HiddenControlsRowIsSkippedForTheNextWithTheSameId) {
  const HintRow table[] = {{1000, 1, 1, 0}, {1001, 2, 1, 0}, {1000, 3, 2, 0}, {kHintVariantF, 4, 1, 0}};
  // Despite its name the callback returns true for visible: a context of 0 hides every control,
  // and 1 shows them all.
  auto hidden = [](int32_t, const void* context) {
    return *static_cast<const int*>(context) != 0;
  };
  const int none = 0, all = 1;
  const HintRow* row = FindHintRow(table, 4, 1000, hidden, &none);
  EXPECT_EQ(row, nullptr);
  row = FindHintRow(table, 4, 1000, hidden, &all);
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->text, 1u);
  // Only the first row's control hidden: the next row with its id.
  int calls = 0;
  // The counter makes the first call answer hidden (1 > 1 is false) and the second visible (2 >
  // 1). Row 3 is found only if the callback runs once per row with the wanted id and not for row
  // 1001. The const_cast is allowed because calls itself is not const.
  auto firstHidden = [](int32_t, const void* context) { return ++*static_cast<int*>(const_cast<void*>(context)) > 1; };
  row = FindHintRow(table, 4, 1000, firstHidden, &calls);
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->text, 3u);
  // Variant codes count whether or not anything is visible.
  row = FindHintRow(table, 4, kHintVariantF, hidden, &none);
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->text, 4u);
}

// These bits are packed into each combo item's data, so the values are pinned as numbers. The
// separator item 0x90000 is bit 19 (separator) together with bit 16 (greyed).
TEST(ComboItemData, BitsAndLists) {
  EXPECT_EQ(kComboItemPrefixMask, 0xF);
  EXPECT_EQ(kComboItemImageMask, 0xFF0);
  EXPECT_EQ(kComboItemGreyed, 1 << 16);
  EXPECT_EQ(kComboItemItalic, 1 << 17);
  EXPECT_EQ(kComboItemBold, 1 << 18);
  EXPECT_EQ(kComboItemSeparator, 1 << 19);
  EXPECT_EQ(kComboItemDrawPrefix, 1 << 20);
  EXPECT_EQ(kComboItemDrawImage, 1 << 21);
  EXPECT_EQ(kComboSeparatorItem, 0x90000);
  // The image number sits in bits 4 to 11: 0x130 shifted right by 4 gives 0x13. The draw flag in
  // bit 21 must not leak into it.
  EXPECT_EQ(ComboItemImage(0x00200130), 0x13);
  EXPECT_EQ(ComboItemPrefix(0x00100131), 1);
  EXPECT_EQ(FindListIndex(7045), 0);
  EXPECT_EQ(FindListIndex(7047), 1);
  // A number or character that is not in its list gives -1, never a neighbouring entry.
  EXPECT_EQ(FindListIndex(7046), -1);
  EXPECT_EQ(FindListEntry(' '), 0);
  EXPECT_EQ(FindListEntry('*'), 1);
  EXPECT_EQ(FindListEntry('x'), -1);
}

}  // namespace

namespace {

// The output mode and the named source in the defaults block.
void SetSeparationSource(int16_t mode, DefaultsArea area, const char* name) {
  // The area is zeroed first, so a shorter name keeps no tail of the one before and ends in a zero
  // byte. The copy has no bound of its own: the name must be shorter than area.size.
  SetDefault(gDefaults, kDefaultOutputCmsMode, mode);
  std::memset(DefaultsBytes(gDefaults, area), 0, area.size);
  std::memcpy(DefaultsBytes(gDefaults, area), name, std::strlen(name));
}

// Each test overwrites the global defaults and runs on scripted strings, so the fixture saves the
// whole block and puts it back afterwards.
class SeparationHint : public ::testing::Test {
 protected:
  void SetUp() override {
    system_.strings[26091] = "Profil (%s): <%s>";
    system_.strings[26092] = "Dateiname: <%s>";
    InstallSystemServices(&system_);
    saved_ = gDefaults;
  }
  void TearDown() override {
    gDefaults = saved_;
    // The services must be uninstalled here, since system_ is a member and dies with the fixture.
    InstallSystemServices(nullptr);
  }
  ScriptedSystem system_;
  DefaultsBlock saved_;
};

// Each failing source falls back to the question marks and drops the file name part. The
// backslashes in the expected text keep the two question marks before > from being read as a
// trigraph.
TEST_F(SeparationHint, SourcesThatCannotBeDescribedShowQuestionMarks) {
  // No settings folder (its name is not in the strings): the table is unknown.
  SetSeparationSource(5, kDefaultCmykSourceName, "Zeitung.ast");
  EXPECT_EQ(FormatSeparationHint(), "Profil (CMYK): <\?\?\?>");
  std::string description, path;
  EXPECT_FALSE(DescribeSeparationSource("Zeitung.ast", &description, &path));
  // An output profile that cannot be opened.
  SetSeparationSource(2, kDefaultOutputProfile, "C:\\nirgends\\fehlt.icc");
  EXPECT_EQ(FormatSeparationHint(), "Profil (CMYK): <\?\?\?>");
  // No source chosen.
  SetSeparationSource(2, kDefaultOutputProfile, "");
  EXPECT_EQ(FormatSeparationHint(), "Profil (CMYK): <\?\?\?>");
}

// A separation table names itself without its extension and shows where it
// is read from: the output profile in mode 2, the CMYK source in mode 5, and
// neither in another mode.
TEST_F(SeparationHint, ATableShowsItsNameAndItsPlaceInTheSeparationFolder) {
  const std::string base = PlaceScriptedModule(system_, "ui_separation_hint_case");
  ASSERT_FALSE(base.empty());
  system_.strings[26091] = "Profil (%s): <%s>";
  system_.strings[26092] = "Dateiname: <%s>";
  const std::string folder = base + "Quillbrook\\PPCMYK Profile\\";
  const struct {
    int16_t mode;
    const char* outputProfile;
    const char* cmykSource;
    std::string hint;
  } cases[] = {
      {2, "Zeitung.AST", "Bogen.ast", "Profil (CMYK): <Zeitung>   Dateiname: <" + folder + "Zeitung.AST>"},
      {5, "Zeitung.AST", "Bogen.ast", "Profil (CMYK): <Bogen>   Dateiname: <" + folder + "Bogen.ast>"},
      {1, "Zeitung.AST", "Bogen.ast", "Profil (RGB): <\?\?\?>"},
  };
  for (const auto& c : cases) {
    // Both sources are set in every case, with different names, so that reading the wrong one for
    // the mode would show in the hint.
    SetSeparationSource(c.mode, kDefaultOutputProfile, c.outputProfile);
    SetSeparationSource(c.mode, kDefaultCmykSourceName, c.cmykSource);
    // The expected text is cut to 256 characters because the hint is no longer than that, and a
    // deep test folder could exceed it.
    EXPECT_EQ(FormatSeparationHint(), c.hint.substr(0, 256)) << "mode " << c.mode;
  }
}

// A profile named without a folder is read from the colour directory: the
// hint shows the profile's description and the file's place there.
class SeparationProfileHint : public ColorFolderTest {
 protected:
  void SetUp() override {
    // The base fixture goes first, because the strings are reached through its system_ pointer;
    // TearDown runs in the reverse order.
    ColorFolderTest::SetUp();
    system_->strings[26091] = "Profil (%s): <%s>";
    system_->strings[26092] = "Dateiname: <%s>";
    saved_ = gDefaults;
  }
  void TearDown() override {
    gDefaults = saved_;
    ColorFolderTest::TearDown();
  }
  DefaultsBlock saved_;
};

TEST_F(SeparationProfileHint, AProfileWithoutFolderIsReadFromTheColourDirectory) {
  // The description differs from the file name, which proves that the hint takes it from inside
  // the profile.
  WriteBytes(colorDirectory_ + "\\Druck.icc", SmallProfile("prtr", "CMYK", "Bogenoffset"));
  SetSeparationSource(2, kDefaultOutputProfile, "Druck.icc");
  EXPECT_EQ(FormatSeparationHint(),
            "Profil (CMYK): <Bogenoffset>   Dateiname: <" + colorDirectory_ + "\\Druck.icc>");
}

}  // namespace
