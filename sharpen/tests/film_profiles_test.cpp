// The film profile library over a fresh application store per test: the
// install table, loading with its fallback, and saving under the user's names.
#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "color/matrix_presets.h"
#include "foundation/dialogs/testing/scoped_prompts.h"
#include "foundation/file_io.h"
#include "foundation/paths.h"
#include "foundation/record_store.h"
#include "foundation/scripted_system.h"
#include "foundation/system_services.h"
#include "foundation/tests/device_prefs_path.h"
#include "sharpen/film_profiles.h"
#include "sharpen/negative_curves.h"
#include "state/data_source_state.h"

namespace {

// The record that holds the store's version; SetVersion writes it to stand for a store left by an
// earlier install.
constexpr RecordType kVersionType = TagFromString("vNum");
constexpr int32_t kVersionId = 128;

// A big-endian resource: one curve of three points whose middle point carries the id.
std::vector<uint8_t> Resource(uint32_t id, uint32_t header = 0) {
  // Only the first two words are used: one curve, three points. With the 4 header bytes the
  // resource comes to 4 + 2 + 2 + 3 * 12 = 44 bytes.
  const uint16_t words[] = {1, 3, 0, 0, 0, 0, 0, 0};
  std::vector<uint8_t> bytes = {uint8_t(header >> 24), uint8_t(header >> 16), uint8_t(header >> 8), uint8_t(header)};
  auto put = [&bytes](uint32_t w) {
    bytes.push_back(static_cast<uint8_t>(w >> 8));
    bytes.push_back(static_cast<uint8_t>(w & 0xFF));
  };
  put(words[0]);
  put(words[1]);
  for (int k = 0; k < 6; ++k) put(0);
  // A point is three pairs of input and output. The even values are the input 16000, the odd ones
  // the output, so reading value[1] of the middle point tells which resource a profile came from.
  for (int k = 0; k < 6; ++k) put(k % 2 ? id : 16000);
  for (int k = 0; k < 6; ++k) put(32767);
  return bytes;
}

// 331 repeats the name of 330 on purpose, to give the install a clash of names.
std::string FilmName(uint32_t id) { return id == 331 ? "Film 330" : "Film " + std::to_string(id); }

class FilmProfilesTest : public testing::Test {
 protected:
  void SetUp() override {
    ResetDataSourceState();
    CreateFolder(kFolder);
    // Each test has a store file named after itself, deleted first so that nothing from an earlier
    // run is left in it.
    const std::string name = std::string(testing::UnitTest::GetInstance()->current_test_info()->name()) + ".prf";
    DeleteFileAt((std::string(kFolder) + name).c_str());
    gAppStore = OpenOrCreateFile(name.c_str(), kFolder);
    ASSERT_NE(gAppStore, nullptr);
    for (uint32_t id : {1u, 2u, 101u, 102u, 330u, 331u, 940u, 2000u}) {
      system_.resources[{"NgFm", id}] = Resource(id);
      system_.strings[63000 + id] = FilmName(id);
    }
    // Replaces the "Film 1" that the loop has just set.
    system_.strings[63001] = "<Standard>";
    // 62000 is 60000 + 2000, so profile 2000 has a string in both ranges: this one and "Film 2000"
    // at 63000 + 2000.
    system_.strings[62000] = "Monochrom";
    system_.strings[2250] = "NgFm-Resource name:";
    InstallSystemServices(&system_);
  }

  void TearDown() override {
    // The scripted system is a member of the fixture and dies with it, so the services must let go
    // of it first. The cached profile is dropped too, or the next test would start with it.
    InstallSystemServices(nullptr);
    FreeFilmProfileCache();
    CloseFile(gAppStore);
    ResetDataSourceState();
  }

  void AddProfile(int32_t id, const std::string& name, uint16_t middle = 5000) {
    // Starts from the resource form, with the middle output in place of the id, and turns it into
    // the stored form by swapping each pair of bytes.
    std::vector<uint8_t> bytes = Resource(middle);
    // The store's order: little-endian words.
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) std::swap(bytes[i], bytes[i + 1]);
    std::memset(bytes.data(), 0, 4);
    ASSERT_TRUE(RecordStoreAdd(gAppStore, kFilmRecordType, id, bytes.data(), uint32_t(bytes.size()), name.c_str()));
  }

  void SetVersion(uint32_t version) {
    ASSERT_TRUE(RecordStoreAdd(gAppStore, kVersionType, kVersionId, &version, sizeof version, ""));
  }

