// The file interface over Win32 file handles (the product).
#include <windows.h>

#include <cstring>
#include <string>

#include "foundation/file_io.h"
#include "foundation/working_folder.h"

namespace {

// Turns Win32's INVALID_HANDLE_VALUE into null, so a failed open can be told by a plain null
// check.
FileHandle Open(const char* path, DWORD access, DWORD share, DWORD disposition) {
  HANDLE h = CreateFileA(path, access, share, nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
  return h == INVALID_HANDLE_VALUE ? nullptr : reinterpret_cast<FileHandle>(h);
}

HANDLE Native(FileHandle file) { return reinterpret_cast<HANDLE>(file); }

// Offsets count from the start of the file; Win32 accepts one past the end, which lets
// WriteBytesAt and SetFileSize grow a file.
bool Seek(FileHandle file, uint64_t offset) {
  LARGE_INTEGER position;
  position.QuadPart = static_cast<LONGLONG>(offset);
  return SetFilePointerEx(Native(file), position, nullptr, FILE_BEGIN) != 0;
}

}  // namespace

// A missing file is created and an existing one keeps its content. Share mode 0 keeps other opens
// out until the handle is closed.
FileHandle OpenFileReadWrite(const char* path) {
  return Open(path, GENERIC_READ | GENERIC_WRITE, 0, OPEN_ALWAYS);
}
FileHandle OpenExistingFileReadWrite(const char* path) {
  return Open(path, GENERIC_READ | GENERIC_WRITE, 0, OPEN_EXISTING);
}
// Other readers may share the file, but the open fails while someone holds it for writing.
FileHandle OpenFileForReading(const char* path) {
  return Open(path, GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING);
}
// An existing file is emptied at once.
FileHandle CreateFileForWriting(const char* path) {
  return Open(path, GENERIC_READ | GENERIC_WRITE, 0, CREATE_ALWAYS);
}

void CloseFile(FileHandle file) {
  if (file) CloseHandle(Native(file));
}

// The offset is set by a seek, not passed in an OVERLAPPED: given one, Wine
// asks its server about a completion port on every read and write, which costs
// more than the many small reads and writes themselves (strips, tiles). A
// handle is used by one thread at a time, so its position is the call's own.
bool ReadBytesAt(FileHandle file, uint64_t offset, void* buffer, uint32_t count) {
  if (!file) return false;
  DWORD got = 0;
  // ReadFile also succeeds at the end of the file with fewer bytes, so got is compared: 10 bytes
  // asked for at offset 95 of a 100-byte file read 5 and give false.
  return Seek(file, offset) && ReadFile(Native(file), buffer, count, &got, nullptr) && got == count;
}

bool WriteBytesAt(FileHandle file, uint64_t offset, const void* buffer, uint32_t count) {
  if (!file) return false;
  DWORD put = 0;
  return Seek(file, offset) && WriteFile(Native(file), buffer, count, &put, nullptr) && put == count;
}

bool GetFileSize(FileHandle file, uint64_t* size) {
  LARGE_INTEGER value;
  if (!file || !GetFileSizeEx(Native(file), &value)) return false;
  *size = static_cast<uint64_t>(value.QuadPart);
  return true;
}

bool SetFileSize(FileHandle file, uint64_t size) {
  // The end is set at the file position, so the seek must come first; the same steps cut or
  // lengthen the file.
  return file && Seek(file, size) && SetEndOfFile(Native(file));
}

const uint8_t* MapFileView(FileHandle file, uint64_t size) {
  uint64_t fileSize = 0;
  // A view cannot reach past the end of a read-only mapping, so a file shorter than size is
  // refused. The SIZE_MAX test matters in 32-bit builds, where the cast to SIZE_T below would drop
  // the high half.
  if (!file || size == 0 || size > SIZE_MAX || !GetFileSize(file, &fileSize) || fileSize < size) return nullptr;
  HANDLE mapping = CreateFileMappingA(Native(file), nullptr, PAGE_READONLY, 0, 0, nullptr);
  if (!mapping) return nullptr;
  void* view = MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, static_cast<SIZE_T>(size));
  // The view keeps the mapping alive.
  CloseHandle(mapping);
  return static_cast<const uint8_t*>(view);
}

void UnmapFileView(const uint8_t* view, uint64_t) {
  if (view) UnmapViewOfFile(view);
}

