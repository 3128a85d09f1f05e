// Record stores: the byte layout, ids and indexes, compaction, and failures
// that must leave a store as it was. Each scenario also leaves its store and
// the API's view of it in record_store_cases/, for the independent reader.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "foundation/file_io.h"
#include "foundation/folder_tools.h"
#include "foundation/paths.h"
#include "foundation/record_store.h"
#include "store_view.h"

namespace {

const char* kCases = "record_store_cases\\";
const RecordType kSet1 = TagFromString("Set1");
const RecordType kGrad = TagFromString("Grad");
const RecordType kMask = TagFromString("MASK");

// Test data with a step of 7. Two different seeds differ at every position, so data from the wrong
// record or a shifted start would show.
std::vector<uint8_t> Bytes(size_t n, uint8_t seed) {
  std::vector<uint8_t> bytes(n);
  for (size_t i = 0; i < n; ++i) bytes[i] = static_cast<uint8_t>(seed + i * 7);
  return bytes;
}

std::vector<uint8_t> FileBytes(FileHandle file) {
  uint64_t size = 0;
  EXPECT_TRUE(GetFileSize(file, &size));
  std::vector<uint8_t> bytes(size);
  // An empty file skips the read, as an empty vector may have no storage to point to.
  if (size > 0) {
    EXPECT_TRUE(ReadBytesAt(file, 0, bytes.data(), static_cast<uint32_t>(size)));
  }
  return bytes;
}

// The directory starts at byte 0 of the file, so a slot's entry lies at slot times the entry size.
// Copying it out avoids reading the struct through a pointer that may be unaligned.
RecordDirectoryEntry EntryAt(const std::vector<uint8_t>& file, int slot) {
  RecordDirectoryEntry entry;
  std::memcpy(&entry, file.data() + slot * sizeof entry, sizeof entry);
  return entry;
}

// Every run starts from an empty cases folder, so the reader sees only this run's stores.
class FreshCasesFolder : public testing::Environment {
 public:
  void SetUp() override {
    DeleteFolder(kCases);
    CreateFolder(kCases);
  }
};
// Registered while globals are initialised, before the tests run. GoogleTest takes ownership of
// the object, so nothing here deletes it.
testing::Environment* const gFreshCases = testing::AddGlobalTestEnvironment(new FreshCasesFolder);

class RecordStoreTest : public testing::Test {
 protected:
  // Names the store after the running test, so each test has its own file. A store of that name is
  // deleted first, which makes the open create an empty one.
  void SetUp() override {
    name_ = std::string(kCases) + testing::UnitTest::GetInstance()->current_test_info()->name();
    DeleteFileAt((name_ + ".prf").c_str());
    store_ = OpenOrCreateFile((FileNamePart(name_.c_str()) + std::string(".prf")).c_str(), kCases);
    ASSERT_NE(store_, nullptr);
  }

  void TearDown() override {
    // The view reads through the open handle, so it must be written before the file is closed. A
    // test that closes store_ has to open it again before it ends.
    WriteView();
    CloseFile(store_);
  }

  // Adds a record filled by Bytes. A failed ASSERT leaves only this helper, so the calling test
  // records the failure but goes on.
  void Add(RecordType type, int32_t id, size_t size, const char* name, uint8_t seed = 1) {
    auto data = Bytes(size, seed);
    ASSERT_TRUE(RecordStoreAdd(store_, type, id, data.data(), static_cast<uint32_t>(size), name));
  }

  void WriteView() {
    // The C library takes "/" on both platforms.
    std::string path = std::string("record_store_cases/") + FileNamePart(name_.c_str()) + ".view";
    std::FILE* view = std::fopen(path.c_str(), "wb");  // the same bytes on both platforms
    ASSERT_NE(view, nullptr);
    for (const std::string& line : StoreView(store_)) std::fprintf(view, "%s\n", line.c_str());
    std::fclose(view);
  }