  // The middle output of the first curve, or 0 when the profile can't be read. The tests therefore
  // give their profiles middle outputs other than 0.
  uint16_t MiddleOf(int32_t id) {
    FilmPointList* list = ReadFilmProfile(id, nullptr);
    if (!list) return 0;
    const uint16_t v = FilmCurvePoint(FilmCurveAt(list, 0), 1).value[1];
    FreeFilmPointList(list);
    return v;
  }

  bool Has(int32_t id) {
    uint32_t size;
    return RecordStoreSize(gAppStore, kFilmRecordType, id, &size);
  }

  static constexpr const char* kFolder = "film_profile_cases\\";
  ScriptedSystem system_;
};

TEST_F(FilmProfilesTest, InstallTableFollowsTheStoredVersion) {
  // Without a version record the user's profiles go as well as the built-ins; below 55200 only the
  // built-ins are replaced; from 55200 on the film records stay as they are.
  struct Case {
    uint32_t version;  // 0: no version record
    bool builtinsReplaced;
    bool userKept;
  } cases[] = {{0, true, false}, {55000, true, true}, {55200, false, true}, {60000, false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.version);
    // The cases share one store. Without this the seven built-ins of the case before would spoil
    // the count of 2 expected from version 55200 on.
    RecordStoreDeleteRange(gAppStore, kFilmRecordType, 0, 0);
    RecordStoreDelete(gAppStore, kVersionType, kVersionId);
    if (c.version) SetVersion(c.version);
    // 777 marks the stored copy, as the resource for 101 would bring 101.
    AddProfile(101, "Film 101", 777);
    AddProfile(2600, "Eigener Film");
    ASSERT_TRUE(InstallBuiltinFilmProfiles());
    // The install leaves its own version behind in each case, even where 60000 was stored.
    EXPECT_EQ(AppStoreVersion(gAppStore), 55200u);
    EXPECT_EQ(MiddleOf(101), c.builtinsReplaced ? 101 : 777);
    EXPECT_EQ(Has(2600), c.userKept);
    // Ids 330 and 331 share a name: the second is left out.
    EXPECT_EQ(RecordStoreCount(gAppStore, kFilmRecordType),
              c.builtinsReplaced ? 7 + (c.userKept ? 1 : 0) : 2);
    EXPECT_EQ(Has(331), false);
  }
}

TEST_F(FilmProfilesTest, ResourcesBecomeLittleEndianRecordsNamedFromTheStrings) {
  system_.resources[{"NgFm", 102}] = Resource(102, 0x01000000);  // header not 0: skipped
  ASSERT_TRUE(InstallBuiltinFilmProfiles());
  EXPECT_FALSE(Has(102));
  char name[64];
  ASSERT_TRUE(RecordStoreNameById(gAppStore, kFilmRecordType, 2000, name));
  EXPECT_STREQ(name, "Monochrom");  // 60000 + id before 63000 + id
  ASSERT_TRUE(RecordStoreNameById(gAppStore, kFilmRecordType, 1, name));
  EXPECT_STREQ(name, "<Standard>");
  FilmPointList* list = ReadFilmProfile(940, nullptr);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(FilmListHeader(list), 0u);
  EXPECT_EQ(FilmCurveCount(list), 1);
  EXPECT_EQ(FilmPointListSize(list), 44u);
  // 16000 and 940 come out right only if the install swapped the bytes of the big-endian words.
  const FilmPoint middle = FilmCurvePoint(FilmCurveAt(list, 0), 1);
  EXPECT_EQ(middle.value[0], 16000);
  EXPECT_EQ(middle.value[5], 940);
  FreeFilmPointList(list);
}

TEST_F(FilmProfilesTest, AUserProfileNamedLikeAFilmKeepsTheBuiltinOut) {
  // The version matters: with no version record the user's profile would be removed before the
  // names are compared, and the built-in would get in.
  SetVersion(55000);
  AddProfile(2700, "Film 940");
  ASSERT_TRUE(InstallBuiltinFilmProfiles());
  EXPECT_FALSE(Has(940));
  EXPECT_TRUE(Has(2700));
}

