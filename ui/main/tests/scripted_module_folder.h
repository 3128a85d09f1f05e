// The module scripted to lie in a folder of its own beside the test program,
// with the settings folder's name, so that the settings folders lie there too.
#pragma once

#include <string>

#include "foundation/file_io.h"
#include "foundation/paths.h"
#include "foundation/scripted_system.h"

// The folder (ending in a backslash), made when missing; empty when the program's own path is unknown.
inline std::string PlaceScriptedModule(ScriptedSystem& system, const char* folderName) {
  char program[256];
  if (!PlatformSystemServices().ModuleFileName(nullptr, program, sizeof program)) return {};
  program[FileNamePart(program) - program] = '\0';
  const std::string base = std::string(program) + folderName + "\\";
  CreateFolder(base.c_str());
  system.modulePath = base + "QB ZIR.ds";
  system.strings = {{300, "Quillbrook"}};
  return base;
}
