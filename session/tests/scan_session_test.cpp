// The session's stores, the device recorded as SCAN, and the frame-count
// records that queue the frames of a batch.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "foundation/dialogs/testing/scoped_prompts.h"
#include "foundation/file_io.h"
#include "foundation/memory.h"
#include "foundation/record_store.h"
#include "frames/frame_list.h"
#include "frames/frame_storage.h"
#include "session/device_layer.h"
#include "session/device_state.h"
#include "session/device_table.h"
#include "session/scan_session.h"
#include "session/tests/scan_test_support.h"
#include "sharpen/film_point_list.h"
#include "sharpen/film_profiles.h"
#include "state/data_source_state.h"
#include "ui/main/tone_hooks_install.h"

namespace {

class ScanSessionTest : public ScanTest {
 protected:
  void SetUp() override {
    ScanTest::SetUp();
    gDeviceStore = OpenOrCreateFile("QB (ZIR).prf", scratch_.c_str());
    ASSERT_NE(gDeviceStore, nullptr);
  }
  void TearDown() override {
    DeleteAllFrames();
    CloseFile(gDeviceStore);
    gDeviceStore = nullptr;
    ScanTest::TearDown();
  }

  uint16_t FrameCountValue(int32_t id) {
    uint16_t value = 0;
    EXPECT_TRUE(RecordStoreRead(gDeviceStore, kFrameCountType, id, &value, sizeof value));
    return value;
  }
  int FrameCounts() { return RecordStoreCount(gDeviceStore, kFrameCountType); }

  // The device opened on a copy of the small image; the copy's path.
  std::string OpenCopyAsDevice() {
    const std::string copy = Scratch("gone.tif");
    std::filesystem::copy_file(Fixture("scan_small_grey8.tif"), copy);
    EXPECT_TRUE(OpenImageDevice(copy.c_str()));
    return copy;
  }

