// Settings records ("Set1") in the application store: the match with the
// current frame, saving under a name the user gives, loading into a frame,
// the default frame taken from the chosen record, and the main caption.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "foundation/dialogs/testing/scoped_prompts.h"
#include "foundation/record_store.h"
#include "foundation/scripted_system.h"
#include "frames/frame_record_init.h"
#include "frames/main_caption.h"
#include "frames/panel_name.h"
#include "frames/settings_records.h"
#include "frame_store_fixture.h"
#include "records/defaults_block.h"
#include "tone/tone_engine_state.h"
#include "tone/tone_working_copy.h"

namespace {

// Checks how settings records travel between the application store and frames. The helpers turn a
// frame into raw bytes, put such bytes into gAppStore under an id and a name, and read them back
// by name, so that most checks are plain byte comparisons. The fixture builds on the frame store
// and scripts the string table, which has to be filled before a prompt or caption is composed.
// Prompts are answered from a queue set up before the call under test. Tests that need a current
// frame append one first.
std::vector<uint8_t> Bytes(const FrameRecord& frame) {
  const uint8_t* bytes = reinterpret_cast<const uint8_t*>(&frame);
  return std::vector<uint8_t>(bytes, bytes + sizeof frame);
}

// A failed ASSERT in here leaves this helper and not the calling test, which then goes on without
// the record.
void StoreSettings(int32_t id, const char* name, const std::vector<uint8_t>& data) {
  ASSERT_TRUE(RecordStoreAdd(gAppStore, kSettingsRecordType, id, data.data(), static_cast<uint32_t>(data.size()), name));
}

// Goes from name to id, from id to size, and then reads. A missing name gives an empty vector,
// which cannot equal the bytes of a frame, so a comparison with a frame fails clearly.
std::vector<uint8_t> StoredSettings(const char* name) {
  int32_t id = 0;
  uint32_t size = 0;
  if (!RecordStoreFind(gAppStore, kSettingsRecordType, name, &id) ||
      !RecordStoreSize(gAppStore, kSettingsRecordType, id, &size))
    return {};
  std::vector<uint8_t> data(size);
  EXPECT_TRUE(RecordStoreRead(gAppStore, kSettingsRecordType, id, data.data(), size));
  return data;
}

// A frame whose own parts (rectangle, name flag and binding, name) differ from TestFrame(1).
FrameRecord OtherPlaceAndName() {
  FrameRecord frame = TestFrame(1);
  frame.originX = 3.0;
  frame.height = 5.0;
  frame.scalesFollowList = 1;
  NameFrame(&frame, "Links");
  return frame;
}

class SettingsRecordsTest : public FrameStoreTest {
 protected:
  void SetUp() override {
    FrameStoreTest::SetUp();
    // Keyed by string id. 61 starts the proposed record name, 721 is the text of the name prompt
    // and 500 the title of the replace question. 300, 1609, 3018 and 3024 to 3027 supply the parts
    // of the main caption.
    system_->strings = {{61, "Setting_"}, {721, "Name der Rahmeneinstellung:"}, {500, "Warnung"}, {501, "Ersetzen ?"},
                        {300, "Quillbrook"}, {1609, "Job-Editor"}, {3018, "CMYK"}, {3024, "Cyan"},
                        {3025, "Magenta"}, {3026, "Gelb"}, {3027, "Schwarz"}};
  }

