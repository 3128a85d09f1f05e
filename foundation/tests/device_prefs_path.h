// The path of the device's own preferences file, for tests of the imports
// that must refuse it: the device is named "Bilddatei" (the name source stays
// set until the test clears it) and no file lies at the path yet. Empty when
// the preferences folder cannot be had.
#pragma once

#include <string>

#include "foundation/file_io.h"
#include "foundation/file_names.h"
#include "foundation/paths.h"
#include "foundation/pstring.h"
#include "foundation/settings_folders.h"

inline std::string FreshDevicePrefsPath() {
  static const ScanNameSource names = {[](unsigned char* name) { PStrFromC(name, "Bilddatei"); },
                                       [] { return false; }, [] { return false; }};
  SetScanNameSource(&names);
  char prefs[kPathSize];
  if (!GetPrefsFolder(prefs)) return "";
  PString deviceName;
  MakeDevicePrefsFileName(deviceName);
  const std::string path = std::string(prefs) + PStrToC(deviceName);
  DeleteFileAt(path.c_str());
  return path;
}