bool GetOpenFilePath(FileHandle file, char* path, uint32_t size) {
  // Looked up by name: systems before Vista do not have it.
  using FinalPathName = DWORD(WINAPI*)(HANDLE, LPSTR, DWORD, DWORD);
  static const auto finalPathName = reinterpret_cast<FinalPathName>(
      GetProcAddress(GetModuleHandleA("kernel32.dll"), "GetFinalPathNameByHandleA"));
  char full[MAX_PATH * 2];
  if (!file || !finalPathName) return false;
  // On success the length leaves out the closing zero; when full is too small it is the size
  // needed, which the next test catches.
  const DWORD length = finalPathName(Native(file), full, sizeof full, 0);
  if (length == 0 || length >= sizeof full) return false;
  // The name comes with the long-path prefix: "\\?\C:\..." or "\\?\UNC\server\...".
  std::string name(full, length);
  // The longer prefix is tested first because the shorter one matches it too. For
  // \\?\UNC\server\share, substr(7) is \server\share and the added backslash makes \\server\share.
  if (name.rfind("\\\\?\\UNC\\", 0) == 0) {
    name = "\\" + name.substr(7);
  } else if (name.rfind("\\\\?\\", 0) == 0) {
    name = name.substr(4);
  }
  if (name.size() >= size) return false;
  std::memcpy(path, name.c_str(), name.size() + 1);
  return true;
}

bool FileExists(const char* path) {
  DWORD attributes = GetFileAttributesA(path);
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool DeleteFileAt(const char* path) { return DeleteFileA(path) != 0; }

FolderCreation CreateFolder(const char* path) {
  if (CreateDirectoryA(path, nullptr)) return kFolderCreated;
  return GetLastError() == ERROR_ALREADY_EXISTS ? kFolderExists : kFolderFailed;
}

bool FolderExists(const char* path) {
  DWORD attributes = GetFileAttributesA(path);
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool RemoveFolder(const char* path) { return RemoveDirectoryA(path) != 0; }

bool ForEachFileInFolder(const char* folder, void (*visit)(const char* name, void* context), void* context) {
  std::string pattern(folder);
  if (pattern.empty() || (pattern.back() != '\\' && pattern.back() != '/')) pattern += '\\';
  pattern += '*';
  WIN32_FIND_DATAA found;
  HANDLE search = FindFirstFileA(pattern.c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return false;
  do {
    // The entries . and .. are directories, so this test drops them too; visit gets the bare name
    // without the folder, valid only during the call.
    if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) visit(found.cFileName, context);
  } while (FindNextFileA(search, &found));
  FindClose(search);
  return true;
}

bool SetPathAttributes(const char* path, uint32_t attributes) {
  DWORD flags = 0;
  if (attributes & kAttributeReadOnly) flags |= FILE_ATTRIBUTE_READONLY;
  if (attributes & kAttributeHidden) flags |= FILE_ATTRIBUTE_HIDDEN;
  if (attributes & kAttributeSystem) flags |= FILE_ATTRIBUTE_SYSTEM;
  // Win32 expresses "no attributes" as FILE_ATTRIBUTE_NORMAL, so passing 0 clears the three flags.
  if (flags == 0) flags = FILE_ATTRIBUTE_NORMAL;
  return SetFileAttributesA(path, flags) != 0;
}

bool GetFileStamp(const char* path, FileStamp* stamp) {
  WIN32_FILE_ATTRIBUTE_DATA data;
  if (!GetFileAttributesExA(path, GetFileExInfoStandard, &data)) return false;
  stamp->timeLow = data.ftLastWriteTime.dwLowDateTime;
  stamp->timeHigh = data.ftLastWriteTime.dwHighDateTime;
  stamp->sizeHigh = data.nFileSizeHigh;
  stamp->sizeLow = data.nFileSizeLow;
  return true;
}

bool GetTemporaryFolder(char* folder, uint32_t size) {
  DWORD length = GetTempPathA(size, folder);
  // A too small buffer makes GetTempPathA return the size needed, which is not below size.
  return length > 0 && length < size;
}

bool GetWorkingFolder(char* folder, uint32_t size) {
  const DWORD length = GetCurrentDirectoryA(size, folder);
  if (length == 0 || length + 1 >= size) return false;
  if (folder[length - 1] != '\\') std::strcpy(folder + length, "\\");
  return true;
}
