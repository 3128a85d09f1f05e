// The stored frame settings ("Set1" records) offered in a combo.
#pragma once

#include <windows.h>

// Entry 555 "Quillbrook-Voreinstellungen" (item data 0) first, then the name
// of every "Set1" record of the application store with its id as item data;
// unless keepFirst, the record with the stored default id is selected, else entry 1.
void FillSettingsCombo(HWND dialog, int combo, bool keepFirst);
