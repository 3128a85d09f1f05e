// Gradation presets on a real store: saving under an asked name, loading
// without the histogram ranges, matching, importing another store, the
// conversion of the older records, and ".acv" curve files as hand-built byte
// tables. The stores are left in tone_preset_stores/ with their own view for
// the independent reader.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "foundation/dialogs/testing/scoped_prompts.h"
#include "foundation/file_io.h"
#include "foundation/file_names.h"
#include "foundation/folder_tools.h"
#include "foundation/paths.h"
#include "foundation/pstring.h"
#include "foundation/record_store.h"
#include "foundation/scripted_system.h"
#include "foundation/settings_folders.h"
#include "foundation/tests/store_view.h"
#include "state/data_source_state.h"
#include "tone/gradation_presets.h"
#include "tone/tests/tone_fixture.h"

namespace {

constexpr const char* kStores = "tone_preset_stores\\";
constexpr RecordType kOther = TagFromString("AB");   // a type the store view lists

// Gives each test an empty store file named after the test, opened as gAppStore, and a preferences
// folder below the test program's own folder. Strings and module path come from the scripted
// system, so the names and prompts the code builds are fixed and can be compared literally.
// TearDown writes what is left in the store to a text view.
class GradationPresets : public testing::Test {
 protected:
  void SetUp() override {
    ResetDataSourceState();
    // The ids are those the tested code asks for. 300 names the folder below the module's own, 704
    // starts the proposed preset name, and 405 to 408 form the file filters as pairs of
    // description and pattern.
    system_->strings = {{300, "Quillbrook"},
                        {404, "Speichern..."},
                        {405, "Quillbrook-Voreinstellungen"},
                        {406, "*.prf"},
                        {407, "Kurven"},
                        {408, "*.acv"},
                        {409, "Voreinstellungsdatei ausw\xE4hlen"},
                        {410, "Photoshop-Kurve ausw\xE4hlen"},
                        {500, "Warnung"},
                        {501, "Eine Resource mit gleichem Namen ist bereits vorhanden.\n\nErsetzen ?"},
                        {704, "Kurve_"},
                        {723, "Name der Kurve:"}};
    char program[kPathSize];
    // The real platform is asked here, not the scripted one, because the folders have to exist on
    // disk next to the running test program.
    ASSERT_TRUE(PlatformSystemServices().ModuleFileName(nullptr, program, sizeof program));
    // Cuts the path where the file name starts, which leaves the trailing backslash that the next
    // line appends to.
    program[FileNamePart(program) - program] = '\0';
    base_ = std::string(program) + "tone_preset_prefs\\";
    ASSERT_NE(CreateFolder(base_.c_str()), kFolderFailed);
    // The preferences folder is derived from the module's path, so this assignment moves it below
    // base_; PrefsFolder() checks the result.
    system_->modulePath = base_ + "QB ZIR.ds";
    CreateFolder(kStores);
    name_ = testing::UnitTest::GetInstance()->current_test_info()->name();
    // A store left by an earlier run would be opened with its records still in it, and the counts,
    // record positions and proposed ids would no longer fit.
    DeleteFileAt((std::string(kStores) + name_ + ".prf").c_str());
    gAppStore = OpenOrCreateFile((name_ + ".prf").c_str(), kStores);
    ASSERT_NE(gAppStore, nullptr);
  }
  void TearDown() override {
    // The C library takes "/" on both platforms.
    std::FILE* view = std::fopen(("tone_preset_stores/" + name_ + ".view").c_str(), "wb");
    ASSERT_NE(view, nullptr);
    // StoreView reads through the open handle, so the view has to be written before CloseFile, and
    // the state is reset only after both.
    for (const std::string& line : StoreView(gAppStore)) std::fprintf(view, "%s\n", line.c_str());
    std::fclose(view);
    CloseFile(gAppStore);
    ResetDataSourceState();
  }

  // The preferences folder as the import finds it, made when missing.
  std::string PrefsFolder() const {
    char folder[kPathSize] = "";
    EXPECT_TRUE(GetPrefsFolder(folder));
    EXPECT_EQ(std::string(folder), base_ + "Quillbrook\\Prefs\\");
    return folder;
  }

  static int Count() { return RecordStoreCount(gAppStore, kGradationPresetType); }

