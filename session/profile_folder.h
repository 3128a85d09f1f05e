// The folder of separation tables, "CB Profile\" in the settings folder, the
// loading of a table from it, and the colour system's fresh start.
#pragma once

#include <cstdint>

constexpr uint16_t kProfileFolderMissing = 65535;

// The folder path (ending in "\") into a buffer of 256 bytes; false when the
// settings folder cannot be found or the path does not fit.
bool ProfileFolderPath(char* path);
// Allocates the separation tables and loads the named table from the
// folder: 0, the colour services' error code, or kProfileFolderMissing.
uint16_t LoadSeparationTableFromFolder(const char* name);
// Frees the separation tables; 0.
int16_t ReleaseSeparationTables();
// The colour system started afresh at the end of a scan session and of a
// job run: the separation tables are released and, when the defaults use
// one, the table they name is loaded anew; 0.
int16_t InitColourSystem();
