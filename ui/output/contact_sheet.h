// Prints the overview's thumbnails as a contact sheet.
#pragma once

#include <windows.h>

#include "output/overview_grid.h"
#include "session/overview_window.h"

// Asks for a printer (the dialog owned by the overview window) and prints all
// cells, or the selected ones; caption may be none.
void ContactSheetPrint(HWND overview, const OverviewCellRecord* cells, int cellCount, OverviewCaptionCallback caption);
