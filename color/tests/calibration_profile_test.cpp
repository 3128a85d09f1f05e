// The calibration profile file: its layout, both byte orders, versions 1 and
// 2, the failures that leave the reset form, saving with its backup, the
// profile list, and the calibration's start-up form and release.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "color/calibration_profile_file.h"
#include "color/calibration_tables.h"
#include "color/color_calibration.h"
#include "color/color_cubes.h"
#include "color/color_management.h"
#include "color/color_matrix.h"
#include "color/tests/color_test_support.h"
#include "foundation/dialogs/testing/scoped_prompts.h"
#include "foundation/file_io.h"
#include "records/defaults_block.h"
#include "state/data_source_state.h"

namespace {

// Gives an empty vector when the file does not open or cannot be read, so a caller notices through
// the size or the comparison.
std::vector<uint8_t> ReadAll(const std::string& path) {
  std::vector<uint8_t> bytes;
  FileHandle file = OpenFileForReading(path.c_str());
  uint64_t size = 0;
  if (file && GetFileSize(file, &size)) {
    bytes.resize(static_cast<size_t>(size));
    if (size && !ReadBytesAt(file, 0, bytes.data(), static_cast<uint32_t>(size))) bytes.clear();
  }
  CloseFile(file);
  return bytes;
}

// Starts at the highest byte and shifts down to the lowest: the bytes 10 27 (hex) with width 2
// give 0x2710, that is 10000.
uint32_t Little(const std::vector<uint8_t>& b, size_t at, int width) {
  uint32_t v = 0;
  for (int i = width - 1; i >= 0; --i) v = v << 8 | b[at + i];
  return v;
}

// The big-endian twin of a little-endian profile: every field swapped as the layout says.
std::vector<uint8_t> SwappedTwin(std::vector<uint8_t> b) {
  // 3504 bytes are the 16-byte head plus 72 + 88 + 1584 values of two bytes, the part both
  // versions share.
  if (b.size() < 3504) return {};
  auto swap = [&b](size_t from, size_t count, int width) {
    for (size_t i = 0; i < count; ++i) std::reverse(b.begin() + from + i * width, b.begin() + from + (i + 1) * width);
  };
  b[0] = b[1] = 'M';
  swap(2, 1, 2);
  swap(4, 3, 4);
  swap(16, 72 + 88 + 1584, 2);
  // A version 1 file ends here; the later offsets would lie outside it.
  if (b.size() == 3504) return b;
  // Swaps the four 16-bit values up to 3512. The four flags that follow are single bytes and have
  // no order.
  swap(3504, 4, 2);
  // 286 patches are 13 rows of 22. Each takes 28 bytes: a presence byte and three zeros, left
  // alone, then six 32-bit values.
  for (size_t p = 0; p < 286; ++p) swap(3516 + 28 * p + 4, 6, 4);
  // Both measuring passes in one go, each with 286 patches of three values, which is 858.
  swap(11524, 2 * 858, 4);
  swap(18388, 2, 2);
  // 33 * 33 * 33 nodes of three channels are 107811 values; with them the file ends at 449636.
  swap(18392, 107811, 4);
  return b;
}

// A calibration with a value in every part of the file; the cube is not the identity.
void FillCalibration() {
  // Zeros at every fifth place among negative and positive values; tests rely on matrix[1] being 1
  // - 36 = -35.
  for (int i = 0; i < 72; ++i) gCalibrationSet.matrix[i] = static_cast<int16_t>(i % 5 == 0 ? 0 : i - 36);
  for (int i = 0; i < 88; ++i) gCalibrationSet.greyRow[i] = static_cast<int16_t>(250 - 2 * i);
  for (int i = 0; i < 1584; ++i) gCalibrationSet.patchValues[i] = static_cast<int16_t>(i % 256);
  CalibrationTables& t = gCalibrationTables;
  t.colourDone = 1;
  t.greyDone = 1;
  t.referenceHasLab = 1;
  t.reference[0][0] = {1, 0.5, 0.25, -0.125, 50.0, -20.5, 100.0};
  t.reference[12][21] = {1, 1.0, 2.0, 3.0, 4.0, 5.0, 6.0};
  t.greyPassMeasured[3][4][2] = 0.75;
  t.colourPassMeasured[12][21][0] = 0.125;
  double* cube = &t.cube[0][0][0][0];
  // Works on what the cube already holds, so the result depends on the reset form loaded in SetUp.
  // The offset differs by channel, which exposes exchanged channels, and fmod keeps values below
  // 1.
  for (int i = 0; i < kCubeEntries * 3; ++i) cube[i] = std::fmod(cube[i] * 0.9 + 0.05 * (i % 3), 1.0);
}

class CalibrationProfileTest : public ColorFolderTest {
 protected:
  void SetUp() override {
    // The base class goes first because system_ and base_ are used right below.
    ColorFolderTest::SetUp();
    // The first text is split after \xDC because the hex escape would otherwise swallow the "be"
    // that follows as further digits.
    system_->strings.insert({{1712, "Kalibrierungs-Profil existiert bereits!\n\xDC" "berschreiben?"},
                             {1713, "Kalibrations-Datei speichern unter:"},
                             {1714, "Kalibrations-Dateien"},
                             {1715, "*.itp"},
                             {1716, "Unbenanntes IT8-Profil"}});
    settings_ = base_ + "Quillbrook\\";
    SetName("");
    // Loading with an empty name fails and leaves the reset form, so tests start from the same
    // calibration whatever ran before.
    LoadCalibrationProfile();
  }
  void TearDown() override {
    FreeColorCalibration();
    ColorFolderTest::TearDown();
  }
  static void SetName(const std::string& name) {
    char* field = reinterpret_cast<char*>(DefaultsBytes(gDefaults, kDefaultCalibrationProfileName));
    // Clears the whole field so that a shorter name leaves no tail of a longer one. The name must
    // be shorter than the field, since Name() reads up to a zero.
    std::memset(field, 0, kDefaultCalibrationProfileName.size);
    std::memcpy(field, name.data(), name.size());
  }
  static std::string Name() {
    return reinterpret_cast<const char*>(DefaultsBytes(gDefaults, kDefaultCalibrationProfileName));
  }
  // Writes the filled calibration as settings folder + name + ".itp"; its bytes.
  std::vector<uint8_t> WriteFilled(const std::string& name) {
    // The filled values also stay in the globals afterwards; a test that loads the file has to
    // tell them from loaded ones.
    FillCalibration();
    const std::string path = settings_ + name + ".itp";
    EXPECT_TRUE(WriteCalibrationProfileFile(path.c_str()));
    return ReadAll(path);
  }
  // Loads the named profile, expecting the outcome.
  static void Load(const std::string& name, bool loads) {
    // The loader takes no argument and finds the name in the defaults block, so it has to be set
    // first.
    SetName(name);
    EXPECT_EQ(LoadCalibrationProfile(), loads) << name;
  }
  static void ExpectResetForm() {
    // A failing ASSERT leaves only this helper, and the calling test goes on.
    for (int16_t v : gCalibrationSet.matrix) ASSERT_EQ(v, 0);
    for (int16_t v : gCalibrationSet.patchValues) ASSERT_EQ(v, 0);
    // FillCalibration puts 250 - 8 = 242 here, so 243 shows that the row was really reset.
    EXPECT_EQ(gCalibrationSet.greyRow[4], 243);
    EXPECT_EQ(gCalibrationTables.greyDone, 0);
    EXPECT_EQ(gCalibrationTables.rows, 13);
    std::vector<double> identity(kCubeEntries * 3);
    InitIdentityCubeDoubles(identity.data());
    // Compared byte by byte: the reset cube must be the exact identity, not merely close to it.
    EXPECT_EQ(0, std::memcmp(identity.data(), CalibrationCubeTable(), CalibrationCubeTableSize()));
  }
  void WriteFile(const std::string& name, const std::vector<uint8_t>& bytes) { WriteBytes(settings_ + name, bytes); }

