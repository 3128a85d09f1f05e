// A recording stand-in for the TWAIN source manager: every call to DSM_Entry
// is appended as one line to the file named by ZIR_FAKEDSM_LOG (default
// "fakedsm.log" in the current folder), so tests can see what a data source posted.
// A "*" in that name stands for the file name of the module itself, so that
// copies loaded under different names keep logs of their own.
// The setting may go on with "|refuse=" and message numbers in hexadecimal,
// separated by commas ("fakedsm.log|refuse=0x0101,0x0102"): those messages are
// logged and answered TWRC_FAILURE, as a manager that cannot hand them on does.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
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

static const char kRefuseMark[] = "|refuse=";

// The process environment, not the C runtime's copy, which a host may have changed since start.
static std::string Setting() {
  char setting[MAX_PATH * 2];
  DWORD length = GetEnvironmentVariableA("ZIR_FAKEDSM_LOG", setting, sizeof setting);
  return length > 0 && length < sizeof setting ? setting : "fakedsm.log";
}

// Whether the setting names the message among those to refuse.
static bool Refuses(TW_UINT16 msg) {
  const std::string setting = Setting();
  const size_t mark = setting.find(kRefuseMark);
  if (mark == std::string::npos) return false;
  const char* list = setting.c_str() + mark + std::strlen(kRefuseMark);
  for (;;) {
    char* end = nullptr;
    const unsigned long refused = std::strtoul(list, &end, 16);
    if (end == list) return false;
    if (refused == msg) return true;
    if (*end != ',') return false;
    list = end + 1;
  }
}

static std::string LogPath() {
  std::string path = Setting();
  path = path.substr(0, path.find(kRefuseMark));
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
  return Refuses(msg) ? TWRC_FAILURE : TWRC_SUCCESS;
}
