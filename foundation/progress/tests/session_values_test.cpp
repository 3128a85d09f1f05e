/*
 * Checks the pale colours, the choice of colour mode names and the batch counter reset. The
 * counter tests work on a real store file that the fixture creates and removes. Where a session
 * hook is needed, a test installs captureless lambdas that read globals, and puts back an empty
 * SessionServices at the end so that later tests start without hooks.
 */
#include "foundation/progress/session_values.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "foundation/progress/session_services.h"
#include "foundation/record_store.h"

namespace {

struct PaleCase {
  uint8_t channel, pale;
};
class PaleFace : public testing::TestWithParam<PaleCase> {};
TEST_P(PaleFace, MovesSeventyPercentTowardsWhite) { EXPECT_EQ(PaleChannel(GetParam().channel), GetParam().pale); }
// The result is cut, not rounded: 0 gives 178.5 and so 178, 128 gives 216.9 and so 216, and 254
// gives 254.7 and so stays 254.
INSTANTIATE_TEST_SUITE_P(Channels, PaleFace,
                         testing::Values(PaleCase{0, 178}, PaleCase{255, 255}, PaleCase{192, 236},
                                         PaleCase{212, 242}, PaleCase{128, 216}, PaleCase{254, 254}));

// Byte by byte, C0 becomes EC, D4 becomes F2 and FF stays; the unused top byte stays 0.
TEST(PaleFace, EveryChannelOfAColour) { EXPECT_EQ(PaleColor(0x00C0D4FFu), 0x00ECF2FFu); }

// What the colour management and the session settings answer.
bool gOutputIsRgb = true;

struct ModeCase {
  bool color;
  int32_t bits, mode;
  bool outputIsRgb;
  uint32_t id;
};
class ColorModeNames : public testing::TestWithParam<ModeCase> {};
// The hook reads gOutputIsRgb when it is called, so setting the value after the installation still
// takes effect.
TEST_P(ColorModeNames, FollowTheTableInOrder) {
  SessionServices services;
  services.outputIsRgb = [] { return gOutputIsRgb; };
  InstallSessionServices(services);
  gOutputIsRgb = GetParam().outputIsRgb;
  EXPECT_EQ(ColorModeNameId(GetParam().color, GetParam().bits, GetParam().mode), GetParam().id);
  InstallSessionServices(SessionServices{});
}
// Without colour the mode is ignored and the bits decide: 1 is line art, 2 and more are gray. With
// colour only mode 2 asks about the output; modes 0 and 1 stay RGB even when the output is not.
INSTANTIATE_TEST_SUITE_P(Modes, ColorModeNames,
                         testing::Values(ModeCase{false, 1, 2, true, kLineArtString},
                                         ModeCase{false, 2, 0, true, kGrayString},
                                         ModeCase{false, 8, 2, true, kGrayString},
                                         ModeCase{false, 16, 4, true, kGrayString},
                                         ModeCase{true, 16, 4, true, kLabString},
                                         ModeCase{true, 8, 4, true, kLabString},
                                         ModeCase{true, 8, 2, true, kRgbString},
                                         ModeCase{true, 8, 2, false, kCmykString},
                                         ModeCase{true, 8, 3, true, kCmykString},
                                         ModeCase{true, 8, 5, true, kCmykString},
                                         ModeCase{true, 8, 1, false, kRgbString},
                                         ModeCase{true, 8, 0, false, kRgbString}));

// Relies on no hooks being installed, which the parameterised test above restores after each case.
TEST(ColorModeNames, WithoutColourManagementTheOutputStaysRgb) {
  EXPECT_EQ(ColorModeNameId(true, 8, 2), kRgbString);
}

class BatchCounter : public testing::Test {
 protected:
  void SetUp() override {
    path_ = std::string(testing::TempDir()) + "batch_counter_store.prf";
    // Removes what an aborted run may have left, so each test starts without a counter record.
    std::remove(path_.c_str());
    store_ = OpenFileReadWrite(path_.c_str());
    ASSERT_NE(store_, nullptr);
  }
  void TearDown() override {
    CloseFile(store_);
    std::remove(path_.c_str());
  }
  uint32_t Counter() {
    // A start value unlike the expected counters, so a failed read cannot pass for a correct one.
    uint32_t value = 0xDEADBEEF;
    EXPECT_TRUE(RecordStoreRead(store_, kBatchCounterType, kBatchCounterId, &value, sizeof value));
    return value;
  }

  std::string path_;
  FileHandle store_ = nullptr;
};

TEST_F(BatchCounter, ClearsTheCountAndKeepsTheHighHalf) {
  uint32_t value = 0x00070123;
  // Stored with a name, so that the check below can tell that the reset wrote the record anew with
  // an empty one.
  ASSERT_TRUE(RecordStoreAdd(store_, kBatchCounterType, kBatchCounterId, &value, sizeof value, "alt"));
  EXPECT_TRUE(ResetBatchCounterIn(store_));
  EXPECT_EQ(Counter(), 0x00070000u);
  uint32_t size = 0;
  char name[64];
  ASSERT_TRUE(RecordStoreSize(store_, kBatchCounterType, kBatchCounterId, &size));
  EXPECT_EQ(size, 4u);
  ASSERT_TRUE(RecordStoreNameById(store_, kBatchCounterType, kBatchCounterId, name));
  EXPECT_STREQ(name, "");
  // Still one record: the reset replaced the old one instead of adding a second.
  EXPECT_EQ(RecordStoreCount(store_, kBatchCounterType), 1);
}

// The failed read ends the reset before anything is written, so no record appears.
TEST_F(BatchCounter, AMissingRecordStaysMissing) {
  EXPECT_FALSE(ResetBatchCounterIn(store_));
  EXPECT_EQ(RecordStoreCount(store_, kBatchCounterType), 0);
}

// The application store as the session keeps it.
FileHandle gOpenStore = nullptr;
// What the open hook hands out, kept apart from gOpenStore, which stands for a store that is
// already open.
FileHandle gStoreToOpen = nullptr;
int gOpens = 0, gCloses = 0;

TEST_F(BatchCounter, OpensTheApplicationStoreOnlyForTheCall) {
  uint32_t value = 0x00010009;
  ASSERT_TRUE(RecordStoreAdd(store_, kBatchCounterType, kBatchCounterId, &value, sizeof value, ""));
  SessionServices services;
  services.appStore = [] { return gOpenStore; };
  services.openAppStore = [] {
    ++gOpens;
    return gStoreToOpen;
  };
  // Only counts, so the fixture's store stays open for Counter and TearDown.
  services.closeAppStore = [] { ++gCloses; };
  InstallSessionServices(services);

  // First round: no store is open, so the reset opens one and closes it again.
  gOpenStore = nullptr;
  gStoreToOpen = store_;
  ResetBatchCounter();
  EXPECT_EQ(Counter(), 0x00010000u);
  EXPECT_EQ(gOpens, 1);
  EXPECT_EQ(gCloses, 1);

  value = 0x00020005;
  ASSERT_TRUE(RecordStoreAdd(store_, kBatchCounterType, kBatchCounterId, &value, sizeof value, ""));
  // Second round: the store is already open, so the counts of opens and closes must stay at 1.
  gOpenStore = store_;
  ResetBatchCounter();
  EXPECT_EQ(Counter(), 0x00020000u);
  EXPECT_EQ(gOpens, 1);
  EXPECT_EQ(gCloses, 1);
  InstallSessionServices(SessionServices{});
}

}  // namespace
