// The JPEG options record: its 8 bytes in the application store, the
// defaults when it is missing or of another version, and the slider's
// quality steps.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "foundation/file_io.h"
#include "foundation/record_store.h"
#include "output/dcs_options.h"
#include "output/jpeg_options.h"
#include "state/data_source_state.h"

namespace {

// Each fixture test gets an empty record store of its own, opened as gAppStore, and then saves or
// loads options through it. Store plants a record as it stands, going round SaveJpegOptions, so
// that loading can be tried with versions and values of the test's choosing. The quality step test
// needs no store: it checks the two conversions between slider step and quality against each other
// and against a fixed table.
const char* kCases = "jpeg_options_cases/";

class JpegOptionsTest : public testing::Test {
 protected:
  void SetUp() override {
    ResetDataSourceState();
    CreateFolder(kCases);
    const std::string name = std::string(testing::UnitTest::GetInstance()->current_test_info()->name()) + ".prf";
    // OpenOrCreateFile would reopen a file left by an earlier run, and its records would then
    // stand in for missing ones.
    DeleteFileAt((kCases + name).c_str());
    gAppStore = OpenOrCreateFile(name.c_str(), kCases);
    ASSERT_NE(gAppStore, nullptr);
  }
  void TearDown() override {
    CloseFile(gAppStore);
    ResetDataSourceState();
  }
  // A failed ASSERT returns from this helper only; the calling test goes on, already marked as
  // failed.
  static void Store(const JpegOptions& options) {
    ASSERT_TRUE(RecordStoreAdd(gAppStore, kJpegOptionsType, kJpegOptionsId, &options, sizeof options, "x"));
  }
};

TEST_F(JpegOptionsTest, MissingRecordGivesTheDefaults) {
  // Nines differ from every default checked below, so a field that loading leaves untouched shows
  // up.
  JpegOptions options = {9, 9, 9, 9, 9, 9};
  LoadJpegOptions(&options);
  EXPECT_EQ(std::memcmp(&options, &kDefaultJpegOptions, sizeof options), 0);
  EXPECT_EQ(options.quality, 90);
  EXPECT_EQ(options.baseline, 1);
  EXPECT_EQ(options.optimised, 0);
  EXPECT_EQ(options.progressive, 0);
}

TEST_F(JpegOptionsTest, ARecordOfAnotherVersionIsIgnored) {
  // Version 2 with quality 50 and baseline 0: both differ from the defaults 90 and 1, so an
  // accepted record would be noticed.
  Store(JpegOptions{2, 50, 0, 1, 0, 0});
  JpegOptions options;
  LoadJpegOptions(&options);
  EXPECT_EQ(options.quality, 90);
  EXPECT_EQ(options.baseline, 1);
}

TEST_F(JpegOptionsTest, SavedBytesAndName) {
  // The second save has to replace the first: the count below stays at 1 and the bytes are those
  // of quality 93.
  ASSERT_TRUE(SaveJpegOptions(JpegOptions{1, 75, 0, 0, 1, 0}));
  ASSERT_TRUE(SaveJpegOptions(JpegOptions{1, 93, 0, 1, 0, 0}));
  EXPECT_EQ(RecordStoreCount(gAppStore, kJpegOptionsType), 1);
  uint8_t bytes[8] = {};
  ASSERT_TRUE(RecordStoreRead(gAppStore, kJpegOptionsType, 3, bytes, sizeof bytes));
  // Two little-endian words, version 1 and quality 93, then one byte each for baseline 0,
  // optimised 1, progressive 0 and the last field.
  const uint8_t want[8] = {1, 0, 93, 0, 0, 1, 0, 0};
  EXPECT_EQ(std::memcmp(bytes, want, 8), 0);
  char name[kRecordNameSize] = {};
  ASSERT_TRUE(RecordStoreNameById(gAppStore, kJpegOptionsType, 3, name));
  EXPECT_STREQ(name, "JPEGOptions");
  JpegOptions options;
  LoadJpegOptions(&options);
  EXPECT_EQ(options.quality, 93);
  EXPECT_EQ(options.optimised, 1);
}

// Hostile "QBOp" records: each field outside its range takes its default
// (a quality the library would clamp silently, switches that are neither on
// nor off), the others stay; the DCS record of the same type alike.
TEST_F(JpegOptionsTest, FieldsOutOfRangeTakeTheirDefaults) {
  // Quality 65535 becomes 90 while the 9 in the last field stays, as that field has no range;
  // switches 2, 255 and 7 become 1, 0 and 0.
  struct Case {
    JpegOptions stored, loaded;
  } cases[] = {{{1, 75, 0, 1, 1, 0}, {1, 75, 0, 1, 1, 0}},   {{1, 0, 0, 1, 0, 0}, {1, 90, 0, 1, 0, 0}},
               {{1, 101, 0, 0, 1, 0}, {1, 90, 0, 0, 1, 0}},  {{1, 65535, 1, 0, 0, 9}, {1, 90, 1, 0, 0, 9}},
               {{1, 50, 2, 255, 7, 0}, {1, 50, 1, 0, 0, 0}}, {{1, 1, 0, 0, 0, 0}, {1, 1, 0, 0, 0, 0}},
               {{1, 100, 1, 1, 1, 0}, {1, 100, 1, 1, 1, 0}}};
  for (const Case& c : cases) {
    // Clears the previous round's record; in the first round there is none, so the result is not
    // checked.
    RecordStoreDelete(gAppStore, kJpegOptionsType, kJpegOptionsId);
    Store(c.stored);
    JpegOptions options;
    LoadJpegOptions(&options);
    EXPECT_EQ(std::memcmp(&options, &c.loaded, sizeof options), 0) << c.stored.quality << " " << int{c.stored.baseline};
  }
  for (uint8_t separate : {uint8_t{0}, uint8_t{1}, uint8_t{2}, uint8_t{255}}) {
    RecordStoreDelete(gAppStore, kDcsOptionsType, kDcsOptionsId);
    const DcsOptions stored{1, separate, 0};
    ASSERT_TRUE(RecordStoreAdd(gAppStore, kDcsOptionsType, kDcsOptionsId, &stored, sizeof stored, "DCSOptions"));
    DcsOptions options;
    LoadDcsOptions(&options);
    EXPECT_EQ(options.separateFiles, separate <= 1 ? separate : 0) << int{separate};
  }
}

TEST(JpegQualitySteps, TableBothWays) {
  const int qualities[10] = {10, 30, 50, 65, 75, 80, 85, 90, 93, 95};
  for (int step = 1; step <= 10; ++step) {
    EXPECT_EQ(JpegQualityOfStep(step), qualities[step - 1]);
    EXPECT_EQ(JpegStepOfQuality(qualities[step - 1]), step);
  }
  // A quality outside the table gives step 8, the step of 90, and not the nearest one: 100 would
  // otherwise give step 10.
  for (int quality : {0, 88, 91, 100}) EXPECT_EQ(JpegStepOfQuality(quality), 8) << quality;
}

}  // namespace
