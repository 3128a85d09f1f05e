// Exact reads and writes at offsets, on both platforms.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "foundation/file_io.h"
#include "foundation/folder_tools.h"
#include "foundation/name_list.h"

namespace {

// Exercises the file layer on one scratch file in the working directory, and the folder calls on a
// scratch folder. The file tests share this name, so they delete any leftover first and remove the
// file at the end; two of them running at once in the same directory would disturb each other. The
// tests go from reads and writes at given offsets, through blocks that carry their own offset, to
// mapped views and the rules for opening.
const char* kPath = "file_io_test.bin";

TEST(FileIo, WritesAndReadsExactCountsAtOffsets) {
  DeleteFileAt(kPath);
  FileHandle file = OpenFileReadWrite(kPath);
  ASSERT_NE(file, nullptr);
  ASSERT_TRUE(WriteBytesAt(file, 0, "abcdef", 6));
  ASSERT_TRUE(WriteBytesAt(file, 10, "XY", 2));  // past the end: the gap reads as zeros
  uint64_t size = 0;
  ASSERT_TRUE(GetFileSize(file, &size));
  EXPECT_EQ(size, 12u);
  char buffer[12];
  ASSERT_TRUE(ReadBytesAt(file, 0, buffer, 12));
  // Compared as memory because the four zero bytes of the gap would end a string comparison early.
  EXPECT_EQ(std::memcmp(buffer, "abcdef\0\0\0\0XY", 12), 0);
  // Only bytes 8 to 11 exist, four of the five asked for.
  EXPECT_FALSE(ReadBytesAt(file, 8, buffer, 5)) << "a short read is a failure";
  ASSERT_TRUE(SetFileSize(file, 3));
  ASSERT_TRUE(GetFileSize(file, &size));
  EXPECT_EQ(size, 3u);
  CloseFile(file);
  EXPECT_TRUE(FileExists(kPath));
  EXPECT_TRUE(DeleteFileAt(kPath));
  EXPECT_FALSE(FileExists(kPath));
}

// Blocks follow each other; a short read fails and leaves the offset where it was.
TEST(FileIo, BlocksMoveTheOffsetOnlyWhenWhole) {
  DeleteFileAt(kPath);
  FileHandle file = OpenFileReadWrite(kPath);
  ASSERT_NE(file, nullptr);
  // The caller owns the offset; each successful block moves it by its own length, here 0 to 4 to
  // 8.
  uint64_t at = 0;
  ASSERT_TRUE(WriteBlockExact(file, &at, "head", 4));
  ASSERT_TRUE(WriteBlockExact(file, &at, "body", 4));
  EXPECT_EQ(at, 8u);
  char buffer[8] = {};
  at = 0;
  ASSERT_TRUE(ReadBlockExact(file, &at, buffer, 4));
  EXPECT_EQ(std::memcmp(buffer, "head", 4), 0);
  // The offset has to stay at 4 after this failure, as the next read takes the same block again
  // with the right length.
  EXPECT_FALSE(ReadBlockExact(file, &at, buffer, 5)) << "only four bytes are left";
  EXPECT_EQ(at, 4u);
  ASSERT_TRUE(ReadBlockExact(file, &at, buffer, 4));
  EXPECT_EQ(std::memcmp(buffer, "body", 4), 0);
  EXPECT_EQ(at, 8u);
  EXPECT_FALSE(WriteBlockExact(nullptr, &at, "x", 1));
  EXPECT_EQ(at, 8u);
  CloseFile(file);
  EXPECT_TRUE(DeleteFileAt(kPath));
}

// A view shows what was written, also bytes written after the last read;
// a size past the end of the file gives no view (it would fault there).
TEST(FileIo, ViewsShowTheWrittenBytesAndStopAtTheEnd) {
  DeleteFileAt(kPath);
  FileHandle file = CreateFileForWriting(kPath);
  ASSERT_NE(file, nullptr);
  std::vector<uint8_t> bytes(70000);
  // The term i * 7 alone repeats after 256 bytes. Adding i / 251 makes later stretches differ:
  // byte 0 is 0 but byte 256 is 1793 mod 256 = 1, so a view shifted by 256 would be noticed.
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(i * 7 + i / 251);
  ASSERT_TRUE(WriteBytesAt(file, 0, bytes.data(), static_cast<uint32_t>(bytes.size())));
  const uint8_t* view = MapFileView(file, bytes.size());
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(std::memcmp(view, bytes.data(), bytes.size()), 0);
  // Unmapping takes the size the view was mapped with, so the caller has to keep it along with the
  // pointer.
  UnmapFileView(view, bytes.size());
  view = MapFileView(file, 100);
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(std::memcmp(view, bytes.data(), 100), 0);
  UnmapFileView(view, 100);
  EXPECT_EQ(MapFileView(file, bytes.size() + 1), nullptr);
  // An empty view and a null handle are refused with null as well, so callers need just one check.
  EXPECT_EQ(MapFileView(file, 0), nullptr);
  EXPECT_EQ(MapFileView(nullptr, 10), nullptr);
  CloseFile(file);
  EXPECT_TRUE(DeleteFileAt(kPath)) << "no view keeps the file";
}

TEST(FileIo, ExistingOnlyAndNotShared) {
  DeleteFileAt(kPath);
  // Neither of these two calls creates a missing file; OpenFileReadWrite below does.
  EXPECT_EQ(OpenExistingFileReadWrite(kPath), nullptr);
  EXPECT_EQ(OpenFileForReading(kPath), nullptr);
  FileHandle first = OpenFileReadWrite(kPath);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(OpenExistingFileReadWrite(kPath), nullptr) << "a store is not shared with other writers";
  CloseFile(first);
  FileHandle again = OpenExistingFileReadWrite(kPath);
  EXPECT_NE(again, nullptr);
  CloseFile(again);
  // Closing a null handle is allowed, so callers may close the result of a failed open without a
  // check.
  CloseFile(nullptr);
  DeleteFileAt(kPath);
}

// Callback for ForEachFileInFolder. The context is the address of the caller's list head, which is
// replaced by the head that PushNameNode returns; the caller frees the list.
void Gather(const char* name, void* context) {
  auto** list = static_cast<NameNode**>(context);
  *list = PushNameNode(*list, name);
}

// Folders in the system's form ("\\" separators) on both platforms.
TEST(Folders, CreateListAndDeleteWithTheirFiles) {
  const char* folder = "folder_test\\";
  DeleteFolder(folder);
  EXPECT_EQ(CreateFolder(folder), kFolderCreated);
  EXPECT_EQ(CreateFolder(folder), kFolderExists);
  EXPECT_TRUE(FolderExists(folder));
  // The files stay empty; they are closed at once so that no open handle stands in the way of the
  // deletes below.
  for (const char* name : {"folder_test\\a.prf", "folder_test\\b.txt"}) CloseFile(CreateFileForWriting(name));
  EXPECT_EQ(CreateFolder("folder_test\\inner\\"), kFolderCreated);
  NameNode* names = nullptr;
  ASSERT_TRUE(ForEachFileInFolder(folder, Gather, &names));
  int position = 0;
  EXPECT_TRUE(FindNameInList("a.prf", names, &position));
  EXPECT_TRUE(FindNameInList("b.txt", names, &position));
  EXPECT_FALSE(FindNameInList("inner", names, &position)) << "folders are not listed";
  FreeNameList(&names);
  // A failed DeleteFolder is not undone: the files directly inside are already deleted when the
  // sub-folder makes it fail.
  EXPECT_FALSE(DeleteFolder(folder)) << "a sub-folder keeps the folder";
  EXPECT_FALSE(FileExists("folder_test\\a.prf")) << "but its files are gone";
  // Once the inner folder is gone, the same DeleteFolder call succeeds.
  EXPECT_TRUE(RemoveFolder("folder_test\\inner\\"));
  EXPECT_TRUE(DeleteFolder(folder));
  EXPECT_FALSE(FolderExists(folder));
  // Just the last folder of a path is created; a missing parent is a failure, not something to
  // fill in.
  EXPECT_EQ(CreateFolder("no_such_parent\\child\\"), kFolderFailed);
  EXPECT_FALSE(ForEachFileInFolder("no_such_parent\\", Gather, &names));
}

}  // namespace
