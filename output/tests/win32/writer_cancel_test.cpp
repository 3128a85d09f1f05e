// Cancelling a writer through the progress window's cancel flag (what its
// Cancel button and the job manager's Stop set): during the bands, and during
// the passes of a multi-scan.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "foundation/progress/progress_window.h"
#include "foundation/scripted_system.h"
#include "output/multi_scan.h"
#include "output/output_names.h"
#include "output/tiff_file_writer.h"
#include "output/tests/writer_test_support.h"
#include "session/device_state.h"
#include "session/device_layer.h"

namespace {

class WriterCancelTest : public WriterTest {
 protected:
  void TearDown() override {
    SetProgressCancelled(false);
    InstallSystemServices(&*system_);
    WriterTest::TearDown();
  }
};

TEST_F(WriterCancelTest, ACancelInTheBandsFailsWithoutEnd) {
  FrameRecord frame = OpenFrame("scan_small_rgb24", 8, true);
  frame.quarterTurns = 1;
  uint8_t cancelled = 0;
  {
    RawTestWriter writer(Scratch("out.raw"), Scratch("first.raw"));
    writer.afterWrite = [](int32_t writes) {
      if (writes == 1) SetProgressCancelled(true);
    };
    EXPECT_TRUE(Write(writer, frame, &cancelled));
    EXPECT_FALSE(writer.Ended());
    // The band after the cancel is the last; the rows left are padded.
    int32_t rows = 0;
    for (int32_t written : writer.processedRows) rows += written;
    EXPECT_EQ(rows, frame.scanPixelHeight);
  }
  EXPECT_EQ(cancelled, 1);
  EXPECT_FALSE(FileExists(Scratch("out.raw").c_str()));
  EXPECT_FALSE(FileExists(Scratch("first.raw").c_str()));
}

// A TIFF writer whose user cancels after the first band.
class CancelledTiffWriter : public TiffFileWriter {
 protected:
  bool WriteProcessedLines(const uint8_t* buffer, uint64_t bytes, int32_t rows) override {
    SetProgressCancelled(true);
    return TiffFileWriter::WriteProcessedLines(buffer, bytes, rows);
  }
};

// A cancelled TIFF leaves neither its unfinished output nor its first-pass file.
TEST_F(WriterCancelTest, ACancelledTiffLeavesNoFile) {
  for (uint16_t turns : {uint16_t{0}, uint16_t{1}}) {
    SetProgressCancelled(false);
    ASSERT_TRUE(SaveOutputPath(Scratch("abbruch.tif").c_str()));
    FrameRecord frame = OpenFrame("scan_small_rgb24", 8, true);
    frame.quarterTurns = turns;
    gCurrentFrame = &frame;
    uint8_t cancelled = 0;
    {
      CancelledTiffWriter writer;
      EXPECT_TRUE(writer.Run(1, 1, &cancelled));
    }
    gCurrentFrame = nullptr;
    EXPECT_EQ(cancelled, 1);
    EXPECT_FALSE(FileExists(Scratch("abbruch.tif").c_str())) << turns;
    EXPECT_FALSE(FileExists(Scratch("abbruch0000.tif").c_str())) << turns;
  }
}

// The keyboard as the progress window reads it while the passes are read:
// each reading notes the window's text, and from the chosen pass on the user
// holds Ctrl and "." on the keypad.
class KeysDuringPasses : public ScriptedSystem {
 public:
  explicit KeysDuringPasses(const ScriptedSystem& scripted, int16_t cancelPass = 0)
      : ScriptedSystem(scripted), cancelPass_(cancelPass) {}
  bool AsyncKeyDown(int key) override {
    char text[256] = "";
    GetDlgItemTextA(static_cast<HWND>(GetProgressWindow()), kProgressTextItem, text, sizeof text);
    if (texts.empty() || texts.back() != text) texts.push_back(text);
    if (cancelPass_ && CurrentMultiScanPass() >= cancelPass_) keysDown = {VK_CONTROL, VK_DECIMAL};
    return ScriptedSystem::AsyncKeyDown(key);
  }
  std::vector<std::string> texts;

 private:
  int16_t cancelPass_;
};

// The user cancels in the second pass: the start fails without an alert and
// no pass file stays.
TEST_F(WriterCancelTest, ACancelInTheMultiScanPassesLeavesNoPassFile) {
  gDeviceLayer.multiScan.offered = true;
  gDeviceLayer.multiScan.table[1].passCount = 2;
  FrameRecord frame = OpenFrame("scan_small_rgb24", 8, true);
  frame.multiScan = 1;
  KeysDuringPasses keys(*system_, 2);
  InstallSystemServices(&keys);
  uint8_t cancelled = 0;
  RawTestWriter writer(Scratch("out.raw"), Scratch("first.raw"));
  EXPECT_TRUE(Write(writer, frame, &cancelled));
  InstallSystemServices(&*system_);
  EXPECT_EQ(cancelled, 1);
  EXPECT_TRUE(writer.processedRows.empty());
  char folder[512] = "";
  GetTemporaryFolder(folder, sizeof folder);
  for (int n = 0; n < 2; ++n)
    EXPECT_FALSE(FileExists((std::string(folder) + "QB_Multi_Temp_" + std::to_string(n) + ".tif").c_str())) << n;
}

// Each pass names itself in the progress window: "Multi Scan... (pass / passes)".
TEST_F(WriterCancelTest, EachPassShowsItsNumberInTheTitle) {
  system_->strings[kMultiScanTitleString] = "Multi Scan...";
  gDeviceLayer.multiScan.offered = true;
  gDeviceLayer.multiScan.table[2].passCount = 3;
  FrameRecord frame = OpenFrame("scan_small_rgb24", 8, true);
  frame.multiScan = 2;
  KeysDuringPasses keys(*system_);
  InstallSystemServices(&keys);
  RawTestWriter writer(Scratch("out.raw"), Scratch("first.raw"));
  EXPECT_FALSE(Write(writer, frame));
  InstallSystemServices(&*system_);
  std::vector<std::string> passTexts;
  for (const std::string& text : keys.texts)
    if (text.find("Multi Scan... (") != std::string::npos) passTexts.push_back(text);
  ASSERT_EQ(passTexts.size(), 3u);
  for (int pass = 1; pass <= 3; ++pass) {
    const std::string title = "Multi Scan... (" + std::to_string(pass) + " / 3)";
    const std::string& shown = passTexts[static_cast<size_t>(pass - 1)];
    EXPECT_TRUE(shown.size() >= title.size() && shown.compare(shown.size() - title.size(), title.size(), title) == 0)
        << "pass " << pass << " shows \"" << shown << "\"";
  }
}

}  // namespace
