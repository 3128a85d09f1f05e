// The built-in and stored subjects, their comparison, and the cast handling
// that the automatic adjustment takes from a frame's subject.
#include <gtest/gtest.h>

#include <string>

#include "foundation/file_io.h"
#include "foundation/record_store.h"
#include "foundation/scripted_system.h"
#include "foundation/system.h"
#include "state/data_source_state.h"
#include "tone/auto_adjust.h"
#include "tone/preview_histogram.h"
#include "tone/subjects.h"
#include "tone/tests/tone_fixture.h"

namespace {

// Gives each test a record store of its own, held in the global gAppStore, which is how the
// subject functions find their records without being handed a store. The file takes the name of
// the running test. The data source state is reset before and after the body, so that nothing set
// in one test reaches the next.
class SubjectStore : public testing::Test {
 protected:
  void SetUp() override {
    ResetDataSourceState();
    CreateFolder(kFolder);
    const std::string file = std::string(testing::UnitTest::GetInstance()->current_test_info()->name()) + ".prf";
    // The file of an earlier run is deleted first, because OpenOrCreateFile would reopen it, and
    // its old records would upset the counts and ids checked below.
    DeleteFileAt((kFolder + file).c_str());
    gAppStore = OpenOrCreateFile(file.c_str(), kFolder);
    // A fatal failure in SetUp keeps gtest from running the test body, so the tests can use
    // gAppStore unchecked.
    ASSERT_NE(gAppStore, nullptr);
  }
  void TearDown() override {
    CloseFile(gAppStore);
    ResetDataSourceState();
  }

  // Adds a subject in which just the contrast is set and enabled; the other values stay zero. A
  // failed ASSERT returns from this helper alone and marks the test failed, while the calling test
  // runs on.
  static void Store(int32_t id, int16_t contrast, const char* name) {
    SubjectParameters p = {};
    p.contrast = contrast;
    p.enable[0] = 1;
    ASSERT_TRUE(RecordStoreAdd(gAppStore, kSubjectRecordType, id, &p, sizeof p, name));
  }

