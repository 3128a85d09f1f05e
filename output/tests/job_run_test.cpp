// Job runs over the real device layer and writers: the pre-run questions, the
// names the run writes, the statuses, and the state put back afterwards.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "color/color_calibration.h"
#include "color/color_management.h"
#include "color/tests/calibration_profile_fixture.h"
#include "foundation/dialogs/testing/scoped_prompts.h"
#include "foundation/file_io.h"
#include "foundation/memory.h"
#include "foundation/record_store.h"
#include "foundation/settings_folders.h"
#include "output/job_hooks.h"
#include "output/job_list.h"
#include "output/job_run.h"
#include "output/output_names.h"
#include "output/tests/writer_test_support.h"
#include "records/defaults_block.h"
#include "state/data_source_state.h"

namespace {

// Both texts start with their length as a byte: 10 for the vendor, 3 for the model.
const unsigned char kVendor[] = "\x0AQuillbrook";
const unsigned char kModel[] = "\x03ZIR";

// What the job manager's rows saw: the entry, the status its row is drawn
// with, and the "TIFL" record's name and path.
struct RowRedraw {
  // Counts from 1, as the redraw hook passes it on to NthJobNode.
  int16_t index;
  int32_t status;
  std::string recordName;
  std::string recordPath;
};
// The redraw hook is a lambda without captures, so it reaches the running test's data through
// these two globals. SetUp fills them and TearDown clears them.
std::vector<RowRedraw>* gRedraws = nullptr;
const JobList* gRedrawnList = nullptr;

// Gives each test a fresh job that writes TIFF into the scratch folder, and records every row
// redraw so that a test can look into the middle of a run.
class JobRunTest : public WriterTest {
 protected:
  void SetUp() override {
    WriterTest::SetUp();
    system_->strings[473] = "Stapel Bild.tif";
    system_->strings[500] = "Warnung";
    system_->strings[550] = "Hinweis";
    // The literal is split after \xfc because the following b is a hex digit and would be read as
    // part of the escape. The other split strings here follow the same pattern.
    system_->strings[148] = "Vorsicht, Sie \xfc" "berschreiben Ihre Quelldaten !";
    system_->strings[502] = "Einige Dateien sind bereits vorhanden.\n\nErsetzen ?";
    system_->strings[1629] = "Nicht alle Jobeintr\xe4" "ge k\xf6" "nnen im gew\xe4" "hlten Dateiformat gespeichert werden.";
    system_->strings[1630] = "Sollen die entsprechenden Eintr\xe4" "ge stattdessen im TIFF-Format gespeichert werden?";
    system_->strings[1631] = "1-Bit Strich-Daten k\xf6" "nnen nicht im JPEG-Format gespeichert werden.";
    // A run changes these globals, so they get known values that the tests can compare with
    // afterwards. With a start number of 0 the first file gets 0001.
    gBatchOutput = false;
    gOutputFormat = kFormatTiff;
    SetDefault(gDefaults, kDefaultBatchStartNumber, int16_t{0});
    frame_ = OpenFrame("scan_small_rgb24", 8, true);
    list_ = new JobList(kVendor, kModel, "Auftrag");
    out_ = Scratch("");
    // Drops the trailing separator, since Out() puts its own between folder and name.
    out_.pop_back();
    list_->SetOutputFolder(out_.c_str(), true);
    gRedraws = &redraws_;
    gRedrawnList = list_;
    JobWindowHooks hooks;
    // Called while RunJobList is working, so it copies the status and the path record at that
    // moment; after the run the record is gone or replaced.
    hooks.redrawJobRow = [](int16_t index, int16_t) {
      char name[64] = {}, path[256] = {};
      RecordStoreNameByIndex(gAppStore, kOutputPathType, 1, name);
      RecordStoreReadIndexed(gAppStore, kOutputPathType, 1, path, sizeof path);
      gRedraws->push_back({index, NthJobNode(*gRedrawnList, index)->item->Status(), name, path});
    };
    InstallJobWindowHooks(hooks);
  }
  void TearDown() override {
    // The hook goes first, because it dereferences both globals cleared below.
    InstallJobWindowHooks(JobWindowHooks());
    gRedraws = nullptr;
    gRedrawnList = nullptr;
    list_->MarkStored();
    delete list_;
    WriterTest::TearDown();
  }
  // Adds an entry made from a copy of frame_, so changes for one entry do not reach the next.
  // Without a name the entry gets a numbered file name; with one, the file is named after the
  // frame.
  JobItem& Add(const char* name = nullptr, int32_t kind = kJobFile, uint8_t bits = 8) {
    FrameRecord frame = frame_;
    frame.hasName = name != nullptr;
    std::strcpy(frame.name, name ? name : "");
    frame.bitsPerChannel = bits;
    // One-bit data has a single channel, so the RGB mode of the opened frame must not stay.
    if (bits == 1) frame.colorMode = 0;
    const std::string image = Fixture("scan_small_rgb24.tif");
    JobNode* node = list_->AddJobItem(&frame, 0, kind, image.c_str(), nullptr);
    EXPECT_NE(node, nullptr);
    return *node->item;
  }
  std::vector<int32_t> Statuses() const {
    std::vector<int32_t> statuses;
    for (JobNode* node = list_->Head(); node; node = node->next) statuses.push_back(node->item->Status());
    return statuses;
  }
  std::string Out(const std::string& name) const { return out_ + "\\" + name; }
  // Clears the whole field before copying, so no tail of a longer earlier name remains. The name
  // and its terminating zero must fit the field.
  static void SetCalibrationName(const char* name) {
    char* field = reinterpret_cast<char*>(DefaultsBytes(gDefaults, kDefaultCalibrationProfileName));
    std::memset(field, 0, kDefaultCalibrationProfileName.size);
    std::strcpy(field, name);
  }
  // Copies the bytes out, so the comparison still holds after a run has freed or rebuilt the cube.
  // A null handle gives an empty vector.
  static std::vector<uint8_t> CubeBytes(MemHandle cube) {
    return cube ? std::vector<uint8_t>(cube->data, cube->data + cube->size) : std::vector<uint8_t>();
  }
  // The block holds zero-terminated names one after another and ends with an empty one, so each
  // step skips a name and its zero. The caller must free it.
  std::vector<std::string> Block() const {
    std::vector<std::string> names;
    char* block = OutputNameBlock(*list_);
    for (const char* at = block; at && *at; at += std::strlen(at) + 1) names.push_back(at);
    FreeBlock(block);
    return names;
  }

