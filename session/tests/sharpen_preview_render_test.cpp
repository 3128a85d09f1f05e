// The sharpening preview's rendering over the real tone, colour and
// sharpening engines: the displayed bitmap against a model that takes the
// frame's corrections one pixel at a time in the transfer's order. The
// scanner transform goes through the scripted colour module, which adds 7 to
// every sample.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "color/color_calibration.h"
#include "color/color_cubes.h"
#include "color/color_management.h"
#include "color/color_matrix.h"
#include "color/color_profile_set.h"
#include "color/mask_region.h"
#include "color/selective_color.h"
#include "color/tests/color_test_support.h"
#include "foundation/file_io.h"
#include "foundation/record_store.h"
#include "frames/frame_record_init.h"
#include "frames/mask_record.h"
#include "frames/mask_services.h"
#include "records/defaults_block.h"
#include "records/frame_record.h"
#include "session/device_state.h"
#include "session/sharpen_preview_render.h"
#include "sharpen/sharpen_kernels.h"
#include "state/data_source_state.h"
#include "tone/curve_tables.h"
#include "tone/tone_engine_state.h"

namespace {

using Rgb = std::array<uint8_t, 3>;
using Image = std::vector<Rgb>;

constexpr int32_t kRows = 10;
constexpr int32_t kColumns = 16;
constexpr uint8_t kScannerShift = 7;

// The kinds whose matrix decides the rows left at the edges; any other keeps one.
bool SharpensWithItsMatrix(uint8_t kind) {
  for (uint8_t k : {1, 3, 4, 5, 6, 9, 10, 11, 12})
    if (kind == k) return true;
  return false;
}

// The corrections a render should take, besides the tone tables.
struct Steps {
  bool scanner, cube, filmSet, sharpen, region;
};

void SetText(DefaultsArea area, const std::string& text) {
  std::memset(DefaultsBytes(gDefaults, area), 0, area.size);
  std::memcpy(DefaultsBytes(gDefaults, area), text.data(), text.size());
}

class SharpenPreviewRenderTest : public ColorFolderTest {
 protected:
  void SetUp() override {
    ColorFolderTest::SetUp();
    // A reflective scanner profile makes the scanner transform; the module adds 7.
    WriteBytes(base_ + "scanner.icm", SmallProfile("scnr", "RGB ", "Scanner"));
    WriteBytes(base_ + "internal.icc", SmallProfile("mntr", "RGB ", "Internal"));
    SetText(kDefaultScannerProfileReflective, base_ + "scanner.icm");
    SetText(kDefaultInternalProfile, base_ + "internal.icc");
    module_.translate = [](const ScriptedColorModule::TranslateCall& call, const void* input, void* output) {
      const auto* in = static_cast<const uint8_t*>(input);
      auto* out = static_cast<uint8_t*>(output);
      for (uint32_t i = 0; i < call.width * 4; ++i) out[i] = static_cast<uint8_t>(i % 4 == 3 ? in[i] : in[i] + 7);
    };
    ASSERT_EQ(RebuildColorTransforms(), 0);
    ASSERT_TRUE(IsScannerTransformReady());

    // The film set of the selective colour, and a calibration that changes colours.
    ResetSelectiveColor();
    for (int16_t& cell : gCalibrationSet.matrix) cell = 25;
    FreeColorCalibration();

    // The stored mask "Maske", drawn on 100 x 80.
    gAppStore = OpenOrCreateFile("QBApp (RazoZUR).prf", base_.c_str());
    ASSERT_NE(gAppStore, nullptr);
    InstallFrameMaskServices();

    FrameInitInputs inputs = {};
    inputs.defaults = &gDefaults;
    inputs.scanAreaWidth = inputs.scanAreaHeight = 10.0;
    InitFrameRecordWith(&frame_, true, inputs);
    frame_.colorMode = 2;
    frame_.filterMode = 1;
    frame_.sharpen941 = 0;     // threshold
    frame_.sharpen942 = 300;   // amount
    frame_.sharpen944 = 100;   // limit
    frame_.sharpen948 = 0;     // soft shadows
    frame_.sharpen1488 = 100;  // light edge
    frame_.sharpen1490 = 100;  // dark edge
    frame_.sharpenFlag = 0;
    for (int16_t channel = 0; channel <= 3; ++channel) frame_.tone[channel].brightness = static_cast<int16_t>(8 * channel);
    for (int16_t& cell : frame_.colorMatrix12) cell = -30;
    gSharpenRegions = SharpenRegions{};

    raw_ = CreateGlobalDib(kRows, kColumns, 32, true);
    display_ = CreateGlobalDib(kRows, kColumns, 32, true);
    ASSERT_TRUE(raw_ && display_);
    // Vertical stripes two columns wide: every row alike, so that every row the sharpening reaches changes.
    for (int32_t y = 0; y < kRows; ++y)
      for (int32_t x = 0; x < kColumns; ++x) {
        const Rgb colour = (x / 2) % 2 ? Rgb{200, 70, 40} : Rgb{40, 90, 190};
        uint8_t* p = Pixel(raw_, x, y);
        p[0] = colour[2];
        p[1] = colour[1];
        p[2] = colour[0];
      }
  }
  void TearDown() override {
    FreeGlobalDib(raw_);
    FreeGlobalDib(display_);
    InstallMaskRegionServices(MaskRegionServices());
    CloseFile(gAppStore);
    gAppStore = nullptr;
    FreeSelectiveColorLuts();
    std::memset(gCalibrationSet.matrix, 0, sizeof gCalibrationSet.matrix);
    DeleteColorTransforms();
    gDeviceLayer.description.filmCorrection = false;
    gGreyChannelChoice = 0;
    gSixteenBitColorOption = false;
    gSharpenRegions = SharpenRegions{};
    ColorFolderTest::TearDown();
  }

