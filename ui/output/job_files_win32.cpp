// The job manager's job files: a new job, the stored jobs of the current device
// listed in the menu, opened, saved, closed and deleted.
#include "ui/output/job_manager_parts_win32.h"

#include <windows.h>

#include <cstdio>
#include <cstring>
#include <new>
#include <string>

#include "foundation/dialogs/alerts.h"
#include "foundation/dialogs/user_prompts.h"
#include "foundation/file_io.h"
#include "foundation/folder_tools.h"
#include "foundation/pstring.h"
#include "output/job_cache.h"
#include "output/job_file.h"
#include "output/job_manager.h"
#include "output/job_run.h"
#include "session/device_layer.h"
#include "ui/output/job_manager_window_win32.h"

using namespace job_manager_window;

namespace {

// The current device's length-prefixed vendor and model names (empty when unknown).
void CurrentDeviceNames(const unsigned char** vendor, const unsigned char** model) {
  // A single zero length byte is the empty name. It is static because the callers use the pointer
  // after the return.
  static const unsigned char kEmpty[1] = {0};
  const DeviceEntry* entry = OpenDeviceEntry();
  *vendor = entry ? entry->vendor : kEmpty;
  *model = entry ? entry->name : kEmpty;
}

// The job file of the name in the jobs folder.
std::string JobFilePath(const char* jobs, const char* name) {
  char path[MAX_PATH * 2];
  // Each job has a folder of its own name with a file of the same name inside: "D:\Jobs\" and
  // "Scan" give D:\Jobs\Scan\Scan.qbj. The jobs path must end in a backslash, since none is added
  // after it.
  std::snprintf(path, sizeof path, "%s%s\\%s.qbj", jobs, name, name);
  return path;
}

// Item ids follow the name list while positions follow the alphabet. With the list "Zoo", "Alpha",
// Zoo gets base + 1 and Alpha base + 2, though Alpha is shown first. The handlers subtract the
// base to find the name again, so the list must not change without the menus being refilled.
void FillJobFileMenu(HMENU menu, int base) {
  while (GetMenuItemCount(menu) > 0) DeleteMenu(menu, 0, MF_BYPOSITION);
  if (!gJobFileNames) {
    AppendMenuA(menu, MF_STRING | MF_GRAYED, base, Text(kNoJobString).c_str());
    return;
  }
  char current[kJobNameSize] = "";
  if (gJobList) gJobList->GetName(current);
  int k = 1;
  for (const NameNode* node = gJobFileNames; node; node = node->next, ++k) {
    const int count = GetMenuItemCount(menu);
    int position = count;
    for (int i = 0; i < count; ++i) {
      char item[256] = "";
      GetMenuStringA(menu, i, item, sizeof item, MF_BYPOSITION);
      // The first item that sorts after the new name gives the position; without one the name goes
      // to the end. Case is ignored.
      if (CompareStringA(LOCALE_SYSTEM_DEFAULT, NORM_IGNORECASE, item, -1, node->text, -1) == CSTR_GREATER_THAN) {
        position = i;
        break;
      }
    }
    const bool checked = base == kOpenJobBase && std::strcmp(node->text, current) == 0;
    InsertMenuA(menu, position, MF_BYPOSITION | MF_STRING | (checked ? MF_CHECKED : 0), base + k, node->text);
  }
  // Inserted after the sorting loop, so that it stays on top and is not compared with the names.
  // Its id is the bare base, which DeleteJobFiles takes as all jobs.
  if (base == kDeleteJobBase)
    InsertMenuA(menu, 0, MF_BYPOSITION | MF_STRING, kDeleteJobBase, Text(kAllJobsString).c_str());
}

bool AskJobName(char* name) { return AskName(name, Window(), kSaveJobPromptString); }

int AskWarning(const std::string& text, uint32_t textId) {
  return ShowMessageBox(Window(), Text(kWarningCaptionString).c_str(), text.c_str(), kBoxYesNo | kBoxIconExclamation,
                        kWarningCaptionString, textId);
}

}  // namespace

