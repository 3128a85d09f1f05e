// Job thumbnails: the fitted rectangle, the corrections a row shows, the
// quarter turn of the raw pixels and the entry's output colour space.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "color/calibration_profile_file.h"
#include "color/calibration_tables.h"
#include "color/color_calibration.h"
#include "color/color_cubes.h"
#include "color/tests/calibration_profile_fixture.h"
#include "color/color_management.h"
#include "color/mask_region.h"
#include "color/selective_color.h"
#include "foundation/file_io.h"
#include "foundation/settings_folders.h"
#include "frames/frame_record_init.h"
#include "frames/mask_services.h"
#include "frames/mask_store.h"
#include "output/job_hooks.h"
#include "output/job_item.h"
#include "output/job_thumbnails.h"
#include "records/defaults_block.h"
#include "session/device_state.h"
#include "session/tests/session_test_environment.h"
#include "state/data_source_state.h"
#include "tone/curve_tables.h"
#include "tone/gamma_tables.h"

namespace {

bool SameRect(const WinRect& a, const WinRect& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// A new 8-bit frame of the colour mode, with the default tone settings.
void InitEightBitFrame(FrameRecord* frame, uint32_t colorMode) {
  FrameInitInputs inputs = {};
  inputs.defaults = &gDefaults;
  inputs.scanAreaWidth = inputs.scanAreaHeight = 1.0;
  InitFrameRecordWith(frame, true, inputs);
  frame->bitsPerChannel = 8;
  frame->colorMode = colorMode;
}

TEST(JobThumbnailTest, TheLargerSideBecomesFifty) {
  const struct {
    double width, height;
    bool swap;
    WinRect rect;
  } cases[] = {
      {400, 200, false, {0, 0, 50, 25}}, {400, 200, true, {0, 0, 25, 50}}, {200, 400, false, {0, 0, 25, 50}},
      {10, 10, false, {0, 0, 50, 50}},   {333, 100, false, {0, 0, 50, 15}},
      // An empty frame would divide by zero: it gets the smallest thumbnail.
      {0, 0, false, {0, 0, 1, 1}},       {400, 0, false, {0, 0, 50, 1}},   {0, 400, true, {0, 0, 50, 1}},
  };
  for (const auto& c : cases) {
    const WinRect rect = FitThumbnailSize(c.width, c.height, c.swap);
    EXPECT_TRUE(SameRect(rect, c.rect)) << c.width << " x " << c.height << " -> " << rect.right << " x " << rect.bottom;
  }
}

class ThumbnailItemTest : public ::testing::Test {
 protected:
  void SetUp() override {
    JobWindowHooks hooks;
    hooks.framePreviewRect = [](const FrameRecord&, WinRect* rect) {
      *rect = {10, 20, 410, 220};
      return true;
    };
    InstallJobWindowHooks(hooks);
  }
  void TearDown() override { InstallJobWindowHooks(JobWindowHooks()); }
  // Raw pixels of the given values, one per pixel of a width x 1 thumbnail.
  void Pixels(const std::vector<uint32_t>& values) {
    DeleteJobBitmap(item_.thumbRaw);
    DeleteJobBitmap(item_.thumbShown);
    const int32_t width = static_cast<int32_t>(values.size());
    item_.thumbRaw = CreateJobBitmap(width, 1, &item_.thumbRawBits);
    item_.thumbShown = CreateJobBitmap(width, 1, &item_.thumbShownBits);
    item_.thumbRect = {0, 0, width, 1};
    std::memcpy(item_.thumbRawBits, values.data(), values.size() * 4);
  }
  std::vector<uint32_t> Shown() const {
    return std::vector<uint32_t>(item_.thumbShownBits, item_.thumbShownBits + item_.thumbRect.right);
  }
  // A 3 x 2 thumbnail of a 16-bit RGB frame, which shows it as captured: 1 2 3 / 4 5 6.
  void SixPixels() {
    DeleteJobBitmap(item_.thumbRaw);
    DeleteJobBitmap(item_.thumbShown);
    item_.thumbRaw = CreateJobBitmap(3, 2, &item_.thumbRawBits);
    item_.thumbShown = CreateJobBitmap(3, 2, &item_.thumbShownBits);
    item_.thumbRect = {0, 0, 3, 2};
    item_.frame.bitsPerChannel = 16;
    item_.frame.colorMode = 2;
    const uint32_t rows[6] = {1, 2, 3, 4, 5, 6};
    std::memcpy(item_.thumbRawBits, rows, sizeof rows);
  }
  static std::vector<uint32_t> Six(const uint32_t* bits) { return std::vector<uint32_t>(bits, bits + 6); }
  JobItem item_;
};

// 400 x 200 preview pixels give 50 x 25, with one quarter turn 25 x 50.
TEST_F(ThumbnailItemTest, TheFrameOrientationExchangesTheAxes) {
  ASSERT_TRUE(RefreshThumbnail(item_, 1));
  EXPECT_TRUE(SameRect(item_.thumbRect, WinRect{0, 0, 50, 25}));
  EXPECT_TRUE(item_.HasThumbnail());
  item_.frame.quarterTurns = 1;
  ASSERT_TRUE(RefreshThumbnail(item_, 1));
  EXPECT_TRUE(SameRect(item_.thumbRect, WinRect{0, 0, 25, 50}));
  // Without a preview rectangle there is no thumbnail.
  InstallJobWindowHooks(JobWindowHooks());
  EXPECT_FALSE(RefreshThumbnail(item_, 1));
  EXPECT_FALSE(item_.HasThumbnail());
}

TEST_F(ThumbnailItemTest, SixteenBitFramesShowTheCapturedOrGreyPixels) {
  item_.frame.bitsPerChannel = 16;
  item_.frame.colorMode = 2;
  Pixels({0x00102030, 0x00FF0000});
  RenderJobThumbnail(item_);
  EXPECT_EQ(Shown(), (std::vector<uint32_t>{0x00102030, 0x00FF0000}));
  item_.frame.colorMode = 0;
  item_.frame.invert = 1;
  RenderJobThumbnail(item_);
  // Inverted (ef df cf), then the average of the three.
  EXPECT_EQ(Shown(), (std::vector<uint32_t>{0x00DFDFDF, 0x00AAAAAA}));
}

// An inverted 8-bit frame shows each pixel as its complement would show
// without the inversion: the curves run on the inverted pixels.
TEST_F(ThumbnailItemTest, EightBitFramesInvertBeforeTheirCurves) {
  const struct {
    uint8_t colorMode;
    uint32_t pixel, complement;
  } cases[] = {{0, 0x00101010, 0x00EFEFEF}, {2, 0x00102030, 0x00EFDFCF}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.colorMode == 0 ? "grey" : "RGB");
    InitEightBitFrame(&item_.frame, c.colorMode);
    Pixels({c.pixel, c.complement});
    item_.frame.invert = 0;
    RenderJobThumbnail(item_);
    const std::vector<uint32_t> plain = Shown();
    ASSERT_NE(plain[0], plain[1]) << "the curves must tell the two pixels apart";
    item_.frame.invert = 1;
    RenderJobThumbnail(item_);
    EXPECT_EQ(Shown(), (std::vector<uint32_t>{plain[1], plain[0]}));
  }
}

// An 8-bit RGB entry with a six-colour selective correction: the shown
// pixels are its tone tables, then the correction; the files let
// check_thumbnail_selective.py hold the correction against the numpy model.
TEST_F(ThumbnailItemTest, EightBitRgbRunsTheFramesSelectiveColour) {
  InitEightBitFrame(&item_.frame, 2);
  FrameRecord& f = item_.frame;
  f.selectiveColorMode = 1;
  const int16_t matrix[36] = {-19, 0,  0,   26, 0,  0,  0,  -11, 0,  0, 22, 0,  0,  0,   -11, 0,   0, 22,
                              11,  0,  0,   -22, 0, 0,  0,  11,  0,  0, -22, 0, 40, -30, 0,   0,   0, -22};
  std::memcpy(f.selectiveColorMatrix, matrix, sizeof matrix);
  // Tone tables that change the pixels: the correction follows them.
  f.tone[1].brightness = 30;
  f.tone[3].brightness = -25;
  const uint8_t correctionOn = GetDefault(gDefaults, kDefaultColorCorrectionOn);
  SetDefault(gDefaults, kDefaultColorCorrectionOn, uint8_t{1});
  std::vector<uint32_t> raw;
  uint32_t seed = 20261212;
  for (int i = 0; i < 1500; ++i) raw.push_back((seed = seed * 1664525u + 1013904223u) >> 8);
  Pixels(raw);
  RenderJobThumbnail(item_);
  SetDefault(gDefaults, kDefaultColorCorrectionOn, correctionOn);

  uint8_t tables[3][kCurveTableBytes];
  for (int c = 0; c < 3; ++c) BuildCurveTable(tables[c], f.tone[c + 1], f.invert, &f, c + 1);
  std::vector<uint8_t> toned(3 * raw.size()), shown(3 * raw.size());
  const std::vector<uint32_t> out = Shown();
  for (size_t i = 0; i < raw.size(); ++i)
    for (int c = 0; c < 3; ++c) {
      toned[c * raw.size() + i] = tables[c][(raw[i] >> (16 - 8 * c)) & 0xFF];
      shown[c * raw.size() + i] = static_cast<uint8_t>(out[i] >> (16 - 8 * c));
    }
  EXPECT_NE(toned, shown) << "the correction changes the pixels";
  for (int c : {0, 2}) {
    bool identity = true;
    for (int i = 0; i < 256; ++i) identity = identity && tables[c][i] == i;
    EXPECT_FALSE(identity) << "the tone table of channel " << c + 1 << " changes the pixels";
  }
  const auto write = [](const char* name, const void* bytes, size_t size) {
    FILE* file = std::fopen(name, "wb");
    ASSERT_NE(file, nullptr);
    std::fwrite(bytes, 1, size, file);
    std::fclose(file);
  };
  write("thumbnail_selective.matrix", matrix, sizeof matrix);
  write("thumbnail_selective.rgb8", toned.data(), toned.size());
  write("thumbnail_selective.out8", shown.data(), shown.size());
}

// The threshold index of line art is 128 -/+ a word of the frame that may
// hold anything: far outside the table it is held at its ends.
TEST_F(ThumbnailItemTest, LineArtThresholdStaysInsideItsTable) {
  SetCurrentGamma(1.0);
  item_.frame.bitsPerChannel = 1;
  item_.frame.colorMode = 0;
  Pixels({0x00000000, 0x00808080, 0x00FEFEFE, 0x00FFFFFF});
  for (int16_t word : {int16_t(30000), int16_t(-30000), int16_t(200), int16_t(-200)}) {
    for (uint8_t invert : {0, 1}) {
      SCOPED_TRACE(std::to_string(word) + (invert ? " inverted" : ""));
      item_.frame.tone[0].brightness = word;
      item_.frame.invert = invert;
      RenderJobThumbnail(item_);
      const bool lowest = (invert ? 128 + word : 128 - word) <= 0;
      const std::vector<uint32_t> white = {0x00FFFFFF, 0x00FFFFFF, 0x00FFFFFF, 0x00FFFFFF};
      const std::vector<uint32_t> onlyWhite = {0, 0, 0, 0x00FFFFFF};
      std::vector<uint32_t> expected = lowest ? white : onlyWhite;
      if (invert)
        for (uint32_t& p : expected) p ^= 0x00FFFFFF;
      EXPECT_EQ(Shown(), expected);
    }
  }
}

// A quarter turn clockwise: source row i becomes column n - 1 - i.
TEST_F(ThumbnailItemTest, ReorientingTurnsTheRawPixels) {
  SixPixels();
  item_.frame.quarterTurns = 1;
  ReorientThumbnail(item_, JobOrientation{0, 0, 0});  // one turn from 1 to 0
  ASSERT_TRUE(SameRect(item_.thumbRect, WinRect{0, 0, 2, 3}));
  EXPECT_EQ(Six(item_.thumbRawBits), (std::vector<uint32_t>{4, 1, 5, 2, 6, 3}));
  EXPECT_EQ(Six(item_.thumbShownBits), (std::vector<uint32_t>{4, 1, 5, 2, 6, 3}));
  // A mirror alone keeps the size.
  ReorientThumbnail(item_, JobOrientation{1, 0, 1});
  EXPECT_EQ(Six(item_.thumbRawBits), (std::vector<uint32_t>{1, 4, 2, 5, 3, 6}));
}

// Taking over the current frame's orientation turns the entry's thumbnail
// with it: the list row shows the entry as it will be written.
TEST_F(ThumbnailItemTest, CopyingTheOrientationTurnsTheThumbnail) {
  SixPixels();
  FrameRecord current = item_.frame;
  current.quarterTurns = 1;
  FrameRecord* const previous = gCurrentFrame;
  gCurrentFrame = &current;
  item_.CopyScanParameters(12);  // "Spiegelung/Drehung"
  gCurrentFrame = previous;
  EXPECT_EQ(item_.frame.quarterTurns, 1);
  ASSERT_TRUE(SameRect(item_.thumbRect, WinRect{0, 0, 2, 3}));
  EXPECT_EQ(Six(item_.thumbShownBits), (std::vector<uint32_t>{3, 6, 2, 5, 1, 4}));
}

void WriteProfile(const std::string& path, const char* space) {
  uint8_t header[128] = {};
  std::memcpy(header + 16, space, 4);
  FileHandle file = CreateFileForWriting(path.c_str());
  ASSERT_NE(file, nullptr);
  WriteBytesAt(file, 0, header, sizeof header);
  CloseFile(file);
}

TEST(JobOutputColorTest, TheOutputStaysRgbUnlessProfileOrTablesSayOtherwise) {
  WriteProfile("job_rgb.icc", "RGB ");
  WriteProfile("job_cmyk.icc", "CMYK");
  const struct {
    uint16_t mode;
    const char* profile;
    bool rgb;
  } cases[] = {{0, "", true},           {4, "", true},           {5, "job_rgb.icc", false},
               {2, "job_rgb.icc", true}, {2, "job_cmyk.icc", false}, {2, "", false},
               {2, "fehlt.icc", false}};
  for (const auto& c : cases) {
    JobItem item;
    item.settings.outputMode = c.mode;
    std::strcpy(item.settings.outputProfile, c.profile);
    EXPECT_EQ(EntryOutputIsRgb(item), c.rgb) << c.mode << " " << c.profile;
  }
  DeleteFileAt("job_rgb.icc");
  DeleteFileAt("job_cmyk.icc");
}

}  // namespace

