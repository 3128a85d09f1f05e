// Job files and the clipboard block: the version-5 layout against a file of
// an independent writer, older versions with their defaults, the refusal of
// damaged files, the store rules and what the job folder keeps, and pasting.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "foundation/dialogs/testing/scoped_prompts.h"
#include "foundation/file_io.h"
#include "foundation/paths.h"
#include "output/job_cache.h"
#include "output/job_file.h"
#include "output/job_list.h"
#include "output/job_records.h"
#include "output/job_thumbnails.h"
#include "output/output_names.h"
#include "output/tests/writer_test_support.h"
#include "records/defaults_block.h"
#include "state/data_source_state.h"

namespace {

// Length-prefixed names: the first byte counts the letters, 10 here, and the terminator C++ adds
// is not counted. The hex escape ends where the next character is no hex digit, so a name starting
// with A to F would be swallowed into the length byte.
const unsigned char kVendor[] = "\x0AQuillbrook";
const unsigned char kOtherVendor[] = "\x05Nikra";
const unsigned char kModel[] = "\x03ZIR";

// The frame bytes the independent writer uses: (i * step + offset) % 251, names ended.
FrameRecord PatternFrame(int step, int offset) {
  // The record is filled as raw bytes, padding and unnamed fields included, so a comparison of the
  // stored bytes covers the whole record. The modulus 251 is not a divisor of 256, so the pattern
  // does not line up with byte boundaries: with step 7 and offset 3, byte 0 is 3 and byte 36 is
  // 255 % 251 = 4. The last byte of the 48-byte name must be 0, as an unterminated name is refused
  // on reading.
  FrameRecord frame;
  uint8_t* bytes = reinterpret_cast<uint8_t*>(&frame);
  for (size_t i = 0; i < sizeof frame; ++i) bytes[i] = static_cast<uint8_t>((i * step + offset) % 251);
  frame.name[47] = 0;
  frame.maskName[63] = 0;
  return frame;
}

// A stored frame as reading gives it back: its values out of range repaired.
FrameRecord AsRead(FrameRecord frame) {
  // The patterns put arbitrary bytes into fields with a limited range, and reading repairs those.
  // An expected frame must take the same repair first, or the byte comparison would fail on a
  // correct read.
  ReplaceOutOfRangeFields(&frame);
  return frame;
}

bool SameRect(const WinRect& a, const WinRect& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// The product wraps modulo 2^32, and as the factor is odd, different indexes give different
// pixels. Pixel 0 is 0, pixel 1 is 2654435761 and pixel 2 is 1013904226, so a shifted or swapped
// row shows up.
uint32_t PatternPixel(uint32_t i) { return static_cast<uint32_t>(i * 2654435761u); }

void GiveThumbnail(JobItem& item, int32_t width, int32_t height) {
  // The bitmaps the item already holds are released before their handles are overwritten. Raw and
  // shown bitmap get the same size, but the pattern goes into the raw one, which is the one the
  // tests compare. The assertion below ends this helper and not the calling test.
  DeleteJobBitmap(item.thumbRaw);
  DeleteJobBitmap(item.thumbShown);
  item.thumbRaw = CreateJobBitmap(width, height, &item.thumbRawBits);
  item.thumbShown = CreateJobBitmap(width, height, &item.thumbShownBits);
  ASSERT_NE(item.thumbRaw, nullptr);
  item.thumbRect = {0, 0, width, height};
  for (int32_t i = 0; i < width * height; ++i) item.thumbRawBits[i] = PatternPixel(i);
}

std::vector<uint8_t> ReadAll(const std::string& path) {
  // A file that cannot be opened or read comes back as an empty vector, the same as an empty file.
  // A caller that depends on the contents has to check for that, as the golden test does with its
  // fixture.
  std::vector<uint8_t> bytes;
  FileHandle file = OpenFileForReading(path.c_str());
  uint64_t size = 0;
  if (file && GetFileSize(file, &size)) {
    bytes.resize(size);
    if (!ReadBytesAt(file, 0, bytes.data(), static_cast<uint32_t>(size))) bytes.clear();
  }
  CloseFile(file);
  return bytes;
}

void WriteAll(const std::string& path, const std::vector<uint8_t>& bytes) {
  FileHandle file = CreateFileForWriting(path.c_str());
  ASSERT_NE(file, nullptr);
  // An empty vector leaves a file of zero bytes: the left side of the condition is then true and
  // the write is skipped.
  EXPECT_TRUE(bytes.empty() || WriteBytesAt(file, 0, bytes.data(), static_cast<uint32_t>(bytes.size())));
  CloseFile(file);
}

std::set<std::string> FilesIn(const std::string& folder) {
  std::set<std::string> names;
  // The lambda captures nothing and reaches the set through the untyped pointer. Collecting into a
  // set makes the comparisons independent of the order in which the folder lists its files.
  ForEachFileInFolder(
      folder.c_str(), [](const char* name, void* names) { static_cast<std::set<std::string>*>(names)->insert(name); },
      &names);
  return names;
}

// The value is copied bytewise in the machine's own byte order, so the offset needs no alignment.
// The vector must hold at least four bytes from that offset on; neither helper checks this.
void PutU32(std::vector<uint8_t>& bytes, size_t at, uint32_t value) { std::memcpy(&bytes[at], &value, 4); }
uint32_t U32(const std::vector<uint8_t>& bytes, size_t at) {
  uint32_t value;
  std::memcpy(&value, &bytes[at], 4);
  return value;
}

class JobFileTest : public WriterTest {
 protected:
  // The base class is set up first. New entries are measured against the global current frame, so
  // it must point at a frame that lives as long as the test before any list or entry is made.
  void SetUp() override {
    WriterTest::SetUp();
    current_ = FrameRecord{};
    gCurrentFrame = &current_;
    list_ = NewList("Auftrag");
  }
  void TearDown() override {
    // Marking a list as stored clears its modified state, so no list is deleted with changes
    // pending. The global frame pointer is cleared afterwards because the frame it refers to is a
    // member of this fixture and goes with it.
    for (JobList* list : lists_) {
      list->MarkStored();
      delete list;
    }
    gCurrentFrame = nullptr;
    WriterTest::TearDown();
  }
  JobList* NewList(const char* name, const unsigned char* vendor = kVendor) {
    // The fixture owns the list from here on and deletes it in TearDown, so tests use the pointer
    // and must not delete it. Two lists may carry the same name, as when a job is read back beside
    // the one that wrote it.
    lists_.push_back(new JobList(vendor, kModel, name));
    return lists_.back();
  }
  JobItem& Add(JobList* list, const char* frameName, int32_t kind = kJobCurrentSource, const char* path = "") {
    // The entry starts as a copy of the current frame. A null name makes an unnamed frame, which
    // is different from an empty string with the flag set. The name must fit the 48 bytes of the
    // record with its terminator. The returned reference points into the list and ends with the
    // entry.
    FrameRecord frame = current_;
    frame.hasName = frameName != nullptr;
    std::strcpy(frame.name, frameName ? frameName : "");
    JobNode* node = list->AddJobItem(&frame, 0, kind, path, nullptr);
    EXPECT_NE(node, nullptr);
    return *node->item;
  }
  std::string JobsFolder() const {
    char path[kPathSize] = {};
    JobsFolderPath(path);
    return path;
  }
  // The path of the jobs folder already ends in a separator, so the job's name is appended
  // directly. The result ends in one too, and file names can follow it.
  std::string JobFolder(const std::string& name) const { return JobsFolder() + name + "\\"; }
  // A file in the job's folder, as a cache file of that name.
  void PutCacheFile(const std::string& job, const std::string& name) {
    // The folder is created on each call, because a test may place a file before the job was ever
    // saved. The three bytes have no meaning; the tests check which names the folder holds.
    CreateFolder(JobFolder(job).c_str());
    WriteAll(JobFolder(job) + name, {1, 2, 3});
  }
  // Reads the file into a new list; the result of reading.
  bool ReadInto(JobList* list, const std::string& path, JobFileHeader* header = nullptr, uint32_t* version = nullptr) {
    JobFileHeader h;
    uint32_t v = 0;
    FileHandle file = OpenFileForReading(path.c_str());
    // The steps depend on each other: the header supplies the entry count and the version that the
    // entries are read with, and the chain stops at the first failure. The file is closed either
    // way, and header and version are handed out even when reading failed.
    const bool read = file && ReadJobFileHeader(file, &h, &v) && ReadJobFile(list, file, h.count, v);
    CloseFile(file);
    if (header) *header = h;
    if (version) *version = v;
    return read;
  }
  static std::vector<std::string> FrameNames(const JobList& list) {
    std::vector<std::string> names;
    for (JobNode* node = list.Head(); node; node = node->next) names.push_back(node->item->frame.name);
    return names;
  }

  // The frame behind the global pointer during a test; Add copies its entries from it.
  FrameRecord current_;
  JobList* list_ = nullptr;
  // Holds each list made through NewList, list_ among them, until TearDown deletes them.
  std::vector<JobList*> lists_;
};

// The golden scenario of make_job_files.py, entry by entry.
void FillGoldenEntries(JobItem& first, JobItem& second) {
  // Both entries are overwritten field by field, so the file does not depend on the settings in
  // force when they were added. The first has a thumbnail, filled strings and a negative position
  // number; the second is its opposite with cleared settings, empty names and no thumbnail.
  // Together they cover both record lengths.
  first.frame = PatternFrame(7, 3);
  ColorSettingsSnapshot& s = first.settings;
  s.lightSource = 1, s.positionMode = 1, s.positionNumber = -2, s.filmFlag = 1, s.outputConversionByte = 1;
  s.outputMode = 5, s.inputMode = 2;
  first.autoBeforeRun = 1;
  std::strcpy(s.internalProfile, "intern.icc");
  std::strcpy(s.outputProfile, "aus.icc");
  std::strcpy(s.cmykProfileName, "cmyk.tab");
  std::strcpy(s.scannerProfile, "scanner.icc");
  std::strcpy(s.calibrationName, "Kalibrierung");
  std::strcpy(first.previewCacheName, "20261211130000000 Bild");
  std::strcpy(first.zoomCacheName, "20261211130000001 Bild");
  first.status = kJobWritten;
  first.orientation = {1, 0, 3};
  GiveThumbnail(first, 40, 50);

  second.frame = PatternFrame(13, 0);
  second.settings = ColorSettingsSnapshot();
  second.autoBeforeRun = 0;
  second.previewCacheName[0] = second.zoomCacheName[0] = '\0';
  second.status = kJobToRun;
  second.orientation = {};
}

// Comparing against a file made by separate code catches layout errors that writing and reading
// back would hide, since a writer and reader sharing the same mistake still agree with each other.
TEST_F(JobFileTest, VersionFiveEqualsTheIndependentWriter) {
  JobList* golden = NewList("Golden");
  golden->SetOutputFolder("C:\\Ausgabe", true);
  golden->SetOutputFormat(kFormatJpeg, true);
  JobItem& first = Add(golden, nullptr);
  JobItem& second = Add(golden, nullptr, kJobOverview, "C:\\Bilder\\dia.tif");
  FillGoldenEntries(first, second);
  ASSERT_TRUE(WriteJobFile(golden, "Golden", false));
  EXPECT_TRUE(golden->IsStored());
  EXPECT_FALSE(golden->IsModified());

  const std::vector<uint8_t> ours = ReadAll(JobFolder("Golden") + "Golden.qbj");
  const std::vector<uint8_t> theirs = ReadAll(Fixture("jobfiles/golden_v5.qbj"));
  ASSERT_FALSE(theirs.empty());
  // The sizes must be equal before the contents are compared: this form of std::mismatch walks the
  // second range as far as the first and would run past a shorter one. The reported offset can be
  // looked up in the layout.
  ASSERT_EQ(ours.size(), theirs.size());
  const auto differ = std::mismatch(ours.begin(), ours.end(), theirs.begin());
  EXPECT_TRUE(differ.first == ours.end()) << "first difference at byte " << (differ.first - ours.begin());
  // A thumbnail of 40 x 50 gives L = 13 020, none 5024.
  EXPECT_EQ(U32(ours, 4 + 648), 13020u);
  // L does not count its own four bytes. The first one stands at 4 + 648 = 652, behind version and
  // header, so the next is at 652 + 4 + 13020 = 13676. The 13020 are 5020 fixed bytes and 40 * 50
  // * 4 = 8000 bytes of pixels.
  EXPECT_EQ(U32(ours, 4 + 648 + 4 + 13020), 5024u);
}

TEST_F(JobFileTest, EntriesComeBackAsTheyWereStored) {
  // A file entry is read back only while its image exists, so a file must be there. One byte is
  // enough, which shows that reading the job does not need a valid image.
  const std::string image = Scratch("bild.tif");
  WriteAll(image, {0});
  JobItem& first = Add(list_, "Eins");
  JobItem& second = Add(list_, "Zwei", kJobFile, image.c_str());
  FillGoldenEntries(first, second);
  // Filling the entry replaced its name with pattern bytes. Copying the name in again sets its
  // first five bytes; the rest of the field keeps the pattern and takes part in the comparison
  // below.
  std::strcpy(first.frame.name, "Eins");
  ASSERT_TRUE(WriteJobFile(list_, "Auftrag", false));

  JobList* back = NewList("Auftrag");
  ASSERT_TRUE(ReadInto(back, JobFolder("Auftrag") + "Auftrag.qbj"));
  ASSERT_EQ(back->Count(), 2);
  EXPECT_TRUE(back->IsStored());
  EXPECT_FALSE(back->IsModified());
  // NthJobNode counts entries from 1, so the loop runs from 1 to 2 and not from 0.
  for (int16_t i = 1; i <= 2; ++i) {
    const JobItem& was = *NthJobNode(*list_, i)->item;
    const JobItem& is = *NthJobNode(*back, i)->item;
    SCOPED_TRACE(i);
    EXPECT_EQ(is.Kind(), was.Kind());
    const FrameRecord expected = AsRead(was.frame);
    EXPECT_EQ(std::memcmp(&is.frame, &expected, sizeof is.frame), 0);
    EXPECT_EQ(is.settings.lightSource, was.settings.lightSource);
    EXPECT_EQ(is.settings.positionNumber, was.settings.positionNumber);
    EXPECT_EQ(is.settings.outputMode, was.settings.outputMode);
    EXPECT_EQ(is.settings.inputMode, was.settings.inputMode);
    EXPECT_STREQ(is.settings.cmykProfileName, was.settings.cmykProfileName);
    EXPECT_STREQ(is.settings.scannerProfile, was.settings.scannerProfile);
    EXPECT_STREQ(is.settings.calibrationName, was.settings.calibrationName);
    EXPECT_EQ(is.autoBeforeRun, was.autoBeforeRun);
    EXPECT_STREQ(is.previewCacheName, was.previewCacheName);
    EXPECT_STREQ(is.zoomCacheName, was.zoomCacheName);
    EXPECT_EQ(is.status, was.status);
    EXPECT_EQ(std::memcmp(&is.orientation, &was.orientation, sizeof is.orientation), 0);
    EXPECT_EQ(is.HasThumbnail(), was.thumbRaw != nullptr);
    EXPECT_TRUE(SameRect(is.thumbRect, was.thumbRect));
  }
  const JobItem& thumbed = *back->Head()->item;
  for (int32_t i = 0; i < 40 * 50; ++i) ASSERT_EQ(thumbed.thumbRawBits[i], PatternPixel(i)) << i;
  // The downcast relies on the second entry having been added as kJobFile, the kind whose item
  // carries an image path.
  EXPECT_STREQ(static_cast<const FileJobItem&>(*NthJobNode(*back, 2)->item).imagePath, image.c_str());
}

// Versions 1 to 4 by the independent writer: their header has no format, and
// what a version lacks comes from the current settings.
TEST_F(JobFileTest, OlderVersionsReadWithTheirDefaults) {
  // The fixtures store 7 as input mode from version 4 on. Setting the current mode to 3 makes it
  // visible whether a value came from the file or from the fallback. The snapshot in "current" is
  // taken after that, so it holds what older files must receive.
  SetDefault(gDefaults, kDefaultInputCmsMode, int16_t{3});
  JobItem current;
  current.CaptureColorSettings();
  const FrameRecord frame = AsRead(PatternFrame(5, 1));
  for (uint32_t v = 1; v <= 4; ++v) {
    SCOPED_TRACE(v);
    JobList* list = NewList("Alt");
    JobFileHeader header;
    uint32_t version = 0;
    ASSERT_TRUE(ReadInto(list, Fixture("jobfiles/old_v" + std::to_string(v) + ".qbj"), &header, &version));
    EXPECT_EQ(version, v);
    EXPECT_EQ(header.outputFormat, 0u);
    EXPECT_STREQ(header.outputFolder, "D:\\Alt");
    EXPECT_EQ(header.vendorName[0], 10);
    ASSERT_EQ(list->Count(), 1);
    const JobItem& item = *list->Head()->item;
    EXPECT_EQ(std::memcmp(&item.frame, &frame, sizeof frame), 0);
    EXPECT_EQ(item.status, kJobFailed);
    EXPECT_EQ(item.settings.outputMode, 2);
    EXPECT_EQ(item.settings.positionNumber, 3);
    EXPECT_STREQ(item.settings.outputProfile, "alt-aus.icc");
    EXPECT_STREQ(item.previewCacheName, "Alt Vorschau");
    // Version 1 stores no orientation and gets zeros, not the current preview orientation. Input
    // mode, scanner profile and calibration name arrive with version 4; below that they come from
    // the current settings.
    const JobOrientation expected = v >= 2 ? JobOrientation{1, 1, 2} : JobOrientation{0, 0, 0};
    EXPECT_EQ(std::memcmp(&item.orientation, &expected, sizeof expected), 0);
    EXPECT_EQ(item.settings.inputMode, v >= 4 ? 7 : current.settings.inputMode);
    EXPECT_STREQ(item.settings.scannerProfile, v >= 4 ? "alt-scanner.icc" : current.settings.scannerProfile);
    EXPECT_STREQ(item.settings.calibrationName, v >= 4 ? "AltKal" : current.settings.calibrationName);
    ASSERT_TRUE(item.HasThumbnail());
    EXPECT_TRUE(SameRect(item.thumbRect, WinRect{0, 0, 2, 3}));
    for (uint32_t i = 0; i < 6; ++i) EXPECT_EQ(item.thumbRawBits[i], PatternPixel(i));
  }
}

// Damage to the second of two entries: the header refuses or the read
// fails, and only the sound first entry is in the list.
TEST_F(JobFileTest, DamagedFilesAreRefused) {
  // The first entry has no thumbnail, so its L is 5024 and the second entry starts at a known
  // place. Its L is at 4 + 648 + 4 + 5024 = 5680, the record at 5684, the rectangle at 10684 and S
  // at 10700. With L = 13020 the file is 18704 bytes long.
  Add(list_, "Eins");
  GiveThumbnail(Add(list_, "Zwei"), 40, 50);
  ASSERT_TRUE(WriteJobFile(list_, "Auftrag", false));
  const std::vector<uint8_t> sound = ReadAll(JobFolder("Auftrag") + "Auftrag.qbj");
  const char* const kNames[] = {"Eins", "Zwei"};
  const size_t second = 4 + 648 + 4 + 5024;  // its L
  const size_t record = second + 4;
  const size_t rect = record + 5000, size = record + 5016;
  using Edit = std::function<void(std::vector<uint8_t>&)>;
  // Overwrites a whole text field with letters and so removes its terminator. Offset and length
  // are captured by value, because the returned edit is run long after this call has ended.
  const auto fill = [](size_t at, size_t count) {
    return Edit([at, count](std::vector<uint8_t>& b) { std::memset(&b[at], 'A', count); });
  };
  // Some damages pass the simpler checks. 100 x 20 and -40 x -50 both give 2000 pixels and so the
  // stored S of 8000; the edge limit and the sign have to refuse them. An L of 0xFFFFFFF0 added to
  // 5684 in 32 bits wraps to 5668, inside the file, so a plain end comparison would accept it.
  const struct {
    const char* what;
    Edit edit;
    bool headerReads;
    bool reads;
    // How many entries the list holds afterwards. A failed read keeps what came before the damage:
    // with a count of 3 both real entries stay, although the result is false.
    int16_t entries;
  } cases[] = {
      {"sound", [](std::vector<uint8_t>&) {}, true, true, 2},
      {"version 0", [](std::vector<uint8_t>& b) { PutU32(b, 0, 0); }, false, false, 0},
      {"version 6", [](std::vector<uint8_t>& b) { PutU32(b, 0, 6); }, false, false, 0},
      {"header cut", [](std::vector<uint8_t>& b) { b.resize(300); }, false, false, 0},
      {"vendor name past its field", [](std::vector<uint8_t>& b) { b[4] = 64; }, false, false, 0},
      {"unterminated output folder", [](std::vector<uint8_t>& b) { std::memset(&b[4 + 128], 'A', 256); }, false,
       false, 0},
      {"count past the records", [](std::vector<uint8_t>& b) { PutU32(b, 4 + 644, 3); }, true, false, 2},
      {"record cut", [](std::vector<uint8_t>& b) { b.resize(b.size() - 10); }, true, false, 1},
      {"L below the minimum", [second](std::vector<uint8_t>& b) { PutU32(b, second, 5000); }, true, false, 1},
      {"L far too large", [second](std::vector<uint8_t>& b) { PutU32(b, second, 0xFFFFFFF0u); }, true, false, 1},
      {"S disagrees with L", [size](std::vector<uint8_t>& b) { PutU32(b, size, 7996); }, true, false, 1},
      {"S disagrees with the rectangle", [rect](std::vector<uint8_t>& b) { PutU32(b, rect + 8, 39); }, true, false, 1},
      {"thumbnail over 50", [rect](std::vector<uint8_t>& b) { PutU32(b, rect + 8, 100), PutU32(b, rect + 12, 20); },
       true, false, 1},
      {"rectangle off the origin", [rect](std::vector<uint8_t>& b) { PutU32(b, rect, 1); }, true, false, 1},
      {"rectangle below the origin", [rect](std::vector<uint8_t>& b) { PutU32(b, rect + 4, 1); }, true, false, 1},
      {"negative rectangle",
       [rect](std::vector<uint8_t>& b) { PutU32(b, rect + 8, uint32_t(-40)), PutU32(b, rect + 12, uint32_t(-50)); },
       true, false, 1},
      {"unknown kind", [record](std::vector<uint8_t>& b) { PutU32(b, record, 4); }, true, false, 1},
      {"unterminated frame name", fill(record + 4 + 1508, 48), true, false, 1},
      {"unterminated profile", fill(record + 4 + 2349, 260), true, false, 1},
      {"unterminated cache name", fill(record + 4 + 2872, 33), true, false, 1},
      {"unterminated calibration", fill(record + 4 + 3210, 64), true, false, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Damage is applied to a fresh copy, so the cases do not add up and may stand in any order.
    std::vector<uint8_t> bytes = sound;
    c.edit(bytes);
    const std::string path = Scratch("beschaedigt.qbj");
    WriteAll(path, bytes);
    JobList* list = NewList("Beschaedigt");
    JobFileHeader header;
    uint32_t version = 0;
    FileHandle file = OpenFileForReading(path.c_str());
    ASSERT_NE(file, nullptr);
    // Header and entries are read separately here instead of through ReadInto, which would merge
    // both refusals into one result. Where the header is refused there is no usable count, so the
    // entries are not attempted.
    const bool headerReads = ReadJobFileHeader(file, &header, &version);
    EXPECT_EQ(headerReads, c.headerReads);
    if (headerReads) {
      EXPECT_EQ(ReadJobFile(list, file, header.count, version), c.reads);
    }
    CloseFile(file);
    EXPECT_EQ(FrameNames(*list), std::vector<std::string>(kNames, kNames + c.entries));
  }
}

// A file entry whose image is gone fails the read with the missing-file check.
TEST_F(JobFileTest, AMissingImageFailsTheRead) {
  const std::string image = Scratch("weg.tif");
  // The image exists while the entry is made and the job is written, and goes before the job is
  // read. The list then stays empty and is not taken for a stored one.
  WriteAll(image, {0});
  Add(list_, "Datei", kJobFile, image.c_str());
  ASSERT_TRUE(WriteJobFile(list_, "Auftrag", false));
  DeleteFileAt(image.c_str());
  JobList* back = NewList("Auftrag");
  EXPECT_FALSE(ReadInto(back, JobFolder("Auftrag") + "Auftrag.qbj"));
  EXPECT_EQ(back->Count(), 0);
  EXPECT_FALSE(back->IsStored());
}

// Under its own name the job is saved in place, also through "Speichern
// als...": the folder keeps the preview and zoom caches its entries name and
// loses the stale ones.
TEST_F(JobFileTest, TheOwnNameIsAPlainSave) {
  JobItem& item = Add(list_, "Bild");
  std::strcpy(item.previewCacheName, "20260101000000000 Bild");
  std::strcpy(item.zoomCacheName, "20260101000000001 Bild");
  PutCacheFile("Auftrag", "20260101000000000 Bild");
  PutCacheFile("Auftrag", "20260101000000001 Bild");
  // No entry names this file, which is what makes it stale; the two before it are named by the
  // entry and must survive.
  PutCacheFile("Auftrag", "20250101000000000 Alt");
  // The plain save runs first and clears the stale file. The pass as a copy then finds the job's
  // own file in place and must neither ask about it nor remove or duplicate the caches.
  for (bool asCopy : {false, true}) {
    SCOPED_TRACE(asCopy);
    ScopedPrompts prompts;  // nothing is asked
    ASSERT_TRUE(WriteJobFile(list_, "Auftrag", asCopy));
    EXPECT_EQ(FilesIn(JobFolder("Auftrag")),
              (std::set<std::string>{"Auftrag.qbj", "20260101000000000 Bild", "20260101000000001 Bild"}));
  }
}

// A job whose name begins its cache files' names: only "<name>.qbj" is the
// job file, so the stale cache goes and a copy takes the referenced one.
TEST_F(JobFileTest, OnlyTheExactJobFileIsSpared) {
  // The job name "2" is also the start of "2024...", so a check by prefix would spare the stale
  // cache on saving, or take a cache for the job file on copying.
  JobList* list = NewList("2");
  JobItem& item = Add(list, "Bild");
  std::strcpy(item.previewCacheName, "20240101000000000 Bild");
  PutCacheFile("2", "20240101000000000 Bild");
  PutCacheFile("2", "20240202000000000 Alt");
  ASSERT_TRUE(WriteJobFile(list, "2", false));
  EXPECT_EQ(FilesIn(JobFolder("2")), (std::set<std::string>{"2.qbj", "20240101000000000 Bild"}));
  // Saving as a copy leaves the folder of job 2 complete and makes the list continue as job 3, so
  // a later plain save goes to the new folder.
  ASSERT_TRUE(WriteJobFile(list, "3", true));
  EXPECT_EQ(FilesIn(JobFolder("3")), (std::set<std::string>{"3.qbj", "20240101000000000 Bild"}));
  EXPECT_EQ(FilesIn(JobFolder("2")), (std::set<std::string>{"2.qbj", "20240101000000000 Bild"}));
  char name[40];
  list->GetName(name);
  EXPECT_STREQ(name, "3");
}

TEST_F(JobFileTest, ACopyOntoAnExistingJobAsksFirst) {
  JobItem& item = Add(list_, "Bild");
  std::strcpy(item.previewCacheName, "20260101000000000 Bild");
  PutCacheFile("Auftrag", "20260101000000000 Bild");
  // These files stand for a foreign job under the target name. Their contents are not read, as the
  // copy replaces the job and does not merge with it.
  PutCacheFile("Vorhanden", "Vorhanden.qbj");
  PutCacheFile("Vorhanden", "20200101000000000 Fremd");
  {
    // The answer is queued before the call that asks. On cancel the call returns false, the two
    // files of the target remain and the list keeps its name, so the user can go on with the
    // original job.
    ScopedPrompts prompts;
    prompts.Reply(kAnswerCancel);
    EXPECT_FALSE(WriteJobFile(list_, "Vorhanden", true));
    EXPECT_EQ(prompts.Asked(0).textId, kJobExistsString);
    EXPECT_EQ(prompts.Asked(0).titleId, 500u);
    EXPECT_EQ(prompts.Asked(0).style, kBoxOkCancel | kBoxIconExclamation);
  }
  EXPECT_EQ(FilesIn(JobFolder("Vorhanden")).size(), 2u);
  char name[40];
  list_->GetName(name);
  EXPECT_STREQ(name, "Auftrag");
  {
    ScopedPrompts prompts;
    prompts.Reply(kAnswerOk);
    EXPECT_TRUE(WriteJobFile(list_, "Vorhanden", true));
  }
  // After consent the foreign cache is gone and the entry's own cache has been copied over. The
  // source folder still has just its cache: this job was never saved under its first name, and
  // copying does not save it there.
  EXPECT_EQ(FilesIn(JobFolder("Vorhanden")), (std::set<std::string>{"Vorhanden.qbj", "20260101000000000 Bild"}));
  EXPECT_EQ(FilesIn(JobFolder("Auftrag")), (std::set<std::string>{"20260101000000000 Bild"}));
}

TEST_F(JobFileTest, ARenameMovesTheFolder) {
  JobItem& item = Add(list_, "Bild");
  std::strcpy(item.previewCacheName, "20260101000000000 Bild");
  PutCacheFile("Auftrag", "20260101000000000 Bild");
  ASSERT_TRUE(WriteJobFile(list_, "Auftrag", false));
  // A new name without the copy flag renames the job: its folder disappears under the old name,
  // the caches come along and the old job file does not remain beside the new one.
  ASSERT_TRUE(WriteJobFile(list_, "Neu", false));
  EXPECT_FALSE(FolderExists(JobFolder("Auftrag").c_str()));
  EXPECT_EQ(FilesIn(JobFolder("Neu")), (std::set<std::string>{"Neu.qbj", "20260101000000000 Bild"}));
}

TEST_F(JobFileTest, PastingTakesTheBlockOfTheSameVendor) {
  Add(list_, "A");
  Add(list_, "B");
  // Row numbers count from 0 and their order decides the order in the block, so B comes before A.
  const int16_t rows[] = {1, 0};
  const std::vector<uint8_t> block = MakeJobClipboardBlock(*list_, rows, 2);
  const std::vector<uint8_t> kept = block;
  // The block has no version word in front. The count is therefore at 644, where the file has it
  // at 4 + 644, and the first record's L is at 648.
  EXPECT_EQ(U32(block, 644), 2u);

  JobList* appended = NewList("Ziel");
  Add(appended, "A");
  Add(appended, "C");
  // Position 0 appends at the end. The pasted A meets an A already in the target and is renamed,
  // while B is free and keeps its name.
  EXPECT_EQ(PasteJobClipboardBlock(appended, block.data(), uint32_t(block.size()), 0, kVendor), 2);
  EXPECT_EQ(FrameNames(*appended), (std::vector<std::string>{"A", "C", "B", "Kopie von A"}));
  EXPECT_TRUE(appended->IsModified());
  EXPECT_TRUE(block == kept);

  JobList* inserted = NewList("Mitte");
  Add(inserted, "X");
  Add(inserted, "Y");
  // Position 1 inserts behind the first entry, and the pasted entries keep the order of the block
  // instead of being reversed by repeated insertion at the same place.
  EXPECT_EQ(PasteJobClipboardBlock(inserted, block.data(), uint32_t(block.size()), 1, kVendor), 2);
  EXPECT_EQ(FrameNames(*inserted), (std::vector<std::string>{"X", "B", "A", "Y"}));

  JobList* other = NewList("Fremd", kOtherVendor);
  EXPECT_EQ(PasteJobClipboardBlock(other, block.data(), uint32_t(block.size()), 0, kOtherVendor), 0);
  EXPECT_EQ(other->Count(), 0);

  // A record running past the block ends the paste after the whole ones.
  JobList* cut = NewList("Kurz");
  EXPECT_EQ(PasteJobClipboardBlock(cut, block.data(), uint32_t(block.size() - 1), 0, kVendor), 1);
  EXPECT_EQ(FrameNames(*cut), (std::vector<std::string>{"B"}));
  std::vector<uint8_t> longer = block;
  // This is the L of the second record, at 5676. Its data would start at 5680, and 32-bit addition
  // of 0xFFFFFFF0 wraps to 5664, below the block size of 10704. The first record is still pasted,
  // the second is not.
  PutU32(longer, 648 + 4 + 5024, 0xFFFFFFF0u);
  EXPECT_EQ(PasteJobClipboardBlock(cut, longer.data(), uint32_t(longer.size()), 0, kVendor), 1);
  // 100 bytes do not even hold the 648 bytes of header, so the count must not be read from them.
  EXPECT_EQ(PasteJobClipboardBlock(cut, block.data(), 100, 0, kVendor), 0);
}

}  // namespace
