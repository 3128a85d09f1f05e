// The window-state records in the two stores: selectors, tool-window
// positions, the main window's size per mode, the zoom records and the
// preview box.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>

#include "foundation/pstring.h"
#include "foundation/record_store.h"
#include "foundation/scripted_system.h"
#include "frames/orientation/preview_orientation.h"
#include "records/defaults_block.h"
#include "session/preview_store.h"
#include "state/data_source_state.h"
#include "ui/main/device_names.h"
#include "ui/shell/dialog_size_record.h"
#include "ui/shell/screen.h"
#include "ui/main/tests/stores_fixture.h"
#include "ui/shell/window_state_records.h"

namespace {

using WindowStateRecordsTest = StoresTest;

TEST_F(WindowStateRecordsTest, ToolStripSelectorReadsOneWhenAbsentAndAtMostThree) {
  // No record has been written yet, so this is the default.
  EXPECT_EQ(ReadTdemSetting(), 1);
  WriteTdemSetting(7);
  // The test sees only the outcome of the round trip: 7 comes back as the highest selector, 3.
  EXPECT_EQ(ReadTdemSetting(), 3);
  WriteTdemSetting(2);
  EXPECT_EQ(ReadTdemSetting(), 2);
  // Two writes leave a single record, so the second replaced the first.
  EXPECT_EQ(RecordStoreCount(gAppStore, kToolStripRecordType), 1);
  EXPECT_EQ(NameOf(gAppStore, kToolStripRecordType, 128), "");
  WriteFileFormatSetting(4);
  EXPECT_EQ(ReadFileFormatSetting(), 0);  // the list has no second entry
  EXPECT_EQ(NameOf(gAppStore, kFileFormatRecordType, 128), "");
}

TEST_F(WindowStateRecordsTest, DialogPositionsStartFromTheirDefaultsAndComeBack) {
  // With an empty store this fills the slots with their defaults, a sample of which is checked
  // below.
  LoadDialogPositions();
  struct Slot {
    int slot;
    int32_t x, y;
  } defaults[] = {{0, 282, 10}, {1, 10, 10}, {19, 520, 10}, {22, 282, 200}, {28, 282, 215}, {49, 10, 10}};
  for (const Slot& d : defaults) {
    EXPECT_EQ(gDialogPositions[d.slot].x, d.x) << d.slot;
    EXPECT_EQ(gDialogPositions[d.slot].y, d.y) << d.slot;
  }
  StoreDialogPosition(11, 300, 400);
  StoreDialogPosition(50, 1, 1);  // beyond the slots: ignored
  StoreDialogPosition(kCentredSlot, 1, 1);
  SaveDialogPositions();
  uint32_t size = 0;
  ASSERT_TRUE(RecordStoreSize(gAppStore, kDialogPositionsRecordType, 16000, &size));
  // 400 bytes are 50 positions of two 32-bit values, slots 0 to 49, which makes 50 the first slot
  // to be ignored.
  EXPECT_EQ(size, 400u);
  EXPECT_EQ(NameOf(gAppStore, kDialogPositionsRecordType, 16000), "Dialog Positions");
  // Wiped in memory so that 300 and 400 can only come from the record.
  gDialogPositions[11] = DialogPosition{0, 0};
  LoadDialogPositions();
  EXPECT_EQ(gDialogPositions[11].x, 300);
  EXPECT_EQ(gDialogPositions[11].y, 400);
}

// Stored on another screen: every position outside this work area comes back to 10.
TEST_F(WindowStateRecordsTest, PositionsOutsideTheWorkAreaComeBackTo10) {
  // The points are built from the work area of the machine running the test, so the expectations
  // do not depend on its screen size.
  const UiRect work = CurrentWorkArea();
  const int32_t x = work.left + 100, y = work.top + 100;
  DialogPosition stored[kDialogPositionSlots];
  for (DialogPosition& p : stored) p = DialogPosition{x, y};
  stored[1] = DialogPosition{work.right + 500, y};      // right of the work area
  stored[2] = DialogPosition{x, work.bottom + 100};     // below it
  stored[3] = DialogPosition{work.left - 400, y};       // left of it
  stored[4] = DialogPosition{x, work.top - 300};        // above it
  // The right and bottom edges are exclusive: a point on them is outside, a point one less is
  // still inside.
  stored[5] = DialogPosition{work.right, work.bottom};  // at its far edges
  stored[6] = DialogPosition{work.right - 1, work.bottom - 1};
  RecordStoreAdd(gAppStore, kDialogPositionsRecordType, 16000, stored, sizeof stored, "Dialog Positions");
  LoadDialogPositions();
  // The coordinates are judged separately. A point too far right gets x = 10 but keeps its y, and
  // one too low keeps its x.
  const DialogPosition expected[] = {{x, y},   {10, y},  {x, 10}, {10, y},
                                     {x, 10}, {10, 10}, {work.right - 1, work.bottom - 1}};
  for (int i = 0; i < 7; ++i) {
    EXPECT_EQ(gDialogPositions[i].x, expected[i].x) << i;
    EXPECT_EQ(gDialogPositions[i].y, expected[i].y) << i;
  }
}

TEST_F(WindowStateRecordsTest, ARecordOfAnotherSizeLeavesTheDefaults) {
  // Sixteen bytes would hold two whole positions, but a record of the wrong size is refused
  // altogether and slot 0 keeps its default x of 282.
  const uint8_t shortRecord[16] = {1};
  RecordStoreAdd(gAppStore, kDialogPositionsRecordType, 16000, shortRecord, sizeof shortRecord, "Dialog Positions");
  LoadDialogPositions();
  EXPECT_EQ(gDialogPositions[0].x, 282);
}

// Scan area 8 x 4 inches: a preview 400 wide is 200 high.
TEST_F(WindowStateRecordsTest, AStoredSizeOffTheScanAreaShapeIsIgnoredUnlessZoomed) {
  gScanAreaInches = {8.0, 4.0};
  SetPreviewOrientation(0, 0, 0);
  struct Case {
    int32_t width, height;
    // The shape may be off by one pixel: 402 wide asks for a height of 201 and passes against 200,
    // while 403 asks for 201.5 and fails. When zoomed, the shape is not compared, so 600 x 200
    // passes.
    bool zoomed, taken;
  } cases[] = {{400, 200, false, true}, {402, 200, false, true}, {398, 200, false, true},
               {403, 200, false, false}, {397, 200, false, false}, {600, 200, true, true}};
  for (const Case& c : cases) {
    DialogSizeRecord r{1, c.width, c.height, 16, 24};
    EXPECT_EQ(StoredDialogSizeFits(r, c.zoomed), c.taken) << c.width << " x " << c.height;
  }
  // Turned a quarter, the preview is higher than wide.
  SetPreviewOrientation(0, 0, 1);
  EXPECT_TRUE(StoredDialogSizeFits(DialogSizeRecord{1, 200, 400, 16, 24}, false));
  EXPECT_FALSE(StoredDialogSizeFits(DialogSizeRecord{1, 400, 200, 16, 24}, false));
  SetPreviewOrientation(0, 0, 0);
}

TEST_F(WindowStateRecordsTest, EachTurnOfThePreviewKeepsItsOwnSize) {
  gScanAreaInches = {8.0, 4.0};
  SetPreviewOrientation(0, 0, 0);
  // The record id follows the orientation at the time of the call: 50 unturned, 150 after a
  // quarter turn. The orientation must therefore be set before each write.
  WriteDialogSizeRecord(400, 200, 300, 120);
  SetPreviewOrientation(0, 0, 1);
  WriteDialogSizeRecord(200, 400, 300, 120);
  SetPreviewOrientation(0, 0, 0);
  DialogSizeRecord plain{}, turned{};
  // Both records are read directly by id, past the reader, to show that the second write did not
  // overwrite the first.
  ASSERT_TRUE(RecordStoreRead(gAppStore, kDialogSizeRecordType, 50, &plain, sizeof plain));
  ASSERT_TRUE(RecordStoreRead(gAppStore, kDialogSizeRecordType, 150, &turned, sizeof turned));
  EXPECT_EQ(plain.previewWidth, 400);
  EXPECT_EQ(turned.previewWidth, 200);
  EXPECT_EQ(NameOf(gAppStore, kDialogSizeRecordType, 50), "Dialog Size");
  DialogSizeRecord read{};
  // The reader picks its record by the current orientation, which is unturned again, so it finds
  // record 50.
  ASSERT_TRUE(ReadDialogSizeRecord(&read));
  EXPECT_EQ(read.version, 1u);
  EXPECT_EQ(read.extraWidth, 300);
  EXPECT_EQ(read.extraHeight, 120);
  // Version 2 is not this layout.
  plain.version = 2;
  // Adding under an id already in use replaces the record, so the reader now meets version 2.
  RecordStoreAdd(gAppStore, kDialogSizeRecordType, 50, &plain, sizeof plain, "Dialog Size");
  EXPECT_FALSE(ReadDialogSizeRecord(&read));
}

TEST_F(WindowStateRecordsTest, RelativeZoomSizeNeedsTheZoomRecord) {
  // The ratio is taken against the size in the zoom record. Without one nothing is written, and
  // the reader answers 1.
  WriteRelativeZoomSize(300, 200);
  EXPECT_EQ(RecordStoreCount(gAppStore, kRelativeZoomRecordType), 0);
  EXPECT_FLOAT_EQ(ReadRelativeZoomSize(), 1.0f);
  double rect[4] = {0.5, 1.0, 2.0, 3.0};
  // The zoom functions take the four doubles as eight 32-bit words; memcpy moves the bits without
  // converting any value.
  uint32_t words[8];
  std::memcpy(words, rect, sizeof words);
  WriteZoomInfo(words, 400, 250);
  WriteRelativeZoomSize(300, 200);
  EXPECT_FLOAT_EQ(ReadRelativeZoomSize(), 0.75f);  // along the longer side: 300 / 400
  // Now the height is the longer side of the zoom record, so the ratio uses the heights and not
  // the widths.
  WriteZoomInfo(words, 250, 400);
  WriteRelativeZoomSize(300, 200);
  EXPECT_FLOAT_EQ(ReadRelativeZoomSize(), 0.5f);   // 200 / 400
  uint32_t back[8] = {};
  int32_t w = 0, h = 0;
  ASSERT_TRUE(ReadZoomInfo(back, &w, &h));
  EXPECT_EQ(std::memcmp(back, words, sizeof back), 0);
  EXPECT_EQ(w, 250);
  EXPECT_EQ(h, 400);
  EXPECT_EQ(NameOf(gAppStore, kZoomInfoRecordType, 128), "Zoom Info");
  EXPECT_EQ(NameOf(gAppStore, kRelativeZoomRecordType, 128), "Relative Zoom Size");
  DeleteZoomInfo();
  // Null outputs are allowed when the caller wants to know only whether a usable record exists.
  EXPECT_FALSE(ReadZoomInfo(nullptr, nullptr, nullptr));
}

TEST_F(WindowStateRecordsTest, PreviewBoxIdsFollowTheMode) {
  // The ids start at 128. The first flag alone gives 129, the second gives 130 plus the number,
  // and the last adds 50 to the result: 130 + 2 + 50 = 182.
  EXPECT_EQ(PreviewBoxRecordId(false, false, 0, false), 128);
  EXPECT_EQ(PreviewBoxRecordId(true, false, 0, false), 129);
  EXPECT_EQ(PreviewBoxRecordId(true, true, 0, false), 130);
  EXPECT_EQ(PreviewBoxRecordId(false, true, 3, false), 133);
  EXPECT_EQ(PreviewBoxRecordId(false, false, 0, true), 178);
  EXPECT_EQ(PreviewBoxRecordId(false, true, 2, true), 182);
}

TEST_F(WindowStateRecordsTest, PreviewBoxComesBackValid) {
  gPreviewBox = PreviewBox{DRect{0.5, 1.5, 2.0, 3.0}, 0};
  // The negative mode selects the record id, here 128 + 50 = 178, both for saving and for loading.
  SetDefault<uint8_t>(gDefaults, kDefaultNegativeMode, 1);
  SavePreviewBox();
  uint32_t size = 0;
  ASSERT_TRUE(RecordStoreSize(gDeviceStore, kPreviewBoxRecordType, 178, &size));
  EXPECT_EQ(size, 48u);
  EXPECT_EQ(NameOf(gDeviceStore, kPreviewBoxRecordType, 178), "PreviewBox");
  // Cleared so that the values checked next must come from the store.
  gPreviewBox = PreviewBox{};
  ASSERT_TRUE(LoadPreviewBox());
  EXPECT_DOUBLE_EQ(gPreviewBox.box.y, 1.5);
  EXPECT_DOUBLE_EQ(gPreviewBox.box.height, 3.0);
  // The box was saved with valid at 0; a successful load sets it to 1.
  EXPECT_EQ(gPreviewBox.valid, 1u);
  SetDefault<uint8_t>(gDefaults, kDefaultNegativeMode, 0);
  EXPECT_FALSE(LoadPreviewBox());  // the reflective mode has none
}

// Hostile window-state records: each field outside what a window or a scan
// area can be leaves the reader's default, where it used to reach a window
// size, an int cast or a division as stored.
TEST_F(WindowStateRecordsTest, HostileWindowStateRecordsLeaveTheDefaults) {
  const double nan = std::nan("");
  gScanAreaInches = {8.0, 0.0001};  // a flat scan area: 400 / ratio would not fit an int
  SetPreviewOrientation(0, 0, 0);
  EXPECT_FALSE(StoredDialogSizeFits(DialogSizeRecord{1, 400, 200, 16, 24}, false));

  struct SizeCase {
    int32_t width, height;
    // Sizes from 1 to 32767 are taken, both ends included. This reader does not compare the shape,
    // which is why 32767 x 32767 passes although the scan area is nearly flat.
    bool taken;
  } sizes[] = {{400, 200, true}, {0, 200, false}, {400, -5, false}, {INT32_MAX, 200, false}, {32767, 32767, true},
               {32768, 200, false}};
  for (const SizeCase& c : sizes) {
    WriteDialogSizeRecord(c.width, c.height, 16, 24);
    DialogSizeRecord read{};
    EXPECT_EQ(ReadDialogSizeRecord(&read), c.taken) << c.width << " x " << c.height;
  }

  struct ZoomCase {
    double rect[4];
    int32_t width, height;
    // One bad field refuses the whole record: a NaN, a far origin, a negative or infinite extent,
    // or a size of 0 or below. A good rectangle does not rescue a bad size, nor the other way
    // round.
    bool taken;
  } zooms[] = {{{0.5, 1.0, 2.0, 3.0}, 400, 250, true},     {{nan, 1.0, 2.0, 3.0}, 400, 250, false},
               {{0.5, -1e12, 2.0, 3.0}, 400, 250, false},  {{0.5, 1.0, -2.0, 3.0}, 400, 250, false},
               {{0.5, 1.0, 2.0, HUGE_VAL}, 400, 250, false}, {{0.5, 1.0, 2.0, 3.0}, 0, 0, false},
               {{0.5, 1.0, 2.0, 3.0}, 400, INT32_MIN, false}};
  for (const ZoomCase& c : zooms) {
    uint32_t words[8];
    std::memcpy(words, c.rect, sizeof words);
    WriteZoomInfo(words, c.width, c.height);
    // The first case stores a good record, so each false after it also shows that the earlier
    // record no longer answers.
    EXPECT_EQ(ReadZoomInfo(nullptr, nullptr, nullptr), c.taken) << c.rect[0] << " " << c.width;
    // Without a zoom record taken, no relative size is written from it (was a division by 0).
    RecordStoreDelete(gAppStore, kRelativeZoomRecordType, 128);
    WriteRelativeZoomSize(300, 200);
    EXPECT_EQ(RecordStoreCount(gAppStore, kRelativeZoomRecordType), c.taken ? 1 : 0);
  }

  const float ratios[] = {0.75f, 0.0f, -1.0f, std::nanf(""), HUGE_VALF, 1e6f};
  for (float ratio : ratios) {
    RecordStoreDelete(gAppStore, kRelativeZoomRecordType, 128);
    // Stored directly, because the normal write computes the ratio itself and could not be handed
    // these values.
    RecordStoreAdd(gAppStore, kRelativeZoomRecordType, 128, &ratio, sizeof ratio, "Relative Zoom Size");
    // Zero, negative, NaN, infinite and very large ratios all read as 1, the same answer as for an
    // absent record.
    EXPECT_FLOAT_EQ(ReadRelativeZoomSize(), ratio == 0.75f ? 0.75f : 1.0f) << ratio;
  }

  const DRect boxes[] = {{0.5, 1.5, 2.0, 3.0}, {nan, 1.5, 2.0, 3.0}, {0.5, 1e300, 2.0, 3.0},
                         {0.5, 1.5, -2.0, 3.0}, {0.5, 1.5, 2.0, 1001.0}};
  for (const DRect& box : boxes) {
    gPreviewBox = PreviewBox{box, 0};
    SavePreviewBox();
    gPreviewBox = PreviewBox{};
    // The good box is recognised by its address, since comparing values would fail for the NaN
    // case: NaN is not equal to itself.
    EXPECT_EQ(LoadPreviewBox(), &box == &boxes[0]) << box.x << " " << box.y << " " << box.width << " " << box.height;
    if (&box != &boxes[0]) {
      // A refused load leaves the cleared box marked as not valid.
      EXPECT_EQ(gPreviewBox.valid, 0u);
    }
  }
}

// Kind 3 and index 12 are fixed and appear as the "3:12: " in front of the formatted name.
DeviceEntry EntryOf(const char* vendor, const char* model) {
  DeviceEntry e{};
  e.kind = 3;
  e.index = 12;
  PStrFromC(e.vendor, vendor);  // both fit in 64 bytes
  PStrFromC(e.name, model);
  return e;
}

// The first byte of these strings is the length and the text follows it, so no terminator is
// looked for.
std::string Text(const unsigned char* p) { return std::string(reinterpret_cast<const char*>(p + 1), p[0]); }

TEST(DeviceNamesTest, NameWithIdsAndVendorWithoutTrailingBlanks) {
  // Both parts are padded with blanks, as fixed-width fields are. The padding must go from each
  // part before joining, or blanks would remain between vendor and model.
  const DeviceEntry e = EntryOf("ZIR     ", "Bild 1   ");
  PString out;
  FormatDeviceName(out, e, true, true);
  // The first flag adds the ids, the second the vendor; the four calls cover each combination.
  EXPECT_EQ(Text(out), "3:12: ZIR Bild 1");
  FormatDeviceName(out, e, false, true);
  EXPECT_EQ(Text(out), "ZIR Bild 1");
  FormatDeviceName(out, e, true, false);
  EXPECT_EQ(Text(out), "3:12: Bild 1");
  FormatDeviceName(out, e, false, false);
  EXPECT_EQ(Text(out), "Bild 1");
}

TEST(DeviceNamesTest, TheNameTableGivesTheDisplayNames) {
  ScopedScriptedSystem system;
  // A header of 16 bytes comes before two rows of 60. Each row holds four length-prefixed strings
  // at offsets 0, 9, 26 and 43: vendor and model to match, then vendor and model to show.
  std::vector<uint8_t> table(16 + 2 * 60, 0);
  // Writes the length byte and then the text without a terminator; the rest of the field stays
  // zero.
  auto put = [&](size_t at, const char* text) {
    table[at] = static_cast<uint8_t>(std::strlen(text));
    std::memcpy(&table[at + 1], text, std::strlen(text));
  };
  put(16, "ACME");
  put(16 + 9, "X1");
  put(16 + 26, "Acme Corp");
  put(16 + 43, "Scanner X1");
  // The second row starts at 16 + 60 = 76. Matching it shows that the search goes past the first
  // row.
  put(76, "ZIR");
  put(76 + 9, "Bild 1");
  put(76 + 26, "Quillbrook");
  put(76 + 43, "Bilddatei");
  system->resources[{"SNAM", 128}] = table;
  // The trailing blanks do not prevent the match with "ZIR" and "Bild 1" in the table.
  DeviceEntry e = EntryOf("ZIR  ", "Bild 1 ");
  ApplyScannerNameTable(&e);
  EXPECT_EQ(Text(e.vendor), "Quillbrook");
  EXPECT_EQ(Text(e.name), "Bilddatei");
  // The vendor alone is not enough: with another model the entry keeps its own name.
  DeviceEntry other = EntryOf("ZIR", "Bild 2");
  ApplyScannerNameTable(&other);
  EXPECT_EQ(Text(other.name), "Bild 2");
  // Without the table resource the entry must come through unchanged.
  system->resources.clear();
  DeviceEntry unchanged = EntryOf("ZIR", "Bild 1");
  ApplyScannerNameTable(&unchanged);
  EXPECT_EQ(Text(unchanged.vendor), "ZIR");
}

TEST(DeviceNamesTest, ResolutionListIndexIsOneBased) {
  ResetDataSourceState();
  gResolutionList.count = 3;
  gResolutionList.values[0] = 75;
  gResolutionList.values[1] = 150;
  gResolutionList.values[2] = 300;
  // The result is the position of the first listed value not below the one asked for: 76 gives 2,
  // for 150. Above the last value it is the count plus one, so 301 gives 4, which callers must not
  // use as a list position unchecked.
  const int16_t cases[][2] = {{10, 1}, {75, 1}, {76, 2}, {150, 2}, {299, 3}, {300, 3}, {301, 4}};
  for (const auto& c : cases) EXPECT_EQ(ResolutionListIndex(c[0]), c[1]) << c[0];
  ResetDataSourceState();
}

}  // namespace