  static uint8_t* Pixel(GlobalDib dib, int32_t x, int32_t y) {
    return GlobalDibBits(dib) + static_cast<size_t>(y) * GlobalDibStride(dib) + 4 * x;
  }
  Image Shown() const {
    Image image(kRows * kColumns);
    for (int32_t y = 0; y < kRows; ++y)
      for (int32_t x = 0; x < kColumns; ++x) {
        const uint8_t* p = Pixel(display_, x, y);
        image[y * kColumns + x] = Rgb{p[2], p[1], p[0]};
      }
    return image;
  }
  static bool Negative() { return GetDefault(gDefaults, kDefaultNegativeMode) != 0; }

  // The mask store's one mask: the rectangle on a reference of 100 x 80.
  void StoreMask(const WinRect& rect) {
    MaskRecordHeader header{};
    header.reference = WinRect{0, 0, 100, 80};
    header.region.size = 32;
    header.region.type = 1;
    header.region.count = 1;
    header.region.regionSize = sizeof(WinRect);
    header.region.bounds = rect;
    std::vector<uint8_t> bytes(sizeof header + sizeof rect);
    std::memcpy(bytes.data(), &header, sizeof header);
    std::memcpy(bytes.data() + sizeof header, &rect, sizeof rect);
    ASSERT_TRUE(RecordStoreAdd(gAppStore, kMaskRecordType, 1, bytes.data(), static_cast<uint32_t>(bytes.size()),
                               "Maske"));
    std::strcpy(frame_.maskName, "Maske");
  }

