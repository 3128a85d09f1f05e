// Undo and redo by exchanging with the saved copy.
#include <gtest/gtest.h>

#include <cstring>

#include "frames/param_snapshot.h"
#include "state/data_source_state.h"
#include "tone/tone_engine_state.h"

namespace {

// The live settings, as the session keeps them.
struct Settings {
  FrameRecord frame;
};

// Gives the frame, the tone working copy, the channel mask and the active points one repeated
// byte, so a value read later shows which call to Fill it came from.
void Fill(Settings* s, uint8_t value) {
  std::memset(s, value, sizeof *s);
  std::memset(&gToneWorkingCopy, value, sizeof gToneWorkingCopy);
  gToneChannelMask = value;
  std::memset(gDataSourceState.activePoints, value, sizeof gDataSourceState.activePoints);
}

// The byte comparison holds because both sides come from memset, padding included. The active
// points are sampled at index 6 alone.
bool LiveEquals(const Settings& s, uint8_t value) {
  Settings expected;
  std::memset(&expected, value, sizeof expected);
  ToneBlock tone;
  std::memset(&tone, value, sizeof tone);
  return std::memcmp(&s, &expected, sizeof s) == 0 && std::memcmp(&gToneWorkingCopy, &tone, sizeof tone) == 0 &&
         gToneChannelMask == value && gDataSourceState.activePoints[6] == value;
}

enum Variant { kPlain, kFull, kNoFlag };

// The two flags say whether the variant's swap also brings back gToneChannelMask and the active
// points. What a variant does not cover keeps the value of the change.
struct VariantCase {
  Variant variant;
  bool coversChannelFlag;
  bool coversActivePoints;
};

class ParamSnapshot : public ::testing::TestWithParam<VariantCase> {
 protected:
  // The snapshot functions reach the frame through gCurrentFrame, so it must be set before Save.
  // It is cleared again because live_ ends with the fixture.
  void SetUp() override { gCurrentFrame = &live_.frame; }
  void TearDown() override { gCurrentFrame = nullptr; }

  // Save and Swap choose by the same parameter, so a copy is exchanged by the variant that made
  // it.
  void Save() {
    switch (GetParam().variant) {
      case kPlain: SaveParamSnapshot(); break;
      case kFull: SaveParamSnapshotFull(); break;
      case kNoFlag: SaveParamSnapshotNoFlag(); break;
    }
  }
  void Swap() {
    switch (GetParam().variant) {
      case kPlain: SwapParamSnapshot(); break;
      case kFull: SwapParamSnapshotFull(); break;
      case kNoFlag: SwapParamSnapshotNoFlag(); break;
    }
  }

  Settings live_;
};

TEST_P(ParamSnapshot, UndoRestoresAndASecondSwapRedoes) {
  const VariantCase& c = GetParam();
  Fill(&live_, 1);
  Save();
  Fill(&live_, 2);  // the tool's change
  Swap();           // undo
  EXPECT_EQ(reinterpret_cast<uint8_t*>(&live_.frame)[1000], 1);
  // Two bytes of 1 read as one 16-bit value give 0x0101.
  EXPECT_EQ(gToneWorkingCopy.contrast, 0x0101);
  EXPECT_EQ(gToneChannelMask, c.coversChannelFlag ? 1 : 2);
  EXPECT_EQ(gDataSourceState.activePoints[6], c.coversActivePoints ? 1 : 2);
  Swap();           // redo
  // Holds for the uncovered globals too: neither swap touched them, so they are still 2.
  EXPECT_TRUE(LiveEquals(live_, 2));
}

TEST_P(ParamSnapshot, FollowsTheCurrentFrame) {
  Fill(&live_, 1);
  Save();
  Fill(&live_, 2);
  FrameRecord other;
  std::memset(&other, 5, sizeof other);
  gCurrentFrame = &other;  // another frame became current
  Swap();
  // The saved bytes go to the frame that is current at the swap, not to the one they were saved
  // from.
  EXPECT_EQ(reinterpret_cast<uint8_t*>(&other)[0], 1);
  EXPECT_EQ(reinterpret_cast<uint8_t*>(&live_.frame)[0], 2) << "the former frame is not touched";
}

INSTANTIATE_TEST_SUITE_P(Variants, ParamSnapshot,
                         ::testing::Values(VariantCase{kPlain, true, false}, VariantCase{kFull, true, true},
                                           VariantCase{kNoFlag, false, false}));

TEST(FrameStateSnapshot, TwoSwapsLeaveTheStateAsAfterTheChange) {
  FrameStateArea& area = gDataSourceState.frameStateArea;
  std::memset(&area, 3, sizeof area);
  SaveFrameStateSnapshot();
  area.defaults.bytes[100] = 9;
  area.toneOffsetLower[255] = 9;
  SwapFrameStateSnapshot();
  EXPECT_EQ(area.defaults.bytes[100], 3);
  EXPECT_EQ(area.toneOffsetLower[255], 3);
  SwapFrameStateSnapshot();
  EXPECT_EQ(area.defaults.bytes[100], 9);
  EXPECT_EQ(area.toneOffsetLower[255], 9);
  // The area is global and outlives the test, so it is zeroed for whatever runs next.
  std::memset(&area, 0, sizeof area);
}

}  // namespace
