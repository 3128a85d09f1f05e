// A host that negotiates before it enables the source gets what it set: the
// pixel type and a listed resolution set in state 4 are the current frame's
// starting values, every answer names them in states 4, 5 and 6, and the scan
// delivers them; values the source cannot deliver are answered with the
// nearest it takes or refused. Over a 48 x 32 RGB image of 150 dpi.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <utility>
#include <string>
#include <vector>

#include "foundation/record_store.h"
#include "frames/scan_type.h"
#include "records/defaults_block.h"
#include "records/frame_record.h"
#include "session/scan_session.h"
#include "twain/capabilities.h"
#include "twain/tests/twain_test_support.h"
#include "twain/transfers.h"
#include "ui/main/defaults_record.h"

namespace {

namespace fs = std::filesystem;

class HostStartTest : public TwainModuleTest {
 protected:
  void SeedSettings() override {
    const fs::path copy = folder_ / "rgb8_150dpi.tif";
    fs::copy_file(fs::current_path() / "rgb8_150dpi.tif", copy, fs::copy_options::overwrite_existing);
    RememberImage(copy.string());
  }

  // The one value of MSG_GETCURRENT, or the current item of MSG_GET's enumeration.
  uint32_t Current(TW_UINT16 message, TW_UINT16 cap) {
    TW_CAPABILITY capability = {cap, 0, nullptr};
    EXPECT_EQ(Call(DG_CONTROL, DAT_CAPABILITY, message, &capability), TWRC_SUCCESS) << "capability 0x" << std::hex << cap;
    if (!capability.hContainer) return 0xDEAD;
    const Container c = TakeContainer(&capability);
    if (message != MSG_GET) {
      EXPECT_EQ(c.conType, TWON_ONEVALUE) << "capability 0x" << std::hex << cap;
    }
    if (c.items.empty()) return 0xDEAD;
    return c.conType == TWON_ENUMERATION ? c.items.at(c.currentIndex) : c.items[0];
  }

  // MSG_GET's current item and MSG_GETCURRENT of the pixel type and both resolutions.
  void ExpectCurrent(const char* when, TW_UINT16 pixelType, int dpi) {
    SCOPED_TRACE(when);
    EXPECT_EQ(Current(MSG_GET, ICAP_PIXELTYPE), pixelType);
    EXPECT_EQ(Current(MSG_GETCURRENT, ICAP_PIXELTYPE), pixelType);
    const uint32_t fix = Fix32Bits(static_cast<int16_t>(dpi), 0);
    EXPECT_EQ(Current(MSG_GET, ICAP_XRESOLUTION), fix);
    EXPECT_EQ(Current(MSG_GETCURRENT, ICAP_XRESOLUTION), fix);
    EXPECT_EQ(Current(MSG_GETCURRENT, ICAP_YRESOLUTION), fix);
  }

