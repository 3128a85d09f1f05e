// Path texts and the names of stores, previews and profiles.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "foundation/file_names.h"
#include "foundation/paths.h"
#include "foundation/pstring.h"

namespace {

// Checks how paths are edited in place and how file and profile names are built from the scan
// settings. Built names are length-prefixed strings, which this helper turns into std::string for
// comparing: byte 0 is the length, the text follows. The device and the two negative flags reach
// the name functions through a ScanNameSource set globally, so a test that sets one has to clear
// it again. The path tests need no such source.
std::string Text(const unsigned char* s) { return std::string(reinterpret_cast<const char*>(s + 1), s[0]); }

struct SetNameCase {
  const char* path;
  const char* name;
  const char* extension;
  const char* result;
};
class SetPathFileNameCases : public testing::TestWithParam<SetNameCase> {};

TEST_P(SetPathFileNameCases, KeepsDriveAndDirectory) {
  char path[kPathSize];
  // The path is edited in place, so it is copied into a writable buffer of the full path size.
  std::strcpy(path, GetParam().path);
  SetPathFileName(path, GetParam().name, GetParam().extension);
  EXPECT_STREQ(path, GetParam().result);
}

// An empty extension drops the old one, and "ico" and ".ini" both end up with a single dot. A name
// ending in a separator stays a folder, and a drive without a directory, as in "C:x.txt", keeps
// its drive.
INSTANTIATE_TEST_SUITE_P(Cases, SetPathFileNameCases,
                         testing::Values(SetNameCase{"C:\\A\\B\\x.prf", "y", "", "C:\\A\\B\\y"},
                                         SetNameCase{"C:\\A\\", "Prefs\\", "", "C:\\A\\Prefs\\"},
                                         SetNameCase{"C:\\A\\x.prf", "PrefsFolder", "ico", "C:\\A\\PrefsFolder.ico"},
                                         SetNameCase{"C:\\A\\x.prf", "desktop", ".ini", "C:\\A\\desktop.ini"},
                                         SetNameCase{"x.txt", "y", "txt", "y.txt"},
                                         SetNameCase{"C:x.txt", "y", "", "C:y"}));

struct ParentCase {
  const char* path;
  const char* parent;
};
class GetParentPathCases : public testing::TestWithParam<ParentCase> {};

TEST_P(GetParentPathCases, DropsNameAndTrailingSeparators) {
  char path[kPathSize];
  std::strcpy(path, GetParam().path);
  GetParentPath(path);
  EXPECT_STREQ(path, GetParam().parent);
}

// A run of separators before the name goes as a whole, a bare file name leaves an empty path, and
// a path ending in a separator loses just that.
INSTANTIATE_TEST_SUITE_P(Cases, GetParentPathCases,
                         testing::Values(ParentCase{"C:\\A\\B\\x.txt", "C:\\A\\B"}, ParentCase{"x.txt", ""},
                                         ParentCase{"C:\\A\\B\\\\x", "C:\\A\\B"}, ParentCase{"C:\\A\\", "C:\\A"}));

TEST(Paths, SplitFileNameWithAndWithoutExtension) {
  // The split is at the last dot, and the extension keeps its dot. With a null extension pointer
  // nothing is split off, so the name stays "scan.tif".
  char name[kPathSize], extension[kPathSize];
  SplitFileName("C:\\Bilder\\scan.1.tif", name, extension);
  EXPECT_STREQ(name, "scan.1");
  EXPECT_STREQ(extension, ".tif");
  SplitFileName("C:\\Bilder\\scan", name, extension);
  EXPECT_STREQ(name, "scan");
  EXPECT_STREQ(extension, "");
  SplitFileName("C:\\Bilder\\scan.tif", name, nullptr);
  EXPECT_STREQ(name, "scan.tif");
  EXPECT_STREQ(FileNamePart("/tmp/a/b.prf"), "b.prf");
}

TEST(Paths, AppendStopsAtTheBufferSize) {
  // A name that just fills the path fits; one character more is cut and reported.
  const struct {
    // "C:\" takes 3 characters and the terminator 1, which leaves 252 of 256 for the name. 253 and
    // 300 are cut, so the length is 255 in each case.
    size_t nameLength;
    bool fits;
  } cases[] = {{300, false}, {kPathSize - 4, true}, {kPathSize - 3, false}};
  for (const auto& c : cases) {
    char path[kPathSize] = "C:\\";
    const std::string name(c.nameLength, 'n');
    EXPECT_EQ(AppendToPath(path, name.c_str()), c.fits) << c.nameLength;
    EXPECT_EQ(std::strlen(path), 255u) << c.nameLength;
  }
}

// Scripted session: the device and the negative flags.
bool gNegative = false;
bool gAlternate = false;
// Both texts are padded with blanks; the expected names show the padding trimmed and the parts
// joined by one blank.
void DeviceName(unsigned char* name) { MakeDeviceName(name, "Quill   ", "ZIR 4000  "); }
bool Negative() { return gNegative; }
bool Alternate() { return gAlternate; }
const ScanNameSource kSession = {DeviceName, Negative, Alternate};

// One set of scan settings with the preview and profile names it must give; position counts only
// in position mode.
struct NameCase {
  bool transparent, positionMode;
  int16_t position;
  bool negative, alternate;
  const char* preview;
  const char* profile;
};
class SessionFileNames : public testing::TestWithParam<NameCase> {
 protected:
  void SetUp() override {
    SetScanNameSource(&kSession);
    gNegative = GetParam().negative;
    gAlternate = GetParam().alternate;
  }
  // Clearing the source matters beyond this fixture: the store names test expects to start with no
  // device known.
  void TearDown() override { SetScanNameSource(nullptr); }
};

TEST_P(SessionFileNames, CarryTheOriginSuffix) {
  const NameCase& c = GetParam();
  PString name;
  MakePreviewFileName(name, c.transparent, c.positionMode, c.position);
  EXPECT_EQ(Text(name), c.preview);
  MakeProfileName(name, c.transparent, c.positionMode, c.position);
  EXPECT_EQ(Text(name), c.profile);
}

// Position mode gives the number, or O for zero and below, as with -2. A negative adds N, or M
// when the alternate flag is set too. The two names differ in one case: a negative that is neither
// transparent nor in position mode gives N in the preview but plain R in the profile.
INSTANTIATE_TEST_SUITE_P(
    Cases, SessionFileNames,
    testing::Values(NameCase{false, false, 0, false, false, "QBprev (Quill ZIR 4000)", "QB_R (ZIR)"},
                    NameCase{true, false, 0, true, false, "QBprevTN (Quill ZIR 4000)", "QB_TN (ZIR)"},
                    NameCase{true, false, 0, true, true, "QBprevTM (Quill ZIR 4000)", "QB_TM (ZIR)"},
                    NameCase{false, true, 3, false, false, "QBprev3 (Quill ZIR 4000)", "QB_3 (ZIR)"},
                    NameCase{false, true, 0, false, false, "QBprevO (Quill ZIR 4000)", "QB_O (ZIR)"},
                    NameCase{false, true, -2, true, false, "QBprevON (Quill ZIR 4000)", "QB_ON (ZIR)"},
                    NameCase{false, false, 0, true, false, "QBprevN (Quill ZIR 4000)", "QB_R (ZIR)"},
                    NameCase{true, false, 0, false, false, "QBprevT (Quill ZIR 4000)", "QB_T (ZIR)"}));

TEST(FileNames, StoresAndPreviewFamilies) {
  PString name;
  MakeAppPrefsFileName(name);
  EXPECT_EQ(Text(name), "QBApp (RazoZUR).prf");
  MakeDevicePrefsFileName(name);
  EXPECT_EQ(Text(name), "QB (???" ").prf") << "no device known";
  SetScanNameSource(&kSession);
  // The flags are globals that keep the value of the last parameterised case, so this one is reset
  // before names depend on it.
  gNegative = false;
  MakeDevicePrefsFileName(name);
  EXPECT_EQ(Text(name), "QB (Quill ZIR 4000).prf");
  MakePrescanFileName(name, true, false, 0);
  EXPECT_EQ(Text(name), "QBPrevLT (Quill ZIR 4000)");
  MakeZoomFileName(name, false, false, 0);
  EXPECT_EQ(Text(name), "QBzoom (Quill ZIR 4000)");
  // The last argument picks the family: true gives "QBdscr", false "QBunsh".
  MakeSharpenPreviewFileName(name, false, false, 0, true);
  EXPECT_EQ(Text(name), "QBdscr (Quill ZIR 4000)");
  MakeSharpenPreviewFileName(name, false, true, 2, false);
  EXPECT_EQ(Text(name), "QBunsh2 (Quill ZIR 4000)");
  SetScanNameSource(nullptr);
  PStrFromC(name, "QB");
  // The suffix is appended to the name in place and ends with an open bracket, ready for the
  // device name and the closing bracket.
  AppendOriginSuffix(name, false, true, 0);
  EXPECT_EQ(Text(name), "QBO (");
}

}  // namespace
