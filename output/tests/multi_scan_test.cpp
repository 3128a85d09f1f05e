// Multi-scan over the image-file device: each pass reads the device's
// picture anew, and before each pass the picture is replaced by the one that
// pass is to see (a generated image of one sample value, or the small scan
// image with an offset), as a device's noise would change it.
#include <gtest/gtest.h>

#if !defined(_WIN32)
#include <sys/resource.h>

#include <csignal>
#endif
#include <functional>
#include <memory>
#include <utility>
#include <string>
#include <vector>

#include "foundation/dialogs/testing/scoped_prompts.h"
#include "foundation/file_io.h"
#include "foundation/scripted_system.h"
#include "output/multi_scan.h"
#include "output/tests/writer_test_support.h"
#include "records/frame_record.h"
#include "session/device_layer.h"
#include "session/device_state.h"
#include "session/user_interface_hooks.h"
#include "state/data_source_state.h"

namespace {

constexpr char kDevicePicture[] = "multi_pass_device.tif";

// The system as the writer tests script it; each pass asks for its title
// just before the device starts reading, and the test acts then.
class PassWatcher : public ScriptedSystem {
 public:
  PassWatcher(const ScriptedSystem& scripted, std::function<void(int16_t pass)> beforePass)
      : ScriptedSystem(scripted), beforePass_(std::move(beforePass)) {}
  int LoadStringResource(ModuleHandle module, uint32_t id, char* text, int size) override {
    const int16_t pass = CurrentMultiScanPass();
    if (id == kMultiScanTitleString && pass > lastPass_) {
      lastPass_ = pass;
      beforePass_(pass);
    }
    return ScriptedSystem::LoadStringResource(module, id, text, size);
  }

 private:
  std::function<void(int16_t)> beforePass_;
  int16_t lastPass_ = 0;
};

class MultiScanTest : public WriterTest {
 protected:
  void SetUp() override {
    WriterTest::SetUp();
    // Pass files an interrupted earlier run left in the shared temporary folder are not this test's.
    for (const std::string& left : PassFiles()) DeleteFileAt(left.c_str());
    // A device that offers multi-scan: pass mode 1 reads twice, mode 2 three times.
    gDeviceLayer.multiScan.offered = true;
    gDeviceLayer.multiScan.table[1].passCount = 2;
    gDeviceLayer.multiScan.table[2].passCount = 3;
  }
  void TearDown() override {
    InstallSystemServices(&*system_);
    DeleteFileAt(Fixture(kDevicePicture).c_str());
    EXPECT_EQ(PassFilesLeft(), 0) << "pass files left behind";
    WriterTest::TearDown();
  }
  static std::vector<std::string> PassFiles() {
    char folder[512] = "";
    GetTemporaryFolder(folder, sizeof folder);
    std::vector<std::string> names;
    for (int n = 0; n < 4; ++n) names.push_back(std::string(folder) + "QB_Multi_Temp_" + std::to_string(n) + ".tif");
    return names;
  }
  static int PassFilesLeft() {
    int left = 0;
    for (const std::string& name : PassFiles()) left += FileExists(name.c_str());
    return left;
  }

  // The device's picture becomes the named fixture image.
  void ShowDevice(const std::string& picture) {
    const std::vector<uint8_t> bytes = ReadOutput(Fixture(picture + ".tif"));
    ASSERT_FALSE(bytes.empty()) << picture;
    FileHandle file = CreateFileForWriting(Fixture(kDevicePicture).c_str());
    ASSERT_TRUE(file);
    EXPECT_TRUE(WriteBytesAt(file, 0, bytes.data(), static_cast<uint32_t>(bytes.size())));
    CloseFile(file);
  }
  // The device opened on the first picture; pass n (from 1) sees pictures[n - 1],
  // and the frame's focus mode at each pass is noted.
  FrameRecord OpenPasses(const std::vector<std::string>& pictures, int bits, bool rgb) {
    pictures_ = pictures;
    ShowDevice(pictures.front());
    const FrameRecord frame = OpenFrame(kDevicePicture, bits, rgb);
    watcher_.reset(new PassWatcher(*system_, [this](int16_t pass) {
      focusModes_.push_back(gScanFrame.focusMode);
      if (pass <= static_cast<int16_t>(pictures_.size())) ShowDevice(pictures_[pass - 1]);
      if (pass == failingPass_) DeleteFileAt(Fixture(kDevicePicture).c_str());
    }));
    InstallSystemServices(watcher_.get());
    return frame;
  }
  // Each sample the truncated mean of what single scans of the pictures deliver.
  std::vector<uint16_t> MeanOf(FrameRecord frame) {
    frame.multiScan = 0;
    std::vector<uint32_t> sums;
    for (const std::string& picture : pictures_) {
      ShowDevice(picture);
      const ScannedImage single = Scan(frame);
      sums.resize(single.samples.size());
      for (size_t i = 0; i < sums.size(); ++i) sums[i] += single.samples[i];
    }
    std::vector<uint16_t> mean(sums.size());
    for (size_t i = 0; i < sums.size(); ++i) mean[i] = static_cast<uint16_t>(sums[i] / pictures_.size());
    return mean;
  }

