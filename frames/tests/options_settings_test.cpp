// The options dialog's rules without its windows: the active tab's record,
// the copies behind Abbruch, Reset and Übernehmen, the ranges of its value
// fields, the missing colour-management settings and the prescan check.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "frame_store_fixture.h"
#include "frames/options_settings.h"

namespace {

// strncpy writes at most size - 1 bytes and adds no terminator to a text that fills them, so it is
// the clear beforehand that leaves the last byte zero. A text that is too long is cut there. The
// area must hold at least one byte.
void SetText(DefaultsBlock& block, DefaultsArea area, const char* text) {
  std::memset(DefaultsBytes(block, area), 0, area.size);
  std::strncpy(reinterpret_cast<char*>(DefaultsBytes(block, area)), text, area.size - 1);
}

class OptionTabRecordTest : public FrameStoreTest {};

TEST_F(OptionTabRecordTest, ReopensOnTheSavedTabAndFirstWithoutRecord) {
  EXPECT_EQ(LoadActiveOptionTab(), kOptionTabGeneral);
  SaveActiveOptionTab(kOptionTabCms);
  // The second save has to replace the first record instead of adding one beside it: the count
  // stays at 1 and the load at the end gives this tab.
  SaveActiveOptionTab(kOptionTabSpecial);
  EXPECT_EQ(RecordStoreCount(gAppStore, kOptionTabRecordType), 1);
  uint32_t size = 0;
  ASSERT_TRUE(RecordStoreSize(gAppStore, kOptionTabRecordType, kOptionTabRecordId, &size));
  EXPECT_EQ(size, 2u);
  char name[64] = {};
  ASSERT_TRUE(RecordStoreNameById(gAppStore, kOptionTabRecordType, kOptionTabRecordId, name));
  EXPECT_STREQ(name, "Active Option Tab Number");
  EXPECT_EQ(LoadActiveOptionTab(), kOptionTabSpecial);
}

TEST_F(OptionTabRecordTest, AStoredIndexOfNoPageOpensTheFirstTab) {
  // 0xFFFF is -1 to a load that takes the two bytes as signed, so a check against the upper end
  // alone would not be enough. The second pass adds under the same type and id as the first and
  // must succeed too.
  for (uint16_t stored : {uint16_t{4}, uint16_t{0xFFFF}}) {
    ASSERT_TRUE(RecordStoreAdd(gAppStore, kOptionTabRecordType, kOptionTabRecordId, &stored, 2, "x"));
    EXPECT_EQ(LoadActiveOptionTab(), kOptionTabGeneral) << stored;
  }
}

TEST(OptionsCopiesTest, ApplyAndResetFollowTheAreaAndTheWorkingMonitorByte) {
  static FrameStateArea area;
  // A static area keeps its contents when the test is repeated in one process, so it is cleared by
  // hand on every run.
  std::memset(&area, 0, sizeof area);
  TakeOptionsCopies(area);
  EXPECT_FALSE(OptionsDifferFrom(area, gOptionsCopies.applied));
  EXPECT_FALSE(OptionsDifferFrom(area, gOptionsCopies.entry));
  // Only "Intern -> Monitor" changed: the working byte alone.
  gOptionsCopies.workingMonitorMode = kMonitorCmsIcm;
  // The area itself has not been touched here: the comparison also looks at the working byte in
  // gOptionsCopies.
  EXPECT_TRUE(OptionsDifferFrom(area, gOptionsCopies.applied));
  // Storing has to come before the copy. Copied first, applied would still hold the old monitor
  // mode and the comparison would go on reporting a change.
  StoreWorkingMonitorMode(area);
  gOptionsCopies.applied = area;
  EXPECT_FALSE(OptionsDifferFrom(area, gOptionsCopies.applied));
  EXPECT_TRUE(OptionsDifferFrom(area, gOptionsCopies.entry));
  // Abbruch and Reset: the entry copy back and the byte reloaded.
  area = gOptionsCopies.entry;
  // Copying the area back leaves the working byte at kMonitorCmsIcm, which would still count as a
  // difference from entry until it is reloaded.
  LoadWorkingMonitorMode(area);
  EXPECT_FALSE(OptionsDifferFrom(area, gOptionsCopies.entry));
  area.defaultFrame.fastScan = 1;
  EXPECT_TRUE(OptionsDifferFrom(area, gOptionsCopies.entry));
}

TEST(OptionRangesTest, TypedValuesAreStoredClamped) {
  static FrameStateArea area;
  std::memset(&area, 0, sizeof area);
  SetGradationGamma(area, false, 5.0);
  EXPECT_EQ(GetDefault(area.defaults, kDefaultGammaReflective), 3.0);
  // The reflective gamma is also carried into every tone block of the default frame, so the two
  // places have to be kept in step.
  for (const ToneBlock& tone : area.defaultFrame.tone) EXPECT_EQ(tone.gammaFactor, 3.0);
  SetGradationGamma(area, true, 0.1);
  EXPECT_EQ(GetDefault(area.defaults, kDefaultGammaTransparency), 0.4);
  EXPECT_EQ(GradationGamma(area, false), 3.0);
  // Ordered comparisons with NaN are false, so a clamp written as plain less-than and greater-than
  // tests would let it through. It has to end at the lower bound.
  EXPECT_EQ(ClampToRange(std::nan(""), kGammaRange), 0.4);

  area.defaultFrame.screenRuling = 133;
  // The factor is clamped to 1.0 to 2.5 first and then multiplied by the ruling, with the fraction
  // dropped: 9.0 becomes 2.5, and 133 x 2.5 = 332.5 gives 332.
  struct {
    double typed, stored;
    int resolution;
  } const qualities[] = {{1.5, 1.5, 199}, {0.5, 1.0, 133}, {9.0, 2.5, 332}, {2.0, 2.0, 266}};
  for (const auto& q : qualities) {
    SetDefaultQualityFactor(area, q.typed);
    EXPECT_EQ(GetDefault(area.defaults, kDefaultQualityFactor), q.stored) << q.typed;
    EXPECT_EQ(area.defaultFrame.qualityFactor, q.stored);
    EXPECT_EQ(area.defaultFrame.outputResolution, q.resolution) << q.typed;
  }

  SetShadowTargetPercent(area.defaults, 95);
  EXPECT_EQ(GetDefault(area.defaults, kDefaultShadowTargetInverse), 5);
  EXPECT_EQ(ShadowTargetPercent(area.defaults), 95);
  // The target is stored as its distance from 100. For 20 that would be 80, but the stored
  // distance stops at 50.
  SetShadowTargetPercent(area.defaults, 20);
  EXPECT_EQ(GetDefault(area.defaults, kDefaultShadowTargetInverse), 50);
}

TEST(ColorSettingsCheckTest, NamesWhatTheChosenModesLack) {
  static DefaultsBlock block;
  std::memset(&block, 0, sizeof block);
  SetDefault(block, kDefaultInputCmsMode, int16_t{kInputCmsNone});
  SetDefault(block, kDefaultOutputCmsMode, int16_t{kOutputCmsRgb});
  EXPECT_TRUE(MissingColorSettings(block, kMonitorCmsNone, false).empty());

  using Labels = std::vector<std::string>;
  SetDefault(block, kDefaultOutputCmsMode, int16_t{kOutputCmsIcm});
  // ICM output asks for the internal profile as well as its own, even while the monitor mode is
  // none.
  EXPECT_EQ(MissingColorSettings(block, kMonitorCmsNone, false), (Labels{"Intern", "Ausgabe/Drucker"}));
  SetText(block, kDefaultInternalProfile, "C:\\intern.icm");
  EXPECT_EQ(MissingColorSettings(block, kMonitorCmsIcm, false), Labels{"Ausgabe/Drucker"});
  SetText(block, kDefaultOutputProfile, "C:\\drucker.icm");
  EXPECT_TRUE(MissingColorSettings(block, kMonitorCmsIcm, false).empty());

  SetDefault(block, kDefaultInputCmsMode, int16_t{kInputCmsIcm});
  // The last argument picks which scanner profile ICM input needs; the one for the other light
  // source is not mentioned.
  EXPECT_EQ(MissingColorSettings(block, kMonitorCmsNone, false), Labels{"Scanner (Aufsicht)"});
  EXPECT_EQ(MissingColorSettings(block, kMonitorCmsNone, true), Labels{"Scanner (Durchsicht)"});
  SetDefault(block, kDefaultInputCmsMode, int16_t{kInputCmsCalibration});
  SetDefault(block, kDefaultOutputCmsMode, int16_t{kOutputCmsCmyk});
  EXPECT_EQ(MissingColorSettings(block, kMonitorCmsNone, false), (Labels{"Kalibrations-Profil", "Plug && Play CMYK"}));
  // With no profile at all, "Intern" is named once for every mode that needs it.
  std::memset(&block, 0, sizeof block);
  SetDefault(block, kDefaultInputCmsMode, int16_t{kInputCmsEmbedded});
  SetDefault(block, kDefaultOutputCmsMode, int16_t{kOutputCmsIcm});
  EXPECT_EQ(MissingColorSettings(block, kMonitorCmsIcm, false), (Labels{"Intern", "Ausgabe/Drucker"}));
}

TEST(ColorSettingsCheckTest, MessageListsTheChosenModesThenTheMissingSettings) {
  // The two headings bring their own line breaks. The function adds the colon between label and
  // mode, a break after each entry and the empty line between the two parts.
  const std::string text = BuildColorSettingsMessage(
      "Gewaehlt:\n", {{kOutputCmsLabel, "Image Color Matching (ICM)"}}, "Es fehlen:\n", {"Ausgabe/Drucker"});
  EXPECT_EQ(text, "Gewaehlt:\nIntern -> Ausgabe: Image Color Matching (ICM)\n\nEs fehlen:\nAusgabe/Drucker\n");
}

TEST(PrescanCheckTest, AsksOnlyForSettingsThePreviewShowsAfterAPrescan) {
  static DefaultsBlock before, after;
  std::memset(&before, 0, sizeof before);
  SetDefault(before, kDefaultInputCmsMode, int16_t{kInputCmsNone});
  struct Case {
    const char* what;
    void (*change)(DefaultsBlock&);
    bool scannerProfiles;
    // The rows hold for reflective originals, because the call below passes false as its last
    // argument. That is why the transparency gamma does not ask.
    bool asks;
  } const cases[] = {
      {"nothing", [](DefaultsBlock&) {}, true, false},
      {"ZIR gamma", [](DefaultsBlock& b) { SetDefault(b, kDefaultZirGamma, 2.0); }, false, true},
      {"gradation gamma", [](DefaultsBlock& b) { SetDefault(b, kDefaultGammaReflective, 2.2); }, false, true},
      {"other light source's gamma", [](DefaultsBlock& b) { SetDefault(b, kDefaultGammaTransparency, 2.2); }, false,
       false},
      {"ICM without scanner profiles", [](DefaultsBlock& b) { SetDefault(b, kDefaultInputCmsMode, int16_t{2}); },
       false, false},
      {"ICM with scanner profiles", [](DefaultsBlock& b) { SetDefault(b, kDefaultInputCmsMode, int16_t{2}); }, true,
       true},
      {"calibration", [](DefaultsBlock& b) { SetDefault(b, kDefaultInputCmsMode, int16_t{3}); }, false, true},
      {"embedded profile", [](DefaultsBlock& b) { SetDefault(b, kDefaultInputCmsMode, int16_t{4}); }, false, true},
      {"rendering intent", [](DefaultsBlock& b) { SetDefault(b, kDefaultRenderingIntent, 2u); }, false, true},
      {"overall lamp", [](DefaultsBlock& b) { SetDefault(b, kDefaultLampOverall, int16_t{3}); }, false, true},
      {"red lamp", [](DefaultsBlock& b) { SetDefault(b, kDefaultLampRed, int16_t{3}); }, false, true},
      {"green lamp", [](DefaultsBlock& b) { SetDefault(b, kDefaultLampGreen, int16_t{3}); }, false, true},
      {"blue lamp", [](DefaultsBlock& b) { SetDefault(b, kDefaultLampBlue, int16_t{3}); }, false, true},
      {"fast prescan", [](DefaultsBlock& b) { SetDefault(b, kDefaultFastPrescan, uint8_t{1}); }, false, true},
      {"monochrome prescan", [](DefaultsBlock& b) { SetDefault(b, kDefaultMonochromePrescan, uint8_t{1}); }, false,
       true},
      {"gamma slope", [](DefaultsBlock& b) { SetDefault(b, kDefaultLimitGammaSlope, uint8_t{1}); }, false, true},
      {"quality factor", [](DefaultsBlock& b) { SetDefault(b, kDefaultQualityFactor, 2.0); }, true, false},
      {"output profile", [](DefaultsBlock& b) { SetText(b, kDefaultOutputProfile, "x.icm"); }, true, false},
  };
  for (const Case& c : cases) {
    // Starting again from before limits a row to its own change; otherwise an earlier change could
    // answer for a later row.
    after = before;
    c.change(after);
    EXPECT_EQ(PrescanSettingsChanged(before, after, c.scannerProfiles, false), c.asks) << c.what;
  }
}

TEST(PrescanCheckTest, ProfilesCountUnderTheUnchangedModeThatUsesThem) {
  static DefaultsBlock before, after;
  std::memset(&before, 0, sizeof before);
  SetDefault(before, kDefaultInputCmsMode, int16_t{kInputCmsIcm});
  after = before;
  SetText(after, kDefaultScannerProfileReflective, "scanner.icm");
  EXPECT_TRUE(PrescanSettingsChanged(before, after, true, false));
  EXPECT_FALSE(PrescanSettingsChanged(before, after, true, true));
  EXPECT_FALSE(PrescanSettingsChanged(before, after, false, false));
  // The mode is set in both blocks because a change of mode would itself ask. The scanner profile
  // still differs, but calibration does not use it.
  SetDefault(before, kDefaultInputCmsMode, int16_t{kInputCmsCalibration});
  SetDefault(after, kDefaultInputCmsMode, int16_t{kInputCmsCalibration});
  EXPECT_FALSE(PrescanSettingsChanged(before, after, true, false));
  SetText(after, kDefaultCalibrationProfileName, "kal");
  // Unlike the ICM scanner profile, the calibration profile counts with scanner profiles off.
  EXPECT_TRUE(PrescanSettingsChanged(before, after, false, false));
}

}  // namespace

// Locked only for a negative without a film kind on a device with the film option.
TEST(InputCmsLockTest, OnlyAFilmCorrectedNegativeWithoutFilmKindLocksTheInputMode) {
  struct Case {
    uint8_t negative, filmKind;
    bool filmCorrection, locked;
  };
  // The first row meets all three conditions and each other row breaks exactly one, so a condition
  // dropped from the check shows up as a failing row.
  const Case cases[] = {
      {1, 0, true, true}, {1, 2, true, false}, {0, 0, true, false}, {1, 0, false, false},
  };
  for (const Case& c : cases) {
    DefaultsBlock block = {};
    SetDefault(block, kDefaultNegativeMode, c.negative);
    SetDefault(block, kDefaultSecondFilmKind, c.filmKind);
    EXPECT_EQ(InputCmsLockedByFilm(block, c.filmCorrection), c.locked)
        << int(c.negative) << " " << int(c.filmKind) << " " << c.filmCorrection;
  }
}
