// Editing a job entry in the main window: the window's frames, settings,
// orientation and preview files set aside, the entry loaded alone, and all
// of it back afterwards.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "foundation/file_io.h"
#include "foundation/file_names.h"
#include "foundation/folder_tools.h"
#include "foundation/paths.h"
#include "foundation/pstring.h"
#include "foundation/settings_folders.h"
#include "frames/frame_list.h"
#include "frames/orientation/preview_orientation.h"
#include "output/job_hooks.h"
#include "output/job_list.h"
#include "output/tests/writer_test_support.h"
#include "records/defaults_block.h"
#include "session/device_layer.h"
#include "session/preview_files.h"
#include "state/data_source_state.h"

namespace {

// Pascal strings: the first byte is the length, here 10 for the ten letters that follow. A hex
// escape takes every hex digit after it, so a name starting with a digit or a letter from A to F
// would have to be split off into a literal of its own.
const unsigned char kVendor[] = "\x0AQuillbrook";
const unsigned char kModel[] = "\x03ZIR";
const ScanNameSource kDeviceName = {[](unsigned char* name) { PStrFromC(name, "ZIR test.tif"); }, [] { return false; },
                                    [] { return false; }};

struct WindowCalls {
  int relayout = 0, reset = 0, refresh = 0;
};
// The hook lambdas capture nothing and reach the running test's counters through this pointer.
// SetUp sets it before the hooks go in, and TearDown clears it after they are taken out, so none
// of them runs on null.
WindowCalls* gCalls = nullptr;

// A failed ASSERT returns from this helper only; the calling test goes on with the file missing or
// short.
void WriteText(const char* path, const std::string& text) {
  FileHandle file = CreateFileForWriting(path);
  ASSERT_NE(file, nullptr);
  ASSERT_TRUE(WriteBytesAt(file, 0, text.data(), static_cast<uint32_t>(text.size())));
  CloseFile(file);
}

std::string ReadText(const char* path) {
  FileHandle file = OpenFileForReading(path);
  if (!file) return "<none>";
  uint64_t size = 0;
  GetFileSize(file, &size);
  std::string text(static_cast<size_t>(size), '\0');
  ReadBytesAt(file, 0, &text[0], static_cast<uint32_t>(size));
  CloseFile(file);
  return text;
}

FrameRecord Named(const char* name) {
  FrameRecord frame = {};
  frame.hasName = 1;
  std::strcpy(frame.name, name);
  return frame;
}

class EditorStateTest : public WriterTest {
 protected:
  void SetUp() override {
    WriterTest::SetUp();
    SetScanNameSource(&kDeviceName);
    // The buffer takes the folder first and the file's path second, so the folder must be created
    // before the second call overwrites it.
    ASSERT_TRUE(GetPreviewsFolder(preview_));
    CreateFolder(preview_);
    ASSERT_TRUE(PreviewFilePath(kPreviewFile, preview_));
    gCalls = &calls_;
    JobWindowHooks hooks;
    hooks.relayoutPreview = [] { ++gCalls->relayout; };
    hooks.resetEditor = [] { ++gCalls->reset; };
    hooks.refreshEditor = [] { ++gCalls->refresh; };
    InstallJobWindowHooks(hooks);
    list_ = new JobList(kVendor, kModel, "Bearbeiten");
  }
  void TearDown() override {
    // Marked as stored, the list has no job folder to remove when it is deleted.
    list_->MarkStored();
    delete list_;
    DeleteAllFrames();
    InstallJobWindowHooks(JobWindowHooks());
    SetPreviewOrientation(0, 0, 0);
    SetScanNameSource(nullptr);
    gCalls = nullptr;
    WriterTest::TearDown();
  }