namespace {

// An overview entry reads its image file reduced (3000 x 120 pixels: 50 x 2);
// a file that cannot be read leaves 50 x 50 of light grey.
TEST(OverviewThumbnailTest, TheImageFileOrAGreyGround) {
  OverviewJobItem item;
  item.frame.bitsPerChannel = 16;  // shown as captured
  item.frame.colorMode = 2;
  std::strcpy(item.imagePath, "scan_rgb24.tif");
  ASSERT_TRUE(RefreshThumbnail(item, 1));
  ASSERT_TRUE(SameRect(item.thumbRect, WinRect{0, 0, 50, 2}));
  std::vector<uint32_t> raw(item.thumbRawBits, item.thumbRawBits + 100);
  EXPECT_NE(raw, std::vector<uint32_t>(100, 0xC8C8C8C8u));
  EXPECT_NE(raw, std::vector<uint32_t>(100, raw[0]));
  EXPECT_EQ(std::vector<uint32_t>(item.thumbShownBits, item.thumbShownBits + 100), raw);

  std::strcpy(item.imagePath, "fehlt.tif");
  ASSERT_TRUE(RefreshThumbnail(item, 1));
  ASSERT_TRUE(SameRect(item.thumbRect, WinRect{0, 0, 50, 50}));
  const std::vector<uint32_t> grey(2500, 0xC8C8C8C8u);
  EXPECT_EQ(std::vector<uint32_t>(item.thumbRawBits, item.thumbRawBits + 2500), grey);
  EXPECT_EQ(std::vector<uint32_t>(item.thumbShownBits, item.thumbShownBits + 2500), grey);
  // Without the file the entry takes the preview, and there is none.
  EXPECT_FALSE(RefreshThumbnail(item, 0));
}

}  // namespace

