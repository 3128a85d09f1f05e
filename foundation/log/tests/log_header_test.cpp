/*
 * Checks the header text against hand-made facts, without touching a file or asking the system.
 * SampleFacts supplies a complete set, and the tests change single fields to see which lines move,
 * change or vanish. The choice of units and system names runs through parameter tables, whose rows
 * sit mostly at the limits between two answers.
 */
#include "foundation/log/log_header.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Puts different states on neighbouring levels, so that one header shows all three texts and a
// shifted order would be noticed.
LockState ScriptedLockState(const std::string& path) {
  if (path == "C:\\X") return kPathLocked;
  if (path == "C:\\X\\Y") return kPathUnreadable;
  return kPathUnlocked;
}

LogHeaderFacts SampleFacts() {
  LogHeaderFacts facts;
  facts.supportLines[0] = "support one";
  facts.supportLines[1] = "support two";
  facts.supportLines[2] = "support three";
  facts.supportLines[3] = "why one";
  facts.supportLines[4] = "why two";
  facts.supportLines[5] = "why three";
  // Single digits show that date and time are not padded: 7.3.2001 and 9:5:0.
  facts.time = {7, 3, 2001, 9, 5, 0};
  facts.hostManufacturer = "Maker";
  facts.hostFamily = "Family";
  facts.hostProduct = "Product";
  facts.modulePath = "C:\\X\\Y\\file.ds";
  // Going through PathLevels puts the states in the order that LockingLines reads them by index.
  for (const std::string& level : PathLevels(facts.modulePath)) facts.pathLocks.push_back(ScriptedLockState(level));
  facts.versionText = "Quillbrook ZIR v5.5.2";
  facts.system.known = true;
  facts.system.platform = kPlatformWindowsNT;
  facts.system.major = 5;
  facts.system.minor = 0;
  facts.system.build = 2195;
  facts.system.servicePack = "Service Pack 4";
  facts.physicalMemoryBytes = 256u * 1048576u;
  return facts;
}

TEST(LogHeader, HoldsTheSystemBlockLineByLine) {
  // The memory line says 257 for 256 MB, because the added 0.625 MB gives 256.625, which rounds
  // up.
  EXPECT_EQ(BuildLogHeader(SampleFacts()),
            "*** Quillbrook LOGFILE ***\r\n"
            "\r\n"
            "support one\r\nsupport two\r\nsupport three\r\n"
            "\r\n"
            "why one\r\nwhy two\r\nwhy three\r\n"
            "\r\n\r\n"
            "Date and time: 7.3.2001  9:5:0\r\n"
            "\r\n"
            "Platform     : PC\r\n"
            "Plugin       : Twain\r\n"
            "Host         : Maker, Family, Product\r\n"
            "\r\n"
            "Path         : C:\\X\\Y\\file.ds\r\n"
            "\r\n"
            "Locking      : <file.ds>: unlocked\r\n"
            "Locking      : <Y>: ????\r\n"
            "Locking      : <X>: LOCKED\r\n"
            "Locking      : <C:>: unlocked\r\n"
            "\r\n"
            "Version      : Quillbrook ZIR v5.5.2\r\n"
            "\r\n"
            "System       : Microsoft Windows 2000 (Version 5.0 Service Pack 4, Build 2195)\r\n"
            "Memory       : 257 MB RAM\r\n"
            "\r\n\r\n");
}

TEST(LogHeader, AsksEveryLevelOfThePathUpToTheDriveRoot) {
  // The drive is queried as "C:\" with its backslash, although its line in the header shows only
  // "C:".
  EXPECT_THAT(PathLevels("C:\\X\\Y\\file.ds"), testing::ElementsAre("C:\\X\\Y\\file.ds", "C:\\X\\Y", "C:\\X", "C:\\"));
}

TEST(LogHeader, ListsVolumesOnlyWhenAsked) {
  LogHeaderFacts facts = SampleFacts();
  // 1610612736 bytes are 1536 MB, or 1.50 GB; 524288 bytes are half a megabyte, or 512 KB.
  facts.volumes = {{"C:\\", 1610612736ull}, {"D:\\", 524288ull}};
  // Reaches from the line end before the first volume to the version line, so the blank line
  // between the blocks is checked as well.
  const std::string volumes =
      "\r\nVolume       : C:\\ (1.50 GB free)\r\nVolume       : D:\\ ( 512 KB free)\r\n\r\nVersion      : ";
  // The volumes are filled in but the flag is still false, so they must not appear.
  EXPECT_EQ(BuildLogHeader(facts).find(volumes), std::string::npos);
  facts.listVolumes = true;
  EXPECT_NE(BuildLogHeader(facts).find(volumes), std::string::npos);
}