  ScopedScriptedSystem system_;
  ToneFixture tone_;
  std::string base_, name_;
};

// Blocks with points, expert values, fixed-point values and histogram ranges of their own.
void Seed(FrameRecord* frame, int seed) {
  // The values vary with the seed, and several also with the block index, so data from another
  // preset or from the wrong block shows up in a comparison. With seed 1, block 2 gets
  // gradationY[3] = 103 and inputLow = 13; with seed 5 they are 107 and 17.
  for (int b = 0; b < 4; ++b) {
    ToneBlock& t = frame->tone[b];
    t.gradationY[3] = static_cast<uint16_t>(100 + seed + b);
    t.gradationX[2] = static_cast<uint16_t>(60 + b);
    t.contrast = static_cast<int16_t>(seed + b);
    t.lowerContrast = static_cast<int16_t>(-seed);
    t.inputLow = static_cast<int16_t>(10 + seed + b);
    t.outputHigh = static_cast<int16_t>(240 - seed);
    t.gammaFactor = 1.25 + seed;
    t.endLow = static_cast<int16_t>(3 + seed);
    t.endHigh = static_cast<int16_t>(250 - b);
    t.shiftMode = static_cast<uint8_t>(seed & 1);
    t.fixedPointValues[1] = ToneFixedPointValue{static_cast<int16_t>(70 + seed), static_cast<int16_t>(80 + b)};
  }
}

// Copies the bytes from "from" up to but not including "to" into a string, which EXPECT_EQ can
// compare even when they contain zeros.
std::string Bytes(const void* data, size_t from, size_t to) {
  return std::string(static_cast<const char*>(data) + from, static_cast<const char*>(data) + to);
}

TEST_F(GradationPresets, SavingProposesTheNameAsksBeforeReplacingAndKeepsOneRecord) {
  FrameRecord& frame = tone_.frame;
  Seed(&frame, 1);
  // The proposed name ends in the next free record id, and that id is counted over all types: this
  // record of another type holds 130, so the proposal below is "Kurve_131".
  ASSERT_TRUE(RecordStoreAdd(gAppStore, kOther, 130, "x", 1, "other"));
  {
    // The prompts live in a scope of their own, so the next script starts with its own answers and
    // Asked() counts from 0 again.
    ScopedPrompts prompts;
    prompts.Accept(PromptKind::kName, "Weich");
    EXPECT_TRUE(SaveGradationPresetRecord(frame, nullptr));
    EXPECT_EQ(prompts.Asked(0).initial, "Kurve_131");
    EXPECT_EQ(prompts.Asked(0).text, "Name der Kurve:");
  }
  Seed(&frame, 2);
  {
    ScopedPrompts prompts;
    // The answers are used up in this order by the three saves below. A cancelled save takes one
    // prompt, a save under an existing name takes two: the name, then the question whether to
    // replace.
    prompts.Cancel(PromptKind::kName);                                // cancelled: nothing stored
    prompts.Accept(PromptKind::kName, "Weich").Reply(kAnswerNo);      // no: the old one stays
    prompts.Accept(PromptKind::kName, "Weich").Reply(kAnswerYes);     // yes: replaced
    EXPECT_FALSE(SaveGradationPresetRecord(frame, nullptr));
    EXPECT_EQ(Count(), 1);
    EXPECT_FALSE(SaveGradationPresetRecord(frame, nullptr));
    EXPECT_EQ(Count(), 1);
    // Prompt 0 was the cancelled name and prompt 1 the second name, so the first replace question
    // is prompt 2.
    EXPECT_EQ(prompts.Asked(2).title, "Warnung");
    EXPECT_EQ(prompts.Asked(2).text, "Eine Resource mit gleichem Namen ist bereits vorhanden.\n\nErsetzen ?");
    EXPECT_TRUE(SaveGradationPresetRecord(frame, nullptr));
  }
  // Replacing must not leave the old record beside the new one. The store's index functions count
  // from 1, so the single record is read at index 1.
  ASSERT_EQ(Count(), 1);
  char name[64] = "";
  uint32_t size = 0;
  ToneBlock stored[4];
  ASSERT_TRUE(RecordStoreNameByIndex(gAppStore, kGradationPresetType, 1, name));
  ASSERT_TRUE(RecordStoreSizeByIndex(gAppStore, kGradationPresetType, 1, &size));
  ASSERT_TRUE(RecordStoreReadIndexed(gAppStore, kGradationPresetType, 1, stored, sizeof stored));
  EXPECT_STREQ(name, "Weich");
  // Four tone blocks of 120 bytes each.
  EXPECT_EQ(size, 480u);
  EXPECT_EQ(std::memcmp(stored, frame.tone, sizeof stored), 0);   // frame bytes 952-1431 as they are
}

TEST_F(GradationPresets, LoadingNeverCarriesTheHistogramRanges) {
  FrameRecord& frame = tone_.frame;
  Seed(&frame, 1);
  const FrameRecord saved = frame;
  ASSERT_TRUE(RecordStoreAdd(gAppStore, kGradationPresetType, 200, frame.tone, 480, "Eins"));
  ToneBlock wrongVersion[4];
  std::memcpy(wrongVersion, frame.tone, sizeof wrongVersion);
  // Only the first block gets another version, and that alone has to make the whole record
  // unusable.
  wrongVersion[0].version = 2;
  ASSERT_TRUE(RecordStoreAdd(gAppStore, kGradationPresetType, 201, wrongVersion, 480, "Zwei"));
  ASSERT_TRUE(RecordStoreAdd(gAppStore, kGradationPresetType, 202, frame.tone, 400, "Kurz"));
  // The frame now differs from the stored preset, so bytes that were loaded can be told from bytes
  // that were kept.
  Seed(&frame, 5);
  const FrameRecord other = frame;
  for (const char* unusable : {"Zwei", "Kurz", "Fehlt"}) {
    EXPECT_FALSE(LoadGradationPresetRecord(&frame, unusable)) << unusable;
    // A refused load has to leave the whole frame untouched, with no block copied before the
    // version or size check fails.
    EXPECT_EQ(std::memcmp(&frame, &other, sizeof frame), 0) << unusable;
  }
  ASSERT_TRUE(LoadGradationPresetRecord(&frame, "Eins"));
  for (int b = 0; b < 4; ++b) {
    const ToneBlock& now = frame.tone[b];
    // The 120 bytes of a block are checked in five stretches that alternate between taken from the
    // preset and kept from the frame. Moving a field in ToneBlock shifts these offsets.
    EXPECT_EQ(Bytes(&now, 0, 32), Bytes(&saved.tone[b], 0, 32)) << b;      // points from the preset
    EXPECT_EQ(Bytes(&now, 32, 48), Bytes(&other.tone[b], 32, 48)) << b;    // ranges and gamma kept
    EXPECT_EQ(Bytes(&now, 48, 60), Bytes(&saved.tone[b], 48, 60)) << b;    // expert values, shift mode
    EXPECT_EQ(Bytes(&now, 60, 64), Bytes(&other.tone[b], 60, 64)) << b;    // end values kept
    EXPECT_EQ(Bytes(&now, 64, 120), Bytes(&saved.tone[b], 64, 120)) << b;
  }
  // Nothing outside the blocks changes.
  EXPECT_EQ(Bytes(&frame, 0, 952), Bytes(&other, 0, 952));
  // The four blocks fill bytes 952 to 1431, since 952 + 4 * 120 = 1432, so this compares
  // everything behind them.
  EXPECT_EQ(Bytes(&frame, 1432, sizeof frame), Bytes(&other, 1432, sizeof frame));
}

// The second argument is a bit mask with bit b for block b: 15 selects all four, 14 (binary 1110)
// leaves out block 0 and 11 (binary 1011) leaves out block 2. The result is a position in the name
// list counted from 0, unlike the store's own indexes.
TEST_F(GradationPresets, MatchingLooksAtTheSelectedBlocksPointsExpertsAndFixedPoints) {
  FrameRecord& frame = tone_.frame;
  Seed(&frame, 1);
  ASSERT_TRUE(RecordStoreAdd(gAppStore, kGradationPresetType, 300, frame.tone, 400, "Kurz"));   // size not 480
  FrameRecord changed = frame;
  // Only block 0 differs, so "Anders" matches as soon as block 0 is not selected, and as the
  // earlier entry it wins over "Gleich".
  changed.tone[0].contrast = 40;
  ASSERT_TRUE(RecordStoreAdd(gAppStore, kGradationPresetType, 301, changed.tone, 480, "Anders"));
  ASSERT_TRUE(RecordStoreAdd(gAppStore, kGradationPresetType, 302, frame.tone, 480, "Gleich"));
  const std::vector<std::string> names = GradationPresetNames();
  ASSERT_EQ(names, (std::vector<std::string>{"Kurz", "Anders", "Gleich"}));
  EXPECT_EQ(MatchingGradationPreset(frame, 14, names), 1);   // master not selected: "Anders" first
  EXPECT_EQ(MatchingGradationPreset(frame, 15, names), 2);
  struct Case {
    const char* what;
    void (*change)(ToneBlock*);
    bool matches;
  } const cases[] = {
      {"a point's output", [](ToneBlock* t) { t->gradationY[5] += 1; }, false},
      {"a point's input", [](ToneBlock* t) { t->gradationX[1] += 1; }, false},
      {"the lower contrast", [](ToneBlock* t) { t->lowerContrast += 1; }, false},
      {"a fixed-point value", [](ToneBlock* t) { t->fixedPointValues[3].target = 9; }, false},
      {"the input range", [](ToneBlock* t) { t->inputLow += 1; }, true},
      {"the end values", [](ToneBlock* t) { t->endHigh -= 1; }, true},
      {"the shift mode", [](ToneBlock* t) { t->shiftMode ^= 1; }, true},
  };
  // Each case edits block 2 of a fresh copy. With mask 15 the edit decides whether "Gleich" still
  // matches; with mask 11 block 2 is not looked at, so the match has to hold in every case.
  for (const Case& c : cases) {
    FrameRecord edited = frame;
    c.change(&edited.tone[2]);
    EXPECT_EQ(MatchingGradationPreset(edited, 15, names) == 2, c.matches) << c.what;
    EXPECT_EQ(MatchingGradationPreset(edited, 11, names), 2) << c.what << " in an unselected block";
  }
}

// A store in the preferences folder with the records given.
void WriteStore(const std::string& folder, const char* file, const std::vector<std::vector<uint8_t>>& records,
                const std::vector<const char*>& names) {
  // Without this a second run would add its records to those of the first.
  DeleteFileAt((folder + file).c_str());
  FileHandle store = OpenOrCreateFile(file, folder.c_str());
  ASSERT_NE(store, nullptr);
  for (size_t i = 0; i < records.size(); ++i)
    ASSERT_TRUE(RecordStoreAdd(store, kGradationPresetType, static_cast<int32_t>(128 + i), records[i].data(),
                               static_cast<uint32_t>(records[i].size()), names[i]));
  // The handle is closed so that the import finds a finished file it can open by itself.
  CloseFile(store);
}

// Builds a preset record by giving each of the four blocks a quarter of the size: 480 stores whole
// blocks of 120 bytes, 240 only the first 60 bytes of each. The version is written last, over the
// first four bytes, so it replaces the one copied with block 0.
std::vector<uint8_t> Record(const FrameRecord& frame, size_t size, uint32_t version) {
  std::vector<uint8_t> bytes(size);
  for (int b = 0; b < 4; ++b)
    std::memcpy(bytes.data() + b * (size / 4), &frame.tone[b], std::min<size_t>(size / 4, sizeof(ToneBlock)));
  std::memcpy(bytes.data(), &version, 4);
  return bytes;
}

TEST_F(GradationPresets, ImportingAnotherStoreRenamesListedNamesAndSkipsOtherVersions) {
  FrameRecord source = tone_.frame;
  Seed(&source, 3);
  // The short record lacks the last 60 bytes of each block, and the import fills them from
  // gScanFrame. A seed of its own makes those bytes recognisable.
  Seed(&gScanFrame, 7);
  ASSERT_TRUE(RecordStoreAdd(gAppStore, kOther, 140, "x", 1, "other"));
  const std::string prefs = PrefsFolder();
  WriteStore(prefs, "Fremd.prf",
             {Record(source, 240, 1), Record(source, 480, 1), Record(source, 480, 2)}, {"Kurz", "weich", "Neu"});
  ScopedPrompts prompts;
  prompts.Accept(PromptKind::kOpenFile, prefs + "Fremd.prf");
  EXPECT_TRUE(ImportGradationPresetStore(nullptr, {"Weich", "Speichern..."}));
  EXPECT_EQ(prompts.Asked(0).title, "Voreinstellungsdatei ausw\xE4hlen");
  EXPECT_EQ(prompts.Asked(0).folder, prefs);
  // The filter holds zero bytes between its parts, so the length is given explicitly: 27 + 1 + 5 +
  // 2 = 35. Without it the string would end after the description.
  EXPECT_EQ(prompts.Asked(0).filter, std::string("Quillbrook-Voreinstellungen\0*.prf\0\0", 35));
  // Id 140 is taken, so the imported records get 141 and 142. "weich" equals the listed "Weich"
  // apart from case and has its new id appended; "Neu" has version 2 and is skipped.
  ASSERT_EQ(GradationPresetNames(), (std::vector<std::string>{"Kurz", "weich142"}));
  ToneBlock first[4], second[4];
  ASSERT_TRUE(RecordStoreReadIndexed(gAppStore, kGradationPresetType, 1, first, sizeof first));
  ASSERT_TRUE(RecordStoreReadIndexed(gAppStore, kGradationPresetType, 2, second, sizeof second));
  for (int b = 0; b < 4; ++b) {
    // 60 bytes per block from the short record, the rest still the transfer frame's.
    EXPECT_EQ(Bytes(&first[b], 0, 60), Bytes(&source.tone[b], 0, 60)) << b;
    EXPECT_EQ(Bytes(&first[b], 60, 120), Bytes(&gScanFrame.tone[b], 60, 120)) << b;
  }
  EXPECT_EQ(std::memcmp(second, source.tone, sizeof second), 0);
}

void TestDeviceName(unsigned char* name) { PStrFromC(name, "Flachbett 9"); }

TEST_F(GradationPresets, TheDevicesOwnStoreAndCancelledChoicesImportNothing) {
  const ScanNameSource names = {TestDeviceName, nullptr, nullptr};
  SetScanNameSource(&names);
  FrameRecord source = tone_.frame;
  PString device;
  MakeDevicePrefsFileName(device);
  const std::string own = PStrToC(device);
  // The record itself is a usable one, so the refusal below can only come from the file being the
  // device's own store.
  WriteStore(PrefsFolder(), own.c_str(), {Record(source, 480, 1)}, {"Eigen"});
  ScopedPrompts prompts;
  // One answer for each pass of the loop below: the device's own store, a cancelled dialog, and a
  // path where no file exists.
  prompts.Accept(PromptKind::kOpenFile, PrefsFolder() + own).Cancel(PromptKind::kOpenFile)
      .Accept(PromptKind::kOpenFile, PrefsFolder() + "fehlt.prf");
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(ImportGradationPresetStore(nullptr, {}));
  // The name source is global, so it is taken back before the checks and does not reach the next
  // test.
  SetScanNameSource(nullptr);
  EXPECT_EQ(own, "QB (Flachbett 9).prf");
  EXPECT_EQ(Count(), 0);
}

TEST_F(GradationPresets, OldRecordsAreConvertedOnce) {
  std::vector<uint8_t> old(kOldGradationPresetSize);
  // The pattern repeats every 256 bytes, and 864 is no multiple of 256, so the four old blocks
  // start differently: block 0 with 3, block 1 with 163. A conversion that read the wrong block
  // would show.
  for (size_t i = 0; i < old.size(); ++i) old[i] = static_cast<uint8_t>(i * 7 + 3);
  // 3456 bytes are four old blocks of 864 and can be converted; the 1000 bytes of "Kaputt" cannot.
  ASSERT_TRUE(RecordStoreAdd(gAppStore, kOldGradationPresetType, 150, old.data(), 3456, "Alt"));
  ASSERT_TRUE(RecordStoreAdd(gAppStore, kOldGradationPresetType, 151, old.data(), 1000, "Kaputt"));
  ASSERT_TRUE(RecordStoreAdd(gAppStore, kGradationPresetType, 152, old.data(), 480, "Neu"));
  MigrateGradationPresets();
  ASSERT_EQ(GradationPresetNames(), (std::vector<std::string>{"Neu", "Alt"}));
  int32_t id = 0;
  ToneBlock converted[4];
  ASSERT_TRUE(RecordStoreIdAtIndex(gAppStore, kGradationPresetType, 2, &id));
  // The converted record does not keep its old id 150 but gets the one after the highest in use,
  // 152.
  EXPECT_EQ(id, 153);
  ASSERT_TRUE(RecordStoreReadIndexed(gAppStore, kGradationPresetType, 2, converted, sizeof converted));
  for (int b = 0; b < 4; ++b) {
    ToneBlock expected;
    UpgradeToneBlock(reinterpret_cast<const OldToneBlock*>(old.data() + 864 * b), &expected);
    EXPECT_EQ(std::memcmp(&converted[b], &expected, sizeof expected), 0) << b;
    EXPECT_EQ(converted[b].version, 1u);
  }
  // The one that cannot be converted stays; nothing else of the old type is left.
  EXPECT_EQ(RecordStoreCount(gAppStore, kOldGradationPresetType), 1);
  // A second run must add nothing: "Alt" has left the old type, and "Kaputt" is refused again and
  // stays.
  MigrateGradationPresets();
  EXPECT_EQ(Count(), 2);
  EXPECT_EQ(RecordStoreCount(gAppStore, kOldGradationPresetType), 1);
}

// ".acv" files as big-endian words.
std::vector<uint8_t> Acv(const std::vector<uint16_t>& words) {
  std::vector<uint8_t> bytes;
  for (uint16_t w : words) {
    // High byte first: 300 becomes the bytes 1 and 44.
    bytes.push_back(static_cast<uint8_t>(w >> 8));
    bytes.push_back(static_cast<uint8_t>(w & 0xFF));
  }
  return bytes;
}

// Builds the expected table with the same function the import is checked against. The points are
// taken by value because the function gets a writable pointer to them, so the caller's list stays
// as it was.
std::vector<uint8_t> Table(std::vector<uint16_t> points) {
  // Two slots more than there are points, for the ends at 0 and 255 that may be added.
  std::vector<uint16_t> xs(points.size() / 2 + 2), ys(points.size() / 2 + 2);
  // 257 entries, because a gradation x runs from 0 to 256 inclusive and indexes the table
  // directly.
  std::vector<uint8_t> table(257);
  AcvCurveToTable(xs.data(), ys.data(), points.data(), static_cast<int16_t>(points.size() / 2), table.data());
  return table;
}

TEST(AcvCurve, TablesAreSortedAndHeldFlatOutsideThePoints) {
  // {output, input} pairs.
  const std::vector<uint8_t> sorted = Table({20, 64, 128, 128, 230, 200});
  // The same three points in another order have to give the same table, so the caller need not
  // sort them.
  EXPECT_EQ(Table({230, 200, 20, 64, 128, 128}), sorted);
  for (int i = 0; i < 64; ++i) EXPECT_EQ(sorted[i], 20) << i;
  for (int i = 201; i < 257; ++i) EXPECT_EQ(sorted[i], 230) << i;
  EXPECT_NEAR(sorted[128], 128, 2);
  // A single point holds the whole table at its output.
  const std::vector<uint8_t> single = Table({77, 100});
  for (int i = 0; i < 257; ++i) EXPECT_EQ(single[i], 77) << i;
}

// Starts from blocks whose expert values are all set, so that a test can see them cleared, and
// from an active-point pattern with point 4 off, which an import has to leave alone.
class CurvesFile : public testing::Test {
 protected:
  void SetUp() override {
    for (int b = 0; b < 4; ++b) {
      ToneBlock& t = tone_.frame.tone[b];
      t.contrast = 10, t.brightness = -5, t.midtoneShift = 3, t.upperContrast = 4, t.lowerContrast = 2;
      t.gradationX[2] = static_cast<uint16_t>(70 + b);
    }
    for (int p = 0; p < 7; ++p) gActivePoints[p] = p != 4;
  }
  void TearDown() override { ResetDataSourceState(); }
  ToneFixture tone_;
};

TEST_F(CurvesFile, FiveCurvesPutEachChannelThroughTheCompositeCurve) {
  const std::vector<uint16_t> master = {0, 0, 160, 128, 255, 255};
  const std::vector<uint16_t> red = {40, 0, 255, 255};
  const std::vector<uint16_t> green = {128, 128};
  const std::vector<uint16_t> blue = {255, 0, 0, 255};   // inverted
  // The 3 is already the point count of the master curve; the loop below therefore writes a count
  // only for the curves after it.
  std::vector<uint16_t> words = {1, 5, 3};
  for (const auto* curve : {&master, &red, &green, &blue}) {
    if (curve != &master) words.push_back(static_cast<uint16_t>(curve->size() / 2));
    words.insert(words.end(), curve->begin(), curve->end());
  }
  // A fifth curve completes the announced number; the expected values below use only the first
  // four.
  words.insert(words.end(), {2, 0, 0, 255, 255});
  const FrameRecord before = tone_.frame;
  const std::vector<uint8_t> bytes = Acv(words);
  ASSERT_TRUE(ApplyCurvesFile(bytes.data(), bytes.size(), &tone_.frame));
  const std::vector<uint8_t> t0 = Table(master);
  const std::vector<uint8_t> channel[3] = {Table(red), Table(green), Table(blue)};
  for (int b = 0; b < 4; ++b) {
    const ToneBlock& t = tone_.frame.tone[b];
    // The bitwise or is zero only when all five values are zero.
    EXPECT_EQ(t.contrast | t.brightness | t.midtoneShift | t.upperContrast | t.lowerContrast, 0) << b;
    for (int p = 0; p < 7; ++p) {
      const uint16_t x = t.gradationX[p];
      EXPECT_EQ(x, before.tone[b].gradationX[p]);
      // Block 0 takes the composite curve alone. Blocks 1 to 3 go through their channel's curve
      // first and then the composite one: red gives 40 at x 0, so block 1 gets t0[40] there.
      const int expected = b == 0 ? t0[x] : t0[channel[b - 1][x]];
      EXPECT_EQ(t.gradationY[p], expected) << "block " << b << " point " << p;
    }
  }
  EXPECT_EQ(tone_.frame.tone[2].gradationY[3], t0[128]);   // green flat at 128
  for (int p = 0; p < 7; ++p) EXPECT_EQ(gActivePoints[p], p != 4);
}

TEST_F(CurvesFile, OtherHeadersGiveOneCurveForAllBlocks) {
  const std::vector<uint16_t> curve = {30, 64, 200, 192};
  // The first word is 4 instead of 1, so only the first curve is used, for all four blocks,
  // although the second word still says 5.
  std::vector<uint16_t> words = {4, 5, 2};
  words.insert(words.end(), curve.begin(), curve.end());
  const std::vector<uint8_t> bytes = Acv(words);
  ASSERT_TRUE(ApplyCurvesFile(bytes.data(), bytes.size(), &tone_.frame));
  const std::vector<uint8_t> table = Table(curve);
  for (int b = 0; b < 4; ++b)
    for (int p = 0; p < 7; ++p)
      EXPECT_EQ(tone_.frame.tone[b].gradationY[p], table[tone_.frame.tone[b].gradationX[p]]) << b << " " << p;
  EXPECT_EQ(tone_.frame.tone[1].gradationY[0], 30);   // below the first input: its output
}

// The longest curve the first 1024 bytes hold: 254 points with neither end
// among them, so the table gains a point at 0 and one at 255 as well.
TEST_F(CurvesFile, TheLongestCurveIsReadWithBothEndsAdded) {
  std::vector<uint16_t> curve;
  // Input 1 gives 254 and input 254 gives 1. With three header words the file has 3 + 2 * 254 =
  // 511 words, 1022 bytes; one more point would need 1026.
  for (uint16_t input = 1; input <= 254; ++input) curve.insert(curve.end(), {static_cast<uint16_t>(255 - input), input});
  std::vector<uint16_t> words = {4, 5, 254};
  words.insert(words.end(), curve.begin(), curve.end());
  const std::vector<uint8_t> bytes = Acv(words);
  ASSERT_LE(bytes.size(), 1024u);
  ASSERT_TRUE(ApplyCurvesFile(bytes.data(), bytes.size(), &tone_.frame));
  const std::vector<uint8_t> table = Table(curve);
  // The added ends repeat the output of the nearest point, so 0 takes that of input 1 and 255 that
  // of input 254.
  EXPECT_EQ(table[0], 254);
  EXPECT_EQ(table[255], 1);
  for (int b = 0; b < 4; ++b)
    for (int p = 0; p < 7; ++p)
      EXPECT_EQ(tone_.frame.tone[b].gradationY[p], table[tone_.frame.tone[b].gradationX[p]]) << b << " " << p;
}

// Each case breaks one rule of the format, and the frame is compared after each. The file has to
// be checked to its end before anything is written: in "a later curve cut short" two good curves
// come before the third, which announces 9 points and holds a single word.
TEST_F(CurvesFile, BadFilesAreRejectedWithNothingChanged) {
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
  } const cases[] = {
      {"empty", {}},
      {"header only", Acv({1, 5})},
      {"truncated points", Acv({1, 5, 3, 0, 0, 128, 128})},
      {"counts past the end", Acv({4, 1, 400, 0, 0})},
      {"no points", Acv({4, 1, 0, 0, 0})},
      {"level above 255", Acv({4, 1, 2, 0, 0, 300, 255})},
      {"input twice", Acv({4, 1, 2, 0, 10, 200, 10})},
      {"a later curve cut short", Acv({1, 5, 2, 0, 0, 255, 255, 2, 0, 0, 255, 255, 9, 1})},
      {"odd length", std::vector<uint8_t>{0, 4, 0, 1, 0, 1, 0, 50, 0}},
  };
  const FrameRecord before = tone_.frame;
  for (const Case& c : cases) {
    EXPECT_FALSE(ApplyCurvesFile(c.bytes.data(), c.bytes.size(), &tone_.frame)) << c.what;
    EXPECT_EQ(std::memcmp(&tone_.frame, &before, sizeof before), 0) << c.what;
  }
  // Only the first 1024 bytes count: a count reaching past them is rejected.
  std::vector<uint16_t> longCurve = {4, 1, 300};
  for (int i = 0; i < 300; ++i) longCurve.insert(longCurve.end(), {static_cast<uint16_t>(i % 256), static_cast<uint16_t>(i % 256)});
  // Three header words and 300 points make 1206 bytes, so the announced points do not fit into the
  // 1024 that are read, although the file does hold them.
  const std::vector<uint8_t> bytes = Acv(longCurve);
  EXPECT_FALSE(ApplyCurvesFile(bytes.data(), bytes.size(), &tone_.frame));
}

