// The device table, the recent images and the chooser's roads into them.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "foundation/dialogs/testing/scoped_prompts.h"
#include "foundation/file_io.h"
#include "foundation/file_names.h"
#include "foundation/pstring.h"
#include "foundation/record_store.h"
#include "foundation/settings_folders.h"
#include "readers/jpeg/jpeg_glue.h"
#include "session/device_chooser.h"
#include "session/device_state.h"
#include "session/device_table.h"
#include "session/tests/session_test_environment.h"
#include "state/data_source_state.h"

namespace {

// Table fields hold their length in the first byte, followed by the text.
std::string Text(const uint8_t* field) { return std::string(reinterpret_cast<const char*>(field + 1), field[0]); }

std::string RowName(int row) { return Text(gDeviceTable.entries[row].name); }

using DeviceTableTest = SessionTest;

TEST_F(DeviceTableTest, FixedRowsArePaddedAndCarryTheVendor) {
  ASSERT_EQ(BuildDeviceTable(&gDeviceTable), 2);
  // Both fixed names are filled with spaces to 16 characters, and the vendor below to 8.
  EXPECT_EQ(RowName(0), "Bild \xf6" "ffnen...  ");
  EXPECT_EQ(RowName(1), "\xdc" "bersicht...    ");
  for (int row = 0; row < 2; ++row) {
    const DeviceEntry& entry = gDeviceTable.entries[row];
    EXPECT_EQ(entry.kind, 0);
    EXPECT_EQ(entry.index, row);
    EXPECT_EQ(entry.value, 1u);
    EXPECT_EQ(entry.flag, 0);
    EXPECT_EQ(Text(entry.vendor), "ZIR     ");
  }
}

TEST_F(DeviceTableTest, TakingAnImageListsItAndOpensItsRow) {
  ASSERT_TRUE(TakeImage(Fixture("img1.tif")));
  EXPECT_EQ(RecentNames(), std::vector<std::string>({"img1.tif"}));
  EXPECT_EQ(RecentPath(1), Fixture("img1.tif"));
  ASSERT_EQ(gDeviceTable.count, 3);
  EXPECT_EQ(RowName(2), "img1.tif");
  // Two fixed rows come first, so the recent image with id 1 stands in row 2, and in general an
  // image's row is its id plus one.
  EXPECT_EQ(gDeviceLayer.deviceIndex, 2);
  EXPECT_TRUE(gDeviceLayer.changePending);
  EXPECT_STREQ(gImagePath, Fixture("img1.tif").c_str());
  EXPECT_EQ(gDeviceLayer.openedInfo.width, 4u);
}

// The list holds six images at most. Before a seventh is added it is cut to the newest five, which
// take ids 1 to 5, so the new image gets id 6 and row 7.
TEST_F(DeviceTableTest, SeventhImageTrimsToFiveAndTakesIdSix) {
  for (int i = 1; i <= 6; ++i) ASSERT_TRUE(TakeImage(Fixture("img" + std::to_string(i) + ".tif")));
  EXPECT_EQ(RecentNames().size(), 6u);
  ASSERT_TRUE(TakeImage(Fixture("img7.tif")));
  // The oldest leaves, the others move down one id, the new one is id 6.
  EXPECT_EQ(RecentNames(),
            std::vector<std::string>({"img2.tif", "img3.tif", "img4.tif", "img5.tif", "img6.tif", "img7.tif"}));
  EXPECT_EQ(RecentPath(1), Fixture("img2.tif"));
  ASSERT_EQ(gDeviceTable.count, 8);
  EXPECT_EQ(RowName(7), "img7.tif");
  EXPECT_EQ(gDeviceLayer.deviceIndex, 7);
}

TEST_F(DeviceTableTest, SamePathReopensItsRowAndKeepsTheList) {
  for (int i = 1; i <= 3; ++i) ASSERT_TRUE(TakeImage(Fixture("img" + std::to_string(i) + ".tif")));
  // The flag is cleared so that the check at the end proves the reopening sets it again.
  gDeviceLayer.changePending = false;
  ASSERT_TRUE(TakeImage(Fixture("img1.tif")));
  // Taking a listed path again does not move it to the end; img1.tif keeps id 1 and therefore row
  // 2.
  EXPECT_EQ(RecentNames(), std::vector<std::string>({"img1.tif", "img2.tif", "img3.tif"}));
  EXPECT_EQ(gDeviceLayer.deviceIndex, 2);
  EXPECT_TRUE(gDeviceLayer.changePending);
}

// Records are told apart by file name, so the same name with a different path replaces the old
// entry and goes to the end.
TEST_F(DeviceTableTest, SameNameFromAnotherFolderMovesToTheEnd) {
  for (int i = 1; i <= 3; ++i) ASSERT_TRUE(TakeImage(Fixture("img" + std::to_string(i) + ".tif")));
  ASSERT_TRUE(TakeImage(Fixture("other/img1.tif")));
  EXPECT_EQ(RecentNames(), std::vector<std::string>({"img2.tif", "img3.tif", "img1.tif"}));
  EXPECT_EQ(RecentPath(3), Fixture("other/img1.tif"));
  // The two files share a name but not a width, 4 against 6, so this proves which one was opened.
  EXPECT_EQ(gDeviceLayer.openedInfo.width, 6u);
}

TEST_F(DeviceTableTest, MissingFilesLeaveTheListWithTheirDeviceStores) {
  // An empty file is enough here, because the records are written to the store directly and the
  // image is never opened.
  std::string copy = Scratch("gone.tif");
  {
    FileHandle file = CreateFileForWriting(copy.c_str());
    ASSERT_NE(file, nullptr);
    CloseFile(file);
  }
  char path[kRecentImagePathSize] = {};
  for (const std::string& image : {Fixture("img1.tif"), copy, Fixture("img2.tif")}) {
    // The whole fixed-size buffer goes into the record, so no bytes of the previous path may
    // remain. Copying at most one byte less than its size keeps the final zero.
    std::memset(path, 0, sizeof path);
    std::strncpy(path, image.c_str(), sizeof path - 1);
    // Ids run from 1 without gaps, which makes the count plus one the next free id.
    int32_t id = RecordStoreCount(gAppStore, kRecentImageType) + 1;
    const char* name = std::strrchr(path, PathSeparator()) + 1;
    ASSERT_TRUE(RecordStoreAdd(gAppStore, kRecentImageType, id, path, sizeof path, name));
  }
  char prefs[512];
  ASSERT_TRUE(GetPrefsFolder(prefs));
  // The device store carries the image's name in its own file name. It is created here so that its
  // removal along with the list entry can be seen.
  std::string store = std::string(prefs) + "QB (ZIR gone.tif).prf";
  CloseFile(CreateFileForWriting(store.c_str()));
  ASSERT_TRUE(FileExists(store.c_str()));
  ASSERT_TRUE(DeleteFileAt(copy.c_str()));

  // Two fixed rows and the two surviving images make 4. The gap closes as well: img2.tif moves
  // from id 3 to id 2.
  EXPECT_EQ(BuildDeviceTable(&gDeviceTable), 4);
  EXPECT_EQ(RecentNames(), std::vector<std::string>({"img1.tif", "img2.tif"}));
  EXPECT_EQ(RecentPath(2), Fixture("img2.tif"));
  EXPECT_FALSE(FileExists(store.c_str()));
}

TEST_F(DeviceTableTest, FindRowByNameLooksFromRowTwoOn) {
  EXPECT_EQ(BuildDeviceTable(&gDeviceTable), 2);
  // The result 0 means that no row was found. It is also the number of the first fixed row, so
  // callers cannot read it as a match.
  EXPECT_EQ(FindDeviceRowByName(gDeviceTable, "Bild \xf6" "ffnen...  "), 0);
  ASSERT_TRUE(TakeImage(Fixture("img1.tif")));
  ASSERT_TRUE(TakeImage(Fixture("img2.tif")));
  EXPECT_EQ(FindDeviceRowByName(gDeviceTable, "img2.tif"), 3);
  EXPECT_EQ(FindDeviceRowByName(gDeviceTable, "img9.tif"), 0);
  // The fixed rows are never found, also once images are listed.
  EXPECT_EQ(FindDeviceRowByName(gDeviceTable, "Bild \xf6" "ffnen...  "), 0);
  EXPECT_EQ(FindDeviceRowByName(gDeviceTable, "\xdc" "bersicht...    "), 0);
}

TEST_F(DeviceTableTest, BrokenImageIsReportedAndDropped) {
  ScopedPrompts prompts;
  prompts.Reply(kAnswerOk);
  EXPECT_FALSE(TakeImage(Fixture("broken.tif")));
  ASSERT_EQ(prompts.Asked().size(), 1u);
  EXPECT_EQ(prompts.Asked(0).title, "Fehler");
  EXPECT_TRUE(RecentNames().empty());
  EXPECT_EQ(gDeviceTable.count, 2);
  // The device index must not point at a row for the dropped image, so it ends at
  // kCurrentImageIndex.
  EXPECT_EQ(gDeviceLayer.deviceIndex, kCurrentImageIndex);
}

// A large-document file named .psd is refused at its header, with a text
// that names the file.
TEST_F(DeviceTableTest, RefusedImageIsNamedInTheAlert) {
  const std::string path = Scratch("large.psd");
  // A PSD header starts with 8BPS and a two-byte version, high byte first; version 2 marks the
  // large-document format. The length 6 is given because the zero byte would otherwise end the
  // string early.
  std::ofstream(path, std::ios::binary) << std::string("8BPS\0\2", 6) << std::string(64, '\0');
  ScopedPrompts prompts;
  prompts.Reply(kAnswerOk);
  EXPECT_FALSE(TakeImage(path));
  ASSERT_EQ(prompts.Asked().size(), 1u);
  EXPECT_EQ(prompts.Asked(0).title, "Fehler");
  // \x84 and \x93 are the German opening and closing quotation marks in Windows-1252.
  EXPECT_EQ(prompts.Asked(0).text, "Die Datei \x84large.psd\x93 ist keine lesbare PSD-Datei (Signatur 8BPS, Version 1).");
  EXPECT_TRUE(RecentNames().empty());
}

// The JPEG library shows its own message for a file it rejects; no second,
// empty alert follows it.
TEST_F(DeviceTableTest, RejectedJpegGivesOnlyTheLibraryMessage) {
  const std::string path = Scratch("notajpeg.jpg");
  std::ofstream(path, std::ios::binary) << "this is no JPEG data at all";
  // The list is static so that the lambda can use it without a capture. It outlives a single run
  // of the test, hence the clear.
  static std::vector<std::string> shown;
  shown.clear();
  JpegMessageSink previous = SetJpegMessageSink([](const char* text) { shown.push_back(text); });
  ScopedPrompts prompts;
  EXPECT_FALSE(TakeImage(path));
  // The earlier sink is restored before the checks, since a failing ASSERT leaves the test at
  // once.
  SetJpegMessageSink(previous);
  EXPECT_TRUE(prompts.Asked().empty());
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_FALSE(shown[0].empty());
  EXPECT_TRUE(RecentNames().empty());
}

TEST_F(DeviceTableTest, OpenDialogAsksWithTheImageFilter) {
  ScopedPrompts prompts;
  prompts.Accept(PromptKind::kOpenImageFile, Fixture("img2.tif"));
  DeviceEntry openImage = {};
  // The row index selects the open dialog; the other fields of the entry stay zero.
  openImage.index = kOpenImageRow;
  ASSERT_TRUE(OpenSourceDevice(openImage));
  const PromptRequest& asked = prompts.Asked(0);
  EXPECT_EQ(asked.title, "Name der Bilddatei:");
  // The filter is pairs of label and pattern separated by zero bytes and closed by a double zero,
  // so its length of 51 must be given: 31 + 1 + 17 + 2.
  EXPECT_EQ(asked.filter, std::string("Bilddateien (*.tif;*.jpg;*.psd)\0*.tif;*.jpg;*.psd\0\0", 51));
  EXPECT_EQ(RecentNames(), std::vector<std::string>({"img2.tif"}));
  EXPECT_EQ(gDeviceLayer.progress[0].end, 32767);
}

TEST_F(DeviceTableTest, CancelledOpenDialogOpensNothing) {
  ScopedPrompts prompts;
  prompts.Cancel(PromptKind::kOpenImageFile);
  DeviceEntry openImage = {};
  openImage.index = kOpenImageRow;
  EXPECT_FALSE(OpenSourceDevice(openImage));
  EXPECT_TRUE(RecentNames().empty());
}

// The store's name is built from the name in the open row, so an image has to be taken first.
TEST_F(DeviceTableTest, DeviceStoreNameFollowsTheOpenRow) {
  ASSERT_TRUE(TakeImage(Fixture("img3.tif")));
  PString name;
  MakeDevicePrefsFileName(name);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(name + 1), name[0]), "QB (ZIR img3.tif).prf");
}

}  // namespace
