// The file interface over POSIX descriptors (host checks).
#include "foundation/file_io.h"
#include "foundation/working_folder.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

// Owns one open descriptor. Wrap makes it on the heap and CloseFile closes and deletes it, so a
// handle must not be used after CloseFile.
struct PlatformFile {
  int fd;
};

namespace {

// Paths arrive in the system's form; separators become "/".
std::string Native(const char* path) {
  std::string native(path);
  for (char& c : native)
    if (c == '\\') c = '/';
  return native;
}

// Takes over the descriptor: it ends up either in the returned handle or closed, so the openers
// have nothing to clean up. A failed open arrives as a negative number and leaves as null.
FileHandle Wrap(int fd, bool exclusive) {
  if (fd < 0) return nullptr;
  // Not shared: a second opener for writing is refused, like a Windows share mode of 0.
  if (exclusive && flock(fd, LOCK_EX | LOCK_NB) != 0) {
    close(fd);
    return nullptr;
  }
  return new PlatformFile{fd};
}

}  // namespace

FileHandle OpenFileReadWrite(const char* path) { return Wrap(open(Native(path).c_str(), O_RDWR | O_CREAT, 0644), true); }
FileHandle OpenExistingFileReadWrite(const char* path) { return Wrap(open(Native(path).c_str(), O_RDWR), true); }
// Takes no lock, so reading can go on beside a writer; the writer's lock is advisory and stops
// only those who also ask for one.
FileHandle OpenFileForReading(const char* path) { return Wrap(open(Native(path).c_str(), O_RDONLY), false); }
FileHandle CreateFileForWriting(const char* path) {
  return Wrap(open(Native(path).c_str(), O_RDWR | O_CREAT | O_TRUNC, 0644), true);
}

void CloseFile(FileHandle file) {
  if (!file) return;
  // Closing the descriptor also gives up the lock taken in Wrap.
  close(file->fd);
  delete file;
}

bool ReadBytesAt(FileHandle file, uint64_t offset, void* buffer, uint32_t count) {
  if (!file) return false;
  auto* bytes = static_cast<char*>(buffer);
  while (count > 0) {
    ssize_t got = pread(file->fd, bytes, count, static_cast<off_t>(offset));
    if (got < 0 && errno == EINTR) continue;
    // A return of 0 is the end of the file. Asking for 10 bytes at offset 95 of a 100-byte file
    // gets 5, then 0, and fails with those 5 bytes already in the buffer.
    if (got <= 0) return false;
    bytes += got;
    offset += static_cast<uint64_t>(got);
    count -= static_cast<uint32_t>(got);
  }
  return true;
}

bool WriteBytesAt(FileHandle file, uint64_t offset, const void* buffer, uint32_t count) {
  if (!file) return false;
  auto* bytes = static_cast<const char*>(buffer);
  while (count > 0) {
    ssize_t put = pwrite(file->fd, bytes, count, static_cast<off_t>(offset));
    if (put < 0 && errno == EINTR) continue;
    // A failure part way leaves the pieces written so far in the file.
    if (put <= 0) return false;
    bytes += put;
    offset += static_cast<uint64_t>(put);
    count -= static_cast<uint32_t>(put);
  }
  return true;
}

bool GetFileSize(FileHandle file, uint64_t* size) {
  struct stat info;
  if (!file || fstat(file->fd, &info) != 0) return false;
  *size = static_cast<uint64_t>(info.st_size);
  return true;
}

bool SetFileSize(FileHandle file, uint64_t size) {
  return file && ftruncate(file->fd, static_cast<off_t>(size)) == 0;
}

const uint8_t* MapFileView(FileHandle file, uint64_t size) {
  uint64_t fileSize = 0;
  // A view past the end would fault where the file stops.
  if (!file || size == 0 || size > SIZE_MAX || !GetFileSize(file, &fileSize) || fileSize < size) return nullptr;
  void* view = mmap(nullptr, static_cast<size_t>(size), PROT_READ, MAP_SHARED, file->fd, 0);
  // mmap reports failure as MAP_FAILED, which is not null, so it is translated for callers that
  // test the pointer. A view outlives the closing of its file and lasts until UnmapFileView gets
  // it with the same size.
  return view == MAP_FAILED ? nullptr : static_cast<const uint8_t*>(view);
}

