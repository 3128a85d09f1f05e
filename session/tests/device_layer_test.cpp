// Opening an image as the device: resolution list, header, description and
// the small answers of the facade.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "color/color_management.h"
#include "color/color_module.h"
#include "color/tests/scripted_color_module.h"
#include "foundation/memory.h"
#include "readers/reader_errors.h"
#include "records/defaults_block.h"
#include "session/device_layer.h"
#include "session/device_state.h"
#include "session/preview_store.h"
#include "session/tests/session_test_environment.h"
#include "state/data_source_state.h"

namespace {

struct ResolutionCase {
  uint32_t imageResolution;
  std::vector<uint16_t> expected;
};

class ResolutionListTest : public ::testing::TestWithParam<ResolutionCase> {};

// The list doubles from 50 while it stays below the image's resolution and then ends with that
// resolution itself. For 300 it takes 50, 100 and 200, and 300 replaces the next step of 400. An
// image of 200 lists its own value once, and one of 40 has no doubled step at all.
TEST_P(ResolutionListTest, DoublesFromFiftyUpToTheImage) {
  ResolutionList list = {};
  BuildResolutionList(GetParam().imageResolution, &list);
  // Only the first count values belong to the list, so the rest of the array is left out of the
  // comparison.
  EXPECT_EQ(std::vector<uint16_t>(list.values, list.values + list.count), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Images, ResolutionListTest,
                         ::testing::Values(ResolutionCase{300, {50, 100, 200, 300}}, ResolutionCase{72, {50, 72}},
                                           ResolutionCase{50, {50}}, ResolutionCase{40, {40}},
                                           ResolutionCase{200, {50, 100, 200}},
                                           ResolutionCase{4000, {50, 100, 200, 400, 800, 1600, 3200, 4000}}));

using DeviceLayerTest = SessionTest;

TEST_F(DeviceLayerTest, OpensA48BitScan) {
  ASSERT_TRUE(OpenImageDevice(Fixture("rgb48.tif").c_str()));
  EXPECT_STREQ(gImagePath, Fixture("rgb48.tif").c_str());
  EXPECT_TRUE(gDataSourceState.deviceHas16Bits);
  EXPECT_FALSE(gHighBitPreview);  // a positive: the 8-bit preview
  EXPECT_EQ(gDeviceLayer.imageWidth, 64u);
  EXPECT_EQ(gDeviceLayer.imageHeight, 40u);
  EXPECT_EQ(gDeviceLayer.scanAreaWidth, 64u);
  EXPECT_EQ(gDeviceLayer.scanAreaHeight, 40u);
  ASSERT_EQ(gResolutionList.count, 4);
  // The limits of the device layer are the first and last entries of the resolution list.
  EXPECT_EQ(gDeviceLayer.minResolution, 50);
  EXPECT_EQ(gDeviceLayer.maxResolution, 300);
  EXPECT_EQ(gDeviceLayer.geometryInfo.bitsPerSample, 16);
  const DeviceCapabilityRecord& description = gDeviceLayer.description;
  EXPECT_EQ(description.bitsPerSample, 16);
  // Three channels of 16 bits make 48 bits for a pixel.
  EXPECT_EQ(description.bitsPerPixel, 48);
  // The description states a range of its own, 10 to 1000, which does not follow the image's list
  // of 50 to 300.
  EXPECT_EQ(description.minResolution, 10);
  EXPECT_EQ(description.maxResolution, 1000);
  EXPECT_TRUE(description.has16Bits);
}

// The 16-bit preview samples the negative analysis measures are kept for a
// deep image in negative mode only.
TEST_F(DeviceLayerTest, TheSixteenBitPreviewStoreIsOnForADeepNegative) {
  struct Case {
    const char* image;
    uint8_t negative;
    bool store;
  };
  // The third case shows that negative mode alone is not enough: grey72.tif has no 16-bit samples,
  // so the store stays off.
  for (const Case& c : {Case{"rgb48.tif", 0, false}, Case{"rgb48.tif", 1, true}, Case{"grey72.tif", 1, false}}) {
    // The mode has to be set before the image is opened, since the flag is checked right after the
    // opening without a call to FollowPreviewStoreSwitch.
    SetDefault(gDefaults, kDefaultNegativeMode, c.negative);
    ASSERT_TRUE(OpenImageDevice(Fixture(c.image).c_str()));
    EXPECT_EQ(gHighBitPreview, c.store) << c.image << " " << int(c.negative);
  }
  // A change of the mode is followed.
  SetDefault(gDefaults, kDefaultNegativeMode, uint8_t{0});
  // The image stays open here; this call alone brings the flag in line with the changed default.
  FollowPreviewStoreSwitch();
  EXPECT_FALSE(gHighBitPreview);
  // Opening in positive mode starts with the store off, so only the follow call below can turn it
  // on.
  ASSERT_TRUE(OpenImageDevice(Fixture("rgb48.tif").c_str()));
  SetDefault(gDefaults, kDefaultNegativeMode, uint8_t{1});
  FollowPreviewStoreSwitch();
  EXPECT_TRUE(gHighBitPreview);
  // The flag is a global that outlives the test body, so it is put back to off.
  gHighBitPreview = false;
}

TEST_F(DeviceLayerTest, GreyImageOfSeventyTwoDpi) {
  ASSERT_TRUE(OpenImageDevice(Fixture("grey72.tif").c_str()));
  EXPECT_FALSE(gDataSourceState.deviceHas16Bits);
  EXPECT_EQ(std::vector<uint16_t>(gResolutionList.values, gResolutionList.values + gResolutionList.count),
            std::vector<uint16_t>({50, 72}));
  // A grey image is still described as three channels of 8 bits, hence 24 and not 8.
  EXPECT_EQ(gDeviceLayer.description.bitsPerPixel, 24);
}

// A good image is opened first so that there is a state to lose. Each refused opening must leave
// both the path and the width of 20 from that image in place.
TEST_F(DeviceLayerTest, BadFileLeavesTheDeviceAsItWas) {
  ASSERT_TRUE(OpenImageDevice(Fixture("grey72.tif").c_str()));
  for (const char* bad : {"broken.tif", "missing.tif", "grey72.expect"})
    EXPECT_FALSE(OpenImageDevice(Fixture(bad).c_str())) << bad;
  EXPECT_STREQ(gImagePath, Fixture("grey72.tif").c_str());
  EXPECT_EQ(gDeviceLayer.imageWidth, 20u);
}

// A TIFF cut short reads its header whole; an image the user opens must give
// its last line too, and this one is refused with the reader's error.
TEST_F(DeviceLayerTest, AnOpenedTiffCutShortIsRefused) {
  ImageFileInfo info = {};
  bool highBit = false;
  EXPECT_EQ(ReadImageHeader(Fixture("cut_short.tif").c_str(), &info, &highBit), kReaderOk);
  EXPECT_EQ(ReadOpenedImageHeader(Fixture("cut_short.tif").c_str(), &info, &highBit), kErrGeneralData);
  // The intact file passes the same stricter call, which ties the refusal above to the missing
  // image data.
  EXPECT_EQ(ReadOpenedImageHeader(Fixture("grey72.tif").c_str(), &info, &highBit), kReaderOk);
}

// The table must be built before the opening, because the opening writes the file name into the
// row that deviceIndex selects, here row 1.
TEST_F(DeviceLayerTest, OpenRowTakesTheImageName) {
  BuildDeviceTable(&gDeviceTable);
  gDeviceLayer.deviceIndex = 1;
  ASSERT_TRUE(OpenImageDevice(Fixture("grey40.tif").c_str()));
  const auto rowName = [](int row) {
    const uint8_t* name = gDeviceTable.entries[row].name;
    // A name is stored with its length in the first byte and the text after it, so the string is
    // built from that length and not from a terminator.
    return std::string(reinterpret_cast<const char*>(name + 1), name[0]);
  };
  EXPECT_EQ(rowName(1), "grey40.tif");
  // The literal is split after \xf6 because the following letters "ff" would otherwise be read as
  // more digits of the hex escape.
  EXPECT_EQ(rowName(0), "Bild \xf6" "ffnen...  ");  // the other rows keep their names
  EXPECT_EQ(gResolutionList.count, 1);
  EXPECT_EQ(gResolutionList.values[0], 40);
}

TEST_F(DeviceLayerTest, IdentifierIsKindTwoWithACopyOfThePath) {
  ASSERT_TRUE(OpenImageDevice(Fixture("grey72.tif").c_str()));
  uint16_t kind = 0;
  char* data = nullptr;
  ASSERT_TRUE(GetDeviceIdentifier(&kind, &data));
  EXPECT_EQ(kind, 2);
  EXPECT_STREQ(data, Fixture("grey72.tif").c_str());
  // The caller gets a block of its own with the same text, not a pointer to the global path, and
  // has to release it with FreeBlock.
  EXPECT_NE(data, gImagePath);
  FreeBlock(data);
}

// Availability does not depend on an open image. The identifier call also succeeds with an empty
// path, and its block still has to be freed.
TEST_F(DeviceLayerTest, AvailableWithoutAnImage) {
  EXPECT_EQ(gImagePath[0], '\0');
  EXPECT_TRUE(IsDeviceAvailable());
  uint16_t kind = 0;
  char* data = nullptr;
  ASSERT_TRUE(GetDeviceIdentifier(&kind, &data));
  EXPECT_EQ(kind, 2);
  FreeBlock(data);
}

TEST_F(DeviceLayerTest, TextFieldsComeThroughASideReader) {
  struct Case {
    const char* image;
    const char* documentName;
    const char* artist;
  };
  // A reduced subimage after the full image tells nothing of its own: the fields are the full image's.
  for (const Case& c : {Case{"profiled.tif", "Scan 7", "Quill"}, Case{"profiled_with_reduced.tif", "Scan 7", "Quill"},
                        Case{"grey72.tif", "", ""}}) {
    ASSERT_TRUE(OpenImageDevice(Fixture(c.image).c_str()));
    // The buffer holds two fields of 512 bytes, the document name at 0 and the artist at 512.
    // Filling it with 'x' means the call itself must write both terminators, also for grey72.tif,
    // where both texts are empty.
    std::vector<char> fields(1024, 'x');
    GetImageTextFields(fields.data());
    EXPECT_STREQ(fields.data(), c.documentName);
    EXPECT_STREQ(fields.data() + 512, c.artist);
    // The side reader lives only during the call; a pointer left behind would show that it was not
    // closed.
    EXPECT_EQ(gDeviceLayer.sideReader, nullptr);
  }
}

TEST_F(DeviceLayerTest, EmbeddedProfileOnlyWhenItIsOne) {
  for (const char* image : {"profiled.tif", "profiled_with_reduced.tif"}) {
    ASSERT_TRUE(OpenImageDevice(Fixture(image).c_str()));
    uint32_t size = 0;
    uint8_t name[256] = {};
    uint8_t* profile = GetEmbeddedProfile(1039, &size, name);
    // This has to stop the test on null, because the checks below read through the pointer.
    ASSERT_NE(profile, nullptr) << image;
    EXPECT_EQ(size, 160u);
    // An ICC profile carries the signature "acsp" at byte 36 of its header, so this shows that the
    // block starts at the profile itself.
    EXPECT_EQ(std::string(reinterpret_cast<char*>(profile + 36), 4), "acsp");
    EXPECT_EQ(std::string(reinterpret_cast<char*>(name + 1), name[0]), "ICC");
    FreeBlock(profile);
    for (uint16_t id : {1040, 1041}) {
      EXPECT_EQ(GetEmbeddedProfile(id, &size, name), nullptr) << image << " " << id;
      // For id 1040 the variable still holds 160 from the successful call, so the refusal must
      // reset the size as well as return null.
      EXPECT_EQ(size, 0u);
    }
    EXPECT_EQ(GetImageColorTransform(), nullptr) << "no read is open";
  }
}

// The options and the statistics name the opened image's own ICC profile by
// its description, and only while colour management is on.
TEST_F(DeviceLayerTest, TheImagesOwnProfileIsNamedByItsDescription) {
  ScriptedColorModule colorModule;
  ASSERT_NE(ColorSystemLoad(), nullptr);
  struct Case {
    const char* image;
    uint8_t icm;
    const char* description;
  };
  for (const Case& c : {Case{"described_profile.tif", 1, "Scanner Sieben"}, Case{"described_profile.tif", 0, ""},
                        Case{"described_profile.psd", 1, "Scanner Sieben"}, Case{"grey72.tif", 1, ""}}) {
    gIcmEnabled = c.icm;
    ASSERT_TRUE(OpenImageDevice(Fixture(c.image).c_str())) << c.image;
    // The old text makes the empty cases meaningful: the call must clear the string when there is
    // no description to give.
    std::string description = "old";
    GetImageProfileDescription(&description);
    EXPECT_EQ(description, c.description) << c.image << ", colour management " << int(c.icm);
  }
  gIcmEnabled = 0;
  // The unload comes while the scripted module, a local of this test, still exists.
  ColorSystemUnload();
}

// A result of zero or more records a successful start. The first undo turns it negative, so the
// second call finds nothing to undo and still returns true.
TEST_F(DeviceLayerTest, OleIsUndoneOnlyAfterASuccess) {
  EXPECT_TRUE(InitializeOle());
  EXPECT_GE(gDeviceLayer.oleResult, 0);
  EXPECT_TRUE(UninitializeOle());
  EXPECT_LT(gDeviceLayer.oleResult, 0);
  EXPECT_TRUE(UninitializeOle());
}

}  // namespace

// One kind of frame with the expected return value, 0 or kEvenFrameSizes, and the expected pixel
// sizes.
struct FrameAreaCase {
  uint32_t colorMode;
  uint8_t bits;
  uint16_t result;
  uint16_t width, height;
};

class FrameAreaTest : public testing::TestWithParam<FrameAreaCase> {};

// 1.01 x 0.51 inches at 100 dpi and 100 % (16.16 scales): 101 x 51 pixels.
TEST_P(FrameAreaTest, EightBitColourFramesGetEvenSizes) {
  const FrameAreaCase& c = GetParam();
  FrameRecord frame = {};
  frame.colorMode = c.colorMode;
  frame.bitsPerChannel = c.bits;
  frame.scanResolutionX = frame.scanResolutionY = 100;
  // In 16.16 format the whole part sits in the upper 16 bits, so 100 << 16 stands for exactly
  // 100.0.
  frame.fixedScaleX = frame.fixedScaleY = 100 << 16;
  // The odd size 101 is equally far from 100 and 102, and the lower one is taken; likewise 51
  // becomes 50. The other frames keep 101 x 51.
  EXPECT_EQ(ComputeFrameArea(0.0, 0.0, 1.01, 0.51, &frame), c.result);
  EXPECT_EQ(frame.scanPixelWidth, c.width);
  EXPECT_EQ(frame.scanPixelHeight, c.height);
  // At 100 dpi this frame is one pixel wide. Evening it downwards would leave nothing, so the
  // smallest even size is 2, while frames that are not evened keep 1.
  EXPECT_EQ(ComputeFrameArea(0.0, 0.0, 0.01, 0.01, &frame), c.result);
  EXPECT_EQ(frame.scanPixelWidth, c.result ? 2 : 1);
}

// A frame of 32 x 21.33 pixels at 100 dpi (a 48 x 32 image of 150 dpi) keeps
// its proportions in pairs: each size is the even one nearest the frame's,
// never two pixels short, at the same resolution.
TEST(FrameArea, EvenSizesAreTheNearestToTheFrame) {
  struct Side {
    double inches;
    // The heights before evening are 21.33, 10.67, 32, 101 and 3.5 pixels. So 21.33 goes up to 22,
    // 10.67 goes down to 10, 32 is even already, and 3.5 goes up to 4.
    uint16_t pixels;
  } sides[] = {{32.0 / 150, 22}, {16.0 / 150, 10}, {0.32, 32}, {1.01, 100}, {0.035, 4}};
  for (const Side& side : sides) {
    FrameRecord frame = {};
    frame.colorMode = 2;
    frame.bitsPerChannel = 8;
    frame.scanResolutionX = frame.scanResolutionY = 100;
    frame.fixedScaleX = frame.fixedScaleY = 100 << 16;
    EXPECT_EQ(ComputeFrameArea(0.0, 0.0, 0.32, side.inches, &frame), kEvenFrameSizes);
    EXPECT_EQ(frame.scanPixelHeight, side.pixels) << side.inches << " inches";
    // The width of 0.32 inches is 32 pixels for each side tested, so evening the height must not
    // disturb it.
    EXPECT_EQ(frame.scanPixelWidth, 32);
  }
}

// Colour modes 2 and 3 are evened at 8 bits. Mode 2 at 16 bits and mode 0 at either depth keep
// their odd sizes and return 0.
INSTANTIATE_TEST_SUITE_P(Cases, FrameAreaTest,
                         testing::Values(FrameAreaCase{2, 8, kEvenFrameSizes, 100, 50},
                                         FrameAreaCase{3, 8, kEvenFrameSizes, 100, 50}, FrameAreaCase{2, 16, 0, 101, 51},
                                         FrameAreaCase{0, 8, 0, 101, 51}, FrameAreaCase{0, 1, 0, 101, 51}));