TEST(LogHeader, LeavesOutWhatIsNotKnown) {
  LogHeaderFacts facts = SampleFacts();
  // Only this line may vanish; the blank line after the third text stays.
  facts.supportLines[1] = "";
  facts.system.known = false;
  // The line feed must come out as a blank, keeping the version on one line.
  facts.versionText = "Quillbrook\nZIR v5.5.2";
  std::string header = BuildLogHeader(facts);
  EXPECT_NE(header.find("\r\nsupport one\r\nsupport three\r\n\r\nwhy one"), std::string::npos);
  EXPECT_EQ(header.find("System"), std::string::npos);
  EXPECT_NE(header.find("Version      : Quillbrook ZIR v5.5.2\r\n\r\nMemory"), std::string::npos);
}

struct FreeSpaceCase {
  uint64_t bytes;
  const char* text;
};
class FreeSpace : public testing::TestWithParam<FreeSpaceCase> {};
TEST_P(FreeSpace, PicksTheUnitByMegabytes) { EXPECT_EQ(FreeSpaceText(GetParam().bytes), GetParam().text); }
// Exactly 1 MB still counts as KB and exactly 1024 MB as MB. Zero is padded to four places, while
// 5120.00 is wider than its field and is printed in full.
INSTANTIATE_TEST_SUITE_P(Units, FreeSpace,
                         testing::Values(FreeSpaceCase{1610612736ull, " (1.50 GB free)"},
                                         FreeSpaceCase{524288ull, " ( 512 KB free)"},
                                         FreeSpaceCase{1048576ull, " (1024 KB free)"},
                                         FreeSpaceCase{1073741824ull, " (1024 MB free)"},
                                         FreeSpaceCase{314572800ull, " ( 300 MB free)"},
                                         FreeSpaceCase{0ull, " (   0 KB free)"},
                                         FreeSpaceCase{5497558138880ull, " (5120.00 GB free)"}));

struct SystemCase {
  SystemPlatform platform;
  uint32_t major, minor;
  const char* name;
};
class SystemNames : public testing::TestWithParam<SystemCase> {};
TEST_P(SystemNames, FollowPlatformAndVersion) {
  SystemVersion version;
  version.platform = GetParam().platform;
  version.major = GetParam().major;
  version.minor = GetParam().minor;
  EXPECT_EQ(SystemName(version), GetParam().name);
}
// The 9x rows surround the step from 4.0 to 4.10, where 95 turns into 98. On NT, 5.1 shares the
// name of 5.0, and 6.1 has none, like a platform that is neither.
INSTANTIATE_TEST_SUITE_P(Names, SystemNames,
                         testing::Values(SystemCase{kPlatformWindows9x, 3, 95, "Microsoft Windows 95 "},
                                         SystemCase{kPlatformWindows9x, 4, 0, "Microsoft Windows 95 "},
                                         SystemCase{kPlatformWindows9x, 4, 10, "Microsoft Windows 98 "},
                                         SystemCase{kPlatformWindowsNT, 4, 0, "Microsoft Windows NT "},
                                         SystemCase{kPlatformWindowsNT, 5, 1, "Microsoft Windows 2000 "},
                                         SystemCase{kPlatformWindowsNT, 6, 1, ""},
                                         SystemCase{kPlatformOther, 4, 0, ""}));

TEST(LogHeader, SystemLineShowsTheLowWordOfTheBuild) {
  // A 9x system keeps its version in the build word's high half.
  LogHeaderFacts facts = SampleFacts();
  facts.system.platform = kPlatformWindows9x;
  facts.system.major = 4;
  facts.system.minor = 10;
  // The low word 0x08AE is 2222; the high word 0x040A must not reach the text.
  facts.system.build = 0x040A08AE;
  // The blanks around the letter are kept, hence the two before "A" and the one before the comma
  // in the expected line.
  facts.system.servicePack = " A ";
  EXPECT_NE(BuildLogHeader(facts).find("\r\nSystem       : Microsoft Windows 98 (Version 4.10  A , Build 2222)\r\n"),
            std::string::npos);
}

TEST(LogHeader, MemoryIsRoundedWithTheSupportOffset) {
  // 64 MB plus 0.625 rounds to 65.
  EXPECT_EQ(MemoryText(64u * 1048576u), " 65 MB RAM");
  // Taking the offset away beforehand leaves exactly 64 after it is added.
  EXPECT_EQ(MemoryText(64u * 1048576u - 655360u), " 64 MB RAM");
  // The product is 2 to the power of 32, which needs the 64-bit factor; in 32 bits it would wrap
  // to 0.
  EXPECT_EQ(MemoryText(4096ull * 1048576u), "4097 MB RAM");
}

TEST(LogHeader, LockingLinesOfPathsWithoutDrive) {
  // Without a separator the whole text is the only level, and the empty state list makes it
  // unreadable.
  EXPECT_EQ(LockingLines("file.ds", {}), "Locking      : <file.ds>: ????\r\n");
  EXPECT_EQ(LockingLines("", {}), "");
  // The trailing slash is stripped first, and the walk ends after "usr" because nothing is left
  // before its slash.
  EXPECT_EQ(LockingLines("/usr/lib/", {}),
            "Locking      : <lib>: ????\r\nLocking      : <usr>: ????\r\n");
}

}  // namespace