TEST_F(FilmProfilesTest, LoadFallsBackToProfileOne) {
  ASSERT_TRUE(InstallBuiltinFilmProfiles());
  AddProfile(2600, "Kaputt");
  uint32_t bad = 7;
  std::vector<uint8_t> header(44);
  // Uses the valid 44 bytes of 2600 as a pattern, so that each bad record differs from a good one
  // in a single respect. 2601 has a header other than 0.
  RecordStoreRead(gAppStore, kFilmRecordType, 2600, header.data(), 44);
  std::memcpy(header.data(), &bad, 4);
  RecordStoreAdd(gAppStore, kFilmRecordType, 2601, header.data(), 44, "Kopf");
  header[0] = header[1] = header[2] = header[3] = 0;
  header[4] = 10;  // ten curves, more than a list may hold
  RecordStoreAdd(gAppStore, kFilmRecordType, 2602, header.data(), 44, "Abgeschnitten");
  // 6 + 10 * 2 = 26 bytes, so this list fits its record and fails on its count alone, while 2602
  // claims ten curves but ends after the first.
  std::vector<uint8_t> ten(26, 0);  // ten curves without points
  ten[4] = 10;
  RecordStoreAdd(gAppStore, kFilmRecordType, 2603, ten.data(), 26, "Zehn");

  struct Case {
    int32_t id;
    uint16_t wantMiddle;  // 0: no list; a cut record reads as missing
  } cases[] = {{0, 1}, {1, 1}, {2, 2}, {1234, 1}, {2600, 5000}, {2601, 0}, {2602, 1}, {2603, 0}};
  // Starts with a list in hand, because a load has to replace what the pointer held. A refused
  // profile leaves null, not the list of the case before: 2601 follows 2600 and must not keep its
  // 5000.
  FilmPointList* list = NewFilmPointList(2, 1);
  for (const Case& c : cases) {
    LoadFilmProfile(&list, c.id);
    if (!c.wantMiddle) {
      EXPECT_EQ(list, nullptr) << c.id;
      continue;
    }
    ASSERT_NE(list, nullptr) << c.id;
    EXPECT_EQ(FilmCurvePoint(FilmCurveAt(list, 0), 1).value[1], c.wantMiddle) << c.id;
  }
  FreeFilmPointList(list);
}

TEST_F(FilmProfilesTest, SavingRefusesBuiltinsAndNumbersUserProfiles) {
  ASSERT_TRUE(InstallBuiltinFilmProfiles());
  FilmPointList* list = NewFilmPointList(4, 32767);
  int16_t id = 101;
  {
    // With true the profile is to be saved under its present id. 101 is a built-in, so the user
    // gets a message and nothing is saved.
    ScopedPrompts prompts;
    prompts.Reply(kAnswerOk);
    EXPECT_FALSE(SaveFilmProfile(list, &id, true));
    EXPECT_EQ(prompts.Asked(0).textId, 2252u);
  }
  {
    ScopedPrompts prompts;  // a new name: one above 2501 and every record id
    prompts.Accept(PromptKind::kName, "Mein Film");
    EXPECT_TRUE(SaveFilmProfile(list, &id, false));
    EXPECT_EQ(prompts.Asked(0).initial, "Film 101");
    EXPECT_EQ(prompts.Asked(0).text, "NgFm-Resource name:");
    // The highest built-in here is 2000, so 2501 decides and the new id is 2501 + 1 = 2502. The id
    // is handed back through the pointer, and the later blocks build on it.
    EXPECT_EQ(id, 2502);
  }
  for (int answer : {kAnswerYes, kAnswerNo}) {
    ScopedPrompts prompts;  // the name of a built-in: refused after either answer
    prompts.Accept(PromptKind::kName, "Film 102").Reply(answer).Reply(kAnswerOk);
    int16_t other = 2502;
    EXPECT_FALSE(SaveFilmProfile(list, &other, false));
    EXPECT_EQ(prompts.Asked(1).textId, 501u);
    EXPECT_EQ(prompts.Asked(2).textId, 2252u);
  }
  {
    ScopedPrompts prompts;  // a user profile's name: No keeps it, Yes replaces it under its id
    prompts.Accept(PromptKind::kName, "Mein Film").Reply(kAnswerNo);
    int16_t other = 1;
    EXPECT_FALSE(SaveFilmProfile(list, &other, false));
    prompts.Accept(PromptKind::kName, "Mein Film").Reply(kAnswerYes);
    // Three points up to 100 have 50 in the middle, which tells the replacement from the
    // four-point list saved before.
    FilmPointList* three = NewFilmPointList(3, 100);
    EXPECT_TRUE(SaveFilmProfile(three, &other, false));
    FreeFilmPointList(three);
    // The id passed in was 1; the record found by its name sets the one handed back.
    EXPECT_EQ(other, 2502);
    EXPECT_EQ(MiddleOf(2502), 50);
    prompts.Cancel(PromptKind::kName);
    EXPECT_FALSE(SaveFilmProfile(list, &other, false));
  }
  // Overwriting a user profile asks nothing and keeps its name.
  EXPECT_TRUE(SaveFilmProfile(list, &id, true));
  char name[64];
  ASSERT_TRUE(RecordStoreNameById(gAppStore, kFilmRecordType, 2502, name));
  EXPECT_STREQ(name, "Mein Film");
  // The second of four points is 32767 / 3, rounded to 10922, so the 50 of the three-point list is
  // gone.
  EXPECT_EQ(MiddleOf(2502), 10922);
  EXPECT_FALSE(SaveFilmProfile(nullptr, &id, true));
  FreeFilmPointList(list);
}

