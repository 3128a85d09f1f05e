// A recording stand-in for the TWAIN source manager: every call to DSM_Entry
// is appended as one line to the file named by ZIR_FAKEDSM_LOG (default
// "fakedsm.log" in the current folder), so tests can see what a data source posted.
// A "*" in that name stands for the file name of the module itself, so that
// copies loaded under different names keep logs of their own.
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "twain/twain_records.h"

static void AppendIdentity(FILE* log, const char* label, const TW_IDENTITY* identity) {
  if (identity) {
    std::fprintf(log, " %s=%lu:%.34s", label, static_cast<unsigned long>(identity->Id), identity->ProductName);
  } else {
    std::fprintf(log, " %s=null", label);
  }
}

// The process environment, not the C runtime's copy, which a host may have changed since start.
static std::string LogPath() {
  char setting[MAX_PATH];
  DWORD length = GetEnvironmentVariableA("ZIR_FAKEDSM_LOG", setting, sizeof setting);
  std::string path = length > 0 && length < sizeof setting ? setting : "fakedsm.log";
  const size_t star = path.find('*');
  if (star == std::string::npos) return path;
  HMODULE self = nullptr;
  char file[MAX_PATH] = "";
  GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                     reinterpret_cast<LPCSTR>(&LogPath), &self);
  GetModuleFileNameA(self, file, sizeof file);
  const char* name = std::strrchr(file, '\\');
  return path.replace(star, 1, name ? name + 1 : file);
}

extern "C" TW_UINT16 TW_CALLINGSTYLE DSM_Entry(pTW_IDENTITY origin, pTW_IDENTITY destination, TW_UINT32 dg,
                                                TW_UINT16 dat, TW_UINT16 msg, TW_MEMREF) {
  FILE* log = std::fopen(LogPath().c_str(), "a");
  if (!log) return TWRC_FAILURE;
  std::fprintf(log, "DSM_Entry");
  AppendIdentity(log, "origin", origin);
  AppendIdentity(log, "dest", destination);
  std::fprintf(log, " DG=0x%lx DAT=0x%04x MSG=0x%04x\n", static_cast<unsigned long>(dg), dat, msg);
  std::fclose(log);
  return TWRC_SUCCESS;
}
