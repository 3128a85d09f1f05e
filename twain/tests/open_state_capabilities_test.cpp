// What a host learns of the image before it enables the source: after
// MSG_OPENDS the resolutions, size and depths are those of the image that
// MSG_ENABLEDS opens, answered as after MSG_ENABLEDS (the current resolution,
// before enabling, is that of the frame enabling will create); without an
// image that the source can open unasked, a sequence error instead of an empty answer.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "records/frame_record.h"
#include "twain/tests/twain_test_support.h"

namespace {

using Items = std::vector<uint32_t>;
namespace fs = std::filesystem;

// One answer as the host sees it: return code, condition code and container.
struct HostAnswer {
  TW_UINT16 rc = 0;
  TW_UINT16 condition = 0;
  Container container;
};

bool operator==(const HostAnswer& a, const HostAnswer& b) {
  return a.rc == b.rc && a.condition == b.condition && a.container.conType == b.container.conType &&
         a.container.itemType == b.container.itemType && a.container.items == b.container.items &&
         a.container.currentIndex == b.container.currentIndex && a.container.defaultIndex == b.container.defaultIndex;
}

std::ostream& operator<<(std::ostream& out, const HostAnswer& a) {
  out << "rc " << a.rc << ", condition " << a.condition << ", container " << a.container.conType << " of type "
      << a.container.itemType << " {";
  for (uint32_t item : a.container.items) out << " 0x" << std::hex << item << std::dec;
  return out << " } current " << a.container.currentIndex << " default " << a.container.defaultIndex;
}

// The one value, or the current item of an enumeration.
uint32_t CurrentItem(const Container& c) {
  if (c.items.empty()) return 0xDEAD;
  return c.conType == TWON_ENUMERATION ? c.items.at(c.currentIndex) : c.items[0];
}

class OpenStateTest : public TwainModuleTest {
 protected:
  HostAnswer Ask(TW_UINT16 message, TW_UINT16 cap) {
    TW_CAPABILITY capability = {cap, 0, nullptr};
    HostAnswer answer;
    answer.rc = Call(DG_CONTROL, DAT_CAPABILITY, message, &capability);
    answer.condition = Status();
    if (capability.hContainer) answer.container = TakeContainer(&capability);
    return answer;
  }

  // A fixture image of the test's working folder, copied to the path.
  static std::string CopyFixture(const char* name, const fs::path& copy) {
    fs::create_directories(copy.parent_path());
    fs::copy_file(fs::current_path() / name, copy, fs::copy_options::overwrite_existing);
    return copy.string();
  }

