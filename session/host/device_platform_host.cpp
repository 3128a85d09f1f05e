#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "session/device_platform.h"

int32_t PlatformOleInitialize() { return 0; }
void PlatformOleUninitialize() {}

// The host build has no windows to post to.
void PostCommandToWindow(void*, uint16_t) {}

// The host takes the product's "\\" as "/", as the foundation's files do.
static std::string HostPath(const char* path) {
  std::string converted = path;
  for (char& c : converted)
    if (c == '\\') c = '/';
  return converted;
}


// A lock file in the temporary folder stands for the named mutex.
struct HostMutex {
  int fd;
};

NamedMutex CreateNamedMutex(const char* name) {
  std::string path = std::string("/tmp/") + name + ".lock";
  int fd = open(path.c_str(), O_RDWR | O_CREAT, 0666);
  if (fd < 0) return nullptr;
  return new HostMutex{fd};
}
void WaitNamedMutex(NamedMutex mutex) {
  if (mutex) flock(static_cast<HostMutex*>(mutex)->fd, LOCK_EX);
}
void ReleaseNamedMutex(NamedMutex mutex) {
  if (mutex) flock(static_cast<HostMutex*>(mutex)->fd, LOCK_UN);
}
void CloseNamedMutex(NamedMutex mutex) {
  if (!mutex) return;
  close(static_cast<HostMutex*>(mutex)->fd);
  delete static_cast<HostMutex*>(mutex);
}

bool GetCurrentFolder(char* folder, uint32_t size) { return getcwd(folder, size) != nullptr; }
bool SetCurrentFolder(const char* folder) { return chdir(HostPath(folder).c_str()) == 0; }