namespace {

// The corrections that follow the tone tables on an 8-bit RGB thumbnail: the
// frame's own correction inside its mask, and the film set over a negative.
class ThumbnailCorrectionTest : public SessionTest {
 protected:
  static constexpr int32_t kWidth = 20, kHeight = 10;

  void SetUp() override {
    SessionTest::SetUp();
    InstallFrameMaskServices();
    InitEightBitFrame(&item_.frame, 2);
    item_.thumbRaw = CreateJobBitmap(kWidth, kHeight, &item_.thumbRawBits);
    item_.thumbShown = CreateJobBitmap(kWidth, kHeight, &item_.thumbShownBits);
    item_.thumbRect = {0, 0, kWidth, kHeight};
    uint32_t seed = 20261213;
    for (int32_t i = 0; i < kWidth * kHeight; ++i) item_.thumbRawBits[i] = (seed = seed * 1664525u + 1013904223u) >> 8;
  }
  void TearDown() override {
    SetDefault(gDefaults, kDefaultColorCorrectionOn, uint8_t{0});
    gDeviceLayer.description.filmCorrection = false;
    FreeSelectiveColorLuts();
    InstallMaskRegionServices(MaskRegionServices());
    SetCalibrationName("");
    LoadCalibrationProfile();
    FreeColorCalibration();
    SessionTest::TearDown();
  }
  static void SetCalibrationName(const char* name) {
    char* field = reinterpret_cast<char*>(DefaultsBytes(gDefaults, kDefaultCalibrationProfileName));
    std::memset(field, 0, kDefaultCalibrationProfileName.size);
    std::strcpy(field, name);
  }
  std::vector<uint32_t> Render(bool correctionOn) {
    SetDefault(gDefaults, kDefaultColorCorrectionOn, uint8_t{correctionOn});
    RenderJobThumbnail(item_);
    return std::vector<uint32_t>(item_.thumbShownBits, item_.thumbShownBits + kWidth * kHeight);
  }
  JobItem item_;
};

// The mask drawn on a 200 x 100 frame covers its left half: on the thumbnail
// the left ten columns take the correction and the right ten keep the pixels
// the tone tables made, for either kind of correction.
TEST_F(ThumbnailCorrectionTest, TheFramesMaskLimitsItsCorrection) {
  ASSERT_TRUE(SaveMaskRegion({WinRect{0, 0, 100, 100}}, 1, "Links", WinRect{0, 0, 200, 100}));
  FrameRecord& f = item_.frame;
  const int16_t selective[36] = {40, 0, 0, -30, 0, 0, 0, 30, 0, 0, 0, 0, 0, 0, -25, 0, 0, 0,
                                 0,  0, 0, 20,  0, 0, 0, 0,  0, 0, 35, 0, 0, 0, 0,  0, 0, -20};
  std::memcpy(f.selectiveColorMatrix, selective, sizeof selective);
  for (int16_t i = 0; i < 72; ++i) f.colorMatrix12[i] = static_cast<int16_t>(i % 5 == 0 ? 30 - i / 3 : 0);
  for (uint16_t kind : {1, 0}) {
    SCOPED_TRACE(kind == 1 ? "six colours" : "twelve colours");
    f.selectiveColorMode = kind;
    f.maskName[0] = 0;
    const std::vector<uint32_t> toned = Render(false);
    const std::vector<uint32_t> corrected = Render(true);
    std::strcpy(f.maskName, "Links");
    const std::vector<uint32_t> masked = Render(true);
    int changed = 0;
    for (int32_t y = 0; y < kHeight; ++y)
      for (int32_t x = 0; x < kWidth; ++x) {
        const size_t i = static_cast<size_t>(y * kWidth + x);
        changed += corrected[i] != toned[i];
        EXPECT_EQ(masked[i], x < kWidth / 2 ? corrected[i] : toned[i]) << x << ", " << y;
      }
    EXPECT_GT(changed, kWidth * kHeight / 2) << "the correction changes most pixels";
  }
}

// A negative entry goes through the film set where the device corrects film
// (the numpy model checks the pixels); a positive, or a device without the
// correction, shows the toned pixels.
TEST_F(ThumbnailCorrectionTest, ANegativeGoesThroughTheFilmSet) {
  ResetSelectiveColor();
  const struct {
    uint8_t negative;
    bool deviceCorrects;
  } cases[] = {{1, false}, {0, true}, {1, true}};
  std::vector<uint32_t> shown[3];
  for (int n = 0; n < 3; ++n) {
    item_.settings.filmFlag = cases[n].negative;
    gDeviceLayer.description.filmCorrection = cases[n].deviceCorrects;
    shown[n] = Render(false);
  }
  EXPECT_EQ(GetDefault(gDefaults, kDefaultNegativeMode), 0) << "the entry's film flag is current only while it renders";
  EXPECT_NE(shown[2], shown[0]);
  // The positive's tone tables differ from the negative's: only the film set is compared.
  item_.settings.filmFlag = 0;
  gDeviceLayer.description.filmCorrection = false;
  EXPECT_EQ(shown[1], Render(false));

  const auto planes = [](const std::vector<uint32_t>& pixels) {
    std::vector<uint8_t> out(3 * pixels.size());
    for (size_t i = 0; i < pixels.size(); ++i)
      for (int c = 0; c < 3; ++c) out[c * pixels.size() + i] = static_cast<uint8_t>(pixels[i] >> (16 - 8 * c));
    return out;
  };
  const auto write = [](const char* name, const void* bytes, size_t size) {
    FILE* file = std::fopen(name, "wb");
    ASSERT_NE(file, nullptr);
    std::fwrite(bytes, 1, size, file);
    std::fclose(file);
  };
  const std::vector<uint8_t> toned = planes(shown[0]), film = planes(shown[2]);
  write("thumbnail_film.matrix", kDefaultSelectiveMatrix, sizeof kDefaultSelectiveMatrix);
  write("thumbnail_film.rgb8", toned.data(), toned.size());
  write("thumbnail_film.out8", film.data(), film.size());
}

// A calibration profile of the curve, written into the settings folder and,
// for the numpy model, into the working folder.
void WriteCalibrationProfile(const char* name, CubeCurve curve) {
  char folder[256];
  ASSERT_TRUE(GetSettingsFolder(folder));
  ASSERT_TRUE(WriteCalibrationProfileWithCube(folder, name, curve));
  ASSERT_TRUE(WriteCalibrationProfileWithCube("", name, curve));
}

// An entry keeps the calibration that was current when it was made: while
// its thumbnail renders, its calibration cube colours the pixels (the numpy
// model checks them), whichever calibration is current and whatever cube the
// preview made from it; afterwards the current calibration is back, cube too.
TEST_F(ThumbnailCorrectionTest, TheEntrysOwnCalibrationColoursItsThumbnail) {
  // Both profiles keep the reset grey row: the tone tables are alike under either.
  SetCalibrationName("");
  LoadCalibrationProfile();
  WriteCalibrationProfile("thumbnail_calibration_a", [](int c, double r, double g, double b) {
    return c == 0 ? 0.75 * r + 0.2 * g : c == 1 ? std::pow(g, 0.7) : 1.0 - 0.6 * (1.0 - b) - 0.05 * r;
  });
  WriteCalibrationProfile("thumbnail_calibration_b", [](int c, double r, double g, double b) {
    return c == 0 ? std::pow(r, 1.4) : c == 1 ? 0.85 * g + 0.1 * b : 0.9 * b + 0.08 + 0.1 * r;
  });
  // "a" is current, as the options leave it, and the preview has made its cube.
  SetDefault(gDefaults, kDefaultInputCmsMode, int16_t{kInputColorCalibration});
  SetCalibrationName("thumbnail_calibration_a");
  ASSERT_TRUE(LoadCalibrationProfile());
  ASSERT_NE(CalibrationCube8(), nullptr);
  RebuildCalibrationTables();

  item_.settings = TakeColorSettingsSnapshot();
  std::strcpy(item_.settings.calibrationName, "thumbnail_calibration_b");
  const std::vector<uint32_t> entryB = Render(false);
  EXPECT_STREQ(reinterpret_cast<const char*>(DefaultsBytes(gDefaults, kDefaultCalibrationProfileName)),
               "thumbnail_calibration_a");
  EXPECT_EQ(GetDefault(gDefaults, kDefaultInputCmsMode), int16_t{kInputColorCalibration});
  std::strcpy(item_.settings.calibrationName, "thumbnail_calibration_a");
  const std::vector<uint32_t> entryA = Render(false);
  EXPECT_NE(entryA, entryB);

  FrameRecord& f = item_.frame;
  uint8_t tables[3][kCurveTableBytes];
  for (int c = 0; c < 3; ++c) BuildCurveTable(tables[c], f.tone[c + 1], f.invert, &f, c + 1);
  const size_t count = static_cast<size_t>(kWidth * kHeight);
  std::vector<uint8_t> toned(3 * count), shownA(3 * count), shownB(3 * count);
  for (size_t i = 0; i < count; ++i)
    for (int c = 0; c < 3; ++c) {
      const int shift = 16 - 8 * c;
      toned[c * count + i] = tables[c][(item_.thumbRawBits[i] >> shift) & 0xFF];
      shownA[c * count + i] = static_cast<uint8_t>(entryA[i] >> shift);
      shownB[c * count + i] = static_cast<uint8_t>(entryB[i] >> shift);
    }
  const auto write = [](const std::string& name, const std::vector<uint8_t>& bytes) {
    FILE* file = std::fopen(name.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
  };
  for (const char* entry : {"a", "b"}) {
    const std::string base = std::string("thumbnail_calibration_") + entry;
    write(base + ".rgb8", toned);
    write(base + ".out8", *entry == 'a' ? shownA : shownB);
  }
}

}  // namespace