  // The model: the raw pixels through the inversion, the tone tables (red
  // through channel 1's, green 2's, blue 3's) and the chosen corrections, each
  // taken on its own; region pixels are those inside(x, y) accepts.
  template <class Inside>
  Image Model(const Steps& steps, Inside inside) {
    uint8_t tables[4][kCurveTableBytes];
    for (int16_t channel = 1; channel <= 3; ++channel)
      BuildCurveTable(tables[channel], frame_.tone[channel], frame_.invert, &frame_, channel);
    Image image(kRows * kColumns);
    for (int32_t y = 0; y < kRows; ++y)
      for (int32_t x = 0; x < kColumns; ++x) {
        const uint8_t* p = Pixel(raw_, x, y);
        Rgb rgb = {p[2], p[1], p[0]};
        for (int c = 0; c < 3; ++c) {
          if (frame_.invert) rgb[c] = static_cast<uint8_t>(255 - rgb[c]);
          rgb[c] = tables[c + 1][rgb[c]];
          if (steps.scanner) rgb[c] = static_cast<uint8_t>(rgb[c] + kScannerShift);
        }
        if (steps.cube) ApplyColorCube8(rgb.data(), rgb.data(), CalibrationCube8(), 1, 3, 1, 3, 1, 0, 0, nullptr);
        if (steps.filmSet) {
          const SelectiveColorLutSet& film = FilmSelectiveSet();
          ApplySelectiveColor8(rgb.data(), rgb.data(), SelectiveColorEntries(film), film.entryCount, 1, 3, 1, 0, 0,
                               nullptr);
        }
        image[y * kColumns + x] = rgb;
      }
    if (steps.sharpen) image = Sharpened(image);
    if (steps.region) {
      ColorMatrixLutSet set = {};
      BuildColorMatrixLuts(frame_.colorMatrix12, &set, nullptr, nullptr, 0);
      const auto* entries = reinterpret_cast<const ColorMatrixLut*>(set.entries->data);
      for (int32_t y = 0; y < kRows; ++y)
        for (int32_t x = 0; x < kColumns; ++x) {
          Rgb& rgb = image[y * kColumns + x];
          if (inside(x, y)) ApplyColorMatrix8(rgb.data(), rgb.data(), entries, set.entryCount, 1, 3, 1, 0, 0, nullptr);
        }
      DisposeMemHandle(set.entries);
    }
    return image;
  }
  Image Model(const Steps& steps) {
    return Model(steps, [](int32_t, int32_t) { return true; });
  }

  // The rows the matrix leaves at the top and bottom stay as they are; a kind
  // without sharpening leaves one.
  Image Sharpened(const Image& image) const {
    GlobalDib from = CreateGlobalDib(kRows, kColumns, 32, true);
    GlobalDib to = CreateGlobalDib(kRows, kColumns, 32, true);
    for (int32_t i = 0; i < kRows * kColumns; ++i) {
      uint8_t* p = Pixel(from, i % kColumns, i / kColumns);
      p[0] = image[i][2];
      p[1] = image[i][1];
      p[2] = image[i][0];
    }
    CopyGlobalDib(from, to);
    SharpenSettings settings = SharpenSettingsOf(frame_, Negative());
    const int32_t m = SharpensWithItsMatrix(frame_.filterMode) ? SharpenRadius(settings.matrix) : 1;
    settings.matrix = m - 1;
    for (int32_t y = m; y < kRows - m; ++y)
      SharpenPreviewRow(Pixel(from, 0, y), Pixel(to, 0, y), static_cast<int32_t>(GlobalDibStride(to)), kColumns,
                        settings);
    Image sharpened(image.size());
    for (int32_t i = 0; i < kRows * kColumns; ++i) {
      const uint8_t* p = Pixel(to, i % kColumns, i / kColumns);
      sharpened[i] = Rgb{p[2], p[1], p[0]};
    }
    FreeGlobalDib(from);
    FreeGlobalDib(to);
    return sharpened;
  }

