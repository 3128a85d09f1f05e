#include "output/ui/contact_sheet.h"

void ContactSheetPrint(HWND, const OverviewCellRecord*, int, OverviewCaptionCallback) {}  // Not built yet: prints nothing.