  // Folder and test name without an extension; \".prf\", \".view\" and other endings are added
  // where needed.
  std::string name_;
  FileHandle store_ = nullptr;
};

TEST_F(RecordStoreTest, NewFileBecomesTwentyThousandBytesOfFreeEntries) {
  // Counting in an empty file returns 0 and leaves a full directory of 1000 slots at 20 bytes
  // behind.
  EXPECT_EQ(RecordStoreCount(store_, kSet1), 0);
  auto file = FileBytes(store_);
  ASSERT_EQ(file.size(), 20000u);
  for (int slot = 0; slot < kRecordSlots; ++slot) {
    const uint8_t free_entry[20] = {0, 0, 0, 0, '?', '?', '?', '?'};
    ASSERT_EQ(std::memcmp(file.data() + slot * 20, free_entry, 20), 0) << "slot " << slot;
  }
}

TEST_F(RecordStoreTest, AddAndReplaceLayTheRecordsOut) {
  Add(kSet1, 200, 10, "A");
  auto file = FileBytes(store_);
  // 20000 bytes of directory, 64 of name and 10 of data. The size in an entry counts name and
  // data, here 74.
  ASSERT_EQ(file.size(), 20074u);
  // Numbers are little-endian: used 1, the type, id 200, offset 0x4E20 = 20000 and size 74.
  const uint8_t entry[20] = {1, 0, 0, 0, 'S', 'e', 't', '1', 200, 0, 0, 0, 0x20, 0x4E, 0, 0, 74, 0, 0, 0};
  EXPECT_EQ(std::memcmp(file.data(), entry, 20), 0);
  EXPECT_EQ(file[20000], 'A');
  EXPECT_EQ(file[20001], 0);
  EXPECT_EQ(std::memcmp(file.data() + 20064, Bytes(10, 1).data(), 10), 0);

  Add(kSet1, 200, 20, "B", 9);
  file = FileBytes(store_);
  // The old 74 bytes are gone and the new record takes 64 + 20 = 84, so replacing leaves no gap.
  ASSERT_EQ(file.size(), 20084u);
  EXPECT_EQ(EntryAt(file, 0).offset, 20000u);
  EXPECT_EQ(EntryAt(file, 0).size, 84u);
  EXPECT_EQ(EntryAt(file, 1).used, 0) << "the replaced record's slot is reused";
  EXPECT_EQ(RecordStoreCount(store_, kSet1), 1);
  std::vector<uint8_t> data(20);
  ASSERT_TRUE(RecordStoreRead(store_, kSet1, 200, data.data(), 20));
  EXPECT_EQ(data, Bytes(20, 9));
}

TEST_F(RecordStoreTest, DeleteCompactsAndFreesTheSlotForTheNextAdd) {
  Add(kGrad, 300, 100, "first", 1);
  Add(kGrad, 301, 50, "second", 2);
  Add(kSet1, 302, 30, "third", 3);
  // The records take 164, 114 and 94 bytes. Removing the first moves the second down to 20000 and
  // the third to 20000 + 114, while both keep their slots.
  ASSERT_TRUE(RecordStoreDelete(store_, kGrad, 300));
  auto file = FileBytes(store_);
  EXPECT_EQ(file.size(), 20000u + 114 + 94);
  EXPECT_EQ(EntryAt(file, 0).used, 0);
  EXPECT_EQ(EntryAt(file, 1).offset, 20000u);
  EXPECT_EQ(EntryAt(file, 2).offset, 20114u);
  std::vector<uint8_t> data(50);
  ASSERT_TRUE(RecordStoreRead(store_, kGrad, 301, data.data(), 50));
  EXPECT_EQ(data, Bytes(50, 2));

  Add(kGrad, 303, 5, "newest", 4);
  int32_t id = 0;
  // Indexes start at 1 and follow slot order within a type, not the order of adding. A delete
  // followed by an add can therefore change which record an index names.
  ASSERT_TRUE(RecordStoreIdAtIndex(store_, kGrad, 1, &id));
  EXPECT_EQ(id, 303) << "the new record took slot 0, so it comes first by index";
  EXPECT_FALSE(RecordStoreDelete(store_, kGrad, 999));
  // Only two records of this type are left, so index 3 is refused.
  EXPECT_FALSE(RecordStoreDeleteIndexed(store_, kGrad, 3));
}

TEST_F(RecordStoreTest, TailsLargerThanTheMoveBufferMoveIntact) {
  Add(kMask, 1000, 3000, "gap", 5);
  Add(kMask, 1001, 700000, "big", 6);
  Add(kMask, 1002, 400000, "bigger still", 7);
  Add(kSet1, 1003, 1, "small", 8);
  // The gap of 3064 bytes is far smaller than the tail of over a million moved down across it.
  // Source and target overlap, so the pieces must be moved in an order that overwrites nothing
  // still to be read.
  ASSERT_TRUE(RecordStoreDelete(store_, kMask, 1000));
  uint64_t size = 0;
  ASSERT_TRUE(GetFileSize(store_, &size));
  EXPECT_EQ(size, 20000u + 700064 + 400064 + 65);
  std::vector<uint8_t> data(700000);
  ASSERT_TRUE(RecordStoreRead(store_, kMask, 1001, data.data(), 700000));
  EXPECT_EQ(data, Bytes(700000, 6));
  // The buffer may be larger than the record. It is cut to the record's size afterwards, so the
  // comparison leaves out the older bytes behind it.
  ASSERT_TRUE(RecordStoreRead(store_, kMask, 1002, data.data(), 700000));
  data.resize(400000);
  EXPECT_EQ(data, Bytes(400000, 7));
}

TEST_F(RecordStoreTest, TypeCodesAreStoredInReadingOrder) {
  Add(TagFromString("AB"), 1, 1, "short code");
  // The slot number is added to the first letter: F plus 9 is O.
  Add(RecordTypeOfSlot(TagFromString("FRs0"), 9), 2, 1, "slot 9");
  auto file = FileBytes(store_);
  // Short codes are filled up with blanks. The type lies 4 bytes into an entry, so slot 1 has it
  // at 20 + 4.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&file[4]), 4), "AB  ");
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&file[24]), 4), "ORs0");
}