TEST_F(FilmProfilesTest, ImportCopiesBuiltinsAndNewUserProfiles) {
  ASSERT_TRUE(InstallBuiltinFilmProfiles());
  AddProfile(2600, "Hier", 1111);
  AddProfile(2501, "Erster", 1212);
  const std::string otherName = std::string(kFolder) + "import_source.prf";
  DeleteFileAt(otherName.c_str());
  FileHandle other = OpenOrCreateFile("import_source.prf", kFolder);
  ASSERT_NE(other, nullptr);
  // AddProfile writes to whatever gAppStore names, so the source file takes its place for a
  // moment. It is closed again before the import opens it by its path.
  FileHandle app = gAppStore;
  gAppStore = other;
  // The middle outputs differ from those in the application store, so each one shows afterwards
  // which side won.
  AddProfile(101, "Film 101", 4242);
  AddProfile(2600, "Dort", 2222);
  AddProfile(2501, "Zweiter", 3434);
  AddProfile(2700, "Neu", 3333);
  gAppStore = app;
  CloseFile(other);
  // Static because a lambda without captures can't reach a local variable; set to 0 apart so that
  // a repeated run counts afresh.
  static int reloads;
  reloads = 0;
  InstallFilmProfileReload([] { ++reloads; });
  {
    ScopedPrompts prompts;
    prompts.Cancel(PromptKind::kOpenFile);
    // A cancelled file dialog is no import, so the frames aren't told to reload.
    EXPECT_FALSE(ImportFilmProfiles(nullptr));
    EXPECT_EQ(reloads, 0);
    prompts.Accept(PromptKind::kOpenFile, otherName);
    EXPECT_TRUE(ImportFilmProfiles(nullptr));
    EXPECT_EQ(prompts.Asked(1).kind, PromptKind::kOpenFile);
  }
  InstallFilmProfileReload(nullptr);
  EXPECT_EQ(reloads, 1);  // the frames reload their profiles once, after the copy
  EXPECT_EQ(MiddleOf(101), 4242);   // a built-in id is copied over
  EXPECT_EQ(MiddleOf(2600), 1111);  // a used user id is left alone
  EXPECT_EQ(MiddleOf(2501), 1212);  // the first user id too
  EXPECT_EQ(MiddleOf(2700), 3333);
  char name[64];
  // The name comes over together with the points.
  ASSERT_TRUE(RecordStoreNameById(gAppStore, kFilmRecordType, 2700, name));
  EXPECT_STREQ(name, "Neu");
}

// The device's own preferences file is where its profiles came from: choosing
// it imports nothing and reloads nothing.
TEST_F(FilmProfilesTest, ImportRefusesTheDevicesOwnPreferencesFile) {
  // The settings folder lies beside the module: here, in the test's folder.
  char program[kPathSize];
  // Asks the real platform, not the scripted one, for the program's path, then cuts it after the
  // last folder to build the scripted module path inside the test's folder.
  ASSERT_TRUE(PlatformSystemServices().ModuleFileName(nullptr, program, sizeof program));
  program[FileNamePart(program) - program] = '\0';
  const std::string moduleFolder = std::string(program) + kFolder;
  ASSERT_NE(CreateFolder(moduleFolder.c_str()), kFolderFailed);
  system_.modulePath = moduleFolder + "QB ZIR.ds";
  system_.strings[300] = "Quillbrook";
  const std::string devicePath = FreshDevicePrefsPath();
  ASSERT_NE(devicePath, "");
  FileHandle device = OpenFileReadWrite(devicePath.c_str());
  ASSERT_NE(device, nullptr);
  FileHandle app = gAppStore;
  gAppStore = device;
  // The application store has no 2700, so an ordinary import would copy this profile. Has(2700)
  // staying false at the end shows that the file was refused.
  AddProfile(2700, "Eigener", 3333);
  gAppStore = app;
  CloseFile(device);
  static int reloads;
  reloads = 0;
  InstallFilmProfileReload([] { ++reloads; });
  {
    ScopedPrompts prompts;
    prompts.Accept(PromptKind::kOpenFile, devicePath);
    EXPECT_FALSE(ImportFilmProfiles(nullptr));
  }
  InstallFilmProfileReload(nullptr);
  SetScanNameSource(nullptr);
  DeleteFileAt(devicePath.c_str());
  EXPECT_EQ(reloads, 0);
  EXPECT_FALSE(Has(2700));
}