  std::string settings_;
};

TEST_F(CalibrationProfileTest, TheFileHasTheLayoutOfItsOffsets) {
  const std::vector<uint8_t> b = WriteFilled("layout");
  // The sum of all parts: 3504 bytes of head and tables, 8 of format and size, 4 flags, 8008 of
  // patches, 6864 of passes, 4 of cube header and 431244 of cube.
  ASSERT_EQ(b.size(), 449636u);
  EXPECT_EQ(std::string(b.begin(), b.begin() + 2), "II");
  EXPECT_EQ(Little(b, 2, 2), 2u);
  EXPECT_EQ(Little(b, 4, 4), 72u);
  EXPECT_EQ(Little(b, 8, 4), 88u);
  EXPECT_EQ(Little(b, 12, 4), 1584u);
  EXPECT_EQ(static_cast<int16_t>(Little(b, 16 + 2, 2)), -35);  // matrix[1]
  // The grey row follows the 72 matrix values, 16 + 144 = 160, and the patch values follow its 88,
  // 160 + 176 = 336.
  EXPECT_EQ(Little(b, 160 + 2 * 87, 2), 250u - 174u);           // greyRow[87]
  EXPECT_EQ(Little(b, 336 + 2 * 300, 2), 300u % 256u);          // patchValues[300]
  const uint32_t headers[6] = {Little(b, 3504, 2), Little(b, 3506, 2), Little(b, 3508, 2), Little(b, 3510, 2),
                               Little(b, 18388, 2), Little(b, 18390, 2)};
  EXPECT_EQ(std::vector<uint32_t>(headers, headers + 6), (std::vector<uint32_t>{3, 3, 13, 22, 3, 33}));
  // The flags in file order: colour pass done, grey pass done, reference has XYZ, reference has
  // Lab. FillCalibration sets all but the third.
  EXPECT_EQ(std::vector<uint8_t>(b.begin() + 3512, b.begin() + 3516), (std::vector<uint8_t>{1, 1, 0, 1}));
  // Patch A1: present, three zero bytes, X = 0.5 and Z = -0.125 at 2^24, L = 50 at 2^24.
  EXPECT_EQ(std::vector<uint8_t>(b.begin() + 3516, b.begin() + 3520), (std::vector<uint8_t>{1, 0, 0, 0}));
  EXPECT_EQ(Little(b, 3520, 4), 1u << 23);
  // Truncation of scale x value + 0.5 takes a negative value one step toward zero.
  EXPECT_EQ(static_cast<int32_t>(Little(b, 3528, 4)), -(1 << 21) + 1);
  // Lab values share the 2^24 scale with XYZ, so L = 50 is 50 shifted by 24 and still fits a
  // signed 32-bit integer.
  EXPECT_EQ(Little(b, 3532, 4), 50u << 24);
  // The last patch (grey row, column 22): X = 1.0.
  EXPECT_EQ(Little(b, 3516 + 285 * 28 + 4, 4), 1u << 24);
  // Row 3, column 4 is patch 70 and channel 2 makes it value 212 of the pass; 0.75 * 2^30 is 3 *
  // 2^28.
  EXPECT_EQ(Little(b, 11524 + 4 * ((3 * 22 + 4) * 3 + 2), 4), 3u << 28);  // grey pass 0.75 at 2^30
  // The colour pass starts 858 * 4 = 3432 bytes after the grey one, at 14956. Patch 285 is the
  // last, [12][21].
  EXPECT_EQ(Little(b, 14956 + 4 * (285 * 3), 4), 1u << 27);              // colour pass 0.125
  // The very last value of the file belongs to the highest node's third channel, which pins the
  // order of the cube's indices.
  EXPECT_EQ(Little(b, 18392 + 4 * (107811 - 1), 4),
            static_cast<uint32_t>(DoubleToFixed(gCalibrationTables.cube[32][32][32][2], 1 << 30)));
}

TEST_F(CalibrationProfileTest, BothByteOrdersLoadTheSameValues) {
  std::vector<uint8_t> little = WriteFilled("little");
  // A copy is needed because each load below overwrites the global tables.
  const CalibrationTables written = gCalibrationTables;
  // The grey pass undone beside a done colour pass: each flag comes from its own byte.
  little[3513] = 0;
  WriteFile("little.itp", little);
  // The twin is made after the flag was changed, so both files carry the same content.
  WriteFile("big.itp", SwappedTwin(little));
  for (const char* name : {"little", "big"}) {
    Load(name, true);
    EXPECT_EQ(gCalibrationSet.matrix[1], -35) << name;
    EXPECT_EQ(gCalibrationSet.greyRow[87], 76) << name;
    EXPECT_EQ(gCalibrationSet.patchValues[300], 44) << name;
    const CalibrationTables& t = gCalibrationTables;
    // Every value of a reference patch, to the file's fixed-point step.
    const It8Patch& first = t.reference[0][0];
    const It8Patch& last = t.reference[12][21];
    const struct {
      double loaded, written;
    } values[] = {{first.X, 0.5}, {first.Y, 0.25}, {first.L, 50.0}, {first.a, -20.5}, {first.b, 100.0},
                  {last.X, 1.0},  {last.Y, 2.0},   {last.Z, 3.0},   {last.L, 4.0},    {last.a, 5.0},
                  {last.b, 6.0}};
    // One step at 2^24 is about 6e-8, so this tolerance passes the rounding but not a wrong field
    // or scale.
    for (const auto& v : values) EXPECT_NEAR(v.loaded, v.written, 1e-6) << name << ": " << v.written;
    // Exact, since the stored integer is known: -0.125 * 2^24 = -2^21, moved one step up by the
    // rounding.
    EXPECT_EQ(first.Z, (-(1 << 21) + 1) / 16777216.0) << name;
    EXPECT_EQ(t.greyPassMeasured[3][4][2], 0.75) << name;
    EXPECT_EQ(t.colourDone, 1) << name;
    EXPECT_EQ(t.greyDone, 0) << name;
    EXPECT_EQ(t.referenceHasXyz, 0) << name;
    const double* cube = &t.cube[0][0][0][0];
    const double* want = &written.cube[0][0][0][0];
    double worst = 0;
    for (int i = 0; i < kCubeEntries * 3; ++i) worst = std::max(worst, std::fabs(cube[i] - want[i]));
    // The cube is stored at 2^30, so a value may come back at most one such step away.
    EXPECT_LE(worst, 1.0 / (1 << 30)) << name;
  }
}

TEST_F(CalibrationProfileTest, AVersionOneFileCarriesNoCube) {
  std::vector<uint8_t> b = WriteFilled("full");
  b.resize(3504);
  // The version's low byte comes first in this order; the twin moves it to the second place.
  b[2] = 1;
  WriteFile("old.itp", b);
  WriteFile("oldbig.itp", SwappedTwin(b));
  for (const char* name : {"old", "oldbig"}) {
    Load(name, true);
    EXPECT_EQ(gCalibrationSet.matrix[1], -35) << name;
    // The filled calibration had this flag at 1 and a changed cube. A file without these parts
    // must bring them back to the reset form, not leave the old ones.
    EXPECT_EQ(gCalibrationTables.greyDone, 0) << name;
    std::vector<double> identity(kCubeEntries * 3);
    InitIdentityCubeDoubles(identity.data());
    EXPECT_EQ(0, std::memcmp(identity.data(), CalibrationCubeTable(), CalibrationCubeTableSize())) << name;
  }
}

// Each damaged file fails as a whole and leaves the reset form.
TEST_F(CalibrationProfileTest, InconsistentFilesLeaveTheResetForm) {
  const std::vector<uint8_t> good = WriteFilled("good");
  struct Damage {
    const char* name;
    size_t offset;
    uint8_t value;
  } damages[] = {{"order", 0, 'X'},      {"version3", 2, 3},      {"version0", 2, 0},   {"matrixcount", 4, 71},
                 {"greycount", 8, 89},   {"patchcount", 12, 0},   {"format", 3504, 2},  {"rows12", 3508, 12},
                 {"columns", 3510, 21},  {"cubechannels", 18388, 4}, {"nodes", 18390, 17}};
  for (const Damage& d : damages) {
    std::vector<uint8_t> b = good;
    b[d.offset] = d.value;
    WriteFile(std::string(d.name) + ".itp", b);
    Load(d.name, false);
    ExpectResetForm();
  }
  std::vector<uint8_t> shortFile = good;
  // One byte less cuts into the last cube value; the head is intact, so the missing data itself
  // must be noticed.
  shortFile.pop_back();
  WriteFile("short.itp", shortFile);
  Load("short", false);
  ExpectResetForm();
  Load("missing", false);
  Load("", false);
  // Without ".itp" the name is tried as it stands.
  WriteFile("bare", good);
  // A good load after the failures also shows that they leave nothing behind that blocks the next
  // one.
  Load("bare", true);
  EXPECT_EQ(gCalibrationSet.matrix[1], -35);
}

TEST_F(CalibrationProfileTest, ValuesBeyondTheFixedPointRangeAreStoredAtItsEnds) {
  FillCalibration();
  // The largest 32-bit integer over 2^24 is just under 128 and over 2^30 just under 2, so these
  // values would overflow if they were simply scaled.
  gCalibrationTables.reference[0][0].X = 1000.0;   // beyond 127.99... at 2^24
  gCalibrationTables.reference[0][0].Y = -1000.0;
  gCalibrationTables.cube[0][0][0][0] = 5.0;       // beyond 1.99... at 2^30
  const std::string path = settings_ + "range.itp";
  ASSERT_TRUE(WriteCalibrationProfileFile(path.c_str()));
  const std::vector<uint8_t> b = ReadAll(path);
  EXPECT_EQ(Little(b, 3520, 4), 2147483647u);
  // The low end is two above the smallest 32-bit integer and not the mirror of the high end, so it
  // needs its own number.
  EXPECT_EQ(static_cast<int32_t>(Little(b, 3524, 4)), -2147483646);
  EXPECT_EQ(Little(b, 18392, 4), 2147483647u);
  EXPECT_EQ(FixedToDouble(1073741824, 1073741824), 1.0);
}

TEST_F(CalibrationProfileTest, SavingAsksForTheFileAndKeepsTheOldOneAsBackup) {
  FillCalibration();
  {
    ScopedPrompts prompts;
    // The name is accepted without an extension; the file must still appear as "Studio.itp", while
    // the defaults block keeps the bare name.
    prompts.Accept(PromptKind::kSaveFile, settings_ + "Studio");
    ASSERT_TRUE(SaveCalibrationProfile());
    EXPECT_EQ(prompts.Asked(0).title, "Kalibrations-Datei speichern unter:");
    EXPECT_EQ(prompts.Asked(0).initial, "Unbenanntes IT8-Profil");
    EXPECT_EQ(prompts.Asked(0).folder, settings_);
    // The length is given because the filter contains zeros: 20 characters and a zero, 5 and a
    // zero, and the closing zero make 28.
    EXPECT_EQ(prompts.Asked(0).filter, std::string("Kalibrations-Dateien\0*.itp\0\0", 28));
  }
  EXPECT_EQ(Name(), "Studio");
  const std::vector<uint8_t> first = ReadAll(settings_ + "Studio.itp");
  ASSERT_EQ(first.size(), 449636u);

  // Makes the next save differ from the first file, so that old and new contents can be told
  // apart.
  gCalibrationSet.matrix[1] = 7;
  {
    ScopedPrompts prompts;
    // The chosen file exists now, so the dialog is followed by a second prompt, the question
    // whether to overwrite.
    prompts.Accept(PromptKind::kSaveFile, settings_ + "Studio.itp").Reply(kAnswerCancel);
    EXPECT_FALSE(SaveCalibrationProfile());
    EXPECT_EQ(prompts.Asked(1).text, "Kalibrierungs-Profil existiert bereits!\n\xDC" "berschreiben?");
    EXPECT_EQ(prompts.Asked(1).style, kBoxOkCancel | kBoxIconExclamation);
  }
  // Refusing must leave the file as it was and create no backup either.
  EXPECT_EQ(ReadAll(settings_ + "Studio.itp"), first);
  EXPECT_FALSE(FileExists((settings_ + "Studio.itp.bak").c_str()));
  {
    ScopedPrompts prompts;
    prompts.Accept(PromptKind::kSaveFile, settings_ + "Studio.itp").Reply(kAnswerOk);
    ASSERT_TRUE(SaveCalibrationProfile());
  }
  // The backup holds the bytes of the replaced file, while the load below finds the new value 7 in
  // the profile itself.
  EXPECT_EQ(ReadAll(settings_ + "Studio.itp.bak"), first);
  Load("Studio", true);
  EXPECT_EQ(gCalibrationSet.matrix[1], 7);
  {
    ScopedPrompts prompts;
    prompts.Cancel(PromptKind::kSaveFile);
    EXPECT_FALSE(SaveCalibrationProfile());
  }
  // A cancelled dialog must not touch the name that the earlier save set.
  EXPECT_EQ(Name(), "Studio");
}

TEST_F(CalibrationProfileTest, TheListShowsProfilesAndOlderPrefixedFiles) {
  // Covers both ways into the list: the extension in either case, and the prefix with any
  // extension. "notes.txt" meets neither.
  for (const char* name : {"Alpha.itp", "QBprof1.itp", "QBprof2.dat", "notes.txt", "Beta.ITP"})
    WriteFile(name, {1});
  SetName("Beta");
  std::multiset<std::string> names;
  for (const NameNode* n = CalibrationProfileNames(); n; n = n->next) names.insert(n->text);
  // A multiset, because "QBprof1.itp" meets both conditions and is listed twice. The other
  // prefixed file keeps its ".dat".
  EXPECT_EQ(names, (std::multiset<std::string>{"Alpha", "Beta", "QBprof1", "QBprof1", "QBprof2.dat"}));
  int position = 0;
  ASSERT_TRUE(FindNameInList("Beta", CalibrationProfileNames(), &position));
  EXPECT_EQ(SelectCalibrationProfileItem(), position);
  SetName("Gone");
  // A name that is not in the list gives 1 and is cleared; the next call then sees an empty name
  // and gives 0.
  EXPECT_EQ(SelectCalibrationProfileItem(), 1);
  EXPECT_EQ(Name(), "");
  EXPECT_EQ(SelectCalibrationProfileItem(), 0);
}

// The start-up form takes the current profile's cube into the 8-bit and the
// 16-bit calibration cube, made at their first use; the release leaves no cube.
TEST_F(CalibrationProfileTest, TheStartUpFormBuildsTheCubesFromTheProfile) {
  WriteFilled("cubes");
  SetName("cubes");
  // Must read the profile again from the file, although the filled values are still in memory.
  ResetColorCalibration();
  // The reset itself makes no cube; the first call of CalibrationCube8() does.
  EXPECT_EQ(gCalibrationCube8, nullptr);
  ASSERT_NE(CalibrationCube8(), nullptr);
  ASSERT_NE(CalibrationCube16(), nullptr);
  EXPECT_EQ(gCalibrationSet.entryCount, 72);
  EXPECT_EQ(gCalibrationSet.enabled, 1);
  std::vector<uint8_t> want8(kCube8Bytes);
  // The expected bytes come from the same conversion of the unit doubles, so the comparison can be
  // exact.
  UnitDoublesToU8(want8.data(), CalibrationCubeTable(), kCubeEntries * 3);
  EXPECT_EQ(0, std::memcmp(gCalibrationCube8->data, want8.data(), kCube8Bytes));
  std::vector<uint16_t> want16(kCubeEntries * 3);
  UnitDoublesToU16(want16.data(), CalibrationCubeTable(), kCubeEntries * 3);
  EXPECT_EQ(0, std::memcmp(gCalibrationCube16->data, want16.data(), kCube16Bytes));
  FreeColorCalibration();
  EXPECT_EQ(gCalibrationCube8, nullptr);
  EXPECT_EQ(gCalibrationCube16, nullptr);
  EXPECT_EQ(gCalibrationSet.entries, nullptr);
  // Without a profile the 16-bit cube is the identity.
  SetName("");
  // Runs after the release, so the cube below is newly built and cannot be the profile's old one.
  ResetColorCalibration();
  std::vector<uint16_t> identity(kCubeEntries * 3);
  InitIdentityCube(identity.data());
  EXPECT_EQ(0, std::memcmp(CalibrationCube16()->data, identity.data(), kCube16Bytes));
}

// Files for the independent reader (calibration_reader.py): both byte orders
// of both versions, and the values the reader must find in them.
TEST_F(CalibrationProfileTest, WritesTheFilesForTheIndependentReader) {
  const char* folder = std::getenv("ZIR_ITP_FOLDER");
  // Without the variable the test is skipped, and an ordinary run writes no files outside its own
  // folder.
  if (!folder) GTEST_SKIP() << "ZIR_ITP_FOLDER not set";
  const std::string out = std::string(folder) + "\\";
  CreateFolder(out.c_str());
  std::vector<uint8_t> v2 = WriteFilled("reader");
  // The shared head is all a version 1 file has; only its version number must change.
  std::vector<uint8_t> v1(v2.begin(), v2.begin() + 3504);
  v1[2] = 1;
  WriteBytes(out + "v2_ii.itp", v2);
  WriteBytes(out + "v2_mm.itp", SwappedTwin(v2));
  WriteBytes(out + "v1_ii.itp", v1);
  WriteBytes(out + "v1_mm.itp", SwappedTwin(v1));
  std::string expected;
  for (int i = 0; i < 72; ++i) expected += "matrix " + std::to_string(i) + " " + std::to_string(gCalibrationSet.matrix[i]) + "\n";
  for (int i = 0; i < 88; ++i) expected += "grey " + std::to_string(i) + " " + std::to_string(gCalibrationSet.greyRow[i]) + "\n";
  char line[128];
  const double* cube = CalibrationCubeTable();
  // The step leaves remainder 1 when divided by 3, so the samples run through all three channels
  // in turn while keeping the list short.
  for (int i = 0; i < kCubeEntries * 3; i += 997) {
    // 17 significant digits are enough to give back a double exactly.
    std::snprintf(line, sizeof line, "cube %d %.17g\n", i, cube[i]);
    expected += line;
  }
  // These are the values in memory before storage, so the file agrees with them only to its
  // fixed-point step: Z is stored one step above -0.125. 212 is the flat index of [3][4][2].
  std::snprintf(line, sizeof line, "refZ 0 %.17g\nrefL 0 %.17g\ngreypass 212 %.17g\n", gCalibrationTables.reference[0][0].Z,
                gCalibrationTables.reference[0][0].L, gCalibrationTables.greyPassMeasured[3][4][2]);
  expected += line;
  WriteBytes(out + "expected.txt", std::vector<uint8_t>(expected.begin(), expected.end()));
}

}  // namespace