TEST_F(RecordStoreTest, UniqueIdsLookAtEveryType) {
  EXPECT_EQ(RecordStoreUniqueId(store_, kSet1), 128);
  EXPECT_EQ(RecordStoreUniqueIdAbove(store_, kSet1, 300), 301);
  Add(kGrad, 5, 1, "five");
  EXPECT_EQ(RecordStoreUniqueId(store_, kSet1), 128);
  Add(TagFromString("AB"), 16000, 1, "fixed");
  // A fresh id is one above the highest id of any type, and at least 128. The 16000 under another
  // type therefore moves it to 16001, and the id 5 before had no effect.
  EXPECT_EQ(RecordStoreUniqueId(store_, kSet1), 16001);
  EXPECT_EQ(RecordStoreUniqueIdAbove(store_, kSet1, 300), 16001);
  EXPECT_EQ(RecordStoreUniqueIdAbove(store_, kSet1, 20000), 20001);
  // Without a store the result is the floor itself, 127 or 300, not an id above it. Callers can
  // tell failure by that.
  EXPECT_EQ(RecordStoreUniqueId(nullptr, kSet1), 127);
  EXPECT_EQ(RecordStoreUniqueIdAbove(nullptr, kSet1, 300), 300);
}

TEST_F(RecordStoreTest, FreeIdSearchesTheHalfOpenRangeOfOneType) {
  int32_t id = -1;
  Add(kSet1, 128, 1, "");
  Add(kSet1, 129, 1, "");
  Add(kGrad, 130, 1, "other type");
  // The upper end is not included, so 128 to 130 are tried. Id 130 exists under another type only
  // and is still free for this one.
  ASSERT_TRUE(RecordStoreFreeId(store_, kSet1, &id, 128, 131));
  EXPECT_EQ(id, 130);
  Add(kSet1, 130, 1, "");
  id = -1;
  EXPECT_FALSE(RecordStoreFreeId(store_, kSet1, &id, 128, 131));
  EXPECT_FALSE(RecordStoreFreeId(store_, kSet1, &id, 5, 5));
  // Neither a full range nor an empty one touches the caller's id.
  EXPECT_EQ(id, -1);
}