namespace job_manager_window {

// Fills the window from gJobList, which the caller has already replaced.
void ShowNewJob() {
  DeleteAllRows();
  if (gJobList) AppendRows(gJobList->Count());
  ShowJobTitle();
  ShowOutputFolder();
  SelectFormat();
}

}  // namespace job_manager_window

bool NewJob() {
  if (!SaveJobIfModified()) return false;
  // The thumbnail thread is stopped and the rows are removed before the list they belong to is
  // deleted.
  StopJobThumbnailThread();
  DeleteAllRows();
  delete gJobList;
  gJobList = nullptr;
  char name[kJobNameSize];
  std::snprintf(name, sizeof name, "%s%d", Text(kNewJobNameString).c_str(), gNextJobNumber);
  SetDlgItemTextA(Window(), kGroupBox, name);
  const unsigned char *vendor, *model;
  CurrentDeviceNames(&vendor, &model);
  // A failed allocation leaves gJobList null, which the return value reports as false.
  gJobList = new (std::nothrow) JobList(vendor, model, name);
  ++gNextJobNumber;
  ShowOutputFolder();
  SelectFormat();
  EnableJobControls(true, false);
  ListJobFiles();
  return gJobList != nullptr;
}

// Called with ask false once the stored files are deleted, when the question about saving no
// longer makes sense.
void CloseJob(bool ask) {
  if (ask && !SaveJobIfModified()) return;
  StopJobThumbnailThread();
  DeleteAllRows();
  delete gJobList;
  gJobList = nullptr;
  SetDlgItemTextA(Window(), kGroupBox, "");
  SetDlgItemTextA(Window(), kFolderText, "");
  SelectFormat();
  EnableJobControls(false, false);
  ListJobFiles();
}

void SaveJob(bool saveAs) {
  if (!gJobList) return;
  char name[kNameSize] = "";
  gJobList->GetName(name);
  bool asCopy = saveAs;
  if (saveAs || !gJobList->IsStored()) {
    // Giving up the name prompt leaves the job as it was.
    if (!AskJobName(name)) return;
    // A job never stored is stored in place under the name.
    if (!gJobList->IsStored()) asCopy = false;
  }
  if (!WriteJobFile(gJobList, name, asCopy)) return;
  ShowJobTitle();
  ListJobFiles();
}

// True lets the caller drop the current job: there was nothing to save, the answer was no, or the
// file was written. Cancel, an abandoned name prompt and a failed write give false, and the caller
// stops.
bool SaveJobIfModified() {
  if (!gJobList || !gJobList->IsModified()) return true;
  char name[kNameSize] = "";
  gJobList->GetName(name);
  char text[1024];
  // The resource text is the format string, so a translation may use no more than one %s, for the
  // job's name.
  std::snprintf(text, sizeof text, Text(kModifiedString).c_str(), name);
  const int answer = ShowMessageBox(Window(), Text(kJobManagerCaptionString).c_str(), text,
                                    kBoxYesNoCancel | kBoxIconExclamation, kJobManagerCaptionString, kModifiedString);
  if (answer == kAnswerNo) return true;
  if (answer != kAnswerYes) return false;
  if (!gJobList->IsStored() && !AskJobName(name)) return false;
  return WriteJobFile(gJobList, name, false);
}

void OpenJobFile(int menuId) {
  if (!SaveJobIfModified()) return;
  char name[256] = "", jobs[MAX_PATH] = "";
  if (!GetNameAt(menuId - kOpenJobBase, name, gJobFileNames)) return;
  JobsFolderPath(jobs);
  FileHandle file = OpenFileForReading(JobFilePath(jobs, name).c_str());
  if (!file) return;
  JobFileHeader header;
  uint32_t version = 0;
  if (!ReadJobFileHeader(file, &header, &version)) {
    CloseFile(file);
    return;
  }
  const unsigned char *vendor, *model;
  CurrentDeviceNames(&vendor, &model);
  bool read = true;
  // Only the vendor is compared, not the model. For another vendor's file read stays true, so the
  // current job remains open and the menus are listed again.
  if (PStrCompare(header.vendorName, vendor) == 0) {
    // The file is read into a list of its own, so the open job survives a failed read. On success
    // gJobList takes ownership of it.
    JobList* list = new (std::nothrow) JobList(vendor, model, name);
    read = list != nullptr;
    if (list) {
      list->SetOutputFolder(header.outputFolder, true);
      list->SetOutputFormat(static_cast<int32_t>(header.outputFormat), true);
      read = ReadJobFile(list, file, header.count, version);
    }
    if (read) {
      StopJobThumbnailThread();
      DeleteAllRows();
      delete gJobList;
      gJobList = list;
      ShowNewJob();
      EnableJobControls(true, false);
    } else if (list) {
      // The job's folder is the stored job's own: deleting the half-read copy must keep it.
      list->MarkRead();
      delete list;
    }
  }
  CloseFile(file);
  if (read) ListJobFiles();
}

