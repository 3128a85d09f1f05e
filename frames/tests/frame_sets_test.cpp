// Frame sets in the application store: the record, saving under a name the
// user gives, loading, importing from another store, and the combo's commands.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "foundation/dialogs/testing/scoped_prompts.h"
#include "foundation/file_names.h"
#include "foundation/paths.h"
#include "foundation/pstring.h"
#include "foundation/record_store.h"
#include "foundation/scripted_system.h"
#include "foundation/settings_folders.h"
#include "frames/frame_sets.h"
#include "foundation/tests/device_prefs_path.h"
#include "frames/frame_storage.h"
#include "tone/tone_engine_state.h"
#include "frame_store_fixture.h"

namespace {

// These tests take sets in both directions. AppendFrames fills the global frame list,
// SaveFrameSetAsPreset stores it in gAppStore, and StoredSet and StoredName read it back by id.
// The other way, SetRecord and StoreSet plant hand-made records that the load and import calls
// must accept or refuse. User answers are queued in a ScopedPrompts before the call that asks for
// them. The combo cases at the end are plain arithmetic and touch no store.
const RecordType kReflectiveSets = TagFromString("FRsA");

// The layout is a 16-bit count, low byte first, followed by the frames without gaps. Two frames
// give 2 + 2 * 2080 = 4162 bytes, the second one starting at byte 2082; an empty list gives just
// the two count bytes.
std::vector<uint8_t> SetRecord(const std::vector<FrameRecord>& frames) {
  std::vector<uint8_t> record(2 + frames.size() * sizeof(FrameRecord));
  PutValueAt<uint16_t>(record.data(), 0, static_cast<uint16_t>(frames.size()));
  // The literal 2080 has to match sizeof(FrameRecord), which sized the buffer; with a smaller
  // struct the copy would run past both ends.
  for (size_t i = 0; i < frames.size(); ++i) std::memcpy(&record[2 + i * 2080], &frames[i], 2080);
  return record;
}

// Writes the bytes as they are, so a test can plant damaged records too. A failed ASSERT leaves
// this helper but not the calling test.
void StoreSet(FileHandle store, int32_t id, const char* name, const std::vector<uint8_t>& record,
              RecordType type = kReflectiveSets) {
  ASSERT_TRUE(RecordStoreAdd(store, type, id, record.data(), static_cast<uint32_t>(record.size()), name));
}

// An id that is not there gives an empty vector, which equals no set record, since even a set
// without frames has two bytes.
std::vector<uint8_t> StoredSet(int32_t id) {
  uint32_t size = 0;
  if (!RecordStoreSize(gAppStore, kReflectiveSets, id, &size)) return {};
  std::vector<uint8_t> record(size);
  EXPECT_TRUE(RecordStoreRead(gAppStore, kReflectiveSets, id, record.data(), size));
  return record;
}

std::string StoredName(int32_t id) {
  char name[64] = "";
  return RecordStoreNameById(gAppStore, kReflectiveSets, id, name) ? name : "(none)";
}

// The module lies in the cases folder, so that its settings folder does too.
class FrameSetsTest : public FrameStoreTest {
 protected:
  void SetUp() override {
    FrameStoreTest::SetUp();
    char program[kPathSize];
    ASSERT_TRUE(PlatformSystemServices().ModuleFileName(nullptr, program, sizeof program));
    program[FileNamePart(program) - program] = '\0';
    const std::string moduleFolder = std::string(program) + kFolder;
    ASSERT_NE(CreateFolder(moduleFolder.c_str()), kFolderFailed);
    system_->modulePath = moduleFolder + "QB ZIR.ds";
    // 700 is the prefix of default names, 721 the name prompt's text, 500 the title of the replace
    // question, and 706 to 708 the import dialog's title and filter.
    system_->strings = {{300, "Quillbrook"}, {700, "Rahmen_"}, {706, "Rahmen importieren..."},
                        {707, "Quillbrook-Voreinstellungen"}, {708, "*.prf"},
                        {721, "Name der Rahmeneinstellung:"}, {500, "Warnung"}, {501, "Ersetzen ?"}};
  }

