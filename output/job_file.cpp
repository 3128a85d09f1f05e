/*
 * Stores a job as one file in its own folder, reads it back, and carries entries through the
 * clipboard as the same kind of records. Saving settles the folder first, then names the job,
 * writes the file and finally purges cache files that no entry refers to. Reading takes the header
 * and then the records one by one, where each length is checked before it is used. Pasting walks a
 * block in memory in the same way, but takes entries only from a job of the same vendor and gives
 * their frames unique names.
 */
#include "output/job_file.h"

#include <cstring>
#include <string>

#include "foundation/dialogs/alerts.h"
#include "foundation/folder_tools.h"
#include "foundation/paths.h"
#include "foundation/pstring.h"
#include "foundation/text_field.h"
#include "output/job_cache.h"
#include "output/job_list.h"
#include "output/job_records.h"
#include "output/job_run.h"
#include "output/output_names.h"
#include "output/resource_text.h"
#include "state/data_source_state.h"

namespace {

constexpr const char* kJobFileExtension = ".qbj";

std::string JobName(const JobList& list) {
  char name[kJobNameSize + 1] = {};
  list.GetName(name);
  return name;
}

// Only the job's own file is kept from copies and purges: a cache file whose
// name merely begins with the job's name (job "2", file "2024...") is not it.
bool IsJobFileName(const char* file, const std::string& jobName) {
  return SamePathText(file, (jobName + kJobFileExtension).c_str());
}

// Callers create and delete files in these folders, so the names are gathered completely before
// any file is touched. The callback captures nothing and gets the vector through its context
// pointer.
std::vector<std::string> FolderFiles(const std::string& folder) {
  std::vector<std::string> names;
  const auto keep = [](const char* name, void* context) {
    static_cast<std::vector<std::string>*>(context)->push_back(name);
  };
  ForEachFileInFolder(folder.c_str(), keep, &names);
  return names;
}

// The old folder's cache files copied into the new one, none replaced.
bool CopyCacheFiles(const std::string& from, const std::string& to, const std::string& jobName) {
  if (CreateFolder(to.c_str()) == kFolderFailed) return false;
  for (const std::string& name : FolderFiles(from)) {
    // The old job file is not copied, since WriteJobFile writes a new one under the new name.
    if (IsJobFileName(name.c_str(), jobName)) continue;
    // The source folder ends with a separator, the target folder does not.
    const std::string target = to + "\\" + name;
    if (FileExists(target.c_str()) || !CopyFileContents((from + name).c_str(), target.c_str())) return false;
  }
  return true;
}

// Any answer but OK, such as closing the box, keeps the existing job.
bool KeepsExistingJob() {
  return ShowMessageBox(gJobManagerWindow, ResourceText(kWarningCaptionString).c_str(), ResourceText(kJobExistsString).c_str(),
                        kBoxOkCancel | kBoxIconExclamation, kWarningCaptionString, kJobExistsString) != kAnswerOk;
}

// Steps of a store under another name: the new folder made (copy) or moved there (rename).
bool MoveOrCopyJobFolder(const JobList& list, const char* name, bool asCopy) {
  char oldFolder[kPathSize];
  char jobs[kPathSize];
  // Makes the old folder when the job has none yet, so that there is something to move or copy
  // from.
  if (!JobCacheFolder(list, oldFolder)) return false;
  JobsFolderPath(jobs);
  const std::string newFolder = std::string(jobs) + name;
  if (FolderExists(newFolder.c_str())) {
    if (KeepsExistingJob()) return false;
    // The old contents must go first, because CopyCacheFiles gives up at the first file that
    // already exists in the target.
    DeleteFolder(newFolder.c_str());
  }
  if (asCopy) return CopyCacheFiles(oldFolder, newFolder, JobName(list));
  std::string from(oldFolder);
  from.pop_back();  // the folder itself, without its separator
  // A rename takes the old job file along: with job "A" renamed to "B", "A.qbj" arrives in folder
  // "B" and is deleted by the purge after "B.qbj" is written.
  return MoveJobFolder(from.c_str(), newFolder.c_str());
}

bool WriteWholeFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  FileHandle file = CreateFileForWriting(path.c_str());
  if (!file) return false;
  const bool written = WriteBytesAt(file, 0, bytes.data(), static_cast<uint32_t>(bytes.size()));
  CloseFile(file);
  return written;
}