  char preview_[kPathSize] = {};
  WindowCalls calls_;
  JobList* list_ = nullptr;
};

TEST_F(EditorStateTest, TheWindowComesBackAfterAnEntryWasEdited) {
  // The entry caches the preview that was current when it was made.
  WriteText(preview_, "Vorschau des Eintrags");
  FrameRecord entry = Named("Eintrag");
  ASSERT_NE(list_->AddJobItem(&entry, 0, kJobCurrentSource, "", nullptr), nullptr);

  // The window's own state when the edit begins.
  WriteText(preview_, "Vorschau des Fensters");
  AppendFrameNode(NewFrameNode(Named("Eins")));
  AppendFrameNode(NewFrameNode(Named("Zwei")));
  // The first frame stays current while others are appended, so this points into the node of
  // "Eins". Comparing the pointer after the restore shows that the same node came back, not an
  // equal copy.
  FrameRecord* own = gCurrentFrame;
  // Mirror and quarter turn are both 1, unlike the entry's zeros, so the checks can tell the
  // window's orientation from the entry's.
  SetPreviewOrientation(1, 0, 1);
  SetDefault(gDefaults, kDefaultNegativeMode, uint8_t{1});
  SetDefault(gDefaults, kDefaultThreeChannelOutput, uint8_t{0});

  list_->SaveEditorState();
  EXPECT_FALSE(FileExists(preview_)) << "set aside";
  // Entries count from 1. The window's frames must be set aside before this, as the entry's single
  // frame takes their place in the list.
  list_->LoadEntryIntoEditor(1);
  ASSERT_EQ(CountFrames(), 1);
  EXPECT_STREQ(gCurrentFrame->name, "Eintrag");
  EXPECT_EQ(ReadText(preview_), "Vorschau des Eintrags");
  EXPECT_EQ(PreviewMirrorH(), 0);
  EXPECT_EQ(PreviewQuarterTurns(), 0);
  EXPECT_EQ(calls_.relayout, 1);
  EXPECT_EQ(calls_.reset, 1);
  EXPECT_EQ(calls_.refresh, 1);
  // The edit switches the film and the output conversion.
  SetDefault(gDefaults, kDefaultNegativeMode, uint8_t{0});
  // Both defaults now hold the opposite of the window's 1 and 0, so the checks below pass only if
  // the restore really writes them back.
  SetDefault(gDefaults, kDefaultThreeChannelOutput, uint8_t{1});

  list_->RestoreEditorState();
  EXPECT_EQ(gCurrentFrame, own);
  ASSERT_EQ(CountFrames(), 2);
  EXPECT_STREQ(gCurrentFrame->name, "Eins");
  EXPECT_EQ(ReadText(preview_), "Vorschau des Fensters");
  EXPECT_EQ(PreviewMirrorH(), 1);
  EXPECT_EQ(PreviewQuarterTurns(), 1);
  EXPECT_EQ(GetDefault(gDefaults, kDefaultNegativeMode), 1);
  EXPECT_EQ(GetDefault(gDefaults, kDefaultThreeChannelOutput), 0);
  // The restore calls each hook once more, on top of the one call from loading the entry.
  EXPECT_EQ(calls_.relayout, 2);
  EXPECT_EQ(calls_.reset, 2);
  EXPECT_EQ(calls_.refresh, 2);
}

// Files set aside go to new "~QB" files of the temporary folder and come
// back whole; a file that was not there is not made.
TEST_F(EditorStateTest, PreviewFilesAreSetAsideAndBack) {
  char zoom[kPathSize];
  ASSERT_TRUE(PreviewFilePath(kZoomFile, zoom));
  // With no zoom file at the start, the test also covers a preview file that has nothing to set
  // aside.
  DeleteFileAt(zoom);
  char temporary[kPathSize];
  ASSERT_TRUE(GetTemporaryFolder(temporary, sizeof temporary));
  const std::string taken = std::string(temporary) + "~QB0000.tmp";
  WriteText(taken.c_str(), "fremd");
  // Number 0000 is taken and 0001 is free, so the file set aside must land in 0001.
  DeleteFileAt((std::string(temporary) + "~QB0001.tmp").c_str());
  WriteText(preview_, "Vorschau");

  // False moves the files away, true brings them back.
  list_->SetAsideCurrentPreviews(false);
  EXPECT_FALSE(FileExists(preview_));
  EXPECT_EQ(ReadText(taken.c_str()), "fremd") << "an existing file is never replaced";
  EXPECT_EQ(ReadText((std::string(temporary) + "~QB0001.tmp").c_str()), "Vorschau");

  // A preview written in the meantime is replaced by the one set aside, whose temporary file is
  // then gone.
  WriteText(preview_, "Zwischenstand");
  list_->SetAsideCurrentPreviews(true);
  EXPECT_EQ(ReadText(preview_), "Vorschau");
  EXPECT_FALSE(FileExists((std::string(temporary) + "~QB0001.tmp").c_str()));
  EXPECT_FALSE(FileExists(zoom));
  DeleteFileAt(taken.c_str());
}

}  // namespace