void DeleteJobFiles(int menuId) {
  char jobs[MAX_PATH] = "";
  JobsFolderPath(jobs);
  char current[kJobNameSize] = "";
  if (gJobList) gJobList->GetName(current);
  const auto deleteFolder = [&](const char* name) {
    char folder[MAX_PATH * 2];
    std::snprintf(folder, sizeof folder, "%s%s\\", jobs, name);
    DeleteFolder(folder);
  };
  if (menuId > kDeleteJobBase) {
    char name[256] = "";
    // The name is copied out of the list, so it stays valid when CloseJob below frees and rebuilds
    // that list.
    if (GetNameAt(menuId - kDeleteJobBase, name, gJobFileNames)) {
      const bool isCurrent = gJobList && std::strcmp(name, current) == 0;
      std::string text = Text(isCurrent ? kDeleteCurrentString : kDeleteOtherString);
      // Only the text for another job takes the name as an argument; the one for the current job
      // is shown as it stands.
      if (!isCurrent) {
        char formatted[512];
        std::snprintf(formatted, sizeof formatted, text.c_str(), name);
        text = formatted;
      }
      if (AskWarning(text, isCurrent ? kDeleteCurrentString : kDeleteOtherString) == kAnswerYes) {
        deleteFolder(name);
        if (isCurrent) CloseJob(false);
      }
    }
  } else if (AskWarning(Text(kDeleteAllString), kDeleteAllString) == kAnswerYes) {
    // CloseJob has to wait until this loop is done, because it relists the files and would free
    // the nodes being walked.
    for (const NameNode* node = gJobFileNames; node; node = node->next) deleteFolder(node->text);
    // A job never stored has no folder among the deleted ones and stays open.
    if (gJobList && gJobList->IsStored()) CloseJob(false);
  }
  ListJobFiles();
}

void ListJobFiles() {
  // Frees the nodes of the previous list, so no pointer into it may be kept across this call.
  FreeNameList(&gJobFileNames);
  char jobs[MAX_PATH] = "";
  if (JobsFolderPath(jobs)) {
    const unsigned char *vendor, *model;
    CurrentDeviceNames(&vendor, &model);
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((std::string(jobs) + "*.*").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
      do {
        // Only real subfolders can hold a job; plain files and the two dot entries are passed
        // over.
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) || !std::strcmp(found.cFileName, ".") ||
            !std::strcmp(found.cFileName, ".."))
          continue;
        FileHandle file = OpenFileForReading(JobFilePath(jobs, found.cFileName).c_str());
        if (!file) continue;
        JobFileHeader header;
        uint32_t version = 0;
        // A folder is listed only if its job file opens, has a readable header and names the
        // current device's vendor.
        if (ReadJobFileHeader(file, &header, &version) && PStrCompare(header.vendorName, vendor) == 0)
          gJobFileNames = PushNameNode(gJobFileNames, found.cFileName);
        CloseFile(file);
      } while (FindNextFileA(search, &found));
      FindClose(search);
    }
  }
  // The names are gathered even without a window; only the menus need one.
  if (!Window()) return;
  FillJobFileMenu(GetSubMenu(JobMenu(), kOpenSubmenuPosition), kOpenJobBase);
  FillJobFileMenu(GetSubMenu(JobMenu(), kDeleteSubmenuPosition), kDeleteJobBase);
}

void UpdateJobButtonImages() { SetButtonImages(false); }
