// Job entries and the job list: kinds and statuses, unique frame names, cache
// names, what counts as a change, the copy groups, the device limits and the
// list's own bookkeeping.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "foundation/file_io.h"
#include "foundation/file_names.h"
#include "foundation/pstring.h"
#include "foundation/record_store.h"
#include "foundation/settings_folders.h"
#include "frames/orientation/preview_orientation.h"
#include "output/job_cache.h"
#include "output/job_hooks.h"
#include "output/job_list.h"
#include "output/job_manager.h"
#include "output/output_names.h"
#include "output/tests/writer_test_support.h"
#include "records/defaults_block.h"
#include "session/device_layer.h"
#include "session/device_state.h"
#include "session/preview_files.h"
#include "state/data_source_state.h"

namespace {

const unsigned char kVendor[] = "\x0AQuillbrook";
const unsigned char kModel[] = "\x03ZIR";

class JobListTest : public WriterTest {
 protected:
  // The frame and its global pointer are prepared before the list, because entries compare
  // themselves with, and copy from, whatever that pointer refers to. Tests redirect the pointer to
  // try other frames.
  void SetUp() override {
    WriterTest::SetUp();
    current_ = FrameRecord{};
    gCurrentFrame = &current_;
    list_ = new JobList(kVendor, kModel, "Auftrag");
  }
  void TearDown() override {
    // The list is marked stored so that it is not deleted with pending changes. Window hooks and
    // preview orientation are process-wide; without the reset below, a clamp or a rotation set by
    // one test would reach the following ones.
    list_->MarkStored();
    delete list_;
    gCurrentFrame = nullptr;
    InstallJobWindowHooks(JobWindowHooks());
    SetPreviewOrientation(0, 0, 0);
    WriterTest::TearDown();
  }
  JobItem& Add(const char* name = nullptr, int32_t kind = kJobFile) {
    // A null name gives an unnamed frame. The same relative image path is passed for each kind;
    // the tests using it need the name alone and do not open the file. AddJobItem may rename the
    // entry to keep names unique, so the stored name can differ from the one passed in.
    FrameRecord frame = current_;
    frame.hasName = name != nullptr;
    std::strcpy(frame.name, name ? name : "");
    JobNode* node = list_->AddJobItem(&frame, 0, kind, "bild.tif", nullptr);
    EXPECT_NE(node, nullptr);
    // The caller's frame is left as it was.
    EXPECT_STREQ(frame.name, name ? name : "");
    return *node->item;
  }

