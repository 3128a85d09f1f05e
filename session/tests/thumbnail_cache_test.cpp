// The thumbnail cache, the overview cells and the overview record.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "foundation/file_io.h"
#include "foundation/record_store.h"
#include "session/device_platform.h"
#include "session/overview_cells.h"
#include "session/overview_record.h"
#include "session/overview_window.h"
#include "session/tests/session_test_environment.h"
#include "session/thumbnail_cache.h"
#include "state/data_source_state.h"

namespace fs = std::filesystem;

namespace {

// Exercises the thumbnail cache file of an image folder, the list of overview cells in the global
// gOverview, and the overview record in gAppStore. A stored thumbnail is a record named after its
// image and stamped with the image's time and size; loading compares that stamp and drops a record
// that no longer fits. Cells are counted, filled and sorted, in that order, before the cache is
// pruned against them. The fixture gives each test a scratch folder and the thumbnail mutex, and
// afterwards closes the mutex and empties gOverview so that no cells pass to the next test.
class ThumbnailCacheTest : public SessionTest {
 protected:
  void SetUp() override {
    SessionTest::SetUp();
    folder_ = Scratch("images") + PathSeparator();
    fs::create_directories(folder_);
    CreateThumbnailMutex();
  }
  void TearDown() override {
    CloseThumbnailMutex();
    gOverview = OverviewState{};
    SessionTest::TearDown();
  }
  // The temporary stream closes at the end of the statement, so the bytes are on file before a
  // test takes the file's stamp. Writing an existing name replaces its content.
  void WriteImage(const std::string& name, const std::string& bytes) {
    std::ofstream(folder_ + name, std::ios::binary) << bytes;
  }
  // Builds a 24-bit header with a negative height, which means rows from the top down. Rows are
  // padded to four bytes: width 3 gives 9 bytes, padded to 12, so 3 x 2 needs 24 bytes; width 1
  // gives 4 bytes a row.
  static DibHeader Bitmap(int32_t width, int32_t height) {
    DibHeader header = {};
    header.size = 40;
    header.width = width;
    header.height = -height;
    header.planes = 1;
    header.bitCount = 24;
    header.sizeImage = static_cast<uint32_t>(((width * 3 + 3) & ~3) * height);
    header.xPelsPerMeter = header.yPelsPerMeter = 7874;
    return header;
  }
  std::string CachePath() const { return folder_ + kThumbnailCacheName; }

