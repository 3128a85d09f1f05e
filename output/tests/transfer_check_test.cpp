// The check before a scan starts: frame sizes a host can take, and output
// names that would overwrite the source image or existing files.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "foundation/dialogs/testing/scoped_prompts.h"
#include "foundation/file_io.h"
#include "frames/frame_list.h"
#include "output/dcs_options.h"
#include "output/output_names.h"
#include "output/tests/writer_test_support.h"
#include "output/transfer_check.h"
#include "records/defaults_block.h"
#include "session/device_state.h"
#include "state/data_source_state.h"

namespace {

// A refusal of 0 means the size is accepted. The first row sits on both limits at once: 29999
// columns or rows and an output side of 32767 pass, while 30000 and 32768 are refused. The next
// four rows push a single value over its limit, so each refusal can be traced to one comparison.
TEST(TransferCheckRules, SizesAtTheLimits) {
  const struct {
    uint16_t columns, rows;
    int64_t width, height;
    uint32_t refusal;
  } cases[] = {
      {29999, 29999, 32767, 32767, 0},
      {29999, 100, 32768, 100, kOutputTooWideString},
      {30000, 100, 100, 100, kOutputTooWideString},
      {100, 30000, 100, 100, kOutputTooHighString},
      {100, 100, 100, 32768, kOutputTooHighString},
      // The width is looked at first.
      {30000, 30000, 40000, 40000, kOutputTooWideString},
      // Session sizes past 32767 are not negative.
      {40000, 100, 100, 100, kOutputTooWideString},
  };
  for (const auto& c : cases)
    EXPECT_EQ(FrameSizeRefusal(c.columns, c.rows, c.width, c.height), c.refusal)
        << c.columns << "x" << c.rows << " " << c.width << "x" << c.height;
}

// Pixels are size times resolution times scale over 100: 128 x 256 x 100 / 100 = 32768, and 10 x
// 256 x 50 / 100 = 1280.
TEST(TransferCheckRules, OutputPixelsAreTruncated) {
  FrameRecord frame = {};
  frame.outputResolution = 256;
  frame.outputScaleX = 100.0f;
  frame.outputScaleY = 50.0f;
  frame.width = 128.0;
  frame.height = 10.0;
  EXPECT_EQ(OutputPixelWidth(frame), 32768);
  EXPECT_EQ(OutputPixelHeight(frame), 1280);
  frame.width = 32767.0 / 256.0;
  EXPECT_EQ(OutputPixelWidth(frame), 32767);
  // Rounding to nearest would give 32768 here, one past the widest output accepted, so the
  // fraction has to be dropped.
  frame.width = 32767.9 / 256.0;
  EXPECT_EQ(OutputPixelWidth(frame), 32767);
}

// The check works on globals: the frame list, gScanFrame, the output mode flags and the saved
// output path. Each test therefore starts from a known state set here, and adds its own frames and
// files.
class TransferCheckTest : public WriterTest {
 protected:
  // Alerts are recognised by their text, so each string gets distinct wording under its id: 120
  // for width, 136 for height, 148 for the source image, 502 for existing files.
  void SetUp() override {
    WriterTest::SetUp();
    system_->strings[100] = "Fehler";
    system_->strings[120] = "Die Ausgabebreite eines der Rahmen in Pixeln ist zu breit.";
    system_->strings[136] = "Die Ausgabeh\xf6he eines der Rahmen in Pixeln ist zu gro\xdf.";
    // The literal is split because a hex escape takes in every hex digit that follows: unsplit,
    // the b and e of the next word would become part of \xfc.
    system_->strings[148] = "Vorsicht, Sie \xfc" "berschreiben Ihre Quelldaten !";
    system_->strings[500] = "Warnung";
    system_->strings[502] = "Einige Dateien sind bereits vorhanden.\n\nErsetzen ?";
    gBatchOutput = false;
    gFileOutputMode = false;
    gOutputFormat = kFormatTiff;
    SetDefault(gDefaults, kDefaultBatchStartNumber, int16_t{0});
    frame_ = OpenFrame("scan_small_rgb24", 8, true);
    gScanFrame = frame_;
    gScanFrame.screenRuling = 1234;  // marks the record the check must give back
  }
  void TearDown() override {
    DeleteAllFrames();
    gBatchOutput = false;
    gFileOutputMode = false;
    WriterTest::TearDown();
  }
  // The name is set on the node's own record, so one FrameRecord can serve several list entries. A
  // failed ASSERT here leaves only this helper, not the calling test.
  void AddFrame(const FrameRecord& frame, const char* name) {
    FrameListNode* node = NewFrameNode(frame);
    ASSERT_NE(node, nullptr);
    node->frame.hasName = 1;
    std::strcpy(node->frame.name, name);
    AppendFrameNode(node);
  }
  // The list frames are copied from frame_, which never gets the mark, so a list frame left behind
  // in gScanFrame shows up as a lost 1234. The memcmp covers the four doubles that start at
  // originX.
  void ExpectScanFrameKept() const {
    EXPECT_EQ(gScanFrame.screenRuling, 1234);
    EXPECT_EQ(std::memcmp(&gScanFrame.originX, &frame_.originX, 4 * sizeof(double)), 0);
  }
  // Keeps the trailing separator, so a file name can be appended directly. Without a separator
  // npos + 1 wraps to 0 and the result is empty.
  std::string FolderOf(const std::string& path) const { return path.substr(0, path.find_last_of("\\/") + 1); }

