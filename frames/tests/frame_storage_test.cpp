// The frame list in the device store: saving, loading with its repairs, the
// stand-in frame, and records that must not be taken.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "foundation/record_store.h"
#include "frames/frame_list.h"
#include "frames/frame_storage.h"
#include "frame_store_fixture.h"

namespace {

// Checks the path between the global frame list and the frame records in gDeviceStore. Saving
// tests fill the list with AppendFrames and read the store; loading tests plant records with
// StoreFrame, call LoadFrameList and look at the resulting list. A load drops records it cannot
// take, repairs values in the rest and falls back on gScanFrame when none is left. The two case
// tables clear the stored records in each round, since the fixture empties the stores once per
// test.
const RecordType kReflectiveList = TagFromString("EFrA");

using FrameStorageTest = FrameStoreTest;

// Stores the raw struct, so a test can choose the id and plant values that a load has to repair.
// The ASSERT ends this helper, not the test that called it.
void StoreFrame(int32_t id, const FrameRecord& frame, RecordType type = kReflectiveList) {
  ASSERT_TRUE(RecordStoreAdd(gDeviceStore, type, id, &frame, sizeof frame, "Frame"));
}

TEST_F(FrameStorageTest, SavesOneFrameRecordPerFrameInListOrder) {
  AppendFrames({1, 2, 3});
  ASSERT_TRUE(SaveFrameList());
  ASSERT_EQ(RecordStoreCount(gDeviceStore, kReflectiveList), 3);
  for (int i = 0; i < 3; ++i) {
    const int32_t id = 16000 + i;
    uint32_t size = 0;
    char name[64] = {};
    FrameRecord stored;
    ASSERT_TRUE(RecordStoreSize(gDeviceStore, kReflectiveList, id, &size));
    EXPECT_EQ(size, 2080u);
    ASSERT_TRUE(RecordStoreNameById(gDeviceStore, kReflectiveList, id, name));
    EXPECT_STREQ(name, "Frame");
    ASSERT_TRUE(RecordStoreRead(gDeviceStore, kReflectiveList, id, &stored, sizeof stored));
    // The whole record is compared byte by byte, padding included, which relies on TestFrame
    // clearing the struct before it fills it.
    const FrameRecord expected = TestFrame(i + 1);
    EXPECT_EQ(std::memcmp(&stored, &expected, sizeof stored), 0) << id;
  }

  // A shorter list leaves no record of the longer one behind.
  RemoveCurrentFrame();
  ASSERT_TRUE(SaveFrameList());
  EXPECT_EQ(RecordStoreCount(gDeviceStore, kReflectiveList), 2);
  uint32_t size = 0;
  // Were 16002 left behind, the next load would bring the removed frame back.
  EXPECT_FALSE(RecordStoreSize(gDeviceStore, kReflectiveList, 16002, &size));
}

TEST_F(FrameStorageTest, AGapInTheIdsDropsOnlyTheMissingFrame) {
  AppendFrames({1, 2, 3, 4, 5});
  ASSERT_TRUE(SaveFrameList());
  // Deletes frame 3. A load that counted ids up to the first one missing would stop after frame 2
  // and lose 4 and 5.
  ASSERT_TRUE(RecordStoreDelete(gDeviceStore, kReflectiveList, 16002));
  DeleteAllFrames();
  LoadFrameList(nullptr);
  EXPECT_EQ(ListTags(), (std::vector<int>{1, 2, 4, 5}));
}

TEST_F(FrameStorageTest, LoadsInIdOrderWhateverTheStoreOrder) {
  StoreFrame(16003, TestFrame(4));
  StoreFrame(16000, TestFrame(1));
  StoreFrame(16001, TestFrame(2));
  LoadFrameList(nullptr);
  EXPECT_EQ(ListTags(), (std::vector<int>{1, 2, 4}));
}

TEST_F(FrameStorageTest, LoadingReplacesTheFramesOfTheList) {
  AppendFrames({7, 8});
  StoreFrame(16000, TestFrame(1));
  LoadFrameList(nullptr);
  EXPECT_EQ(ListTags(), (std::vector<int>{1}));
}

TEST_F(FrameStorageTest, SkipsRecordsThatAreNotCurrentFrames) {
  FrameRecord oldVersion = TestFrame(2);
  oldVersion.version = 5;
  std::vector<uint8_t> tooShort(1756, 0);
  PutValueAt<uint32_t>(tooShort.data(), 0, 6);
  std::vector<uint8_t> tooLong(2100, 0);
  const FrameRecord fourth = TestFrame(4);
  // The long record starts with a complete good frame, so its length alone, 2100 instead of 2080,
  // is what bars it.
  std::memcpy(tooLong.data(), &fourth, sizeof fourth);
  StoreFrame(16000, TestFrame(1));
  StoreFrame(16001, oldVersion);
  ASSERT_TRUE(RecordStoreAdd(gDeviceStore, kReflectiveList, 16002, tooShort.data(), 1756, "Frame"));
  ASSERT_TRUE(RecordStoreAdd(gDeviceStore, kReflectiveList, 16003, tooLong.data(), 2100, "Frame"));
  StoreFrame(16004, TestFrame(5));
  LoadFrameList(nullptr);
  EXPECT_EQ(ListTags(), (std::vector<int>{1, 5}));
}

TEST_F(FrameStorageTest, WithoutAUsableRecordTheTransferFrameStandsIn) {
  gScanFrame = TestFrame(77);
  gScanFrame.width = 20.0;  // wider than the scan area
  NameFrame(&gScanFrame, "Scan");
  FrameRecord oldVersion = TestFrame(1);
  oldVersion.version = 2;

  for (bool withRecord : {false, true}) {
    if (withRecord) StoreFrame(16000, oldVersion);
    LoadFrameList(nullptr);
    EXPECT_EQ(ListTags(), (std::vector<int>{77})) << withRecord;
    // Frame 77 starts at 7.7 inches, so its width of 20 is cut to 8.0 - 7.7 = 0.3.
    EXPECT_EQ(gCurrentFrame->width, 8.0 - gCurrentFrame->originX) << withRecord;
    EXPECT_STREQ(gCurrentFrame->name, "Scan");
  }
}

// Without any stored frame the stand-in takes the open device's name, its
// file extension dropped and cut to the record's 47 characters; a stored
// (even unusable) frame list keeps the stand-in's own name.
TEST_F(FrameStorageTest, TheStandInFrameIsNamedAfterTheDevice) {
  const std::string longName(60, 'x');
  // The model is the device name passed in, stored tells whether an unusable record lies in the
  // store, and name and named are the expected text and flag. Just the last extension goes, so
  // "scan.v2.psd" keeps ".v2". With ".tif" nothing is left: the name becomes empty and the flag
  // stays 0, while an empty or null model leaves the old text.
  const struct {
    const char* model;
    bool stored;
    const char* name;
    uint8_t named;
  } cases[] = {
      {"Urlaub 2019.tif", false, "Urlaub 2019", 1},
      {"scan.v2.psd", false, "scan.v2", 1},
      {longName.c_str(), false, "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx", 1},
      {"", false, "Scan", 0},
      {nullptr, false, "Scan", 0},
      {".tif", false, "", 0},
      {"Urlaub 2019.tif", true, "Scan", 0},
  };
  for (const auto& c : cases) {
    RecordStoreDeleteRange(gDeviceStore, kReflectiveList, 0, 0);
    gScanFrame = TestFrame(77);
    NameFrame(&gScanFrame, "Scan");
    // NameFrame has set the flag; cleared here, it can become 1 only through the naming under
    // test, while the text stays to show whether it was replaced.
    gScanFrame.hasName = 0;
    if (c.stored) {
      FrameRecord oldVersion = TestFrame(1);
      oldVersion.version = 2;
      StoreFrame(16000, oldVersion);
    }
    LoadFrameList(c.model);
    ASSERT_NE(gCurrentFrame, nullptr);
    EXPECT_STREQ(gCurrentFrame->name, c.name) << (c.model ? c.model : "null");
    EXPECT_EQ(gCurrentFrame->hasName, c.named) << (c.model ? c.model : "null");
  }
}

TEST_F(FrameStorageTest, AllZeroNegativeDataBecomesNeutralPairs) {
  FrameRecord zero = TestFrame(1);
  std::memset(zero.negativeLimits, 0, sizeof zero.negativeLimits);
  FrameRecord oneSet = TestFrame(2);
  std::memset(oneSet.negativeLimits, 0, sizeof oneSet.negativeLimits);
  // A single value other than zero is enough to keep the eight floats as they are, even the pairs
  // that are 0 and 0.
  oneSet.negativeLimits[6] = 0.25f;
  StoreFrame(16000, zero);
  StoreFrame(16001, oneSet);
  LoadFrameList(nullptr);

  const FrameListNode* first = FrameListHead();
  for (int pair = 0; pair < 4; ++pair) {
    EXPECT_EQ(first->frame.negativeLimits[2 * pair], 0.0f);
    EXPECT_EQ(first->frame.negativeLimits[2 * pair + 1], 1.0f);
  }
  const float kept[8] = {0, 0, 0, 0, 0, 0, 0.25f, 0};
  EXPECT_EQ(std::memcmp(first->next->frame.negativeLimits, kept, sizeof kept), 0);
}

TEST_F(FrameStorageTest, ScalesOfZeroComeFromTheOldValues) {
  // Each axis is decided alone: X is 0 and takes its old 150 percent, Y has 80 and ignores the old
  // 60.
  FrameRecord frame = TestFrame(1);
  frame.outputScaleX = 0.0f;
  frame.outputScaleY = 80.0f;
  frame.oldScalePercentX = 150;
  frame.oldScalePercentY = 60;
  StoreFrame(16000, frame);
  LoadFrameList(nullptr);
  EXPECT_EQ(gCurrentFrame->outputScaleX, 150.0f);
  EXPECT_EQ(gCurrentFrame->outputScaleY, 80.0f);
}

// Each field out of its range takes its default on its own; the others stay.
TEST_F(FrameStorageTest, ValuesOutOfTheirRangeTakeTheDefaults) {
  // The spoil function puts one or more bad values into a good frame and repaired looks at the
  // loaded one. The lambdas capture nothing, which lets them convert to plain function pointers.
  struct Case {
    const char* name;
    void (*spoil)(FrameRecord&);
    bool (*repaired)(const FrameRecord&);
  };
  const Case cases[] = {
      {"an origin at x NaN", [](FrameRecord& f) { f.originX = std::nan(""); },
       [](const FrameRecord& f) { return f.originX == 0.0; }},
      {"an origin 1e12 inches down", [](FrameRecord& f) { f.originY = 1e12; },
       [](const FrameRecord& f) { return f.originY == 0.0; }},
      {"a width of NaN", [](FrameRecord& f) { f.width = std::nan(""); },
       [](const FrameRecord& f) { return std::isfinite(f.width); }},
      {"a height of NaN", [](FrameRecord& f) { f.height = std::nan(""); },
       [](const FrameRecord& f) { return std::isfinite(f.height); }},
      {"a fixed point at y infinity", [](FrameRecord& f) { f.fixedPoints[1].y = HUGE_VAL; },
       [](const FrameRecord& f) { return f.fixedPoints[1].y == 0.0; }},
      {"a film exposure of NaN", [](FrameRecord& f) { f.filmProfileValue = std::nan(""); },
       [](const FrameRecord& f) { return f.filmProfileValue == kDefaultFilmExposure; }},
      {"a focus rectangle 1e12 inches wide", [](FrameRecord& f) { f.focusRect[2] = 1e12; },
       [](const FrameRecord& f) { return f.focusRect[2] == 0.0; }},
      {"a quality factor of 1e300", [](FrameRecord& f) { f.qualityFactor = 1e300; },
       [](const FrameRecord& f) { return f.qualityFactor == 0.0; }},
      {"an output scale of 1e6 percent", [](FrameRecord& f) { f.outputScaleX = 1e6f; },
       [](const FrameRecord& f) { return f.outputScaleX == 100.0f && f.outputScaleY == 100.0f; }},
      {"an old scale of -300 percent", [](FrameRecord& f) { f.outputScaleY = 0.0f, f.oldScalePercentY = -300; },
       [](const FrameRecord& f) { return f.outputScaleY == 100.0f; }},
      {"a negative limit of 5", [](FrameRecord& f) { f.negativeLimits[2] = 5.0f; },
       [](const FrameRecord& f) { return f.negativeLimits[2] == 0.0f && f.negativeLimits[1] == 1.0f; }},
      {"a gamma factor of -2", [](FrameRecord& f) { f.tone[1].gammaFactor = -2.0; },
       [](const FrameRecord& f) { return f.tone[1].gammaFactor == 1.0; }},
      {"contrast -66 and brightness -32768",
       [](FrameRecord& f) { f.tone[0].contrast = -66, f.tone[0].brightness = -32768, f.tone[0].upperContrast = 50; },
       [](const FrameRecord& f) {
         // The upper contrast of 50 is in range and shows that a bad neighbour does not reset the
         // whole tone block.
         return f.tone[0].contrast == 0 && f.tone[0].brightness == 0 && f.tone[0].upperContrast == 50;
       }},
      {"a mid-tone shift of 21 and weighting 7", [](FrameRecord& f) { f.tone[2].midtoneShift = 21, f.tone[2].shiftMode = 7; },
       [](const FrameRecord& f) { return f.tone[2].midtoneShift == 0 && f.tone[2].shiftMode == 0; }},
      {"an output low of -32768 and an end high of 300",
       [](FrameRecord& f) { f.tone[3].outputLow = -32768, f.tone[3].endHigh = 300, f.tone[3].inputHigh = 200; },
       [](const FrameRecord& f) {
         // The defaults differ by field: the output low falls to 0, the end high to 256, and the
         // valid 200 stays.
         return f.tone[3].outputLow == 0 && f.tone[3].endHigh == 256 && f.tone[3].inputHigh == 200;
       }},
      {"points at x 65280 (-256) and 300, y 257",
       [](FrameRecord& f) {
         f.tone[0].gradationX[2] = 64, f.tone[0].gradationX[3] = 65280, f.tone[0].gradationX[6] = 300;
         f.tone[0].gradationY[5] = 257;
       },
       [](const FrameRecord& f) {
         // Curve points move to the nearer end of 0 to 256. 65280 is 0xFF00, as a signed 16-bit
         // number 65280 - 65536 = -256, and becomes 0; 300 and 257 become 256. Taken as unsigned,
         // 65280 would have landed on 256.
         return f.tone[0].gradationX[3] == 0 && f.tone[0].gradationX[6] == 256 && f.tone[0].gradationY[5] == 256 &&
                f.tone[0].gradationX[2] == 64;
       }},
      {"fixed-point tones of -1 and 300", [](FrameRecord& f) { f.tone[1].fixedPointValues[2] = {-1, 300}; },
       [](const FrameRecord& f) {
         // These tones end at 255, not at 256 like the curve points: -1 becomes 0 and 300 becomes
         // 255.
         return f.tone[1].fixedPointValues[2].source == 0 && f.tone[1].fixedPointValues[2].target == 255;
       }},
  };
  for (const Case& c : cases) {
    DeleteAllFrames();
    // Every case uses id 16000 again, so the record of the case before has to go first.
    RecordStoreDeleteRange(gDeviceStore, kReflectiveList, 0, 0);
    FrameRecord frame = TestFrame(1);
    for (ToneBlock& block : frame.tone) block.gammaFactor = 1.0;
    c.spoil(frame);
    StoreFrame(16000, frame);
    LoadFrameList(nullptr);
    ASSERT_NE(FrameListHead(), nullptr) << c.name;
    EXPECT_TRUE(c.repaired(FrameListHead()->frame)) << c.name;
    EXPECT_EQ(FrameListHead()->frame.outputResolution, 101) << c.name;
  }
}

TEST_F(FrameStorageTest, LoadedFramesAreFixedUp) {
  FrameRecord outside = TestFrame(1);
  outside.originX = -1.0;
  outside.height = 30.0;
  FrameRecord missingProfile = TestFrame(2);
  missingProfile.filmProfileRef = 300;
  missingProfile.filmProfileValue = 0.5f;
  FrameRecord knownProfile = TestFrame(3);
  knownProfile.filmProfileRef = 301;
  knownProfile.filmProfileValue = 0.5f;
  const uint8_t profile[16] = {1};
  // Frames 2 and 3 differ in whether gAppStore holds an "NgFm" record under their profile
  // reference. 301 is there, so frame 3 keeps reference and value; 300 is not, so frame 2 has both
  // set to 0.
  ASSERT_TRUE(RecordStoreAdd(gAppStore, TagFromString("NgFm"), 301, profile, sizeof profile, "Film"));
  StoreFrame(16000, outside);
  StoreFrame(16001, missingProfile);
  StoreFrame(16002, knownProfile);
  LoadFrameList(nullptr);

  const FrameListNode* node = FrameListHead();
  EXPECT_EQ(node->frame.originX, 0.0);
  // The height now ends at the bottom of the 10-inch scan area: 10.0 - 0.2 = 9.8.
  EXPECT_EQ(node->frame.height, 10.0 - node->frame.originY);
  node = node->next;
  EXPECT_EQ(node->frame.filmProfileRef, 0u);
  EXPECT_EQ(node->frame.filmProfileValue, 0.0f);
  node = node->next;
  EXPECT_EQ(node->frame.filmProfileRef, 301u);
  EXPECT_EQ(node->frame.filmProfileValue, 0.5f);
}

TEST_F(FrameStorageTest, OfTwoLoadedFramesWithOneNameTheFirstKeepsIt) {
  FrameRecord first = TestFrame(1);
  FrameRecord second = TestFrame(2);
  NameFrame(&first, "A");
  NameFrame(&second, "A");
  StoreFrame(16000, first);
  StoreFrame(16001, second);
  LoadFrameList(nullptr);
  EXPECT_STREQ(gCurrentFrame->name, "A");
  // The second frame loses its flag and its text, but stays in the list.
  EXPECT_EQ(FrameListHead()->next->frame.hasName, 0);
  EXPECT_STREQ(FrameListHead()->next->frame.name, "");
}

struct KindCase {
  uint8_t optionUnit;
  int16_t slot;
  uint8_t transparency;
  const char* listType;
  const char* setType;
};

class SessionKinds : public FrameStorageTest, public testing::WithParamInterface<KindCase> {};

TEST_P(SessionKinds, PickTheRecordTypes) {
  const KindCase& c = GetParam();
  // The record types are worked out from these globals at the time of the call, so they are set
  // before a type is asked for or a list is saved.
  gOptionUnitFlag = c.optionUnit;
  gOptionSlot = c.slot;
  gLightSourceFlag = c.transparency;
  EXPECT_EQ(CurrentFrameListType(), TagFromString(c.listType));
  EXPECT_EQ(CurrentFrameSetType(), TagFromString(c.setType));
  AppendFrames({1});
  ASSERT_TRUE(SaveFrameList());
  EXPECT_EQ(RecordStoreCount(gDeviceStore, TagFromString(c.listType)), 1);
}

// Slot 2 with the option unit flag at 0 still gives the "EFrD" pair; with the flag at 1, slot 0
// gives "EFrO" and slot 3 "Hfr0".
INSTANTIATE_TEST_SUITE_P(Kinds, SessionKinds,
                         testing::Values(KindCase{0, 0, 0, "EFrA", "FRsA"}, KindCase{0, 2, 1, "EFrD", "FRsD"},
                                         KindCase{1, 0, 1, "EFrO", "FRsO"}, KindCase{1, 3, 0, "Hfr0", "IRs0"}));

}  // namespace
