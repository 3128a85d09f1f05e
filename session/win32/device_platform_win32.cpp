/*
 * Wraps OLE start and end, command messages, named mutexes and the current folder in Win32 calls;
 * the mutex helpers other than creation do nothing for a null handle.
 */
#include <windows.h>
#include <ole2.h>

#include <cstring>

#include "session/device_platform.h"

int32_t PlatformOleInitialize() { return OleInitialize(nullptr); }
void PlatformOleUninitialize() { OleUninitialize(); }

void PostCommandToWindow(void* window, uint16_t command) {
  PostMessageA(static_cast<HWND>(window), WM_COMMAND, MAKEWPARAM(command, 0), 0);
}

NamedMutex CreateNamedMutex(const char* name) { return CreateMutexA(nullptr, FALSE, name); }
void WaitNamedMutex(NamedMutex mutex) {
  if (mutex) WaitForSingleObject(mutex, INFINITE);
}
void ReleaseNamedMutex(NamedMutex mutex) {
  if (mutex) ReleaseMutex(mutex);
}
void CloseNamedMutex(NamedMutex mutex) {
  if (mutex) CloseHandle(mutex);
}

bool GetCurrentFolder(char* folder, uint32_t size) {
  DWORD length = GetCurrentDirectoryA(size, folder);
  // For a buffer too small the call returns the size it needs, which is not below size, so that
  // case fails here.
  return length > 0 && length < size;
}
bool SetCurrentFolder(const char* folder) { return SetCurrentDirectoryA(folder) != FALSE; }
