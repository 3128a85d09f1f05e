// Option-unit, light-source, screen-geometry, version and preview-parameter
// records in the two stores, and the profile folder.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

#include "foundation/file_io.h"
#include "foundation/folder_tools.h"
#include "foundation/record_store.h"
#include "foundation/scripted_system.h"
#include "session/device_state.h"
#include "session/frame_geometry.h"
#include "session/profile_folder.h"
#include "state/data_source_state.h"
#include "ui/shell/dialog_size_record.h"
#include "ui/main/option_records.h"
#include "ui/shell/preview_geometry.h"
#include "ui/shell/preview_param.h"
#include "ui/shell/screen.h"
#include "ui/main/tests/scripted_module_folder.h"
#include "ui/main/tests/stores_fixture.h"

namespace {

// Each test seeds one of the two record stores or a few globals, calls the code that saves, loads
// or checks a record, and then inspects the store directly for count, size, name and bytes. Loads
// are tested for their side effects too: a setting the device cannot honour is reset and its
// record removed. Saves are repeated, since a record must be replaced and not added a second time.
// The preview-parameter tests put damaged values in and expect a default for the damaged field
// alone. The profile-folder test runs on a scripted system in place of the stores.
constexpr RecordType kDialogSize = TagFromString("DSiz");

TEST_F(StoresTest, WithoutAnOptionUnitTheChoiceIsForgotten) {
  gOptionSlot = 3;
  StoreOptionSelection(true);
  int16_t slot = 0;
  ASSERT_TRUE(RecordStoreRead(gDeviceStore, kOptionRecordType, kOptionRecordId, &slot, sizeof slot));
  EXPECT_EQ(slot, 3);
  EXPECT_EQ(NameOf(gDeviceStore, kOptionRecordType, kOptionRecordId), "Use_Option");
  uint32_t size = 0;
  // The size is asked for separately to pin the record at exactly the two bytes of an int16_t.
  ASSERT_TRUE(RecordStoreSize(gDeviceStore, kOptionRecordType, kOptionRecordId, &size));
  EXPECT_EQ(size, 2u);

  // The image device has no option unit: the record goes, the slot is 0.
  EXPECT_FALSE(LoadOptionSelection());
  EXPECT_EQ(gOptionSlot, 0);
  EXPECT_EQ(RecordStoreCount(gDeviceStore, kOptionRecordType), 0);
}

TEST_F(StoresTest, LightSourceRecordIsEmptyAndOnlyForTransparencies) {
  StoreLightSource(true);
  // The second store must replace the first record, so the count below stays 1.
  StoreLightSource(true);
  ASSERT_EQ(RecordStoreCount(gDeviceStore, kLightSourceRecordType), 1);
  // Starts at 99 so that the 0 expected below can only come from the call, not from the initial
  // value.
  uint32_t size = 99;
  ASSERT_TRUE(RecordStoreSize(gDeviceStore, kLightSourceRecordType, kLightSourceRecordId, &size));
  EXPECT_EQ(size, 0u);
  EXPECT_EQ(NameOf(gDeviceStore, kLightSourceRecordType, kLightSourceRecordId), "Trans");

  StoreLightSource(false);
  EXPECT_EQ(RecordStoreCount(gDeviceStore, kLightSourceRecordType), 0);
  // A record of the type under any other id goes as well.
  ASSERT_TRUE(RecordStoreAdd(gDeviceStore, kLightSourceRecordType, 0, nullptr, 0, "Trans"));
  // Removal goes by type, not by id: the record just added under id 0 has to disappear as well.
  StoreLightSource(false);
  EXPECT_EQ(RecordStoreCount(gDeviceStore, kLightSourceRecordType), 0);

  // The image device has no transparency unit: reflective, and stored so.
  StoreLightSource(true);
  EXPECT_FALSE(LoadLightSource());
  EXPECT_EQ(RecordStoreCount(gDeviceStore, kLightSourceRecordType), 0);
}

TEST_F(StoresTest, VersionRecord) {
  // A store without the record reads as version 0, so absence is not reported as an error.
  EXPECT_EQ(ReadVersionRecord(gAppStore), 0u);
  WriteVersionRecord(gAppStore, 7);
  // Four different bytes show that the full 32 bits are kept; the count and the value together
  // show that the later write replaced the 7.
  WriteVersionRecord(gAppStore, 0x01020304);
  EXPECT_EQ(RecordStoreCount(gAppStore, kVersionRecordType), 1);
  EXPECT_EQ(ReadVersionRecord(gAppStore), 0x01020304u);
  EXPECT_EQ(NameOf(gAppStore, kVersionRecordType, kVersionRecordId), "");
}

// The screen check against a stored screen: (stored rectangle or none) -> whether
// the stored size of the current mode survives.
struct GeometryCase {
  const char* name;
  // When false, no screen record is seeded and dx and dy play no part.
  bool stored;
  int32_t dx;  // stored right - current right
  int32_t dy;  // stored bottom - current bottom
  bool dropSizes;
  // Expected fate of the unzoomed size only; the zoomed one must survive in every case.
  bool sizeKept;
};

class ScreenGeometry : public StoresTest, public testing::WithParamInterface<GeometryCase> {};

TEST_P(ScreenGeometry, SmallerScreenDropsTheStoredSize) {
  const GeometryCase& c = GetParam();
  const UiRect screen = CurrentScreenRect();
  if (c.stored) {
    // With dx = 200 the stored screen is 200 wider than the present one, so the screen has become
    // narrower since.
    const UiRect old = {0, 0, screen.right + c.dx, screen.bottom + c.dy};
    RecordStoreAdd(gAppStore, kScreenGeometryRecordType, 16000, &old, sizeof old, "Screen_Geometry");
    // Two records are seeded so that the count tells the outcomes apart: an unchanged screen
    // leaves both, any other case ends with a single fresh one.
    RecordStoreAdd(gAppStore, kScreenGeometryRecordType, 16001, &old, sizeof old, "Screen_Geometry");
  }
  const int32_t sizeId = DialogSizeRecordId(false, false, 0, false);
  const int32_t zoomedId = DialogSizeRecordId(false, false, 0, true);
  const uint8_t size[16] = {1};
  RecordStoreAdd(gAppStore, kDialogSize, sizeId, size, sizeof size, "Dialog Size");
  RecordStoreAdd(gAppStore, kDialogSize, zoomedId, size, sizeof size, "Dialog Size");

  CheckScreenGeometry(c.dropSizes);

  uint32_t ignored = 0;
  EXPECT_EQ(RecordStoreSize(gAppStore, kDialogSize, sizeId, &ignored), c.sizeKept);
  EXPECT_TRUE(RecordStoreSize(gAppStore, kDialogSize, zoomedId, &ignored)) << "zoomed sizes stay";
  UiRect now = {};
  // Read by position, counted from 1, so the same check serves the untouched seeds and the
  // rewritten record.
  ASSERT_TRUE(RecordStoreReadIndexed(gAppStore, kScreenGeometryRecordType, 1, &now, sizeof now));
  EXPECT_TRUE(now == screen);
  // The whole screen from its origin, as a later start compares it.
  EXPECT_EQ(now.left, 0);
  EXPECT_EQ(now.top, 0);
  // A larger screen keeps the dialog size but still counts as changed: its record is rewritten,
  // leaving one.
  const bool unchanged = c.stored && c.dx == 0 && c.dy == 0;
  EXPECT_EQ(RecordStoreCount(gAppStore, kScreenGeometryRecordType), unchanged ? 2 : 1);
  if (!unchanged) {
    EXPECT_EQ(NameOf(gAppStore, kScreenGeometryRecordType, kScreenGeometryRecordId), "Screen_Geometry");
  }
}

// One shrunken side is enough to drop the size, and a missing screen record drops it too. The last
// case repeats the narrower screen with dropSizes false: the size stays, yet the screen record is
// still brought up to date.
INSTANTIATE_TEST_SUITE_P(
    Screens, ScreenGeometry,
    testing::Values(GeometryCase{"same_screen", true, 0, 0, true, true},
                    GeometryCase{"no_record", false, 0, 0, true, false},
                    GeometryCase{"narrower_now", true, 200, 0, true, false},
                    GeometryCase{"lower_now", true, 0, 100, true, false},
                    GeometryCase{"larger_now", true, -200, -100, true, true},
                    GeometryCase{"narrower_without_drop", true, 200, 0, false, true}),
    [](const testing::TestParamInfo<GeometryCase>& info) { return info.param.name; });

// These numbers are the keys under which sizes are stored, so changing one would leave sizes saved
// earlier unfound. Without the stores fixture, the test resets the state itself.
TEST(DialogSizeIds, ByModeOfTheWindow) {
  ResetDataSourceState();
  EXPECT_EQ(DialogSizeRecordId(false, false, 0, false), 50);
  EXPECT_EQ(DialogSizeRecordId(true, false, 0, false), 51);
  EXPECT_EQ(DialogSizeRecordId(true, true, 4, false), 5);
  EXPECT_EQ(DialogSizeRecordId(false, true, 0, false), 1);
  EXPECT_EQ(DialogSizeRecordId(false, true, 10, true), 4001);
}

TEST_F(StoresTest, PreviewParamRoundTrip) {
  PreviewParamRecord missing = {};
  // A marker value: a failed load must leave the caller's record as it was.
  missing.zoomFactor = 77;
  EXPECT_FALSE(LoadPreviewParam(&missing));
  EXPECT_EQ(missing.zoomFactor, 77u) << "untouched when absent";

  // Bytes of no known range come back as stored.
  FrameRecord frame;
  // Clears the whole frame before the pattern goes in, as the loaded record is later compared byte
  // by byte.
  std::memset(&frame, 0, sizeof frame);
  std::memset(frame.reserved2074, 0x5A, sizeof frame.reserved2074);
  // The last argument exchanges the sides: 400 wide by 300 high from (10, 20) becomes 300 by 400,
  // giving right 310 and bottom 420.
  const PreviewParamRecord record = MakePreviewParam(frame, UiRect{10, 20, 410, 320}, 2, 8.5, 11.0, true);
  EXPECT_TRUE(record.previewRect == (UiRect{10, 20, 310, 420})) << "width and height exchanged";
  ASSERT_TRUE(SavePreviewParam(record));
  ASSERT_TRUE(SavePreviewParam(record));
  EXPECT_EQ(RecordStoreCount(gDeviceStore, kPreviewParamRecordType), 1);
  EXPECT_EQ(NameOf(gDeviceStore, kPreviewParamRecordType, kPreviewParamRecordId), "PreviewParam");

  uint8_t bytes[kPreviewParamRecordSize];
  // The literal id 128 and the offsets below pin the stored layout. A field moved within the
  // struct would still pass the round trip, because saving and loading would move together; only
  // these fixed positions would show it.
  ASSERT_TRUE(RecordStoreRead(gDeviceStore, kPreviewParamRecordType, 128, bytes, sizeof bytes));
  EXPECT_EQ(bytes[2079], 0x5A);
  int32_t right;
  std::memcpy(&right, bytes + 2088, 4);
  EXPECT_EQ(right, 310);
  uint32_t zoom;
  std::memcpy(&zoom, bytes + 2096, 4);
  EXPECT_EQ(zoom, 2u);
  double height;
  std::memcpy(&height, bytes + 2112, 8);
  EXPECT_EQ(height, 11.0);

  PreviewParamRecord loaded = {};
  ASSERT_TRUE(LoadPreviewParam(&loaded));
  EXPECT_EQ(std::memcmp(&loaded, &record, sizeof loaded), 0);
}

// A damaged record's fields take their defaults one by one: the rectangle
// the control has now, the scan area shown now, a frame's own defaults.
TEST_F(StoresTest, PreviewParamOutOfRangeTakesTheDefaults) {
  // The fallbacks, chosen to differ from every value in the table, so a default cannot be mistaken
  // for a kept value.
  gPreviewClientRect = WinRect{0, 0, 300, 200};
  gPreviewExtentWidth = 8.5;
  gPreviewExtentHeight = 11.7;
  FrameRecord frame = {};
  frame.width = 1e12;
  frame.height = 4.0;
  struct Case {
    const char* name;
    UiRect rect;
    double width, height;
    bool rect_kept, width_kept;
  };
  // A side of 8192 is still accepted, while a left edge at 8200 is refused although that rectangle
  // is only 100 wide. For the left edge at INT_MIN, the width 100 - INT_MIN is 2147483748, more
  // than an int32_t holds, so the range check must not rely on a plain 32-bit subtraction.
  const Case cases[] = {
      {"right edge at INT_MAX", {10, 10, INT32_MAX, 200}, 5.0, 6.0, false, true},
      {"23000 x 23000", {0, 0, 23000, 23000}, 5.0, 6.0, false, true},
      {"left edge at INT_MIN", {INT32_MIN, 0, 100, 100}, 5.0, 6.0, false, true},
      {"no width", {5, 5, 5, 100}, 5.0, 6.0, false, true},
      {"scan area NaN", {0, 0, 400, 300}, std::nan(""), 6.0, true, false},
      {"scan area 1e300", {0, 0, 400, 300}, 1e300, 6.0, true, false},
      {"scan area negative", {0, 0, 400, 300}, -1.0, 6.0, true, false},
      {"all in range", {0, 0, 8192, 8192}, 5.0, 6.0, true, true},
      {"far from the origin", {4000, 3000, 8000, 7000}, 5.0, 6.0, true, true},
      {"left edge past the largest side", {8200, 0, 8300, 100}, 5.0, 6.0, false, true},
  };
  for (const Case& c : cases) {
    PreviewParamRecord stored = MakePreviewParam(frame, c.rect, 1, c.width, c.height, false);
    // Set after the record is built, so every case also carries a zoom factor that loading must
    // replace.
    stored.zoomFactor = 1u << 31;
    ASSERT_TRUE(SavePreviewParam(stored));
    PreviewParamRecord loaded = {};
    ASSERT_TRUE(LoadPreviewParam(&loaded)) << c.name;
    EXPECT_TRUE(loaded.previewRect == (c.rect_kept ? c.rect : UiRect{0, 0, 300, 200})) << c.name;
    EXPECT_EQ(loaded.scanAreaWidth, c.width_kept ? c.width : 8.5) << c.name;
    // The height stays 6.0 even where the width falls back to 8.5: the two sides are judged
    // separately.
    EXPECT_EQ(loaded.scanAreaHeight, 6.0) << c.name;
    EXPECT_EQ(loaded.zoomFactor, kPreviewMagnification) << c.name;
    EXPECT_EQ(loaded.frameTemplate.width, 0.0) << c.name << ": 1e12 inches is beyond any scan area";
    EXPECT_EQ(loaded.frameTemplate.height, 4.0) << c.name;
  }
}

// With a device open, a stored scan area side thinner than one of its pixels
// (as the read rounds it) cannot be read back: it takes the one shown now.
TEST_F(StoresTest, PreviewParamScanAreaThinnerThanAPixelTakesTheOneShown) {
  gPreviewClientRect = WinRect{0, 0, 300, 200};
  gPreviewExtentWidth = 8.5;
  gPreviewExtentHeight = 11.7;
  // At 300 pixels per inch, 0.4 / 300 inch is 0.4 pixel and rounds to 0, so it is refused; 0.6 /
  // 300 rounds to 1 and is kept.
  gDeviceLayer.maxResolution = 300;
  struct Case {
    double side;
    bool kept;
  };
  for (const Case& c : {Case{1e-300, false}, Case{1e-3, false}, Case{0.4 / 300, false}, Case{0.6 / 300, true},
                        Case{1.0 / 300, true}, Case{6.0, true}}) {
    FrameRecord frame = {};
    ASSERT_TRUE(SavePreviewParam(MakePreviewParam(frame, UiRect{0, 0, 400, 300}, 1, c.side, c.side, false)));
    PreviewParamRecord loaded = {};
    ASSERT_TRUE(LoadPreviewParam(&loaded)) << c.side;
    EXPECT_EQ(loaded.scanAreaWidth, c.kept ? c.side : 8.5) << c.side;
    EXPECT_EQ(loaded.scanAreaHeight, c.kept ? c.side : 11.7) << c.side;
  }
  // Back to 0, so that the resolution does not carry over into tests that expect no pixel limit.
  gDeviceLayer.maxResolution = 0;
}

TEST(ProfileFolder, InTheSettingsFolderOrMissing) {
  ScopedScriptedSystem system;
  const std::string base = PlaceScriptedModule(*system, "ui_profile_cases");
  ASSERT_FALSE(base.empty());
  char path[256] = {};
  ASSERT_TRUE(ProfileFolderPath(path));
  // The path ends in a backslash, so a file name can be appended directly.
  EXPECT_EQ(std::string(path), base + "Quillbrook\\CB Profile\\");
  // The colour services answer for the table itself.
  EXPECT_NE(LoadSeparationTableFromFolder("Sep Euro UCR340.ast"), kProfileFolderMissing);

  // With no module path there is no folder to derive, and the load must report that with its own
  // code rather than one from the colour services.
  system->modulePath.clear();
  EXPECT_FALSE(ProfileFolderPath(path));
  EXPECT_EQ(LoadSeparationTableFromFolder("Sep Euro UCR340.ast"), kProfileFolderMissing);
  EXPECT_EQ(ReleaseSeparationTables(), 0);
}

}  // namespace