TEST_F(RecordStoreTest, ReadRefusesASmallBufferAndNamesAreCut) {
  Add(kSet1, 140, 16, "Einstellung");
  uint8_t buffer[16];
  // The fill value shows that a refused read writes nothing, not even the part that would fit.
  std::memset(buffer, 0xEE, sizeof buffer);
  EXPECT_FALSE(RecordStoreRead(store_, kSet1, 140, buffer, 15));
  for (uint8_t b : buffer) ASSERT_EQ(b, 0xEE);
  uint32_t size = 0;
  ASSERT_TRUE(RecordStoreSize(store_, kSet1, 140, &size));
  // The reported size is the data alone, without the 64 bytes of name that the directory entry
  // includes.
  EXPECT_EQ(size, 16u);
  EXPECT_FALSE(RecordStoreSize(store_, kSet1, 141, &size));

  std::string longName(100, 'n');
  Add(kSet1, 141, 4, longName.c_str());
  char name[64];
  ASSERT_TRUE(RecordStoreNameById(store_, kSet1, 141, name));
  // The name field holds 64 bytes with its terminator, so 63 characters are kept.
  EXPECT_EQ(std::string(name), longName.substr(0, 63));
  uint32_t dataSize = 0;
  ASSERT_TRUE(RecordStoreSize(store_, kSet1, 141, &dataSize));
  EXPECT_EQ(dataSize, 4u) << "the cut name does not spill into the data";
}

TEST_F(RecordStoreTest, FindsByNameAndByPrefixExceptListed) {
  Add(kGrad, 150, 2, "Kurve 1");
  Add(kGrad, 151, 2, "Kurve 2");
  Add(kGrad, 152, 2, "Kurve 22");
  Add(kSet1, 153, 2, "Kurve 3");
  int32_t id = 0;
  ASSERT_TRUE(RecordStoreFind(store_, kGrad, "Kurve 2", &id));
  EXPECT_EQ(id, 151);
  EXPECT_FALSE(RecordStoreFind(store_, kGrad, "kurve 2", &id));
  EXPECT_FALSE(RecordStoreFind(store_, kGrad, "Kurve", &id)) << "the start of a name is not the name";
  EXPECT_FALSE(RecordStoreFind(store_, kGrad, "Kurve 3", &id)) << "another type";
  NameNode* except = PushNameNode(nullptr, "Kurve 1");
  except = PushNameNode(except, "Kurve 2");
  // Each listed name excludes what begins with it. \"Kurve 1\" and \"Kurve 2\" together leave no
  // record of this type.
  EXPECT_FALSE(RecordStoreFindPrefixExcept(store_, kGrad, "Kurve", &id, except)) << "Kurve 2 covers Kurve 22";
  FreeNameList(&except);
  except = PushNameNode(nullptr, "Kurve 1");
  ASSERT_TRUE(RecordStoreFindPrefixExcept(store_, kGrad, "Kurve", &id, except));
  // With only \"Kurve 1\" listed, two records qualify and the first in slot order is returned.
  EXPECT_EQ(id, 151);
  FreeNameList(&except);
}