void UnmapFileView(const uint8_t* view, uint64_t size) {
  if (view) munmap(const_cast<uint8_t*>(view), static_cast<size_t>(size));
}

bool GetOpenFilePath(FileHandle file, char* path, uint32_t size) {
  if (!file || size == 0) return false;
  const std::string link = "/proc/self/fd/" + std::to_string(file->fd);
  const ssize_t length = readlink(link.c_str(), path, size - 1);
  // readlink writes no terminator and cuts silently, so a result that fills the room offered may
  // be incomplete and is refused: with a size of 16, paths of up to 14 characters pass.
  if (length <= 0 || static_cast<uint32_t>(length) >= size - 1) return false;
  path[length] = '\0';
  return true;
}

bool FileExists(const char* path) {
  struct stat info;
  return stat(Native(path).c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool DeleteFileAt(const char* path) { return unlink(Native(path).c_str()) == 0; }

FolderCreation CreateFolder(const char* path) {
  if (mkdir(Native(path).c_str(), 0755) == 0) return kFolderCreated;
  return errno == EEXIST ? kFolderExists : kFolderFailed;
}

bool FolderExists(const char* path) {
  struct stat info;
  return stat(Native(path).c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool RemoveFolder(const char* path) { return rmdir(Native(path).c_str()) == 0; }

bool ForEachFileInFolder(const char* folder, void (*visit)(const char* name, void* context), void* context) {
  std::string base = Native(folder);
  DIR* dir = opendir(base.c_str());
  if (!dir) return false;
  if (base.empty() || base.back() != '/') base += '/';
  while (dirent* entry = readdir(dir)) {
    struct stat info;
    // Asks about the full path, since the bare entry name would be looked up in the working
    // folder. Subfolders fail the regular-file test, as do the entries for the folder itself and
    // its parent. A visitor that keeps the name must copy it.
    if (stat((base + entry->d_name).c_str(), &info) == 0 && S_ISREG(info.st_mode)) visit(entry->d_name, context);
  }
  closedir(dir);
  return true;
}

bool SetPathAttributes(const char*, uint32_t) { return true; }

bool GetFileStamp(const char* path, FileStamp* stamp) {
  struct stat info;
  if (stat(Native(path).c_str(), &info) != 0) return false;
  // 100 ns ticks since 1601, as the product's file times count.
  const uint64_t kEpochDifference = 11644473600ull;
  // Moves Unix seconds to the 1601 epoch before scaling: 1 second and 500 ns into 1970 gives
  // 116444736010000005 ticks.
  uint64_t ticks = (static_cast<uint64_t>(info.st_mtim.tv_sec) + kEpochDifference) * 10000000ull +
                   static_cast<uint64_t>(info.st_mtim.tv_nsec) / 100;
  stamp->timeLow = static_cast<uint32_t>(ticks);
  stamp->timeHigh = static_cast<uint32_t>(ticks >> 32);
  uint64_t size = static_cast<uint64_t>(info.st_size);
  stamp->sizeHigh = static_cast<uint32_t>(size >> 32);
  stamp->sizeLow = static_cast<uint32_t>(size);
  return true;
}

bool GetTemporaryFolder(char* folder, uint32_t size) {
  const char* temp = std::getenv("TMPDIR");
  // An empty variable counts as unset, which also keeps the look at the last character below
  // inside the string.
  if (!temp || !temp[0]) temp = "/tmp";
  const char* separator = temp[std::strlen(temp) - 1] == '/' ? "" : "/";
  int length = std::snprintf(folder, size, "%s%s", temp, separator);
  // snprintf returns the length it needed, so a value of size or more means the path was cut:
  // /tmp/ needs a size of at least 6.
  return length > 0 && static_cast<uint32_t>(length) < size;
}

bool GetWorkingFolder(char* folder, uint32_t size) {
  // Holds one byte back from getcwd so that the slash added below still fits before the
  // terminator. The root folder already ends in a slash and gets no second one.
  if (size < 2 || !getcwd(folder, size - 1)) return false;
  const size_t length = std::strlen(folder);
  if (folder[length - 1] != '/') std::strcpy(folder + length, "/");
  return true;
}
