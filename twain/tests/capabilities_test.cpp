// DAT_CAPABILITY: what each message answers for the fifteen capabilities,
// what MSG_SET accepts and what MSG_RESET restores.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "state/data_source_state.h"
#include "twain/capabilities.h"
#include "twain/host_choices.h"
#include "twain/tests/twain_test_support.h"

namespace {

using Items = std::vector<uint32_t>;

// An open source over an image of 8.5 x 11 inches offering 75, 150 and 300 dpi,
// with no frame known that enabling would start from: the answers fall back on
// the image's own resolution.
class CapabilityTest : public TwainModuleTest {
 protected:
  // The order matters. Opening the source resets its state and loads a start frame through
  // LoadStartFrame, so the image values are written after Open and the start frame is cleared
  // last. A failed ASSERT here keeps the test body from running on a source that is not open.
  void SetUp() override {
    TwainModuleTest::SetUp();
    ASSERT_EQ(Open(), TWRC_SUCCESS);
    gScanAreaInches = {8.5, 11.0};
    gResolutionList.count = 3;
    gResolutionList.values[0] = 75;
    gResolutionList.values[1] = 150;
    gResolutionList.values[2] = 300;
    SetStartFrame(nullptr);
  }

  // Returns the bare return code, which tells TWRC_CHECKSTATUS from TWRC_SUCCESS; the condition
  // code stays in gConditionCode for the test to read.
  TW_UINT16 Ask(TW_UINT16 message, TW_CAPABILITY* capability) {
    return Call(DG_CONTROL, DAT_CAPABILITY, message, capability);
  }

  // For messages that are expected to succeed. Some resets succeed without building a container;
  // the handle is then still null and an empty Container comes back, whose conType of 0 the reset
  // tests look for.
  Container Answer(TW_UINT16 message, TW_UINT16 cap) {
    TW_CAPABILITY capability = {cap, 0, nullptr};
    EXPECT_EQ(Ask(message, &capability), TWRC_SUCCESS) << "condition " << gConditionCode;
    if (!capability.hContainer) return Container{};
    return TakeContainer(&capability);
  }