  GlobalDib raw_ = nullptr;
  GlobalDib display_ = nullptr;
  FrameRecord frame_ = {};
};

TEST_F(SharpenPreviewRenderTest, TheCorrectionsTheTransferWouldTakeInItsOrder) {
  struct Case {
    const char* name;
    bool negative;
    int16_t inputMode;
    bool suppressed, scannerReady, filmCorrection, regionsOn, sharpen;
    Steps steps;
  } cases[] = {
      {"positive, calibration", false, kInputColorCalibration, false, false, true, true, true,
       {false, true, false, true, true}},
      {"negative, calibration", true, kInputColorCalibration, false, false, true, true, true,
       {false, false, true, true, true}},
      {"negative without the film correction", true, kInputColorCalibration, false, false, false, true, true,
       {false, false, false, true, true}},
      {"scanner profiles", false, kInputColorScannerProfiles, false, true, false, true, true,
       {true, false, false, true, true}},
      {"scanner transform not ready", false, kInputColorScannerProfiles, false, false, false, true, true,
       {false, false, false, true, true}},
      {"calibration suppressed", false, kInputColorCalibration, true, true, false, true, true,
       {false, false, false, true, true}},
      {"scanner profiles suppressed", false, kInputColorScannerProfiles, true, true, false, false, true,
       {false, false, false, true, false}},
      {"region corrections off", false, kInputColorCalibration, false, false, false, false, true,
       {false, true, false, true, false}},
      {"not sharpened", false, kInputColorCalibration, false, false, false, true, false,
       {false, true, false, false, true}},
  };
  for (const Case& c : cases) {
    SetDefault(gDefaults, kDefaultNegativeMode, uint8_t{c.negative});
    SetDefault(gDefaults, kDefaultInputCmsMode, c.inputMode);
    SetDefault(gDefaults, kDefaultColorCorrectionOn, uint8_t{c.regionsOn});
    gSixteenBitColorOption = c.suppressed;
    // The transparency transform was never made: with the film light the scanner transform is not ready.
    gLightSourceFlag = c.scannerReady ? 0 : 1;
    gDeviceLayer.description.filmCorrection = c.filmCorrection;
    FillGlobalDib(display_, MakeColorRef(1, 2, 3));
    RenderSharpenPreview(raw_, display_, &frame_, c.sharpen);
    const Image expected = Model(c.steps);
    EXPECT_TRUE(Shown() == expected) << c.name;
    // Each correction the case takes shows: without it the picture would differ.
    for (bool Steps::*step : {&Steps::scanner, &Steps::cube, &Steps::filmSet, &Steps::sharpen, &Steps::region}) {
      if (!(c.steps.*step)) continue;
      Steps without = c.steps;
      without.*step = false;
      EXPECT_FALSE(Model(without) == expected) << c.name << ": a correction without effect proves nothing";
    }
  }
  gLightSourceFlag = 0;
}

TEST_F(SharpenPreviewRenderTest, AGreyFrameTakesOnlyTheMasterTableTheChosenGreyAndTheSharpening) {
  frame_.colorMode = 0;
  SetDefault(gDefaults, kDefaultInputCmsMode, int16_t{kInputColorCalibration});
  SetDefault(gDefaults, kDefaultColorCorrectionOn, uint8_t{1});
  SetDefault(gDefaults, kDefaultNegativeMode, uint8_t{1});
  gDeviceLayer.description.filmCorrection = true;
  uint8_t master[kCurveTableBytes];
  BuildCurveTable(master, frame_.tone[0], frame_.invert, &frame_, 0);
  std::vector<Image> shown;
  for (int channel : {2, 0}) {
    gGreyChannelChoice = static_cast<uint8_t>(channel);
    for (bool sharpen : {true, false}) {
      GlobalDib grey = CreateGlobalDib(kRows, kColumns, 32, true);
      CopyGlobalDib(raw_, grey);
      MapGlobalDibToGrey(grey, channel, master, 0, 0, kColumns, kRows);
      Image expected(kRows * kColumns);
      for (int32_t i = 0; i < kRows * kColumns; ++i) {
        const uint8_t* p = Pixel(grey, i % kColumns, i / kColumns);
        expected[i] = Rgb{p[2], p[1], p[0]};
      }
      FreeGlobalDib(grey);
      if (sharpen) expected = Sharpened(expected);
      RenderSharpenPreview(raw_, display_, &frame_, sharpen);
      EXPECT_TRUE(Shown() == expected) << "grey of channel " << channel << (sharpen ? ", sharpened" : "");
      shown.push_back(Shown());
    }
  }
  EXPECT_FALSE(shown[0] == shown[1]) << "the sharpening shows";
  EXPECT_FALSE(shown[1] == shown[3]) << "the chosen channel shows";
}

TEST_F(SharpenPreviewRenderTest, ChannelTablesInversionAndTheRowsTheMatrixLeaves) {
  SetDefault(gDefaults, kDefaultInputCmsMode, int16_t{kInputColorNone});
  SetDefault(gDefaults, kDefaultColorCorrectionOn, uint8_t{0});
  // Each channel's table differs, so that a table on the wrong channel shows.
  uint8_t tables[4][kCurveTableBytes];
  for (int16_t channel = 1; channel <= 3; ++channel)
    BuildCurveTable(tables[channel], frame_.tone[channel], frame_.invert, &frame_, channel);
  ASSERT_NE(std::memcmp(tables[1], tables[2], 256), 0);
  ASSERT_NE(std::memcmp(tables[2], tables[3], 256), 0);
  for (uint8_t invert : {0, 1}) {
    frame_.invert = invert;
    RenderSharpenPreview(raw_, display_, &frame_, true);
    EXPECT_TRUE(Shown() == Model({false, false, false, true, false})) << "invert " << int{invert};
    const Image unsharpened = Model({false, false, false, false, false});
    EXPECT_TRUE(std::equal(unsharpened.begin(), unsharpened.begin() + kColumns, Shown().begin()))
        << "the top row is copied";
  }
  frame_.invert = 0;

  // The rows sharpened: all but the matrix's radius at the top and bottom;
  // a kind without sharpening keeps one. Every kind and matrix a stored frame
  // can hold stays inside the bitmaps (the sanitizer build reads their edges).
  for (uint8_t kind : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 255}) {
    for (uint8_t matrix : {0, 1, 2, 3, 255}) {
      frame_.filterMode = kind;
      frame_.sharpenFlag = matrix;
      RenderSharpenPreview(raw_, display_, &frame_, false);
      const Image plain = Shown();
      RenderSharpenPreview(raw_, display_, &frame_, true);
      const Image sharp = Shown();
      int rows = 0;
      for (int32_t y = 0; y < kRows; ++y)
        rows += !std::equal(plain.begin() + y * kColumns, plain.begin() + (y + 1) * kColumns, sharp.begin() + y * kColumns);
      const int32_t margin = SharpensWithItsMatrix(kind) ? std::min<int32_t>(matrix, 2) + 1 : 1;
      EXPECT_EQ(rows, kRows - 2 * margin) << int{kind} << " " << int{matrix};
      EXPECT_TRUE(sharp == Model({false, false, false, true, false})) << int{kind} << " " << int{matrix};
    }
  }
}

