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

// A source manager's module and whether the caller must free it.
struct SourceManager {
  HMODULE module = nullptr;
  bool loadedHere = false;
};

// The manager that loaded the source is already in the process, by either of
// its names: a library loaded by the fixed name could be another manager,
// which knows neither the host nor this source.
SourceManager FindSourceManager() {
  for (const char* name : {"TWAINDSM.DLL", "TWAIN_32.DLL"}) {
    if (HMODULE module = GetModuleHandleA(name)) return {module, false};
  }
  return {LoadLibraryA(kSourceManagerModule), true};
}

void ReleaseSourceManager(const SourceManager& manager) {
  if (manager.loadedHere && manager.module) FreeLibrary(manager.module);
}

DSMENTRYPROC SourceManagerEntry(const SourceManager& manager) {
  if (!manager.module) return nullptr;
  return reinterpret_cast<DSMENTRYPROC>(GetProcAddress(manager.module, MAKEINTRESOURCEA(1)));
}

}  // namespace

bool SourceManagerReachable() {
  const SourceManager manager = FindSourceManager();
  const bool reachable = SourceManagerEntry(manager) != nullptr;
  ReleaseSourceManager(manager);
  return reachable;
}

bool PostToSourceManager(TW_IDENTITY* origin, TW_IDENTITY* destination, TW_UINT16 message) {
  const SourceManager manager = FindSourceManager();
  const DSMENTRYPROC entry = SourceManagerEntry(manager);
  const bool delivered = entry && entry(origin, destination, DG_CONTROL, DAT_NULL, message, nullptr) == TWRC_SUCCESS;
  ReleaseSourceManager(manager);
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
