// Container builders and readers, item sizes and the fixed-point helper.
#include <gtest/gtest.h>

#include <vector>

#include "twain/capability_containers.h"
#include "twain/tests/twain_test_support.h"

namespace {

// A TWAIN item type and the bytes one item of it takes in a container.
struct SizeCase {
  TW_UINT16 itemType;
  uint32_t size;
};

// Value-parameterised, so each row of the table runs and fails as its own test.
class TwainTypeSizeTest : public ::testing::TestWithParam<SizeCase> {};

TEST_P(TwainTypeSizeTest, MatchesTheItemType) { EXPECT_EQ(TwainTypeSize(GetParam().itemType), GetParam().size); }

// The last two rows pin the answer of 2 bytes for a string type and for 0x0042, which is none of
// the types listed here. A caller therefore gets a nonzero size even for an item type it does not
// expect.
INSTANTIATE_TEST_SUITE_P(AllTypes, TwainTypeSizeTest,
                         ::testing::Values(SizeCase{TWTY_INT8, 1}, SizeCase{TWTY_UINT8, 1}, SizeCase{TWTY_INT16, 2},
                                           SizeCase{TWTY_UINT16, 2}, SizeCase{TWTY_BOOL, 2}, SizeCase{TWTY_INT32, 4},
                                           SizeCase{TWTY_UINT32, 4}, SizeCase{TWTY_FIX32, 4},
                                           SizeCase{TWTY_FRAME, 16}, SizeCase{TWTY_STR32, 2},
                                           SizeCase{0x0042, 2}));

struct Fix32Case {
  float value;
  int16_t whole;
  uint16_t frac;
};

class MakeFix32Test : public ::testing::TestWithParam<Fix32Case> {};

// Both halves are compared, because rounding the fraction can carry into the whole part.
TEST_P(MakeFix32Test, RoundsToTheNearestStep) {
  TW_FIX32 fix = MakeFix32(GetParam().value);
  EXPECT_EQ(fix.Whole, GetParam().whole);
  EXPECT_EQ(fix.Frac, GetParam().frac);
}

INSTANTIATE_TEST_SUITE_P(Values, MakeFix32Test,
                         ::testing::Values(Fix32Case{300.0f, 300, 0}, Fix32Case{0.5f, 0, 32768},
                                           Fix32Case{228.0f, 228, 0}, Fix32Case{8.25f, 8, 16384},
                                           Fix32Case{0.0f, 0, 0},
                                           // Values a step cannot hold: 6553.6 steps up, 166461.44 down,
                                           // and 65535.67 up into the whole part.
                                           Fix32Case{0.1f, 0, 6554}, Fix32Case{2.54f, 2, 35389},
                                           Fix32Case{0.999995f, 1, 0}));

// Records the size of every block and can refuse to allocate or to lock.
struct RecordingAllocator {
  // The state is static because the allocator table holds plain function pointers, which carry no
  // object with them.
  static std::vector<uint32_t> sizes;
  static bool refuseAllocation;
  static bool refuseLock;
  static int released;
  static TW_HANDLE Allocate(uint32_t size) {
    // The size is noted before the refusal is decided, so a refused request is recorded too.
    sizes.push_back(size);
    return refuseAllocation ? nullptr : kPlatformContainerAllocator.allocate(size);
  }
  // A refused lock never reaches the platform, so no unlock is owed for it.
  static void* Lock(TW_HANDLE handle) { return refuseLock ? nullptr : kPlatformContainerAllocator.lock(handle); }
  static void Release(TW_HANDLE handle) {
    ++released;
    kPlatformContainerAllocator.release(handle);
  }
};
std::vector<uint32_t> RecordingAllocator::sizes;
bool RecordingAllocator::refuseAllocation;
bool RecordingAllocator::refuseLock;
int RecordingAllocator::released;

class ContainerTest : public ::testing::Test {
 protected:
  // The static records outlive each test, so they are cleared here before the recording table goes
  // in.
  void SetUp() override {
    RecordingAllocator::sizes.clear();
    RecordingAllocator::refuseAllocation = false;
    RecordingAllocator::refuseLock = false;
    RecordingAllocator::released = 0;
    gContainerAllocator = &recording_;
  }
  // The global points into this fixture, so it must go back to the platform's table before the
  // fixture is destroyed.
  void TearDown() override { gContainerAllocator = &kPlatformContainerAllocator; }