  FrameRecord current_;
  JobList* list_ = nullptr;
};

TEST_F(JobListTest, KindsStatusesAndUnknownKinds) {
  EXPECT_EQ(Add(nullptr, kJobCurrentSource).Kind(), kJobCurrentSource);
  EXPECT_EQ(Add(nullptr, kJobFile).Kind(), kJobFile);
  EXPECT_EQ(Add(nullptr, kJobOverview).Kind(), kJobOverview);
  FrameRecord frame = {};
  // Kind 4 is outside the known ones: no node is returned and the count stays at 3, so a failed
  // add leaves nothing half-made in the list.
  EXPECT_EQ(list_->AddJobItem(&frame, 0, 4, "", nullptr), nullptr);
  EXPECT_EQ(list_->Count(), 3);
  for (int16_t i = 1; i <= 3; ++i) EXPECT_EQ(NthJobNode(*list_, i)->item->Status(), kJobToRun);
  // Entries count from 1. Number 0 still gives the head, while a number past the end gives null,
  // so a caller has to check the result.
  EXPECT_EQ(NthJobNode(*list_, 0), list_->Head());
  EXPECT_EQ(NthJobNode(*list_, 4), nullptr);
  // Only file entries know their file.
  EXPECT_FALSE(NthJobNode(*list_, 1)->item->IsSourceFile("bild.tif"));
  // The path is compared without regard to case, as file names are on Windows.
  EXPECT_TRUE(NthJobNode(*list_, 2)->item->IsSourceFile("BILD.TIF"));
}

TEST_F(JobListTest, NamesStayUniqueAsCopies) {
  // The first duplicate gets the plain prefix and the number starts at 2. Each new name is checked
  // against the whole list, so the third duplicate passes over both names already taken.
  const std::vector<std::string> wanted = {"Bild", "Kopie von Bild", "Kopie (2) von Bild", "Kopie (3) von Bild"};
  for (size_t i = 0; i < wanted.size(); ++i) EXPECT_EQ(std::string(Add("Bild").frame.name), wanted[i]);
  // Names compare without regard to case; unnamed frames keep no name.
  EXPECT_EQ(std::string(Add("BILD").frame.name), "Kopie (4) von BILD");
  const JobItem& unnamed = Add();
  EXPECT_EQ(unnamed.frame.hasName, 0);
  EXPECT_STREQ(unnamed.frame.name, "");
  EXPECT_EQ(std::string(Add().frame.name), "");
  EXPECT_TRUE(list_->ContainsFrameName("kopie von bild"));
  // Unnamed entries do not count as bearers of the empty name. If they did, a second unnamed frame
  // would be treated as a duplicate and given a copy name.
  EXPECT_FALSE(list_->ContainsFrameName(""));
}

TEST_F(JobListTest, LongNamesFollowTheFortyEightCharacterRule) {
  // The prefix "Kopie von " has 10 characters, so 37 of the 40 x remain in the 47 the record can
  // hold. As the third name stays unchanged, the list can hold the same long name twice:
  // uniqueness gives way to the length limit.
  const std::string long40(40, 'x');
  Add(long40.c_str());
  // "Kopie von" leaves 39 characters of the name; the record holds 47.
  EXPECT_EQ(std::string(Add(long40.c_str()).frame.name), ("Kopie von " + long40).substr(0, 47));
  // "Kopie (2) von" and 40 characters are 53: no numbered copy, the name stays.
  EXPECT_EQ(std::string(Add(long40.c_str()).frame.name), long40);
  // The numbered prefix without its last space has 13 characters, and 13 + 35 = 48 just meets the
  // limit, so the copy is made. Written out it has 49 characters and loses two, leaving 33 y.
  const std::string name35(35, 'y');
  Add(name35.c_str());
  Add(name35.c_str());
  EXPECT_EQ(std::string(Add(name35.c_str()).frame.name), ("Kopie (2) von " + name35).substr(0, 47));
}

TEST(JobCacheNames, TheFileTimeAndTheCutName) {
  // The eight fields are printed in their order in the structure: four digits for the first, three
  // for the last and two for the six between, 19 in all. The third field, 5, therefore appears as
  // "05" before the 11.
  const CacheTime time = {2026, 12, 5, 11, 13, 4, 5, 678};
  char name[40];
  // The name is cut at the space before the bracket. A name without a bracketed part has nothing
  // to cut at: the call fails and empties the buffer, so no earlier result remains in it.
  EXPECT_TRUE(MakeCacheFileName(time, "QBprev (Quillbrook ZIR)", name));
  EXPECT_STREQ(name, "2026120511130405678 QBprev");
  EXPECT_TRUE(MakeCacheFileName(time, "QBzoomT (Quillbrook ZIR)", name));
  EXPECT_STREQ(name, "2026120511130405678 QBzoomT");
  EXPECT_FALSE(MakeCacheFileName(time, "QBprev", name));
  EXPECT_STREQ(name, "");
}

TEST_F(JobListTest, ToolFlagsAndTrailingBytesAreNoChange) {
  JobItem& item = Add();
  EXPECT_FALSE(item.DiffersFromCurrent());
  // The offsets sit on both sides of the two ignored ranges: 1441 and 1445 around the tool flags,
  // 1583 and 1584 at the start of the trailing bytes, and 2079 far behind it. Moving a field in
  // the record across one of these borders changes what counts as a modification.
  struct Case {
    size_t offset;
    bool differs;
  } cases[] = {{0, true}, {100, true}, {1441, true}, {1442, false}, {1443, false}, {1444, false},
               {1445, true}, {1583, true}, {1584, false}, {1700, false}, {2079, false}};
  for (const Case& c : cases) {
    FrameRecord changed = item.frame;
    // XOR with a nonzero value changes the byte whatever it held, so the case does not depend on
    // the frame's contents.
    reinterpret_cast<uint8_t*>(&changed)[c.offset] ^= 0x5A;
    gCurrentFrame = &changed;
    EXPECT_EQ(item.DiffersFromCurrent(), c.differs) << c.offset;
  }
  // The altered frame lives for one pass of the loop, so the global pointer goes back to the
  // fixture's frame before it is used again.
  gCurrentFrame = &current_;
  // Settings and the preview orientation count too.
  std::strcpy(reinterpret_cast<char*>(DefaultsBytes(gDefaults, kDefaultOutputProfile)), "druck.icc");
  EXPECT_TRUE(item.DiffersFromCurrent());
  // The profile is emptied again before the orientation is changed; otherwise the old difference
  // would still be there and the orientation check would prove nothing.
  DefaultsBytes(gDefaults, kDefaultOutputProfile)[0] = 0;
  SetPreviewOrientation(1, 0, 0);
  EXPECT_TRUE(item.DiffersFromCurrent());
  // The list has one entry, so 9 is out of range, and a missing entry counts as different.
  EXPECT_TRUE(list_->EntryDiffersFromCurrent(9));
}

// Each group takes exactly its bytes of the current frame and nothing else.
TEST_F(JobListTest, EachCopyGroupCopiesExactlyItsBytes) {
  // First and last byte offset in the frame record, both included.
  struct Range {
    size_t first, last;
  };
  // A group with an empty list must leave the frame alone: 7, 10 and 13 act on settings, 3 has no
  // width to work with here, and 18 and -1 are unknown numbers. Group 12 also sets the
  // orientation, which lies outside the frame and is checked in the next test.
  const std::vector<std::pair<int32_t, std::vector<Range>>> groups = {
      {0, {{928, 928}, {932, 935}}},
      {1, {{940, 945}, {948, 948}, {1486, 1486}, {1488, 1491}}},
      {2, {{1576, 1583}}},
      {6, {{912, 923}}},
      {8, {{20, 91}, {1608, 1755}}},
      {9, {{952, 1431}}},
      {11, {{1487, 1487}}},
      {12, {{1480, 1483}}},
      {14, {{1484, 1484}}},
      {15, {{1445, 1445}, {1556, 1557}}},
      {16, {{1558, 1558}}},
      {17, {{1559, 1559}}},
      {3, {}}, {7, {}}, {10, {}}, {13, {}}, {18, {}}, {-1, {}},
  };
  FrameRecord source;
  // The value wraps at 256, so byte 40 gets 281 - 256 = 25. Neighbouring bytes differ, which
  // reveals a copy taken from a shifted place.
  for (size_t i = 0; i < sizeof source; ++i) reinterpret_cast<uint8_t*>(&source)[i] = static_cast<uint8_t>(i * 7 + 1);
  source.width = 0;  // groups 3-5 need a width: without one they copy nothing
  source.height = 0;
  JobItem& item = Add();
  for (const auto& group : groups) {
    // The entry is refilled before each group, so bytes copied by an earlier group cannot pass for
    // those of the current one.
    std::memset(&item.frame, 0xEE, sizeof item.frame);
    gCurrentFrame = &source;
    item.CopyScanParameters(group.first);
    const uint8_t* got = reinterpret_cast<const uint8_t*>(&item.frame);
    for (size_t i = 0; i < sizeof item.frame; ++i) {
      bool inside = false;
      for (const Range& r : group.second) inside = inside || (i >= r.first && i <= r.last);
      const uint8_t want = inside ? reinterpret_cast<const uint8_t*>(&source)[i] : 0xEE;
      if (got[i] != want) {
        ADD_FAILURE() << "group " << group.first << " byte " << i;
        // One wrong byte is reported per group; the remaining groups are still checked.
        break;
      }
    }
  }
}

TEST_F(JobListTest, SettingGroupsTakeTheirSettingsOnly) {
  JobItem& item = Add();
  const ColorSettingsSnapshot before = item.settings;
  // The settings are changed together before any group is copied. A group that takes more than its
  // share then shows at once, as the entry would hold a new value where the old one is expected.
  std::strcpy(reinterpret_cast<char*>(DefaultsBytes(gDefaults, kDefaultOutputProfile)), "druck.icc");
  std::strcpy(reinterpret_cast<char*>(DefaultsBytes(gDefaults, kDefaultCalibrationProfileName)), "IT8");
  SetDefault(gDefaults, kDefaultInputCmsMode, int16_t{3});
  SetDefault(gDefaults, kDefaultOutputCmsMode, int16_t{2});
  SetPreviewOrientation(1, 1, 3);
  item.CopyScanParameters(7);
  EXPECT_STREQ(item.settings.outputProfile, "druck.icc");
  EXPECT_EQ(item.settings.outputMode, 2);
  // Group 7 takes the output side, so input mode and calibration name must still be those from
  // when the entry was made. Group 13 brings these two, and the orientation waits for group 12.
  EXPECT_EQ(item.settings.inputMode, before.inputMode);
  EXPECT_STREQ(item.settings.calibrationName, "");
  item.CopyScanParameters(13);
  EXPECT_EQ(item.settings.inputMode, 3);
  EXPECT_STREQ(item.settings.calibrationName, "IT8");
  EXPECT_EQ(item.orientation.quarterTurns, 0);
  item.CopyScanParameters(12);
  EXPECT_EQ(item.orientation.mirrorH, 1);
  EXPECT_EQ(item.orientation.quarterTurns, 3);
  // "Automatik vor dem Scan" from the current setting.
  SetDefault(gDefaults, kDefaultAutoWithFeeder, uint8_t{1});
  item.CopyScanParameters(10);
  EXPECT_EQ(item.autoBeforeRun, 1);
  SetDefault(gDefaults, kDefaultAutoWithFeeder, uint8_t{0});
}

// An entry's CMYK tables that cannot be loaded leave their name empty, in
// the entry and in the settings; the rest becomes current.
TEST_F(JobListTest, ColorSettingsThatCannotLoadAreEmptied) {
  JobItem& item = Add();
  // No such profile exists, so loading fails. The name is emptied on both sides; if one of them
  // kept it, the entry would go on differing from the current settings although it has just been
  // applied.
  std::strcpy(item.settings.cmykProfileName, "fehlt.icc");
  item.settings.inputMode = 1;
  item.settings.outputMode = 1;
  item.ApplyColorSettings();
  EXPECT_STREQ(item.settings.cmykProfileName, "");
  const ColorSettingsSnapshot now = TakeColorSettingsSnapshot();
  EXPECT_STREQ(now.cmykProfileName, "");
  EXPECT_EQ(now.inputMode, 1);
  EXPECT_EQ(now.outputMode, 1);
  EXPECT_FALSE(item.DiffersFromCurrent());

  // A snapshot goes back whole.
  ColorSettingsSnapshot saved = now;
  saved.inputMode = 2;
  // The light source decides which of the two scanner profile settings receives the name. With 1
  // it goes to the transparency one, and the reflective one must stay empty.
  saved.lightSource = 1;
  std::strcpy(saved.scannerProfile, "dia.icc");
  ApplySettingsSnapshot(saved);
  EXPECT_EQ(GetDefault(gDefaults, kDefaultInputCmsMode), 2);
  EXPECT_STREQ(reinterpret_cast<const char*>(DefaultsBytes(gDefaults, kDefaultScannerProfileTransparency)),
               "dia.icc");
  EXPECT_STREQ(reinterpret_cast<const char*>(DefaultsBytes(gDefaults, kDefaultScannerProfileReflective)), "");
}

TEST_F(JobListTest, OutputSizesAreMatchedThroughTheScales) {
  // Scales are percentages, so the current output is 4 * 150 % = 6 by 2 * 50 % = 1 inches. The
  // entry has its own crop and needs other scales to reach the same size; copying the percentages
  // would give a different one.
  current_.width = 4;
  current_.height = 2;
  current_.outputScaleX = 150;  // 6 inches wide
  current_.outputScaleY = 50;   // 1 inch high
  JobItem& item = Add();
  item.frame.width = 3;
  item.frame.height = 1;
  item.frame.outputScaleX = item.frame.outputScaleY = 100;
  item.CopyScanParameters(3);
  // Group 3 matches the width: 6 inches over the entry's 3 make 200 %, and the height scale is
  // left as it was.
  EXPECT_FLOAT_EQ(item.frame.outputScaleX, 200);
  EXPECT_FLOAT_EQ(item.frame.outputScaleY, 100);
  item.CopyScanParameters(5);
  EXPECT_FLOAT_EQ(item.frame.outputScaleY, 100);
  // With half the height, reaching 1 inch takes 1 / 0.5 = 200 %.
  item.frame.height = 0.5;
  item.CopyScanParameters(4);
  EXPECT_FLOAT_EQ(item.frame.outputScaleY, 200);
}

TEST_F(JobListTest, DeviceLimitsByScanTypeDepthAndResolution) {
  SetDefault(gDefaults, kDefaultQualityFactor, 1.5);
  // The entry enters with a quality factor of 2.5. Scan types 0 and 2 end with the default of 1.5,
  // or with 1.0 at one bit; type 1 keeps its 2.5. The filter is dropped at 16 bits for types 0 and
  // 2 and at one bit, but type 1 keeps it even at 16 bits.
  struct Case {
    uint32_t scanType;
    uint8_t bits;
    uint8_t filter;
    double quality;
    uint8_t wantFilter;
  } cases[] = {
      {0, 16, 2, 1.5, 0}, {0, 8, 2, 1.5, 2}, {0, 1, 3, 1.0, 0},
      {2, 8, 3, 1.5, 3},  {2, 16, 1, 1.5, 0}, {1, 16, 2, 2.5, 2},
  };
  JobItem& item = Add(nullptr, kJobCurrentSource);
  // Each axis once below 100 % and once above it.
  const std::pair<float, float> scales[] = {{120, 80}, {80, 120}};
  for (const Case& c : cases) {
    for (const auto& [x, y] : scales) {
      // ApplyDeviceLimits changes the frame in place, so the inputs are set anew on each pass;
      // otherwise a case would start from the limited values of the one before.
      item.frame.colorMode = c.scanType;
      item.frame.bitsPerChannel = c.bits;
      item.frame.filterMode = c.filter;
      item.frame.qualityFactor = 2.5;
      item.frame.outputScaleX = x;
      item.frame.outputScaleY = y;
      item.ApplyDeviceLimits();
      EXPECT_DOUBLE_EQ(item.frame.qualityFactor, c.quality) << c.scanType << " " << int(c.bits);
      EXPECT_EQ(item.frame.filterMode, c.wantFilter) << c.scanType << " " << int(c.bits);
      // Descreening needs at least 100 %.
      const bool descreen = c.wantFilter == 2 || c.wantFilter == 3;
      // With filter 2 and the scales 80 and 120, the first is raised to 100 and the second stays.
      // Without a descreening filter both remain as given.
      EXPECT_FLOAT_EQ(item.frame.outputScaleX, descreen ? std::max(x, 100.0f) : x) << c.scanType << " " << int(c.bits);
      EXPECT_FLOAT_EQ(item.frame.outputScaleY, descreen ? std::max(y, 100.0f) : y) << c.scanType << " " << int(c.bits);
    }
  }
  // The resolution within the list's first x minimum % (rounded up) and last x maximum %.
  gResolutionList.count = 3;
  gResolutionList.values[0] = 75;
  gResolutionList.values[1] = 150;
  gResolutionList.values[2] = 300;
  const DeviceScaleLimits limits = GetDeviceScaleLimits();
  // Adding 99 before the integer division rounds the lower bound up, and the upper bound is
  // rounded down, so neither lies outside the exact range.
  const int32_t low = (75 * limits.minPercent + 99) / 100, high = 300 * limits.maxPercent / 100;
  // Scan type 1 keeps the factor set on the entry, as the cases above show. Under another type the
  // 1.6 would be replaced and the expected ruling would not hold.
  item.frame.colorMode = 1;
  item.frame.qualityFactor = 1.6;
  item.frame.outputResolution = 1;
  item.ApplyDeviceLimits();
  EXPECT_EQ(item.frame.outputResolution, low);
  item.frame.outputResolution = 32000;
  item.ApplyDeviceLimits();
  EXPECT_EQ(item.frame.outputResolution, high);
  // The ruling is the limited resolution over the quality factor, rounded to the nearest whole
  // number. It must follow from the resolution after the limit, not from the 32000 asked for.
  EXPECT_EQ(item.frame.screenRuling, static_cast<int16_t>(high / 1.6 + 0.5));
  // A quality factor of 0 leaves the screen ruling alone.
  item.frame.qualityFactor = 0;
  item.frame.screenRuling = 77;
  item.ApplyDeviceLimits();
  EXPECT_EQ(item.frame.screenRuling, 77);
  // The resolution clamp of the main window applies to each scale.
  JobWindowHooks hooks;
  // The axis flag tells the two calls apart. The 120 % left in the vertical scale by the last pass
  // is halved to 60, while the horizontal one becomes 90 whatever it was.
  hooks.clampOutputResolution = [](float value, bool xAxis, const FrameRecord*) { return xAxis ? 90.0 : value / 2.0; };
  InstallJobWindowHooks(hooks);
  item.ApplyDeviceLimits();
  EXPECT_FLOAT_EQ(item.frame.outputScaleX, 90);
  EXPECT_FLOAT_EQ(item.frame.outputScaleY, 60);
  // The resolution list is global, so it is emptied again for the tests that follow.
  gResolutionList.count = 0;
}

TEST_F(JobListTest, BookkeepingOfTheList) {
  // An empty list has nothing to draw, so the need for thumbnails begins with the first entry that
  // lacks one.
  EXPECT_FALSE(list_->NeedsThumbnails());
  Add("Eins");
  Add("Zwei");
  Add("Drei");
  EXPECT_TRUE(list_->NeedsThumbnails());
  EXPECT_FALSE(list_->EntryHasThumbnail(1));
  list_->MarkStored();
  // The entry is still waiting to run, so the reset changes nothing and must not mark the job as
  // modified. Once the status is "written", the same call is a real change.
  list_->ResetEntryStatus(2);
  EXPECT_FALSE(list_->IsModified());
  NthJobNode(*list_, 2)->item->SetStatus(kJobWritten);
  list_->ResetEntryStatus(2);
  EXPECT_TRUE(list_->IsModified());
  EXPECT_EQ(NthJobNode(*list_, 2)->item->Status(), kJobToRun);

  // One byte per entry, starting with the first. Entries 1 and 3 are selected, but 3 has failed
  // and does not count as runnable, which leaves 1.
  const uint8_t selection[] = {1, 0, 1};
  NthJobNode(*list_, 3)->item->SetStatus(kJobFailed);
  EXPECT_EQ(list_->CountRunnableEntries(selection), 1);

  // A deleted entry puts the job window's "*" back; a deletion out of range does nothing.
  list_->MarkStored();
  list_->DeleteEntry(2);
  EXPECT_EQ(list_->Count(), 2);
  EXPECT_STREQ(NthJobNode(*list_, 2)->item->frame.name, "Drei");
  // Removing the middle entry must repair the link in both directions: "Drei" becomes number 2 and
  // points back at the head.
  EXPECT_EQ(NthJobNode(*list_, 2)->prev, list_->Head());
  char title[64];
  JobTitle(*list_, title, sizeof title);
  EXPECT_EQ(std::string(title).substr(std::string(title).size() - 2), " *");
  list_->MarkStored();
  list_->DeleteEntry(5);
  EXPECT_EQ(list_->Count(), 2);
  EXPECT_FALSE(list_->IsModified());

  list_->MarkStored();
  // The flag true sets folder or format without marking the job as modified, for values that are
  // not a user's change. With false the same setter marks it.
  list_->SetOutputFolder("d:\\ausgabe", true);
  list_->SetOutputFormat(kFormatJpeg, true);
  EXPECT_FALSE(list_->IsModified());
  list_->SetOutputFormat(kFormatEpsf, false);
  EXPECT_TRUE(list_->IsModified());
  char folder[300];
  list_->GetOutputFolder(folder);
  EXPECT_STREQ(folder, "d:\\ausgabe");
  list_->DeleteAllEntries();
  EXPECT_EQ(list_->Count(), 0);
  EXPECT_EQ(list_->Head(), nullptr);
}

// A new job writes where the last job went, else beside the last batch output; in lower case.
TEST_F(JobListTest, TheDefaultOutputFolder) {
  char folder[256];
  // What is saved is the path of an output file; the default folder is the part before its last
  // separator, in lower case.
  ASSERT_TRUE(SaveOutputPath(Scratch("Ausgabe/Stapel Bild.tif").c_str()));
  InitDefaultOutputFolder(folder);
  std::string want = Scratch("Ausgabe");
  // The cast to unsigned char is needed because tolower is undefined for negative values, which a
  // plain char can have for letters beyond ASCII.
  for (char& c : want) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  EXPECT_EQ(std::string(folder), want);
  const char chosen[] = "E:\\Jobs\\Fertig";
  // This record holds the folder of the last job and takes precedence over the batch output path,
  // which is still stored. The size includes the terminator, so the record reads back as a
  // complete string.
  ASSERT_TRUE(RecordStoreAdd(gAppStore, TagFromString("JMQB"), 128, chosen, sizeof chosen, ""));
  InitDefaultOutputFolder(folder);
  EXPECT_STREQ(folder, "e:\\jobs\\fertig");
}

// The files carry the device's name, which an open image gives.
const ScanNameSource kDeviceName = {[](unsigned char* name) { PStrFromC(name, "ZIR test.tif"); }, [] { return false; },
                                    [] { return false; }};

// The current preview goes into the job's folder when the entry is made and
// comes back over the current preview when the entry is installed.
TEST_F(JobListTest, CachedPreviewsComeBackForTheirEntry) {
  SetScanNameSource(&kDeviceName);
  char preview[256];
  // The buffer first takes the previews folder, which must exist before a file can be made in it,
  // and is then reused for the path of the preview file.
  ASSERT_TRUE(GetPreviewsFolder(preview));
  CreateFolder(preview);
  ASSERT_TRUE(PreviewFilePath(kPreviewFile, preview));
  const char bytes[] = "preview bytes";
  FileHandle file = CreateFileForWriting(preview);
  ASSERT_NE(file, nullptr);
  ASSERT_TRUE(WriteBytesAt(file, 0, bytes, sizeof bytes));
  CloseFile(file);

  // The entry copies the preview while it is being made, so the file has to be complete and closed
  // before this line.
  JobItem& item = Add(nullptr, kJobCurrentSource);
  // Both names are written, the empty one too: nothing of the caller's buffers is left.
  char cacheName[40] = "stale", zoomName[40] = "stale";
  item.GetNames(cacheName, zoomName);
  // 19 digits of time, a space and the six letters of "QBprev" make 26.
  EXPECT_EQ(std::strlen(cacheName), 26u) << cacheName;
  EXPECT_STREQ(zoomName, "");  // no zoom file
  char folder[256];
  ASSERT_TRUE(JobCacheFolder(*list_, folder));
  EXPECT_TRUE(FileExists((std::string(folder) + cacheName).c_str()));

  // This removes the current preview, not the copy in the job's folder; the copy is what the next
  // step restores from.
  item.DeleteCachedFiles();
  EXPECT_FALSE(FileExists(preview));
  // A flag that differs from the entry's shows that installing the preview also sets the light
  // source and not just the file.
  gLightSourceFlag = 1;
  item.InstallPreview(folder);
  EXPECT_EQ(gLightSourceFlag, 0);
  char back[sizeof bytes] = {};
  file = OpenFileForReading(preview);
  ASSERT_NE(file, nullptr);
  EXPECT_TRUE(ReadBytesAt(file, 0, back, sizeof back));
  CloseFile(file);
  EXPECT_STREQ(back, bytes);
  // The name source is global and is taken out again, so that later tests do not build file names
  // from this device.
  SetScanNameSource(nullptr);
}

// A file entry's preview opens the entry's image as the device; when the
// entry's cached files go, the image that was open before comes back.
TEST_F(JobListTest, AFileEntryGivesTheDeviceBackWhenItsCachedFilesGo) {
  OpenFrame("scan_small_rgb24", 8, true);
  // The path is copied into a string, because installing the entry's preview overwrites the
  // device's own buffer.
  const std::string before = gDeviceLayer.imagePath;
  const std::string entryImage = Fixture("scan_small_grey8.tif");
  JobNode* node = list_->AddJobItem(&current_, 0, kJobFile, entryImage.c_str(), nullptr);
  ASSERT_NE(node, nullptr);
  char folder[256];
  ASSERT_TRUE(JobCacheFolder(*list_, folder));
  node->item->InstallPreview(folder);
  EXPECT_EQ(std::string(gDeviceLayer.imagePath), entryImage);
  // The earlier image returns here and not at the end of InstallPreview, so the entry's image
  // stays open as the device while its preview is in use. Leaving out this call would leave the
  // user with another image than before.
  node->item->DeleteCachedFiles();
  EXPECT_EQ(std::string(gDeviceLayer.imagePath), before);
}

}  // namespace