  ScopedScriptedSystem system_;
};

TEST_F(SettingsRecordsTest, ARecordMatchesApartFromTheFramesOwnParts) {
  const FrameRecord frame = TestFrame(1);
  // Origin, height, scalesFollowList and the name differ here and still do not count, while one
  // changed filterMode below is enough to break the match.
  EXPECT_TRUE(SettingsRecordMatches(Bytes(OtherPlaceAndName()), frame));
  FrameRecord filtered = OtherPlaceAndName();
  filtered.filterMode = 2;
  EXPECT_FALSE(SettingsRecordMatches(Bytes(filtered), frame));
  std::vector<uint8_t> shorter = Bytes(frame);
  // A single missing byte makes the record no match, although the bytes that remain are equal.
  shorter.pop_back();
  EXPECT_FALSE(SettingsRecordMatches(shorter, frame));
}

TEST_F(SettingsRecordsTest, TheFirstMatchingNameIsFound) {
  FrameRecord other = TestFrame(1);
  other.filterMode = 3;
  std::vector<uint8_t> shortMatch = Bytes(TestFrame(1));
  shortMatch.resize(2000);
  StoreSettings(128, "Anders", Bytes(other));
  StoreSettings(129, "Kurz", shortMatch);
  StoreSettings(130, "Gleich", Bytes(OtherPlaceAndName()));
  StoreSettings(131, "Auch gleich", Bytes(TestFrame(1)));
  const std::vector<std::string> names = {"Anders", "Kurz", "Gleich", "Auch gleich"};
  // The result counts from 1, with 0 for no match. "Anders" differs in filterMode and "Kurz" has
  // just 2000 bytes, so "Gleich" in third place is found; "Auch gleich" would match as well but
  // comes later.
  EXPECT_EQ(MatchingSettingsIndex(gAppStore, names, TestFrame(1)), 3);
  EXPECT_EQ(MatchingSettingsIndex(gAppStore, {"Anders", "Kurz"}, TestFrame(1)), 0);
}

TEST_F(SettingsRecordsTest, SavesTheCurrentFrameUnderTheNameGiven) {
  AppendFrames({1});
  StoreSettings(128, "Alt", Bytes(TestFrame(5)));
  ScopedPrompts prompts;
  prompts.Accept(PromptKind::kName, "Dias");
  ASSERT_TRUE(SaveSettingsRecord());
  // With one record already stored, the proposed name is string 61 followed by 2.
  EXPECT_EQ(prompts.Asked(0).initial, "Setting_2");
  EXPECT_EQ(prompts.Asked(0).text, "Name der Rahmeneinstellung:");
  EXPECT_EQ(StoredSettings("Dias"), Bytes(*gCurrentFrame));
}

class SettingsReplace : public SettingsRecordsTest, public testing::WithParamInterface<int> {};

TEST_P(SettingsReplace, AnExistingNameIsReplacedOnlyOnYes) {
  AppendFrames({1});
  StoreSettings(128, "Dias", Bytes(TestFrame(5)));
  ScopedPrompts prompts;
  // The queue order is the order of asking: the name comes first as Asked(0), the question about
  // replacing second as Asked(1).
  prompts.Accept(PromptKind::kName, "Dias").Reply(GetParam());
  const bool yes = GetParam() == kAnswerYes;
  EXPECT_EQ(SaveSettingsRecord(), yes);
  EXPECT_EQ(prompts.Asked(1).title, "Warnung");
  // The count is 1 for both answers: yes overwrites the record in place of adding a second "Dias",
  // no leaves the old one with the bytes of TestFrame(5).
  EXPECT_EQ(RecordStoreCount(gAppStore, kSettingsRecordType), 1);
  EXPECT_EQ(StoredSettings("Dias"), Bytes(yes ? *gCurrentFrame : TestFrame(5)));
}

INSTANTIATE_TEST_SUITE_P(Answers, SettingsReplace, testing::Values(kAnswerYes, kAnswerNo));

TEST_F(SettingsRecordsTest, ACancelledNameStoresNothing) {
  AppendFrames({1});
  ScopedPrompts prompts;
  prompts.Cancel(PromptKind::kName);
  EXPECT_FALSE(SaveSettingsRecord());
  EXPECT_EQ(RecordStoreCount(gAppStore, kSettingsRecordType), 0);
}

TEST_F(SettingsRecordsTest, LoadingKeepsTheTargetsRectangleAndName) {
  FrameRecord stored = TestFrame(7);
  stored.filterMode = 3;
  stored.hasName = 0;
  stored.scalesFollowList = 1;
  StoreSettings(128, "Dias", Bytes(stored));
  FrameRecord target = OtherPlaceAndName();
  ASSERT_TRUE(LoadSettingsRecord(128, &target, false));

  const FrameRecord own = OtherPlaceAndName();
  // The expected result starts as the stored record and then takes back what belongs to the
  // target: the 32 bytes of the rectangle from originX on, the name flag and the name. hasName
  // ends as 1 although the record carries 0.
  FrameRecord expected = stored;
  std::memcpy(&expected.originX, &own.originX, 32);
  expected.hasName = 1;
  std::memcpy(expected.name, own.name, sizeof expected.name);
  EXPECT_EQ(Bytes(target), Bytes(expected));
}

// Settings loaded into the current frame reach the tone tools: the next edit
// in a tone window changes the loaded tone, and keeps the rest of it.
TEST_F(SettingsRecordsTest, AToneEditAfterLoadingChangesTheLoadedTone) {
  AppendFrames({1});
  ASSERT_NE(gCurrentFrame, nullptr);
  // The engine gets the addresses of the globals, so it follows gCurrentFrame and gDefaults when
  // they change. Binding has to come before LoadToneWorkingCopy, which fills the working copy from
  // the bound frame.
  BindToneEngine({&gCurrentFrame, &gDefaults, &gLightSourceFlag});
  LoadToneWorkingCopy();  // as the tone tools hold it for the frame before the load
  FrameRecord stored = TestFrame(7);
  stored.tone[0].inputLow = 40;
  stored.tone[0].gammaFactor = 1.5;
  StoreSettings(128, "Dias", Bytes(stored));
  ASSERT_TRUE(LoadSettingsRecord(128, gCurrentFrame, true));

  // The state ahead of the edit is handed to StoreToneWorkingCopy, while the edited state stays in
  // the global. If the load had left the old tone in the working copy, inputLow 40 and gammaFactor
  // 1.5 would be missing from the frame afterwards.
  const ToneBlock before = gToneWorkingCopy;
  gToneWorkingCopy.contrast = 12;  // a tone window's edit
  StoreToneWorkingCopy(before);
  ToneBlock expected = stored.tone[0];
  expected.contrast = 12;
  EXPECT_EQ(std::memcmp(&gCurrentFrame->tone[0], &expected, sizeof expected), 0)
      << "inputLow " << gCurrentFrame->tone[0].inputLow << ", gamma " << gCurrentFrame->tone[0].gammaFactor;
  // Unbinds the engine, so a later test does not start with the pointers set here.
  BindToneEngine({nullptr, nullptr, nullptr});
}

struct RefusedCase {
  const char* name;
  uint32_t size;
  uint32_t version;
};

class SettingsRefused : public SettingsRecordsTest, public testing::WithParamInterface<RefusedCase> {};

// A record is taken only with the right size and version. The old_version case pairs 2080 bytes
// with version 5; the others keep version 6 with 2000, 2100 and 8 bytes. A refusal must come
// before the first write, since the target is compared byte for byte.
TEST_P(SettingsRefused, LeavesTheTargetAsItWas) {
  FrameRecord stored = TestFrame(7);
  stored.version = GetParam().version;
  std::vector<uint8_t> data = Bytes(stored);
  // Cuts the record when the case is shorter than a frame and pads it with 0xAB when it is longer.
  data.resize(GetParam().size, 0xAB);
  StoreSettings(128, "Dias", data);
  FrameRecord target = OtherPlaceAndName();
  EXPECT_FALSE(LoadSettingsRecord(128, &target, false));
  EXPECT_EQ(Bytes(target), Bytes(OtherPlaceAndName()));
  // No record has id 129, and a missing record is refused with the same result as a damaged one.
  EXPECT_FALSE(LoadSettingsRecord(129, &target, false));
}

INSTANTIATE_TEST_SUITE_P(Cases, SettingsRefused,
                         testing::Values(RefusedCase{"old_version", 2080, 5}, RefusedCase{"short", 2000, 6},
                                         RefusedCase{"long", 2100, 6}, RefusedCase{"head_only", 8, 6}),
                         [](const testing::TestParamInfo<RefusedCase>& info) { return std::string(info.param.name); });

TEST_F(SettingsRecordsTest, LoadingTheSelectedNameTakesItIntoTheCurrentFrame) {
  AppendFrames({1});
  FrameRecord stored = TestFrame(7);
  stored.colorMode = 2;
  stored.filterMode = 3;
  StoreSettings(128, "Dias", Bytes(stored));
  ASSERT_TRUE(LoadSelectedSettingsRecord("Dias"));
  EXPECT_EQ(gCurrentFrame->filterMode, 3);
  // 107 comes from TestFrame(7), so it shows that the record was taken over, while originX below
  // still belongs to TestFrame(1).
  EXPECT_EQ(gCurrentFrame->outputResolution, 107);
  EXPECT_DOUBLE_EQ(gCurrentFrame->originX, TestFrame(1).originX);
  EXPECT_FALSE(LoadSelectedSettingsRecord("Fehlt"));
}

TEST_F(SettingsRecordsTest, TheDefaultFrameComesFromTheChosenRecord) {
  FrameRecord stored = TestFrame(7);
  stored.filterMode = 3;
  StoreSettings(130, "Standard", Bytes(stored));
  // The defaults hold the id of the record, not its name. InitPreviewFrameRecord takes the
  // settings from record 130, but the rectangle is the initial one: origin 0, 0 and size 8 by 10,
  // neither from the record nor from the frame passed in.
  SetDefault(gDefaults, kDefaultSettingsRecordId, 130u);
  FrameRecord frame = TestFrame(2);
  InitPreviewFrameRecord(&frame);
  EXPECT_EQ(frame.filterMode, 3);
  EXPECT_EQ(frame.outputResolution, 107);
  EXPECT_DOUBLE_EQ(frame.originX, 0.0);
  EXPECT_DOUBLE_EQ(frame.originY, 0.0);
  EXPECT_DOUBLE_EQ(frame.width, 8.0);
  EXPECT_DOUBLE_EQ(frame.height, 10.0);

  // A record that cannot be loaded leaves the initialised frame.
  SetDefault(gDefaults, kDefaultSettingsRecordId, 131u);
  FrameRecord fresh = TestFrame(2);
  InitPreviewFrameRecord(&fresh);
  EXPECT_NE(fresh.outputResolution, 107);
  EXPECT_DOUBLE_EQ(fresh.width, 8.0);
}

// The first argument is the number of rows, the second the chosen row counted from 1. Of four rows
// the last saves, the one before it cleans up and row 1 loads a record; 0 and 5 lie outside and do
// nothing.
TEST_F(SettingsRecordsTest, TheComboEndsWithDeleteAndSave) {
  EXPECT_EQ(SettingsComboActionOf(4, 4), SettingsComboAction::kSave);
  EXPECT_EQ(SettingsComboActionOf(4, 3), SettingsComboAction::kCleanUp);
  EXPECT_EQ(SettingsComboActionOf(4, 1), SettingsComboAction::kLoad);
  EXPECT_EQ(SettingsComboActionOf(4, 0), SettingsComboAction::kNone);
  EXPECT_EQ(SettingsComboActionOf(4, 5), SettingsComboAction::kNone);
}

TEST_F(SettingsRecordsTest, AFrameNameIsUniqueInTheList) {
  AppendFrames({1, 2});
  FrameRecord* second = &FrameListHead()->next->frame;
  NameFrame(second, "Dias");
  // False means the edit is settled, true that the field is still pending.
  EXPECT_FALSE(ApplyFrameNameEdit(gCurrentFrame, "Links"));
  EXPECT_STREQ(gCurrentFrame->name, "Links");
  EXPECT_EQ(gCurrentFrame->hasName, 1);
  // Another frame's name is refused: the old one stays and the field is pending.
  EXPECT_TRUE(ApplyFrameNameEdit(gCurrentFrame, "Dias"));
  EXPECT_STREQ(gCurrentFrame->name, "Links");
  const std::string longName(60, 'x');
  // Sixty characters are cut to 47 and leave the field pending. An empty text is accepted and
  // clears both the flag and the name.
  EXPECT_TRUE(ApplyFrameNameEdit(gCurrentFrame, longName.c_str()));
  EXPECT_EQ(std::string(gCurrentFrame->name), std::string(47, 'x'));
  EXPECT_FALSE(ApplyFrameNameEdit(gCurrentFrame, ""));
  EXPECT_EQ(gCurrentFrame->hasName, 0);
  EXPECT_EQ(gCurrentFrame->name[0], '\0');
}

struct CaptionCase {
  CaptionParts parts;
  const char* caption;
};

class MainCaption : public SettingsRecordsTest, public testing::WithParamInterface<CaptionCase> {};

// An empty version drops the "v" part as well. The first flag inserts string 1609. The second flag
// adds the channel in brackets: 0xFFFF gives string 3018, and 0 to 3 count from 3024, so 2 gives
// 3026, "Gelb". Channel 4 has no name and adds nothing.
TEST_P(MainCaption, NamesProductVersionDeviceAndChannel) {
  EXPECT_EQ(ComposeMainCaption(GetParam().parts), GetParam().caption);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MainCaption,
    testing::Values(CaptionCase{{"2.1", false, "Bild.tif", false, 0}, "Quillbrook v2.1 Bild.tif"},
                    CaptionCase{{"", false, "Bild.tif", false, 0}, "Quillbrook Bild.tif"},
                    CaptionCase{{"2.1", true, "Bild.tif", false, 0}, "Quillbrook v2.1 Job-Editor Bild.tif"},
                    CaptionCase{{"2.1", false, "Bild.tif", true, 0xFFFF}, "Quillbrook v2.1 Bild.tif (CMYK)"},
                    CaptionCase{{"2.1", false, "Bild.tif", true, 2}, "Quillbrook v2.1 Bild.tif (Gelb)"},
                    CaptionCase{{"2.1", false, "Bild.tif", true, 3}, "Quillbrook v2.1 Bild.tif (Schwarz)"},
                    CaptionCase{{"2.1", false, "Bild.tif", true, 4}, "Quillbrook v2.1 Bild.tif"}));

}  // namespace