  // Unlock and size go straight to the platform; the handles are the platform's own, so both kinds
  // of entry can be mixed.
  const ContainerAllocator recording_ = {RecordingAllocator::Allocate, RecordingAllocator::Lock,
                                         kPlatformContainerAllocator.unlock, RecordingAllocator::Release,
                                         kPlatformContainerAllocator.size};
  TW_CAPABILITY capability_ = {ICAP_BITDEPTH, 0, nullptr};
};

TEST_F(ContainerTest, OneValueIsSixBytes) {
  // 0xFFFF is -1 as a signed 16-bit value; it must come back as 0xFFFF, not sign-extended to
  // 0xFFFFFFFF.
  ASSERT_EQ(MakeOneValueContainer(&capability_, TWTY_INT16, 0xFFFF), TWCC_SUCCESS);
  // A 2-byte item type and a 4-byte item, whatever the type's own size.
  EXPECT_EQ(RecordingAllocator::sizes, std::vector<uint32_t>{6});
  Container c = TakeContainer(&capability_);
  EXPECT_EQ(c.conType, TWON_ONEVALUE);
  EXPECT_EQ(c.itemType, TWTY_INT16);
  EXPECT_EQ(c.items, std::vector<uint32_t>{0xFFFF});
}

TEST_F(ContainerTest, EnumerationIsHeaderItemsAndOne) {
  const TW_UINT16 depths[3] = {1, 8, 16};
  // The current and default index differ, so swapping them would fail the checks below.
  ASSERT_EQ(MakeEnumContainer(&capability_, EnumHeader{TWTY_UINT16, 3, 2, 1}, depths), TWCC_SUCCESS);
  // 14 bytes of header, three items of 2 bytes and one byte more: 21.
  EXPECT_EQ(RecordingAllocator::sizes, std::vector<uint32_t>{14 + 6 + 1});
  Container c = TakeContainer(&capability_);
  EXPECT_EQ(c.conType, TWON_ENUMERATION);
  EXPECT_EQ(c.items, (std::vector<uint32_t>{1, 8, 16}));
  EXPECT_EQ(c.currentIndex, 2u);
  EXPECT_EQ(c.defaultIndex, 1u);
}

TEST_F(ContainerTest, ArrayOfFramesUsesSixteenBytesAnItem) {
  const TW_FRAME frames[2] = {};
  ASSERT_EQ(MakeArrayContainer(&capability_, ArrayHeader{TWTY_FRAME, 2}, frames), TWCC_SUCCESS);
  // 6 bytes of header, two frames of 16 bytes and one byte more: 39.
  EXPECT_EQ(RecordingAllocator::sizes, std::vector<uint32_t>{6 + 32 + 1});
  EXPECT_EQ(capability_.ConType, TWON_ARRAY);
  TakeContainer(&capability_);
}

TEST_F(ContainerTest, NoMemoryIsLowMemoryWithoutAContainer) {
  RecordingAllocator::refuseAllocation = true;
  // A non-null handle is planted first, so the null check below proves that the builder clears it
  // on failure.
  capability_.hContainer = &capability_;
  EXPECT_EQ(MakeOneValueContainer(&capability_, TWTY_UINT16, 8), TWCC_LOWMEMORY);
  // The unary plus passes a copy: EXPECT_EQ takes references, which a field of a packed TWAIN
  // structure may not allow.
  EXPECT_EQ(+capability_.hContainer, nullptr);
}

TEST_F(ContainerTest, AContainerThatCannotBeLockedIsGivenBack) {
  RecordingAllocator::refuseLock = true;
  const TW_UINT16 items[2] = {8, 16};
  EXPECT_EQ(MakeEnumContainer(&capability_, EnumHeader{TWTY_UINT16, 2, 0, 0}, items), TWCC_LOWMEMORY);
  EXPECT_EQ(+capability_.hContainer, nullptr);
  // The block was allocated before the lock failed, so exactly one release keeps it from leaking.
  EXPECT_EQ(RecordingAllocator::released, 1);
}

// The 32 bits put into a one-value container and what the reader is expected to leave in the
// caller's variable.
struct ReadCase {
  TW_UINT16 itemType;
  uint32_t stored;
  uint32_t read;
};

class ReadItemTest : public ContainerTest, public ::testing::WithParamInterface<ReadCase> {};

TEST_P(ReadItemTest, ReadsAsTheItemTypeSays) {
  ASSERT_EQ(MakeOneValueContainer(&capability_, GetParam().itemType, GetParam().stored), TWCC_SUCCESS);
  // A marker that shows whether the reader wrote anything. For TWTY_FIX32 it returns true yet
  // leaves the marker in place, so true alone does not mean a value was read.
  uint32_t value = 0xDEAD;
  EXPECT_TRUE(ReadOneValueItem(&capability_, &value));
  EXPECT_EQ(value, GetParam().read);
  gContainerAllocator->release(capability_.hContainer);
}

// Narrow types keep only their low bits, without sign extension: 0x12345678 as TWTY_UINT8 reads
// 0x78, and 0x1234FFFF as TWTY_INT16 reads 0xFFFF.
INSTANTIATE_TEST_SUITE_P(Types, ReadItemTest,
                         ::testing::Values(ReadCase{TWTY_UINT8, 0x12345678, 0x78},
                                           ReadCase{TWTY_INT16, 0x1234FFFF, 0xFFFF},
                                           ReadCase{TWTY_BOOL, 1, 1},
                                           ReadCase{TWTY_UINT32, 0x12345678, 0x12345678},
                                           ReadCase{TWTY_FIX32, 0x12345678, 0xDEAD}));

TEST_F(ContainerTest, EnumerationItemsAreReadByIndexWithinTheItems) {
  // 0x70000 does not fit in 16 bits; a reader that cut items to a word would return 0.
  const uint32_t items[3] = {10, 20, 0x70000};
  ASSERT_EQ(MakeEnumContainer(&capability_, EnumHeader{TWTY_UINT32, 3, 0, 0}, items), TWCC_SUCCESS);
  uint32_t value = 0;
  EXPECT_TRUE(ReadEnumItem(&capability_, &value, 2));
  EXPECT_EQ(value, 0x70000u);
  EXPECT_FALSE(ReadEnumItem(&capability_, &value, 3));
  // A refused index leaves the caller's value as the last good read set it.
  EXPECT_EQ(value, 0x70000u);
  gContainerAllocator->release(capability_.hContainer);
}

// A host's handle may be larger than its items: an index past the host's own
// count but inside that slack is still refused, and its bytes are not read.
TEST_F(ContainerTest, EnumerationIndexPastTheCountIsRefusedInsideTheHandlesSlack) {
  // The last two items are distinct nonzero markers, so a read of the slack would show up in the
  // value.
  const uint32_t items[5] = {10, 20, 30, 0x5AC4, 0x5AC5};
  ASSERT_EQ(MakeEnumContainer(&capability_, EnumHeader{TWTY_UINT32, 5, 0, 0}, items), TWCC_SUCCESS);
  auto* block = static_cast<TW_ENUMERATION*>(gContainerAllocator->lock(capability_.hContainer));
  ASSERT_NE(block, nullptr);
  // Only the count shrinks; the block keeps its 14 + 20 + 1 = 35 bytes. Item 4 ends at byte 34, so
  // a check against the block's size alone would let it through.
  block->NumItems = 3;
  gContainerAllocator->unlock(capability_.hContainer);
  uint32_t value = 0;
  EXPECT_TRUE(ReadEnumItem(&capability_, &value, 2));
  EXPECT_EQ(value, 30u);
  for (uint32_t index : {3u, 4u}) {
    EXPECT_FALSE(ReadEnumItem(&capability_, &value, index)) << index;
    EXPECT_EQ(value, 30u) << index;
  }
  gContainerAllocator->release(capability_.hContainer);
}

}  // namespace