TEST_F(RecordStoreTest, DeleteRangeAndCopyType) {
  for (int32_t id : {10, 20, 30, 40}) Add(kSet1, id, 8, "r", static_cast<uint8_t>(id));
  // The range is given in ids and includes both ends: 20 and 30 go, 10 and 40 stay.
  ASSERT_TRUE(RecordStoreDeleteRange(store_, kSet1, 20, 30));
  EXPECT_EQ(RecordStoreCount(store_, kSet1), 2);
  int32_t id = 0;
  ASSERT_TRUE(RecordStoreIdAtIndex(store_, kSet1, 2, &id));
  EXPECT_EQ(id, 40);
  ASSERT_TRUE(RecordStoreDeleteRange(store_, kSet1, 0, 10));
  ASSERT_TRUE(RecordStoreIdAtIndex(store_, kSet1, 1, &id));
  EXPECT_EQ(id, 40);

  std::string targetPath = name_ + "_target.prf";
  DeleteFileAt(targetPath.c_str());
  // Opening an existing file must not create one, which also confirms that the target starts out
  // absent.
  FileHandle target = OpenExistingFile(targetPath.c_str());
  EXPECT_EQ(target, nullptr);
  target = OpenOrCreateFile("DeleteRangeAndCopyType_target.prf", kCases);
  ASSERT_NE(target, nullptr);
  Add(kGrad, 500, 3, "grad");
  ASSERT_TRUE(RecordStoreAdd(target, kGrad, 16000, "xyz", 3, "fixed"));
  ASSERT_TRUE(RecordStoreCopyType(store_, target, "Set1"));
  ASSERT_TRUE(RecordStoreIdAtIndex(target, kSet1, 1, &id));
  // A copied record gets a fresh id in the target instead of keeping 40. The highest id there is
  // 16000, so it becomes 16001.
  EXPECT_EQ(id, 16001);
  uint8_t data[8];
  ASSERT_TRUE(RecordStoreRead(target, kSet1, 16001, data, 8));
  EXPECT_EQ(std::vector<uint8_t>(data, data + 8), Bytes(8, 40));
  // Only the named type is copied: the target still has just its own record of the other type.
  EXPECT_EQ(RecordStoreCount(target, kGrad), 1);
  CloseFile(target);
  DeleteFileAt(targetPath.c_str());
}

TEST_F(RecordStoreTest, ThousandSlotsThenRefused) {
  // Each record stores its own id as four bytes of data, and the thousand of them use up the
  // directory.
  for (int32_t id = 0; id < kRecordSlots; ++id) ASSERT_TRUE(RecordStoreAdd(store_, kSet1, id, &id, 4, "")) << id;
  int32_t extra = 1;
  EXPECT_FALSE(RecordStoreAdd(store_, kSet1, 5000, &extra, 4, ""));
  // Id 999 already exists, so its slot serves the new record even though none is free.
  EXPECT_TRUE(RecordStoreAdd(store_, kSet1, 999, &extra, 4, "")) << "a replacement always finds its own slot";
  uint64_t size = 0;
  ASSERT_TRUE(GetFileSize(store_, &size));
  // Each record takes 64 bytes of name and 4 of data. The replacement has the same size, so the
  // total is unchanged.
  EXPECT_EQ(size, 20000u + 1000 * 68);
  ASSERT_TRUE(RecordStoreDeleteRange(store_, kSet1, 0, 989));
  EXPECT_EQ(RecordStoreCount(store_, kSet1), 10);
}

// A store opened without write access makes every write fail: adds, replaces
// and deletes must then leave the file byte for byte as it was.
TEST_F(RecordStoreTest, FailedWritesLeaveTheStoreAsItWas) {
  Add(kSet1, 200, 10, "A", 1);
  Add(kGrad, 201, 30, "B", 2);
  Add(kSet1, 202, 20, "C", 3);
  const auto before = FileBytes(store_);
  CloseFile(store_);
  // The handle is swapped for one that can only read, so the store's contents are as before but
  // writes through it fail.
  store_ = OpenFileForReading((name_ + ".prf").c_str());
  ASSERT_NE(store_, nullptr);
  auto data = Bytes(40, 9);
  EXPECT_FALSE(RecordStoreAdd(store_, kSet1, 300, data.data(), 40, "new"));
  EXPECT_FALSE(RecordStoreAdd(store_, kSet1, 200, data.data(), 40, "replacement"));
  EXPECT_FALSE(RecordStoreDelete(store_, kSet1, 200));
  // No id here lies in the range 0 to 0, and the call still reports false on this store.
  EXPECT_FALSE(RecordStoreDeleteRange(store_, kSet1, 0, 0));
  EXPECT_EQ(FileBytes(store_), before);
  CloseFile(store_);
  // TearDown writes the view and closes store_, so the test hands back an open handle.
  store_ = OpenExistingFile((name_ + ".prf").c_str());
  ASSERT_NE(store_, nullptr);
}