  FrameRecord frame_;
};

TEST_F(TransferCheckTest, TheFirstFrameTooLargeIsMadeCurrentAndRefused) {
  AddFrame(frame_, "Eins");
  AddFrame(frame_, "Zwei");
  FrameRecord high = frame_;
  // The factor takes any frame at least one pixel high past 32767, whatever the size of the test
  // image.
  high.outputScaleY = high.outputScaleY * 40000.0f;
  AddFrame(high, "Drei");
  // Outside batch output only the current frame is looked at.
  EXPECT_TRUE(CheckFramesBeforeTransfer(nullptr));
  ExpectScanFrameKept();

  gBatchOutput = true;
  // Static, so that the lambda below can count without a capture and still convert to a plain
  // function pointer. It is reset separately because a static keeps its value when the test is
  // repeated in one process.
  static int shown;
  shown = 0;
  {
    ScopedPrompts prompts;
    prompts.Reply(kAnswerOk);
    EXPECT_FALSE(CheckFramesBeforeTransfer([] {
      ++shown;
      EXPECT_STREQ(FrameListHead()->frame.name, "Drei") << "shown as the current frame before the alert";
    }));
    EXPECT_EQ(prompts.Asked(0).text, system_->strings[136]);
    EXPECT_EQ(prompts.Asked(0).title, "Fehler");
  }
  EXPECT_EQ(shown, 1);
  // The refused frame stays current after the alert, while gScanFrame has its old contents back.
  EXPECT_STREQ(FrameListHead()->frame.name, "Drei");
  ExpectScanFrameKept();
}

TEST_F(TransferCheckTest, AFrameTooWideIsRefusedWithTheWidthAlert) {
  AddFrame(frame_, "Schmal");
  EXPECT_TRUE(CheckFramesBeforeTransfer(nullptr));
  // Changes the listed frame in place: the same entry that just passed is now refused, so the
  // width alone makes the difference.
  FrameListHead()->frame.outputScaleX *= 40000.0f;
  ScopedPrompts prompts;
  prompts.Reply(kAnswerOk);
  EXPECT_FALSE(CheckFramesBeforeTransfer(nullptr));
  EXPECT_EQ(prompts.Asked(0).text, system_->strings[120]);
  ExpectScanFrameKept();
}

// A frame named like its image, written into the image's folder in another
// letter case, would overwrite the source: refused without a question.
TEST_F(TransferCheckTest, OverwritingTheSourceIsRefused) {
  gFileOutputMode = gBatchOutput = true;
  const std::string image = gDeviceLayer.imagePath;
  const std::string upper = FolderOf(image) + "SCAN_small_rgb24.tif";
  // A file system that tells letter cases apart holds the name as a file of its own.
  const bool ownFile = !FileExists(upper.c_str());
  // Where letter case is ignored this path is the source image itself, and creating it would
  // destroy the image.
  if (ownFile) CloseFile(CreateFileForWriting(upper.c_str()));
  ASSERT_TRUE(SaveOutputPath((FolderOf(image) + "Stapel Bild.tif").c_str()));
  AddFrame(frame_, "SCAN_small_rgb24");
  {
    ScopedPrompts prompts;
    prompts.Reply(kAnswerOk);
    EXPECT_FALSE(CheckFramesBeforeTransfer(nullptr));
    EXPECT_EQ(prompts.Asked(0).text, system_->strings[148]);
    EXPECT_EQ(prompts.Asked(0).title, "Warnung");
  }
  // The same condition guards the deletion, which would otherwise remove the source image.
  if (ownFile) DeleteFileAt(upper.c_str());
}

TEST_F(TransferCheckTest, ExistingFilesAreReplacedOnlyAfterYes) {
  gFileOutputMode = gBatchOutput = true;
  ASSERT_TRUE(SaveOutputPath(Scratch("Stapel Bild.tif").c_str()));
  AddFrame(frame_, "Eins");
  FrameListHead()->frame.hasName = 0;
  AddFrame(frame_, "Zwei");
  EXPECT_TRUE(CheckFramesBeforeTransfer(nullptr)) << "nothing exists yet: no question";
  // The second frame's file exists.
  CloseFile(CreateFileForWriting(Scratch("Zwei.tif").c_str()));
  // No comes first and must leave the file in place, or the second round would have nothing to ask
  // about.
  for (int answer : {kAnswerNo, kAnswerYes}) {
    ScopedPrompts prompts;
    prompts.Reply(answer);
    EXPECT_EQ(CheckFramesBeforeTransfer(nullptr), answer == kAnswerYes);
    EXPECT_EQ(prompts.Asked(0).text, system_->strings[502]);
  }
  // Without batch output the save-as dialog has asked already.
  gBatchOutput = false;
  // Only the frame whose file still exists is listed, so passing here shows that the batch flag
  // decides, not a missing file.
  DeleteAllFrames();
  AddFrame(frame_, "Zwei");
  EXPECT_TRUE(CheckFramesBeforeTransfer(nullptr));
  DeleteFileAt(Scratch("Zwei.tif").c_str());
}

TEST_F(TransferCheckTest, DcsPlatesCountWhenTheyAreSeparateFiles) {
  gFileOutputMode = gBatchOutput = true;
  gOutputFormat = kFormatDcs;
  ASSERT_TRUE(SaveOutputPath(Scratch("Stapel Bild.eps").c_str()));
  AddFrame(frame_, "Platten");
  // A plate's file name is the frame's name with the plate letter before the extension: Platten
  // gives PlattenK.eps.
  CloseFile(CreateFileForWriting(Scratch("PlattenK.eps").c_str()));
  EXPECT_TRUE(CheckFramesBeforeTransfer(nullptr)) << "one file: the plates are not looked at";
  // The second value is the only one that differs from the setting put back at the end; with it at
  // 1 the existing K plate raises the question.
  ASSERT_TRUE(SaveDcsOptions(DcsOptions{1, 1, 0}));
  ScopedPrompts prompts;
  prompts.Reply(kAnswerNo);
  EXPECT_FALSE(CheckFramesBeforeTransfer(nullptr));
  EXPECT_EQ(prompts.Asked(0).text, system_->strings[502]);
  ASSERT_TRUE(SaveDcsOptions(DcsOptions{1, 0, 0}));
  DeleteFileAt(Scratch("PlattenK.eps").c_str());
}

// In option mode the batch indexes are looked at, 1 to at most 99.
TEST_F(TransferCheckTest, OptionModeLooksAtNinetyNineIndexes) {
  gFileOutputMode = gBatchOutput = true;
  ASSERT_TRUE(SaveOutputPath(Scratch("Stapel Bild.tif").c_str()));
  AddFrame(frame_, "Eins");
  FrameListHead()->frame.hasName = 0;
  const std::string hundred = Scratch("Stapel Bild0100.tif");
  const std::string ninetyNine = Scratch("Stapel Bild0099.tif");
  CloseFile(CreateFileForWriting(hundred.c_str()));
  OutputNameFindings found;
  // Asked for 150 indexes with only number 100 on disk, the search must stop at 99 and find
  // nothing.
  FindExistingBatchNames(150, "", &found);
  EXPECT_FALSE(found.filesExist) << "index 100 is not looked at";
  CloseFile(CreateFileForWriting(ninetyNine.c_str()));
  FindExistingBatchNames(150, "", &found);
  EXPECT_TRUE(found.filesExist);
  // Starts from a cleared result, so the hit of the previous call cannot be mistaken for one of
  // this call.
  found = OutputNameFindings();
  // A count below 99 is itself the bound: the file with index 99 still exists but lies past 98.
  FindExistingBatchNames(98, "", &found);
  EXPECT_FALSE(found.filesExist);
  DeleteFileAt(hundred.c_str());
  DeleteFileAt(ninetyNine.c_str());
}

}  // namespace