  // Ends in a backslash because SetUp joins the file name directly to it.
  static constexpr const char* kFolder = "tone_store_cases\\";
};

TEST(Subjects, BuiltInsCarryTheirValuesAndNames) {
  // The row number is the subject's index: row 1 has contrast 15, row 4 has lowerContrast 20, and
  // rows 9 and 10 each set one of the two end bytes.
  struct {
    int16_t contrast, lowerContrast;
    uint8_t keepCast, keepCastWhite, keepCastBlack;
  } const expected[11] = {{0, 0, 0, 0, 0},  {15, 0, 0, 0, 0}, {-10, 0, 0, 0, 0}, {0, 0, 1, 0, 0},
                          {0, 20, 0, 0, 0}, {0, 0, 1, 0, 0},  {0, 0, 0, 0, 0},   {0, 0, 0, 0, 0},
                          {0, 0, 0, 0, 0},  {0, 0, 0, 0, 1},  {0, 0, 0, 1, 0}};
  const uint32_t names[12] = {15, 16, 17, 18, 19, 20, 21, 22, 27, 34, 35, 40};
  for (int16_t i = 0; i < 11; ++i) {
    SubjectParameters p;
    ASSERT_TRUE(LoadSubjectParameters(i, &p));
    EXPECT_EQ(p.contrast, expected[i].contrast) << i;
    EXPECT_EQ(p.lowerContrast, expected[i].lowerContrast) << i;
    // The OR is zero only when both values are zero, and a negative value would show as well.
    EXPECT_EQ(p.brightness | p.upperContrast, 0);
    // Packs the four flags into one number: 9 = 1 + 8, so enable[0] and enable[3] are set and the
    // middle two are clear.
    EXPECT_EQ(p.enable[0] + 2 * p.enable[1] + 4 * p.enable[2] + 8 * p.enable[3], 9) << i;
    EXPECT_EQ(p.keepCast, expected[i].keepCast) << i;
    EXPECT_EQ(p.keepCastWhite, expected[i].keepCastWhite) << i;
    EXPECT_EQ(p.keepCastBlack, expected[i].keepCastBlack) << i;
  }
  for (int i = 0; i < 12; ++i) EXPECT_EQ(kSubjectNameStrings[i], names[i]);
  SubjectParameters p;
  // Set beforehand so that the 0 expected below proves the refused load clears the structure
  // instead of leaving it as it was.
  p.contrast = 5;
  EXPECT_FALSE(LoadSubjectParameters(kUserDefinedSubject, &p));
  EXPECT_EQ(p.contrast, 0);
}

TEST(Subjects, EqualityLooksAtEnabledValuesAndTheCastBytes) {
  SubjectParameters landscape;
  ASSERT_TRUE(LoadSubjectParameters(1, &landscape));
  SubjectParameters edited = landscape;
  edited.brightness = 40;   // not enabled: ignored
  EXPECT_TRUE(SubjectParametersEqual(landscape, edited));
  edited.contrast = 16;
  EXPECT_FALSE(SubjectParametersEqual(landscape, edited));
  edited = landscape;
  // The flags themselves are compared: the values are equal here, yet enabling one more of them
  // makes the subjects differ.
  edited.enable[1] = 1;
  EXPECT_FALSE(SubjectParametersEqual(landscape, edited));
  edited = landscape;
  edited.keepCastBlack = 1;
  EXPECT_FALSE(SubjectParametersEqual(landscape, edited));
  edited = landscape;
  // The reserved byte does not count, so a plain memory comparison could not stand in for this
  // function.
  edited.reserved = 9;
  EXPECT_TRUE(SubjectParametersEqual(landscape, edited));
}

TEST(Subjects, FramesShareTheEnabledValuesOfTheirBlocks) {
  ToneFixture f;
  SubjectParameters technique;
  ASSERT_TRUE(LoadSubjectParameters(4, &technique));
  // Contrast 0 and lowerContrast 20 are the values of subject 4. Brightness 33 differs from the
  // subject's 0 but is not enabled there, so it must not matter.
  for (ToneBlock& block : f.frame.tone) {
    block.contrast = 0;
    block.lowerContrast = 20;
    block.brightness = 33;
  }
  // The last two arguments choose the blocks: 1, 3 takes in block 2 and 0, 1 does not, as the
  // change to block 2 below shows.
  EXPECT_TRUE(FramesShareAutoValues(technique, f.frame, 1, 3));
  f.frame.tone[2].lowerContrast = 19;
  EXPECT_FALSE(FramesShareAutoValues(technique, f.frame, 1, 3));
  EXPECT_TRUE(FramesShareAutoValues(technique, f.frame, 0, 1));
}

TEST_F(SubjectStore, StoredSubjectsAreRecordsIndexPlus116) {
  Store(128, 7, "A");
  Store(129, 8, "B");
  EXPECT_EQ(StoredSubjectCount(), 2);
  SubjectParameters p;
  // Subject 12 is record 12 + 116 = 128, the first one stored.
  ASSERT_TRUE(LoadSubjectParameters(12, &p));
  EXPECT_EQ(p.contrast, 7);
  ASSERT_TRUE(LoadSubjectParameters(13, &p));
  EXPECT_EQ(p.contrast, 8);
  // Subject 14 would be record 130, which was not added.
  EXPECT_FALSE(LoadSubjectParameters(14, &p));
  // The last stored id, 255, is subject 139; id 256 is beyond the stored range.
  Store(255, 9, "Last");
  // Ids 130 to 254 are still unused, so the load goes by id and not by position among the stored
  // records.
  ASSERT_TRUE(LoadSubjectParameters(139, &p));
  EXPECT_EQ(p.contrast, 9);
  EXPECT_FALSE(LoadSubjectParameters(140, &p));
}

TEST_F(SubjectStore, DeletingRenumbersTheLaterSubjects) {
  // Contrast and name both carry the original id, so after the renumbering each record still tells
  // where it came from.
  for (int32_t id = 128; id <= 132; ++id) Store(id, int16_t(id), ("S" + std::to_string(id)).c_str());
  ASSERT_TRUE(DeleteStoredSubject(130));
  EXPECT_EQ(StoredSubjectCount(), 4);
  // Indexed by the new id less 128: old record 131 is now 130, and old 132 is now 131.
  const int16_t contrasts[4] = {128, 129, 131, 132};
  for (int32_t id = 128; id <= 131; ++id) {
    SubjectParameters p;
    char name[kRecordNameSize];
    // Reads the records directly, to check that data and name moved together.
    ASSERT_TRUE(RecordStoreRead(gAppStore, kSubjectRecordType, id, &p, sizeof p));
    ASSERT_TRUE(RecordStoreNameById(gAppStore, kSubjectRecordType, id, name));
    EXPECT_EQ(p.contrast, contrasts[id - 128]);
    EXPECT_EQ(std::string(name), "S" + std::to_string(contrasts[id - 128]));
  }
  uint32_t size;
  // The last record was moved and not copied, so its old id is free.
  EXPECT_FALSE(RecordStoreSize(gAppStore, kSubjectRecordType, 132, &size));
}

TEST_F(SubjectStore, CastHandlingByColourManagementKeysAndImageType) {
  SubjectParameters stored = {};
  // White and black are set without keepCast, a combination that no built-in subject has, so type
  // 12 can get 0, 1, 1 only from this record.
  stored.keepCastWhite = stored.keepCastBlack = 1;
  ASSERT_TRUE(RecordStoreAdd(gAppStore, kSubjectRecordType, 128, &stored, sizeof stored, "Eigen"));
  struct {
    int16_t cmsMode;
    bool shift, ctrl;
    uint8_t type;
    // For types 0 and 7 the mode decides: 3 keeps the cast and 0 does not, Shift turns that round,
    // and Ctrl with Shift cancels the turn. Types 3, 8, 9 and 10 give their subject's own bytes
    // whatever the mode. Type 13 would be record 129, which is not stored, and gets the mode's
    // answer.
    uint8_t cast, white, black;
  } const cases[] = {
      {0, false, false, 0, 0, 0, 0}, {3, false, false, 0, 1, 0, 0}, {3, true, false, 0, 0, 0, 0},
      {3, true, true, 0, 1, 0, 0},   {0, true, false, 7, 1, 0, 0},  {0, false, false, 3, 1, 0, 0},
      {3, false, false, 8, 0, 0, 0}, {0, false, false, 9, 0, 0, 1}, {0, false, false, 10, 0, 1, 0},
      {3, false, false, 11, 1, 0, 0}, {3, false, false, 12, 0, 1, 1}, {3, false, false, 13, 1, 0, 0},
  };
  for (const auto& c : cases) {
    // Frame, defaults and scripted keyboard are new for each case, so no key stays down for the
    // next one.
    ToneFixture f;
    ScopedScriptedSystem system;
    SetDefault(f.defaults, kDefaultInputCmsMode, c.cmsMode);
    if (c.shift) system->keysDown.insert(kVirtualKeyShift);
    if (c.ctrl) system->keysDown.insert(kVirtualKeyControl);
    f.frame.imageType = c.type;
    // The cases expect 0 or 1, so an output left unwritten shows up as 9.
    uint8_t cast = 9, white = 9, black = 9;
    GetAutoAdjustMode(&f.frame, &cast, &white, &black);
    EXPECT_EQ(cast, c.cast) << "mode " << c.cmsMode << " type " << int(c.type);
    EXPECT_EQ(white, c.white) << "type " << int(c.type);
    EXPECT_EQ(black, c.black) << "type " << int(c.type);
    // Each of the three outputs may be null.
    GetAutoAdjustMode(&f.frame, nullptr, nullptr, nullptr);
  }
}

}  // namespace