  // Frames of the small image, told apart by their rows, listed and stored.
  void StoreFrames(int count) {
    for (int i = 0; i < count; ++i) {
      FrameRecord frame = OpenFrame("scan_small_grey8", 8, false, static_cast<uint32_t>(5 + i));
      AppendFrameNode(NewFrameNode(frame));
    }
    MakeFrameCurrent(1);
    ASSERT_TRUE(SaveFrameList());
    ASSERT_EQ(RecordStoreCount(gDeviceStore, CurrentFrameListType()), count);
  }
};

TEST_F(ScanSessionTest, BatchOfThreeFramesRunsThroughTheFrameCount) {
  StoreFrames(3);
  gBatchOutput = true;
  ASSERT_TRUE(PrepareScan());
  EXPECT_EQ(FrameCountValue(kFrameCountReflectiveId), 16001);
  EXPECT_EQ(gBatchIndex, 1);
  EXPECT_EQ(gBatchLast, 3);
  EXPECT_EQ(session_.rows, 5);

  // First end of transfer: frame 16001 with the counters (2, 3), and 16002 queued.
  ReportScannerStatus();
  ASSERT_EQ(FrameCounts(), 1);
  PrepareNextFrame();
  EXPECT_EQ(gSessionEnded, 0);
  EXPECT_EQ(session_.rows, 6);
  EXPECT_EQ(gBatchIndex, 2);
  EXPECT_EQ(gBatchLast, 3);
  EXPECT_EQ(FrameCountValue(kFrameCountReflectiveId), 16002);

  // Second: frame 16002 with (3, 3), nothing queued after it.
  ReportScannerStatus();
  ASSERT_EQ(FrameCounts(), 1);
  PrepareNextFrame();
  EXPECT_EQ(session_.rows, 7);
  EXPECT_EQ(gBatchIndex, 3);
  EXPECT_EQ(gBatchLast, 3);
  EXPECT_EQ(FrameCounts(), 0);
  EXPECT_EQ(session_.transferActive, 0);

  // Third: no frame count left, the transfers return to the idle state and the batch end is told.
  ScopedPrompts batchEnd;
#if defined(_WIN32)
  batchEnd.Reply(kAnswerOk);  // the notice exists only in the product
#endif
  ReportScannerStatus();
  EXPECT_EQ(FrameCounts(), 0);
}

TEST_F(ScanSessionTest, BatchOfTwoFramesQueuesTheSecond) {
  StoreFrames(2);
  gBatchOutput = true;
  ASSERT_TRUE(PrepareScan());
  EXPECT_EQ(FrameCountValue(kFrameCountReflectiveId), 16001);
  EXPECT_EQ(gBatchLast, 2);
  ReportScannerStatus();
  PrepareNextFrame();
  EXPECT_EQ(gSessionEnded, 0);
  EXPECT_EQ(session_.rows, 6);
}

TEST_F(ScanSessionTest, TransparentOriginalsQueueUnderTheirOwnId) {
  gLightSourceFlag = 1;
  StoreFrames(3);
  gBatchOutput = true;
  ASSERT_TRUE(PrepareScan());
  EXPECT_EQ(FrameCountValue(kFrameCountTransparentId), 16001);
  ReportScannerStatus();
  PrepareNextFrame();
  EXPECT_EQ(gLightSourceFlag, 1);
  EXPECT_EQ(gBatchIndex, 2);
}

TEST_F(ScanSessionTest, NoQueuedFrameEndsTheSession) {
  PrepareNextFrame();
  EXPECT_EQ(gSessionEnded, 1);
}

// The image goes away before a scan starts: the start's error is shown and the
// scan goes no further, for the first frame and for a queued one alike.
TEST_F(ScanSessionTest, AnImageGoneBeforeTheFirstFrameStartsFailsThePreparation) {
  StoreFrames(2);
  gBatchOutput = true;
  ASSERT_TRUE(DeleteFileAt(OpenCopyAsDevice().c_str()));
  ScopedPrompts prompts;
  prompts.Reply(kAnswerOk);
  EXPECT_FALSE(PrepareScan());
  ASSERT_EQ(prompts.Asked().size(), 1u);
  EXPECT_EQ(prompts.Asked(0).textId, 108u);
}

TEST_F(ScanSessionTest, AnImageGoneBeforeAQueuedFrameStartsEndsTheSession) {
  StoreFrames(2);
  gBatchOutput = true;
  const std::string copy = OpenCopyAsDevice();
  ASSERT_TRUE(PrepareScan());
  ReportScannerStatus();
  ASSERT_TRUE(DeleteFileAt(copy.c_str()));
  ScopedPrompts prompts;
  prompts.Reply(kAnswerOk);
  PrepareNextFrame();
  EXPECT_EQ(gSessionEnded, 1);
  ASSERT_EQ(prompts.Asked().size(), 1u);
  EXPECT_EQ(prompts.Asked(0).textId, 108u);
}

TEST_F(ScanSessionTest, ClearingRemovesEveryFrameCount) {
  const uint16_t value = 16001;
  ASSERT_TRUE(RecordStoreAdd(gDeviceStore, kFrameCountType, kFrameCountReflectiveId, &value, 2, kFrameCountName));
  ASSERT_TRUE(RecordStoreAdd(gDeviceStore, kFrameCountType, kFrameCountTransparentId, &value, 2, kFrameCountName));
  ClearFrameCountRecords();
  EXPECT_EQ(FrameCounts(), 0);
}

TEST_F(ScanSessionTest, SingleFrameWithoutBatchQueuesNothing) {
  StoreFrames(3);
  ASSERT_TRUE(PrepareScan());
  EXPECT_EQ(FrameCounts(), 0);
  EXPECT_EQ(gBatchIndex, 0);
}

TEST_F(ScanSessionTest, SelectedDeviceIsWrittenAndOpenedAgain) {
  ASSERT_TRUE(TakeImage(Fixture("scan_small_rgb24.tif")));
  const uint16_t row = gDeviceLayer.deviceIndex;
  SaveSelectedDevice();
  DeviceEntry recorded;
  ASSERT_TRUE(RecordStoreRead(gAppStore, kScanDeviceType, kScanDeviceId, &recorded, sizeof recorded));
  EXPECT_EQ(recorded.index, row);
  uint32_t size = 0;
  ASSERT_TRUE(RecordStoreSize(gAppStore, kScanDeviceType, kScanDeviceId, &size));
  EXPECT_EQ(size, 140u);

  gDeviceLayer.imagePath[0] = '\0';
  ASSERT_TRUE(SelectSourceDevice());
  EXPECT_EQ(gDeviceLayer.deviceIndex, row);
  EXPECT_NE(std::strstr(gDeviceLayer.imagePath, "scan_small_rgb24.tif"), nullptr);
}

// The film profile an 8-bit negative's scan converted with is freed when the
// session ends (the sanitizer build's leak check sees a list only forgotten).
TEST_F(ScanSessionTest, ANegativesScanLeavesNoFilmProfileBehind) {
  InstallUserInterfaceToneHooks();
  FilmPointList* profile = NewFilmPointList(3, 32767);
  ASSERT_NE(profile, nullptr);
  ASSERT_TRUE(RecordStoreAdd(gAppStore, kFilmRecordType, 1, profile, FilmPointListSize(profile), "<Standard>"));
  FreeBlock(profile);
  SetDefault(gDefaults, kDefaultNegativeMode, uint8_t{1});
  const ScannedImage scanned = Scan(OpenFrame("scan_small_rgb24", 8, true));
  EXPECT_GT(scanned.rows, 0);
}

}  // namespace