// The mask is laid over the first region; the detail lies at the second
// region's place in it: 5 columns and 7 rows in. The mask covers mask columns
// below 17 and rows below 11, so detail columns below 12 and rows below 4.
TEST_F(SharpenPreviewRenderTest, TheRegionCorrectionTakesTheDetailsPlaceInTheMask) {
  SetDefault(gDefaults, kDefaultInputCmsMode, int16_t{kInputColorNone});
  SetDefault(gDefaults, kDefaultColorCorrectionOn, uint8_t{1});
  StoreMask(WinRect{0, 0, 17, 11});
  gSharpenRegions = SharpenRegions{{10, 20, 110, 100}, {15, 27, 15 + kColumns, 27 + kRows}};
  RenderSharpenPreview(raw_, display_, &frame_, false);
  const Image expected =
      Model({false, false, false, false, true}, [](int32_t x, int32_t y) { return x < 12 && y < 4; });
  EXPECT_TRUE(Shown() == expected);
  EXPECT_FALSE(Model({false, false, false, false, false}) == expected) << "the correction shows";
}

TEST_F(SharpenPreviewRenderTest, MissingOrMismatchedBitmapsChangeNothing) {
  FillGlobalDib(display_, MakeColorRef(1, 2, 3));
  RenderSharpenPreview(nullptr, display_, &frame_, true);
  RenderSharpenPreview(raw_, nullptr, &frame_, true);
  GlobalDib other = CreateGlobalDib(kRows + 1, kColumns, 32, true);
  RenderSharpenPreview(other, display_, &frame_, true);
  FreeGlobalDib(other);
  for (const Rgb& rgb : Shown()) ASSERT_TRUE((rgb == Rgb{1, 2, 3}));
}

TEST(SharpenPreviewKinds, OnlyKindsOneAndThreeShowSharpening) {
  for (uint8_t kind = 0; kind <= 12; ++kind) {
    EXPECT_EQ(SharpenPreviewShowsSharpening(kind, false), kind == 1 || kind == 3) << int{kind};
    EXPECT_FALSE(SharpenPreviewShowsSharpening(kind, true)) << int{kind};
  }
}

}  // namespace
