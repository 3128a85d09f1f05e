// The CMYK choice combo and the calibration profile combo filled on real combo boxes.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>

#include "color/color_calibration.h"
#include "color/profile_files.h"
#include "color/tests/color_test_support.h"
#include "records/defaults_block.h"
#include "state/data_source_state.h"

namespace {

// Adds real windows to the folder fixture. TearDown frees the cached lists and the calibration
// data before the base class cleans up, so the next test builds its own from its own files.
class ProfileCombo : public ColorFolderTest {
 protected:
  void TearDown() override {
    FreeProfileLists();
    FreeColorCalibration();
    // Destroying the parent also destroys the combo created as its child, so the tests keep no
    // handle to clean up.
    if (parent_) DestroyWindow(parent_);
    ColorFolderTest::TearDown();
  }
  // The options dialog's calibration combo (1001) on a window of its own.
  HWND CalibrationCombo() {
    // The parent is kept in the fixture even when creating the combo fails, so TearDown can still
    // destroy it.
    parent_ = CreateWindowA("STATIC", "", WS_POPUP, 0, 0, 200, 200, nullptr, nullptr, nullptr, nullptr);
    if (!parent_) return nullptr;
    return CreateWindowA("COMBOBOX", "", WS_CHILD | CBS_DROPDOWNLIST, 0, 0, 60, 100, parent_,
                         reinterpret_cast<HMENU>(1001), nullptr, nullptr);
  }
  HWND parent_ = nullptr;
};

TEST_F(ProfileCombo, EntriesDataAndDropWidth) {
  WriteBytes(separationFolder_ + "Euro.ast", {0});
  WriteBytes(separationFolder_ + "press.icc", SmallProfile("prtr", "CMYK", "A rather long press profile name"));
  parent_ = CreateWindowA("STATIC", "", WS_POPUP, 0, 0, 200, 200, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(parent_, nullptr);
  // CBS_SORT makes CB_ADDSTRING place a string alphabetically, while CB_INSERTSTRING keeps the
  // position asked for. The combo has this style to show that the fill does not leave the order to
  // the control.
  HWND combo = CreateWindowA("COMBOBOX", "", WS_CHILD | CBS_DROPDOWNLIST | CBS_SORT, 0, 0, 60, 100, parent_,
                             reinterpret_cast<HMENU>(1000), nullptr, nullptr);
  ASSERT_NE(combo, nullptr);
  // This entry stands for an earlier fill; the count check below fails if it survives.
  SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("old entry"));

  FillProfileCombo(parent_, 1000);
  const std::vector<ProfileComboEntry> expected = ProfileComboEntries();
  ASSERT_EQ(SendMessageA(combo, CB_GETCOUNT, 0, 0), static_cast<LRESULT>(expected.size())) << "cleared first";
  for (size_t i = 0; i < expected.size(); ++i) {
    char text[256] = "";
    SendMessageA(combo, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(text));
    EXPECT_EQ(text, expected[i].text) << "in the computed order, even in a sorting combo";
    // Item data comes back as an LRESULT, which is wider than the entry's 32 bits on a 64-bit
    // build, hence the cast.
    EXPECT_EQ(static_cast<uint32_t>(SendMessageA(combo, CB_GETITEMDATA, i, 0)), expected[i].data);
  }
  // The combo was created 60 wide, so a larger dropped width shows that it was set from the texts.
  EXPECT_GT(SendMessageA(combo, CB_GETDROPPEDWIDTH, 0, 0), 60) << "fitted to the long name";
}

// The profile names in list order, the current one selected; a name no longer
// listed gives way to the first item and is forgotten.
TEST_F(ProfileCombo, CalibrationProfilesWithTheCurrentOneSelected) {
  const std::string settings = base_ + "Quillbrook\\";
  for (const char* name : {"Kirche.itp", "Atelier.itp"}) WriteBytes(settings + name, {0});
  // Points into gDefaults itself: writing here changes the setting the fill reads, and the name
  // cleared by the fill is visible through the same pointer.
  char* current = reinterpret_cast<char*>(DefaultsBytes(gDefaults, kDefaultCalibrationProfileName));
  std::strcpy(current, "Kirche");
  HWND combo = CalibrationCombo();
  ASSERT_NE(combo, nullptr);
  FillCalibrationProfileCombo(parent_, 1001);
  ASSERT_EQ(SendMessageA(combo, CB_GETCOUNT, 0, 0), 2);
  // The list position counts from 1, the combo's items from 0.
  int position = 1;
  for (const NameNode* node = CalibrationProfileNames(); node; node = node->next, ++position) {
    char text[256] = "";
    SendMessageA(combo, CB_GETLBTEXT, position - 1, reinterpret_cast<LPARAM>(text));
    EXPECT_STREQ(text, node->text);
  }
  char selected[256] = "";
  // Compares the selected text rather than its index, since the list order of the two names is not
  // what this test is about.
  SendMessageA(combo, CB_GETLBTEXT, SendMessageA(combo, CB_GETCURSEL, 0, 0), reinterpret_cast<LPARAM>(selected));
  EXPECT_STREQ(selected, "Kirche");
  // No file has this name, so the fill selects item 0 and empties the setting.
  std::strcpy(current, "Verloren");
  FillCalibrationProfileCombo(parent_, 1001);
  EXPECT_EQ(SendMessageA(combo, CB_GETCURSEL, 0, 0), 0);
  EXPECT_STREQ(current, "");
}

// With no profile in the settings folder the combo stays empty and the
// current name is forgotten; a profile saved later shows at the next fill.
TEST_F(ProfileCombo, WithoutCalibrationProfilesTheComboIsEmptyUntilOneIsSaved) {
  char* current = reinterpret_cast<char*>(DefaultsBytes(gDefaults, kDefaultCalibrationProfileName));
  std::strcpy(current, "Kirche");
  HWND combo = CalibrationCombo();
  ASSERT_NE(combo, nullptr);
  SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("old entry"));
  FillCalibrationProfileCombo(parent_, 1001);
  EXPECT_EQ(SendMessageA(combo, CB_GETCOUNT, 0, 0), 0);
  // CB_ERR here means that nothing is selected, which is all an empty combo can report.
  EXPECT_EQ(SendMessageA(combo, CB_GETCURSEL, 0, 0), CB_ERR);
  EXPECT_STREQ(current, "");
  // No list is freed between the two fills, so the second one passes only if the fill looks at the
  // folder again.
  WriteBytes(base_ + "Quillbrook\\Atelier.itp", {0});
  FillCalibrationProfileCombo(parent_, 1001);
  ASSERT_EQ(SendMessageA(combo, CB_GETCOUNT, 0, 0), 1);
  char text[256] = "";
  SendMessageA(combo, CB_GETLBTEXT, 0, reinterpret_cast<LPARAM>(text));
  EXPECT_STREQ(text, "Atelier");
}

}  // namespace
