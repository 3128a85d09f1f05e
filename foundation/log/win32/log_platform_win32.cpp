// The facts of the log's header and its alerts, from Win32.
#include <windows.h>

#include <string>

#include "foundation/log/log_platform.h"
#include "foundation/log/version_info.h"
#include "foundation/memory.h"
#include "foundation/paths.h"
#include "foundation/settings_folders.h"
#include "foundation/system.h"

namespace {

LockState PathLockState(const char* path) {
  DWORD attributes = GetFileAttributesA(path);
  if (attributes == INVALID_FILE_ATTRIBUTES) return kPathUnreadable;
  return (attributes & FILE_ATTRIBUTE_READONLY) ? kPathLocked : kPathUnlocked;
}

// Fixed drives and the like whose free space can be read; removable drives
// are left alone so that no empty drive is asked for a disk.
void ListVolumes(std::vector<VolumeFreeSpace>* volumes) {
  char roots[1024];
  DWORD length = GetLogicalDriveStringsA(sizeof roots, roots);
  // A length as large as the buffer or larger is the size that would have been needed, not a
  // filled list, so no volume is reported then.
  if (length == 0 || length >= sizeof roots) return;
  // Keeps the system from showing an error box for a drive that is not ready, such as an empty CD
  // drive, which the DRIVE_REMOVABLE test does not skip. The old mode is put back after the loop.
  UINT oldMode = SetErrorMode(SEM_FAILCRITICALERRORS);
  // The roots lie one behind another, each ended by a zero, with an empty text at the end. From
  // "C:\" the step is 3 + 1 characters to the next root.
  for (const char* root = roots; *root; root += lstrlenA(root) + 1) {
    if (GetDriveTypeA(root) == DRIVE_REMOVABLE) continue;
    ULARGE_INTEGER freeToCaller, total, totalFree;
    if (GetDiskFreeSpaceExA(root, &freeToCaller, &total, &totalFree)) {
      // The amount free to the caller is stored, which disk quotas can make smaller than the
      // volume's total free space.
      volumes->push_back({root, freeToCaller.QuadPart});
    }
  }
  SetErrorMode(oldMode);
}

void ReadSystemVersion(SystemVersion* system) {
  OSVERSIONINFOEXA extended = {};
  extended.dwOSVersionInfoSize = sizeof extended;
  OSVERSIONINFOA* info = reinterpret_cast<OSVERSIONINFOA*>(&extended);
  // Systems that do not know the extended structure refuse its size, so the call is repeated with
  // the basic size. Both structures begin with the same fields, which is why one pointer serves
  // for both.
  if (!GetVersionExA(info)) {
    info->dwOSVersionInfoSize = sizeof(OSVERSIONINFOA);
    if (!GetVersionExA(info)) return;
  }
  system->known = true;
  system->platform = info->dwPlatformId == VER_PLATFORM_WIN32_NT        ? kPlatformWindowsNT
                     : info->dwPlatformId == VER_PLATFORM_WIN32_WINDOWS ? kPlatformWindows9x
                                                                        : kPlatformOther;
  system->major = info->dwMajorVersion;
  system->minor = info->dwMinorVersion;
  // Windows 9x keeps the major and minor version in the high word of this field, so the low word
  // alone is the build number.
  system->build = info->dwBuildNumber & 0xFFFF;
  system->servicePack = info->szCSDVersion;
}

}  // namespace

void GatherLogHeaderFacts(LogHeaderFacts* facts) {
  SYSTEMTIME now;
  GetLocalTime(&now);
  facts->time = {now.wDay, now.wMonth, now.wYear, now.wHour, now.wMinute, now.wSecond};

  char path[kPathSize];
  if (GetModulePath(path)) facts->modulePath = path;
  // The states are stored in the order of PathLevels, so an entry's index tells which level it
  // belongs to.
  for (const std::string& level : PathLevels(facts->modulePath)) {
    facts->pathLocks.push_back(PathLockState(level.c_str()));
  }
  if (facts->listVolumes) ListVolumes(&facts->volumes);

  char version[kPathSize];
  ReadFileVersion(version);
  facts->versionText = version;
  ReadSystemVersion(&facts->system);

  MEMORYSTATUSEX memory = {};
  // GlobalMemoryStatusEx fails unless the structure's size is filled in first; on failure the
  // memory figure stays as the caller set it.
  memory.dwLength = sizeof memory;
  if (GlobalMemoryStatusEx(&memory)) facts->physicalMemoryBytes = memory.ullTotalPhys;
}

// File handles of the file interface are the system's own handles.
void FlushLogFile(FileHandle file) { FlushFileBuffers(reinterpret_cast<HANDLE>(file)); }
