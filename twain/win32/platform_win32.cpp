// The system services of the source's entry over Win32.
#include <windows.h>
#include <shellapi.h>

#include <cstdio>

#include "foundation/system.h"
#include "state/data_source_state.h"
#include "twain/capability_containers.h"
#include "twain/platform.h"
#include "twain/twain_state.h"

ModuleRef LoadSystemLibrary(const char* name) { return LoadLibraryA(name); }

void FreeSystemLibrary(ModuleRef module) {
  if (module) FreeLibrary(static_cast<HMODULE>(module));
}

bool DialogTakesEvent(WindowRef dialog, TW_MEMREF event) {
  return event && IsDialogMessageA(static_cast<HWND>(dialog), static_cast<MSG*>(event));
}

AcceleratorRef LoadModuleAccelerators(int id) {
  return LoadAcceleratorsA(static_cast<HINSTANCE>(gResModule), MAKEINTRESOURCEA(id));
}

namespace {

// The manager that loaded the source is already in the process, by either of
// its names: a library loaded by the fixed name could be another manager,
// which knows neither the host nor this source.
HMODULE SourceManagerInProcess() {
  for (const char* name : {"TWAINDSM.DLL", "TWAIN_32.DLL"}) {
    if (HMODULE module = GetModuleHandleA(name)) return module;
  }
  return nullptr;
}

DSMENTRYPROC SourceManagerEntry(HMODULE manager) {
  if (!manager) return nullptr;
  return reinterpret_cast<DSMENTRYPROC>(GetProcAddress(manager, MAKEINTRESOURCEA(1)));
}

}  // namespace

bool SourceManagerReachable() {
  if (HMODULE manager = SourceManagerInProcess()) return SourceManagerEntry(manager) != nullptr;
  // Only looked at, not started: asking must not run the manager's code.
  HMODULE probe = LoadLibraryExA(kSourceManagerModule, nullptr, DONT_RESOLVE_DLL_REFERENCES);
  const bool reachable = SourceManagerEntry(probe) != nullptr;
  if (probe) FreeLibrary(probe);
  return reachable;
}

bool PostToSourceManager(TW_IDENTITY* origin, TW_IDENTITY* destination, TW_UINT16 message) {
  HMODULE manager = SourceManagerInProcess();
  HMODULE loadedHere = manager ? nullptr : LoadLibraryA(kSourceManagerModule);
  const DSMENTRYPROC entry = SourceManagerEntry(manager ? manager : loadedHere);
  const bool delivered = entry && entry(origin, destination, DG_CONTROL, DAT_NULL, message, nullptr) == TWRC_SUCCESS;
  if (loadedHere) FreeLibrary(loadedHere);
  return delivered;
}

void StartCloseCompanion(const char* settingsFolder) {
  char helpFolder[128] = {};
  LoadResourceString(gResModule, 474, helpFolder, sizeof helpFolder);
  char path[MAX_PATH * 2];
  std::snprintf(path, sizeof path, "%s%s\\close.exe", settingsFolder, helpFolder);
  HWND owner = static_cast<HWND>(gMainDialog ? gMainDialog : gPlatformData);
  ShellExecuteA(owner, "open", path, nullptr, nullptr, SW_MINIMIZE);
  Sleep(500);
}

namespace {

TW_HANDLE AllocateGlobal(uint32_t size) { return GlobalAlloc(GMEM_MOVEABLE, size); }
void* LockGlobal(TW_HANDLE handle) { return GlobalLock(handle); }
void UnlockGlobal(TW_HANDLE handle) { GlobalUnlock(handle); }
void FreeGlobal(TW_HANDLE handle) { GlobalFree(handle); }
size_t SizeOfGlobal(TW_HANDLE handle) { return GlobalSize(handle); }

}  // namespace

const ContainerAllocator kPlatformContainerAllocator = {AllocateGlobal, LockGlobal, UnlockGlobal, FreeGlobal,
                                                        SizeOfGlobal};
