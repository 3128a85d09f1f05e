// The system services over Win32 (the product).
#include <windows.h>
#include <shlwapi.h>

#include <cstring>

#include "foundation/system_services.h"

namespace {

// A null module stands for the program's own executable.
HMODULE ModuleOrProgram(ModuleHandle module) {
  return module ? static_cast<HMODULE>(module) : GetModuleHandleA(nullptr);
}

// Named (not numbered) resources are left out: the callers ask for ids.
BOOL CALLBACK CollectResourceId(HMODULE, LPCSTR, LPSTR name, LONG_PTR list) {
  if (IS_INTRESOURCE(name))
    reinterpret_cast<std::vector<uint32_t>*>(list)->push_back(static_cast<uint32_t>(reinterpret_cast<uintptr_t>(name)));
  return TRUE;
}

typedef BOOL(WINAPI* FreeSpaceEx)(LPCSTR, PULARGE_INTEGER, PULARGE_INTEGER, PULARGE_INTEGER);

class Win32SystemServices : public SystemServices {
 public:
  // The high bit says the key is down now; the low bit, a press since an earlier call, is masked
  // off.
  bool AsyncKeyDown(int virtualKey) override { return (GetAsyncKeyState(virtualKey) & 0x8000) != 0; }

  WinPoint CursorPosition() override {
    POINT at{};
    GetCursorPos(&at);
    return WinPoint{at.x, at.y};
  }

  bool MouseButtonsSwapped() override { return GetSystemMetrics(SM_SWAPBUTTON) != 0; }

  int VirtualKeyForChar(char character) override {
    SHORT scan = VkKeyScanA(character);
    // The high byte holds the shift state and is dropped: on a US keyboard A gives 0x0141 and the
    // result is 0x41. -1 means no key types the character.
    return scan == -1 ? -1 : (scan & 0xFF);
  }

  void SleepMilliseconds(uint32_t milliseconds) override { Sleep(milliseconds); }

  // The count wraps to 0 after about 49.7 days, so elapsed time needs unsigned subtraction.
  uint32_t TickCount() override { return GetTickCount(); }

  bool RemovableDrive(const char* path) override {
    // The root of a drive path ("A:\"); other paths ask about the current drive.
    if (path && path[0] && path[1] == ':') {
      const char root[4] = {path[0], ':', '\\', 0};
      return GetDriveTypeA(root) == DRIVE_REMOVABLE;
    }
    return GetDriveTypeA(nullptr) == DRIVE_REMOVABLE;
  }

  void SoundBeep(uint32_t soundType) override { MessageBeep(soundType); }

  // Windows 95, 98 and Me set the top bit of GetVersion; the NT line leaves it clear.
  bool WindowsNT() override { return GetVersion() < 0x80000000u; }

  // The library is loaded just for the query; major and minor are written only when it exports
  // DllGetVersion and that succeeds.
  bool LibraryVersion(const char* library, uint32_t* major, uint32_t* minor) override {
    HMODULE module = LoadLibraryA(library);
    if (!module) return false;
    auto getVersion = reinterpret_cast<DLLGETVERSIONPROC>(GetProcAddress(module, "DllGetVersion"));
    DLLVERSIONINFO info;
    std::memset(&info, 0, sizeof info);
    info.cbSize = sizeof info;
    bool ok = getVersion && SUCCEEDED(getVersion(&info));
    if (ok) {
      *major = info.dwMajorVersion;
      *minor = info.dwMinorVersion;
    }
    FreeLibrary(module);
    return ok;
  }

  int LoadStringResource(ModuleHandle module, uint32_t id, char* text, int size) override {
    if (size <= 0) return 0;
    // LoadStringA returns 0 for a missing id, and the text is then empty.
    text[0] = '\0';
    return LoadStringA(ModuleOrProgram(module), id, text, size);
  }

  // The returned bytes lie in the module itself: they are not freed and last as long as it stays
  // loaded. size is set only when the resource is found.
  const void* LoadResourceData(ModuleHandle module, const char* type, uint32_t id, uint32_t* size) override {
    HMODULE from = ModuleOrProgram(module);
    HRSRC found = FindResourceA(from, MAKEINTRESOURCEA(id), type);
    HGLOBAL loaded = found ? LoadResource(from, found) : nullptr;
    const void* bytes = loaded ? LockResource(loaded) : nullptr;
    if (bytes) *size = SizeofResource(from, found);
    return bytes;
  }

  std::vector<uint32_t> ResourceIds(ModuleHandle module, const char* type) override {
    std::vector<uint32_t> ids;
    EnumResourceNamesA(ModuleOrProgram(module), type, CollectResourceId, reinterpret_cast<LONG_PTR>(&ids));
    return ids;
  }

  bool ModuleFileName(ModuleHandle module, char* path, int size) override {
    // A path that does not fit is cut and gives the full size back, so only a smaller length
    // counts as success.
    DWORD length = GetModuleFileNameA(ModuleOrProgram(module), path, static_cast<DWORD>(size));
    return length > 0 && length < static_cast<DWORD>(size);
  }

  // The extended call where the system has it (bound at each query), else the cluster counts.
  bool FreeDiskSpace(const char* root, uint64_t* freeBytes) override {
    HMODULE kernel = GetModuleHandleA("KERNEL32.DLL");
    auto extended = kernel ? reinterpret_cast<FreeSpaceEx>(
                                 reinterpret_cast<void*>(GetProcAddress(kernel, "GetDiskFreeSpaceExA")))
                           : nullptr;
    // toCaller honours disk quotas, so it can be less than the free space of the disk. A failed
    // call does not fall back to the cluster counts.
    if (extended) {
      ULARGE_INTEGER toCaller, total, all;
      if (!extended(root, &toCaller, &total, &all)) return false;
      *freeBytes = toCaller.QuadPart;
      return true;
    }
    // The product is formed in 64 bits: 64 sectors of 512 bytes times 200000 clusters is
    // 6553600000, past the 32-bit range.
    DWORD sectorsPerCluster = 0, bytesPerSector = 0, freeClusters = 0, clusters = 0;
    if (!GetDiskFreeSpaceA(root, &sectorsPerCluster, &bytesPerSector, &freeClusters, &clusters)) return false;
    *freeBytes = static_cast<uint64_t>(sectorsPerCluster) * bytesPerSector * freeClusters;
    return true;
  }
};

static_assert(sizeof(DLLVERSIONINFO) == 20, "the version record DllGetVersion fills");

}  // namespace

SystemServices& PlatformSystemServices() {
  // Built on the first call; every caller gets the same object.
  static Win32SystemServices services;
  return services;
}