  // The module's settings folder, as the fixture names the module and the folder.
  fs::path SettingsFolder() const { return folder_ / "Quillbrook"; }
};

// The answers of one image: the resolution list, the size in inches (FIX32
// bits) and the bit depths of an RGB pixel type.
struct ImageCase {
  const char* name;
  const char* file;
  Items resolutions;
  uint32_t width;
  uint32_t height;
  Items depths;
};

class SeededImageTest : public OpenStateTest, public ::testing::WithParamInterface<ImageCase> {
 protected:
  void SeedSettings() override { RememberImage(CopyFixture(GetParam().file, folder_ / GetParam().file)); }
};

const TW_UINT16 kMessages[] = {MSG_GET, MSG_GETCURRENT, MSG_GETDEFAULT};
const TW_UINT16 kImageCapabilities[] = {ICAP_XRESOLUTION, ICAP_YRESOLUTION, ICAP_PHYSICALWIDTH, ICAP_PHYSICALHEIGHT,
                                        ICAP_BITDEPTH};

TEST_P(SeededImageTest, AnswersBeforeEnablingAsAfter) {
  const ImageCase& c = GetParam();
  ASSERT_EQ(Open(), TWRC_SUCCESS);
  std::vector<HostAnswer> opened;
  for (TW_UINT16 message : kMessages)
    for (TW_UINT16 cap : kImageCapabilities) opened.push_back(Ask(message, cap));

  // The image itself, as MSG_GET describes it.
  const HostAnswer& x = opened[0];
  EXPECT_EQ(x.rc, TWRC_SUCCESS);
  EXPECT_EQ(x.container.conType, TWON_ENUMERATION);
  EXPECT_EQ(x.container.itemType, TWTY_FIX32);
  EXPECT_EQ(opened[1].container.items, x.container.items);
  EXPECT_EQ(opened[2].container.items, Items{c.width});
  EXPECT_EQ(opened[3].container.items, Items{c.height});
  EXPECT_EQ(opened[4].container.items, c.depths);

  ASSERT_EQ(Enable(), TWRC_SUCCESS);
  // The resolutions are the image's and, in their order, the current one:
  // that of the frame enabling made, told before it was made.
  ASSERT_NE(gCurrentFrame, nullptr);
  std::vector<int16_t> listed(c.resolutions.begin(), c.resolutions.end());
  listed.push_back(gCurrentFrame->outputResolution);
  std::sort(listed.begin(), listed.end());
  listed.erase(std::unique(listed.begin(), listed.end()), listed.end());
  Items dpi;
  for (int16_t resolution : listed) dpi.push_back(Fix32Bits(resolution, 0));
  EXPECT_EQ(x.container.items, dpi);
  EXPECT_EQ(CurrentItem(x.container), Fix32Bits(gCurrentFrame->outputResolution, 0));
  size_t i = 0;
  for (TW_UINT16 message : kMessages)
    for (TW_UINT16 cap : kImageCapabilities) {
      EXPECT_EQ(opened[i++], Ask(message, cap)) << "message " << message << ", capability 0x" << std::hex << cap;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Images, SeededImageTest,
    ::testing::Values(ImageCase{"Rgb48Tiff300Dpi", "rgb48_300dpi.tif", {50, 100, 200, 300}, Fix32Bits(1, 0),
                                Fix32Bits(0, 32768), {8, 16}},
                      ImageCase{"Jpeg72Dpi", "rgb8_72dpi.jpg", {50, 72}, Fix32Bits(2, 0), Fix32Bits(1, 0), {8}}),
    [](const ::testing::TestParamInfo<ImageCase>& info) { return std::string(info.param.name); });

// Fresh settings: no image used before.
class FreshSettingsTest : public OpenStateTest {
 protected:
  void SeedSettings() override {}
};

TEST_F(FreshSettingsTest, WithoutAnImageResolutionsAndSizeAreASequenceError) {
  ASSERT_EQ(Open(), TWRC_SUCCESS);
  for (TW_UINT16 cap : {ICAP_XRESOLUTION, ICAP_YRESOLUTION, ICAP_PHYSICALWIDTH, ICAP_PHYSICALHEIGHT}) {
    const HostAnswer answer = Ask(MSG_GET, cap);
    EXPECT_EQ(answer.rc, TWRC_FAILURE) << cap;
    EXPECT_EQ(answer.condition, TWCC_SEQERROR) << cap;
    EXPECT_EQ(answer.container.conType, 0) << cap;
  }
  // What does not describe the image still answers; neither frame nor image: 228.
  EXPECT_EQ(Ask(MSG_GETCURRENT, ICAP_XRESOLUTION).container.items, Items{Fix32Bits(228, 0)});
  EXPECT_EQ(Ask(MSG_GET, ICAP_BITDEPTH).container.items, Items{8});
}

// The image used last is gone: enabling would ask for one.
TEST_F(OpenStateTest, AnImageThatIsGoneIsNotKnown) {
  fs::remove(folder_ / "bild.tif");
  ASSERT_EQ(Open(), TWRC_SUCCESS);
  const HostAnswer answer = Ask(MSG_GET, ICAP_XRESOLUTION);
  EXPECT_EQ(answer.rc, TWRC_FAILURE);
  EXPECT_EQ(answer.condition, TWCC_SEQERROR);
}

TEST_F(FreshSettingsTest, TheCalibrationImageIsKnownBeforeEnabling) {
  CopyFixture("rgb8_72dpi.jpg", SettingsFolder() / "QB_CalImage.jpg");
  ASSERT_EQ(Open(), TWRC_SUCCESS);
  const HostAnswer answer = Ask(MSG_GET, ICAP_XRESOLUTION);
  EXPECT_EQ(answer.rc, TWRC_SUCCESS);
  // The image's resolutions and that of the frame the built-in defaults make.
  EXPECT_EQ(answer.container.items, (Items{Fix32Bits(50, 0), Fix32Bits(72, 0), Fix32Bits(152, 0)}));
  EXPECT_EQ(Ask(MSG_GET, ICAP_PHYSICALWIDTH).container.items, Items{Fix32Bits(2, 0)});
}

}  // namespace