  FrameRecord frame_;
  JobList* list_ = nullptr;
  std::string out_;
  std::vector<RowRedraw> redraws_;
};

// The second entry is already written, so it is passed over and takes no number: entries 1 and 3
// become files 0001 and 0002.
TEST_F(JobRunTest, EntriesRunAreNumberedInListOrder) {
  Add();
  Add().SetStatus(kJobWritten);
  Add();
  const uint8_t all[] = {1, 1, 1};
  // Asked before the run, since the names depend on which entries are still to be written. Asking
  // uses up no numbers: the run then writes the same two names.
  EXPECT_EQ(Block(), (std::vector<std::string>{Out("Stapel Bild0001.tif"), Out("Stapel Bild0002.tif")}));
  RunJobList(*list_, all);
  EXPECT_EQ(Statuses(), (std::vector<int32_t>{kJobWritten, kJobWritten, kJobWritten}));
  EXPECT_TRUE(FileExists(Out("Stapel Bild0001.tif").c_str()));
  EXPECT_TRUE(FileExists(Out("Stapel Bild0002.tif").c_str()));
  EXPECT_FALSE(FileExists(Out("Stapel Bild0003.tif").c_str()));
  EXPECT_TRUE(list_->IsModified());
  // Rows 1 and 3, each redrawn running and done; during the run "TIFL" names the job's folder.
  ASSERT_EQ(redraws_.size(), 4u);
  EXPECT_EQ(redraws_[0].index, 1);
  EXPECT_EQ(redraws_[2].index, 3);
  for (size_t i = 0; i < redraws_.size(); ++i)
    EXPECT_EQ(redraws_[i].status, i % 2 == 0 ? kJobRunning : kJobWritten) << "redraw " << i;
  EXPECT_EQ(redraws_[0].recordName, "JobPic Location");
  EXPECT_EQ(redraws_[0].recordPath, out_ + "\\Stapel Bild.tif");
  // None before the run, none after it; the file numbers are used up.
  char path[256];
  EXPECT_FALSE(LoadOutputPath(path));
  // Two files were written from a start number of 0, so the next batch goes on from 2.
  EXPECT_EQ(GetDefault(gDefaults, kDefaultBatchStartNumber), 2);
  EXPECT_FALSE(gBatchOutput);
  EXPECT_EQ(gOutputFormat, kFormatTiff);
}

// Sets up a user state that differs from what the entry asks for, runs the job, and checks that
// each piece of that state is back.
TEST_F(JobRunTest, TheStateBeforeTheRunIsPutBack) {
  ASSERT_TRUE(SaveOutputPath("C:\\Bilder\\Serie.tif"));
  FrameRecord own = frame_;
  gCurrentFrame = &own;
  gLightSourceFlag = 0;
  SetDefault(gDefaults, kDefaultNegativeMode, uint8_t{0});
  SetDefault(gDefaults, kDefaultThreeChannelOutput, uint8_t{0});
  // The user's calibration is loaded and its cube made; the entry has none.
  char folder[256];
  ASSERT_TRUE(GetSettingsFolder(folder));
  // The three channels are each bent differently, so this cube cannot be mistaken for one that
  // leaves colours unchanged.
  ASSERT_TRUE(WriteCalibrationProfileWithCube(folder, "job_run_calibration", [](int c, double r, double g, double b) {
    return c == 0 ? 0.8 * r + 0.1 * b : c == 1 ? std::pow(g, 0.8) : 0.9 * b + 0.05;
  }));
  SetCalibrationName("job_run_calibration");
  ASSERT_TRUE(LoadCalibrationProfile());
  const std::vector<uint8_t> userCube = CubeBytes(CalibrationCube8());
  JobItem& item = Add("Negativ");
  item.settings.calibrationName[0] = '\0';
  // These settings are non-zero while the state before the run is 0, so a value that was not put
  // back would show below.
  item.settings.filmFlag = 1;
  item.settings.outputConversionByte = 1;
  item.settings.lightSource = 1;
  item.settings.positionNumber = 3;
  // The job's own format decides the file, hence Negativ.jpg, while gOutputFormat must read TIFF
  // again afterwards.
  list_->SetOutputFormat(kFormatJpeg, true);
  const uint8_t all[] = {1};
  RunJobList(*list_, all);
  EXPECT_EQ(Statuses(), std::vector<int32_t>{kJobWritten});
  EXPECT_TRUE(FileExists(Out("Negativ.jpg").c_str()));
  EXPECT_EQ(gCurrentFrame, &own);
  EXPECT_EQ(gLightSourceFlag, 0);
  EXPECT_EQ(gOptionSlot, 0);
  EXPECT_EQ(GetDefault(gDefaults, kDefaultNegativeMode), 0);
  EXPECT_EQ(GetDefault(gDefaults, kDefaultThreeChannelOutput), 0);
  EXPECT_EQ(gOutputFormat, kFormatTiff);
  char path[256], name[64];
  ASSERT_TRUE(LoadOutputPath(path));
  EXPECT_STREQ(path, "C:\\Bilder\\Serie.tif");
  // A count of 1 shows that the run's own "JobPic Location" record did not stay beside the user's.
  EXPECT_EQ(RecordStoreCount(gAppStore, kOutputPathType), 1);
  ASSERT_TRUE(RecordStoreNameByIndex(gAppStore, kOutputPathType, 1, name));
  EXPECT_STREQ(name, "BatchPic Location");
  EXPECT_STREQ(reinterpret_cast<const char*>(DefaultsBytes(gDefaults, kDefaultCalibrationProfileName)),
               "job_run_calibration");
  EXPECT_EQ(CubeBytes(CalibrationCube8()), userCube) << "the user's calibration colours the next scan";
  // The calibration lives in globals that the fixture does not reset, so it is undone here for the
  // tests that follow.
  SetCalibrationName("");
  LoadCalibrationProfile();
  FreeColorCalibration();
}

// A line-art entry in a JPEG job: the check asks, and after OK it is written as TIFF.
TEST_F(JobRunTest, EntriesTheFormatCannotHoldAreWrittenAsTiff) {
  Add();
  Add(nullptr, kJobFile, 1);
  Add();
  list_->SetOutputFormat(kFormatJpeg, true);
  const uint8_t all[] = {1, 1, 1};
  {
    ScopedPrompts prompts;
    prompts.Reply(kAnswerCancel);
    // Starts at 9, a value the check does not report, so the expectations prove that all three
    // flags are written even when the user cancels.
    uint8_t exists = 9, overwrite = 9, problem = 9;
    EXPECT_FALSE(CheckJobsBeforeRun(*list_, all, &exists, &overwrite, &problem));
    EXPECT_EQ(problem, 1);
    EXPECT_EQ(exists, 0);
    EXPECT_EQ(overwrite, 0);
    EXPECT_EQ(prompts.Asked(0).title, "Warnung");
    EXPECT_EQ(prompts.Asked(0).text, system_->strings[1629] + "\nHinweis:\n" + system_->strings[1631] + "\n\n" +
                                         system_->strings[1630]);
    EXPECT_EQ(prompts.Asked(0).style, static_cast<uint32_t>(kBoxOkCancel | kBoxIconInformation));
  }
  {
    ScopedPrompts prompts;
    prompts.Reply(kAnswerOk);
    // The three result flags are optional; null is passed when only the answer matters.
    EXPECT_TRUE(CheckJobsBeforeRun(*list_, all, nullptr, nullptr, nullptr));
  }
  // Numbering runs on across formats: the line-art entry keeps number 2 and only its extension
  // changes.
  const std::vector<std::string> names = {Out("Stapel Bild0001.jpg"), Out("Stapel Bild0002.tif"),
                                          Out("Stapel Bild0003.jpg")};
  EXPECT_EQ(Block(), names);
  RunJobList(*list_, all);
  EXPECT_EQ(Statuses(), (std::vector<int32_t>{kJobWritten, kJobWritten, kJobWritten}));
  for (const std::string& name : names) EXPECT_TRUE(FileExists(name.c_str())) << name;
}

TEST_F(JobRunTest, ExistingFilesAndTheSourceItselfAreAskedAbout) {
  Add();
  Add();
  const uint8_t all[] = {1, 1};
  // One byte per entry in list order, so this picks the second entry alone. It is then the first
  // to be written and gets number 1.
  const uint8_t second[] = {0, 1};
  // The second entry, run alone, writes file 1: that one is asked about.
  CloseFile(CreateFileForWriting(Out("Stapel Bild0001.tif").c_str()));
  uint8_t exists = 0;
  {
    ScopedPrompts prompts;
    prompts.Reply(kAnswerNo);
    EXPECT_FALSE(CheckJobsBeforeRun(*list_, second, &exists, nullptr, nullptr));
    EXPECT_EQ(exists, 1);
    EXPECT_EQ(prompts.Asked(0).text, system_->strings[502]);
  }
  {
    ScopedPrompts prompts;
    prompts.Reply(kAnswerYes);
    EXPECT_TRUE(CheckJobsBeforeRun(*list_, all, nullptr, nullptr, nullptr));
  }
  DeleteFileAt(Out("Stapel Bild0001.tif").c_str());
  // With the file gone no prompt is set up, and exists must fall back from the 1 left by the first
  // check.
  EXPECT_TRUE(CheckJobsBeforeRun(*list_, all, &exists, nullptr, nullptr));
  EXPECT_EQ(exists, 0);

  // A frame named like its own image, written into the image's folder.
  Add("scan_small_rgb24");
  std::string folder = Fixture("x");
  // Takes off the "x" and the separator before it, leaving the bare fixture folder.
  folder.resize(folder.size() - 2);
  list_->SetOutputFolder(folder.c_str(), true);
  const uint8_t third[] = {0, 0, 1};
  uint8_t overwrite = 0;
  ScopedPrompts prompts;
  prompts.Reply(kAnswerOk);
  // OK does not let the run go ahead here: unlike existing files, the source image cannot be
  // agreed away.
  EXPECT_FALSE(CheckJobsBeforeRun(*list_, third, &exists, &overwrite, nullptr));
  EXPECT_EQ(overwrite, 1);
  EXPECT_EQ(prompts.Asked(0).text, system_->strings[148]);
}

// Paths that write no file end as failed; the base entry's automatic adjustment has nothing to do.
TEST_F(JobRunTest, NoFileMeansFailed) {
  JobItem& missing = Add();
  // The cast holds because Add() makes a kJobFile entry by default.
  std::strcpy(static_cast<FileJobItem&>(missing).imagePath, Scratch("fehlt.tif").c_str());
  Add(nullptr, kJobCurrentSource).autoBeforeRun = 1;
  const uint8_t all[] = {1, 1};
  RunJobList(*list_, all);
  EXPECT_EQ(Statuses(), (std::vector<int32_t>{kJobFailed, kJobWritten}));
  // The failed entry still uses up number 1, so the second entry's file is 0002.
  EXPECT_TRUE(FileExists(Out("Stapel Bild0002.tif").c_str()));

  // Entries that are written or failed are passed over by a run, so both need a reset before the
  // second one. The index counts from 1.
  list_->ResetEntryStatus(1);
  list_->ResetEntryStatus(2);
  // No file comes out in format 7, so both entries fail, yet the global format is still put back.
  list_->SetOutputFormat(7, true);
  RunJobList(*list_, all);
  EXPECT_EQ(Statuses(), (std::vector<int32_t>{kJobFailed, kJobFailed}));
  EXPECT_EQ(gOutputFormat, kFormatTiff);
}

// The first entry is chosen but has already failed, and the second could run but is not chosen, so
// no entry is left to run.
TEST_F(JobRunTest, NothingRunnableChangesNothing) {
  Add().SetStatus(kJobFailed);
  Add();
  // Adding entries may have marked the list as modified; clearing that makes the later check speak
  // for the run alone.
  list_->MarkStored();
  const uint8_t first[] = {1, 0};
  RunJobList(*list_, first);
  EXPECT_TRUE(redraws_.empty());
  EXPECT_FALSE(list_->IsModified());
  // The name block takes no selection, so it lists the second entry, which can still run, and with
  // number 1 because nothing was used up.
  EXPECT_EQ(Block(), std::vector<std::string>{Out("Stapel Bild0001.tif")});
}

}  // namespace