  TW_IMAGEINFO ScanAndDescribe() {
    EXPECT_TRUE(StartTransferFromUi());
    EXPECT_EQ(gTwainState, kStateTransferReady);
    TW_IMAGEINFO info = {};
    EXPECT_EQ(Call(DG_IMAGE, DAT_IMAGEINFO, MSG_GET, &info), TWRC_SUCCESS);
    return info;
  }
};

struct TableCase {
  std::string name;
  TW_UINT16 pixelType;
  TW_UINT16 bitDepth;
  TW_INT16 bitsPerPixel;
  int dpi;
  TW_UINT16 mechanism;
};

class StartValuesTable : public HostStartTest, public ::testing::WithParamInterface<TableCase> {};

TEST_P(StartValuesTable, TheImageIsWhatTheHostSet) {
  const TableCase& c = GetParam();
  ASSERT_EQ(Open(), TWRC_SUCCESS);
  ASSERT_NO_FATAL_FAILURE(Negotiate(c.mechanism, c.pixelType, c.bitDepth, c.dpi));
  ExpectCurrent("state 4", c.pixelType, c.dpi);

  ASSERT_EQ(Enable(c.dpi != 100), c.dpi != 100 ? TWRC_SUCCESS : TWRC_CHECKSTATUS);
  ExpectCurrent("state 5", c.pixelType, c.dpi);

  const TW_IMAGEINFO info = ScanAndDescribe();
  ExpectCurrent("state 6", c.pixelType, c.dpi);
  EXPECT_EQ(info.PixelType, c.pixelType);
  EXPECT_EQ(info.BitsPerPixel, c.bitsPerPixel);
  EXPECT_EQ(info.XResolution.Whole, c.dpi);
  EXPECT_EQ(info.YResolution.Whole, c.dpi);
  // The image at that resolution within a pixel: the frame's rounding, and the
  // pairs in which 8-bit colour lines are taken (21.33 rows at 100 dpi), keep
  // the picture's proportions.
  EXPECT_LT(std::fabs(info.ImageWidth - 48.0 * c.dpi / 150), 1.0);
  EXPECT_LT(std::fabs(info.ImageLength - 32.0 * c.dpi / 150), 1.0);

  if (c.mechanism == TWSX_MEMORY) {
    const uint32_t rowBytes = ((info.ImageWidth * c.bitsPerPixel + 7) / 8 + 3) & ~3u;
    std::vector<uint8_t> buffer(rowBytes * info.ImageLength);
    TW_IMAGEMEMXFER block = {};
    block.Memory = TW_MEMORY{TWMF_APPOWNS | TWMF_POINTER, static_cast<TW_UINT32>(buffer.size()), buffer.data()};
    TW_UINT32 rows = 0;
    TW_UINT16 rc;
    do {
      rc = Call(DG_IMAGE, DAT_IMAGEMEMXFER, MSG_GET, &block);
      EXPECT_EQ(TW_UINT32{block.BytesPerRow}, rowBytes);
      rows += block.Rows;
    } while (rc == TWRC_SUCCESS);
    EXPECT_EQ(rc, TWRC_XFERDONE);
    EXPECT_EQ(rows, static_cast<TW_UINT32>(info.ImageLength));
  } else {
    TW_HANDLE bitmap = nullptr;
    ASSERT_EQ(Call(DG_IMAGE, DAT_IMAGENATIVEXFER, MSG_GET, &bitmap), TWRC_XFERDONE);
    const auto* header = static_cast<const uint8_t*>(gContainerAllocator->lock(bitmap));
    ASSERT_NE(header, nullptr);
    int32_t width, height, perMetre;
    uint16_t bits;
    std::memcpy(&width, header + 4, 4);
    std::memcpy(&height, header + 8, 4);
    std::memcpy(&bits, header + 14, 2);
    std::memcpy(&perMetre, header + 24, 4);
    EXPECT_EQ(width, info.ImageWidth);
    EXPECT_EQ(height, info.ImageLength);
    EXPECT_EQ(bits, c.bitsPerPixel);
    EXPECT_EQ(perMetre, static_cast<int32_t>(c.dpi * 100 * 0.39370078740157477));
    gContainerAllocator->unlock(bitmap);
    gContainerAllocator->release(bitmap);
  }
}

std::vector<TableCase> AllTableCases() {
  const struct {
    const char* name;
    TW_UINT16 pixelType, bitDepth;
    TW_INT16 bitsPerPixel;
  } types[] = {{"Rgb24", TWPT_RGB, 8, 24}, {"Gray8", TWPT_GRAY, 8, 8}, {"Bw1", TWPT_BW, 1, 1}};
  std::vector<TableCase> cases;
  for (const auto& type : types)
    for (int dpi : {50, 100, 150})
      for (TW_UINT16 mechanism : {TW_UINT16{TWSX_NATIVE}, TW_UINT16{TWSX_MEMORY}}) {
        const std::string name =
            std::string(type.name) + "At" + std::to_string(dpi) + (mechanism == TWSX_NATIVE ? "Native" : "Memory");
        cases.push_back(TableCase{name, type.pixelType, type.bitDepth, type.bitsPerPixel, dpi, mechanism});
      }
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Table, StartValuesTable, ::testing::ValuesIn(AllTableCases()),
                         [](const ::testing::TestParamInfo<TableCase>& info) { return info.param.name; });

// CMYK over a native transfer and 120 dpi on the list 50/100/150: the nearest
// values are taken (TWRC_CHECKSTATUS, DAT_STATUS success) and delivered;
// 0 dpi is near nothing.
TEST_F(HostStartTest, WhatCannotBeDeliveredIsAnsweredWithTheNearestValue) {
  ASSERT_EQ(Open(), TWRC_SUCCESS);
  ASSERT_EQ(Set(ICAP_XFERMECH, TWTY_UINT16, TWSX_NATIVE), TWRC_SUCCESS);
  EXPECT_EQ(Set(ICAP_PIXELTYPE, TWTY_UINT16, TWPT_CMYK), TWRC_CHECKSTATUS);
  EXPECT_EQ(Status(), TWCC_SUCCESS);
  EXPECT_EQ(Current(MSG_GETCURRENT, ICAP_PIXELTYPE), uint32_t{TWPT_RGB});
  EXPECT_EQ(Set(ICAP_XRESOLUTION, TWTY_FIX32, Fix32Bits(120, 0)), TWRC_CHECKSTATUS);
  EXPECT_EQ(Status(), TWCC_SUCCESS);
  EXPECT_EQ(Current(MSG_GETCURRENT, ICAP_XRESOLUTION), Fix32Bits(100, 0));
  EXPECT_EQ(Set(ICAP_XRESOLUTION, TWTY_FIX32, 0), TWRC_FAILURE);
  EXPECT_EQ(Status(), TWCC_BADVALUE);
  EXPECT_EQ(Current(MSG_GETCURRENT, ICAP_XRESOLUTION), Fix32Bits(100, 0));
  ExpectCurrent("state 4", TWPT_RGB, 100);

  ASSERT_EQ(Enable(), TWRC_SUCCESS);
  const TW_IMAGEINFO info = ScanAndDescribe();
  EXPECT_EQ(info.PixelType, TWPT_RGB);
  EXPECT_EQ(info.XResolution.Whole, 100);
}

// A resolution exactly halfway between two listed ones is answered with the
// lower of the two, and that is what the scan delivers.
TEST_F(HostStartTest, AResolutionHalfwayBetweenTwoListedOnesTakesTheLowerOne) {
  ASSERT_EQ(Open(), TWRC_SUCCESS);
  for (const auto& [asked, taken] : {std::pair<int16_t, int>{75, 50}, std::pair<int16_t, int>{125, 100}}) {
    SCOPED_TRACE(asked);
    EXPECT_EQ(Set(ICAP_XRESOLUTION, TWTY_FIX32, Fix32Bits(asked, 0)), TWRC_CHECKSTATUS);
    EXPECT_EQ(Current(MSG_GETCURRENT, ICAP_XRESOLUTION), Fix32Bits(static_cast<int16_t>(taken), 0));
  }
  ASSERT_EQ(Enable(), TWRC_SUCCESS);
  EXPECT_EQ(ScanAndDescribe().XResolution.Whole, 100);
}

// A frame stored by an earlier session, and nothing set by the host that
// opens the source again: the answers before enabling are that frame's,
// MSG_RESET and MSG_GETDEFAULT name it, and the image is what they said.
TEST_F(HostStartTest, AStoredFrameIsToldBeforeEnabling) {
  ASSERT_EQ(Open(), TWRC_SUCCESS);
  ASSERT_EQ(Set(ICAP_PIXELTYPE, TWTY_UINT16, TWPT_GRAY), TWRC_SUCCESS);
  ASSERT_EQ(Set(ICAP_XRESOLUTION, TWTY_FIX32, Fix32Bits(100, 0)), TWRC_SUCCESS);
  ASSERT_EQ(Enable(), TWRC_SUCCESS);
  TW_USERINTERFACE ui = {};
  ASSERT_EQ(Call(DG_CONTROL, DAT_USERINTERFACE, MSG_DISABLEDS, &ui), TWRC_SUCCESS);
  ASSERT_EQ(Call(DG_CONTROL, DAT_IDENTITY, MSG_CLOSEDS, nullptr), TWRC_SUCCESS);

  ASSERT_EQ(Open(), TWRC_SUCCESS);
  ExpectCurrent("state 4", TWPT_GRAY, 100);
  EXPECT_EQ(Current(MSG_GETDEFAULT, ICAP_PIXELTYPE), uint32_t{TWPT_GRAY});
  EXPECT_EQ(Current(MSG_GETDEFAULT, ICAP_XRESOLUTION), Fix32Bits(100, 0));
  EXPECT_EQ(Current(MSG_RESET, ICAP_PIXELTYPE), uint32_t{TWPT_GRAY});
  ASSERT_EQ(Enable(0), TWRC_CHECKSTATUS);
  ExpectCurrent("state 5", TWPT_GRAY, 100);
  const TW_IMAGEINFO info = ScanAndDescribe();
  EXPECT_EQ(info.PixelType, TWPT_GRAY);
  EXPECT_EQ(info.BitsPerPixel, 8);
  EXPECT_EQ(info.XResolution.Whole, 100);
}

// A first session: no frame stored by an earlier one, nothing set by the
// host. The answers before enabling are those of the frame that enabling makes
// of the stored defaults (their quality factor times 152 lines per inch), or
// of the built-in ones, and the image is what they said.
struct FirstSessionCase {
  std::string name;
  double storedQualityFactor;  // 0: no defaults stored
  int dpi;
};

class FirstSession : public HostStartTest, public ::testing::WithParamInterface<FirstSessionCase> {
 protected:
  void SeedSettings() override {
    HostStartTest::SeedSettings();
    if (GetParam().storedQualityFactor == 0.0) return;
    DefaultsBlock defaults{};
    SetBuiltInDefaults(defaults);
    SetDefault(defaults, kDefaultQualityFactor, GetParam().storedQualityFactor);
    ASSERT_NE(OpenAppStore(), nullptr);
    ASSERT_TRUE(RecordStoreAdd(gAppStore, kDefaultsType, kDefaultsRecordId, &defaults, sizeof defaults, "Defaults"));
    CloseAppStore();
  }
};

TEST_P(FirstSession, IsToldBeforeEnablingWhatItGets) {
  ASSERT_EQ(Open(), TWRC_SUCCESS);
  ExpectCurrent("state 4", TWPT_RGB, GetParam().dpi);
  EXPECT_EQ(Current(MSG_GETCURRENT, ICAP_BITDEPTH), 8u);
  ASSERT_EQ(Enable(0), TWRC_CHECKSTATUS);
  ExpectCurrent("state 5", TWPT_RGB, GetParam().dpi);
  const TW_IMAGEINFO info = ScanAndDescribe();
  EXPECT_EQ(info.PixelType, TWPT_RGB);
  EXPECT_EQ(info.BitsPerPixel, 24);
  EXPECT_EQ(info.XResolution.Whole, GetParam().dpi);
  EXPECT_EQ(info.YResolution.Whole, GetParam().dpi);
}

INSTANTIATE_TEST_SUITE_P(Defaults, FirstSession,
                         ::testing::Values(FirstSessionCase{"BuiltIn", 0.0, 152},
                                           FirstSessionCase{"StoredHalfQuality", 0.5, 76}),
                         [](const ::testing::TestParamInfo<FirstSessionCase>& info) { return info.param.name; });

// After enabling, the window is the user's: a scan type chosen there is what
// the answers name and the scan delivers, whatever the host set before.
TEST_F(HostStartTest, TheUsersChoiceInTheWindowWins) {
  ASSERT_EQ(Open(), TWRC_SUCCESS);
  ASSERT_EQ(Set(ICAP_PIXELTYPE, TWTY_UINT16, TWPT_GRAY), TWRC_SUCCESS);
  ASSERT_EQ(Set(ICAP_XRESOLUTION, TWTY_FIX32, Fix32Bits(100, 0)), TWRC_SUCCESS);
  ASSERT_EQ(Enable(), TWRC_SUCCESS);
  ExpectCurrent("as the host set", TWPT_GRAY, 100);
  ASSERT_NE(gCurrentFrame, nullptr);
  ApplyScanTypeChoice(gCurrentFrame, kScanTypeColor8, gScanFrame.qualityFactor, PanelLimits{});
  ExpectCurrent("after the user's choice", TWPT_RGB, 100);
  // Capabilities are the host's before enabling only.
  EXPECT_EQ(Set(ICAP_PIXELTYPE, TWTY_UINT16, TWPT_GRAY), TWRC_FAILURE);
  EXPECT_EQ(Status(), TWCC_SEQERROR);
  const TW_IMAGEINFO info = ScanAndDescribe();
  EXPECT_EQ(info.PixelType, TWPT_RGB);
  EXPECT_EQ(info.BitsPerPixel, 24);
}

}  // namespace