  // MSG_SET with a container the test builds; the condition code it leaves.
  TW_UINT16 SetOneValue(TW_UINT16 cap, TW_UINT16 itemType, uint32_t value) {
    // The container type starts at 0 and the handle at null; the Make call fills in both the block
    // and its kind. The same start is used wherever a test builds a container.
    TW_CAPABILITY capability = {cap, 0, nullptr};
    EXPECT_EQ(MakeOneValueContainer(&capability, itemType, value), TWCC_SUCCESS);
    return SetWith(&capability);
  }
  // The argument current is an index into items, not a value: {0, 1, 2, 5} with current 0 names
  // pixel type 0. The default index is fixed at 0, and the items are 16 bits wide.
  TW_UINT16 SetEnumeration(TW_UINT16 cap, const std::vector<TW_UINT16>& items, uint32_t current) {
    TW_CAPABILITY capability = {cap, 0, nullptr};
    EXPECT_EQ(MakeEnumContainer(&capability, EnumHeader{TWTY_UINT16, static_cast<uint32_t>(items.size()), current, 0},
                                items.data()),
              TWCC_SUCCESS);
    return SetWith(&capability);
  }
  // Gives back the condition code and drops the return code, so a set answered with
  // TWRC_CHECKSTATUS looks like success here. Tests that need the difference call Ask themselves.
  TW_UINT16 SetWith(TW_CAPABILITY* capability) {
    // Kept from before the call, so that a handle replaced by the source is noticed and the block
    // the test allocated is the one released.
    TW_HANDLE hostsContainer = capability->hContainer;
    Ask(MSG_SET, capability);
    // The unary plus makes a copy of the handle. EXPECT_EQ takes its arguments by reference, and a
    // reference to a member of a structure packed to 2 bytes may be misaligned or refused by the
    // compiler.
    EXPECT_EQ(+capability->hContainer, hostsContainer) << "MSG_SET builds no container";
    gContainerAllocator->release(hostsContainer);
    return gConditionCode;
  }
};

TEST_F(CapabilityTest, SupportedCapabilitiesInTheirOrder) {
  Container c = Answer(MSG_GET, CAP_SUPPORTEDCAPS);
  EXPECT_EQ(c.conType, TWON_ARRAY);
  EXPECT_EQ(c.itemType, TWTY_UINT16);
  // The whole vector is compared, so a capability that is added, dropped or moved fails the test.
  // The numbers are written out and not taken from the constants, which makes a changed constant
  // show as well.
  EXPECT_EQ(c.items, (Items{0x0001, 0x1005, 0x100E, 0x0100, 0x1120, 0x1112, 0x1111, 0x111F, 0x112B, 0x111C, 0x0101,
                            0x0102, 0x0103, 0x1118, 0x1119}));
}

// One answer: the container type, item type, items and, for enumerations, the indexes.
struct AnswerCase {
  // Becomes the last part of the test's name, so it must be letters and digits and differ from the
  // other names of the same instantiation.
  const char* name;
  TW_UINT16 message;
  TW_UINT16 cap;
  // Runs after SetUp, on top of a freshly opened source, and just before the question is asked.
  void (*setup)();
  TW_UINT16 conType;
  TW_UINT16 itemType;
  Items items;
  // A position in items, not a value. Both indexes are compared for enumerations only; the
  // one-value cases carry 0, 0 as filler.
  uint32_t currentIndex;
  uint32_t defaultIndex;
};

// Lets the test call setup without a null check when the state after opening is what the case
// needs.
void Nothing() {}
// The pixel type is left at RGB, as opening set it, so the depths offered are those of RGB.
void SixteenBitImage() { gDataSourceState.deviceHas16Bits = true; }
void Gray16Bit() {
  gDataSourceState.deviceHas16Bits = true;
  gPixelType = TWPT_GRAY;
}
void Bw() { gPixelType = TWPT_BW; }
// Written straight into the global because a host's set of CMYK is answered with RGB instead, as
// the CmykOverNative case shows. The device is given 16 bits too, so that BitDepthCmyk proves CMYK
// stays at 8 even then.
void Cmyk() {
  gDataSourceState.deviceHas16Bits = true;
  gPixelType = TWPT_CMYK;
}
void MemoryTransfer() { gXferMech = TWSX_MEMORY; }
void OneImage() { gXferCount = 1; }
// Changes grey alone while the pixel type is still RGB. PixelFlavorOpen expects 0, so an open
// source answers with the flavour of the current pixel type and not with grey's.
void GrayFlavorVanilla() { gPixelFlavor[TWPT_GRAY] = TWPF_VANILLA; }
// A 16-bit grey session being transferred while the host's choice is RGB.
void Transferring16BitGray() {
  // gPixelType stays RGB, whose flavour is 0. An answer of 1 can therefore only come from grey's
  // entry, reached through the image mode of the session; the default asked in the same state is
  // still 0.
  gPixelFlavor[TWPT_GRAY] = TWPF_VANILLA;
  gSession->imageMode = 10;
  gTwainState = kStateTransferReady;
}
// The same session while an image of it is being transferred.
void InTransfer16BitGray() {
  Transferring16BitGray();
  // Must follow the call above, which sets the state to transfer ready.
  gTwainState = kStateTransferring;
}

// Resolutions as the 32-bit word a FIX32 item occupies. The second argument is the fraction in
// 65536ths, so 8.5 is written Fix32Bits(8, 32768) in the tables below.
const uint32_t k75 = Fix32Bits(75, 0);
const uint32_t k150 = Fix32Bits(150, 0);
const uint32_t k300 = Fix32Bits(300, 0);

// Joins the open-source fixture to the table, so each case starts from its own SetUp and nothing
// that a setup function changes reaches the next case.
class AnswerTest : public CapabilityTest, public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(AnswerTest, BuildsTheContainer) {
  const AnswerCase& c = GetParam();
  c.setup();
  Container answer = Answer(c.message, c.cap);
  EXPECT_EQ(answer.conType, c.conType);
  EXPECT_EQ(answer.itemType, c.itemType);
  EXPECT_EQ(answer.items, c.items);
  // A one value has no index fields, so there is nothing to compare for the other container type.
  if (c.conType == TWON_ENUMERATION) {
    EXPECT_EQ(answer.currentIndex, c.currentIndex);
    EXPECT_EQ(answer.defaultIndex, c.defaultIndex);
  }
}

constexpr TW_UINT16 kOne = TWON_ONEVALUE;
constexpr TW_UINT16 kEnum = TWON_ENUMERATION;

// For pixel types the index and the value differ: the offered list is {0, 1, 2, 5}, so CMYK, value
// 5, is current index 3, while the default stays at index 2, which is RGB. Likewise memory
// transfer has the value 2 but stands at index 1 of {0, 2}. The resolutions point at index 2, the
// 300 dpi that closes the list.
INSTANTIATE_TEST_SUITE_P(
    Get, AnswerTest,
    ::testing::Values(
        AnswerCase{"XferCountAsSet", MSG_GET, CAP_XFERCOUNT, OneImage, kOne, TWTY_INT16, {1}, 0, 0},
        AnswerCase{"UiControllable", MSG_GET, CAP_UICONTROLLABLE, Nothing, kOne, TWTY_BOOL, {0}, 0, 0},
        AnswerCase{"Compression", MSG_GET, ICAP_COMPRESSION, Nothing, kOne, TWTY_UINT16, {0}, 0, 0},
        AnswerCase{"PlanarChunky", MSG_GET, ICAP_PLANARCHUNKY, Nothing, kOne, TWTY_UINT16, {0}, 0, 0},
        AnswerCase{"PhysicalWidth", MSG_GET, ICAP_PHYSICALWIDTH, Nothing, kOne, TWTY_FIX32, {Fix32Bits(8, 32768)}, 0,
                   0},
        AnswerCase{"PhysicalHeight", MSG_GET, ICAP_PHYSICALHEIGHT, Nothing, kOne, TWTY_FIX32, {Fix32Bits(11, 0)}, 0, 0},
        AnswerCase{"PixelFlavorOfRgb", MSG_GET, ICAP_PIXELFLAVOR, Nothing, kOne, TWTY_UINT16, {0}, 0, 0},
        AnswerCase{"PixelFlavorOfCmyk", MSG_GET, ICAP_PIXELFLAVOR, Cmyk, kOne, TWTY_UINT16, {1}, 0, 0},
        AnswerCase{"BitDepth8", MSG_GET, ICAP_BITDEPTH, Nothing, kOne, TWTY_UINT16, {8}, 0, 0},
        AnswerCase{"BitDepth16", MSG_GET, ICAP_BITDEPTH, SixteenBitImage, kEnum, TWTY_UINT16, {8, 16}, 0, 0},
        AnswerCase{"BitDepthBw", MSG_GET, ICAP_BITDEPTH, Bw, kOne, TWTY_UINT16, {1}, 0, 0},
        AnswerCase{"BitDepthCmyk", MSG_GET, ICAP_BITDEPTH, Cmyk, kOne, TWTY_UINT16, {8}, 0, 0},
        AnswerCase{"BitOrder", MSG_GET, ICAP_BITORDER, Nothing, kOne, TWTY_UINT16, {1}, 0, 0},
        AnswerCase{"PixelTypeRgb", MSG_GET, ICAP_PIXELTYPE, Nothing, kEnum, TWTY_UINT16, {0, 1, 2, 5}, 2, 2},
        AnswerCase{"PixelTypeCmyk", MSG_GET, ICAP_PIXELTYPE, Cmyk, kEnum, TWTY_UINT16, {0, 1, 2, 5}, 3, 2},
        AnswerCase{"Units", MSG_GET, ICAP_UNITS, Nothing, kOne, TWTY_UINT16, {0}, 0, 0},
        AnswerCase{"XferMechNative", MSG_GET, ICAP_XFERMECH, Nothing, kEnum, TWTY_UINT16, {0, 2}, 0, 0},
        AnswerCase{"XferMechMemory", MSG_GET, ICAP_XFERMECH, MemoryTransfer, kEnum, TWTY_UINT16, {0, 2}, 1, 0},
        // Before enabling, without the host's choice: the image's own resolution, current and default.
        AnswerCase{"XResolution", MSG_GET, ICAP_XRESOLUTION, Nothing, kEnum, TWTY_FIX32, {k75, k150, k300}, 2, 2},
        AnswerCase{"YResolution", MSG_GET, ICAP_YRESOLUTION, Nothing, kEnum, TWTY_FIX32, {k75, k150, k300}, 2, 2}),
    [](const ::testing::TestParamInfo<AnswerCase>& info) { return std::string(info.param.name); });

// A transfer count of 65535 appears as 0xFFFF, which is -1 when read as a 16-bit signed item. Bit
// depth is the exception to the one-value answers: where 8 and 16 are both possible, even
// MSG_GETCURRENT returns an enumeration. Names such as Compression may repeat those of the Get
// cases, since the instantiation prefix keeps them apart.
INSTANTIATE_TEST_SUITE_P(
    GetCurrentAndDefault, AnswerTest,
    ::testing::Values(
        AnswerCase{"XferCountCurrent", MSG_GETCURRENT, CAP_XFERCOUNT, OneImage, kOne, TWTY_INT16, {1}, 0, 0},
        AnswerCase{"XferCountCurrentAny", MSG_GETCURRENT, CAP_XFERCOUNT, Nothing, kOne, TWTY_INT16, {0xFFFF}, 0, 0},
        AnswerCase{"XferCountDefault", MSG_GETDEFAULT, CAP_XFERCOUNT, OneImage, kOne, TWTY_INT16, {0xFFFF}, 0, 0},
        AnswerCase{"Compression", MSG_GETCURRENT, ICAP_COMPRESSION, Nothing, kOne, TWTY_UINT16, {0}, 0, 0},
        AnswerCase{"PlanarChunky", MSG_GETDEFAULT, ICAP_PLANARCHUNKY, Nothing, kOne, TWTY_UINT16, {0}, 0, 0},
        AnswerCase{"Units", MSG_GETCURRENT, ICAP_UNITS, Nothing, kOne, TWTY_UINT16, {0}, 0, 0},
        AnswerCase{"PhysicalWidth", MSG_GETCURRENT, ICAP_PHYSICALWIDTH, Nothing, kOne, TWTY_FIX32,
                   {Fix32Bits(8, 32768)}, 0, 0},
        AnswerCase{"PixelType", MSG_GETCURRENT, ICAP_PIXELTYPE, Cmyk, kOne, TWTY_UINT16, {5}, 0, 0},
        AnswerCase{"PixelTypeDefault", MSG_GETDEFAULT, ICAP_PIXELTYPE, Cmyk, kOne, TWTY_UINT16, {2}, 0, 0},
        AnswerCase{"XferMechCurrent", MSG_GETCURRENT, ICAP_XFERMECH, MemoryTransfer, kOne, TWTY_UINT16, {2}, 0, 0},
        AnswerCase{"XferMechDefault", MSG_GETDEFAULT, ICAP_XFERMECH, MemoryTransfer, kOne, TWTY_UINT16, {0}, 0, 0},
        AnswerCase{"XResolutionWithoutFrame", MSG_GETCURRENT, ICAP_XRESOLUTION, Nothing, kOne, TWTY_FIX32, {k300},
                   0, 0},
        AnswerCase{"YResolutionDefault", MSG_GETDEFAULT, ICAP_YRESOLUTION, Nothing, kOne, TWTY_FIX32, {k300}, 0, 0},
        AnswerCase{"PixelFlavorOpen", MSG_GETCURRENT, ICAP_PIXELFLAVOR, GrayFlavorVanilla, kOne, TWTY_UINT16, {0}, 0,
                   0},
        AnswerCase{"PixelFlavorFollowsTheSession", MSG_GETCURRENT, ICAP_PIXELFLAVOR, Transferring16BitGray, kOne,
                   TWTY_UINT16, {1}, 0, 0},
        AnswerCase{"PixelFlavorInTransfer", MSG_GETCURRENT, ICAP_PIXELFLAVOR, InTransfer16BitGray, kOne, TWTY_UINT16,
                   {1}, 0, 0},
        AnswerCase{"PixelFlavorDefaultCmyk", MSG_GETDEFAULT, ICAP_PIXELFLAVOR, Cmyk, kOne, TWTY_UINT16, {1}, 0, 0},
        AnswerCase{"PixelFlavorDefaultInSession", MSG_GETDEFAULT, ICAP_PIXELFLAVOR, Transferring16BitGray, kOne,
                   TWTY_UINT16, {0}, 0, 0},
        AnswerCase{"BitDepthWithoutFrame", MSG_GETCURRENT, ICAP_BITDEPTH, Gray16Bit, kEnum, TWTY_UINT16, {8, 16}, 0, 0},
        AnswerCase{"BitDepthBw", MSG_GETDEFAULT, ICAP_BITDEPTH, Bw, kOne, TWTY_UINT16, {1}, 0, 0},
        AnswerCase{"BitOrder", MSG_GETCURRENT, ICAP_BITORDER, Nothing, kOne, TWTY_UINT16, {1}, 0, 0}),
    [](const ::testing::TestParamInfo<AnswerCase>& info) { return std::string(info.param.name); });

// The fields are written by byte offset and read back through the capability answers, so a shift
// in the layout of the frame record makes this fail. The test source is still open with native
// transfer, yet the frame's 16 bits are named as current.
TEST_F(CapabilityTest, CurrentFrameGivesResolutionAndDepth) {
  // Zeroed, so the fields not written read as 0, and aligned to 8 bytes so that the cast to a
  // record pointer below is properly aligned.
  alignas(8) uint8_t frame[2080] = {};
  const int16_t dpi = 600;
  std::memcpy(frame + 922, &dpi, 2);
  frame[928] = 16;
  gCurrentFrame = reinterpret_cast<FrameRecord*>(frame);
  gDataSourceState.deviceHas16Bits = true;

  EXPECT_EQ(Answer(MSG_GETCURRENT, ICAP_XRESOLUTION).items, Items{Fix32Bits(600, 0)});
  Container depth = Answer(MSG_GETCURRENT, ICAP_BITDEPTH);
  EXPECT_EQ(depth.items, (Items{8, 16}));
  // Index 1 of {8, 16} is the frame's 16 bits; the default remains index 0, the 8 bits.
  EXPECT_EQ(depth.currentIndex, 1u);
  EXPECT_EQ(depth.defaultIndex, 0u);
  // The global points into a local array and must be cleared before the array goes out of scope,
  // or later code would follow a dangling pointer.
  gCurrentFrame = nullptr;
}

TEST_F(CapabilityTest, PixelFlavorOutsideASessionBuildsNothingAndFails) {
  // The state is forced back without closing the source, so the state alone is what makes the
  // question out of sequence.
  gTwainState = kStateLoaded;
  TW_CAPABILITY capability = {ICAP_PIXELFLAVOR, 0, nullptr};
  EXPECT_EQ(Ask(MSG_GETCURRENT, &capability), TWRC_FAILURE);
  EXPECT_EQ(gConditionCode, TWCC_SEQERROR);
  // A failed question must leave the handle null, because a host would otherwise be given a block
  // to free along with the failure.
  EXPECT_EQ(+capability.hContainer, nullptr);
}

// The return code is not listed, as a refusal is TWRC_FAILURE in each case; what varies is the
// reason left in the condition code.
struct RefusalCase {
  TW_UINT16 message;
  TW_UINT16 cap;
  TW_UINT16 conditionCode;
};

class RefusalTest : public CapabilityTest, public ::testing::WithParamInterface<RefusalCase> {};

// Starts with a null handle and expects it to be null still, so a container built before the
// refusal was decided would be caught.
TEST_P(RefusalTest, FailsWithoutAContainer) {
  TW_CAPABILITY capability = {GetParam().cap, 0, nullptr};
  EXPECT_EQ(Ask(GetParam().message, &capability), TWRC_FAILURE);
  EXPECT_EQ(gConditionCode, GetParam().conditionCode);
  EXPECT_EQ(+capability.hContainer, nullptr);
}

// Two reasons are kept apart. TWCC_BADCAP means the capability is unknown, such as 0x1001, or does
// not take this message, such as a reset of the compression. TWCC_BADPROTOCOL blames the message
// itself: units are known and answer MSG_GET, but not MSG_GETFIRST, MSG_GETNEXT or
// MSG_QUERYSUPPORT.
INSTANTIATE_TEST_SUITE_P(Refusals, RefusalTest,
                         ::testing::Values(RefusalCase{MSG_GET, 0x1001, TWCC_BADCAP},
                                           RefusalCase{MSG_GETCURRENT, CAP_SUPPORTEDCAPS, TWCC_BADCAP},
                                           RefusalCase{MSG_GETDEFAULT, CAP_UICONTROLLABLE, TWCC_BADCAP},
                                           RefusalCase{MSG_RESET, ICAP_COMPRESSION, TWCC_BADCAP},
                                           RefusalCase{MSG_RESET, ICAP_PIXELFLAVOR, TWCC_BADCAP},
                                           RefusalCase{MSG_GETFIRST, ICAP_UNITS, TWCC_BADPROTOCOL},
                                           RefusalCase{MSG_GETNEXT, ICAP_UNITS, TWCC_BADPROTOCOL},
                                           RefusalCase{MSG_QUERYSUPPORT, ICAP_UNITS, TWCC_BADPROTOCOL}));

TEST_F(CapabilityTest, ResetAnswersAndRestores) {
  // All three start away from their defaults; otherwise a reset that did nothing would pass.
  gXferMech = TWSX_MEMORY;
  gXferCount = 1;
  gPixelType = TWPT_GRAY;
  EXPECT_EQ(Answer(MSG_RESET, ICAP_XFERMECH).items, Items{0});
  EXPECT_EQ(gXferMech, TWSX_NATIVE);
  Container count = Answer(MSG_RESET, CAP_XFERCOUNT);
  EXPECT_EQ(count.itemType, TWTY_INT16);
  EXPECT_EQ(count.items, Items{0xFFFF});
  // The count is held as 65535 and told as 0xFFFF in a signed 16-bit item, so the two expectations
  // describe one value.
  EXPECT_EQ(gXferCount, 65535u);
  EXPECT_EQ(Answer(MSG_RESET, ICAP_PIXELTYPE).items, Items{TWPT_RGB});
  EXPECT_EQ(gPixelType, TWPT_RGB);
  // These resets succeed but build no container, so a host that wants the restored value has to
  // ask for it afterwards.
  for (TW_UINT16 cap : {ICAP_UNITS, ICAP_BITORDER, ICAP_XRESOLUTION, ICAP_YRESOLUTION}) {
    EXPECT_EQ(Answer(MSG_RESET, cap).conType, 0) << cap;
  }
}

// Resetting the bit depth restores more than the depth: pixel type, depth flags and flavours all
// go back. CMYK is set first because it comes in 8 bits only. An answer of {8, 16} thus shows that
// the pixel type was back at RGB before the container was built.
TEST_F(CapabilityTest, ResetBitDepthAnswersForRgbAndRestoresEveryDefault) {
  gDataSourceState.deviceHas16Bits = true;
  gPixelType = TWPT_CMYK;
  gBitDepthFlags[TWPT_GRAY][kDepth16] = 1;
  gPixelFlavor[TWPT_BW] = TWPF_VANILLA;
  Container depth = Answer(MSG_RESET, ICAP_BITDEPTH);
  EXPECT_EQ(depth.conType, TWON_ENUMERATION);
  EXPECT_EQ(depth.items, (Items{8, 16}));
  EXPECT_EQ(gPixelType, TWPT_RGB);
  EXPECT_FALSE(gBitDepthFlags[TWPT_GRAY][kDepth16]);
  EXPECT_EQ(gPixelFlavor[TWPT_BW], TWPF_CHOCOLATE);
  // Without 16 bits on the device the same reset has a single depth left to name.
  gDataSourceState.deviceHas16Bits = false;
  EXPECT_EQ(Answer(MSG_RESET, ICAP_BITDEPTH).items, Items{8});
}

TEST_F(CapabilityTest, DefaultsAfterOpen) {
  EXPECT_EQ(gPixelType, TWPT_RGB);
  EXPECT_EQ(gXferMech, TWSX_NATIVE);
  // The 8-bit and black-and-white wishes hold for their pixel types side by side, although RGB is
  // the current one. The memory wishes are false, as the transfer mechanism starts as native.
  EXPECT_TRUE(WantsBw1());
  EXPECT_TRUE(WantsGray8());
  EXPECT_TRUE(WantsRgb8());
  EXPECT_FALSE(WantsRgb16Memory());
  EXPECT_FALSE(WantsGray16Memory());
  EXPECT_FALSE(WantsCmyk8Memory());
  // Indexed by pixel type, so the last entry, 5, is CMYK, the one type that starts as vanilla. The
  // memcmp also relies on gPixelFlavor having 16-bit elements.
  const TW_UINT16 flavors[6] = {0, 0, 0, 0, 0, 1};
  EXPECT_EQ(std::memcmp(gPixelFlavor, flavors, sizeof flavors), 0);
}

// A count is -1 (any) or positive; what is taken every answer names, what
// is refused changes nothing.
TEST_F(CapabilityTest, XferCountSetIsWhatTheAnswersName) {
  EXPECT_EQ(SetOneValue(CAP_XFERCOUNT, TWTY_INT16, 1), TWCC_SUCCESS);
  EXPECT_EQ(Answer(MSG_GET, CAP_XFERCOUNT).items, Items{1});
  EXPECT_EQ(Answer(MSG_GETCURRENT, CAP_XFERCOUNT).items, Items{1});
  EXPECT_EQ(Answer(MSG_GETDEFAULT, CAP_XFERCOUNT).items, Items{0xFFFF});
  EXPECT_TRUE(IsTransferCountLimited());
  // As signed 16-bit numbers these are 0, -7 and -32768. A check that read the item as unsigned
  // would let the last two through as large counts.
  for (uint32_t refused : {0u, 0xFFF9u, 0x8000u}) {
    EXPECT_EQ(SetOneValue(CAP_XFERCOUNT, TWTY_INT16, refused), TWCC_BADVALUE) << refused;
    EXPECT_EQ(Answer(MSG_GETCURRENT, CAP_XFERCOUNT).items, Items{1}) << refused;
  }
  // 0xFFFF is -1, any number of images, and lifts the limit that the count of 1 had set.
  EXPECT_EQ(SetOneValue(CAP_XFERCOUNT, TWTY_INT16, 0xFFFF), TWCC_SUCCESS);
  EXPECT_FALSE(IsTransferCountLimited());
}

TEST_F(CapabilityTest, PixelTypeSetAcceptsOnlyTheOfferedTypes) {
  EXPECT_EQ(SetOneValue(ICAP_PIXELTYPE, TWTY_UINT16, TWPT_GRAY), TWCC_SUCCESS);
  EXPECT_EQ(gPixelType, TWPT_GRAY);
  // Index 0 of the list is value 0, so the set moves the type from grey to black and white; the
  // other items are not taken as choices.
  EXPECT_EQ(SetEnumeration(ICAP_PIXELTYPE, {0, 1, 2, 5}, 0), TWCC_SUCCESS);
  EXPECT_EQ(gPixelType, TWPT_BW);
  // 3 and 4 lie between the offered 2 and 5, so a plain range check would not be enough. 9 and
  // 0xFFFF lie beyond the last offered type.
  for (uint32_t refused : {3u, 4u, 9u, 0xFFFFu}) {
    EXPECT_EQ(SetOneValue(ICAP_PIXELTYPE, TWTY_UINT16, refused), TWCC_BADVALUE) << refused;
  }
  EXPECT_EQ(SetEnumeration(ICAP_PIXELTYPE, {0, 1}, 7), TWCC_BADVALUE);  // current index beyond the items
  EXPECT_EQ(gPixelType, TWPT_BW);
  // An array has no current index, so it cannot say which type is meant. The container kind is
  // refused with TWCC_BADCAP, unlike a wrong value in an accepted kind.
  TW_CAPABILITY array = {ICAP_PIXELTYPE, 0, nullptr};
  const TW_UINT16 types[1] = {TWPT_BW};
  ASSERT_EQ(MakeArrayContainer(&array, ArrayHeader{TWTY_UINT16, 1}, types), TWCC_SUCCESS);
  EXPECT_EQ(SetWith(&array), TWCC_BADCAP);
}

TEST_F(CapabilityTest, XferMechSetAcceptsNativeAndMemoryOnly) {
  EXPECT_EQ(SetOneValue(ICAP_XFERMECH, TWTY_UINT16, TWSX_MEMORY), TWCC_SUCCESS);
  EXPECT_EQ(gXferMech, TWSX_MEMORY);
  // A refused mechanism changes nothing.
  EXPECT_EQ(SetOneValue(ICAP_XFERMECH, TWTY_UINT16, TWSX_FILE), TWCC_BADVALUE);
  EXPECT_EQ(gXferMech, TWSX_MEMORY);
  EXPECT_EQ(SetOneValue(ICAP_XFERMECH, TWTY_UINT16, 5), TWCC_BADVALUE);
  EXPECT_EQ(gXferMech, TWSX_MEMORY);
  // Item 1 is 2, memory transfer, which is accepted as a one value above. It is the enumeration
  // that is refused here, whereas the pixel type takes one.
  EXPECT_EQ(SetEnumeration(ICAP_XFERMECH, {0, 2}, 1), TWCC_BADVALUE);
}

// Depth choices are kept per pixel type, and the wish for 16 bits is kept apart from whether it
// can be delivered. The steps build on each other: later expectations depend on the flags that
// earlier sets left.
TEST_F(CapabilityTest, BitDepthSetChangesOnlyTheCurrentPixelType) {
  gDataSourceState.deviceHas16Bits = true;
  EXPECT_EQ(SetOneValue(ICAP_PIXELTYPE, TWTY_UINT16, TWPT_GRAY), TWCC_SUCCESS);
  // 24 is accepted as a depth per pixel and counts as 8 bits per channel, even with grey current.
  // The 32 sent for RGB further down is taken the same way.
  EXPECT_EQ(SetEnumeration(ICAP_BITDEPTH, {24}, 0), TWCC_SUCCESS);
  EXPECT_EQ(gBitDepthFlags[TWPT_GRAY][kDepth1], 0);
  EXPECT_EQ(gBitDepthFlags[TWPT_GRAY][kDepth8], 1);
  EXPECT_EQ(gBitDepthFlags[TWPT_GRAY][kDepth16], 0);
  // A depth grey never comes in refuses the whole set.
  for (const std::vector<TW_UINT16>& refused : {std::vector<TW_UINT16>{16, 1}, {12}, {8, 12}}) {
    // In {16, 1} the 16 is fit for grey and comes first, yet its flag must stay 0. So the whole
    // list has to be checked before any flag is written.
    EXPECT_EQ(SetEnumeration(ICAP_BITDEPTH, refused, 0), TWCC_BADVALUE) << refused.size();
    EXPECT_EQ(gBitDepthFlags[TWPT_GRAY][kDepth8], 1);
    EXPECT_EQ(gBitDepthFlags[TWPT_GRAY][kDepth16], 0);
  }
  // 16 bits come only in memory blocks: over a native transfer the 8 delivered are named.
  TW_CAPABILITY sixteen = {ICAP_BITDEPTH, 0, nullptr};
  ASSERT_EQ(MakeOneValueContainer(&sixteen, TWTY_UINT16, 16), TWCC_SUCCESS);
  // Asked directly, because SetOneValue would report only the condition code and hide
  // TWRC_CHECKSTATUS.
  EXPECT_EQ(Ask(MSG_SET, &sixteen), TWRC_CHECKSTATUS);
  gContainerAllocator->release(sixteen.hContainer);
  // Index 0 of {8, 16}: the 8 bits that a native transfer delivers, although 16 has been stored as
  // the wish.
  EXPECT_EQ(Answer(MSG_GETCURRENT, ICAP_BITDEPTH).currentIndex, 0u);
  EXPECT_FALSE(WantsGray16Memory());
  EXPECT_EQ(SetOneValue(ICAP_XFERMECH, TWTY_UINT16, TWSX_MEMORY), TWCC_SUCCESS);
  // No new depth was sent. The stored 16 takes effect as soon as memory transfer is chosen, so the
  // earlier set must have been remembered and not replaced by 8.
  EXPECT_TRUE(WantsGray16Memory());
  EXPECT_EQ(Answer(MSG_GETCURRENT, ICAP_BITDEPTH).currentIndex, 1u);

  EXPECT_EQ(SetOneValue(ICAP_PIXELTYPE, TWTY_UINT16, TWPT_RGB), TWCC_SUCCESS);
  // RGB still has its defaults, untouched by the sets made while grey was current.
  EXPECT_EQ(gBitDepthFlags[TWPT_RGB][kDepth8], 1);
  EXPECT_EQ(gBitDepthFlags[TWPT_RGB][kDepth16], 0);
  EXPECT_EQ(SetOneValue(ICAP_BITDEPTH, TWTY_UINT16, 32), TWCC_SUCCESS);
  EXPECT_TRUE(WantsRgb8());
  // Grey's 16-bit choice has outlived the change of pixel type and the depth set for RGB.
  EXPECT_EQ(gBitDepthFlags[TWPT_GRAY][kDepth16], 1);
}

// A host's block of exactly `size` bytes holding the given header words
// (pack 2: item type, then 32-bit fields) and 16-bit items after them.
TW_HANDLE HostBlock(uint32_t size, TW_UINT16 itemType, const std::vector<uint32_t>& fields,
                    const std::vector<TW_UINT16>& items) {
  // Always built in full; size decides later how much of it reaches the block. Three fields and
  // one item give 2 + 12 + 2 = 16 bytes.
  std::vector<uint8_t> bytes(2 + 4 * fields.size() + 2 * items.size());
  std::memcpy(bytes.data(), &itemType, 2);
  // The data pointer of an empty vector may be null, and memcpy must not be given a null pointer
  // even for a length of 0.
  if (!fields.empty()) std::memcpy(bytes.data() + 2, fields.data(), 4 * fields.size());
  if (!items.empty()) std::memcpy(bytes.data() + 2 + 4 * fields.size(), items.data(), 2 * items.size());
  TW_HANDLE handle = gContainerAllocator->allocate(size);
  // A block of no bytes may have nothing to lock.
  if (auto* block = static_cast<uint8_t*>(gContainerAllocator->lock(handle))) {
    // Bytes beyond the built content read as zero. The block of 3 bytes holding only an item type
    // needs this for its last byte.
    std::memset(block, 0, size);
    // A size below the built length cuts the container short: two fields make 2 + 8 = 10 bytes, of
    // which a 9-byte block takes all but the last.
    std::memcpy(block, bytes.data(), std::min<size_t>(size, bytes.size()));
    gContainerAllocator->unlock(handle);
  }
  return handle;
}

// Containers whose counts, current index or item reach past the handle's
// real size: refused with TWRC_FAILURE and TWCC_BADVALUE, read only within the
// block (the host build's address sanitizer checks), and nothing changes.
TEST_F(CapabilityTest, ContainersThatReachPastTheirBlockAreRefused) {
  // Grey with only 8 bits is neither the default type nor an untouched depth choice, so a reset or
  // a partial set by a refused container would show.
  ASSERT_EQ(SetOneValue(ICAP_PIXELTYPE, TWTY_UINT16, TWPT_GRAY), TWCC_SUCCESS);
  ASSERT_EQ(SetEnumeration(ICAP_BITDEPTH, {8}, 0), TWCC_SUCCESS);
  // With a 14-byte header, an 18-byte block holds two 16-bit items. Index 0x3FFFFFFF is below the
  // count of 0x40000000, so only a check against the block's size can refuse it. Index 2 with a
  // count of 2 is the first one too far. The cut 32-bit depths need 2 * 4 = 8 bytes of items and
  // have 20 - 14 = 6; the cut one value has 2 of its 4 bytes.
  const struct {
    const char* name;
    TW_UINT16 cap;
    TW_UINT16 conType;
    // Allocated while the table is initialised and released in the loop, once per case.
    TW_HANDLE block;
  } cases[] = {
      // Enumeration header: item type, count, current, default; 14 bytes.
      {"bit depths counting 3, holding 1", ICAP_BITDEPTH, TWON_ENUMERATION, HostBlock(16, TWTY_UINT16, {3, 0, 0}, {1})},
      {"bit depths counting 16, holding none", ICAP_BITDEPTH, TWON_ENUMERATION, HostBlock(14, TWTY_UINT16, {16, 0, 0}, {})},
      {"bit depths of 32-bit items cut", ICAP_BITDEPTH, TWON_ENUMERATION, HostBlock(20, TWTY_UINT32, {2, 0, 0}, {1, 0, 16})},
      {"an enumeration header cut", ICAP_BITDEPTH, TWON_ENUMERATION, HostBlock(9, TWTY_UINT16, {1, 0}, {})},
      {"pixel types with the current index past the block", ICAP_PIXELTYPE, TWON_ENUMERATION,
       HostBlock(18, TWTY_UINT16, {0x40000000, 0x3FFFFFFF, 0}, {0, 1})},
      {"pixel types with the current index past the count", ICAP_PIXELTYPE, TWON_ENUMERATION,
       HostBlock(18, TWTY_UINT16, {2, 2, 0}, {0, 2})},
      {"a one value without its item", ICAP_PIXELTYPE, TWON_ONEVALUE, HostBlock(3, TWTY_UINT16, {}, {})},
      {"a 32-bit one value cut", ICAP_BITDEPTH, TWON_ONEVALUE, HostBlock(4, TWTY_UINT32, {}, {1})},
      {"an empty block", ICAP_XFERMECH, TWON_ONEVALUE, HostBlock(0, TWTY_UINT16, {}, {})},
  };
  for (const auto& c : cases) {
    // The container type is given by hand, since HostBlock makes only the bytes and knows nothing
    // of the kind they stand for.
    TW_CAPABILITY capability = {c.cap, c.conType, c.block};
    EXPECT_EQ(Ask(MSG_SET, &capability), TWRC_FAILURE) << c.name;
    EXPECT_EQ(gConditionCode, TWCC_BADVALUE) << c.name;
    gContainerAllocator->release(c.block);
    // The same expectations after each case, whichever capability it addressed, so a set that
    // spills over into another choice is noticed too.
    EXPECT_EQ(gPixelType, TWPT_GRAY) << c.name;
    EXPECT_EQ(gBitDepthFlags[TWPT_GRAY][kDepth1], 0) << c.name;
    EXPECT_EQ(gBitDepthFlags[TWPT_GRAY][kDepth8], 1) << c.name;
    EXPECT_EQ(gXferMech, TWSX_NATIVE) << c.name;
  }
}

TEST_F(CapabilityTest, PixelFlavorSetGoesToTheCurrentPixelType) {
  EXPECT_EQ(SetOneValue(ICAP_PIXELTYPE, TWTY_UINT16, TWPT_BW), TWCC_SUCCESS);
  EXPECT_EQ(SetOneValue(ICAP_PIXELFLAVOR, TWTY_UINT16, TWPF_VANILLA), TWCC_SUCCESS);
  EXPECT_EQ(gPixelFlavor[TWPT_BW], TWPF_VANILLA);
  // RGB keeps its flavour: the set reached the entry of the type that was current and no other.
  EXPECT_EQ(gPixelFlavor[TWPT_RGB], TWPF_CHOCOLATE);
}

// Units and bit order have one value each: that one is taken, any other refused.
TEST_F(CapabilityTest, SetTakesTheOneValueOrRefusesTheOthers) {
  EXPECT_EQ(SetOneValue(ICAP_UNITS, TWTY_UINT16, TWUN_INCHES), TWCC_SUCCESS);
  EXPECT_EQ(SetOneValue(ICAP_BITORDER, TWTY_UINT16, TWBO_MSBFIRST), TWCC_SUCCESS);
  for (uint32_t units : {uint32_t{TWUN_CENTIMETERS}, uint32_t{TWUN_PIXELS}}) {
    EXPECT_EQ(SetOneValue(ICAP_UNITS, TWTY_UINT16, units), TWCC_BADVALUE) << units;
    EXPECT_EQ(Answer(MSG_GETCURRENT, ICAP_UNITS).items, Items{TWUN_INCHES});
  }
  // The one bit order taken is 1, so 0 is a well-formed value that the source does not offer.
  EXPECT_EQ(SetOneValue(ICAP_BITORDER, TWTY_UINT16, 0), TWCC_BADVALUE);
  // Flavours are 0 and 1; 2 is the first number past them.
  EXPECT_EQ(SetOneValue(ICAP_PIXELFLAVOR, TWTY_UINT16, 2), TWCC_BADVALUE);
  const TW_UINT16 refused[] = {CAP_SUPPORTEDCAPS,  CAP_UICONTROLLABLE,  ICAP_COMPRESSION, ICAP_PLANARCHUNKY,
                               ICAP_PHYSICALWIDTH, ICAP_PHYSICALHEIGHT, 0x1001};
  for (TW_UINT16 cap : refused) {
    // TWCC_BADCAP, not TWCC_BADVALUE: compression, for one, answers 0 and is still not settable to
    // 0, so the value sent plays no part.
    EXPECT_EQ(SetOneValue(cap, TWTY_UINT16, 0), TWCC_BADCAP) << cap;
  }
}

// A host's set before enabling: taken as asked, the nearest value the source
// delivers taken instead (TWRC_CHECKSTATUS, DAT_STATUS success), or refused
// where nothing is near; then the value MSG_GETCURRENT names.
struct HostSetCase {
  const char* name;
  TW_UINT16 cap;
  TW_UINT16 itemType;
  uint32_t value;
  // The mechanism in force before the set; it is part of the case because it can limit what the
  // source delivers.
  TW_UINT16 mechanism;
  TW_UINT16 rc;
  // What DAT_STATUS tells afterwards. It is success for TWRC_CHECKSTATUS too, so the return code
  // is the host's only sign that another value was taken.
  TW_UINT16 condition;
  // The value named by MSG_GETCURRENT after the set; for a refused set this is the value from
  // before.
  uint32_t current;
};

class HostSetTest : public CapabilityTest, public ::testing::WithParamInterface<HostSetCase> {};

TEST_P(HostSetTest, AnswersAndThenNames) {
  const HostSetCase& c = GetParam();
  // Assigned directly, so the set under test is the only one the source has received.
  gXferMech = c.mechanism;
  TW_CAPABILITY capability = {c.cap, 0, nullptr};
  ASSERT_EQ(MakeOneValueContainer(&capability, c.itemType, c.value), TWCC_SUCCESS);
  EXPECT_EQ(Ask(MSG_SET, &capability), c.rc);
  gContainerAllocator->release(capability.hContainer);
  // Must come before the next question. Reading the status clears the condition code, and Answer
  // makes a call of its own that would overwrite it.
  EXPECT_EQ(Status(), c.condition);
  EXPECT_EQ(Answer(MSG_GETCURRENT, c.cap).items, Items{c.current});
}

constexpr TW_UINT16 kNative = TWSX_NATIVE;
constexpr TW_UINT16 kMemory = TWSX_MEMORY;

INSTANTIATE_TEST_SUITE_P(
    Sets, HostSetTest,
    ::testing::Values(
        HostSetCase{"ListedResolution", ICAP_XRESOLUTION, TWTY_FIX32, k150, kNative, TWRC_SUCCESS, TWCC_SUCCESS, k150},
        HostSetCase{"ResolutionAsInteger", ICAP_YRESOLUTION, TWTY_UINT16, 300, kNative, TWRC_SUCCESS, TWCC_SUCCESS,
                    k300},
        HostSetCase{"ResolutionBetweenTheListed", ICAP_XRESOLUTION, TWTY_FIX32, Fix32Bits(120, 0), kNative,
                    TWRC_CHECKSTATUS, TWCC_SUCCESS, k150},
        HostSetCase{"ResolutionJustOffTheList", ICAP_XRESOLUTION, TWTY_FIX32, Fix32Bits(75, 32768), kNative,
                    TWRC_CHECKSTATUS, TWCC_SUCCESS, k75},
        HostSetCase{"ResolutionAboveTheList", ICAP_YRESOLUTION, TWTY_FIX32, Fix32Bits(1200, 0), kNative,
                    TWRC_CHECKSTATUS, TWCC_SUCCESS, k300},
        HostSetCase{"ResolutionZero", ICAP_XRESOLUTION, TWTY_FIX32, 0, kNative, TWRC_FAILURE, TWCC_BADVALUE, k300},
        HostSetCase{"NegativeResolution", ICAP_XRESOLUTION, TWTY_INT16, 0xFFF6, kNative, TWRC_FAILURE, TWCC_BADVALUE,
                    k300},
        HostSetCase{"CmykOverNative", ICAP_PIXELTYPE, TWTY_UINT16, TWPT_CMYK, kNative, TWRC_CHECKSTATUS, TWCC_SUCCESS,
                    TWPT_RGB},
        HostSetCase{"CmykOverMemory", ICAP_PIXELTYPE, TWTY_UINT16, TWPT_CMYK, kMemory, TWRC_CHECKSTATUS, TWCC_SUCCESS,
                    TWPT_RGB},
        HostSetCase{"Palette", ICAP_PIXELTYPE, TWTY_UINT16, 3, kNative, TWRC_FAILURE, TWCC_BADVALUE, TWPT_RGB}),
    [](const ::testing::TestParamInfo<HostSetCase>& info) { return std::string(info.param.name); });

TEST_F(CapabilityTest, ASetResolutionIsCurrentInEveryAnswerUntilReset) {
  // With 225 as the last entry, the default can be told apart from the 150 set next.
  gResolutionList.values[2] = 225;  // the image's own resolution is not what the host sets
  ASSERT_EQ(SetOneValue(ICAP_YRESOLUTION, TWTY_FIX32, k150), TWCC_SUCCESS);
  // Set through the Y axis and read through X, because both share one resolution. The list itself
  // is unchanged; only the current index moves, to 1, while the default stays on 225 at index 2.
  Container listed = Answer(MSG_GET, ICAP_XRESOLUTION);
  EXPECT_EQ(listed.items, (Items{k75, k150, Fix32Bits(225, 0)}));
  EXPECT_EQ(listed.currentIndex, 1u);
  EXPECT_EQ(listed.defaultIndex, 2u);
  EXPECT_EQ(Answer(MSG_GETCURRENT, ICAP_XRESOLUTION).items, Items{k150});
  EXPECT_EQ(Answer(MSG_GETDEFAULT, ICAP_XRESOLUTION).items, Items{Fix32Bits(225, 0)});
  // The reset is sent to X, though the value was set through Y, and the question to Y below shows
  // that it cleared the shared choice.
  EXPECT_EQ(Answer(MSG_RESET, ICAP_XRESOLUTION).conType, 0);
  EXPECT_EQ(Answer(MSG_GETCURRENT, ICAP_YRESOLUTION).items, Items{Fix32Bits(225, 0)});
}

// A frame's resolution off the list (the user may type any) is listed where it
// falls, so that the current index names it; the default stays the image's own.
TEST_F(CapabilityTest, TheEnumerationListsTheCurrentResolution) {
  alignas(8) uint8_t frame[2080] = {};
  gCurrentFrame = reinterpret_cast<FrameRecord*>(frame);
  // 100 is inserted between 75 and 150 at index 1, which pushes the default 300 from index 2 to 3.
  // 600 is appended, so the default keeps index 2. 50 goes to the front and shifts the rest by
  // one. 300 is already listed and must not appear twice.
  const struct {
    int16_t dpi;
    Items items;
    uint32_t current;
    // The expected default index, which has to follow 300 wherever the insertion moves it.
    uint32_t fallback;
  } cases[] = {
      {100, {k75, Fix32Bits(100, 0), k150, k300}, 1, 3},
      {600, {k75, k150, k300, Fix32Bits(600, 0)}, 3, 2},
      {50, {Fix32Bits(50, 0), k75, k150, k300}, 0, 3},
      {300, {k75, k150, k300}, 2, 2},
  };
  for (const auto& c : cases) {
    // Whole dots per inch, while the expected items are in FIX32 form; the answer does the
    // conversion.
    gCurrentFrame->outputResolution = c.dpi;
    Container listed = Answer(MSG_GET, ICAP_YRESOLUTION);
    EXPECT_EQ(listed.items, c.items) << c.dpi;
    EXPECT_EQ(listed.currentIndex, c.current) << c.dpi;
    EXPECT_EQ(listed.defaultIndex, c.fallback) << c.dpi;
  }
  // Cleared before the local frame array goes away.
  gCurrentFrame = nullptr;
}

// Once enabled the frame, and once announced the image, is what the answers name.
TEST_F(CapabilityTest, CurrentPixelTypeFollowsTheFrameThenTheImage) {
  alignas(8) uint8_t frame[2080] = {};
  gCurrentFrame = reinterpret_cast<FrameRecord*>(frame);
  // Colour mode 0 covers black and white as well as grey, and the bit count decides: 1 gives
  // TWPT_BW, 8 gives TWPT_GRAY. gPixelType is still RGB, so neither answer can come from the
  // host's choice.
  gCurrentFrame->colorMode = 0;
  gCurrentFrame->bitsPerChannel = 1;
  gTwainState = kStateEnabled;
  EXPECT_EQ(Answer(MSG_GETCURRENT, ICAP_PIXELTYPE).items, Items{TWPT_BW});
  EXPECT_EQ(Answer(MSG_GET, ICAP_PIXELTYPE).currentIndex, 0u);
  EXPECT_EQ(Answer(MSG_GETCURRENT, ICAP_BITDEPTH).items, Items{1});
  gCurrentFrame->bitsPerChannel = 8;
  EXPECT_EQ(Answer(MSG_GETCURRENT, ICAP_PIXELTYPE).items, Items{TWPT_GRAY});
  // The frame still says 8-bit grey, so an answer of black and white shows that the session's
  // image mode takes over once the transfer is ready.
  gSession->imageMode = 0;
  gTwainState = kStateTransferReady;
  EXPECT_EQ(Answer(MSG_GETCURRENT, ICAP_PIXELTYPE).items, Items{TWPT_BW});
  // Back to open, because CloseSource tears down the user interface in any later state, and none
  // was built here.
  gTwainState = kStateOpen;
  gCurrentFrame = nullptr;
}

// Every set and reset belongs to the open source; once enabled the user's
// window decides, and nothing the host sends changes what it delivers.
TEST_F(CapabilityTest, SetsAndResetsAreMadeBeforeEnablingOnly) {
  // Neither value is the default. A reset that worked in spite of its refusal would turn them into
  // native and 65535.
  gXferMech = TWSX_MEMORY;
  gXferCount = 1;
  // Plain values for settable capabilities, so the state and not the value is the cause of the
  // refusal; the expected condition is TWCC_SEQERROR and not TWCC_BADVALUE.
  const struct {
    TW_UINT16 cap;
    uint32_t value;
  } sets[] = {{ICAP_PIXELTYPE, TWPT_GRAY}, {ICAP_XRESOLUTION, 150},      {ICAP_YRESOLUTION, 150},
              {ICAP_XFERMECH, TWSX_NATIVE}, {CAP_XFERCOUNT, 0xFFFF},      {ICAP_BITDEPTH, 8},
              {ICAP_PIXELFLAVOR, 1},       {ICAP_UNITS, TWUN_INCHES},     {ICAP_BITORDER, TWBO_MSBFIRST}};
  for (int32_t state : {kStateEnabled, kStateTransferReady, kStateTransferring}) {
    gTwainState = state;
    for (const auto& set : sets) {
      TW_CAPABILITY capability = {set.cap, 0, nullptr};
      ASSERT_EQ(MakeOneValueContainer(&capability, TWTY_UINT16, set.value), TWCC_SUCCESS);
      EXPECT_EQ(Ask(MSG_SET, &capability), TWRC_FAILURE) << state << " " << set.cap;
      gContainerAllocator->release(capability.hContainer);
      EXPECT_EQ(gConditionCode, TWCC_SEQERROR);
      // A fresh structure with a null handle, as the one above still holds a released block and
      // could not show whether the reset built a container.
      TW_CAPABILITY reset = {set.cap, 0, nullptr};
      EXPECT_EQ(Ask(MSG_RESET, &reset), TWRC_FAILURE) << state << " " << set.cap;
      EXPECT_EQ(gConditionCode, TWCC_SEQERROR);
      EXPECT_EQ(+reset.hContainer, nullptr);
    }
  }
  gTwainState = kStateOpen;
  // Checked once after all three states: grey, native, the open count and flavour 1 were each sent
  // three times and none has stuck.
  EXPECT_EQ(gPixelType, TWPT_RGB);
  EXPECT_EQ(gXferMech, TWSX_MEMORY);
  EXPECT_EQ(gXferCount, 1u);
  EXPECT_EQ(gPixelFlavor[TWPT_RGB], TWPF_CHOCOLATE);
}

// One resolution serves both axes: a set that moves the other axis away from
// what the host set for it answers TWRC_CHECKSTATUS, and both then name it.
TEST_F(CapabilityTest, TheSecondAxisSetThatMovesTheFirstSaysSo) {
  TW_CAPABILITY x = {ICAP_XRESOLUTION, 0, nullptr};
  ASSERT_EQ(MakeOneValueContainer(&x, TWTY_FIX32, k150), TWCC_SUCCESS);
  EXPECT_EQ(Ask(MSG_SET, &x), TWRC_SUCCESS);
  gContainerAllocator->release(x.hContainer);
  TW_CAPABILITY y = {ICAP_YRESOLUTION, 0, nullptr};
  ASSERT_EQ(MakeOneValueContainer(&y, TWTY_FIX32, k75), TWCC_SUCCESS);
  // 75 is on the list and is taken exactly as asked. TWRC_CHECKSTATUS is due only to the X axis,
  // which moves from the host's 150 to 75.
  EXPECT_EQ(Ask(MSG_SET, &y), TWRC_CHECKSTATUS);
  EXPECT_EQ(Status(), TWCC_SUCCESS);
  EXPECT_EQ(Answer(MSG_GETCURRENT, ICAP_XRESOLUTION).items, Items{k75});
  EXPECT_EQ(Answer(MSG_GETCURRENT, ICAP_YRESOLUTION).items, Items{k75});
  // The same value again, and then the other axis to it: nothing moves.
  EXPECT_EQ(Ask(MSG_SET, &y), TWRC_SUCCESS);
  // Released only now, since the same container has been sent twice.
  gContainerAllocator->release(y.hContainer);
  TW_CAPABILITY again = {ICAP_XRESOLUTION, 0, nullptr};
  ASSERT_EQ(MakeOneValueContainer(&again, TWTY_FIX32, k75), TWCC_SUCCESS);
  // X was moved to 75 by the Y set, so sending 75 for X changes neither axis and is plain success.
  EXPECT_EQ(Ask(MSG_SET, &again), TWRC_SUCCESS);
  gContainerAllocator->release(again.hContainer);
}

}  // namespace
