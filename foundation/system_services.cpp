/*
 * Chooses who answers system calls through one global pointer, and supplies default answers for
 * services that leave some calls out.
 */
#include "foundation/system_services.h"

#include <ctime>

namespace {

SystemServices* gInstalledServices = nullptr;

}  // namespace

SystemServices& System() { return gInstalledServices ? *gInstalledServices : PlatformSystemServices(); }

// Only the pointer is kept, so the object must outlive its installation.
void InstallSystemServices(SystemServices* services) { gInstalledServices = services; }

std::vector<uint32_t> SystemServices::ResourceIds(ModuleHandle, const char*) { return {}; }

uint32_t SystemServices::TickCount() {
  SystemServices& platform = PlatformSystemServices();
  // Without this test, platform services that inherit this default would call themselves without
  // end.
  return &platform == this ? 0 : platform.TickCount();
}

LocalDateTime SystemServices::LocalNow() {
  const std::time_t now = std::time(nullptr);
  const std::tm* t = std::localtime(&now);
  if (!t) return {};
  // The C library counts years from 1900 and months from 0.
  return {static_cast<uint16_t>(t->tm_year + 1900), static_cast<uint16_t>(t->tm_mon + 1),
          static_cast<uint16_t>(t->tm_mday),        static_cast<uint16_t>(t->tm_hour),
          static_cast<uint16_t>(t->tm_min),         static_cast<uint16_t>(t->tm_sec)};
}

bool SystemServices::RemovableDrive(const char* path) {
  SystemServices& platform = PlatformSystemServices();
  return &platform == this ? false : platform.RemovableDrive(path);
}