void AppendBytes(std::vector<uint8_t>* out, const void* data, size_t size) {
  const uint8_t* bytes = static_cast<const uint8_t*>(data);
  out->insert(out->end(), bytes, bytes + size);
}

}  // namespace

JobFileHeader MakeJobFileHeader(const JobList& list, uint32_t count) {
  // Zeroed first, so that the model name, the reserved bytes and the unused ends of the text
  // fields are stored as zeros.
  JobFileHeader header = {};
  const unsigned char* vendor = list.VendorName();
  // The first byte counts the characters after it: a length of 10 copies 11 bytes, and the field's
  // 64 bytes are the upper limit.
  const size_t vendorBytes = vendor[0] < sizeof header.vendorName ? vendor[0] + 1u : sizeof header.vendorName;
  std::memcpy(header.vendorName, vendor, vendorBytes);
  char folder[kOutputFolderSize] = {};
  list.GetOutputFolder(folder);
  CopyTextToField(header.outputFolder, sizeof header.outputFolder, folder);
  header.outputFormat = static_cast<uint32_t>(list.OutputFormat());
  header.count = count;
  return header;
}

bool WriteJobFile(JobList* list, const char* name, bool asCopy) {
  // Under the job's own name a copy would delete the folder it copies from.
  if (!SamePathText(name, JobName(*list).c_str()) && !MoveOrCopyJobFolder(*list, name, asCopy)) return false;
  // The folder step above finds the old folder by the job's old name, so the name changes only
  // after it.
  list->SetName(name);
  char folder[kPathSize];
  if (!JobCacheFolder(*list, folder)) return false;
  std::vector<uint8_t> bytes;
  const uint32_t version = kJobFileVersion;
  AppendBytes(&bytes, &version, sizeof version);
  const JobFileHeader header = MakeJobFileHeader(*list, static_cast<uint32_t>(list->Count()));
  AppendBytes(&bytes, &header, sizeof header);
  for (JobNode* node = list->Head(); node; node = node->next) WriteJobItem(*node->item, &bytes);
  if (!WriteWholeFile(std::string(folder) + name + kJobFileExtension, bytes)) return false;
  list->MarkStored();
  // Purging waits until the new file is written; a save that fails earlier deletes no cache file.
  PurgeUnusedCacheFiles(*list);
  return true;
}

bool ReadJobFileHeader(FileHandle file, JobFileHeader* header, uint32_t* version) {
  *header = {};
  if (!ReadBytesAt(file, 0, version, sizeof *version) || !IsKnownJobFileVersion(*version)) return false;
  if (*version == kJobFileVersion) {
    if (!ReadBytesAt(file, 4, header, sizeof *header)) return false;
  } else {
    uint8_t old[kOldJobHeaderSize];
    if (!ReadBytesAt(file, 4, old, sizeof old)) return false;
    // The first 384 bytes are alike in both headers. Only the count moves, from 384 to 644, and
    // the output format keeps the zero set above.
    std::memcpy(header, old, kOldJobHeaderCount);
    std::memcpy(&header->count, old + kOldJobHeaderCount, sizeof header->count);
  }
  // The names must lie inside their fields.
  return header->vendorName[0] < sizeof header->vendorName &&
         std::memchr(header->outputFolder, 0, sizeof header->outputFolder) != nullptr;
}

bool ReadJobFile(JobList* list, FileHandle file, uint32_t count, uint32_t version) {
  if (!IsKnownJobFileVersion(version)) return false;
  // The first record starts at 4 + 648 = 652 in version 5 and at 4 + 388 = 392 before. A version 5
  // record of 5024 bytes at 652 puts the next one at 652 + 4 + 5024 = 5680.
  uint64_t offset = 4 + (version == kJobFileVersion ? sizeof(JobFileHeader) : kOldJobHeaderSize);
  bool failed = false;
  std::vector<uint8_t> record;
  for (uint32_t i = 0; i < count && !failed; ++i) {
    uint32_t length = 0;
    // A length no version allows is refused before anything is allocated for it.
    failed = !ReadBytesAt(file, offset, &length, sizeof length) || length < SmallestJobRecord(version) ||
             length > LargestJobRecord(version);
    if (failed) break;
    record.resize(length);
    failed = !ReadBytesAt(file, offset + 4, record.data(), length) ||
             !CreateJobItemFromRecord(list, record.data(), length, version, 0, true);
    offset += 4 + uint64_t(length);
  }
  for (JobNode* node = list->Head(); node; node = node->next) node->item->EndReading();
  // Needed besides EndReading: when "Alle Löschen" has dropped every file entry, none is left to
  // clear the answers, and they would reach the next job.
  ForgetMissingFileAnswers();
  if (!failed) list->MarkRead();
  return !failed;
}