TEST_F(GradationPresets, TheCurvesFileIsAskedForAndRead) {
  const std::string path = base_ + "kurve.acv";
  // Two points with output 50 at inputs 0 and 255: the curve is flat, so every point of the block
  // must end at 50 whatever its x.
  const std::vector<uint8_t> bytes = Acv({4, 1, 2, 50, 0, 50, 255});
  FileHandle file = CreateFileForWriting(path.c_str());
  ASSERT_NE(file, nullptr);
  ASSERT_TRUE(WriteBytesAt(file, 0, bytes.data(), static_cast<uint32_t>(bytes.size())));
  CloseFile(file);
  ScopedPrompts prompts;
  // Three answers for the three calls below: cancelled, the file just written, and one that does
  // not exist. Only the second may return true.
  prompts.Cancel(PromptKind::kOpenFile).Accept(PromptKind::kOpenFile, path)
      .Accept(PromptKind::kOpenFile, base_ + "fehlt.acv");
  EXPECT_FALSE(ImportCurvesFileInto(&tone_.frame, nullptr));
  EXPECT_EQ(prompts.Asked(0).title, "Photoshop-Kurve ausw\xE4hlen");
  EXPECT_EQ(prompts.Asked(0).folder, "c:\\");
  EXPECT_EQ(prompts.Asked(0).filter, std::string("Kurven\0*.acv\0\0", 14));
  EXPECT_TRUE(ImportCurvesFileInto(&tone_.frame, nullptr));
  for (int p = 0; p < 7; ++p) EXPECT_EQ(tone_.frame.tone[0].gradationY[p], 50) << p;
  EXPECT_FALSE(ImportCurvesFileInto(&tone_.frame, nullptr));
}

}  // namespace