  std::vector<std::string> pictures_;
  std::vector<uint8_t> focusModes_;
  int16_t failingPass_ = 0;  // this pass finds no picture
  std::unique_ptr<PassWatcher> watcher_;
};

TEST_F(MultiScanTest, WhenAFrameMultiScans) {
  struct Case {
    bool offered, switchedOff;
    uint8_t bits, passMode;
    bool possible;
  };
  const Case cases[] = {
      {true, false, 8, 1, true},   {true, false, 16, 2, true}, {true, false, 1, 1, false},
      {true, false, 8, 0, false},  {false, false, 8, 1, false}, {true, true, 8, 1, false},
  };
  for (const Case& c : cases) {
    gDeviceLayer.multiScan.offered = c.offered;
    gDeviceLayer.multiScan.switchedOff = c.switchedOff;
    FrameRecord frame = {};
    frame.bitsPerChannel = c.bits;
    frame.multiScan = c.passMode;
    EXPECT_EQ(IsMultiScanPossible(frame), c.possible) << int(c.bits) << " bits, mode " << int(c.passMode);
  }
}

TEST_F(MultiScanTest, PassBuffersHoldABandAndAtLeast500000Bytes) {
  FrameRecord frame = {};
  frame.colorMode = 2;
  frame.bitsPerChannel = 8;
  frame.scanPixelWidth = 100;  // rows of 300 bytes, bands of 10
  EXPECT_EQ(PassBufferBytes(frame), 500000u);
  frame.bitsPerChannel = 16;
  frame.scanPixelWidth = 20000;  // rows of 120000 bytes
  EXPECT_EQ(PassBufferBytes(frame), 1200000u);
}

// The passes average sample by sample, truncating: the mean of what single
// scans of the pictures deliver.
TEST_F(MultiScanTest, PassesAverageSampleBySample) {
  struct Case {
    int bits;
    std::vector<std::string> pictures;
  };
  const Case cases[] = {{8, {"multi_pass_grey8_100", "multi_pass_grey8_101"}},
                        {16, {"multi_pass_grey16_65535", "multi_pass_grey16_65534"}},
                        {8, {"multi_pass_grey8_10", "multi_pass_grey8_20", "multi_pass_grey8_31"}},
                        // Three 16-bit passes whose sum three does not divide.
                        {16, {"multi_pass_grey16_4095", "multi_pass_grey16_4096", "multi_pass_grey16_4096"}}};
  for (const Case& c : cases) {
    focusModes_.clear();
    FrameRecord frame = OpenPasses(c.pictures, c.bits, false);
    frame.multiScan = c.pictures.size() == 2 ? 1 : 2;
    RawTestWriter writer(Scratch("out.raw"), Scratch("first.raw"));
    ASSERT_FALSE(Write(writer, frame));
    InstallSystemServices(&*system_);
    EXPECT_EQ(focusModes_.size(), c.pictures.size());
    const std::vector<uint8_t> bytes = ReadOutput(Scratch("out.raw"));
    ASSERT_EQ(bytes.size(), 37u * 23 * c.bits / 8);
    const std::vector<uint16_t> mean = MeanOf(frame);
    for (int32_t y = 0; y < 23; ++y)
      for (int32_t x = 0; x < 37; ++x)
        ASSERT_EQ(SampleAt(bytes, 37, 1, c.bits, x, y, 0), mean[y * 37 + x]) << x << "," << y << " " << c.bits;
  }
}

// Three passes of the image with offsets 0, 1 and 2: the writer takes their average.
TEST_F(MultiScanTest, TheWriterTakesTheAveragedImage) {
  FrameRecord frame =
      OpenPasses({"scan_small_rgb24", "multi_pass_rgb24_plus1", "multi_pass_rgb24_plus2"}, 8, true);
  const std::vector<uint16_t> mean = MeanOf(frame);
  ShowDevice(pictures_.front());
  frame.multiScan = 2;
  frame.focusMode = 3;
  RawTestWriter writer(Scratch("out.raw"), Scratch("first.raw"));
  ASSERT_FALSE(Write(writer, frame));
  EXPECT_EQ(focusModes_.size(), 3u);
  EXPECT_EQ(MultiScanPassCount(), 3);
  EXPECT_EQ(CurrentMultiScanPass(), 0);
  const std::vector<uint8_t> bytes = ReadOutput(Scratch("out.raw"));
  const int32_t columns = frame.scanPixelWidth;
  const int32_t rows = frame.scanPixelHeight;
  ASSERT_EQ(bytes.size(), size_t(columns) * rows * 3);
  for (int32_t y = 0; y < rows; ++y)
    for (int32_t x = 0; x < columns; ++x)
      for (int32_t c = 0; c < 3; ++c)
        ASSERT_EQ(SampleAt(bytes, columns, 3, 8, x, y, c), mean[(y * columns + x) * 3 + c]) << x << "," << y << " " << c;
}

// The transfer reads through the passes in place of its single device read;
// the scan's frame focuses only at the first pass and is as it was afterwards.
TEST_F(MultiScanTest, TheTransferTakesTheAveragedImage) {
  FrameRecord frame = OpenPasses({"scan_small_grey8", "multi_pass_grey8_plus2"}, 8, false);
  const std::vector<uint16_t> mean = MeanOf(frame);
  ShowDevice(pictures_.front());
  frame.multiScan = 1;
  frame.focusMode = 3;
  const ScannedImage scanned = Scan(frame);
  EXPECT_EQ(focusModes_, (std::vector<uint8_t>{3, 0}));
  EXPECT_EQ(gScanFrame.focusMode, 3);
  ASSERT_EQ(scanned.rows, 23);
  for (int32_t y = 0; y < 23; ++y)
    for (int32_t x = 0; x < 37; ++x) ASSERT_EQ(scanned.At(x, y, 0), mean[y * 37 + x]) << x << "," << y;
}

// What the progress window's live pane was handed: for each pane pushed, its
// rows by their place in the pane, in the order they came; and whether any
// band came with flags that would mirror or turn it.
struct PaneDrawing {
  struct Pane {
    std::vector<std::vector<uint8_t>> rows;
    std::vector<int32_t> order;
  };
  std::vector<Pane> panes;
  bool mirroredOrTurned = false;
};
PaneDrawing gPane;

int32_t NotePanePush(int32_t, int32_t height, bool, bool) {
  gPane.panes.emplace_back();
  gPane.panes.back().rows.resize(static_cast<size_t>(height));
  return 0;
}

bool NotePaneRows(const uint8_t* rows, int32_t first, int32_t count, int32_t width, int32_t format, int32_t, bool,
                  bool flipX, bool flipY, bool swapAxes) {
  gPane.mirroredOrTurned |= flipX || flipY || swapAxes;
  PaneDrawing::Pane& pane = gPane.panes.back();
  const size_t rowBytes = size_t(width) * (format == 3 ? 3 : 1);
  for (int32_t r = 0; r < count; ++r) {
    pane.rows.at(size_t(first + r)).assign(rows + r * rowBytes, rows + (r + 1) * rowBytes);
    pane.order.push_back(first + r);
  }
  return true;
}

// Each pass is shown in the live pane as the device reads it: row after row
// from the top, each at its own place, upright; every pass shows its own
// picture (the passes' pictures differ in every sample).
TEST_F(MultiScanTest, ThePaneShowsEachPassUpright) {
  FrameRecord frame =
      OpenPasses({"scan_small_rgb24", "multi_pass_rgb24_plus1", "multi_pass_rgb24_plus2"}, 8, true);
  frame.multiScan = 2;
  const SessionUserInterfaceHooks kept = SessionUserInterface();
  SessionUserInterfaceHooks hooks = kept;
  hooks.pushPreviewPane = NotePanePush;
  hooks.drawRowsIntoPreviewPane = NotePaneRows;
  InstallSessionUserInterfaceHooks(hooks);
  gPane = PaneDrawing{};
  RawTestWriter writer(Scratch("out.raw"), Scratch("first.raw"));
  const bool failed = Write(writer, frame);
  InstallSessionUserInterfaceHooks(kept);
  ASSERT_FALSE(failed);
  EXPECT_FALSE(gPane.mirroredOrTurned);
  ASSERT_GE(gPane.panes.size(), pictures_.size());
  const int32_t rows = frame.scanPixelHeight;
  std::vector<int32_t> topDown(static_cast<size_t>(rows));
  for (int32_t y = 0; y < rows; ++y) topDown[size_t(y)] = y;
  for (size_t pass = 0; pass < pictures_.size(); ++pass) {
    const PaneDrawing::Pane& pane = gPane.panes[pass];
    EXPECT_EQ(pane.order, topDown) << pictures_[pass];
    ASSERT_EQ(pane.rows.size(), size_t(rows)) << pictures_[pass];
    for (int32_t y = 0; y < rows; ++y)
      ASSERT_EQ(pane.rows[y].size(), size_t(frame.scanPixelWidth) * 3) << pictures_[pass] << ", row " << y;
    if (pass > 0) EXPECT_NE(pane.rows, gPane.panes[pass - 1].rows) << pictures_[pass];
  }
}

// The device finds no picture at the second pass's start.
TEST_F(MultiScanTest, AFailingPassEndsTheStartAndLeavesNoPassFile) {
  failingPass_ = 2;
  FrameRecord frame =
      OpenPasses({"scan_small_rgb24", "multi_pass_rgb24_plus1", "multi_pass_rgb24_plus2"}, 8, true);
  frame.multiScan = 2;
  ScopedPrompts prompts;
  prompts.Reply(kAnswerOk);
  RawTestWriter writer(Scratch("out.raw"), Scratch("first.raw"));
  EXPECT_TRUE(Write(writer, frame));
  EXPECT_EQ(focusModes_.size(), 2u);
  EXPECT_EQ(prompts.Asked(0).textId, 108u);
  EXPECT_EQ(prompts.Asked(0).text.rfind("Fehler bei Scan Start.\n\n", 0), 0u) << prompts.Asked(0).text;
}

// A pass file that cannot be made: error 143 after "Fehler bei Scan Start.".
TEST_F(MultiScanTest, APassFileThatCannotBeMadeTellsSo) {
  char folder[512] = "";
  ASSERT_TRUE(GetTemporaryFolder(folder, sizeof folder));
  const std::string blocker = std::string(folder) + "QB_Multi_Temp_1.tif";
  ASSERT_NE(CreateFolder(blocker.c_str()), kFolderFailed);
  FrameRecord frame = OpenPasses({"scan_small_rgb24", "multi_pass_rgb24_plus1"}, 8, true);
  frame.multiScan = 1;
  ScopedPrompts prompts;
  prompts.Reply(kAnswerOk);
  RawTestWriter writer(Scratch("out.raw"), Scratch("first.raw"));
  EXPECT_TRUE(Write(writer, frame));
  RemoveFolder(blocker.c_str());
  EXPECT_TRUE(focusModes_.empty()) << "no pass was read";
  EXPECT_EQ(prompts.Asked(0).text, "Fehler bei Scan Start.\n\nKann Datei nicht \xf6" "ffnen.");
}

#if !defined(_WIN32)
// A drive without room for the pass files, made by a file-size limit: error
// 152 after "Fehler bei Scan Start.", and no pass file stays.
TEST_F(MultiScanTest, NoRoomForThePassFilesTellsSo) {
  FrameRecord frame = OpenPasses({"scan_small_rgb24", "multi_pass_rgb24_plus1"}, 8, true);
  frame.multiScan = 1;
  ScopedPrompts prompts;
  prompts.Reply(kAnswerOk);
  RawTestWriter writer(Scratch("out.raw"), Scratch("first.raw"));
  rlimit kept = {};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &kept), 0);
  rlimit small = kept;
  small.rlim_cur = 64;
  void (*signalKept)(int) = std::signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  const bool failed = Write(writer, frame);
  setrlimit(RLIMIT_FSIZE, &kept);
  std::signal(SIGXFSZ, signalKept);
  EXPECT_TRUE(failed);
  EXPECT_TRUE(focusModes_.empty()) << "no pass was read";
  EXPECT_EQ(prompts.Asked(0).text, "Fehler bei Scan Start.\n\nZu wenig Platz auf dem Laufwerk.");
}
#endif

}  // namespace