TEST_F(FilmProfilesTest, TheFrameProfileDrivesTheCurves) {
  ASSERT_TRUE(InstallBuiltinFilmProfiles());
  FrameRecord frame = {};
  frame.filmProfileRef = 2;
  frame.filmProfileValue = 0.5f;
  gDataSourceState.deviceHas16Bits = true;  // a gamma of 0 stays 0
  // 1001 entries, one for each position from 0 to 1000 with both ends counted.
  std::vector<uint16_t> viaFrame(1001, 0xFFFF), direct(1001, 0xFFFF);
  ComputeNegativeCurves(viaFrame.data(), 0, 1000, 0, 65535, 1, &frame, 0.0);
  // The profile has a single curve, so the exposure has nothing to blend and the frame's table
  // must equal that of the curve alone.
  FilmPointList* two = ReadFilmProfile(2, nullptr);
  ComputeFilmCurveTable(FilmCurveAt(two, 0), direct.data(), 0, 1000, 0, 65535, 1, 0.0);
  EXPECT_EQ(viaFrame, direct);
  EXPECT_EQ(viaFrame[1000], 65535);
  FreeFilmPointList(two);
  // The profile of the computation is cached until the next one.
  ASSERT_NE(gFilmProfileCache, nullptr);
  // The middle output 2 identifies the cached list as profile 2, the one the frame named.
  EXPECT_EQ(FilmCurvePoint(FilmCurveAt(gFilmProfileCache, 0), 1).value[1], 2);
}

// A frame whose stored exposure is NaN or infinite gets the default
// exposure's tables, byte for byte, from a profile of three curves that the
// exposure blends.
TEST_F(FilmProfilesTest, AnExposureThatIsNoNumberGivesTheDefaultTables) {
  // Three curves of three points whose middle outputs differ.
  FilmPointList* list = nullptr;
  for (uint16_t middle : {6000, 16000, 26000}) {
    FilmPointList* one = NewFilmPointList(3, 32767);
    FilmPoint point = FilmCurvePoint(FilmCurveAt(one, 0), 1);
    // Changes the outputs at 1, 3 and 5 and leaves the evenly spaced inputs.
    for (int v = 1; v < 6; v += 2) point.value[v] = middle;
    SetFilmCurvePoint(FilmCurveAt(one, 0), 1, point);
    // The index equals the present count, 0 for no list, so each curve goes to the end. The insert
    // returns a new list and leaves both sources to the caller, who frees them.
    FilmPointList* longer = InsertFilmCurve(list, FilmCurveAt(one, 0), FilmCurveCount(list));
    FreeFilmPointList(one);
    FreeFilmPointList(list);
    list = longer;
  }
  ASSERT_EQ(FilmCurveCount(list), 3);
  ASSERT_TRUE(RecordStoreAdd(gAppStore, kFilmRecordType, 2700, list, FilmPointListSize(list), "Drei Kurven"));
  FreeFilmPointList(list);
  gDataSourceState.deviceHas16Bits = true;
  auto tables = [](float exposure) {
    FrameRecord frame = {};
    frame.filmProfileRef = 2700;
    frame.filmProfileValue = exposure;
    std::vector<uint16_t> table(1001, 0xFFFF);
    ComputeNegativeCurves(table.data(), 0, 1000, 0, 65535, 2, &frame, 0.0);
    return table;
  };
  const std::vector<uint16_t> expected = tables(kDefaultFilmExposure);
  // If the exposure had no effect, all the tables would be equal and the comparisons below would
  // prove nothing.
  ASSERT_NE(expected, tables(0.0f)) << "the exposure blends the curves";
  const float kInf = std::numeric_limits<float>::infinity();
  // An infinity isn't cut to the nearer end as 1.5 is cut to 1.0: minus infinity would then give
  // the tables of 0.0, which have just been shown to differ.
  for (float exposure : {std::numeric_limits<float>::quiet_NaN(), kInf, -kInf})
    EXPECT_EQ(tables(exposure), expected) << "exposure " << exposure;
  EXPECT_EQ(ClampFilmExposure(std::numeric_limits<float>::quiet_NaN()), kDefaultFilmExposure);
}

}  // namespace
