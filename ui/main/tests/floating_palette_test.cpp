// The floating palette's rules: commands while busy, the pipette cursor and
// presses, the output colour menu and the "CSx" command block.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "records/defaults_block.h"
#include "state/data_source_state.h"
#include "ui/main/floating_palette.h"

namespace {

// Checks the palette's decision functions against tables of plain values: each row feeds one
// function, its answer is compared, and the inputs or name streamed after the check tell which row
// failed. The command block tests share one builder that lays out the bytes by hand, so the parser
// is held to fixed offsets and sizes. The last test works on the shared defaults block instead,
// and its steps run in order, each call starting from the name and mode the one before left there.
TEST(PaletteBusy, OnlyCancelAbbruchAndCtrlWActWhileAPrescanRuns) {
  for (int command : {2, 1018, 40007}) EXPECT_TRUE(PaletteCommandActsWhileBusy(command)) << command;
  // 10101 is also the output colour command for mode 1 in the menu test below, so that choice is
  // refused during a prescan too.
  for (int command : {1012, 1017, 1019, 1060, 1066, 40001, 40019, 10000, 10101})
    EXPECT_FALSE(PaletteCommandActsWhileBusy(command)) << command;
}

// s = (y - top) / height + (x - left) / width over a 20 x 20 button at (100, 50).
TEST(PipetteCursor, TheButtonsDiagonalChoosesThePipette) {
  // The rows close in on two limits. At (106, 56.9) s is 6.9/20 + 6/20 = 0.645 and still gives
  // 122, while 0.66 gives 264. At (112, 62) s is exactly 1.2 and still belongs to the middle band;
  // 1.21 gives 121.
  struct Case {
    double x, y;
    uint16_t cursor, kind;
  } cases[] = {
      {100, 50, 122, 302},    // s = 0
      {106, 56.9, 122, 302},  // s = 0.645
      {106, 57.2, 264, 303},  // s = 0.66
      {110, 60, 264, 303},    // s = 1.0
      {112, 62, 264, 303},    // s = 1.2
      {112, 62.2, 121, 301},  // s = 1.21
      {120, 70, 121, 301},    // s = 2
  };
  for (const Case& c : cases) {
    const uint16_t cursor = PipetteCursorAt(c.x, c.y, 100, 50, 20, 20);
    EXPECT_EQ(cursor, c.cursor) << c.x << "," << c.y;
    // Looks up the cursor just computed, not the expected one, so the two functions are checked as
    // a chain.
    EXPECT_EQ(PipetteKindOfCursor(cursor), c.kind) << cursor;
  }
}

TEST(PipettePress, ASecondPressWithin250MsOnTheNeutralCursorOpensTheExpertDialog) {
  // A gap of exactly 250 ticks still counts as a second press, 251 does not. The wrap row relies
  // on unsigned subtraction: 0x10 - 0xFFFFFFF0 is 0x20, a gap of 32. With the pipette off, Alt
  // alone resets the tone ends, but Alt with Ctrl switches on like a plain press.
  struct Case {
    bool on;
    uint16_t cursor;
    uint32_t last, now;
    bool alt, ctrl;
    PipettePress press;
  } cases[] = {
      {true, 264, 1000, 1250, false, false, PipettePress::kOpenExpertMode2},
      {true, 264, 1000, 1251, false, false, PipettePress::kSwitchOff},
      {true, 121, 1000, 1100, false, false, PipettePress::kSwitchOff},
      {true, 122, 1000, 1100, false, false, PipettePress::kSwitchOff},
      {true, 264, 0xFFFFFFF0u, 0x10, false, false, PipettePress::kOpenExpertMode2},  // across the tick wrap
      {false, 264, 1000, 1100, false, false, PipettePress::kSwitchOn},
      {false, 264, 1000, 1100, true, false, PipettePress::kResetToneEnds},
      {false, 264, 1000, 1100, true, true, PipettePress::kSwitchOn},
  };
  for (const Case& c : cases)
    EXPECT_EQ(DecidePipettePress(c.on, c.cursor, c.last, c.now, c.alt, c.ctrl), c.press)
        << c.on << " " << c.cursor << " " << c.now - c.last << " " << c.alt << c.ctrl;
}

TEST(ColourModeMenu, IcmNeedsItsTransformAndTheHostsCmykAndFallsBackToRgb) {
  // The inputs stand in the order mode, ICM on, transform ready, host takes CMYK, separation
  // chosen. In these rows ICM needs the middle three together, and CMYK needs the last two. Only
  // mode 2 falls back to 1; mode 5 stays even where its CMYK entry is disabled.
  struct Case {
    ColourModeMenuInputs in;
    bool icm, cmyk;
    int16_t mode;
  } cases[] = {
      {{2, true, true, true, false}, true, false, 2},
      {{2, true, false, true, true}, false, true, 1},   // no transform: mode 2 falls back
      {{2, false, true, true, true}, false, true, 1},   // ICM off
      {{2, true, true, false, true}, false, false, 1},  // the host takes no CMYK
      {{4, false, false, false, false}, false, false, 4},
      {{5, false, false, true, true}, false, true, 5},
      {{5, true, true, true, false}, true, false, 5},
  };
  for (const Case& c : cases) {
    const ColourModeMenu menu = BuildColourModeMenu(c.in);
    EXPECT_EQ(menu.icmEnabled, c.icm) << c.in.mode << c.in.icmOn << c.in.transformReady << c.in.hostTakesCmyk;
    EXPECT_EQ(menu.cmykEnabled, c.cmyk) << c.in.mode << c.in.hostTakesCmyk << c.in.separationChosen;
    EXPECT_EQ(menu.mode, c.mode) << c.in.mode;
  }
  // The mode is the command less 10100, but only for 1, 2, 4 and 5: the gap at 10103 and ids
  // outside the group give 0.
  EXPECT_EQ(OutputModeOfCommand(10101), 1);
  EXPECT_EQ(OutputModeOfCommand(10102), 2);
  EXPECT_EQ(OutputModeOfCommand(10104), 4);
  EXPECT_EQ(OutputModeOfCommand(10105), 5);
  for (int other : {10100, 10103, 10106, 10000, 10300}) EXPECT_EQ(OutputModeOfCommand(other), 0) << other;
}

// A block as another program builds it: tag, version, command, then the paths and flags.
std::vector<uint8_t> Block(const char* tag, int32_t version, int32_t command, const std::string& image,
                           const std::string& calibration, uint32_t reopen, size_t size) {
  // Starts zeroed at full size, so a path shorter than 256 bytes ends in a zero. The size must
  // cover the furthest write, which ends at 528 + 4 = 532.
  std::vector<uint8_t> block(kCalibrateBlockSize, 0);
  // Copies four bytes whatever the tag holds: "CSX" brings its own closing zero, "CSxy" puts a
  // letter in that place.
  std::memcpy(block.data(), tag, 4);
  std::memcpy(block.data() + 4, &version, 4);
  std::memcpy(block.data() + 8, &command, 4);
  std::memcpy(block.data() + 16, image.data(), std::min<size_t>(image.size(), 256));
  // The flag follows the command's last path: 16 + 256 = 272 with one path, 272 + 256 = 528 with
  // two. Another command gets neither a flag nor a second path.
  if (command == 1) std::memcpy(block.data() + 272, &reopen, 4);
  if (command == 2) {
    std::memcpy(block.data() + 272, calibration.data(), std::min<size_t>(calibration.size(), 256));
    std::memcpy(block.data() + 528, &reopen, 4);
  }
  block.resize(size);  // cut where the sender stopped
  return block;
}

TEST(ExternalCommandBlock, OnlyAWellFormedBlockOfItsCommandsSizeIsTaken) {
  const char tag[4] = {'C', 'S', 'x', 0};
  struct Case {
    const char* name;
    std::vector<uint8_t> block;
    bool taken;
  } cases[] = {
      {"command 1, version 1", Block(tag, 1, 1, "C:\\a.tif", "", 1, 276), true},
      {"command 2, version 2", Block(tag, 2, 2, "C:\\a.tif", "C:\\b\\IT8.itp", 0, 532), true},
      {"version 3", Block(tag, 3, 1, "C:\\a.tif", "", 0, 276), false},
      {"version 0", Block(tag, 0, 1, "C:\\a.tif", "", 0, 276), false},
      {"tag in other case", Block("CSX", 1, 1, "C:\\a.tif", "", 0, 276), false},
      {"tag without its zero", Block("CSxy", 1, 1, "C:\\a.tif", "", 0, 276), false},
      {"command 3", Block(tag, 1, 3, "C:\\a.tif", "", 0, 532), false},
      {"command 1 short", Block(tag, 1, 1, "C:\\a.tif", "", 0, 275), false},
      {"command 2 short", Block(tag, 1, 2, "C:\\a.tif", "", 0, 531), false},
      {"only the tag", Block(tag, 1, 1, "", "", 0, 276), false},
  };
  // Picks the "only the tag" row by its index, so a row inserted before it must change this
  // number.
  cases[9].block.resize(4);
  for (const Case& c : cases) {
    ExternalCommandBlock command = {};
    EXPECT_EQ(ParseExternalCommandBlock(c.block.data(), c.block.size(), &command), c.taken) << c.name;
  }
  ExternalCommandBlock command = {};
  EXPECT_FALSE(ParseExternalCommandBlock(nullptr, 276, &command));

  // A flag of 7 shows that the value is carried over whole, not reduced to 0 or 1.
  const std::vector<uint8_t> two = Block(tag, 2, 2, "C:\\a.tif", "C:\\b\\IT8.itp", 7, 532);
  ASSERT_TRUE(ParseExternalCommandBlock(two.data(), two.size(), &command));
  EXPECT_EQ(command.command, 2);
  EXPECT_STREQ(command.imagePath, "C:\\a.tif");
  EXPECT_STREQ(command.calibrationPath, "C:\\b\\IT8.itp");
  EXPECT_EQ(command.reopen, 7u);

  // A path without its terminating zero is read only within its 256 bytes.
  const std::vector<uint8_t> full = Block(tag, 1, 1, std::string(300, 'x'), "", 1, 276);
  ASSERT_TRUE(ParseExternalCommandBlock(full.data(), full.size(), &command));
  // The parsed field therefore holds 256 characters plus a zero of its own.
  EXPECT_EQ(std::strlen(command.imagePath), 256u);
  EXPECT_EQ(command.reopen, 1u) << "the flag follows the path's 256 bytes";
}

TEST(ExternalCommandBlock, TheCalibrationPathNamesTheProfileOrClearsIt) {
  // Points into the defaults block itself, so each call's result shows here without fetching the
  // name again.
  char* name = reinterpret_cast<char*>(DefaultsBytes(gDefaults, kDefaultCalibrationProfileName));
  std::strcpy(name, "Old");
  SetDefault(gDefaults, kDefaultInputCmsMode, int16_t{3});
  ApplyExternalCalibration("");
  EXPECT_STREQ(name, "");
  EXPECT_EQ(GetDefault(gDefaults, kDefaultInputCmsMode), 1);

  // Only the folder and the last extension go: "My IT8.v2.itp" keeps its ".v2". A named profile
  // also sets the mode from 1 back to 3.
  ApplyExternalCalibration("C:\\Profiles\\My IT8.v2.itp");
  EXPECT_STREQ(name, "My IT8.v2");
  EXPECT_EQ(GetDefault(gDefaults, kDefaultInputCmsMode), 3);
  ApplyExternalCalibration("Plain");
  EXPECT_STREQ(name, "Plain");
  ApplyExternalCalibration(("C:\\" + std::string(100, 'n') + ".itp").c_str());
  EXPECT_EQ(std::strlen(name), kDefaultCalibrationProfileName.size - 1u) << "cut to the field";
}

}  // namespace