// Entries of a damaged directory whose record does not lie whole inside the
// file are left out: nothing reads, sizes or finds them, callers never
// allocate by their sizes, and the next write drops them from the directory.
TEST_F(RecordStoreTest, EntriesOutsideTheFileAreLeftOutAndDroppedByTheNextWrite) {
  Add(kSet1, 200, 10, "A", 1);
  Add(kSet1, 201, 10, "B", 2);
  Add(kSet1, 202, 10, "C", 3);
  // Values written over one slot's offset and size; the rest of the entry stays valid.
  struct Damage {
    int slot;
    uint32_t offset, size;
  };
  const Damage damages[] = {
      {1, 20074, 0x7FFFFFF0},  // a size far past the end: callers would allocate by it
      {2, 0xFFFFFFF0, 74},     // an offset near 4 GiB: offset + 64 wraps in 32 bits
  };
  for (const Damage& d : damages) {
    auto entry = EntryAt(FileBytes(store_), d.slot);
    entry.offset = d.offset;
    entry.size = d.size;
    // The entries are written straight into the directory with plain file calls, as the record
    // functions would not produce them.
    ASSERT_TRUE(WriteBytesAt(store_, d.slot * sizeof entry, &entry, sizeof entry));
  }
  const auto damaged = FileBytes(store_);
  uint32_t size = 0;
  std::vector<uint8_t> data(10);
  EXPECT_EQ(RecordStoreCount(store_, kSet1), 1);
  EXPECT_FALSE(RecordStoreSize(store_, kSet1, 201, &size));
  EXPECT_FALSE(RecordStoreRead(store_, kSet1, 202, data.data(), 10));
  // To a delete, a left-out entry is a record that doesn't exist, so the call fails without
  // writing.
  EXPECT_FALSE(RecordStoreDelete(store_, kSet1, 201));
  EXPECT_EQ(FileBytes(store_), damaged) << "reads leave the store as it is";
  ASSERT_TRUE(RecordStoreRead(store_, kSet1, 200, data.data(), 10));
  EXPECT_EQ(data, Bytes(10, 1));

  Add(kGrad, 300, 5, "D", 4);
  const auto file = FileBytes(store_);
  EXPECT_EQ(EntryAt(file, 1).type, kGrad) << "the new record takes the first dropped slot";
  // The add needed slot 1 only, yet slot 2 is cleared by the same write.
  EXPECT_FALSE(EntryAt(file, 2).used);
  EXPECT_EQ(RecordStoreCount(store_, kGrad), 1);
  // The dropped records' bytes stay in the file unused; the independent
  // reader, which wants stores without gaps, gets an empty store instead.
  ASSERT_TRUE(SetFileSize(store_, 0));
}

