// The rules behind the job manager's dialogs: the copy choices and their
// stored record, overlapping outputs of a Multi Job series, and the answers
// a file entry gives for a missing image file.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "foundation/file_io.h"
#include "foundation/record_store.h"
#include "output/copy_scan_parameters.h"
#include "output/job_hooks.h"
#include "output/job_item.h"
#include "output/multi_job.h"
#include "state/data_source_state.h"

namespace {

namespace fs = std::filesystem;

// Gives the set choices in rising index order, whatever order they were clicked in. That is why
// the expected lists below can differ in order from the clicks.
std::vector<int> Chosen(const uint8_t* choices) {
  std::vector<int> on;
  for (int i = 0; i < kCopyChoiceCount; ++i)
    if (choices[i]) on.push_back(i);
  return on;
}

// The later click wins. Scaling excludes both width and height, while those two go together:
// width, height, then scaling leaves scaling alone. Curves and the automatic setting exclude each
// other in the same way.
TEST(CopyChoices, ExclusivePairsClearEachOther) {
  const struct {
    const char* what;
    std::vector<int> checked;  // in click order
    std::vector<int> chosen;
  } cases[] = {
      {"scaling after width", {kCopyOutputWidth, kCopyScaling}, {kCopyScaling}},
      {"scaling after width and height", {kCopyOutputWidth, kCopyOutputHeight, kCopyScaling}, {kCopyScaling}},
      {"height after scaling", {kCopyScaling, kCopyOutputHeight}, {kCopyOutputHeight}},
      {"width and height together", {kCopyOutputWidth, kCopyOutputHeight}, {kCopyOutputWidth, kCopyOutputHeight}},
      {"automatic after curves", {kCopyCurves, kCopyAutoBeforeScan}, {kCopyAutoBeforeScan}},
      {"curves after automatic", {kCopyAutoBeforeScan, kCopyCurves}, {kCopyCurves}},
      {"unrelated boxes stay", {kCopyFilter, kCopyDigitalIce, kCopyScaling}, {kCopyFilter, kCopyScaling, kCopyDigitalIce}},
      {"the first and the last box", {kCopyChoiceCount - 1, kCopyScanType}, {kCopyScanType, kCopyChoiceCount - 1}},
  };
  for (const auto& c : cases) {
    uint8_t choices[kCopyChoiceCount] = {};
    for (int box : c.checked) SetCopyChoice(choices, box, true);
    EXPECT_EQ(Chosen(choices), c.chosen) << c.what;
  }
  uint8_t choices[kCopyChoiceCount] = {};
  SetCopyChoice(choices, kCopyScaling, true);
  SetCopyChoice(choices, kCopyScaling, false);
  EXPECT_TRUE(Chosen(choices).empty()) << "clearing a box clears its choice";
}

// Width alone gives code 3 and height alone 4, but both together give the single code 5. So
// filter, width, height and resolution, four choices, come out as the three codes 1, 5 and 6.
TEST(CopyChoices, GroupCodesInTableOrderWithWidthAndHeightOnce) {
  const struct {
    const char* what;
    std::vector<int> chosen;
    std::vector<int32_t> codes;
  } cases[] = {
      {"scaling", {kCopyScaling}, {2}},
      {"width", {kCopyOutputWidth}, {3}},
      {"height", {kCopyOutputHeight}, {4}},
      {"width and height", {kCopyOutputWidth, kCopyOutputHeight}, {5}},
      {"around width and height", {kCopyFilter, kCopyOutputWidth, kCopyOutputHeight, kCopyOutputResolution}, {1, 5, 6}},
      {"the box order differs from the codes", {kCopyCurves, kCopyAutoBeforeScan, kCopyMultipleScanning}, {9, 10, 17}},
  };
  for (const auto& c : cases) {
    uint8_t choices[kCopyChoiceCount] = {};
    for (int i : c.chosen) choices[i] = 1;
    int32_t codes[kCopyChoiceCount] = {};
    // Only the first count places of the array are filled, so the comparison stops there.
    const int count = CopyGroupCodes(choices, codes);
    EXPECT_EQ(std::vector<int32_t>(codes, codes + count), c.codes) << c.what;
  }
}

class CopyChoicesStore : public testing::Test {
 protected:
  void SetUp() override {
    folder_ = (fs::temp_directory_path() / "zir_copy_choices").string() + "/";
    // A run that broke off may have left its store here, and its records would upset the counts
    // below.
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    gAppStore = OpenOrCreateFile("store.prf", folder_.c_str());
    ASSERT_NE(gAppStore, nullptr);
  }
  void TearDown() override {
    // The store is closed before its folder is removed, since Windows does not delete a file that
    // is still open.
    CloseFile(gAppStore);
    gAppStore = nullptr;
    // The choices are global and would otherwise carry over into the next test.
    std::memset(gCopyChoices, 0, sizeof gCopyChoices);
    fs::remove_all(folder_);
  }
  std::string folder_;
};

TEST_F(CopyChoicesStore, TheRecordHoldsVersionThreeAndTheChoicesAndOtherVersionsGiveNone) {
  std::memset(gCopyChoices, 0, sizeof gCopyChoices);
  gCopyChoices[kCopyFilter] = gCopyChoices[kCopyMultipleScanning] = 1;
  // An older record of another id is replaced, not kept beside.
  const uint8_t old[20] = {2, 0};
  ASSERT_TRUE(RecordStoreAdd(gAppStore, kCopyChoicesRecordType, 200, old, sizeof old, "alt"));
  StoreCopyChoices();
  // One record in all: the one under id 200 is gone and the new one stands under id 128.
  EXPECT_EQ(RecordStoreCount(gAppStore, kCopyChoicesRecordType), 1);
  uint8_t bytes[20] = {};
  ASSERT_TRUE(RecordStoreRead(gAppStore, kCopyChoicesRecordType, 128, bytes, sizeof bytes));
  uint32_t size = 0;
  RecordStoreSize(gAppStore, kCopyChoicesRecordType, 128, &size);
  EXPECT_EQ(size, 20u);
  char name[64] = "";
  RecordStoreNameById(gAppStore, kCopyChoicesRecordType, 128, name);
  EXPECT_STREQ(name, "CopyScanParameters_Preferences");
  // The version, 3, comes first; the ones at bytes 3 and 18 are the two choices set above.
  const uint8_t expected[20] = {3, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0};
  EXPECT_EQ(std::memcmp(bytes, expected, 20), 0);

  // Cleared in memory, so the choices found after the load can only come from the record.
  std::memset(gCopyChoices, 0, sizeof gCopyChoices);
  LoadCopyChoices();
  EXPECT_EQ(Chosen(gCopyChoices), (std::vector<int>{kCopyFilter, kCopyMultipleScanning}));

  uint8_t version2[20];
  std::memcpy(version2, expected, 20);
  version2[0] = 2;
  ASSERT_TRUE(RecordStoreAdd(gAppStore, kCopyChoicesRecordType, 128, version2, sizeof version2, "x"));
  // The choices from the load before are still set here, so an empty result shows that a record of
  // another version clears them instead of leaving them as they were.
  LoadCopyChoices();
  EXPECT_TRUE(Chosen(gCopyChoices).empty());
}

// Name blocks as OutputNameBlock makes them.
std::string Block(std::vector<std::string> names) {
  std::string block;
  // Adding the zero as a char keeps it; as a string literal it would add nothing. Two names "a"
  // and "b" give a, zero, b, zero and the closing zero.
  for (const auto& name : names) block += name + '\0';
  return block + '\0';
}

TEST(MultiJobRules, OverlapIsAnyNameOfOneJobInALaterJob) {
  const std::string a = Block({"c:\\out\\Bild1.tif", "c:\\out\\Bild2.tif"});
  const std::string b = Block({"C:\\OUT\\bild2.TIF"});
  const std::string c = Block({"c:\\out\\Bild3.tif"});
  const std::string twice = Block({"c:\\out\\Bild3.tif", "c:\\out\\Bild3.tif"});
  // Names compare without regard to case, and a null block stands for a job without names. In the
  // third case the first job matches nothing and the overlap lies between the second and the
  // third, so comparing with the first job alone would miss it. A name repeated inside one block
  // is no overlap.
  const struct {
    const char* what;
    std::vector<const char*> blocks;
    bool overlap;
  } cases[] = {
      {"distinct", {a.data(), c.data()}, false},
      {"same name in another case", {a.data(), b.data()}, true},
      {"a later job against an earlier one", {c.data(), b.data(), a.data()}, true},
      {"a job without names", {nullptr, a.data(), nullptr}, false},
      {"twice within one job only", {twice.data(), a.data()}, false},
  };
  for (const auto& c : cases) EXPECT_EQ(JobOutputsOverlap(c.blocks), c.overlap) << c.what;
}

// The top row is the row less half the visible rows, held between 0 and the last row: 10 - 3 = 7,
// 1 - 3 gives 0, and 30 - 1 = 29 gives 19 of 20 rows. The upper limit is the last row, not the
// last full page: 19 - 2 stays 17 although four rows are visible.
TEST(MultiJobRules, TheRowGoesToTheMiddleWithinTheList) {
  EXPECT_EQ(MiddleTopRow(10, 6, 20), 7);
  EXPECT_EQ(MiddleTopRow(1, 6, 20), 0);
  EXPECT_EQ(MiddleTopRow(19, 4, 20), 17);
  EXPECT_EQ(MiddleTopRow(30, 2, 20), 19);
}

// The missing-file answers, the dialog played by the hook.
class MissingFile : public testing::Test {
 protected:
  // Static, because the hook lambda captures nothing and has no fixture to reach. These lists
  // outlive a test, so SetUp empties the answers and the questions; the found path is not reset,
  // and each test sets it itself.
  static std::vector<int32_t>& Answers() {
    static std::vector<int32_t> answers;
    return answers;
  }
  static std::vector<std::string>& Asked() {
    static std::vector<std::string> asked;
    return asked;
  }
  static std::string& Found() {
    static std::string found;
    return found;
  }
  void SetUp() override {
    folder_ = (fs::temp_directory_path() / "zir_missing_file").string();
    fs::remove_all(folder_);
    fs::create_directories(folder_ + "/neu");
    Answers().clear();
    Asked().clear();
    JobWindowHooks hooks;
    // Notes the path asked about and offers the found path whatever the answer is. With no answer
    // left it cancels, so a question the test did not expect shows up as a failed read.
    hooks.locateFile = [](const char* missing, char* newPath) {
      Asked().push_back(missing);
      std::strcpy(newPath, Found().c_str());
      const int32_t answer = Answers().empty() ? kLocateCancel : Answers().front();
      if (!Answers().empty()) Answers().erase(Answers().begin());
      return answer;
    };
    InstallJobWindowHooks(hooks);
  }
  void TearDown() override {
    InstallJobWindowHooks(JobWindowHooks());
    fs::remove_all(folder_);
  }
  void Touch(const std::string& path) {
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fclose(f);
  }
  // The fixture owns the entries. Each is held by its own pointer, so the addresses handed out
  // stay valid while the vector grows.
  FileJobItem* Entry(const std::string& path) {
    items_.emplace_back(new FileJobItem());
    std::strcpy(items_.back()->imagePath, path.c_str());
    return items_.back().get();
  }
  std::string folder_;
  std::vector<std::unique_ptr<FileJobItem>> items_;
};

TEST_F(MissingFile, EachAnswerOfTheDialogGivesItsResult) {
  const std::string gone = folder_ + "/alt/bild.tif", moved = folder_ + "/neu/bild.tif";
  Touch(moved);
  Found() = moved;
  const struct {
    int32_t answer;
    int32_t result;
    std::string path;
  } cases[] = {
      {kLocateChange, kJobEntryChanged, moved},  {kLocateChangeAll, kJobEntryChanged, moved},
      {kLocateDelete, kJobEntryDropped, gone},   {kLocateDeleteAll, kJobEntryDropped, gone},
      {kLocateCancel, kJobReadFailed, gone},
  };
  // Changing moves the entry to the new path; deleting and cancelling leave its path alone, even
  // though the hook has filled in a new one.
  for (const auto& c : cases) {
    Answers() = {c.answer};
    FileJobItem* item = Entry(gone);
    EXPECT_EQ(item->LocateMissingFile(), c.result) << c.answer;
    EXPECT_EQ(std::string(item->imagePath), c.path) << c.answer;
    // Ends the read, so that an answer for all does not reach the next case. Without it, the
    // change for all would also move the entry of the delete case, as bild.tif does lie in the new
    // folder.
    item->EndReading();
  }
  FileJobItem* present = Entry(moved);
  Asked().clear();
  EXPECT_EQ(present->LocateMissingFile(), kJobEntryKept);
  EXPECT_TRUE(Asked().empty()) << "a present file asks nothing";
}

TEST_F(MissingFile, AllAnswersHoldForTheRestOfTheReadOnly) {
  // The old folder is not created, so all three files are missing. Only a.tif and b.tif are in the
  // new folder, which leaves c.tif without a match.
  const std::string old1 = folder_ + "/alt/a.tif", old2 = folder_ + "/ALT/b.tif", old3 = folder_ + "/alt/c.tif";
  Touch(folder_ + "/neu/a.tif");
  Touch(folder_ + "/neu/b.tif");
  Found() = folder_ + "/neu/a.tif";
  Answers() = {kLocateChangeAll};
  EXPECT_EQ(Entry(old1)->LocateMissingFile(), kJobEntryChanged);
  FileJobItem* second = Entry(old2);
  EXPECT_EQ(second->LocateMissingFile(), kJobEntryChanged) << "the same folder in another case moves without asking";
  EXPECT_EQ(std::string(second->imagePath), folder_ + "/neu/b.tif");
  EXPECT_EQ(Asked().size(), 1u);
  // The earlier answer was used up by a.tif, and b.tif took none; this one is for c.tif.
  Answers() = {kLocateCancel};
  EXPECT_EQ(Entry(old3)->LocateMissingFile(), kJobReadFailed) << "a file not in the new folder is asked about";
  EXPECT_EQ(Asked().size(), 2u);
  // The change for all must end here, or a.tif would be moved again below instead of being
  // dropped.
  second->EndReading();

  Answers() = {kLocateDeleteAll};
  // The single queued answer serves both entries: a second question would get the hook's cancel
  // and fail the read.
  EXPECT_EQ(Entry(old1)->LocateMissingFile(), kJobEntryDropped);
  EXPECT_EQ(Entry(old3)->LocateMissingFile(), kJobEntryDropped);
  EXPECT_EQ(Asked().size(), 3u) << "\"Alle Löschen\" asks once";
  // Called on a fresh entry, yet it ends the answer given through another one: the answers for all
  // are shared by the entries, not kept in each.
  Entry(old3)->EndReading();
  Answers() = {kLocateCancel};
  EXPECT_EQ(Entry(old3)->LocateMissingFile(), kJobReadFailed) << "the next read asks again";
}

}  // namespace
