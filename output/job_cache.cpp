/*
 * Gives job entries lasting copies of the previews they were made from, and chooses the folder
 * where a new job puts its output. A copy is named after the creation time of the current preview,
 * so entries made from an unchanged preview share one file. The path grows from the settings
 * folder to the jobs folder to the job's own folder, the last two made on demand. The block-wise
 * file copy at the end also serves job files and entries.
 */
#include "output/job_cache.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <vector>

#include "foundation/file_io.h"
#include "foundation/geometry.h"
#include "foundation/memory.h"
#include "foundation/paths.h"
#include "foundation/record_store.h"
#include "foundation/settings_folders.h"
#include "foundation/system.h"
#include "output/app_store_access.h"
#include "output/job_list.h"
#include "output/output_names.h"
#include "records/frame_record.h"
#include "session/device_platform.h"
#include "session/preview_files.h"

namespace {

// The preview file of the kind copied into the job's folder under its cache name.
bool CacheFile(const JobList& list, PreviewFileKind kind, char* name) {
  name[0] = '\0';
  char current[kPathSize];
  CacheTime time;
  if (!PreviewFilePath(kind, current) || !FileExists(current) || !FileCreationLocalTime(current, &time)) return false;
  // The name is set before the copy is tried, so an entry can refer to a file that an earlier
  // entry cached; the false that follows then only means that nothing was copied.
  MakeCacheFileName(time, FileNamePart(current), name);
  char folder[kPathSize];
  if (!name[0] || !JobCacheFolder(list, folder) || std::strlen(folder) + std::strlen(name) >= sizeof folder)
    return false;
  std::strcat(folder, name);
  return !FileExists(folder) && CopyFileContents(current, folder);
}

// The cast to unsigned char matters for accented letters: tolower is undefined for negative values
// other than EOF.
void LowerCase(char* text) {
  for (; *text; ++text) *text = static_cast<char>(std::tolower(static_cast<unsigned char>(*text)));
}

}  // namespace

bool MakeCacheFileName(const CacheTime& t, const char* previewName, char* out) {
  out[0] = '\0';
  const char* bracket = std::strchr(previewName, '(');
  if (!bracket) return false;
  // In "Preview (1).tmp" the bracket is at 8, so 7 characters stay and the space goes.
  const size_t cut = bracket > previewName ? static_cast<size_t>(bracket - previewName - 1) : 0;
  char text[64];
  std::snprintf(text, sizeof text, "%04d%02d%02d%02d%02d%02d%02d%03d %.*s", t.year, t.month, t.dayOfWeek, t.day,
                t.hour, t.minute, t.second, t.milliseconds, static_cast<int>(cut), previewName);
  // With a four-digit year the time takes 19 characters and the space one, which leaves 12 for the
  // name.
  std::strncpy(out, text, 32);
  out[32] = '\0';
  return true;
}

bool JobsFolderPath(char* path) {
  if (!GetSettingsFolder(path)) return false;
  char name[64] = {};
  LoadResourceString(GetModuleInstance(), kJobsFolderString, name, sizeof name);
  if (!AppendToPath(path, name) || !AppendToPath(path, "\\")) return false;
  switch (CreateFolder(path)) {
    case kFolderExists: return true;
    case kFolderCreated: MarkFolderWithIcon(path, kJobsFolderIconGroup, "JobsFolder", kJobsFolderTipString); return false;
    default: return false;
  }
}

bool JobCacheFolder(const JobList& list, char* path) {
  JobsFolderPath(path);
  // The result of JobsFolderPath is false for a folder made just now as well, so the path is
  // tested instead.
  if (!path[0]) return false;
  char name[40];
  list.GetName(name);
  if (!AppendToPath(path, name) || !AppendToPath(path, "\\")) return false;
  return CreateFolder(path) != kFolderFailed;
}

bool CachePreviewFile(const JobList& list, char* name) { return CacheFile(list, kPreviewFile, name); }

bool CacheZoomFile(const JobList& list, char* name, const FrameRecord& frame) {
  name[0] = '\0';
  char path[kPathSize];
  if (!PreviewFilePath(kZoomFile, path)) return false;
  FileHandle file = OpenFileForReading(path);
  DRect area = {};
  const bool read = file && ReadBytesAt(file, 0, &area, sizeof area);
  CloseFile(file);
  const DRect frameRect = {frame.originX, frame.originY, frame.width, frame.height};
  if (!read || !IsDRectInside(frameRect, area)) return false;
  return CacheFile(list, kZoomFile, name);
}

void InitDefaultOutputFolder(char* folder) {
  folder[0] = '\0';
  const bool stored = WithAppStore([folder](FileHandle store) {
    return RecordStoreRead(store, kJobFolderRecordType, kJobFolderRecordId, folder, kPathSize);
  });
  char outputPath[kPathSize];
  if (stored && folder[0]) {
    // The stored record may fill the whole buffer without a terminator.
    folder[kPathSize - 1] = '\0';
  } else if (LoadOutputPath(outputPath)) {
    GetParentPath(outputPath);
    std::strcpy(folder, outputPath);
  } else if (!GetCurrentFolder(folder, kPathSize) && !GetTemporaryFolder(folder, kPathSize)) {
    std::strcpy(folder, "c:\\");
  }
  LowerCase(folder);
}

bool CopyFileContents(const char* from, const char* to) {
  FileHandle in = OpenFileForReading(from);
  uint64_t size = 0;
  if (!in || !GetFileSize(in, &size)) {
    CloseFile(in);
    return false;
  }
  FileHandle out = CreateFileForWriting(to);
  bool ok = out != nullptr;
  std::vector<uint8_t> buffer(1 << 16);
  // 150000 bytes go as 65536, 65536 and 18928; an empty file skips the loop and gives an empty
  // copy.
  for (uint64_t at = 0; ok && at < size; at += buffer.size()) {
    const uint32_t count = static_cast<uint32_t>(size - at < buffer.size() ? size - at : buffer.size());
    ok = ReadBytesAt(in, at, buffer.data(), count) && WriteBytesAt(out, at, buffer.data(), count);
  }
  CloseFile(in);
  CloseFile(out);
  // A partial copy must not stay: CacheFile would find it by name and never replace it.
  if (!ok) DeleteFileAt(to);
  return ok;
}
