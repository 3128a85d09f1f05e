// The densitometer's hint on the output's separation source: the ICC
// profile or the separation table (".ast") the output is converted with.
#pragma once

#include <string>

// A ".ast" name is a separation table in the separation folder, described by
// its name; any other name is an ICC profile (only with ICM switched on),
// looked for in the system's colour directory when it has no folder, and
// described by its 'desc' element. False when it cannot be described.
bool DescribeSeparationSource(const char* name, std::string* description, std::string* path);
// "Profil (RGB|CMYK): <description>" and, when the file is known,
// "   Dateiname: <path>", for the output profile (output mode 2) or the CMYK
// separation (mode 5); "???" for a source that cannot be described.
std::string FormatSeparationHint();