  // Ends with a path separator, because file names are appended to it directly.
  std::string folder_;
};

TEST_F(ThumbnailCacheTest, StoredThumbnailReadsBackWithItsStamp) {
  WriteImage("a.tif", "0123456789");
  DibHeader bitmap = Bitmap(3, 2);
  std::vector<uint8_t> pixels(bitmap.sizeImage);
  // The 24 bytes all differ, so a shifted or repeated run of pixels would show.
  for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<uint8_t>(i * 7);
  ASSERT_TRUE(StoreThumbnail(folder_.c_str(), "a.tif", bitmap, pixels.data()));

  CachedThumbnail loaded;
  ASSERT_TRUE(LoadCachedThumbnail(folder_.c_str(), "a.tif", &loaded));
  EXPECT_EQ(std::memcmp(&loaded.bitmap, &bitmap, sizeof bitmap), 0);
  EXPECT_EQ(loaded.pixels, pixels);

  // The record as stored: head of 60 bytes, then the pixels.
  FileHandle cache = OpenExistingFile(CachePath().c_str());
  ASSERT_NE(cache, nullptr);
  int32_t id;
  uint32_t size;
  ASSERT_TRUE(RecordStoreFind(cache, kThumbnailType, "a.tif", &id));
  ASSERT_TRUE(RecordStoreSize(cache, kThumbnailType, id, &size));
  // The 60 bytes are five 4-byte words and the 40-byte bitmap header; with 24 bytes of pixels the
  // record has 84.
  EXPECT_EQ(size, 60 + bitmap.sizeImage);
  std::vector<uint8_t> data(size);
  ASSERT_TRUE(RecordStoreRead(cache, kThumbnailType, id, data.data(), size));
  CloseFile(cache);
  FileStamp stamp;
  ASSERT_TRUE(GetFileStamp((folder_ + "a.tif").c_str(), &stamp));
  uint32_t words[5];
  std::memcpy(words, data.data(), sizeof words);
  EXPECT_EQ(words[0], 1u);
  EXPECT_EQ(words[1], stamp.timeLow);
  EXPECT_EQ(words[2], stamp.timeHigh);
  EXPECT_EQ(words[3], 0u);
  // The size follows the time with its high word first: the ten bytes written to a.tif give 0,
  // then 10.
  EXPECT_EQ(words[4], 10u);
  EXPECT_EQ(std::memcmp(data.data() + 20, &bitmap, 40), 0);
}

TEST_F(ThumbnailCacheTest, StoringAgainReplacesTheRecord) {
  WriteImage("a.tif", "0123456789");
  DibHeader bitmap = Bitmap(1, 1);
  std::vector<uint8_t> pixels(bitmap.sizeImage, 9);
  ASSERT_TRUE(StoreThumbnail(folder_.c_str(), "a.tif", bitmap, pixels.data()));
  // The second store uses the same name and must replace the first record, so the count stays at
  // one.
  ASSERT_TRUE(StoreThumbnail(folder_.c_str(), "a.tif", bitmap, pixels.data()));
  FileHandle cache = OpenExistingFile(CachePath().c_str());
  EXPECT_EQ(RecordStoreCount(cache, kThumbnailType), 1);
  CloseFile(cache);
}

TEST_F(ThumbnailCacheTest, RewrittenFileOfTheSameSizeIsRebuilt) {
  WriteImage("a.tif", "0123456789");
  DibHeader bitmap = Bitmap(1, 1);
  std::vector<uint8_t> pixels(bitmap.sizeImage, 1);
  ASSERT_TRUE(StoreThumbnail(folder_.c_str(), "a.tif", bitmap, pixels.data()));
  WriteImage("a.tif", "9876543210");
  // Both contents are ten bytes long, so only the time can tell them apart. Moving it on by five
  // seconds keeps the test independent of how finely the file system records time.
  fs::last_write_time(folder_ + "a.tif", fs::last_write_time(folder_ + "a.tif") + std::chrono::seconds(5));

  CachedThumbnail loaded;
  EXPECT_FALSE(LoadCachedThumbnail(folder_.c_str(), "a.tif", &loaded));
  FileHandle cache = OpenExistingFile(CachePath().c_str());
  // Loading is not read-only: a failed stamp comparison also removes the record.
  EXPECT_EQ(RecordStoreCount(cache, kThumbnailType), 0) << "the stale record is deleted";
  CloseFile(cache);
}

TEST_F(ThumbnailCacheTest, OlderLongerRecordsStillRead) {
  WriteImage("a.tif", "abc");
  DibHeader bitmap = Bitmap(1, 1);
  FileStamp stamp;
  ASSERT_TRUE(GetFileStamp((folder_ + "a.tif").c_str(), &stamp));
  ThumbnailRecordHead head = {1, stamp.timeLow, stamp.timeHigh, stamp.sizeHigh, stamp.sizeLow, bitmap};
  // Three bytes more than needed: 60 + 4 + 3 = 67. The load must accept the surplus and return
  // just the four bytes that sizeImage names.
  std::vector<uint8_t> data(sizeof head + bitmap.sizeImage + 3, 5);
  std::memcpy(data.data(), &head, sizeof head);
  FileHandle cache = OpenFileReadWrite(CachePath().c_str());
  ASSERT_TRUE(RecordStoreAdd(cache, kThumbnailType, 128, data.data(), static_cast<uint32_t>(data.size()), "a.tif"));
  CloseFile(cache);
  CachedThumbnail loaded;
  ASSERT_TRUE(LoadCachedThumbnail(folder_.c_str(), "a.tif", &loaded));
  EXPECT_EQ(loaded.pixels, std::vector<uint8_t>(bitmap.sizeImage, 5));
}

// A damaged cache file: the header's numbers must not lead the drawing past the
// pixels the record holds. Such a record is not served and is deleted.
TEST_F(ThumbnailCacheTest, HeadersThatDoNotFitTheirDataAreDropped) {
  WriteImage("a.tif", "abc");
  FileStamp stamp;
  ASSERT_TRUE(GetFileStamp((folder_ + "a.tif").c_str(), &stamp));
  // Rows of 12 bytes, three of them: 36 bytes of pixels.
  const DibHeader good = Bitmap(4, 3);
  struct Damage {
    const char* what;
    void (*apply)(DibHeader*);
  };
  // Each entry spoils one field of the good header while the data stays at 36 bytes. Width 400
  // would need 1200 bytes a row, 32 bits per pixel 48 bytes in all; sizes 40 and 35 miss the 36 on
  // either side. A positive height of 3 fits by its byte count and is still refused, as the rows
  // would run the other way. INT32_MIN has no positive counterpart in 32 bits, so a plain negation
  // cannot give its row count.
  const Damage damages[] = {
      {"wider than the data", [](DibHeader* h) { h->width = 400; }},
      {"taller than the data", [](DibHeader* h) { h->height = -300; }},
      {"image size past the data", [](DibHeader* h) { h->sizeImage += 4; }},
      {"image size below the rows", [](DibHeader* h) { h->sizeImage -= 1; }},
      {"32 bits per pixel", [](DibHeader* h) { h->bitCount = 32; }},
      {"bottom-up", [](DibHeader* h) { h->height = 3; }},
      {"lowest height", [](DibHeader* h) { h->height = INT32_MIN; }},
      {"negative width", [](DibHeader* h) { h->width = -4; }},
      {"compressed", [](DibHeader* h) { h->compression = 1; }},
  };
  for (const Damage& damage : damages) {
    DibHeader bitmap = good;
    damage.apply(&bitmap);
    ThumbnailRecordHead head = {1, stamp.timeLow, stamp.timeHigh, stamp.sizeHigh, stamp.sizeLow, bitmap};
    // Sized by the good header, not the damaged one, so that the two disagree.
    std::vector<uint8_t> data(sizeof head + good.sizeImage, 5);
    std::memcpy(data.data(), &head, sizeof head);
    FileHandle cache = OpenFileReadWrite(CachePath().c_str());
    ASSERT_TRUE(RecordStoreAdd(cache, kThumbnailType, 128, data.data(), static_cast<uint32_t>(data.size()), "a.tif"));
    CloseFile(cache);
    CachedThumbnail loaded;
    EXPECT_FALSE(LoadCachedThumbnail(folder_.c_str(), "a.tif", &loaded)) << damage.what;
    cache = OpenExistingFile(CachePath().c_str());
    // The deletion also leaves the store empty for the next entry, which adds its record under the
    // same id and name.
    EXPECT_EQ(RecordStoreCount(cache, kThumbnailType), 0) << damage.what;
    CloseFile(cache);
  }
}

TEST_F(ThumbnailCacheTest, RemovableDriveGetsNoCacheFile) {
  WriteImage("a.tif", "abc");
  system_->removableDrives = true;
  DibHeader bitmap = Bitmap(1, 1);
  std::vector<uint8_t> pixels(bitmap.sizeImage);
  EXPECT_FALSE(StoreThumbnail(folder_.c_str(), "a.tif", bitmap, pixels.data()));
  CachedThumbnail loaded;
  EXPECT_FALSE(LoadCachedThumbnail(folder_.c_str(), "a.tif", &loaded));
  // Neither the refused store nor the failed load may leave a file behind.
  EXPECT_FALSE(FileExists(CachePath().c_str()));
}

TEST_F(ThumbnailCacheTest, CellsFollowThePatternsAndSortKeys) {
  WriteImage("b.JPG", "12345");
  WriteImage("c.tif", "1");
  WriteImage("A.psd", "123");
  WriteImage("d.txt", "1234567");
  WriteImage("e.tiff.bak", "1");
  fs::create_directories(folder_ + "f.tif");
  // Three of six entries count: b.JPG matches in spite of its capitals, while d.txt, e.tiff.bak
  // and the folder f.tif are left out.
  ASSERT_EQ(CountFolderImages(folder_.c_str()), 3);
  FillOverviewCells(folder_.c_str(), 3);
  std::vector<std::string> names;
  for (const OverviewCell& cell : gOverview.cells) names.push_back(cell.name);
  // Before any sorting the cells stand in the reverse of their order by name.
  EXPECT_EQ(names, std::vector<std::string>({"c.tif", "b.JPG", "A.psd"}));
  EXPECT_EQ(gOverview.cells[1].sizeLow, 5u);

  struct SortCase {
    int key;
    std::vector<std::string> order;
  };
  // Sorting by size puts the largest first: 5, 3 and 1 bytes.
  for (const SortCase& sort : {SortCase{kSortByName, {"A.psd", "b.JPG", "c.tif"}},
                               SortCase{kSortBySize, {"b.JPG", "A.psd", "c.tif"}}}) {
    SortOverviewCells(sort.key, 3);
    names.clear();
    for (const OverviewCell& cell : gOverview.cells) names.push_back(cell.name);
    EXPECT_EQ(names, sort.order) << "key " << sort.key;
  }
}

TEST_F(ThumbnailCacheTest, PruneKeepsOnlyTheFolderImages) {
  // Enough cells that the search by name, ignoring case, must go both ways.
  const std::vector<std::string> images = {"a.tif", "B.jpg", "c.tif", "D.psd", "e.tif"};
  DibHeader bitmap = Bitmap(1, 1);
  std::vector<uint8_t> pixels(bitmap.sizeImage);
  for (const std::string& image : images) {
    WriteImage(image, "1");
    ASSERT_TRUE(StoreThumbnail(folder_.c_str(), image.c_str(), bitmap, pixels.data()));
  }
  // Removed after its thumbnail was stored, so the cache now holds five records for four images.
  ASSERT_TRUE(DeleteFileAt((folder_ + "c.tif").c_str()));
  int count = CountFolderImages(folder_.c_str());
  FillOverviewCells(folder_.c_str(), count);
  // The prune looks names up in the cells, so they must be in name order before it runs.
  SortOverviewCells(kSortByName, count);
  PruneThumbnailCache(folder_.c_str(), count);
  FileHandle cache = OpenExistingFile(CachePath().c_str());
  std::vector<std::string> kept;
  // Record indexes start at 1, so the count itself is the last valid index.
  for (int index = 1; index <= RecordStoreCount(cache, kThumbnailType); ++index) {
    char name[kRecordNameSize];
    ASSERT_TRUE(RecordStoreNameByIndex(cache, kThumbnailType, index, name));
    kept.push_back(name);
  }
  CloseFile(cache);
  // Sorted here so that the check does not depend on the order of records in the store. This
  // comparison goes by byte, which puts capitals before small letters.
  std::sort(kept.begin(), kept.end());
  EXPECT_EQ(kept, std::vector<std::string>({"B.jpg", "D.psd", "a.tif", "e.tif"}));
}

// The image area is 96 by 96, from (17, 15) to (113, 111), and a picture is scaled up or down to
// fit it. 192 x 96 becomes 96 x 48 and moves down by (96 - 48) / 2 = 24, to top 39; 30 x 60 grows
// to 48 x 96 and moves right by 24, to left 41. For one row the offset (96 - 1) / 2 rounds down to
// 47, giving top 62.
TEST_F(ThumbnailCacheTest, CellGeometryFitsAndCentres) {
  struct FitCase {
    int32_t width, height;
    CellRect expected;
  };
  // A picture of one row is a line across the middle; one without size, nothing.
  for (const FitCase& fit : {FitCase{96, 96, {17, 15, 113, 111}}, FitCase{192, 96, {17, 39, 113, 87}},
                             FitCase{30, 60, {41, 15, 89, 111}}, FitCase{96, 1, {17, 62, 113, 63}},
                             FitCase{0, 96, {17, 15, 17, 15}}}) {
    CellRect rect = FitThumbnailInCell(fit.width, fit.height);
    EXPECT_EQ(rect.left, fit.expected.left) << fit.width << "x" << fit.height;
    EXPECT_EQ(rect.top, fit.expected.top);
    EXPECT_EQ(rect.right, fit.expected.right);
    EXPECT_EQ(rect.bottom, fit.expected.bottom);
  }
}

using OverviewRecordTest = SessionTest;

TEST_F(OverviewRecordTest, RoundTripWithItsLaidOutSize) {
  ASSERT_TRUE(SaveOverviewRecord("C:\\images\\", "C:\\images\\a.tif", {"C:\\images\\a.tif", ""}));
  uint32_t size = 0;
  ASSERT_TRUE(RecordStoreSize(gAppStore, kOverviewRecordType, 1, &size));
  // Each chosen path takes 256 bytes whatever its length, the empty one too: 518 + 512 = 1030.
  EXPECT_EQ(size, 518u + 2 * 256);
  OverviewRecord record;
  ASSERT_TRUE(LoadOverviewRecord(&record));
  EXPECT_EQ(record.folder, "C:\\images\\");
  EXPECT_EQ(record.current, "C:\\images\\a.tif");
  EXPECT_EQ(record.chosen, std::vector<std::string>({"C:\\images\\a.tif", ""}));
}

TEST_F(OverviewRecordTest, OlderSizesReadAndOtherVersionsDoNot) {
  // One chosen path needs 518 + 256 = 774 bytes; this record has two more and must still load. The
  // zero fill ends each string copied in below.
  std::vector<uint8_t> data(520 + 256, 0);
  data[0] = 1;
  std::memcpy(data.data() + 4, "D:\\x\\", 5);
  // The number of chosen paths, stored at byte 516, just before the first path at 518.
  data[516] = 1;
  std::memcpy(data.data() + 518, "D:\\x\\p.tif", 10);
  ASSERT_TRUE(RecordStoreAdd(gAppStore, kOverviewRecordType, 1, data.data(), static_cast<uint32_t>(data.size()), ""));
  OverviewRecord record;
  ASSERT_TRUE(LoadOverviewRecord(&record));
  EXPECT_EQ(record.folder, "D:\\x\\");
  EXPECT_EQ(record.chosen, std::vector<std::string>({"D:\\x\\p.tif"}));

  // Nothing but the first byte changes, so the refusal can only come from it.
  data[0] = 2;
  ASSERT_TRUE(RecordStoreAdd(gAppStore, kOverviewRecordType, 1, data.data(), static_cast<uint32_t>(data.size()), ""));
  EXPECT_FALSE(LoadOverviewRecord(&record));
}

}  // namespace
