// The owner-drawn combo items every dialog shares: greyed, italic, bold and
// separator items, with an optional prefix character and item image
// (ui/shell/combo_item_data.h).
#pragma once

#include <windows.h>

// WM_MEASUREITEM: the heights of the palette general page's frame-set combo.
void MeasureOwnerDrawComboItem(MEASUREITEMSTRUCT* item);
// WM_DRAWITEM of an owner-drawn combo.
void DrawOwnerDrawComboItem(const DRAWITEMSTRUCT* item);