void PurgeUnusedCacheFiles(const JobList& list) {
  char folder[kPathSize];
  if (!JobCacheFolder(list, folder)) return;
  const std::string jobName = JobName(list);
  std::vector<std::string> unused;
  for (const std::string& name : FolderFiles(folder)) {
    if (IsJobFileName(name.c_str(), jobName)) continue;
    bool referenced = false;
    // One entry that names the file is enough to keep it, since several entries can share a cached
    // preview.
    for (JobNode* node = list.Head(); node && !referenced; node = node->next)
      referenced = name == node->item->previewCacheName || name == node->item->zoomCacheName;
    if (!referenced) unused.push_back(name);
  }
  for (const std::string& name : unused) DeleteFileAt((std::string(folder) + name).c_str());
}

std::vector<uint8_t> MakeJobClipboardBlock(const JobList& list, const int16_t* rows, int16_t count) {
  std::vector<uint8_t> block;
  const JobFileHeader header = MakeJobFileHeader(list, static_cast<uint32_t>(count < 0 ? 0 : count));
  AppendBytes(&block, &header, sizeof header);
  // Rows count from 0 and nodes from 1, so row 0 is node 1. A row without an entry is skipped, and
  // the header's count may then exceed the records; pasting also stops at the end of the block.
  for (int16_t i = 0; i < count; ++i)
    if (JobNode* node = rows[i] >= 0 ? NthJobNode(list, static_cast<int16_t>(rows[i] + 1)) : nullptr)
      WriteJobItem(*node->item, &block);
  return block;
}

int16_t PasteJobClipboardBlock(JobList* list, const uint8_t* block, uint32_t size, int16_t insertAfter,
                               const unsigned char* vendorName) {
  JobFileHeader header;
  if (size < sizeof header) return 0;
  std::memcpy(&header, block, sizeof header);
  // The length byte is checked before the comparison, which relies on it to stay inside the field.
  if (header.vendorName[0] >= sizeof header.vendorName || PStrCompare(header.vendorName, vendorName) != 0 ||
      header.count == 0)
    return 0;
  int16_t taken = 0;
  std::vector<uint8_t> record;
  // The offset never passes the size, so the unsigned subtraction cannot wrap: it starts at most
  // at the size, and each step covers a record already found to fit.
  for (uint32_t at = sizeof header; size - at >= 4 && uint32_t(taken) < header.count;) {
    uint32_t length;
    std::memcpy(&length, block + at, sizeof length);
    // A record must lie wholly inside the block.
    if (length > size - at - 4) break;
    record.assign(block + at + 4, block + at + 4 + length);
    // Checked before the frame is taken out of the record, which must be long enough to hold one.
    if (!IsSoundJobRecord(record.data(), length, kJobFileVersion)) break;
    {
      FrameRecord frame;
      // The frame lies behind the 4-byte kind tag and is copied out and back, so its alignment
      // does not matter. Its name is made unique against a list that already holds the entries
      // pasted before.
      std::memcpy(&frame, record.data() + kJobKindTagSize, sizeof frame);
      list->MakeUniqueFrameName(&frame);
      std::memcpy(record.data() + kJobKindTagSize, &frame, sizeof frame);
    }
    // At the end each entry goes after the one pasted before it.
    const int16_t index = insertAfter > 0 ? int16_t(insertAfter + taken) : 0;
    // With insertAfter 3, three entries go in after 3, 4 and 5 and keep their order.
    if (!CreateJobItemFromRecord(list, record.data(), length, kJobFileVersion, index, false))
      break;
    ++taken;
    at += 4 + length;
  }
  if (taken > 0) list->MarkModified();
  return taken;
}