// A file cut inside its directory is refused by every read and left as it
// is; the first write copies its bytes aside and starts a new store.
TEST_F(RecordStoreTest, FileCutInsideTheDirectoryIsKeptAndSetAsideOnWrite) {
  Add(kSet1, 200, 10, "A", 1);
  // One byte short of the 20000 the directory needs, the smallest cut that makes it incomplete.
  ASSERT_TRUE(SetFileSize(store_, 19999));
  const auto cut = FileBytes(store_);
  const std::string aside = name_ + ".prf.damaged";
  // A copy left from before would make the check that reads set nothing aside fail.
  DeleteFileAt(aside.c_str());
  uint32_t size = 0;
  char name[kRecordNameSize];
  int32_t id = 0;
  EXPECT_EQ(RecordStoreCount(store_, kSet1), 0);
  EXPECT_FALSE(RecordStoreSize(store_, kSet1, 200, &size));
  EXPECT_FALSE(RecordStoreNameByIndex(store_, kSet1, 1, name));
  EXPECT_FALSE(RecordStoreFind(store_, kSet1, "A", &id));
  EXPECT_FALSE(RecordStoreDelete(store_, kSet1, 200));
  // The result is 127, the same as without a store, so it is not a usable id.
  EXPECT_EQ(RecordStoreUniqueId(store_, kSet1), kFirstUniqueRecordId - 1);
  EXPECT_FALSE(RecordStoreFreeId(store_, kSet1, &id, 128, 131)) << "no free id is offered from an unread directory";
  EXPECT_FALSE(RecordStoreFreeId(nullptr, kSet1, &id, 128, 131));
  EXPECT_EQ(FileBytes(store_), cut);
  EXPECT_FALSE(FileExists(aside.c_str()));

  Add(kSet1, 201, 10, "B", 2);
  FileHandle copy = OpenFileForReading(aside.c_str());
  ASSERT_NE(copy, nullptr) << "the damaged bytes are kept beside the store";
  EXPECT_EQ(FileBytes(copy), cut);
  CloseFile(copy);
  EXPECT_EQ(RecordStoreCount(store_, kSet1), 1);
  // The new store holds only the record just added, 20000 + 74 bytes. Record 200 survives only in
  // the copy.
  EXPECT_EQ(FileBytes(store_).size(), 20074u);
  EXPECT_EQ(RecordStoreCount(nullptr, kSet1), 0);
  EXPECT_FALSE(RecordStoreAdd(nullptr, kSet1, 1, "x", 1, ""));
}

// Ids run to the top of their range without a fresh id going negative.
TEST_F(RecordStoreTest, AFreshIdNeverWrapsPastTheTopId) {
  // With the top id taken, highest plus one would overflow. The search then goes upward from the
  // lowest fresh id instead; 128 is taken as well, so it gives 129.
  Add(kSet1, INT32_MAX, 4, "top");
  Add(kSet1, kFirstUniqueRecordId, 4, "first");
  EXPECT_EQ(RecordStoreUniqueId(store_, kSet1), kFirstUniqueRecordId + 1);
  EXPECT_EQ(RecordStoreUniqueIdAbove(store_, kSet1, 1000), 1001);
  // The only id above this floor is INT32_MAX, which is used, so the result falls below the floor.
  // Callers can't rely on it being larger than what they passed.
  EXPECT_EQ(RecordStoreUniqueIdAbove(store_, kSet1, INT32_MAX - 1), kFirstUniqueRecordId + 1);
}

// A store with a history of adds, replaces and deletes of several types, for
// the independent reader.
TEST_F(RecordStoreTest, MixedHistory) {
  // The type depends only on i, so the later deletes and replacements find the record first added
  // under the same id.
  auto typeOf = [](int i) { return i % 3 == 0 ? kSet1 : i % 3 == 1 ? kGrad : TagFromString("AB"); };
  // Sizes run from 0 to 96 bytes; the first record has a name but no data.
  for (int i = 0; i < 40; ++i)
    Add(typeOf(i), 128 + i, static_cast<size_t>(i * 13 % 97), ("Eintrag " + std::to_string(i)).c_str(),
        static_cast<uint8_t>(i));
  // Removes ten records, every fourth one, so the adds that follow meet free slots between used
  // ones.
  for (int i = 0; i < 40; i += 4) ASSERT_TRUE(RecordStoreDelete(store_, typeOf(i), 128 + i));
  // Replaces six records. Multiples of 4 were just deleted, so 16 and 36 are skipped; adding them
  // would create records again instead of replacing.
  for (int i = 1; i < 40; i += 5)
    if (i % 4 != 0) Add(typeOf(i), 128 + i, 33, "ersetzt", 99);
  // The id search looks at every type, so the type passed here makes no difference. The highest id
  // left is 167, which makes this one 168. The name starts with a byte above 127.
  Add(TagFromString("Thmb"), RecordStoreUniqueId(store_, 0), 5000, "\xC4nderung", 3);
}

}  // namespace
