/*
 * Locates the separation table folder and loads tables from it into the colour services. Loading
 * allocates the tables first, and InitColourSystem releases the old ones before it loads the table
 * named in the defaults.
 */
#include "session/profile_folder.h"

#include <cstring>
#include <string>

#include "color/separation_tables.h"
#include "foundation/settings_folders.h"
#include "records/defaults_block.h"
#include "state/data_source_state.h"

namespace {

constexpr size_t kPathSize = 256;
constexpr char kProfileFolderName[] = "CB Profile\\";

}  // namespace

bool ProfileFolderPath(char* path) {
  char folder[kPathSize] = {};
  if (!GetSettingsFolder(folder)) return false;
  const std::string full = std::string(folder) + kProfileFolderName;
  // At most 255 characters pass, leaving a byte for the terminating zero; path is written only
  // after this test.
  if (full.size() >= kPathSize) return false;
  std::memcpy(path, full.c_str(), full.size() + 1);
  return true;
}

uint16_t LoadSeparationTableFromFolder(const char* name) {
  char folder[kPathSize] = {};
  // The folder is looked up before anything is allocated, so a missing folder leaves no new tables
  // behind.
  if (!ProfileFolderPath(folder)) return kProfileFolderMissing;
  const int16_t allocated = AllocSeparationTables();
  if (allocated != 0) return static_cast<uint16_t>(allocated);
  const std::string path = std::string(folder) + name;
  return static_cast<uint16_t>(LoadSeparationTables(path.c_str()));
}

int16_t ReleaseSeparationTables() {
  FreeSeparationTables();
  return 0;
}

int16_t InitColourSystem() {
  ReleaseSeparationTables();
  // A table that no longer loads leaves the separation off until the
  // defaults are loaded again, which then drop the choice.
  if (GetDefault(gDefaults, kDefaultSeparationTablesInUse))
    LoadSeparationTableFromFolder(reinterpret_cast<const char*>(DefaultsBytes(gDefaults, kDefaultSeparationTableName)));
  return 0;
}
