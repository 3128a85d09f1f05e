// The process's working folder ("Arbeitsvolume"), as the options show it.
#pragma once

#include <cstdint>

// The folder with its trailing separator; false when it cannot be read or
// does not fit the size.
bool GetWorkingFolder(char* folder, uint32_t size);
