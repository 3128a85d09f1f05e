// The defaults block: built-in values, the checks of a stored block, the
// reconciliation with the colour services of the session, and the records.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "color/color_calibration.h"
#include "color/color_management.h"
#include "color/tests/calibration_profile_fixture.h"
#include "foundation/file_io.h"
#include "foundation/folder_tools.h"
#include "foundation/scripted_system.h"
#include "foundation/settings_folders.h"
#include "foundation/record_store.h"
#include "session/device_capabilities.h"
#include "session/device_state.h"
#include "state/data_source_state.h"
#include "state/module_state.h"
#include "tone/table_utils.h"
#include "ui/main/defaults_record.h"
#include "ui/main/tests/scripted_module_folder.h"

namespace {

// Reads a field by its raw offset, low byte first, so the tables below check the stored layout
// itself: bytes 0 and 1 at offset 34 give 256. The result holds 32 bits, so width is at most 4.
uint32_t Bytes(const DefaultsBlock& block, uint16_t offset, int width) {
  uint32_t value = 0;
  for (int i = 0; i < width; ++i) value |= uint32_t{block.bytes[offset + i]} << (8 * i);
  return value;
}

// Floating-point fields are read through GetDefault with a field made from the bare offset, since
// Bytes can only put integers together.
template <typename T>
T Value(const DefaultsBlock& block, uint16_t offset) {
  return GetDefault(block, DefaultsField<T>{offset});
}

TEST(BuiltInDefaults, ListedFieldsTakeTheirValuesAndOthersKeepTheirs) {
  DefaultsBlock block;
  // The block starts as 0xAB instead of 0 so that a listed field left unwritten shows up even
  // where its value is 0, and so that bytes outside the list can be seen to survive.
  std::memset(block.bytes, 0xAB, sizeof block.bytes);
  SetBuiltInDefaults(block);
  const struct {
    uint16_t offset;
    int width;
    uint32_t value;
  } rows[] = {
      // Every listed integer field; the device's abilities (11, 12, 97, 892-898, 1902) are 0 for an image file.
      {8, 1, 0},      {10, 1, 1},     {11, 1, 0},     {12, 1, 0},     {32, 2, 0},      {34, 2, 256},
      {36, 1, 2},     {37, 1, 1},     {38, 1, 1},     {39, 1, 0},     {40, 2, 0},      {42, 2, 2},
      {44, 2, 2},     {46, 1, 36},    {47, 1, 254},   {48, 1, 254},   {49, 1, 254},    {50, 1, 36},
      {51, 1, 254},   {52, 1, 254},   {53, 1, 254},   {54, 1, 36},    {55, 1, 0},      {60, 1, 0},
      {61, 1, 0},     {96, 1, 0},     {97, 1, 0},     {98, 1, 1},     {628, 4, 0},     {632, 1, 0},
      {633, 1, 1},    {634, 1, 0},    {890, 2, 1},    {892, 2, 0},    {894, 2, 0},     {896, 2, 0},
      {898, 1, 0},    {1164, 1, 0},   {1165, 1, 0},   {1168, 4, 0},   {1172, 4, 0},    {1176, 1, 0},
      {1177, 1, 0},   {1178, 1, 0},   {1179, 1, 50},  {1180, 1, 0},   {1181, 1, 1},    {1182, 1, 0},
      {1183, 1, 0},   {1184, 4, 0},   {1188, 2, 9999}, {1456, 2, 1},  {1458, 2, 1},    {1460, 2, 1},
      {1462, 2, 0},   {1464, 2, 256}, {1512, 1, 0},   {1771, 1, 0},   {1772, 2, 10},   {1774, 2, 10},
      {1776, 2, 10},  {1784, 1, 0},   {1824, 1, 0},   {1827, 1, 1},   {1828, 1, 0},    {1829, 1, 0},
      {1830, 1, 0},   {1831, 1, 1},   {1832, 4, 0},   {1836, 1, 0},   {1901, 1, 0},    {1902, 2, 0},
      {1925, 1, 1},   {1926, 1, 0},   {1927, 1, 0},   {1928, 4, 0},   {1932, 1, 10},   {2460, 4, 0},
      {2464, 4, 1},   {2468, 4, 0},   {2608, 4, 0},   {2612, 1, 0},   {3391, 1, 0},    {3392, 1, 0},
      {3651, 1, 0},   {3652, 1, 0},   {3653, 1, 0},   {3656, 4, 0},   {3660, 2, 1},    {3662, 2, 0},
      {3664, 1, 0},   {3666, 1, 0},   {3932, 4, 1},   {3936, 1, 100}, {3937, 1, 0},    {3938, 1, 0},
      {3948, 1, 0},   {3949, 1, 1},   {3952, 1, 1},   {3953, 1, 0},   {3954, 1, 0},    {3956, 1, 0},
      // Not listed: kept.
      {9, 1, 0xAB},   {99, 1, 0xAB},  {1166, 1, 0xAB}, {3975, 1, 0xAB}};
  for (const auto& row : rows) EXPECT_EQ(Bytes(block, row.offset, row.width), row.value) << "byte " << row.offset;
  EXPECT_EQ(Value<double>(block, 0), 1.0);
  EXPECT_EQ(Value<double>(block, 16), 2.0);
  EXPECT_EQ(Value<double>(block, 24), 1.8);
  EXPECT_EQ(Value<double>(block, 3960), 1.0);
  EXPECT_EQ(Value<float>(block, 1780), 1.0f);
  // The RGB basis: gamma 1.8, primaries of set 3, D65.
  const float basis[9] = {1.8f, 0.625f, 0.34f, 0.28f, 0.595f, 0.155f, 0.07f, 0.3127f, 0.3290f};
  // Nine floats lie side by side from byte 1476 to the one at 1508: gamma, three x/y pairs of
  // primaries, then the white point's pair.
  for (int i = 0; i < 9; ++i) EXPECT_EQ(Value<float>(block, static_cast<uint16_t>(1476 + 4 * i)), basis[i]) << i;
}

TEST(BuiltInDefaults, TheHostsColourBasisIsRoundedToFourDecimals) {
  SessionBlock session = {};
  // The host's numbers are 16.16 fixed point: 2 << 16 is 2.0 and 41943 / 65536 is about 0.64.
  // Without rounding, 20493 / 65536 would give 0.3126984, about 1.6e-6 away from 0.3127 and so
  // outside the tolerance of 1e-6 below.
  session.colourBasis = {2 << 16, {41943, 21627, 19661, 39322, 9830, 3932}, {20493, 21561}};
  gSession = &session;
  DefaultsBlock block = {};
  SetBuiltInDefaults(block);
  // The session is a local of this test, so the global pointer must be cleared before it goes out
  // of scope.
  gSession = nullptr;
  const float expected[9] = {2.0f, 0.64f, 0.33f, 0.3f, 0.6f, 0.15f, 0.06f, 0.3127f, 0.329f};
  for (int i = 0; i < 9; ++i) {
    EXPECT_NEAR(Value<float>(block, static_cast<uint16_t>(1476 + 4 * i)), expected[i], 1e-6) << i;
  }
}

// One field of a stored block, and what the checks make of it.
struct CheckCase {
  uint16_t offset;
  int width;
  uint32_t stored;
  uint32_t checked;
};

TEST(LoadedDefaults, ValuesOutOfRangeAreBroughtBack) {
  // Fields differ in how they come back: at byte 1179 a 0 takes the default 50, but 101 is cut to
  // the upper limit 100. At 3953 a 2 falls to 0 instead of the nearest allowed value.
  const CheckCase cases[] = {
      {3949, 1, 0, 1},  {3949, 1, 7, 2},     {3949, 1, 2, 2},       {3953, 1, 2, 0},     {3953, 1, 1, 1},
      {1179, 1, 0, 50}, {1179, 1, 101, 100}, {1179, 1, 70, 70},     {1456, 2, 0, 1},     {1458, 2, 0, 1},
      // The film limits, all 0 as stored: each high becomes at least low + 5.
      {1466, 1, 0, 0},  {1467, 1, 0, 5}};
  for (const CheckCase& c : cases) {
    DefaultsBlock block = {};
    SetBuiltInDefaults(block);
    // Stores the value low byte first, the order in which Bytes reads it back.
    for (int i = 0; i < c.width; ++i) block.bytes[c.offset + i] = static_cast<uint8_t>(c.stored >> (8 * i));
    CheckLoadedDefaults(block);
    EXPECT_EQ(Bytes(block, c.offset, c.width), c.checked) << "byte " << c.offset << " stored " << c.stored;
  }
}

TEST(LoadedDefaults, TheGammaDivisorIsLimited) {
  // Values outside 0.4 to 3.0 go to the nearer limit. NaN is neither below nor above a limit, so
  // it has a result of its own, 1.0.
  const double cases[][2] = {{0.1, 0.4}, {5.0, 3.0}, {2.2, 2.2}, {NAN, 1.0}};
  for (const auto& c : cases) {
    DefaultsBlock block = {};
    SetDefault(block, kDefaultZirGamma, c[0]);
    CheckLoadedDefaults(block);
    EXPECT_EQ(GetDefault(block, kDefaultZirGamma), c[1]) << c[0];
  }
}

// Floats and doubles of a stored block that are NaN or infinite take their
// built-in values; finite ones stay as stored.
TEST(LoadedDefaults, NumbersThatAreNoNumbersTakeTheBuiltInValues) {
  DefaultsBlock builtIn = {};
  SetBuiltInDefaults(builtIn);
  // Good and bad numbers are mixed within one array to show that replacement goes float by float:
  // a bad x does not take its valid y with it.
  const float primaries[6] = {NAN, 0.33f, INFINITY, 0.6f, 0.15f, -INFINITY};
  const float white[2] = {0.3127f, NAN};
  DefaultsBlock block = builtIn;
  std::memcpy(DefaultsBytes(block, kDefaultPrimaries), primaries, sizeof primaries);
  std::memcpy(DefaultsBytes(block, kDefaultWhitePoint), white, sizeof white);
  SetDefault(block, kDefaultDisplayGamma, INFINITY);
  // HUGE_VAL is infinity as a double, so this is the negative infinite case for a double field.
  SetDefault(block, kDefaultGammaTransparency, -HUGE_VAL);
  SetDefault(block, kDefaultAutoPipetteMidFactor1, 0.75f);
  CheckLoadedDefaults(block);
  float checked[6], builtInPrimaries[6];
  std::memcpy(checked, DefaultsBytes(block, kDefaultPrimaries), sizeof checked);
  std::memcpy(builtInPrimaries, DefaultsBytes(builtIn, kDefaultPrimaries), sizeof builtInPrimaries);
  // Indices 0, 2 and 5 held NaN or an infinity and must equal the built-in primaries; 1, 3 and 4
  // were finite and must be unchanged.
  for (int i : {0, 2, 5}) EXPECT_EQ(checked[i], builtInPrimaries[i]) << i;
  for (int i : {1, 3, 4}) EXPECT_EQ(checked[i], primaries[i]) << i;
  float checkedWhite[2], builtInWhite[2];
  std::memcpy(checkedWhite, DefaultsBytes(block, kDefaultWhitePoint), sizeof checkedWhite);
  std::memcpy(builtInWhite, DefaultsBytes(builtIn, kDefaultWhitePoint), sizeof builtInWhite);
  EXPECT_EQ(checkedWhite[0], 0.3127f);
  EXPECT_EQ(checkedWhite[1], builtInWhite[1]);
  EXPECT_EQ(GetDefault(block, kDefaultDisplayGamma), GetDefault(builtIn, kDefaultDisplayGamma));
  EXPECT_EQ(GetDefault(block, kDefaultGammaTransparency), GetDefault(builtIn, kDefaultGammaTransparency));
  EXPECT_EQ(GetDefault(block, kDefaultAutoPipetteMidFactor1), 0.75f);
}

TEST(FilmLimits, EveryPairKeepsARangeOfFiveLevels) {
  // Pairs are low, high. Normally the high level rises to low + 5, as 10, 12 becomes 10, 15. At
  // the top there is no room for that, so 255, 255 lowers its low level to 250 instead.
  uint8_t pairs[8] = {250, 0, 255, 255, 10, 12, 0, 0};
  EnforceMinimumRanges(pairs);
  const uint8_t expected[8] = {250, 255, 250, 255, 10, 15, 0, 5};
  EXPECT_EQ(0, std::memcmp(pairs, expected, 8));
}

// Without colour management and without the host's colour callback, the
// colour-managed modes fall back to what the session can do; the calibration
// falls back when no profile loads.
TEST(ColourServices, ModesTheSessionCannotHonourFallBack) {
  SessionBlock session = {};
  int callback = 0;
  // Byte 1830 depends on the host's callback: a stored 1 or 2 ends as 2 with it and as 0 without.
  // The modes at 1456 and 1458 drop to 1 here whatever was stored, and a 0 at 1188 or 1464 goes
  // back to the built-in 9999 or 256.
  const struct {
    uint16_t offset;
    int width;
    uint32_t stored;
    bool hostCallback;
    uint32_t reconciled;
  } cases[] = {
      {1830, 1, 2, false, 0}, {1830, 1, 1, true, 2},  {1830, 1, 1, false, 0}, {1830, 1, 2, true, 2},
      {1456, 2, 2, false, 1}, {1456, 2, 4, false, 1}, {1456, 2, 3, false, 1}, {1458, 2, 2, false, 1},
      {1458, 2, 4, false, 1}, {1458, 2, 5, false, 1}, {1458, 2, 3, false, 1}, {1831, 1, 1, false, 0},
      {97, 1, 0, false, 0},   {1188, 2, 0, false, 9999}, {1464, 2, 0, false, 256}, {1184, 4, 0, false, 1}};
  for (const auto& c : cases) {
    // This is the address of an int, which cannot be called: the reconciliation may only look at
    // whether a callback is set.
    session.colourServices.value = c.hostCallback ? &callback : nullptr;
    gSession = &session;
    DefaultsBlock block = {};
    SetBuiltInDefaults(block);
    // The built-in value of byte 633 is 1; clearing it lets the check below see whether the
    // reconciliation switched it on.
    block.bytes[633] = 0;
    for (int i = 0; i < c.width; ++i) block.bytes[c.offset + i] = static_cast<uint8_t>(c.stored >> (8 * i));
    ReconcileDefaultsWithColourServices(block);
    // Cleared before the checks, as the session is a local and later tests must not find a pointer
    // to it.
    gSession = nullptr;
    EXPECT_EQ(Bytes(block, c.offset, c.width), c.reconciled) << "byte " << c.offset << " stored " << c.stored;
    // Leaving the separation or the ICC output turns the three-channel output
    // on; a CMYK choice without conversion tables stays CMYK.
    if (c.offset == 1458) {
      // All four stored modes end as 1 at byte 1458, but only 2 and 3 may set byte 633; 4 and 5
      // leave the 0 written above.
      EXPECT_EQ(block.bytes[633], c.stored == 2 || c.stored == 3 ? 1 : 0) << c.stored;
    }
  }
}

// Without the system's colour management only the profile modes fall back:
// a calibration whose profile loads stays in force.
TEST(ColourServices, ACalibrationInForceStaysWithoutColourManagement) {
  ScopedScriptedSystem system;
  ASSERT_FALSE(PlaceScriptedModule(*system, "ui_reconcile_cases").empty());
  char folder[256];
  ASSERT_TRUE(GetSettingsFolder(folder));
  // An identity cube: output channel 0 returns r, 1 returns g and 2 returns b. The profile has to
  // exist in the settings folder before the reconciliation looks for it.
  ASSERT_TRUE(WriteCalibrationProfileWithCube(folder, "reconcile_calibration",
                                              [](int c, double r, double g, double b) { return c == 0 ? r : c == 1 ? g : b; }));
  // The case means something only while colour management is off; with it on, the mode could stay
  // for another reason.
  ASSERT_EQ(gIcmEnabled, 0);
  // The profile's name goes into gDefaults, while the mode is set in the local block that is
  // reconciled.
  char* name = reinterpret_cast<char*>(DefaultsBytes(gDefaults, kDefaultCalibrationProfileName));
  std::strcpy(name, "reconcile_calibration");
  DefaultsBlock block = {};
  SetBuiltInDefaults(block);
  SetDefault<int16_t>(block, kDefaultInputCmsMode, kInputColorCalibration);
  ReconcileDefaultsWithColourServices(block);
  EXPECT_EQ(GetDefault(block, kDefaultInputCmsMode), kInputColorCalibration);
  // Puts the shared state back for later tests: the name is emptied first, because loading again
  // with it still set would bring the same profile back, and the tables are rebuilt last, from the
  // result of that load.
  name[0] = '\0';
  LoadCalibrationProfile();
  RebuildCalibrationTables();
}

TEST(ColourServices, AMonochromePrescanGetsItsDropoutColour) {
  DefaultsBlock block = {};
  SetBuiltInDefaults(block);
  // Byte 97 is 0 in the built-in block, so the 2 expected below can come only from the
  // reconciliation reacting to this flag.
  block.bytes[1177] = 1;
  ReconcileDefaultsWithColourServices(block);
  EXPECT_EQ(block.bytes[97], 2);
}

// Gives each test a store file of its own, named after the test, in gAppStore, through which the
// load and save functions work. The data source state is reset before and after, so nothing
// carries over between tests through it.
class DefaultsRecordTest : public testing::Test {
 protected:
  void SetUp() override {
    ResetDataSourceState();
    const std::string name = testing::UnitTest::GetInstance()->current_test_info()->name();
    CreateFolder("ui_defaults_cases\\");
    // A file left by an earlier run would hold records, and the tests that count on an empty store
    // would load them.
    DeleteFileAt(("ui_defaults_cases\\" + name + ".prf").c_str());
    gAppStore = OpenOrCreateFile((name + ".prf").c_str(), "ui_defaults_cases\\");
    ASSERT_NE(gAppStore, nullptr);
  }
  void TearDown() override {
    // Closes whatever store gAppStore holds by then, which may be one the test opened itself in
    // place of the one from SetUp.
    CloseFile(gAppStore);
    ResetDataSourceState();
  }
};

TEST_F(DefaultsRecordTest, AnEmptyStoreGivesTheBuiltInValues) {
  // Has to come before the load, which takes the negative levels from this description when the
  // store has none.
  SetDeviceCapabilityDefaults(&gDeviceLayer.description);
  LoadColourBalanceAndDefaults();
  // The expected block goes through the same steps as a loaded one: built-in values, range checks,
  // then the reconciliation.
  DefaultsBlock builtIn = {};
  SetBuiltInDefaults(builtIn);
  CheckLoadedDefaults(builtIn);
  ReconcileDefaultsWithColourServices(builtIn);
  // The built-in block has no negative levels: the device's come in.
  std::memcpy(DefaultsBytes(builtIn, kDefaultFilmLimits), gDeviceLayer.description.negativeLevels, 8);
  // Compares the whole block, so a difference in any byte, listed as a field or not, fails the
  // test.
  EXPECT_EQ(0, std::memcmp(&gDefaults, &builtIn, sizeof builtIn));
  EXPECT_EQ(gDataSourceState.colourBalanceGear, 1);
  for (uint8_t active : gDataSourceState.activePoints) EXPECT_EQ(active, 1);
}

TEST_F(DefaultsRecordTest, SavedSettingsComeBackAndRecordsOfAnotherSizeAreIgnored) {
  LoadColourBalanceAndDefaults();
  // The values saved here differ from the built-in ones (1.8 for this gamma, gear 1, active points
  // all 1), so finding them after the reload shows that they were read from the file.
  SetDefault(gDefaults, kDefaultGammaReflective, 2.2);
  SetDefault<uint8_t>(gDefaults, kDefaultThreeChannelOutput, 0);
  std::memset(gDataSourceState.activePoints, 0, sizeof gDataSourceState.activePoints);
  gDataSourceState.activePoints[3] = 1;
  gDataSourceState.colourBalanceGear = 2;
  SaveColourBalanceAndDefaults();
  SaveColourBalanceAndDefaults();  // replaces, never adds a second record
  EXPECT_EQ(RecordStoreCount(gAppStore, kDefaultsType), 1);
  char name[64] = {};
  ASSERT_TRUE(RecordStoreNameById(gAppStore, kDefaultsType, 16000, name));
  EXPECT_STREQ(name, "Defaults");

  // The file is closed and the state reset so that the next load has to work from what was written
  // to disk.
  CloseFile(gAppStore);
  ResetDataSourceState();
  // The name repeats this test's own, from which SetUp builds the file name; renaming the test
  // means changing it here too.
  gAppStore = OpenOrCreateFile("SavedSettingsComeBackAndRecordsOfAnotherSizeAreIgnored.prf", "ui_defaults_cases\\");
  LoadColourBalanceAndDefaults();
  EXPECT_EQ(GetDefault(gDefaults, kDefaultGammaReflective), 2.2);
  EXPECT_EQ(GetDefault(gDefaults, kDefaultThreeChannelOutput), 0);
  const uint8_t points[7] = {0, 0, 0, 1, 0, 0, 0};
  EXPECT_EQ(0, std::memcmp(gDataSourceState.activePoints, points, 7));
  EXPECT_EQ(gDataSourceState.colourBalanceGear, 2);

  // A block of an older size is not read over the built-in values.
  ASSERT_TRUE(RecordStoreDelete(gAppStore, kDefaultsType, 16000));
  // 3000 bytes is shorter than the block, whose fields reach beyond byte 3900. The record is
  // passed over as a whole, not read in part.
  ASSERT_TRUE(RecordStoreAdd(gAppStore, kDefaultsType, 16000, &gDefaults, 3000, "Defaults"));
  LoadColourBalanceAndDefaults();
  // gDefaults still held 2.2 before this load, so 1.8 also shows that loading starts from the
  // built-in values.
  EXPECT_EQ(GetDefault(gDefaults, kDefaultGammaReflective), 1.8);
}

// Hostile active-point flags and gears: a flag is 0 or 1 and the lever has
// gears 0 to 2; any other stored value takes the default 1.
TEST_F(DefaultsRecordTest, ActivePointsAndGearOutOfRangeTakeTheirDefaults) {
  struct Case {
    uint8_t points[7];
    uint16_t gear;
    uint8_t loadedPoints[7];
    // Only the bad flags change: 2 and 255 become 1 while the zeros beside them stay. A gear of 3
    // is not cut to the highest gear 2 but takes the default 1, and so does 0xFFFF.
    uint16_t loadedGear;
  } cases[] = {{{0, 1, 0, 1, 0, 1, 0}, 0, {0, 1, 0, 1, 0, 1, 0}, 0},
               {{0, 2, 0, 255, 0, 0, 0}, 2, {0, 1, 0, 1, 0, 0, 0}, 2},
               {{0, 0, 0, 0, 0, 0, 0}, 3, {0, 0, 0, 0, 0, 0, 0}, 1},
               {{0, 0, 0, 0, 0, 0, 0}, 0xFFFF, {0, 0, 0, 0, 0, 0, 0}, 1}};
  for (const Case& c : cases) {
    // The results are not checked because the first round has no records to delete; later rounds
    // must remove those of the round before.
    RecordStoreDelete(gAppStore, TagFromString("GAcP"), 256);
    RecordStoreDelete(gAppStore, TagFromString("CBGe"), 256);
    ASSERT_TRUE(RecordStoreAdd(gAppStore, TagFromString("GAcP"), 256, c.points, sizeof c.points, "ActivePoints"));
    ASSERT_TRUE(RecordStoreAdd(gAppStore, TagFromString("CBGe"), 256, &c.gear, sizeof c.gear, "ColBalGear"));
    LoadColourBalanceAndDefaults();
    EXPECT_EQ(0, std::memcmp(gDataSourceState.activePoints, c.loadedPoints, 7)) << c.gear;
    EXPECT_EQ(gDataSourceState.colourBalanceGear, c.loadedGear);
  }
}

// Stored negative levels stay (raised to a range of five); a block without
// any takes the device's default levels, not the 0/5 pairs of the range check.
TEST_F(DefaultsRecordTest, EmptyNegativeLevelsTakeTheDevicesDefault) {
  SetDeviceCapabilityDefaults(&gDeviceLayer.description);
  struct Case {
    uint8_t stored[8];
    uint8_t loaded[8];
  };
  // The device's levels come in only when all eight bytes are 0. In the second case one pair alone
  // is 0, 0, so the range check makes it 0, 5 and the other three pairs stay as stored.
  const Case cases[] = {
      {{0, 0, 0, 0, 0, 0, 0, 0}, {20, 120, 30, 170, 20, 120, 16, 100}},
      {{10, 200, 0, 0, 30, 220, 40, 230}, {10, 200, 0, 5, 30, 220, 40, 230}},
  };
  for (const Case& c : cases) {
    // Starts the round from a complete, checked block, so that the record saved below is unusual
    // in its film limits alone.
    LoadColourBalanceAndDefaults();
    std::memcpy(DefaultsBytes(gDefaults, kDefaultFilmLimits), c.stored, 8);
    SaveColourBalanceAndDefaults();
    // Overwrites the levels in memory with 99, a value in neither expected row, so that the
    // comparison cannot pass on what was left from before the save.
    std::memset(DefaultsBytes(gDefaults, kDefaultFilmLimits), 99, 8);
    LoadColourBalanceAndDefaults();
    EXPECT_EQ(0, std::memcmp(DefaultsBytes(gDefaults, kDefaultFilmLimits), c.loaded, 8)) << int(c.stored[0]);
  }
}

}  // namespace