  ScopedScriptedSystem system_;
};

TEST_F(FrameSetsTest, TheRecordIsACountAndTheFramesInListOrder) {
  AppendFrames({1, 2, 3});
  const std::vector<uint8_t> record = BuildFrameSetRecord();
  ASSERT_EQ(record.size(), 2u + 3 * 2080);
  EXPECT_EQ(record[0], 3);
  EXPECT_EQ(record[1], 0);
  for (int i = 0; i < 3; ++i) {
    const FrameRecord expected = TestFrame(i + 1);
    EXPECT_EQ(std::memcmp(&record[2 + i * 2080], &expected, 2080), 0) << i;
  }
}

TEST_F(FrameSetsTest, DefaultNamesAreThePrefixAndTheId) {
  EXPECT_EQ(DefaultFrameSetName(130), "Rahmen_130");
  system_->strings.erase(700);
  EXPECT_EQ(DefaultFrameSetName(130), "_130");
}

TEST_F(FrameSetsTest, SavesTheListUnderTheNameGiven) {
  AppendFrames({1, 2});
  ScopedPrompts prompts;
  prompts.Accept(PromptKind::kName, "Dias");
  ASSERT_TRUE(SaveFrameSetAsPreset());
  // The store is empty, so the set gets id 128, and the proposed name is built from that id before
  // the user answers.
  EXPECT_EQ(prompts.Asked(0).initial, "Rahmen_128");
  EXPECT_EQ(prompts.Asked(0).text, "Name der Rahmeneinstellung:");
  EXPECT_EQ(StoredName(128), "Dias");
  EXPECT_EQ(StoredSet(128), BuildFrameSetRecord());
}

TEST_F(FrameSetsTest, ACancelledNameStoresNothing) {
  AppendFrames({1});
  ScopedPrompts prompts;
  prompts.Cancel(PromptKind::kName);
  EXPECT_FALSE(SaveFrameSetAsPreset());
  EXPECT_EQ(RecordStoreCount(gAppStore, kReflectiveSets), 0);
}

class ReplaceAnswers : public FrameSetsTest, public testing::WithParamInterface<int> {};

TEST_P(ReplaceAnswers, ASetOfTheSameNameGoesOnlyOnYes) {
  const std::vector<uint8_t> old = SetRecord({TestFrame(9)});
  StoreSet(gAppStore, 200, "Dias", old);
  AppendFrames({1, 2});
  ScopedPrompts prompts;
  prompts.Accept(PromptKind::kName, "Dias").Reply(GetParam());
  const bool yes = GetParam() == kAnswerYes;
  EXPECT_EQ(SaveFrameSetAsPreset(), yes);
  EXPECT_EQ(prompts.Asked(1).title, "Warnung");
  EXPECT_EQ(prompts.Asked(1).style & kBoxYesNo, kBoxYesNo);
  EXPECT_EQ(RecordStoreCount(gAppStore, kReflectiveSets), 1);
  if (yes) {
    // The id is chosen while set 200 still exists, hence 201; with the old set deleted first the
    // store would be empty and the id 128.
    EXPECT_EQ(StoredName(201), "Dias");
    EXPECT_EQ(StoredSet(201), BuildFrameSetRecord());
  } else {
    EXPECT_EQ(StoredSet(200), old);
  }
}

INSTANTIATE_TEST_SUITE_P(Answers, ReplaceAnswers, testing::Values(kAnswerYes, kAnswerNo));

TEST_F(FrameSetsTest, ANameLongerThanTheStoreKeepsClashesWithItsStoredForm) {
  const std::string stored(63, 'R');
  StoreSet(gAppStore, 200, stored.c_str(), SetRecord({TestFrame(9)}));
  AppendFrames({1});
  ScopedPrompts prompts;
  // The name has 63 + 5 = 68 characters and the store keeps 63, so its stored form equals the name
  // of set 200. Comparing the full name would find no clash, ask nothing and leave two sets with
  // one name.
  prompts.Accept(PromptKind::kName, stored + "-lang").Reply(kAnswerNo);
  EXPECT_FALSE(SaveFrameSetAsPreset());
  EXPECT_EQ(RecordStoreCount(gAppStore, kReflectiveSets), 1);
}

TEST_F(FrameSetsTest, LoadingASetReplacesTheList) {
  FrameRecord oldVersion = TestFrame(5);
  oldVersion.version = 5;
  FrameRecord wide = TestFrame(6);
  wide.width = 30.0;
  FrameRecord named = TestFrame(4);
  NameFrame(&named, "A");
  StoreSet(gAppStore, 128, "Dias", SetRecord({named, oldVersion, wide, named}));
  AppendFrames({1, 2});
  ASSERT_TRUE(LoadFrameSetNamed("Dias"));
  EXPECT_EQ(ListTags(), (std::vector<int>{4, 6, 4}));
  // The wide frame starts at 0.6 inches, so its 30 inches are cut to 8.0 - 0.6 = 7.4, up to the
  // edge of the scan area.
  EXPECT_EQ(FrameListHead()->next->frame.width, 8.0 - FrameListHead()->next->frame.originX);
  // A name already taken by an earlier frame of the set is dropped, but the frame stays.
  EXPECT_EQ(FrameListHead()->next->next->frame.hasName, 0);
}

// The tone tools start on the loaded list's current frame with every channel
// it has: the three colour channels of an RGB frame, the master of any other.
TEST_F(FrameSetsTest, LoadingASetSelectsTheToneChannelsOfItsCurrentFrame) {
  const struct {
    const char* name;
    uint32_t colorMode;
    uint8_t mask;
  } cases[] = {{"Farbe", kColorModeRgb, kToneMaskAllColors}, {"Grau", 1, kToneMaskMaster}};
  int32_t id = 128;
  for (const auto& c : cases) {
    FrameRecord frame = TestFrame(3);
    frame.colorMode = c.colorMode;
    StoreSet(gAppStore, id++, c.name, SetRecord({frame}));
    gToneChannelMask = 4;   // green alone, as a tool left it
    ASSERT_TRUE(LoadFrameSetNamed(c.name));
    EXPECT_EQ(gToneChannelMask, c.mask) << c.name;
  }
}

struct BadSetCase {
  const char* name;
  std::vector<uint8_t> record;
};

class UnloadableSets : public FrameSetsTest, public testing::WithParamInterface<BadSetCase> {};

TEST_P(UnloadableSets, LeaveTheListAsItWas) {
  const BadSetCase& c = GetParam();
  StoreSet(gAppStore, 128, c.name, c.record);
  AppendFrames({1, 2});
  // The load has to find out that a set is unusable before it clears the list. The case stored as
  // "Other" holds a good record and fails because no set is called "Bad".
  EXPECT_FALSE(LoadFrameSetNamed("Bad"));
  EXPECT_EQ(ListTags(), (std::vector<int>{1, 2}));
}

std::vector<uint8_t> CountTooLarge() {
  std::vector<uint8_t> record = SetRecord({TestFrame(4), TestFrame(5)});
  // The data holds two frames, 4162 bytes, but a count of 3 needs 6242.
  record[0] = 3;
  return record;
}

// Old frames are skipped on loading, and a set with none left counts as a failure rather than as
// an empty list.
std::vector<uint8_t> OnlyOldFrames() {
  FrameRecord frame = TestFrame(4);
  frame.version = 4;
  return SetRecord({frame});
}

INSTANTIATE_TEST_SUITE_P(Records, UnloadableSets,
                         testing::Values(BadSetCase{"Other", SetRecord({TestFrame(4)})},
                                         BadSetCase{"Bad", CountTooLarge()}, BadSetCase{"Bad", OnlyOldFrames()},
                                         BadSetCase{"Bad", SetRecord({})}));

TEST_F(FrameSetsTest, ImportsCurrentSetsAndRenamesClashes) {
  FileHandle source = OpenStore("import_source.prf");
  FrameRecord oldFirst = TestFrame(7);
  oldFirst.version = 5;
  StoreSet(source, 130, "Rahmen_130", SetRecord({TestFrame(1), TestFrame(2)}));
  // An old first frame keeps the whole set out of an import, although its second frame is current;
  // loading drops old frames one by one.
  StoreSet(source, 131, "Alt", SetRecord({oldFirst, TestFrame(3)}));
  StoreSet(source, 132, "Neu", SetRecord({TestFrame(4)}));
  StoreSet(source, 133, "Kurz", CountTooLarge());
  StoreSet(source, 134, "Durchlicht", SetRecord({TestFrame(5)}), TagFromString("FRsD"));
  StoreSet(gAppStore, 130, "Rahmen_130", SetRecord({TestFrame(9)}));
  CloseFile(source);
  // The source was opened last, so it is the back of opened_; without this TearDown would close
  // its handle a second time.
  opened_.pop_back();

  const std::string path = std::string(kFolder) + "import_source.prf";
  EXPECT_EQ(ImportFrameSetsFile(path.c_str()), 2);
  // The clash is solved by adding the new id, 131, to the name "Rahmen_130".
  EXPECT_EQ(StoredName(131), "Rahmen_130131");
  EXPECT_EQ(StoredSet(131), SetRecord({TestFrame(1), TestFrame(2)}));
  EXPECT_EQ(StoredName(132), "Neu");
  EXPECT_EQ(RecordStoreCount(gAppStore, kReflectiveSets), 3);
}

TEST_F(FrameSetsTest, TheDeviceStoreAndMissingFilesImportNothing) {
  const std::string devicePath = FreshDevicePrefsPath();
  ASSERT_NE(devicePath, "");
  FileHandle device = OpenFileReadWrite(devicePath.c_str());
  ASSERT_NE(device, nullptr);
  StoreSet(device, 130, "Dias", SetRecord({TestFrame(1)}));
  CloseFile(device);

  EXPECT_EQ(ImportFrameSetsFile(devicePath.c_str()), 0);
  EXPECT_EQ(system_->beeps.size(), 1u);
  EXPECT_EQ(ImportFrameSetsFile((std::string(kFolder) + "missing.prf").c_str()), 0);
  EXPECT_EQ(RecordStoreCount(gAppStore, kReflectiveSets), 0);
  DeleteFileAt(devicePath.c_str());
  SetScanNameSource(nullptr);
}

TEST_F(FrameSetsTest, TheImportAsksForASettingsFile) {
  FileHandle source = OpenStore("import_asked.prf");
  StoreSet(source, 130, "Neu", SetRecord({TestFrame(4)}));
  CloseFile(source);
  opened_.pop_back();
  char prefs[kPathSize];
  ASSERT_TRUE(GetPrefsFolder(prefs));

  ScopedPrompts prompts;
  prompts.Cancel(PromptKind::kOpenFile).Accept(PromptKind::kOpenFile, std::string(kFolder) + "import_asked.prf");
  EXPECT_EQ(ImportFrameSets(), 0);
  EXPECT_EQ(ImportFrameSets(), 1);
  const PromptRequest& asked = prompts.Asked(0);
  EXPECT_EQ(asked.title, "Rahmen importieren...");
  EXPECT_EQ(asked.folder, prefs);
  // The explicit length keeps the inner zero characters: 27 + 1 + 5 + 1 = 34, and the literal's
  // own terminator makes the second closing zero.
  EXPECT_EQ(asked.filter, std::string("Quillbrook-Voreinstellungen\0*.prf\0", 35));
  EXPECT_EQ(StoredName(128), "Neu");
}

struct ComboCase {
  int entries;
  int selection;
  FrameSetComboAction action;
};

class FrameSetComboActions : public testing::TestWithParam<ComboCase> {};

// Selections count from 1. With n entries, n - 2 imports, n - 1 cleans up and n saves, so of 5
// entries 1 and 2 are sets, while with 3 entries 1 already imports. Outside 1 to n nothing
// happens.
TEST_P(FrameSetComboActions, TheLastThreeEntriesAreCommands) {
  EXPECT_EQ(FrameSetComboActionOf(GetParam().entries, GetParam().selection), GetParam().action);
}

INSTANTIATE_TEST_SUITE_P(
    Selections, FrameSetComboActions,
    testing::Values(ComboCase{5, 1, FrameSetComboAction::kLoad}, ComboCase{5, 2, FrameSetComboAction::kLoad},
                    ComboCase{5, 3, FrameSetComboAction::kImport}, ComboCase{5, 4, FrameSetComboAction::kCleanUp},
                    ComboCase{5, 5, FrameSetComboAction::kSave}, ComboCase{3, 1, FrameSetComboAction::kImport},
                    ComboCase{5, 0, FrameSetComboAction::kNone}, ComboCase{5, 6, FrameSetComboAction::kNone}));

}  // namespace
